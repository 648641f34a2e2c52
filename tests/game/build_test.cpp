/*
 * Tests how Game turns a picture file into a puzzle. SetLevel picks cell and knob sizes,
 * ComputeGrid and PieceGrid::compute fit columns, rows and last-column and last-row trims to a
 * picture size, and NewGame loads a BMP or JPEG chosen by the path's last dot, fits ScalePercent
 * to the board, resamples and cuts the picture, hands the thumbnail its picture and starts the
 * tune. Each failure must leave no puzzle, at most one message and a repainted board, which
 * BuildGame::expectNoPuzzle checks on the RecordingWindow. The last cases throw during the cut and
 * watch the thumbnail while one picture replaces another.
 */
#include "game/Game.h"
#include "game/PieceGrid.h"
#include "gfx/BmpCodec.h"
#include "gfx/JpegEncoder.h"
#include "gfx/Raster.h"
#include "puzzle/MaskDevice.h"
#include "support/ErrorMessages.h"
#include "support/GameTestAccess.h"
#include "support/PackageBuilder.h"
#include "support/RecordingWindow.h"
#include "support/ScratchFolder.h"
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <algorithm>
#include <tuple>

using game::PieceGrid;
using testing_support::PackageBuilder;
using testing_support::RecordingWindow;
using testing_support::ScratchFolder;

namespace {

// Compared word for word with the window's messages.
const std::string kTooSmall = "Cannot create puzzle because the image is too small.";

// window is declared before game, so it is built first and can be passed to game's constructor.
struct BuildGame {
    RecordingWindow window;
    game::Game game;
    ScratchFolder folder;

    explicit BuildGame(int boardWidth = 1024, int boardHeight = 700, int level = 1)
        : window(boardWidth, boardHeight)
        , game(window)
    {
        game.SetLevel(level);
        game.CreateBuffers(boardWidth, boardHeight);
    }
    std::vector<std::string> messages() const { return testing_support::errorMessages(window); }
    // Nothing of a puzzle is left and the board was repainted.
    void expectNoPuzzle() const
    {
        EXPECT_FALSE(game.Picture);
        EXPECT_FALSE(game.GhostPicture);
        EXPECT_FALSE(game.PieceSheet);
        EXPECT_FALSE(game.board().pieces());
        EXPECT_TRUE(game.NoPuzzle);
        // The board was invalidated at least once, the busy cursor was popped as often as it was
        // pushed, and the last thumbnail picture handed to the window was null.
        EXPECT_GT(window.invalidations, 0);
        EXPECT_EQ(window.busyCursorDepth, 0);
        ASSERT_FALSE(window.thumbnailPictures.empty());
        EXPECT_EQ(window.thumbnailPictures.back(), nullptr) << "the thumbnail shows white";
    }
};

// A solid-colour picture of the given size.
gfx::Bitmap picture(int width, int height, gfx::Color color = gfx::rgb(90, 140, 200))
{
    gfx::Bitmap b(width, height, gfx::PixelFormat::Bgr24);
    gfx::fillRect(b, b.rect(), color);
    return b;
}

} // namespace

TEST(SetLevelTest, MapsEveryCodeToALevelAndItsSizes)
{
    // Codes 1 to 4 and 11 to 14 give levels 1 to 4; every other code, including std::int8_t(200),
    // which is -56, falls back to level 3.
    const std::pair<int, int> codes[] = {
        {1, 1}, {2, 2}, {3, 3}, {4, 4}, {11, 1}, {12, 2}, {13, 3}, {14, 4},
        {0, 3}, {-1, 3}, {-128, 3}, {5, 3}, {10, 3}, {15, 3}, {127, 3}, {std::int8_t(200), 3}, {21, 3},
    };
    // Cell and knob sizes per level; the step between pieces used below is their difference, 96 -
    // 16 = 80 at level 1.
    const int cell[] = {96, 80, 64, 48}, knob[] = {16, 14, 10, 8};
    RecordingWindow window;
    game::Game g(window);
    for (auto [code, level] : codes) {
        g.SetLevel(code);
        EXPECT_EQ(g.Level, level) << "code " << code;
        EXPECT_EQ(g.Grid.CellSize, cell[level - 1]) << "code " << code;
        EXPECT_EQ(g.Grid.KnobSize, knob[level - 1]) << "code " << code;
    }
}

