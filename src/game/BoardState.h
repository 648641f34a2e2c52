#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace game {

// A puzzle's board as it is kept between runs: what rebuilding the same board after the same cut
// needs. Stored little-endian:
//
//   "TOVBOARD"  magic (8 bytes)          u32 version (1)
//   u64 package hash                      u64 generator state at the start of the cut
//   i32 level, columns, rows, board width, board height
//   u32 piece count, then per piece from the bottom of the z-order to the top (16 bytes):
//   i16 column, i16 row, i32 left, i32 top, u8 turns, u8 zero, i16 group
//
// Parse takes any bytes and gives a board only when every number is within its bounds and the
// board is one the game can have made: every piece of the grid exactly once, group ids of the
// grid, every group rigid (its pieces at their home offsets, turned by their common Turns), and
// more than one group (a solved puzzle is not kept). Nothing is allocated before the counts have
// been checked against the bytes there are.
class BoardState {
public:
    static constexpr std::uint32_t kVersion = 1;
    static constexpr std::size_t kHeaderBytes = 52;
    static constexpr std::size_t kPieceBytes = 16;
    // A board side: far beyond any screen, far below any overflow of a piece's coordinates.
    static constexpr int kMaxBoardSide = 32768;
    // How far beyond the board a piece may lie: the cut's random places reach a picture's width
    // (at most the board's) plus 200 pixels past it.
    static constexpr int kMaxOutside = kMaxBoardSide;
    // The largest file a board of the largest grid makes, with room to spare.
    static constexpr std::size_t kMaxBytes = 16u << 20;

    struct Piece {
        std::int16_t column = 0;
        std::int16_t row = 0;
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::uint8_t turns = 0;
        std::int16_t group = 0;
        bool operator==(const Piece&) const = default;
    };

    std::uint64_t packageKey = 0;
    std::uint64_t cutSeed = 0;
    int level = 0;
    int columns = 0;
    int rows = 0;
    int boardWidth = 0;
    int boardHeight = 0;
    std::vector<Piece> pieces; // bottom of the z-order first

    bool operator==(const BoardState&) const = default;

    std::vector<std::uint8_t> serialize() const;
    // The board in bytes, or nothing for bytes that are not a sound board (see above).
    static std::optional<BoardState> parse(std::span<const std::uint8_t> bytes);
    // Whether this board is one that Parse would give back.
    bool isSound() const;

private:
    bool sizesAreSound() const;
    bool piecesAreSound() const;
};

} // namespace game
