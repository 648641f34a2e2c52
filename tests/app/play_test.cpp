// Playing on the real main window: the mouse on the board, the progress window of each cut,
// the thumbnail of a built puzzle, and commands that arrive while a group is held.
#include "app/BitmapImage.h"
#include "app/TBoard.h"
#include "support/BoardChecks.h"
#include "support/AppTestAccess.h"
#include "support/Components.h"
#include "support/Player.h"
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <unistd.h>

using app_testing::Player;
using testing_support::PackageBuilder;

namespace {

// A point that picks the topmost piece, a few pixels inside the board.
QPoint pointOnTopPiece(game::Game& game)
{
    // The tail of the piece list is the piece the helper treats as topmost. grabPoint yields
    // nothing when no point of it, 3 pixels in, lies on the board.
    if (auto p = testing_support::grabPoint(game, *game.board().pieces()->tail(), 3))
        return {p->x, p->y};
    // ADD_FAILURE marks the test failed but lets it run on, so the caller gets the point (0, 0)
    // rather than a crash.
    ADD_FAILURE() << "no point of the top piece lies on the board";
    return {};
}

// What the board shows equals what the game says is on the screen: its back buffer.
void expectBoardShowsBackBuffer(Player& player)
{
    // A shot of the board widget is compared pixel for pixel with the game's own back buffer, so a
    // missed repaint shows up as a mismatch.
    QImage shown = app_testing::shot(app::AppTestAccess::board(*player.main));
    QImage back = app::wrapBitmap(*player.game().BackBuffer);
    // On a size mismatch ASSERT_EQ leaves only this helper; the calling test goes on.
    ASSERT_EQ(shown.size(), back.size());
    // The back buffer is converted to the shot's format so that only the pixel values decide the
    // comparison.
    EXPECT_TRUE(shown == back.convertToFormat(shown.format()));
}

// Each test gets a fresh player on the sample package. SetUp shows it, which builds the game, then
// checks that no message box came up and that there is one piece per grid cell.
class PlayingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_player.show();
        ASSERT_TRUE(m_player.boxes.boxes.empty()) << m_player.boxes.texts().join("|").toStdString();
        ASSERT_TRUE(m_player.game().board().pieces());
        // For example, a 4 x 3 grid must give exactly 12 pieces.
        ASSERT_EQ(int(m_player.game().board().pieces()->size()), m_player.game().Grid.Columns * m_player.game().Grid.Rows);
    }
    app::TBoard& board() { return app::AppTestAccess::board(*m_player.main); }
    game::Game& game() { return m_player.game(); }

    Player m_player;
};

TEST_F(PlayingTest, DraggingMovesTheGroupUnderAConfinedPointer)
{
    // The piece and its bounds are taken before the press, to compare against after the move.
    game::TPuzzle* piece = game().board().pieces()->tail();
    QPoint from = pointOnTopPiece(game());
    gfx::Rect before = piece->Bounds;

    QTest::mousePress(&board(), Qt::LeftButton, {}, from);
    ASSERT_TRUE(game().holding());
    ASSERT_TRUE(app::AppTestAccess::active(board().confiner()));
    // The pointer is kept to x from 1 to width - 3: on a 640-wide board that is 1..637, a margin
    // of 1 pixel on the left and 2 on the right.
    EXPECT_EQ(*app::AppTestAccess::active(board().confiner()), QRect(1, 1, board().width() - 3, board().height() - 3));

    // Towards the middle, so the confinement never clamps the move whatever the layout.
    const QPoint step(from.x() < board().width() / 2 ? 37 : -37, from.y() < board().height() / 2 ? 23 : -23);
    QTest::mouseMove(&board(), from + step);
    // The group follows the pointer pixel for pixel: its bounds move by exactly the step.
    EXPECT_EQ(piece->Bounds, before.translated(step.x(), step.y()));
    QTest::mouseRelease(&board(), Qt::LeftButton, {}, from + step);
    EXPECT_FALSE(game().holding());
    EXPECT_FALSE(app::AppTestAccess::active(board().confiner()));
    // A plain drag must not turn the piece, so its width after the drop is unchanged.
    EXPECT_EQ(piece->Bounds.width(), before.width());
    expectBoardShowsBackBuffer(m_player);
}

TEST_F(PlayingTest, WithoutAPointerGrabMovesAreClampedToTheConfinement)
{
    // Without a native grab, the clamping checked below has to come from the program itself.
    ASSERT_FALSE(board().confiner().native()) << "the offscreen platform has no pointer grab";
    QTest::mousePress(&board(), Qt::LeftButton, {}, pointOnTopPiece(game()));
    // These match the confinement rectangle of the drag test: its right edge is 1 + (width - 3) -
    // 1.
    const int right = board().width() - 3, bottom = board().height() - 3; // the last pixels inside
    const struct {
        QPoint sent;
        // For example, (-40, -40) is clamped to the corner (1, 1), a point past the right edge
        // keeps its y but gets x = right, and (60, 70) lies inside and passes unchanged.
        QPoint reached;
    } moves[] = {
        {{-40, -40}, {1, 1}},
        {{board().width() + 9, 50}, {right, 50}},
        {{60, board().height()}, {60, bottom}},
        {{60, 70}, {60, 70}},
    };
    for (const auto& move : moves) {
        QTest::mouseMove(&board(), move.sent);
        // The game's last mouse position records the point after clamping, not the one sent.
        EXPECT_EQ(QPoint(game().lastMouseX(), game().lastMouseY()), move.reached) << move.sent.x() << "," << move.sent.y();
    }
    // The release ends the hold inside the confinement.
    QTest::mouseRelease(&board(), Qt::LeftButton, {}, {60, 70});
}

