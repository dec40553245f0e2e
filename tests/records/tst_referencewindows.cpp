/*
 * Drives ReferenceTableWindow through its own widgets as a user would, once for each engine row
 * that testdb::addEngineRows adds, and checks both the window and what reached the database. Each
 * test gets a fresh DataModuleFixture in init, and cleanup releases it, so every test starts from
 * the fixture's tables. Windows are built from a ReferenceTableDescription and the fixture's
 * form(). The helpers in the anonymous namespace find child widgets by object name: the close
 * button, the navigator, the grid, edits and lookup boxes. Results are read back through
 * m_db->scalar, the grid's DatasetModel and the counts and texts in tk::msg::log().
 */
#include "../data/DataModuleFixture.h"
#include "records/ReferenceTables.h"
#include "toolkit/DatasetModel.h"
#include "toolkit/DbControls.h"
#include "toolkit/Failures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {

// Types text the way a keyboard does (QTest::keyClicks only sends Latin-1).
void typeText(QWidget *widget, const QString &text)
{
    // Key_unknown with the text carried in the event lets any Unicode string, such as the Arabic
    // names used here, reach the widget as one key press; the matching release completes the
    // keystroke.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

void clickClose(ReferenceTableWindow &window)
{
    // Clicking the button, rather than calling close(), runs the window's own handler, which these
    // tests expect to post an edited row first and to stay open when the post is refused.
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("CloseBtn")), Qt::LeftButton);
}

tk::Dataset &table(ReferenceTableWindow &window)
{
    // Taking the dataset from the navigator means the tests inspect the same dataset the window
    // edits, not a second query of the table.
    return *window.findChild<tk::DbNavigator *>(QStringLiteral("DBNavigator"))->dataset();
}

QString columnTitle(ReferenceTableWindow &window, int column)
{
    return window.findChild<tk::DbGrid *>(QStringLiteral("DBGrid1"))->columnTitle(column);
}

bool insertRow(ReferenceTableWindow &window)
{
    // The result is whether the navigator's insert went through; insertTwiceStoresNoUnnamedRow
    // expects false when the pending row cannot be posted.
    return window.findChild<tk::DbNavigator *>(QStringLiteral("DBNavigator"))->click(tk::DbNavigator::Insert);
}

// The text the window's grid shows in a row under a field.
QString gridText(ReferenceTableWindow &window, int row, const QString &field)
{
    // columnOf maps the field name to the model column, so the checks do not depend on the grid's
    // column order.
    tk::DatasetModel *model = window.findChild<tk::DbGrid *>(QStringLiteral("DBGrid1"))->datasetModel();
    // data() with its default display role returns the text the grid shows, so flag columns
    // compare as their display texts, not as stored numbers.
    return model->data(model->index(row, model->columnOf(field))).toString();
}

// Picks an item of a lookup box as the user does: open the list, choose.
bool choose(ReferenceTableWindow &window, const QString &lookupName, const QString &item)
{
    QComboBox *lookup = window.findChild<tk::DbLookupCombo *>(lookupName);
    // Opening and closing the popup follows the user's path; findText gives -1 when the item is
    // not listed, and then nothing is chosen and false is returned.
    lookup->showPopup();
    const int row = lookup->findText(item);
    lookup->hidePopup();
    if (row < 0)
        return false;
    // activated is emitted rather than only setting the index, because QComboBox::setCurrentIndex
    // never raises activated, the signal a user's pick sends.
    emit lookup->activated(row);
    return true;
}

bool showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    // False when the window does not become active in time; the tests that press keys on the focus
    // widget verify this first.
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

class tst_ReferenceWindows : public QObject {
    Q_OBJECT

private slots:
    // Every test runs once for each engine row added here.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void closeStoresInsertedRowAndClosesInBrowse();
    void newRowTakesTheFocus();
    void failedPostKeepsWindowOpenInInsert();
    void insertTwiceStoresNoUnnamedRow();
    void sectionLookupStoresDepartmentNumber();
    void rankFlagsShowDisplayPairs();
    void enterWalksLeaveTypeControls();
    void escClosesEveryTable_data();
    void escClosesEveryTable();
    void onlyAdministratorsStoreRows_data();
    void onlyAdministratorsStoreRows();

private:
    QVariant insertReference(const QString &table, const QString &key, const QString &nameColumn,
                             const QString &name);
    // Owned per test: created in init and destroyed in cleanup.
    std::unique_ptr<DataModuleFixture> m_db;
};

void tst_ReferenceWindows::init()
{
    m_db = std::make_unique<DataModuleFixture>();
    // Each test fails here before touching a window if the fixture cannot open its database.
    QVERIFY(m_db->open());
}

void tst_ReferenceWindows::cleanup() { m_db.reset(); }

