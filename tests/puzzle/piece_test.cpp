// Hit test, drawing, shadow and quarter turns of one piece, on hand-made masks and tiles.
#include "PieceFixtures.h"
#include "gfx/Raster.h"
#include "puzzle/MaskDevice.h"
#include "puzzle/PuzzleErrors.h"
#include "puzzle/TPuzzle.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

using gfx::Bitmap;
using gfx::PixelFormat;
using gfx::Rect;
using piece_fixtures::fillPattern;
using piece_fixtures::firstDifference;
using piece_fixtures::maskInside;
using piece_fixtures::samePixels;
using puzzle::TPuzzle;

// The body spans 8..24, so each knob or socket band is 8 pixels deep and the tile is 32 square.
constexpr int kTile = 32; // tile size of the hand-made pieces, knob band 8 deep

// A piece-like outline: the body, a knob on the right that reaches the far edge, a socket hole
// biting into the top of the body, and a ragged left edge so no mask byte is simply full.
Bitmap handMask()
{
    // maskInside treats value 0 as inside, so the mask starts all outside and black patches add
    // area.
    Bitmap m(kTile, kTile, PixelFormat::Mono1);
    gfx::patBlt(m, m.rect(), gfx::Pattern::White);
    gfx::patBlt(m, {8, 8, 24, 24}, gfx::Pattern::Black);
    // The knob runs from x 24 to 32, so it touches the tile's right edge.
    gfx::patBlt(m, {24, 12, 32, 20}, gfx::Pattern::Black);
    // Cuts a white hole {12,8,20,12} into the top of the body.
    gfx::patBlt(m, {12, 8, 20, 12}, gfx::Pattern::White);
    // Row y starts black at column 7 - y%4, so the left edge steps through columns 4..7 from row
    // to row.
    for (int y = 8; y < 24; ++y)
        gfx::patBlt(m, {7 - y % 4, y, 8, y + 1}, gfx::Pattern::Black);
    return m;
}

// (16,9) lies in the hole {12,8,20,12}, and (29,16) lies in the knob {24,12,32,20} right of the
// body's x 24.
constexpr int kHoleX = 16, kHoleY = 9; // in the socket hole
constexpr int kKnobX = 29, kKnobY = 16; // on the knob, outside the body

// A sheet of 3 x 2 tiles, every pixel a colour of its own, and the piece of tile (1, 1).
struct PieceOnSheet {
    // Six 32-pixel tiles; the piece at board (40,30) with Column 1 and Row 1 reads the sheet tile
    // whose corner is (32,32).
    Bitmap sheet{3 * kTile, 2 * kTile, PixelFormat::Bgr24};
    TPuzzle piece{40, 30, kTile, kTile};

    PieceOnSheet()
    {
        fillPattern(sheet);
        piece.Column = 1;
        piece.Row = 1;
        piece.Mask = handMask();
    }
    Rect tile() const { return Rect::fromSize(kTile, kTile, kTile, kTile); }
    // Offset by one tile in each direction because the piece is tile (1,1).
    gfx::Color tilePixel(int x, int y) const { return sheet.value(kTile + x, kTile + y); }
};

// Board size 120 x 100 unless given.
Bitmap filled(PixelFormat format, gfx::Color c, int w = 120, int h = 100)
{
    Bitmap b(w, h, format);
    gfx::fillRect(b, b.rect(), c);
    return b;
}

// Where a tile point lands after `turns` quarter turns counter-clockwise.
std::pair<int, int> turnedPoint(int x, int y, int turns)
{
    // One turn sends (x,y) to (y, 31-x), so the knob point (29,16) becomes (16,2) after one turn.
    for (int i = 0; i < turns; ++i)
        std::tie(x, y) = std::pair{y, kTile - 1 - x};
    return {x, y};
}

// --- hit test ------------------------------------------------------------------------------------

