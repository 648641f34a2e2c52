#include "gfx/GfxError.h"
#include "gfx/JpegDecoder.h"
#include "gfx/JpegEncoder.h"
#include "gfx/Raster.h"
#include "support/TestPaths.h"
#include "support/ThrowsWith.h"
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using gfx::Bitmap;
using gfx::JpegColors;
using gfx::PixelFormat;
using testing_support::throwsWith;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bitmap gradient(int w, int h)
{
    Bitmap b(w, h, PixelFormat::Bgr24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.setValue(x, y, gfx::rgb(x * 255 / w, y * 255 / h, 160 - x));
    return b;
}

// The largest difference of one channel between two pictures of the same size.
int maxDifference(const Bitmap& a, const Bitmap& b, bool asGray = false)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            gfx::Color p = a.colorAt(x, y), q = b.colorAt(x, y);
            if (asGray) {
                int luma = (299 * gfx::redOf(p) + 587 * gfx::greenOf(p) + 114 * gfx::blueOf(p)) / 1000;
                p = gfx::rgb(luma, luma, luma);
            }
            worst = std::max({worst, std::abs(gfx::redOf(p) - gfx::redOf(q)), std::abs(gfx::greenOf(p) - gfx::greenOf(q)),
                              std::abs(gfx::blueOf(p) - gfx::blueOf(q))});
        }
    return worst;
}

Bitmap decode(const Bytes& file) { return gfx::decodeJpeg(file.data(), file.size()); }

// Where the first segment with this marker starts, walking the segments before the first scan.
std::size_t findSegment(const Bytes& jpeg, std::uint8_t marker)
{
    std::size_t p = 2;
    while (p + 4 <= jpeg.size() && jpeg[p] == 0xFF && jpeg[p + 1] != 0xDA) {
        if (jpeg[p + 1] == marker)
            return p;
        p += 2 + std::size_t(jpeg[p + 2] << 8 | jpeg[p + 3]);
    }
    return std::string::npos;
}

// The [start, end) of every scan: its SOS segment and the entropy-coded data after it.
std::vector<std::pair<std::size_t, std::size_t>> scansOf(const Bytes& jpeg)
{
    std::vector<std::pair<std::size_t, std::size_t>> scans;
    auto isMarker = [&](std::size_t i) {
        return jpeg[i] == 0xFF && jpeg[i + 1] != 0 && (jpeg[i + 1] < 0xD0 || jpeg[i + 1] > 0xD7);
    };
    std::size_t p = 2;
    while (p + 4 <= jpeg.size() && jpeg[p] == 0xFF && jpeg[p + 1] != 0xD9) {
        std::size_t next = p + 2 + std::size_t(jpeg[p + 2] << 8 | jpeg[p + 3]);
        if (jpeg[p + 1] == 0xDA) {
            while (next + 1 < jpeg.size() && !isMarker(next))
                ++next;
            scans.emplace_back(p, next);
        }
        p = next;
    }
    return scans;
}

} // namespace

TEST(JpegTest, EncodedPictureDecodesToNearlyTheSamePixels)
{
    Bitmap original = gradient(48, 32);
    Bitmap back = decode(gfx::encodeJpeg(original, 95));
    ASSERT_EQ(back.format(), PixelFormat::Bgr24);
    ASSERT_EQ(back.width(), 48);
    ASSERT_EQ(back.height(), 32);
    EXPECT_LE(maxDifference(original, back), 12);
}

TEST(JpegTest, ColourModelsDecodeToBgr)
{
    Bitmap original = gradient(40, 24);
    struct Case {
        const char* name;
        gfx::JpegOptions options;
        bool gray;
    };
    const Case cases[] = {
        {"progressive", {.quality = 95, .progressive = true}, false},
        {"grayscale", {.quality = 95, .colors = JpegColors::Gray}, true},
        {"Adobe CMYK", {.quality = 95, .colors = JpegColors::Cmyk}, false},
        {"Adobe YCCK", {.quality = 95, .colors = JpegColors::Ycck}, false},
    };
    for (const Case& c : cases) {
        Bitmap back;
        ASSERT_NO_THROW(back = decode(gfx::encodeJpeg(original, c.options))) << c.name;
        ASSERT_EQ(back.width(), 40) << c.name;
        EXPECT_LE(maxDifference(original, back, c.gray), 12) << c.name;
        if (c.gray) {
            EXPECT_EQ(gfx::redOf(back.colorAt(5, 5)), gfx::blueOf(back.colorAt(5, 5))) << c.name;
        }
    }
}

