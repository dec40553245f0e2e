/*
 * Exercises the employee record window against a fixture database: browsing by search text, adding
 * and renumbering employees, an ordinary user's lack of rights, closing from edit mode, the
 * chooser dialog, the serving and away counts, the approved-leave and balance grids, and pasting a
 * picture. init builds a fresh database for every test with employees 25, 30 and 40 serving and 31
 * retired, plus leave, course and absence rows dated around a fixed today. It then creates the
 * main window logged in as admin, the employee window and the chooser, and wires the callbacks
 * between them. cleanup clears any dialog responder and destroys the objects in reverse order of
 * creation. The tests drive the window through its public commands and named child widgets, then
 * check its datasets, grid models, the message log and the database itself.
 */
#include "../data/DataModuleFixture.h"
#include "data/DateTexts.h"
#include "records/EmployeeChooser.h"
#include "records/EmployeeWindow.h"
#include "shell/MainWindow.h"
#include "toolkit/ActionList.h"
#include "toolkit/DbControls.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

namespace {

// Fixed date handed to tk::setToday, so "on leave today", "on a course today" and "absent" come
// out the same on every run; every fixture date below is an offset from it.
const QDate kToday(2024, 3, 10);

// Types text the way a keyboard does (QTest::keyClicks only sends Latin-1).
void typeText(QWidget *widget, const QString &text)
{
    // The whole string rides as the event's text with Key_unknown, so the focused edit inserts it
    // in one key press, including characters outside Latin-1 such as the Arabic names.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Expected text of the error logged when storing a new employee fails. It is three parts joined by
// "\n\r" in that order, so the comparison in duplicateNumberStaysInEdit passes only if the window
// builds its message with the same line breaks.
const QString kPostError = QStringLiteral("خطأ في إضافة الموظف، قد يكون السبب أن") + QStringLiteral("\n\r")
    + QStringLiteral(" رقم الموظف موجود سابقاً") + QStringLiteral("\n\r")
    + QStringLiteral("أو نقص في البيانات المدخلة");

} // namespace

// Test object run by QTEST_MAIN: each private slot is a test function, browseSearch_data feeds
// browseSearch its rows, and initTestCase_data supplies global rows, so every test runs once for
// each row that testdb::addEngineRows adds. The private helpers find the window's named widgets
// and datasets, and the four owned objects are rebuilt around every test by init and cleanup.
class tst_EmployeeWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void browseSearch_data();
    void browseSearch();
    void searchBoxClicks();
    void newEmployeeStored();
    void duplicateNumberStaysInEdit();
    void newNumberTakesTheRecordsAlong();
    void ordinaryUserCannotChange();
    void closingInEditMode();
    void editEmployeeOpensHimInEdit();
    void chooserReturnsChosenOrZero();
    void countsServingEmployeesOnce();
    void retiredEmployeeAndStateWord();
    void approvedLeaveOfTheShownEmployee();
    void approvedLeaveWithoutApproverListed();
    void balancesOfTheShownEmployee();
    void listsFittedOncePerShowing();
    void pastedPictureStored();
    void grabWindow();

private:
    EmployeeWindow &window() { return *m_window; }
    template <typename T>
    T *child(const QString &name)
    {
        return m_window->findChild<T *>(name);
    }
    void click(const QString &button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    // Shows the window in browse mode and then sets the search text; setting the text alone runs
    // the search, as browseSearch shows when the record count changes straight after setText.
    void browse(const QString &search)
    {
        window().browse();
        window().searchBox()->setText(search);
    }
    tk::DbEdit *idEdit() { return child<tk::DbEdit>(QStringLiteral("IDEdit1")); }
    // The window's own datasets: the employees it reads, his approved leave.
    tk::Dataset &emp() { return *m_window->findChild<tk::Dataset *>(QStringLiteral("Employee")); }
    tk::Dataset &approvedLeave() { return *m_window->findChild<tk::Dataset *>(QStringLiteral("ApprovedLeave")); }
    // Reads straight from the database rather than the window's dataset, so it reports what was
    // actually posted, not what is still pending in an edit.
    QString storedName(int id)
    {
        return m_db->scalar(QStringLiteral("select EName from employee where ID=?"), {id}).toString();
    }

    // Owned here so cleanup can destroy them in a set order; the window and chooser are built on
    // the fixture's form and the window's callbacks reach m_main and m_chooser through this.
    std::unique_ptr<DataModuleFixture> m_db;
    std::unique_ptr<MainWindow> m_main;
    std::unique_ptr<EmployeeWindow> m_window;
    std::unique_ptr<EmployeeChooser> m_chooser;
};

void tst_EmployeeWindow::initTestCase()
{
    // Set once for the whole run so dates are formatted the same way whatever the machine's
    // locale.
    setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    tk::setToday(kToday);
}

void tst_EmployeeWindow::init()
{
    // A new fixture per test keeps inserts, renumberings and stored pictures from one test out of
    // the next.
    m_db = std::make_unique<DataModuleFixture>();
    QVERIFY(m_db->open());
    // Serving 25, 30 and 40; 31 retired. 30 is on leave and on a course
    // today, 31 on leave, 40 absent.
    QVERIFY(m_db->exec(QStringLiteral("insert into range (RangeName, IsOfficer) values (?, 1)"),
                       {QStringLiteral("نقيب")}));
    // Employees and leave below use RangeID, GID and VKindID 1, relying on these being the first
    // rows inserted into their tables.
    QVERIFY(m_db->exec(QStringLiteral("insert into groups (GName) values (?)"), {QStringLiteral("الأولى")}));
    QVERIFY(m_db->exec(QStringLiteral("insert into vactype (VacName, HasBalance) values (?, 1)"),
                       {QStringLiteral("سنوية")}));
    // retire is the Retire flag and empCase the EmpCase column; 31 is the only retired employee
    // and the only one with EmpCase 0.
    const struct {
        int id;
        const char *name;
        int retire, empCase;
    } people[] = {{25, "أحمد علي", 0, 1}, {30, "سالم محمد", 0, 1}, {31, "خالد سعيد", 1, 0}, {40, "فهد ناصر", 0, 1}};
    for (const auto &p : people)
        QVERIFY(m_db->exec(QStringLiteral("insert into employee (ID, EName, RangeID, GID, Retire, EmpCase) "
                                          "values (?, ?, 1, 1, ?, ?)"),
                           {p.id, QString::fromUtf8(p.name), p.retire, p.empCase}));
    const QString leave = QStringLiteral(
        "insert into vacation (EmployeeID, ApprovalEmpID, IsApproval, VFrom, VTo, Days, VKindID) "
        "values (?, 25, 1, ?, ?, ?, 1)");
    // 30's leave runs from five days before today to five days after, 11 days counted inclusively;
    // 25 approves it, and those 11 days give the -11 balance checked in
    // balancesOfTheShownEmployee.
    QVERIFY(m_db->exec(leave, {30, kToday.addDays(-5), kToday.addDays(5), 11}));
    // 31's leave also covers today and is also approved by 25, so 25 is the approver of exactly
    // two leaves, which newNumberTakesTheRecordsAlong counts at the end.
    QVERIFY(m_db->exec(leave, {31, kToday.addDays(-1), kToday.addDays(1), 3}));
    // A course for 30 that overlaps his leave, so he is away twice today yet must be counted once.
    QVERIFY(m_db->exec(QStringLiteral("insert into dora (EmpID, IsApproval, FromDate, ToDate, Days) "
                                      "values (30, 1, ?, ?, 3)"),
                       {kToday.addDays(-1), kToday.addDays(1)}));
    // An absence for 40 with a start date and no end date; it keeps him out of both the away and
    // the present counts and sets his state word.
    QVERIFY(m_db->exec(QStringLiteral("insert into notin (EmpID, IsApproval, FromDate) values (40, 1, ?)"),
                       {kToday.addDays(-2)}));
    // The range and group lookup datasets are refreshed so they see the rows just inserted through
    // plain SQL.
    for (tk::Dataset *ds : {&m_db->form().RangeTB(), &m_db->form().GroupTB()})
        QVERIFY(ds->refresh());

    m_main = std::make_unique<MainWindow>(m_db->form());
    // Logged in as admin before the employee window exists; ordinaryUserCannotChange logs in again
    // as a plain user.
    m_main->LogIn(true, QStringLiteral("adm"));
    m_window = std::make_unique<EmployeeWindow>(m_db->form(), m_db->form().session());
    m_chooser = std::make_unique<EmployeeChooser>(m_db->form());
    // What the program hands over.
    m_window->setMainCommandsHold([this](bool held) { m_main->holdCommands(held); });
    // chooseAndEdit asks this callback for an employee number; chooserReturnsChosenOrZero shows
    // that 0 means none was chosen.
    m_window->setChooser([this] { return m_chooser->chooseEmployee(); });
    // Routes the main window's EditEmployee to the employee window, the path
    // ordinaryUserCannotChange and editEmployeeOpensHimInEdit use.
    m_main->setEmployeeEditor([this](int id) { m_window->editEmployee(id); });
    // Emptied so each test's log holds only the messages its own steps produce.
    tk::msg::clearLog();
}

void tst_EmployeeWindow::cleanup()
{
    // Cleared first so a responder a test installed cannot answer a dialog raised while tearing
    // down or in the next test.
    tk::msg::setDialogResponder({});
    m_chooser.reset();
    m_window.reset();
    m_main.reset();
    // The fixture goes last because the main window, the employee window and the chooser were all
    // built on its form.
    m_db.reset();
}

void tst_EmployeeWindow::browseSearch_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("shownId");
    // An empty search lists nobody and leaves the ID edit empty.
    QTest::newRow("empty") << QString() << 0 << QString();
    // "*" lists all four, the retired 31 included, and shows 25 first.
    QTest::newRow("all") << QStringLiteral("*") << 4 << QStringLiteral("25");
    QTest::newRow("number") << QStringLiteral("25") << 1 << QStringLiteral("25");
    // Arabic-Indic digits are read as the number 30.
    QTest::newRow("arabic-indic digits") << QStringLiteral("٣٠") << 1 << QStringLiteral("30");
    QTest::newRow("unknown number") << QStringLiteral("999") << 0 << QString();
    QTest::newRow("text") << QStringLiteral("abc") << 0 << QString();
    // A text that would match everyone if it were spliced into a filter finds nobody.
    QTest::newRow("filter text") << QStringLiteral("25 or ID>0") << 0 << QString();
    // A number too large for an integer finds nobody instead of failing.
    QTest::newRow("too large") << QStringLiteral("99999999999999999999") << 0 << QString();
}

