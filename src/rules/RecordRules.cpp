/*
 * Checks a leave, course or absence change before it is written, and deletes a leave. recordTable
 * maps each kind to its table, its column names and its approval policy. storeProblem uses that
 * mapping to check, in order, the employee, the stored approval, the period or the absence's day
 * order, and then the return date, and it returns the first message it finds. Every read goes
 * through its own query dataset on the data module's connection through readRow, and byKind picks
 * the leave, course or absence wording of each message.
 */
#include "rules/RecordRules.h"

#include "data/DataModule.h"
#include "toolkit/Dataset.h"
#include "toolkit/Failures.h"
#include "toolkit/Statements.h"
#include "toolkit/WritePath.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <cmath>
#include <memory>

namespace rules {

namespace {

// The return-to-work columns that an approved leave or course may still change, in addition to its
// table's changeWhenApproved.
const QStringList kReturnColumns{QStringLiteral("BackOrderDate"),     QStringLiteral("BackDate"),
                                 QStringLiteral("IsBack"),            QStringLiteral("BackApprovalEmpID"),
                                 QStringLiteral("BackApprovDate"),    QStringLiteral("BackNote"),
                                 QStringLiteral("MPosIDBack")};

// Any kind that is neither Course nor Absence, including a value outside the enum, gets the leave
// text.
QString byKind(RecordKind kind, const char *leave, const char *course, const char *absence)
{
    switch (kind) {
    case RecordKind::Course:
        return QString::fromUtf8(course);
    case RecordKind::Absence:
        return QString::fromUtf8(absence);
    case RecordKind::Leave:
        break;
    }
    return QString::fromUtf8(leave);
}

const QString kDaysText = QStringLiteral("عدد الأيام يجب أن يكون رقماً صحيحاً أكبر من صفر");
const QString kNoEmployee = QStringLiteral("يجب اختيار الموظف قبل التخزين");
const QString kUnknownEmployee = QStringLiteral("لا يوجد موظف بالرقم العسكري ");
const QString kEmployeeLookupFailed = QStringLiteral("تعذر التحقق من الموظف في قاعدة البيانات");
const QString kStoredReadFailed = QStringLiteral("تعذر قراءة السجل المخزن من قاعدة البيانات");
const QString kDeleteFailed = QStringLiteral("تعذر حذف الإجازة وبدلائها، لم يحذف شيء");

// Column names match whatever their letter case, so the changed-field list and these lists need
// not agree on case.
bool contains(const QStringList &names, const QString &name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

bool touches(const QStringList &changed, const QStringList &columns)
{
    for (const QString &column : columns)
        if (contains(changed, column))
            return true;
    return false;
}

// Runs `sql` with `params` into `row`, a query dataset of its own on the
// data module's connection (dates read as dates on both engines).
bool readRow(DataModule &data, const QString &sql, const QVariantList &params, tk::Dataset &row)
{
    row.setConnectionName(data.connectionName());
    row.setSql(sql, params);
    return row.open();
}

// The value is read as text, trimmed, and parsed as a number. For example, " 4 " and "3.0" pass,
// while "2.5", "0" and text that is not a number fail; null or invalid values fail too.
bool wholeDaysOfAtLeastOne(const QVariant &days)
{
    if (days.isNull() || !days.isValid())
        return false;
    bool ok = false;
    const double value = days.toString().trimmed().toDouble(&ok);
    return ok && value >= 1 && std::floor(value) == value;
}

} // namespace

// The three tables are built once, on first use. Leave and course have a period and are locked
// once approved. An absence has no period, and approval does not lock it.
const RecordTable &recordTable(RecordKind kind)
{
    static const RecordTable leave{QStringLiteral("vacation"), QStringLiteral("VacID"), QStringLiteral("EmployeeID"),
                                   QStringLiteral("VFrom"),    QStringLiteral("VTo"),   QStringLiteral("ApprovDate"),
                                   true, {QStringLiteral("IsApproval"), QStringLiteral("ApprovDate")}};
    // The course return window may correct the course's name.
    static const RecordTable course{QStringLiteral("dora"),     QStringLiteral("DID"),    QStringLiteral("EmpID"),
                                    QStringLiteral("FromDate"), QStringLiteral("ToDate"), QStringLiteral("AppDate"),
                                    true, {QStringLiteral("IsApproval"), QStringLiteral("AppDate"), QStringLiteral("DName")}};
    // An approved absence is edited like any other.
    static const RecordTable absence{QStringLiteral("notin"),    QStringLiteral("NotInID"), QStringLiteral("EmpID"),
                                     QStringLiteral("FromDate"), QStringLiteral("ToDate"),  QStringLiteral("ApprovalDate"),
                                     false, {}, false};
    switch (kind) {
    case RecordKind::Course:
        return course;
    case RecordKind::Absence:
        return absence;
    case RecordKind::Leave:
        break;
    }
    return leave;
}

// ---- texts ------------------------------------------------------------------------

QString approvedNoEditText(RecordKind kind)
{
    return byKind(kind, "لا يمكن تعديل الإجازة المعتمدة", "لا يمكن تعديل الدورة المعتمدة",
                  "لا يمكن تعديل التغيب المعتمد");
}

QString enteringNoApprovalText(RecordKind kind)
{
    return byKind(kind, "لا يمكن تغيير اعتماد الإجازة أثناء إدخالها أو تعديلها، قم بتخزينها أو تجاهلها أولاً",
                  "لا يمكن تغيير اعتماد الدورة أثناء إدخالها أو تعديلها، قم بتخزينها أو تجاهلها أولاً",
                  "لا يمكن تغيير اعتماد التغيب أثناء إدخاله أو تعديله، قم بتخزينه أو تجاهله أولاً");
}

QString noRecordText(RecordKind kind)
{
    return byKind(kind, "لا توجد إجازة معروضة", "لا توجد دورة معروضة", "لا يوجد تغيب معروض");
}

QString changedElsewhereText()
{
    return QStringLiteral("تم تعديل هذا السجل أو حذفه من جهاز آخر، أعد فتح النافذة وحاول مرة أخرى");
}

QString storedReadFailedText() { return kStoredReadFailed; }

// ---- checks -----------------------------------------------------------------------

QString sharesADay(const QString &first, const QString &last)
{
    // The given range and the period share a day if either end of the range lies inside the
    // period, or either end of the period lies inside the range. For example, a period of the 5th
    // to the 10th against a range of the 1st to the 20th fails the first two tests and passes the
    // third.
    return QStringLiteral("((? between %1 and %2)or(? between %1 and %2)or(%1 between ? and ?)or(%2 between ? and ?))")
        .arg(first, last);
}

QVariantList sharedDayParams(const QDate &from, const QDate &to)
{
    // The null keeps the date type for binding, and a comparison with null is never true, so a
    // missing day makes its tests fail.
    const QVariant none(QMetaType(QMetaType::QDate));
    const QVariant f = from.isValid() ? QVariant(from) : none, t = to.isValid() ? QVariant(to) : none;
    // The order follows the placeholders: `from` and `to` for the two single tests, then
    // `from`–`to` for each of the two between-ranges.
    return {f, t, f, t, f, t};
}

QString periodProblem(RecordKind kind, const QVariant &firstDay, const QVariant &days)
{
    // Absences return empty at once, so their empty byKind texts below are never returned.
    if (!recordTable(kind).hasPeriod)
        return {};
    if (firstDay.isNull() || !firstDay.toDate().isValid())
        return byKind(kind, "يجب إدخال تاريخ بداية الإجازة", "يجب إدخال تاريخ بداية الدورة", "");
    if (!wholeDaysOfAtLeastOne(days))
        return kDaysText;
    return {};
}

QString absenceDaysProblem(const QVariant &firstDay, const QVariant &lastDay)
{
    const QDate first = firstDay.toDate(), last = lastDay.toDate();
    // A missing first or last day passes, which lets an absence stay open.
    if (first.isValid() && last.isValid() && last < first)
        return QStringLiteral("لا يمكن أن يكون آخر يوم في التغيب قبل أول يوم فيه");
    return {};
}

QString returnDateProblem(RecordKind kind, const QVariant &firstDay, const QVariant &backDate)
{
    const QDate first = firstDay.toDate(), back = backDate.toDate();
    if (first.isValid() && back.isValid() && back < first)
        return byKind(kind, "لا يمكن أن يكون تاريخ المباشرة قبل أول يوم في الإجازة",
                      "لا يمكن أن يكون تاريخ المباشرة قبل أول يوم في الدورة",
                      "لا يمكن أن يكون تاريخ المباشرة قبل أول يوم في التغيب");
    return {};
}

QString approvalProblem(DataModule &data, RecordKind kind, const QVariant &key)
{
    const RecordTable &t = recordTable(kind);
    if (!t.hasPeriod)
        return {};
    tk::Dataset stored;
    // The stored values are read, not the edited ones, so approval is judged on what was saved.
    if (!readRow(data,
                 QStringLiteral("select %1, %2, Days from %3 where %4=?").arg(t.first, t.last, t.name, t.key),
                 {key}, stored))
        return kStoredReadFailed;
    if (stored.isEmpty())
        return changedElsewhereText();
    const QString problem = periodProblem(kind, stored.value(t.first), stored.value(QStringLiteral("Days")));
    if (!problem.isEmpty())
        return problem;
    // A valid stored period can still lack its derived last day, and then approval is refused.
    if (!stored.asDate(t.last).isValid())
        return byKind(kind, "لا يمكن اعتماد الإجازة قبل إدخال تاريخ بدايتها ومدتها",
                      "لا يمكن اعتماد الدورة قبل إدخال تاريخ بدايتها ومدتها", "");
    return {};
}

QString employeeProblem(DataModule &data, const QVariant &employee)
{
    // An employee given as blank text counts as none chosen.
    if (employee.isNull() || !employee.isValid() || employee.toString().trimmed().isEmpty())
        return kNoEmployee;
    tk::Dataset found;
    if (!readRow(data, QStringLiteral("select ID from employee where ID=?"), {employee}, found))
        return kEmployeeLookupFailed;
    if (found.isEmpty())
        return kUnknownEmployee + employee.toString();
    return {};
}

QString storeProblem(DataModule &data, RecordKind kind, const tk::Change &records)
{
    const RecordTable &t = recordTable(kind);
    const bool inserting = records.kind == tk::Dataset::Write::Insert;
    const QStringList &changed = records.fields;

    // The employee is checked on an insert, or when the employee column is among the changed
    // fields.
    if (inserting || contains(changed, t.employee)) {
        const QString problem = employeeProblem(data, records.value(t.employee));
        if (!problem.isEmpty())
            return problem;
    }
    if (!inserting) {
        tk::Dataset stored;
        // The row is looked up by its stored key, so it is found even when the change edits the
        // key.
        if (!readRow(data, QStringLiteral("select IsApproval from %1 where %2=?").arg(t.name, t.key),
                     {records.storedValue(t.key)}, stored))
            return kStoredReadFailed;
        if (stored.isEmpty())
            return changedElsewhereText();
        // On an approved record that locks its values, the first changed field that is neither a
        // return column nor one of the table's allowed fields refuses the whole change.
        if (t.approvalKeepsValues && stored.asBool(QStringLiteral("IsApproval"))) {
            for (const QString &field : changed)
                if (!contains(kReturnColumns, field) && !contains(t.changeWhenApproved, field))
                    return approvedNoEditText(kind);
        }
    }
    QString problem;
    // The period is rechecked only on an insert or when a period column changed; an absence is
    // checked for the order of its days instead.
    if (t.hasPeriod && (inserting || touches(changed, {t.first, t.last, QStringLiteral("Days")})))
        problem = periodProblem(kind, records.value(t.first), records.value(QStringLiteral("Days")));
    else if (!t.hasPeriod && (inserting || touches(changed, {t.first, t.last})))
        problem = absenceDaysProblem(records.value(t.first), records.value(t.last));
    // The return date is checked only when no earlier problem was found.
    if (problem.isEmpty() && (inserting || touches(changed, {t.first, QStringLiteral("BackDate")})))
        problem = returnDateProblem(kind, records.value(t.first), records.value(QStringLiteral("BackDate")));
    return problem;
}

// ---- deleting a leave -------------------------------------------------------------

bool deleteLeave(DataModule &, tk::Dataset &leave, QString *message)
{
    // Fills in `message` only when one is given, and always gives false.
    auto fail = [message](const QString &why) {
        if (message)
            *message = why;
        return false;
    };
    // Nothing is deleted when the dataset is closed or empty, when its row is new and unsaved, or
    // when the row has no key.
    if (!leave.isOpen() || leave.isEmpty() || leave.state() == tk::Dataset::State::Insert
        || leave.isNull(QStringLiteral("VacID")))
        return fail(noRecordText(RecordKind::Leave));
    if (leave.remove())
        return true;
    // The engine's own error goes to the log, while the user sees the engine's refusal text for a
    // permission failure, or the general deletion text otherwise.
    qWarning().noquote() << "deleting leave" << leave.value(QStringLiteral("VacID")).toString()
                         << "failed:" << leave.engineError();
    return fail(leave.failureKind() == tk::failure::Kind::NotPermitted ? leave.lastError() : kDeleteFailed);
}

} // namespace rules
