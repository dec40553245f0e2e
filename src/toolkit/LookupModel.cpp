/*
 * Reads one list statement a page at a time in key order, and answers single questions about keys
 * (is it in the list, what is its text, which key comes next, which key starts with some text)
 * through one-row bound reads. Every read goes through wrapped(), which builds the statement text,
 * and read(), which copies the key and the shown texts out of the reader and closes it. Rows read
 * so far live in m_rows, indexed by key text in m_rowOfKey. Keys looked up before their row
 * arrives are kept in m_known until fetchMore reads that row. LookupExclusion filters the shared
 * rows by comparing key texts.
 */
#include "toolkit/LookupModel.h"

#include "toolkit/Dataset.h"

namespace tk {

// With no fields given, the key is the only column shown, so column 0 holds the key's own text.
LookupModel::LookupModel(const QString &connectionName, const QString &select, const QString &keyField,
                         const QStringList &fields, QObject *parent)
    : QAbstractTableModel(parent), m_select(select), m_key(keyField),
      m_fields(fields.isEmpty() ? QStringList{keyField} : fields),
      m_reader(std::make_unique<Dataset>(QStringLiteral("LookupReader")))
{
    m_reader->setConnectionName(connectionName);
}

LookupModel::~LookupModel() = default;

void LookupModel::setDisplayFormat(const QString &field, const QString &format)
{
    m_reader->setDisplayFormat(field, format);
}

// Clamped to at least 1 so that wrapped() always adds a limit clause; setPageSize(0) stores 1.
void LookupModel::setPageSize(int rows) { m_pageSize = qMax(1, rows); }
int LookupModel::pageSize() const { return m_pageSize; }
QString LookupModel::keyField() const { return m_key; }
QStringList LookupModel::fields() const { return m_fields; }

int LookupModel::columnOfField(const QString &field) const
{
    // The first field equal to `field` in any letter case wins, so "Name" finds a column "name".
    for (int c = 0; c < m_fields.size(); ++c)
        if (m_fields.at(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QString LookupModel::keyText(const QVariant &key)
{
    // A key of 0 gives "0", so it still counts as a key; only null and invalid keys become "".
    return (key.isValid() && !key.isNull()) ? key.toString() : QString();
}

QVariant LookupModel::keyAt(int row) const
{
    return (row >= 0 && row < m_rows.size()) ? m_rows.at(row).key : QVariant();
}

int LookupModel::rowOfKey(const QVariant &key) const
{
    return m_rowOfKey.value(keyText(key), -1);
}

// The list's statement as a table of its own, so that the key conditions
// and the order below apply to any statement.
QString LookupModel::wrapped(const QString &condition, const QString &order, int limit) const
{
    // The alias L lets conditions name the key however the inner statement is written:
    // wrapped("L.id>?", "L.id", 256) gives "select * from (S) L where L.id>? order by L.id limit
    // 256".
    QString sql = QStringLiteral("select * from (%1) L").arg(m_select);
    if (!condition.isEmpty())
        sql += QStringLiteral(" where ") + condition;
    if (!order.isEmpty())
        sql += QStringLiteral(" order by ") + order;
    // A limit of 0 or less adds no limit clause, which is how contains() reads every row with the
    // key.
    if (limit > 0)
        sql += QStringLiteral(" limit ") + QString::number(limit);
    return sql;
}

QVector<LookupModel::Row> LookupModel::read(const QString &sql, const QVariantList &values, bool *ok)
{
    QVector<Row> rows;
    m_reader->setSql(sql, values);
    const bool opened = m_reader->open();
    if (ok)
        *ok = opened;
    if (!opened)
        return rows;
    // Field positions are looked up once per read; a field the statement lacks gets -1 and shows
    // an empty text in every row.
    QList<int> columns;
    for (const QString &f : std::as_const(m_fields))
        columns.append(m_reader->fieldIndex(f));
    const int count = m_reader->recordCount();
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        // The key is read by its name rather than through m_fields, so it need not be a shown
        // column.
        Row row{m_reader->value(r, m_key), {}};
        for (int c : std::as_const(columns))
            row.texts.append(c >= 0 ? m_reader->displayText(r, c) : QString());
        rows.append(row);
    }
    m_reader->close();
    return rows;
}

QVariant LookupModel::firstKey(const QString &sql, const QVariantList &values)
{
    // Gives null both when no row matches and when the read fails, since read() then returns no
    // rows.
    const QVector<Row> rows = read(sql, values);
    return rows.isEmpty() ? QVariant() : rows.first().key;
}

bool LookupModel::contains(const QVariant &key)
{
    const QString k = keyText(key);
    if (k.isEmpty())
        return false;
    // A row already paged in answers at once, without a query.
    if (m_rowOfKey.contains(k))
        return true;
    auto known = m_known.constFind(k);
    if (known == m_known.constEnd()) {
        bool ok = false;
        const QVector<Row> rows = read(wrapped(QStringLiteral("L.%1=?").arg(m_key), {}, 0), {key}, &ok);
        if (!ok)
            return false;                // not kept: asked again once the catalog answers
        // An empty list records that no row has this key, so a missing key is not asked again
        // until invalidate().
        known = m_known.insert(k, rows.isEmpty() ? QStringList() : rows.first().texts);
    }
    return !known->isEmpty();
}

QString LookupModel::textOfKey(const QVariant &key, int column)
{
    if (!contains(key))
        return {};
    const QString k = keyText(key);
    const int row = m_rowOfKey.value(k, -1);
    // value(column) yields an empty string for a column outside the fields, for read and unread
    // rows alike.
    return row >= 0 ? m_rows.at(row).texts.value(column) : m_known.value(k).value(column);
}

QVariant LookupModel::neighbourKey(const QVariant &from, int step, const QVariant &leftOut)
{
    QStringList conditions;
    QVariantList values;
    if (!keyText(from).isEmpty()) {
        // A step of 0 counts as backward. For from=5, step=-1, leftOut=3 this becomes "L.k<? and
        // L.k<>? … order by L.k desc limit 1" with values [5, 3].
        conditions << QStringLiteral("L.%1%2?").arg(m_key, step > 0 ? QStringLiteral(">") : QStringLiteral("<"));
        values << from;
    }
    if (!keyText(leftOut).isEmpty()) {
        conditions << QStringLiteral("L.%1<>?").arg(m_key);
        values << leftOut;
    }
    const QString order = QStringLiteral("L.%1%2").arg(m_key, step > 0 ? QString() : QStringLiteral(" desc"));
    return firstKey(wrapped(conditions.join(QStringLiteral(" and ")), order, 1), values);
}

QVariant LookupModel::findKey(int column, const QString &prefix, const QVariant &after, const QVariant &leftOut)
{
    if (column < 0 || column >= m_fields.size() || prefix.isEmpty())
        return {};
    QString pattern = prefix.toLower();
    // '!' is escaped first so that the '!' added before '%' and '_' is not doubled: "A_b" becomes
    // "a!_b%".
    for (const QChar special : {QLatin1Char('!'), QLatin1Char('%'), QLatin1Char('_')})
        pattern.replace(special, QStringLiteral("!") + special);
    pattern += QLatin1Char('%');
    // The cast lets numeric columns match typed digits, and lower() on both sides ignores letter
    // case.
    QStringList conditions{QStringLiteral("lower(cast(L.%1 as text)) like ? escape '!'").arg(m_fields.at(column))};
    QVariantList values{pattern};
    if (!keyText(leftOut).isEmpty()) {
        conditions << QStringLiteral("L.%1<>?").arg(m_key);
        values << leftOut;
    }
    const QString order = QStringLiteral("L.%1").arg(m_key);
    // The strict ">" leaves `after` itself out, so repeating the same prefix moves on to the next
    // match. When no match follows, the search starts again from the first key.
    if (!keyText(after).isEmpty()) {
        const QVariant following = firstKey(
            wrapped((conditions + QStringList{QStringLiteral("L.%1>?").arg(m_key)}).join(QStringLiteral(" and ")),
                    order, 1),
            values + QVariantList{after});
        if (!following.isNull())
            return following;
    }
    return firstKey(wrapped(conditions.join(QStringLiteral(" and ")), order, 1), values);
}

void LookupModel::invalidate()
{
    // Resetting the model makes views drop every row. Clearing m_atEnd lets the next fetchMore
    // start again from the first key.
    beginResetModel();
    m_rows.clear();
    m_rowOfKey.clear();
    m_known.clear();
    m_atEnd = false;
    endResetModel();
}

int LookupModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LookupModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant LookupModel::data(const QModelIndex &index, int role) const
{
    // A column outside the fields gives an empty string through value().
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return row.texts.value(index.column());
    if (role == Qt::UserRole)
        return row.key;
    return {};
}

bool LookupModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_atEnd;
}

void LookupModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || m_atEnd)
        return;
    QString condition;
    QVariantList values;
    // Pages continue after the last key read, which relies on m_rows staying in key order: with
    // 256 rows read, the last key 512 binds "L.k>?" for the next 256.
    if (!m_rows.isEmpty()) {
        condition = QStringLiteral("L.%1>?").arg(m_key);
        values << m_rows.last().key;
    }
    const QVector<Row> page = read(wrapped(condition, QStringLiteral("L.%1").arg(m_key), m_pageSize), values);
    // A short page is the last; so is a failed read, until the list is
    // invalidated (the connection opened again, for instance).
    m_atEnd = page.size() < m_pageSize;
    // With exactly 256 rows and a page of 256, the first page is full, so a second read runs,
    // returns nothing and only sets m_atEnd.
    if (page.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows(QModelIndex(), first, first + int(page.size()) - 1);
    for (const Row &row : page) {
        const QString k = keyText(row.key);
        // The row's index is taken before the append. Dropping the m_known entry leaves m_rows as
        // the only source of that key's texts.
        m_rowOfKey.insert(k, int(m_rows.size()));
        m_known.remove(k);
        m_rows.append(row);
    }
    endInsertRows();
}

// ==== LookupExclusion =======================================================

LookupExclusion::LookupExclusion(LookupModel *list, QObject *parent) : QSortFilterProxyModel(parent), m_list(list)
{
    setSourceModel(list);
}

LookupModel *LookupExclusion::list() const { return m_list; }
QVariant LookupExclusion::leftOut() const { return m_leftOutKey; }

bool LookupExclusion::isLeftOut(const QVariant &key) const
{
    return !m_leftOut.isEmpty() && LookupModel::keyText(key) == m_leftOut;
}

void LookupExclusion::setLeftOut(const QVariant &key)
{
    const QString k = LookupModel::keyText(key);
    // Keys are compared as text, so int 5 and long long 5 count as the same key and cause no
    // refilter.
    if (k == m_leftOut)
        return;
    m_leftOut = k;
    m_leftOutKey = k.isEmpty() ? QVariant() : key;
    // Reruns filterAcceptsRow for every source row, so the previously left-out row shows again.
    invalidateRowsFilter();
}

bool LookupExclusion::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return m_leftOut.isEmpty() || LookupModel::keyText(m_list->keyAt(sourceRow)) != m_leftOut;
}

} // namespace tk