TEST(PieceHitTest, FollowsTheOutlineInEveryOrientation)
{
    // Each orientation starts from a fresh piece, and hitAtTile follows the hole and knob points
    // with turnedPoint.
    for (int turns = 0; turns < 4; ++turns) {
        PieceOnSheet f;
        for (int i = 0; i < turns; ++i)
            f.piece.Rotate(90, f.sheet);
        const Rect& b = f.piece.Bounds;
        auto hitAtTile = [&](int x, int y) {
            auto [tx, ty] = turnedPoint(x, y, turns);
            return f.piece.HitTest(b.left + tx, b.top + ty);
        };
        SCOPED_TRACE("turns " + std::to_string(turns));
        // Bounds.right and Bounds.bottom are exclusive, so points on them are outside, as is one
        // pixel left of Bounds.left.
        EXPECT_FALSE(f.piece.HitTest(b.right, b.top + kTile / 2));
        EXPECT_FALSE(f.piece.HitTest(b.left + kTile / 2, b.bottom));
        EXPECT_FALSE(f.piece.HitTest(b.left - 1, b.top + kTile / 2));
        // handMask's corners are white, and a quarter turn keeps corners at corners, so they miss
        // in every orientation.
        for (auto [x, y] : {std::pair{0, 0}, {kTile - 1, 0}, {0, kTile - 1}, {kTile - 1, kTile - 1}})
            EXPECT_FALSE(f.piece.HitTest(b.left + x, b.top + y)) << "corner " << x << "," << y;
        EXPECT_TRUE(f.piece.HitTest(b.left + kTile / 2, b.top + kTile / 2));
        EXPECT_FALSE(hitAtTile(kHoleX, kHoleY));
        EXPECT_TRUE(hitAtTile(kKnobX, kKnobY));
    }
}

// No Mask is set, so even the body's centre gives false.
TEST(PieceHitTest, PieceWithoutMaskIsNeverHit)
{
    TPuzzle piece(0, 0, kTile, kTile);
    EXPECT_FALSE(piece.HitTest(kTile / 2, kTile / 2));
}

// --- drawing ---------------------------------------------------------------------------------------

const PixelFormat kBoardFormats[] = {PixelFormat::Bgrx32, PixelFormat::Bgr24};

TEST(PieceDrawTest, TileInsideTheOutlineDestinationElsewhere)
{
    const gfx::Color board = gfx::rgb(10, 200, 30);
    for (PixelFormat format : kBoardFormats) {
        PieceOnSheet f;
        Bitmap dest = filled(format, board);
        // Draw takes tile pixels where the mask is inside and keeps the board elsewhere, and the
        // check at the end requires Mask to be left unchanged.
        f.piece.Draw(dest, f.sheet);
        for (int y = 0; y < dest.height(); ++y)
            for (int x = 0; x < dest.width(); ++x) {
                int tx = x - f.piece.Bounds.left, ty = y - f.piece.Bounds.top;
                gfx::Color want = maskInside(f.piece.Mask, tx, ty) ? f.tilePixel(tx, ty) : board;
                ASSERT_EQ(dest.value(x, y), want) << x << "," << y;
            }
        EXPECT_TRUE(samePixels(f.piece.Mask, handMask()));
    }
}

