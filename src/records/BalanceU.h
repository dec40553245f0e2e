#pragma once
// Leave balances on the windows: the opening-balance editor shown on the
// employee window, and the balances window "الأرصدة المضافة". What a
// balance is, and the opening-balance row, are rules (rules/Balances).

#include "toolkit/Form.h"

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

// The opening-balance step (TEmployeeForm::DBEdit11Change): for the employee
// `empIdText` and the leave type current in DataForm->VacTypeTB(), posts a
// pending opening balance, makes sure the FirstBalance row exists
// (rules::ensureOpeningBalance) and filters FBalanceTB to that one row so
// the days edit shows it. Stops when either number is not a number or 0,
// or FBalanceTB is closed. The caller decides that its window is visible.
void FirstBalanceStep(const QString &empIdText);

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
// runs FirstBalanceStep itself in its per-record refresh, before it shows
// the balances.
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
    // both (the employee window does once it shows the balances).
    void showPanels();
    void hidePanels();

    // The role of DBEdit11: the current leave type changed.
    void VacTypeChange();

    QWidget *FBalanceEditPanel() const { return m_FBalanceEditPanel; }
    tk::DbLookupList *DBLookupListBox1() const { return m_DBLookupListBox1; }
    tk::DbText *VacTypeName() const { return m_VacTypeName; }
    tk::DbEdit *DBEdit8() const { return m_DBEdit8; }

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
