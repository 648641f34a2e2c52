#pragma once
#include "app/PointerConfiner.h"
#include "app/TFormMain.h"
#include <QRect>
#include <optional>

namespace app {

// What the tests look at inside the windows, which the program never asks for. The classes name
// it as their friend, and the program never uses it.
struct AppTestAccess {
    static TBoard& board(TFormMain& main) { return main.board(); }
    // The thumbnail window; none while it is not shown.
    static TOrgWindow* orgWindow(const TFormMain& main) { return main.m_orgWindow; }
    // The rectangle the pointer is confined to; none while it is free.
    static std::optional<QRect> active(const PointerConfiner& confiner) { return confiner.m_rect; }
    // The first show's tune is waiting for its board to be painted.
    static bool tuneAwaitsBoard(const TFormMain& main) { return main.m_tuneAwaitsBoard; }
    static audio::Mode tuneMode(const TFormMain& main) { return main.MediaPlayer.mode(); }
};

} // namespace app
