/*
 * Holds one leave, course or absence for a rule's write. The constructor reads the row, takes its
 * employee's lock, and reads again under it. update() then writes through the Writes path so the
 * table's rights and rules apply, and commit() ends the lock's unit of work. Every step records
 * its first failure in m_failure, and held() is false from then on, so later calls return false
 * without touching the database.
 */
#include "rules/StoredRecord.h"

#include "toolkit/Dataset.h"
#include "toolkit/Failures.h"
#include "toolkit/WritePath.h"

#include <QSqlError>
#include <QSqlQuery>

namespace rules {

StoredRecord::StoredRecord(DataModule &data, RecordKind kind, const QVariant &key)
    : m_data(data), m_table(recordTable(kind)), m_key(key), m_row(std::make_unique<tk::Dataset>())
{
    // When the first read fails, m_lock stays null; update() and commit() are safe because they
    // stop at held() first.
    if (!read())
        return;
    const QVariant employee = value(m_table.employee);
    // The lock is taken for the employee found by the unlocked read.
    m_lock = std::make_unique<DataModule::EmployeeLock>(data, employee);
    if (!m_lock->held()) {
        m_failure = m_lock->error();
        return;
    }
    // Read again under the lock: a record moved to another employee in
    // between is another employee's business.
    if (read() && value(m_table.employee) != employee)
        m_failure = changedElsewhereText();
}

StoredRecord::~StoredRecord() = default;

// Closing first lets read() run twice on the same dataset. m_failure is only ever set here, never
// cleared.
bool StoredRecord::read()
{
    m_row->close();
    m_row->setConnectionName(m_data.connectionName());
    m_row->setSql(QStringLiteral("select * from %1 where %2=?").arg(m_table.name, m_table.key), {m_key});
    if (!m_row->open())
        m_failure = storedReadFailedText();
    else if (m_row->isEmpty())
        m_failure = changedElsewhereText();
    // This also reflects a failure recorded before this call.
    return held();
}

QVariant StoredRecord::value(const QString &column) const { return m_row->value(column); }
QDate StoredRecord::date(const QString &column) const { return m_row->asDate(column); }
bool StoredRecord::flag(const QString &column) const { return m_row->asBool(column); }

bool StoredRecord::update(const QString &assignments, const QVariantList &params)
{
    if (!held())
        return false;
    // `assignments` goes into the SQL verbatim; table and key column come from the RecordTable.
    const QString sql = QStringLiteral("update %1 set %2 where %3=?").arg(m_table.name, assignments, m_table.key);
    // The same rights and rules as any other change of the record, inside
    // the unit of work this record holds.
    tk::Change change;
    change.table = m_table.name;
    change.kind = tk::Dataset::Write::Update;
    // For example, "IsBack=1, BackApprovDate=?" yields the fields IsBack and BackApprovDate, the
    // names the write rules see as changed.
    for (const QString &assignment : assignments.split(QLatin1Char(',')))
        change.fields << assignment.section(QLatin1Char('='), 0, 0).trimmed();
    // The record's current values are keyed by lower-cased column name.
    for (int i = 0; i < m_row->fieldCount(); ++i) {
        const QString column = m_row->fieldInfo(i).name;
        change.values.insert(column.toLower(), m_row->value(column));
    }
    tk::Refusal refusal;
    if (!m_data.writes().begin(change, &refusal)) {
        m_failure = refusal.text;
        return false;
    }
    const QSqlDatabase db = m_data.database();
    QSqlQuery query(db);
    bool ok = query.prepare(sql);
    // The caller's params come first and the key last, matching the placeholder order of "set …
    // where key=?".
    for (const QVariant &p : params)
        query.addBindValue(p);
    query.addBindValue(m_key);
    if (!ok || !query.exec()) {
        const QSqlError error = query.lastError();
        tk::failure::log(QStringLiteral("writing %1 %2").arg(m_table.name, m_key.toString()), error.text(), sql);
        // The engine's error is classified into an operator message; the raw text is only logged.
        m_failure = tk::failure::text(tk::failure::classify(error, db));
        return false;
    }
    // No row matched the key, so the record was deleted after it was read.
    if (query.numRowsAffected() == 0) {
        m_failure = changedElsewhereText();
        return false;
    }
    return true;
}

bool StoredRecord::commit()
{
    if (!held())
        return false;
    // The employee lock's commit ends the unit of work; its error becomes the failure.
    if (m_lock->commit())
        return true;
    m_failure = m_lock->error();
    return false;
}

bool StoredRecord::refuse(const QString &why)
{
    // An earlier failure is kept rather than replaced by `why`.
    if (held())
        m_failure = why;
    return false;
}

QString notPermittedText() { return tk::failure::text(tk::failure::Kind::NotPermitted); }

} // namespace rules
