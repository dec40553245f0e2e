/*
 * Installs, on the DataModule's Writes, two things for each table. The holds list the employees
 * whose locks a change takes; the rules return a refusal text or an empty string for each change.
 * Leave, course and absence records, substitutes, employees, reference tables and accounts are
 * covered. writeThrough then runs one statement inside a unit of work that Writes.begin has
 * checked against those rules. installWriteRules does nothing when rules are already present.
 */
#include "rules/WriteRules.h"

#include "data/DataModule.h"
#include "rules/Accounts.h"
#include "rules/Count.h"
#include "rules/EmployeeNumber.h"
#include "rules/RecordRules.h"
#include "rules/ReferenceRows.h"
#include "rules/Rows.h"
#include "rules/Substitutes.h"
#include "toolkit/Failures.h"
#include "toolkit/Statements.h"
#include "toolkit/WritePath.h"

#include <QSqlError>
#include <QSqlQuery>

namespace rules {

namespace {

using Write = tk::Dataset::Write;

const QString kOwnSubstitute = QStringLiteral("لا يمكن أن يكون الموظف بديلاً عن نفسه في إجازته");
const QString kNoLeave = QStringLiteral("الإجازة المطلوبة غير موجودة، ربما حذفت من جهاز آخر");

// The first row of `sql`: empty when there is none or it could not be read
// (`ok` tells which).
QVariantList firstRow(DataModule &data, const QString &sql, const QVariantList &params, bool *ok = nullptr)
{
    // Both a failed read and an empty result give an empty row; only `ok` tells them apart.
    const auto rows = readRows(data.database(), sql, params);
    if (ok)
        *ok = rows.has_value();
    return rows && !rows->isEmpty() ? rows->constFirst() : QVariantList();
}

// The first column of the first row of `sql`; invalid when there is none.
QVariant firstValue(DataModule &data, const QString &sql, const QVariantList &params, bool *ok = nullptr)
{
    // value(0) of an empty row is an invalid QVariant.
    return firstRow(data, sql, params, ok).value(0);
}

// A failed statement is logged here; the caller only gets false.
bool run(DataModule &data, const QString &sql, const QVariantList &params)
{
    tk::Statement statement(data.database(), sql);
    if (statement.exec(params))
        return true;
    tk::failure::log(QStringLiteral("writing for a record rule failed"), statement.lastError().text(), sql);
    return false;
}

void installRecords(DataModule &data, RecordKind kind)
{
    const RecordTable &t = recordTable(kind);
    data::Writes &writes = data.writes();
    // An insert holds the new employee and a delete the stored one. An update holds both, so
    // moving a record from employee 7 to 9 locks 7 and 9.
    writes.setHolds(t.name, [&data, &t](const tk::Change &change) {
        QVariantList employees;
        if (change.kind != Write::Delete)
            employees << change.value(t.employee);
        if (change.kind != Write::Insert)
            employees << firstValue(data, QStringLiteral("select %1 from %2 where %3=?").arg(t.employee, t.name, t.key),
                                    {change.storedValue(t.key)});
        return employees;
    });
    // Inserts and updates of the record are checked by storeProblem; deletions pass.
    writes.addRule(t.name, [&data, kind](const tk::Change &change) {
        return change.kind == Write::Delete ? QString() : storeProblem(data, kind, change);
    });
    if (kind != RecordKind::Leave)
        return;
    // The leave's employee is not one of its substitutes.
    writes.addRule(t.name, [&data](const tk::Change &change) {
        // Only an update that moves the leave to another employee is checked. The new employee
        // must not already be a substitute of this leave.
        if (change.kind != Write::Update || !change.changes(QStringLiteral("EmployeeID")))
            return QString();
        const auto found = count(data.database(), QStringLiteral("select count(*) from badel where VacID=? and EmployeeID=?"),
                                 {change.storedValue(QStringLiteral("VacID")), change.value(QStringLiteral("EmployeeID"))});
        // A failed count refuses rather than passes.
        if (!found)
            return storedReadFailedText();
        return *found > 0 ? kOwnSubstitute : QString();
    });
    // A leave goes with its substitutes.
    writes.addRule(t.name, [&data](const tk::Change &change) {
        // Deleting a leave first deletes its substitute rows; if that fails, the leave's deletion
        // is refused.
        if (change.kind != Write::Delete)
            return QString();
        return run(data, QStringLiteral("delete from badel where VacID=?"), {change.storedValue(QStringLiteral("VacID"))})
            ? QString()
            : QStringLiteral("تعذر حذف الإجازة وبدلائها، لم يحذف شيء");
    });
}

void installSubstitutes(DataModule &data)
{
    data::Writes &writes = data.writes();
    const QString table = QStringLiteral("badel");
    // The leave's employee and the officer.
    writes.setHolds(table, [&data](const tk::Change &change) {
        QVariant leave = change.value(QStringLiteral("VacID"));
        QVariantList employees;
        if (change.kind != Write::Insert) {
            const QVariantList stored = firstRow(data, QStringLiteral("select VacID, EmployeeID from badel where BadelID=?"),
                                                 {change.storedValue(QStringLiteral("BadelID"))});
            // For an existing row, the stored VacID replaces the changed one when finding the
            // leave's employee.
            leave = stored.value(0);
            employees << stored.value(1);
        }
        employees << firstValue(data, QStringLiteral("select EmployeeID from vacation where VacID=?"), {leave});
        if (change.kind != Write::Delete)
            employees << change.value(QStringLiteral("EmployeeID"));
        return employees;
    });
    writes.addRule(table, [&data](const tk::Change &change) {
        if (change.kind == Write::Delete)
            return QString();
        const QVariant leave = change.value(QStringLiteral("VacID"));
        const QVariant officer = change.value(QStringLiteral("EmployeeID"));
        // employeeProblem is asked only for a new officer or a changed one.
        if (change.kind == Write::Insert || change.changes(QStringLiteral("EmployeeID"))) {
            const QString problem = employeeProblem(data, officer);
            if (!problem.isEmpty())
                return problem;
        }
        bool ok = false;
        const QVariant leaveEmployee =
            firstValue(data, QStringLiteral("select EmployeeID from vacation where VacID=?"), {leave}, &ok);
        if (!ok)
            return storedReadFailedText();
        if (!leaveEmployee.isValid())
            return kNoLeave;
        // Ids are compared as integers, so differing variant types of the same number still match.
        if (!officer.isNull() && leaveEmployee.toLongLong() == officer.toLongLong())
            return kOwnSubstitute;
        // The stored BadelID keeps an edited row from counting as its own duplicate.
        return substituteRefusal(data.database(), leave, officer,
                                 change.storedValue(QStringLiteral("BadelID")));
    });
}

void installEmployees(DataModule &data)
{
    data::Writes &writes = data.writes();
    const QString table = QStringLiteral("employee");
    const QString id = QStringLiteral("ID");
    // Both the stored and the new ID are held, covering a renumbering.
    writes.setHolds(table, [id](const tk::Change &change) {
        return QVariantList{change.storedValue(id), change.value(id)};
    });
    writes.addRule(table, [&data, id](const tk::Change &change) {
        // Deletion is decided entirely by employeeDeletionRefusal.
        if (change.kind == Write::Delete)
            return employeeDeletionRefusal(data.database(), change.storedValue(id));
        if (change.kind != Write::Update || !change.changes(id))
            return QString();
        // A new number takes the employee's records along, in this unit of
        // work; the row is then found by it.
        const QVariant from = change.storedValue(id), to = change.value(id);
        // Only a real change, say from 12 to 15 with both non-null, moves the records.
        if (from.isNull() || to.isNull() || from.toLongLong() == to.toLongLong())
            return QString();
        const QString refusal = moveEmployee(data.database(), from, to);
        // After a successful move, the rows' stored ID becomes the new one so their later update
        // finds the row; `rows` may be null.
        if (refusal.isEmpty() && change.rows)
            change.rows->setStoredValue(id, to);
        return refusal;
    });
}

void installReferences(DataModule &data)
{
    // This is the same table list that referenceName knows.
    for (const char *name : {"departmen", "section", "branch", "range", "vactype", "office", "groups", "mpos"}) {
        const QString table = QString::fromLatin1(name);
        data.writes().addRule(table, [table](const tk::Change &change) {
            if (change.kind == Write::Delete)
                return QString();
            const QString column = referenceName(table).column;
            // An update that leaves the name column alone passes.
            if (change.kind == Write::Update && !change.changes(column))
                return QString();
            return referenceRowRefusal(table, change.value(column));
        });
    }
}

} // namespace

void installWriteRules(DataModule &data)
{
    // Installing twice would add every rule a second time; Writes having any rule is taken as
    // already installed.
    if (data.writes().hasRules())
        return;
    installRecords(data, RecordKind::Leave);
    installRecords(data, RecordKind::Course);
    installRecords(data, RecordKind::Absence);
    installSubstitutes(data);
    installEmployees(data);
    installReferences(data);
    // Account changes are judged entirely by accountProblem.
    data.writes().addRule(QStringLiteral("users"),
                          [&data](const tk::Change &change) { return accountProblem(data, change); });
}

bool writeThrough(DataModule &data, const tk::Change &change, const QString &sql, const QVariantList &params,
                  QString *why)
{
    tk::Refusal refusal;
    // A null unit means the rules or the holds refused; refusal.text says why.
    std::unique_ptr<tk::UnitOfWork> unit = data.writes().begin(change, &refusal);
    if (!unit) {
        if (why)
            *why = refusal.text;
        return false;
    }
    const QSqlDatabase db = data.database();
    tk::Statement statement(db, sql);
    // The engine's error is logged in full, and the operator gets its classified text.
    if (!statement.exec(params)) {
        const QSqlError error = statement.lastError();
        tk::failure::log(QStringLiteral("writing %1 failed").arg(change.table), error.text(), sql);
        if (why)
            *why = tk::failure::text(tk::failure::classify(error, db));
        return false;
    }
    QString failure;
    // Even a statement that ran counts as unwritten when the unit of work fails to commit.
    if (!unit->commit(&failure)) {
        if (why)
            *why = failure;
        return false;
    }
    return true;
}

} // namespace rules
