// The raster operations on small drawn bitmaps. Every block transfer and masked copy runs through
// both the fast path and the plain reference path, which must agree with the expected drawing.
#include "gfx/Raster.h"
#include "gfx/Palette16.h"
#include "support/BitmapPattern.h"
#include <climits>
#include <gtest/gtest.h>

using gfx::Bitmap;
using gfx::Pattern;
using gfx::PixelFormat;
using gfx::Rect;
using gfx::Rop;
using testing_support::Drawing;
using testing_support::drawingOf;
using testing_support::makeBitmap;

namespace {

// Short aliases for the four pixel formats the cases below run through, so each case row fits on
// one line.
constexpr PixelFormat kM1 = PixelFormat::Mono1, kI4 = PixelFormat::Index4, kC24 = PixelFormat::Bgr24,
                      kC32 = PixelFormat::Bgrx32;

using BlitFn = void (*)(Bitmap&, int, int, int, int, const Bitmap&, int, int, Rop);
using MaskedFn = void (*)(Bitmap&, int, int, int, int, const Bitmap&, int, int, const Bitmap&, int, int);

// Pairs one block transfer with its matching masked copy, so a test can run the same case through
// both and name the path in any failure.
struct BlitPath {
    const char* name;
    BlitFn blit;
    MaskedFn masked;
};
// The BitBlt and MaskedCopy tests run each case through both entries; a case passes only if the
// fast and the reference functions each produce the expected drawing.
const BlitPath kPaths[] = {
    {"fast", &gfx::bitBlt, &gfx::maskedCopy},
    {"reference", &gfx::reference::bitBlt, &gfx::reference::maskedCopy},
};

} // namespace

// Each case transfers the whole source to the destination's origin and checks the result in the
// destination's format. The index cases show the bitwise operations directly: 3 and 1 is 1, 3 and
// c is 0, 3 and f is 3, so 3333c anded with 12cf1 gives 12030. A set mask bit counts as every bit
// set, so mask 01 copied into a map gives 0f, and anded with 3c gives 0c.
TEST(BitBltTest, CombinesInTheDestinationsDomain)
{
    struct Case {
        const char* name;
        PixelFormat df;
        Drawing dst;
        PixelFormat sf;
        Drawing src;
        Rop rop;
        Drawing expected;
    };
    const Case cases[] = {
        {"24 into 32, copy", kC32, {"kkkk", "wwww"}, kC24, {"rgbw", "cmyk"}, Rop::Copy, {"rgbw", "cmyk"}},
        {"32 into 24, copy", kC24, {"wwww"}, kC32, {"rgbk"}, Rop::Copy, {"rgbk"}},
        {"24 into 24, copy", kC24, {"wwww"}, kC24, {"rgbk"}, Rop::Copy, {"rgbk"}},
        {"32 into 32, copy", kC32, {"wwww"}, kC32, {"rgbk"}, Rop::Copy, {"rgbk"}},
        {"24 into 32, and", kC32, {"yycw"}, kC24, {"rcyk"}, Rop::And, {"rggk"}},
        {"32 into 24, or", kC24, {"RrGk"}, kC32, {"GgRk"}, Rop::Or, {"OyOk"}},
        {"mask into 24, and", kC24, {"rgby"}, kM1, {"0101"}, Rop::And, {"kgky"}},
        {"mask into 32, and", kC32, {"rgby"}, kM1, {"0101"}, Rop::And, {"kgky"}},
        {"mask into 24, or", kC24, {"rgby"}, kM1, {"0101"}, Rop::Or, {"rwbw"}},
        {"mask into 32, or", kC32, {"rgby"}, kM1, {"0101"}, Rop::Or, {"rwbw"}},
        {"mask into 24, copy", kC24, {"rgby"}, kM1, {"0110"}, Rop::Copy, {"kwwk"}},
        {"mask into 32, copy", kC32, {"rgby"}, kM1, {"0110"}, Rop::Copy, {"kwwk"}},
        {"mask into mask, copy", kM1, {"0011"}, kM1, {"0101"}, Rop::Copy, {"0101"}},
        {"mask into mask, and", kM1, {"0011"}, kM1, {"0101"}, Rop::And, {"0001"}},
        {"mask into mask, or", kM1, {"0011"}, kM1, {"0101"}, Rop::Or, {"0111"}},
        {"map into map, and", kI4, {"3333c"}, kI4, {"12cf1"}, Rop::And, {"12030"}},
        {"map into map, copy", kI4, {"3333c"}, kI4, {"12cf1"}, Rop::Copy, {"12cf1"}},
        {"24 into mask: white is 1", kM1, {"0000"}, kC24, {"wkxw"}, Rop::Copy, {"1001"}},
        {"32 into mask: white is 1", kM1, {"1111"}, kC32, {"wkxw"}, Rop::And, {"1001"}},
        {"mask into map: all bits", kI4, {"00"}, kM1, {"01"}, Rop::Copy, {"0f"}},
        {"mask into map, and", kI4, {"3c"}, kM1, {"01"}, Rop::And, {"0c"}},
        {"24 into map: nearest", kI4, {"0000"}, kC24, {"rRGb"}, Rop::Copy, {"912c"}},
        {"map into 24: palette", kC24, {"kkkk"}, kI4, {"123f"}, Rop::Copy, {"RGOw"}},
    };
    // Fresh bitmaps are built for every path, so one path's writes never feed the other's run.
    for (const Case& c : cases)
        for (const BlitPath& path : kPaths) {
            Bitmap dst = makeBitmap(c.df, c.dst);
            Bitmap src = makeBitmap(c.sf, c.src);
            // The size is taken from the source, and every case's destination has the same size as
            // its source, so the whole source lands on the whole destination.
            path.blit(dst, 0, 0, src.width(), src.height(), src, 0, 0, c.rop);
            EXPECT_EQ(drawingOf(dst), c.expected) << c.name << " (" << path.name << ")";
        }
}

