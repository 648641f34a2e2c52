#include "game/Game.h"

namespace game {

namespace {

// Opening or playing the tune may fail (no tune, no sound output); the game goes on in silence.
void playTuneIgnoringErrors(TunePlayer& tune)
{
    try {
        tune.openAndPlayTune();
    } catch (const base::DeviceError&) {
    }
}

} // namespace

void Game::NewGameMenuClick()
{
    // The build destroys the pieces: a group still held must let go of them first.
    abandonHold();
    NewGame(PicturePath);
}

void Game::ShoworiginalMenuClick()
{
    abandonHold();
    ShowOriginal = !ShowOriginal;
    m_notices.setMenuChecked(MenuItem::ShowOriginal, ShowOriginal);
    RedrawBoard();
}

void Game::MusiconMenuClick()
{
    MusicOn = !MusicOn;
    m_notices.setMenuChecked(MenuItem::MusicOn, MusicOn);
    if (MusicOn)
        playTuneIgnoringErrors(m_tune);
    else
        m_tune.stopTune();
}

void Game::MediaPlayerNotify(bool stopped)
{
    // The music's only loop: each completed playing is followed by a new one.
    if (stopped && MusicOn)
        playTuneIgnoringErrors(m_tune);
}

} // namespace game
