#include "game/BoardSizeHint.h"
#include "game/Game.h"
#include "game/StateStore.h"
#include <algorithm>
#include <new>
#include <utility>

namespace game {

const char* const Game::kWelcomeBackNote = "Welcome back: your puzzle is as you left it.";

void Game::keepBoardsIn(std::unique_ptr<StateStore> store) { m_states = std::move(store); }

void Game::noteBoardChanged()
{
    m_stateChanged = true;
    m_view.boardChanged();
}

BoardState Game::currentBoard() const
{
    BoardState s;
    s.packageKey = m_packageKey;
    s.cutSeed = m_cutSeed;
    s.level = Level;
    s.columns = Grid.Columns;
    s.rows = Grid.Rows;
    s.boardWidth = BoardWidth;
    s.boardHeight = BoardHeight;
    const game::Pieces* pieces = m_board.pieces();
    if (!pieces)
        return s;
    s.pieces.reserve(pieces->size());
    auto walk = pieces->fromBottom();
    while (const TPuzzle* p = walk.next())
        s.pieces.push_back({p->Column, p->Row, p->Bounds.left, p->Bounds.top, p->Turns, p->Group});
    return s;
}

bool Game::saveState()
{
    if (!m_stateChanged)
        return true;
    // No game in play (none built, or solved): nothing to keep.
    if (!m_states || NoPuzzle || !m_board.pieces()) {
        m_stateChanged = false;
        return false;
    }
    try {
        // Only a board that would be taken up again is written: a half-built one never.
        const BoardState board = currentBoard();
        if (!board.isSound() || !m_states->write(m_packageKey, board.serialize()))
            return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_stateChanged = false;
    return true;
}

void Game::forgetSavedBoard()
{
    m_stateChanged = false;
    if (m_states)
        m_states->remove(m_packageKey);
}

// The next start decodes its picture ahead for the board of this one's first show. The file is
// written only when the board has changed since.
void Game::rememberBoardSize() const
{
    if (!m_states)
        return;
    const BoardSizeHint board{BoardWidth, BoardHeight};
    if (BoardSizeHint::read(*m_states) != board)
        board.write(*m_states);
}

// The first show's board from the last run, when there is one for this package that the game
// can have made; anything else is passed over without a word and the game starts new.
void Game::loadSavedBoard()
{
    m_savedBoard.reset();
    if (!m_states)
        return;
    try {
        std::optional<std::vector<std::uint8_t>> bytes = m_states->read(m_packageKey, BoardState::kMaxBytes);
        std::optional<BoardState> saved = bytes ? BoardState::parse(*bytes) : std::nullopt;
        if (!saved || saved->packageKey != m_packageKey || saved->level != Level)
            return;
        // Pieces that may not be turned cannot have been.
        if (!RotatePieces && std::any_of(saved->pieces.begin(), saved->pieces.end(), [](const BoardState::Piece& p) {
                return p.turns != 0;
            }))
            return;
        m_savedBoard = std::move(saved);
    } catch (const std::bad_alloc&) {
    }
}

// The saved board for the cut about to start, when its grid is this one; the progress window's
// welcome line says whether there is one.
std::optional<BoardState> Game::takeMatchingSavedBoard()
{
    std::optional<BoardState> saved = std::exchange(m_savedBoard, std::nullopt);
    if (saved && (saved->columns != Grid.Columns || saved->rows != Grid.Rows))
        saved.reset();
    m_progress.setProgressNote(kWelcomeBackNote, saved.has_value());
    return saved;
}

// The freshly cut pieces take their saved turns, places, groups and stacking order.
void Game::placeSavedPieces(const BoardState& saved)
{
    game::Pieces& pieces = *m_board.pieces();
    std::vector<TPuzzle*> byCell(std::size_t(Grid.Columns) * std::size_t(Grid.Rows), nullptr);
    auto walk = pieces.fromBottom();
    while (TPuzzle* p = walk.next())
        byCell[std::size_t(p->Row) * std::size_t(Grid.Columns) + std::size_t(p->Column)] = p;
    for (const BoardState::Piece& s : saved.pieces) {
        TPuzzle* p = byCell[std::size_t(s.row) * std::size_t(Grid.Columns) + std::size_t(s.column)];
        if (!p)
            continue;
        while (p->Turns != s.turns)
            p->Rotate(90, *PieceSheet);
        p->Bounds = gfx::Rect::fromSize(s.left, s.top, Grid.CellSize, Grid.CellSize);
        p->Group = s.group;
        pieces.moveToTail(*p);
    }
    fitGroupsToBoard(saved);
    RedrawBoard();
}

// On a board narrower or lower than the saved one, each group that reaches beyond the new edge
// moves back inside it as a whole (to the left or top edge when it is larger than the board).
void Game::fitGroupsToBoard(const BoardState& saved)
{
    const bool narrower = BoardWidth < saved.boardWidth, lower = BoardHeight < saved.boardHeight;
    if (!narrower && !lower)
        return;
    std::vector<std::optional<gfx::Rect>> extent(saved.pieces.size() + 1);
    auto walk = m_board.pieces()->fromBottom();
    while (const TPuzzle* p = walk.next()) {
        std::optional<gfx::Rect>& e = extent[std::size_t(p->Group)];
        if (e)
            e->growToInclude(p->Bounds);
        else
            e = p->Bounds;
    }
    auto shift = [](int size, int low, int high) { return high > size ? std::max(size - high, std::min(0, -low)) : 0; };
    auto move = m_board.pieces()->fromBottom();
    while (TPuzzle* p = move.next()) {
        const gfx::Rect& e = *extent[std::size_t(p->Group)];
        const int dx = narrower ? shift(BoardWidth, e.left, e.right) : 0;
        const int dy = lower ? shift(BoardHeight, e.top, e.bottom) : 0;
        p->Bounds = p->Bounds.translated(dx, dy);
    }
}

} // namespace game
