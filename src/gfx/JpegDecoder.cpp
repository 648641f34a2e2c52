// Decoding JPEG files through libjpeg-turbo. Library errors come back through a longjmp into
// runDecoder; a warning about corrupt or truncated data stops the decoding at the row where it
// came and makes the whole picture fail, so half a picture is never shown as if it were whole.
#include "gfx/JpegDecoder.h"
#include "gfx/FileBytes.h"
#include "gfx/GfxError.h"
#include "gfx/JpegErrors.h"
#include <climits>
#include <string>

namespace gfx {
namespace {

// Each scan of a progressive file may cost a pass over the whole picture; a hostile file with
// thousands of tiny scans would otherwise hold the program for minutes.
constexpr int kMaxScans = 500;

struct JpegSession {
    jpeg_decompress_struct cinfo{};
    JpegErrors errors;
    jpeg_progress_mgr progress{};

    ~JpegSession() { jpeg_destroy_decompress(&cinfo); } // safe on a session never created
};

void watchScans(j_common_ptr cinfo)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans)
        JpegErrors::of(cinfo).fail("The JPEG file has too many scans");
}

// A file of several scans keeps every coefficient of the whole picture, two bytes a sample at
// full size, however small it is decoded. A picture scaled down to come within the pixel limit
// may ask for no more than this (a progressive colour picture of about 180 million pixels), so
// that a header claiming more fails before anything is allocated.
constexpr long kMaxScaledLibraryMemory = 512L << 20;

long long outputPixels(const jpeg_decompress_struct& cinfo)
{
    return (long long)cinfo.output_width * cinfo.output_height;
}

void setScale(jpeg_decompress_struct& cinfo, unsigned eighths)
{
    cinfo.scale_num = eighths;
    cinfo.scale_denom = 8;
    jpeg_calc_output_dimensions(&cinfo);
}

bool covers(const jpeg_decompress_struct& cinfo, JpegSize atLeast)
{
    return long(cinfo.output_width) >= atLeast.width && long(cinfo.output_height) >= atLeast.height;
}

// A picture over the pixel limit is decoded at the largest of the library's scales (n / 8,
// done in the DCT, so the full picture never exists) that brings it within the limit; one the
// caller will shrink anyway, at the smallest of the fast scales that still covers atLeast.
void chooseScale(jpeg_decompress_struct& cinfo, long long maxPixels, JpegSize atLeast)
{
    unsigned within = 8;
    for (; within >= 1; --within) {
        setScale(cinfo, within);
        if (outputPixels(cinfo) <= maxPixels)
            break;
    }
    if (within == 0)
        throw DecodeError("A picture of " + std::to_string(cinfo.image_width) + " x "
                          + std::to_string(cinfo.image_height) + " pixels is larger than the program can show");
    unsigned chosen = within;
    for (unsigned eighths : {1u, 2u, 4u}) {
        if (eighths >= within)
            break;
        setScale(cinfo, eighths);
        if (covers(cinfo, atLeast)) {
            chosen = eighths;
            break;
        }
    }
    setScale(cinfo, chosen);
    if (chosen < 8)
        cinfo.mem->max_memory_to_use = kMaxScaledLibraryMemory;
}

bool isInk(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

// Converts one row of CMYK samples to blue, green, red. Adobe's files store the inks inverted.
void inkToBgr(const JSAMPLE* cmyk, std::uint8_t* bgr, JDIMENSION width, bool inverted)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        int k = inverted ? cmyk[3] : 255 - cmyk[3];
        for (int c = 0; c < 3; ++c) {
            int paper = inverted ? cmyk[c] : 255 - cmyk[c];
            bgr[2 - c] = std::uint8_t(paper * k / 255);
        }
    }
}

void readRows(jpeg_decompress_struct& cinfo, Bitmap& out)
{
    bool ink = cinfo.out_color_space == JCS_CMYK;
    JSAMPARRAY inkRow = ink ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                         cinfo.output_width * 4, 1)
                            : nullptr;
    while (cinfo.output_scanline < cinfo.output_height) {
        std::uint8_t* dst = out.scanLine(int(cinfo.output_scanline));
        JSAMPROW row = ink ? inkRow[0] : dst;
        JpegErrors& errors = JpegErrors::of(reinterpret_cast<j_common_ptr>(&cinfo));
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            errors.fail("The JPEG data stops early");
        if (errors.warned) // the picture is refused anyway; decoding the rest would only cost time
            return;
        if (ink)
            inkToBgr(row, dst, cinfo.output_width, cinfo.saw_Adobe_marker);
    }
}

