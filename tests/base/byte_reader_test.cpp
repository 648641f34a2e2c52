/*
 * Tests base::ByteReader, a bounds-checked reader over a byte span: fixed-width fields are read
 * little-endian at an offset, bigEndian reads a given count of bytes most significant first, and
 * sub gives a reader limited to a slice. Each read carries a label that becomes the text of
 * base::ReadPastEnd whenever the read would run past the end.
 */
#include "base/ByteReader.h"
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using base::ByteReader;

namespace {

// Eight bytes whose last, 0x88, has the top bit set, so a signed 32-bit read ending on it is
// negative.
const std::uint8_t kBytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88};

} // namespace

TEST(ByteReaderTest, ReadsLittleAndBigEndianFields)
{
    const ByteReader r(kBytes, sizeof kBytes);
    EXPECT_EQ(r.u8(7, "x"), 0x88);
    EXPECT_EQ(r.u16(0, "x"), 0x0201);
    // Offset 4 takes 05 06 07 88 with the least significant byte first.
    EXPECT_EQ(r.u32(4, "x"), 0x88070605u);
    EXPECT_EQ(r.i32(4, "x"), std::int32_t(0x88070605u)) << "the top bit makes it negative";
    EXPECT_EQ(r.u64(0, "x"), 0x8807060504030201ull);
    EXPECT_EQ(r.bigEndian(0, 4, "x"), 0x01020304u);
    // bigEndian(5, 3) takes 06 07 88 with the most significant byte first; read little-endian the
    // same bytes would give 0x880706.
    EXPECT_EQ(r.bigEndian(5, 3, "x"), 0x060788u);
    EXPECT_EQ(r.bigEndian(2, 1, "x"), 0x03u);
}

TEST(ByteReaderTest, EveryReadPastTheEndThrowsItsLabel)
{
    const ByteReader r(kBytes, sizeof kBytes);
    const std::size_t huge = std::numeric_limits<std::size_t>::max();
    struct Case {
        const char* name;
        void (*read)(const ByteReader&, std::size_t);
        std::size_t lastGood; // the last offset the read still fits at
    };
    // Example: u32 is 4 bytes wide, so with 8 bytes the last offset that fits is 4 and 5 is the
    // first that must throw.
    const Case cases[] = {
        {"u8", [](const ByteReader& b, std::size_t at) { b.u8(at, "label"); }, 7},
        {"u16", [](const ByteReader& b, std::size_t at) { b.u16(at, "label"); }, 6},
        {"u32", [](const ByteReader& b, std::size_t at) { b.u32(at, "label"); }, 4},
        {"u64", [](const ByteReader& b, std::size_t at) { b.u64(at, "label"); }, 0},
        {"bigEndian", [](const ByteReader& b, std::size_t at) { b.bigEndian(at, 3, "label"); }, 5},
        {"sub", [](const ByteReader& b, std::size_t at) { b.sub(at, 2, "label"); }, 6},
    };
    for (const Case& c : cases) {
        EXPECT_NO_THROW(c.read(r, c.lastGood)) << c.name;
        // Just past the fit, at the size, and at size_t's maximum, where adding the width would
        // wrap around; each must still throw.
        for (std::size_t at : {c.lastGood + 1, sizeof kBytes, huge}) {
            try {
                c.read(r, at);
                ADD_FAILURE() << c.name << " at " << at << " did not throw";
            } catch (const base::ReadPastEnd& e) {
                // The exception's text is exactly the label, with nothing added.
                EXPECT_EQ(std::string(e.what()), "label") << c.name;
            }
        }
    }
    // A null span of length zero throws instead of being read.
    EXPECT_THROW(ByteReader(nullptr, 0).u8(0, "empty"), base::ReadPastEnd);
}

TEST(ByteReaderTest, SubReaderSeesOnlyItsOwnBytes)
{
    const ByteReader sub = ByteReader(kBytes, sizeof kBytes).sub(2, 3, "x");
    EXPECT_EQ(sub.size(), 3u);
    EXPECT_EQ(sub.u8(0, "x"), 0x03);
    EXPECT_EQ(sub.bigEndian(0, 3, "x"), 0x030405u);
    EXPECT_THROW(sub.u8(3, "x"), base::ReadPastEnd) << "the byte after it is outside";
    // A zero-length span at the very end fits, while 2 + 2 runs one byte past the three.
    EXPECT_TRUE(sub.has(3, 0));
    EXPECT_FALSE(sub.has(2, 2));
}
