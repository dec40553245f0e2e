#pragma once
// A dataset over one table or one query on a named Qt SQL connection.
//
// Rows are read whole on open (a static cursor) and kept in memory; edits are
// buffered in the current row and written with bound parameters on post.
// Field names are matched without regard to case (PostgreSQL returns lower
// case); where a join returns two columns of one name the first one wins.
//
// Values are normalised on read: date columns (see setDateFieldNames) become
// QDate whatever the engine stores (ISO text on SQLite, date on PostgreSQL),
// everything else keeps the driver's type. Errors never throw: operations
// return false and leave the message in lastError().

#include <initializer_list>
#include <QDate>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

namespace tk {

namespace failure {
enum class Kind;
}

struct FieldInfo {
    QString name;                        // as the engine reported it
    QMetaType::Type type = QMetaType::UnknownType;
    bool isDate = false;
    bool readOnly = false;               // identity columns, query datasets
    QString heading;                     // grid/lookup column heading; empty: the name
    QString displayFormat;               // "yyyy/mm/dd" for dates, "yes;no" pairs for flags
    bool visible = true;                 // shown by grids
    Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter;
    int size = 0;                        // width of a text column where known (bounds edits); 0 otherwise
    // Whole numbers typed into an integer field lie in [minimum, maximum]:
    // the column's width, or what setFieldRange narrows it to.
    qint64 minimum = 0;
    qint64 maximum = 0;
    QString rangeMessage;                // said when a typed number is outside; empty: a plain one
};

class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    // What a post-error hook decides: Fail leaves the row in edit/insert,
    // Abort cancels the pending row. Either way post() returns false.
    enum class PostErrorAction { Fail, Abort };
    // A change about to be written.
    enum class Write { Insert, Update, Delete };

    using Hook = std::function<void(Dataset &)>;
    using FieldHook = std::function<void(Dataset &, const QString &field)>;
    // Converts typed text into the field; returns false to refuse the entry
    // (the field then keeps its value).
    using SetTextHook = std::function<bool(Dataset &, const QString &field, const QString &text)>;
    using PostErrorHook = std::function<PostErrorAction(Dataset &, const QString &error)>;

    explicit Dataset(const QString &objectName = QString(), QObject *parent = nullptr);
    ~Dataset() override;

    // ---- source -------------------------------------------------------
    void setConnectionName(const QString &name);
    QString connectionName() const;
    // A table dataset: every column of the table, editable.
    void setTableName(const QString &table);
    QString tableName() const;
    // A table dataset reads only the rows meeting `condition`, an SQL
    // condition whose "?" take `params` in order (empty: every row). It goes
    // to the engine, so it is the code's own text; values are always bound.
    // Kept through close/open, dropped with the table; an open dataset
    // posts a pending change and reads its rows again at once, a paged one
    // from its first page (false when either fails).
    bool setWhere(const QString &condition, const QVariantList &params = {});
    QString where() const;
    // A query dataset: read-only rows of a statement. Values in `params` are
    // bound by position ("?") or by name (":name"). Setting a new table or
    // statement closes the dataset.
    void setSql(const QString &sql, const QVariantList &params = {});
    void setSql(const QString &sql, const QVariantMap &params);
    // Shows the rows of query statement `sql` with `params` (by position),
    // as setSql and open do. An open dataset of the same statement reads
    // them in place, without closing in between: a grid showing it keeps its
    // columns and resets its rows once. Returns whether it opened.
    bool showSql(const QString &sql, const QVariantList &params);
    QString sql() const;
    bool isTable() const;
    // Columns that identify a row for update and delete. A table dataset takes
    // the table's primary key when none are set; with no key at all rows are
    // matched on every original value.
    void setKeyFields(const QStringList &fields);
    QStringList keyFields() const;
    // The column the engine numbers on insert: read-only, read back after post.
    void setIdentityField(const QString &field);
    QString identityField() const;
    // A table's key, identity column and declared types are asked of the
    // engine once per connection and table, and asked again when the
    // connection is removed or replaced. Code that changes a table's shape on
    // an open connection forgets them (all connections when the name is empty).
    static void forgetTableInfo(const QString &connectionName = QString());

    // Field names holding dates in every table of the catalog (case-insensitive).
    static void setDateFieldNames(const QStringList &names);
    static bool isDateFieldName(const QString &name);
    // How dates without a display format show (Qt format; default "yyyy/MM/dd").
    static void setDefaultDateFormat(const QString &qtFormat);
    static QString defaultDateFormat();

