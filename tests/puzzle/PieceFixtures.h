#pragma once
#include "gfx/Bitmap.h"
#include "gfx/Raster.h"
#include "support/BitmapCompare.h"
#include <cstdint>
#include <cstring>
#include <string>

// Small helpers shared by the piece tests: patterned bitmaps and pixel comparisons.
namespace piece_fixtures {

// A colour that differs for every pixel of a bitmap up to 256 x 256.
inline gfx::Color patternColor(int x, int y) { return gfx::rgb(x, y, (x * 7 + y * 13) & 0xFF); }

inline void fillPattern(gfx::Bitmap& b)
{
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            b.setValue(x, y, patternColor(x, y));
}

using testing_support::firstDifference;
using testing_support::samePixels;

inline bool maskInside(const gfx::Bitmap& mask, int x, int y)
{
    return mask.rect().contains(x, y) && mask.value(x, y) == 0;
}

} // namespace piece_fixtures