// The 4x3 destination starts uniform and the 3x3 source is copied, so the expected drawing shows
// exactly which pixels survive clipping. Clipping one bitmap moves the matching edge in the other:
// with a source offset of -1, width 3 from column 0 shrinks to destination columns 1 and 2, fed by
// source columns 0 and 1.
TEST(BitBltTest, ClipsAgainstBothBitmaps)
{
    const Drawing dstStart{"kkkk", "kkkk", "kkkk"};
    const Drawing src{"rgb", "cmy", "wRG"};
    struct Case {
        const char* name;
        int dx, dy, w, h, sx, sy;
        Drawing expected;
    };
    // INT_MIN plus INT_MAX is -1, so the far negative area ends just before column 0 and must
    // leave the destination unchanged; these cases put positions and sizes at the limits of int.
    const Case cases[] = {
        {"inside", 1, 1, 2, 1, 0, 0, {"kkkk", "krgk", "kkkk"}},
        {"past the bottom", 1, 1, 3, 3, 0, 0, {"kkkk", "krgb", "kcmy"}},
        {"past the right", 2, 0, 3, 3, 0, 0, {"kkrg", "kkcm", "kkwR"}},
        {"negative destination", -1, -1, 3, 3, 0, 0, {"mykk", "RGkk", "kkkk"}},
        {"negative source", 0, 0, 3, 3, -1, -1, {"kkkk", "krgk", "kcmk"}},
        {"source offset past its right", 0, 0, 4, 3, 1, 0, {"gbkk", "mykk", "RGkk"}},
        {"huge size", 0, 0, 1000, 1000, 0, 0, {"rgbk", "cmyk", "wRGk"}},
        {"zero width", 0, 0, 0, 3, 0, 0, dstStart},
        {"negative height", 0, 0, 3, -2, 0, 0, dstStart},
        {"beyond the destination", 4, 0, 3, 3, 0, 0, dstStart},
        {"beyond the source", 0, 0, 3, 3, 0, 3, dstStart},
        {"far negative", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, dstStart},
        {"far source", 0, 0, 3, 3, INT_MAX, INT_MIN, dstStart},
    };
    // Every case runs for each pairing of 24- and 32-bit destination and source, on both paths.
    const std::pair<PixelFormat, PixelFormat> pairs[] = {{kC24, kC24}, {kC32, kC24}, {kC24, kC32}, {kC32, kC32}};
    for (const Case& c : cases)
        for (auto [df, sf] : pairs)
            for (const BlitPath& path : kPaths) {
                // Rebuilt for every run because each blit writes into it.
                Bitmap d = makeBitmap(df, dstStart);
                Bitmap s = makeBitmap(sf, src);
                path.blit(d, c.dx, c.dy, c.w, c.h, s, c.sx, c.sy, Rop::Copy);
                EXPECT_EQ(drawingOf(d), c.expected) << c.name << " " << int(df) << "<-" << int(sf) << " (" << path.name << ")";
            }
}