TEST(ComputeGridTest, GivesTheGridOfEveryKindOfSizeAtEveryLevel)
{
    struct Case {
        int level, width, height, columns, rows, columnTrim, rowTrim, newWidth, newHeight;
    };
    // Example at level 3, cell 64, knob 10, step 54: 640 x 480 gives 12 columns and 9 rows, and
    // the new size is 12 x 54 - 11 = 637 by 9 x 54 - 12 = 474.
    const Case cases[] = {
        {1, 640, 480, 8, 6, 16, 16, 640, 480},
        {1, 800, 600, 10, 8, 16, 40, 800, 600},
        {2, 640, 480, 10, 8, 20, 48, 640, 480},
        {3, 640, 480, 12, 9, 11, 12, 637, 474},
        {4, 800, 600, 20, 15, 8, 8, 800, 600},
        // Worked by hand through the steps at every level: sizes whose first trims fall in
        // [L, U + 1] (the width, the height or both shrink to U + 2 - trim), whose trims are at
        // most a knob (one pixel more off the height than the width), odd sizes, and sizes
        // whose trims change nothing.
        {1, 449, 370, 6, 5, 38, 38, 442, 362},
        {1, 690, 318, 9, 4, 38, 18, 682, 302},
        {1, 551, 368, 7, 5, 17, 38, 543, 362},
        {1, 1299, 727, 16, 9, 16, 16, 1299, 727},
        {1, 1028, 478, 13, 6, 17, 18, 1023, 462},
        {2, 899, 763, 14, 12, 31, 31, 893, 761},
        {2, 1158, 384, 18, 6, 31, 16, 1157, 380},
        {2, 923, 894, 14, 14, 15, 31, 909, 893},
        {2, 776, 336, 12, 5, 16, 14, 776, 336},
        {2, 585, 786, 9, 12, 15, 16, 579, 776},
        {3, 789, 627, 15, 12, 26, 26, 784, 622},
        {3, 302, 260, 6, 5, 26, 12, 298, 258},
        {3, 1293, 677, 24, 13, 11, 26, 1285, 676},
        {3, 599, 652, 11, 12, 10, 10, 599, 652},
        {3, 639, 587, 12, 11, 11, 12, 637, 582},
        {4, 1141, 503, 29, 13, 20, 20, 1140, 500},
        {4, 426, 513, 11, 13, 20, 10, 420, 510},
        {4, 994, 621, 25, 16, 9, 20, 991, 620},
        {4, 948, 532, 24, 14, 12, 28, 948, 532},
        {4, 433, 274, 11, 7, 9, 10, 431, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.width << " x " << c.height);
        RecordingWindow window;
        game::Game g(window);
        g.SetLevel(c.level);
        g.Grid.PictureWidth = c.width;
        g.Grid.PictureHeight = c.height;
        // ASSERT ends the case at once if no grid comes out, since the fields checked below would
        // mean nothing.
        ASSERT_TRUE(g.ComputeGrid());
        EXPECT_EQ(g.Grid.Columns, c.columns);
        EXPECT_EQ(g.Grid.Rows, c.rows);
        EXPECT_EQ(g.Grid.LastColumnTrim, c.columnTrim);
        EXPECT_EQ(g.Grid.LastRowTrim, c.rowTrim);
        EXPECT_EQ(g.Grid.PictureWidth, c.newWidth);
        EXPECT_EQ(g.Grid.PictureHeight, c.newHeight);
        EXPECT_TRUE(window.messages.empty());
        // A second pass over its own result changes nothing: CreatePuzzle relies on it.
        ASSERT_TRUE(g.ComputeGrid());
        EXPECT_EQ(g.Grid.PictureWidth, c.newWidth);
        EXPECT_EQ(g.Grid.LastColumnTrim, c.columnTrim);
    }
}