void tst_EmployeeWindow::browseSearch()
{
    QFETCH(QString, search);
    QFETCH(int, rows);
    QFETCH(QString, shownId);

    window().browse();
    QVERIFY(window().isVisible());
    QCOMPARE(window().mode(), int(EmployeeWindow::BrowseMode));
    // Right after showing the box is empty and nobody is shown.
    QCOMPARE(window().searchBox()->text(), QString());
    // Showing the window starts with an empty box and an empty employee dataset, whatever was
    // searched before.
    QCOMPARE(emp().recordCount(), 0);

    window().searchBox()->setText(search);
    QCOMPARE(emp().recordCount(), rows);
    QCOMPARE(idEdit()->text(), shownId);
    // The edit button is enabled only while an employee is shown.
    QCOMPARE(child<QPushButton>(QStringLiteral("EditBtn"))->isEnabled(), !shownId.isEmpty());
    // With the full list, the second row is 30, so moving to the next record changes the ID edit
    // from 25 to 30.
    if (rows > 1) {
        auto *navigator = child<tk::DbNavigator>(QStringLiteral("DBNavigator1"));
        QVERIFY(navigator->click(tk::DbNavigator::Next));
        QCOMPARE(idEdit()->text(), QStringLiteral("30"));
    }
}

void tst_EmployeeWindow::searchBoxClicks()
{
    browse(QStringLiteral("25"));
    QLineEdit *box = window().searchBox();
    QTest::mouseClick(box, Qt::LeftButton);
    // QTRY_COMPARE because the selection may be applied only after the click event has been
    // processed.
    QTRY_COMPARE(box->selectedText(), QStringLiteral("25"));
    // A double click replaces the search with "*", which lists all four employees.
    QTest::mouseDClick(box, Qt::LeftButton);
    QCOMPARE(box->text(), QStringLiteral("*"));
    QCOMPARE(emp().recordCount(), 4);
}