// Mask sources clip the same way as colour ones; as the And cases above show, a 0 bit changes the
// pixel and a 1 keeps it. The first transfer places mask row 0, from its column 1, at destination
// (0,1), so only two bits land; the second places mask row 1 at (2,0), reaching columns 2 and 3.
// The 9x9 size must shrink to that overlap.
TEST(BitBltTest, MaskClipsLikeColour)
{
    for (const BlitPath& path : kPaths) {
        Bitmap d = makeBitmap(kC32, {"rrrr", "rrrr"});
        Bitmap mask = makeBitmap(kM1, {"001", "101"});
        path.blit(d, -1, 1, 9, 9, mask, 0, 0, Rop::And);
        EXPECT_EQ(drawingOf(d), (Drawing{"rrrr", "krrr"})) << path.name;
        // Runs on the bitmap the first transfer already changed, so the second expected drawing
        // keeps that row-1 change.
        path.blit(d, 2, -1, 9, 9, mask, 0, 0, Rop::And);
        EXPECT_EQ(drawingOf(d), (Drawing{"rrrk", "krrr"})) << path.name;
    }
}

// A transfer within one bitmap reads the source as it was before the transfer.
TEST(BitBltTest, OverlappingTransfersWithinOneBitmap)
{
    const Drawing start{"rgbk", "cmyk", "wRGk"};
    struct Case {
        const char* name;
        int dx, dy, w, h, sx, sy;
        Rop rop;
        Drawing expected;
    };
    // "right by one, or" combines each pixel with its left neighbour's old value; if a transfer
    // read pixels it had already written, a change would spread along the whole row.
    const Case cases[] = {
        {"right by one", 1, 0, 3, 3, 0, 0, Rop::Copy, {"rrgb", "ccmy", "wwRG"}},
        {"left by one", 0, 0, 3, 3, 1, 0, Rop::Copy, {"gbkk", "mykk", "RGkk"}},
        {"down by one", 0, 1, 4, 2, 0, 0, Rop::Copy, {"rgbk", "rgbk", "cmyk"}},
        {"up by one", 0, 0, 4, 2, 0, 1, Rop::Copy, {"cmyk", "wRGk", "wRGk"}},
        {"down and right", 1, 1, 3, 2, 0, 0, Rop::Copy, {"rgbk", "crgb", "wcmy"}},
        {"right by one, or", 1, 0, 3, 3, 0, 0, Rop::Or, {"rycb", "cwwy", "wwOG"}},
        {"left by one, and", 0, 0, 3, 1, 1, 0, Rop::And, {"kkkk", "cmyk", "wRGk"}},
    };
    for (const Case& c : cases)
        for (PixelFormat f : {kC24, kC32})
            for (const BlitPath& path : kPaths) {
                Bitmap b = makeBitmap(f, start);
                // The same bitmap is destination and source, so the result matches only when every
                // source pixel is read before the transfer overwrites it.
                path.blit(b, c.dx, c.dy, c.w, c.h, b, c.sx, c.sy, c.rop);
                EXPECT_EQ(drawingOf(b), c.expected) << c.name << " " << int(f) << " (" << path.name << ")";
            }
    // Mono pixels share bytes, so a one-pixel shift moves bits within a byte. Copying 01101 right
    // by one gives 00110; reading left to right in place would carry the first 0 along and give
    // 00000.
    for (const BlitPath& path : kPaths) {
        Bitmap mask = makeBitmap(kM1, {"01101"});
        path.blit(mask, 1, 0, 4, 1, mask, 0, 0, Rop::Copy);
        EXPECT_EQ(drawingOf(mask), (Drawing{"00110"})) << path.name;
        // Reset, since the copy above changed the bitmap.
        mask = makeBitmap(kM1, {"01101"});
        // Each of columns 1 to 4 becomes its old value or'd with its left neighbour's: 1|0, 1|1,
        // 0|1, 1|0, so all four are 1.
        path.blit(mask, 1, 0, 4, 1, mask, 0, 0, Rop::Or);
        EXPECT_EQ(drawingOf(mask), (Drawing{"01111"})) << path.name;
    }
}

