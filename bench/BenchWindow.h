#pragma once
#include "game/GameWindow.h"

namespace bench {

// The game's window reduced to its client size: showing, progress, menus and music do nothing,
// so the benchmarks time the game's own work.
class BenchWindow : public game::GameWindow {
public:
    BenchWindow(int clientWidth, int clientHeight)
        : m_width(clientWidth)
        , m_height(clientHeight)
    {
    }

    void showMessage(const std::string&, game::MessageIcon) override {}
    void invalidateWindow() override {}
    void copyToWindow(const gfx::Bitmap&, const gfx::Rect&) override {}
    void sizeToWorkArea() override {}
    int clientWidth() const override { return m_width; }
    int clientHeight() const override { return m_height; }
    void confinePointer(const gfx::Rect&) override {}
    void releasePointer() override {}
    void setMenuChecked(game::MenuItem, bool) override {}
    void setMenuEnabled(game::MenuItem, bool) override {}
    void setBusyCursor(bool) override {}
    void setProgressMessage(const std::string&) override {}
    void showProgress() override {}
    void setProgressRange(int) override {}
    void setProgressPosition(int) override {}
    int progressPosition() const override { return 0; }
    void setThumbnailPicture(const gfx::Bitmap*) override {}
    void setTuneFileName(const std::string&) override {}
    void openAndPlayTune() override {}
    void stopTune() override {}

private:
    int m_width;
    int m_height;
};

} // namespace bench
