// The main window as the program shows it: menus, check marks, commands, the frame and the
// board, over a real game started from a package written by the test.
#include "app/AppLinks.h"
#include "app/TBoard.h"
#include "app/TFormAbout.h"
#include "gfx/Raster.h"
#include "support/AppTestAccess.h"
#include "support/Components.h"
#include "support/Player.h"
#include "support/SoundlessMachine.h"
#include "support/UrlRecorder.h"
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

using app_testing::Player;
using testing_support::PackageBuilder;

namespace {

// The primary screen's available geometry, which Qt gives without the areas the platform reserves
// for its own panels; a shown main window's frame is expected to cover exactly this rectangle.
QRect availableArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// --- the menu ----------------------------------------------------------------------------------

struct MenuRow {
    // Looked up with findChild, so it must match the QMenu's object name, not its caption.
    const char* menu;    // the menu's object name
    // A null item makes the row stand for a separator at that position; caption and shortcut are
    // then unused.
    const char* item;    // the item's object name; nullptr for a separator
    // Compared with QAction::text, so the '&' mnemonic marker is part of the expected caption.
    const char* caption;
    // Turned into a QKeySequence; the empty string gives an empty sequence, so such an item must
    // have no shortcut at all.
    const char* shortcut;
    bool checkable;
};

// Rows of one menu are listed in their on-screen order, and the test counts them per menu, so this
// table also fixes how many actions each menu holds.
const MenuRow kMenu[] = {
    {"Game1", "NewGameMenu", "&New game", "F2", false},
    {"Game1", nullptr, nullptr, nullptr, false},
    {"Game1", "ExitMenu", "E&xit", "", false},
    {"Pieces1", "RandomEdgeMenu", "Random at &edge", "", true},
    {"Pieces1", "ArrangeGridMenu", "Arrange in &grid", "", true},
    {"Pieces1", "RandomMenu", "&Random", "", true},
    {"Options1", "ShowThumbnailMenu", "Show &thumbnail", "", true},
    {"Options1", "ShoworiginalMenu", "Show &original image", "", true},
    {"Options1", "FullScreenMenu", "&Full screen", "F12", false},
    {"Options1", nullptr, nullptr, nullptr, false},
    {"Options1", "MusiconMenu", "Music &on", "", true},
    {"Help1", "TovantaHomePageMenu", "&Tovanta home page", "", false},
    {"Help1", nullptr, nullptr, nullptr, false},
    {"Help1", "AboutMenu", "&About", "", false},
};

// The player is not shown here, so the marks and enabled states checked are those before any
// package has been applied.
TEST(MainWindowTest, MenuHasTheItemsOfItsLayoutNoneChecked)
{
    Player player;
    QMenuBar* bar = player.main->menuBar();
    QStringList titles;
    for (QAction* menu : bar->actions())
        titles << menu->text();
    EXPECT_EQ(titles, QStringList({"&Game", "&Pieces", "&Options", "&Help"}));

    // Each menu's object name maps to the index its next row must occupy. For example, ExitMenu is
    // the third "Game1" row, so it gets index 2, after NewGameMenu at 0 and the separator at 1.
    std::map<std::string, int> next; // position in each menu
    for (const MenuRow& row : kMenu) {
        SCOPED_TRACE(std::string(row.menu) + " " + (row.item ? row.item : "separator"));
        auto* menu = player.main->findChild<QMenu*>(row.menu);
        ASSERT_NE(menu, nullptr);
        QList<QAction*> items = menu->actions();
        int index = next[row.menu]++;
        // Ends the test before indexing past the menu's actions when the menu has fewer items than
        // the table lists.
        ASSERT_LT(index, items.size());
        QAction* item = items[index];
        if (!row.item) {
            EXPECT_TRUE(item->isSeparator());
            continue;
        }
        EXPECT_EQ(item->objectName(), row.item);
        EXPECT_EQ(item->text(), row.caption);
        EXPECT_EQ(item->shortcut(), QKeySequence(row.shortcut));
        EXPECT_EQ(item->isCheckable(), row.checkable);
        EXPECT_FALSE(item->isChecked());
        EXPECT_TRUE(item->isEnabled());
    }
    // After the loop, next holds the number of rows each menu had. Comparing that with the real
    // action count catches items beyond those the table lists, which the loop alone would miss.
    for (auto [menu, count] : next)
        EXPECT_EQ(player.main->findChild<QMenu*>(menu.c_str())->actions().size(), count) << menu;
}

TEST(MainWindowTest, StartsAtItsDesignSizeAndShowsOverTheWholeWorkArea)
{
    Player player;
    EXPECT_EQ(player.main->windowTitle(), "Tovanta Lite");
    // The board's design size, before show enlarges the window to the work area.
    EXPECT_EQ(app::AppTestAccess::board(*player.main).size(), QSize(644, 446));
    // The drag area starts as the whole board, with Rect given as left, top, right and bottom.
    EXPECT_EQ(player.game().board().dragBounds(), (gfx::Rect{0, 0, 644, 446}));
    Qt::WindowFlags flags = player.main->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));

    // Before any buffer exists the board shows the default board colour.
    EXPECT_FALSE(player.game().BackBuffer);
    // With no back buffer, the paint falls back to the default board colour.
    EXPECT_EQ(app_testing::shot(app::AppTestAccess::board(*player.main)).pixel(100, 100), qRgb(128, 0, 0));

    player.show();
    EXPECT_EQ(player.main->frameGeometry(), availableArea());
    // Minimum and maximum both equal the client size after show, so the user cannot resize the
    // window.
    EXPECT_EQ(player.main->minimumSize(), player.main->size()); // the frame comes around it
    EXPECT_EQ(player.main->maximumSize(), player.main->size());
    // After show the game's board size and its back buffer follow the board widget's grown size,
    // pixel for pixel.
    QSize board = app::AppTestAccess::board(*player.main).size();
    EXPECT_EQ(player.game().BoardWidth, board.width());
    EXPECT_EQ(player.game().BoardHeight, board.height());
    ASSERT_TRUE(player.game().BackBuffer);
    EXPECT_EQ(player.game().BackBuffer->width(), board.width());
    EXPECT_EQ(player.game().BackBuffer->height(), board.height());
}

