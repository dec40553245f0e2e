/*
 * Builds the shared frame of a record list window and the helpers its subclasses call on it. The
 * constructor lays out the menu bar, the command panel and a stack of views that first holds only
 * the grid. Subclasses then add commands through addAction, buttons through addSideButton, menu
 * entries through fillMenus and their record view through setRecordView. openUnsearchedList,
 * openEntry and toggleApproval drive a tk::Dataset for the subclass, showing any failure through
 * tk::msg and returning false. Two flags tie the first showing to whether the search box has been
 * touched.
 */
#include "records/RecordWindowBase.h"

#include "data/DataModule.h"
#include "records/RecordDialogBase.h"
#include "rules/Approval.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"
#include "toolkit/WindowParts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

RecordWindowBase::RecordWindowBase(const Kind &kind, DataModule &data, QWidget *parent)
    : tk::Form(parent), m_data(data)
{
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption);
    resize(1000, 700);
    setWindowState(Qt::WindowMaximized);
    // With an empty actionsName the list is named after the window, so an objectName of
    // "LeaveWindow" gives "LeaveWindowActions".
    m_actions = new tk::ActionList(this, kind.actionsName.isEmpty() ? kind.objectName + QStringLiteral("Actions")
                                                                    : kind.actionsName);

    m_MainMenu1 = new QMenuBar(this);
    m_MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The three menu pointers are filled through their addresses so that one loop creates every
    // menu. menus[i] and captions[i] must stay in the same order, and the loop count 3 must match
    // both arrays.
    const QPair<QMenu **, const char *> menus[] = {
        {&m_ToolsMenu, "ToolsMenu"}, {&m_DeleteMenu, "DeleteMenu"}, {&m_PrintMenu, "PrintMenu"}};
    const QString captions[] = {QStringLiteral("أدوات"), QStringLiteral("حذف"), QStringLiteral("طباعة")};
    for (int i = 0; i < 3; ++i) {
        *menus[i].first = m_MainMenu1->addMenu(captions[i]);
        (*menus[i].first)->setObjectName(QString::fromLatin1(menus[i].second));
    }

    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    // setMenuBar places the bar above every other item of the root layout. The zero margins let
    // the bar and the views reach the window edges.
    m_root->setMenuBar(m_MainMenu1);
    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(4, 4, 4, 4);
    // This must run before any subclass code. It creates m_CommandPanel and m_buttons, which
    // addSideButton writes into later.
    middle->addWidget(buildCommandPanel(kind));
    m_views = new QStackedWidget(this);
    m_grid = new tk::DbGrid(this);
    m_grid->setObjectName(kind.gridName);
    // The grid is read-only and selects whole rows. It stays the only page of m_views until
    // setRecordView inserts a record view ahead of it.
    m_grid->setReadOnly(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_views->addWidget(m_grid);
    middle->addWidget(m_views, 1);
    m_root->addLayout(middle, 1);
}

RecordWindowBase::~RecordWindowBase() = default;

