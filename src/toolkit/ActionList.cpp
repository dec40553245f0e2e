#include "toolkit/ActionList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace tk {

namespace {

// Every list alive, and the application-wide key router that offers keys to
// them. Qt's own shortcut map is kept out of it: actions take the
// widget-only context so menus show the key without Qt acting on it.
class KeyRouter : public QObject {
public:
    static KeyRouter &instance()
    {
        static KeyRouter *router = nullptr;
        if (!router) {
            router = new KeyRouter;
            if (qApp)
                qApp->installEventFilter(router);
        }
        return *router;
    }

    QList<ActionList *> lists;
    QPointer<ActionList> mainList;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyRelease)
            m_lastEvent = nullptr;
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_unknown || isModifierOnly(key->key()))
            return false;
        // A key press that no widget takes reaches this filter again for
        // each parent it propagates to; only the first delivery is routed.
        // Every new press is preceded by a shortcut override, which resets.
        if (m_lastEvent == event)
            return false;
        m_lastEvent = event;
        if (QApplication::activePopupWidget())
            return false;
        const QKeySequence seq(key->keyCombination());
        return ActionList::dispatchKey(static_cast<QWidget *>(watched), seq);
    }

private:
    static bool isModifierOnly(int k)
    {
        return k == Qt::Key_Shift || k == Qt::Key_Control || k == Qt::Key_Alt
            || k == Qt::Key_Meta || k == Qt::Key_AltGr;
    }
    const QEvent *m_lastEvent = nullptr;
};

} // namespace

ActionList::ActionList(QWidget *window, const QString &objectName)
    : QObject(window), m_window(window)
{
    setObjectName(objectName);
    KeyRouter::instance().lists.append(this);
}

ActionList::~ActionList()
{
    KeyRouter &router = KeyRouter::instance();
    router.lists.removeAll(this);
}

QAction *ActionList::add(const QString &name, const QString &caption, const QKeySequence &shortcut,
                         Handler handler)
{
    auto *a = new QAction(caption, this);
    a->setObjectName(name);
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WidgetShortcut);
    m_actions.append(a);
    connect(a, &QAction::triggered, this, &ActionList::onTriggered);
    connect(a, &QObject::destroyed, this, [this, a] { m_actions.removeAll(a); });
    setHandler(a, std::move(handler));
    return a;
}

namespace {
// Handlers live in a child object of the action, so they go with it.
class HandlerHolder : public QObject {
public:
    HandlerHolder(QAction *action, ActionList::Handler h) : QObject(action), handler(std::move(h))
    {
        setObjectName(QStringLiteral("tk_handler"));
    }
    ActionList::Handler handler;
};

HandlerHolder *holderOf(const QAction *action)
{
    return action ? action->findChild<HandlerHolder *>(QStringLiteral("tk_handler"),
                                                       Qt::FindDirectChildrenOnly)
                  : nullptr;
}
} // namespace

void ActionList::setHandler(QAction *action, Handler handler)
{
    if (!action)
        return;
    if (HandlerHolder *h = holderOf(action))
        h->handler = std::move(handler);
    else
        new HandlerHolder(action, std::move(handler));
}

void ActionList::setHandler(const QString &name, Handler handler)
{
    setHandler(action(name), std::move(handler));
}

QAction *ActionList::action(const QString &name) const
{
    for (QAction *a : m_actions)
        if (a->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return a;
    return nullptr;
}

QList<QAction *> ActionList::actions() const { return m_actions; }

bool ActionList::execute(QAction *action)
{
    if (!action || m_suspended || !m_actions.contains(action))
        return false;
    // Through QAction so that Qt's own rule decides what is disabled: an
    // action hidden but not disabled still runs (by its key), as one with no
    // control at all does.
    m_ran = false;
    action->trigger();
    return m_ran;
}

bool ActionList::execute(const QString &name) { return execute(action(name)); }

void ActionList::onTriggered()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action || m_suspended)
        return;
    if (HandlerHolder *h = holderOf(action); h && h->handler) {
        // A copy: the handler may replace itself while it runs.
        Handler run = h->handler;
        run();
    }
    m_ran = true;
    emit executed(action);
}

void ActionList::setSuspended(bool suspended)
{
    if (m_suspended == suspended)
        return;
    m_suspended = suspended;
    emit suspendedChanged(suspended);
}

bool ActionList::isSuspended() const { return m_suspended; }

void ActionList::setMain(bool main)
{
    KeyRouter &router = KeyRouter::instance();
    if (main)
        router.mainList = this;
    else if (router.mainList == this)
        router.mainList = nullptr;
}

bool ActionList::isMain() const { return KeyRouter::instance().mainList == this; }

ActionList *ActionList::mainList() { return KeyRouter::instance().mainList; }

QWidget *ActionList::window() const { return m_window; }

QAction *ActionList::actionForKey(const QKeySequence &key) const
{
    if (m_suspended || key.isEmpty())
        return nullptr;
    for (QAction *a : m_actions) {
        if (!a->isEnabled() && a->isVisible())
            continue;
        const QList<QKeySequence> keys = a->shortcuts();
        for (const QKeySequence &k : keys)
            if (k.matches(key) == QKeySequence::ExactMatch)
                return a;
    }
    return nullptr;
}

bool ActionList::dispatchKey(QWidget *target, const QKeySequence &key)
{
    KeyRouter &router = KeyRouter::instance();
    QWidget *window = target ? target->window() : QApplication::activeWindow();
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && window != modal)
        return false;                    // keys of blocked windows go nowhere

    auto offer = [&key](ActionList *list) {
        if (QAction *a = list->actionForKey(key))
            return list->execute(a);
        return false;
    };
    // A copy: a handler may create or destroy lists.
    const QList<ActionList *> lists = router.lists;
    for (ActionList *list : lists)
        if (list->window() && list->window()->window() == window && offer(list))
            return true;
    if (modal)
        return false;
    ActionList *mainList = router.mainList;
    if (mainList && !(mainList->window() && mainList->window()->window() == window))
        return offer(mainList);
    return false;
}

// ---- buttons and menus ----------------------------------------------------

void bindButton(QAbstractButton *button, QAction *action, bool followCaption)
{
    if (!button || !action)
        return;
    auto sync = [button, action, followCaption] {
        if (followCaption) {
            button->setText(action->text());
            if (!action->icon().isNull())
                button->setIcon(action->icon());
        }
        if (!action->toolTip().isEmpty() && action->toolTip() != action->text())
            button->setToolTip(action->toolTip());
        button->setEnabled(action->isEnabled());
        button->setVisible(action->isVisible());
    };
    sync();
    QObject::connect(action, &QAction::changed, button, sync);
    QObject::connect(action, &QAction::enabledChanged, button, sync);
    QObject::connect(action, &QAction::visibleChanged, button, sync);
    QObject::connect(button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
}

void addToMenu(QMenu *menu, std::initializer_list<QAction *> actions)
{
    if (!menu)
        return;
    for (QAction *a : actions) {
        if (a)
            menu->addAction(a);
        else
            menu->addSeparator();
    }
}

} // namespace tk
