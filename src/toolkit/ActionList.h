#pragma once
// A window's named list of commands. Each action has a caption, a shortcut,
// a handler and enabled/visible states; buttons and menu items bound to it
// follow those states and run it.
//
// A suspended list runs nothing: not from a button, a menu item, a shortcut
// or QAction::trigger(). Keys are routed by the lists themselves, not by Qt's
// shortcut map: a key goes first to the lists of the window it was typed in,
// then to the main list; while a modal window is up only that window's lists
// get keys. Disabled actions and suspended lists pass the key on.

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <initializer_list>

class QAbstractButton;
class QMenu;
class QWidget;

namespace tk {

class ActionList : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    // `window` is the window whose keys the list answers; the list is its child.
    explicit ActionList(QWidget *window, const QString &objectName = QString());
    ~ActionList() override;

    // A new action named `name` (its objectName). Actions of the list are
    // children of the list.
    QAction *add(const QString &name, const QString &caption,
                 const QKeySequence &shortcut = QKeySequence(), Handler handler = Handler());
    void setHandler(QAction *action, Handler handler);
    void setHandler(const QString &name, Handler handler);
    QAction *action(const QString &name) const;         // nullptr when unknown
    QList<QAction *> actions() const;

    // Runs the action's handler unless the list is suspended or the action
    // disabled (a hidden action still runs); returns whether it ran. What
    // triggered() does.
    bool execute(QAction *action);
    bool execute(const QString &name);

    void setSuspended(bool suspended);
    bool isSuspended() const;

    // The list keys fall back to from every window (one at a time).
    void setMain(bool main);
    bool isMain() const;
    static ActionList *mainList();

    QWidget *window() const;

    // The action of this list a key would run, or nullptr (suspended list,
    // disabled action).
    QAction *actionForKey(const QKeySequence &key) const;
    // Offers a key typed into `target` as the key router does; true when an
    // action ran.
    static bool dispatchKey(QWidget *target, const QKeySequence &key);

signals:
    void suspendedChanged(bool suspended);
    void executed(QAction *action);

private:
    void onTriggered();
    QPointer<QWidget> m_window;
    QList<QAction *> m_actions;
    bool m_suspended = false;
    bool m_ran = false;
};

// Binds a push or tool button to an action: the button follows the action's
// enabled and visible states, its caption and hint (unless followCaption is
// false, for buttons with a caption of their own), and a click triggers the
// action.
void bindButton(QAbstractButton *button, QAction *action, bool followCaption = true);
// Appends the actions to a menu in order; nullptr adds a separator.
void addToMenu(QMenu *menu, std::initializer_list<QAction *> actions);

} // namespace tk