TEST(ComputeGridTest, SmallestPictureOfTwoColumnsAndTwoRows)
{
    // The smallest width and height giving two columns and two rows at each level; each height is
    // 2 below its width.
    const int widths[] = {103, 84, 71, 53}, heights[] = {101, 82, 69, 51};
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const PieceGrid::Sizes sizes = PieceGrid::sizesOf(level);
        const int w = widths[level - 1], h = heights[level - 1];
        EXPECT_TRUE(PieceGrid::compute(sizes, w, h).fits());
        EXPECT_EQ(PieceGrid::compute(sizes, w, 400).Columns, 2);
        EXPECT_EQ(PieceGrid::compute(sizes, w - 1, 400).Columns, 1);
        EXPECT_EQ(PieceGrid::compute(sizes, 400, h).Rows, 2);
        EXPECT_EQ(PieceGrid::compute(sizes, 400, h - 1).Rows, 1);
        // One pixel less in either direction leaves a single column or row and fits() turns false,
        // so two of each is the least that fits.
        EXPECT_FALSE(PieceGrid::compute(sizes, w - 1, h).fits());
        EXPECT_FALSE(PieceGrid::compute(sizes, w, h - 1).fits());
    }
}

TEST(ComputeGridTest, KeepsEveryTrimWithinAKnobAndAStep)
{
    // The cut relies on K <= trim < step for whatever size fits.
    for (int level = 1; level <= 4; ++level) {
        const PieceGrid::Sizes z = PieceGrid::sizesOf(level);
        // Square sizes from 40 to 699 test columns and rows together; sizes that do not fit are
        // skipped.
        for (int w = 40; w < 700; ++w) {
            const PieceGrid g = PieceGrid::compute(z, w, w);
            if (!g.fits())
                continue;
            const int step = z.cellSize - z.knobSize;
            // ASSERT stops at the first broken size, so the output names it.
            ASSERT_GE(g.LastColumnTrim, z.knobSize) << "level " << level << ", width " << w;
            ASSERT_LT(g.LastColumnTrim, step) << "level " << level << ", width " << w;
            ASSERT_GE(g.LastRowTrim, z.knobSize) << "level " << level << ", height " << w;
            ASSERT_LT(g.LastRowTrim, step) << "level " << level << ", height " << w;
            // The cut's span, Columns x step less the trim, never exceeds the picture: for 640 at
            // level 1 it is 8 x 80 - 16 = 624.
            ASSERT_LE(g.Columns * step - g.LastColumnTrim, g.PictureWidth) << "level " << level << ", width " << w;
            ASSERT_LE(g.Rows * step - g.LastRowTrim, g.PictureHeight) << "level " << level << ", height " << w;
        }
    }
}

TEST(ComputeGridTest, TooSmallPictureFreesThePicturesAndSaysSo)
{
    BuildGame b(800, 600, 1);
    // 102 is one pixel below level 1's smallest two-column width of 103.
    b.game.Picture = std::make_unique<gfx::Bitmap>(picture(102, 300));
    b.game.GhostPicture = std::make_unique<gfx::Bitmap>(picture(102, 300));
    b.game.PicturePath = "/pictures/kept.jpg";
    b.game.NoPuzzle = false;
    b.game.Grid.PictureWidth = 102;
    b.game.Grid.PictureHeight = 300;
    EXPECT_FALSE(b.game.ComputeGrid());
    EXPECT_EQ(b.messages(), std::vector<std::string>{kTooSmall});
    b.expectNoPuzzle();
    // Unlike a failed load, a grid that does not fit keeps the picture's path.
    EXPECT_EQ(b.game.PicturePath, "/pictures/kept.jpg");
}