void tst_EmployeeWindow::newEmployeeStored()
{
    const QString name = QStringLiteral("ناصر عبدالله");
    window().newEmployee();
    QVERIFY(window().isVisible());
    QCOMPARE(window().mode(), int(EmployeeWindow::EditMode));
    QCOMPARE(emp().state(), tk::Dataset::State::Insert);
    // The search box is hidden while a new employee is being entered.
    QVERIFY(!window().searchBox()->isVisibleTo(&window()));

    auto *d1 = child<tk::DbEdit>(QStringLiteral("d1"));
    // Focus checks need an active window; without waiting, setFocus and the focusWidget comparison
    // below could fail on a slow platform.
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    idEdit()->setFocus();
    // keyClicks is enough for digits; the Arabic name goes through typeText.
    QTest::keyClicks(idEdit(), QStringLiteral("77"));
    // Enter moves on to the name.
    QTest::keyClick(idEdit(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), d1);
    typeText(d1, name);
    click(QStringLiteral("StoreBtn"));

    QCOMPARE(storedName(77), name);
    // A successful store logs no message at all.
    QVERIFY(tk::msg::log().isEmpty());
    // "تخزين" stays in edit mode on the stored employee.
    QCOMPARE(emp().state(), tk::Dataset::State::Browse);
    QCOMPARE(window().mode(), int(EmployeeWindow::EditMode));
    // After storing, the dataset is back in browse while the window remains in edit mode on the
    // same employee.
    QVERIFY(child<QWidget>(QStringLiteral("DownPanel"))->isVisibleTo(&window()));
    QCOMPARE(idEdit()->text(), QStringLiteral("77"));
}

