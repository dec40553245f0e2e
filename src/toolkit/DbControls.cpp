/*
 * Binds Qt widgets to one field of a Dataset, and drives grids and navigators over a dataset. Each
 * bound control owns a DataLink that follows the dataset's signals and re-emits them as
 * dataChanged, so the control reloads. The link writes typed text or chosen values back through
 * edit, setValue or setText, and a control enters edit mode on the first key that would change its
 * text. Lookup controls take their choices from one of two places: a LookupSource, which copies a
 * list dataset into a QStandardItemModel lazily after being marked dirty, or a shared LookupModel
 * seen through a LookupExclusion that can leave one key out. DbGrid shows a DatasetModel and keeps
 * the view's current row and the dataset's current row in step, posting a pending edit before any
 * move; DbNavigator posts the same way before moves, inserts and refreshes, and recomputes its
 * buttons' enabled state after each dataset signal it follows.
 */
#include "toolkit/DbControls.h"

#include "toolkit/Dataset.h"
#include "toolkit/DatasetModel.h"
#include "toolkit/LookupModel.h"
#include "toolkit/Messages.h"
#include "toolkit/WindowParts.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QClipboard>
#include <QFile>
#include <QGridLayout>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextCursor>
#include <QToolButton>

namespace tk {

namespace {

// Field names match without regard to case, as this link's field is compared against the names
// fieldChanged reports.
bool sameField(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Keys that change the text of an edit.
bool changesText(const QKeyEvent *e)
{
    // Edit shortcuts that alter text count whatever their modifiers; they are tested before the
    // modifier check below so that Ctrl+V or Ctrl+Z still enter edit mode.
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut)
        || e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)
        || e->matches(QKeySequence::DeleteEndOfWord) || e->matches(QKeySequence::DeleteStartOfWord))
        return true;
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete)
        return true;
    // Any other chord with Ctrl, Alt or Meta is a command rather than typing; Shift alone falls
    // through to the text test.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = e->text();
    // Plain typing counts when its text starts with a printable character or a tab produced by a
    // key other than Tab and Backtab. E.g. the Enter key yields a carriage return, which is not
    // printable, so it gives false here; DataLink::allowKey adds Return and Enter only for
    // multi-line controls.
    return !t.isEmpty() && (t.at(0).isPrint() || t.at(0) == QLatin1Char('\t')) && e->key() != Qt::Key_Tab
        && e->key() != Qt::Key_Backtab;
}

// Lookup keys are compared as text: engines report one column as int,
// another as long long.
QString keyText(const QVariant &v)
{
    // Null and invalid both give empty text, which every caller takes as no key; e.g. a key 7 held
    // as int and one held as long long both give "7" and so match.
    return (v.isValid() && !v.isNull()) ? v.toString() : QString();
}

// A grid's heading row. Its height is measured from the headings' texts,
// which is costly for shaped text; the view asks for it again after every
// reading of the rows, so the measure is kept while the headings, the font
// and the sort mark stay the same.
class GridHeader : public QHeaderView {
public:
    // Horizontal, with clickable and highlighted sections, so it behaves as the heading row
    // QTableView would make for itself.
    explicit GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        // As the table view's own heading row.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    QSize sizeHint() const override
    {
        // The cache key starts with the font's key and the sort section, or -1 when no sort mark
        // shows, so a font change or a new sort column measures again.
        QStringList key{font().key(), QString::number(isSortIndicatorShown() ? sortIndicatorSection() : -1)};
        const QAbstractItemModel *m = model();
        // A hidden section adds a fixed control character instead of its heading, so hiding or
        // showing a column also changes the key.
        for (int i = 0; m && i < count(); ++i)
            key << (isSectionHidden(i) ? QStringLiteral("\x1f")
                                       : m->headerData(i, orientation(), Qt::DisplayRole).toString());
        // An invalid m_hint, as at construction or after the event handler below clears it, forces
        // a measure even when the key is unchanged.
        if (!m_hint.isValid() || key != m_key) {
            m_key = key;
            // Only here is the base class's costly measure run; every other call returns the kept
            // size.
            m_hint = QHeaderView::sizeHint();
        }
        return m_hint;
    }

protected:
    bool event(QEvent *e) override
    {
        // A style change alone leaves the key as it was, so the kept size is dropped here to make
        // the next sizeHint measure again.
        if (e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange)
            m_hint = QSize();
        return QHeaderView::event(e);
    }

private:
    // Mutable because sizeHint is const but fills the cache.
    mutable QStringList m_key;
    mutable QSize m_hint;
};

} // namespace

// ==== DataLink ==============================================================

DataLink::DataLink(QObject *parent) : QObject(parent) {}

// The field is set before setDataset so that the dataChanged it emits already reads the new field.
void DataLink::bind(Dataset *dataset, const QString &field)
{
    m_field = field;
    setDataset(dataset);
}

void DataLink::setDataset(Dataset *dataset)
{
    // Only a different dataset drops the old connections and makes new ones; the same dataset
    // again keeps them, yet still clears the modified flag and reloads the control.
    if (m_dataset != dataset) {
        // Each stored connection is disconnected; disconnecting one never made returns false and
        // does nothing.
        for (auto &c : m_conns)
            disconnect(c);
        m_dataset = dataset;
        connectDataset();
    }
    // Unwritten typing is dropped: the control reloads from the dataset as it now stands.
    m_modified = false;
    emit dataChanged();
}

void DataLink::connectDataset()
{
    if (!m_dataset)
        return;
    Dataset *ds = m_dataset;
    m_conns[0] = connect(ds, &Dataset::opened, this, &DataLink::dataChanged);
    m_conns[1] = connect(ds, &Dataset::closed, this, &DataLink::dataChanged);
    m_conns[2] = connect(ds, &Dataset::currentChanged, this, &DataLink::dataChanged);
    m_conns[3] = connect(ds, &Dataset::rowsReset, this, &DataLink::dataChanged);
    // Only changes to this link's own field reload the control; other fields' changes are passed
    // over.
    m_conns[4] = connect(ds, &Dataset::fieldChanged, this, [this](const QString &field) {
        if (sameField(field, m_field))
            emit dataChanged();
    });
    // Any state other than Edit reloads the control, since a post, a cancel or a new row can
    // change the value shown, while entering Edit keeps the user's typing on screen.
    // editingChanged is true for both Edit and Insert.
    m_conns[5] = connect(ds, &Dataset::stateChanged, this, [this](Dataset::State state) {
        // Leaving edit (post or cancel) or starting a new row changes what shows.
        if (state != Dataset::State::Edit)
            emit dataChanged();
        emit editingChanged(state == Dataset::State::Edit || state == Dataset::State::Insert);
    });
    // Just before the dataset posts, updateData asks the control to write its pending text, so
    // typing not yet written on focus loss still reaches the row.
    m_conns[6] = connect(ds, &Dataset::aboutToPost, this, &DataLink::updateData);
    m_conns[7] = connect(ds, &Dataset::readOnlyChanged, this, &DataLink::dataChanged);
}

Dataset *DataLink::dataset() const { return m_dataset; }

void DataLink::setFieldName(const QString &field)
{
    // Changing the field forgets pending typing and reloads, as bind does.
    m_field = field;
    m_modified = false;
    emit dataChanged();
}

QString DataLink::fieldName() const { return m_field; }

