// The picture decoded ahead of the first build, on a thread of its own, while the window is set
// up: the build shows exactly what it would have shown without it, whatever the guess of the
// board was, and a prefetch that has nothing to offer changes nothing either.
#include "game/Game.h"
#include "game/PicturePrefetch.h"
#include "gfx/JpegDecoder.h"
#include "support/BitmapCompare.h"
#include "support/ErrorMessages.h"
#include "support/GameTestAccess.h"
#include "support/PackageBuilder.h"
#include "support/RecordingWindow.h"
#include "support/ScratchFolder.h"
#include <gtest/gtest.h>
#include <memory>

using testing_support::firstDifference;
using testing_support::PackageBuilder;
using testing_support::RecordingWindow;
using testing_support::ScratchFolder;

namespace {

// Checks that a PicturePrefetch, which decodes the package's picture on a thread of its own from a
// guessed board size, leaves the first build of a game exactly as it would be without one. The
// first test shows each package once without a prefetch and once per guessed board, then compares
// the picture, the ghost picture and the error messages. The second test calls take() directly: it
// hands back a bitmap only for the exact bytes and JPEG scale it decoded, and only once. The third
// covers a prefetch made without a board: it decodes after the first setBoard, ignores later ones,
// and gives up if take() comes first.
constexpr int kBoardWidth = 1000, kBoardHeight = 700;

// What one first show leaves behind, copied out before the game, window and scratch folder are
// destroyed: empty bitmaps where the game made none, the messages the window recorded, and whether
// the game still holds a prefetch.
struct Built {
    gfx::Bitmap picture, ghost;
    std::vector<std::string> messages;
    bool prefetchLeft = false;
};

// The first show of the package on a board of 1000 x 700, with a prefetch for the board guessed
// as guessWidth x guessHeight, or without one (guessWidth 0).
Built firstShow(const PackageBuilder& package, int guessWidth, int guessHeight)
{
    ScratchFolder folder;
    RecordingWindow window(kBoardWidth, kBoardHeight);
    game::Game game(window);
    game.setTempFolder(folder.path());
    game.setProgramPath(package.write(folder.file("player")));
    // The prefetch is built from game.programPath(), so it can only be set after the package has
    // been written and its path set here.
    if (guessWidth > 0)
        game.setPrefetch(std::make_unique<game::PicturePrefetch>(game.programPath(), guessWidth, guessHeight));
    game.FormShow(7);
    Built built;
    // Copies are taken because Picture and GhostPicture belong to the game, which ends with this
    // function.
    if (game.Picture)
        built.picture = *game.Picture;
    if (game.GhostPicture)
        built.ghost = *game.GhostPicture;
    built.messages = testing_support::errorMessages(window);
    built.prefetchLeft = game::GameTestAccess::hasPrefetch(game);
    return built;
}

// scalePercent goes into the trailer as given, and bmp sets PictureIsBmp to 1, or to 0 otherwise.
PackageBuilder packageOf(std::vector<std::uint8_t> picture, int scalePercent = 100, bool bmp = false)
{
    PackageBuilder package;
    package.picture = std::move(picture);
    package.trailer.ScalePercent = scalePercent;
    package.trailer.PictureIsBmp = bmp ? 1 : 0;
    return package;
}

// The messages with each run's own folder left out: every run has another.
std::vector<std::string> withoutFolders(std::vector<std::string> messages)
{
    // Keeps each message from its last slash on, so "cannot read /tmp/run-x/tovanta.jpg" becomes
    // "/tovanta.jpg". A message without a slash is kept whole.
    for (std::string& m : messages)
        if (auto slash = m.rfind('/'); slash != std::string::npos)
            m.erase(0, slash);
    return messages;
}

} // namespace

TEST(PicturePrefetchTest, TheFirstBuildShowsWhatItWouldHaveShownWithout)
{
    const struct {
        const char* what;
        PackageBuilder package;
    } packages[] = {
        {"a JPEG the fit halves in the DCT", packageOf(PackageBuilder::jpegPicture(2400, 1500))},
        {"a JPEG the fit shrinks to a quarter", packageOf(PackageBuilder::jpegPicture(3600, 2600))},
        {"a JPEG shown at its own size", packageOf(PackageBuilder::jpegPicture(640, 400))},
        {"a JPEG enlarged by its scale", packageOf(PackageBuilder::jpegPicture(500, 300), 150)},
        {"a BMP", packageOf(PackageBuilder::bmpPicture(800, 500), 100, true)},
        {"a damaged picture", packageOf(std::vector<std::uint8_t>(4000, 0x5a))},
    };
    const struct {
        const char* what;
        int width, height;
    } guesses[] = {
        {"the board itself", kBoardWidth, kBoardHeight},
        {"a board a little larger", kBoardWidth + 40, kBoardHeight + 30},
        {"a far larger board", 3 * kBoardWidth, 3 * kBoardHeight},
        {"a far smaller board", kBoardWidth / 4, kBoardHeight / 4},
        {"no board at all", 1, 1},
    };
    // The baseline is built once per package and then compared with each of the five guesses.
    // Larger, smaller and 1 x 1 guesses must all give the same picture, ghost and messages, and
    // the damaged picture must give the same errors.
    for (const auto& p : packages) {
        const Built without = firstShow(p.package, 0, 0);
        for (const auto& guess : guesses) {
            SCOPED_TRACE(std::string(p.what) + ", guessed " + guess.what);
            const Built with = firstShow(p.package, guess.width, guess.height);
            EXPECT_EQ(firstDifference(with.picture, without.picture), std::nullopt);
            EXPECT_EQ(firstDifference(with.ghost, without.ghost), std::nullopt);
            EXPECT_EQ(withoutFolders(with.messages), withoutFolders(without.messages));
            EXPECT_FALSE(with.prefetchLeft) << "the first build keeps nothing of the prefetch";
        }
    }
}

