/*
 * InputCounter, made on first use as an application-wide event filter, counts press, wheel and
 * touch events. ActionMark::set records the current count and watches focus changes. sameAction()
 * holds while the count has not moved, focus has stayed on the window's top-level window, and the
 * window still exists.
 */
#include "toolkit/OperatorAction.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace tk {

namespace {

// Counts what the operator types, clicks and scrolls anywhere in the program.
class InputCounter : public QObject {
public:
    static quint64 now()
    {
        static InputCounter *counter = nullptr;
        // Made only once an application exists; before that now() returns 0 and tries again on the
        // next call.
        if (!counter && QCoreApplication::instance()) {
            counter = new InputCounter(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(counter);
        }
        return counter ? counter->m_inputs : 0;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            ++m_inputs;
            break;
        default:
            break;
        }
        // Only counts, so no event is consumed.
        return QObject::eventFilter(watched, event);
    }

private:
    explicit InputCounter(QObject *parent) : QObject(parent) {}
    quint64 m_inputs = 0;
};

} // namespace

ActionMark::~ActionMark() { clear(); }

void ActionMark::set(QWidget *window)
{
    // Clearing first disconnects the previous focus watch, so only one watch is live per mark.
    clear();
    m_window = window;
    m_inputs = InputCounter::now();
    m_focusLeft = false;
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_focus = QObject::connect(app, &QGuiApplication::focusWindowChanged, app, [this](QWindow *focus) {
            const QWidget *top = m_window ? m_window->window() : nullptr;
            // A move to any other window, or to none, ends the action, and the flag stays set
            // until the next set().
            if (!top || !focus || focus != top->windowHandle())
                m_focusLeft = true;
        });
    }
}

void ActionMark::clear()
{
    QObject::disconnect(m_focus);
    m_window.clear();
}

bool ActionMark::sameAction() const
{
    return m_window && !m_focusLeft && InputCounter::now() == m_inputs;
}

} // namespace tk