bool DataLink::active() const
{
    // Every read and write below goes through this test, so an unbound link, a closed dataset or a
    // missing field reads as an invalid value and empty text.
    return m_dataset && m_dataset->isOpen() && m_dataset->hasField(m_field);
}

QVariant DataLink::value() const
{
    return active() ? m_dataset->value(m_field) : QVariant();
}

QString DataLink::displayText() const
{
    return active() ? m_dataset->displayText(m_field) : QString();
}

bool DataLink::canModify() const
{
    // Four gates in turn: the link's own read-only flag, an active link, the dataset's read-only
    // flag and the field's readOnly info.
    return !m_readOnly && active() && !m_dataset->isReadOnly() && !m_dataset->fieldInfo(m_field).readOnly;
}

bool DataLink::showsReadOnly() const
{
    // An inactive link not set read-only shows as editable; an active one shows read-only whenever
    // any gate in canModify refuses.
    return m_readOnly || (active() && !canModify());
}

void DataLink::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    emit dataChanged();
}

bool DataLink::isReadOnly() const { return m_readOnly; }

// Returns true when the dataset is already editing, so callers can call it before every write
// without starting the edit again.
bool DataLink::edit()
{
    if (!canModify())
        return false;
    if (m_dataset->isEditing())
        return true;
    return m_dataset->edit();
}

bool DataLink::setValue(const QVariant &value)
{
    // The value is written only once edit has succeeded; a refused edit returns false without
    // touching the field.
    return edit() && m_dataset->setValue(m_field, value);
}

int DataLink::fieldSize() const
{
    // Only a text width bounds typing; drivers report byte sizes for others.
    if (!active())
        return 0;
    const FieldInfo &f = m_dataset->fieldInfo(m_field);
    // A field marked isDate is left unbounded even when its type is QString. E.g. a text field of
    // size 40 gives 40 and a number field gives 0, which callers take as no limit.
    return (f.type == QMetaType::QString && !f.isDate) ? f.size : 0;
}

bool DataLink::isModified() const { return m_modified; }
void DataLink::setModified(bool modified) { m_modified = modified; }
bool DataLink::isLoading() const { return m_loading > 0; }

bool DataLink::allowKey(const QKeyEvent *event, bool multiLine)
{
    // Without a dataset every key passes untouched.
    if (!m_dataset)
        return true;
    const bool changes = changesText(event)
        || (multiLine && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter));
    // A key that would change the text needs edit mode first; when edit fails (read-only, closed,
    // missing field) false tells the control to swallow the key, so its text never gets ahead of
    // the dataset.
    return !changes || edit();
}

// Called after the widget's text has already changed; changes made while the control loads are its
// own and are ignored.
void DataLink::textChangedByUser(const QString &text, const std::function<void(const QString &)> &restore)
{
    if (isLoading())
        return;
    m_modified = true;
    // Unbound, or already editing: the typing stays pending until writeText.
    if (!m_dataset || m_dataset->isEditing())
        return;
    bool ok;
    {
        // While the guard is held the control's load returns at once, so signals that entering
        // edit may cause cannot overwrite the typing; restore then sets the widget back to the
        // typed text when it differs.
        Loading loading(this);
        ok = edit();
        if (ok)
            restore(text);
    }
    // When edit is refused the typed text is dropped: the flag clears and dataChanged reloads the
    // value from the dataset.
    if (!ok) {
        m_modified = false;
        emit dataChanged();
    }
}

bool DataLink::writeText(const QString &text)
{
    // Nothing pending, or no dataset, is not a failure and returns true.
    if (!m_modified || !m_dataset)
        return true;
    // The flag clears before the write, so a writeText reached again by signals the write causes
    // returns at once.
    m_modified = false;
    if (edit() && m_dataset->setText(m_field, text))
        return true;
    // On failure the control reloads, discarding the text the dataset refused.
    emit dataChanged();
    return false;
}

// ==== DbEdit ================================================================

DbEdit::DbEdit(QWidget *parent) : QLineEdit(parent), DataBound(this)
{
    connect(m_link, &DataLink::dataChanged, this, &DbEdit::load);
    connect(m_link, &DataLink::updateData, this, &DbEdit::updateRecord);
    connect(this, &QLineEdit::editingFinished, this, &DbEdit::updateRecord);
    // textEdited fires only for the user's edits, not for setText, so loads never mark the link
    // modified.
    connect(this, &QLineEdit::textEdited, this, [this](const QString &typed) {
        // The restore step puts the typed text back only if something changed the widget's text
        // while edit mode was entered.
        m_link->textChangedByUser(typed, [this](const QString &t) {
            if (text() != t)
                setText(t);
        });
    });
}

DbEdit::DbEdit(Dataset *dataset, const QString &field, QWidget *parent) : DbEdit(parent)
{
    bind(dataset, field);
}

void DbEdit::setReadOnly(bool readOnly) { m_link->setReadOnly(readOnly); }

void DbEdit::load()
{
    // A load started while a load or the first write of typing is running returns, so the guard
    // also keeps loads from nesting.
    if (m_link->isLoading())
        return;
    DataLink::Loading loading(m_link);
    // Setting the length sets the text again: only when it changes.
    const int size = m_link->fieldSize();
    // Without a text size the limit is 32767, QLineEdit's own default.
    const int length = size > 0 ? size : 32767;
    if (maxLength() != length)
        setMaxLength(length);
    setText(m_link->displayText());
    // The cursor goes to the start so a long value shows its beginning.
    setCursorPosition(0);
    QLineEdit::setReadOnly(m_link->showsReadOnly());
    // Loading is not typing: the modified flag clears after the text is set.
    m_link->setModified(false);
}

// Drops pending typing and shows the field's stored text again.
void DbEdit::reset()
{
    m_link->setModified(false);
    load();
}

bool DbEdit::updateRecord() { return m_link->writeText(text()); }

void DbEdit::keyPressEvent(QKeyEvent *event)
{
    // Only a bound, editable edit filters keys; the rest go straight to QLineEdit.
    if (m_link->dataset() && !isReadOnly()) {
        // Escape with pending typing restores the field's text and selects it; without pending
        // typing Escape goes on to the base class and from there, e.g., to a dialog.
        if (event->key() == Qt::Key_Escape && m_link->isModified()) {
            reset();
            selectAll();
            return;
        }
        // A changing key that could not start an edit is consumed, so the text stays as the
        // dataset has it.
        if (!m_link->allowKey(event)) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void DbEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // When the value changed while another control had focus and this edit holds no typing of its
    // own, it reloads; arrivals by Tab, Backtab or a shortcut then select the whole text, while a
    // mouse click keeps the click's cursor.
    if (!m_link->isModified() && text() != m_link->displayText()) {
        load();
        if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
            || event->reason() == Qt::ShortcutFocusReason)
            selectAll();
    }
}

void DbEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving writes pending text; if the write was refused or the stored display text differs
    // from what was typed, the reload shows the stored form.
    updateRecord();
    if (!m_link->isModified() && text() != m_link->displayText())
        load();
}

// ==== DbMemo ================================================================

DbMemo::DbMemo(QWidget *parent) : QPlainTextEdit(parent), DataBound(this)
{
    setRightToLeftText(this);
    connect(m_link, &DataLink::dataChanged, this, &DbMemo::load);
    connect(m_link, &DataLink::updateData, this, &DbMemo::updateRecord);
    // textChanged fires for setPlainText as well as typing, so the size trim runs only outside
    // loads, and textChangedByUser itself passes over loads.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_link->isLoading())
            keepWithinSize();
        m_link->textChangedByUser(toPlainText(), [this](const QString &t) {
            if (toPlainText() != t)
                setPlainText(t);
        });
    });
}