QWidget *RecordWindowBase::buildCommandPanel(const Kind &kind)
{
    m_CommandPanel = new QWidget(this);
    m_CommandPanel->setObjectName(QStringLiteral("CommandPanel"));
    auto *column = new QVBoxLayout(m_CommandPanel);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(tk::panelTitle(kind.title, m_CommandPanel));

    auto *moves = new QHBoxLayout;
    m_DBNavigator1 = tk::moveNavigator(QStringLiteral("DBNavigator1"), m_CommandPanel);
    m_ViewBtn = new QToolButton(m_CommandPanel);
    m_ViewBtn->setObjectName(QStringLiteral("ViewBtn"));
    m_ViewBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_ViewBtn->setToolTip(QStringLiteral("تغيير شكل العرض"));
    m_ViewBtn->setAutoRaise(true);
    connect(m_ViewBtn, &QToolButton::clicked, this, &RecordWindowBase::ViewBtnClick);
    moves->addWidget(m_DBNavigator1);
    moves->addWidget(m_ViewBtn);
    moves->addStretch();
    column->addLayout(moves);

    m_Edit1 = new tk::SearchEdit(m_CommandPanel);
    m_Edit1->setObjectName(QStringLiteral("Edit1"));
    m_Edit1->setToolTip(QStringLiteral("بحث بالرقم العسكري  * للكل"));
    m_Edit1->setPlaceholderText(m_Edit1->toolTip());
    m_Edit1->setText(kind.searchText);
    // The connection is made after setText, so the starting kind.searchText does not count as a
    // change. Any later edit, even one made before the first showing, makes openUnsearchedList
    // skip its read of every record.
    connect(m_Edit1, &QLineEdit::textChanged, this, [this] { m_searchChanged = true; });
    column->addWidget(m_Edit1);
    column->addSpacing(8);

    m_buttons = new QVBoxLayout;
    column->addLayout(m_buttons);
    m_closeButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("إغلاق"),
                                m_CommandPanel);
    m_closeButton->setObjectName(QStringLiteral("CloseButton"));
    // Ten pixels taller than its size hint, the same as every side button, so the column's buttons
    // stay one height.
    m_closeButton->setMinimumHeight(m_closeButton->sizeHint().height() + 10);
    connect(m_closeButton, &QPushButton::clicked, this, &RecordWindowBase::closeWindow);
    column->addWidget(m_closeButton);
    column->addStretch();
    // At least 200 pixels wide. addSideButton widens the panel from here as captions grow but
    // never narrows it.
    m_CommandPanel->setFixedWidth(qMax(200, m_CommandPanel->sizeHint().width()));
    return m_CommandPanel;
}

QAction *RecordWindowBase::addAction(const char *name, const QString &caption, const QKeySequence &key,
                                    tk::ActionList::Handler handler)
{
    // The name is taken as Latin-1. The returned QAction is what addSideButton and fillMenus take.
    return m_actions->add(QString::fromLatin1(name), caption, key, std::move(handler));
}

QPushButton *RecordWindowBase::addSideButton(const char *name, QAction *action, const QString &caption)
{
    auto *button = new QPushButton(caption, m_CommandPanel);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumHeight(button->sizeHint().height() + 10);
    // An empty caption is passed as true, so the button follows the action's own caption.
    tk::bindButton(button, action, caption.isEmpty());
    m_buttons->addWidget(button);
    // Recomputed after every added button so that the widest caption sets the panel width. qMax
    // with the current width keeps the panel from shrinking below an earlier size or the 200-pixel
    // floor.
    m_CommandPanel->setFixedWidth(qMax(m_CommandPanel->width(), m_CommandPanel->sizeHint().width()));
    return button;
}

void RecordWindowBase::fillMenus(std::initializer_list<QAction *> tools, std::initializer_list<QAction *> deletes,
                                std::initializer_list<QAction *> prints)
{
    // Every call appends to the menus. A second call would add a second separator and a second
    // close item, so fillMenus is called once.
    tk::addToMenu(m_ToolsMenu, tools);
    m_ToolsMenu->addSeparator();
    QAction *close = m_ToolsMenu->addAction(QStringLiteral("إغلاق"));
    close->setObjectName(QStringLiteral("CloseMenuItem"));
    // This item is connected straight to QWidget::close. A subclass override of closeWindow
    // therefore runs from the button only, not from this menu item.
    connect(close, &QAction::triggered, this, &QWidget::close);
    tk::addToMenu(m_DeleteMenu, deletes);
    tk::addToMenu(m_PrintMenu, prints);
}

void RecordWindowBase::setRecordView(QWidget *recordView)
{
    m_recordView = recordView;
    // The colours are kept before the panel is disabled, so it displays its fields readably while
    // refusing input. Index 0 puts it ahead of the grid, and making it current opens the window on
    // it.
    tk::keepColoursWhenDisabled(recordView);
    recordView->setEnabled(false);
    m_views->insertWidget(0, recordView);
    m_views->setCurrentWidget(recordView);
}

void RecordWindowBase::ViewBtnClick()
{
    // Before setRecordView, m_recordView is null and recordViewShown is false, so the grid is made
    // current again and the toggle changes nothing.
    m_views->setCurrentWidget(recordViewShown() ? static_cast<QWidget *>(m_grid) : m_recordView);
}

