#include "game/PictureFit.h"
#include <algorithm>
#include <climits>

namespace game {
namespace {

// The scales tried, largest first, when the picture at its own scale does not fit the board:
// by tens down to 20, by fives down to 5, then by single percents down to 1, the smallest
// scale there is. A picture that does not fit even at 1 % is far too thin to cut at any scale
// that fits, so it ends there and the grid says it is too small.
constexpr int kFittingScales[] = {125, 100, 90, 80, 70, 60, 50, 40, 30, 20, 15, 10, 5, 4, 3, 2, 1};
// The picture must stay this much narrower and lower than the board.
constexpr int kBoardMargin = 25;

// length x percent / 100, kept within 0 .. INT_MAX: a package's scale can be anything.
int scaled(int length, int percent)
{
    long long v = (long long)length * percent / 100;
    return int(std::clamp<long long>(v, 0, INT_MAX));
}

} // namespace

PictureFit PictureFit::toBoard(int width, int height, int scalePercent, int boardWidth, int boardHeight)
{
    auto at = [&](int scale) { return PictureFit{scale, scaled(width, scale), scaled(height, scale)}; };
    auto fits = [&](const PictureFit& f) {
        return f.width < boardWidth - kBoardMargin && f.height < boardHeight - kBoardMargin;
    };
    PictureFit f = at(scalePercent);
    if (fits(f))
        return f;
    for (int percent : kFittingScales) {
        f = at(percent);
        if (fits(f))
            break;
    }
    return f;
}

} // namespace game
