/*
 * Tests tk's data-aware controls against a fresh catalog on every engine row that testdb adds.
 * init creates emp (ids 10, 20 and 30) and vac (one leave for employee 20), opens a tk::Dataset on
 * each, and installs a message responder that answers yes. Through tk::msg it logs every message.
 * Each test builds controls on `window`, drives them with keys or calls, and checks three things:
 * the dataset state, what the engine holds (read through stored()) and what was logged. cleanup
 * deletes the window and both datasets, resets the responder and log, and drops the connection.
 * Lookup tests use a Dataset as the list, or a shared LookupModel read page by page.
 */
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/LookupModel.h"
#include "toolkit/Messages.h"
#include "toolkit/TypedInput.h"
#include "TestDb.h"

#include <QHeaderView>
#include <QStyleOptionComboBox>
#include <QTextBlock>
#include <QTextLayout>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>

using tk::DbNavigator;

namespace {
// Types any text, Arabic included, as key presses.
void type(QWidget *widget, const QString &text)
{
    // Each character goes as its own key event, carrying its text and Key_unknown, so Arabic
    // reaches the widget as typed input whatever the key codes.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}
} // namespace

// Controls over a small catalog: employees (the lookup list) and leave rows
// that point to them.
class tst_DbControls : public QObject {
    Q_OBJECT

private slots:
    // Every test runs once for each engine row added here; testdb::engine() reads the current row.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void editTypingEditsAndPostWrites();
    void editFollowsRowsAndRefusesReadOnly();
    void editOnEmptyDatasetInserts();
    void typedEntriesAreReadOrRefused();
    void textBoxesStopAtColumnWidth();
    void memoStandsAtTheRight();
    void lookupComboWritesKeyAndShowsName();
    void lookupFollowsListRowsAndClears();
    void lookupListMovesItsListWithoutField();
    void sharedListIsHeldOnceAndShowsKeysBeforeReading();
    void sharedListIsReadAsThePopupScrolls();
    void sharedListLeavesOutOnlyOneComboKey();
    void sharedListKeysAndTypingAskTheEngine();
    void checkRadioAndTextShowAndWrite();
    void navigatorDeleteAsksFirst_data();
    void navigatorDeleteAsksFirst();
    void navigatorReportsFailedPost();
    void navigatorButtonsFollowState();
    void gridAndDatasetMoveTogether();
    void gridColumnsHaveOwnTitlesAndWidths();
    void fittedGridWidensForLaterPages();
    void readOnlyDatasetControlsRefuseChanges();
    void imageStoresPictureBytes();

private:
    // Runs a query on the test connection and returns the first column of its first row. It
    // returns an invalid QVariant when the query fails or yields no row.
    QVariant stored(const QString &sql);
    // Every employee as a shared list, read `pageSize` rows at a time.
    tk::LookupModel *people(int pageSize);
    testdb::Catalog m_catalog;
    QSqlDatabase m_db;
    tk::Dataset *emp = nullptr;
    tk::Dataset *vac = nullptr;
    QWidget *window = nullptr;
};

void tst_DbControls::init()
{
    m_catalog = testdb::fresh(testdb::engine());
    m_db = testdb::connect(m_catalog, QStringLiteral("controls"));
    QVERIFY2(m_db.isOpen(), qPrintable(m_db.lastError().text()));
    // The DDL differs by engine. PostgreSQL gets serial, bytea and a real date column; SQLite gets
    // autoincrement, blob and vfrom stored as text.
    const bool pg = testdb::engine() == QLatin1String("postgres");
    QSqlQuery q(m_db);
    const QStringList ddl = {
        "create table emp (id integer primary key, ename varchar(30) not null, married smallint not null default 0, "
        "lang smallint, photo " + QString(pg ? "bytea" : "blob") + ")",
        QString("create table vac (vacid ") + (pg ? "serial primary key" : "integer primary key autoincrement")
            + ", employeeid integer, days integer, vfrom " + (pg ? "date" : "varchar(10)") + ")",
        "insert into emp (id, ename, married, lang) values (10, 'أحمد', 1, 3)",
        "insert into emp (id, ename, married, lang) values (20, 'سالم', 0, null)",
        "insert into emp (id, ename, married, lang) values (30, 'خالد', 0, 5)",
        "insert into vac (employeeid, days, vfrom) values (20, 5, '2024-03-09')",
    };
    // A failing statement stops the test and reports its SQL together with the engine's error.
    for (const QString &s : ddl)
        QVERIFY2(q.exec(s), qPrintable(s + ": " + q.lastError().text()));

    // Declares vfrom a date field, so date handling also applies on SQLite, where the column is
    // text. Field names are written in either case throughout these tests.
    tk::Dataset::setDateFieldNames({"VFrom"});
    emp = new tk::Dataset("EmpTB", this);
    emp->setConnectionName("controls");
    emp->setTableName("emp");
    vac = new tk::Dataset("VacTB", this);
    vac->setConnectionName("controls");
    vac->setTableName("vac");
    QVERIFY2(emp->open(), qPrintable(emp->lastError()));
    QVERIFY2(vac->open(), qPrintable(vac->lastError()));
    window = new QWidget;
    // Every question is answered yes unless a test installs its own responder. The log is emptied
    // so that tests can count messages.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    tk::msg::clearLog();
}

void tst_DbControls::cleanup()
{
    delete window;
    delete emp;
    delete vac;
    tk::msg::setResponder({});
    tk::msg::clearLog();
    // m_db lets go of its handle before disconnect removes the named connection, because Qt warns
    // when a connection that is still in use is removed.
    m_db = QSqlDatabase();
    testdb::disconnect(QStringLiteral("controls"));
}

QVariant tst_DbControls::stored(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

// Typing puts the dataset into Edit but holds the text in the edit until it is written. post()
// writes it first, since the engine then stores the typed name. Escape restores the field value
// and selects it. Return writes the field without posting, so cancel() brings the old text back.
void tst_DbControls::editTypingEditsAndPostWrites()
{
    auto *edit = new tk::DbEdit(emp, "EName", window);
    window->show();
    QCOMPARE(edit->text(), QString("أحمد"));
    QCOMPARE(edit->dataset(), emp);
    QCOMPARE(edit->fieldName(), QString("EName"));

    edit->setFocus();
    edit->selectAll();
    type(edit, "علي");
    QCOMPARE(emp->state(), tk::Dataset::State::Edit);
    QCOMPARE(emp->asString("ename"), QString("أحمد"));       // pending until leaving or posting
    QVERIFY2(emp->post(), qPrintable(emp->lastError()));
    // The engine has the typed name, so post() took the pending text from the edit before writing
    // the row.
    QCOMPARE(stored("select ename from emp where id=10").toString(), QString("علي"));
    QCOMPARE(edit->text(), QString("علي"));

    // Escape drops typed text; Enter writes it.
    QTest::keyClicks(edit, "x");
    QTest::keyClick(edit, Qt::Key_Escape);
    QCOMPARE(edit->text(), QString("علي"));
    QCOMPARE(edit->selectedText(), QString("علي"));
    QTest::keyClick(edit, Qt::Key_End);
    type(edit, "ص");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(emp->asString("ename"), QString("عليص"));
    emp->cancel();
    QCOMPARE(edit->text(), QString("علي"));

    // A memo keeps its line breaks and writes the same way.
    auto *memo = new tk::DbMemo(emp, "ename", window);
    QCOMPARE(memo->toPlainText(), QString("علي"));
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return);
    type(memo, "ب");
    QCOMPARE(emp->state(), tk::Dataset::State::Edit);
    QVERIFY2(emp->post(), qPrintable(emp->lastError()));
    // The memo's Return became a line break in the stored value, and the edit on the same field
    // shows the posted text.
    QCOMPARE(stored("select ename from emp where id=10").toString(), QString("علي\nب"));
    QCOMPARE(edit->text(), QString("علي\nب"));

    // The field's width bounds the edit.
    emp->fieldInfo("ename").size = 5;
    // The width is changed in place and the row is moved before the check, so the edit's maxLength
    // reflects the new size after a row move.
    emp->next();
    QCOMPARE(edit->maxLength(), 5);
}

// VacID is numbered by the engine, so its edit is read-only on its own; days is made read-only
// through its link. In both cases keys leave the dataset in Browse. A text that is not a number is
// refused, and closing the dataset empties the edit.
void tst_DbControls::editFollowsRowsAndRefusesReadOnly()
{
    auto *name = new tk::DbEdit(emp, "ename", window);
    auto *id = new tk::DbEdit(vac, "VacID", window);       // numbered by the engine
    auto *days = new tk::DbEdit(vac, "days", window);
    QSignalSpy changes(name, &QLineEdit::textChanged);
    window->show();

    emp->next();
    QCOMPARE(name->text(), QString("سالم"));
    QCOMPARE(changes.size(), 1);       // change handlers see every row move
    emp->setValue("ename", "سالم2");   // code sets a value: the edit follows
    QCOMPARE(name->text(), QString("سالم2"));
    emp->cancel();

    QVERIFY(id->isReadOnly());
    QTest::keyClicks(id, "9");
    QCOMPARE(vac->state(), tk::Dataset::State::Browse);

    days->link()->setReadOnly(true);
    QVERIFY(days->isReadOnly());
    QTest::keyClicks(days, "9");
    QCOMPARE(vac->state(), tk::Dataset::State::Browse);
    QCOMPARE(days->text(), QString("5"));

    // A refused text (not a number) leaves the field as it was and says why.
    days->link()->setReadOnly(false);
    days->setFocus();
    days->selectAll();
    QTest::keyClicks(days, "abc");
    // updateRecord returns false and the reason goes through tk::msg, which is why lastText can be
    // compared.
    QVERIFY(!days->updateRecord());
    QCOMPARE(vac->asInt("days"), 5);
    QCOMPARE(days->text(), QString("5"));
    QCOMPARE(tk::msg::lastText(), QString("القيمة المدخلة يجب أن تكون رقماً صحيحاً"));

    vac->close();
    QCOMPARE(days->text(), QString());
}

void tst_DbControls::editOnEmptyDatasetInserts()
{
    // No row has 99 days, so the dataset opens empty.
    QVERIFY(vac->setWhere("days=?", {99}));
    QVERIFY(vac->isEmpty());
    auto *days = new tk::DbEdit(vac, "days", window);
    window->show();
    // On an empty dataset the first key starts an insert rather than an edit, and post() writes a
    // new row.
    QTest::keyClicks(days, "12");
    QCOMPARE(vac->state(), tk::Dataset::State::Insert);
    QCOMPARE(days->text(), QString("12"));
    QVERIFY2(vac->post(), qPrintable(vac->lastError()));
    QCOMPARE(stored("select count(*) from vac where days=12").toInt(), 1);
}

void tst_DbControls::typedEntriesAreReadOrRefused()
{
    tk::setShortDateFormat("dd/MM/yyyy");
    auto *other = new QLineEdit(window);
    auto *from = new tk::DbEdit(vac, "VFrom", window);
    auto *days = new tk::DbEdit(vac, "days", window);
    window->show();
    QApplication::setActiveWindow(window);
    // Selects all, types the text and moves focus to `other`, because leaving the edit is what
    // writes it into the field.
    auto retype = [other](QLineEdit *edit, const QString &text) {
        edit->setFocus();
        edit->selectAll();
        type(edit, text);
        other->setFocus();
    };

    // A date edit shows dates as the program shows them, focused or not, and
    // takes that form back, as well as the short form and Arabic-Indic digits.
    from->setFocus();
    // The stored 2024-03-09 shows in the program's year/month/day form, even though the short
    // format is set to day/month/year.
    QCOMPARE(from->text(), QString("2024/03/09"));
    QTest::keyClick(from, Qt::Key_End);
    QTest::keyClick(from, Qt::Key_Backspace);
    // Replacing the last digit 9 with 5 gives 2024/03/05 once focus leaves.
    type(from, "5");
    other->setFocus();
    QCOMPARE(vac->asDate("vfrom"), QDate(2024, 3, 5));
    // The short form is read day first, so 10/04/2025 is 10 April 2025.
    retype(from, "10/04/2025");
    QCOMPARE(vac->asDate("vfrom"), QDate(2025, 4, 10));
    // Arabic-Indic digits are read as 2025/05/11, and the box then shows them in Latin digits.
    retype(from, "٢٠٢٥/٠٥/١١");
    QCOMPARE(vac->asDate("vfrom"), QDate(2025, 5, 11));
    QCOMPARE(from->text(), QString("2025/05/11"));
    retype(days, "١٢");
    QCOMPARE(vac->asInt("days"), 12);
    QVERIFY(tk::msg::log().isEmpty());

    // What is no valid value is refused with a message; the field and the
    // box keep what they had.
    const QList<QPair<QLineEdit *, QString>> refused{
        {from, "-1/03/2024"}, {from, "1582/10/20"}, {days, "3.5"}, {days, "1e2"}, {days, "abc"}};
    // Each refused text must log exactly one message, beginning with the date wording or the value
    // wording. It must leave both the field and the box at 2025/05/11 and 12.
    for (const auto &[edit, text] : refused) {
        tk::msg::clearLog();
        retype(edit, text);
        QCOMPARE(tk::msg::log().size(), 1);
        QVERIFY2(tk::msg::lastText().startsWith(edit == from ? "التاريخ" : "القيمة"), qPrintable(text));
        QCOMPARE(vac->asDate("vfrom"), QDate(2025, 5, 11));
        QCOMPARE(vac->asInt("days"), 12);
        QCOMPARE(edit->text(), edit == from ? QString("2025/05/11") : QString("12"));
    }
    QVERIFY2(vac->post(), qPrintable(vac->lastError()));
    QCOMPARE(stored("select days from vac where employeeid=20").toInt(), 12);
    // Resets the short date format so that later tests see the default.
    tk::setShortDateFormat(QString());
}

// The memo is right-aligned: its single line ends within 12 pixels of the right edge, and its left
// edge is past the middle.
void tst_DbControls::memoStandsAtTheRight()
{
    auto *memo = new tk::DbMemo(emp, "EName", window);
    memo->resize(300, 100);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QTextLayout *layout = memo->document()->firstBlock().layout();
    QVERIFY(layout && layout->lineCount() == 1);
    const QRectF line = layout->lineAt(0).naturalTextRect();
    // Uses the document's text width when it has one, else the viewport width.
    const qreal width = memo->document()->textWidth() > 0 ? memo->document()->textWidth()
                                                          : memo->viewport()->width();
    // The text ends at the right edge, far from the left one.
    QVERIFY2(width - line.right() < 12, qPrintable(QString::number(width - line.right())));
    QVERIFY(line.left() > width / 2);
}

void tst_DbControls::textBoxesStopAtColumnWidth()
{
    // ename holds 30 characters on both engines.
    auto *edit = new tk::DbEdit(emp, "EName", window);
    auto *memo = new tk::DbMemo(emp, "EName", window);
    window->show();
    // The varchar(30) size of ename becomes the edit's maxLength.
    QCOMPARE(edit->maxLength(), 30);

    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    type(memo, QString(40, QChar(u'س')));
    // Four letters were already there, so only 26 of the 40 typed fit under the limit of 30.
    QCOMPARE(memo->toPlainText(), QString("أحمد") + QString(26, QChar(u'س')));
    // A paste in the middle keeps what was there and takes what fits.
    memo->selectAll();
    type(memo, QString("abc"));
    memo->moveCursor(QTextCursor::Start);
    memo->moveCursor(QTextCursor::NextCharacter);
    memo->insertPlainText(QString(50, QChar(u'x')));
    // "abc" uses 3 of the 30, so 27 of the 50 pasted characters go in between "a" and "bc", and
    // the text around the cursor is kept.
    QCOMPARE(memo->toPlainText(), QString("a") + QString(27, QChar(u'x')) + QString("bc"));
    QVERIFY2(emp->post(), qPrintable(emp->lastError()));
    QCOMPARE(stored("select ename from emp where id=10").toString().size(), 30);
}

void tst_DbControls::lookupComboWritesKeyAndShowsName()
{
    // Two combos share one key field: by number and by name.
    auto *byId = new tk::DbLookupCombo(window);
    byId->bind(vac, "EmployeeID");
    // setList takes the list dataset, its key field and the shown fields; the first shown field
    // becomes the combo's text.
    byId->setList(emp, "ID", {"ID"});
    auto *byName = new tk::DbLookupCombo(window);
    byName->bind(vac, "EmployeeID");
    byName->setList(emp, "ID", {"EName", "ID"});
    window->show();

    // The leave's employee is 20, the second of three employees in key order.
    QCOMPARE(byName->currentText(), QString("سالم"));
    QCOMPARE(byId->currentText(), QString("20"));
    QCOMPARE(byName->count(), 3);

    QSignalSpy chosen(byName, &tk::DbLookupCombo::chosen);
    byName->setFocus();
    // Down moves to the next list row, 30. It writes the key, emits chosen once, and the other
    // combo on the same field follows.
    QTest::keyClick(byName, Qt::Key_Down);           // the next employee
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(vac->state(), tk::Dataset::State::Edit);
    QCOMPARE(vac->asInt("employeeid"), 30);
    QCOMPARE(byName->currentText(), QString("خالد"));
    QCOMPARE(byId->currentText(), QString("30"));
    QVERIFY2(vac->post(), qPrintable(vac->lastError()));
    QCOMPARE(stored("select employeeid from vac").toInt(), 30);

    // The list dataset's own current row is not moved by choosing.
    QCOMPARE(emp->recNo(), 0);
    // A key that no row of the list has shows nothing.
    vac->setValue("employeeid", 77);
    QCOMPARE(byName->currentIndex(), -1);
    QCOMPARE(byName->currentText(), QString());
    vac->cancel();

    // A read-only lookup shows but does not choose.
    byId->setReadOnly(true);
    // Down on a read-only lookup is ignored: the dataset stays in Browse and the text stays 30.
    QTest::keyClick(byId, Qt::Key_Down);
    QCOMPARE(vac->state(), tk::Dataset::State::Browse);
    QCOMPARE(byId->currentText(), QString("30"));
}

// The combo is rebuilt whenever the list dataset's rows change, whether by a filter, a refresh or
// a posted rename. With setClearOnDelete, the Delete key sets the key field to null.
void tst_DbControls::lookupFollowsListRowsAndClears()
{
    auto *combo = new tk::DbLookupCombo(window);
    combo->bind(vac, "employeeid");
    combo->setList(emp, "id", {"ename"});
    combo->setClearOnDelete(true);
    window->show();

    // Filtering out id 20 drops the leave's own employee from the list, so the combo shows nothing
    // although the key is still 20.
    QVERIFY(emp->setWhere("id<>?", {20}));
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentText(), QString());       // 20 is not read
    QVERIFY(emp->setWhere(QString()));
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->currentText(), QString("سالم"));

    // A new row has no key yet: the list is read again all the same.
    QVERIFY(vac->append());
    // The row goes in through plain SQL, so only refresh() brings it into the list.
    QVERIFY(QSqlQuery(m_db).exec("insert into emp (id, ename) values (40, 'ماجد')"));
    QVERIFY(emp->refresh());
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->currentIndex(), -1);
    vac->cancel();

    // A renamed list row shows its new name.
    emp->next();
    emp->setValue("ename", "سالم الجديد");
    QVERIFY(emp->post());
    QCOMPARE(combo->currentText(), QString("سالم الجديد"));

    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Delete);
    QVERIFY(vac->isNull("employeeid"));
    QCOMPARE(combo->currentIndex(), -1);
}

