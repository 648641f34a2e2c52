#pragma once
#include "game/Game.h"
#include "support/BoardChecks.h"
#include <gtest/gtest.h>

namespace testing_support {

// Where pixel (x, y) of a w x h image lands after `turns` counter-clockwise quarter turns of
// the image: each turn takes (x, y) to (y, w - 1 - x) and swaps w and h.
Point turnedPixel(int x, int y, int w, int h, int turns);

// Each piece's tile, turned back by its Turns, is the picture around the piece's home position
// wherever the piece's mask covers it: every pixel equals the picture's or is its bevel (each
// channel 50 brighter or darker, clamped), and every piece has both a lit and a shaded edge.
// picture is the scaled picture as the cut found it.
::testing::AssertionResult tilesShowThePicture(const game::Game& game, const gfx::Bitmap& picture);

// The finished puzzle as BackBuffer shows it, its top-left corner at origin and turned `turns`
// times: every pixel of it equals the picture's, or its bevel where the pixel lies on the outline
// of the piece that shows it (a neighbouring pixel belongs to another piece or to none).
::testing::AssertionResult boardShowsThePicture(const game::Game& game, const gfx::Bitmap& picture, Point origin,
                                                int turns);

} // namespace testing_support
