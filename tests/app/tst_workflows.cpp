// The personnel office's day as its users run it: every window of the
// program on one catalog, driven by keys, menus, buttons and the controls
// themselves, with the boxes answered through the messages layer.

#include "ShellFixture.h"
#include "app/AbsenceLinks.h"
#include "toolkit/Failures.h"
#include "../records/RecordTestKit.h"

#include "data/DateTexts.h"
#include "toolkit/ActionList.h"
#include "toolkit/DatasetModel.h"
#include "toolkit/DbControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using recordtest::chooseIn;
using recordtest::offered;
using recordtest::typeText;
using recordtest::ownDataset;

namespace {

// One serving employee, 5, a sergeant (the catalog's only rank).
bool addSergeant(ShellFixture &fx)
{
    // The employee insert selects from range, so it adds one row per rank; with the single rank
    // inserted just before, that is exactly one. The && skips the second insert if the first fails
    // and returns false.
    return fx.exec(QStringLiteral("insert into range (RangeName, IsOfficer) values (?, 0)"), {QStringLiteral("رقيب")})
           && fx.exec(QStringLiteral("insert into employee (ID, EName, RangeID, Retire) select 5, ?, RangeID, 0 from range"),
                      {QStringLiteral("فهد ناصر")});
}

// Prefix of the main window's user label; the name after it is "adm" for the automatic
// administrator or the employee's name for a real account.
const QString kUser = QStringLiteral("المستخدم الحالي: ");
// Dates are typed in this day/month/year format, while the edits and grids read them back as
// year/month/day.
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

template <typename T = QWidget>
T *child(QWidget *window, const char *name)
{
    // Null when no child of that type and name exists.
    return window->findChild<T *>(QString::fromLatin1(name));
}

void click(QWidget *window, const char *button)
{
    // Fails the calling helper, naming the button, if it is missing or disabled, so a closed
    // button is reported instead of a silent click.
    auto *b = child<QPushButton>(window, button);
    QVERIFY2(b, button);
    QVERIFY2(b->isEnabled(), button);
    QTest::mouseClick(b, Qt::LeftButton);
}

// The rows of a grid as the operator reads them, one field per row.
QStringList gridColumn(tk::DbGrid *grid, const QString &field)
{
    tk::DatasetModel *model = grid->datasetModel();
    // An unknown field gives columnOf below 0, and the loop then yields an empty list instead of
    // reading column -1.
    const int column = model->columnOf(field);
    QStringList texts;
    for (int row = 0; column >= 0 && row < model->rowCount(); ++row)
        texts << model->data(model->index(row, column)).toString();
    return texts;
}

// The employees the employee window has read.
tk::Dataset &employeeRows()
{
    // Dereferenced without a null check, so the dataset must exist under this object name.
    return *employeeWindow->findChild<tk::Dataset *>(QStringLiteral("Employee"));
}

// The days of each balance row the employee window shows.
QStringList balanceDays()
{
    // Reads the balance grid through its model, one text per balance row.
    return gridColumn(child<tk::DbGrid>(employeeWindow, "RasidGrd"), QStringLiteral("days"));
}

// Replaces a date edit's text as typed, then Enter.
void retypeDate(QLineEdit *edit, const QString &text)
{
    // Ctrl+A selects the old text so the typed text replaces it instead of being appended; Return
    // then commits the edit.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Runs a menu item of the main window as a click on it does.
void menuItem(const char *name)
{
    // Fails if the action is missing or disabled, which is how the tests see that a menu item is
    // closed to the signed-in user.
    QAction *item = mainWindow->action(QString::fromLatin1(name));
    QVERIFY2(item && item->isEnabled(), name);
    item->trigger();
}

// A new row in a reference window, stored by "إغلاق".
struct RefRow {
    // Action name of the main window's menu item that opens the reference window.
    const char *menu;
    const char *nameField;
    QString name;
    // When set, lookupText is chosen in this combo after the name is typed, linking the row to one
    // added earlier.
    const char *lookupField = nullptr;
    QString lookupText = {};
    // When set, this check box is clicked once, turning on a flag such as IsOfficer or HasBalance
    // for the new row.
    const char *check = nullptr;
};

} // namespace

class tst_Workflows : public QObject {
    Q_OBJECT
private slots:
    // Every test runs once per global data row from testdb::addEngineRows.
    void initTestCase_data() { testdb::addEngineRows(); }
    // Pins the program's today to 4 March 2024 before each test, so the dates typed and checked
    // below do not depend on the clock.
    void init() { tk::setToday(QDate(2024, 3, 4)); }
    void cleanup()
    {
        // An invalid date clears the pin, and an empty responder drops any responder a test
        // installed, so neither leaks into the next test.
        tk::setToday(QDate());
        tk::msg::setDialogResponder({});
    }