TEST(NewGameTest, WithoutAPathFailsAsTooSmall)
{
    // A fresh run: nothing was ever loaded, so the grid of 0 x 0 fails.
    BuildGame fresh;
    // std::nullopt asks for a build without loading a new picture.
    EXPECT_FALSE(fresh.game.NewGame(std::nullopt));
    EXPECT_EQ(fresh.messages(), std::vector<std::string>{kTooSmall});
    fresh.expectNoPuzzle();

    // A later load failed but the last picture's size would still give a grid: the build must
    // still fail, not report success with nothing on the board and start the tune.
    BuildGame later;
    later.window.tuneFileName = "/tmp/tovanta.mid";
    later.game.Grid.PictureWidth = 640;
    later.game.Grid.PictureHeight = 480;
    EXPECT_FALSE(later.game.NewGame(std::nullopt));
    EXPECT_EQ(later.messages(), std::vector<std::string>{kTooSmall});
    later.expectNoPuzzle();
    // With no build the tune never starts.
    EXPECT_EQ(later.window.tunePlays, 0);
}

TEST(NewGameTest, PictureThatCannotBeLoadedNamesItsPath)
{
    BuildGame b;
    const auto bmpBytes = PackageBuilder::bmpPicture(300, 200);
    ::mkdir(b.folder.file("album.bmp").c_str(), 0700);
    // A folder is named album.bmp so that the second path's last dot lies in a folder name; each
    // path fails to load, through the decoder its last dot picks, a damaged file, or no file at
    // all.
    const std::string cases[] = {
        b.folder.write("picture.png", bmpBytes),           // not ".BMP": the JPEG decoder refuses it
        b.folder.write("album.bmp/picture", bmpBytes),     // the last dot is in the folder's name
        b.folder.write("picture.bmp.jpg", bmpBytes),
        b.folder.write("damaged.bmp", std::string("BM not really")),
        b.folder.file("missing.jpg"),
        "no-dot-anywhere",
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        b.window.messages.clear();
        // An earlier path and picture are set each round, so the test sees the failure clear them
        // both.
        b.game.PicturePath = "/earlier.jpg";
        b.game.Picture = std::make_unique<gfx::Bitmap>(picture(300, 200));
        EXPECT_FALSE(b.game.NewGame(path));
        EXPECT_EQ(b.messages(), std::vector<std::string>{"Unable to open " + path + "."});
        b.expectNoPuzzle();
        // A failed load forgets the path.
        EXPECT_FALSE(b.game.PicturePath);
        EXPECT_EQ(b.window.tunePlays, 0);
    }
}

TEST(NewGameTest, LastDotDecidesBetweenBmpAndJpeg)
{
    // Pictures too small to cut: a load that worked ends in the grid's message, not the load's.
    BuildGame b;
    ::mkdir(b.folder.file("my.pictures").c_str(), 0700);
    // 60 x 60 is too small to cut at level 1, so the grid's message shows the load worked; a wrong
    // decoder would give the load's message instead.
    const auto bmp = PackageBuilder::bmpPicture(60, 60);
    const auto jpeg = PackageBuilder::jpegPicture(60, 60);
    // Suffix matching ignores case and looks only at the last dot in the whole path; everything
    // but .bmp, including .gif, a bare dot and no suffix, goes to the JPEG decoder.
    const std::string cases[] = {
        b.folder.write("picture.Bmp", bmp),
        b.folder.write("picture.BMP", bmp),
        b.folder.write("my.pictures/picture.bmp", bmp),
        b.folder.write("picture.jpg", jpeg),
        b.folder.write("picture.jpeg", jpeg),
        b.folder.write("picture.gif", jpeg),
        b.folder.write("picture.", jpeg),
        b.folder.write("my.pictures/picture", jpeg),
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        b.window.messages.clear();
        EXPECT_FALSE(b.game.NewGame(path));
        EXPECT_EQ(b.messages(), std::vector<std::string>{kTooSmall});
        EXPECT_EQ(b.game.PicturePath, path) << "kept for the next New game";
        b.expectNoPuzzle();
    }
}

