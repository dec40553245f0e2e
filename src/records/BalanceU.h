#pragma once
// Leave balances: the per-employee balance refresh into sumVac, the
// opening-balance editor shown on the employee window, and the balances
// window "الأرصدة المضافة".
//
// An employee's balance of a leave type = added days (balance) + opening
// days (FirstBalance) + one day per Sunday for the Sunday-leave type − the
// days of his approved leave of that type.

#include "toolkit/Form.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace tk {
class Dataset;
class DbEdit;
class DbGrid;
class DbLookupCombo;
class DbLookupList;
class DbNavigator;
class DbText;
}

// ---- the balance refresh ------------------------------------------------

// The Sundays from max(appointDate, countStart) to max(retireDate, today),
// both ends inclusive. An invalid appointDate counts as the earliest date, an
// invalid retireDate as today; an invalid countStart or today gives 0.
int CountSundays(const QDate &appointDate, const QDate &retireDate, const QDate &countStart,
                 const QDate &today);
// The Sunday count of the employee current in DataForm->EmpTB(), from the
// options' count start date (1/1/2010 while there is no options window) and
// tk::today(); 0 on any failure.
int CountSundays();

// Empties sumVac and refills it with the balances of employee `id`: one row
// per leave type with a balance that has added or opening days; the
// Sunday-leave type also earns CountSundays() (it gets a row of its own when
// it has no added or opening days); the employee's approved leave days are
// subtracted per leave name (the sums EmpVacSqlTB shows). Ends with
// ShowFirstBalances(). Does nothing at all while EmpTB is inserting; a text
// that is not a number leaves sumVac empty. Failures end it silently.
void RefillSumVac(const QString &id);
void RefillSumVac(qint64 id);

// The opening-balance step (TEmployeeForm::DBEdit11Change): for the employee
// `empIdText` and the leave type current in DataForm->VacTypeTB(), posts a
// pending opening balance, creates the FirstBalance row (0 days) when there
// is none, and filters FBalanceTB to that one row so the days edit shows it.
// Stops when either number is not a number or 0, or FBalanceTB is closed.
// The caller decides that its window is visible.
void FirstBalanceStep(const QString &empIdText);

class TFirstBalancePanel;
// Hides the opening-balance panel FBPanel and its edit panel
// FBalanceEditPanel (the panel last created, if any). Edit mode of the
// employee window shows them again with TFirstBalancePanel::showPanels().
void ShowFirstBalances();

// ---- the opening-balance panel (FBPanel), embedded by the employee window ----
//
// Heading "الإجازة                         رصيد أول المدة", the leave types of
// DataForm->VacTypeTB() (DBLookupListBox1: the employee window filters them
// with "HasBalance=1"), the current type's name and the days edit DBEdit8 on
// FBalanceTB in FBalanceEditPanel.
//
// The panel itself plays the hidden DBEdit11: whenever the current leave type
// changes while the panel's window is visible it runs FirstBalanceStep with
// the employee ID text (see setEmployeeIdText). Clicking a type makes it
// current and moves the focus to the days edit. The employee window still
// runs FirstBalanceStep itself in its per-record refresh, before
// RefillSumVac.
class TFirstBalancePanel : public QWidget {
    Q_OBJECT
public:
    explicit TFirstBalancePanel(QWidget *parent = nullptr);
    ~TFirstBalancePanel() override;

    // Where the employee ID text comes from (the employee window's ID edit).
    // Default: the ID of DataForm->EmpTB()'s current row.
    void setEmployeeIdText(std::function<QString()> idText);
    QString employeeIdText() const;

    // Binds the controls to the data module's datasets; done on the first
    // showing when DataForm exists, harmless to repeat.
    void bindData();

    // Shows FBPanel (this widget) and FBalanceEditPanel; hidePanels() hides
    // both (what ShowFirstBalances does).
    void showPanels();
    void hidePanels();

    // The role of DBEdit11: the current leave type changed.
    void VacTypeChange();

    QWidget *FBalanceEditPanel() const { return m_FBalanceEditPanel; }
    tk::DbLookupList *DBLookupListBox1() const { return m_DBLookupListBox1; }
    tk::DbText *VacTypeName() const { return m_VacTypeName; }
    tk::DbEdit *DBEdit8() const { return m_DBEdit8; }

    // The panel ShowFirstBalances hides.
    static TFirstBalancePanel *current();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildWidgets();
    void DBLookupListBox1Click();

    QLabel *m_heading = nullptr;
    tk::DbLookupList *m_DBLookupListBox1 = nullptr;
    tk::DbText *m_VacTypeName = nullptr;
    QWidget *m_FBalanceEditPanel = nullptr;
    tk::DbEdit *m_DBEdit8 = nullptr;
    std::function<QString()> m_idText;
    bool m_bound = false;
    bool m_inStep = false;
};

// ---- the balances window "الأرصدة المضافة" ---------------------------------
//
// Opened by the main window's command "رصيد الإجازات" (showFront()). Browses
// the balance rows; administrators also add ("إضافة رصيد") and delete.
class TBalanceForm : public tk::Form {
    Q_OBJECT
public:
    explicit TBalanceForm(QWidget *parent = nullptr);
    ~TBalanceForm() override;

    // "إضافة رصيد": opens the add-balance window (not modal); administrators only.
    void AddBtnClick();
    // Delete of the navigator and Ctrl+Delete in the grid: deletes the current
    // balance after a confirmation; administrators only. True when deleted.
    bool DeleteBalance();
    // "عودة": posts a pending change of BalanceTB and closes.
    void BackBtnClick();

    QPushButton *AddBtn() const { return m_AddBtn; }
    QPushButton *BackBtn() const { return m_BackBtn; }
    QLabel *NoChangeLB() const { return m_NoChangeLB; }
    tk::DbGrid *DBGrid1() const { return m_DBGrid1; }
    tk::DbNavigator *DBNavigator1() const { return m_DBNavigator1; }
    tk::DbLookupCombo *VacTypeLookup() const { return m_VacTypeLookup; }
    tk::DbLookupCombo *EmpLookup() const { return m_EmpLookup; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildWidgets();
    void bindData();
    void applyRights();

    QPushButton *m_AddBtn = nullptr;
    QPushButton *m_BackBtn = nullptr;
    QLabel *m_NoChangeLB = nullptr;
    tk::DbGrid *m_DBGrid1 = nullptr;
    tk::DbNavigator *m_DBNavigator1 = nullptr;
    QList<tk::DbText *> m_record;        // the read-only record panel
    tk::DbLookupCombo *m_VacTypeLookup = nullptr;
    tk::DbLookupCombo *m_EmpLookup = nullptr;
    tk::Dataset *m_EmpNames = nullptr;   // every employee's name, for the record panel
    bool m_bound = false;
};

extern TBalanceForm *BalanceForm;