// Adds a fixture row by its name; returns its number.
QVariant tst_ReferenceWindows::insertReference(const QString &table, const QString &key, const QString &nameColumn,
                                               const QString &name)
{
    // Table and column names are pasted into the SQL and only the name is bound; a failed insert
    // returns an invalid QVariant. The key is read back by name, so the name should be unique in
    // the table for the number to be the new row's.
    if (!m_db->exec(QStringLiteral("insert into %1 (%2) values (?)").arg(table, nameColumn), {name}))
        return {};
    return m_db->scalar(QStringLiteral("select %1 from %2 where %3 = ?").arg(key, table, nameColumn), {name});
}

void tst_ReferenceWindows::closeStoresInsertedRowAndClosesInBrowse()
{
    const QString name = QStringLiteral("إدارة المرور");
    // Only the Arabic name is typed; the key comes from the database.
    ReferenceTableWindow window(departmentTable(), m_db->form());
    window.show();
    QVERIFY(insertRow(window));
    typeText(window.findChild<tk::DbEdit *>(QStringLiteral("DepName")), name);
    clickClose(window);

    // A clean close after an insert means the row was posted: the window is hidden and no message
    // was logged.
    QVERIFY(!window.isVisible());
    QVERIFY(tk::msg::log().isEmpty());
    const QVariant id = m_db->scalar(QStringLiteral("select DepartmentID from departmen where DepName = ?"), {name});
    QVERIFY(id.isValid());

    // Showing the window again reads the rows back, so the stored row is counted and its key
    // appears in the grid and in the DepartmentID text.
    window.show();
    QCOMPARE(table(window).recordCount(), 1);
    QCOMPARE(gridText(window, 0, QStringLiteral("DepName")), name);
    QCOMPARE(gridText(window, 0, QStringLiteral("DepartmentID")), id.toString());
    QCOMPARE(window.findChild<tk::DbText *>(QStringLiteral("DepartmentID"))->text(), id.toString());
    // Column 0 holds the key and column 1 the name, each with the caption the description gives.
    QCOMPARE(columnTitle(window, 0), QStringLiteral("م"));
    QCOMPARE(columnTitle(window, 1), QStringLiteral("اسم الإدارة"));

    // In browse there is nothing to post: it only closes.
    clickClose(window);
    QVERIFY(!window.isVisible());
    // The dataset stays in Browse after the second close; nothing new was inserted.
    QCOMPARE(table(window).state(), tk::Dataset::State::Browse);
    QVERIFY(tk::msg::log().isEmpty());
}

void tst_ReferenceWindows::newRowTakesTheFocus()
{
    // "+" from wherever the focus was: the name is typed at once.
    ReferenceTableWindow window(departmentTable(), m_db->form());
    QVERIFY(showActive(window));
    // The grid takes the focus first, so the check that follows proves insert moves it to the name
    // edit.
    window.findChild<tk::DbGrid *>(QStringLiteral("DBGrid1"))->setFocus();
    QVERIFY(insertRow(window));
    auto *name = window.findChild<tk::DbEdit *>(QStringLiteral("DepName"));
    QCOMPARE(window.focusWidget(), name);
    // Typing into whatever widget has the focus, not into name, proves the keystrokes land in the
    // name edit.
    typeText(QApplication::focusWidget(), QStringLiteral("الشؤون"));
    QCOMPARE(name->text(), QStringLiteral("الشؤون"));
    // Cancelling discards the pending row, so this test stores nothing.
    table(window).cancel();
}

void tst_ReferenceWindows::failedPostKeepsWindowOpenInInsert()
{
    // A section must exist so the branch's BSectionID lookup has an item to choose.
    const QVariant section = insertReference(QStringLiteral("section"), QStringLiteral("SectionID"),
                                             QStringLiteral("SectionName"), QStringLiteral("قسم الأفراد"));
    QVERIFY(section.isValid());

    ReferenceTableWindow window(branchTable(), m_db->form());
    window.show();
    QVERIFY(insertRow(window));
    auto *name = window.findChild<tk::DbEdit *>(QStringLiteral("BranchName"));
    typeText(name, QStringLiteral("فرع الشمال"));

    // No section chosen: the branch's section reference refuses the row.
    clickClose(window);
    // The refused post leaves the window visible, still in Insert, with the typed name kept and
    // one Error message logged.
    QVERIFY(window.isVisible());
    QCOMPARE(table(window).state(), tk::Dataset::State::Insert);
    QCOMPARE(name->text(), QStringLiteral("فرع الشمال"));
    QCOMPARE(tk::msg::log().size(), 1);
    QCOMPARE(tk::msg::log().first().kind, tk::msg::Kind::Error);

    // Choosing the section and closing again posts the same pending row, with the section's number
    // stored in BSectionID.
    QVERIFY(choose(window, QStringLiteral("BSectionID"), QStringLiteral("قسم الأفراد")));
    clickClose(window);
    QVERIFY(!window.isVisible());
    QCOMPARE(m_db->scalar(QStringLiteral("select BSectionID from branch where BranchName = ?"),
                          {QStringLiteral("فرع الشمال")}).toInt(), section.toInt());
}