TEST(JpegTest, MasksAndMapsEncodeByTheirColours)
{
    Bitmap mask(16, 16, PixelFormat::Mono1);
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            mask.setValue(x, y, 1);
    Bitmap back = decode(gfx::encodeJpeg(mask, 95));
    EXPECT_LE(gfx::redOf(back.colorAt(2, 8)), 8);
    EXPECT_GE(gfx::redOf(back.colorAt(13, 8)), 247);
    EXPECT_THROW(gfx::encodeJpeg(Bitmap(), 90), std::invalid_argument);
}

TEST(JpegTest, DamagedDataFails)
{
    const Bytes good = gfx::encodeJpeg(gradient(32, 32), 90);
    ASSERT_NO_THROW(decode(good));
    auto truncated = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + std::ptrdiff_t(n)); };
    Bytes junkBeforeMarker = good;
    std::size_t sof = findSegment(good, 0xC0);
    ASSERT_NE(sof, std::string::npos);
    junkBeforeMarker.insert(junkBeforeMarker.begin() + std::ptrdiff_t(sof), {0x12, 0x34, 0x56});
    Bytes noFrame = good;
    auto scan = scansOf(good).front();
    noFrame[sof + 1] = 0xCF; // a lossless arithmetic frame, which this build does not decode

    struct Case {
        const char* name;
        Bytes data;
        const char* message;
    };
    const Case cases[] = {
        {"truncated in the scan", truncated((scan.first + scan.second) / 2), "Premature end"},
        {"only the end marker missing", truncated(good.size() - 2), "Premature end"},
        {"truncated in the headers", truncated(40), ""},
        {"only the start marker", {0xFF, 0xD8}, ""},
        {"garbage", {'h', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd'}, "Not a JPEG"},
        {"empty", {}, "empty"},
        {"junk before a marker", junkBeforeMarker, "extraneous"},
        {"unsupported frame", noFrame, ""},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(throwsWith<gfx::DecodeError>([&] { decode(c.data); }, c.message)) << c.name;
    EXPECT_THROW(gfx::decodeJpeg(nullptr, 10), gfx::DecodeError);
}

// The header of jpeg made to claim width x height pixels.
Bytes claimingSize(Bytes jpeg, std::uint8_t frameMarker, int width, int height)
{
    std::size_t sof = findSegment(jpeg, frameMarker);
    EXPECT_NE(sof, std::string::npos);
    jpeg[sof + 5] = std::uint8_t(height >> 8), jpeg[sof + 6] = std::uint8_t(height);
    jpeg[sof + 7] = std::uint8_t(width >> 8), jpeg[sof + 8] = std::uint8_t(width);
    return jpeg;
}

TEST(JpegTest, PictureOverTheLimitIsDecodedAtTheLargestScaleWithinIt)
{
    struct Case {
        long long limit;
        int width, height; // what comes out of a 64 x 48 picture
    };
    const Case cases[] = {
        {64 * 48, 64, 48},     // at the limit: whole
        {64 * 48 - 1, 56, 42}, // 7/8
        {56 * 42 - 1, 48, 36}, // 6/8
        {1000, 32, 24},        // 5/8 is 40 x 30, still over: 4/8
        {48, 8, 6},            // 1/8, the smallest there is
    };
    const Bitmap original = gradient(64, 48);
    const Bytes jpeg = gfx::encodeJpeg(original, 95);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        Bitmap b = gfx::decodeJpeg(jpeg.data(), jpeg.size(), c.limit);
        ASSERT_EQ(b.width(), c.width);
        ASSERT_EQ(b.height(), c.height);
        // The smooth gradient, scaled down: each pixel matches the original near its place.
        Bitmap expected(c.width, c.height, PixelFormat::Bgr24);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                expected.setValue(x, y, original.colorAt(x * 64 / c.width, y * 48 / c.height));
        EXPECT_LE(maxDifference(expected, b), 24);
    }
    EXPECT_TRUE(throwsWith<gfx::DecodeError>([&] { gfx::decodeJpeg(jpeg.data(), jpeg.size(), 47); },
                                             "64 x 48 pixels is larger"));
}

// A picture its caller will shrink is decoded at the smallest fast scale that still covers the
// size asked for, never below it, and never above the pixel limit.
TEST(JpegTest, PictureToBeShrunkIsDecodedAtTheSmallestScaleThatCoversIt)
{
    struct Case {
        gfx::JpegSize atLeast;
        long long limit;
        int width, height; // what comes out of a 64 x 48 picture
    };
    const Case cases[] = {
        {{64, 48}, 64 * 48, 64, 48}, // no smaller
        {{33, 20}, 64 * 48, 64, 48}, // just over half the width: whole
        {{32, 24}, 64 * 48, 32, 24}, // exactly half: 1/2
        {{16, 13}, 64 * 48, 32, 24}, // just over a quarter of the height: 1/2
        {{15, 12}, 64 * 48, 16, 12}, // 1/4
        {{1, 1}, 64 * 48, 8, 6},     // 1/8, the smallest there is
        {{0, 0}, 64 * 48, 8, 6},
        {{60, 40}, 1000, 32, 24},    // the limit wins: 4/8 is the largest within it
    };
    const Bitmap original = gradient(64, 48);
    const Bytes jpeg = gfx::encodeJpeg(original, 95);
    const gfx::JpegSize size = gfx::readJpegSize(jpeg.data(), jpeg.size());
    EXPECT_EQ(size.width, 64);
    EXPECT_EQ(size.height, 48);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.atLeast.width << " x " << c.atLeast.height);
        const Bitmap b = gfx::decodeJpeg(jpeg.data(), jpeg.size(), c.limit, c.atLeast);
        ASSERT_EQ(b.width(), c.width);
        ASSERT_EQ(b.height(), c.height);
        Bitmap expected(c.width, c.height, PixelFormat::Bgr24);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                expected.setValue(x, y, original.colorAt(x * 64 / c.width, y * 48 / c.height));
        EXPECT_LE(maxDifference(expected, b), 24);
    }
    const Bytes cut(jpeg.begin(), jpeg.begin() + 2);
    EXPECT_THROW(gfx::readJpegSize(cut.data(), cut.size()), gfx::DecodeError);
    EXPECT_THROW(gfx::readJpegSize(nullptr, 0), gfx::DecodeError);
}