TEST(PicturePrefetchTest, OffersOnlyTheBytesItDecodedAtTheScaleItDecodedThem)
{
    ScratchFolder folder;
    PackageBuilder package = packageOf(PackageBuilder::jpegPicture(2400, 1500));
    const std::string program = package.write(folder.file("player"));
    const std::vector<std::uint8_t>& bytes = package.picture;
    // Asks chooseJpegScale for the decode scale that shows these bytes at width x height, within
    // kMaxPicturePixels.
    auto scaleFor = [&](int width, int height) {
        return gfx::chooseJpegScale(bytes.data(), bytes.size(), gfx::kMaxPicturePixels, {width, height});
    };
    // On a board of 1000 x 700 the picture is shown at 40 %, 960 x 600: decoded at half its size.
    const gfx::JpegScale half = scaleFor(960, 600);
    // Four eighths is half size: 2400 x 1500 decoded at 4/8 is 1200 x 750, which is then shown at
    // 960 x 600.
    ASSERT_EQ(half.eighths, 4u);
    std::vector<std::uint8_t> otherBytes = bytes;
    // Flipping the lowest bit of one middle byte keeps the length the same, so only the content
    // differs from what the prefetch decoded.
    otherBytes[otherBytes.size() / 2] ^= 0x01;

    // Each case builds a fresh prefetch for the real 1000 x 700 board, so each take() meets one
    // decode of the original bytes at half. The third case asks for the scale chosen for the full
    // 2400 x 1500 instead.
    const struct {
        const char* what;
        const std::vector<std::uint8_t>& bytes;
        gfx::JpegScale scale;
        bool offered;
    } cases[] = {
        {"the same bytes at the same scale", bytes, half, true},
        {"other bytes", otherBytes, half, false},
        {"another scale", bytes, scaleFor(2400, 1500), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game::PicturePrefetch prefetch(program, kBoardWidth, kBoardHeight);
        std::optional<gfx::Bitmap> picture = prefetch.take(c.bytes, c.scale);
        ASSERT_EQ(picture.has_value(), c.offered);
        if (picture) {
            // The offered bitmap must match a decode for 960 x 600 done here on the test's thread,
            // pixel for pixel.
            EXPECT_EQ(picture->width(), half.size.width);
            EXPECT_EQ(firstDifference(
                          *picture, gfx::decodeJpeg(bytes.data(), bytes.size(), gfx::kMaxPicturePixels, {960, 600})),
                std::nullopt);
            EXPECT_FALSE(prefetch.take(c.bytes, c.scale)) << "offered once only";
        }
    }
    // A program path with no file behind it gives the prefetch nothing to decode, and take()
    // answers with an empty optional rather than throwing.
    game::PicturePrefetch missing(folder.file("no-such-player"), kBoardWidth, kBoardHeight);
    EXPECT_FALSE(missing.take(bytes, half));
}

TEST(PicturePrefetchTest, DecodesOnceToldTheBoardAndGivesUpWhenNeverTold)
{
    ScratchFolder folder;
    PackageBuilder package = packageOf(PackageBuilder::jpegPicture(2400, 1500));
    const std::string program = package.write(folder.file("player"));
    const std::vector<std::uint8_t>& bytes = package.picture;
    const gfx::JpegScale half = gfx::chooseJpegScale(bytes.data(), bytes.size(), gfx::kMaxPicturePixels, {960, 600});

    // Made without a board, it starts decoding only on setBoard. The second board, 3000 x 2100,
    // would pick another scale if it counted, and then take() at half would come back empty.
    game::PicturePrefetch toldLate(program);
    toldLate.setBoard(kBoardWidth, kBoardHeight);
    toldLate.setBoard(3 * kBoardWidth, 3 * kBoardHeight); // only the first board counts
    std::optional<gfx::Bitmap> picture = toldLate.take(bytes, half);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), half.size.width);

    game::PicturePrefetch neverTold(program);
    EXPECT_FALSE(neverTold.take(bytes, half)) << "no board, no decode, and no wait for one";
    neverTold.setBoard(kBoardWidth, kBoardHeight);
    EXPECT_FALSE(neverTold.take(bytes, half)) << "a board after giving up starts nothing";

    game::PicturePrefetch dropped(program); // destroyed untold: must not wait for a board
}
