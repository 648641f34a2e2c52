#pragma once
#include "game/GameWindow.h"
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

// A stand-in for the main window: records what the game asks of it and answers with a fixed
// client size. Message boxes are answered at once.
class RecordingWindow : public game::GameWindow {
public:
    struct Message {
        std::string text;
        game::MessageIcon icon;
    };

    RecordingWindow(int clientWidth = 1024, int clientHeight = 700)
        : width(clientWidth)
        , height(clientHeight)
    {
    }

    // What the game did.
    std::vector<Message> messages;
    int invalidations = 0;
    std::vector<gfx::Rect> copies;
    std::vector<gfx::Rect> confinements;
    int releases = 0;
    std::map<game::MenuItem, bool> checked;
    std::map<game::MenuItem, bool> enabled;
    int busyCursorDepth = 0;
    std::string progressMessage;
    int progressShows = 0;
    int progressMaximum = 100;
    int progressValue = 0;
    std::vector<std::string> progressNotes; // the extra lines on the progress window, in order
    int boardChanges = 0;                   // boardChanged calls
    std::vector<const gfx::Bitmap*> thumbnailPictures;
    std::string tuneFileName;
    int tunePlays = 0;
    int tuneStops = 0;
    bool sizedToWorkArea = false;

    // How it answers.
    int width;  // the client size
    int height;
    bool tuneFails = false; // openAndPlayTune throws DeviceError
    std::function<void(const Message&)> onMessage; // e.g. to inspect the board while a box is open
    std::function<void()> onShowProgress;          // e.g. to paint while the cut lets events through

    bool isChecked(game::MenuItem item) const;
    bool isEnabled(game::MenuItem item) const; // items start enabled

    void showMessage(const std::string& text, game::MessageIcon icon) override;
    void invalidateWindow() override { ++invalidations; }
    void copyToWindow(const gfx::Bitmap&, const gfx::Rect& r) override { copies.push_back(r); }
    void sizeToWorkArea() override { sizedToWorkArea = true; }
    int clientWidth() const override { return width; }
    int clientHeight() const override { return height; }
    void confinePointer(const gfx::Rect& area) override { confinements.push_back(area); }
    void releasePointer() override { ++releases; }
    void setMenuChecked(game::MenuItem item, bool on) override { checked[item] = on; }
    void setMenuEnabled(game::MenuItem item, bool on) override { enabled[item] = on; }
    void setBusyCursor(bool busy) override { busyCursorDepth += busy ? 1 : -1; }
    void setProgressMessage(const std::string& text) override { progressMessage = text; }
    void showProgress() override;
    void setProgressRange(int maximum) override;
    void setProgressPosition(int position) override;
    int progressPosition() const override { return progressValue; }
    void setProgressNote(const std::string& line, bool shown) override;
    void setThumbnailPicture(const gfx::Bitmap* picture) override { thumbnailPictures.push_back(picture); }
    void setTuneFileName(const std::string& path) override { tuneFileName = path; }
    void openAndPlayTune() override;
    void stopTune() override;
    void boardChanged() override { ++boardChanges; }
};

} // namespace testing_support
