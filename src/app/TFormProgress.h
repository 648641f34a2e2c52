#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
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
    void setMessage(const QString& text);
    // A line under the message telling something the user should know (the music is off...).
    // The window grows to show every line; the fixed layout is kept above and below.
    void addNote(const QString& line);
    // Takes a line that addNote put there away again; the window shrinks back.
    void removeNote(const QString& line);
    QString notes() const;
    // The window it belongs to: it is shown above that window (as its transient), which is all
    // a Wayland compositor lets a frameless window ask for.
    void setOwner(QWidget* owner) { m_owner = owner; }
    // Shows the window on top, centred on the screen, and lets pending events through once so
    // that it is painted. User input stays queued: no command may start inside a build.
    void showAndPaint();

    QProgressBar& ProgressBar();
    // The bar's range, from 0: the position is kept inside it.
    void setBarRange(int maximum);
    // The cut advances the bar once a piece, thousands of times in a few milliseconds, and a
    // progress bar repaints itself at once whenever it changes. The bar is therefore shown at
    // most once a frame, and at once at the start and the end of its range; a position held
    // back is shown when events are next processed.
    void setBarPosition(int position);
    // The position last set, shown or not yet.
    int barPosition() const { return m_barPosition; }

private slots:
    // The product link: opens the product's web page in the browser.
    void Label6Click();
    // The window's own button: hides the window, the only way it goes away.
    void BitBtn1Click();

private:
    void growBelowMessage(int dy);
    void setNotes(const QString& text);
    void showBarPosition();

    std::unique_ptr<Ui::TFormProgress> m_ui;
    QPointer<QWidget> m_owner;
    int m_barPosition = 0;
    QElapsedTimer m_sinceBarShown;
    QTimer m_heldBarPosition;
};

} // namespace app
