#pragma once
// The add-balance window "إضافة رصيد": writes one added balance of a leave
// type for every serving employee of a scope (all, one group, one employee).

#include "toolkit/Form.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tk {
class Dataset;
class DbLookupList;
}

class TAddBalanceForm : public tk::Form {
    Q_OBJECT
public:
    enum Scope { All = 0, Group = 1, Employee = 2 };

    explicit TAddBalanceForm(QWidget *parent = nullptr);

    // Writes the balances for the chosen scope in one statement: the leave
    // type and the serving employee current in this window's lists, the
    // group current in GroupTB. Administrators only. Returns false, with a
    // message and nothing written, when the days are no whole number, the
    // date is no date, nothing is chosen or the insert failed.
    bool SaveBalance();
    // "خروج وتخزين": SaveBalance, then close; a failed store keeps the window open.
    void SaveBtnClick();
    // "تجاهل": close without writing.
    void CancelBtnClick();
    // The date button of DateED.
    void DateBtnClick();

    Scope scope() const;
    void setScope(Scope scope);

    QGroupBox *RadioGroup1() const { return m_RadioGroup1; }
    QLineEdit *DaysEd() const { return m_DaysEd; }
    QLineEdit *DateED() const { return m_DateED; }
    QLineEdit *WhyEd() const { return m_WhyEd; }
    QComboBox *VacTypeCombo() const { return m_VacTypeCombo; }
    // The window's own lists: leave types with an added balance, serving employees.
    tk::Dataset *VacTypes() const { return m_VacTypes; }
    tk::Dataset *Serving() const { return m_Serving; }
    QWidget *GroupPanel() const { return m_GroupPanel; }
    QWidget *EmpPanel() const { return m_EmpPanel; }
    tk::DbLookupList *GroupList() const { return m_GroupList; }
    tk::DbLookupList *EmpList() const { return m_EmpList; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildWidgets();
    void bindData();
    void RadioGroup1Click();
    void fillVacTypes();
    void showCurrentVacType();
    bool insertBalances();

    QGroupBox *m_RadioGroup1 = nullptr;
    QRadioButton *m_scopeButtons[3] = {};
    QLineEdit *m_DaysEd = nullptr;
    QLineEdit *m_DateED = nullptr;
    QToolButton *m_DateBtn = nullptr;
    QLineEdit *m_WhyEd = nullptr;
    QComboBox *m_VacTypeCombo = nullptr;
    tk::Dataset *m_VacTypes = nullptr;
    tk::Dataset *m_Serving = nullptr;
    QWidget *m_GroupPanel = nullptr;
    QWidget *m_EmpPanel = nullptr;
    tk::DbLookupList *m_GroupList = nullptr;
    tk::DbLookupList *m_EmpList = nullptr;
    QPushButton *m_SaveBtn = nullptr;
    QPushButton *m_CancelBtn = nullptr;
    bool m_bound = false;
};

extern TAddBalanceForm *AddBalanceForm;
