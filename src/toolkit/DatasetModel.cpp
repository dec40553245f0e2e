/*
 * Presents an open Dataset to Qt views as a flat table, one column per shown field, or per lookup
 * column that shows a key field's value through a function. setDataset connects the dataset's
 * signals so that a rows reset becomes a model reset, a changed row becomes dataChanged, and an
 * appended page becomes an insert of rows. recomputeColumns rebuilds three parallel arrays on
 * every reset: column names, field indexes and lookups. Edits pass through the dataset: setData
 * moves to the row and hands the text to setText, so the field's hooks and range rules decide.
 * Views read further pages through canFetchMore and fetchMore as they scroll.
 */
#include "DatasetModel.h"

#include "Dataset.h"

namespace tk {

DatasetModel::DatasetModel(Dataset *dataset, QObject *parent) : QAbstractTableModel(parent)
{
    setDataset(dataset);
}

DatasetModel::~DatasetModel()
{
    // Only the connections this model made are undone, because the dataset may outlive the model.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
}

void DatasetModel::setDataset(Dataset *dataset)
{
    // The previous dataset's signals must stop reaching this model before the new one is wired.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_dataset = dataset;
    if (dataset) {
        // Opening and closing are followed at once by rowsReset: one reset of
        // the views (and one measure of their columns) for each.
        m_connections << connect(dataset, &Dataset::rowsReset, this, &DatasetModel::reset)
                      << connect(dataset, &Dataset::rowChanged, this, &DatasetModel::rowChanged)
                      << connect(dataset, &Dataset::rowsAboutToBeAppended, this,
                                 [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); })
                      << connect(dataset, &Dataset::rowsAppended, this, [this] { endInsertRows(); })
                      << connect(dataset, &Dataset::currentChanged, this,
                                 [this] { emit currentRowChanged(currentRow()); });
    }
    // Resets even for a null dataset, so views drop the old rows and columns.
    reset();
}

Dataset *DatasetModel::dataset() const { return m_dataset; }

void DatasetModel::setColumns(const QStringList &fields)
{
    // An empty list means every visible field of the dataset, in the dataset's own order.
    m_explicit = fields;
    reset();
}

void DatasetModel::setGridColumns(const QList<GridColumn> &columns)
{
    QStringList fields;
    m_titles.clear();
    m_lookups.clear();
    for (const GridColumn &c : columns) {
        fields << c.field;
        // Titles and lookups are keyed by the lower-cased field name, so later matches ignore
        // case.
        if (!c.title.isEmpty())
            m_titles.insert(c.field.toLower(), c.title);
        // A lookup without a key field is not stored, so its column is shown as a plain field of
        // that name.
        if (c.lookup && !c.keyField.isEmpty())
            m_lookups.insert(c.field.toLower(), c);
    }
    setColumns(fields);
}

void DatasetModel::setTitle(const QString &field, const QString &title)
{
    if (title.isEmpty())
        m_titles.remove(field.toLower());
    else
        m_titles.insert(field.toLower(), title);
    // columnOf gives -1 for a field that is not shown, and then no header signal is sent.
    const int column = columnOf(field);
    if (column >= 0)
        emit headerDataChanged(Qt::Horizontal, column, column);
}

QString DatasetModel::title(int column) const
{
    // Out of range gives empty text; otherwise it uses the same order of choice as headerData.
    if (column < 0 || column >= m_fieldIndex.size())
        return {};
    return headerData(column, Qt::Horizontal).toString();
}

QStringList DatasetModel::columns() const { return m_columns; }
QString DatasetModel::fieldAt(int column) const { return m_columns.value(column); }

int DatasetModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DatasetModel::setEditable(bool editable) { m_editable = editable; }
bool DatasetModel::isEditable() const { return m_editable; }

int DatasetModel::currentRow() const { return m_dataset ? m_dataset->recNo() : -1; }

bool DatasetModel::setCurrentRow(int row)
{
    return m_dataset && m_dataset->moveTo(row);
}

