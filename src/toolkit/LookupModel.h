#pragma once
// One list of choices (every employee, the serving officers...) read from
// the catalog a page at a time, as a drop-down scrolls, and shared by every
// lookup that offers it: what was read is held once however many combos
// show the list.
//
// Rows come in the order of the key column. The text of a key is known
// without reading the list: one bound read per key not met yet, kept until
// the list is invalidated. Searches (typed text, the next or previous
// choice) ask the engine with bound values, so they never need the list
// read up to the row they find.

#include <QAbstractTableModel>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace tk {

class Dataset;

class LookupModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `select` yields the rows offered (its own condition stays inside it),
    // with a column `keyField` that identifies a row. Column i of the model
    // shows fields[i].
    LookupModel(const QString &connectionName, const QString &select, const QString &keyField,
                const QStringList &fields, QObject *parent = nullptr);
    ~LookupModel() override;

    // How a field shows, as Dataset::setDisplayFormat ("yes;no" pairs...).
    void setDisplayFormat(const QString &field, const QString &format);
    // Rows read per page (256 unless set).
    void setPageSize(int rows);
    int pageSize() const;

    QString keyField() const;
    QStringList fields() const;
    int columnOfField(const QString &field) const;      // -1 when not shown

    // Among the rows read so far.
    QVariant keyAt(int row) const;
    int rowOfKey(const QVariant &key) const;            // -1 when not read (yet)
    // Whether `key` is one of the list's rows, and its text in `column`
    // ("" when it is not), whether or not its row has been read.
    bool contains(const QVariant &key);
    QString textOfKey(const QVariant &key, int column);

    // The key after (step > 0) or before `from` in the list's order; from
    // the start (or the end) when `from` is null. Null when there is none.
    // `leftOut` is skipped.
    QVariant neighbourKey(const QVariant &from, int step, const QVariant &leftOut = {});
    // The first key after `after` (null: from the start) whose `column`
    // starts with `prefix`, letter case aside, going round to the start
    // when none follows. Null when no row matches. `leftOut` is skipped.
    QVariant findKey(int column, const QString &prefix, const QVariant &after, const QVariant &leftOut = {});

    // Forgets every row and key text read: the next look reads again.
    void invalidate();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    // Qt::DisplayRole: the shown text; Qt::UserRole: the row's key.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;

    // Lookup keys are compared as text: engines report one column as int,
    // another as long long. Null and invalid: "".
    static QString keyText(const QVariant &key);

private:
    struct Row {
        QVariant key;
        QStringList texts;
    };
    // The rows of `sql` (bound `values`), as shown; `ok` says whether the
    // statement ran.
    QVector<Row> read(const QString &sql, const QVariantList &values, bool *ok = nullptr);
    QVariant firstKey(const QString &sql, const QVariantList &values);
    QString wrapped(const QString &condition, const QString &order, int limit) const;

    QString m_select;
    QString m_key;
    QStringList m_fields;
    int m_pageSize = 256;
    std::unique_ptr<Dataset> m_reader;
    QVector<Row> m_rows;
    QHash<QString, int> m_rowOfKey;
    bool m_atEnd = false;
    // Key texts asked for outside the rows read; an empty list: no such row.
    QHash<QString, QStringList> m_known;
};

// One lookup's view of a shared list, leaving out one key (the approver
// of a record is never its own employee) without copying the list.
class LookupExclusion : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit LookupExclusion(LookupModel *list, QObject *parent = nullptr);
    LookupModel *list() const;
    void setLeftOut(const QVariant &key);               // null: none
    QVariant leftOut() const;
    bool isLeftOut(const QVariant &key) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    LookupModel *m_list;
    QString m_leftOut;                  // as keyText
    QVariant m_leftOutKey;              // as given, to bind
};

} // namespace tk