    void firstStartToEverydayUse();
    void leaveFromRequestToReturn();
    void signOutBesideTheEmployeeWindow();
    void signOutClosesTheAbsenceWindows();
    void absenceFromTheLeaveWindowLeavesNoTrace();
    void absenceDialogGoesBackOnlyWhereThisOpeningCameFrom();
    void leaveRightsHoldOnEveryPath();
    void typedReturnOutlivesTheLeaveCommand();
    void mainWindowReturnsOpenOnTheCurrentRecord();
    void newLeaveFromTheEmployeeWindow();

private:
    // Start-up as the program body does it, with the date format pinned.
    static void startProgram(ShellFixture &fx);
    // The sergeant's (5) account "clerk" made, the program started and signed in with it.
    static bool startAsClerk(ShellFixture &fx);
    static void addReferenceRow(const RefRow &row);
    static void addEmployeeThroughF10(int id, const QString &name, const QString &rank);
    static void addAccount(int employee, const QString &userName, const QString &password, bool admin);
    // F9 and the employee's number in the search box; "إغلاق".
    static void openEmployee(int id);
    static void closeEmployee();
    // The state word the employee window shows and EmpCase, which its
    // showing recomputed for today.
    static void expectPresence(ShellFixture &fx, int id, int empCase);
    // Fills the leave dialog that F8 opened and stores it with F10.
    static void newLeave(int employee, const QString &days, const QString &from,
                         const QString &approver = QString());
};

void tst_Workflows::startProgram(ShellFixture &fx)
{
    // The format is set before start so that start-up already reads and shows dates with it.
    setShortDateFormat(kDateFormat);
    fx.start();
}

bool tst_Workflows::startAsClerk(ShellFixture &fx)
{
    // The account belongs to employee 5, so addSergeant must have run first. Nothing is started if
    // the account cannot be added.
    if (!fx.addUser(5, QStringLiteral("clerk"), QStringLiteral("c1"), false))
        return false;
    startProgram(fx);
    fx.signIn(QStringLiteral("clerk"), QStringLiteral("c1"));
    return true;
}

void tst_Workflows::addReferenceRow(const RefRow &r)
{
    // The log size is noted so that, after closing, storing the row can be required to have raised
    // no box.
    const int before = tk::msg::log().size();
    menuItem(r.menu);
    QWidget *window = nullptr;
    // The window is found as a visible top-level widget owning the row's name edit; if several
    // match, the last one listed wins.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->findChild<tk::DbEdit *>(QString::fromLatin1(r.nameField)))
            window = w;
    QVERIFY2(window && window->isVisible(), r.menu);
    // The navigator's Insert starts the new row before the name is typed.
    QVERIFY(child<tk::DbNavigator>(window, "DBNavigator")->click(tk::DbNavigator::Insert));
    typeText(child<tk::DbEdit>(window, r.nameField), r.name);
    if (r.lookupField)
        QVERIFY(chooseIn(child<tk::DbLookupCombo>(window, r.lookupField), r.lookupText));
    if (r.check)
        child<QCheckBox>(window, r.check)->click();
    // Closing stores the pending row, and the window must be hidden afterwards.
    click(window, "CloseBtn");
    QVERIFY2(!window->isVisible(), r.menu);
    QCOMPARE(tk::msg::log().size(), before);
}

void tst_Workflows::addEmployeeThroughF10(int id, const QString &name, const QString &rank)
{
    // F10 opens the employee window in edit mode with a new employee row in Insert.
    QTest::keyClick(mainWindow, Qt::Key_F10);
    QVERIFY(employeeWindow->isVisible());
    QCOMPARE(employeeWindow->mode(), int(EmployeeWindow::EditMode));
    QCOMPARE(employeeRows().state(), tk::Dataset::State::Insert);
    // The number is typed and committed with Return before the name, rank and branch are filled.
    QTest::keyClicks(child<tk::DbEdit>(employeeWindow, "IDEdit1"), QString::number(id));
    QTest::keyClick(child<tk::DbEdit>(employeeWindow, "IDEdit1"), Qt::Key_Return);
    typeText(child<tk::DbEdit>(employeeWindow, "d1"), name);
    QVERIFY(chooseIn(child<tk::DbLookupCombo>(employeeWindow, "d3"), rank));
    QVERIFY(chooseIn(child<tk::DbLookupCombo>(employeeWindow, "d11"), QStringLiteral("فرع الإجازات")));
    click(employeeWindow, "StoreBtn");                   // "تخزين": stays in edit mode
    // The store leaves the row in Browse while the window stays in edit mode, ready for further
    // fields such as the opening balance.
    QCOMPARE(employeeRows().state(), tk::Dataset::State::Browse);
    QCOMPARE(employeeWindow->mode(), int(EmployeeWindow::EditMode));
}

void tst_Workflows::addAccount(int employee, const QString &userName, const QString &password, bool admin)
{
    // Must start from the visible users window; the dialog takes its place and hands back to it on
    // store.
    QVERIFY(usersWindow->isVisible());
    click(usersWindow, "AddUserBtn");                      // "إضافة مستخدم"
    QVERIFY(userDialog->isVisible());
    QVERIFY(!usersWindow->isVisible());
    // The employee is chosen by number in this combo, not by name.
    QVERIFY(chooseIn(child<tk::DbLookupCombo>(userDialog, "DBLookupComboBox3"), QString::number(employee)));
    QTest::keyClicks(child<tk::DbEdit>(userDialog, "ed1"), userName);
    if (admin)
        child<tk::DbCheckBox>(userDialog, "IsAdmChk")->click();
    // The password is typed key by key into both boxes, so the dialog's match check sees equal
    // texts.
    QTest::keyClicks(child<QLineEdit>(userDialog, "ed2"), password);
    QTest::keyClicks(child<QLineEdit>(userDialog, "ed3"), password);
    click(userDialog, "StoreBtn");                    // "تخزين"
    QVERIFY(!userDialog->isVisible());
    QVERIFY(usersWindow->isVisible());
}

void tst_Workflows::openEmployee(int id)
{
    QTest::keyClick(mainWindow, Qt::Key_F9);
    QVERIFY(employeeWindow->isVisible());
    // Setting the search text alone moves the window to that employee, whose number the ID edit
    // must then show.
    employeeWindow->searchBox()->setText(QString::number(id));
    QCOMPARE(child<tk::DbEdit>(employeeWindow, "IDEdit1")->text(), QString::number(id));
}

void tst_Workflows::closeEmployee()
{
    // Must be enabled; hidden afterwards means the close went through.
    click(employeeWindow, "CloseBtn");
    QVERIFY(!employeeWindow->isVisible());
}

void tst_Workflows::expectPresence(ShellFixture &fx, int id, int empCase)
{
    // Index empCase-1 picks the expected word: case 1 is the first word and case 4 the last.
    // value() gives an empty string outside 1 to 4.
    static const QStringList words = {QStringLiteral("متواجد"), QStringLiteral("مجاز"), QStringLiteral("متغيب"),
                                      QStringLiteral("دورة")};
    openEmployee(id);
    QCOMPARE(employeeWindow->stateWord(), words.value(empCase - 1));
    // Both the word on screen and the stored EmpCase are checked, since showing the employee
    // recomputes EmpCase for today.
    QCOMPARE(fx.scalar(QStringLiteral("select EmpCase from employee where ID=?"), {id}).toInt(), empCase);
    closeEmployee();
}

void tst_Workflows::newLeave(int employee, const QString &days, const QString &from, const QString &approver)
{
    // F8 must already have opened the dialog on a new leave in Insert.
    QVERIFY(leaveDialog->isVisible());
    QCOMPARE(ownDataset(leaveDialog, "LeaveEntry").state(), tk::Dataset::State::Insert);
    // The leave type is always the balance type the tests create; the employee is chosen by
    // number.
    QVERIFY(chooseIn(recordtest::child<tk::DbLookupCombo>(leaveDialog, "VacTypeCombo"), QStringLiteral("سنوية")));
    QVERIFY(chooseIn(recordtest::child<tk::DbLookupCombo>(leaveDialog, "EmpIdCombo"), QString::number(employee)));
    // Return after the days and after the start date commits each edit before the next field is
    // filled.
    QTest::keyClicks(recordtest::child<tk::DbEdit>(leaveDialog, "DaysEd"), days);
    QTest::keyClick(recordtest::child<tk::DbEdit>(leaveDialog, "DaysEd"), Qt::Key_Return);
    QTest::keyClicks(recordtest::child<tk::DbEdit>(leaveDialog, "VFromEd"), from);
    QTest::keyClick(recordtest::child<tk::DbEdit>(leaveDialog, "VFromEd"), Qt::Key_Return);
    // The approver is optional; an empty name leaves the combo untouched.
    if (!approver.isEmpty())
        QVERIFY(chooseIn(recordtest::child<tk::DbLookupCombo>(leaveDialog, "AppNameCombo"), approver));
    // F10 pressed in the address edit stores the leave, and the dialog must then close.
    QTest::keyClick(recordtest::child<tk::DbEdit>(leaveDialog, "AddressEd"), Qt::Key_F10);     // "تخزين F10 "
    QVERIFY(!leaveDialog->isVisible());
}

// ---- first start, setting up, a restart, everyday use ---------------------------

void tst_Workflows::firstStartToEverydayUse()
{
    ShellFixture fx;
    startProgram(fx);

    // An empty catalog: the automatic administrator.
    QCOMPARE(mainWindow->UNameLb()->text(), kUser + QStringLiteral("adm"));
    QVERIFY(mainWindow->IsAdmin());
    QVERIFY(mainWindow->FirstTimePanel()->isVisible());
    QVERIFY(!mainWindow->UserInPanel()->isVisible());
    QVERIFY(fx.messages().isEmpty());

    // The reference rows, each through its own window of "إضافات" or "الإجازات".
    const RefRow rows[] = {
        {"DepM", "DepName", QStringLiteral("إدارة المرور")},
        {"SecM", "SectionName", QStringLiteral("قسم شؤون الموظفين"), "DepartmentID", QStringLiteral("إدارة المرور")},
        {"BranchM", "BranchName", QStringLiteral("فرع الإجازات"), "BSectionID", QStringLiteral("قسم شؤون الموظفين")},
        {"RangeM", "RangeName", QStringLiteral("نقيب"), nullptr, {}, "IsOfficer"},
        {"RangeM", "RangeName", QStringLiteral("رقيب")},
        {"VacTypeM", "VacName", QStringLiteral("سنوية"), nullptr, {}, "HasBalance"},
        {"MPosM", "ManagerPos", QStringLiteral("مدير المرور")},
    };
    // Order matters: the section is linked to the department added before it and the branch to
    // that section, through the lookup combos.
    for (const RefRow &r : rows)
        addReferenceRow(r);
    // Exactly one branch joins through its section to its department, proving both lookups were
    // stored.
    QCOMPARE(fx.scalar(QStringLiteral("select count(*) from branch B, section S, departmen D where "
                                      "B.BSectionID=S.SectionID and S.DepartmentID=D.DepartmentID")).toInt(), 1);
    QCOMPARE(fx.scalar(QStringLiteral("select IsOfficer from range where RangeName=?"), {QStringLiteral("نقيب")})
                 .toInt(), 1);
    // HasBalance was set by the click on the vacation type's check box.
    QCOMPARE(fx.scalar(QStringLiteral("select HasBalance from vactype")).toInt(), 1);

    // Two employees through F10; the first gets an opening balance.
    addEmployeeThroughF10(1001, QStringLiteral("خالد سالم"), QStringLiteral("نقيب"));
    // DBEdit8 holds the opening balance of the employee just stored; FirstBalance already has a
    // row for him with 0 days.
    auto *days = child<tk::DbEdit>(employeeWindow, "DBEdit8");
    QVERIFY(days);
    QCOMPARE(fx.scalar(QStringLiteral("select Days from FirstBalance where EmpID=1001")).toInt(), 0);
    // Ctrl+A selects the 0 so that typing 30 replaces it before StoreBtn writes it to
    // FirstBalance.
    QTest::keyClick(days, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(days, QStringLiteral("30"));
    click(employeeWindow, "StoreBtn");
    QCOMPARE(fx.scalar(QStringLiteral("select Days from FirstBalance where EmpID=1001")).toInt(), 30);
    // The balance grid lists the one balance type with its 30 days.
    QCOMPARE(gridColumn(child<tk::DbGrid>(employeeWindow, "RasidGrd"), QStringLiteral("VacName")),
             QStringList{QStringLiteral("سنوية")});
    QCOMPARE(balanceDays(), QStringList{QStringLiteral("30")});
    click(employeeWindow, "StoreCloseBtn");                   // "خروج وتخزين"
    QVERIFY(!employeeWindow->isVisible());
    // The second employee, a sergeant, gets no opening balance.
    addEmployeeThroughF10(1002, QStringLiteral("فهد ناصر"), QStringLiteral("رقيب"));
    click(employeeWindow, "StoreCloseBtn");
    // Only 1001 is joined to an officer rank and to a branch, so both the rank and the branch
    // choices reached the table.
    QCOMPARE(fx.scalar(QStringLiteral("select EName from employee E, range R, branch B where E.ID=1001 "
                                      "and E.RangeID=R.RangeID and E.BranchID=B.BranchID and R.IsOfficer=1"))
                 .toString(),
             QStringLiteral("خالد سالم"));
    QVERIFY(fx.messages().isEmpty());

    // The users window: an administrator and an ordinary user.
    menuItem("UsersM");
    // khaled is an administrator and fahd is ordinary; each goes through the dialog and back to
    // the list.
    addAccount(1001, QStringLiteral("khaled"), QStringLiteral("k-2024"), true);
    addAccount(1002, QStringLiteral("fahd"), QStringLiteral("f-2024"), false);
    QStringList accounts = gridColumn(child<tk::DbGrid>(usersWindow, "DBGrid1"), QStringLiteral("UName"));
    // Sorted before comparing, so the grid's own order does not matter.
    accounts.sort();
    QCOMPARE(accounts, (QStringList{QStringLiteral("fahd"), QStringLiteral("khaled")}));
    usersWindow->close();
    QCOMPARE(fx.scalar(QStringLiteral("select IsAdm from users where UName='khaled'")).toInt(), 1);
    QVERIFY(fx.messages().isEmpty());

    // Closing with Yes saves the options and closes the catalog.
    QVERIFY(QFile::remove(fx.optionsPath()));
    // Closing raises the exit question once; answered so that the window closes, the catalog is
    // then disconnected.
    QVERIFY(mainWindow->close());
    QCOMPARE(fx.messages(), QStringList{QStringLiteral("هل أنت متأكد أنك تريد الخروج من البرنامج؟ـ")});
    QVERIFY(QFile::exists(fx.optionsPath()));
    QVERIFY(!dataModule->connected());

    // The next start finds an administrator: the sign-in panel.
    destroyWindows();
    // The windows are rebuilt as on a new run and started on the same catalog, which now holds an
    // administrator.
    createWindows();
    startProgram(fx);
    QVERIFY(mainWindow->UserInPanel()->isVisible());
    QVERIFY(!mainWindow->FirstTimePanel()->isVisible());
    QVERIFY(!mainWindow->IsAdmin());
    // Before sign-in the main window's shortcut list is suspended, so F9 opens nothing.
    QVERIFY(mainWindow->ActionList1()->isSuspended());
    QTest::keyClick(mainWindow, Qt::Key_F9);
    QVERIFY(!employeeWindow->isVisible());

    fx.signIn(QStringLiteral("khaled"), QStringLiteral("k-2024"));
    QVERIFY(fx.messages().isEmpty());
    QVERIFY(mainWindow->IsAdmin());
    // A real account's label shows the employee's name, not the user name.
    QCOMPARE(mainWindow->UNameLb()->text(), kUser + QStringLiteral("خالد سالم"));
    QVERIFY(mainWindow->UserOutPanel()->isVisible());

    // Browsing: nobody until searched, "*" lists all.
    QTest::keyClick(mainWindow, Qt::Key_F9);
    QVERIFY(employeeWindow->isVisible());
    QCOMPARE(employeeWindow->mode(), int(EmployeeWindow::BrowseMode));
    // Browsing starts with no rows until something is searched; "*" loads both employees.
    QCOMPARE(employeeRows().recordCount(), 0);
    QTest::keyClicks(employeeWindow->searchBox(), QStringLiteral("*"));
    QCOMPARE(employeeRows().recordCount(), 2);
    QVERIFY(child<tk::DbNavigator>(employeeWindow, "DBNavigator1")->click(tk::DbNavigator::First));
    QCOMPARE(child<tk::DbEdit>(employeeWindow, "IDEdit1")->text(), QStringLiteral("1001"));
    QCOMPARE(employeeWindow->stateWord(), QStringLiteral("متواجد"));
    QCOMPARE(child<QLabel>(employeeWindow, "UNameLb")->text(), mainWindow->UNameLb()->text());
    QCOMPARE(balanceDays(), QStringList{QStringLiteral("30")});
    // The no-change label stays hidden for an administrator. isVisibleTo checks it relative to the
    // employee window.
    QVERIFY(!child<QLabel>(employeeWindow, "NoChangeLB")->isVisibleTo(employeeWindow));

    // ...and edits.
    click(employeeWindow, "EditBtn");
    QCOMPARE(employeeWindow->mode(), int(EmployeeWindow::EditMode));
    // The edit button switches to edit mode, and the phone number is stored by StoreBtn.
    typeText(child<tk::DbEdit>(employeeWindow, "d14"), QStringLiteral("0551234567"));
    click(employeeWindow, "StoreBtn");
    QCOMPARE(fx.scalar(QStringLiteral("select Tel from employee where ID=1001")).toString(),
             QStringLiteral("0551234567"));
    QVERIFY(fx.messages().isEmpty());
    click(employeeWindow, "CloseBtn");                   // back to browsing
    QCOMPARE(employeeWindow->mode(), int(EmployeeWindow::BrowseMode));
    // The second close leaves the window from browse mode.
    click(employeeWindow, "CloseBtn");
    QVERIFY(!employeeWindow->isVisible());

    // An ordinary user browses and changes nothing, whatever way he tries.
    QTest::keyClick(mainWindow, Qt::Key_F1, Qt::ControlModifier);
    // Ctrl+F1 signed khaled out, so the sign-in panel is back.
    QVERIFY(mainWindow->UserInPanel()->isVisible());
    fx.signIn(QStringLiteral("fahd"), QStringLiteral("f-2024"));
    QVERIFY(!mainWindow->IsAdmin());
    QVERIFY(!mainWindow->action(QStringLiteral("UsersAction"))->isEnabled());
    mainWindow->UsersActionExecute();
    QVERIFY(!usersWindow->isVisible());
    // execute returns false for the edit action the ordinary user may not run.
    QVERIFY(!mainWindow->ActionList1()->execute(QStringLiteral("EditEmpAction")));
    int choosers = 0;
    // The responder counts every dialog shown through the messages layer. chooseAndEdit must not
    // open its chooser for an ordinary user, so the count stays 0.
    tk::msg::setDialogResponder([&choosers](QDialog *) {
        ++choosers;
        return int(QDialog::Accepted);
    });
    employeeWindow->chooseAndEdit();
    QCOMPARE(choosers, 0);

    openEmployee(1001);
    // For the ordinary user the no-change label shows and the edit button is disabled, though the
    // balance still reads 30.
    QVERIFY(child<QLabel>(employeeWindow, "NoChangeLB")->isVisibleTo(employeeWindow));
    QVERIFY(!child<QPushButton>(employeeWindow, "EditBtn")->isEnabled());
    QCOMPARE(balanceDays(), QStringList{QStringLiteral("30")});
    // editShown, EditEmployee, store and storeAndClose are called directly, bypassing the disabled
    // button. The phone typed in is never stored.
    employeeWindow->editShown();
    QCOMPARE(employeeWindow->mode(), int(EmployeeWindow::BrowseMode));
    mainWindow->EditEmployee(1001);
    typeText(child<tk::DbEdit>(employeeWindow, "d14"), QStringLiteral("999"));
    employeeWindow->store();
    employeeWindow->storeAndClose();
    QCOMPARE(fx.scalar(QStringLiteral("select Tel from employee where ID=1001")).toString(),
             QStringLiteral("0551234567"));
    // storeAndClose still closes the window even though nothing was stored.
    QVERIFY(!employeeWindow->isVisible());
}

// ---- a leave from request to return ---------------------------------------------

void tst_Workflows::leaveFromRequestToReturn()
{
    // Employee numbers for the leave taker, two officers, the approving administrator and the
    // clerk.
    enum { Emp = 500, Off1 = 601, Off2 = 602, Boss = 700, Clerk = 800 };
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(fx.exec(QStringLiteral("insert into range (RangeName, IsOfficer) values (?, 1), (?, 0)"),
                    {QStringLiteral("نقيب"), QStringLiteral("رقيب")}));
    QVERIFY(fx.exec(QStringLiteral("insert into vactype (VacName, HasBalance) values (?, 1)"),
                    {QStringLiteral("سنوية")}));
    QVERIFY(fx.exec(QStringLiteral("insert into mpos (ManagerPos) values (?)"), {QStringLiteral("مدير المرور")}));
    // The two ranks differ only by IsOfficer, so each RangeID is read back by that flag.
    const QVariant officer = fx.scalar(QStringLiteral("select RangeID from range where IsOfficer=1"));
    const QVariant sergeant = fx.scalar(QStringLiteral("select RangeID from range where IsOfficer=0"));
    const struct {
        int id;
        const char *name;
        QVariant rank;
        // Only Emp is seeded with NeedBadel set to 1.
        int needBadel;
    } people[] = {{Emp, "فهد ناصر", sergeant, 1},
                  {Off1, "سعد علي", officer, 0},
                  {Off2, "ماجد حمد", officer, 0},
                  {Boss, "خالد سالم", officer, 0},
                  {Clerk, "ناصر عبدالله", sergeant, 0}};
    for (const auto &p : people)
        QVERIFY(fx.exec(QStringLiteral("insert into employee (ID, EName, RangeID, NeedBadel, Retire) "
                                       "values (?, ?, ?, ?, 0)"),
                        {p.id, QString::fromUtf8(p.name), p.rank, p.needBadel}));
    // Emp starts with 30 days of the one balance type, so approving his 5-day leave leaves 25.
    QVERIFY(fx.exec(QStringLiteral("insert into FirstBalance (EmpID, VacTID, Days) select ?, VacTID, 30 from vactype"),
                    {int(Emp)}));
    QVERIFY(fx.addUser(Boss, QStringLiteral("boss"), QStringLiteral("b1"), true));
    QVERIFY(fx.addUser(Clerk, QStringLiteral("clerk"), QStringLiteral("c1"), false));
    startProgram(fx);
    // columns is spliced into the SQL text with arg, while VacID is bound as a parameter.
    auto leaveRow = [&fx](const QString &columns, const QVariant &vacId) {
        return fx.scalar(QStringLiteral("select %1 from vacation where VacID=?").arg(columns), {vacId});
    };
    tk::Dataset &leave = ownDataset(leaveWindow, "LeaveRows");

    // The clerk enters two leave requests: F8 straight from the main window,
    // then F8 in the leave window.
    fx.signIn(QStringLiteral("clerk"), QStringLiteral("c1"));
    // F8 in the main window opens the leave dialog directly, without showing the leave window
    // first.
    QTest::keyClick(mainWindow, Qt::Key_F8);
    QVERIFY(!leaveWindow->isVisible());
    // After the store the leave window appears with "*" in its search box and the new leave as its
    // current row.
    newLeave(Emp, QStringLiteral("5"), QStringLiteral("10/03/2024"), QStringLiteral("خالد سالم"));
    const QVariant first = fx.scalar(QStringLiteral("select max(VacID) from vacation"));
    QVERIFY(leaveWindow->isVisible());
    QCOMPARE(leaveWindow->Edit1()->text(), QStringLiteral("*"));
    QCOMPARE(leave.value(QStringLiteral("VacID")), first);
    QCOMPARE(leaveRow(QStringLiteral("ApprovalEmpID"), first).toInt(), int(Boss));
    // Five days from 2024/03/10 end on 2024/03/14, and the back date is shown on the same row.
    QCOMPARE(recordtest::child<tk::DbEdit>(leaveWindow, "VToEd")->text(), QStringLiteral("2024/03/14"));
    QCOMPARE(recordtest::child<tk::DbEdit>(leaveWindow, "BackDateEd")->text(), QStringLiteral("2024/03/17"));   // after the weekend
    QCOMPARE(recordtest::child<tk::DbLookupCombo>(leaveWindow, "EmpNameCombo")->currentText(), QStringLiteral("فهد ناصر"));
    // The substitutes panel shows for Emp's leave.
    QVERIFY(recordtest::child<QWidget>(leaveWindow, "SubstitutesPanel")->isVisible());

    // F8 in the leave window opens the dialog again; this 2-day leave from 12 March overlaps the
    // first.
    QTest::keyClick(leaveWindow, Qt::Key_F8);
    newLeave(Emp, QStringLiteral("2"), QStringLiteral("12/03/2024"));
    const QVariant second = fx.scalar(QStringLiteral("select max(VacID) from vacation"));
    QCOMPARE(leave.value(QStringLiteral("VacID")), second);
    // Both leaves stay unapproved after the clerk enters them.
    QCOMPARE(fx.scalar(QStringLiteral("select count(*) from vacation where EmployeeID=? and IsApproval=0"), {Emp})
                 .toInt(), 2);
    QVERIFY(fx.messages().isEmpty());

    // He approves nothing, by key or by handler.
    QVERIFY(!recordtest::child<QAction>(leaveWindow, "ApprovalAction")->isEnabled());
    // Neither the F5 key nor the handler called directly approves anything for the clerk.
    QTest::keyClick(leaveWindow, Qt::Key_F5);
    leaveWindow->approveOrWithdraw();
    QCOMPARE(leaveRow(QStringLiteral("IsApproval"), second).toInt(), 0);
    click(leaveWindow, "CloseButton");                        // "إغلاق"
    // Ctrl+F1 signs the clerk out before the administrator signs in.
    QTest::keyClick(mainWindow, Qt::Key_F1, Qt::ControlModifier);

    // The administrator approves the first; the second overlaps it.
    fx.signIn(QStringLiteral("boss"), QStringLiteral("b1"));
    // F2 opens the leave window empty until an employee number is typed.
    QTest::keyClick(mainWindow, Qt::Key_F2);
    QVERIFY(leaveWindow->isVisible());
    QCOMPARE(leave.recordCount(), 0);
    QTest::keyClicks(leaveWindow->Edit1(), QString::number(Emp));
    QCOMPARE(leave.recordCount(), 2);
    QCOMPARE(leave.value(QStringLiteral("VacID")), second);          // the newest
    // ViewBtnClick toggles to the grid view and back; the grid lists the newer leave first.
    leaveWindow->ViewBtnClick();                              // the grid view lists them too
    QCOMPARE(gridColumn(recordtest::child<tk::DbGrid>(leaveWindow, "LeaveGrid"), QStringLiteral("VacID")),
             (QStringList{second.toString(), first.toString()}));
    leaveWindow->ViewBtnClick();
    QVERIFY(leaveWindow->DBNavigator1()->click(tk::DbNavigator::First));
    QCOMPARE(leave.value(QStringLiteral("VacID")), first);
    // ReturnBtn stays disabled until the leave is approved.
    QVERIFY(!recordtest::child<QPushButton>(leaveWindow, "ReturnBtn")->isEnabled());
    QTest::keyClick(leaveWindow, Qt::Key_F5);
    QVERIFY(fx.messages().isEmpty());
    QCOMPARE(leaveRow(QStringLiteral("IsApproval"), first).toInt(), 1);
    // ApprovDate takes the pinned today, 4 March 2024.
    QCOMPARE(leaveRow(QStringLiteral("ApprovDate"), first).toDate(), QDate(2024, 3, 4));
    QVERIFY(recordtest::child<tk::DbCheckBox>(leaveWindow, "IsApprovalChk")->isChecked());
    QVERIFY(recordtest::child<QPushButton>(leaveWindow, "ReturnBtn")->isEnabled());

    // Last moves to the second leave, whose period overlaps the approved one, so F5 refuses it.
    QVERIFY(leaveWindow->DBNavigator1()->click(tk::DbNavigator::Last));
    QTest::keyClick(leaveWindow, Qt::Key_F5);
    // The refusal names the approved leave by its VacID, type and period.
    QCOMPARE(fx.messages(), QStringList{QStringLiteral("لا يمكن اعتماد الإجازة بسبب تعارضها مع \n\r")
                                        + QStringLiteral("الإجازة %1: سنوية من: 2024/03/10 إلى: 2024/03/14")
                                              .arg(first.toInt())});
    QCOMPARE(leaveRow(QStringLiteral("IsApproval"), second).toInt(), 0);
    QVERIFY(!recordtest::child<tk::DbCheckBox>(leaveWindow, "IsApprovalChk")->isChecked());

    // The employee window lists the approved leave and takes it off the balance.
    openEmployee(Emp);
    // Only the approved leave is listed, and 30 days less 5 leave 25.
    QCOMPARE(gridColumn(child<tk::DbGrid>(employeeWindow, "VacGrd"), QStringLiteral("VFrom")),
             QStringList{QStringLiteral("2024/03/10")});
    QCOMPARE(balanceDays(), QStringList{QStringLiteral("25")});
    closeEmployee();

    // Substitutes for the approved leave: a short one is reported at once,
    // the second completes the period.
    QVERIFY(leaveWindow->DBNavigator1()->click(tk::DbNavigator::First));
    // The panel shows on the approved first leave.
    QVERIFY(recordtest::child<QWidget>(leaveWindow, "SubstitutesPanel")->isVisible());
    QTest::mouseClick(recordtest::child<QPushButton>(leaveWindow, "AddSubstituteBtn"), Qt::LeftButton);
    QVERIFY(substituteDialog->isVisible());
    // The substitute choice offers the three officers, and neither sergeant (Emp nor the clerk).
    QCOMPARE(offered(recordtest::child<tk::DbLookupCombo>(substituteDialog, "IdCombo")),
             (QStringList{QString::number(Off1), QString::number(Off2), QString::number(Boss)}));
    QVERIFY(chooseIn(recordtest::child<tk::DbLookupCombo>(substituteDialog, "IdCombo"), QString::number(Off1)));
    // Off1 covers up to 12 March, 3 of the 5 leave days, so saving reports the shortfall at once.
    retypeDate(recordtest::child<tk::DbEdit>(substituteDialog, "ToDEd"), QStringLiteral("12/03/2024"));
    QTest::mouseClick(recordtest::child<QPushButton>(substituteDialog, "SaveBtn"), Qt::LeftButton);
    QVERIFY(!substituteDialog->isVisible());
    QCOMPARE(fx.messages(), QStringList{QStringLiteral("عدد أيام الإجازة:5 وعدد أيام البدلاء:3")});

    QTest::mouseClick(recordtest::child<QPushButton>(leaveWindow, "AddSubstituteBtn"), Qt::LeftButton);
    // The second substitute is chosen by name and starts on 13 March, completing the period
    // without a message.
    QVERIFY(chooseIn(recordtest::child<tk::DbLookupCombo>(substituteDialog, "NameCombo"), QStringLiteral("ماجد حمد")));
    retypeDate(recordtest::child<tk::DbEdit>(substituteDialog, "FromDEd"), QStringLiteral("13/03/2024"));
    QTest::mouseClick(recordtest::child<QPushButton>(substituteDialog, "SaveBtn"), Qt::LeftButton);
    QVERIFY(fx.messages().isEmpty());
    QCOMPARE(gridColumn(recordtest::child<tk::DbGrid>(leaveWindow, "SubstitutesGrid"), QStringLiteral("Ename")),
             (QStringList{QStringLiteral("سعد علي"), QStringLiteral("ماجد حمد")}));
    // The check finds the period covered, raises no box, and two substitute rows exist for the
    // first leave.
    QTest::mouseClick(recordtest::child<QPushButton>(leaveWindow, "CheckSubstitutesBtn"), Qt::LeftButton);
    QVERIFY(fx.messages().isEmpty());
    QCOMPARE(fx.scalar(QStringLiteral("select count(*) from badel where VacID=?"), {first}).toInt(), 2);

    // Present before the leave, away during it, absent once it is over
    // until the return is approved.
    expectPresence(fx, Emp, 1);
    tk::setToday(QDate(2024, 3, 12));
    expectPresence(fx, Emp, 2);
    tk::setToday(QDate(2024, 3, 15));
    expectPresence(fx, Emp, 3);

    // The return: recorded and stored, then approved with F5.
    QVERIFY(leaveWindow->isVisible());
    // The leave window is still on the first leave, so F3 opens the return window on it.
    QCOMPARE(leave.value(QStringLiteral("VacID")), first);
    QTest::keyClick(leaveWindow, Qt::Key_F3);
    QVERIFY(leaveReturnWindow->isVisible());
    QCOMPARE(leaveReturnWindow->windowTitle(), QStringLiteral("إضافة مباشرة"));
    // The return date defaults to the pinned today, 15 March.
    QCOMPARE(ownDataset(leaveReturnWindow, "LeaveReturnRows").asDate(QStringLiteral("BackOrderDate")), QDate(2024, 3, 15));
    QCOMPARE(leaveReturnWindow->EmpNameCombo()->currentText(), QStringLiteral("فهد ناصر"));
    // Emp himself is not offered as the approver of his own return.
    QVERIFY(!offered(leaveReturnWindow->AppIdCombo()).contains(QString::number(Emp)));
    QVERIFY(chooseIn(leaveReturnWindow->AppIdCombo(), QString::number(Boss)));
    QVERIFY(chooseIn(leaveReturnWindow->MPosCombo(), QStringLiteral("مدير المرور")));
    typeText(leaveReturnWindow->BackNoteEd(), QStringLiteral("باشر في موعده"));
    // Saving stores the note and the approver but leaves IsBack at 0, so Emp still counts as
    // absent.
    QTest::mouseClick(leaveReturnWindow->SaveBtn(), Qt::LeftButton);
    QCOMPARE(leaveRow(QStringLiteral("BackNote"), first).toString(), QStringLiteral("باشر في موعده"));
    QCOMPARE(leaveRow(QStringLiteral("BackApprovalEmpID"), first).toInt(), int(Boss));
    QCOMPARE(leaveRow(QStringLiteral("IsBack"), first).toInt(), 0);
    expectPresence(fx, Emp, 3);

    // F5 approves the return with today's date. Once the window closes, Emp is present again and
    // the leave window's check box agrees.
    QTest::keyClick(leaveReturnWindow, Qt::Key_F5);
    QCOMPARE(leaveRow(QStringLiteral("IsBack"), first).toInt(), 1);
    QCOMPARE(leaveRow(QStringLiteral("BackApprovDate"), first).toDate(), QDate(2024, 3, 15));
    QVERIFY(leaveReturnWindow->IsBackChk()->isChecked());
    QTest::keyClick(leaveReturnWindow, Qt::Key_Escape);
    QVERIFY(!leaveReturnWindow->isVisible());
    expectPresence(fx, Emp, 1);
    QVERIFY(recordtest::child<tk::DbCheckBox>(leaveWindow, "IsBackChk")->isChecked());
    QVERIFY(fx.messages().isEmpty());
}

// ---- signing out while the employee window holds the shortcuts -------------------

void tst_Workflows::signOutBesideTheEmployeeWindow()
{
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(fx.addEmployee(1, QStringLiteral("علي")));
    QVERIFY(fx.addUser(1, QStringLiteral("ali"), QStringLiteral("a1"), true));
    startProgram(fx);
    fx.signIn(QStringLiteral("ali"), QStringLiteral("a1"));

    // F2 in the employee window shows the leave window in its place, and the
    // main window's commands come back with it.
    openEmployee(1);
    // While the employee window is open the main window's shortcuts are suspended.
    QVERIFY(mainWindow->ActionList1()->isSuspended());
    // F2 in the employee window shows the leave window instead and resumes the main window's
    // shortcuts.
    QTest::keyClick(employeeWindow, Qt::Key_F2);
    QVERIFY(leaveWindow->isVisible());
    QVERIFY(!employeeWindow->isVisible());
    QVERIFY(!mainWindow->ActionList1()->isSuspended());
    click(leaveWindow, "CloseButton");                        // "إغلاق"

    // An administrator's window open at sign-out closes with the session.
    menuItem("DepM");
    // The department window is an administrator's window left open for the sign-out below.
    QVERIFY(departmentWindow->isVisible());

    // The options window stays open beside the employee window; storing the
    // database settings there signs the user out.
    menuItem("OptM");
    // The options window is opened first, then the employee window beside it, which suspends the
    // shortcuts again.
    openEmployee(1);
    QVERIFY(mainWindow->ActionList1()->isSuspended());
    click(optionsWindow, "UnlockBtn");                  // "Change Options"
    click(optionsWindow, "SaveBtn");                    // "Save Changes"
    // Saving the options signs the user out: the sign-in panel shows and the department window
    // closes.
    QVERIFY(mainWindow->UserInPanel()->isVisible());
    QVERIFY(!mainWindow->IsAdmin());
    QVERIFY(!departmentWindow->isVisible());
    closeEmployee();

    // After sign-out the shortcuts stay suspended, so F8 opens no leave dialog, and the leave
    // window's actions are suspended too.
    QVERIFY(mainWindow->ActionList1()->isSuspended());
    QTest::keyClick(mainWindow, Qt::Key_F8);
    QVERIFY(!leaveDialog->isVisible());
    QVERIFY(leaveWindow->Actions()->isSuspended());
}

// Nobody signed in changes an absence: its windows close with the session.
void tst_Workflows::signOutClosesTheAbsenceWindows()
{
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(addSergeant(fx));
    QVERIFY(startAsClerk(fx));
    // F5 in the main window opens the absence window; signing out must close it and keep the
    // absence dialog hidden.
    QTest::keyClick(mainWindow, Qt::Key_F5);
    QVERIFY(absenceWindow->isVisible());
    mainWindow->LogOut();
    QVERIFY(!absenceWindow->isVisible());
    QVERIFY(!absenceDialog->isVisible());
}

// ---- an absence started from the leave window -----------------------------------

void tst_Workflows::absenceFromTheLeaveWindowLeavesNoTrace()
{
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(addSergeant(fx));
    // An unapproved 3-day leave for employee 5 gives the leave window a row to show once he is
    // searched.
    QVERIFY(fx.exec(QStringLiteral("insert into vacation (EmployeeID, VFrom, VTo, Days) values (5, ?, ?, 3)"),
                    {QDate(2024, 3, 10), QDate(2024, 3, 12)}));
    QVERIFY(startAsClerk(fx));

    // The leave window opens with no leave shown: nothing to add an absence
    // to, nothing to print.
    QTest::keyClick(mainWindow, Qt::Key_F2);
    QVERIFY(leaveWindow->isVisible());
    // With no leave shown, the new-absence button and F6 between them raise the same "no leave
    // shown" box twice, and no dialog opens.
    QTest::mouseClick(recordtest::child<QPushButton>(leaveWindow, "NewAbsenceBtn"), Qt::LeftButton);
    QVERIFY(!absenceDialog->isVisible());
    QTest::keyClick(leaveWindow, Qt::Key_F6);
    QCOMPARE(fx.messages(), (QStringList{QStringLiteral("لا توجد إجازة معروضة"), QStringLiteral("لا توجد إجازة معروضة")}));

    // On the employee's leave, "إضافة تغيب" goes to the absence dialog and
    // back to the leave window.
    QTest::keyClicks(leaveWindow->Edit1(), QStringLiteral("5"));
    // On the employee's leave the button hides the leave window and shows the absence dialog in
    // its place.
    QTest::mouseClick(recordtest::child<QPushButton>(leaveWindow, "NewAbsenceBtn"), Qt::LeftButton);
    QVERIFY(absenceDialog->isVisible());
    QVERIFY(!leaveWindow->isVisible());
    // Space on the focused cancel button presses it, and the leave window comes back.
    QTest::keyClick(absenceDialog->cancelButton(), Qt::Key_Space);      // "تجاهل"
    QVERIFY(leaveWindow->isVisible());
    click(leaveWindow, "CloseButton");                                   // "إغلاق"

    // The absence window from the main window closes back to the main
    // window alone, where F6 is the courses.
    QTest::keyClick(mainWindow, Qt::Key_F5);
    QVERIFY(absenceWindow->isVisible());
    // Escape closes the absence window without bringing the leave window back.
    QTest::keyClick(absenceWindow, Qt::Key_Escape);
    QVERIFY(!absenceWindow->isVisible());
    QVERIFY(!leaveWindow->isVisible());
    // F6 on the main window opens the courses window, showing that the main window's shortcuts are
    // active again.
    QTest::keyClick(mainWindow, Qt::Key_F6);
    QVERIFY(courseWindow->isVisible());
    QVERIFY(fx.messages().isEmpty());
    // No absence row was written along the way.
    QCOMPARE(fx.scalar(QStringLiteral("select count(*) from notin")).toInt(), 0);
}

// The absence dialog goes back to the window that opened it this time: an
// earlier opening from the employee window leaves no trace on the absence
// window that the main window opens later.
void tst_Workflows::absenceDialogGoesBackOnlyWhereThisOpeningCameFrom()
{
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(addSergeant(fx));
    QVERIFY(startAsClerk(fx));

    // Employee 5 is the one addSergeant seeds.
    openEmployee(5);
    click(employeeWindow, "NotInBtn");                                  // "التغيب"
    QVERIFY(absenceDialog->isVisible());
    QVERIFY(!employeeWindow->isVisible());
    QTest::keyClick(absenceDialog->cancelButton(), Qt::Key_Space);    // "تجاهل"
    QVERIFY(employeeWindow->isVisible());
    closeEmployee();

    // The absence window opened from the main window must close back to the main window, not to
    // the employee window that the earlier dialog returned to.
    QTest::keyClick(mainWindow, Qt::Key_F5);
    QVERIFY(absenceWindow->isVisible());
    QTest::keyClick(absenceWindow, Qt::Key_Escape);
    QVERIFY(!absenceWindow->isVisible());
    QVERIFY(!employeeWindow->isVisible());
    QVERIFY(!absenceDialog->isVisible());
    QVERIFY(fx.messages().isEmpty());
    QCOMPARE(fx.scalar(QStringLiteral("select count(*) from notin")).toInt(), 0);
}

// The leave dialog open on a stored leave is the administrator's: it goes
// when he signs out; and the leave window's navigator deletes nothing for a
// clerk, however it is reached.
void tst_Workflows::leaveRightsHoldOnEveryPath()
{
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(fx.exec(QStringLiteral("insert into range (RangeName, IsOfficer) values (?, 0)"), {QStringLiteral("رقيب")}));
    QVERIFY(fx.exec(QStringLiteral("insert into vactype (VacName) values (?)"), {QStringLiteral("سنوية")}));
    QVERIFY(fx.exec(QStringLiteral("insert into employee (ID, EName, RangeID, Retire) "
                                   "select ?, ?, RangeID, 0 from range"),
                    {500, QStringLiteral("فهد ناصر")}));
    QVERIFY(fx.exec(QStringLiteral("insert into employee (ID, EName, RangeID, Retire) "
                                   "select ?, ?, RangeID, 0 from range"),
                    {700, QStringLiteral("خالد سالم")}));
    // One unapproved leave for 500 is the only vacation row, so a final count of 1 shows nothing
    // was deleted.
    QVERIFY(fx.exec(QStringLiteral("insert into vacation (EmployeeID, VKindID, Days, VFrom, VTo, IsApproval) "
                                   "select 500, VacTID, 3, ?, ?, 0 from vactype"),
                    {QDate(2024, 3, 10), QDate(2024, 3, 12)}));
    QVERIFY(fx.addUser(700, QStringLiteral("boss"), QStringLiteral("b1"), true));
    // The clerk's account belongs to employee 500, the employee on leave.
    QVERIFY(fx.addUser(500, QStringLiteral("clerk"), QStringLiteral("c1"), false));
    startProgram(fx);
    tk::Dataset &leave = ownDataset(leaveWindow, "LeaveRows");
    tk::Dataset &entry = ownDataset(leaveDialog, "LeaveEntry");

    fx.signIn(QStringLiteral("boss"), QStringLiteral("b1"));
    QTest::keyClick(mainWindow, Qt::Key_F2);
    QVERIFY(leaveWindow->isVisible());
    leaveWindow->Edit1()->setText(QStringLiteral("500"));
    // The search loads 500's leave, and locate makes it current for the edit command.
    QVERIFY(leave.locate(QStringLiteral("EmployeeID"), 500));
    // The edit action opens the leave dialog with its row in Edit.
    leaveWindow->editLeaveAction()->trigger();
    QVERIFY(leaveDialog->isVisible());
    QCOMPARE(entry.state(), tk::Dataset::State::Edit);
    // Signing out with the dialog open closes it and cancels the edit without raising a box.
    QTest::keyClick(mainWindow, Qt::Key_F1, Qt::ControlModifier);
    QVERIFY(!leaveDialog->isVisible());
    QVERIFY(!entry.isEditing());
    QVERIFY(fx.messages().isEmpty());

    fx.signIn(QStringLiteral("clerk"), QStringLiteral("c1"));
    QTest::keyClick(mainWindow, Qt::Key_F2);
    leaveWindow->Edit1()->setText(QStringLiteral("500"));
    QVERIFY(leave.locate(QStringLiteral("EmployeeID"), 500));
    auto *navigator = leaveWindow->findChild<tk::DbNavigator *>(QStringLiteral("DBNavigator1"));
    QVERIFY(navigator);
    // The navigator's Delete is refused for the clerk; only the presence of the NotPermitted text
    // is required.
    navigator->click(tk::DbNavigator::Delete);
    QVERIFY(fx.messages().contains(tk::failure::text(tk::failure::Kind::NotPermitted)));
    QCOMPARE(fx.scalar(QStringLiteral("select count(*) from vacation")).toInt(), 1);
}

// A return being typed in the return window is that window's own: the main
// window's F2, which reads the leave window's list again, neither moves it
// to another leave nor drops what was typed; closing the window stores it.
void tst_Workflows::typedReturnOutlivesTheLeaveCommand()
{
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(addSergeant(fx));
    // Two approved 3-day leaves in February for employee 5; newest is the later VacID, which the
    // leave window shows after the search.
    const QString addLeave = QStringLiteral(
        "insert into vacation (EmployeeID, VFrom, VTo, Days, IsApproval, ApprovDate) values (5, ?, ?, 3, 1, ?)");
    QVERIFY(fx.exec(addLeave, {QDate(2024, 2, 10), QDate(2024, 2, 12), QDate(2024, 2, 1)}));
    QVERIFY(fx.exec(addLeave, {QDate(2024, 2, 20), QDate(2024, 2, 22), QDate(2024, 2, 1)}));
    const QVariant newest = fx.scalar(QStringLiteral("select max(VacID) from vacation"));
    QVERIFY(startAsClerk(fx));

    QTest::keyClick(mainWindow, Qt::Key_F2);
    QTest::keyClicks(leaveWindow->Edit1(), QStringLiteral("5"));
    QCOMPARE(ownDataset(leaveWindow, "LeaveRows").value(QStringLiteral("VacID")), newest);
    // F3 in the leave window opens the return window on the newest leave.
    QTest::keyClick(leaveWindow, Qt::Key_F3);
    QVERIFY(leaveReturnWindow->isVisible());
    tk::Dataset &returned = ownDataset(leaveReturnWindow, "LeaveReturnRows");
    // The note is typed but not yet stored.
    typeText(leaveReturnWindow->BackNoteEd(), QStringLiteral("باشر متأخراً"));

    // F2 in the main window re-reads the leave window's list while the return window stays open.
    QTest::keyClick(mainWindow, Qt::Key_F2);
    QVERIFY(leaveWindow->isVisible());
    QVERIFY(leaveReturnWindow->isVisible());
    // The return row still points at the newest leave, is still being edited and still holds the
    // typed note.
    QCOMPARE(returned.value(QStringLiteral("VacID")), newest);
    QVERIFY(returned.isEditing());
    QCOMPARE(leaveReturnWindow->BackNoteEd()->text(), QStringLiteral("باشر متأخراً"));

    // Escape closes the return window and stores the note, as the select below shows.
    QTest::keyClick(leaveReturnWindow, Qt::Key_Escape);
    QVERIFY(!leaveReturnWindow->isVisible());
    QCOMPARE(fx.scalar(QStringLiteral("select BackNote from vacation where VacID=?"), {newest}).toString(),
             QStringLiteral("باشر متأخراً"));
    QVERIFY(fx.messages().isEmpty());
}

// The main window's F3 and F4 open the return windows on the leave or the
// absence that the leave or absence window stands on; when it stands on
// none, on every one from the first.
void tst_Workflows::mainWindowReturnsOpenOnTheCurrentRecord()
{
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(addSergeant(fx));
    // One leave and one absence for employee 5 on each of 10 and 20 February, each three days
    // long.
    for (const QDate &from : {QDate(2024, 2, 10), QDate(2024, 2, 20)}) {
        QVERIFY(fx.exec(QStringLiteral("insert into vacation (EmployeeID, VFrom, VTo, Days, IsApproval) "
                                       "values (5, ?, ?, 3, 1)"),
                        {from, from.addDays(2)}));
        QVERIFY(fx.exec(QStringLiteral("insert into notin (EmpID, FromDate, ToDate, Days) values (5, ?, ?, 3)"),
                        {from, from.addDays(2)}));
    }
    const QVariant firstLeave = fx.scalar(QStringLiteral("select min(VacID) from vacation"));
    const QVariant lastLeave = fx.scalar(QStringLiteral("select max(VacID) from vacation"));
    const QVariant firstAbsence = fx.scalar(QStringLiteral("select min(NotInID) from notin"));
    const QVariant lastAbsence = fx.scalar(QStringLiteral("select max(NotInID) from notin"));
    QVERIFY(startAsClerk(fx));
    tk::Dataset &leaveReturn = ownDataset(leaveReturnWindow, "LeaveReturnRows");
    tk::Dataset &absenceReturn = ownDataset(absenceReturnWindow, "AbsenceReturn");

    // Neither window shows anything yet.
    QTest::keyClick(mainWindow, Qt::Key_F3);
    // With nothing searched, the leave return window holds both leaves and starts on the first.
    QVERIFY(leaveReturnWindow->isVisible());
    QCOMPARE(leaveReturn.value(QStringLiteral("VacID")), firstLeave);
    QCOMPARE(leaveReturn.recordCount(), 2);
    QTest::keyClick(leaveReturnWindow, Qt::Key_Escape);
    // F4 likewise opens the absence return window on both absences, starting from the first.
    QTest::keyClick(mainWindow, Qt::Key_F4);
    QVERIFY(absenceReturnWindow->isVisible());
    QCOMPARE(absenceReturn.value(QStringLiteral("NotInID")), firstAbsence);
    QCOMPARE(absenceReturn.recordCount(), 2);
    QTest::keyClick(absenceReturnWindow, Qt::Key_Escape);

    // Each on the employee's latest record.
    QTest::keyClick(mainWindow, Qt::Key_F2);
    // Searching 5 in the leave window leaves it on his latest leave after closing.
    QTest::keyClicks(leaveWindow->Edit1(), QStringLiteral("5"));
    click(leaveWindow, "CloseButton");
    QTest::keyClick(mainWindow, Qt::Key_F5);
    // Ctrl+A in the absence search box lets the 5 replace any text there.
    QTest::keyClick(absenceWindow->Edit1(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(absenceWindow->Edit1(), QStringLiteral("5"));
    QTest::keyClick(absenceWindow, Qt::Key_Escape);
    QTest::keyClick(mainWindow, Qt::Key_F3);
    // Now F3 opens on that one leave alone: a single record, the later VacID.
    QCOMPARE(leaveReturn.value(QStringLiteral("VacID")), lastLeave);
    QCOMPARE(leaveReturn.recordCount(), 1);
    QTest::keyClick(leaveReturnWindow, Qt::Key_Escape);
    QTest::keyClick(mainWindow, Qt::Key_F4);
    // F4 likewise opens on the later absence alone.
    QCOMPARE(absenceReturn.value(QStringLiteral("NotInID")), lastAbsence);
    QCOMPARE(absenceReturn.recordCount(), 1);
    QTest::keyClick(absenceReturnWindow, Qt::Key_Escape);
    QVERIFY(fx.messages().isEmpty());
}

// "إضافة إجازة" in the employee window: the leave dialog on a new leave of
// that employee, in place of the employee window.
void tst_Workflows::newLeaveFromTheEmployeeWindow()
{
    ShellFixture fx;
    QVERIFY(fx.connect());
    QVERIFY(addSergeant(fx));
    QVERIFY(startAsClerk(fx));

    openEmployee(5);
    click(employeeWindow, "AddLeaveBtn");                              // "إضافة إجازة"
    QVERIFY(!employeeWindow->isVisible());
    QVERIFY(leaveDialog->isVisible());
    tk::Dataset &entry = ownDataset(leaveDialog, "LeaveEntry");
    // The new leave is in Insert with EmployeeID already set to 5, and the combo shows his name.
    QCOMPARE(entry.state(), tk::Dataset::State::Insert);
    QCOMPARE(entry.asInt(QStringLiteral("EmployeeID")), 5);
    QCOMPARE(recordtest::child<tk::DbLookupCombo>(leaveDialog, "EmpNameCombo")->currentText(),
             QStringLiteral("فهد ناصر"));
    // Escape drops the new leave. The leave window, not the employee window, shows afterwards, and
    // no vacation row was stored.
    QTest::keyClick(leaveDialog, Qt::Key_Escape);
    QVERIFY(!leaveDialog->isVisible());
    QVERIFY(leaveWindow->isVisible());
    QCOMPARE(fx.scalar(QStringLiteral("select count(*) from vacation")).toInt(), 0);
}

QTEST_MAIN(tst_Workflows)
#include "tst_workflows.moc"
