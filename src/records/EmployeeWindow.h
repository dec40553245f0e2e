#pragma once
// The employee window "الموظفون": the register of the employee table. It
// browses one employee at a time (search by military number), edits or
// creates an employee, shows the presence state, the approved leave and the
// leave balances, and hands over to the leave, absence and print windows.
//
// It reads and edits its own dataset of employees: only the employees the
// search names, or the one being edited. Only administrators change
// employees: the controls are read-only for everybody else and every store
// path checks the right again.

#include "toolkit/Form.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class OpeningBalancePanel;
class Session;
class DataModule;

namespace presence {
struct Summary;
}

namespace tk {
class ActionList;
class Dataset;
class DbCheckBox;
class DbEdit;
class DbGrid;
class DbImage;
class DbLookupCombo;
class DbNavigator;
class DbRadioGroup;
}

class EmployeeWindow : public tk::Form {
    Q_OBJECT
public:
    enum Mode { EditMode = 1, BrowseMode = 2 };
    // What the leave, absence and print buttons run; they get the current
    // employee's number. A button without a handler stays disabled.
    using EmployeeHandler = std::function<void(int id)>;

    EmployeeWindow(DataModule &data, Session &session, QWidget *parent = nullptr);
    ~EmployeeWindow() override;

    // ---- modes and the ways in -------------------------------------------
    // 1 edit, 2 browse. Browse reads the employees the search box names;
    // edit keeps the row its opener set.
    void setMode(int mode);
    int mode() const { return m_mode; }
    // The main window's employees command (F9): browse.
    void browse();
    // The main window's new-employee command (F10): edit mode, a new row.
    void newEmployee();
    // The main window's edit-employee command: the chooser, then
    // editEmployee. Administrators only.
    void chooseAndEdit();
    // Shows employee `id` in edit mode (in edit when he exists; a number
    // that names nobody opens no new row).
    void editEmployee(int id);

    // ---- handlers -----------------------------------------------------------
    // The per-record refresh: state word, approved leave, balances.
    void refreshEmployee();
    // The search rule on the search box's text.
    void search();
    // Counts of present and away employees for today.
    // The away and present counts; from `recomputed` when it is today's.
    void updateCounts(const presence::Summary *recomputed = nullptr);
    void editShown();            // "تعديل"
    void addLeave();                // "إضافة إجازة"
    void newAbsence();           // "التغيب"
    void showLeaveWindow();        // "الإجازات F2"
    void printLeave();     // "تفصيل الإجازات"
    void printAbsences();   // "تفصيل التغيب"
    void storeAndClose();           // "إغلاق", "خروج وتخزين", Esc
    void discardAndClose();         // "تجاهل"
    void store();                   // "تخزين"
    void showRetirement();
    void pastePicture();           // "لصق": the clipboard's picture
    void loadPicture();            // "ملف": a picture file

    // ---- what the program hands over ------------------------------------------
    // "AddVac" (shows the leave window and starts a new leave for the
    // employee), "NotIn" (a new absence), "VacAction" (the main window's
    // leave command), "PrVacDetail" and "PrNotInDetail" (the employee's
    // lists). Returns false for an unknown name.
    bool setCommand(const QString &name, EmployeeHandler handler);
    // While the window shows, the main window's commands are held.
    void setMainCommandsHold(std::function<void(bool held)> hold);
    // The employee chooser of the edit command: the chosen number, 0 for none.
    void setChooser(std::function<int()> choose);
    // The main window's header texts: the Hijri date, the Gregorian date and
    // the signed-in user's line.
    void setHeaderTexts(std::function<QStringList()> texts);
    // Called after an employee has been stored: lists of employees elsewhere
    // read again.
    void setEmployeesChanged(std::function<void()> changed);