// --- check marks and enabled states from the package --------------------------------------------

TEST(MainWindowTest, PackageSetsTheCheckMarks)
{
    // One package setup per case: the arrangement code written into the trailer, whether a tune is
    // packed, and the ShowOriginal byte.
    struct Case {
        std::int32_t arrangement;
        bool tune;
        std::uint8_t showOriginal;
        // Codes 1, 2 and 3 map to grid, random and random at edge. Codes 0, 4 and -1 are outside
        // that set and leave all three items unmarked.
        const char* checked; // the item that carries the arrangement's mark, or ""
    } cases[] = {
        {1, false, 0, "ArrangeGridMenu"}, {2, true, 1, "RandomMenu"}, {3, false, 7, "RandomEdgeMenu"},
        {0, true, 0, ""},                 {4, false, 1, ""},          {-1, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrangement);
        PackageBuilder package = Player::samplePackage();
        package.trailer.Arrangement = c.arrangement;
        package.trailer.ShowOriginal = c.showOriginal;
        // A packed tune makes the music item both enabled and checked. Without a tune it is
        // disabled and unchecked.
        if (c.tune)
            package.music = PackageBuilder::tune();
        Player player(package);
        player.show();
        // At most one of the three arrangement items carries the mark, and only the one the case
        // names.
        for (const char* item : {"ArrangeGridMenu", "RandomMenu", "RandomEdgeMenu"})
            EXPECT_EQ(player.action(item).isChecked(), std::string(item) == c.checked) << item;
        // Any nonzero byte counts as on, which the case with 7 shows.
        EXPECT_EQ(player.action("ShoworiginalMenu").isChecked(), c.showOriginal != 0);
        EXPECT_EQ(player.action("MusiconMenu").isEnabled(), c.tune);
        EXPECT_EQ(player.action("MusiconMenu").isChecked(), c.tune);
        EXPECT_FALSE(player.action("ShowThumbnailMenu").isChecked());
        EXPECT_FALSE(player.action("FullScreenMenu").isChecked());
    }
}

TEST(MainWindowTest, UnreadablePackageLeavesAnEmptyBoardInTheDefaultColour)
{
    Player player;
    // Set before show, because the first show is what reads the package. The file is ten bytes,
    // too short to be read as a package.
    player.game().setProgramPath(player.folder.write("short", std::vector<std::uint8_t>(10, 0)));
    player.show();
    ASSERT_EQ(player.boxes.boxes.size(), 1u);
    EXPECT_EQ(player.boxes.boxes[0].title, "Tovanta");
    EXPECT_EQ(player.boxes.boxes[0].text, "Cannot read the image. Please contact your vendor.");
    EXPECT_EQ(player.boxes.boxes[0].icon, QMessageBox::Critical);
    QImage board = app_testing::shot(app::AppTestAccess::board(*player.main));
    EXPECT_EQ(board.pixel(0, 0), qRgb(128, 0, 0));
    EXPECT_EQ(board.pixel(board.width() - 1, board.height() - 1), qRgb(128, 0, 0));

    // New game without any picture ever loaded says why nothing can be built.
    QTest::keyClick(player.main.get(), Qt::Key_F2);
    ASSERT_EQ(player.boxes.boxes.size(), 2u);
    EXPECT_EQ(player.boxes.boxes[1].text, "Cannot create puzzle because the image is too small.");
    EXPECT_TRUE(player.main->isVisible());
}

