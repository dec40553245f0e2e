/*
 * Implements the window helpers: an event filter that turns a plain Enter into a move to the next
 * focusable control of the same window, functions that show, raise and activate a window, and
 * placement that sizes a window to its content and centres it within the screen's available area.
 * EnterMovesFocus and CentreOnShow are QObject children of their window, so they are deleted with
 * it. install looks EnterMovesFocus up by its object name, so a window gets at most one. Form runs
 * shownByProgram only for shows the program itself makes, and Dialog runs modally through
 * msg::exec.
 */
#include "toolkit/Form.h"

#include "toolkit/Messages.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QTextEdit>

namespace tk {

namespace {

bool isEnterKey(const QKeyEvent *e)
{
    // Only an unmodified Enter counts; with Ctrl, Alt or Shift the key passes through untouched.
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}

// Controls where Enter has a meaning of its own.
bool keepsEnter(QWidget *w)
{
    // Walks from the focused widget up to its window, so an editor inside an item view keeps Enter
    // as well.
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (qobject_cast<QAbstractItemView *>(p) || qobject_cast<QPlainTextEdit *>(p))
            return true;
        // The nearest QTextEdit decides: editable keeps Enter, read-only lets it move the focus,
        // and no further ancestors are checked.
        if (auto *te = qobject_cast<QTextEdit *>(p))
            return !te->isReadOnly();
        if (p->isWindow())
            break;
    }
    // Push buttons keep Enter; checkable buttons such as check boxes let it move on.
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return !b->isCheckable();
    // A combo box keeps Enter only while its pop-up list is showing.
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->view() && c->view()->isVisible();
    return false;
}

} // namespace

EnterMovesFocus::EnterMovesFocus(QWidget *window) : QObject(window)
{
    setObjectName(QStringLiteral("tk_enterMovesFocus"));
    window->installEventFilter(this);
}

void EnterMovesFocus::install(QWidget *window, bool on)
{
    // Only direct children count, so a filter on a child widget is not taken for the window's own.
    // When switching off with none installed, current is null and the delete does nothing.
    auto *current = window->findChild<EnterMovesFocus *>(QStringLiteral("tk_enterMovesFocus"),
                                                         Qt::FindDirectChildrenOnly);
    if (on && !current)
        new EnterMovesFocus(window);
    else if (!on)
        delete current;
}

bool EnterMovesFocus::isInstalled(const QWidget *window)
{
    return window->findChild<EnterMovesFocus *>(QStringLiteral("tk_enterMovesFocus"),
                                                Qt::FindDirectChildrenOnly);
}

bool EnterMovesFocus::moveFocus(QWidget *window, QKeyEvent *event)
{
    if (!window || !isEnterKey(event))
        return false;
    QWidget *focus = QApplication::focusWidget();
    // Focus in another top-level window is left alone.
    if (!focus || focus->window() != window->window() || keepsEnter(focus))
        return false;
    QWidget *next = focus->nextInFocusChain();
    // Skip what cannot take the focus from the keyboard (labels, hidden or
    // disabled controls, the window's own frames).
    while (next && next != focus) {
        if (next->isVisibleTo(window) && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)
            && next->window() == window->window() && !next->focusProxy())
            break;
        next = next->nextInFocusChain();
    }
    // If the walk came back to focus, no other control qualifies and the focus stays.
    if (next && next != focus)
        next->setFocus(Qt::TabFocusReason);
    // True even when the focus did not move, so the key stops here.
    return true;
}

bool EnterMovesFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        return moveFocus(qobject_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

void showFront(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
}

void showMaximizedFront(QWidget *window)
{
    // Without a window manager (Xvfb) maximising leaves the window at its
    // size; a window manager maximises it over this anyway.
    if (!window->isVisible() || !window->isMaximized()) {
        // Not yet maximised, so the window is first given the screen's available area.
        if (QScreen *screen = window->screen())
            window->setGeometry(screen->availableGeometry());
    }
    window->showMaximized();
    window->raise();
    window->activateWindow();
}

namespace {

class CentreOnShow : public QObject {
public:
    CentreOnShow(QWidget *window, QWidget *over) : QObject(window), m_over(over)
    {
        setObjectName(QStringLiteral("tk_centreOnShow"));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window restored by the window system keeps its place.
        if (event->type() == QEvent::Show && !event->spontaneous())
            centreOver(static_cast<QWidget *>(watched), m_over);
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_over;
};

} // namespace

void centreOver(QWidget *window, QWidget *over)
{
    // The screen of over when it is visible, else the window's own, else the primary one.
    const QScreen *screen = over && over->isVisible() ? over->screen() : window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // The frame is known once the window has been shown.
    const QSize frame = window->frameGeometry().size() - window->size();
    // Never shrinks: 300x200 with a hint of 400x150 becomes 400x200, then is capped at the
    // available area less the frame.
    QSize size = window->size().expandedTo(window->sizeHint()).expandedTo(window->minimumSizeHint());
    if (available.isValid())
        size = size.boundedTo(available.size() - frame);
    window->resize(size);
    const QPoint centre = over && over->isVisible() ? over->frameGeometry().center() : available.center();
    // Centring the frame rectangle, not just the client area.
    size += frame;
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(centre);
    if (available.isValid()) {
        // Keeps the frame inside the area: with left 0, right 1919 and width 500 the left edge
        // stays within 0..1420. qMax pins a too-wide window to the left edge.
        placed.moveLeft(qBound(available.left(), placed.left(), qMax(available.left(), available.right() - size.width() + 1)));
        placed.moveTop(qBound(available.top(), placed.top(), qMax(available.top(), available.bottom() - size.height() + 1)));
    }
    window->move(placed.topLeft());
}

void centreOverWhenShown(QWidget *window, QWidget *over)
{
    // m_over is a QPointer, so once over is deleted the window's own screen is used.
    new CentreOnShow(window, over);
}

WindowBase::WindowBase(QWidget *window) : m_window(window)
{
    window->setLayoutDirection(Qt::RightToLeft);
    // Closing only hides the window, so the same instance can be shown again.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
}

// ---- Form ---------------------------------------------------------------

Form::Form(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags | Qt::Window), WindowBase(this)
{
}

void Form::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimised.
    if (!event->spontaneous())
        shownByProgram();
}

// ---- Dialog -------------------------------------------------------------

Dialog::Dialog(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags), WindowBase(this) {}

int Dialog::execute() { return msg::exec(this); }

} // namespace tk
