#pragma once
// A table model over a Dataset for grids: one column per shown field, one row
// per visible row of the dataset (of a paged dataset, per row read so far),
// headings and display text from the fields.

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <functional>

namespace tk {

class Dataset;

// One column of one grid. Titles and widths belong to the grid, not to the
// dataset, so several grids may show one dataset under different titles.
struct GridColumn {
    QString field;
    QString title = {};                  // empty: the field's heading
    int width = 0;                       // pixels; 0: the grid's default
    // A looked-up column (a name beside a number): `field` only names the
    // column, which shows lookup(value of keyField) and is never edited.
    QString keyField = {};
    std::function<QString(const QVariant &key)> lookup = {};
};

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset *dataset = nullptr, QObject *parent = nullptr);
    ~DatasetModel() override;

    void setDataset(Dataset *dataset);
    Dataset *dataset() const;

    // The fields shown, in order; empty: every visible field of the dataset.
    void setColumns(const QStringList &fields);
    // The same with this model's own titles (widths are the view's business)
    // and looked-up columns; replaces the titles and lookups set before.
    void setGridColumns(const QList<GridColumn> &columns);
    QStringList columns() const;          // the fields actually shown
    // A title of this model only, over the field's heading; empty: the heading.
    void setTitle(const QString &field, const QString &title);
    QString title(int column) const;      // what the header shows; empty out of range
    QString fieldAt(int column) const;    // empty when out of range
    int columnOf(const QString &field) const;   // -1 when not shown

    // Editable cells take typed text through Dataset::setText.
    void setEditable(bool editable);
    bool isEditable() const;

    // The model row of the dataset's current row (-1 when none).
    int currentRow() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // A paged dataset's next page, read when a view scrolls to the last row.
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

public slots:
    // Makes model row `row` the dataset's current row.
    bool setCurrentRow(int row);

signals:
    void currentRowChanged(int row);

private:
    void reset();
    void rowChanged(int row);
    void recomputeColumns();

    QPointer<Dataset> m_dataset;
    QStringList m_explicit;
    QHash<QString, QString> m_titles;     // by lower-case column name
    QHash<QString, GridColumn> m_lookups; // by lower-case column name
    QVector<std::function<QString(const QVariant &)>> m_lookupAt; // per column; empty: a field
    QStringList m_columns;
    QVector<int> m_fieldIndex;            // dataset field index per column
    bool m_editable = false;
    QVector<QMetaObject::Connection> m_connections;
};

} // namespace tk
