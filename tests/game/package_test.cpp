/*
 * Checks how the game reads the package stored in its own program file. The package is a fixed
 * 284-byte trailer at the end, with the tune and picture in front of it, and both are extracted
 * into a fresh per-run folder under the temp folder. The PackageTrailer tests pin the byte layout
 * and the message rules, and the PackageFile test covers a read cut short. The ReadPackage tests
 * use PackageGame, which writes a package with PackageBuilder and points the game at it, then
 * check the settings applied, the menu marks, the extracted files and the single error shown for
 * each failure. The FormShow tests cover the first show, which reads the package once and builds
 * the board.
 */
#include "game/Game.h"
#include "game/PackageFile.h"
#include "game/PackageTrailer.h"
#include "game/PrivateFolder.h"
#include "support/BitmapCompare.h"
#include "support/ErrorMessages.h"
#include "support/PackageBuilder.h"
#include "support/RecordingWindow.h"
#include "support/ScratchFolder.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <climits>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using game::MenuItem;
using game::PackageTrailer;
using testing_support::PackageBuilder;
using testing_support::RecordingWindow;
using testing_support::ScratchFolder;

namespace {

// These are the exact texts the window records, so any change of wording fails the tests.
// kCannotOpen is for a program file that cannot be opened or holds no trailer, and the other two
// are for a picture or tune length that does not fit the file.
const std::string kCannotOpen = "Cannot read the image. Please contact your vendor.";
const std::string kPictureDamaged = "Cannot read the image because the exe file could be corrupted.";
const std::string kTuneDamaged = "Cannot read the image because the midi file could be corrupted.";

// Short byte runs used as the picture and the tune. Their content only matters when comparing
// extracted files, and their sizes, 7 and 8, feed the length arithmetic in the damaged-length
// test.
const std::vector<std::uint8_t> kPicture = {0xFF, 0xD8, 'p', 'i', 'c', 0xFF, 0xD9};
const std::vector<std::uint8_t> kTune = {'M', 'T', 'h', 'd', 't', 'u', 'n', 'e'};

bool exists(const std::string& path)
{
    struct stat st {};
    // Uses lstat, so a symbolic link counts as present by itself, whatever its target.
    return ::lstat(path.c_str(), &st) == 0;
}

mode_t modeOf(const std::string& path)
{
    struct stat st {};
    // A failed lstat fails the current test, and the zeroed mode that comes back also makes the
    // caller's 0600 comparison fail.
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

// A game whose program file is a package built in a scratch folder, extracting into it.
struct PackageGame {
    // Members are destroyed in reverse order, so the scratch folder goes last, after the game has
    // removed its extraction folder inside it. The game is declared after the window it refers to.
    ScratchFolder folder;
    RecordingWindow window;
    game::Game game{window};
    PackageBuilder package;

    // Every package starts with kPicture so ReadPackage finds a picture, and extraction points at
    // the scratch folder so each run's folder lands inside it.
    PackageGame()
    {
        package.picture = kPicture;
        game.setTempFolder(folder.path());
    }
    bool read()
    {
        // Rewrites the package on every call, so a test may change package between reads; the flag
        // returned is ReadPackage's own.
        game.setProgramPath(package.write(folder.file("player")));
        return game.ReadPackage();
    }
    std::vector<std::string> messages() const { return testing_support::errorMessages(window); }
    // Where the game put, or would have put, the file name: in the run's own folder.
    std::string extracted(const std::string& name) const
    {
        // With no extraction folder the name goes under a subfolder that is never created, so
        // exists() on it reports false.
        return game.extractFolder() ? game.extractFolder()->pathOf(name) : folder.file("no-run-folder/" + name);
    }
};

} // namespace

// The sample values make each encoding visible. 142212 is 0x00022B84 and gives 84 2B 02 00 at
// offset 256, 0x01020304 gives 04 03 02 01 at 260, 8421376 is 0x00808000 and gives 00 80 80 00 at
// 280, and the byte at 255 holds -56 as 256 - 56 = 200.
TEST(PackageTrailerTest, FieldsSitAtTheirOffsetsLittleEndian)
{
    // The settings of a sample package, with a few values that show sign and byte order.
    PackageTrailer t;
    ASSERT_TRUE(t.setMessage("Hello\nWorld"));
    t.LevelCode = -56; // stored as 200
    t.PictureSize = 142212;
    t.MusicSize = 0x01020304;
    t.PictureIsBmp = -1;
    t.Arrangement = 1;
    t.ScalePercent = 100;
    t.ReservedFlag = 1;
    t.RotatePieces = 1;
    t.ShowOriginal = 0;
    t.Padding = 22;
    t.BackgroundColor = 8421376;

    const PackageTrailer::Bytes b = t.serialize();
    // The 284 bytes are the 255-byte message field at 0..254, the level byte at 255, then seven
    // four-byte groups from 256 to 283. The group at 276 holds ReservedFlag, RotatePieces,
    // ShowOriginal and Padding, one byte each.
    ASSERT_EQ(b.size(), 284u);
    // The eleven text bytes followed by the terminating zero.
    EXPECT_EQ(std::string(b.begin(), b.begin() + 12), std::string("Hello\nWorld\0", 12));
    const std::pair<std::size_t, std::vector<std::uint8_t>> layout[] = {
        {255, {200}},
        {256, {0x84, 0x2B, 0x02, 0x00}},
        {260, {0x04, 0x03, 0x02, 0x01}},
        {264, {0xFF, 0xFF, 0xFF, 0xFF}},
        {268, {1, 0, 0, 0}},
        {272, {100, 0, 0, 0}},
        {276, {1, 1, 0, 22}},
        {280, {0x00, 0x80, 0x80, 0x00}},
    };
    for (const auto& [offset, bytes] : layout)
        EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + offset, b.begin() + offset + bytes.size()), bytes)
            << "offset " << offset;

    // Parsing then serializing must give back the same bytes. The signed fields must come back
    // negative, not as their unsigned byte patterns.
    const PackageTrailer back = PackageTrailer::parse(b);
    EXPECT_EQ(back.serialize(), b);
    EXPECT_EQ(back.LevelCode, -56);
    EXPECT_EQ(back.PictureIsBmp, -1);
    EXPECT_EQ(back.BackgroundColor, 8421376u);
    EXPECT_EQ(back.message(), "Hello\nWorld");
}

