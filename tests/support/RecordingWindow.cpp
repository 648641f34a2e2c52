#include "support/RecordingWindow.h"
#include <algorithm>

namespace testing_support {

bool RecordingWindow::isChecked(game::MenuItem item) const
{
    auto it = checked.find(item);
    return it != checked.end() && it->second;
}

bool RecordingWindow::isEnabled(game::MenuItem item) const
{
    auto it = enabled.find(item);
    return it == enabled.end() || it->second;
}

void RecordingWindow::showMessage(const std::string& text, game::MessageIcon icon)
{
    messages.push_back({text, icon});
    if (onMessage)
        onMessage(messages.back());
}

void RecordingWindow::setProgressNote(const std::string& line, bool shown)
{
    std::erase(progressNotes, line);
    if (shown)
        progressNotes.push_back(line);
}

void RecordingWindow::showProgress()
{
    ++progressShows;
    if (onShowProgress)
        onShowProgress();
}

void RecordingWindow::setProgressRange(int maximum)
{
    progressMaximum = maximum;
    progressValue = std::min(progressValue, maximum);
}

void RecordingWindow::setProgressPosition(int position)
{
    progressValue = std::clamp(position, 0, progressMaximum);
}

void RecordingWindow::openAndPlayTune()
{
    if (tuneFails || tuneFileName.empty())
        throw base::DeviceError("The music device cannot be opened.");
    ++tunePlays;
}

void RecordingWindow::stopTune() { ++tuneStops; }

} // namespace testing_support
