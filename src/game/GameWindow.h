#pragma once
#include "game/BoardView.h"
#include "game/NoticeView.h"
#include "game/ProgressView.h"
#include "game/TunePlayer.h"
#include <stdexcept>

namespace game {

// An error of the music device; its message is meant for the user.
class DeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Everything the game needs of its surroundings in one object, for a stand-in that serves all
// of it. The main window serves the board, the notices and the tune, and its progress window
// the progress.
class GameWindow : public BoardView, public ProgressView, public NoticeView, public TunePlayer {};

} // namespace game
