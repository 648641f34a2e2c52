#pragma once
#include "game/Game.h"
#include "support/PackageBuilder.h"
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace testing_support {

// A small fixed puzzle (3 x 3 pieces at level 3 on a 320 x 240 board) started with a kept board
// made of any bytes: what the state fuzz target runs for each input, what its seeds are made from,
// and what the suite replays them through.
struct KeptBoardPuzzle {
    static constexpr int kBoardWidth = 320;
    static constexpr int kBoardHeight = 240;

    static PackageBuilder package();
    // The hash the game gives the package, which names its board file.
    static std::uint64_t key();

    // In folder (private, existing): the program file, a folder for the extracted files, and the
    // state folder with keptBoard as this puzzle's board file (none when keptBoard is empty); then
    // a game on window with the first show done. The folder must outlive the game.
    static std::unique_ptr<game::Game> start(game::GameWindow& window, const std::string& folder,
                                             std::span<const std::uint8_t> keptBoard, std::uint32_t seed = 1);
};

} // namespace testing_support
