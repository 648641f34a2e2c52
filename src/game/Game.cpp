#include "game/Game.h"
#include "game/PicturePrefetch.h"
#include "game/PrivateFolder.h"
#include "game/StateStore.h"

namespace game {

Game::Game(GameWindow& window)
    : Game(window, window, window, window)
{
}

Game::Game(BoardView& view, ProgressView& progress, NoticeView& notices, TunePlayer& tune)
    : m_maskDevice(&m_ownMaskDevice)
    , m_view(view)
    , m_progress(progress)
    , m_notices(notices)
    , m_tune(tune)
    , m_board({0, 0, view.clientWidth(), view.clientHeight()})
{
    SetLevel(1);
}

void Game::setPrefetch(std::unique_ptr<PicturePrefetch> prefetch) { m_prefetch = std::move(prefetch); }

Game::~Game()
{
    // The extracted files and their folder go with the window.
    m_extractFolder.reset();
    DestroyPieces();
}

} // namespace game