TEST(PackageTrailerTest, MessageStopsAtItsZeroAndNeverReadsTheLastByte)
{
    PackageTrailer t;
    // A new trailer's message field starts zeroed, so the text is empty.
    EXPECT_TRUE(t.messageIsEmpty());
    EXPECT_EQ(t.message(), "");

    // Without any zero the text ends before offset 254, where its zero belongs.
    t.MessageText.fill('x');
    // With every byte set to 'x' the text stops after 254 characters, which leaves byte 254 as the
    // place for its terminating zero.
    EXPECT_EQ(t.message(), std::string(254, 'x'));
    // Bytes after the zero are not part of it.
    t.MessageText[3] = 0;
    EXPECT_EQ(t.message(), "xxx");

    // 254 characters is the longest text accepted. Text of 255 would leave no room for the zero,
    // and an embedded zero would cut the text short, so setMessage refuses both with false.
    EXPECT_TRUE(t.setMessage(std::string(254, 'a')));
    EXPECT_EQ(t.message(), std::string(254, 'a'));
    EXPECT_FALSE(t.setMessage(std::string(255, 'b')));
    EXPECT_FALSE(t.setMessage(std::string("a\0b", 3)));
    EXPECT_EQ(t.message(), std::string(254, 'a')) << "a refused text leaves the message alone";
}

