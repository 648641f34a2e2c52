/*
 * Tests how Game::CutPieces cuts a picture into puzzle pieces. CutBoard sets the grid fields and
 * both pictures directly, so a test can cut without a picture file; pieces() and at() then read
 * the result back off the board's stack. The tests check knob pairing, home positions, borders,
 * masks and progress reports. They replay the game's random stream with a local Random of the same
 * seed to check every drawn value and the stacking order. They also check picture trimming,
 * halving and fading, cleanup after a failed mask, and that a seed fixes the whole back buffer.
 */
#include "gfx/Raster.h"
#include "puzzle/PuzzleErrors.h"
#include "support/GameTestAccess.h"
#include "support/RecordingWindow.h"
#include "game/Game.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>

using testing_support::RecordingWindow;

namespace {

struct Grid {
    // The trims are the pixels taken off the last column and the last row of cells.
    int level, columns, rows, lastColumnTrim, lastRowTrim;
};

// A game ready to cut: the grid fields set and both pictures W x H of a pattern.
struct CutBoard {
    RecordingWindow window{1024, 700};
    game::Game game{window};

    explicit CutBoard(const Grid& g, bool rotate = true, int arrangement = 3)
    {
        game.SetLevel(g.level);
        game.Grid.Columns = g.columns;
        game.Grid.Rows = g.rows;
        game.Grid.LastColumnTrim = g.lastColumnTrim;
        game.Grid.LastRowTrim = g.lastRowTrim;
        // Step is the distance between neighbouring piece origins, so the picture is 3 pixels
        // wider and 2 higher than the trimmed puzzle: with 11 columns, step 66 and trim 25 it is
        // 726 - 25 + 3 = 704 wide, and the cut trims it to 701.
        int step = game.Grid.CellSize - game.Grid.KnobSize;
        game.Grid.PictureWidth = g.columns * step - g.lastColumnTrim + 3;
        game.Grid.PictureHeight = g.rows * step - g.lastRowTrim + 2;
        game.RotatePieces = rotate;
        game.Arrangement = game::arrangementFromCode(arrangement);
        game.Picture = std::make_unique<gfx::Bitmap>(game.Grid.PictureWidth, game.Grid.PictureHeight, gfx::PixelFormat::Bgr24);
        // Each pixel's colour encodes its x and y, so a pixel read after the cut shows where it
        // came from, as the halving check in PicturesAreTrimmedHalvedAndFaded does.
        for (int y = 0; y < game.Grid.PictureHeight; ++y)
            for (int x = 0; x < game.Grid.PictureWidth; ++x)
                game.Picture->setValue(x, y, gfx::rgb(x * 7, y * 5, (x ^ y) & 0xFF));
        // The ghost starts as a copy of the picture; the cut trims and fades it on its own.
        game.GhostPicture = std::make_unique<gfx::Bitmap>(*game.Picture);
        // Cleared so the game treats a picture as loaded; the mask failure test checks that the
        // cut sets it back.
        game.NoPuzzle = false;
    }

    std::vector<game::TPuzzle*> pieces() const
    {
        std::vector<game::TPuzzle*> v;
        // The walk runs from the bottom of the stack, so the bottom piece comes first;
        // DrawsPlacesKnobsTurnsAndStacksInItsOrder relies on this order.
        auto walk = game.board().pieces()->fromBottom();
        while (game::TPuzzle* p = walk.next())
            v.push_back(p);
        return v;
    }
    // Linear search; returns nullptr when no piece sits at that cell.
    game::TPuzzle* at(int column, int row) const
    {
        for (game::TPuzzle* p : pieces())
            if (p->Column == column && p->Row == row)
                return p;
        return nullptr;
    }
};

// Fails the n-th mask it is asked for.
class FailingMasks : public puzzle::MaskDevice {
public:
    explicit FailingMasks(int failAt) : m_failAt(failAt) {}
    // Every call is counted, so failAt 42 makes the 42nd mask throw and lets all other calls
    // through to the base device.
    gfx::Bitmap createMask(int w, int h) override
    {
        if (++m_count == m_failAt)
            throw puzzle::OutOfMemoryError();
        return MaskDevice::createMask(w, h);
    }

private:
    int m_failAt;
    int m_count = 0;
};

// Grids for levels 1 to 4, each with its own counts and trims.
const Grid kGrids[] = {
    {1, 2, 2, 16, 16}, {1, 5, 4, 20, 40}, {2, 6, 5, 14, 30}, {3, 7, 6, 11, 12}, {4, 9, 7, 8, 20},
};

} // namespace

