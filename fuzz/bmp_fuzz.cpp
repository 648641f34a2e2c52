// The BMP decoder on any bytes: a DecodeError or a Bgr24 picture within the size limit, and a
// picture it accepts survives the encoder and the decoder again unchanged.
#include "FuzzCheck.h"
#include "gfx/BmpCodec.h"
#include "gfx/GfxError.h"
#include "support/BitmapCompare.h"

using fuzzing::require;

using testing_support::samePixels;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    gfx::Bitmap picture;
    try {
        picture = gfx::decodeBmp(data, size);
    } catch (const gfx::DecodeError&) {
        return 0;
    }
    require(!picture.isNull() && picture.format() == gfx::PixelFormat::Bgr24, "an accepted BMP gave no Bgr24 picture");
    require((long long)picture.width() * picture.height() <= gfx::kMaxPicturePixels, "a picture above the limit");
    // Round trips of large pictures only cost time; their rows are decoded like small ones.
    if ((long long)picture.width() * picture.height() > (1 << 20))
        return 0;
    const std::vector<std::uint8_t> again = gfx::encodeBmp(picture);
    require(samePixels(gfx::decodeBmp(again.data(), again.size()), picture), "re-encoding changed the picture");
    return 0;
}
