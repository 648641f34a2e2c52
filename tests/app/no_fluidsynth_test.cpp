// A puzzle on a machine without FluidSynth: it starts and plays, with the music off and a note
// on the start window that says why. FluidSynth is hidden by naming a library that does not
// exist, so its loading really fails, as it does where the library is not installed.
#include "support/Player.h"
#include "support/EnvironmentOverride.h"
#include "support/ScratchFolder.h"
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using app_testing::Player;
using testing_support::EnvironmentOverride;
using testing_support::PackageBuilder;

namespace {

constexpr const char* kNote = "No music player (FluidSynth) on this machine: music is off.";

TEST(NoFluidSynthTest, ThePuzzleStartsWithTheMusicOffAndANote)
{
    EnvironmentOverride hidden("TOVANTA_FLUIDSYNTH", "/nonexistent/libfluidsynth.so.3");
    for (audio::Output output : {audio::Output::Desktop, audio::Output::Silent}) {
        SCOPED_TRACE(output == audio::Output::Desktop ? "desktop output" : "silent output");
        testing_support::ScratchFolder state; // a first start each time, with no board kept before
        EnvironmentOverride firstStart("XDG_STATE_HOME", state.path().c_str());
        PackageBuilder package = Player::samplePackage();
        package.music = PackageBuilder::tune();
        Player player(package, output);
        player.show();
        EXPECT_FALSE(player.game().NoPuzzle) << "the game is built";
        EXPECT_TRUE(player.boxes.boxes.empty()) << player.boxes.texts().join("|").toStdString();
        QAction& item = player.action("MusiconMenu");
        EXPECT_FALSE(item.isEnabled());
        EXPECT_FALSE(item.isChecked());
        EXPECT_FALSE(player.game().MusicOn);
        EXPECT_EQ(player.progress.notes(), kNote);
        auto* notes = player.progress.findChild<QLabel*>("LabelNotes");
        ASSERT_NE(notes, nullptr);
        EXPECT_TRUE(notes->isVisible());
        // Play goes on: a new game, and the item stays off without a second note.
        player.action("NewGameMenu").trigger();
        QCoreApplication::processEvents();
        EXPECT_FALSE(player.game().NoPuzzle);
        EXPECT_TRUE(player.boxes.boxes.empty());
        EXPECT_EQ(player.progress.notes(), kNote);
        item.trigger();
        EXPECT_FALSE(item.isChecked());
    }
}

} // namespace