TEST_F(PlayingTest, FullScreenKeepsEveryPieceInPlace)
{
    // Bounds are recorded bottom to top, and each later walk compares them by index in that same
    // order.
    std::vector<gfx::Rect> places;
    for (auto walk = game().board().pieces()->fromBottom(); game::TPuzzle* piece = walk.next();)
        places.push_back(piece->Bounds);
    for (int toggle = 0; toggle < 2; ++toggle) {
        // F12 toggles full screen, so the two passes check entering it and leaving it.
        QTest::keyClick(m_player.main.get(), Qt::Key_F12);
        std::size_t i = 0;
        for (auto walk = game().board().pieces()->fromBottom(); game::TPuzzle* piece = walk.next();)
            EXPECT_EQ(piece->Bounds, places[i++]);
        expectBoardShowsBackBuffer(m_player);
    }
}

TEST_F(PlayingTest, AnyButtonReleaseDropsAndAPressOnBareBoardHoldsNothing)
{
    QPoint from = pointOnTopPiece(game());
    QTest::mousePress(&board(), Qt::LeftButton, {}, from);
    ASSERT_TRUE(game().holding());
    // A middle-button release drops the group even though the left button grabbed it.
    QTest::mouseRelease(&board(), Qt::MiddleButton, {}, from);
    EXPECT_FALSE(game().holding());
    EXPECT_FALSE(app::AppTestAccess::active(board().confiner()));
    // The left release that follows finds no hold and must change nothing.
    QTest::mouseRelease(&board(), Qt::LeftButton, {}, from);

    // The centre of the board is free: the edge arrangement leaves it empty.
    QPoint centre(board().width() / 2, board().height() / 2);
    // A press where no piece lies must not start a hold.
    QTest::mousePress(&board(), Qt::LeftButton, {}, centre);
    EXPECT_FALSE(game().holding());
    QTest::mouseRelease(&board(), Qt::LeftButton, {}, centre);
}

TEST_F(PlayingTest, TurningClicksTurnThePieceAQuarter)
{
    struct Case {
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        // The right button turns 3 quarters counter-clockwise, which is one quarter clockwise; a
        // left click with any of these modifiers turns one quarter counter-clockwise.
        int counterClockwiseQuarters;
    } cases[] = {
        {Qt::RightButton, {}, 3},
        {Qt::LeftButton, Qt::ControlModifier, 1},
        {Qt::LeftButton, Qt::ShiftModifier, 1},
        {Qt::LeftButton, Qt::AltModifier, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.modifiers));
        // The piece and the point are fetched for each case, so every click lands on whichever
        // piece is on top at that moment.
        game::TPuzzle* piece = game().board().pieces()->tail();
        QPoint at = pointOnTopPiece(game());
        int turns = piece->Turns;
        QTest::mouseClick(&board(), c.button, c.modifiers, at);
        // Turns wrap at 4: from 2, a right click gives (2 + 3) % 4 = 1.
        EXPECT_EQ(piece->Turns, (turns + c.counterClockwiseQuarters) % 4);
        // A click without a drag leaves no hold and no confinement behind.
        EXPECT_FALSE(game().holding());
        EXPECT_FALSE(app::AppTestAccess::active(board().confiner()));
    }
    expectBoardShowsBackBuffer(m_player);
}

TEST(PlayingWithoutTurningTest, TurningClicksDoNothing)
{
    PackageBuilder package = Player::samplePackage();
    package.trailer.RotatePieces = 0;
    Player player(package);
    player.show();
    game::TPuzzle* piece = player.game().board().pieces()->tail();
    int turns = piece->Turns;
    EXPECT_EQ(turns, 0);
    QTest::mouseClick(&app::AppTestAccess::board(*player.main), Qt::RightButton, {}, pointOnTopPiece(player.game()));
    EXPECT_EQ(piece->Turns, turns);
}