// What the scale is chosen for: decodeJpeg's limits.
struct ScaleLimits {
    long long maxPixels;
    JpegSize atLeast;
};

// The header, and with limits the scale decodeJpeg would choose for them; without, the picture's
// own size. False after a library error, as below.
bool runHeader(JpegSession& s, const std::uint8_t* data, std::size_t size, const ScaleLimits* limits, JpegScale& out)
{
    if (setjmp(s.errors.jump))
        return false;
    s.cinfo.err = s.errors.install();
    jpeg_create_decompress(&s.cinfo);
    jpeg_mem_src(&s.cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&s.cinfo, TRUE);
    if (!limits) {
        out = {8, {int(s.cinfo.image_width), int(s.cinfo.image_height)}};
        return true;
    }
    chooseScale(s.cinfo, limits->maxPixels, limits->atLeast);
    out = {s.cinfo.scale_num, {int(s.cinfo.output_width), int(s.cinfo.output_height)}};
    return true;
}

// The library's part. False after a library error, whose text is then in s.errors.message.
// Nothing with a destructor may live in this frame: the error's longjmp would skip it.
bool runDecoder(JpegSession& s, const std::uint8_t* data, std::size_t size, long long maxPixels, JpegSize atLeast,
                Bitmap& out)
{
    if (setjmp(s.errors.jump))
        return false;
    s.cinfo.err = s.errors.install();
    jpeg_create_decompress(&s.cinfo);
    s.progress.progress_monitor = watchScans;
    s.cinfo.progress = &s.progress;
    jpeg_mem_src(&s.cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&s.cinfo, TRUE);
    chooseScale(s.cinfo, maxPixels, atLeast);
    s.cinfo.out_color_space = isInk(s.cinfo.jpeg_color_space) ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&s.cinfo);
    out = Bitmap(int(s.cinfo.output_width), int(s.cinfo.output_height), PixelFormat::Bgr24);
    readRows(s.cinfo, out);
    if (!s.errors.warned)
        jpeg_finish_decompress(&s.cinfo);
    return true;
}

} // namespace

Bitmap decodeJpeg(const std::uint8_t* data, std::size_t size, long long maxPixels)
{
    return decodeJpeg(data, size, maxPixels, JpegSize{INT_MAX, INT_MAX});
}

Bitmap decodeJpeg(const std::uint8_t* data, std::size_t size, long long maxPixels, JpegSize atLeast)
{
    if (!data || size == 0)
        throw DecodeError("The JPEG file is empty");
    JpegSession session;
    Bitmap out;
    if (!runDecoder(session, data, size, maxPixels, atLeast, out) || session.errors.warned)
        throw DecodeError(session.errors.message);
    return out;
}

namespace {

// The header's reading and its errors, for readJpegSize and chooseJpegScale.
JpegScale headerScale(const std::uint8_t* data, std::size_t size, const ScaleLimits* limits)
{
    if (!data || size == 0)
        throw DecodeError("The JPEG file is empty");
    JpegSession session;
    JpegScale out;
    if (!runHeader(session, data, size, limits, out))
        throw DecodeError(session.errors.message);
    return out;
}

} // namespace

JpegSize readJpegSize(const std::uint8_t* data, std::size_t size) { return headerScale(data, size, nullptr).size; }

JpegScale chooseJpegScale(const std::uint8_t* data, std::size_t size, long long maxPixels, JpegSize atLeast)
{
    const ScaleLimits limits{maxPixels, atLeast};
    return headerScale(data, size, &limits);
}

Bitmap decodeJpegFile(const std::string& path, long long maxPixels)
{
    std::vector<std::uint8_t> bytes = readFileBytes(path);
    return decodeJpeg(bytes.data(), bytes.size(), maxPixels);
}

} // namespace gfx
