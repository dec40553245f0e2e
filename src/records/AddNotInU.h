#pragma once
// The absence dialog "إضافة تغيب": starts a new absence for a given
// employee (NewNotIn) or edits an existing one (OpenNotIn). It edits the
// data module's NotInTb in place and, when it closes, shows again the
// window that opened it this time.

#include "records/RecordDialogBase.h"
#include "records/RecordParts.h"

#include <QPointer>

class QLabel;
class QToolButton;

namespace tk {
class DbCheckBox;
class DbEdit;
class DbLookupCombo;
}

// The fields of one absence (NotInTb), laid out once for the absence dialog
// (Entry: date buttons, the "X" button and a computed day count) and for the
// absence window's display-only record panel (Record: the stored day count,
// the weekday names and the return flag).
class TNotInFields : public QWidget {
    Q_OBJECT
public:
    enum Mode { Entry, Record };
    explicit TNotInFields(Mode mode, QWidget *parent = nullptr);

    // Binds every control to the data module's datasets; done once, and
    // only once the data module exists.
    void bindData();
    Mode mode() const { return m_mode; }

    // Either the last-day edit (a last day is set) or the still-absent label.
    void showStillAbsent(bool stillAbsent);
    // Record only: the weekday names of the first and the last day.
    void setDayNames(const QString &fromDay, const QString &toDay);
    // Record only: the weekday names and the still-absent switch of the
    // current absence, read without touching its stored count.
    void showCurrentDays();
    // The Hijri label follows the order date.
    void showHijri();

    tk::DbEdit *OrderDateED() const { return m_OrderDateED; }
    QToolButton *OrderDateBtn() const { return m_OrderDateBtn; }     // Entry only
    QLabel *HDateLB() const { return m_HDateLB; }
    tk::DbLookupCombo *EmpIdCombo() const { return m_employee.id; }
    tk::DbLookupCombo *EmpNameCombo() const { return m_employee.name; }
    tk::DbLookupCombo *RankCombo() const { return m_employee.rank; }
    tk::DbLookupCombo *RankKindCombo() const { return m_employee.rankKind; }
    tk::DbLookupCombo *CivilianCombo() const { return m_employee.civilian; }
    tk::DbEdit *FromDateEd() const { return m_FromDateEd; }
    QToolButton *FromDateBtn() const { return m_FromDateBtn; }       // Entry only
    QLabel *DayLB1() const { return m_DayLB1; }                      // Record only
    tk::DbEdit *ToDateED() const { return m_ToDateED; }
    QToolButton *ToDateBtn() const { return m_ToDateBtn; }           // Entry only
    QLabel *ToDateLB() const { return m_ToDateLB; }
    QToolButton *ClearToDateBtn() const { return m_ClearToDateBtn; } // Entry only: "X"
    QLabel *DayLb2() const { return m_DayLb2; }                      // Record only
    // Entry: the computed count, unbound; Record: the stored Days.
    tk::DbEdit *DaysED() const { return m_DaysED; }
    tk::DbCheckBox *IsApprovalChk() const { return m_IsApprovalChk; }
    tk::DbLookupCombo *AppIdCombo() const { return m_approver.id; }
    tk::DbLookupCombo *AppRankCombo() const { return m_approver.rank; }
    tk::DbLookupCombo *AppNameCombo() const { return m_approver.name; }
    tk::DbLookupCombo *AppRankKindCombo() const { return m_approver.rankKind; }
    tk::DbEdit *ApprovalDateEd() const { return m_ApprovalDateEd; }
    tk::DbLookupCombo *MPosCombo() const { return m_MPosCombo; }
    tk::DbEdit *DBEdit1() const { return m_DBEdit1; }                // Why
    tk::DbEdit *DBEdit7() const { return m_DBEdit7; }                // Note
    tk::DbCheckBox *IsBackChk() const { return m_IsBackChk; }        // Record only

private:
    QLayout *buildDateLine();
    QLayout *buildPeriodLine();

    Mode m_mode;
    tk::DbEdit *m_OrderDateED = nullptr;
    QToolButton *m_OrderDateBtn = nullptr;
    QLabel *m_HDateLB = nullptr;
    recordparts::PersonLookups m_employee;
    tk::DbEdit *m_FromDateEd = nullptr;
    QToolButton *m_FromDateBtn = nullptr;
    QLabel *m_DayLB1 = nullptr;
    tk::DbEdit *m_ToDateED = nullptr;
    QToolButton *m_ToDateBtn = nullptr;
    QLabel *m_ToDateLB = nullptr;
    QToolButton *m_ClearToDateBtn = nullptr;
    QLabel *m_DayLb2 = nullptr;
    tk::DbEdit *m_DaysED = nullptr;
    tk::DbCheckBox *m_IsApprovalChk = nullptr;
    recordparts::PersonLookups m_approver;
    tk::DbEdit *m_ApprovalDateEd = nullptr;
    tk::DbLookupCombo *m_MPosCombo = nullptr;
    tk::DbEdit *m_DBEdit1 = nullptr;
    tk::DbEdit *m_DBEdit7 = nullptr;
    tk::DbCheckBox *m_IsBackChk = nullptr;
    bool m_bound = false;
};

class TAddNotInForm : public RecordDialogBase {
    Q_OBJECT
public:
    explicit TAddNotInForm(QWidget *parent = nullptr);
    ~TAddNotInForm() override;

    void bindData();

    // ---- interfaces ---------------------------------------------------
    // A new absence of employee `empId`, dated today and still to be
    // stored; closing the dialog shows `returnTo` again (nullptr: no
    // window). An employee who does not exist is refused with a message.
    void NewNotIn(int empId, QWidget *returnTo);
    // Absence `notInId` in the dialog for editing; closing the dialog shows
    // the absence window again on it.
    void OpenNotIn(int notInId);
    // The course window, which is shown afresh when the dialog goes back
    // to it.
    void setCourseWindow(QWidget *window);
    // The leave window, hidden while a new absence is entered.
    void setLeaveWindow(QWidget *window) { m_leaveWindow = window; }

    // ---- handlers -----------------------------------------------------
    void FormShow() override;
    // The day count of the first and last day (today for a missing one).
    void FromDateEdChange();
    void store() override;        // "تخزين"
    void cancel() override;        // "تجاهل"
    // Every way of closing: drops what was not stored and shows the window
    // that opened the dialog.
    void FormClose() override;
    void SpeedButton4Click();            // "X": still absent
    void OrderDateEDChange();
    void OrderDateBtnClick();
    void FromDateBtnClick();
    void ToDateBtnClick();

    TNotInFields *Fields() const { return m_fields; }

private:
    void showOpener(const QVariant &notInId);

    TNotInFields *m_fields = nullptr;
    QPointer<QWidget> m_courseWindow;
    QPointer<QWidget> m_leaveWindow;
    bool m_bound = false;
};

// The approver lists of the absence windows: the serving officers other
// than the current absence's own employee.
void ExcludeAbsentFromApprovers();
// What the absence window and the dialog show on showing: the approvers
// (filter on, without the absent employee) and the employees in service.
void ReloadNotInLists();

extern TAddNotInForm *AddNotInForm;