TEST(CutTest, SmallestGridHasFourCornerPiecesAndOneKnobPerEdge)
{
    CutBoard board({1, 2, 2, 16, 16});
    ASSERT_TRUE(board.game.CutPieces());
    ASSERT_EQ(board.pieces().size(), 4u);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            // In a 2 x 2 grid every piece is a corner, so exactly two of its four border flags are
            // set.
            game::TPuzzle* p = board.at(column, row);
            ASSERT_NE(p, nullptr);
            // Groups are numbered from 1 in row-major order, one group per piece.
            EXPECT_EQ(p->Group, row * 2 + column + 1);
            EXPECT_EQ(p->BorderTop + p->BorderBottom + p->BorderLeft + p->BorderRight, 2);
        }
    // Touching edges never match: a knob on one side faces a blank on the other.
    EXPECT_NE(board.at(0, 0)->KnobRight, board.at(1, 0)->KnobLeft);
    EXPECT_NE(board.at(0, 1)->KnobRight, board.at(1, 1)->KnobLeft);
    EXPECT_NE(board.at(0, 0)->KnobBottom, board.at(0, 1)->KnobTop);
    EXPECT_NE(board.at(1, 0)->KnobBottom, board.at(1, 1)->KnobTop);
}

TEST(CutTest, EveryLevelGivesOppositeKnobsHomesBordersAndMasks)
{
    for (const Grid& g : kGrids) {
        CutBoard board(g);
        ASSERT_TRUE(board.game.CutPieces()) << "level " << g.level;
        const int c = board.game.Grid.CellSize, k = board.game.Grid.KnobSize;
        ASSERT_EQ(int(board.pieces().size()), g.columns * g.rows);
        for (int row = 0; row < g.rows; ++row)
            for (int column = 0; column < g.columns; ++column) {
                game::TPuzzle* p = board.at(column, row);
                // Column 0 lies at -k, so a piece's knob margin reaches left of the picture
                // origin.
                EXPECT_EQ(p->HomeX, column * (c - k) - k);
                EXPECT_EQ(p->HomeY, row * (c - k) - k);
                EXPECT_EQ(p->BorderTop, row == 0);
                EXPECT_EQ(p->BorderLeft, column == 0);
                EXPECT_EQ(p->BorderRight, column == g.columns - 1);
                EXPECT_EQ(p->BorderBottom, row == g.rows - 1);
                if (row == 0) {
                    EXPECT_EQ(p->KnobTop, 0);
                }
                if (column == 0) {
                    EXPECT_EQ(p->KnobLeft, 0);
                }
                if (column > 0) {
                    EXPECT_NE(board.at(column - 1, row)->KnobRight, p->KnobLeft);
                }
                if (row > 0) {
                    EXPECT_NE(board.at(column, row - 1)->KnobBottom, p->KnobTop);
                }
                EXPECT_TRUE(p->hasMask());
                // Every piece's bounds are a full cell square, even in the trimmed last column and
                // row.
                EXPECT_EQ(p->Bounds.width(), c);
                EXPECT_EQ(p->Bounds.height(), c);
            }
        // Progress runs from 0 to count - 1, reaches the end, and is shown once per cut.
        EXPECT_EQ(board.window.progressMaximum, g.columns * g.rows - 1);
        EXPECT_EQ(board.window.progressValue, g.columns * g.rows - 1);
        EXPECT_EQ(board.window.progressShows, 1);
    }
}

