#include "game/PackageHash.h"

namespace game {
namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;

std::uint64_t rotateLeft(std::uint64_t v, int bits) { return (v << bits) | (v >> (64 - bits)); }

// The finaliser of MurmurHash3: every input bit reaches every output bit.
std::uint64_t avalanche(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ULL;
    h ^= h >> 33;
    return h;
}

std::uint64_t littleEndianWord(const std::uint8_t* p, std::size_t n)
{
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < n; ++i)
        w |= std::uint64_t(p[i]) << (8 * i);
    return w;
}

} // namespace

void PackageHash::mix(std::uint64_t word)
{
    m_state = rotateLeft(m_state ^ avalanche(word * kMultiplier), 29) * 5 + 0x52DCE729ULL;
}

void PackageHash::add(std::span<const std::uint8_t> part)
{
    const std::uint8_t* p = part.data();
    std::size_t left = part.size();
    for (; left >= 8; left -= 8, p += 8)
        mix(littleEndianWord(p, 8));
    // The tail together with the part's length, so that "ab" + "" and "a" + "b" differ.
    mix(littleEndianWord(p, left) ^ rotateLeft(std::uint64_t(part.size()), 8));
    mix(std::uint64_t(part.size()));
}

std::uint64_t PackageHash::value() const { return avalanche(m_state); }

} // namespace game
