// The main window keeps the board of the puzzle it carries in $XDG_STATE_HOME/tovanta (a folder of
// the test's own, AppTestMain): within a second of a change and at exit, whatever the program
// file is called; the next start of the same puzzle takes the board up and says so on its start
// window.
#include "game/BoardState.h"
#include "game/StateStore.h"
#include "support/Player.h"
#include "support/ScratchFolder.h"
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using app_testing::Player;
using game::BoardState;
using testing_support::ScratchFolder;

namespace {

bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::optional<BoardState> keptAt(const std::string& path)
{
    return exists(path) ? BoardState::parse(ScratchFolder::read(path)) : std::nullopt;
}

} // namespace

TEST(KeptBoardTest, KeptWithinASecondAndAtExitThenTakenUpWithTheWelcomeLine)
{
    const std::string stateHome = std::getenv("XDG_STATE_HOME");
    std::string path;
    std::vector<BoardState::Piece> left;
    {
        Player player;
        player.show();
        ASSERT_TRUE(player.game().board().pieces());
        path = player.game().states()->pathOf(player.game().packageKey());
        EXPECT_EQ(path.rfind(stateHome + "/tovanta/", 0), 0u) << path;
        EXPECT_FALSE(player.progress.notes().contains("Welcome back"));

        // The new game's board, then a new arrangement: each kept within about a second.
        ASSERT_TRUE(QTest::qWaitFor([&] { return exists(path); }, 5000));
        player.action("ArrangeGridMenu").trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return keptAt(path) == player.game().currentBoard(); }, 5000));

        // A change left less than a second before the end is kept at exit.
        player.action("RandomMenu").trigger();
        left = player.game().currentBoard().pieces;
        player.quit();
    }
    ASSERT_TRUE(keptAt(path));
    EXPECT_EQ(keptAt(path)->pieces, left);

    Player again; // another program file carrying the same puzzle
    again.show();
    EXPECT_EQ(again.game().currentBoard().pieces, left);
    EXPECT_TRUE(again.progress.notes().split('\n').contains(game::Game::kWelcomeBackNote));
    EXPECT_TRUE(again.boxes.texts().isEmpty());

    // "New game" takes the line away again.
    again.action("NewGameMenu").trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(again.progress.notes().contains("Welcome back"));
    EXPECT_NE(again.game().currentBoard().pieces, left);
}