// Correcting a military number in the window: his leave and courses, and
// the leave he approved, follow the new number.
void tst_EmployeeWindow::newNumberTakesTheRecordsAlong()
{
    // 30 is the employee with both a leave and a course, so both tables must follow the new number
    // 130.
    browse(QStringLiteral("30"));
    click(QStringLiteral("EditBtn"));
    QCOMPARE(emp().state(), tk::Dataset::State::Edit);
    idEdit()->selectAll();
    QTest::keyClicks(idEdit(), QStringLiteral("130"));
    click(QStringLiteral("StoreBtn"));
    QVERIFY(tk::msg::log().isEmpty());
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from vacation where EmployeeID=130")).toInt(), 1);
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from dora where EmpID=130")).toInt(), 1);
    // The old number is gone rather than copied, so the employee row was renumbered, not
    // duplicated.
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from employee where ID=30")).toInt(), 0);

    // A second edit on the renumbered employee, 130, now targets a number that is already taken.
    emp().edit();
    idEdit()->selectAll();
    QTest::keyClicks(idEdit(), QStringLiteral("125"));
    idEdit()->selectAll();
    // Whatever was typed before, the value stored is 25, which is employee 25's own number.
    QTest::keyClicks(idEdit(), QStringLiteral("25"));
    click(QStringLiteral("StoreBtn"));
    QCOMPARE(tk::msg::lastText(), QStringLiteral("لا يمكن تغيير الرقم العسكري إلى 25، فهو رقم موظف آخر"));
    // The refused change keeps the row in edit for correcting.
    QCOMPARE(emp().state(), tk::Dataset::State::Edit);
    // Both leaves 25 approved, 30's (now 130) and 31's, still name 25 as approver, so the refused
    // store moved nothing.
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from vacation where ApprovalEmpID=25")).toInt(), 2);
}

void tst_EmployeeWindow::duplicateNumberStaysInEdit()
{
    window().newEmployee();
    QTest::keyClicks(idEdit(), QStringLiteral("25"));
    typeText(child<tk::DbEdit>(QStringLiteral("d1")), QStringLiteral("مكرر"));

    // Both store buttons are tried on the same unsaved row; neither may close the window or drop
    // the row on failure.
    for (const QString &button : {QStringLiteral("StoreBtn"), QStringLiteral("StoreCloseBtn")}) {
        tk::msg::clearLog();
        click(button);
        // Exactly one error per attempt, which is why the log is cleared before each click.
        QCOMPARE(tk::msg::log().size(), 1);
        QCOMPARE(tk::msg::log().first().kind, tk::msg::Kind::Error);
        QCOMPARE(tk::msg::log().first().text, kPostError);
        // The row is kept for correcting, the window stays in edit mode.
        QCOMPARE(emp().state(), tk::Dataset::State::Insert);
        QVERIFY(window().isVisible());
        QCOMPARE(window().mode(), int(EmployeeWindow::EditMode));
    }
    // The existing employee 25 keeps his name, so the failed insert overwrote nothing.
    QCOMPARE(storedName(25), QStringLiteral("أحمد علي"));
}

void tst_EmployeeWindow::ordinaryUserCannotChange()
{
    // Logging in again as a plain user replaces the admin session init opened.
    m_main->LogIn(false, QStringLiteral("user"));
    browse(QStringLiteral("25"));
    QVERIFY(child<QLabel>(QStringLiteral("NoChangeLB"))->isVisibleTo(&window()));
    QVERIFY(!child<QPushButton>(QStringLiteral("EditBtn"))->isEnabled());

    // Neither the window's own edit command nor the new-employee command.
    window().editShown();
    QCOMPARE(window().mode(), int(EmployeeWindow::BrowseMode));
    QVERIFY(!emp().isEditing());
    window().newEmployee();
    QCOMPARE(tk::msg::lastText(), QStringLiteral("لا يمكنك التعديل!!!!!"));
    QVERIFY(!emp().isEditing());

    // Even in edit mode, opened by another path, keys change nothing...
    m_main->EditEmployee(25);
    QCOMPARE(window().mode(), int(EmployeeWindow::EditMode));
    auto *d1 = child<tk::DbEdit>(QStringLiteral("d1"));
    d1->setFocus();
    typeText(d1, QStringLiteral("تغيير"));
    // Typed text never reaches the dataset's field.
    QCOMPARE(emp().asString(QStringLiteral("EName")), QStringLiteral("أحمد علي"));

    // ...and a change that reaches the row is never stored.
    QVERIFY(emp().setValue(QStringLiteral("EName"), QStringLiteral("تغيير")));
    window().store();
    window().storeAndClose();
    QCOMPARE(storedName(25), QStringLiteral("أحمد علي"));
    QVERIFY(emp().setValue(QStringLiteral("EName"), QStringLiteral("تغيير")));
    // Even posting the dataset directly fails for this user, so the guard sits on the dataset as
    // well as on the window's commands.
    QVERIFY(!emp().post());
    QCOMPARE(storedName(25), QStringLiteral("أحمد علي"));
}

