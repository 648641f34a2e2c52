/*
 * Checks that a game's board is consistent for the tests. zOrderOf lists the pieces from bottom to
 * top. boardIsSound runs the count, selection and group checks in that order and stops at the
 * first fault; if none is found, it redraws the back buffer and compares it with the saved one.
 * Each private check returns an empty string when it passes, or a fault text, which resultOf turns
 * into a gtest result. screenShowsBoard compares the painted screen with the back buffer plus the
 * held group. turnedOffset and grabPoint help tests rotate offsets and pick a point from which a
 * piece can be grabbed.
 */
#include "support/BoardChecks.h"
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace testing_support {

using game::TPuzzle;

namespace {

std::string nameOf(const TPuzzle& p)
{
    return "piece (" + std::to_string(p.Column) + "," + std::to_string(p.Row) + ")";
}

// The list must hold exactly pieceCount pieces, and no two of them may share an object, a home, or
// a Column and Row.
std::string piecesOnce(const std::vector<TPuzzle*>& pieces, std::size_t pieceCount)
{
    if (pieces.size() != pieceCount)
        return std::to_string(pieces.size()) + " pieces in the list, " + std::to_string(pieceCount) + " expected";
    std::set<const TPuzzle*> objects;
    std::set<std::pair<int, int>> homes, places;
    for (const TPuzzle* p : pieces)
        if (!objects.insert(p).second || !homes.insert({p->HomeX, p->HomeY}).second
            || !places.insert({p->Column, p->Row}).second)
            return nameOf(*p) + " is in the list twice";
    return {};
}

// With no held piece, any selection is a fault. Otherwise the selection, compared as a multiset,
// must equal the pieces that share the held piece's Group, and those pieces must come last in the
// bottom-to-top list.
std::string selectionIsHeldGroup(const game::Game& game, const std::vector<TPuzzle*>& pieces)
{
    if (!game.board().pickedPiece())
        return game.board().selection().empty() ? std::string() : "a selection without a held group";
    std::multiset<const TPuzzle*> selected(game.board().selection().begin(), game.board().selection().end());
    std::multiset<const TPuzzle*> group;
    for (const TPuzzle* p : pieces)
        if (p->Group == game.board().pickedPiece()->Group)
            group.insert(p);
    if (!group.count(game.board().pickedPiece()))
        return "the held piece is not on the board";
    if (selected != group)
        return "the selection is not the held group";
    // For example, with 10 pieces and a group of 3, indices 7, 8 and 9 must all belong to the
    // group.
    for (std::size_t i = pieces.size() - group.size(); i < pieces.size(); ++i)
        if (!group.count(pieces[i]))
            return "the held group is not at the top of the z-order";
    return {};
}

// The first piece of each group in z-order is the reference r. Each later piece in that group must
// have r's Turns and lie at its home offset from r, turned by those Turns.
std::string groupsAreRigid(const game::Game& game, const std::vector<TPuzzle*>& pieces)
{
    std::map<int, const TPuzzle*> first;
    for (const TPuzzle* p : pieces) {
        if (p->Turns > 3)
            return nameOf(*p) + " has Turns " + std::to_string(p->Turns);
        if (p->Bounds.width() != game.Grid.CellSize || p->Bounds.height() != game.Grid.CellSize)
            return nameOf(*p) + " is not a square of CellSize";
        auto [it, isNew] = first.emplace(p->Group, p);
        const TPuzzle& r = *it->second;
        if (isNew)
            continue;
        if (p->Turns != r.Turns)
            return nameOf(*p) + " and " + nameOf(r) + " share a group but not their Turns";
        // For example, with Turns 1, a home offset of (48,0) must show up as a Bounds offset of
        // (0,-48).
        Point want = turnedOffset(p->HomeX - r.HomeX, p->HomeY - r.HomeY, r.Turns);
        if (p->Bounds.left - r.Bounds.left != want.x || p->Bounds.top - r.Bounds.top != want.y) {
            std::ostringstream s;
            s << nameOf(*p) << " lies at (" << p->Bounds.left - r.Bounds.left << "," << p->Bounds.top - r.Bounds.top
              << ") from " << nameOf(r) << " in its group, not at (" << want.x << "," << want.y << ")";
            return s.str();
        }
    }
    return {};
}

// Redraws the board on the real back buffer, compares, and puts everything back. A held group
// is lifted out of the board, so for the redraw it is moved far off it for a moment.
std::string backBufferIsBoard(game::Game& game)
{
    if (!game.BackBuffer)
        return {};
    // The back buffer and the invalidation count are restored afterwards, so this check leaves the
    // game as it found it.
    const gfx::Bitmap saved = *game.BackBuffer;
    auto* recorder = dynamic_cast<RecordingWindow*>(&game.view());
    const int invalidations = recorder ? recorder->invalidations : 0;
    // Moving the pieces by 1<<20 pixels in each direction puts the held pieces well off any board,
    // so the redraw leaves them out; the same shift is undone right after.
    constexpr int kAway = 1 << 20;
    for (TPuzzle* s : game.board().selection())
        s->Bounds = s->Bounds.translated(kAway, kAway);
    game.RedrawBoard();
    for (TPuzzle* s : game.board().selection())
        s->Bounds = s->Bounds.translated(-kAway, -kAway);
    std::optional<std::string> diff = firstDifference(saved, *game.BackBuffer);
    *game.BackBuffer = saved;
    if (recorder)
        recorder->invalidations = invalidations;
    if (!diff)
        return {};
    return (game.board().pickedPiece() ? "the back buffer differs from the board without the held group at "
                             : "the back buffer differs from a full redraw at ")
         + *diff;
}

::testing::AssertionResult resultOf(const std::string& fault)
{
    if (fault.empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << fault;
}

} // namespace

std::vector<TPuzzle*> zOrderOf(const game::Game& game)
{
    std::vector<TPuzzle*> v;
    // With no piece list, the result is an empty list.
    if (!game.board().pieces())
        return v;
    auto walk = game.board().pieces()->fromBottom();
    while (TPuzzle* p = walk.next())
        v.push_back(p);
    return v;
}

::testing::AssertionResult boardIsSound(game::Game& game, std::size_t pieceCount)
{
    const std::vector<TPuzzle*> pieces = zOrderOf(game);
    for (const std::string& fault : {piecesOnce(pieces, pieceCount), selectionIsHeldGroup(game, pieces),
                                     groupsAreRigid(game, pieces)})
        if (!fault.empty())
            return resultOf(fault);
    return resultOf(backBufferIsBoard(game));
}

::testing::AssertionResult screenShowsBoard(game::Game& game, ScreenWindow& window)
{
    window.paint();
    if (!game.BackBuffer)
        return ::testing::AssertionSuccess();
    gfx::Bitmap expected = *game.BackBuffer;
    // The held group is not in the back buffer. All shadows are drawn before any piece, so no
    // shadow ends up over a held piece.
    if (game.board().pickedPiece() && game.PieceSheet) {
        for (const TPuzzle* s : game.board().selection())
            s->DrawShadow(expected);
        for (const TPuzzle* s : game.board().selection())
            s->Draw(expected, *game.PieceSheet);
    }
    std::optional<std::string> diff = firstDifference(window.screen(), expected);
    return resultOf(diff ? "the screen differs from the board at " + *diff : std::string());
}

// Each quarter turn maps (dx,dy) to (dy,-dx); for example, (1,0) becomes (0,-1), then (-1,0), then
// (0,1).
Point turnedOffset(int dx, int dy, int turns)
{
    for (int t = 0; t < turns % 4; ++t)
        std::tie(dx, dy) = std::pair(dy, -dx);
    return {dx, dy};
}

std::optional<Point> grabPoint(const game::Game& game, const TPuzzle& piece, int margin,
                               const std::function<bool(Point)>& accept)
{
    // The search is limited to the part of the piece's bounds that lies at least margin pixels
    // inside the board edges.
    const gfx::Rect area =
        gfx::intersected(piece.Bounds, {margin, margin, game.BoardWidth - 1 - margin, game.BoardHeight - 1 - margin});
    const int cx = (piece.Bounds.left + piece.Bounds.right) / 2, cy = (piece.Bounds.top + piece.Bounds.bottom) / 2;
    std::optional<Point> best;
    long long bestDistance = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const long long d = (long long)(x - cx) * (x - cx) + (long long)(y - cy) * (y - cy);
            // Points no nearer the centre than the best so far are skipped before the costly hit
            // test, so among equal distances the first point in row order wins.
            if (best && d >= bestDistance)
                continue;
            // Hit-testing from the top means the point counts only if no piece above this one
            // covers it.
            auto walk = game.board().pieces()->fromTop();
            TPuzzle* hit = nullptr;
            while (TPuzzle* p = walk.next())
                if (p->HitTest(x, y)) {
                    hit = p;
                    break;
                }
            if (hit == &piece && (!accept || accept({x, y}))) {
                best = Point{x, y};
                bestDistance = d;
            }
        }
    // The result is nullopt when no point qualifies, for example when other pieces cover the whole
    // search area.
    return best;
}

} // namespace testing_support
