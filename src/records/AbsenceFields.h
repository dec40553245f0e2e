#pragma once
// The fields of one absence, laid out once for the absence dialog (Entry:
// date buttons, the "X" button and a computed day count) and for the
// absence window's display-only record panel (Record: the stored day count,
// the weekday names and the return flag), and the absence datasets the
// absence windows make for themselves.

#include "records/RecordParts.h"

#include <QWidget>

class QLabel;
class QLayout;
class QToolButton;
class DataModule;

namespace tk {
class Dataset;
class DbCheckBox;
class DbEdit;
class DbLookupCombo;
}

namespace absences {

// A dataset of the notin table on the data module's connection, named
// `name` and owned by `owner`, with the absence's headings and flag looks; it reads nothing until its rows are set and it is opened.
// Its stores obey the record rules of the write path (rules/WriteRules.h).
tk::Dataset *newDataset(DataModule &data, const QString &name, QObject *owner);

// The approver lists of the absence windows: the serving officers other
// than the employee of the current absence of `absence`.
void excludeFromApprovers(const tk::Dataset &absence);
// What the absence window and the dialog show on showing: the approvers
// (filter on, without the absent employee) and the employees in service.
void reloadLists(const tk::Dataset &absence);

} // namespace absences

class AbsenceFields : public QWidget {
    Q_OBJECT
public:
    enum Mode { Entry, Record };
    AbsenceFields(Mode mode, DataModule &data, QWidget *parent = nullptr);

    // Binds every control to `absence`; done once.
    void bind(tk::Dataset *absence);
    Mode mode() const { return m_mode; }

    // Either the last-day edit (a last day is set) or the still-absent label.
    void showStillAbsent(bool stillAbsent);
    // Record only: the weekday names of the first and the last day.
    void setDayNames(const QString &fromDay, const QString &toDay);
    // Record only: the weekday names and the still-absent switch of the
    // current absence, read without touching its stored count.
    void showCurrentDays();

    // The date boxes the commands fill through the date window.
    tk::DbEdit *orderDateEdit() const { return m_orderDate; }
    tk::DbEdit *fromDateEdit() const { return m_fromDate; }
    tk::DbEdit *toDateEdit() const { return m_toDate; }
    tk::DbEdit *approvalDateEdit() const { return m_approvalDate; }
    // Entry: the computed count, unbound; Record: the stored Days.
    tk::DbEdit *daysEdit() const { return m_days; }
    QToolButton *orderDateButton() const { return m_orderDateButton; }   // Entry only
    QToolButton *fromDateButton() const { return m_fromDateButton; }     // Entry only
    QToolButton *toDateButton() const { return m_toDateButton; }         // Entry only
    QToolButton *clearToDateButton() const { return m_clearToDate; }     // Entry only: "X"
    tk::DbLookupCombo *employeeIdCombo() const { return m_employee.id; }
    tk::DbLookupCombo *employeeNameCombo() const { return m_employee.name; }
    tk::DbLookupCombo *approverIdCombo() const { return m_approver.id; }
    tk::DbLookupCombo *approverNameCombo() const { return m_approver.name; }

private:
    QLayout *buildDateLine();
    QLayout *buildPeriodLine();

    DataModule &m_data;
    Mode m_mode;
    tk::Dataset *m_absence = nullptr;
    tk::DbEdit *m_orderDate = nullptr;
    QToolButton *m_orderDateButton = nullptr;
    recordparts::PersonLookups m_employee;
    tk::DbEdit *m_fromDate = nullptr;
    QToolButton *m_fromDateButton = nullptr;
    QLabel *m_fromDay = nullptr;
    tk::DbEdit *m_toDate = nullptr;
    QToolButton *m_toDateButton = nullptr;
    QLabel *m_stillAbsent = nullptr;
    QToolButton *m_clearToDate = nullptr;
    QLabel *m_toDay = nullptr;
    tk::DbEdit *m_days = nullptr;
    tk::DbCheckBox *m_approved = nullptr;
    recordparts::PersonLookups m_approver;
    tk::DbEdit *m_approvalDate = nullptr;
    tk::DbLookupCombo *m_title = nullptr;
    tk::DbEdit *m_reason = nullptr;
    tk::DbEdit *m_note = nullptr;
    tk::DbCheckBox *m_back = nullptr;
};
