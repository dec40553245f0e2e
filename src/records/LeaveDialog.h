#pragma once
// The leave dialog "إضافة إجازة": enters a new leave or edits one that is
// not yet approved, on its own copy of the leave, and says which leave it
// stored when it closes.

#include "records/RecordDialogBase.h"
#include "records/RecordParts.h"

#include <QVariant>
#include <functional>

class QLabel;
class QToolButton;
class DataModule;

namespace tk {
class ActionList;
class DbCheckBox;
class DbEdit;
class DbLookupCombo;
class DbMemo;
class DbText;
}

// The fields of one leave, laid out once for the leave dialog
// (Entry: editable, with date buttons) and for the leave window's read-only
// record view (Record: adds the number, the flags and the approval state).
class LeaveFields : public QWidget {
    Q_OBJECT
public:
    enum Mode { Entry, Record };
    explicit LeaveFields(Mode mode, QWidget *parent = nullptr);

    // Binds every control to `leave` and the lists to the data module's;
    // done once.
    void bindData(DataModule &data, tk::Dataset *leave);
    // Reads the leave types offered again (every showing of the window).
    void reloadLists();
    Mode mode() const { return m_mode; }

    tk::DbEdit *OrderDateEd() const { return m_OrderDateEd; }
    QToolButton *OrderDateBtn() const { return m_OrderDateBtn; }    // Entry only
    tk::DbLookupCombo *VacTypeCombo() const { return m_VacTypeCombo; }
    tk::DbLookupCombo *EmpIdCombo() const { return m_employee.id; }
    tk::DbLookupCombo *EmpNameCombo() const { return m_employee.name; }
    tk::DbEdit *DaysEd() const { return m_daysEd; }
    tk::DbEdit *VFromEd() const { return m_VFromEd; }
    QToolButton *VFromBtn() const { return m_VFromBtn; }            // Entry only

    // The Hijri label follows OrderDate, the weekday label BackDate.
    void showHijri();
    void showDayName();

private:
    Mode m_mode;
    tk::DbEdit *m_OrderDateEd = nullptr;
    QToolButton *m_OrderDateBtn = nullptr;
    QLabel *m_HijriLB = nullptr;
    tk::DbLookupCombo *m_VacTypeCombo = nullptr;
    recordparts::PersonLookups m_employee;
    tk::DbEdit *m_daysEd = nullptr;
    tk::DbEdit *m_VFromEd = nullptr;
    QToolButton *m_VFromBtn = nullptr;
    tk::DbEdit *m_VToEd = nullptr;
    tk::DbEdit *m_BackDateEd = nullptr;
    QLabel *m_DayNameLB = nullptr;
    tk::DbEdit *m_AddressEd = nullptr;
    tk::DbMemo *m_WhyMemo = nullptr;
    tk::DbMemo *m_NoteMemo = nullptr;
    recordparts::PersonLookups m_approver;
    tk::DbEdit *m_ApprovDateEd = nullptr;
    tk::DbLookupCombo *m_MPosCombo = nullptr;
    tk::DbText *m_VacIdText = nullptr;
    tk::DbCheckBox *m_IsApprovalChk = nullptr;
    tk::DbCheckBox *m_IsBackChk = nullptr;
    tk::Dataset *m_types = nullptr;       // every leave type
};

class LeaveDialog : public RecordDialogBase {
    Q_OBJECT
public:
    explicit LeaveDialog(DataModule &data, QWidget *parent = nullptr);
    ~LeaveDialog() override;

    // A new leave (of `employee` when given), or stored leave vacId (not
    // approved: the caller checked),
    // coming back to `returnTo` when the dialog closes. A leave already
    // being entered is brought back instead of being replaced.
    void newLeave(QWidget *returnTo, const QVariant &employee = QVariant());
    void editLeave(const QVariant &vacId, QWidget *returnTo);
    // Whether a leave is being entered or edited here: a new row, or the
    // dialog open on one.
    bool leaveBeingEntered() const;
    // Whether the dialog is open on a stored leave (not a new one).
    bool editingStoredLeave() const;

    void FormShow() override;
    // The approver lists leave out the leave's own employee.
    // The days edit: for a leave type that needs a ministry order, writes
    // the deduction sentence into the reason.
    void daysChanged(const QString &text);
    // The word written after a number of days in that sentence (the
    // options'); none before the program hands it over.
    void setDaysWord(std::function<QString(const QString &count)> daysWord) { m_daysWord = std::move(daysWord); }
    // "تخزين F10 " and F10: stores and closes; a refused store keeps the
    // dialog open with the row pending.
    void store() override;
    // "تجاهل" and Esc.
    void cancel() override;
    // Every way of closing: cancels what was not stored, shows the window
    // it came back to and says which leave was stored (finished).
    void FormClose() override;
    // The date buttons.
    void chooseOrderDate();
    void chooseFirstDay();

    tk::ActionList *Actions() const { return m_actions; }        // F10 and Esc

signals:
    // The dialog closed; vacId is the leave it stood on (stored or not),
    // null for a new leave not stored.
    void finished(const QVariant &vacId);

private:
    bool openOn(bool insert, const QVariant &vacId, QWidget *returnTo, const QVariant &employee = QVariant());

    DataModule &m_data;
    tk::Dataset *m_leave = nullptr;       // the leave being entered or edited
    LeaveFields *m_fields = nullptr;
    tk::ActionList *m_actions = nullptr;
    std::function<QString(const QString &)> m_daysWord;
};
