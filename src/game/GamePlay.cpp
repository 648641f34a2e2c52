/*
 * Mouse events move groups of puzzle pieces on the board. A press picks up a group through the
 * board. A plain left press starts a drag, and a left press with modifiers or a right press turns
 * the group 90 or 270 degrees and drops it at once. Each move shifts the held group by the
 * pointer's change and recomposes the swept area. A release drops the group, joins it to a
 * neighbour it snaps to and announces a solved puzzle. The last pointer position (m_lastMouseX/Y)
 * and the board's hold link the press, moves and release.
 */
#include "game/Game.h"
#include "gfx/Raster.h"
#include <algorithm>

namespace game {

// --- the press -----------------------------------------------------------------------------------

void Game::FormMouseDown(MouseButton button, Modifiers modifiers, int x, int y)
{
    // A second press while a group is held, or any press before pieces exist, is ignored.
    if (m_board.holding() || !m_board.pieces())
        return;
    switch (button) {
    case MouseButton::Left:
        // Only the left button needs a Picture; a right press can still turn a group without one.
        if (!Picture)
            return;
        if (!modifiers.any()) {
            if (PickUpGroup(x, y))
                startDrag();
        } else if (RotatePieces && PickUpGroup(x, y)) {
            // RotateGroup drops the group and ends the hold itself, so a turned group is never
            // dragged.
            RotateGroup(90, x, y);
        }
        return;
    case MouseButton::Right:
        if (RotatePieces && PickUpGroup(x, y))
            RotateGroup(270, x, y);
        return;
    case MouseButton::Middle:
        return;
    }
}

// The position is recorded even on a miss, so the first move's change is measured from this press.
bool Game::PickUpGroup(int x, int y)
{
    m_lastMouseX = x;
    m_lastMouseY = y;
    if (!m_board.pickUp(x, y))
        return false;
    // Takes the group off the back buffer, so later compositions show the bare board under it.
    liftHeldGroup();
    return true;
}

// --- dragging ------------------------------------------------------------------------------------

void Game::startDrag()
{
    gfx::Rect r = m_board.dragBounds();
    // The two extra pixels match the margin that DragSweepRect adds past the group.
    r.right += 2;
    r.bottom += 2;
    composeHeldGroup(r);
    // Keeps the pointer one pixel inside the client area for the whole drag.
    m_view.confinePointer({1, 1, m_view.clientWidth() - 2, m_view.clientHeight() - 2});
}

// Only pointer positions are known, not where the group sits around the pointer, so each side
// grows by the group's full size plus 2. Example: previous (100,50), current (110,40), a 30x20
// group: (68,18)-(142,72).
gfx::Rect Game::DragSweepRect(int previousX, int previousY, int currentX, int currentY) const
{
    const int w = m_board.dragBounds().width(), h = m_board.dragBounds().height();
    return {std::min(previousX, currentX) - w - 2, std::min(previousY, currentY) - h - 2,
            std::max(previousX, currentX) + w + 2, std::max(previousY, currentY) + h + 2};
}

void Game::FormMouseMove(int x, int y)
{
    if (!m_board.holding())
        return;
    // Taken from the old position before it is updated, so the area the group leaves is repainted
    // too.
    gfx::Rect r = DragSweepRect(m_lastMouseX, m_lastMouseY, x, y);
    m_board.moveHeld(x - m_lastMouseX, y - m_lastMouseY);
    composeHeldGroup(r);
    m_lastMouseX = x;
    m_lastMouseY = y;
}

void Game::FormMouseUp(int x, int y)
{
    // Read before the drop and endHold end the hold; only a real drop marks the board for saving.
    const bool held = m_board.holding();
    m_view.releasePointer();
    DropGroup(x, y);
    DropGroup(x, y);
    m_board.endHold();
    if (held)
        noteBoardChanged();
}

// --- dropping and joining ------------------------------------------------------------------------

void Game::DropGroup(int x, int y)
{
    if (!m_board.holding())
        return;
    const Selection& held = m_board.selection();
    for (TPuzzle* s : held)
        drawOthersClipped(*s, s->Bounds.inflated(2));
    if (BackBuffer && PieceSheet)
        for (TPuzzle* s : held)
            s->Draw(*BackBuffer, *PieceSheet);
    if (BackBuffer)
        m_view.copyToWindow(*BackBuffer, DragSweepRect(m_lastMouseX, m_lastMouseY, x, y));

    const std::optional<Snap> snap = m_board.findSnap(Grid.CellSize, Grid.KnobSize);
    if (snap)
        join(*snap);
    // Checked after the join, and NoPuzzle stops a second announcement.
    const bool solved = !NoPuzzle && m_board.isSolved();
    if (snap) {
        // The grown group is held as a whole from now on, and drawn in its new place.
        m_board.holdWholeGroup();
        if (BackBuffer && PieceSheet)
            drawGroup(m_board.pickedPiece()->Group);
        m_view.invalidateWindow();
    }

    if (solved) {
        NoPuzzle = true;
        // A solved puzzle is not taken up again: the next start is a new game.
        forgetSavedBoard();
        AnnounceSolved();
    }
}

// The held group leaves its place on the back buffer and joins the snap's neighbour.
void Game::join(const Snap& snap)
{
    liftHeldGroup();
    m_board.join(snap);
}

void Game::AnnounceSolved()
{
    m_notices.showMessage("Congratulations. You solved the puzzle.", MessageIcon::Information);
}

// --- turning -------------------------------------------------------------------------------------

void Game::RotateGroup(int angle, int x, int y)
{
    // Each piece's offset (dx,dy) from the picked piece turns about it: 270 gives (-dy,dx), 90
    // gives (dy,-dx). Example: dx=40, dy=0 becomes 40 pixels above for 90 and below for 270.
    const gfx::Rect c = m_board.pickedPiece()->Bounds;
    gfx::Rect shown = c;
    // Without tiles to turn the pieces keep their places too: turning the places alone would
    // leave the group's offsets disagreeing with its Turns.
    for (TPuzzle* s : m_board.selection()) {
        if (!PieceSheet)
            break;
        s->Rotate(angle, *PieceSheet);
        const int dx = s->Bounds.left - c.left, dy = s->Bounds.top - c.top;
        s->Bounds = angle == 270 ? c.translated(-dy, dx) : c.translated(dy, -dx);
        shown.growToInclude(s->Bounds);
        if (BackBuffer)
            s->Draw(*BackBuffer, *PieceSheet);
    }
    if (BackBuffer)
        m_view.copyToWindow(*BackBuffer, shown);
    // The group is dropped in its turned places, so it can snap from there.
    DropGroup(x, y);
    m_board.endHold();
    noteBoardChanged();
}

} // namespace game