// Rect reads as left, top, right, bottom with right and bottom excluded: {1, 0, 3, 2} on a 4x2
// bitmap covers columns 1 and 2 of both rows, and {1, 0, 1, 1} is empty. Invert flips every bit of
// an index, so 3c1f becomes c3e0.
TEST(PatBltTest, WhiteBlackAndInvertInEveryFormat)
{
    struct Case {
        PixelFormat format;
        Drawing start;
        Rect r;
        Pattern pattern;
        Drawing expected;
    };
    // Larger than every bitmap here on all sides, so it must clip to the whole bitmap.
    const Rect everything{-5, -5, 100, 100};
    const Case cases[] = {
        {kM1, {"0101", "0101"}, {1, 0, 3, 2}, Pattern::White, {"0111", "0111"}},
        {kM1, {"0101", "0101"}, {1, 0, 3, 2}, Pattern::Black, {"0001", "0001"}},
        {kM1, {"0101", "0101"}, {1, 1, 3, 2}, Pattern::Invert, {"0101", "0011"}},
        {kI4, {"3c1f"}, everything, Pattern::Invert, {"c3e0"}},
        {kI4, {"3c1f"}, everything, Pattern::White, {"ffff"}},
        {kI4, {"3c1f"}, everything, Pattern::Black, {"0000"}},
        {kC24, {"rgbw"}, {2, 0, 9, 1}, Pattern::Invert, {"rgyk"}},
        {kC24, {"rgbw"}, {2, 0, 9, 1}, Pattern::White, {"rgww"}},
        {kC32, {"rk"}, everything, Pattern::Invert, {"cw"}},
        {kC32, {"rk"}, everything, Pattern::Black, {"kk"}},
        {kC32, {"rk"}, {1, 0, 1, 1}, Pattern::Black, {"rk"}}, // empty
        {kM1, {"01"}, {2, 0, 5, 1}, Pattern::Invert, {"01"}},  // outside
    };
    // Only gfx::patBlt is checked here; these cases do not go through kPaths.
    for (const Case& c : cases) {
        Bitmap b = makeBitmap(c.format, c.start);
        gfx::patBlt(b, c.r, c.pattern);
        EXPECT_EQ(drawingOf(b), c.expected) << int(c.format) << " " << int(c.pattern);
    }
}