// Headers that claim far more than their data holds: the scaled decoding starts and meets the
// end of the data, or, for a file of several scans, whose coefficients the library keeps for
// the whole picture, fails before it allocates them.
TEST(JpegTest, HugeHeaderOverTinyDataFails)
{
    const Bytes baseline = claimingSize(gfx::encodeJpeg(gradient(16, 16), 90), 0xC0, 20000, 20000);
    const Bytes progressive =
        claimingSize(gfx::encodeJpeg(gradient(16, 16), {.progressive = true}), 0xC2, 65500, 65500);
    EXPECT_THROW(decode(baseline), gfx::DecodeError);
    EXPECT_TRUE(throwsWith<gfx::DecodeError>([&] { decode(progressive); }, "Backing store not supported"))
        << "the library refuses to keep 12 GB of coefficients";
}

TEST(JpegTest, TiledPictureRepeatsItsTile)
{
    // Tiles of one MCU each code alike; only their borders, where the colours of the next tile
    // bleed in, may differ from the tile alone.
    Bitmap tile = gradient(16, 16);
    Bitmap alone = decode(gfx::encodeJpeg(tile, 90));
    Bitmap b = decode(gfx::encodeJpegTiled(tile, 48, 32, {.quality = 90}));
    ASSERT_EQ(b.width(), 48);
    ASSERT_EQ(b.height(), 32);
    Bitmap inner(12, 12, PixelFormat::Bgr24), innerAlone(12, 12, PixelFormat::Bgr24);
    gfx::bitBlt(innerAlone, 0, 0, 12, 12, alone, 2, 2, gfx::Rop::Copy);
    for (int y = 2; y < 32; y += 16)
        for (int x = 2; x < 48; x += 16) {
            gfx::bitBlt(inner, 0, 0, 12, 12, b, x, y, gfx::Rop::Copy);
            EXPECT_LE(maxDifference(innerAlone, inner), 8) << x << ", " << y;
        }
    EXPECT_THROW(gfx::encodeJpegTiled(tile, 0, 20, {}), std::invalid_argument);
}

// A few bytes per scan can each make the decoder walk the whole picture again.
TEST(JpegTest, EndlessScansFail)
{
    Bytes jpeg = gfx::encodeJpeg(gradient(16, 16), {.progressive = true});
    auto scans = scansOf(jpeg);
    ASSERT_GT(scans.size(), 2u);
    auto [start, end] = scans.back();
    Bytes hostile(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(end));
    for (int i = 0; i < 600; ++i)
        hostile.insert(hostile.end(), jpeg.begin() + std::ptrdiff_t(start), jpeg.begin() + std::ptrdiff_t(end));
    hostile.insert(hostile.end(), {0xFF, 0xD9});
    EXPECT_TRUE(throwsWith<gfx::DecodeError>([&] { decode(hostile); }, "too many scans"));
}

TEST(JpegTest, Files)
{
    std::filesystem::path path = std::filesystem::path(testing_support::buildDir()) / "jpeg_test.jpg";
    Bytes jpeg = gfx::encodeJpeg(gradient(8, 8), 90);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
    EXPECT_EQ(gfx::decodeJpegFile(path.string()).width(), 8);
    std::filesystem::remove(path);
    EXPECT_THROW(gfx::decodeJpegFile(path.string()), gfx::DecodeError);
}
