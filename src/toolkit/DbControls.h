#pragma once
// Data-aware controls: each shows one field of a dataset's current row (or,
// for grids and navigators, the dataset itself) and writes what the user
// changes back through the dataset, so the dataset's field rules run.
//
// Binding is (Dataset*, field name); names match without regard to case.
// Typing or choosing puts the dataset into edit (insert when empty); a
// control that cannot edit (read-only control, field or dataset, closed
// dataset, rows of a query) refuses the change. Edits keep their text until
// they lose focus or the dataset posts.

#include "toolkit/DatasetModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFlags>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <type_traits>

class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QKeyEvent;
class QStandardItemModel;
class QToolButton;

namespace tk {

class Dataset;
class LookupExclusion;
class LookupModel;

// The binding of one control to one field. Controls own one and react to
// its signals; it never touches the control itself.
class DataLink : public QObject {
    Q_OBJECT
public:
    explicit DataLink(QObject *parent = nullptr);

    void bind(Dataset *dataset, const QString &field);
    void setDataset(Dataset *dataset);
    Dataset *dataset() const;
    void setFieldName(const QString &field);
    QString fieldName() const;

    // Dataset open and the field exists.
    bool active() const;
    QVariant value() const;
    QString displayText() const;
    // Whether a change may be written: active, and the link, the field and
    // the dataset not read-only.
    bool canModify() const;
    // Bound, active and yet not changeable: the control shows read-only.
    bool showsReadOnly() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // Puts the dataset into edit (insert when empty) unless it already is;
    // false when no change may be written.
    bool edit();
    bool setValue(const QVariant &value);
    int fieldSize() const;               // width of a text field, 0 when unbounded

    // ---- text typed into an edit -----------------------------------------
    // Typed text stays pending (modified) until written; the dataset goes
    // into edit before the first key changes the text.
    bool isModified() const;
    void setModified(bool modified);
    // Whether a key may reach the edit: false when it would change the text
    // and the dataset cannot be edited.
    bool allowKey(const QKeyEvent *event, bool multiLine = false);
    // The text changed without a key (a paste from the context menu): put
    // the dataset into edit, keeping `text` through it via `restore`.
    void textChangedByUser(const QString &text, const std::function<void(const QString &)> &restore);
    // Writes pending text through the dataset's text rules; a refused text
    // shows the field again. True when nothing was pending or it was taken.
    bool writeText(const QString &text);

    // Set while the control itself changes what it shows, so that the
    // change is not taken for the user's.
    bool isLoading() const;
    class Loading {
    public:
        explicit Loading(DataLink *link) : m_link(link) { ++m_link->m_loading; }
        ~Loading() { --m_link->m_loading; }
        Loading(const Loading &) = delete;
        Loading &operator=(const Loading &) = delete;
    private:
        DataLink *m_link;
    };

signals:
    // The control should show the field again (row moved, value changed,
    // dataset opened/closed/cancelled).
    void dataChanged();
    // The dataset is about to post: write pending text now.
    void updateData();
    void editingChanged(bool editing);

private:
    void connectDataset();
    QPointer<Dataset> m_dataset;
    QString m_field;
    bool m_readOnly = false;
    bool m_modified = false;
    int m_loading = 0;
    QMetaObject::Connection m_conns[8];
};

// What every single-field control has: its link, reached by the names the
// windows use.
class DataBound {
public:
    void bind(Dataset *dataset, const QString &field) { m_link->bind(dataset, field); }
    Dataset *dataset() const { return m_link->dataset(); }
    QString fieldName() const { return m_link->fieldName(); }
    DataLink *link() const { return m_link; }

protected:
    explicit DataBound(QObject *owner) : m_link(new DataLink(owner)) {}
    ~DataBound() = default;
    DataLink *m_link;
};

class DbEdit : public QLineEdit, public DataBound {
    Q_OBJECT
public:
    explicit DbEdit(QWidget *parent = nullptr);
    DbEdit(Dataset *dataset, const QString &field, QWidget *parent = nullptr);

    // Read-only by the window's choice (a read-only field is so anyway).
    void setReadOnly(bool readOnly);
    // Writes typed text to the field now (as leaving the edit does).
    bool updateRecord();
    // Shows the field's value again, dropping typed text.
    void reset();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void load();
};

class DbMemo : public QPlainTextEdit, public DataBound {
    Q_OBJECT
public:
    explicit DbMemo(QWidget *parent = nullptr);
    DbMemo(Dataset *dataset, const QString &field, QWidget *parent = nullptr);