// Rectangles clip as for patBlt: {1, 0, 3, 5} on two rows covers columns 1 and 2 of both. A colour
// going into a one-bit or index bitmap is first converted to that format, so white gives 1 and mid
// grey gives 0 in a mono bitmap.
TEST(FillRectTest, SolidColourInTheDestinationsDomain)
{
    struct Case {
        PixelFormat format;
        Drawing start;
        Rect r;
        gfx::Color color;
        Drawing expected;
    };
    const Case cases[] = {
        {kC24, {"kkkk", "kkkk"}, {1, 0, 3, 5}, gfx::rgb(255, 0, 0), {"krrk", "krrk"}},
        {kC32, {"kkkk", "kkkk"}, {-2, -2, 1, 1}, gfx::rgb(0, 0, 255), {"bkkk", "kkkk"}},
        {kC32, {"kk"}, {0, 0, 2, 1}, 0xAB00FF00u, {"gg"}}, // the unused top byte is ignored
        {kC24, {"kk"}, {1, 0, 1, 1}, gfx::kWhite, {"kk"}},  // empty
        {kM1, {"0000"}, {0, 0, 2, 1}, gfx::kWhite, {"1100"}},
        {kM1, {"1111"}, {0, 0, 2, 1}, gfx::rgb(128, 128, 128), {"0011"}},
        {kI4, {"0000"}, {1, 0, 3, 1}, gfx::rgb(128, 0, 0), {"0110"}},
        {kI4, {"0000"}, {2, 0, 9, 1}, gfx::rgb(0, 0, 250), {"00cc"}},
    };
    for (const Case& c : cases) {
        Bitmap b = makeBitmap(c.format, c.start);
        gfx::fillRect(b, c.r, c.color);
        EXPECT_EQ(drawingOf(b), c.expected) << int(c.format);
        // The fourth byte of the first pixel must read 0xFF after the fill, even when the colour's
        // top byte is AB; the first pixel lies inside the rectangle in both Bgrx32 cases.
        if (c.format == kC32) {
            EXPECT_EQ(b.scanLine(0)[3], 0xFF);
        }
    }
}

// Everything of the area but the hole, which may reach outside the area or miss it.
TEST(FillAroundTest, FillsTheAreaOutsideTheHole)
{
    struct Case {
        const char* name;
        Rect area, hole;
        Drawing expected;
    };
    // "hole over an edge" clips {2, -1, 9, 2} to columns 2 and 3 of rows 0 and 1, which stay
    // unfilled. An empty hole leaves the whole area filled; area {0, 2, 4, 3} is row 2 alone.
    const Case cases[] = {
        {"hole inside", {0, 0, 4, 3}, {1, 1, 3, 2}, {"rrrr", "rkkr", "rrrr"}},
        {"hole over an edge", {0, 0, 4, 3}, {2, -1, 9, 2}, {"rrkk", "rrkk", "rrrr"}},
        {"hole covers all", {1, 0, 3, 3}, {0, 0, 4, 3}, {"kkkk", "kkkk", "kkkk"}},
        {"hole elsewhere", {1, 1, 3, 3}, {3, 0, 4, 1}, {"kkkk", "krrk", "krrk"}},
        {"empty hole", {0, 2, 4, 3}, {2, 2, 2, 2}, {"kkkk", "kkkk", "rrrr"}},
    };
    for (const Case& c : cases) {
        // Every case starts from the same uniform bitmap, so any pixel the expected drawing leaves
        // unfilled kept its start.
        Bitmap b = makeBitmap(kC24, {"kkkk", "kkkk", "kkkk"});
        gfx::fillAround(b, c.area, c.hole, gfx::rgb(255, 0, 0));
        EXPECT_EQ(drawingOf(b), c.expected) << c.name;
    }
}

