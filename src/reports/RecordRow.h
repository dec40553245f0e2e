#pragma once
// The rows a form prints from, each the caller's own copy: a form reads the
// record, then its approver, then its substitutes, and every row it read
// keeps its values whatever is read after it.

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

class RecordRow {
public:
    RecordRow() = default;

    // The first row of the select `sql` with `params` bound in order, read
    // on `db`'s connection. A failed read is logged and finds no row.
    static RecordRow read(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {});
    // Every row of the select; empty when it failed or found none.
    static QList<RecordRow> readAll(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {});

    bool found() const { return m_found; }

    // Guarded reads of a column (any case; the first column of that name in
    // the select): without the row, the column or a value, an empty text,
    // "0", an invalid date or false.
    QString text(const QString &column) const;
    QString number(const QString &column) const;
    QDate date(const QString &column) const;
    bool flag(const QString &column) const;
    // RangeName, else Profession (RankOrProfession).
    QString rankOrProfession() const;

private:
    struct Cell {
        QVariant value;   // null for a null value
        QString text;
        QDate date;
        bool flag = false;
    };
    const Cell *cell(const QString &column) const;

    QHash<QString, Cell> m_cells;   // by lower-case column name
    bool m_found = false;
};

// The course by its number (one bound value) with its employee, his rank and
// the course's approver title, each read whatever rows of the others are
// missing (the title is optional): the enrolment letter and the nomination
// form print from it.
QString CourseRecordSql();
