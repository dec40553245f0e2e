#pragma once
// Window bases. Every window of the program is created once and afterwards
// only shown and hidden: closing hides, never deletes. Windows are
// right-to-left unless told otherwise.

#include <QDialog>
#include <QWidget>

class QKeyEvent;

namespace tk {

// Enter/Return moves the focus to the next control of the window, except
// where Enter means something of its own (multi-line edits, grids, push
// buttons, open pop-ups). Form and Dialog switch it with setEnterMovesFocus;
// usable on any window.
class EnterMovesFocus : public QObject {
    Q_OBJECT
public:
    static void install(QWidget *window, bool on);
    static bool isInstalled(const QWidget *window);
    // Moves the focus for an Enter key typed into `window`; false when the
    // key is not one to move on.
    static bool moveFocus(QWidget *window, QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EnterMovesFocus(QWidget *window);
};

// Shows a window (if hidden), brings it to the front and activates it.
void showFront(QWidget *window);
// The same, maximised: over the screen's available area even where no
// window manager maximises it.
void showMaximizedFront(QWidget *window);

// Each time `window` is shown from hidden it opens centred over `over`, as
// large as its content asks and no smaller than it was, within the screen.
// For windows with no place of their own, which would otherwise open at the
// screen's corner.
void centreOverWhenShown(QWidget *window, QWidget *over);
// The same placement once, now.
void centreOver(QWidget *window, QWidget *over);

// What Form and Dialog share: right-to-left, kept on close, and these.
class WindowBase {
public:
    void setEnterMovesFocus(bool on) { EnterMovesFocus::install(m_window, on); }
    bool enterMovesFocus() const { return EnterMovesFocus::isInstalled(m_window); }
    void showFront() { tk::showFront(m_window); }
    void showMaximizedFront() { tk::showMaximizedFront(m_window); }

protected:
    explicit WindowBase(QWidget *window);
    ~WindowBase() = default;

private:
    QWidget *m_window;
};

class Form : public QWidget, public WindowBase {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::Window);

protected:
    // The window's showing step: runs each time the program shows the
    // window, not when the window system restores it. Nothing by default.
    virtual void shownByProgram() {}
    void showEvent(QShowEvent *event) override;
};

class Dialog : public QDialog, public WindowBase {
    Q_OBJECT
public:
    explicit Dialog(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Modal run through the messages layer (tests answer it there).
    int execute();
};

} // namespace tk