    void setReadOnly(bool readOnly);
    bool updateRecord();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void load();
    // A text field's memo stops at the column's width, as an edit does.
    void keepWithinSize();
};

// Ticked stores 1, cleared stores 0; null shows cleared.
class DbCheckBox : public QCheckBox, public DataBound {
    Q_OBJECT
public:
    explicit DbCheckBox(QWidget *parent = nullptr);
    DbCheckBox(Dataset *dataset, const QString &field, const QString &caption, QWidget *parent = nullptr);

    void setReadOnly(bool readOnly);

protected:
    void nextCheckState() override;

private:
    void load();
};

// The rows of a list dataset as choices: the key field and the field(s)
// shown. Shared by the lookup combo and the lookup list; follows the list
// dataset's rows (its condition included).
class LookupSource : public QObject {
    Q_OBJECT
public:
    explicit LookupSource(QObject *parent = nullptr);
    void setList(Dataset *list, const QString &keyField, const QStringList &shownFields);
    Dataset *list() const;
    QString keyField() const;
    QStringList shownFields() const;
    // One row per visible row of the list; column i is shown field i, the
    // key in Qt::UserRole of column 0.
    QStandardItemModel *model();
    int rowOfKey(const QVariant &key);   // -1 when no row has it
    QVariant keyAt(int row);
    QString textOfKey(const QVariant &key, int shownIndex = 0);
signals:
    void reset();                        // the rows must be read again
private:
    void refill();
    void markDirty();
    QPointer<Dataset> m_list;
    QString m_key;
    QStringList m_shown;
    QStandardItemModel *m_model;
    bool m_dirty = true;
};

// Combo box choosing the key field of the bound dataset from a list: the
// rows of a list dataset, or a shared LookupModel. Two combos may share one
// key field (e.g. by number and by name). bind() takes the key field of the
// bound dataset.
class DbLookupCombo : public QComboBox, public DataBound {
    Q_OBJECT
public:
    explicit DbLookupCombo(QWidget *parent = nullptr);

    // shownFields: the first is the text shown; more make columns in the
    // drop-down list. shownIndex picks which one the box itself shows.
    void setList(Dataset *list, const QString &listKeyField, const QStringList &shownFields,
                 int shownIndex = 0);
    // A shared list, showing its `shownField`. Its rows are read as the
    // drop-down opens and scrolls; the bound key's text shows before that.
    // Typed text and the arrow keys choose through the engine.
    void setList(LookupModel *list, const QString &shownField);
    Dataset *listDataset() const;
    LookupModel *lookupModel() const;    // nullptr with a list dataset
    // With a shared list: the key held by `field` of the bound dataset's
    // current row is left out of this combo's choices (bind first).
    void leaveOutKeyOf(const QString &field);
    QVariant leftOutKey() const;
    QVariant keyValue() const;           // the bound field's value
    // What the box shows: the chosen row's text, or the bound key's while
    // its row of a shared list has not been read.
    QString currentText() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // The Delete key empties the field.
    void setClearOnDelete(bool on);

signals:
    void chosen(const QVariant &key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showPopup() override;
    void wheelEvent(QWheelEvent *event) override;
    void initStyleOption(QStyleOptionComboBox *option) const override;
    // Typed text in the open drop-down of a shared list.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void choose(int row);
    void chooseKey(const QVariant &key);
    // Arrow keys and typed text over a shared list; false when the key is
    // not one of them.
    bool moveInList(QKeyEvent *event);
    // The key typed text leads to from `current` (a null key: stay).
    QVariant searchList(const QString &text, const QVariant &current);
    // Reads the shared list as far as `key`'s row, when the list has it.
    void readUpTo(const QVariant &key);
    LookupSource *m_source;
    LookupExclusion *m_shared = nullptr;
    DataLink *m_leftOutLink = nullptr;
    QString m_keyText;                   // shown while the key's row is not read
    QString m_typed;                     // typed search text, while keys come quickly
    QElapsedTimer m_typedTime;
    bool m_clearOnDelete = false;
};

// The same choice as a list. With no bound field, clicking a row makes it
// the list dataset's current row.
class DbLookupList : public QListView, public DataBound {
    Q_OBJECT
public:
    explicit DbLookupList(QWidget *parent = nullptr);

    void setList(Dataset *list, const QString &listKeyField, const QString &shownField);
    Dataset *listDataset() const;
    void setReadOnly(bool readOnly);

signals:
    void chosen(const QVariant &key);

private:
    void load();
    void choose(const QModelIndex &index);
    LookupSource *m_source;
};

// A group of radio buttons storing, per button, its index or a given value.
class DbRadioGroup : public QGroupBox, public DataBound {
    Q_OBJECT
public:
    explicit DbRadioGroup(QWidget *parent = nullptr);

