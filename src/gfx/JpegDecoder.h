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
Bitmap DecodeJpeg(const std::uint8_t* data, std::size_t size, long long maxPixels = kMaxPicturePixels);
Bitmap DecodeJpegFile(const std::string& path, long long maxPixels = kMaxPicturePixels);

} // namespace gfx