// --- commands ------------------------------------------------------------------------------------

// A package whose picture cannot be decoded: no puzzle is ever built.
PackageBuilder brokenPicturePackage()
{
    // Starts from the sample package, so only the picture differs. Its bytes are plain text that
    // no image decoder accepts.
    PackageBuilder package = Player::samplePackage();
    package.picture = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'};
    return package;
}

// Runs without a puzzle, so this checks only the menu and Game::Arrangement. Choosing RandomMenu
// again at the end shows the mark can move back to an item chosen before.
TEST(MainWindowTest, ArrangementItemsMoveTheCheckMark)
{
    Player player(brokenPicturePackage());
    player.show();
    const struct {
        const char* item;
        int arrangement;
    } items[] = {{"ArrangeGridMenu", 1}, {"RandomMenu", 2}, {"RandomEdgeMenu", 3}, {"RandomMenu", 2}};
    for (const auto& chosen : items) {
        SCOPED_TRACE(chosen.item);
        player.action(chosen.item).trigger();
        // The menu choice is stored as the arrangement that the same numeric code gives through
        // arrangementFromCode.
        EXPECT_EQ(player.game().Arrangement, game::arrangementFromCode(chosen.arrangement));
        for (const char* item : {"ArrangeGridMenu", "RandomMenu", "RandomEdgeMenu"})
            EXPECT_EQ(player.action(item).isChecked(), std::string(item) == chosen.item) << item;
    }
}

TEST(MainWindowTest, ShowOriginalTogglesItsMarkAlsoWithoutAPuzzle)
{
    Player player(brokenPicturePackage());
    player.show();
    QAction& item = player.action("ShoworiginalMenu");
    // The sample package starts with the original shown, so the first trigger clears the mark.
    ASSERT_TRUE(item.isChecked());
    for (bool expected : {false, true, false}) {
        item.trigger();
        EXPECT_EQ(item.isChecked(), expected);
        // Each trigger flips both the check mark and the game's ShowOriginal flag together.
        EXPECT_EQ(player.game().ShowOriginal, expected);
    }
}

TEST(MainWindowTest, MusicItemSwitchesTheTuneOffAndOn)
{
    PackageBuilder package = Player::samplePackage();
    package.music = PackageBuilder::tune();
    Player player(package);
    player.show();
    QAction& item = player.action("MusiconMenu");
    ASSERT_TRUE(item.isChecked());
    for (bool expected : {false, true, false, true}) {
        item.trigger();
        EXPECT_EQ(item.isChecked(), expected);
        EXPECT_EQ(player.game().MusicOn, expected);
    }
    // Toggling a good tune raises no error box in either direction.
    EXPECT_TRUE(player.boxes.boxes.empty()) << player.boxes.texts().join("|").toStdString();
}

// The tune of the first show starts once its board is on the screen, not before: opening it makes
// the synthesizer and the sound output, which would hold the first frame up.
TEST(MainWindowTest, TheFirstShowsTuneStartsOnceTheBoardIsPainted)
{
    PackageBuilder package = Player::samplePackage();
    package.music = PackageBuilder::tune();
    Player player(package);
    // An event filter on the board widget that records the tune's mode at the moment of the
    // board's first paint.
    struct FirstPaint : QObject {
        const app::TFormMain* main = nullptr;
        std::optional<audio::Mode> tuneThen;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Only the first paint is recorded; later paints leave tuneThen as it was.
            if (event->type() == QEvent::Paint && !tuneThen)
                tuneThen = app::AppTestAccess::tuneMode(*main);
            // Returning false lets the paint go on to the board as usual.
            return false;
        }
    } firstPaint;
    firstPaint.main = player.main.get();
    app::AppTestAccess::board(*player.main).installEventFilter(&firstPaint);

    player.main->show(); // the first show builds the game
    EXPECT_FALSE(player.game().NoPuzzle);
    // Right after the first show the tune is only pending: it waits for the board to be painted.
    EXPECT_TRUE(app::AppTestAccess::tuneAwaitsBoard(*player.main));
    ASSERT_TRUE(QTest::qWaitFor([&] { return app::AppTestAccess::tuneMode(*player.main) == audio::Mode::Playing; }));
    ASSERT_TRUE(firstPaint.tuneThen);
    // The mode seen at the first paint must not yet be Playing; otherwise the tune opened before
    // the frame reached the screen.
    EXPECT_NE(*firstPaint.tuneThen, audio::Mode::Playing) << "the tune started before the board was painted";
    EXPECT_TRUE(player.boxes.boxes.empty()) << player.boxes.texts().join("|").toStdString();
}

