#pragma once
// The balances window "الأرصدة المضافة". What a balance is is a rule
// (rules/Balances).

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

class Session;
class DataModule;

// ---- the balances window "الأرصدة المضافة" ---------------------------------
//
// Opened by the main window's command "رصيد الإجازات" (showFront()). Browses
// the balance rows, read on every showing; administrators also add ("إضافة
// رصيد") and delete.
class BalanceWindow : public tk::Form {
    Q_OBJECT
public:
    BalanceWindow(DataModule &data, Session &session, QWidget *parent = nullptr);
    ~BalanceWindow() override;

    // What "إضافة رصيد" opens: the add-balance window (not modal).
    void setAddBalance(std::function<void()> addBalance);
    // Reads the balances again (after the add-balance window stored some).
    void reload();

    // "إضافة رصيد": opens the add-balance window; administrators only.
    void addBalance();
    // Delete of the navigator and Ctrl+Delete in the grid: deletes the current
    // balance after a confirmation; administrators only. True when deleted.
    bool deleteBalance();
    // "عودة": posts a pending change of BalanceTB and closes.
    void storeAndClose();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildWidgets();
    void buildData();
    void applyRights();
    void showEmployeeName();

    DataModule &m_data;
    Session &m_session;
    tk::Dataset *m_balance = nullptr;     // the balance rows
    tk::Dataset *m_types = nullptr;       // leave type names
    std::function<void()> m_addBalance;
    QPushButton *m_AddBtn = nullptr;
    QPushButton *m_BackBtn = nullptr;
    QLabel *m_NoChangeLB = nullptr;
    tk::DbGrid *m_DBGrid1 = nullptr;
    tk::DbNavigator *m_DBNavigator1 = nullptr;
    QList<tk::DbText *> m_record;        // the read-only record panel
    tk::DbLookupCombo *m_VacTypeLookup = nullptr;
    tk::DbLookupCombo *m_EmpLookup = nullptr;
    tk::Dataset *m_EmpNames = nullptr;   // the name of the current row's employee
};