// An unbound DbLookupList moves the list dataset's current row. Once bound to a field, it writes
// the key into that field instead.
void tst_DbControls::lookupListMovesItsListWithoutField()
{
    auto *list = new tk::DbLookupList(window);
    list->setList(emp, "ID", "EName");
    window->show();
    QCOMPARE(list->model()->rowCount(), 3);
    QCOMPARE(list->currentIndex().row(), 0);
    list->setCurrentIndex(list->model()->index(2, 0));
    QCOMPARE(emp->recNo(), 2);
    emp->first();
    QCOMPARE(list->currentIndex().row(), 0);

    // Bound to a field it writes the key instead.
    auto *bound = new tk::DbLookupList(window);
    bound->setList(emp, "ID", "EName");
    bound->bind(vac, "EmployeeID");
    // Row 1 holds id 20, the key that vac holds.
    QCOMPARE(bound->currentIndex().row(), 1);
    bound->setCurrentIndex(bound->model()->index(0, 0));
    QCOMPARE(vac->asInt("employeeid"), 10);
    QCOMPARE(emp->recNo(), 0);
}

// The model, on connection "controls" and keyed on id, is owned by `window`, so cleanup frees it.
// pageSize sets how many rows each read brings.
tk::LookupModel *tst_DbControls::people(int pageSize)
{
    auto *list = new tk::LookupModel("controls", "select id, ename from emp", "id", {"id", "ename"}, window);
    list->setPageSize(pageSize);
    return list;
}