TEST(NewGameTest, ScaleIsFittedToTheBoard)
{
    // Worked example: a 1070 x 534 picture at 20 % is 214 wide, too wide for a 200 board, so 15 %
    // gives 160 x 80; a 186-wide board holds a 160-wide picture but a 185-wide one does not, so
    // the fit keeps at least 26 pixels of width free.
    struct Case {
        const char* what;
        int boardWidth, boardHeight, pictureWidth, pictureHeight, scale;
        int fittedScale, fittedWidth, fittedHeight;
    };
    // Each picture ends too small to cut, so the fitting is all there is to see.
    const Case cases[] = {
        {"150 % that fits stays", 1024, 700, 60, 60, 150, 150, 90, 90},
        {"the largest value that fits", 200, 150, 200, 100, 100, 80, 160, 80},
        {"just below the margin", 186, 150, 200, 100, 100, 80, 160, 80},
        {"one pixel too wide for 80 %", 185, 150, 200, 120, 100, 70, 140, 84},
        {"125 % below a scale that is too large", 1024, 700, 64, 48, 5000, 125, 80, 60},
        {"15 % below 20", 200, 150, 1070, 534, 100, 15, 160, 80},
        {"10 %", 200, 150, 1600, 800, 100, 10, 160, 80},
        {"5 %", 60, 60, 400, 400, 100, 5, 20, 20},
        {"single percents below 5", 60, 60, 1000, 1000, 100, 3, 30, 30},
        {"a package scale below 20 that does not fit goes lower still", 60, 60, 400, 400, 10, 5, 20, 20},
        {"nothing fits even at 1 %: it ends there", 60, 60, 4000, 40, 100, 1, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildGame b(c.boardWidth, c.boardHeight, 1);
        b.game.ScalePercent = c.scale;
        const std::string path = b.folder.write("p.bmp", PackageBuilder::bmpPicture(c.pictureWidth, c.pictureHeight));
        EXPECT_FALSE(b.game.NewGame(path));
        EXPECT_EQ(b.messages(), std::vector<std::string>{kTooSmall});
        // The fitted scale is written back to ScalePercent.
        EXPECT_EQ(b.game.ScalePercent, c.fittedScale);
        EXPECT_EQ(b.game.Grid.PictureWidth, c.fittedWidth);
        EXPECT_EQ(b.game.Grid.PictureHeight, c.fittedHeight);
    }
}

// The builds below cut the picture for real.

TEST(NewGameTest, BuildsThePuzzleHandsTheThumbnailItsPictureAndStartsTheTune)
{
    // Runs once with a working and once with a failing music device; the build succeeds either
    // way.
    for (bool deviceFails : {false, true}) {
        SCOPED_TRACE(deviceFails ? "the music device fails" : "the music device works");
        BuildGame b(1024, 700, 3);
        b.window.tuneFileName = "/tmp/tovanta.mid";
        b.window.tuneFails = deviceFails;
        const std::string path = b.folder.write("p.jpg", PackageBuilder::jpegPicture(640, 480));
        ASSERT_TRUE(b.game.NewGame(path));
        EXPECT_TRUE(b.window.messages.empty());
        EXPECT_FALSE(b.game.NoPuzzle);
        EXPECT_EQ(b.game.PicturePath, path);
        // Level 3 on 640 x 480 gives 12 x 9 = 108 pieces over 637 x 474.
        EXPECT_EQ(b.game.Grid.Columns, 12);
        EXPECT_EQ(b.game.Grid.Rows, 9);
        EXPECT_EQ(b.game.Grid.PictureWidth, 637);
        EXPECT_EQ(b.game.Grid.PictureHeight, 474);
        ASSERT_TRUE(b.game.board().pieces());
        EXPECT_EQ(b.game.board().pieces()->size(), 12u * 9u);
        ASSERT_FALSE(b.window.thumbnailPictures.empty());
        // The thumbnail shows the game's own picture.
        EXPECT_EQ(b.window.thumbnailPictures.back(), b.game.Picture.get());
        EXPECT_NE(b.game.Picture.get(), nullptr);
        EXPECT_EQ(b.window.busyCursorDepth, 0);
        // A failing device starts no tune and adds no message.
        EXPECT_EQ(b.window.tunePlays, deviceFails ? 0 : 1);
    }
}

TEST(NewGameTest, ResamplingShrinksThePictureRatherThanCroppingIt)
{
    // 640 x 480 at level 3 becomes 637 x 474. Each pixel tells its column and row in multiples
    // of 3, which the cut's fading (v / 3 + 85) keeps readable in the guide picture.
    BuildGame b(1024, 700, 3);
    // Red and green hold x as x % 85 and x / 85, and blue holds y % 85, each times 3 so the fade's
    // division by 3 gives it back exactly.
    gfx::Bitmap p(640, 480, gfx::PixelFormat::Bgr24);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            p.setValue(x, y, gfx::rgb(x % 85 * 3, x / 85 * 3, y % 85 * 3));
    const std::string path = b.folder.file("coded.bmp");
    gfx::writeBmpFile(p, path);
    ASSERT_TRUE(b.game.NewGame(path));

    // The faded guide is the whole resampled picture here: 12 x 54 - 11 and 9 x 54 - 12.
    const gfx::Bitmap& ghost = *b.game.GhostPicture;
    ASSERT_EQ(ghost.width(), 637);
    ASSERT_EQ(ghost.height(), 474);
    for (int x = 0; x < 637; ++x) {
        const gfx::Color c = ghost.colorAt(x, 0);
        // Example, x = 200: red 30 x 3 = 90 and green 2 x 3 = 6 fade to 115 and 87, and 115 - 85 +
        // 85 x (87 - 85) = 200.
        ASSERT_EQ(gfx::redOf(c) - 85 + 85 * (gfx::greenOf(c) - 85), gfx::stretchSourceIndex(x, 640, 637)) << x;
    }
    // Blue holds only y % 85, so rows are compared modulo 85.
    for (int y = 0; y < 474; ++y)
        ASSERT_EQ(gfx::blueOf(ghost.colorAt(0, y)) - 85, gfx::stretchSourceIndex(y, 480, 474) % 85) << y;
    EXPECT_GT(gfx::stretchSourceIndex(636, 640, 637), 636) << "a crop would end at column 636";
}

// A JPEG that the fit shrinks to half or less is decoded smaller in the DCT: the puzzle is the one
// the same picture gives as a BMP, decoded whole, and shows the same picture.
TEST(NewGameTest, JpegShrunkInTheDecoderGivesThePuzzleOfTheWholePicture)
{
    // A smooth gradient keeps JPEG's loss small.
    gfx::Bitmap smooth(2000, 1500, gfx::PixelFormat::Bgr24);
    for (int y = 0; y < smooth.height(); ++y)
        for (int x = 0; x < smooth.width(); ++x)
            smooth.setValue(x, y, gfx::rgb(x / 8, y / 6, 255 - (x + y) / 14));
    auto build = [](BuildGame& b, const std::string& name, const std::vector<std::uint8_t>& file) {
        // The same seed for both builds keeps any random choices in them equal.
        b.game.random().seed(3);
        EXPECT_TRUE(b.game.NewGame(b.folder.write(name, file)));
    };
    BuildGame fromJpeg, fromBmp;
    build(fromJpeg, "p.jpg", gfx::encodeJpeg(smooth, 95));
    build(fromBmp, "p.bmp", gfx::encodeBmp(smooth));
    const game::Game &j = fromJpeg.game, &m = fromBmp.game;
    EXPECT_EQ(j.ScalePercent, 40); // 800 x 600 on a 1024 x 700 board: decoded at half size
    auto fit = [](const game::Game& g) {
        return std::tuple(g.ScalePercent, g.Grid.Columns, g.Grid.Rows, g.Grid.LastColumnTrim, g.Grid.LastRowTrim,
                          g.Grid.PictureWidth, g.Grid.PictureHeight);
    };
    // Both builds must end at the same scale, grid, trims and size.
    EXPECT_EQ(fit(j), fit(m));
    ASSERT_EQ(j.Picture->width(), m.Picture->width());
    ASSERT_EQ(j.Picture->height(), m.Picture->height());
    int worst = 0;
    for (int y = 0; y < j.Picture->height(); ++y)
        for (int x = 0; x < j.Picture->width(); ++x) {
            const gfx::Color a = j.Picture->colorAt(x, y), c = m.Picture->colorAt(x, y);
            worst = std::max({worst, std::abs(gfx::redOf(a) - gfx::redOf(c)), std::abs(gfx::greenOf(a) - gfx::greenOf(c)),
                              std::abs(gfx::blueOf(a) - gfx::blueOf(c))});
        }
    EXPECT_LE(worst, 8) << "the thumbnails differ by more than JPEG's loss";
}

TEST(NewGameTest, JpegOverThePixelLimitIsBuiltScaledDown)
{
    // 10240 x 10240 is over the decoder's 100 million pixels, so it cannot be decoded whole; it is
    // fitted to the board from its own size, at 5 %, as any large picture is, and decoded small.
    BuildGame b(1024, 700, 1);
    gfx::Bitmap tile(64, 64, gfx::PixelFormat::Bgr24);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            tile.setValue(x, y, gfx::rgb(x * 4, y * 4, 128));
    // The JPEG is made from a 64 x 64 tile, at quality 50 and 10240 x 10240.
    const std::string path = b.folder.write("large.jpg", gfx::encodeJpegTiled(tile, 10240, 10240, {.quality = 50}));
    ASSERT_TRUE(b.game.NewGame(path));
    EXPECT_TRUE(b.window.messages.empty());
    // 5 % of 10240 is 512 on each side.
    EXPECT_EQ(b.game.ScalePercent, 5);
    // The grid a 512 x 512 picture gives at level 1 is what the build must end with.
    const PieceGrid grid = PieceGrid::compute(PieceGrid::sizesOf(1), 512, 512);
    EXPECT_EQ(b.game.Grid.PictureWidth, grid.PictureWidth);
    EXPECT_EQ(b.game.Grid.PictureHeight, grid.PictureHeight);
    EXPECT_FALSE(b.game.NoPuzzle);
}

TEST(NewGameTest, ThumbnailLetsGoOfTheOldPictureBeforeItIsReleased)
{
    // Records the last thumbnail picture and, at every progress call during the cut, whether a
    // thumbnail picture was still held.
    struct WatchingWindow : RecordingWindow {
        game::Game* game = nullptr;
        bool heldFreedPicture = false;
        const gfx::Bitmap* shown = nullptr;
        void setThumbnailPicture(const gfx::Bitmap* p) override
        {
            RecordingWindow::setThumbnailPicture(p);
            shown = p;
        }
        void showProgress() override
        {
            // The cut lets events through here: a thumbnail paint must not find a stale picture.
            RecordingWindow::showProgress();
            // Once set, the flag stays true for the rest of the test.
            heldFreedPicture = heldFreedPicture || shown != nullptr;
        }
    };
    WatchingWindow window;
    game::Game g(window);
    window.game = &g;
    g.SetLevel(2);
    g.CreateBuffers(1024, 700);
    ScratchFolder folder;
    const std::string path = folder.write("p.jpg", PackageBuilder::jpegPicture(400, 300));
    ASSERT_TRUE(g.NewGame(path));
    // The second build replaces the first picture, so a thumbnail still pointing at it during the
    // cut would set the flag.
    ASSERT_TRUE(g.NewGame(path)) << "a second game over the first";
    EXPECT_FALSE(window.heldFreedPicture);
    // After the build the thumbnail shows the new picture.
    EXPECT_EQ(window.shown, g.Picture.get());
}

TEST(NewGameTest, CutThatBreaksOffLeavesNoHalfPuzzle)
{
    struct BrokenDevice : puzzle::MaskDevice {
        // left counts down on each mask: calls one to five leave 4 down to 0 and pass, and the
        // sixth makes it -1 and throws.
        int left = 5;
        gfx::Bitmap createMask(int w, int h) override
        {
            if (--left < 0)
                throw std::logic_error("the mask device broke");
            return puzzle::MaskDevice::createMask(w, h);
        }
    };
    BuildGame b(1024, 700, 2);
    BrokenDevice device;
    game::GameTestAccess::setMaskDevice(b.game, device);
    const std::string path = b.folder.write("p.jpg", PackageBuilder::jpegPicture(400, 300));
    // The logic_error leaves NewGame as it was thrown, so the caller sees it.
    EXPECT_THROW(b.game.NewGame(path), std::logic_error);
    EXPECT_TRUE(b.window.messages.empty()) << "the window's error report shows it";
    b.expectNoPuzzle();
}
