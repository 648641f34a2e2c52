#include "support/PictureChecks.h"
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

using game::TPuzzle;

namespace {

enum class Shade { Plain, Lit, Shaded, Wrong };

gfx::Color shifted(gfx::Color c, int by)
{
    auto channel = [by](int v) { return std::clamp(v + by, 0, 255); };
    return gfx::rgb(channel(gfx::redOf(c)), channel(gfx::greenOf(c)), channel(gfx::blueOf(c)));
}

Shade shadeOf(gfx::Color shown, gfx::Color picture)
{
    if (shown == picture)
        return Shade::Plain;
    if (shown == shifted(picture, 50))
        return Shade::Lit;
    if (shown == shifted(picture, -50))
        return Shade::Shaded;
    return Shade::Wrong;
}

std::string nameOf(const TPuzzle& p) { return "piece (" + std::to_string(p.Column) + "," + std::to_string(p.Row) + ")"; }

std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// The finished puzzle's size: from the left edge of column 0's body to the right edge of the
// last column's piece, and likewise down.
gfx::Rect finishedArea(const game::Game& game)
{
    const int step = game.Grid.CellSize - game.Grid.KnobSize;
    return {0, 0, game.Grid.Columns * step - game.Grid.LastColumnTrim, game.Grid.Rows * step - game.Grid.LastRowTrim};
}

// Checks one piece's tile; counts its lit and shaded pixels.
std::string tileShowsPicture(const game::Game& game, const TPuzzle& piece, const gfx::Bitmap& picture)
{
    const int n = game.Grid.CellSize;
    const gfx::Rect finished = finishedArea(game);
    int lit = 0, shaded = 0;
    for (int uy = 0; uy < n; ++uy)
        for (int ux = 0; ux < n; ++ux) {
            const Point c = turnedPixel(ux, uy, n, n, piece.Turns);
            if (!piece.HitTest(piece.Bounds.left + c.x, piece.Bounds.top + c.y))
                continue;
            const int px = piece.HomeX + ux, py = piece.HomeY + uy;
            if (!finished.contains(px, py))
                return nameOf(piece) + " covers " + at(px, py) + ", outside the finished picture";
            const gfx::Color shown = game.PieceSheet->colorAt(piece.Column * n + c.x, piece.Row * n + c.y);
            switch (shadeOf(shown, picture.colorAt(px, py))) {
            case Shade::Plain: break;
            case Shade::Lit: ++lit; break;
            case Shade::Shaded: ++shaded; break;
            case Shade::Wrong: return nameOf(piece) + " shows something else than the picture at " + at(px, py);
            }
        }
    if (lit == 0 || shaded == 0)
        return nameOf(piece) + " has no bevel: " + std::to_string(lit) + " lit and " + std::to_string(shaded)
             + " shaded pixels";
    return {};
}

// The topmost piece whose outline covers (x, y), or nullptr.
const TPuzzle* pieceShowing(const std::vector<TPuzzle*>& bottomToTop, int x, int y)
{
    for (auto it = bottomToTop.rbegin(); it != bottomToTop.rend(); ++it)
        if ((*it)->HitTest(x, y))
            return *it;
    return nullptr;
}

bool onOutline(const std::vector<TPuzzle*>& pieces, const TPuzzle* owner, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (pieceShowing(pieces, x + dx, y + dy) != owner)
                return true;
    return false;
}

} // namespace

Point turnedPixel(int x, int y, int w, int h, int turns)
{
    for (int t = 0; t < turns % 4; ++t) {
        std::tie(x, y) = std::pair(y, w - 1 - x);
        std::swap(w, h);
    }
    return {x, y};
}

::testing::AssertionResult tilesShowThePicture(const game::Game& game, const gfx::Bitmap& picture)
{
    if (!game.board().pieces() || !game.PieceSheet)
        return ::testing::AssertionFailure() << "no pieces";
    for (const TPuzzle* p : zOrderOf(game))
        if (std::string why = tileShowsPicture(game, *p, picture); !why.empty())
            return ::testing::AssertionFailure() << why;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult boardShowsThePicture(const game::Game& game, const gfx::Bitmap& picture, Point origin,
                                                int turns)
{
    const std::vector<TPuzzle*> pieces = zOrderOf(game);
    const gfx::Rect finished = finishedArea(game);
    for (int y = 0; y < finished.bottom; ++y)
        for (int x = 0; x < finished.right; ++x) {
            const Point t = turnedPixel(x, y, finished.right, finished.bottom, turns);
            const int bx = origin.x + t.x, by = origin.y + t.y;
            const TPuzzle* owner = pieceShowing(pieces, bx, by);
            if (!owner)
                return ::testing::AssertionFailure() << "no piece shows the picture's pixel " << at(x, y);
            switch (shadeOf(game.BackBuffer->colorAt(bx, by), picture.colorAt(x, y))) {
            case Shade::Plain: break;
            case Shade::Lit:
            case Shade::Shaded:
                if (!onOutline(pieces, owner, bx, by))
                    return ::testing::AssertionFailure()
                        << "the picture's pixel " << at(x, y) << " is bevelled inside " << nameOf(*owner);
                break;
            case Shade::Wrong:
                return ::testing::AssertionFailure()
                    << "the board shows something else than the picture's pixel " << at(x, y) << " on "
                    << nameOf(*owner);
            }
        }
    return ::testing::AssertionSuccess();
}

} // namespace testing_support