bool RecordWindowBase::recordViewShown() const
{
    return m_recordView && m_views->currentWidget() == m_recordView;
}

void RecordWindowBase::closeWindow() { close(); }

void RecordWindowBase::showEvent(QShowEvent *event)
{
    tk::Form::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimised, and leave
    // the focus where it was.
    if (!event->spontaneous())
        m_Edit1->setFocus(Qt::OtherFocusReason);
}

bool RecordWindowBase::openUnsearchedList(tk::Dataset &list)
{
    // m_shownBefore is set on every call, so only the first call can open the list. A first call
    // made after the search box was edited still uses up that chance and returns false.
    const bool first = !m_shownBefore;
    m_shownBefore = true;
    if (!first || m_searchChanged)
        return false;
    // An already open dataset is not reopened. Either a refused setWhere or a failed open ends in
    // the error message.
    if (list.setWhere(QString()) && (list.isOpen() || list.open()))
        return true;
    tk::msg::error(list.lastError());
    return false;
}

bool RecordWindowBase::signedInAdmin() const { return m_data.session().isAdmin(); }

bool RecordWindowBase::openEntry(tk::Dataset &records, RecordDialogBase *dialog, bool insert,
                                const std::function<void()> &prepare)
{
    // A row still being entered in the visible dialog is kept. The dialog is raised and false is
    // returned, so the caller does not run prepare on it again.
    if (records.isEditing() && dialog->isVisible()) {
        dialog->showMaximizedFront();
        return false;
    }
    // The return window is set before insert or edit, so it is in place whichever way the dialog
    // later closes.
    dialog->setReturnWindow(this);
    if (!records.isOpen())
        records.open();
    // If the dataset refuses, the error is shown, prepare is not run and the dialog stays hidden.
    if (!(insert ? records.insert() : records.edit())) {
        tk::msg::error(records.lastError());
        return false;
    }
    // prepare runs while the dataset is already in insert or edit, so it can write fields of the
    // row the dialog will show.
    if (prepare)
        prepare();
    dialog->showMaximizedFront();
    return true;
}

bool RecordWindowBase::entryUnderWay(const tk::Dataset &records, const QWidget *dialog)
{
    // Any insert counts even when dialog is null. An edit counts only while the dialog exists and
    // is visible, so an edit left pending behind a hidden dialog does not count.
    return records.state() == tk::Dataset::State::Insert
        || (records.isEditing() && dialog && dialog->isVisible());
}

bool RecordWindowBase::toggleApproval(tk::Dataset &records, rules::RecordKind kind, const QWidget *dialog)
{
    // The action is disabled for other users; this holds the line for every
    // other way in.
    if (!signedInAdmin() || !records.isOpen() || records.isEmpty())
        return false;
    // Once the guard above has passed, this check runs before the post below. An edit that is
    // still pending here is one whose dialog is hidden, so it can be stored safely first.
    if (entryUnderWay(records, dialog)) {
        tk::msg::info(rules::enteringNoApprovalText(kind));
        return false;
    }
    if (records.isEditing() && !records.post()) {
        tk::msg::error(records.lastError());
        return false;
    }
    // The key field's name comes from the record kind's table. A row without a key value returns
    // false without a message.
    const QVariant key = records.value(rules::recordTable(kind).key);
    if (key.isNull())
        return false;
    // IsApproval picks the direction: a true value withdraws the approval and a false value
    // approves.
    const rules::ApprovalResult result = records.asBool(QStringLiteral("IsApproval"))
        ? rules::withdrawApproval(m_data, kind, key)
        : rules::approve(m_data, kind, key);
    // A conflict is shown as information and a failure as an error. The row is re-read only on
    // success, so the view shows what is now stored. The result's ok flag is returned whichever
    // message was shown.
    if (result.conflict)
        tk::msg::info(result.conflict->text);
    else if (!result.ok)
        tk::msg::error(result.failure);
    else
        records.refreshRow();
    return result.ok;
}