// "+" twice: the second would store the first row without its name; it is
// refused with the reason, the row stays to be named.
void tst_ReferenceWindows::insertTwiceStoresNoUnnamedRow()
{
    ReferenceTableWindow window(rankTable(), m_db->form());
    window.show();
    QVERIFY(insertRow(window));
    // The second insert would post the first row with no name, so it is refused and returns false.
    QVERIFY(!insertRow(window));
    QCOMPARE(tk::msg::log().size(), 1);
    QCOMPARE(tk::msg::log().first().text, QStringLiteral("يجب إدخال اسم الرتبة أو الوظيفة قبل التخزين"));
    QCOMPARE(table(window).state(), tk::Dataset::State::Insert);
    // A count of zero proves the refusal stored nothing.
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from range")).toInt(), 0);

    // "إغلاق" says the same and keeps the window open.
    clickClose(window);
    QVERIFY(window.isVisible());
    // Each refusal logs its own message, so two refusals give two entries.
    QCOMPARE(tk::msg::log().size(), 2);
    typeText(window.findChild<tk::DbEdit *>(QStringLiteral("RangeName")), QStringLiteral("نقيب"));
    // Once named, insert posts the row and opens another, which is cancelled; the table then holds
    // only the named row.
    QVERIFY(insertRow(window));
    table(window).cancel();
    QCOMPARE(m_db->scalar(QStringLiteral("select RangeName from range")).toString(), QStringLiteral("نقيب"));
}

void tst_ReferenceWindows::sectionLookupStoresDepartmentNumber()
{
    // Adds a department by name and returns its number, or an invalid QVariant when the insert
    // fails.
    const auto department = [this](const QString &name) {
        return insertReference(QStringLiteral("departmen"), QStringLiteral("DepartmentID"), QStringLiteral("DepName"),
                               name);
    };
    QVERIFY(department(QStringLiteral("الأولى")).isValid());
    const QVariant second = department(QStringLiteral("الثانية"));
    QVERIFY(second.isValid());

    ReferenceTableWindow window(sectionTable(), m_db->form());
    window.show();
    QVERIFY(insertRow(window));
    typeText(window.findChild<tk::DbEdit *>(QStringLiteral("SectionName")), QStringLiteral("قسم الإجازات"));
    // The lookup is chosen by the displayed name, yet the section stores the department's number,
    // checked through the query below.
    QVERIFY(choose(window, QStringLiteral("DepartmentID"), QStringLiteral("الثانية")));
    clickClose(window);

    QVERIFY(!window.isVisible());
    QCOMPARE(m_db->scalar(QStringLiteral("select DepartmentID from section where SectionName = ?"),
                          {QStringLiteral("قسم الإجازات")}).toInt(), second.toInt());
    // Column 1 is the section's department number column, titled as the description gives.
    QCOMPARE(columnTitle(window, 1), QStringLiteral("م الإدارة"));
    QCOMPARE(gridText(window, 0, QStringLiteral("DepartmentID")), second.toString());
    // The lookup shows the name that belongs to the stored number.
    QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("DepartmentID"))->currentText(),
             QStringLiteral("الثانية"));
}

void tst_ReferenceWindows::rankFlagsShowDisplayPairs()
{
    // The window reads its rows when shown, not when made: rows stored
    // after it was made show.
    ReferenceTableWindow window(rankTable(), m_db->form());
    window.show();
    // At first show the table is empty; closing and showing again after the inserts proves the
    // rows are read at show time.
    QCOMPARE(table(window).recordCount(), 0);
    window.close();
    const QString insert = QStringLiteral(
        "insert into range (RangeName, IsOfficer, RKindLocal, Madany) values (?, ?, ?, ?)");
    QVERIFY(m_db->exec(insert, {QStringLiteral("نقيب"), 1, 0, 0}));
    QVERIFY(m_db->exec(insert, {QStringLiteral("كاتب"), 0, 1, 1}));
    window.show();
    const struct {
        const char *officer, *kind, *civilian;
    } expected[] = {{"نعم", "عسكري", "-"}, {"لا", "محلي", "مدني"}};
    // The loop relies on the grid listing the two rows in insertion order.
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(gridText(window, row, QStringLiteral("IsOfficer")), QString::fromUtf8(expected[row].officer));
        QCOMPARE(gridText(window, row, QStringLiteral("RKindLocal")), QString::fromUtf8(expected[row].kind));
        QCOMPARE(gridText(window, row, QStringLiteral("Madany")), QString::fromUtf8(expected[row].civilian));
    }
    QCOMPARE(columnTitle(window, 3), QStringLiteral("نوع الرتبة"));
}

