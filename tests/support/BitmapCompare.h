#pragma once
#include "gfx/Bitmap.h"
#include "gfx/Rect.h"
#include <optional>
#include <string>

// Comparing bitmaps pixel by pixel, for the tests and the fuzz targets alike.
namespace testing_support {

// The first pixel, as "x,y", where a and b differ; "0,0" when their sizes or formats differ;
// nothing when they are alike.
std::optional<std::string> firstDifference(const gfx::Bitmap& a, const gfx::Bitmap& b);
// The same inside r, which must lie within both.
std::optional<std::string> firstDifference(const gfx::Bitmap& a, const gfx::Bitmap& b, const gfx::Rect& r);
// Equal sizes, formats and pixel values.
inline bool samePixels(const gfx::Bitmap& a, const gfx::Bitmap& b) { return !firstDifference(a, b); }

} // namespace testing_support