void tst_EmployeeWindow::closingInEditMode()
{
    tk::ActionList *mainList = m_main->ActionList1();

    // "تعديل" from browsing: closing goes back to browsing, unsaved change dropped.
    browse(QStringLiteral("25"));
    // Merely showing the window in browse mode suspends the main window's action list.
    QVERIFY(mainList->isSuspended());
    click(QStringLiteral("EditBtn"));
    QCOMPARE(window().mode(), int(EmployeeWindow::EditMode));
    QVERIFY(child<QWidget>(QStringLiteral("DownPanel"))->isVisibleTo(&window()));
    typeText(child<tk::DbEdit>(QStringLiteral("d1")), QStringLiteral(" تجربة"));
    QVERIFY(emp().isEditing());

    // The first close in edit mode is refused; it returns to browsing with the change dropped and
    // the main list still suspended.
    QVERIFY(!window().close());
    QVERIFY(window().isVisible());
    QCOMPARE(window().mode(), int(EmployeeWindow::BrowseMode));
    QVERIFY(window().searchBox()->isVisibleTo(&window()));
    QCOMPARE(idEdit()->text(), QStringLiteral("25"));
    QCOMPARE(storedName(25), QStringLiteral("أحمد علي"));
    QVERIFY(mainList->isSuspended());

    // A close from browse mode hides the window and releases the main list.
    window().close();
    QVERIFY(!window().isVisible());
    QVERIFY(!mainList->isSuspended());

    // The main window's edit command: closing hides the window.
    tk::msg::setDialogResponder([](QDialog *) { return int(QDialog::Accepted); });
    window().chooseAndEdit();
    QVERIFY(window().isVisible());
    QCOMPARE(window().mode(), int(EmployeeWindow::EditMode));
    QCOMPARE(emp().recordCount(), 1);
    // Discarding in this path hides the window instead of returning to browse, and ends the edit.
    click(QStringLiteral("DiscardBtn"));
    QVERIFY(!window().isVisible());
    QVERIFY(!emp().isEditing());
    QVERIFY(!mainList->isSuspended());
}

// The main window's edit hand-over: the window reads the one employee and
// puts him in edit; a number that names nobody opens no new row.
void tst_EmployeeWindow::editEmployeeOpensHimInEdit()
{
    m_main->EditEmployee(30);
    QVERIFY(window().isVisible());
    QCOMPARE(window().mode(), int(EmployeeWindow::EditMode));
    QCOMPARE(emp().recordCount(), 1);
    QCOMPARE(emp().asString(QStringLiteral("EName")), QStringLiteral("سالم محمد"));
    QCOMPARE(emp().state(), tk::Dataset::State::Edit);
    // Cancelled so the next call starts without a pending edit.
    emp().cancel();

    // 99 names nobody: the dataset is empty and stays in browse, and no row is added to the table.
    m_main->EditEmployee(99);
    QCOMPARE(emp().recordCount(), 0);
    QCOMPARE(emp().state(), tk::Dataset::State::Browse);
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from employee")).toInt(), 4);
}

void tst_EmployeeWindow::chooserReturnsChosenOrZero()
{
    // A rejected chooser returns 0.
    tk::msg::setDialogResponder([](QDialog *) { return int(QDialog::Rejected); });
    QCOMPARE(m_chooser->chooseEmployee(), 0);
    // The edit command then edits nobody and shows nothing.
    window().chooseAndEdit();
    QVERIFY(!window().isVisible());

    // Picks by name the way an operator would: switching to name search should show cp2 and hide
    // cp1, and otherwise the dialog is rejected so the comparison with 30 fails.
    tk::msg::setDialogResponder([](QDialog *dialog) {
        auto *chooser = static_cast<EmployeeChooser *>(dialog);
        chooser->findChild<QRadioButton *>(QStringLiteral("ByName"))->click();
        if (!chooser->findChild<QComboBox *>(QStringLiteral("cp2"))->isVisibleTo(chooser) || chooser->findChild<QComboBox *>(QStringLiteral("cp1"))->isVisibleTo(chooser))
            return int(QDialog::Rejected);
        const int row = chooser->findChild<QComboBox *>(QStringLiteral("cp2"))->findText(QStringLiteral("سالم محمد"));
        // The activated signal is emitted with the row found by the name, as a user's pick in the
        // combo box would emit it.
        emit chooser->findChild<QComboBox *>(QStringLiteral("cp2"))->activated(row);
        return int(QDialog::Accepted);
    });
    QCOMPARE(m_chooser->chooseEmployee(), 30);
}