DbMemo::DbMemo(Dataset *dataset, const QString &field, QWidget *parent) : DbMemo(parent)
{
    bind(dataset, field);
}

void DbMemo::setReadOnly(bool readOnly) { m_link->setReadOnly(readOnly); }

void DbMemo::load()
{
    if (m_link->isLoading())
        return;
    DataLink::Loading loading(m_link);
    const QString text = m_link->active() ? m_link->dataset()->asString(m_link->fieldName()) : QString();
    // Comparing first spares setPlainText, which would move the cursor and clear the undo history,
    // when the text is unchanged.
    if (toPlainText() != text)
        setPlainText(text);
    QPlainTextEdit::setReadOnly(m_link->showsReadOnly());
    m_link->setModified(false);
}

bool DbMemo::updateRecord() { return m_link->writeText(toPlainText()); }

void DbMemo::keepWithinSize()
{
    // What was just typed or pasted sits before the cursor: the part that
    // does not fit goes, what was there stays.
    const int size = m_link->fieldSize();
    // E.g. a field size of 10 and 13 characters after a paste give an excess of 3, the three
    // characters just before the cursor.
    const int excess = size > 0 ? int(toPlainText().size()) - size : 0;
    if (excess <= 0)
        return;
    QTextCursor cursor = textCursor();
    const int end = cursor.position();
    // qMax keeps the start at 0 when fewer than excess characters lie before the cursor.
    cursor.setPosition(qMax(0, end - excess));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (toPlainText().size() > size) {      // the cursor stood too near the start
        cursor.movePosition(QTextCursor::End);
        // All text from position size to the end is cut. E.g. size 10, 14 characters, cursor at 2:
        // the first cut removes 2 and leaves 12, and this removes the last 2.
        cursor.setPosition(size, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

void DbMemo::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter count as changing text here, since in a memo they insert a line break.
    if (!isReadOnly() && !m_link->allowKey(event, true)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DbMemo::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    // Leaving the memo writes pending text; a refused write reloads through writeText's
    // dataChanged.
    updateRecord();
}

// ==== DbCheckBox ============================================================

DbCheckBox::DbCheckBox(QWidget *parent) : QCheckBox(parent), DataBound(this)
{
    connect(m_link, &DataLink::dataChanged, this, &DbCheckBox::load);
}

DbCheckBox::DbCheckBox(Dataset *dataset, const QString &field, const QString &caption, QWidget *parent)
    : DbCheckBox(parent)
{
    setText(caption);
    bind(dataset, field);
}

void DbCheckBox::setReadOnly(bool readOnly) { m_link->setReadOnly(readOnly); }

void DbCheckBox::load()
{
    // Unbound, closed or missing fields show unchecked.
    setChecked(m_link->active() && m_link->dataset()->asBool(m_link->fieldName()));
}

// A bound box is not toggled here: it writes the opposite value to the field and shows it when
// dataChanged reloads it; a refused write reloads the old state. Without a dataset it toggles as a
// plain check box.
void DbCheckBox::nextCheckState()
{
    if (!m_link->dataset()) {
        QCheckBox::nextCheckState();
        return;
    }
    // The value written is 0 when the box is now checked and 1 when it is not.
    if (!m_link->setValue(isChecked() ? 0 : 1))
        load();
}

// ==== LookupSource ==========================================================

LookupSource::LookupSource(QObject *parent) : QObject(parent), m_model(new QStandardItemModel(this)) {}

void LookupSource::setList(Dataset *list, const QString &keyField, const QStringList &shownFields)
{
    // Every connection from the old list to this source is dropped before the new list is
    // followed.
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    m_key = keyField;
    // No shown fields means the key field alone is shown, so the shown list always has at least
    // one entry.
    m_shown = shownFields.isEmpty() ? QStringList{keyField} : shownFields;
    if (list) {
        // Opening and closing are followed at once by rowsReset.
        connect(list, &Dataset::rowsReset, this, &LookupSource::markDirty);
        connect(list, &Dataset::rowChanged, this, &LookupSource::markDirty);
    }
    // The next model() call rebuilds, and reset tells the bound controls to reload.
    markDirty();
}

Dataset *LookupSource::list() const { return m_list; }
QString LookupSource::keyField() const { return m_key; }
QStringList LookupSource::shownFields() const { return m_shown; }

void LookupSource::markDirty()
{
    m_dirty = true;
    emit reset();
}

QStandardItemModel *LookupSource::model()
{
    // Rebuilds lazily: many signals may mark the source dirty between two reads, and only the
    // first read after them pays for a refill.
    if (m_dirty)
        refill();
    return m_model;
}

void LookupSource::refill()
{
    // Cleared first, so a missing or closed list leaves an empty model that stays clean until the
    // next mark.
    m_dirty = false;
    m_model->clear();
    if (!m_list || !m_list->isOpen())
        return;
    m_model->setColumnCount(int(m_shown.size()));
    // Field indexes are looked up once; a shown name the list lacks gives a negative index and an
    // empty cell in every row.
    QList<int> columns;
    for (const QString &f : std::as_const(m_shown))
        columns.append(m_list->fieldIndex(f));
    const int rows = m_list->recordCount();
    for (int r = 0; r < rows; ++r) {
        QList<QStandardItem *> items;
        for (int c : std::as_const(columns)) {
            auto *item = new QStandardItem(c >= 0 ? m_list->displayText(r, c) : QString());
            item->setEditable(false);
            items.append(item);
        }
        // The row's key sits in the first column's UserRole, which rowOfKey and keyAt read; the
        // shown list is never empty, so a first item is always there.
        items.first()->setData(m_list->value(r, m_key), Qt::UserRole);
        m_model->appendRow(items);
    }
    // Headings come from the list's field info, falling back to the shown field's name when the
    // heading is empty.
    for (int c = 0; c < m_shown.size(); ++c) {
        const int index = columns.at(c);
        const QString heading = index >= 0 ? m_list->fieldInfo(index).heading : QString();
        m_model->setHeaderData(c, Qt::Horizontal, heading.isEmpty() ? m_shown.at(c) : heading);
    }
}

int LookupSource::rowOfKey(const QVariant &key)
{
    QStandardItemModel *m = model();     // rows read again even when no key is asked for
    const QString k = keyText(key);
    // An empty key text matches no row, not even a row whose key is null.
    if (k.isEmpty())
        return -1;
    // A linear search comparing key texts, so an int key finds a row whose key was read as long
    // long.
    for (int r = 0; r < m->rowCount(); ++r)
        if (keyText(m->item(r, 0)->data(Qt::UserRole)) == k)
            return r;
    return -1;
}

QVariant LookupSource::keyAt(int row)
{
    QStandardItemModel *m = model();
    // Out-of-range rows, -1 included, give an invalid key.
    return (row >= 0 && row < m->rowCount()) ? m->item(row, 0)->data(Qt::UserRole) : QVariant();
}

QString LookupSource::textOfKey(const QVariant &key, int shownIndex)
{
    // rowOfKey refills the model when dirty, so the direct reads of m_model below see current
    // rows.
    const int r = rowOfKey(key);
    if (r < 0 || shownIndex < 0 || shownIndex >= m_model->columnCount())
        return QString();
    return m_model->item(r, shownIndex)->text();
}

// ==== DbLookupCombo =========================================================

DbLookupCombo::DbLookupCombo(QWidget *parent)
    : QComboBox(parent), DataBound(this), m_source(new LookupSource(this))
{
    setFocusPolicy(Qt::StrongFocus);
    // Starts on the dataset source's model; setList(LookupModel*) swaps in the shared list's view
    // of rows.
    setModel(m_source->model());
    connect(m_link, &DataLink::dataChanged, this, &DbLookupCombo::load);
    connect(m_source, &LookupSource::reset, this, &DbLookupCombo::load);
    // activated fires only on the user's choice, not on setCurrentIndex from load.
    connect(this, qOverload<int>(&QComboBox::activated), this, &DbLookupCombo::choose);
}

void DbLookupCombo::setList(Dataset *list, const QString &listKeyField, const QStringList &shownFields,
                            int shownIndex)
{
    // Leaving shared mode, the combo goes back to its own source model before the exclusion model
    // is deleted, so it never holds a deleted model.
    if (m_shared) {
        disconnect(m_shared->list(), nullptr, this, nullptr);
        setModel(m_source->model());
        delete m_shared;
        m_shared = nullptr;
    }
    m_source->setList(list, listKeyField, shownFields);
    // The shown column is clamped to the fields actually shown; e.g. shownIndex 5 with two shown
    // fields gives column 1.
    setModelColumn(qBound(0, shownIndex, int(m_source->shownFields().size()) - 1));
    // More than one shown field replaces the plain drop-down list with a table, one column per
    // field; a table view already in place is kept.
    if (m_source->shownFields().size() > 1 && !qobject_cast<QTableView *>(view())) {
        auto *table = new QTableView(this);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->verticalHeader()->hide();
        table->horizontalHeader()->setStretchLastSection(true);
        table->setShowGrid(false);
        table->setLayoutDirection(layoutDirection());
        setView(table);
    }
    load();
}

void DbLookupCombo::setList(LookupModel *list, const QString &shownField)
{
    // The dataset source is emptied so that its model stays empty while the shared list is in use.
    m_source->setList(nullptr, QString(), {});
    if (m_shared) {
        disconnect(m_shared->list(), nullptr, this, nullptr);
        delete m_shared;
        m_shared = nullptr;
    }
    if (!list) {
        setModel(m_source->model());
        load();
        return;
    }
    // Not the combo's child: setModel deletes a model the combo parents.
    m_shared = new LookupExclusion(list, m_source);
    setModel(m_shared);
    // The drop-down's key presses go to eventFilter for type-ahead search across unread pages.
    view()->installEventFilter(this);
    // A negative column from columnOfField becomes the first column.
    setModelColumn(qMax(0, list->columnOfField(shownField)));
    // Sized by its minimum contents rather than by rows read so far: the
    // box keeps its width as pages arrive.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // A reset of the shared list always reloads; appended rows reload only while the key had no
    // row, since its row may just have arrived.
    connect(list, &QAbstractItemModel::modelReset, this, &DbLookupCombo::load);
    connect(list, &QAbstractItemModel::rowsInserted, this, [this] {
        if (currentIndex() < 0)
            load();
    });
    // A left-out key already followed through leaveOutKeyOf carries over to the new exclusion
    // model.
    if (m_leftOutLink)
        m_shared->setLeftOut(m_leftOutLink->value());
    load();
}

Dataset *DbLookupCombo::listDataset() const { return m_source->list(); }
LookupModel *DbLookupCombo::lookupModel() const { return m_shared ? m_shared->list() : nullptr; }

void DbLookupCombo::leaveOutKeyOf(const QString &field)
{
    // The second link is made once and rebound on later calls; its changes update the exclusion
    // and reload the combo.
    if (!m_leftOutLink) {
        m_leftOutLink = new DataLink(this);
        connect(m_leftOutLink, &DataLink::dataChanged, this, [this] {
            if (m_shared)
                m_shared->setLeftOut(m_leftOutLink->value());
            load();
        });
    }
    // Bound to the dataset this combo has at the time of the call; a later change of the combo's
    // dataset does not move it.
    m_leftOutLink->bind(m_link->dataset(), field);
}

QVariant DbLookupCombo::leftOutKey() const { return m_shared ? m_shared->leftOut() : QVariant(); }
QVariant DbLookupCombo::keyValue() const { return m_link->value(); }
void DbLookupCombo::setReadOnly(bool readOnly) { m_link->setReadOnly(readOnly); }
bool DbLookupCombo::isReadOnly() const { return m_link->isReadOnly(); }
void DbLookupCombo::setClearOnDelete(bool on) { m_clearOnDelete = on; }

QString DbLookupCombo::currentText() const
{
    // In shared mode a key whose row is not read yet has no index, so the text looked up for it is
    // returned instead.
    return (m_shared && currentIndex() < 0) ? m_keyText : QComboBox::currentText();
}

void DbLookupCombo::initStyleOption(QStyleOptionComboBox *option) const
{
    QComboBox::initStyleOption(option);
    // The same text is painted, so the closed combo shows the key's text before its row is read.
    if (m_shared && currentIndex() < 0)
        option->currentText = m_keyText;
}

void DbLookupCombo::load()
{
    if (m_link->isLoading())
        return;
    DataLink::Loading loading(m_link);
    const QVariant key = m_link->value();
    if (!m_shared) {
        // Dataset mode: no key or no matching row gives -1 and an empty combo.
        setCurrentIndex(m_source->rowOfKey(key));
        return;
    }
    // The key's row where it has been read; else its text alone, read
    // once for every combo on the list.
    LookupModel *list = m_shared->list();
    int row = -1;
    m_keyText.clear();
    // A left-out key shows nothing, as the list leaves its row out.
    if (!m_shared->isLeftOut(key)) {
        const int read = list->rowOfKey(key);
        if (read >= 0)
            row = m_shared->mapFromSource(list->index(read, modelColumn())).row();
        else
            m_keyText = list->textOfKey(key, modelColumn());
    }
    setCurrentIndex(row);
    // Repaints so the key text from initStyleOption shows even when the index stays -1.
    update();
}

void DbLookupCombo::choose(int row)
{
    if (m_link->isLoading())
        return;
    // Shared rows carry the key in the exclusion model's column 0 UserRole; dataset rows through
    // keyAt.
    const QVariant key = m_shared ? m_shared->index(row, 0).data(Qt::UserRole) : m_source->keyAt(row);
    // An unbound combo just reports the choice; a refused write reloads the previous key and emits
    // nothing.
    if (m_link->dataset() && !m_link->setValue(key)) {
        load();
        return;
    }
    emit chosen(key);
}

void DbLookupCombo::chooseKey(const QVariant &key)
{
    // A null key or the key already chosen does nothing, so a step that finds no neighbour or no
    // match is a no-op.
    if (key.isNull() || LookupModel::keyText(key) == LookupModel::keyText(m_link->value()))
        return;
    if (m_link->dataset() && !m_link->setValue(key)) {
        load();
        return;
    }
    // Reloads at once, which also covers an unbound combo that gets no dataChanged.
    load();
    emit chosen(key);
}

bool DbLookupCombo::moveInList(QKeyEvent *event)
{
    // The keypad flag is stripped so keypad arrows act as the plain ones.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    LookupModel *list = m_shared->list();
    const QVariant current = m_link->value();
    const QVariant leftOut = m_shared->leftOut();
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        // Ctrl with Up stays with QComboBox; Up with no current key is consumed and does nothing.
        if (modifiers & Qt::ControlModifier)
            return false;
        if (!current.isNull())
            chooseKey(list->neighbourKey(current, -1, leftOut));
        return true;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        // Ctrl or Alt with Down stays with QComboBox, which opens its drop-down on Alt+Down.
        if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        chooseKey(list->neighbourKey(current, 1, leftOut));
        return true;
    case Qt::Key_Home:
        chooseKey(list->neighbourKey(QVariant(), 1, leftOut));
        return true;
    case Qt::Key_End:
        chooseKey(list->neighbourKey(QVariant(), -1, leftOut));
        return true;
    default:
        break;
    }
    const QString text = event->text();
    // Only printable, non-space characters without Ctrl or Alt search the list; everything else
    // goes to QComboBox.
    if (text.isEmpty() || !text.at(0).isPrint() || text.at(0).isSpace()
        || (modifiers & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    chooseKey(searchList(text, m_link->value()));
    return true;
}

// Keys typed in quick succession make one prefix; the same letter again
// goes on to the next choice starting with it, as list views do.
QVariant DbLookupCombo::searchList(const QString &text, const QVariant &current)
{
    // A gap longer than the platform's keyboard input interval starts a new prefix.
    const bool fresh = !m_typedTime.isValid() || m_typedTime.elapsed() > QApplication::keyboardInputInterval();
    m_typedTime.start();
    m_typed = fresh ? text : m_typed + text;
    // Two or more typed characters, all the same, e.g. "aa" or "aaa", search by the single letter,
    // so each press steps to the next entry starting with it.
    const bool sameKey = m_typed.size() > 1 && m_typed.count(m_typed.back()) == m_typed.size();
    const QString prefix = sameKey ? m_typed.left(1) : m_typed;
    LookupModel *list = m_shared->list();
    // An extended prefix the current choice still matches keeps it: after "b" chose "bread",
    // typing "r" stays on it, and the null key returned is ignored by chooseKey.
    const bool stay = !fresh && !sameKey && !current.isNull() && !m_shared->isLeftOut(current)
        && list->textOfKey(current, modelColumn()).startsWith(prefix, Qt::CaseInsensitive);
    return stay ? QVariant() : list->findKey(modelColumn(), prefix, current, m_shared->leftOut());
}

void DbLookupCombo::readUpTo(const QVariant &key)
{
    LookupModel *list = m_shared->list();
    // A left-out key, a key already read, or one the list does not contain, pages nothing, so a
    // missing key does not read through the list.
    if (m_shared->isLeftOut(key) || list->rowOfKey(key) >= 0 || !list->contains(key))
        return;
    // Pages one at a time until the key's row is read or the list has no more pages.
    while (list->rowOfKey(key) < 0 && list->canFetchMore())
        list->fetchMore();
}

bool DbLookupCombo::eventFilter(QObject *watched, QEvent *event)
{
    if (m_shared && watched == view() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // The row found becomes the drop-down's current one, read
            // first if need be; Enter chooses it.
            const QVariant current = view()->currentIndex().data(Qt::UserRole);
            // The search starts from the drop-down's current row rather than the field's value, so
            // repeated typing steps from the row shown.
            const QVariant found = searchList(text, current);
            if (!found.isNull()) {
                readUpTo(found);
                const int read = m_shared->list()->rowOfKey(found);
                const QModelIndex index =
                    m_shared->mapFromSource(m_shared->list()->index(read, modelColumn()));
                // An invalid index, e.g. for a key whose row paging did not reach, leaves the
                // drop-down where it was.
                if (index.isValid()) {
                    view()->setCurrentIndex(index);
                    view()->scrollTo(index);
                }
            }
            // Searching keys are consumed even when nothing matches, so the view's own keyboard
            // search never runs.
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void DbLookupCombo::keyPressEvent(QKeyEvent *event)
{
    // A read-only combo passes every key on to its parent; Return and Enter always go on, e.g. to
    // a dialog's default button.
    if (m_link->showsReadOnly() || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    // Delete clears the field only when enabled, and is consumed even when the write is refused.
    if (event->key() == Qt::Key_Delete && m_clearOnDelete) {
        if (!m_link->dataset() || m_link->setValue(QVariant())) {
            load();
            emit chosen(QVariant());
        }
        event->accept();
        return;
    }
    // In shared mode list keys are handled by moveInList, which steps by key rather than by rows
    // read.
    if (m_shared && moveInList(event)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void DbLookupCombo::showPopup()
{
    if (m_link->showsReadOnly())
        return;
    load();                              // rows as the list holds them now
    if (m_shared) {
        // The first page, or as far as the chosen row, so that the list
        // opens on it; the drop-down asks for more as it scrolls.
        LookupModel *list = m_shared->list();
        // An empty list reads its first page before opening.
        if (list->rowCount() == 0 && list->canFetchMore())
            list->fetchMore();
        // Then pages up to the chosen key so it has a row; the second load finds that row and
        // selects it.
        readUpTo(m_link->value());
        load();
        QComboBox::showPopup();
        return;
    }
    QComboBox::showPopup();
    // A table drop-down fits its columns after showing, when its rows are there.
    if (auto *table = qobject_cast<QTableView *>(view()))
        table->resizeColumnsToContents();
}

void DbLookupCombo::wheelEvent(QWheelEvent *event)
{
    // The wheel changes the value only with focus, so scrolling a form past the combo leaves it
    // alone; an ignored event scrolls the parent.
    if (!hasFocus() || m_link->showsReadOnly()) {
        event->ignore();
        return;
    }
    if (m_shared) {
        const int delta = event->angleDelta().y();
        const QVariant current = m_link->value();
        // Wheel up goes to the previous key, only from an existing one; wheel down goes to the
        // next, also from none.
        if (delta > 0 && !current.isNull())
            chooseKey(m_shared->list()->neighbourKey(current, -1, m_shared->leftOut()));
        else if (delta < 0)
            chooseKey(m_shared->list()->neighbourKey(current, 1, m_shared->leftOut()));
        event->accept();
        return;
    }
    QComboBox::wheelEvent(event);
}

// ==== DbLookupList ==========================================================

DbLookupList::DbLookupList(QWidget *parent)
    : QListView(parent), DataBound(this), m_source(new LookupSource(this))
{
    setModel(m_source->model());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_link, &DataLink::dataChanged, this, &DbLookupList::load);
    connect(m_source, &LookupSource::reset, this, &DbLookupList::load);
    // Every change of the current row, by mouse or keys, is taken as a choice.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { choose(current); });
}

void DbLookupList::setList(Dataset *list, const QString &listKeyField, const QString &shownField)
{
    // Only this list's currentChanged connection to the old dataset is dropped; the source drops
    // its own.
    if (m_source->list())
        disconnect(m_source->list(), &Dataset::currentChanged, this, &DbLookupList::load);
    m_source->setList(list, listKeyField, {shownField});
    // Without a bound field the list shows its dataset's current row.
    if (list)
        connect(list, &Dataset::currentChanged, this, &DbLookupList::load);
}

Dataset *DbLookupList::listDataset() const { return m_source->list(); }
void DbLookupList::setReadOnly(bool readOnly) { m_link->setReadOnly(readOnly); }

void DbLookupList::load()
{
    if (m_link->isLoading())
        return;
    DataLink::Loading loading(m_link);
    int row = -1;
    // Bound: the row of the field's key. Unbound: the list dataset's current record, so the list
    // moves with it.
    if (m_link->dataset())
        row = m_source->rowOfKey(m_link->value());
    else if (Dataset *list = m_source->list(); list && list->isOpen())
        row = list->recNo();
    // An invalid index clears selection and current row; the resulting currentRowChanged is passed
    // over by choose because the index is invalid and the guard is held.
    const QModelIndex index = m_source->model()->index(row, 0);
    if (index.isValid())
        setCurrentIndex(index);
    else {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
}

void DbLookupList::choose(const QModelIndex &index)
{
    if (m_link->isLoading() || !index.isValid())
        return;
    const QVariant key = m_source->keyAt(index.row());
    bool ok;
    // Read-only refuses the choice, and load puts the selection back on the stored row.
    if (m_link->showsReadOnly())
        ok = false;
    else if (m_link->dataset())
        ok = m_link->setValue(key);
    else
        ok = m_source->list() && m_source->list()->moveTo(index.row());
    if (!ok) {
        load();
        return;
    }
    emit chosen(key);
}

// ==== DbRadioGroup ==========================================================

DbRadioGroup::DbRadioGroup(QWidget *parent)
    : QGroupBox(parent), DataBound(this), m_group(new QButtonGroup(this)), m_grid(new QGridLayout(this))
{
    connect(m_link, &DataLink::dataChanged, this, &DbRadioGroup::load);
    connect(m_group, &QButtonGroup::idClicked, this, &DbRadioGroup::choose);
}

void DbRadioGroup::setItems(const QStringList &captions, const QVariantList &values)
{
    // Old buttons are removed from the group and deleted; the new ids then run 0 to count-1 in
    // caption order.
    const auto old = m_group->buttons();
    for (QAbstractButton *b : old) {
        m_group->removeButton(b);
        delete b;
    }
    m_values.clear();
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions.at(i), this);
        m_group->addButton(b, i);
        // Missing values default to the button's index; e.g. three captions with one value give
        // that value, then 1 and 2.
        m_values.append(i < values.size() ? values.at(i) : QVariant(i));
    }
    relayout();
    load();
}

void DbRadioGroup::setColumns(int columns)
{
    // At least one column, so the row count in relayout never divides by zero.
    m_columns = qMax(1, columns);
    relayout();
}

void DbRadioGroup::relayout()
{
    const auto buttons = m_group->buttons();
    for (QAbstractButton *b : buttons)
        m_grid->removeWidget(b);
    const int count = int(buttons.size());
    // Filled column by column, as many rows as the columns need.
    const int rows = qMax(1, (count + m_columns - 1) / m_columns);
    for (int i = 0; i < count; ++i)
        m_grid->addWidget(m_group->button(i), i % rows, i / rows);
}

int DbRadioGroup::itemIndex() const { return m_group->checkedId(); }
QAbstractButton *DbRadioGroup::button(int index) const { return m_group->button(index); }
void DbRadioGroup::setReadOnly(bool readOnly) { m_link->setReadOnly(readOnly); }

void DbRadioGroup::load()
{
    if (m_link->isLoading())
        return;
    DataLink::Loading loading(m_link);
    int index = -1;
    const QString v = keyText(m_link->value());
    // An empty value matches no button, so a null field shows no choice.
    for (int i = 0; i < m_values.size() && index < 0 && !v.isEmpty(); ++i)
        if (keyText(m_values.at(i)) == v)
            index = i;
    if (index >= 0) {
        m_group->button(index)->setChecked(true);
        return;
    }
    // An exclusive group cannot show no choice; open it for a moment.
    m_group->setExclusive(false);
    for (QAbstractButton *b : m_group->buttons())
        b->setChecked(false);
    m_group->setExclusive(true);
}

void DbRadioGroup::choose(int index)
{
    if (m_link->isLoading() || index < 0 || index >= m_values.size())
        return;
    // The clicked button stays checked; a refused write reloads to the stored value.
    if (m_link->dataset() && !m_link->setValue(m_values.at(index)))
        load();
}

// ==== DbImage ===============================================================

DbImage::DbImage(QWidget *parent) : QLabel(parent), DataBound(this)
{
    setAlignment(Qt::AlignCenter);
    // A minimum of 1×1 lets the layout shrink the label below the pixmap's size, to which a
    // stretched image is then scaled.
    setMinimumSize(1, 1);
    connect(m_link, &DataLink::dataChanged, this, &DbImage::load);
}

QImage DbImage::image() const { return m_image; }

void DbImage::setStretch(bool on)
{
    m_stretch = on;
    showImage();
}

void DbImage::load()
{
    const QVariant v = m_link->value();
    m_image = QImage();
    // Bytes that are not an image leave m_image null and the label empty.
    if (v.isValid() && !v.isNull())
        m_image.loadFromData(v.toByteArray());
    showImage();
}

void DbImage::showImage()
{
    if (m_image.isNull()) {
        clear();
        return;
    }
    QPixmap pm = QPixmap::fromImage(m_image);
    // A stretched image keeps its aspect ratio within the label; an empty size, e.g. before the
    // first layout, shows it at its own size.
    if (m_stretch && !size().isEmpty())
        pm = pm.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(pm);
}

void DbImage::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // Only a stretched image depends on the label's size, so only it is scaled again.
    if (m_stretch)
        showImage();
}

bool DbImage::store(const QByteArray &bytes)
{
    // A null byte array writes a null value, which is how clearPicture empties the field; the
    // label is not redrawn here.
    return m_link->setValue(bytes.isNull() ? QVariant() : QVariant(bytes));
}

bool DbImage::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Bytes QImage cannot read are refused before anything is written.
    if (QImage::fromData(bytes).isNull())
        return false;
    return store(bytes);
}

bool DbImage::pasteFromClipboard()
{
    const QImage img = QGuiApplication::clipboard()->image();
    if (img.isNull())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Clipboard images are stored as PNG bytes.
    if (!img.save(&buffer, "PNG"))
        return false;
    return store(bytes);
}

bool DbImage::clearPicture() { return store(QByteArray()); }

// ==== DbText ================================================================

DbText::DbText(QWidget *parent) : QLabel(parent), DataBound(this)
{
    // Plain text, so markup within a value is shown as typed.
    setTextFormat(Qt::PlainText);
    connect(m_link, &DataLink::dataChanged, this, &DbText::load);
}

DbText::DbText(Dataset *dataset, const QString &field, QWidget *parent) : DbText(parent)
{
    bind(dataset, field);
}

void DbText::load() { setText(m_link->displayText()); }

namespace {

// Reports a failed dataset operation the way the toolkit always does.
void reportFailure(Dataset *ds)
{
    // Nothing is shown when the dataset reports no error text.
    const QString error = ds ? ds->lastError() : QString();
    if (!error.isEmpty())
        msg::error(error);
}

// Leaves edit before moving, as every move of a grid or navigator does.
bool postPending(Dataset *ds)
{
    // No dataset, or none editing, counts as posted.
    if (!ds || !ds->isEditing())
        return true;
    if (ds->post())
        return true;
    reportFailure(ds);
    return false;
}

} // namespace

// ==== DbGrid ================================================================

DbGrid::DbGrid(QWidget *parent) : QTableView(parent), m_model(new DatasetModel(nullptr, this))
{
    // The caching heading row replaces the view's default one.
    setHorizontalHeader(new GridHeader(this));
    setModel(m_model);
    setLayoutDirection(Qt::RightToLeft);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(false);
    // Rows are 6 px taller than a line of the grid's font.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(14);
    setMinimumColumnWidth();
    // The header resets its sections on a model reset before these run (it
    // was connected first, by setModel).
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &DbGrid::keepWidths);
    // After a reset the kept widths are put back, columns refitted if asked, then the selection
    // follows the dataset's current row.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        if (m_fitColumns)
            resizeColumnsToContents();
        syncFromDataset();
    });
    connect(m_model, &DatasetModel::currentRowChanged, this, &DbGrid::syncFromDataset);
    // Rows added by paging widen fitted columns for those rows only.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        if (m_fitColumns)
            widenColumnsFor(first, last);
    });
}

