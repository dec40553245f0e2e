#pragma once
// The employee window "الموظفون": the register of the employee table. It
// browses one employee at a time (search by military number), edits or
// creates an employee, shows the presence state, the approved leave and the
// leave balances, and hands over to the leave, absence and print windows.
//
// It edits the data module's EmpTB in place. Only administrators change
// employees: the controls are read-only for everybody else and every store
// path checks the right again.

#include "toolkit/Form.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TFirstBalancePanel;
class TMainForm;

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

class TEmployeeForm : public tk::Form {
    Q_OBJECT
public:
    enum Mode { EditMode = 1, BrowseMode = 2 };
    // What the leave, absence and print buttons run; they get the current
    // employee's number. A button without a handler stays disabled.
    using EmployeeHandler = std::function<void(int id)>;

    explicit TEmployeeForm(QWidget *parent = nullptr);
    ~TEmployeeForm() override;

    // ---- modes and the ways in -------------------------------------------
    // 1 edit, 2 browse. Browse re-reads the employees and applies the search
    // box; edit keeps the row and the filter its opener set.
    void SetEmpMode(int mode);
    int EmpMode() const { return m_mode; }
    // The main window's employees command (F9): browse.
    void EmpBtnClick();
    // The main window's new-employee command (F10): edit mode, a new row.
    void NewEmpActionExecute();
    // The main window's edit-employee command: the chooser, then
    // TMainForm::EditEmployee. Administrators only.
    void EditEmpActionExecute();
    // Registers the three commands above and the edit hand-over with the main
    // window. The constructor does it when the main window exists.
    void connectMainForm(TMainForm *main);

    // ---- handlers -----------------------------------------------------------
    // The per-record refresh: state word, approved leave, balances.
    void IDEditChange();
    // The search rule on the search box's text.
    void Edit1Change();
    // Counts of present and away employees for today.
    void UpdateCounts();
    void EditBtnClick();            // "تعديل"
    void SpeedButton9Click();       // "إضافة إجازة"
    void NotInBtnClick();           // "التغيب"
    void VacActionExecute();        // "الإجازات F2"
    void PrVacDetailBtnClick();     // "تفصيل الإجازات"
    void PrNotInDetailBtnClick();   // "تفصيل التغيب"
    void BitBtn1Click();            // "إغلاق", "خروج وتخزين", Esc
    void BitBtn2Click();            // "تجاهل"
    void BitBtn3Click();            // "تخزين"
    void RetireChkClick();
    void PasteBtnClick();           // "لصق": the clipboard's picture
    void FileBtnClick();            // "ملف": a picture file

    // ---- hand-over to windows built later ------------------------------------
    // "AddVac" (shows the leave window and starts a new leave), "NotIn"
    // (NewNotIn), "VacAction" (the main window's leave command),
    // "PrVacDetail" and "PrNotInDetail" (the employee's lists). Returns false
    // for an unknown name.
    bool setCommand(const QString &name, EmployeeHandler handler);
    // The per-record refresh also runs while this tells that the query
    // window is visible (it moves EmpTB for its summary print).
    void setQueryWindowVisible(std::function<bool()> visible);

    // ---- what other windows read ---------------------------------------------
    QLineEdit *Edit1() const { return m_Edit1; }
    tk::DbEdit *IDEdit1() const { return m_IDEdit1; }
    // The presence word shown by rg1 ("متواجد", "مجاز", "متغيب", "دورة").
    QString StateWord() const;
    QLabel *InLB() const { return m_InLB; }
    QLabel *OutLB() const { return m_OutLB; }
    // A control of the window by its name (d1 ... d15, RetireED, RetireChk,
    // EditBtn, DownPanel, ...); nullptr when unknown.
    QWidget *control(const QString &name) const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWidgets();
    QWidget *buildSidePanel();
    QWidget *buildRecordPanel();
    QWidget *buildExtraPanel();
    QWidget *buildLists();
    QWidget *buildDownPanel();
    void buildActions();
    void bindData();
    void FormShow();
    void applyMode(int mode);
    void applyRights();
    void IDEdit1Change();
    void updateNavigator();
    // Shows the balances of the employee whose number is `idText` (none when
    // it is no number); the opening-balance panel hides once they are shown.
    // Nothing changes while a new employee is entered.
    void showBalances(const QString &idText);
    // Fits the approved-leave and balance columns to what they show, once
    // per showing.
    void fitLists();
    void placeSearchBox();
    void showStateWord(int empCase);
    bool isAdmin() const;
    bool refreshAllowed() const;
    // Stores a pending change of EmpTB; false (row still pending) when the
    // store failed. A pending change of a user without the right is dropped.
    bool postEmployee();
    void clearEmployeeFilter();
    void runCommand(const QString &name);
    int currentId() const;
    QPushButton *commandButton(const QString &name, const QString &caption);
    void name(QWidget *widget, const QString &objectName);
    tk::DbEdit *dataEdit(QWidget *parent, const char *objectName, const char *field);
    tk::DbCheckBox *dataCheck(QWidget *parent, const char *objectName, const char *field,
                              const QString &caption);

    int m_mode = BrowseMode;
    bool m_bound = false;
    bool m_suspendedLists = false;
    bool m_inRefresh = false;        // a refresh runs, or FormShow holds it back
    bool m_storeErrorShown = false;  // the data module has reported the failed store
    QList<tk::DbGrid *> m_unfitted;  // lists not yet fitted to what they show in this showing
    QHash<QString, QWidget *> m_controls;
    QHash<QString, EmployeeHandler> m_handlers;
    QHash<QString, QPushButton *> m_commandButtons;
    std::function<bool()> m_queryWindowVisible;
    QList<std::function<void()>> m_binders;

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
    QLineEdit *m_Edit1 = nullptr;
    QWidget *m_EmpPanel = nullptr;
    QGroupBox *m_EmpPanel1 = nullptr;
    QWidget *m_DownPanel = nullptr;
    tk::DbEdit *m_IDEdit1 = nullptr;
    tk::DbEdit *m_IDEdit = nullptr;          // hidden: drives the refresh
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
    tk::Dataset *m_balances = nullptr;       // shown in m_RasidGrd
    TFirstBalancePanel *m_FBPanel = nullptr;
    QList<QWidget *> m_dataControls;          // made read-only for non-administrators
    QList<QWidget *> m_adminButtons;          // date and picture buttons
};

extern TEmployeeForm *EmployeeForm;