    // ---- what is read of it ----------------------------------------------------
    // The search box (the benchmarks type into it).
    QLineEdit *searchBox() const { return m_searchEdit; }
    // The presence word shown by rg1 ("متواجد", "مجاز", "متغيب", "دورة").
    QString stateWord() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildData();
    void buildWidgets();
    QWidget *buildSidePanel();
    QWidget *buildRecordPanel();
    QWidget *buildExtraPanel();
    QWidget *buildLists();
    QWidget *buildDownPanel();
    void buildActions();
    void readForShowing();
    void applyMode(int mode);
    void applyRights();
    void idChanged();
    void updateNavigator();
    // Shows the balances of employee `id` (none when 0); the opening-balance
    // panel hides once they are shown. Nothing changes while a new employee
    // is entered.
    void showBalances(qint64 id);
    // Fits the approved-leave and balance columns to what they show, once
    // per showing.
    void fitLists();
    void placeSearchBox();
    void showStateWord(int empCase);
    bool isAdmin() const;
    // Stores a pending change of the employee; false (row still pending)
    // when the store failed. A pending change of a user without the right
    // is dropped.
    bool postEmployee();
    void runCommand(const QString &name);
    int currentId() const;
    QPushButton *commandButton(const QString &name, const QString &caption);
    void name(QWidget *widget, const QString &objectName);
    tk::DbEdit *dataEdit(QWidget *parent, const char *objectName, const char *field);
    tk::DbCheckBox *dataCheck(QWidget *parent, const char *objectName, const char *field,
                              const QString &caption);

    DataModule &m_data;
    Session &m_session;
    tk::Dataset *m_employee = nullptr;       // the employees searched for, or the one edited
    tk::Dataset *m_approved = nullptr;       // his approved leave (VacGrd)
    tk::Dataset *m_balances = nullptr;       // his balances (RasidGrd)

    int m_mode = BrowseMode;
    bool m_backToBrowse = false;     // edit mode entered by this window's own "تعديل"
    bool m_suspendedLists = false;
    bool m_inRefresh = false;        // a refresh runs, or readForShowing holds it back
    bool m_storeErrorShown = false;  // the failed store has been reported
    QList<tk::DbGrid *> m_unfitted;  // lists not yet fitted to what they show in this showing
    QHash<QString, EmployeeHandler> m_handlers;
    QHash<QString, QPushButton *> m_commandButtons;
    std::function<void(bool)> m_holdMainCommands;
    std::function<int()> m_choose;
    std::function<QStringList()> m_headerTexts;
    std::function<void()> m_employeesChanged;

    tk::ActionList *m_actions = nullptr;
    QWidget *m_Panel3 = nullptr;
    QLabel *m_Label18 = nullptr;
    tk::DbNavigator *m_navigator = nullptr;
    QLabel *m_DateLB = nullptr;
    QLabel *m_DateLB1 = nullptr;
    QLabel *m_InLB = nullptr;
    QLabel *m_OutLB = nullptr;
    QLabel *m_UNameLb = nullptr;
    QLabel *m_NoChangeLB = nullptr;
    QPushButton *m_EditBtn = nullptr;
    QPushButton *m_NotInBtn = nullptr;

    QWidget *m_searchStrip = nullptr;
    QLineEdit *m_searchEdit = nullptr;
    QWidget *m_EmpPanel = nullptr;
    QGroupBox *m_EmpPanel1 = nullptr;
    QWidget *m_DownPanel = nullptr;
    tk::DbEdit *m_IDEdit1 = nullptr;
    tk::DbCheckBox *m_RetireChk = nullptr;
    QWidget *m_RetirePanel = nullptr;
    QLabel *m_RetireLB = nullptr;
    tk::DbEdit *m_RetireED = nullptr;
    QLabel *m_IsRetireLb = nullptr;
    QGroupBox *m_rg1 = nullptr;
    QRadioButton *m_rg1Item = nullptr;
    tk::DbImage *m_DBImage1 = nullptr;
    tk::DbGrid *m_VacGrd = nullptr;
    tk::DbGrid *m_RasidGrd = nullptr;
    OpeningBalancePanel *m_FBPanel = nullptr;
    QList<QWidget *> m_dataControls;          // made read-only for non-administrators
    QList<QWidget *> m_adminButtons;          // date and picture buttons
};