    // values: what each button stores; empty means the button's index.
    void setItems(const QStringList &captions, const QVariantList &values = {});
    void setColumns(int columns);
    int itemIndex() const;               // checked button, -1 when none
    QAbstractButton *button(int index) const;
    void setReadOnly(bool readOnly);

private:
    void relayout();
    void load();
    void choose(int index);
    QButtonGroup *m_group;
    QGridLayout *m_grid;
    QVariantList m_values;
    int m_columns = 1;
};

// A picture field (image bytes in any format Qt reads).
class DbImage : public QLabel, public DataBound {
    Q_OBJECT
public:
    explicit DbImage(QWidget *parent = nullptr);

    void setStretch(bool on);            // scale the picture to the control
    // Each writes the field; false (field untouched) when the picture cannot
    // be read or no change may be written.
    bool loadFromFile(const QString &path);
    bool pasteFromClipboard();
    bool clearPicture();
    QImage image() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void load();
    void showImage();
    bool store(const QByteArray &bytes);
    QImage m_image;
    bool m_stretch = true;
};

// A read-only label showing the field's display text.
class DbText : public QLabel, public DataBound {
    Q_OBJECT
public:
    explicit DbText(QWidget *parent = nullptr);
    DbText(Dataset *dataset, const QString &field, QWidget *parent = nullptr);

private:
    void load();
};

// A grid over a dataset; its current row and the dataset's move together.
// Column widths are kept by field through every reset of the rows (insert,
// a new condition, reopen), whether set here or dragged by the user.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget *parent = nullptr);

    void setDataset(Dataset *dataset);
    Dataset *dataset() const;
    DatasetModel *datasetModel() const;
    // The fields shown, in order; empty: every visible field.
    void setColumns(const QStringList &fields);
    // The fields shown with this grid's own titles and widths, replacing
    // the titles set before:
    //   grid->setColumns({{"DepartmentID", "م", 40}, {"DepName", "اسم الإدارة", 200}});
    void setGridColumns(const QList<GridColumn> &columns);
    void setColumns(std::initializer_list<GridColumn> columns) { setGridColumns(columns); }
    // A template only so that setColumns({"a", "b"}) still means field names:
    // QList's iterator-pair constructor would take two string literals.
    template <typename List, typename = std::enable_if_t<std::is_same_v<List, QList<GridColumn>>>>
    void setColumns(const List &columns) { setGridColumns(columns); }
    QStringList columns() const;
    QString columnTitle(int column) const;           // what the header shows
    void setFieldWidth(const QString &field, int width);
    int columnOfField(const QString &field) const;   // -1 when not shown
    void setReadOnly(bool readOnly);     // read-only by default
    bool isReadOnly() const;
    // Ctrl+Delete deletes the current row after a confirmation.
    void setDeleteEnabled(bool on);
    // Each time the rows are read, every column takes the width of its
    // heading or of the widest text it shows, whichever is wider.
    void setFitColumns(bool on);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void changeEvent(QEvent *event) override;

private:
    void syncFromDataset();
    void keepWidths();
    void applyColumns();
    void widenColumnsFor(int first, int last);
    void setMinimumColumnWidth();
    QPointer<Dataset> m_dataset;
    DatasetModel *m_model = nullptr;
    QHash<QString, int> m_widths;        // by lower-case field name: set, or as last shown
    bool m_readOnly = true;
    bool m_deleteEnabled = false;
    bool m_fitColumns = false;
    bool m_syncing = false;
};

class DbNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First = 0x1, Prior = 0x2, Next = 0x4, Last = 0x8, Insert = 0x10,
                  Delete = 0x20, Edit = 0x40, Post = 0x80, Cancel = 0x100, Refresh = 0x200 };
    Q_DECLARE_FLAGS(Buttons, Button)
    static constexpr Buttons Moves = Buttons(First | Prior | Next | Last);
    static constexpr Buttons All = Buttons(0x3FF);

    explicit DbNavigator(QWidget *parent = nullptr);
    DbNavigator(Dataset *dataset, Buttons buttons, QWidget *parent = nullptr);

    void setDataset(Dataset *dataset);
    Dataset *dataset() const;
    void setButtons(Buttons buttons);
    Buttons buttons() const;
    void setHint(Button button, const QString &hint);
    void setFlat(bool flat);
    // Delete asks this Yes/No question first (an empty text deletes at once).
    void setDeleteQuestion(const QString &text);
    QString deleteQuestion() const;
    QToolButton *button(Button button) const;
    // Does what pressing the button does; false when it did nothing or failed.
    bool click(Button button);

signals:
    void clicked(tk::DbNavigator::Button button);

private:
    void updateButtons();
    QPointer<Dataset> m_dataset;
    QHash<int, QToolButton *> m_buttons;
    Buttons m_shown = All;
    QString m_deleteQuestion;
    QMetaObject::Connection m_conns[6];
};

} // namespace tk

Q_DECLARE_OPERATORS_FOR_FLAGS(tk::DbNavigator::Buttons)
