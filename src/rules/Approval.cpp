/*
 * Approves a leave or course record, or withdraws its approval. approve requires an admin session
 * and a record held through StoredRecord, and stops at once if the record is already approved. It
 * also needs a course period and no approvalProblem. It then looks for an approved record of the
 * same kind, then of the other kind, that shares a day with the record's period. A hit becomes an
 * ApprovalConflict with readable text, a failed search becomes a failure, and otherwise the flag
 * and date are written and committed. withdrawApproval checks only the session and the hold before
 * clearing both.
 */
#include "rules/Approval.h"

#include "data/DataModule.h"
#include "data/DateTexts.h"
#include "toolkit/Dataset.h"
#include "toolkit/Failures.h"

#include <QSqlError>
#include <QSqlQuery>

namespace rules {

namespace {

const QString kNoCoursePeriod = QStringLiteral("لا يمكن اعتماد الدورة قبل إدخال تاريخ بدايتها ومدتها");

QString conflictSentence(RecordKind kind)
{
    return kind == RecordKind::Course ? QStringLiteral("لا يمكن اعتماد الدورة بسبب تعارضها مع ")
                                      : QStringLiteral("لا يمكن اعتماد الإجازة بسبب تعارضها مع ");
}

QString checkFailedText(RecordKind kind)
{
    return kind == RecordKind::Course ? QStringLiteral("تعذر فحص تعارض الدورة مع الدورات والإجازات المعتمدة")
                                      : QStringLiteral("تعذر فحص تعارض الإجازة مع الإجازات والدورات المعتمدة");
}

// How the record in the way is named: what it is, and its name and period
// read by its number.
struct Naming {
    QString what;
    QString sql;
    QString name;
};

Naming namingOf(RecordKind kind)
{
    if (kind == RecordKind::Course)
        return {QStringLiteral("الدورة"), QStringLiteral("select DName, FromDate, ToDate from dora where DID=?"),
                QStringLiteral("DName")};
    return {QStringLiteral("الإجازة"),
            QStringLiteral("select VacName, VFrom, VTo from vacation, vactype where VKindID=VacTID and VacID=?"),
            QStringLiteral("VacName")};
}

// If the naming read fails or finds no row, detail stays empty, but the sentence, the kind and the
// number are still shown.
QString conflictText(const QSqlDatabase &db, RecordKind approving, RecordKind kind, int number)
{
    const Naming naming = namingOf(kind);
    const RecordTable &t = recordTable(kind);
    QString detail;
    tk::Dataset row;
    row.setConnectionName(db.connectionName());
    row.setSql(naming.sql, {number});
    if (row.open() && !row.isEmpty())
        detail = row.asString(naming.name) + QStringLiteral(" من: ") + GregorianDateText(row.asDate(t.first))
            + QStringLiteral(" إلى: ") + GregorianDateText(row.asDate(t.last));
    // For example, a course blocked by leave 42 gives the course sentence, a line break, then
    // "الإجازة 42: " followed by its name and period.
    return conflictSentence(approving) + QStringLiteral("\n\r") + naming.what + QLatin1Char(' ')
        + QString::number(number) + QStringLiteral(": ") + detail;
}

ApprovalResult failed(const QString &why)
{
    ApprovalResult result;
    result.failure = why;
    return result;
}

ApprovalResult done()
{
    ApprovalResult result;
    result.ok = true;
    return result;
}

ApprovalResult writeApproval(StoredRecord &record, const RecordTable &t, bool approved)
{
    // The approval date column comes from the record table; approving stores today, and
    // withdrawing sets it to null.
    const bool ok = approved ? record.update(QStringLiteral("IsApproval=1, %1=?").arg(t.approvalDate), {tk::today()})
                             : record.update(QStringLiteral("IsApproval=0, %1=null").arg(t.approvalDate));
    // commit runs only when the update succeeded; otherwise the record's own failure text is
    // returned.
    return ok && record.commit() ? done() : failed(record.failure());
}

} // namespace

// Returns the lowest key of an approved record of that kind for the employee that shares a day
// with from to to, 0 when there is none, and -1 when the statement fails.
int findOverlap(const QSqlDatabase &db, RecordKind approved, const QVariant &employee, const QDate &from,
                const QDate &to)
{
    const RecordTable &t = recordTable(approved);
    const QString sql = QStringLiteral("select %1 from %2 where %3=? and IsApproval=1 and ")
                            .arg(t.key, t.name, t.employee)
        + sharesADay(t.first, t.last) + QStringLiteral(" order by ") + t.key;
    QSqlQuery query(db);
    bool ok = query.prepare(sql);
    // The employee is bound first and the shared-day values after it, in the order of the
    // placeholders in sql.
    query.addBindValue(employee);
    for (const QVariant &day : sharedDayParams(from, to))
        query.addBindValue(day);
    // ok is tested only after binding, so a failed prepare is logged together with the statement.
    if (!ok || !query.exec()) {
        tk::failure::log(QStringLiteral("looking for approved overlaps"), query.lastError().text(), sql);
        return -1;
    }
    return query.next() ? query.value(0).toInt() : 0;
}

// Reads a stored record's employee and period, then searches the approved records. It returns 0
// when the record is missing or has no employee, and -1 when the read fails or either date is
// invalid.
int findOverlap(const QSqlDatabase &db, RecordKind kind, const QVariant &key, RecordKind approved)
{
    const RecordTable &t = recordTable(kind);
    tk::Dataset record;
    record.setConnectionName(db.connectionName());
    record.setSql(QStringLiteral("select %1, %2, %3 from %4 where %5=?").arg(t.employee, t.first, t.last, t.name, t.key),
                  {key});
    if (!record.open())
        return -1;
    if (record.isEmpty() || record.isNull(t.employee))
        return 0;
    const QDate from = record.asDate(t.first), to = record.asDate(t.last);
    if (!from.isValid() || !to.isValid())
        return -1;
    return findOverlap(db, approved, record.value(t.employee), from, to);
}

ApprovalResult approve(DataModule &data, RecordKind kind, const QVariant &key)
{
    if (!data.session().isAdmin())
        return failed(notPermittedText());
    StoredRecord record(data, kind, key);
    if (!record.held())
        return failed(record.failure());
    // An already approved record returns success with no checks and no write.
    if (record.flag(QStringLiteral("IsApproval")))
        return done();
    const RecordTable &t = recordTable(kind);
    // Only a course must have both dates before approval.
    if (kind == RecordKind::Course && (record.value(t.first).isNull() || record.value(t.last).isNull()))
        return failed(kNoCoursePeriod);
    const QString problem = approvalProblem(data, kind, key);
    if (!problem.isEmpty())
        return failed(problem);

    // The record's own kind is looked at first.
    const RecordKind other = kind == RecordKind::Course ? RecordKind::Leave : RecordKind::Course;
    const QSqlDatabase db = data.database();
    const QVariant employee = record.value(t.employee);
    const QDate from = record.date(t.first), to = record.date(t.last);
    RecordKind in = kind;
    // The record is still unapproved here, so the IsApproval=1 filter keeps it out of its own
    // search.
    int number = findOverlap(db, kind, employee, from, to);
    // The other kind is searched only when the first search found nothing; a -1 from the first
    // search skips it.
    if (number == 0) {
        in = other;
        number = findOverlap(db, other, employee, from, to);
    }
    // A failed search from either kind stops the approval with no write.
    if (number < 0)
        return failed(checkFailedText(kind));
    if (number > 0) {
        ApprovalResult result;
        result.conflict = ApprovalConflict{in, number, conflictText(db, kind, in, number)};
        return result;
    }
    return writeApproval(record, t, true);
}

ApprovalResult withdrawApproval(DataModule &data, RecordKind kind, const QVariant &key)
{
    if (!data.session().isAdmin())
        return failed(notPermittedText());
    StoredRecord record(data, kind, key);
    if (!record.held())
        return failed(record.failure());
    // Withdrawal writes whatever the current approval state is, with no overlap check.
    return writeApproval(record, recordTable(kind), false);
}

} // namespace rules
