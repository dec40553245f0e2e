#pragma once
// The opening-balance editor shown on the employee window. The opening
// balance row is a rule (rules/Balances).

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;

namespace tk {
class Dataset;
class DbEdit;
class DbLookupList;
class DbText;
}

class Session;
class DataModule;

// ---- the opening-balance panel (FBPanel), embedded by the employee window ----
//
// Heading "الإجازة                         رصيد أول المدة", the leave types
// that keep balances (DBLookupListBox1), the current type's name and the
// days edit DBEdit8 on the employee's opening balance of that type, in
// FBalanceEditPanel.
//
// Whenever the current leave type changes while the panel's window is
// visible, the pending opening balance is stored and the one of the new type
// shown (made first with 0 days when there is none). Clicking a type makes
// it current and moves the focus to the days edit. The employee window runs
// the same step in its per-record refresh, before it shows the balances.
class OpeningBalancePanel : public QWidget {
    Q_OBJECT
public:
    OpeningBalancePanel(DataModule &data, Session &session, QWidget *parent = nullptr);
    ~OpeningBalancePanel() override;

    // Whose opening balances it shows (the employee window's current
    // employee; 0 for none).
    void setEmployee(std::function<qint64()> employee);

    // Reads the leave types that keep balances (on every showing of the
    // employee window).
    void readTypes();

    // The opening-balance step for the employee and the current type: stores
    // a pending opening balance, makes sure the row of the pair exists
    // (rules::ensureOpeningBalance) and shows only that row. Nothing for no
    // employee or no type.
    void showOpeningBalance();

    // Shows FBPanel (this widget) and FBalanceEditPanel; hidePanels() hides
    // both (the employee window does once it shows the balances).
    void showPanels();
    void hidePanels();

private:
    void buildWidgets();
    void typeChanged();
    void typeChosen();

    DataModule &m_data;
    Session &m_session;
    tk::Dataset *m_types = nullptr;      // leave types that keep balances
    tk::Dataset *m_opening = nullptr;    // the one opening balance shown
    QLabel *m_heading = nullptr;
    tk::DbLookupList *m_DBLookupListBox1 = nullptr;
    tk::DbText *m_VacTypeName = nullptr;
    QWidget *m_FBalanceEditPanel = nullptr;
    tk::DbEdit *m_DBEdit8 = nullptr;
    std::function<qint64()> m_employee;
    bool m_inStep = false;
};