TEST(MainWindowTest, MusicDeviceErrorsReachTheStandardErrorReport)
{
    // A tune the music device refuses: the first show reports it once, the game goes on.
    PackageBuilder package = Player::samplePackage();
    package.music = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1}; // cut short
    Player player(package);
    player.show();
    // The refused tune gives exactly one critical box during the first show.
    ASSERT_EQ(player.boxes.boxes.size(), 1u);
    EXPECT_EQ(player.boxes.boxes[0].title, "Tovanta");
    EXPECT_EQ(player.boxes.boxes[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(player.boxes.boxes[0].text.isEmpty());
    EXPECT_TRUE(player.main->isVisible());

    // Switching the music off stops a device that never opened: no failure at all.
    player.action("MusiconMenu").trigger();
    // Still the single box from the start: stopping a device that never opened reports nothing
    // new.
    EXPECT_EQ(player.boxes.boxes.size(), 1u);
    EXPECT_FALSE(player.action("MusiconMenu").isChecked());
    // Switching it on again ignores the failure to open.
    player.action("MusiconMenu").trigger();
    EXPECT_EQ(player.boxes.boxes.size(), 1u);
    EXPECT_TRUE(player.action("MusiconMenu").isChecked());
}

// On a machine without sound the start is quiet: the music goes off with a note on the start
// window. A tune that is itself broken is still reported, before any sound output is tried.
TEST(MainWindowTest, WithoutSoundOutputTheMusicGoesOffQuietlyWithANote)
{
    // Called before any Player exists, so every game in the loop starts on a machine without sound
    // output.
    app_testing::becomeSoundlessMachine();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> tune;
        bool quiet;
    };
    const Case cases[] = {
        {"a good tune", PackageBuilder::tune(), true},
        {"a broken tune", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackageBuilder package = Player::samplePackage();
        package.music = c.tune;
        // Passes audio::Output::Desktop, so the game tries the machine's sound output instead of
        // the player's default.
        Player player(package, audio::Output::Desktop);
        player.show();
        QAction& item = player.action("MusiconMenu");
        EXPECT_FALSE(player.game().NoPuzzle) << "the game is built either way";
        // A broken tune is reported in one box before any output is tried. The item stays enabled
        // and no note is added.
        if (!c.quiet) {
            EXPECT_EQ(player.boxes.boxes.size(), 1u);
            EXPECT_TRUE(item.isEnabled());
            EXPECT_TRUE(player.progress.notes().isEmpty());
            continue;
        }
        EXPECT_TRUE(player.boxes.boxes.empty()) << player.boxes.texts().join("|").toStdString();
        EXPECT_FALSE(item.isEnabled());
        EXPECT_FALSE(item.isChecked());
        EXPECT_FALSE(player.game().MusicOn);
        // The quiet path replaces the error box with this single note on the start window.
        EXPECT_EQ(player.progress.notes(), "No sound output: music is off.");
        auto* notes = player.progress.findChild<QLabel*>("LabelNotes");
        ASSERT_NE(notes, nullptr);
        EXPECT_TRUE(notes->isVisible());
        // 272 is taken as the start window's height without notes; showing the note label makes it
        // taller.
        EXPECT_GT(player.progress.height(), 272) << "the window grows to show the note";
        // Stopping and new games stay quiet and add no second note.
        player.main->stopTune();
        player.action("NewGameMenu").trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(player.boxes.boxes.empty());
        EXPECT_EQ(player.progress.notes(), "No sound output: music is off.");
    }
}

TEST(MainWindowTest, WithoutATuneTheMusicItemDoesNothing)
{
    Player player;
    player.show();
    QAction& item = player.action("MusiconMenu");
    // The sample package has no tune, so the music item is disabled from the start.
    ASSERT_FALSE(item.isEnabled());
    item.trigger();
    EXPECT_FALSE(item.isChecked());
    // MusicOn stays at its starting value of true even though there is nothing to play.
    EXPECT_TRUE(player.game().MusicOn);
}

TEST(MainWindowTest, FullScreenTwiceReturnsToTheSameFrame)
{
    Player player;
    player.show();
    QRect outer = player.main->frameGeometry();
    QRect client = player.main->geometry();
    // The test needs a real window frame; otherwise the outer and client rectangles could not be
    // told apart.
    ASSERT_NE(outer, client) << "the platform gives the window a frame";

    // F12 is the Full screen shortcut.
    QTest::keyClick(player.main.get(), Qt::Key_F12);
    EXPECT_TRUE(player.main->fullScreen());
    EXPECT_TRUE(player.main->isVisible());
    // In full screen the client area takes the space the frame held, so it equals the former outer
    // rectangle.
    EXPECT_EQ(player.main->geometry(), outer); // the client grew by the frame
    QSize board = app::AppTestAccess::board(*player.main).size();
    EXPECT_EQ(player.game().BoardWidth, board.width());
    EXPECT_EQ(player.game().BoardHeight, board.height());
    EXPECT_EQ(player.game().BackBuffer->width(), board.width());

    QTest::keyClick(player.main.get(), Qt::Key_F12);
    EXPECT_FALSE(player.main->fullScreen());
    // The second F12 restores both rectangles exactly, with no drift from the round trip.
    EXPECT_EQ(player.main->frameGeometry(), outer);
    EXPECT_EQ(player.main->geometry(), client);
    EXPECT_EQ(player.game().BoardHeight, app::AppTestAccess::board(*player.main).height());
    EXPECT_FALSE(player.action("FullScreenMenu").isChecked());
}

TEST(MainWindowTest, ClosingInFullScreenGivesTheFrameBackFirst)
{
    Player player;
    player.show();
    player.action("FullScreenMenu").trigger();
    ASSERT_TRUE(player.main->fullScreen());
    int closed = 0;
    // Counts emissions of the main window's closed signal, which must fire exactly once.
    QObject::connect(player.main.get(), &app::TFormMain::closed, [&] { ++closed; });
    player.action("ExitMenu").trigger();
    // Exit first leaves full screen and only then hides the window.
    EXPECT_FALSE(player.main->fullScreen());
    EXPECT_FALSE(player.main->isVisible());
    EXPECT_EQ(closed, 1);
}

TEST(MainWindowTest, ThumbnailItemOpensAndClosesTheThumbnail)
{
    Player player(brokenPicturePackage());
    player.show();
    QAction& item = player.action("ShowThumbnailMenu");
    item.trigger();
    app::TOrgWindow* thumbnail = app::AppTestAccess::orgWindow(*player.main);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_TRUE(item.isChecked());
    EXPECT_TRUE(thumbnail->isVisible());
    // With no puzzle the thumbnail keeps its design size and shows white.
    EXPECT_EQ(thumbnail->size(), QSize(172, 151)); // no puzzle: white at the design size
    EXPECT_EQ(app_testing::shot(*thumbnail).pixel(80, 70), qRgb(255, 255, 255));
    // Opening the thumbnail leaves the main window active.
    EXPECT_EQ(QApplication::activeWindow(), player.main.get());

    item.trigger();
    // The second trigger removes the thumbnail: the main window no longer holds one.
    EXPECT_EQ(app::AppTestAccess::orgWindow(*player.main), nullptr);
    EXPECT_FALSE(item.isChecked());

    // Its own close box does the same.
    item.trigger();
    // A QPointer becomes null once the window is deleted. The deletion is deferred, which is why
    // the posted DeferredDelete events are sent before checking it.
    QPointer<app::TOrgWindow> second = app::AppTestAccess::orgWindow(*player.main);
    ASSERT_TRUE(second);
    second->close();
    EXPECT_EQ(app::AppTestAccess::orgWindow(*player.main), nullptr);
    EXPECT_FALSE(item.isChecked());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(second);
}

TEST(MainWindowTest, HelpItemsOpenTheHomePageAndTheAboutBox)
{
    Player player;
    player.show();
    // Records opened URLs instead of starting a browser, so the single opened URL can be checked.
    app_testing::UrlRecorder browser;
    player.action("TovantaHomePageMenu").trigger();
    ASSERT_EQ(browser.opened.size(), 1u);
    EXPECT_EQ(browser.opened[0], QUrl(app::kProductPage));

    QString title;
    // The About box is modal and its trigger blocks in its own event loop. This zero-delay timer
    // runs inside that loop, reads the box's title and clicks its button to close it.
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<app::TFormAbout*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        title = about->windowTitle();
        QTest::mouseClick(about->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    });
    player.action("AboutMenu").trigger(); // returns once the box is closed
    EXPECT_EQ(title, "About");
    // Once closed, the About box is no longer among the main window's children.
    EXPECT_EQ(player.main->findChild<app::TFormAbout*>(), nullptr);
}