namespace {

// What the cut must draw, made again by the test from the same seed: for each piece in row-major
// order its x and y, then the bottom knob and the right knob (odd: a knob), then, when turning
// is on, its start turn (remainder 0 by 3: a quarter turn counter-clockwise, 1: clockwise, 2: half).
struct Drawn {
    int x, y;
    bool knobBottom, knobRight;
    int turns;
};

// Replays the cut's draws in the same order: per piece x, y, bottom knob, right knob, and a turn
// only when rotate is on, so turning and upright runs use the stream differently. remaindersSeen
// adds up across calls.
std::vector<Drawn> drawsFor(std::uint32_t seed, int count, int rangeX, int rangeY, bool rotate,
                            std::vector<int>& remaindersSeen)
{
    // Remainder 0 gives 1, 1 gives 3 and 2 gives 2, so a Turns value counts quarter turns
    // counter-clockwise.
    const int turnsFor[] = {1, 3, 2};
    game::Random script(seed);
    std::vector<Drawn> v;
    for (int n = 0; n < count; ++n) {
        // Value-initialised so turns stays 0 for upright pieces.
        Drawn d{};
        d.x = script.RandomBelow(rangeX);
        d.y = script.RandomBelow(rangeY);
        d.knobBottom = script.next() % 2 == 1;
        d.knobRight = script.next() % 2 == 1;
        if (rotate) {
            const int r = script.next() % 3;
            ++remaindersSeen[r];
            d.turns = turnsFor[r];
        }
        v.push_back(d);
    }
    return v;
}

} // namespace

TEST(CutTest, DrawsPlacesKnobsTurnsAndStacksInItsOrder)
{
    struct Case {
        Grid grid;
        bool rotate;
        std::uint32_t seed;
    };
    const Case cases[] = {
        {{1, 2, 2, 16, 16}, true, 3},  {{2, 3, 2, 14, 30}, true, 4}, {{3, 2, 3, 11, 12}, true, 5},
        {{4, 4, 3, 8, 20}, true, 6},   {{3, 3, 3, 11, 12}, false, 7},
    };
    std::vector<int> remaindersSeen(3, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.grid.level << ", " << c.grid.columns << "x" << c.grid.rows
                                        << (c.rotate ? ", turning" : ", upright"));
        // Arrangement 0 leaves the pieces where the draws put them, which the checks below need.
        CutBoard board(c.grid, c.rotate, 0);
        board.game.random().seed(c.seed);
        ASSERT_TRUE(board.game.CutPieces());
        const int columns = c.grid.columns, count = columns * c.grid.rows;
        // Ranges follow the cut: max(W + 200, 1024) - CellSize - 10; a small picture gives 1024 -
        // CellSize - 10.
        const int rangeX = std::max(board.game.Grid.PictureWidth + 200, 1024) - board.game.Grid.CellSize - 10;
        const int rangeY = std::max(board.game.Grid.PictureHeight + 200, 700) - board.game.Grid.CellSize - 10;
        const std::vector<Drawn> drawn = drawsFor(c.seed, count, rangeX, rangeY, c.rotate, remaindersSeen);

        // The last piece cut lies at the bottom, the first on top.
        const std::vector<game::TPuzzle*> bottomUp = board.pieces();
        ASSERT_EQ(int(bottomUp.size()), count);
        for (int n = 0; n < count; ++n) {
            // Each new piece goes under the one before, so row-major piece n sits at index count -
            // 1 - n from the bottom.
            const game::TPuzzle& p = *bottomUp[std::size_t(count - 1 - n)];
            const int column = n % columns, row = n / columns;
            SCOPED_TRACE(testing::Message() << "piece " << n);
            ASSERT_EQ(p.Column, column);
            ASSERT_EQ(p.Row, row);
            EXPECT_EQ(p.Bounds.left, drawn[n].x);
            EXPECT_EQ(p.Bounds.top, drawn[n].y);
            EXPECT_EQ(p.KnobBottom, drawn[n].knobBottom);
            EXPECT_EQ(p.KnobRight, drawn[n].knobRight);
            // The top knob is the opposite of the upper neighbour's drawn bottom knob; row 0 has
            // none, and the && keeps n - columns from being read there.
            EXPECT_EQ(p.KnobTop, row > 0 && !drawn[n - columns].knobBottom);
            EXPECT_EQ(p.KnobLeft, column > 0 && !drawn[n - 1].knobRight);
            EXPECT_EQ(p.Turns, drawn[n].turns);
        }
    }
    // Across all turning cases each remainder must occur at least once, so each mapping in
    // turnsFor is used.
    for (int r = 0; r < 3; ++r)
        EXPECT_GT(remaindersSeen[r], 0) << "no piece drew the remainder " << r;
}

