#include "data/Presence.h"

#include "data/Schema.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

namespace presence {

DaySet onLeave()
{
    return {QStringLiteral("select EmployeeID as EmpID from Vacation where IsApproval=1 and ? between VFrom and VTo"),
            1};
}

DaySet absent()
{
    return {QStringLiteral("select EmployeeID as EmpID from Vacation where IsApproval=1 and ? > VTo and "
                           " not (IsBack=1 and not(BackApprovDate Is Null))"
                           " union select EmpID from NotIn where "
                           " (IsApproval=1) and ((ToDate Is Null)or(? <= ToDate))"),
            2};
}

DaySet onCourse()
{
    return {QStringLiteral("select EmpID from Dora where IsApproval=1 and ? between FromDate and ToDate"), 1};
}

namespace {

// The key of the server-wide lock that recomputations take in turn.
constexpr qint64 kRecomputeLock = 0x5354414646524543;   // "STAFFREC"

// Whom the rows a statement changes in IdIn count.
enum class Tally { None, Employees, Retired, OnLeaveOrCourse, Absent, Count };

struct Statement {
    QString sql;
    int dayParams = 0;
    Tally tally = Tally::None;
};

QVector<Statement> statements()
{
    // An employee is named once: the key drops repeats (the union of the
    // absent set drops its own). Grouping instead makes SQLite walk the whole
    // leave table by employee.
    const QString once = QStringLiteral(" on conflict do nothing");
    const DaySet leave = onLeave(), away = absent(), course = onCourse();
    const QString retired = QStringLiteral(" where EmpID in (select ID from Employee where Retire=1)");
    return {
        {QStringLiteral("delete from IDIn")},
        {QStringLiteral("delete from IDV")},
        {QStringLiteral("delete from IDNotIn")},
        {QStringLiteral("delete from IDDora")},
        {QStringLiteral("insert into IdV ") + leave.select + once, leave.dayParams},
        {QStringLiteral("delete from IdV") + retired},
        {QStringLiteral("insert into IdDora ") + course.select + once, course.dayParams},
        {QStringLiteral("delete from IdDora") + retired},
        {QStringLiteral("insert into IdNotIn ") + away.select, away.dayParams},
        {QStringLiteral("delete from IdNotIn") + retired},
        // IdIn: every employee, less the retired and those away. Those on
        // leave or a course are taken out before the absent ones, so that
        // these two deletes count them once each (the final sets do not
        // depend on the order).
        {QStringLiteral("insert into IdIn select ID from Employee"), 0, Tally::Employees},
        {QStringLiteral("delete from IdIn") + retired, 0, Tally::Retired},
        {QStringLiteral("delete from IdIn where EmpID in (select EmpID from IdV)"), 0, Tally::OnLeaveOrCourse},
        {QStringLiteral("delete from IdIn where EmpID in (select EmpID from IdDora)"), 0, Tally::OnLeaveOrCourse},
        {QStringLiteral("delete from IdIn where EmpID in (select EmpID from IdNotIn)"), 0, Tally::Absent},
        // Rows already in the state are not rewritten: the result is the same
        // and a daily recomputation touches only the employees whose state moved.
        {QStringLiteral("UPDATE Employee SET EmpCAse=1 where ID in(select EmpID from IdIn)"
                        " and (EmpCase is null or EmpCase<>1)")},
        {QStringLiteral("UPDATE Employee SET EmpCAse=2 where ID in(select EmpID from IdV)"
                        " and (EmpCase is null or EmpCase<>2)")},
        {QStringLiteral("UPDATE Employee SET EmpCAse=3 where ID in(select EmpID from IdNotIn)"
                        " and (EmpCase is null or EmpCase<>3)")},
        {QStringLiteral("UPDATE Employee SET EmpCAse=4 where ID in(select EmpID from IdDora)"
                        " and (EmpCase is null or EmpCase<>4)")},
    };
}

bool run(QSqlDatabase &db, const QString &sql, const QVariantList &params = {}, qint64 *changed = nullptr)
{
    QSqlQuery q(db);
    // Savepoints and settings cannot be prepared on the server.
    bool ok = params.isEmpty() || q.prepare(sql);
    for (const QVariant &p : params)
        q.addBindValue(p);
    ok = ok && (params.isEmpty() ? q.exec(sql) : q.exec());
    if (!ok)
        qWarning().noquote() << "presence recomputation failed:" << q.lastError().text().trimmed()
                             << "| statement:" << sql;
    else if (changed)
        *changed = q.numRowsAffected();
    return ok;
}

} // namespace

bool recompute(QSqlDatabase db, const QDate &day, Summary *summary)
{
    if (!db.isOpen())
        return false;
    const bool own = db.transaction();
    // Two workstations interleaving these statements would delete and
    // insert the same keys under each other (deadlocks, duplicate keys): on
    // the server they take a lock for the transaction first. A workstation
    // that holds it too long ends this run, not the program. SQLite
    // serialises writers by itself: the first delete takes its write lock.
    if (own && schema::engineOf(db) == schema::Engine::Postgres
        && !(run(db, QStringLiteral("set local lock_timeout = '30s'"))
             && run(db, QStringLiteral("select pg_advisory_xact_lock(?)"), {QVariant(kRecomputeLock)}))) {
        db.rollback();
        return false;
    }
    // Each statement stands alone: one that fails is undone back to its
    // savepoint (PostgreSQL would otherwise refuse the rest) and skipped.
    bool allRan = true;
    qint64 tallies[int(Tally::Count)] = {};
    for (const Statement &statement : statements()) {
        const bool guarded = own && run(db, QStringLiteral("savepoint presence"));
        const QVariantList params(statement.dayParams, QVariant(day));
        qint64 changed = 0;
        if (run(db, statement.sql, params, &changed)) {
            tallies[int(statement.tally)] += changed;
            if (guarded)
                run(db, QStringLiteral("release savepoint presence"));
        } else {
            allRan = false;
            if (guarded)
                run(db, QStringLiteral("rollback to savepoint presence"));
        }
    }
    if (own && !db.commit()) {
        qWarning().noquote() << "presence recomputation failed:" << db.lastError().text().trimmed();
        db.rollback();
        return false;
    }
    if (allRan && summary) {
        auto tally = [&tallies](Tally t) { return tallies[int(t)]; };
        summary->day = day;
        summary->serving = tally(Tally::Employees) - tally(Tally::Retired);
        summary->onLeaveOrCourse = tally(Tally::OnLeaveOrCourse);
        summary->present = summary->serving - summary->onLeaveOrCourse - tally(Tally::Absent);
    }
    return allRan;
}

} // namespace presence