    // ---- open / close -------------------------------------------------
    bool open();
    // Runs the statement of a query dataset: one that returns rows opens the
    // dataset, any other leaves it closed. Returns whether it ran.
    bool execSql();
    void close();
    bool isOpen() const;
    bool active() const { return isOpen(); }
    // Re-reads the rows and stays on the same key where it still exists (a
    // paged dataset reads as many rows as it had, and looks among those).
    bool refresh();
    // Re-reads only the current row of a table dataset by its key, after a
    // statement of its own changed it in the catalog; a pending change is
    // posted first. A row found no more (or a query dataset) is read again
    // with all the others, as refresh() does.
    bool refreshRow();
    // What the operator is told about the last failure, by its class (never
    // the engine's own text, which goes to the log); empty after success.
    QString lastError() const;
    // The engine's or the toolkit's own text of the last failure, for the log.
    QString engineError() const;
    // The class of the last failure (None after success).
    failure::Kind failureKind() const;

    // ---- pages (opt-in) -----------------------------------------------
    // Reads `rows` rows at a time; 0, the default, reads every row on open.
    // Set it before open (it takes effect at the next open). A table dataset
    // pages in the order of its key, each page starting after the key of the
    // last row read (a table without a key pages by position); a query
    // dataset pages by position over its own statement, whose ORDER BY gives
    // the order (statements other than select/with/values are not paged).
    // open() reads the first page and fetchMore() the next. Everything that
    // counts or numbers rows (recordCount, recNo, value(row, field), moveTo)
    // sees the rows read so far. next() on the last row read, last() and
    // locate() read on as far as they need: last() reads every remaining
    // row, locate() pages until it finds the row. refresh() reads again as
    // many rows as were read. A row inserted here is not read a second time
    // by a later page. A grid over a DatasetModel reads pages as it scrolls.
    void setPageSize(int rows);
    int pageSize() const;
    // Open, paged, and the last page read came full.
    bool canFetchMore() const;
    // Reads the next page and appends its rows (rowsAboutToBeAppended /
    // rowsAppended; the current row stays). False when there is no more to
    // read or the read failed (lastError says why).
    bool fetchMore();
    // Reads every remaining page; false when a read failed.
    bool fetchAll();

    // ---- state and navigation -----------------------------------------
    // Moving to another row posts a changed pending row and drops an
    // untouched inserted one; a failed post keeps the row and does not move.
    State state() const;
    bool isEditing() const;              // Edit or Insert
    // Rows visible through the master link; of a paged dataset,
    // among the rows read so far.
    int recordCount() const;
    bool isEmpty() const;
    int recNo() const;                   // 0-based among visible rows, -1 when none
    bool eof() const;                    // moved past the last row (or empty)
    bool bof() const;
    void first();
    void next();
    void prior();
    void last();
    bool moveTo(int visibleRow);
    bool locate(const QString &field, const QVariant &value);
    bool locate(const QStringList &fields, const QVariantList &values);

    // ---- fields -------------------------------------------------------
    int fieldCount() const;
    QStringList fieldNames() const;
    bool hasField(const QString &name) const;
    int fieldIndex(const QString &name) const;          // -1 when unknown
    FieldInfo &fieldInfo(const QString &name);          // unknown name: a dummy
    const FieldInfo &fieldInfo(int index) const;
    // Field metadata set before open survives open/close (matched by name).
    void setHeading(const QString &field, const QString &heading);
    void setDisplayFormat(const QString &field, const QString &format);
    void setFieldVisible(const QString &field, bool visible);
    void setFieldAlignment(const QString &field, Qt::Alignment alignment);
    void setAllAlignment(Qt::Alignment alignment);
    // Typed whole numbers outside [minimum, maximum] are refused with
    // `message` (empty: a plain message naming the range).
    void setFieldRange(const QString &field, qint64 minimum, qint64 maximum, const QString &message = QString());

    QVariant value(const QString &field) const;         // current row; invalid when none
    QVariant value(int visibleRow, const QString &field) const;
    // The current row's value as it was before the pending edit (stored
    // value); invalid while inserting or when there is no row.
    QVariant oldValue(const QString &field) const;
    bool isNull(const QString &field) const;
    QString asString(const QString &field) const;       // null: ""
    int asInt(const QString &field) const;              // null or not a number: 0
    bool asBool(const QString &field) const;
    QDate asDate(const QString &field) const;           // null or no date: invalid QDate
    // The text a grid shows: date format, display pair, or the plain text.
    QString displayText(const QString &field) const;
    QString displayText(int visibleRow, int fieldIndex) const;