// Lines include the start point and exclude the end point in either direction: 4,2 to 1,2 sets
// columns 4, 3 and 2, and a line from a point to itself sets nothing. The far diagonal sets all
// five diagonal pixels, including (4,4), which the short diagonal leaves out as its end point.
TEST(DrawLineTest, EndPointExcluded)
{
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        Drawing expected;
    };
    // "shallow" steps one column at a time from 0,0 to 4,2 and sets (0,0), (1,1), (2,1) and (3,2),
    // leaving out the end (4,2).
    const Case cases[] = {
        {"horizontal", 1, 2, 4, 2, {"00000", "00000", "01110", "00000", "00000"}},
        {"horizontal backwards", 4, 2, 1, 2, {"00000", "00000", "00111", "00000", "00000"}},
        {"vertical", 3, 0, 3, 3, {"00010", "00010", "00010", "00000", "00000"}},
        {"vertical upwards", 0, 4, 0, 1, {"00000", "00000", "10000", "10000", "10000"}},
        {"diagonal", 0, 0, 4, 4, {"10000", "01000", "00100", "00010", "00000"}},
        {"shallow", 0, 0, 4, 2, {"10000", "01100", "00010", "00000", "00000"}},
        {"single point", 2, 2, 2, 2, {"00000", "00000", "00000", "00000", "00000"}},
        {"starting outside", -3, 1, 3, 1, {"00000", "11100", "00000", "00000", "00000"}},
        {"through the whole row", 9, 3, -9, 3, {"00000", "00000", "00000", "11111", "00000"}},
        {"far outside", INT_MIN, 2, INT_MAX, 2, {"00000", "00000", "11111", "00000", "00000"}},
        {"far diagonal", INT_MIN, INT_MIN, INT_MAX, INT_MAX, {"10000", "01000", "00100", "00010", "00001"}},
        {"missing the bitmap", -9, -1, 9, -1, {"00000", "00000", "00000", "00000", "00000"}},
    };
    for (const Case& c : cases) {
        // A new Index4 bitmap draws as all 0, which the expected drawings rely on for every pixel
        // the line misses.
        Bitmap map(5, 5, kI4);
        gfx::drawLine(map, c.x0, c.y0, c.x1, c.y1, gfx::rgb(128, 0, 0));
        EXPECT_EQ(drawingOf(map), c.expected) << c.name;
    }
}

TEST(DrawLineTest, ColourInEachFormat)
{
    struct Case {
        PixelFormat format;
        gfx::Color color;
        Drawing expected;
    };
    const Case cases[] = {
        {kC24, gfx::rgb(0, 0, 255), {"bbk"}},
        {kC32, gfx::rgb(255, 255, 0), {"yyk"}},
        {kM1, gfx::kWhite, {"110"}},
        {kI4, gfx::rgb(0, 128, 0), {"220"}},
    };
    for (const Case& c : cases) {
        // A two-pixel line from column 0 to the excluded end at column 2, so the third pixel keeps
        // the new bitmap's value.
        Bitmap b(3, 1, c.format);
        gfx::drawLine(b, 0, 0, 2, 0, c.color);
        EXPECT_EQ(drawingOf(b), c.expected) << int(c.format);
    }
}

// getPixel returns the colour a pixel shows, converted from the bitmap's format; positions outside
// it, including int extremes, and any position in a default-constructed Bitmap give kInvalidColor.
TEST(GetPixelTest, ShownColourOrInvalidOutside)
{
    Bitmap mono = makeBitmap(kM1, {"01"});
    EXPECT_EQ(gfx::getPixel(mono, 0, 0), gfx::kBlack);
    EXPECT_EQ(gfx::getPixel(mono, 1, 0), gfx::kWhite);
    EXPECT_EQ(gfx::getPixel(makeBitmap(kI4, {"c"}), 0, 0), gfx::rgb(0, 0, 255));
    EXPECT_EQ(gfx::getPixel(makeBitmap(kC24, {"kr"}), 1, 0), gfx::rgb(255, 0, 0));
    EXPECT_EQ(gfx::getPixel(makeBitmap(kC32, {"kr"}), 1, 0), gfx::rgb(255, 0, 0)) << "no fourth byte in the colour";

    Bitmap b = makeBitmap(kC24, {"rgb", "cmy"});
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {INT_MIN, 0}, {0, INT_MAX}};
    for (auto [x, y] : outside)
        EXPECT_EQ(gfx::getPixel(b, x, y), gfx::kInvalidColor) << x << "," << y;
    EXPECT_EQ(gfx::getPixel(Bitmap(), 0, 0), gfx::kInvalidColor);
}

