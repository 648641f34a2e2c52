#include "game/BoardState.h"
#include "base/ByteReader.h"
#include "game/PieceGrid.h"
#include <algorithm>
#include <cstring>
#include <tuple>

namespace game {
namespace {

constexpr char kMagic[8] = {'T', 'O', 'V', 'B', 'O', 'A', 'R', 'D'};

class ByteWriter {
public:
    explicit ByteWriter(std::size_t size) { m_bytes.reserve(size); }
    void bytes(const void* data, std::size_t n)
    {
        auto p = static_cast<const std::uint8_t*>(data);
        m_bytes.insert(m_bytes.end(), p, p + n);
    }
    void u8(std::uint8_t v) { m_bytes.push_back(v); }
    void u16(std::uint16_t v) { unsigned64(v, 2); }
    void u32(std::uint32_t v) { unsigned64(v, 4); }
    void u64(std::uint64_t v) { unsigned64(v, 8); }
    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

private:
    void unsigned64(std::uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            m_bytes.push_back(std::uint8_t(v >> (8 * i)));
    }
    std::vector<std::uint8_t> m_bytes;
};

int step(int level)
{
    const PieceGrid::Sizes sizes = PieceGrid::SizesOf(level);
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

std::vector<std::uint8_t> BoardState::Serialize() const
{
    ByteWriter w(kHeaderBytes + Pieces.size() * kPieceBytes);
    w.bytes(kMagic, sizeof kMagic);
    w.u32(kVersion);
    w.u64(PackageKey);
    w.u64(CutSeed);
    for (int v : {Level, Columns, Rows, BoardWidth, BoardHeight})
        w.u32(std::uint32_t(v));
    w.u32(std::uint32_t(Pieces.size()));
    for (const Piece& p : Pieces) {
        w.u16(std::uint16_t(p.Column));
        w.u16(std::uint16_t(p.Row));
        w.u32(std::uint32_t(p.Left));
        w.u32(std::uint32_t(p.Top));
        w.u8(p.Turns);
        w.u8(0);
        w.u16(std::uint16_t(p.Group));
    }
    return w.take();
}

std::optional<BoardState> BoardState::Parse(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kHeaderBytes || bytes.size() > kMaxBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    const base::ByteReader r(bytes.data(), bytes.size());
    if (r.u32(8, "version") != kVersion)
        return std::nullopt;
    BoardState s;
    s.PackageKey = r.u64(12, "board");
    s.CutSeed = r.u64(20, "board");
    int* sizes[] = {&s.Level, &s.Columns, &s.Rows, &s.BoardWidth, &s.BoardHeight};
    for (std::size_t i = 0; i < std::size(sizes); ++i)
        *sizes[i] = r.i32(28 + 4 * i, "board");
    const std::uint32_t count = r.u32(48, "board");
    // The count is checked against the bytes there are, and the grid, before anything is made.
    if (!s.SizesAreSound() || (long long)count != (long long)s.Columns * s.Rows
        || bytes.size() - kHeaderBytes != std::size_t(count) * kPieceBytes)
        return std::nullopt;
    s.Pieces.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kHeaderBytes + i * kPieceBytes;
        Piece& p = s.Pieces[i];
        p.Column = std::int16_t(r.u16(at, "piece"));
        p.Row = std::int16_t(r.u16(at + 2, "piece"));
        p.Left = r.i32(at + 4, "piece");
        p.Top = r.i32(at + 8, "piece");
        p.Turns = r.u8(at + 12, "piece");
        if (r.u8(at + 13, "piece") != 0)
            return std::nullopt;
        p.Group = std::int16_t(r.u16(at + 14, "piece"));
    }
    if (!s.PiecesAreSound())
        return std::nullopt;
    return s;
}

bool BoardState::IsSound() const
{
    return SizesAreSound() && (long long)Pieces.size() == (long long)Columns * Rows && PiecesAreSound();
}

// The level is one of the four; the board is of a sensible size; the grid is at least 2 x 2 and
// no larger than a picture narrower and lower than the board makes.
bool BoardState::SizesAreSound() const
{
    if (Level < 1 || Level > 4 || BoardWidth < 1 || BoardWidth > kMaxBoardSide || BoardHeight < 1
        || BoardHeight > kMaxBoardSide)
        return false;
    const int s = step(Level);
    return Columns >= PieceGrid::kMinColumns && Rows >= PieceGrid::kMinRows && Columns <= BoardWidth / s + 1
        && Rows <= BoardHeight / s + 1;
}

// Every piece of the grid once, within reach of the board, in a group of the grid; every group
// rigid; more than one group.
bool BoardState::PiecesAreSound() const
{
    const int s = step(Level);
    const std::size_t count = Pieces.size();
    std::vector<bool> seen(count, false);
    std::vector<const Piece*> groupFirst(count + 1, nullptr); // group ids run from 1 to count
    int groups = 0;
    for (const Piece& p : Pieces) {
        if (p.Column < 0 || p.Column >= Columns || p.Row < 0 || p.Row >= Rows || p.Turns > 3 || p.Group < 1
            || std::size_t(p.Group) > count)
            return false;
        if (p.Left < -kMaxOutside || p.Left > BoardWidth + kMaxOutside || p.Top < -kMaxOutside
            || p.Top > BoardHeight + kMaxOutside)
            return false;
        const std::size_t cell = std::size_t(p.Row) * std::size_t(Columns) + std::size_t(p.Column);
        if (seen[cell])
            return false;
        seen[cell] = true;
        const Piece*& first = groupFirst[std::size_t(p.Group)];
        if (!first) {
            first = &p;
            ++groups;
            continue;
        }
        const auto [dx, dy] = turned((long long)(p.Column - first->Column) * s, (long long)(p.Row - first->Row) * s, first->Turns);
        if (p.Turns != first->Turns || (long long)p.Left - first->Left != dx || (long long)p.Top - first->Top != dy)
            return false;
    }
    return groups > 1;
}

} // namespace game
