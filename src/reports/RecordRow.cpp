/*
 * Builds RecordRow copies from a select. readRows runs the statement through a tk::Dataset local
 * to the call, on the caller's connection, and hands each row to a copier. readAll's copier stores
 * every column as a Cell under its lower-case name, and read keeps only the first row. The getters
 * look a column up in any case and fall back to empty text, "0", an invalid date or false.
 */
#include "reports/RecordRow.h"

#include "data/DateTexts.h"
#include "toolkit/Dataset.h"

#include <functional>

namespace {

// Reads through a dataset of its own so that texts, dates and flags come out
// as every dataset of the program gives them.
QList<RecordRow> readRows(const QSqlDatabase &db, const QString &sql, const QVariantList &params, int limit,
                          const std::function<RecordRow(const tk::Dataset &)> &copy)
{
    // The dataset ends with the call, so each returned row holds values that no later read can
    // change.
    tk::Dataset read(QStringLiteral("RecordRow"));
    read.setConnectionName(db.connectionName());
    read.setSql(sql, params);
    QList<RecordRow> rows;
    // A statement that does not open gives an empty list, which read turns into a default row
    // whose found() is false.
    if (!read.open())
        return rows;
    // A negative limit means no cap; readAll passes -1, so it copies every row up to eof.
    for (read.first(); !read.eof() && (limit < 0 || rows.size() < limit); read.next())
        rows << copy(read);
    return rows;
}

} // namespace

RecordRow RecordRow::read(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    // No cap is passed, so every row is copied and all but the first are dropped.
    const QList<RecordRow> rows = readAll(db, sql, params);
    return rows.isEmpty() ? RecordRow() : rows.first();
}

QList<RecordRow> RecordRow::readAll(const QSqlDatabase &db, const QString &sql, const QVariantList &params)
{
    return readRows(db, sql, params, -1, [](const tk::Dataset &from) {
        RecordRow row;
        row.m_found = true;
        for (const QString &field : from.fieldNames()) {
            const QString key = field.toLower();
            // When joined tables share a column name, the first in field order is kept and later
            // ones are skipped.
            if (row.m_cells.contains(key))
                continue;
            Cell c;
            // A null value leaves text empty, date invalid and flag false, with value a
            // QString-typed variant that rankOrProfession checks with isNull.
            c.value = QVariant(QMetaType::fromType<QString>());
            if (!from.isNull(field)) {
                c.value = from.value(field);
                c.text = from.asString(field);
                c.date = from.asDate(field);
                c.flag = from.asBool(field);
            }
            row.m_cells.insert(key, c);
        }
        return row;
    });
}

const RecordRow::Cell *RecordRow::cell(const QString &column) const
{
    const auto it = m_cells.constFind(column.toLower());
    return it == m_cells.constEnd() ? nullptr : &it.value();
}

QString RecordRow::text(const QString &column) const
{
    const Cell *c = cell(column);
    return c ? c->text : QString();
}

QString RecordRow::number(const QString &column) const
{
    // Blank or whitespace-only text gives "0"; " 12 " gives "12".
    const QString t = text(column).trimmed();
    return t.isEmpty() ? QStringLiteral("0") : t;
}

QDate RecordRow::date(const QString &column) const
{
    const Cell *c = cell(column);
    return c ? c->date : QDate();
}

bool RecordRow::flag(const QString &column) const
{
    const Cell *c = cell(column);
    return c && c->flag;
}

QString RecordRow::rankOrProfession() const
{
    const auto valueOf = [this](const QString &column) {
        const Cell *c = cell(column);
        // A missing column gives an invalid QVariant, a null value stays null, and anything else
        // is passed as its copied text.
        return !c ? QVariant() : c->value.isNull() ? c->value : QVariant(c->text);
    };
    return RankOrProfession(valueOf(QStringLiteral("RangeName")), valueOf(QStringLiteral("Profession")));
}

QString CourseRecordSql()
{
    return QStringLiteral("select E.*, D.*, R.*, MP.* from dora D left join employee E on E.ID=D.EmpID"
                          " left join Range R on R.RangeID=E.RangeID left join MPos MP on MP.MPID=D.MPosID"
                          " where D.DID=?");
}
