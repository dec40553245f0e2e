#pragma once
// The add-balance window "إضافة رصيد": writes one added balance of a leave
// type for every serving employee of a scope (all, one group, one employee).

#include "toolkit/Form.h"

class QComboBox;
class Session;
class DataModule;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tk {
class Dataset;
class DbLookupList;
}

class AddBalanceWindow : public tk::Form {
    Q_OBJECT
public:
    enum Scope { All = 0, Group = 1, Employee = 2 };

    AddBalanceWindow(DataModule &data, Session &session, QWidget *parent = nullptr);

    // Writes the balances for the chosen scope in one statement: the leave
    // type, the group and the serving employee current in this window's
    // lists. Administrators only. Returns false, with a
    // message and nothing written, when the days are no whole number, the
    // date is no date, nothing is chosen or the insert failed.
    bool saveBalance();
    // "خروج وتخزين": saveBalance, then close; a failed store keeps the window open.
    void saveAndClose();
    // "تجاهل": close without writing.
    void discardAndClose();
    // The date button of DateED.
    void chooseDate();

    Scope scope() const;
    void setScope(Scope scope);

signals:
    // Balances were written: lists of balances read again.
    void stored();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildWidgets();
    void buildData();
    void showScope();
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
    tk::Dataset *m_Groups = nullptr;
    DataModule &m_data;
    Session &m_session;
    QWidget *m_GroupPanel = nullptr;
    QWidget *m_EmpPanel = nullptr;
    tk::DbLookupList *m_GroupList = nullptr;
    tk::DbLookupList *m_EmpList = nullptr;
    QPushButton *m_SaveBtn = nullptr;
    QPushButton *m_CancelBtn = nullptr;
};
