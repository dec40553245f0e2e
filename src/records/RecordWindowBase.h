#pragma once
// What the record list windows share (leave, absence, course): a command
// panel with the title, a navigator with the view toggle, the search box by
// military number and a column of command buttons ending in "إغلاق"; the
// menus "أدوات", "حذف" and "طباعة"; and, filling the rest, the record view
// or the grid, one at a time (the record view first). A window describes
// itself in a Kind and adds its commands, buttons, menus and record view.

#include "rules/RecordRules.h"
#include "toolkit/ActionList.h"
#include "toolkit/Dataset.h"
#include "toolkit/Form.h"
#include "toolkit/WindowParts.h"

#include <functional>
#include <initializer_list>

class QAction;
class QMenu;
class QMenuBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class RecordDialogBase;
class DataModule;

namespace tk {
class Dataset;
class DbGrid;
class DbNavigator;
}

class RecordWindowBase : public tk::Form {
    Q_OBJECT
public:
    struct Kind {
        QString objectName;
        QString caption;
        QString title;              // the command panel's title
        QString gridName;           // object name of the grid view
        QString searchText;         // what the search box starts with
        QString actionsName;        // the action list's name; empty: objectName + "Actions"
    };

    ~RecordWindowBase() override;

    // Rows a record list reads at a time (the toolkit's page size).
    static constexpr int kListPageSize = tk::kListPageSize;

    // Swaps the record view and the grid view.
    void ViewBtnClick();
    bool recordViewShown() const;
    // "إغلاق" (the button): closes the window.
    virtual void closeWindow();

    tk::ActionList *Actions() const { return m_actions; }
    QMenuBar *MainMenu1() const { return m_MainMenu1; }
    QMenu *ToolsMenu() const { return m_ToolsMenu; }     // "أدوات"
    QMenu *DeleteMenu() const { return m_DeleteMenu; }   // "حذف"
    QMenu *PrintMenu() const { return m_PrintMenu; }     // "طباعة"
    QWidget *CommandPanel() const { return m_CommandPanel; }
    tk::SearchEdit *Edit1() const { return m_Edit1; }
    tk::DbNavigator *DBNavigator1() const { return m_DBNavigator1; }
    QToolButton *ViewBtn() const { return m_ViewBtn; }
    QPushButton *closeButton() const { return m_closeButton; }   // "إغلاق"
    QWidget *RecordView() const { return m_recordView; }
    tk::DbGrid *GridView() const { return m_grid; }

protected:
    RecordWindowBase(const Kind &kind, DataModule &data, QWidget *parent);

    // A command of the window's action list.
    QAction *addAction(const char *name, const QString &caption, const QKeySequence &key,
                       tk::ActionList::Handler handler);
    // A side button above "إغلاق" running `action`; with an empty caption it
    // shows the action's caption and follows it. Without an action it is a
    // plain button for the caller to connect.
    QPushButton *addSideButton(const char *name, QAction *action, const QString &caption = QString());
    // The menus' commands in order (nullptr: a separator); "أدوات" ends in a
    // separator and "إغلاق", which only closes the window.
    void fillMenus(std::initializer_list<QAction *> tools, std::initializer_list<QAction *> deletes,
                   std::initializer_list<QAction *> prints);
    // The record view, shown first; a disabled panel that only displays.
    void setRecordView(QWidget *recordView);
    // Where panels below the views go.
    QVBoxLayout *rootLayout() const { return m_root; }

    // Shown by the program: after its showing step the search box has the
    // focus, so a number typed at once searches.
    void showEvent(QShowEvent *event) override;

    // The first showing by the program while the search box still holds the
    // text it started with: no search applies yet, so `list` opens on every
    // record (its first page; the first row current). Later showings and a
    // box changed before leave it as it is. Whether it opened; a failed read
    // has been shown.
    bool openUnsearchedList(tk::Dataset &list);

    bool signedInAdmin() const;
    // The data module the window reads and writes through.
    DataModule &m_data;
    // Puts `records` into insert or edit and shows `dialog` maximised, to
    // come back to this window when it closes. A record already being
    // entered in the dialog is brought back instead of being replaced.
    // `prepare` runs on the new or edited row before the dialog shows. False
    // when the dataset refused (the message has been shown) or the dialog
    // was only brought back.
    bool openEntry(tk::Dataset &records, RecordDialogBase *dialog, bool insert,
                   const std::function<void()> &prepare = {});
    // Whether `records` is being entered or edited in `dialog`, the window
    // that enters its records: a new row, or the dialog open on it. Then an
    // approval toggle says so and does nothing.
    static bool entryUnderWay(const tk::Dataset &records, const QWidget *dialog);
    // The approval toggle (F5) on the current record of `records`, a leave
    // or a course entered in `dialog`: approves it through the rules, which
    // check the stored record, or withdraws its approval, as it shows. A
    // record being entered says so and waits; a pending return is stored
    // first. Says why not, and shows what is stored. Whether it changed.
    bool toggleApproval(tk::Dataset &records, rules::RecordKind kind, const QWidget *dialog);

private:
    QWidget *buildCommandPanel(const Kind &kind);

    tk::ActionList *m_actions = nullptr;
    QMenuBar *m_MainMenu1 = nullptr;
    QMenu *m_ToolsMenu = nullptr;
    QMenu *m_DeleteMenu = nullptr;
    QMenu *m_PrintMenu = nullptr;
    QVBoxLayout *m_root = nullptr;
    QWidget *m_CommandPanel = nullptr;
    QVBoxLayout *m_buttons = nullptr;
    tk::SearchEdit *m_Edit1 = nullptr;
    tk::DbNavigator *m_DBNavigator1 = nullptr;
    QToolButton *m_ViewBtn = nullptr;
    QPushButton *m_closeButton = nullptr;
    QStackedWidget *m_views = nullptr;
    QWidget *m_recordView = nullptr;
    tk::DbGrid *m_grid = nullptr;
    bool m_shownBefore = false;
    bool m_searchChanged = false;
};
