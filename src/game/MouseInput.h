#pragma once

namespace game {

// What the window tells the game of a mouse press besides where it was: kept apart from Game.h so
// that the window's board widget can send them without knowing the game.
enum class MouseButton { Left, Right, Middle };

// Modifier keys held during a mouse event.
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool any() const { return shift || ctrl || alt; }
};

} // namespace game
