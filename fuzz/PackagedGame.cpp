#include "PackagedGame.h"
#include "FuzzCheck.h"
#include "RunFolder.h"
#include "game/PrivateFolder.h"

namespace fuzzing {

PackagedGame::PackagedGame(std::span<const std::uint8_t> input, int clientWidth, int clientHeight)
    : window(clientWidth, clientHeight)
    , m_input(input.begin(), input.end())
    , m_program(RunFolder::get().write("player", input))
{
    game.emplace(window);
    game->setProgramPath(m_program);
    game->setTempFolder(RunFolder::get().extractFolder());
}

std::string PackagedGame::runFolder() const
{
    const std::string own = game->extractFolder() ? game->extractFolder()->path() : "";
    std::vector<std::string> expected;
    if (!own.empty())
        expected.push_back(own.substr(own.rfind('/') + 1));
    require(RunFolder::entries(RunFolder::get().extractFolder()) == expected,
            "the extraction folder holds more than the run's own folder");
    return own;
}

void PackagedGame::end()
{
    game.reset();
    require(RunFolder::entries(RunFolder::get().extractFolder()).empty(), "the game left its folder or files behind");
    require(RunFolder::read(m_program) == m_input, "the program file changed");
}

} // namespace fuzzing