// Two combos share one LookupModel. Before any drop-down opens, the model holds no rows, yet both
// show the current key's number and name. Opening a drop-down reads all three rows once, and that
// copy serves both combos. Choosing writes the key, and what was read stays cached until
// invalidate().
void tst_DbControls::sharedListIsHeldOnceAndShowsKeysBeforeReading()
{
    tk::LookupModel *list = people(256);
    auto *byId = new tk::DbLookupCombo(window);
    byId->bind(vac, "EmployeeID");
    byId->setList(list, "id");
    // What the box paints, as the style is told.
    struct Painted : tk::DbLookupCombo {
        using DbLookupCombo::DbLookupCombo;
        QString text() const
        {
            QStyleOptionComboBox option;
            initStyleOption(&option);
            return option.currentText;
        }
    };
    auto *byName = new Painted(window);
    byName->bind(vac, "EmployeeID");
    byName->setList(list, "ename");
    window->show();

    // The leave's employee shows by number and name with no row read.
    QCOMPARE(list->rowCount(), 0);
    QCOMPARE(byName->currentText(), QString("سالم"));
    QCOMPARE(byId->currentText(), QString("20"));
    QCOMPARE(byName->text(), QString("سالم"));
    // A key no row has shows nothing.
    vac->setValue("employeeid", 77);
    QCOMPARE(byName->currentText(), QString());
    vac->cancel();

    // Both drop-downs offer the one copy of the rows.
    static_cast<QComboBox *>(byName)->showPopup();
    byName->hidePopup();
    QCOMPARE(list->rowCount(), 3);
    QVERIFY(!list->canFetchMore());
    static_cast<QComboBox *>(byId)->showPopup();
    byId->hidePopup();
    QCOMPARE(list->rowCount(), 3);
    QCOMPARE(byId->lookupModel(), list);
    QCOMPARE(byId->count(), 3);
    QCOMPARE(byName->itemText(2), QString("خالد"));
    QCOMPARE(byName->text(), QString("سالم"));
    // In key order, id 20 is row 1.
    QCOMPARE(byName->currentIndex(), 1);
    QCOMPARE(byId->currentText(), QString("20"));

    // Choosing in the drop-down writes the key; the other combo follows.
    emit byName->activated(2);
    QCOMPARE(vac->asInt("employeeid"), 30);
    QCOMPARE(byId->currentText(), QString("30"));
    QVERIFY(vac->post());

    // What was read stays until the list is invalidated: a renamed
    // employee then shows his new name, read afresh.
    QVERIFY(QSqlQuery(m_db).exec("update emp set ename='خالد سعد' where id=30"));
    // The engine has the new name, but the cached row still gives the old one.
    QCOMPARE(byName->currentText(), QString("خالد"));
    list->invalidate();
    QCOMPARE(list->rowCount(), 0);
    QCOMPARE(byName->currentText(), QString("خالد سعد"));
}

