// Several players of one user running at once, all making their folders for the extracted files
// in the same place: each has a folder of its own, so "New game" always rebuilds its own puzzle,
// also once the other player has ended, and nothing outside a player's folder is written.
#include "game/PrivateFolder.h"
#include "support/Player.h"
#include <QAction>
#include <gtest/gtest.h>
#include <memory>

using app_testing::Player;
using testing_support::PackageBuilder;
using testing_support::ScratchFolder;

namespace {

// The faded picture under the pieces: the same for every cut of one picture on one board.
std::vector<std::uint8_t> ghostOf(Player& player)
{
    const gfx::Bitmap* ghost = player.game().GhostPicture.get();
    if (!ghost)
        return {};
    return {ghost->bits(), ghost->bits() + std::size_t(ghost->stride()) * std::size_t(ghost->height())};
}

PackageBuilder otherPackage()
{
    PackageBuilder package;
    package.picture = PackageBuilder::jpegPicture(420, 260);
    package.music = PackageBuilder::tune();
    package.trailer.LevelCode = 2;
    return package;
}

} // namespace

TEST(SeveralPlayersTest, EachNewGameRebuildsItsOwnPuzzleAlsoAfterTheOtherEnded)
{
    struct Case {
        const char* what;
        PackageBuilder first, second;
    };
    const Case cases[] = {
        {"the same puzzle", Player::samplePackage(), Player::samplePackage()},
        {"two different puzzles", Player::samplePackage(), otherPackage()},
        {"two different puzzles, the other way round", otherPackage(), Player::samplePackage()},
    };
    for (const Case& c : cases)
        for (bool firstEndsFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.what << (firstEndsFirst ? ", the first" : ", the second")
                                            << " ending first");
            ScratchFolder root;
            std::unique_ptr<Player> players[2] = {std::make_unique<Player>(c.first, root.path()),
                                                  std::make_unique<Player>(c.second, root.path())};
            std::vector<std::uint8_t> programs[2], ghosts[2];
            for (int i = 0; i < 2; ++i) {
                programs[i] = ScratchFolder::read(players[i]->programPath);
                players[i]->show();
                ASSERT_TRUE(players[i]->game().board().pieces()) << "player " << i;
                ghosts[i] = ghostOf(*players[i]);
            }
            EXPECT_NE(players[0]->game().TempPicturePath, players[1]->game().TempPicturePath);
            EXPECT_EQ(ScratchFolder::namesIn(root.path()).size(), 2u) << "a folder for each player";

            const int ending = firstEndsFirst ? 0 : 1, staying = 1 - ending;
            // A new game of each while both run, then of the one left.
            for (int i : {0, 1}) {
                players[i]->action("NewGameMenu").trigger();
                EXPECT_EQ(ghostOf(*players[i]), ghosts[i]) << "player " << i << " rebuilt another puzzle";
            }
            players[ending]->quit();
            players[staying]->action("NewGameMenu").trigger();
            EXPECT_TRUE(players[staying]->game().board().pieces());
            EXPECT_EQ(ghostOf(*players[staying]), ghosts[staying]) << "the player left rebuilt another puzzle";
            EXPECT_EQ(ScratchFolder::namesIn(root.path()),
                      std::vector<std::string>{
                          players[staying]->game().extractFolder()->path().substr(root.path().size() + 1)});
            for (int i : {0, 1})
                EXPECT_EQ(players[i]->boxes.texts(), QStringList{}) << "player " << i;

            players[staying]->quit();
            EXPECT_EQ(ScratchFolder::namesIn(root.path()), std::vector<std::string>{});
            for (int i : {0, 1})
                EXPECT_EQ(ScratchFolder::read(players[i]->programPath), programs[i]) << "program " << i << " changed";
        }
}