void tst_EmployeeWindow::countsServingEmployeesOnce()
{
    // The counts are filled when the window is shown, even with an empty search.
    browse(QString());
    // Serving: 25, 30, 40. Away: 30 (leave and course, once); the retired
    // 31 is not counted; the absent 40 is not present either.
    QCOMPARE(child<QLabel>(QStringLiteral("OutLB"))->text(), QStringLiteral("المجـــازون: 1"));
    // Present is 1: of the three serving, 30 is away and 40 is absent, leaving only 25.
    QCOMPARE(child<QLabel>(QStringLiteral("InLB"))->text(), QStringLiteral("المتواجدون: 1"));
}

void tst_EmployeeWindow::retiredEmployeeAndStateWord()
{
    // 30 is both on leave and on a course today; the expected word is the one checked here.
    browse(QStringLiteral("30"));
    QCOMPARE(window().stateWord(), QStringLiteral("دورة"));
    QVERIFY(!child<QLabel>(QStringLiteral("IsRetireLb"))->isVisibleTo(&window()));
    QVERIFY(child<QPushButton>(QStringLiteral("NotInBtn"))->isVisibleTo(&window()));
    // The approved-leave grid holds 30's one approved leave.
    QCOMPARE(approvedLeave().recordCount(), 1);

    // 31 is retired and keeps state 0: the word stays the last one.
    window().searchBox()->setText(QStringLiteral("31"));
    QVERIFY(child<QLabel>(QStringLiteral("IsRetireLb"))->isVisibleTo(&window()));
    QVERIFY(!child<QGroupBox>(QStringLiteral("rg1"))->isVisibleTo(&window()));
    QVERIFY(!child<QPushButton>(QStringLiteral("NotInBtn"))->isVisibleTo(&window()));
    QCOMPARE(window().stateWord(), QStringLiteral("دورة"));
    // 31 has one approved leave of his own, so the grid shows one row here as well.
    QCOMPARE(approvedLeave().recordCount(), 1);

    window().searchBox()->setText(QStringLiteral("40"));
    // 40 is absent and has no approved leave, so the grid is empty.
    QCOMPARE(window().stateWord(), QStringLiteral("متغيب"));
    QCOMPARE(approvedLeave().recordCount(), 0);
}

// The grid reads the shown employee's approved leave only, newest first,
// under its usual headings, with columns fitted to what they show; a reopen
// (the leave window's, after a delete) reads the same employee again.
void tst_EmployeeWindow::approvedLeaveOfTheShownEmployee()
{
    const QString leave = QStringLiteral(
        "insert into vacation (EmployeeID, ApprovalEmpID, IsApproval, VFrom, VTo, Days, VKindID) "
        "values (25, 30, ?, ?, ?, ?, 1)");
    // Three leaves for 25 approved by 30, the middle one not approved (IsApproval 0), so only two
    // may appear.
    QVERIFY(m_db->exec(leave, {1, kToday.addDays(-40), kToday.addDays(-31), 10}));
    QVERIFY(m_db->exec(leave, {0, kToday.addDays(-20), kToday.addDays(-18), 3}));
    QVERIFY(m_db->exec(leave, {1, kToday.addDays(-10), kToday.addDays(-9), 2}));

    browse(QStringLiteral("25"));
    tk::Dataset &approved = approvedLeave();
    QCOMPARE(approved.recordCount(), 2);
    // Newest first: the 2-day leave starting ten days ago comes before the 10-day leave starting
    // forty days ago.
    QCOMPARE(approved.value(0, QStringLiteral("Days")).toInt(), 2);
    QCOMPARE(approved.value(1, QStringLiteral("Days")).toInt(), 10);
    for (int r = 0; r < 2; ++r) {
        QCOMPARE(approved.value(r, QStringLiteral("ID")).toInt(), 25);
        // The approver's name comes from employee 30's row.
        QCOMPARE(approved.value(r, QStringLiteral("EApName")).toString(), QStringLiteral("سالم محمد"));
    }

    auto *grid = child<tk::DbGrid>(QStringLiteral("VacGrd"));
    const QAbstractItemView *view = grid;
    QAbstractItemModel *model = grid->model();
    QCOMPARE(model->rowCount(), 2);
    const QStringList headings{QStringLiteral("نوع الإجازة"), QStringLiteral("الإجازة من"), QStringLiteral("إلى"),
                               QStringLiteral("عدد الأيام"), QStringLiteral("باشر")};
    QCOMPARE(model->columnCount(), int(headings.size()));
    for (int c = 0; c < int(headings.size()); ++c) {
        QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), headings.at(c));
        // The last column stretches to the grid's edge.
        if (c + 1 < int(headings.size()))
            QCOMPARE(grid->columnWidth(c),
                     qMax(view->sizeHintForColumn(c), grid->horizontalHeader()->sectionSizeHint(c)));
    }

    // Closing and reopening the dataset reads the same employee again, still two rows.
    approved.close();
    QVERIFY(approved.open());
    QCOMPARE(approved.recordCount(), 2);

    // Switching the search to 30 replaces the rows with his one leave; clearing the search empties
    // the grid.
    window().searchBox()->setText(QStringLiteral("30"));
    QCOMPARE(approved.recordCount(), 1);
    QCOMPARE(approved.asInt(QStringLiteral("ID")), 30);
    window().searchBox()->setText(QString());
    QCOMPARE(approved.recordCount(), 0);
}