// Adds 60 employees, ids 100 to 159, to the three already there, for 63 rows read 8 at a time.
// Opening reads some pages but not all, and scrolling keeps fetching until nothing is left. A
// second model shows a chosen key with nothing read, then reads as far as that key on opening.
void tst_DbControls::sharedListIsReadAsThePopupScrolls()
{
    QSqlQuery q(m_db);
    for (int id = 100; id < 160; ++id)
        QVERIFY(q.exec(QString("insert into emp (id, ename) values (%1, 'موظف %1')").arg(id)));
    tk::LookupModel *list = people(8);
    auto *combo = new tk::DbLookupCombo(window);
    combo->bind(vac, "EmployeeID");
    combo->setList(list, "id");
    window->show();

    static_cast<QComboBox *>(combo)->showPopup();
    QTRY_VERIFY(list->rowCount() >= 8);
    // 3 original rows plus 60 added makes 63.
    QVERIFY(list->rowCount() < 63);
    // Rows come in the order of the key, page after page.
    QCOMPARE(combo->itemText(0), QString("10"));
    // Rows are in numeric key order: 10, 20 and 30 are rows 0 to 2, so 100 is row 3.
    QCOMPARE(combo->itemText(3), QString("100"));
    // Scrolls at most 50 times, with a short wait each time so that the view can ask for the next
    // page.
    for (int i = 0; i < 50 && list->canFetchMore(); ++i) {
        combo->view()->scrollToBottom();
        QTest::qWait(5);
    }
    QCOMPARE(list->rowCount(), 63);
    QCOMPARE(combo->itemText(62), QString("159"));
    combo->hidePopup();

    // A drop-down opens on the chosen row, read as far as that row.
    tk::LookupModel *fresh = people(8);
    auto *chosen = new tk::DbLookupCombo(window);
    chosen->bind(vac, "EmployeeID");
    chosen->setList(fresh, "id");
    QVERIFY(vac->setValue("employeeid", 140));
    QCOMPARE(fresh->rowCount(), 0);
    QCOMPARE(chosen->currentText(), QString("140"));
    static_cast<QComboBox *>(chosen)->showPopup();
    // Six pages hold row 43 (140); the drop-down, showing it near its
    // bottom, may ask for one more.
    QVERIFY(fresh->rowCount() >= 48 && fresh->rowCount() < 63);
    // 140 comes 40 rows after 100, which is row 3, so it is row 43.
    QCOMPARE(chosen->currentIndex(), 43);
    QCOMPARE(chosen->view()->currentIndex().row(), 43);
    // Typed in the open drop-down, a number found by the engine becomes its
    // current row, read first; Enter chooses it.
    type(chosen->view(), "159");
    QCOMPARE(chosen->view()->currentIndex().data().toString(), QString("159"));
    // Finding 159 reads up to the last row, making 63.
    QCOMPARE(fresh->rowCount(), 63);
    // Typing only moves the view; the field keeps 140 until Return chooses.
    QCOMPARE(vac->asInt("employeeid"), 140);
    QTest::keyClick(chosen->view(), Qt::Key_Return);
    QCOMPARE(vac->asInt("employeeid"), 159);
    chosen->hidePopup();
    vac->cancel();
}

