#pragma once
#include <string>

namespace game {

// The progress window the cut reports to. All calls come from the user-interface thread.
class ProgressView {
public:
    virtual ~ProgressView() = default;

    // Its message, and showing it (letting pending events through once).
    virtual void SetProgressMessage(const std::string& text) = 0;
    virtual void ShowProgress() = 0;
    virtual void SetProgressRange(int maximum) = 0; // minimum is 0; position is clamped to it
    virtual void SetProgressPosition(int position) = 0;
    virtual int ProgressPosition() const = 0;
    // One extra line on the progress window, shown or taken away again (the welcome back).
    virtual void SetProgressNote(const std::string& line, bool shown)
    {
        (void)line;
        (void)shown;
    }
};

} // namespace game
