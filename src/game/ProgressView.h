#pragma once
#include <string>

namespace game {

// The progress window the cut reports to. All calls come from the user-interface thread.
class ProgressView {
public:
    virtual ~ProgressView() = default;

    // Its message, and showing it (letting pending events through once).
    virtual void setProgressMessage(const std::string& text) = 0;
    virtual void showProgress() = 0;
    virtual void setProgressRange(int maximum) = 0; // minimum is 0; position is clamped to it
    virtual void setProgressPosition(int position) = 0;
    virtual int progressPosition() const = 0;
    // One extra line on the progress window, shown or taken away again (the welcome back).
    virtual void setProgressNote(const std::string& line, bool shown)
    {
        (void)line;
        (void)shown;
    }
};

} // namespace game
