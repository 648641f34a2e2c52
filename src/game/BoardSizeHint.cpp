/*
 * Keeps the board size hint as a 16-byte file: the magic, a u32 version of 1, then width and
 * height as little-endian 32-bit numbers. read gives nothing unless the store returns exactly 16
 * bytes starting with the magic, the version matches and possible() holds. write builds the same
 * layout.
 */
#include "game/BoardSizeHint.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "game/StateStore.h"
#include <cstdint>
#include <cstring>

namespace game {
namespace {

constexpr char kMagic[4] = {'T', 'V', 'B', 'S'};
constexpr std::size_t kBytes = 16; // magic, version, width, height
constexpr std::uint32_t kVersion = 1;

} // namespace

std::optional<BoardSizeHint> BoardSizeHint::read(const StateStore& store)
{
    const std::optional<std::vector<std::uint8_t>> bytes = store.readNamed(kFileName, kBytes);
    if (!bytes || bytes->size() != kBytes || std::memcmp(bytes->data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    const base::ByteReader reader(bytes->data(), bytes->size());
    if (reader.u32(4, "version") != kVersion)
        return std::nullopt;
    const BoardSizeHint hint{reader.i32(8, "width"), reader.i32(12, "height")};
    // Sizes such as 0 or 40000 are rejected here, so a damaged file gives nothing.
    return hint.possible() ? std::optional(hint) : std::nullopt;
}

bool BoardSizeHint::write(const StateStore& store) const
{
    base::ByteWriter w(kBytes);
    w.bytes(kMagic, sizeof kMagic);
    w.u32(kVersion);
    w.u32(std::uint32_t(width));
    w.u32(std::uint32_t(height));
    // possible() is checked first, so a size it rejects is never stored, and false is returned
    // instead.
    return possible() && store.writeNamed(kFileName, w.take());
}

} // namespace game