// A leave approved with no approver, or one no longer on the register, is
// in the grid with an empty approver name, as in the balance that deducts it.
void tst_EmployeeWindow::approvedLeaveWithoutApproverListed()
{
    const QString leave = QStringLiteral(
        "insert into vacation (EmployeeID, ApprovalEmpID, IsApproval, VFrom, VTo, Days, VKindID) "
        "values (40, ?, 1, ?, ?, ?, 1)");
    // One leave with a null approver, one whose approver 999 is not an employee; both must still
    // be listed.
    QVERIFY(m_db->exec(leave, {QVariant(QMetaType(QMetaType::Int)), kToday.addDays(-30), kToday.addDays(-27), 4}));
    QVERIFY(m_db->exec(leave, {999, kToday.addDays(-20), kToday.addDays(-19), 2}));
    QVERIFY(m_db->exec(QStringLiteral("insert into balance (EmpID, VacKindID, Days) values (40, 1, 30)")));

    browse(QStringLiteral("40"));
    tk::Dataset &approved = approvedLeave();
    QCOMPARE(approved.recordCount(), 2);
    for (int r = 0; r < 2; ++r)
        QCOMPARE(approved.value(r, QStringLiteral("EApName")).toString(), QString());
    QAbstractItemModel *model = child<tk::DbGrid>(QStringLiteral("VacGrd"))->model();
    QCOMPARE(model->rowCount(), 2);
    // Column 3 is the days column; the 2-day leave is newer, so it comes first.
    QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("2"));
    QCOMPARE(model->index(1, 3).data().toString(), QStringLiteral("4"));

    QAbstractItemModel *balances = child<tk::DbGrid>(QStringLiteral("RasidGrd"))->model();
    QCOMPARE(balances->rowCount(), 1);
    // The balance is 30 less both leaves, 30 - 4 - 2 = 24, whatever their approver.
    QCOMPARE(balances->index(0, 1).data().toString(), QStringLiteral("24"));
}

// The balance list is the shown employee's; the opening-balance panel
// hides once it shows. While a new employee is entered the list stays as it
// was, whatever number is typed.
void tst_EmployeeWindow::balancesOfTheShownEmployee()
{
    QVERIFY(m_db->exec(QStringLiteral("insert into balance (EmpID, VacKindID, Days) values (25, 1, 30)")));
    // A balance for 77, a number no employee has yet, to show that typing 77 into a new row does
    // not switch the list to it.
    QVERIFY(m_db->exec(QStringLiteral("insert into balance (EmpID, VacKindID, Days) values (77, 1, 12)")));
    auto balances = [this] {
        QAbstractItemModel *model = child<tk::DbGrid>(QStringLiteral("RasidGrd"))->model();
        QStringList rows;
        for (int r = 0; r < model->rowCount(); ++r)
            rows << model->index(r, 0).data().toString() + QLatin1Char('=') + model->index(r, 1).data().toString();
        return rows;
    };
    browse(QStringLiteral("25"));
    QCOMPARE(balances(), QStringList{QStringLiteral("سنوية=30")});
    // 25 already has a balance, so the opening-balance panel is hidden.
    QVERIFY(child<QWidget>(QStringLiteral("FBPanel"))->isHidden());
    // 30 has no days added: the opening row the panel made for him (0 days)
    // less his approved leave.
    browse(QStringLiteral("30"));
    // 0 opening days less the 11 days of his approved leave gives -11.
    QCOMPARE(balances(), QStringList{QStringLiteral("سنوية=-11")});

    browse(QStringLiteral("25"));
    window().newEmployee();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    idEdit()->setFocus();
    QTest::keyClicks(idEdit(), QStringLiteral("77"));
    QTest::keyClick(idEdit(), Qt::Key_Return);
    QCOMPARE(emp().asInt(QStringLiteral("ID")), 77);
    // With 77 typed into the new row, the list still shows 25's balance of 30, not 77's 12.
    QCOMPARE(balances(), QStringList{QStringLiteral("سنوية=30")});
    // Cancelled so the unsaved new row is not posted by teardown.
    emp().cancel();
}

