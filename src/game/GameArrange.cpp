/*
 * Lays the loose pieces out in one of three ways and handles the menu commands that choose the
 * way. Each layout walks m_board.loose(), puts each piece down through place (which also sends it
 * to the bottom of the z-order) and ends with RedrawBoard. chooseArrangement ends any hold,
 * updates the menu checks, and only lays out and marks the board changed when a picture and pieces
 * exist.
 */
#include "game/Game.h"

namespace game {
namespace {

// Puts a piece at (x, y) and at the bottom of the z-order.
void place(game::Pieces& pieces, TPuzzle& p, int x, int y, int cellSize)
{
    pieces.moveToHead(p);
    p.Bounds = gfx::Rect::fromSize(x, y, cellSize, cellSize);
}

} // namespace

void Game::ArrangeRandom()
{
    // The bounds keep a whole cell, plus 10 pixels, inside the board: a 1000-wide board with
    // 60-pixel cells gives a bound of 930.
    const int spanX = BoardWidth - Grid.CellSize - 10;
    const int spanY = BoardHeight - Grid.CellSize - 10;
    for (TPuzzle* p : m_board.loose()) {
        int x = m_random.RandomBelow(spanX);
        int y = m_random.RandomBelow(spanY);
        place(*m_board.pieces(), *p, x, y, Grid.CellSize);
    }
    RedrawBoard();
}

void Game::ArrangeGrid()
{
    // Ten shuffling passes over the z-order: a piece moved to the top is met again later in the
    // same pass unless it was the last one.
    game::Pieces& pieces = *m_board.pieces();
    for (int pass = 0; pass < 10; ++pass) {
        auto walk = pieces.fromBottom();
        while (TPuzzle* p = walk.next())
            if (m_random.next() % 2 == 0)
                pieces.moveToTail(*p);
    }

    // Slots run left to right, 5 pixels apart. A slot past the right edge starts a new row. When
    // the rows pass the bottom, the layout starts again 10 pixels further in, at (20,20) and then
    // (30,30), so later pieces overlap earlier ones.
    const int step = Grid.CellSize + 5;
    int offset = 10;
    gfx::Rect slot = gfx::Rect::fromSize(10, 10, Grid.CellSize, Grid.CellSize);
    for (TPuzzle* p : m_board.loose()) {
        place(pieces, *p, slot.left, slot.top, Grid.CellSize);
        slot = slot.translated(step, 0);
        if (slot.right > BoardWidth) {
            slot.top += step;
            slot.bottom += step;
            if (slot.bottom > BoardHeight) {
                offset += 10;
                slot.top = offset;
                slot.bottom = offset + Grid.CellSize;
            }
            slot.left = offset;
            slot.right = offset + Grid.CellSize;
        }
    }
    RedrawBoard();
}

void Game::ArrangeAtEdge()
{
    const int gw = GhostPicture ? GhostPicture->width() : 0;
    const int gh = GhostPicture ? GhostPicture->height() : 0;
    // The ghost picture is centred, and each margin is the free space before it less one cell. A
    // 1000-wide board with a 600-wide ghost and 60-pixel cells gives picLeft 200 and marginX 140.
    const int picLeft = (BoardWidth - gw) / 2, picTop = (BoardHeight - gh) / 2;
    const int picRight = picLeft + gw, picBottom = picTop + gh;
    const int marginX = picLeft - Grid.CellSize, marginY = picTop - Grid.CellSize;

    for (TPuzzle* p : m_board.loose()) {
        int x = 0, y = 0;
        switch (m_random.next() % 4) {
        case 0: // top band
            x = m_random.RandomBelow(BoardWidth - Grid.CellSize);
            y = m_random.RandomBelow(marginY);
            break;
        case 1: // left band
            x = m_random.RandomBelow(marginX);
            y = m_random.RandomBelow(BoardHeight - Grid.CellSize);
            break;
        case 2: // bottom band
            x = m_random.RandomBelow(BoardWidth - Grid.CellSize);
            // When the margin is under one cell, the piece sits right at the picture's edge and no
            // draw is made. The far side reuses the near margin, since centring leaves about the
            // same space there.
            y = marginY < Grid.CellSize ? picBottom : picBottom + m_random.RandomBelow(marginY);
            break;
        default: // right band
            x = marginX < Grid.CellSize ? picRight : picRight + m_random.RandomBelow(marginX);
            y = m_random.RandomBelow(BoardHeight - Grid.CellSize);
            break;
        }
        place(*m_board.pieces(), *p, x, y, Grid.CellSize);
    }
    RedrawBoard();
}

void Game::ArrangeGridMenuClick() { chooseArrangement(ArrangementKind::Grid); }
void Game::RandomMenuClick() { chooseArrangement(ArrangementKind::Random); }
void Game::RandomEdgeMenuClick() { chooseArrangement(ArrangementKind::AtEdge); }

void Game::chooseArrangement(ArrangementKind arrangement)
{
    abandonHold();
    Arrangement = arrangement;
    checkArrangementItem();
    // Without a picture or pieces, only the choice and the menu checks change.
    if (!Picture || !m_board.pieces())
        return;
    arrange();
    noteBoardChanged();
}

void Game::checkArrangementItem()
{
    m_notices.setMenuChecked(MenuItem::ArrangeGrid, Arrangement == ArrangementKind::Grid);
    m_notices.setMenuChecked(MenuItem::Random, Arrangement == ArrangementKind::Random);
    m_notices.setMenuChecked(MenuItem::RandomEdge, Arrangement == ArrangementKind::AtEdge);
}

// Lays the loose pieces out as the arrangement says; every way ends with a full redraw.
void Game::arrange()
{
    switch (Arrangement) {
    case ArrangementKind::Grid: ArrangeGrid(); break;
    case ArrangementKind::Random: ArrangeRandom(); break;
    case ArrangementKind::AtEdge: ArrangeAtEdge(); break;
    case ArrangementKind::None: RedrawBoard(); break;
    }
}

} // namespace game
