#pragma once
#include "game/ProgressView.h"
#include <QPointer>

namespace app {

class TFormProgress;

// The game's progress view on the start window. The window comes after the game and may go
// before it, so without one the progress goes nowhere.
class ProgressRelay : public game::ProgressView {
public:
    void setWindow(TFormProgress* window);

    void setProgressMessage(const std::string& text) override;
    void showProgress() override;
    void setProgressRange(int maximum) override;
    void setProgressPosition(int position) override;
    int progressPosition() const override;
    void setProgressNote(const std::string& line, bool shown) override;

private:
    QPointer<TFormProgress> m_window;
};

} // namespace app