// The masked drawing spelt out as the six block transfers it replaces, on the reference path.
void drawBySixSteps(const TPuzzle& piece, Bitmap& dest, const Bitmap& sheet, Bitmap& scratch)
{
    namespace ref = gfx::reference;
    // Works on a copy so that the two inversions below never touch the piece's own mask.
    Bitmap mask = piece.Mask;
    int l = piece.Bounds.left, t = piece.Bounds.top, w = piece.Bounds.width(), h = piece.Bounds.height();
    // With the inside black, the And clears the piece's pixels on the board and keeps the rest.
    ref::bitBlt(dest, l, t, w, h, mask, 0, 0, gfx::Rop::And);
    gfx::patBlt(mask, mask.rect(), gfx::Pattern::Invert);
    // The scratch holds the tile from (0,0); sheet coordinates come from Column*w and Row*h, e.g.
    // (32,32).
    ref::bitBlt(scratch, 0, 0, w, h, sheet, piece.Column * w, piece.Row * h, gfx::Rop::Copy);
    // With the mask inverted, this keeps the tile inside and clears it outside, leaving bits only
    // where the board was cleared.
    ref::bitBlt(scratch, 0, 0, w, h, mask, 0, 0, gfx::Rop::And);
    gfx::patBlt(mask, mask.rect(), gfx::Pattern::Invert);
    // The Or drops the masked tile into the cleared holes.
    ref::bitBlt(dest, l, t, w, h, scratch, 0, 0, gfx::Rop::Or);
}

TEST(PieceDrawTest, EqualsTheSixStepMaskedDrawing)
{
    // Aligned and odd positions, and pieces hanging over each edge of the board.
    const std::pair<int, int> positions[] = {{40, 30}, {41, 33}, {-5, -7}, {100, 85}, {-31, 50}, {60, 99}};
    for (PixelFormat format : kBoardFormats)
        for (auto [x, y] : positions) {
            PieceOnSheet f;
            f.piece.Bounds = Rect::fromSize(x, y, kTile, kTile);
            Bitmap fused(120, 100, format);
            fillPattern(fused);
            Bitmap literal = fused;
            Bitmap scratch(96, 96, format);
            // Junk in the scratch checks that the fused path does not depend on leftover contents.
            gfx::fillRect(scratch, scratch.rect(), gfx::rgb(1, 2, 3)); // left over from an earlier draw
            f.piece.Draw(fused, f.sheet);
            drawBySixSteps(f.piece, literal, f.sheet, scratch);
            // nullopt means the two boards match at every pixel.
            EXPECT_EQ(firstDifference(fused, literal, fused.rect()), std::nullopt) << "at " << x << "," << y;
        }
}

TEST(PieceDrawTest, ClippedDrawingChangesOnlyTheClipInsideTheBounds)
{
    const Rect clips[] = {
        {0, 0, 40, 30},    // touches the corner, does not meet the bounds
        {80, 0, 120, 100}, // right of the piece
        {0, 0, 120, 100},  // covers the bounds
        {40, 30, 72, 62},  // exactly the bounds
        {45, 35, 60, 50},  // inside
        {30, 20, 50, 200}, // over the left edge
        {60, 40, 61, 41},  // one pixel
    };
    for (PixelFormat format : kBoardFormats)
        for (const Rect& clip : clips) {
            PieceOnSheet f;
            Bitmap before(120, 100, format);
            fillPattern(before);
            Bitmap whole = before;
            f.piece.Draw(whole, f.sheet);
            Bitmap clipped = before;
            f.piece.DrawClipped(clipped, clip, f.sheet);
            // For clip {30,20,50,200} and bounds {40,30,72,62}, only {40,30,50,62} may change.
            Rect changed = gfx::intersected(clip, f.piece.Bounds);
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 120; ++x) {
                    const Bitmap& want = changed.contains(x, y) ? whole : before;
                    ASSERT_EQ(clipped.value(x, y), want.value(x, y))
                        << x << "," << y << " clip " << clip.left << "," << clip.top;
                }
        }
}

TEST(PieceDrawTest, ShadowThenPieceLeavesABlackRimTwoPixelsRightAndDown)
{
    const gfx::Color board = gfx::rgb(200, 210, 220);
    for (PixelFormat format : kBoardFormats) {
        PieceOnSheet f;
        Bitmap dest = filled(format, board);
        f.piece.DrawShadow(dest);
        f.piece.Draw(dest, f.sheet);
        for (int y = 0; y < dest.height(); ++y)
            for (int x = 0; x < dest.width(); ++x) {
                int tx = x - f.piece.Bounds.left, ty = y - f.piece.Bounds.top;
                // The piece covers its own shadow, so black shows only where the mask shifted by 2
                // right and down is inside and the unshifted mask is not.
                gfx::Color want = maskInside(f.piece.Mask, tx, ty)         ? f.tilePixel(tx, ty)
                                : maskInside(f.piece.Mask, tx - 2, ty - 2) ? gfx::kBlack
                                                                           : board;
                ASSERT_EQ(dest.value(x, y), want) << x << "," << y;
            }
    }
}