// An approver combo leaves out the key held in the same record's empid. The employee combo on the
// same shared list still offers every row, and the list is read only once.
void tst_DbControls::sharedListLeavesOutOnlyOneComboKey()
{
    QSqlQuery q(m_db);
    QVERIFY(q.exec("create table approval (id integer primary key, empid integer, appid integer)"));
    QVERIFY(q.exec("insert into approval (id, empid, appid) values (1, 20, 10)"));
    tk::Dataset approval("ApprovalTB");
    approval.setConnectionName("controls");
    approval.setTableName("approval");
    QVERIFY2(approval.open(), qPrintable(approval.lastError()));
    tk::LookupModel *list = people(256);
    // The approver leaves out the record's employee; the employee's own
    // combo, on the same list, offers everyone.
    auto *approver = new tk::DbLookupCombo(window);
    approver->bind(&approval, "appid");
    approver->leaveOutKeyOf("empid");
    approver->setList(list, "ename");
    auto *employee = new tk::DbLookupCombo(window);
    employee->bind(&approval, "empid");
    employee->setList(list, "ename");
    window->show();

    const auto offered = [](tk::DbLookupCombo *combo) {
        static_cast<QComboBox *>(combo)->showPopup();
        combo->hidePopup();
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    };
    // empid is 20, so the approver offers ids 10 and 30, in key order.
    QCOMPARE(offered(approver), QStringList({"أحمد", "خالد"}));
    QCOMPARE(offered(employee), QStringList({"أحمد", "سالم", "خالد"}));
    QCOMPARE(list->rowCount(), 3);
    QCOMPARE(approver->leftOutKey().toInt(), 20);
    QCOMPARE(approver->currentText(), QString("أحمد"));

    // The employee becomes the approver: he is no longer offered as one,
    // and an approver who is the employee shows as none.
    QVERIFY(approval.setValue("empid", 10));
    QCOMPARE(offered(approver), QStringList({"سالم", "خالد"}));
    QCOMPARE(approver->currentIndex(), -1);
    QCOMPARE(approver->currentText(), QString());
    QCOMPARE(employee->currentText(), QString("أحمد"));
    QCOMPARE(offered(employee).size(), 3);
    approval.cancel();
    QCOMPARE(approver->currentText(), QString("أحمد"));
}

