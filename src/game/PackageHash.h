#pragma once
#include <cstdint>
#include <span>

namespace game {

// A 64-bit fingerprint of a package, taken over its parts one after another (trailer, picture,
// tune): it names the file in which the puzzle's board is kept. Not cryptographic: a board file
// is checked through and through before use, so a collision can only offer a board that is
// refused or that fits the puzzle anyway.
class PackageHash {
public:
    // Adds one part; its length counts too, so moving bytes from one part to the next changes
    // the hash.
    void add(std::span<const std::uint8_t> part);
    std::uint64_t value() const;

private:
    void mix(std::uint64_t word);

    std::uint64_t m_state = 0x243F6A8885A308D3ULL; // a fixed start: the digits of pi
};

} // namespace game
