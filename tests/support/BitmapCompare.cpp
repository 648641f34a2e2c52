/*
 * Compares bitmaps pixel by pixel: the whole-bitmap form reports any size or format mismatch as
 * "0,0", skips rows that match byte for byte, and passes every other row to the rectangle form,
 * which reports the first differing pixel in row order.
 */
#include "support/BitmapCompare.h"
#include <cstring>

namespace testing_support {

std::optional<std::string> firstDifference(const gfx::Bitmap& a, const gfx::Bitmap& b)
{
    if (a.width() != b.width() || a.height() != b.height() || a.format() != b.format())
        return "0,0";
    for (int y = 0; y < a.height(); ++y) {
        // Rows alike byte for byte are alike pixel for pixel; only the others are looked into.
        if (std::memcmp(a.scanLine(y), b.scanLine(y), std::size_t(a.stride())) == 0)
            continue;
        // If a row's bytes differ only where no pixel lies, this finds nothing and the scan goes
        // on to the next row.
        if (std::optional<std::string> at = firstDifference(a, b, {0, y, a.width(), y + 1}))
            return at;
    }
    return std::nullopt;
}

std::optional<std::string> firstDifference(const gfx::Bitmap& a, const gfx::Bitmap& b, const gfx::Rect& r)
{
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (a.value(x, y) != b.value(x, y))
                return std::to_string(x) + "," + std::to_string(y);
    return std::nullopt;
}

} // namespace testing_support