// Every expected value equals i * srcLength / dstLength rounded down: 1 * 4 / 2 is 2, 3 * 2 / 4 is
// 1.5 giving 1, and 349 * 701 / 350 is about 698.997 giving 698. Shrinking therefore skips source
// pixels and enlarging repeats them.
TEST(StretchBltTest, SourceIndexRule)
{
    struct Case {
        int i, srcLength, dstLength, expected;
    };
    const Case cases[] = {
        {0, 4, 2, 0}, {1, 4, 2, 2}, {0, 2, 4, 0}, {1, 2, 4, 0}, {2, 2, 4, 1}, {3, 2, 4, 1},
        {1, 3, 2, 1}, {2, 3, 5, 1}, {4, 3, 5, 2}, {1, 701, 350, 2}, {349, 701, 350, 698},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gfx::stretchSourceIndex(c.i, c.srcLength, c.dstLength), c.expected)
            << c.i << " " << c.srcLength << "->" << c.dstLength;
}

// stretchBlt picks whole source rows and columns for each destination pixel by the index rule
// above; halving the 4x4 ramp keeps indices 0 and 2 in both directions, giving 02 over 8a.
TEST(StretchBltTest, DropsOrRepeatsWholeRowsAndColumns)
{
    // Every cell holds a different index, so each expected pixel names the source cell it came
    // from.
    const Drawing ramp{"0123", "4567", "89ab", "cdef"};
    struct Case {
        const char* name;
        PixelFormat sf;
        Drawing src;
        Rect s;
        PixelFormat df;
        Drawing dst;
        Rect d;
        Drawing expected;
    };
    const Case cases[] = {
        {"half drops odd rows and columns", kI4, ramp, {0, 0, 4, 4}, kI4, {"00", "00"}, {0, 0, 2, 2}, {"02", "8a"}},
        {"double repeats", kC24, {"rg", "bw"}, {0, 0, 2, 2}, kC32, {"kkkk", "kkkk", "kkkk", "kkkk"}, {0, 0, 4, 4},
         {"rrgg", "rrgg", "bbww", "bbww"}},
        {"one to one", kI4, ramp, {1, 1, 3, 3}, kI4, {"00", "00"}, {0, 0, 2, 2}, {"56", "9a"}},
        {"destination partly outside", kI4, ramp, {0, 0, 4, 4}, kI4, {"000", "000", "000"}, {-1, -1, 3, 3},
         {"567", "9ab", "def"}},
        {"source partly outside", kI4, {"12", "34"}, {1, 0, 3, 2}, kI4, {"99", "99"}, {0, 0, 2, 2}, {"29", "49"}},
        {"mask into colour", kM1, {"01"}, {0, 0, 2, 1}, kC24, {"rrrr"}, {0, 0, 4, 1}, {"kkww"}},
        {"empty destination", kI4, ramp, {0, 0, 4, 4}, kI4, {"00"}, {0, 0, 0, 1}, {"00"}},
        {"empty source", kI4, ramp, {2, 0, 2, 4}, kI4, {"00"}, {0, 0, 2, 1}, {"00"}},
    };
    for (const Case& c : cases) {
        Bitmap src = makeBitmap(c.sf, c.src);
        Bitmap dst = makeBitmap(c.df, c.dst);
        // "source partly outside" reaches column 2 of a 2-wide source: destination column 0 takes
        // source column 1, and column 1, mapped past the edge, keeps its 9.
        gfx::stretchBlt(dst, c.d, src, c.s);
        EXPECT_EQ(drawingOf(dst), c.expected) << c.name;
    }
}

// Enlarging the top-left 2x2 over the whole bitmap overwrites cells still to be read: destination
// (1,0) takes source (0,0) and lands on source (1,0), which destination (2,0) needs next. The 1122
// rows show every read sees the old pixels.
TEST(StretchBltTest, WithinOneBitmapReadsTheOldPixels)
{
    Bitmap b = makeBitmap(kI4, {"1200", "3400", "0000", "0000"});
    gfx::stretchBlt(b, {0, 0, 4, 4}, b, {0, 0, 2, 2});
    EXPECT_EQ(drawingOf(b), (Drawing{"1122", "1122", "3344", "3344"}));
}

