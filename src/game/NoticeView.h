#pragma once
#include <string>

namespace game {

enum class MessageIcon { Error, Information };

// The menu items whose check marks or enabled states the game sets.
enum class MenuItem { ShowOriginal, MusicOn, ArrangeGrid, Random, RandomEdge };

// What the game tells the user beside the board: message boxes, and the state of the menu's
// items. All calls come from the user-interface thread.
class NoticeView {
public:
    virtual ~NoticeView() = default;

    // A modal message box with the caption "Tovanta" and an OK button.
    virtual void showMessage(const std::string& text, MessageIcon icon) = 0;

    virtual void setMenuChecked(MenuItem item, bool checked) = 0;
    virtual void setMenuEnabled(MenuItem item, bool enabled) = 0;
};

} // namespace game
