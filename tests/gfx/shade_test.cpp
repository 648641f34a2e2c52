/*
 * Tests gfx::shadeByMap, which lays a four-bit map at an offset on a colour bitmap and, for each
 * covered pixel, adds or subtracts an amount on every channel by the map's code, clamping to
 * 0..255. Each test fills a destination and a map with setValue or fillRect, runs one shade with
 * an amount of 50, and compares pixel values. Code 1 brightens, code 2 darkens, and only the low
 * three bits of a code count. Map parts outside the destination are skipped, and a Mono1
 * destination or a map that is not Index4 is left as it was.
 */
#include "gfx/Raster.h"
#include "gfx/Shade.h"
#include <gtest/gtest.h>

namespace {

using gfx::Bitmap;
using gfx::PixelFormat;

// One map code, the grey level before shading and the level expected after it with an amount of
// 50.
struct ShadeCase {
    std::uint32_t code;
    int before;
    int after;
};

// Each code goes with one channel value; a map of one pixel per case lights or darkens it.
const ShadeCase kShadeCases[] = {
    {1, 0, 50},    {1, 205, 255}, {1, 206, 255}, {1, 250, 255}, // brighten, capped at 255
    {2, 255, 205}, {2, 49, 0},    {2, 50, 0},    {2, 51, 1},    // darken, floored at 0
    {9, 100, 150}, {10, 100, 50},                               // only the low three bits count
    {0, 100, 100}, {3, 100, 100}, {12, 100, 100}, {15, 100, 100}, // nothing, outside, plain, blank
};

TEST(ShadeByMapTest, EachCodeLightsDarkensOrKeepsEveryChannel)
{
    // Both colour layouts are run on the same table, since the pixel stride differs between them.
    for (PixelFormat format : {PixelFormat::Bgr24, PixelFormat::Bgrx32}) {
        int n = int(std::size(kShadeCases));
        Bitmap dst(n, 1, format);
        Bitmap map(n, 1, PixelFormat::Index4);
        for (int i = 0; i < n; ++i) {
            int v = kShadeCases[i].before;
            dst.setValue(i, 0, gfx::rgb(v, v, v));
            map.setValue(i, 0, kShadeCases[i].code);
        }
        gfx::shadeByMap(dst, 0, 0, map, 50);
        for (int i = 0; i < n; ++i) {
            int v = kShadeCases[i].after;
            // A grey pixel is used so that one wrong channel shows as a mismatch against the same
            // grey.
            EXPECT_EQ(dst.value(i, 0), gfx::rgb(v, v, v)) << "code " << kShadeCases[i].code << " on "
                                                           << kShadeCases[i].before;
        }
        if (format == PixelFormat::Bgrx32) {
            // Byte 3 of the first Bgrx32 pixel is the padding byte, which the shade must leave at
            // 0xFF.
            EXPECT_EQ(dst.scanLine(0)[3], 0xFF);
        }
    }
}

TEST(ShadeByMapTest, ChannelsAreShadedApart)
{
    Bitmap dst(2, 1, PixelFormat::Bgr24);
    dst.setValue(0, 0, gfx::rgb(10, 128, 230));
    dst.setValue(1, 0, gfx::rgb(10, 128, 230));
    Bitmap map(2, 1, PixelFormat::Index4);
    map.setValue(0, 0, 1);
    map.setValue(1, 0, 2);
    gfx::shadeByMap(dst, 0, 0, map, 50);
    // Red 10+50=60, green 128+50=178, blue 230+50 capped at 255; the darkened pixel gives 10-50
    // floored at 0, then 78 and 180.
    EXPECT_EQ(dst.value(0, 0), gfx::rgb(60, 178, 255));
    EXPECT_EQ(dst.value(1, 0), gfx::rgb(0, 78, 180));
}

// A map hanging over any edge shades only the pixels it covers inside the destination.
TEST(ShadeByMapTest, MapOutsideTheDestinationIsSkipped)
{
    const int offsets[][2] = {{-3, -3}, {3, 3}, {-3, 3}, {3, -3}, {-20, 0}, {0, 20}};
    for (const auto& o : offsets) {
        Bitmap dst(6, 6, PixelFormat::Bgr24);
        gfx::fillRect(dst, dst.rect(), gfx::rgb(100, 100, 100));
        Bitmap map(6, 6, PixelFormat::Index4);
        gfx::patBlt(map, map.rect(), gfx::Pattern::White);
        // Every map entry ends up as the value fillRect stores for this colour, which the test
        // expects to act as code 1, lifting 100 to 150.
        gfx::fillRect(map, map.rect(), gfx::rgb(128, 0, 0));
        gfx::shadeByMap(dst, o[0], o[1], map, 50);
        // For offset (-3,-3) this is {0,0,3,3}, so only the top-left nine pixels are expected at
        // 150.
        gfx::Rect covered = gfx::intersected(gfx::Rect::fromSize(o[0], o[1], 6, 6), dst.rect());
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                int v = covered.contains(x, y) ? 150 : 100;
                ASSERT_EQ(dst.value(x, y), gfx::rgb(v, v, v)) << x << "," << y << " offset " << o[0] << "," << o[1];
            }
    }
}

TEST(ShadeByMapTest, OnlyColourDestinationsAndFourBitMapsTakePart)
{
    Bitmap mono(8, 1, PixelFormat::Mono1);
    Bitmap map(8, 1, PixelFormat::Index4);
    gfx::fillRect(map, map.rect(), gfx::rgb(128, 0, 0));
    gfx::shadeByMap(mono, 0, 0, map, 50);
    // A Mono1 destination must keep its zero bits.
    EXPECT_EQ(mono.scanLine(0)[0], 0);

    Bitmap colour(8, 1, PixelFormat::Bgr24);
    Bitmap notAMap(8, 1, PixelFormat::Bgr24);
    gfx::fillRect(notAMap, notAMap.rect(), gfx::rgb(1, 1, 1));
    gfx::shadeByMap(colour, 0, 0, notAMap, 50);
    // A Bgr24 bitmap given as the map must leave the colour destination black.
    EXPECT_EQ(colour.value(0, 0), gfx::kBlack);
}

} // namespace