// With a fourth employee, 40, arrows, End, Home and typed letters all ask the engine for the
// neighbouring or matching key, so the shared model never reads a row.
void tst_DbControls::sharedListKeysAndTypingAskTheEngine()
{
    QVERIFY(QSqlQuery(m_db).exec("insert into emp (id, ename) values (40, 'خليل')"));
    tk::LookupModel *list = people(256);
    auto *combo = new tk::DbLookupCombo(window);
    combo->bind(vac, "EmployeeID");
    combo->setList(list, "ename");
    window->show();
    combo->setFocus();

    // The arrow keys go to the next or previous employee by number, read
    // from the engine: the drop-down has read nothing.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(vac->asInt("employeeid"), 30);
    QTest::keyClick(combo, Qt::Key_Up);
    QTest::keyClick(combo, Qt::Key_Up);
    // Two Ups from 30 reach 10.
    QCOMPARE(vac->asInt("employeeid"), 10);
    QTest::keyClick(combo, Qt::Key_Up);              // nothing before the first
    QCOMPARE(vac->asInt("employeeid"), 10);
    // End goes to the highest key, 40.
    QTest::keyClick(combo, Qt::Key_End);
    QCOMPARE(vac->asInt("employeeid"), 40);
    QCOMPARE(combo->currentText(), QString("خليل"));
    QCOMPARE(list->rowCount(), 0);

    // Typed letters choose the next name starting with them; the same
    // letter again goes on to the next one, round to the first.
    type(combo, "خ");
    // From 40, the next name starting with the letter wraps round to 30.
    QCOMPARE(vac->asInt("employeeid"), 30);
    // Waiting longer than keyboardInputInterval starts a new search instead of extending the typed
    // prefix.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    type(combo, "خل");
    // The two-letter prefix matches only 40.
    QCOMPARE(vac->asInt("employeeid"), 40);
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    type(combo, "سا");
    QCOMPARE(vac->asInt("employeeid"), 20);
    QCOMPARE(combo->currentText(), QString("سالم"));
    QCOMPARE(list->rowCount(), 0);

    // A left-out key is never chosen.
    QVERIFY(QSqlQuery(m_db).exec("create table pick (id integer primary key, empid integer, appid integer)"));
    QVERIFY(QSqlQuery(m_db).exec("insert into pick (id, empid, appid) values (1, 30, 20)"));
    tk::Dataset pick("PickTB");
    pick.setConnectionName("controls");
    pick.setTableName("pick");
    QVERIFY(pick.open());
    auto *approver = new tk::DbLookupCombo(window);
    approver->bind(&pick, "appid");
    approver->leaveOutKeyOf("empid");
    approver->setList(list, "ename");
    approver->setFocus();
    // pick's empid, 30, is left out, so Down from appid 20 skips it and lands on 40.
    QTest::keyClick(approver, Qt::Key_Down);
    QCOMPARE(pick.asInt("appid"), 40);
    QTest::keyClick(approver, Qt::Key_Home);
    QCOMPARE(pick.asInt("appid"), 10);
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    type(approver, "خا");                            // only خالد, the record's employee
    // The only match for this prefix is 30, which is left out, so appid stays 40.
    QCOMPARE(pick.asInt("appid"), 40);
    pick.cancel();
}

// DbCheckBox maps married to checked or unchecked. A radio group with values maps lang by value,
// and one without values stores the button index. DbText shows the part of the display format that
// fits the value: the first part for married 1, the second for 0.
void tst_DbControls::checkRadioAndTextShowAndWrite()
{
    auto *married = new tk::DbCheckBox(emp, "married", "متزوج", window);
    auto *lang = new tk::DbRadioGroup(window);
    lang->setItems({"ممتاز", "جيد جداَ", "جيد", "متوسط", "ضعيف"}, {1, 2, 3, 4, 5});
    lang->setColumns(5);
    lang->bind(emp, "lang");
    auto *index = new tk::DbRadioGroup(window);
    index->setItems({"صفر", "واحد", "اثنان"});      // stores the button's index
    index->bind(emp, "married");
    emp->setDisplayFormat("married", "نعم;لا");
    auto *text = new tk::DbText(emp, "married", window);
    window->show();

    QVERIFY(married->isChecked());
    // lang 3 is the third value, so it is index 2.
    QCOMPARE(lang->itemIndex(), 2);
    // married 1 is read directly as button index 1.
    QCOMPARE(index->itemIndex(), 1);
    QCOMPARE(text->text(), QString("نعم"));

    married->click();
    QCOMPARE(emp->asInt("married"), 0);
    QCOMPARE(text->text(), QString("لا"));
    QCOMPARE(index->itemIndex(), 0);
    // Button 4 carries value 5.
    lang->button(4)->click();
    QCOMPARE(emp->asInt("lang"), 5);
    QVERIFY(emp->post());
    QCOMPARE(stored("select married from emp where id=10").toInt(), 0);
    QCOMPARE(stored("select lang from emp where id=10").toInt(), 5);

    // Employee 20 has a null lang and married 0.
    emp->next();                       // lang null: no button checked
    QCOMPARE(lang->itemIndex(), -1);
    QVERIFY(!married->isChecked());

    married->setReadOnly(true);
    // The read-only checkbox ignores the click and leaves the dataset in Browse.
    married->click();
    QVERIFY(!married->isChecked());
    QCOMPARE(emp->state(), tk::Dataset::State::Browse);
}

// An empty question column means the navigator's default text is expected.
void tst_DbControls::navigatorDeleteAsksFirst_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("rowsLeft");
    QTest::newRow("no keeps the row") << QString() << false << 3;
    QTest::newRow("yes deletes") << QString() << true << 2;
    QTest::newRow("window's own question") << QString("حذف الموظف؟") << true << 2;
}

// The Delete button logs exactly one Confirm, with the window's own text or the default. The
// responder's answer decides whether a row goes, both in the dataset and in the engine.
void tst_DbControls::navigatorDeleteAsksFirst()
{
    QFETCH(QString, question);
    QFETCH(bool, answer);
    QFETCH(int, rowsLeft);
    auto *nav = new DbNavigator(emp, DbNavigator::All, window);
    if (!question.isEmpty())
        nav->setDeleteQuestion(question);
    tk::msg::setResponder([answer](tk::msg::Kind, const QString &) { return answer; });
    window->show();
    nav->button(DbNavigator::Delete)->click();

    QCOMPARE(tk::msg::log().size(), 1);
    QCOMPARE(tk::msg::log().first().kind, tk::msg::Kind::Confirm);
    QCOMPARE(tk::msg::lastText(), question.isEmpty() ? QString("هل تريد حذف السجل؟") : question);
    QCOMPARE(emp->recordCount(), rowsLeft);
    QCOMPARE(stored("select count(*) from emp").toInt(), rowsLeft);
}

