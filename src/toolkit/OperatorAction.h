#pragma once
// One action of the operator: what a window works out for it (the presence
// states, the lists it shows) is not worked out again within it. The action
// a window was filled for lasts until the operator does anything more (a
// key, a click, the wheel) or the focus leaves that window; the activation
// that comes with showing a window is no new action.

#include <QMetaObject>
#include <QPointer>

class QWidget;

namespace tk {

class ActionMark {
public:
    ActionMark() = default;
    ~ActionMark();
    ActionMark(const ActionMark &) = delete;
    ActionMark &operator=(const ActionMark &) = delete;

    // The window was filled now, for the action in progress.
    void set(QWidget *window);
    void clear();
    // Still the action the window was filled for.
    bool sameAction() const;

private:
    QPointer<QWidget> m_window;
    quint64 m_inputs = 0;
    bool m_focusLeft = false;
    QMetaObject::Connection m_focus;
};

} // namespace tk
