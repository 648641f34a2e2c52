// The board on a screen of 3840 x 2160 device pixels at the scale QT_SCALE_FACTOR gives (ctest
// runs this program at 1, 1.5 and 2): the fit, the grid, the buffers, the pieces and the mouse
// all count device pixels, and the board shows its buffers pixel for pixel.
#include "app/BitmapImage.h"
#include "app/TBoard.h"
#include "game/PieceGrid.h"
#include "support/BoardChecks.h"
#include "support/AppTestAccess.h"
#include "support/Components.h"
#include "support/Player.h"
#include <QScreen>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using app_testing::Player;
using testing_support::PackageBuilder;

namespace {

qreal expectedRatio()
{
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    return factor.isEmpty() ? 1.0 : factor.toDouble();
}

// A 1600 x 1200 photo at level 3.
PackageBuilder photoPackage()
{
    PackageBuilder package = Player::samplePackage();
    package.picture = PackageBuilder::bmpPicture(1600, 1200);
    return package;
}

class OnAScaledScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->size() * ratio(), QSize(3840, 2160));
        m_player.show();
        ASSERT_TRUE(m_player.boxes.boxes.empty()) << m_player.boxes.texts().join("|").toStdString();
        ASSERT_TRUE(game().board().pieces());
        ASSERT_DOUBLE_EQ(board().devicePixelRatioF(), expectedRatio());
    }
    app::TBoard& board() { return app::AppTestAccess::board(*m_player.main); }
    game::Game& game() { return m_player.game(); }
    qreal ratio() const { return expectedRatio(); }
    int device(int logical) const { return int(std::floor(logical * ratio() + 1e-6)); }

    // A point in Qt's pixels whose device pixel lies well inside the top piece's outline.
    // The topmost piece with a point well inside the board whose device pixel picks it, and that
    // point in Qt's pixels. Pieces laid out along the edges may all lie too near the edge but a few.
    std::pair<game::TPuzzle*, QPoint> grabbablePiece()
    {
        auto logical = [&](testing_support::Point p) {
            return QPoint(int(std::ceil(p.x / ratio())), int(std::ceil(p.y / ratio())));
        };
        auto topmostAt = [&](int x, int y) -> game::TPuzzle* {
            for (auto walk = game().board().pieces()->fromTop(); game::TPuzzle* p = walk.next();)
                if (p->HitTest(x, y))
                    return p;
            return nullptr;
        };
        for (auto walk = game().board().pieces()->fromTop(); game::TPuzzle* piece = walk.next();) {
            auto picksPiece = [&](testing_support::Point p) {
                const QPoint l = logical(p);
                return topmostAt(device(l.x()), device(l.y())) == piece;
            };
            if (auto p = testing_support::grabPoint(game(), *piece, 60, picksPiece))
                return {piece, logical(*p)};
        }
        ADD_FAILURE() << "no piece has a point well inside the board";
        return {nullptr, {}};
    }

    Player m_player{photoPackage()};
};

TEST_F(OnAScaledScreenTest, BoardBuffersAndFitCountDevicePixels)
{
    const QSize deviceSize(int(std::ceil(board().width() * ratio() - 1e-6)),
                           int(std::ceil(board().height() * ratio() - 1e-6)));
    EXPECT_EQ(board().deviceSize(), deviceSize);
    EXPECT_EQ(game().BoardWidth, deviceSize.width());
    EXPECT_EQ(game().BoardHeight, deviceSize.height());
    EXPECT_EQ(QSize(board().screenImage().width(), board().screenImage().height()), deviceSize);
    EXPECT_EQ(QSize(game().BackBuffer->width(), game().BackBuffer->height()), deviceSize);
    EXPECT_GT(game().BoardWidth, 3800) << "the board spans the screen, less the frame";

    // The photo fits as it would on a 3840 x 2160 screen at 1x: whole, not shrunk for the
    // screen's smaller count of Qt's pixels.
    EXPECT_EQ(game().ScalePercent, 100);
    const game::PieceGrid grid = game::PieceGrid::compute(game::PieceGrid::sizesOf(3), 1600, 1200);
    EXPECT_EQ(game().Grid.Columns, grid.Columns);
    EXPECT_EQ(game().Grid.Rows, grid.Rows);
    EXPECT_EQ(game().Grid.PictureWidth, grid.PictureWidth);
    EXPECT_EQ(game().Grid.PictureHeight, grid.PictureHeight);

    // Shown one to one: the board's pixels are the back buffer's.
    QImage shown = app_testing::shot(board());
    QImage back = app::wrapBitmap(*game().BackBuffer);
    ASSERT_EQ(shown.size(), back.size());
    EXPECT_TRUE(shown == back.convertToFormat(shown.format()));
}

TEST_F(OnAScaledScreenTest, MousePositionsAndTheConfinementAreDevicePixels)
{
    const auto [piece, from] = grabbablePiece();
    ASSERT_NE(piece, nullptr);
    const gfx::Rect before = piece->Bounds;
    QTest::mousePress(&board(), Qt::LeftButton, {}, from);
    ASSERT_TRUE(game().holding());
    EXPECT_EQ(QPoint(game().lastMouseX(), game().lastMouseY()), QPoint(device(from.x()), device(from.y())));
    ASSERT_TRUE(app::AppTestAccess::active(board().confiner()));
    EXPECT_EQ(*app::AppTestAccess::active(board().confiner()),
              QRect(1, 1, game().BoardWidth - 3, game().BoardHeight - 3));

    const QPoint to = from + QPoint(from.x() < board().width() / 2 ? 37 : -37, from.y() < board().height() / 2 ? 23 : -23);
    QTest::mouseMove(&board(), to);
    EXPECT_EQ(piece->Bounds,
              before.translated(device(to.x()) - device(from.x()), device(to.y()) - device(from.y())));

    // Past the board's top-left corner the move stops on the confinement's first pixel.
    QTest::mouseMove(&board(), QPoint(-40, -40));
    EXPECT_EQ(QPoint(game().lastMouseX(), game().lastMouseY()), QPoint(1, 1));
    QTest::mouseMove(&board(), to);
    EXPECT_EQ(QPoint(game().lastMouseX(), game().lastMouseY()), QPoint(device(to.x()), device(to.y())))
        << "the group is under the pointer again";
    QTest::mouseRelease(&board(), Qt::LeftButton, {}, to);
    EXPECT_FALSE(game().holding());
    EXPECT_FALSE(app::AppTestAccess::active(board().confiner()));
}

TEST_F(OnAScaledScreenTest, ThumbnailShowsOnePicturePixelPerDevicePixel)
{
    m_player.action("ShowThumbnailMenu").trigger();
    app::TOrgWindow* thumbnail = app::AppTestAccess::orgWindow(*m_player.main);
    ASSERT_NE(thumbnail, nullptr);
    const gfx::Bitmap& picture = *game().Picture;
    EXPECT_NEAR(thumbnail->width() * ratio(), picture.width(), ratio());
    EXPECT_NEAR(thumbnail->height() * ratio(), picture.height(), ratio());
    QImage shown = app_testing::shot(*thumbnail);
    EXPECT_NEAR(shown.width(), picture.width(), ratio());
    EXPECT_NEAR(shown.height(), picture.height(), ratio());
}

} // namespace
