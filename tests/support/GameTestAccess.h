#pragma once
#include "game/Game.h"
#include "game/PrivateFolder.h"
#include "game/StateStore.h"
#include <functional>
#include <span>
#include <string>

namespace game {

// Where the tests reach inside the game's classes: the seams that stand in for a part of the
// system, and what a class keeps to itself. The classes name it as their friend, and the
// program never uses it.
struct GameTestAccess {
    using WriteBytes = std::function<void(const FileDescriptor& file, std::span<const std::uint8_t> bytes)>;

    // Runs callback with a folder's path right after PrivateFolder has opened and checked it,
    // before anything is done in it; nullptr ends that.
    static void setAfterCheck(std::function<void(const std::string& folder)> callback)
    {
        PrivateFolder::m_afterCheck = std::move(callback);
    }
    // store writes a board's bytes to its temporary file with write (which throws
    // std::system_error to fail like a full disk).
    static void setWriteBytes(StateStore& store, WriteBytes write) { store.m_writeBytes = std::move(write); }
    static const std::string& folder(const StateStore& store) { return store.m_folder; }
    // The picture decoded ahead is still waiting for the first build.
    static bool hasPrefetch(const Game& game) { return game.m_prefetch != nullptr; }
    // game makes its pieces' masks with device from now on.
    static void setMaskDevice(Game& game, puzzle::MaskDevice& device) { game.m_maskDevice = &device; }
};

} // namespace game
