#pragma once
// The leave dialog "إضافة إجازة": enters a new leave or edits one that is
// not yet approved, on its own copy of the leave, and says which leave it
// stored when it closes.

#include "records/RecordDialogBase.h"
#include "records/RecordParts.h"

#include <QVariant>

class QLabel;
class QToolButton;
class TDataForm;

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
    void bindData(TDataForm &data, tk::Dataset *leave);
    // Reads the leave types offered again (every showing of the window).
    void reloadLists();
    Mode mode() const { return m_mode; }

    tk::DbEdit *OrderDateEd() const { return m_OrderDateEd; }
    QToolButton *OrderDateBtn() const { return m_OrderDateBtn; }    // Entry only
    QLabel *HijriLB() const { return m_HijriLB; }
    tk::DbLookupCombo *VacTypeCombo() const { return m_VacTypeCombo; }
    tk::DbLookupCombo *EmpIdCombo() const { return m_employee.id; }
    tk::DbLookupCombo *EmpNameCombo() const { return m_employee.name; }
    tk::DbLookupCombo *RankCombo() const { return m_employee.rank; }
    tk::DbLookupCombo *RankKindCombo() const { return m_employee.rankKind; }
    tk::DbLookupCombo *CivilianCombo() const { return m_employee.civilian; } // Record only
    tk::DbEdit *DaysEd() const { return m_daysEd; }
    tk::DbEdit *VFromEd() const { return m_VFromEd; }
    QToolButton *VFromBtn() const { return m_VFromBtn; }            // Entry only
    tk::DbEdit *VToEd() const { return m_VToEd; }
    tk::DbEdit *BackDateEd() const { return m_BackDateEd; }
    QLabel *DayNameLB() const { return m_DayNameLB; }
    tk::DbEdit *AddressEd() const { return m_AddressEd; }
    tk::DbMemo *WhyMemo() const { return m_WhyMemo; }
    tk::DbMemo *NoteMemo() const { return m_NoteMemo; }
    tk::DbLookupCombo *AppIdCombo() const { return m_approver.id; }
    tk::DbLookupCombo *AppRankCombo() const { return m_approver.rank; }
    tk::DbLookupCombo *AppNameCombo() const { return m_approver.name; }
    tk::DbLookupCombo *AppRankKindCombo() const { return m_approver.rankKind; }
    tk::DbEdit *ApprovDateEd() const { return m_ApprovDateEd; }
    tk::DbLookupCombo *MPosCombo() const { return m_MPosCombo; }
    tk::DbText *VacIdText() const { return m_VacIdText; }           // Record only
    tk::DbCheckBox *IsApprovalChk() const { return m_IsApprovalChk; } // Record only
    tk::DbCheckBox *IsBackChk() const { return m_IsBackChk; }       // Record only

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
    explicit LeaveDialog(TDataForm &data, QWidget *parent = nullptr);
    ~LeaveDialog() override;

    // A new leave, or stored leave vacId (not approved: the caller checked),
    // coming back to `returnTo` when the dialog closes. A leave already
    // being entered is brought back instead of being replaced.
    void newLeave(QWidget *returnTo);
    void editLeave(const QVariant &vacId, QWidget *returnTo);
    // Whether a leave is being entered or edited here: a new row, or the
    // dialog open on one.
    bool leaveBeingEntered() const;
    // Whether the dialog is open on a stored leave (not a new one).
    bool editingStoredLeave() const;

    void FormShow() override;
    // The approver lists leave out the leave's own employee.
    void excludeEmployeeFromApprovers();
    // The days edit: for a leave type that needs a ministry order, writes
    // the deduction sentence into the reason.
    void daysChanged(const QString &text);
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

    LeaveFields *Fields() const { return m_fields; }
    tk::ActionList *Actions() const { return m_actions; }        // F10 and Esc

signals:
    // The dialog closed; vacId is the leave it stood on (stored or not),
    // null for a new leave not stored.
    void finished(const QVariant &vacId);

private:
    bool openOn(bool insert, const QVariant &vacId, QWidget *returnTo);

    TDataForm &m_data;
    tk::Dataset *m_leave = nullptr;       // the leave being entered or edited
    LeaveFields *m_fields = nullptr;
    tk::ActionList *m_actions = nullptr;
};
