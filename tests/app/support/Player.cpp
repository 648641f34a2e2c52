/*
 * Wraps the real main window for the tests around a package written to disk. The constructor
 * writes the package as this player's program file in its private folder, then points the game at
 * that file and at a folder for the extracted files. show() runs the first start, and quit()
 * closes and destroys the window; quit() does nothing once the window is gone, so the destructor
 * can call it again.
 */
#include "support/Player.h"
#include "support/AppTestAccess.h"
#include <QCoreApplication>
#include <QTest>
#include <stdexcept>

namespace app_testing {

testing_support::PackageBuilder Player::samplePackage()
{
    testing_support::PackageBuilder package;
    package.picture = testing_support::PackageBuilder::bmpPicture(320, 200);
    package.trailer.PictureIsBmp = 1;
    package.trailer.LevelCode = 3;
    return package;
}

Player::Player(const testing_support::PackageBuilder& package, audio::Output output)
    : Player(package, std::string(), output)
{
}

Player::Player(const testing_support::PackageBuilder& package, const std::string& extractRoot, audio::Output output)
    : main(std::make_unique<app::TFormMain>(nullptr, output))
{
    // This is set before the first show, since that show cuts the puzzle and reports its progress
    // in this window.
    main->setProgressWindow(&progress);
    programPath = package.write(folder.file("player"));
    game().setProgramPath(programPath);
    // An empty extractRoot means the player's own private folder.
    game().setTempFolder(extractRoot.empty() ? folder.path() : extractRoot);
}

Player::~Player() { quit(); }

QAction& Player::action(const char* name)
{
    if (auto* found = main->findChild<QAction*>(name))
        return *found;
    throw std::invalid_argument(std::string("no menu item ") + name);
}

void Player::show()
{
    main->show();
    QCoreApplication::processEvents();
    // The first show's tune starts once the board is painted.
    if (!QTest::qWaitFor([&] { return !app::AppTestAccess::tuneAwaitsBoard(*main); }))
        throw std::runtime_error("the first show's tune never started");
}

void Player::quit()
{
    if (!main)
        return;
    main->close();
    main.reset();
}

} // namespace app_testing