TEST_F(PlayingTest, EveryCutShowsTheProgressWindowAndEndsItsBarFull)
{
    QProgressBar& bar = m_player.progress.ProgressBar();
    auto expectFullBar = [&] {
        EXPECT_TRUE(m_player.progress.isVisible());
        EXPECT_EQ(bar.minimum(), 0);
        // The bar runs from 0 to cells - 1: with 12 cells its maximum is 11, reached by the last
        // cut.
        EXPECT_EQ(bar.maximum(), game().Grid.Columns * game().Grid.Rows - 1);
        EXPECT_EQ(bar.value(), bar.maximum());
    };
    // The first cut already ran during the show in SetUp.
    expectFullBar();
    QTest::mouseClick(m_player.progress.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    EXPECT_FALSE(m_player.progress.isVisible());
    // F2 starts a new game, which cuts the puzzle again and must reopen the window.
    QTest::keyClick(m_player.main.get(), Qt::Key_F2);
    expectFullBar();
}

TEST_F(PlayingTest, ThumbnailShowsHalfThePictureAndANewGameFitsItAgain)
{
    m_player.action("ShowThumbnailMenu").trigger();
    app::TOrgWindow* thumbnail = app::AppTestAccess::orgWindow(*m_player.main);
    ASSERT_NE(thumbnail, nullptr);
    ASSERT_TRUE(game().Picture);
    // The stored picture is half the grid's picture size: for a PictureWidth of 320 it is 160
    // pixels wide.
    const QSize half(game().Picture->width(), game().Picture->height());
    EXPECT_EQ(half, QSize(game().Grid.PictureWidth / 2, game().Grid.PictureHeight / 2));
    EXPECT_EQ(thumbnail->size(), half);
    // A non-white pixel near the corner shows that the thumbnail draws the picture, not an empty
    // window.
    EXPECT_NE(app_testing::shot(*thumbnail).pixel(2, 2), qRgb(255, 255, 255));

    // The size and position are disturbed so the new game has something to restore.
    thumbnail->resize(40, 30);
    thumbnail->move(3, 3);
    QTest::keyClick(m_player.main.get(), Qt::Key_F2);
    EXPECT_EQ(thumbnail->size(), half);
    QRect area = thumbnail->screen()->availableGeometry();
    QRect outer = thumbnail->frameGeometry();
    // The frame ends one pixel short of the area's last column: on an area 1024 wide from x = 0, a
    // 200-wide frame sits at x = 823 and covers columns 823..1022.
    EXPECT_EQ(outer.x() + outer.width(), area.x() + area.width() - 1);
    EXPECT_EQ(outer.y() + outer.height(), area.y() + area.height() - 1);
}

TEST_F(PlayingTest, CommandsThatRedrawTheBoardEndAHoldFirst)
{
    for (const char* item :
         {"NewGameMenu", "FullScreenMenu", "ShoworiginalMenu", "ArrangeGridMenu", "RandomMenu", "RandomEdgeMenu"}) {
        SCOPED_TRACE(item);
        QPoint from = pointOnTopPiece(game());
        QTest::mousePress(&board(), Qt::LeftButton, {}, from);
        ASSERT_TRUE(game().holding());
        // Each command must end the hold before it redraws the board.
        m_player.action(item).trigger();
        EXPECT_FALSE(game().holding());
        EXPECT_FALSE(app::AppTestAccess::active(board().confiner()));
        // The rest of the gesture reaches a game without a hold and changes nothing.
        QTest::mouseMove(&board(), from + QPoint(5, 5));
        QTest::mouseRelease(&board(), Qt::LeftButton, {}, from + QPoint(5, 5));
        ASSERT_TRUE(game().board().pieces());
        // No piece is lost or duplicated by a command arriving mid-hold.
        EXPECT_EQ(int(game().board().pieces()->size()), game().Grid.Columns * game().Grid.Rows);
        expectBoardShowsBackBuffer(m_player);
    }
}

TEST(PlayingStartTest, ACommandArrivingWhileTheCutLetsEventsThroughIsRefused)
{
    Player player;
    bool fired = false;
    // The timer fires while the first cut shows its progress window.
    QTimer::singleShot(0, player.main.get(), [&] {
        fired = true;
        player.action("NewGameMenu").trigger();
        player.action("RandomMenu").trigger();
    });
    player.show();
    // fired proves the two commands were really sent before show() returned.
    EXPECT_TRUE(fired);
    ASSERT_TRUE(player.game().board().pieces());
    EXPECT_EQ(int(player.game().board().pieces()->size()), player.game().Grid.Columns * player.game().Grid.Rows);
    // The arrangement is still AtEdge and the menu checks are unchanged, so both commands were
    // refused.
    EXPECT_EQ(player.game().Arrangement, game::ArrangementKind::AtEdge);
    EXPECT_TRUE(player.action("RandomEdgeMenu").isChecked());
    EXPECT_FALSE(player.action("RandomMenu").isChecked());
}

TEST(PlayingEndTest, ClosingWhileAGroupIsHeld)
{
    Player player;
    player.show();
    // The path is copied now, because the game is destroyed along with the main window.
    std::string picture = player.game().TempPicturePath;
    QTest::mousePress(&app::AppTestAccess::board(*player.main), Qt::LeftButton, {}, pointOnTopPiece(player.game()));
    ASSERT_TRUE(player.game().holding());
    player.quit(); // every piece deleted once: the sanitizer build watches
    // access fails once the file is gone: closing with a held group still removes the extracted
    // picture.
    EXPECT_NE(access(picture.c_str(), F_OK), 0);
}

} // namespace
