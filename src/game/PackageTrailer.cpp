/*
 * Converts the 284-byte trailer to and from its fields at fixed offsets, and manages the
 * zero-terminated message block. parse reads each field from its offset, and serialize writes the
 * fields back into a fresh array at the same offsets. The offsets cover the block without a gap:
 * 255 message bytes, the level byte at 255, five 32-bit fields from 256 to 275, four single bytes
 * from 276 to 279, and the colour from 280 to 283.
 */
#include "game/PackageTrailer.h"
#include "base/ByteReader.h"
#include <algorithm>
#include <cstring>

namespace game {
namespace {

constexpr std::size_t kLevelOffset = 255;
constexpr std::size_t kPictureSizeOffset = 256;
constexpr std::size_t kMusicSizeOffset = 260;
constexpr std::size_t kPictureIsBmpOffset = 264;
constexpr std::size_t kArrangementOffset = 268;
constexpr std::size_t kScaleOffset = 272;
constexpr std::size_t kReservedOffset = 276;
constexpr std::size_t kRotateOffset = 277;
constexpr std::size_t kShowOriginalOffset = 278;
constexpr std::size_t kPaddingOffset = 279;
constexpr std::size_t kColorOffset = 280;

// Stores v least significant byte first, so 0x00000080 becomes 80 00 00 00 at at..at+3.
void writeLe32(PackageTrailer::Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

} // namespace

const std::array<char, 80> PackageTrailer::kDefaultMessage = [] {
    static const char text[] = "Tovanta Lite\nVersion 7.0\n(c) The Tovanta makers\nhttps://tovanta.example.org";
    static_assert(sizeof text <= 80, "the default message is one block of 80 bytes");
    std::array<char, 80> block{};
    std::memcpy(block.data(), text, sizeof text);
    return block;
}();

PackageTrailer PackageTrailer::parse(const Bytes& b)
{
    PackageTrailer t;
    const base::ByteReader r(b.data(), b.size()); // every offset is inside the fixed size
    std::copy_n(b.begin(), kMessageBytes, t.MessageText.begin());
    // The byte is read as signed, so a stored 0xFF gives -1.
    t.LevelCode = std::int8_t(b[kLevelOffset]);
    t.PictureSize = r.i32(kPictureSizeOffset, "trailer");
    t.MusicSize = r.i32(kMusicSizeOffset, "trailer");
    t.PictureIsBmp = r.i32(kPictureIsBmpOffset, "trailer");
    t.Arrangement = r.i32(kArrangementOffset, "trailer");
    t.ScalePercent = r.i32(kScaleOffset, "trailer");
    t.ReservedFlag = b[kReservedOffset];
    t.RotatePieces = b[kRotateOffset];
    t.ShowOriginal = b[kShowOriginalOffset];
    t.Padding = b[kPaddingOffset];
    t.BackgroundColor = r.u32(kColorOffset, "trailer");
    return t;
}

PackageTrailer::Bytes PackageTrailer::serialize() const
{
    // The array starts zeroed, though the writes below cover every one of the 284 bytes.
    Bytes b{};
    std::copy(MessageText.begin(), MessageText.end(), b.begin());
    b[kLevelOffset] = std::uint8_t(LevelCode);
    writeLe32(b, kPictureSizeOffset, std::uint32_t(PictureSize));
    writeLe32(b, kMusicSizeOffset, std::uint32_t(MusicSize));
    writeLe32(b, kPictureIsBmpOffset, std::uint32_t(PictureIsBmp));
    writeLe32(b, kArrangementOffset, std::uint32_t(Arrangement));
    writeLe32(b, kScaleOffset, std::uint32_t(ScalePercent));
    b[kReservedOffset] = ReservedFlag;
    b[kRotateOffset] = RotatePieces;
    b[kShowOriginalOffset] = ShowOriginal;
    b[kPaddingOffset] = Padding;
    writeLe32(b, kColorOffset, BackgroundColor);
    return b;
}

std::string PackageTrailer::message() const
{
    // A message without its zero byte stops short of the last byte, where the zero belongs.
    auto end = std::find(MessageText.begin(), MessageText.begin() + kMaxMessageLength, 0);
    return std::string(MessageText.begin(), end);
}

bool PackageTrailer::setMessage(std::string_view text)
{
    // Refusing an embedded zero keeps message() equal to the stored text, since a zero would cut
    // it short.
    if (text.size() > kMaxMessageLength || text.find('\0') != std::string_view::npos)
        return false;
    // Clearing first means a shorter text leaves no bytes of the previous one behind. With at most
    // 254 bytes copied, the last byte stays zero.
    MessageText.fill(0);
    std::copy(text.begin(), text.end(), MessageText.begin());
    return true;
}

void PackageTrailer::setDefaultMessage()
{
    // Only the first 80 bytes are overwritten and the rest keep their old values, but the block's
    // own zero ends message() inside it.
    std::copy(kDefaultMessage.begin(), kDefaultMessage.end(), MessageText.begin());
}

} // namespace game
