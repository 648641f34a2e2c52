#include "game/BoardSizeHint.h"
#include "base/ByteReader.h"
#include "game/StateStore.h"
#include <array>
#include <cstdint>
#include <cstring>

namespace game {
namespace {

constexpr char kMagic[4] = {'T', 'V', 'B', 'S'};
constexpr std::size_t kBytes = 16; // magic, version, width, height
constexpr std::uint32_t kVersion = 1;

void putU32(std::uint8_t* at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(v >> (8 * i));
}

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
    return hint.possible() ? std::optional(hint) : std::nullopt;
}

bool BoardSizeHint::write(const StateStore& store) const
{
    std::array<std::uint8_t, kBytes> bytes{};
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    putU32(bytes.data() + 4, kVersion);
    putU32(bytes.data() + 8, std::uint32_t(width));
    putU32(bytes.data() + 12, std::uint32_t(height));
    return possible() && store.writeNamed(kFileName, bytes);
}

} // namespace game
