#include "game/Game.h"

namespace game {

void Game::abandonHold()
{
    if (!m_board.holding())
        return;
    m_view.releasePointer();
    m_board.endHold();
    // The lifted group is missing from the back buffer: put it back where it now lies.
    RedrawBoard();
}

} // namespace game
