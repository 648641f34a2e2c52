// The kept board's way back into a game: the input is the board file of a small fixed puzzle.
// Whatever the input, the reader takes only boards it calls sound, and those write back to the
// very same bytes. A board it takes is then read at the puzzle's first show: no exception escapes
// and no message is shown; the board in play holds every piece once in rigid groups (the reader's
// own rules); when the welcome line shows, the pieces have the board's turns, groups and stacking
// order; and after a drag the board kept anew reads back as the board in play.
#include "FuzzCheck.h"
#include "RunFolder.h"
#include "game/BoardState.h"
#include "game/StateStore.h"
#include "support/KeptBoardPuzzle.h"
#include "support/RecordingWindow.h"
#include <vector>

using fuzzing::require;
using game::BoardState;
using testing_support::KeptBoardPuzzle;

namespace {

void checkReader(std::span<const std::uint8_t> input, const std::optional<BoardState>& parsed)
{
    if (!parsed)
        return;
    require(parsed->isSound(), "the reader took a board that it calls unsound");
    require(parsed->serialize() == std::vector<std::uint8_t>(input.begin(), input.end()),
            "a board that was read writes back to other bytes");
}

void checkTakenUp(const game::Game& g, const BoardState& parsed)
{
    const BoardState now = g.currentBoard();
    require(now.pieces.size() == parsed.pieces.size(), "a board taken up with another number of pieces");
    for (std::size_t i = 0; i < now.pieces.size(); ++i) {
        const BoardState::Piece &a = now.pieces[i], &b = parsed.pieces[i];
        require(a.column == b.column && a.row == b.row && a.turns == b.turns && a.group == b.group,
                "a piece taken up with another place in the order, turn or group");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    const std::optional<BoardState> parsed = BoardState::parse(input);
    checkReader(input, parsed);
    // The game reads a board through the reader alone: one it refused is no board at all, and
    // the start without one is the start target's.
    if (!parsed)
        return 0;

    const std::string folder = fuzzing::RunFolder::get().path();
    testing_support::RecordingWindow window(KeptBoardPuzzle::kBoardWidth, KeptBoardPuzzle::kBoardHeight);
    std::unique_ptr<game::Game> g = KeptBoardPuzzle::start(window, folder, input);
    require(window.messages.empty(), "a message at the start: " + (window.messages.empty() ? "" : window.messages[0].text));
    require(g->board().pieces() && !g->NoPuzzle, "no game in play");
    require(g->currentBoard().isSound(), "the board in play breaks the board's rules");
    if (!window.progressNotes.empty())
        checkTakenUp(*g, *parsed);

    const int cx = KeptBoardPuzzle::kBoardWidth / 2, cy = KeptBoardPuzzle::kBoardHeight / 2;
    g->FormMouseDown(game::MouseButton::Left, {}, cx, cy);
    g->FormMouseMove(cx + 9, cy + 4);
    g->FormMouseUp(cx + 9, cy + 4);
    if (!g->NoPuzzle) {
        require(g->saveState(), "the board in play could not be kept");
        const auto kept = g->states()->read(g->packageKey(), BoardState::kMaxBytes);
        require(kept && BoardState::parse(*kept) == g->currentBoard(), "the board kept does not read back as it is");
    }
    g.reset();
    fuzzing::RunFolder::clear(fuzzing::RunFolder::get().extractFolder());
    return 0;
}