// Rows read as the grid scrolls were not there when the columns were
// fitted: a column widens for them rather than cut a value short.
void DbGrid::widenColumnsFor(int first, int last)
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        int width = columnWidth(c);
        for (int row = first; row <= last; ++row)
            width = qMax(width, itemDelegateForIndex(m_model->index(row, c))->sizeHint(option, m_model->index(row, c)).width()
                                    + (showGrid() ? 1 : 0));
        // Columns only grow here; narrower new rows leave them as they are.
        if (width > columnWidth(c))
            setColumnWidth(c, width);
    }
}

void DbGrid::setDataset(Dataset *dataset)
{
    // The dataset is kept beside the model's for the grid's own moves, posts and deletes.
    m_dataset = dataset;
    m_model->setDataset(dataset);
}

Dataset *DbGrid::dataset() const { return m_dataset; }
DatasetModel *DbGrid::datasetModel() const { return m_model; }
void DbGrid::setColumns(const QStringList &fields) { m_model->setColumns(fields); }

void DbGrid::setGridColumns(const QList<GridColumn> &columns)
{
    m_model->setGridColumns(columns);
    // Given widths win over those the old columns had.
    for (const GridColumn &c : columns)
        if (c.width > 0)
            setFieldWidth(c.field, c.width);
}