TEST(CutTest, StartTurnsFollowTheRotationSetting)
{
    for (bool rotate : {true, false}) {
        CutBoard board({3, 7, 6, 11, 12}, rotate);
        ASSERT_TRUE(board.game.CutPieces());
        // Sized 4 because Turns runs from 0 to 3; turning never yields 0 because turnsFor has no
        // 0, and upright gives all 42 pieces of the 7 x 6 grid Turns 0.
        std::vector<int> seen(4, 0);
        for (game::TPuzzle* p : board.pieces())
            ++seen[p->Turns];
        if (rotate) {
            EXPECT_EQ(seen[0], 0);
            EXPECT_GT(seen[1], 0);
            EXPECT_GT(seen[2], 0);
            EXPECT_GT(seen[3], 0);
        } else {
            EXPECT_EQ(seen[0], 42);
        }
    }
}

TEST(CutTest, PicturesAreTrimmedHalvedAndFaded)
{
    CutBoard board({2, 11, 8, 25, 48});
    // The trimmed puzzle is 11 x 66 - 25 = 701 wide and 8 x 66 - 48 = 480 high.
    const std::pair<int, int> fades[] = {{0, 85}, {1, 85}, {2, 85}, {3, 86}, {128, 127}, {254, 169}, {255, 170}};
    for (int i = 0; i < 7; ++i)
        board.game.Picture->setValue(i, 0, gfx::rgb(fades[i].first, fades[i].first, fades[i].first));
    *board.game.GhostPicture = *board.game.Picture;
    // The address is kept to show that the cut halves Picture in place and does not replace the
    // object.
    const gfx::Bitmap* thumbnail = board.game.Picture.get();

    ASSERT_TRUE(board.game.CutPieces());
    EXPECT_EQ(board.game.GhostPicture->width(), 701);
    EXPECT_EQ(board.game.GhostPicture->height(), 480);
    // 701 / 2 and 480 / 2, rounded down.
    EXPECT_EQ(board.game.Picture->width(), 350);
    EXPECT_EQ(board.game.Picture->height(), 240);
    EXPECT_EQ(board.game.Picture.get(), thumbnail); // the thumbnail's reference stays good
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(board.game.GhostPicture->colorAt(i, 0), gfx::rgb(fades[i].second, fades[i].second, fades[i].second))
            << fades[i].first;
    // The halving keeps every second row and column.
    EXPECT_EQ(board.game.Picture->colorAt(3, 2), gfx::rgb(6 * 7, 4 * 5, 6 ^ 4));
}

TEST(CutTest, NoArrangementKeepsTheRandomStartPositions)
{
    for (int arrangement : {0, 4}) {
        CutBoard board({4, 9, 7, 8, 20}, true, arrangement);
        ASSERT_TRUE(board.game.CutPieces());
        // rangeX = max(W + 200, 1024) - 48 - 10, rangeY = max(H + 200, 700) - 58.
        const int rangeX = std::max(board.game.Grid.PictureWidth + 200, 1024) - 58;
        const int rangeY = std::max(board.game.Grid.PictureHeight + 200, 700) - 58;
        for (game::TPuzzle* p : board.pieces()) {
            EXPECT_GE(p->Bounds.left, 0);
            EXPECT_LT(p->Bounds.left, rangeX);
            EXPECT_GE(p->Bounds.top, 0);
            EXPECT_LT(p->Bounds.top, rangeY);
        }
        // The cut repaints even when it places no arrangement.
        EXPECT_GT(board.window.invalidations, 0);
    }
}

