#include "game/BoardState.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "game/PieceGrid.h"
#include <algorithm>
#include <cstring>
#include <tuple>

namespace game {
namespace {

constexpr char kMagic[8] = {'T', 'O', 'V', 'B', 'O', 'A', 'R', 'D'};

int step(int level)
{
    const PieceGrid::Sizes sizes = PieceGrid::sizesOf(level);
    return sizes.cellSize - sizes.knobSize;
}

// The screen offset of a home offset after `turns` counter-clockwise quarter turns.
std::pair<long long, long long> turned(long long dx, long long dy, int turns)
{
    for (int t = 0; t < turns; ++t)
        std::tie(dx, dy) = std::pair(dy, -dx);
    return {dx, dy};
}

} // namespace

std::vector<std::uint8_t> BoardState::serialize() const
{
    base::ByteWriter w(kHeaderBytes + pieces.size() * kPieceBytes);
    w.bytes(kMagic, sizeof kMagic);
    w.u32(kVersion);
    w.u64(packageKey);
    w.u64(cutSeed);
    for (int v : {level, columns, rows, boardWidth, boardHeight})
        w.u32(std::uint32_t(v));
    w.u32(std::uint32_t(pieces.size()));
    for (const Piece& p : pieces) {
        w.u16(std::uint16_t(p.column));
        w.u16(std::uint16_t(p.row));
        w.u32(std::uint32_t(p.left));
        w.u32(std::uint32_t(p.top));
        w.u8(p.turns);
        w.u8(0);
        w.u16(std::uint16_t(p.group));
    }
    return w.take();
}

std::optional<BoardState> BoardState::parse(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kHeaderBytes || bytes.size() > kMaxBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    const base::ByteReader r(bytes.data(), bytes.size());
    if (r.u32(8, "version") != kVersion)
        return std::nullopt;
    BoardState s;
    s.packageKey = r.u64(12, "board");
    s.cutSeed = r.u64(20, "board");
    int* sizes[] = {&s.level, &s.columns, &s.rows, &s.boardWidth, &s.boardHeight};
    for (std::size_t i = 0; i < std::size(sizes); ++i)
        *sizes[i] = r.i32(28 + 4 * i, "board");
    const std::uint32_t count = r.u32(48, "board");
    // The count is checked against the bytes there are, and the grid, before anything is made.
    if (!s.sizesAreSound() || (long long)count != (long long)s.columns * s.rows
        || bytes.size() - kHeaderBytes != std::size_t(count) * kPieceBytes)
        return std::nullopt;
    s.pieces.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kHeaderBytes + i * kPieceBytes;
        Piece& p = s.pieces[i];
        p.column = std::int16_t(r.u16(at, "piece"));
        p.row = std::int16_t(r.u16(at + 2, "piece"));
        p.left = r.i32(at + 4, "piece");
        p.top = r.i32(at + 8, "piece");
        p.turns = r.u8(at + 12, "piece");
        if (r.u8(at + 13, "piece") != 0)
            return std::nullopt;
        p.group = std::int16_t(r.u16(at + 14, "piece"));
    }
    if (!s.piecesAreSound())
        return std::nullopt;
    return s;
}

bool BoardState::isSound() const
{
    return sizesAreSound() && (long long)pieces.size() == (long long)columns * rows && piecesAreSound();
}

// The level is one of the four; the board is of a sensible size; the grid is at least 2 x 2 and
// no larger than a picture narrower and lower than the board makes.
bool BoardState::sizesAreSound() const
{
    if (level < 1 || level > 4 || boardWidth < 1 || boardWidth > kMaxBoardSide || boardHeight < 1
        || boardHeight > kMaxBoardSide)
        return false;
    const int s = step(level);
    return columns >= PieceGrid::kMinColumns && rows >= PieceGrid::kMinRows && columns <= boardWidth / s + 1
        && rows <= boardHeight / s + 1;
}

// Every piece of the grid once, within reach of the board, in a group of the grid; every group
// rigid; more than one group.
bool BoardState::piecesAreSound() const
{
    const int s = step(level);
    const std::size_t count = pieces.size();
    std::vector<bool> seen(count, false);
    std::vector<const Piece*> groupFirst(count + 1, nullptr); // group ids run from 1 to count
    int groups = 0;
    for (const Piece& p : pieces) {
        if (p.column < 0 || p.column >= columns || p.row < 0 || p.row >= rows || p.turns > 3 || p.group < 1
            || std::size_t(p.group) > count)
            return false;
        if (p.left < -kMaxOutside || p.left > boardWidth + kMaxOutside || p.top < -kMaxOutside
            || p.top > boardHeight + kMaxOutside)
            return false;
        const std::size_t cell = std::size_t(p.row) * std::size_t(columns) + std::size_t(p.column);
        if (seen[cell])
            return false;
        seen[cell] = true;
        const Piece*& first = groupFirst[std::size_t(p.group)];
        if (!first) {
            first = &p;
            ++groups;
            continue;
        }
        const auto [dx, dy] = turned((long long)(p.column - first->column) * s, (long long)(p.row - first->row) * s, first->turns);
        if (p.turns != first->turns || (long long)p.left - first->left != dx || (long long)p.top - first->top != dy)
            return false;
    }
    return groups > 1;
}

} // namespace game