// --- quarter turns ---------------------------------------------------------------------------------

struct TurnRule {
    // Only 90 and 270 are listed, the two angles that Rotate acts on.
    int angle;
    // The old tile point whose pixel the turn brings to (x, y).
    std::function<std::pair<int, int>(int, int)> source;
};

const TurnRule kTurnRules[] = {
    {90, [](int x, int y) { return std::pair{kTile - 1 - y, x}; }},
    {270, [](int x, int y) { return std::pair{y, kTile - 1 - x}; }},
};

TEST(PieceRotateTest, MovesEveryTilePixelAndMaskBitByTheQuarterTurnRule)
{
    for (const TurnRule& rule : kTurnRules) {
        PieceOnSheet f;
        Bitmap oldSheet = f.sheet;
        Bitmap oldMask = f.piece.Mask;
        f.piece.Rotate(rule.angle, f.sheet);
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x) {
                auto [ox, oy] = rule.source(x, y);
                ASSERT_EQ(f.tilePixel(x, y), oldSheet.value(kTile + ox, kTile + oy))
                    << rule.angle << ": " << x << "," << y;
                ASSERT_EQ(f.piece.Mask.value(x, y), oldMask.value(ox, oy)) << rule.angle << ": " << x << "," << y;
            }
        // A turn changes pixels only; the piece keeps its board place and size.
        EXPECT_EQ(f.piece.Bounds, Rect::fromSize(40, 30, kTile, kTile));
    }
}

TEST(PieceRotateTest, RedTopRowTurnsToTheLeftOrRightColumn)
{
    const gfx::Color red = gfx::rgb(255, 0, 0);
    // After 90 the new (0,y) comes from the old (31-y,0) on row 0, so column 0 turns red; after
    // 270 column 31 turns red.
    for (auto [angle, redColumn] : {std::pair{90, 0}, {270, kTile - 1}}) {
        PieceOnSheet f;
        gfx::fillRect(f.sheet, f.tile(), gfx::kWhite);
        gfx::fillRect(f.sheet, Rect::fromSize(kTile, kTile, kTile, 1), red);
        f.piece.Rotate(angle, f.sheet);
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x)
                ASSERT_EQ(f.tilePixel(x, y), x == redColumn ? red : gfx::kWhite) << angle << ": " << x << "," << y;
    }
}

// The turn must stay inside tile (1,1); any pixel changed outside it belongs to a neighbour.
TEST(PieceRotateTest, OtherTilesOfTheSheetStayAsTheyWere)
{
    for (const TurnRule& rule : kTurnRules) {
        PieceOnSheet f;
        Bitmap before = f.sheet;
        f.piece.Rotate(rule.angle, f.sheet);
        Rect tile = f.tile();
        for (int y = 0; y < f.sheet.height(); ++y)
            for (int x = 0; x < f.sheet.width(); ++x)
                if (!tile.contains(x, y)) {
                    ASSERT_EQ(f.sheet.value(x, y), before.value(x, y)) << x << "," << y;
                }
    }
}

