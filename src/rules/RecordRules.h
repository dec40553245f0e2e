#pragma once
// The rules every leave, course, absence and substitute row obeys, whichever
// window writes it:
// - a row names an employee who exists;
// - a leave or course has a first day and a whole number of days of at
//   least 1, to be stored and to be approved;
// - an absence's last day, when it has one, is not before its first day;
// - a return to work is not dated before the record's first day;
// - an approved leave or course keeps its own values: only its return to
//   work, its approval itself (and the name of a course) may change; the
//   approval is read from the catalog under the employee lock that the
//   approval toggles take, so two workstations cannot interleave a change
//   and an approval. Approved absences are edited like any other;
// - a leave goes with its substitutes, or neither goes.
// The write path (WriteRules.h) runs them on every change of these tables.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class DataModule;

namespace tk {
class Dataset;
struct Change;
}

namespace rules {

enum class RecordKind { Leave, Course, Absence };

// Where the catalog keeps a record kind.
struct RecordTable {
    QString name;
    QString key;
    QString employee;
    QString first;
    QString last;
    QString approvalDate;            // stamped when the record is approved
    bool hasPeriod;                  // first day + days give the last day
    QStringList changeWhenApproved;  // besides the return to work
    bool approvalKeepsValues = true; // only changeWhenApproved changes once approved
};
const RecordTable &recordTable(RecordKind kind);

// "لا يمكن تعديل الإجازة المعتمدة" and its course and absence forms.
QString approvedNoEditText(RecordKind kind);
// The approval toggles' refusal while the record is entered or edited.
QString enteringNoApprovalText(RecordKind kind);
// What a command that needs a record says when none is shown.
QString noRecordText(RecordKind kind);
QString changedElsewhereText();
// A stored record that could not be read for a check.
QString storedReadFailedText();

// An SQL condition that holds for every period from column `first` to
// column `last` sharing at least one day with [from, to], both ends
// included; its six "?" take sharedDayParams(from, to) in order (a day not
// given binds a null, which shares no day).
QString sharesADay(const QString &first, const QString &last);
QVariantList sharedDayParams(const QDate &from, const QDate &to);

// Why a leave or course with this first day and number of days cannot be
// stored; empty when it can. Absences have no such rule.
QString periodProblem(RecordKind kind, const QVariant &firstDay, const QVariant &days);
// Why an absence from `firstDay` to `lastDay` (null: still absent) cannot
// be stored: its last day comes before its first; empty when it can.
QString absenceDaysProblem(const QVariant &firstDay, const QVariant &lastDay);
// Why a return to work on `backDate` cannot be recorded for a record of
// `kind` starting on `firstDay`: it comes before that first day; empty when
// it can (or when either day is missing).
QString returnDateProblem(RecordKind kind, const QVariant &firstDay, const QVariant &backDate);
// Why stored record `key` cannot be approved: its period as periodProblem
// sees it, or no last day; empty when it can (absences always can).
QString approvalProblem(DataModule &data, RecordKind kind, const QVariant &key);
// Why `employee` cannot be named by a record: none chosen, no such
// employee, or the lookup failed; empty when he exists.
QString employeeProblem(DataModule &data, const QVariant &employee);

// Why the change of a leave, course or absence cannot be stored; empty
// when it can. Reads the stored row, so it belongs inside the unit of work
// that writes it (the write path runs it there, WriteRules.h).
QString storeProblem(DataModule &data, RecordKind kind, const tk::Change &change);

// Deletes the current leave of `leave` (a dataset on the vacation table);
// its substitutes go with it in the same unit of work: both go, or neither
// and `message` says why.
bool deleteLeave(DataModule &data, tk::Dataset &leave, QString *message);

} // namespace rules
