#include "app/ProgressRelay.h"
#include "app/PackageText.h"
#include "app/TFormProgress.h"

namespace app {

void ProgressRelay::setProgressMessage(const std::string& text)
{
    if (m_window)
        m_window->setMessage(packageText(text));
}

void ProgressRelay::showProgress()
{
    if (m_window)
        m_window->showAndPaint();
}

void ProgressRelay::setProgressRange(int maximum)
{
    if (m_window)
        m_window->setBarRange(maximum);
}

void ProgressRelay::setProgressPosition(int position)
{
    if (m_window)
        m_window->setBarPosition(position);
}

int ProgressRelay::progressPosition() const { return m_window ? m_window->barPosition() : 0; }

void ProgressRelay::setProgressNote(const std::string& line, bool shown)
{
    if (!m_window)
        return;
    const QString note = QString::fromStdString(line);
    if (!shown)
        m_window->removeNote(note);
    else if (!m_window->notes().split('\n').contains(note))
        m_window->addNote(note);
}

} // namespace app