QStringList DbGrid::columns() const { return m_model->columns(); }
QString DbGrid::columnTitle(int column) const { return m_model->title(column); }
int DbGrid::columnOfField(const QString &field) const { return m_model->columnOf(field); }

void DbGrid::setFieldWidth(const QString &field, int width)
{
    // Widths are kept by lower-case field name, so they outlive resets and reordered columns; a
    // field not shown now gets its width when it appears.
    m_widths.insert(field.toLower(), width);
    const int c = m_model->columnOf(field);
    if (c >= 0)
        setColumnWidth(c, width);
}

// Runs before a reset, saving each column's current width by field so applyColumns can put it back
// after the header rebuilds its sections.
void DbGrid::keepWidths()
{
    const QHeaderView *header = horizontalHeader();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // A stretched or fitted column's width is the window's or the
        // contents', not the field's.
        const QHeaderView::ResizeMode mode = header->sectionResizeMode(c);
        // Also skips the last column when the header stretches it, since its width is the
        // window's.
        if ((mode != QHeaderView::Interactive && mode != QHeaderView::Fixed)
            || (header->stretchLastSection() && c == m_model->columnCount() - 1))
            continue;
        m_widths.insert(m_model->fieldAt(c).toLower(), columnWidth(c));
    }
}

void DbGrid::applyColumns()
{
    // Only fields with a kept width are set; others keep the header's default.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const auto it = m_widths.constFind(m_model->fieldAt(c).toLower());
        if (it != m_widths.constEnd())
            setColumnWidth(c, it.value());
    }
}