TEST(CutTest, MaskFailureOnTheLastPieceLeavesNoPuzzle)
{
    // 7 x 6 is 42 pieces, so the 42nd mask is the last piece's.
    CutBoard board({3, 7, 6, 11, 12});
    FailingMasks masks(42);
    game::GameTestAccess::setMaskDevice(board.game, masks);
    EXPECT_FALSE(board.game.CutPieces());
    ASSERT_EQ(board.window.messages.size(), 1u);
    EXPECT_EQ(board.window.messages[0].text, "Not enough memory! Please try to use Beginner or Novice level.");
    EXPECT_EQ(board.window.messages[0].icon, game::MessageIcon::Error);
    // After the failure, pieces, sheet and both pictures are all released, not only the half-built
    // board.
    EXPECT_EQ(board.game.board().pieces(), nullptr);
    EXPECT_EQ(board.game.PieceSheet, nullptr);
    EXPECT_EQ(board.game.Picture, nullptr);
    EXPECT_EQ(board.game.GhostPicture, nullptr);
    EXPECT_TRUE(board.game.NoPuzzle);
}

TEST(CutTest, SameSeedSameBoard)
{
    auto image = [](std::uint32_t seed) {
        CutBoard board({3, 7, 6, 11, 12});
        board.game.random().seed(seed);
        EXPECT_TRUE(board.game.CutPieces());
        // A copy of the whole back buffer as drawn after the cut.
        return *board.game.BackBuffer;
    };
    auto same = [](const gfx::Bitmap& a, const gfx::Bitmap& b) {
        for (int y = 0; y < a.height(); ++y)
            if (std::memcmp(a.scanLine(y), b.scanLine(y), std::size_t(a.width()) * 4) != 0)
                return false;
        return true;
    };
    gfx::Bitmap first = image(11), again = image(11), other = image(12);
    EXPECT_TRUE(same(first, again));
    // A different seed has to change at least one byte.
    EXPECT_FALSE(same(first, other));
}

// The sheet is made without clearing: whatever its memory held before, here the pixels of a
// sheet painted over just before it, must not reach the new sheet.
TEST(CutTest, SheetOwesNothingToTheMemoryItTakes)
{
    // Cuts once, paints the sheet with junk and frees it, then cuts again with the same seed; the
    // second sheet has to be the same whatever the junk colour was.
    auto sheetAfter = [](const Grid& grid, gfx::Color junk) {
        CutBoard board(grid, true, 0);
        board.game.random().seed(5);
        EXPECT_TRUE(board.game.CutPieces());
        gfx::fillRect(*board.game.PieceSheet, board.game.PieceSheet->rect(), junk);
        // Taken before cleanup and used for both new pictures, so the two runs differ only in the
        // junk colour.
        gfx::Bitmap picture = *board.game.GhostPicture; // trimmed and faded: a picture of its own
        board.game.DestroyPieces();
        board.game.PieceSheet.reset();
        board.game.Picture = std::make_unique<gfx::Bitmap>(picture);
        board.game.GhostPicture = std::make_unique<gfx::Bitmap>(picture);
        board.game.random().seed(5);
        EXPECT_TRUE(board.game.CutPieces());
        return *board.game.PieceSheet;
    };
    // Two grids at different levels and trims.
    for (const Grid& grid : {Grid{4, 4, 3, 11, 12}, Grid{1, 3, 2, 30, 24}}) {
        gfx::Bitmap onWhite = sheetAfter(grid, gfx::rgb(255, 255, 255));
        gfx::Bitmap onColour = sheetAfter(grid, gfx::rgb(0x77, 0x11, 0x99));
        for (int y = 0; y < onWhite.height(); ++y)
            ASSERT_EQ(std::memcmp(onWhite.scanLine(y), onColour.scanLine(y), std::size_t(onWhite.width()) * 3), 0)
                << "level " << grid.level << " row " << y;
    }
}