// The lists are fitted to the first rows a showing gives them, not again
// on every employee: a width the operator set holds while he moves on, and
// the next showing fits them afresh.
void tst_EmployeeWindow::listsFittedOncePerShowing()
{
    const QString leave = QStringLiteral(
        "insert into vacation (EmployeeID, ApprovalEmpID, IsApproval, VFrom, VTo, Days, VKindID) "
        "values (?, 30, 1, ?, ?, 3, 1)");
    // One approved leave each for 25 and 30, both approved by 30.
    QVERIFY(m_db->exec(leave, {25, kToday.addDays(-20), kToday.addDays(-18)}));
    QVERIFY(m_db->exec(leave, {30, kToday.addDays(-10), kToday.addDays(-8)}));
    auto *grid = child<tk::DbGrid>(QStringLiteral("VacGrd"));
    // The same fitting rule checked in approvedLeaveOfTheShownEmployee: the larger of content and
    // header size hints.
    auto fitted = [grid](int c) {
        return qMax(static_cast<const QAbstractItemView *>(grid)->sizeHintForColumn(c),
                    grid->horizontalHeader()->sectionSizeHint(c));
    };

    browse(QStringLiteral("25"));
    QCOMPARE(grid->model()->rowCount(), 1);
    QCOMPARE(grid->columnWidth(1), fitted(1));
    // Widened by 40 pixels as an operator would.
    grid->setColumnWidth(1, fitted(1) + 40);
    window().searchBox()->setText(QStringLiteral("30"));
    QCOMPARE(approvedLeave().asInt(QStringLiteral("ID")), 30);
    // Moving to another employee keeps the operator's width.
    QCOMPARE(grid->columnWidth(1), fitted(1) + 40);

    // Closing ends the showing; the next browse fits the columns afresh.
    window().close();
    browse(QStringLiteral("30"));
    QCOMPARE(grid->columnWidth(1), fitted(1));
}

void tst_EmployeeWindow::pastedPictureStored()
{
    QImage picture(20, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QGuiApplication::clipboard()->setImage(picture);
    // Skipped where the clipboard cannot return the image it was just given.
    if (QGuiApplication::clipboard()->image().isNull())
        QSKIP("no clipboard on this platform");

    browse(QStringLiteral("25"));
    click(QStringLiteral("EditBtn"));
    click(QStringLiteral("PasteBtn"));
    click(QStringLiteral("StoreBtn"));
    const QByteArray stored =
        m_db->scalar(QStringLiteral("select Picture from employee where ID=25")).toByteArray();
    // Only the size is compared; QImage::fromData decodes the stored bytes whatever image format
    // they were written in.
    QCOMPARE(QImage::fromData(stored).size(), picture.size());
}

// Set STAFFREC_GRAB_DIR to look at the window as the operator sees it.
void tst_EmployeeWindow::grabWindow()
{
    const QString dir = qEnvironmentVariable("STAFFREC_GRAB_DIR");
    if (dir.isEmpty())
        QSKIP("STAFFREC_GRAB_DIR not set");
    browse(QStringLiteral("30"));
    // A normal window of fixed size so the pictures look the same from run to run.
    window().showNormal();
    window().resize(1366, 768);
    // A short wait lets pending layout and paint events run before grabbing.
    QTest::qWait(50);
    QVERIFY(window().grab().save(QDir(dir).filePath(QStringLiteral("employee-browse.png"))));
    click(QStringLiteral("EditBtn"));
    QTest::qWait(50);
    QVERIFY(window().grab().save(QDir(dir).filePath(QStringLiteral("employee-edit.png"))));
    // The responder grabs the chooser dialog and then rejects it so chooseEmployee returns.
    tk::msg::setDialogResponder([dir](QDialog *dialog) {
        dialog->grab().save(QDir(dir).filePath(QStringLiteral("chooser.png")));
        return int(QDialog::Rejected);
    });
    m_chooser->chooseEmployee();
    // The file exists only if the responder actually ran.
    QVERIFY(QFile::exists(QDir(dir).filePath(QStringLiteral("chooser.png"))));
}

// QTEST_MAIN supplies main() and the application object; the moc include is needed because a
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_EmployeeWindow)
#include "tst_employeewindow.moc"