void DbGrid::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // The model's edit flag and the view's edit triggers change together; double-click, F2 or any
    // key start an edit.
    m_model->setEditable(!readOnly);
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed);
}

bool DbGrid::isReadOnly() const { return m_readOnly; }

// Qt's default minimum follows the font's widest glyph, which Arabic
// ligatures make wider than a number column (154 px in bold 19 px type).
void DbGrid::setMinimumColumnWidth()
{
    QHeaderView *header = horizontalHeader();
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // Two digits plus both heading margins.
    header->setMinimumSectionSize(header->fontMetrics().horizontalAdvance(QStringLiteral("00")) + margin);
}

void DbGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // Font and style changes alter the measure, so the minimum is computed again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        setMinimumColumnWidth();
}
void DbGrid::setDeleteEnabled(bool on) { m_deleteEnabled = on; }

void DbGrid::setFitColumns(bool on)
{
    m_fitColumns = on;
    // Turning fitting off leaves the widths as they are.
    if (on)
        resizeColumnsToContents();
}

void DbGrid::syncFromDataset()
{
    // Setting the current index calls currentChanged, which the flag keeps from moving the dataset
    // back.
    if (m_syncing)
        return;
    m_syncing = true;
    const int row = m_model->currentRow();
    if (row >= 0 && row < m_model->rowCount() && m_model->columnCount() > 0) {
        // The column the user was in is kept; with none, column 0.
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        const QModelIndex index = m_model->index(row, column);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                     | QItemSelectionModel::Rows);
        scrollTo(index);
    } else {
        // No current row (closed, empty or not yet read) clears the selection.
        selectionModel()->clear();
    }
    m_syncing = false;
}

void DbGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Only moves by the user act: syncing, no dataset, an invalid index or the row already current
    // return.
    if (m_syncing || !m_dataset || !current.isValid() || current.row() == m_model->currentRow())
        return;
    // A pending edit is posted before leaving its row; if the post or the move fails, the grid
    // returns to the dataset's row.
    if (!postPending(m_dataset) || !m_model->setCurrentRow(current.row()))
        syncFromDataset();
}

void DbGrid::keyPressEvent(QKeyEvent *event)
{
    // When enabled, Ctrl+Delete removes the current record after a confirmation, and the key is
    // consumed even when nothing is deleted.
    if (m_deleteEnabled && m_dataset && event->key() == Qt::Key_Delete
        && (event->modifiers() & Qt::ControlModifier)) {
        if (m_dataset->canModify() && !m_dataset->isEmpty() && msg::confirm(QStringLiteral("هل تريد حذف السجل؟"))
            && !m_dataset->remove())
            reportFailure(m_dataset);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// ==== DbNavigator ===========================================================

namespace {

// One entry per navigator button: its flag, the text used when no standard icon is given, the icon
// and the tooltip.
struct NavButtonInfo {
    DbNavigator::Button button;
    const char *glyph;                   // when no style icon fits
    QStyle::StandardPixmap icon;         // left-to-right form
    // The tooltip, given as UTF-8.
    const char *hint;
};

// Buttons appear in table order; SP_CustomBase marks an entry that shows its glyph text instead of
// a style icon.
const NavButtonInfo kNavButtons[] = {
    {DbNavigator::First, "", QStyle::SP_MediaSkipBackward, "أول سجل"},
    {DbNavigator::Prior, "", QStyle::SP_MediaSeekBackward, "السابق"},
    {DbNavigator::Next, "", QStyle::SP_MediaSeekForward, "التالي"},
    {DbNavigator::Last, "", QStyle::SP_MediaSkipForward, "آخر سجل"},
    {DbNavigator::Insert, "+", QStyle::SP_CustomBase, "إضافة سجل"},
    {DbNavigator::Delete, "−", QStyle::SP_CustomBase, "حذف السجل"},
    {DbNavigator::Edit, "✎", QStyle::SP_CustomBase, "تعديل السجل"},
    {DbNavigator::Post, "✔", QStyle::SP_CustomBase, "حفظ"},
    {DbNavigator::Cancel, "✖", QStyle::SP_CustomBase, "تجاهل"},
    {DbNavigator::Refresh, "⟳", QStyle::SP_CustomBase, "تحديث"},
};

// In a right-to-left row the first record is at the right: mirror the arrows.
QStyle::StandardPixmap mirrored(QStyle::StandardPixmap icon)
{
    // Only the four media arrows are swapped; every other pixmap is returned as given.
    switch (icon) {
    case QStyle::SP_MediaSkipBackward: return QStyle::SP_MediaSkipForward;
    case QStyle::SP_MediaSkipForward: return QStyle::SP_MediaSkipBackward;
    case QStyle::SP_MediaSeekBackward: return QStyle::SP_MediaSeekForward;
    case QStyle::SP_MediaSeekForward: return QStyle::SP_MediaSeekBackward;
    default: return icon;
    }
}

} // namespace

DbNavigator::DbNavigator(QWidget *parent)
    : QWidget(parent), m_deleteQuestion(QStringLiteral("هل تريد حذف السجل؟"))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Direction is read once, here, from the widget or its parent; a later change does not mirror
    // the arrows again.
    const bool rtl = layoutDirection() == Qt::RightToLeft
        || (parent && parent->layoutDirection() == Qt::RightToLeft);
    for (const NavButtonInfo &info : kNavButtons) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("nav%1").arg(int(info.button)));
        if (info.icon != QStyle::SP_CustomBase)
            b->setIcon(style()->standardIcon(rtl ? mirrored(info.icon) : info.icon));
        else
            b->setText(QString::fromUtf8(info.glyph));
        b->setToolTip(QString::fromUtf8(info.hint));
        b->setAutoRaise(true);
        // No focus, so clicking a button does not take focus from the data control being edited.
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
        m_buttons.insert(int(info.button), b);
        const Button which = info.button;
        connect(b, &QToolButton::clicked, this, [this, which] { click(which); });
    }
    // Every button is shown until setButtons says otherwise.
    setButtons(All);
}