TEST(PackageTrailerTest, DefaultMessageIsOneBlockOfEightyBytesWithFourLines)
{
    const auto& block = PackageTrailer::kDefaultMessage;
    ASSERT_EQ(block.size(), 80u);
    // The text runs to the first zero inside the 80-byte block, and every byte after that zero
    // must also be zero.
    const std::string text(block.data());
    ASSERT_LT(text.size(), 80u);
    for (std::size_t i = text.size(); i < block.size(); ++i)
        EXPECT_EQ(block[i], 0) << "padding at " << i;
    // The text must start with the fixed two-line heading and hold exactly three newlines, so four
    // lines in all, with no newline after the last.
    EXPECT_EQ(text.rfind("Tovanta Lite\nVersion 7.0\n", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    EXPECT_NE(text.back(), '\n');

    PackageTrailer t;
    t.MessageText.fill('z');
    t.setDefaultMessage();
    EXPECT_EQ(t.message(), text);
    // setDefaultMessage copies just the 80-byte block, so byte 80, filled with 'z' beforehand,
    // keeps its value. message() still stops at the zero inside the block.
    EXPECT_EQ(t.MessageText[80], 'z') << "only the block is copied";
}

TEST(PackageFileTest, ReadCutShortByTheEndOfTheFileKeepsWhatItGot)
{
    ScratchFolder folder;
    PackageBuilder b;
    b.picture.assign(100, 0xAB);
    // PackageBuilder writes 64 program bytes before the parts, and the truncation below relies on
    // that.
    const std::string path = b.write(folder.file("player"));
    game::PackageFile file;
    ASSERT_TRUE(file.open(path));
    PackageTrailer t;
    ASSERT_TRUE(file.readTrailer(t));
    ASSERT_EQ(t.PictureSize, 100);

    // The file shrinks under the open reader: 64 bytes of program and half the picture remain.
    ASSERT_EQ(::truncate(path.c_str(), 64 + 50), 0);
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(file.readPicture(t, bytes));
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(50, 0xAB));
}

TEST(ReadPackageTest, AppliesTheSettingsAndChecksTheMenuItems)
{
    struct Case {
        std::int8_t levelCode;
        std::int32_t arrangement, pictureIsBmp;
        std::uint8_t rotate, showOriginal;
        int level;
        const char* pictureName;
        bool grid, random, edge;
    };
    // Expected results per row. Level codes 1, 200, 14, 12 and 9 give levels 1, 3, 4, 2 and 3. Any
    // nonzero PictureIsBmp (1, 7 or -1) names the picture .bmp, and zero names it .jpg.
    // Arrangement codes 1, 2 and 3 check Grid, Random and RandomEdge, while 0 and 4 check none.
    // Any nonzero rotate or show-original byte, such as 2 or 255, counts as on.
    const Case cases[] = {
        {1, 1, 0, 1, 1, 1, "tovanta.jpg", true, false, false},
        {-56, 2, 1, 0, 0, 3, "tovanta.bmp", false, true, false}, // code 200 read as a signed byte
        {14, 3, 7, 2, 255, 4, "tovanta.bmp", false, false, true},
        {12, 0, -1, 255, 2, 2, "tovanta.bmp", false, false, false},
        {9, 4, 0, 0, 1, 3, "tovanta.jpg", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level code " << int(c.levelCode) << ", arrangement " << c.arrangement);
        // A fresh PackageGame per case, so no extraction folder or menu mark carries over from an
        // earlier row.
        PackageGame p;
        p.package.trailer.LevelCode = c.levelCode;
        p.package.trailer.Arrangement = c.arrangement;
        p.package.trailer.PictureIsBmp = c.pictureIsBmp;
        p.package.trailer.RotatePieces = c.rotate;
        p.package.trailer.ShowOriginal = c.showOriginal;
        p.package.trailer.ScalePercent = 150;
        p.package.trailer.BackgroundColor = gfx::rgb(0, 128, 128);
        ASSERT_TRUE(p.read());
        EXPECT_TRUE(p.window.messages.empty());

        EXPECT_EQ(p.game.Level, c.level);
        EXPECT_EQ(p.game.Arrangement, game::arrangementFromCode(c.arrangement));
        EXPECT_EQ(p.game.ScalePercent, 150);
        EXPECT_EQ(p.game.BackgroundColor, gfx::rgb(0, 128, 128));
        EXPECT_EQ(p.game.RotatePieces, c.rotate != 0);
        EXPECT_EQ(p.game.ShowOriginal, c.showOriginal != 0);
        EXPECT_EQ(p.window.isChecked(MenuItem::ShowOriginal), c.showOriginal != 0);
        EXPECT_EQ(p.window.isChecked(MenuItem::ArrangeGrid), c.grid);
        EXPECT_EQ(p.window.isChecked(MenuItem::Random), c.random);
        EXPECT_EQ(p.window.isChecked(MenuItem::RandomEdge), c.edge);

        ASSERT_TRUE(p.game.extractFolder());
        // The run's folder is made inside the configured temp folder with a name starting with
        // tovanta-.
        EXPECT_EQ(p.game.extractFolder()->path().rfind(p.folder.path() + "/tovanta-", 0), 0u);
        EXPECT_EQ(p.game.TempPicturePath, p.extracted(c.pictureName));
        EXPECT_EQ(ScratchFolder::read(p.game.TempPicturePath), kPicture);
        // The extracted picture may be read and written by its owner only.
        EXPECT_EQ(modeOf(p.game.TempPicturePath) & 07777, 0600u);
    }
}

TEST(ReadPackageTest, ShowsThePackageMessageOrTheDefaultOne)
{
    // Three packages: one with its own text, one whose message field is all zero and falls back to
    // the default block, and one with no zero at all, whose text stops at 254 characters.
    PackageGame own;
    ASSERT_TRUE(own.package.trailer.setMessage("A sunny day\n\nby the sea."));
    ASSERT_TRUE(own.read());
    EXPECT_EQ(own.window.progressMessage, "A sunny day\n\nby the sea.");

    PackageGame none;
    ASSERT_TRUE(none.read());
    EXPECT_EQ(none.window.progressMessage, std::string(PackageTrailer::kDefaultMessage.data()));

    PackageGame unterminated;
    unterminated.package.trailer.MessageText.fill('m');
    ASSERT_TRUE(unterminated.read());
    EXPECT_EQ(unterminated.window.progressMessage, std::string(254, 'm'));
}

TEST(ReadPackageTest, ExtractsTheTuneOrDisablesTheMusic)
{
    PackageGame with;
    with.package.music = kTune;
    ASSERT_TRUE(with.read());
    EXPECT_EQ(with.game.TempMusicPath, with.extracted("tovanta.mid"));
    EXPECT_EQ(ScratchFolder::read(with.game.TempMusicPath), kTune);
    EXPECT_EQ(modeOf(with.game.TempMusicPath) & 07777, 0600u);
    // The media player gets a path to the very file written, one that no swapped name redirects.
    EXPECT_EQ(with.window.tuneFileName.rfind("/proc/self/fd/", 0), 0u) << with.window.tuneFileName;
    EXPECT_EQ(ScratchFolder::read(with.window.tuneFileName), kTune);
    EXPECT_TRUE(with.window.isChecked(MenuItem::MusicOn));
    EXPECT_TRUE(with.window.isEnabled(MenuItem::MusicOn));
    // The picture still extracts intact when a tune sits in front of it in the package.
    EXPECT_EQ(ScratchFolder::read(with.game.TempPicturePath), kPicture) << "the picture lies after the tune";

    // Without a tune, no file is written, the path stays empty, and MusicOn is disabled and
    // unchecked.
    PackageGame without;
    ASSERT_TRUE(without.read());
    EXPECT_EQ(without.game.TempMusicPath, "");
    EXPECT_FALSE(exists(without.extracted("tovanta.mid")));
    EXPECT_EQ(without.window.tuneFileName, "");
    EXPECT_FALSE(without.window.isEnabled(MenuItem::MusicOn));
    EXPECT_FALSE(without.window.isChecked(MenuItem::MusicOn));
}

TEST(ReadPackageTest, UnreadableProgramFileAppliesNothing)
{
    struct Case {
        const char* what;
        std::function<std::string(PackageGame&)> program; // the program path to read
    };
    // Each source fails before any setting is applied: a missing file, a directory, a file of 283
    // bytes (one short of the 284-byte trailer), and an empty file.
    const Case cases[] = {
        {"missing", [](PackageGame& p) { return p.folder.file("no-such-player"); }},
        {"a folder", [](PackageGame& p) { return p.folder.path(); }},
        {"shorter than a trailer", [](PackageGame& p) { return p.folder.write("short", std::string(283, 'x')); }},
        {"empty", [](PackageGame& p) { return p.folder.write("empty", std::string()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackageGame p;
        p.game.setProgramPath(c.program(p));
        EXPECT_FALSE(p.game.ReadPackage());
        EXPECT_EQ(p.messages(), std::vector<std::string>{kCannotOpen});
        // The game keeps its starting values: level 1, AtEdge, background 128, no progress text,
        // and no menu item marked or enabled.
        EXPECT_EQ(p.game.Level, 1);
        EXPECT_EQ(p.game.Arrangement, game::ArrangementKind::AtEdge);
        EXPECT_EQ(p.game.BackgroundColor, 128u);
        EXPECT_EQ(p.window.progressMessage, "");
        EXPECT_TRUE(p.window.checked.empty());
        EXPECT_TRUE(p.window.enabled.empty());
        EXPECT_EQ(p.game.TempPicturePath, "");
    }
}

TEST(ReadPackageTest, DamagedLengthsFailTheirStepAndKeepTheStepsBefore)
{
    // The layout is 64 program bytes, then the tune, then the picture, then the trailer. With a
    // 7-byte picture and an 8-byte tune there are 79 bytes in front of the trailer, so a picture
    // size of 80 starts one byte before the file. The tune has 72 bytes in front of the picture,
    // so 73 overruns by one. In the wrap case, 7 + (INT32_MAX - 200) + 284 passes INT32_MAX by 91.
    const std::int32_t picture = std::int32_t(kPicture.size());
    const std::int32_t tune = std::int32_t(kTune.size());
    const std::int32_t withProgram = 64 + picture;
    struct Case {
        const char* what;
        std::int32_t pictureSize, musicSize;
        const std::string& message;
        bool pictureExtracted;
    };
    const Case cases[] = {
        {"negative picture", -1, 0, kPictureDamaged, false},
        {"picture reaching one byte before the file", withProgram + tune + 1, 0, kPictureDamaged, false},
        {"largest picture", INT32_MAX, 0, kPictureDamaged, false},
        {"smallest picture", INT32_MIN, tune, kPictureDamaged, false},
        {"negative tune", picture, -8, kTuneDamaged, true},
        {"tune reaching one byte before the file", picture, 64 + tune + 1, kTuneDamaged, true},
        {"lengths whose 32-bit sum wraps", picture, INT32_MAX - 200, kTuneDamaged, true},
        {"smallest tune", picture, INT32_MIN, kTuneDamaged, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackageGame p;
        p.package.music = kTune;
        // keepLengths makes the builder write the sizes set here instead of the real lengths of
        // the parts.
        p.package.keepLengths = true;
        p.package.trailer.PictureSize = c.pictureSize;
        p.package.trailer.MusicSize = c.musicSize;
        p.package.trailer.LevelCode = 4;
        p.package.trailer.Arrangement = 1;
        p.package.trailer.ShowOriginal = 0;
        ASSERT_TRUE(p.package.trailer.setMessage("kept"));

        EXPECT_FALSE(p.read());
        EXPECT_EQ(p.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(p.game.Level, 4) << "the settings come before the parts";
        EXPECT_FALSE(p.game.ShowOriginal);
        EXPECT_EQ(p.window.progressMessage, "kept");
        EXPECT_EQ(p.game.TempMusicPath, "");
        EXPECT_FALSE(exists(p.extracted("tovanta.mid")));
        // In every damaged case MusicOn ends enabled but unchecked, and no tune file is left in
        // the folder.
        EXPECT_TRUE(p.window.isEnabled(MenuItem::MusicOn));
        EXPECT_FALSE(p.window.isChecked(MenuItem::MusicOn));
        EXPECT_FALSE(p.window.isChecked(MenuItem::ArrangeGrid)) << "the arrangement mark comes last";
        // Picture failures stop before any folder is made, while tune failures come after the
        // picture was already written into one.
        EXPECT_EQ(p.game.extractFolder() != nullptr, c.pictureExtracted) << "a folder only for a picture";
        EXPECT_EQ(exists(p.extracted("tovanta.jpg")), c.pictureExtracted);
        EXPECT_EQ(p.game.TempPicturePath, c.pictureExtracted ? p.extracted("tovanta.jpg") : "");
    }
}

TEST(ReadPackageTest, PictureOfLengthZeroIsAnEmptyFile)
{
    PackageGame p;
    // A size of zero is valid and still produces a picture file, just an empty one.
    p.package.picture.clear();
    ASSERT_TRUE(p.read());
    EXPECT_EQ(ScratchFolder::read(p.game.TempPicturePath), std::vector<std::uint8_t>{});
}

TEST(ReadPackageTest, AFolderThatCannotHoldTheFilesIsReportedAsAnError)
{
    PackageGame p;
    // A temp folder that does not exist makes extraction throw a runtime_error naming that folder.
    // No window message is shown and no picture path is kept.
    p.game.setTempFolder(p.folder.file("gone"));
    try {
        p.read();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(p.folder.file("gone")), std::string::npos) << e.what();
    }
    EXPECT_EQ(p.game.TempPicturePath, "");
    EXPECT_TRUE(p.window.messages.empty());
}

TEST(ReadPackageTest, ReadingThePackageAgainExtractsIntoAFreshFolder)
{
    PackageGame p;
    ASSERT_TRUE(p.read());
    const std::string first = p.game.extractFolder()->path();
    // The second package carries kTune as its picture, so the content of the extracted file shows
    // which read produced it.
    p.package.picture = kTune;
    ASSERT_TRUE(p.read());
    EXPECT_NE(p.game.extractFolder()->path(), first);
    EXPECT_FALSE(exists(first)) << "the earlier folder goes with its files";
    EXPECT_EQ(ScratchFolder::read(p.game.TempPicturePath), kTune);
}

TEST(ReadPackageTest, ExtractedFilesGoWithTheGame)
{
    ScratchFolder folder;
    std::string picture, tune;
    {
        RecordingWindow window;
        game::Game g(window);
        PackageBuilder b;
        b.picture = kPicture;
        b.music = kTune;
        g.setProgramPath(b.write(folder.file("player")));
        g.setTempFolder(folder.path());
        ASSERT_TRUE(g.ReadPackage());
        picture = g.TempPicturePath;
        tune = g.TempMusicPath;
        ASSERT_TRUE(exists(picture) && exists(tune));
    }
    EXPECT_FALSE(exists(picture));
    EXPECT_FALSE(exists(tune));
    EXPECT_EQ(ScratchFolder::namesIn(folder.path()), std::vector<std::string>{"player"}) << "the run's folder stays";
}

TEST(FormShowTest, ReseedsOnEveryShowAndReadsThePackageOnlyOnce)
{
    PackageGame p;
    // Fixed seeds make the random state comparable. After the second show with seed 12, the game's
    // next draw matches a fresh Random(12), so every show reseeds even though only the first reads
    // the package.
    p.game.setProgramPath(p.folder.file("no-such-player"));
    p.window.width = 900;
    p.window.height = 640;
    // The first show sizes the window to the work area and takes the board size, 900 by 640, from
    // the window before it tries to read the missing package.
    p.game.FormShow(11);
    EXPECT_TRUE(p.window.sizedToWorkArea);
    EXPECT_FALSE(p.game.FirstShow);
    EXPECT_EQ(p.game.BoardWidth, 900);
    EXPECT_EQ(p.game.BoardHeight, 640);
    // The failed read ends the show: no build, no tune.
    EXPECT_EQ(p.messages(), std::vector<std::string>{kCannotOpen});
    EXPECT_TRUE(p.window.thumbnailPictures.empty());
    EXPECT_EQ(p.window.tunePlays, 0);

    p.game.FormShow(12);
    EXPECT_EQ(p.window.messages.size(), 1u) << "later shows read nothing";
    game::Random expected(12);
    EXPECT_EQ(p.game.random().next(), expected.next());
}

TEST(FormShowTest, FirstShowBuildsTheGameAndStartsTheTune)
{
    struct Case {
        const char* what;
        bool realPicture, tune, deviceFails;
        bool built;
        int plays;
        bool throws;
    };
    // With a tune, New game starts it and then the show starts it again, for two plays. A failing
    // device throws out of the show's own start with zero plays counted. A picture that cannot be
    // loaded leaves no puzzle, yet the tune still plays once.
    const Case cases[] = {
        {"picture and tune", true, true, false, true, 2, false}, // New game's start, then the show's own
        {"no tune", true, false, false, true, 0, false},
        {"a device that fails", true, true, true, true, 0, true}, // the show's start is not guarded
        {"a picture that cannot be loaded", false, true, false, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackageGame p;
        p.window.width = 1000;
        p.window.height = 700;
        p.package.picture = c.realPicture ? PackageBuilder::jpegPicture(400, 300) : kPicture;
        if (c.tune)
            p.package.music = PackageBuilder::tune();
        p.package.trailer.LevelCode = 1;
        p.window.tuneFails = c.deviceFails;
        p.game.setProgramPath(p.package.write(p.folder.file("player")));
        // The window's resize creates the buffers at the work area's size.
        p.game.CreateBuffers(1000, 700);
        if (c.throws)
            EXPECT_THROW(p.game.FormShow(3), base::DeviceError);
        else
            EXPECT_NO_THROW(p.game.FormShow(3));
        EXPECT_EQ(!p.game.NoPuzzle, c.built);
        EXPECT_EQ(p.game.board().pieces() != nullptr, c.built);
        EXPECT_EQ(p.window.tunePlays, c.plays);
        if (!c.realPicture)
            EXPECT_EQ(p.messages(), std::vector<std::string>{"Unable to open " + p.game.TempPicturePath + "."});
        else
            EXPECT_TRUE(p.window.messages.empty());
        // The board is left as a full redraw draws it.
        const gfx::Bitmap shown = *p.game.BackBuffer;
        p.game.RedrawBoard();
        EXPECT_EQ(testing_support::firstDifference(shown, *p.game.BackBuffer), std::nullopt);
    }
}
