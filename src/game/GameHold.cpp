#include "game/Game.h"

namespace game {

void Game::AbandonHold()
{
    if (!PickedPiece)
        return;
    m_window.ReleasePointer();
    EndHold();
    // The lifted group is missing from the back buffer: put it back where it now lies.
    RedrawBoard();
}

// Nothing is held any more: the selection lets go of the group. Whoever ends a hold takes care
// of the pointer and the screen.
void Game::EndHold()
{
    Selection.Flush();
    PickedPiece = nullptr;
}

} // namespace game