DbNavigator::DbNavigator(Dataset *dataset, Buttons buttons, QWidget *parent) : DbNavigator(parent)
{
    setButtons(buttons);
    setDataset(dataset);
}

void DbNavigator::setDataset(Dataset *dataset)
{
    // Each stored connection to the old dataset is dropped, including for a null new dataset.
    for (auto &c : m_conns)
        disconnect(c);
    m_dataset = dataset;
    if (dataset) {
        m_conns[0] = connect(dataset, &Dataset::stateChanged, this, &DbNavigator::updateButtons);
        m_conns[1] = connect(dataset, &Dataset::currentChanged, this, &DbNavigator::updateButtons);
        m_conns[2] = connect(dataset, &Dataset::rowsReset, this, &DbNavigator::updateButtons);
        m_conns[3] = connect(dataset, &Dataset::closed, this, &DbNavigator::updateButtons);
        m_conns[4] = connect(dataset, &Dataset::readOnlyChanged, this, &DbNavigator::updateButtons);
        m_conns[5] = connect(dataset, &Dataset::rowsAppended, this, &DbNavigator::updateButtons);
    }
    // Buttons are set at once; with no dataset every one is disabled.
    updateButtons();
}

Dataset *DbNavigator::dataset() const { return m_dataset; }

void DbNavigator::setButtons(Buttons buttons)
{
    m_shown = buttons;
    // Visibility follows each button's flag; enabled state is left to updateButtons.
    for (auto it = m_buttons.constBegin(); it != m_buttons.constEnd(); ++it)
        it.value()->setVisible(buttons.testFlag(Button(it.key())));
}

DbNavigator::Buttons DbNavigator::buttons() const { return m_shown; }

void DbNavigator::setHint(Button button, const QString &hint)
{
    if (QToolButton *b = m_buttons.value(int(button)))
        b->setToolTip(hint);
}

void DbNavigator::setFlat(bool flat)
{
    for (QToolButton *b : std::as_const(m_buttons))
        b->setAutoRaise(flat);
}

void DbNavigator::setDeleteQuestion(const QString &text) { m_deleteQuestion = text; }
QString DbNavigator::deleteQuestion() const { return m_deleteQuestion; }
QToolButton *DbNavigator::button(Button button) const { return m_buttons.value(int(button)); }

void DbNavigator::updateButtons()
{
    Dataset *ds = m_dataset;
    const bool open = ds && ds->isOpen();
    const bool editing = open && ds->isEditing();
    const bool canModify = open && ds->canModify();
    const int row = open ? ds->recNo() : -1;
    const int count = open ? ds->recordCount() : 0;
    // No current row (-1) counts as at the first.
    const bool atFirst = row <= 0;
    // A paged dataset goes on past the rows read so far.
    const bool atLast = (row < 0 || row >= count - 1) && !(open && ds->canFetchMore());
    // Delete needs a row; the dataset is only dereferenced there after canModify, which is false
    // without an open dataset.
    auto set = [this](Button b, bool on) { m_buttons.value(int(b))->setEnabled(on); };
    set(First, open && !atFirst);
    set(Prior, open && !atFirst);
    set(Next, open && !atLast);
    set(Last, open && !atLast);
    set(Insert, canModify);
    set(Delete, canModify && !ds->isEmpty());
    set(Edit, canModify && !editing);
    set(Post, editing);
    set(Cancel, editing);
    set(Refresh, open);
}

bool DbNavigator::click(Button button)
{
    // Each case checks its own conditions rather than relying on the buttons' enabled state;
    // clicked is emitted only when the action succeeded.
    Dataset *ds = m_dataset;
    if (!ds || !ds->isOpen())
        return false;
    bool ok = true;
    switch (button) {
    case First:
    case Prior:
    case Next:
    case Last:
        // Moves post a pending edit first; a failed post stops the move and reports its error.
        if (!postPending(ds))
            return false;
        if (button == First)
            ds->first();
        else if (button == Prior)
            ds->prior();
        else if (button == Next)
            ds->next();
        else
            ds->last();
        break;
    case Insert:
        // Insert also posts a pending edit first; a failed post skips the insert.
        ok = postPending(ds) && ds->insert();
        break;
    case Delete:
        // An empty question skips the confirmation.
        if (!ds->canModify() || ds->isEmpty() || (!m_deleteQuestion.isEmpty() && !msg::confirm(m_deleteQuestion)))
            return false;
        ok = ds->remove();
        if (!ok)
            reportFailure(ds);
        break;
    case Edit:
        ok = ds->edit();
        break;
    case Post:
        if (!ds->isEditing())
            return false;
        ok = ds->post();
        if (!ok)
            reportFailure(ds);
        break;
    case Cancel:
        if (!ds->isEditing())
            return false;
        // Cancel always counts as done.
        ds->cancel();
        break;
    case Refresh:
        ok = postPending(ds) && ds->refresh();
        break;
    }
    // Button states are refreshed after every action that got this far, failed or not.
    updateButtons();
    if (ok)
        emit clicked(button);
    return ok;
}

} // namespace tk
