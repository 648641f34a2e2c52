#pragma once
#include "game/ProgressView.h"
#include <QPointer>

namespace app {

class TFormProgress;

// The game's progress view on the start window, which the main window holds. The start window
// comes after the game and may go before it, so without one the progress goes nowhere.
class ProgressRelay : public game::ProgressView {
public:
    explicit ProgressRelay(const QPointer<TFormProgress>& window)
        : m_window(window)
    {
    }

    void setProgressMessage(const std::string& text) override;
    void showProgress() override;
    void setProgressRange(int maximum) override;
    void setProgressPosition(int position) override;
    int progressPosition() const override;
    void setProgressNote(const std::string& line, bool shown) override;

private:
    const QPointer<TFormProgress>& m_window;
};

} // namespace app
