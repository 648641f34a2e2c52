/*
 * Holds the pieces, their groups and the held group, and answers the game's rule questions. A drag
 * runs pickUp, then moveHeld for each pointer move, then findSnap. When findSnap finds a place,
 * join moves the held pieces there and merges the neighbour's group, then holdWholeGroup rebuilds
 * the selection, and endHold ends the drag. moveToTail puts a piece on top of the z-order. The
 * selection and m_picked point into the pieces, so replacing or destroying the pieces ends the
 * hold first.
 */
#include "game/Board.h"
#include "game/LooseTest.h"
#include <tuple>

namespace game {
namespace {

enum class ScreenSide { Above, Below, Right, Left };

// Whether n is s's neighbour on the given side of the screen when both are turned `turns`
// quarter turns counter-clockwise: the picture offset of the side, turned with the pieces.
bool isNeighbour(const TPuzzle& s, const TPuzzle& n, ScreenSide side, int turns)
{
    int dc = 0, dr = 0;
    switch (side) {
    case ScreenSide::Above: dr = -1; break;
    case ScreenSide::Below: dr = 1; break;
    case ScreenSide::Right: dc = 1; break;
    case ScreenSide::Left: dc = -1; break;
    }
    // A turn maps (dc, dr) to (-dr, dc). With one turn, Above's (0, -1) becomes (1, 0), so the
    // piece above on screen is the one in the next column.
    for (int t = 0; t < turns; ++t)
        std::tie(dc, dr) = std::pair(-dr, dc);
    return n.Column == s.Column + dc && n.Row == s.Row + dr;
}

// Where s must go to sit exactly beside n, if it lies within the tolerance of that place.
std::optional<Snap> snapTarget(const TPuzzle& s, const TPuzzle& n, int cellSize, int knobSize)
{
    const int tolerance = Board::kSnapTolerance;
    gfx::Rect i = gfx::intersected(s.Bounds, n.Bounds);
    if (i.isEmpty())
        return std::nullopt;
    // Neighbouring bounds overlap by the knob depth k. So "vertical" means the overlap spans about
    // n's full width and is about k deep; "horizontal" is the same turned sideways.
    const int w = i.width(), h = i.height(), k = knobSize, c = cellSize;
    auto knobDeep = [&](int d) { return k - tolerance <= d && d <= k + tolerance; };
    const bool vertical = w >= n.Bounds.width() - tolerance && knobDeep(h);
    const bool horizontal = h >= n.Bounds.height() - tolerance && knobDeep(w);
    const int t = s.Turns;
    const gfx::Rect& nb = n.Bounds;
    // The Snap is an offset from s's current place, so moveHeld can apply it to every held piece.
    auto to = [&](int left, int top) { return Snap{&n, left - s.Bounds.left, top - s.Bounds.top}; };
    if (vertical && nb.top < s.Bounds.top && isNeighbour(s, n, ScreenSide::Above, t))
        return to(nb.left, nb.bottom - k);
    if (vertical && nb.top > s.Bounds.top && isNeighbour(s, n, ScreenSide::Below, t))
        return to(nb.left, nb.top + k - c);
    if (horizontal && nb.left > s.Bounds.left && isNeighbour(s, n, ScreenSide::Right, t))
        return to(nb.left + k - c, nb.top);
    if (horizontal && nb.left < s.Bounds.left && isNeighbour(s, n, ScreenSide::Left, t))
        return to(nb.right - k, nb.top);
    return std::nullopt;
}

} // namespace

Pieces& Board::newPieces(std::size_t count)
{
    endHold();
    m_pieces = std::make_unique<Pieces>();
    m_pieces->reserve(count);
    return *m_pieces;
}

void Board::destroyPieces()
{
    if (!m_pieces)
        return;
    // The hold is ended before the pieces go, because the selection and m_picked point into them.
    endHold();
    m_pieces->Flush();
    m_pieces.reset();
}

bool Board::pickUp(int x, int y)
{
    m_picked = pieceAt(x, y);
    if (!m_picked)
        return false;
    // The drag bounds start at the press point and grow to cover every piece of the picked group.
    m_dragBounds = {x, y, x, y};
    auto fromBottom = m_pieces->fromBottom();
    while (TPuzzle* p = fromBottom.next())
        if (p->Group == m_picked->Group) {
            m_selection.AddAtHead(p);
            m_dragBounds.growToInclude(p->Bounds);
        }
    for (TPuzzle* s : m_selection)
        m_pieces->moveToTail(*s);
    return true;
}

void Board::moveHeld(int dx, int dy)
{
    for (TPuzzle* s : m_selection)
        s->Bounds = s->Bounds.translated(dx, dy);
}

void Board::join(const Snap& snap)
{
    moveHeld(snap.dx, snap.dy);
    // Walking from the top, a piece moved to the top is not met again.
    const std::int16_t other = snap.neighbour->Group;
    // other is read before the walk because the neighbour itself is renamed during it.
    auto walk = m_pieces->fromTop();
    while (TPuzzle* p = walk.next())
        if (p->Group == other) {
            // The neighbour's group takes the held group's id; the held pieces keep theirs.
            p->Group = m_picked->Group;
            m_pieces->moveToTail(*p);
        }
}

void Board::holdWholeGroup()
{
    // The selection must not be empty. After a join, its front piece carries the merged group id.
    const std::int16_t group = m_selection.front()->Group;
    m_selection.Flush();
    auto walk = m_pieces->fromBottom();
    while (TPuzzle* p = walk.next())
        if (p->Group == group)
            m_selection.AddAtHead(p);
}

void Board::endHold()
{
    m_selection.Flush();
    m_picked = nullptr;
}

TPuzzle* Board::pieceAt(int x, int y) const
{
    if (!m_pieces)
        return nullptr;
    auto fromTop = m_pieces->fromTop();
    while (TPuzzle* p = fromTop.next())
        if (p->HitTest(x, y))
            return p;
    return nullptr;
}

std::optional<Snap> Board::findSnap(int cellSize, int knobSize) const
{
    for (const TPuzzle* s : m_selection) {
        auto walk = m_pieces->fromBottom();
        while (const TPuzzle* n = walk.next()) {
            if (n->Group == s->Group || n->Turns != s->Turns)
                continue;
            if (std::optional<Snap> snap = snapTarget(*s, *n, cellSize, knobSize))
                return snap;
        }
    }
    return std::nullopt;
}

bool Board::isSolved() const
{
    // A board with no pieces counts as unsolved.
    if (!m_pieces || m_pieces->empty())
        return false;
    const std::int16_t first = m_pieces->head()->Group;
    auto walk = m_pieces->fromBottom();
    while (const TPuzzle* p = walk.next())
        if (p->Group != first)
            return false;
    return true;
}

std::vector<TPuzzle*> Board::loose() const
{
    std::vector<TPuzzle*> alone;
    if (!m_pieces)
        return alone;
    // One LooseTest is built over all the pieces and then asked about each piece in turn.
    LooseTest test(*m_pieces);
    auto walk = m_pieces->fromBottom();
    while (TPuzzle* p = walk.next())
        if (test.isLoose(*p))
            alone.push_back(p);
    return alone;
}

} // namespace game