void DatasetModel::recomputeColumns()
{
    // m_columns, m_fieldIndex and m_lookupAt always grow together, so one column index is valid in
    // all three. A closed dataset leaves them all empty.
    m_columns.clear();
    m_fieldIndex.clear();
    m_lookupAt.clear();
    if (!m_dataset || !m_dataset->isOpen())
        return;
    if (m_explicit.isEmpty()) {
        for (int i = 0; i < m_dataset->fieldCount(); ++i) {
            if (m_dataset->fieldInfo(i).visible) {
                m_columns << m_dataset->fieldInfo(i).name;
                m_fieldIndex << i;
                m_lookupAt << nullptr;
            }
        }
        return;
    }
    for (const QString &f : std::as_const(m_explicit)) {
        // A lookup column reads its key field. For example, a column "Customer" with key "cust_id"
        // stores the index of cust_id and the lookup. When the key field is missing, the whole
        // column is dropped.
        const auto lookup = m_lookups.constFind(f.toLower());
        if (lookup != m_lookups.constEnd()) {
            const int key = m_dataset->fieldIndex(lookup->keyField);
            if (key >= 0) {
                m_columns << f;
                m_fieldIndex << key;
                m_lookupAt << lookup->lookup;
            }
            continue;
        }
        const int i = m_dataset->fieldIndex(f);
        if (i >= 0) {
            // Keeps the dataset's spelling of the name, so "DATE" asked for shows as the engine's
            // "date".
            m_columns << m_dataset->fieldInfo(i).name;
            m_fieldIndex << i;
            m_lookupAt << nullptr;
        }
    }
}

void DatasetModel::reset()
{
    // The arrays change only between begin and end, so views never read them half rebuilt.
    beginResetModel();
    recomputeColumns();
    endResetModel();
}

void DatasetModel::rowChanged(int row)
{
    // Without columns, index(row, -1) would be invalid, so nothing is emitted.
    if (row < 0 || row >= rowCount() || m_columns.isEmpty())
        return;
    emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataset || !m_dataset->isOpen())
        return 0;
    // On a paged dataset this counts only the rows read so far; fetchMore adds the rest.
    return m_dataset->recordCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!m_dataset || !index.isValid() || index.column() >= m_fieldIndex.size()
        || index.row() >= m_dataset->recordCount())
        return {};
    const int field = m_fieldIndex.at(index.column());
    // A lookup column returns the lookup's result for both display and edit, and no alignment.
    if (const auto &lookup = m_lookupAt.at(index.column()); lookup && (role == Qt::DisplayRole || role == Qt::EditRole))
        return lookup(m_dataset->value(index.row(), m_dataset->fieldInfo(field).name));
    switch (role) {
    case Qt::DisplayRole:
        return m_dataset->displayText(index.row(), field);
    case Qt::EditRole:
        return m_dataset->value(index.row(), m_dataset->fieldInfo(field).name);
    case Qt::TextAlignmentRole:
        // Field alignments are absolute: a right-aligned field stays on the
        // right in a right-to-left grid too.
        return int(m_dataset->fieldInfo(field).alignment | Qt::AlignAbsolute);
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Grids keep a narrow row-indicator column: no row numbers.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return {};
    if (orientation != Qt::Horizontal || !m_dataset || section < 0 || section >= m_fieldIndex.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const FieldInfo &f = m_dataset->fieldInfo(m_fieldIndex.at(section));
    if (role == Qt::DisplayRole) {
        // A title set on the model comes first. A lookup column then falls back to its own name,
        // and any other column to the field's heading or its name.
        const QString own = m_titles.value(m_columns.at(section).toLower());
        if (!own.isEmpty())
            return own;
        if (m_lookupAt.at(section))
            return m_columns.at(section);
        return f.heading.isEmpty() ? f.name : f.heading;
    }
    if (role == Qt::TextAlignmentRole)
        return int(f.alignment | Qt::AlignAbsolute);
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // A cell is editable only when the model allows editing, the dataset can be modified, the
    // column is no lookup and the field is not read-only.
    if (m_editable && m_dataset && m_dataset->canModify() && index.column() < m_fieldIndex.size()
        && !m_lookupAt.at(index.column()) && !m_dataset->fieldInfo(m_fieldIndex.at(index.column())).readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Moving may post a pending change on another row; if that post fails, the edit is refused.
    if (!setCurrentRow(index.row()))
        return false;
    // The value goes in as text, so the typed-text rules apply; a refused text returns false.
    return m_dataset->setText(m_columns.at(index.column()), value.toString());
}

bool DatasetModel::canFetchMore(const QModelIndex &parent) const
{
    // Only the top level has rows to fetch.
    return !parent.isValid() && m_dataset && m_dataset->canFetchMore();
}

void DatasetModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        m_dataset->fetchMore();
}

} // namespace tk