void tst_DbControls::navigatorReportsFailedPost()
{
    DbNavigator nav(emp, DbNavigator::All);
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    QVERIFY(nav.click(DbNavigator::Insert));
    // ename is not null in the table, so a row with only an id is refused by the engine.
    emp->setValue("id", 40);           // no name: the engine refuses the row
    QVERIFY(!nav.click(DbNavigator::Post));
    QCOMPARE(tk::msg::log().size(), 1);
    QCOMPARE(tk::msg::log().first().kind, tk::msg::Kind::Error);
    // The failed post reports one Error and stays in Insert, so nothing typed is lost.
    QCOMPARE(emp->state(), tk::Dataset::State::Insert);
    // Moving on posts first, and fails the same way without moving.
    QVERIFY(!nav.click(DbNavigator::Next));
    QCOMPARE(tk::msg::log().size(), 2);
    QVERIFY(nav.click(DbNavigator::Cancel));
    QCOMPARE(emp->recordCount(), 3);
}

// Moves shows only the moving buttons. Enabled states follow the position, the edit state and
// whether the dataset is open, and they follow a dataset that is re-pointed with setDataset.
void tst_DbControls::navigatorButtonsFollowState()
{
    DbNavigator nav(emp, DbNavigator::Moves);
    auto enabled = [&nav](DbNavigator::Button b) { return nav.button(b)->isEnabled(); };
    // Insert exists but is hidden, while the edit buttons checked below still report their enabled
    // state.
    QVERIFY(!nav.button(DbNavigator::Insert)->isVisibleTo(&nav));
    QVERIFY(nav.button(DbNavigator::Next)->isVisibleTo(&nav));
    QVERIFY(!enabled(DbNavigator::First) && !enabled(DbNavigator::Prior));
    QVERIFY(enabled(DbNavigator::Next) && enabled(DbNavigator::Last));
    QVERIFY(nav.click(DbNavigator::Last));
    QCOMPARE(emp->recNo(), 2);
    QVERIFY(enabled(DbNavigator::First) && !enabled(DbNavigator::Next));
    QVERIFY(!enabled(DbNavigator::Post) && enabled(DbNavigator::Edit));
    emp->edit();
    QVERIFY(enabled(DbNavigator::Post) && enabled(DbNavigator::Cancel) && !enabled(DbNavigator::Edit));
    emp->cancel();
    // Re-pointed at another dataset, as the query window does.
    nav.setDataset(vac);
    // vac has a single row, so Next is disabled.
    QVERIFY(!enabled(DbNavigator::Next));
    emp->close();
    nav.setDataset(emp);
    // With emp closed, even Last and Refresh are disabled.
    QVERIFY(!enabled(DbNavigator::Last) && !enabled(DbNavigator::Refresh));
    // A paged dataset goes on past the rows read so far.
    emp->setPageSize(2);
    QVERIFY(emp->open());
    QVERIFY(nav.click(DbNavigator::Next));
    QCOMPARE(emp->recordCount(), 2);
    // Two rows are read and more may come, so Next and Last stay enabled at the last row read; the
    // next click fetches the third.
    QVERIFY(enabled(DbNavigator::Next) && enabled(DbNavigator::Last));
    QVERIFY(nav.click(DbNavigator::Next));
    QCOMPARE(emp->recNo(), 2);
    QCOMPARE(emp->recordCount(), 3);
    QVERIFY(!enabled(DbNavigator::Next) && !enabled(DbNavigator::Last));
}

// The grid's current row and the dataset's current record follow each other in both directions.
// Column widths survive a close and reopen. Ctrl+Delete asks first once deleting is enabled.
void tst_DbControls::gridAndDatasetMoveTogether()
{
    auto *grid = new tk::DbGrid(window);
    grid->setDataset(emp);
    grid->setColumns({"ename", "id"});
    grid->setFieldWidth("ename", 140);
    window->resize(400, 300);
    window->show();

    QCOMPARE(grid->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(grid->model()->columnCount(), 2);
    // The column is found by the field name in any case.
    QCOMPARE(grid->columnOfField("EName"), 0);
    QCOMPARE(grid->columnWidth(0), 140);
    QCOMPARE(grid->currentIndex().row(), 0);
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);

    emp->last();
    QCOMPARE(grid->currentIndex().row(), 2);
    // Selecting a cell in row 1, in either column, moves the dataset to row 1, id 20.
    grid->setCurrentIndex(grid->model()->index(1, 1));
    QCOMPARE(emp->recNo(), 1);
    QCOMPARE(emp->asInt("id"), 20);
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(emp->recNo(), 0);

    // Widths survive a reopen.
    emp->close();
    QVERIFY(emp->open());
    QCOMPARE(grid->columnWidth(0), 140);
    QCOMPARE(grid->currentIndex().row(), 0);

    // Ctrl+Delete asks before deleting when the grid allows it.
    grid->setDeleteEnabled(true);
    // The answer is no, so one question is logged and all three rows remain.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return false; });
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(tk::msg::log().size(), 1);
    QCOMPARE(emp->recordCount(), 3);
}

// A grid fitted to its first page widens a column for a longer value that a
// later page brings, rather than cut it short.
void tst_DbControls::fittedGridWidensForLaterPages()
{
    const QString longName = QStringLiteral("عبدالرحمن محمد إبراهيم العامري");
    QSqlQuery q(m_db);
    QVERIFY(q.exec(QStringLiteral("insert into emp (id, ename) values (40, '%1')").arg(longName)));
    emp->close();
    // With pages of 2, the long name on id 40 arrives in the second page, after the columns were
    // fitted to the first.
    emp->setPageSize(2);
    QVERIFY(emp->open());
    auto *grid = new tk::DbGrid(window);
    grid->setDataset(emp);
    grid->setColumns({"ename", "id"});
    grid->setFitColumns(true);
    window->resize(600, 300);
    window->show();
    const int before = grid->columnWidth(0);
    QVERIFY(emp->fetchAll());
    QCOMPARE(emp->recordCount(), 4);
    const QModelIndex cell = grid->model()->index(3, 0);
    QCOMPARE(cell.data().toString(), longName);
    QVERIFY(grid->columnWidth(0) > before);
    // The new width is at least the pixel width of the long name in the grid's font.
    QVERIFY(grid->columnWidth(0) >= grid->fontMetrics().horizontalAdvance(longName));
}

