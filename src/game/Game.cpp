#include "game/Game.h"
#include "game/PicturePrefetch.h"
#include "game/PrivateFolder.h"
#include "game/StateStore.h"

namespace game {

Game::Game(GameWindow& window)
    : ProgramPath(OwnProgramPath)
    , m_window(window)
    , m_maskFactory(&m_ownMaskDevice)
{
    DragBounds = {0, 0, window.ClientWidth(), window.ClientHeight()};
    SetLevel(1);
}

Game::~Game()
{
    // The extracted files and their folder go with the window.
    ExtractFolder.reset();
    EndHold();
    DestroyPieces();
}

} // namespace game
