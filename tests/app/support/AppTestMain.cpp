// The main of every window test: the real application object on Qt's offscreen platform.
#include "app/TApplication.h"
#include "support/ScratchFolder.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <optional>

namespace {

// The offscreen platform says so whenever a window asks for what it cannot do (raise, size
// hints); that is expected here and only hides the real messages.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith("This plugin does not support"))
        return;
    fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

// The player keeps each puzzle's board in $XDG_STATE_HOME: every test gets a folder of its own
// there, so that no test reads or writes the user's boards, nor takes up one an earlier test kept.
class PrivateStateFolder : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        m_folder.emplace();
        setenv("XDG_STATE_HOME", m_folder->path().c_str(), 1);
    }
    void OnTestEnd(const ::testing::TestInfo&) override { m_folder.reset(); }

    std::optional<testing_support::ScratchFolder> m_folder;
};

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0); // ctest sets it too; a plain run gets it here
    qInstallMessageHandler(quietHandler);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new PrivateStateFolder);
    app::TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
