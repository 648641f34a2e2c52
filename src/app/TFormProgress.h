#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

namespace Ui {
class TFormProgress;
}
class QProgressBar;

namespace app {

// The start window of every game: the package message, how to play, and the cut's progress.
// Frameless and on top; created hidden at start and kept for the whole run. Only its own
// button hides it.
class TFormProgress : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMessageWidth = 300;
    static constexpr int kMessageHeight = 53;

    explicit TFormProgress(QWidget* parent = nullptr);
    ~TFormProgress() override;

    // The package message: wrapped and clipped to 300 x 53 pixels; line feeds start new lines.
    void SetMessage(const QString& text);
    // A line under the message telling something the user should know (the music is off...).
    // The window grows to show every line; the design's layout is kept above and below.
    void AddNote(const QString& line);
    // Takes a line that AddNote put there away again; the window shrinks back.
    void RemoveNote(const QString& line);
    QString Notes() const;
    // The window it belongs to: it is shown above that window (as its transient), which is all
    // a Wayland compositor lets a frameless window ask for.
    void SetOwner(QWidget* owner) { m_owner = owner; }
    // Shows the window on top, centred on the screen, and lets pending events through once so
    // that it is painted. User input stays queued: no command may start inside a build.
    void ShowAndPaint();

    QProgressBar& ProgressBar();

private slots:
    void Label6Click();
    void BitBtn1Click();

private:
    void GrowBelowMessage(int dy);
    void SetNotes(const QString& text);

    std::unique_ptr<Ui::TFormProgress> ui;
    QPointer<QWidget> m_owner;
};

} // namespace app