TEST(PieceRotateTest, TurnsCountCounterClockwiseQuartersModuloFour)
{
    struct Case {
        int start, angle, turns;
    };
    // 90 adds one and 270 adds three, both mod 4: 3 plus 90 gives 0, and 3 plus 270 gives 2.
    const Case cases[] = {{0, 90, 1}, {2, 90, 3}, {3, 90, 0}, {0, 270, 3}, {1, 270, 0}, {3, 270, 2}};
    for (const Case& c : cases) {
        PieceOnSheet f;
        f.piece.Turns = std::uint8_t(c.start);
        f.piece.Rotate(c.angle, f.sheet);
        EXPECT_EQ(f.piece.Turns, c.turns) << c.start << " + " << c.angle;
    }
}

TEST(PieceRotateTest, AnglesOtherThanAQuarterTurnChangeNothing)
{
    // -90 and 360 count as no turn, just as 45 does.
    for (int angle : {0, 180, -90, 360, 45}) {
        PieceOnSheet f;
        Bitmap sheet = f.sheet;
        f.piece.Rotate(angle, f.sheet);
        EXPECT_EQ(f.piece.Turns, 0) << angle;
        EXPECT_TRUE(samePixels(f.sheet, sheet)) << angle;
        EXPECT_TRUE(samePixels(f.piece.Mask, handMask())) << angle;
    }
}

TEST(PieceRotateTest, TurnsThatAddUpToNothingRestoreTileMaskAndTurns)
{
    const std::vector<int> sequences[] = {{90, 90, 90, 90}, {270, 270, 270, 270}, {90, 270}, {270, 90}};
    for (const auto& angles : sequences) {
        PieceOnSheet f;
        // Starting at 2 shows that Turns wraps back to its start rather than being reset.
        f.piece.Turns = 2;
        Bitmap sheet = f.sheet;
        for (int angle : angles)
            f.piece.Rotate(angle, f.sheet);
        EXPECT_TRUE(samePixels(f.sheet, sheet));
        EXPECT_TRUE(samePixels(f.piece.Mask, handMask()));
        EXPECT_EQ(f.piece.Turns, 2);
    }
}

// The cut's half turn: the whole sheet, the mask and Turns as after two turns by 90, from every
// starting count.
TEST(PieceRotateTest, HalfTurnEqualsTwoTurnsByNinety)
{
    for (int start = 0; start < 4; ++start) {
        PieceOnSheet once, twice;
        once.piece.Turns = twice.piece.Turns = std::uint8_t(start);
        // halfTurn must match two Rotate(90) calls on the sheet, the mask and Turns.
        once.piece.halfTurn(once.sheet);
        twice.piece.Rotate(90, twice.sheet);
        twice.piece.Rotate(90, twice.sheet);
        EXPECT_TRUE(samePixels(once.sheet, twice.sheet)) << start;
        EXPECT_TRUE(samePixels(once.piece.Mask, twice.piece.Mask)) << start;
        EXPECT_EQ(once.piece.Turns, twice.piece.Turns) << start;
    }
}

// --- a mask that cannot be made ----------------------------------------------------------------

class NoMemoryDevice : public puzzle::MaskDevice {
public:
    // Each mask request fails, so BuildShape can be checked on its error path.
    gfx::Bitmap createMask(int, int) override { throw puzzle::OutOfMemoryError(); }
};

TEST(PieceBuildShapeTest, MaskThatCannotBeMadeLeavesNoMaskAndTheSheetUntouched)
{
    PieceOnSheet f; // holds an earlier mask, which the build drops first
    Bitmap sheet = f.sheet;
    NoMemoryDevice device;
    try {
        // Body {8,8,24,24}, level 1, trims of 8; the call must throw before it changes the sheet.
        f.piece.BuildShape({8, 8, kTile - 8, kTile - 8}, f.sheet, 1, 8, 8, device);
        FAIL() << "no error";
    } catch (const puzzle::OutOfMemoryError& e) {
        // The error's message must pass through BuildShape unchanged.
        EXPECT_STREQ(e.what(), "Not enough memory!");
    }
    EXPECT_FALSE(f.piece.hasMask());
    EXPECT_TRUE(samePixels(f.sheet, sheet));
}

} // namespace