    // Sets a field of the current row. In browse state the dataset goes into
    // edit first (insert when empty). Fires the field's change hooks, which
    // may set other fields in turn. Returns false on a read-only field or
    // when there is no row to change.
    bool setValue(const QString &field, const QVariant &value);
    bool clearValue(const QString &field) { return setValue(field, QVariant()); }
    // Text typed by a user: the field's set-text hook decides, else the
    // default conversion for the field's type, the one every box shares
    // (TypedInput.h): dates in the forms parseDate reads, whole numbers
    // within the field's range, texts no longer than the column without a
    // NUL. An empty text clears the field. A refused text leaves the field
    // as it was, says why in a message box and in lastError(), and false
    // comes back.
    bool setText(const QString &field, const QString &text);

    // ---- editing ------------------------------------------------------
    bool insert();                       // a new row at the current position
    bool append();                       // a new row at the end
    bool edit();                         // on an empty dataset: insert
    bool post();                         // in browse state: nothing to do, true
    void cancel();
    bool remove();                       // delete the current row
    bool isModified() const;
    // The fields a post of the pending row would write: in edit, those set
    // to another value; in insert, every field set. Empty in browse state.
    QStringList changedFields() const;

    // A switch on the whole dataset: while on, edit, insert, append, remove
    // and setValue are refused (lastError says why) and bound controls show
    // read-only. Switching it on drops a pending edit or insert. It is kept
    // through close/open.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // Rows may be changed: an open table dataset that is not read-only.
    bool canModify() const;

    // ---- hooks --------------------------------------------------------
    void onFieldChange(const QString &field, FieldHook hook);
    void onSetText(const QString &field, SetTextHook hook);
    void onNewRecord(Hook hook);         // defaults for an inserted row
    void onBeforePost(Hook hook);
    void onAfterPost(Hook hook);
    void onBeforeDelete(Hook hook);
    void onAfterDelete(Hook hook);
    // The delete statement failed (after the before-delete hooks ran).
    void onDeleteError(Hook hook);
    void onAfterScroll(Hook hook);
    void onPostError(PostErrorHook hook);
    // For a before-post hook that has itself written `value` into `field`
    // of the stored row (a key moved together with the rows that refer to
    // it): the post finds the row by that value and does not write it again,
    // and a cancel goes back to it.
    void setStoredValue(const QString &field, const QVariant &value);
    // Called by a before-post or before-delete hook: the post or delete does
    // not happen and returns false with `reason` as lastError; the row stays
    // as it was (still pending for a post). Who may write, the record rules
    // and the unit of work a change is written in belong to the
    // connection's write path (WritePath.h), which every post and delete
    // passes after these hooks.
    void refuse(const QString &reason);

    // ---- master / detail ----------------------------------------------
    // Shows only the rows whose detailFields equal the master's current
    // masterFields; new rows take the master's values. When the master
    // moves, a pending detail row is posted (dropped if that fails).
    void setMaster(Dataset *master, const QStringList &detailFields, const QStringList &masterFields);
    Dataset *master() const;

    // Disables change notifications to controls while code walks the rows.
    void disableControls();
    void enableControls();

signals:
    // Opening and closing are each followed at once by rowsReset.
    void opened();
    void aboutToClose();                 // still open: a pending row is cancelled next
    void closed();
    void stateChanged(tk::Dataset::State state);
    void currentChanged();               // moved to another row, or rows reloaded
    void rowsReset();                    // the set of visible rows changed
    void rowChanged(int visibleRow);     // values of one visible row changed
    // A page adds visible rows first..last at the end (rowsReset is not
    // emitted for it): before they are there, and once they are.
    void rowsAboutToBeAppended(int first, int last);
    void rowsAppended(int first, int last);
    void fieldChanged(const QString &field);
    void aboutToPost();                  // bound controls write their pending text
    void readOnlyChanged(bool readOnly);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Rows a list shown in a grid reads at a time: its first page on opening,
// the next ones as the grid scrolls down.
constexpr int kListPageSize = 200;

// How a grid shows one field: its heading and, when given, its display
// format ("yes;no" pairs, date formats).
struct FieldLook {
    const char *field;
    const char *heading;
    QString display;
};
void describe(Dataset &dataset, std::initializer_list<FieldLook> looks);

// The current date of the program. Tests pin it with setToday.
QDate today();
void setToday(const QDate &date);        // invalid date: back to the clock

} // namespace tk
