#include "rules/EmployeeNumber.h"

#include "data/Schema.h"
#include "rules/Count.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace rules {

namespace {

const QString kNotChanged = QStringLiteral("تعذر تغيير الرقم العسكري، لم يتغير شيء");
const QString kHasAccount =
    QStringLiteral("لا يمكن حذف الموظف لأن له حساب مستخدم، احذف حساب المستخدم أولاً");
const QString kCheckFailed = QStringLiteral("تعذر التحقق من حسابات المستخدمين، لم يتم حذف الموظف");

// Every column that holds an employee's number, beside the employee's own.
// The presence sets are not among them: every recomputation rewrites them.
const struct {
    const char *table, *column;
} kReferences[] = {
    {"users", "EID"},
    {"vacation", "EmployeeID"},   {"vacation", "ApprovalEmpID"}, {"vacation", "BackApprovalEmpID"},
    {"badel", "EmployeeID"},
    {"notin", "EmpID"},           {"notin", "ApprovalEmpID"},    {"notin", "BackApprovalEmpID"},
    {"dora", "EmpID"},            {"dora", "AppEmpID"},          {"dora", "BackApprovalEmpID"},
    {"balance", "EmpID"},         {"firstbalance", "EmpID"},
    {"evaluate", "EmpID"},        {"evaluate", "AppEmpID"},
};

bool exec(QSqlQuery &q, const QString &sql, const QVariantList &params, QString *error)
{
    bool ok = params.isEmpty() ? q.exec(sql) : q.prepare(sql);
    if (!params.isEmpty()) {
        for (const QVariant &p : params)
            q.addBindValue(p);
        ok = ok && q.exec();
    }
    if (!ok)
        *error = q.lastError().text().trimmed() + QStringLiteral(" | statement: ") + sql;
    return ok;
}

// What stops the renumbering: empty when it went through; the engine's
// text goes to `error`.
QString moveEverything(QSqlDatabase &db, const QVariant &from, const QVariant &to, QString *error)
{
    QSqlQuery q(db);
    // An approval holds the employee's row at most ten seconds; so may this.
    if (schema::engineOf(db) == schema::Engine::Postgres
        && !exec(q, QStringLiteral("set local lock_timeout = '10s'"), {}, error))
        return kNotChanged;
    if (!exec(q, QStringLiteral("select count(*) from employee where ID=?"), {to}, error) || !q.next())
        return kNotChanged;
    if (q.value(0).toInt() > 0)
        return QStringLiteral("لا يمكن تغيير الرقم العسكري إلى ") + to.toString()
               + QStringLiteral("، فهو رقم موظف آخر");
    if (!exec(q, QStringLiteral("update employee set ID=? where ID=?"), {to, from}, error))
        return kNotChanged;
    if (q.numRowsAffected() != 1) {
        *error = QStringLiteral("employee %1 not found").arg(from.toString());
        return kNotChanged;
    }
    // One opening balance per employee and leave type: the employee's own
    // take the place of those the new number already holds (rows of nobody,
    // such as the ones the balance editor opens while a number is typed).
    if (!exec(q, QStringLiteral("delete from firstbalance where EmpID=? and VacTID in "
                                "(select VacTID from firstbalance where EmpID=?)"),
              {to, from}, error))
        return kNotChanged;
    for (const auto &ref : kReferences) {
        const QString sql = QStringLiteral("update %1 set %2=? where %2=?")
                                .arg(QLatin1String(ref.table), QString::fromLatin1(ref.column).toLower());
        if (!exec(q, sql, {to, from}, error))
            return kNotChanged;
    }
    return {};
}

} // namespace

bool renumberEmployee(QSqlDatabase db, const QVariant &from, const QVariant &to, QString *why)
{
    QString error;
    QString refusal;
    if (!db.transaction()) {
        error = db.lastError().text();
        refusal = kNotChanged;
    } else {
        refusal = moveEverything(db, from, to, &error);
        if (refusal.isEmpty() && !db.commit()) {
            error = db.lastError().text();
            refusal = kNotChanged;
        }
        if (!refusal.isEmpty())
            db.rollback();
    }
    if (!error.isEmpty())
        qWarning().noquote() << "renumbering employee" << from.toString() << "failed:" << error;
    if (why)
        *why = refusal;
    return refusal.isEmpty();
}

QString employeeDeletionRefusal(const QSqlDatabase &db, const QVariant &id)
{
    const auto accounts = count(db, QStringLiteral("select count(*) from users where EID=?"), {id});
    if (!accounts)
        return kCheckFailed;
    return *accounts > 0 ? kHasAccount : QString();
}

QString moveEmployee(QSqlDatabase db, const QVariant &from, const QVariant &to)
{
    QString error;
    const QString refusal = moveEverything(db, from, to, &error);
    if (!error.isEmpty())
        qWarning().noquote() << "renumbering employee" << from.toString() << "failed:" << error;
    return refusal;
}

} // namespace rules