void tst_ReferenceWindows::enterWalksLeaveTypeControls()
{
    ReferenceTableWindow window(leaveTypeTable(), m_db->form());
    QVERIFY(showActive(window));
    // The leave type window starts with the focus on VacName.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("VacName"));
    // Each Return is sent to the widget focused at that moment, so the order of names is the focus
    // chain that Enter walks.
    for (const char *next : {"Why", "HasBalance", "EverySun1", "MinistOrder", "CardOrder"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
    }
    // Enter moved the focus and changed nothing.
    QCOMPARE(table(window).state(), tk::Dataset::State::Browse);
}

void tst_ReferenceWindows::escClosesEveryTable_data()
{
    QTest::addColumn<int>("which");
    // The count of 8 must match the length of the descriptions array in escClosesEveryTable, since
    // which indexes it.
    for (int which = 0; which < 8; ++which)
        QTest::addRow("%d", which) << which;
}

// Esc closes every reference table alike, from its first box and from its grid.
void tst_ReferenceWindows::escClosesEveryTable()
{
    QFETCH(int, which);
    // The order here fixes which table each data row tests.
    const ReferenceTableDescription descriptions[] = {departmentTable(), sectionTable(),  branchTable(),
                                                      officeTable(),     rankTable(),     groupTable(),
                                                      approverTitleTable(), leaveTypeTable()};
    // Each table is checked twice with a new window: once from the first focused box, once after
    // moving the focus to the grid.
    for (const bool fromGrid : {false, true}) {
        auto form = std::make_unique<ReferenceTableWindow>(descriptions[which], m_db->form());
        QVERIFY(showActive(*form));
        // The first QTableView child found is taken as the grid.
        if (fromGrid)
            form->findChild<QTableView *>()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // On failure the table's caption names which window stayed open.
        QVERIFY2(!form->isVisible(), qPrintable(descriptions[which].caption));
    }
}

void tst_ReferenceWindows::onlyAdministratorsStoreRows_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("nameField");
    // anyone is true only for leave types, which any signed-in user may store.
    QTest::addColumn<bool>("anyone");
    const struct {
        const char *row, *name;
        bool anyone;
    } tables[] = {{"departments", "DepName", false}, {"sections", "SectionName", false},
                  {"branches", "BranchName", false},  {"offices", "OfficeName", false},
                  {"ranks", "RangeName", false},       {"groups", "GName", false},
                  {"approver titles", "ManagerPos", false}, {"leave types", "VacName", true}};
    int i = 0;
    // i becomes the index into the describe array, so the order of tables must match it.
    for (const auto &t : tables)
        QTest::newRow(t.row) << i++ << QString::fromLatin1(t.name) << t.anyone;
}

// Whoever is signed in when the row is stored decides, not who opened the
// window; leave types are everyone's.
void tst_ReferenceWindows::onlyAdministratorsStoreRows()
{
    QFETCH(int, which);
    QFETCH(QString, nameField);
    QFETCH(bool, anyone);
    using Describe = ReferenceTableDescription (*)();
    // The description functions are called only after the fetch, so each data row builds just its
    // own window.
    const Describe describe[] = {departmentTable, sectionTable, branchTable,        officeTable,
                                 rankTable,       groupTable,   approverTitleTable, leaveTypeTable};
    const ReferenceTableDescription description = describe[which]();
    ReferenceTableWindow window(description, m_db->form());
    window.show();
    // Signing in after the window is shown makes the clerk, not whoever opened the window, the
    // user at post time.
    m_db->form().session().signIn({7, QStringLiteral("clerk"), QStringLiteral("clerk"), false, false});
    QVERIFY(insertRow(window));
    typeText(window.findChild<tk::DbEdit *>(nameField), QStringLiteral("صف"));
    clickClose(window);

    // description.table names the table, so the count covers whichever reference table this row
    // tests.
    const int rows = m_db->scalar(QStringLiteral("select count(*) from %1").arg(description.table)).toInt();
    if (anyone) {
        QVERIFY(!window.isVisible());
        QCOMPARE(rows, 1);
        QVERIFY(tk::msg::log().isEmpty());
    } else {
        QVERIFY(window.isVisible());
        QCOMPARE(rows, 0);
        QCOMPARE(tk::msg::log().size(), 1);
        // A refused store logs exactly the NotPermitted failure text, and the window stays open in
        // Insert.
        QCOMPARE(tk::msg::log().first().text, tk::failure::text(tk::failure::Kind::NotPermitted));
        // The refused row is cancelled so it stays unstored when the window goes away.
        table(window).cancel();
    }
}

// QTEST_MAIN creates the QApplication that the widgets need and runs every slot above.
QTEST_MAIN(tst_ReferenceWindows)
#include "tst_referencewindows.moc"