void tst_DbControls::gridColumnsHaveOwnTitlesAndWidths()
{
    // Bold Arabic type, where Qt's own minimum column width is the widest glyph.
    QFont bold;
    bold.setFamilies({"Noto Sans Arabic"});
    bold.setPixelSize(19);
    bold.setBold(true);
    window->setFont(bold);
    // A dataset heading titles the column in any grid that gives no title of its own.
    emp->setHeading("ename", "الاسم");
    auto *titled = new tk::DbGrid(window);
    titled->setDataset(emp);
    // Each entry gives the field, the title and the width.
    titled->setColumns({{"id", "م", 40}, {"ename", "اسم الموظف", 150}});
    auto *plain = new tk::DbGrid(window);
    plain->setDataset(emp);
    plain->setColumns({"ename", "id"});
    plain->move(0, 200);
    window->resize(500, 400);
    window->show();

    // One dataset, two sets of titles.
    QCOMPARE(titled->columnTitle(0), QString("م"));
    QCOMPARE(titled->columnTitle(1), QString("اسم الموظف"));
    QCOMPARE(plain->columnTitle(0), QString("الاسم"));
    // With no heading, the field name is the title; its case depends on the engine, hence toLower.
    QCOMPARE(plain->columnTitle(1).toLower(), QString("id"));
    QCOMPARE(titled->columnWidth(0), 40);
    QCOMPARE(titled->columnWidth(1), 150);

    // Widths, given or dragged, outlive every reset of the rows.
    titled->horizontalHeader()->resizeSection(1, 210);
    QVERIFY(emp->insert());
    emp->cancel();
    QVERIFY(emp->setWhere("id>?", {10}));
    emp->close();
    QVERIFY(emp->open());
    QCOMPARE(titled->model()->rowCount(), 2);
    QCOMPARE(titled->columnWidth(0), 40);
    QCOMPARE(titled->columnWidth(1), 210);
    QCOMPARE(titled->columnTitle(0), QString("م"));

    // New columns bring their own titles and widths.
    titled->setColumns(QList<tk::GridColumn>{{"ename", "", 120}, {"married", "متزوج"}});
    QCOMPARE(titled->columnTitle(0), QString("الاسم"));
    QCOMPARE(titled->columnTitle(1), QString("متزوج"));
    QCOMPARE(titled->columnWidth(0), 120);
    // Only two columns exist, so a third title is empty.
    QCOMPARE(titled->columnTitle(2), QString());
}

// Making the datasets read-only turns every control on them read-only: edit, checkbox, lookup,
// grid and navigator. Nothing is asked or reported, and making emp writable again re-enables
// typing and Insert.
void tst_DbControls::readOnlyDatasetControlsRefuseChanges()
{
    auto *name = new tk::DbEdit(emp, "ename", window);
    auto *married = new tk::DbCheckBox(emp, "married", "متزوج", window);
    auto *lookup = new tk::DbLookupCombo(window);
    lookup->bind(vac, "EmployeeID");
    lookup->setList(emp, "ID", {"EName"});
    auto *grid = new tk::DbGrid(window);
    grid->setDataset(emp);
    // The grid itself is made editable and deletable, so only the dataset's flag stops it.
    grid->setReadOnly(false);
    grid->setDeleteEnabled(true);
    DbNavigator nav(emp, DbNavigator::All);
    window->show();
    QVERIFY(!name->isReadOnly());

    emp->setReadOnly(true);
    vac->setReadOnly(true);
    QVERIFY(name->isReadOnly());
    name->setFocus();
    type(name, "x");
    QCOMPARE(name->text(), QString("أحمد"));
    married->click();
    QVERIFY(married->isChecked());
    static_cast<QComboBox *>(lookup)->showPopup();
    // The lookup's drop-down does not open.
    QVERIFY(!lookup->view()->isVisible());
    QVERIFY(!(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable));
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    for (DbNavigator::Button b : {DbNavigator::Insert, DbNavigator::Delete, DbNavigator::Edit})
        QVERIFY(!nav.button(b)->isEnabled());
    QVERIFY(nav.button(DbNavigator::Next)->isEnabled());
    // A Delete click is refused without asking, so the log stays empty.
    QVERIFY(!nav.click(DbNavigator::Delete));
    QVERIFY(tk::msg::log().isEmpty());    // nothing asked, nothing reported
    QCOMPARE(emp->state(), tk::Dataset::State::Browse);
    QCOMPARE(vac->state(), tk::Dataset::State::Browse);
    QCOMPARE(emp->recordCount(), 3);

    emp->setReadOnly(false);
    QVERIFY(!name->isReadOnly());
    QVERIFY(nav.button(DbNavigator::Insert)->isEnabled());
    type(name, "x");
    QCOMPARE(emp->state(), tk::Dataset::State::Edit);
}

// Loading a PNG stores its bytes in the photo field, and the engine returns the same 8 by 4
// picture. A file that is not a picture, or one that does not exist, fails without starting an
// edit. clearPicture stores a null.
void tst_DbControls::imageStoresPictureBytes()
{
    auto *image = new tk::DbImage(window);
    image->bind(emp, "photo");
    image->resize(50, 50);
    window->show();
    QVERIFY(image->image().isNull());

    QTemporaryDir dir;
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = dir.filePath("p.png");
    QVERIFY(picture.save(path));
    QVERIFY(image->loadFromFile(path));
    QCOMPARE(image->image().size(), QSize(8, 4));
    QVERIFY(emp->post());
    QVERIFY(QImage::fromData(stored("select photo from emp where id=10").toByteArray()).size() == QSize(8, 4));

    QFile junk(dir.filePath("junk.png"));
    QVERIFY(junk.open(QIODevice::WriteOnly) && junk.write("not a picture") > 0);
    junk.close();
    QVERIFY(!image->loadFromFile(junk.fileName()));
    QVERIFY(!image->loadFromFile(dir.filePath("missing.png")));
    // Both failed loads leave the dataset in Browse after the earlier post.
    QCOMPARE(emp->state(), tk::Dataset::State::Browse);

    QVERIFY(image->clearPicture());
    QVERIFY(image->image().isNull());
    QVERIFY(emp->post());
    QVERIFY(stored("select photo from emp where id=10").isNull());
}

QTEST_MAIN(tst_DbControls)
#include "tst_dbcontrols.moc"
