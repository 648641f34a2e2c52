#pragma once
#include "gfx/Bitmap.h"
#include "gfx/BmpCodec.h" // kMaxPicturePixels
#include <cstddef>
#include <cstdint>
#include <string>

namespace gfx {

// Decodes a JPEG file through libjpeg-turbo into a Bgr24 bitmap. A picture of more than
// maxPixels comes out scaled down by the largest of the library's DCT scales (7/8 ... 1/8) that
// brings it within; one that not even 1/8 brings within, corrupt or truncated data, and files
// that would need more memory than the decoder allows throw DecodeError. The library never
// ends the process.
Bitmap decodeJpeg(const std::uint8_t* data, std::size_t size, long long maxPixels = kMaxPicturePixels);
Bitmap decodeJpegFile(const std::string& path, long long maxPixels = kMaxPicturePixels);

// The picture's size as its header gives it, read without decoding; throws DecodeError when
// there is no header to read.
struct JpegSize {
    int width = 0;
    int height = 0;
};
JpegSize readJpegSize(const std::uint8_t* data, std::size_t size);

// For a caller that will shrink the picture to atLeast (its width and height) or less: decoded
// at the smallest of the library's fast DCT scales 1/2, 1/4 and 1/8 that still gives at least
// that size in both directions (at full size when none does). Faster than decoding it whole,
// a fraction of the memory, and every output pixel averages its block instead of dropping it.
Bitmap decodeJpeg(const std::uint8_t* data, std::size_t size, long long maxPixels, JpegSize atLeast);

// How decodeJpeg(data, size, maxPixels, atLeast) will decode the picture, from its header alone:
// at eighths / 8 of its size, giving size. Throws DecodeError as readJpegSize and decodeJpeg do.
struct JpegScale {
    unsigned eighths = 8;
    JpegSize size;
};
JpegScale chooseJpegScale(const std::uint8_t* data, std::size_t size, long long maxPixels, JpegSize atLeast);

} // namespace gfx