// Where the mask bit is 0 the source pixel is copied, and where it is 1 the new destination keeps
// its value. The mask offset moves independently: with mx 1, destination column x tests mask
// column x + 1, so row 0 of 0110 gives 1, 1, 0 and only column 2 takes the source.
TEST(MaskedCopyTest, TakesTheSourceWhereTheMaskIsZero)
{
    const Drawing src{"rgby", "cmwR"};
    const Drawing mask{"0110", "1001"};
    struct Case {
        const char* name;
        PixelFormat df, sf;
        int dx, dy, w, h, sx, sy, mx, my;
        Drawing expected;
    };
    // "past the mask's end" leaves only mask row 1, columns 2 and 3, so the 9x9 request shrinks to
    // two pixels: bit 0 copies source (0,0) and bit 1 keeps the destination.
    const Case cases[] = {
        {"24 into 32", kC32, kC24, 0, 0, 4, 2, 0, 0, 0, 0, {"rkky", "kmwk"}},
        {"24 into 24", kC24, kC24, 0, 0, 4, 2, 0, 0, 0, 0, {"rkky", "kmwk"}},
        {"32 into 32", kC32, kC32, 0, 0, 4, 2, 0, 0, 0, 0, {"rkky", "kmwk"}},
        {"32 into 24", kC24, kC32, 0, 0, 4, 2, 0, 0, 0, 0, {"rkky", "kmwk"}},
        {"negative destination", kC32, kC24, -1, 0, 4, 2, 0, 0, 0, 0, {"kkyk", "mwkk"}},
        {"mask offset", kC32, kC24, 0, 0, 3, 2, 0, 0, 1, 0, {"kkbk", "cmkk"}},
        {"source offset", kC32, kC24, 0, 0, 3, 2, 1, 0, 0, 0, {"gkkk", "kwRk"}},
        {"past the mask's end", kC32, kC24, 0, 0, 9, 9, 0, 0, 2, 1, {"rkkk", "kkkk"}},
        {"negative mask offset", kC32, kC24, 0, 0, 4, 2, 0, 0, -1, -1, {"kkkk", "kmkk"}},
        {"into a map", kI4, kC24, 0, 0, 4, 2, 0, 0, 0, 0, {"900b", "0df0"}},
    };
    for (const Case& c : cases)
        for (const BlitPath& path : kPaths) {
            Bitmap d(4, 2, c.df);
            Bitmap s = makeBitmap(c.sf, src);
            Bitmap m = makeBitmap(kM1, mask);
            path.masked(d, c.dx, c.dy, c.w, c.h, s, c.sx, c.sy, m, c.mx, c.my);
            EXPECT_EQ(drawingOf(d), c.expected) << c.name << " (" << path.name << ")";
        }
}

TEST(MaskedCopyTest, IgnoresAMaskThatIsNotOneBit)
{
    for (const BlitPath& path : kPaths) {
        Bitmap d = makeBitmap(kC24, {"kk"});
        Bitmap s = makeBitmap(kC24, {"rr"});
        // An Index4 mask is refused whole: the destination stays as it was.
        path.masked(d, 0, 0, 2, 1, s, 0, 0, Bitmap(2, 1, kI4), 0, 0);
        EXPECT_EQ(drawingOf(d), (Drawing{"kk"})) << path.name;
    }
}

TEST(MaskedCopyTest, WithinOneBitmapReadsTheOldPixels)
{
    for (const BlitPath& path : kPaths) {
        // Long enough for whole mask bytes and single pixels both.
        Bitmap b = makeBitmap(kC32, {"kkkkkkkrgbyw"});
        // A new mono bitmap's bits read as 0, so every pixel passes and the call is an in-place
        // shift right by one across 11 pixels.
        Bitmap clear(12, 1, kM1);
        path.masked(b, 1, 0, 11, 1, b, 0, 0, clear, 0, 0);
        EXPECT_EQ(drawingOf(b), (Drawing{"kkkkkkkkrgby"})) << path.name;
    }
}