TEST(MainWindowTest, ClosingDeletesTheExtractedFiles)
{
    PackageBuilder package = Player::samplePackage();
    package.music = PackageBuilder::tune();
    Player player(package);
    player.show();
    // The paths of the picture and the tune extracted from the package; both files exist while the
    // game runs.
    std::string picture = player.game().TempPicturePath, tune = player.game().TempMusicPath;
    ASSERT_FALSE(picture.empty());
    ASSERT_FALSE(tune.empty());
    EXPECT_EQ(access(picture.c_str(), F_OK), 0);
    EXPECT_EQ(access(tune.c_str(), F_OK), 0);
    player.quit();
    // Quitting removes both extracted files.
    EXPECT_NE(access(picture.c_str(), F_OK), 0);
    EXPECT_NE(access(tune.c_str(), F_OK), 0);
}

// --- the board ---------------------------------------------------------------------------------

TEST(BoardTest, ShowsTheBackBufferAndCopiesOnlyTheRectanglesItIsGiven)
{
    Player player(brokenPicturePackage());
    player.show();
    game::Game& game = player.game();
    game.BackgroundColor = gfx::rgb(10, 20, 30);
    // Repaints the back buffer in the new board colour, which the board then shows.
    game.RedrawBoard();
    QImage board = app_testing::shot(app::AppTestAccess::board(*player.main));
    EXPECT_EQ(board.pixel(0, 0), qRgb(10, 20, 30));
    EXPECT_EQ(board.pixel(board.width() - 1, board.height() - 1), qRgb(10, 20, 30));

    // The whole frame buffer turns orange, but only the rectangles passed to copyToWindow may
    // reach the board.
    gfx::fillRect(*game.FrameBuffer, game.FrameBuffer->rect(), gfx::rgb(200, 100, 0));
    // Rect is left, top, right and bottom with right and bottom exclusive. So {5, 6, 15, 26}
    // covers x 5 to 14 and y 6 to 25, as the four probes around its corners show.
    player.main->copyToWindow(*game.FrameBuffer, {5, 6, 15, 26});
    board = app_testing::shot(app::AppTestAccess::board(*player.main));
    EXPECT_EQ(board.pixel(5, 6), qRgb(200, 100, 0));
    EXPECT_EQ(board.pixel(14, 25), qRgb(200, 100, 0));
    EXPECT_EQ(board.pixel(15, 25), qRgb(10, 20, 30));
    EXPECT_EQ(board.pixel(14, 26), qRgb(10, 20, 30));
    EXPECT_EQ(board.pixel(4, 6), qRgb(10, 20, 30));
    // A rectangle hanging over the edges is clipped, not refused.
    player.main->copyToWindow(*game.FrameBuffer, {-20, -20, 3, 3});
    EXPECT_EQ(app_testing::shot(app::AppTestAccess::board(*player.main)).pixel(0, 0), qRgb(200, 100, 0));
}

TEST(BoardTest, ABackBufferOfAnotherSizeIsShownOnTheBoardColourAtEveryPaint)
{
    Player player(brokenPicturePackage());
    player.show();
    game::Game& game = player.game();
    game.BackgroundColor = gfx::rgb(0, 0, 90);
    // A 40 x 30 back buffer, smaller than the board, filled green in the next line.
    game.CreateBuffers(40, 30); // as between a resize and the re-creation it waits for
    gfx::fillRect(*game.BackBuffer, game.BackBuffer->rect(), gfx::rgb(0, 150, 0));
    // Two shots mean two paints. Both must show the buffer at the top left and the board colour
    // from x 40 on, so the rest of the board is filled on every paint.
    for (int paint = 0; paint < 2; ++paint) {
        QImage board = app_testing::shot(app::AppTestAccess::board(*player.main));
        EXPECT_EQ(board.pixel(39, 29), qRgb(0, 150, 0)) << paint;
        EXPECT_EQ(board.pixel(40, 29), qRgb(0, 0, 90)) << paint;
    }
}

} // namespace
