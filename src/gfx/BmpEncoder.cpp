// Writing BMP files: uncompressed, bottom-up, with a 40-byte info header.
#include "gfx/BmpCodec.h"
#include "gfx/FileBytes.h"
#include "gfx/Palette16.h"
#include <stdexcept>

namespace gfx {
namespace {

// Little-endian, as BMP header fields are; only the low 16 bits of v are written.
void put16(std::vector<std::uint8_t>& out, unsigned v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Only indexed file formats carry a palette: two entries for Mono1, the kPalette16 entries for
// Index4, none for Bgr24.
std::vector<Color> filePalette(PixelFormat f)
{
    if (f == PixelFormat::Mono1)
        return {kBlack, kWhite};
    if (f == PixelFormat::Index4)
        return {kPalette16.begin(), kPalette16.end()};
    return {};
}

// Appends bitmap row y as stride file bytes; Bgrx32 pixels lose their fourth byte and the row is
// zero-filled up to stride.
void appendRow(std::vector<std::uint8_t>& out, const Bitmap& b, int y, int stride)
{
    const std::uint8_t* row = b.scanLine(y);
    if (b.format() != PixelFormat::Bgrx32) { // the bitmap's own rows are laid out as in the file
        out.insert(out.end(), row, row + stride);
        return;
    }
    for (int x = 0; x < b.width(); ++x)
        out.insert(out.end(), row + 4 * x, row + 4 * x + 3);
    out.resize(out.size() + std::size_t(stride - 3 * b.width()), 0);
}

} // namespace

std::vector<std::uint8_t> encodeBmp(const Bitmap& bitmap)
{
    if (bitmap.isNull())
        throw std::invalid_argument("An empty bitmap cannot be written as a BMP file");
    // Formats isColor accepts are written as Bgr24; the others keep their own bits and palette.
    PixelFormat fileFormat = isColor(bitmap.format()) ? PixelFormat::Bgr24 : bitmap.format();
    std::vector<Color> palette = filePalette(fileFormat);
    int stride = Bitmap::strideFor(bitmap.width(), fileFormat);
    // Pixel data follows the 14-byte file header, the 40-byte info header and 4 bytes per palette
    // entry: 54 with no palette, 62 for Mono1.
    auto offset = std::uint32_t(14 + 40 + 4 * palette.size());
    auto pixelBytes = std::uint32_t(std::size_t(stride) * bitmap.height());

    std::vector<std::uint8_t> out;
    out.reserve(offset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + pixelBytes);
    // Two reserved 16-bit fields.
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, std::uint32_t(bitmap.width()));
    put32(out, std::uint32_t(bitmap.height())); // positive: bottom-up rows
    put16(out, 1);
    put16(out, unsigned(bitsPerPixel(fileFormat)));
    put32(out, 0); // uncompressed
    put32(out, pixelBytes);
    put32(out, 2835); // 72 dots per inch
    put32(out, 2835);
    put32(out, std::uint32_t(palette.size()));
    // Zero important colours: all of them count.
    put32(out, 0);
    for (Color c : palette)
        put32(out, std::uint32_t(blueOf(c) | greenOf(c) << 8 | redOf(c) << 16));
    // The positive height means the file's first row is the picture's bottom one.
    for (int y = bitmap.height() - 1; y >= 0; --y)
        appendRow(out, bitmap, y, stride);
    return out;
}

void writeBmpFile(const Bitmap& bitmap, const std::string& path) { writeFileBytes(path, encodeBmp(bitmap)); }

} // namespace gfx
