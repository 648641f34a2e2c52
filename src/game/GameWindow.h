#pragma once
#include "game/BoardView.h"
#include "game/NoticeView.h"
#include "game/ProgressView.h"
#include "game/TunePlayer.h"

namespace game {

// Everything the game needs of its surroundings in one object, for a stand-in that serves all
// of it. The main window serves the board, the notices and the tune, and its progress window
// the progress.
class GameWindow : public BoardView, public ProgressView, public NoticeView, public TunePlayer {};

} // namespace game
