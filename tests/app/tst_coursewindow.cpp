/*
 * Drives the course window, its course dialog and its return window through their slots, actions,
 * key presses and widgets, against a database opened at a fixed day, then checks both the widgets
 * and the stored rows. init gives each test a fresh ProgramFixture, lookup rows, five employees
 * and newly created and linked windows, and cleanup destroys them, so no state carries from one
 * test to the next. Helpers insert courses and leaves straight into the tables and read columns
 * back with plain queries. Other helpers find widgets and datasets by object name, so the tests
 * depend on those names.
 */
#include "../records/RecordTestKit.h"
#include "app/CourseLinks.h"
#include "data/DateTexts.h"
#include "records/CourseDialog.h"
#include "records/CourseReturnWindow.h"
#include "shell/MainWindow.h"
#include "toolkit/DbControls.h"
#include "toolkit/WindowParts.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Ids of the two rank rows inserted in init. The first is stored with IsOfficer 1 and the second
// with 0.
enum { Officer = 1, Sergeant = 2 };
// Id of the single leave kind that init inserts and that every leave from addLeave uses.
enum { Annual = 1 };
// The trainee, two serving officers, another sergeant and a retired one.
enum { Emp = 100, Off1 = 201, Off2 = 202, Other = 150, Retired = 300 };
// Tuesday.
const QDate kToday(2010, 3, 2);
// Opening text of each conflict message. The approval tests append the clashing course or leave,
// with its number and dates, and compare the whole message.
const QString kConflict = QStringLiteral("لا يمكن اعتماد الدورة بسبب تعارضها مع \n\r");

} // namespace

// Each private slot is one test. QtTest runs them in declared order and calls init before each one
// and cleanup after it.
class tst_CourseWindow : public QObject {
    Q_OBJECT

private slots:
    // The rows added here are global data, so QtTest runs every test once for each row.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void newCourseStoredWithEarlierCourses();
    void periodFollowsFirstDayAndDays_data();
    void periodFollowsFirstDayAndDays();
    void searchBox_data();
    void searchBox();
    void firstShowingReadsItsFirstPage();

    void approvalConflicts_data();
    void approvalConflicts();
    void unapprovedNeverBlocksAndWithdrawalClears();
    void approvalChecksWhatItApproves();
    void presenceOnApprovedCourseToday();
    void ordinaryUserCannotApproveEditOrDelete();
    void adminEditsUnapprovedAndDeletes();

    void dialogLeftOpenWhileTheWindowApproves();

    void returnCycle();
    void commandsFollowTheCourse();

    void grabWindows();

private:
    // Inserts a row through the fixture. QVERIFY in a helper records the failure but only returns
    // from the helper, so the calling test carries on.
    void insertWithKey(const QString &table, const QStringList &columns, const QVariantList &values)
    {
        QVERIFY(recordtest::insertWithKey(*m_db, table, columns, values));
    }
    void addEmployee(int id, int rank, bool retired = false);
    // Inserts a course row whose dates all follow from `from` and `days`, and returns its DID. For
    // example, 10 March for 3 days gives ToDate 12 March, BackDate 13 March and OrderDate 28
    // February; if approved, AppDate is 5 March.
    int addCourse(int emp, const QString &name, const QDate &from, int days, bool approved, bool back = false);
    int addLeave(int emp, const QDate &from, int days, bool approved);
    // The flag picks admin or ordinary rights. Tests switch between them to check which actions
    // each kind of user gets.
    void signIn(bool admin) { m_db->main().LogIn(admin, QStringLiteral("tester")); }
    // Shows the course window and searches for `text`.
    void openWindow(const QString &text);
    // The column name is pasted into the query text, so callers pass only fixed column names. The
    // DID is bound as a parameter.
    QVariant column(int did, const QString &name);
    int count(const QString &table);
    // Texts a lookup combo currently offers, in the order it lists them.
    static QStringList offered(tk::DbLookupCombo *combo) { return recordtest::offered(combo); }
    void chooseIn(tk::DbLookupCombo *combo, const QString &text)
    {
        // QVERIFY2 puts the text that could not be chosen into the failure message.
        QVERIFY2(recordtest::chooseIn(combo, text), qPrintable(text));
    }
    static void type(QWidget *widget, const QString &text) { recordtest::typeText(widget, text); }
    // A widget or dataset of a window by its object name.
    template <class T = QWidget>
    static T *child(QObject *window, const char *name)
    {
        // The search is recursive over the whole child tree, so the first object with that name is
        // returned.
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        // A missing name aborts the whole run through qFatal and reports the name, instead of
        // letting a null pointer fail later.
        if (!found)
            qFatal("no %s", name);
        return found;
    }
    // The course dialog's fields, the course window's record view.
    template <class T = tk::DbEdit>
    static T *field(const char *name) { return child<T>(courseDialog, name); }
    // The record panel and the dialog both hold widgets named, for example, "CourseNameEdit".
    // Searching inside RecordPanel, or inside the dialog for field, picks the right one.
    template <class T = tk::DbEdit>
    static T *shown(const char *name) { return child<T>(child(courseWindow, "RecordPanel"), name); }
    // Window actions by object name, used to check enabled state and caption rather than to
    // trigger them.
    static QAction *action(const char *name) { return child<QAction>(courseWindow, name); }
    // The courses the course window lists, the dialog's course, the return
    // window's course.
    static tk::Dataset &course() { return *child<tk::Dataset>(courseWindow, "CourseList"); }
    // The dialog's dataset is separate from the window's list.
    // dialogLeftOpenWhileTheWindowApproves depends on that.
    static tk::Dataset &entered() { return *child<tk::Dataset>(courseDialog, "DialogCourse"); }
    static tk::Dataset &returned() { return *child<tk::Dataset>(courseReturnWindow, "ReturnCourse"); }

    // Recreated in init and reset in cleanup, so each test starts from a database holding only
    // what init inserts.
    std::unique_ptr<recordtest::ProgramFixture> m_db;
    // Filled by the newAbsence link set in init, one entry per absence started.
    QList<int> m_absences;      // employees the course window started an absence of
};

void tst_CourseWindow::init()
{
    // A new fixture for every test. It is opened at kToday, so every "today" default the windows
    // compute equals 2 March 2010.
    m_db = std::make_unique<recordtest::ProgramFixture>();
    QVERIFY(m_db->open(kToday));
    // Tests start as admin, and individual tests sign in as an ordinary user where rights matter.
    signIn(true);

    // Two ranks, one leave kind and one manager position. The combos, the conflict texts and the
    // return fields read them.
    insertWithKey("range", {"RangeID", "RangeName", "IsOfficer"}, {Officer, QStringLiteral("نقيب"), 1});
    insertWithKey("range", {"RangeID", "RangeName", "IsOfficer"}, {Sergeant, QStringLiteral("رقيب"), 0});
    insertWithKey("vactype", {"VacTID", "VacName"}, {Annual, QStringLiteral("اعتيادية")});
    insertWithKey("mpos", {"MPID", "ManagerPos"}, {1, QStringLiteral("مدير التدريب")});
    addEmployee(Emp, Sergeant);
    addEmployee(Other, Sergeant);
    addEmployee(Off1, Officer);
    addEmployee(Off2, Officer);
    // The retired sergeant gives the trainee combo someone to leave out, and gives
    // commandsFollowTheCourse a returned course with no absence button.
    addEmployee(Retired, Sergeant, true);
    // The manager-position table is refreshed so it sees the row inserted by SQL just above.
    QVERIFY(m_db->form().MPosTB().refresh());

    // The windows are built on the fixture's form and session, so they use the same database the
    // helpers write to.
    createCourseWindows(m_db->form(), m_db->form().session());
    m_absences.clear();
    // Only newAbsence is linked to the outside. The test records the employee instead of opening
    // anything, so commandsFollowTheCourse can check the call.
    CourseWindow::Links outside;
    outside.newAbsence = [this](int employee) { m_absences << employee; };
    linkCourseWindows(*courseWindow, *courseDialog, *courseReturnWindow, outside);
}

void tst_CourseWindow::cleanup()
{
    // The windows are destroyed before the fixture they were created from is reset.
    destroyCourseWindows();
    m_db.reset();
}

void tst_CourseWindow::addEmployee(int id, int rank, bool retired)
{
    QVERIFY(m_db->exec(QStringLiteral("insert into employee (ID, EName, RangeID, Retire) values (?, ?, ?, ?)"),
                       {id, QStringLiteral("موظف %1").arg(id), rank, retired ? 1 : 0}));
}

int tst_CourseWindow::addCourse(int emp, const QString &name, const QDate &from, int days, bool approved, bool back)
{
    // OrderDate is ten days before the first day. ToDate is the first day plus days minus one, and
    // BackDate is the day after ToDate with no weekend skipping, unlike the dialog.
    m_db->exec(QStringLiteral("insert into dora (EmpID, DName, OrderDate, FromDate, Days, ToDate, BackDate, "
                              "IsApproval, AppDate, IsBack) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {emp, name, from.addDays(-10), from, days, from.addDays(days - 1), from.addDays(days),
                approved ? 1 : 0, approved ? QVariant(from.addDays(-5)) : QVariant(), back ? 1 : 0});
    // Seen by a list already on show.
    if (course().isOpen())
        course().refresh();
    // The highest DID is taken as the id of the row just inserted.
    return m_db->scalar(QStringLiteral("select max(DID) from dora")).toInt();
}

int tst_CourseWindow::addLeave(int emp, const QDate &from, int days, bool approved)
{
    // VTo is the first day plus days minus one, so 20 March for 6 days ends on 25 March.
    m_db->exec(QStringLiteral("insert into vacation (EmployeeID, VKindID, VFrom, VTo, Days, IsApproval) "
                              "values (?, ?, ?, ?, ?, ?)"),
               {emp, Annual, from, from.addDays(days - 1), days, approved ? 1 : 0});
    // Returns the highest VacID as the id of the leave just inserted.
    return m_db->scalar(QStringLiteral("select max(VacID) from vacation")).toInt();
}

void tst_CourseWindow::openWindow(const QString &text)
{
    courseWindow->show();
    QVERIFY(courseWindow->isVisible());
    // Setting the text is what runs the search. No separate search call is made.
    courseWindow->Edit1()->setText(text);
}

QVariant tst_CourseWindow::column(int did, const QString &name)
{
    return m_db->scalar(QStringLiteral("select %1 from dora where DID=?").arg(name), {did});
}

int tst_CourseWindow::count(const QString &table)
{
    return m_db->scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
}

// ---- new course, the dialog, the search -----------------------------------------------

void tst_CourseWindow::newCourseStoredWithEarlierCourses()
{
    // An ordinary user, to show that entering a course needs no admin rights.
    signIn(false);                                   // nominations are every user's
    const int earlier = addCourse(Emp, QStringLiteral("أمن المنشآت"), QDate(2009, 5, 2), 5, true);
    openWindow(QString::number(Emp));
    // F8 opens a new course, which the dialog takes in Insert state with today's order date and
    // the course window as the window it returns to.
    QTest::keyClick(courseWindow, Qt::Key_F8);
    QVERIFY(courseDialog->isVisible());
    QCOMPARE(courseDialog->returnWindow(), courseWindow);
    QCOMPARE(entered().state(), tk::Dataset::State::Insert);
    QCOMPARE(entered().asDate(QStringLiteral("OrderDate")), kToday);
    // The label shows today's order date through HijriDateText.
    QCOMPARE(field<QLabel>("HijriLB")->text(), HijriDateText(kToday));
    // Nothing to choose from before the course is stored; no retired trainee.
    QVERIFY(offered(field<tk::DbLookupCombo>("EarlierCourse1Combo")).isEmpty());
    QVERIFY(!offered(field<tk::DbLookupCombo>("TraineeIdCombo")).contains(QString::number(Retired)));

    // Choosing the trainee by number fills the name and rank combos from the same employee row.
    chooseIn(field<tk::DbLookupCombo>("TraineeIdCombo"), QString::number(Emp));
    QCOMPARE(field<tk::DbLookupCombo>("TraineeNameCombo")->currentText(), QStringLiteral("موظف %1").arg(Emp));
    QCOMPARE(field<tk::DbLookupCombo>("RankCombo")->currentText(), QStringLiteral("رقيب"));
    type(field("CourseNameEdit"), QStringLiteral("قيادة"));
    // Return after each field moves on, as a user would, so the day arithmetic triggers in typing
    // order.
    QTest::keyClick(field("CourseNameEdit"), Qt::Key_Return);
    QTest::keyClicks(field("DaysEdit"), QStringLiteral("2"));
    QTest::keyClick(field("DaysEdit"), Qt::Key_Return);
    // Dates are typed day/month/year. The first day is 3 March.
    QTest::keyClicks(field("FirstDayEdit"), QStringLiteral("03/03/2010"));
    QTest::keyClick(field("FirstDayEdit"), Qt::Key_Return);
    // The approver is chosen by name. The stored row must carry Off1 in AppEmpID.
    chooseIn(field<tk::DbLookupCombo>("ApproverNameCombo"), QStringLiteral("موظف %1").arg(Off1));
    // Storing closes the dialog, leaves both datasets in Browse and writes the row with IsApproval
    // 0.
    courseDialog->storeButton()->click();

    QVERIFY(!courseDialog->isVisible());
    QCOMPARE(entered().state(), tk::Dataset::State::Browse);
    QCOMPARE(course().state(), tk::Dataset::State::Browse);
    const int stored = m_db->scalar(QStringLiteral("select max(DID) from dora")).toInt();
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from dora where DID=? and EmpID=? and DName=? and "
                                         "Days=2 and AppEmpID=? and IsApproval=0"),
                          {stored, Emp, QStringLiteral("قيادة"), Off1})
                 .toInt(),
             1);
    // Worked: from 3 March for 2 days, the last day is 4 March, a Thursday.
    QCOMPARE(column(stored, QStringLiteral("ToDate")).toDate(), QDate(2010, 3, 4));
    // The next day, 5 March, is a Friday, and Saturday follows, so the return moves on to Sunday 7
    // March.
    QCOMPARE(column(stored, QStringLiteral("BackDate")).toDate(), QDate(2010, 3, 7));
    // The course window lists the trainee's courses, on the new one.
    QVERIFY(courseWindow->isVisible());
    QCOMPARE(courseWindow->Edit1()->text(), QString::number(Emp));
    // The window now searches for the trainee's number. It lists the earlier course and the new
    // one, with the new one current.
    QCOMPARE(course().recordCount(), 2);
    QCOMPARE(course().asInt(QStringLiteral("DID")), stored);
    QCOMPARE(shown("CourseNameEdit")->text(), QStringLiteral("قيادة"));

    // Editing offers every course of the trainee, this one included.
    signIn(true);
    // Editing needs admin rights, so the test signs in as admin first. The dialog then opens the
    // stored course in Edit state.
    courseWindow->editCourse();
    QCOMPARE(entered().state(), tk::Dataset::State::Edit);
    QCOMPARE(offered(field<tk::DbLookupCombo>("EarlierCourse1Combo")),
             (QStringList{QStringLiteral("أمن المنشآت"), QStringLiteral("قيادة")}));
    // The trainee is nobody's approver of his own course.
    QVERIFY(!offered(field<tk::DbLookupCombo>("ApproverIdCombo")).contains(QString::number(Emp)));
    // Choosing an earlier course and storing writes its DID into DSameID1.
    chooseIn(field<tk::DbLookupCombo>("EarlierCourse1Combo"), QStringLiteral("أمن المنشآت"));
    courseDialog->store();
    QCOMPARE(column(stored, QStringLiteral("DSameID1")).toInt(), earlier);

    // A new course given up leaves nothing, and the window then lists no one's.
    courseWindow->newCourse();
    courseDialog->cancelButton()->click();
    QVERIFY(!courseDialog->isVisible());
    QCOMPARE(entered().state(), tk::Dataset::State::Browse);
    QVERIFY(!course().isOpen());
    QCOMPARE(count(QStringLiteral("dora")), 2);
    QCOMPARE(courseWindow->Edit1()->text(), QString());
    QCOMPARE(course().recordCount(), 0);
}

void tst_CourseWindow::periodFollowsFirstDayAndDays_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QString>("weekday");
    // One day from 3 March: the last day is 3 March and the return is Thursday 4 March. Dates are
    // shown year/month/day.
    QTest::newRow("one day") << "03/03/2010" << "1" << "2010/03/03" << "2010/03/04" << "الخميس";
    // From 3 March for 2 days: the last day is Thursday 4 March. Friday 5 and Saturday 6 are
    // skipped, so the return falls on Sunday the 7th.
    QTest::newRow("back on a friday") << "03/03/2010" << "2" << "2010/03/04" << "2010/03/07" << "الأحد";
    // From 1 March for 5 days: the last day is Friday 5 March. Saturday follows, so the return is
    // again Sunday 7 March.
    QTest::newRow("back on a saturday") << "01/03/2010" << "5" << "2010/03/05" << "2010/03/07" << "الأحد";
    // Blanks instead of slashes are accepted. From 10 March for 10 days: the last day is Friday 19
    // March, and the return skips Saturday the 20th to Sunday the 21st.
    QTest::newRow("typed with blanks") << "10 03 2010" << "10" << "2010/03/19" << "2010/03/21" << "الأحد";
}

void tst_CourseWindow::periodFollowsFirstDayAndDays()
{
    QFETCH(QString, from);
    QFETCH(QString, days);
    QFETCH(QString, to);
    QFETCH(QString, back);
    QFETCH(QString, weekday);
    openWindow(QStringLiteral("*"));
    // A new course is opened on a window that lists every course.
    courseWindow->newCourse();
    // First day before the days, then the days: either order fills the period.
    QTest::keyClicks(field("FirstDayEdit"), from);
    QTest::keyClick(field("FirstDayEdit"), Qt::Key_Return);
    QVERIFY(field("LastDayEdit")->text().isEmpty());
    QTest::keyClicks(field("DaysEdit"), days);
    QTest::keyClick(field("DaysEdit"), Qt::Key_Return);
    // The last day and return date are filled only once both the first day and the days are known,
    // and are shown year/month/day.
    QCOMPARE(field("LastDayEdit")->text(), to);
    QCOMPARE(field("BackDateEdit")->text(), back);
    QCOMPARE(field<QLabel>("BackDayLabel")->text(), weekday);
    // The last day is always derived, so its edit is disabled.
    QVERIFY(!field("LastDayEdit")->isEnabled());
}

void tst_CourseWindow::searchBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("courses");
    QTest::addColumn<int>("listed");     // rows of the list query
    // Three courses exist in all: two of Emp and one of Other. "*" lists every one, in both the
    // dataset and the grid.
    QTest::newRow("all") << "*" << 3 << 3;
    QTest::newRow("one employee") << "100" << 2 << 2;
    QTest::newRow("empty") << "" << 0 << 0;
    // A valid employee number with no courses lists nothing.
    QTest::newRow("no course") << "201" << 0 << 0;
    QTest::newRow("not a number") << "abc" << 0 << 0;
    // Text other than a plain number, or "*", lists nothing. It is not taken as part of a query
    // condition.
    QTest::newRow("expression") << "100 or 1=1" << 0 << 0;
}

void tst_CourseWindow::searchBox()
{
    QFETCH(QString, text);
    QFETCH(int, courses);
    QFETCH(int, listed);
    // The courses are added before the window is first shown, so the first showing reads them
    // without a refresh.
    addCourse(Emp, QStringLiteral("أ"), QDate(2009, 1, 1), 2, false);
    const int newest = addCourse(Emp, QStringLiteral("ب"), QDate(2009, 2, 1), 2, false);
    addCourse(Other, QStringLiteral("ج"), QDate(2009, 3, 1), 2, false);
    // Until the box first changes no search applies: the first showing lists
    // every course while the box reads "0", the first one current.
    courseWindow->show();
    QCOMPARE(courseWindow->Edit1()->text(), QStringLiteral("0"));
    QCOMPARE(course().recordCount(), 3);
    QCOMPARE(course().recNo(), 0);

    // The search runs from the box's text changing.
    courseWindow->Edit1()->setText(text);
    QCOMPARE(course().recordCount(), courses);
    QCOMPARE(courseWindow->GridView()->model()->rowCount(), listed);
    // An employee search leaves the newest of that employee's courses current.
    if (text == QLatin1String("100"))
        QCOMPARE(course().asInt(QStringLiteral("DID")), newest);

    // Typing while a course is entered changes nothing.
    courseWindow->newCourse();
    courseWindow->Edit1()->setText(QStringLiteral("*"));
    QCOMPARE(entered().state(), tk::Dataset::State::Insert);
    // While the dialog is in Insert, both the dataset and the grid keep the rows of the earlier
    // search.
    QCOMPARE(course().recordCount(), courses);
    QCOMPARE(courseWindow->GridView()->model()->rowCount(), listed);
}

// With more courses than a page, the first showing reads only the first page;
// the rest comes as the list is moved on.
void tst_CourseWindow::firstShowingReadsItsFirstPage()
{
    // The list starts at the window's page size. Setting it to 2 lets three courses exceed one
    // page.
    QCOMPARE(course().pageSize(), RecordWindowBase::kListPageSize);
    course().setPageSize(2);
    const int first = addCourse(Emp, QStringLiteral("أ"), QDate(2009, 1, 1), 2, false);
    addCourse(Other, QStringLiteral("ب"), QDate(2009, 2, 1), 2, false);
    const int newest = addCourse(Emp, QStringLiteral("ج"), QDate(2009, 3, 1), 2, false);
    courseWindow->show();
    // Only two of the three rows are read at first, and the first course is current.
    QCOMPARE(course().recordCount(), 2);
    QVERIFY(course().canFetchMore());
    QCOMPARE(course().asInt(QStringLiteral("DID")), first);
    // Moving to the last record fetches the remaining row, so the count becomes 3 and the newest
    // course is current.
    course().last();
    QCOMPARE(course().recordCount(), 3);
    QCOMPARE(course().asInt(QStringLiteral("DID")), newest);
}

// ---- approval ---------------------------------------------------------------------

void tst_CourseWindow::approvalConflicts_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("names");     // "course", "leave" or "" for none

    // An approved course 10..12 March and an approved leave 20..25 March.
    QTest::newRow("sharing the course's first day") << QDate(2010, 3, 8) << 3 << "course";
    QTest::newRow("sharing the course's last day") << QDate(2010, 3, 12) << 2 << "course";
    QTest::newRow("inside the course") << QDate(2010, 3, 11) << 1 << "course";
    QTest::newRow("around the course") << QDate(2010, 3, 9) << 5 << "course";
    // From 13 to 14 March, touching the course's end without sharing a day.
    QTest::newRow("just after the course") << QDate(2010, 3, 13) << 2 << "";
    // From 15 to 19 March, ending the day before the leave begins.
    QTest::newRow("just before the leave") << QDate(2010, 3, 15) << 5 << "";
    QTest::newRow("inside the leave") << QDate(2010, 3, 21) << 2 << "leave";
    QTest::newRow("sharing the leave's last day") << QDate(2010, 3, 25) << 3 << "leave";
    // From 11 to 22 March, overlapping both the course and the leave. The message names only the
    // course.
    QTest::newRow("course and leave: the course named") << QDate(2010, 3, 11) << 12 << "course";
}

void tst_CourseWindow::approvalConflicts()
{
    QFETCH(QDate, from);
    QFETCH(int, days);
    QFETCH(QString, names);
    // An approved leave from 20 to 25 March.
    const int leave = addLeave(Emp, QDate(2010, 3, 20), 6, true);
    // Another employee's approved course on the same days never counts.
    addCourse(Other, QStringLiteral("أخرى"), from, days, true);
    // The approved course runs from 10 to 12 March. Its DID appears in the expected message.
    const int approved = addCourse(Emp, QStringLiteral("إسعافات"), QDate(2010, 3, 10), 3, true);
    const int tested = addCourse(Emp, QStringLiteral("مرور"), from, days, false);
    openWindow(QString::number(Emp));
    // The tested course is located by DID, not assumed current.
    QVERIFY(course().locate(QStringLiteral("DID"), tested));
    QCOMPARE(action("ApproveAction")->text(), QStringLiteral("اعتماد F5"));

    // The log is emptied so that size and emptiness checks see only this approval's messages.
    tk::msg::clearLog();
    // F5 is the approve key, as the action's caption shows.
    QTest::keyClick(courseWindow, Qt::Key_F5);

    // The expected message is kConflict plus the clashing record's kind, number, name and dates.
    // An empty expected message means the approval should succeed.
    const QString expected = names == QLatin1String("course")
        ? kConflict + QStringLiteral("الدورة %1: إسعافات من: 2010/03/10 إلى: 2010/03/12").arg(approved)
        : names == QLatin1String("leave")
        ? kConflict + QStringLiteral("الإجازة %1: اعتيادية من: 2010/03/20 إلى: 2010/03/25").arg(leave)
        : QString();
    if (expected.isEmpty()) {
        QVERIFY(tk::msg::log().isEmpty());
        QCOMPARE(column(tested, QStringLiteral("IsApproval")).toInt(), 1);
        QCOMPARE(column(tested, QStringLiteral("AppDate")).toDate(), kToday);
        QCOMPARE(action("ApproveAction")->text(), QStringLiteral("إلغاء الاعتماد F5"));
    } else {
        QCOMPARE(tk::msg::log().size(), 1);
        QCOMPARE(tk::msg::log().first().kind, tk::msg::Kind::Info);
        QCOMPARE(tk::msg::lastText(), expected);
        QCOMPARE(column(tested, QStringLiteral("IsApproval")).toInt(), 0);
        QVERIFY(column(tested, QStringLiteral("AppDate")).isNull());
        // On refusal, the list's own row stays unapproved as well as the stored row.
        QVERIFY(!course().asBool(QStringLiteral("IsApproval")));
    }
    QCOMPARE(course().state(), tk::Dataset::State::Browse);
    // The unit of work is over either way: another workstation writes at once
    // and sees the outcome.
    const QString approval = QStringLiteral("select IsApproval from dora where DID=?");
    // readElsewhere reads through another connection. It returns the stored IsApproval only if the
    // window's transaction is no longer holding the row.
    QCOMPARE(recordtest::readElsewhere(*m_db, Emp, approval, tested), expected.isEmpty() ? 1 : 0);
}

void tst_CourseWindow::unapprovedNeverBlocksAndWithdrawalClears()
{
    // An unapproved leave from 1 to 10 March and an unapproved course from 1 to 30 March both
    // cover the tested days, 5 to 7 March.
    addLeave(Emp, QDate(2010, 3, 1), 10, false);
    addCourse(Emp, QStringLiteral("أ"), QDate(2010, 3, 1), 30, false);
    const int tested = addCourse(Emp, QStringLiteral("ب"), QDate(2010, 3, 5), 3, false);
    openWindow(QString::number(Emp));
    QCOMPARE(course().asInt(QStringLiteral("DID")), tested);
    // The return action follows approval: it is disabled until the course is approved.
    QVERIFY(!action("ReturnAction")->isEnabled());
    // Calling the slot directly, like F5, approves despite both overlaps, because only approved
    // records count as conflicts.
    courseWindow->toggleApproval();
    QVERIFY(tk::msg::log().isEmpty());
    QCOMPARE(column(tested, QStringLiteral("IsApproval")).toInt(), 1);
    QVERIFY(action("ReturnAction")->isEnabled());     // the return opens at once
    QVERIFY(shown<tk::DbCheckBox>("IsApprovalChk")->isChecked());

    // Withdrawing runs no check, even against an approved overlap that
    // turned up meanwhile, and empties the approval date.
    addLeave(Emp, QDate(2010, 3, 6), 1, true);
    // addLeave does not refresh the list, so the course is located again before toggling.
    QVERIFY(course().locate(QStringLiteral("DID"), tested));
    courseWindow->toggleApproval();
    QVERIFY(tk::msg::log().isEmpty());
    QCOMPARE(column(tested, QStringLiteral("IsApproval")).toInt(), 0);
    QVERIFY(column(tested, QStringLiteral("AppDate")).isNull());
    QVERIFY(shown("ApprovalDateEdit")->text().isEmpty());
    QCOMPARE(action("ApproveAction")->text(), QStringLiteral("اعتماد F5"));
    QVERIFY(!action("ReturnAction")->isEnabled());
}

void tst_CourseWindow::approvalChecksWhatItApproves()
{
    const int leave = addLeave(Emp, QDate(2010, 3, 20), 6, true);
    const int tested = addCourse(Emp, QStringLiteral("أ"), QDate(2010, 3, 1), 2, false);
    openWindow(QString::number(Emp));
    // Moved onto the leave but not yet stored: the approval checks the new days.
    QVERIFY(course().setValue(QStringLiteral("FromDate"), QDate(2010, 3, 21)));
    QCOMPARE(course().asDate(QStringLiteral("ToDate")), QDate(2010, 3, 22));
    // The check uses the dates now in the list, 21 to 22 March, and finds the leave.
    courseWindow->toggleApproval();
    QCOMPARE(tk::msg::lastText(),
             kConflict + QStringLiteral("الإجازة %1: اعتيادية من: 2010/03/20 إلى: 2010/03/25").arg(leave));
    QCOMPARE(column(tested, QStringLiteral("IsApproval")).toInt(), 0);
    // The refused approval still leaves the moved first day stored.
    QCOMPARE(column(tested, QStringLiteral("FromDate")).toDate(), QDate(2010, 3, 21));

    // A course without its days cannot be checked, so it is not approved.
    QVERIFY(m_db->exec(QStringLiteral("insert into dora (EmpID, DName) values (?, ?)"), {Emp, QStringLiteral("ب")}));
    const int undated = m_db->scalar(QStringLiteral("select max(DID) from dora")).toInt();
    // The row was inserted by SQL, so the list is refreshed before locating it.
    course().refresh();
    QVERIFY(course().locate(QStringLiteral("DID"), undated));
    tk::msg::clearLog();
    courseWindow->toggleApproval();
    QCOMPARE(tk::msg::log().size(), 1);
    // An undated course gives one Error message, not the Info kind used for conflicts.
    QCOMPARE(tk::msg::log().first().kind, tk::msg::Kind::Error);
    QCOMPARE(column(undated, QStringLiteral("IsApproval")).toInt(), 0);
}

void tst_CourseWindow::presenceOnApprovedCourseToday()
{
    // Two unapproved courses, both running from 1 to 5 March and so covering today, 2 March.
    const int tested = addCourse(Emp, QStringLiteral("أ"), QDate(2010, 3, 1), 5, false);
    addCourse(Other, QStringLiteral("ب"), QDate(2010, 3, 1), 5, false);
    openWindow(QString::number(Emp));
    // UpdatePresence recomputes each employee's EmpCase from the stored records.
    QVERIFY(m_db->form().UpdatePresence());
    const QString state = QStringLiteral("select EmpCase from employee where ID=?");
    QCOMPARE(m_db->scalar(state, {Emp}).toInt(), 1);
    // The value changes only once the course covering today is approved.
    courseWindow->toggleApproval();
    QVERIFY(m_db->form().UpdatePresence());
    QCOMPARE(m_db->scalar(state, {Emp}).toInt(), 4);
    // Other's course covers the same days but is unapproved, so Other's value stays at 1.
    QCOMPARE(m_db->scalar(state, {Other}).toInt(), 1);      // not approved
    // The same slot withdraws the approval, and presence returns to 1.
    courseWindow->toggleApproval();
    QCOMPARE(column(tested, QStringLiteral("IsApproval")).toInt(), 0);
    QVERIFY(m_db->form().UpdatePresence());
    QCOMPARE(m_db->scalar(state, {Emp}).toInt(), 1);
}

// ---- rights, edit and delete --------------------------------------------------------

void tst_CourseWindow::ordinaryUserCannotApproveEditOrDelete()
{
    // Signing in as an ordinary user disables approve, edit and delete, but still allows a new
    // course.
    signIn(false);
    const int id = addCourse(Emp, QStringLiteral("أ"), QDate(2010, 3, 5), 3, false);
    openWindow(QString::number(Emp));
    QCOMPARE(course().asInt(QStringLiteral("DID")), id);
    QVERIFY(!action("ApproveAction")->isEnabled());
    QVERIFY(!action("EditCourseAction")->isEnabled());
    QVERIFY(!action("DeleteCourseAction")->isEnabled());
    QVERIFY(action("NewCourseAction")->isEnabled());

    // Not even by calling the handlers.
    tk::msg::clearLog();
    courseWindow->toggleApproval();
    courseWindow->editCourse();
    // Each handler checks rights itself and returns without a message, a dialog or a change.
    courseWindow->deleteCourse();
    QVERIFY(tk::msg::log().isEmpty());
    QVERIFY(!courseDialog->isVisible());
    QCOMPARE(course().state(), tk::Dataset::State::Browse);
    QCOMPARE(count(QStringLiteral("dora")), 1);
    QCOMPARE(column(id, QStringLiteral("IsApproval")).toInt(), 0);
}

void tst_CourseWindow::adminEditsUnapprovedAndDeletes()
{
    // The approved course is also returned (back true), and it is dated in January.
    const int approved = addCourse(Emp, QStringLiteral("أ"), QDate(2010, 1, 5), 3, true, true);
    const int pending = addCourse(Emp, QStringLiteral("ب"), QDate(2010, 3, 5), 3, false);
    openWindow(QString::number(Emp));
    QVERIFY(course().locate(QStringLiteral("DID"), approved));
    tk::msg::clearLog();
    // F7 is the edit key. An approved course is refused with a message and no dialog.
    QTest::keyClick(courseWindow, Qt::Key_F7);
    QCOMPARE(tk::msg::lastText(), QStringLiteral("لا يمكن تعديل الدورة المعتمدة"));
    QVERIFY(!courseDialog->isVisible());
    QCOMPARE(course().state(), tk::Dataset::State::Browse);

    // Editing keeps the stored order date; every store leaves it unapproved.
    QVERIFY(course().locate(QStringLiteral("DID"), pending));
    courseWindow->editCourse();
    QVERIFY(courseDialog->isVisible());
    // Not approved under the dialog.
    courseWindow->toggleApproval();
    QCOMPARE(tk::msg::lastText(), QStringLiteral("لا يمكن تغيير اعتماد الدورة أثناء إدخالها أو تعديلها، "
                                                 "قم بتخزينها أو تجاهلها أولاً"));
    QCOMPARE(column(pending, QStringLiteral("IsApproval")).toInt(), 0);
    // Editing keeps the stored order date: 5 March minus 10 days is 23 February, not today.
    QCOMPARE(entered().asDate(QStringLiteral("OrderDate")), QDate(2010, 2, 23));
    type(field("ResultEdit"), QStringLiteral("ممتاز"));
    courseDialog->store();
    QCOMPARE(column(pending, QStringLiteral("result")).toString(), QStringLiteral("ممتاز"));
    QCOMPARE(column(pending, QStringLiteral("OrderDate")).toDate(), QDate(2010, 2, 23));

    // Approved and returned courses can be deleted, after a question.
    QVERIFY(course().locate(QStringLiteral("DID"), approved));
    // The responder answers the confirmation question. Returning false cancels the delete, so dora
    // still has both rows.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return false; });
    courseWindow->deleteCourse();
    QCOMPARE(tk::msg::lastText(), QStringLiteral("هل أنت متأكد من حذف الدورة المشار إليها?"));
    QCOMPARE(count(QStringLiteral("dora")), 2);
    // Answering true deletes the approved, returned course, and only the pending one remains.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    courseWindow->deleteCourse();
    QCOMPARE(count(QStringLiteral("dora")), 1);
    QCOMPARE(m_db->scalar(QStringLiteral("select DID from dora")).toInt(), pending);
}

// ---- return to work, commands ---------------------------------------------------------

// The course dialog edits its own copy: a course the window approves
// meanwhile keeps its approval and its values, and the dialog stores the
// course it was opened on.
void tst_CourseWindow::dialogLeftOpenWhileTheWindowApproves()
{
    // Two unapproved courses. The dialog opens on the first, and the window then approves the
    // second.
    const int edited = addCourse(Emp, QStringLiteral("ب"), QDate(2010, 1, 5), 3, false);
    const int approved = addCourse(Emp, QStringLiteral("أ"), QDate(2010, 3, 10), 3, false);
    openWindow(QString::number(Emp));
    QVERIFY(course().locate(QStringLiteral("DID"), edited));
    courseWindow->editCourse();
    QVERIFY(courseDialog->isVisible());

    // The window moves on and approves another course under the open dialog.
    QVERIFY(course().locate(QStringLiteral("DID"), approved));
    tk::msg::clearLog();
    courseWindow->toggleApproval();
    QVERIFY(tk::msg::log().isEmpty());
    QCOMPARE(column(approved, QStringLiteral("IsApproval")).toInt(), 1);

    // The name is emptied first, so the stored name is exactly the typed text.
    field("CourseNameEdit")->clear();
    type(field("CourseNameEdit"), QStringLiteral("مرور"));
    courseDialog->store();
    QVERIFY(!courseDialog->isVisible());
    // The store writes the course the dialog was opened on, not the window's current course.
    QCOMPARE(column(edited, QStringLiteral("DName")).toString(), QStringLiteral("مرور"));
    QCOMPARE(column(edited, QStringLiteral("IsApproval")).toInt(), 0);
    QCOMPARE(column(approved, QStringLiteral("DName")).toString(), QStringLiteral("أ"));
    QCOMPARE(column(approved, QStringLiteral("IsApproval")).toInt(), 1);
}

void tst_CourseWindow::returnCycle()
{
    signIn(false);                                   // returns are every user's
    // An approved course from 20 to 24 February, with BackDate 25 February, entered by an ordinary
    // user.
    const int did = addCourse(Emp, QStringLiteral("قيادة"), QDate(2010, 2, 20), 5, true);
    // The return's manager position and approver are set by SQL. The list is refreshed so the
    // window sees them.
    QVERIFY(m_db->exec(QStringLiteral("update dora set MPosIDBack=1, BackApprovalEmpID=? where DID=?"),
                       {Off1, did}));
    course().refresh();
    openWindow(QString::number(Emp));
    QVERIFY(action("ReturnAction")->isEnabled());
    // The return notice needs IsBack, which this course does not have yet.
    QVERIFY(!action("ReturnNoticeAction")->isEnabled());   // not back yet

    // F3 opens the return window in edit, titled for adding a return, with today as the return
    // order date.
    QTest::keyClick(courseWindow, Qt::Key_F3);
    QVERIFY(courseReturnWindow->isVisible());
    QCOMPARE(courseReturnWindow->windowTitle(), QStringLiteral("إضافة مباشرة بعد دورة"));
    QVERIFY(courseReturnWindow->FieldsPanel()->isEnabled());
    QVERIFY(returned().isEditing());
    QCOMPARE(returned().asDate(QStringLiteral("BackOrderDate")), kToday);
    QCOMPARE(child<tk::DbEdit>(courseReturnWindow, "CourseNameEdit")->text(), QStringLiteral("قيادة"));
    QCOMPARE(child<tk::DbEdit>(courseReturnWindow, "CourseNumberEdit")->text(), QString::number(did));
    // The day label shows the name of the weekday of the course's BackDate, 25 February.
    QCOMPARE(courseReturnWindow->DayLB()->text(), ArabicDayName(QDate(2010, 2, 25)));

    returned().setValue(QStringLiteral("BackNote"), QStringLiteral("باشر"));
    // The first execute marks the course back, stores today as BackApprovDate and saves the note
    // typed into the dataset.
    courseReturnWindow->AppActionExecute();             // F5: returned, stored
    QCOMPARE(column(did, QStringLiteral("IsBack")).toInt(), 1);
    QCOMPARE(column(did, QStringLiteral("BackApprovDate")).toDate(), kToday);
    QCOMPARE(column(did, QStringLiteral("BackNote")).toString(), QStringLiteral("باشر"));
    QVERIFY(action("ReturnNoticeAction")->isEnabled());

    // A second execute withdraws the return and empties its date, which disables the notice again.
    courseReturnWindow->AppActionExecute();             // F5 again: withdrawn
    QCOMPARE(column(did, QStringLiteral("IsBack")).toInt(), 0);
    QVERIFY(column(did, QStringLiteral("BackApprovDate")).isNull());
    QVERIFY(!action("ReturnNoticeAction")->isEnabled());

    // The search box reads what it names: nothing for a text that is no
    // number, the employee's courses for the military number.
    courseReturnWindow->Edit1()->setText(QStringLiteral("abc"));
    QVERIFY(returned().isEmpty());
    courseReturnWindow->Edit1()->setText(QString::number(Emp));
    QCOMPARE(returned().recordCount(), 1);
    QCOMPARE(returned().asInt(QStringLiteral("DID")), did);

    // Marked back again, so the delete below has a return to remove.
    courseReturnWindow->AppActionExecute();
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    // After a yes answer, deleting closes the return window. It clears IsBack, the approval date,
    // the note and the approver.
    courseReturnWindow->DelBackBtn()->click();
    QCOMPARE(tk::msg::lastText(), QStringLiteral("هل أنت متأكد أنك تريد الحذف"));
    QVERIFY(!courseReturnWindow->isVisible());
    QCOMPARE(column(did, QStringLiteral("IsBack")).toInt(), 0);
    QVERIFY(column(did, QStringLiteral("BackApprovDate")).isNull());
    QVERIFY(column(did, QStringLiteral("BackNote")).toString().isEmpty());
    QCOMPARE(column(did, QStringLiteral("BackApprovalEmpID")).toInt(), 0);
    // The return order date, manager position and course approval are kept by the delete.
    QCOMPARE(column(did, QStringLiteral("BackOrderDate")).toDate(), kToday);
    QCOMPARE(column(did, QStringLiteral("MPosIDBack")).toInt(), 1);
    QCOMPARE(column(did, QStringLiteral("IsApproval")).toInt(), 1);

    // An unapproved course has no return.
    const int pending = addCourse(Emp, QStringLiteral("ب"), QDate(2010, 3, 20), 5, false);
    courseWindow->searchFor(QString::number(Emp));
    QCOMPARE(course().asInt(QStringLiteral("DID")), pending);
    QVERIFY(!action("ReturnAction")->isEnabled());
    // openReturn does nothing for an unapproved course: the window stays hidden and the list is
    // not put into edit.
    courseWindow->openReturn();
    QVERIFY(!courseReturnWindow->isVisible());
    QVERIFY(!course().isEditing());
}

void tst_CourseWindow::commandsFollowTheCourse()
{
    signIn(false);
    // Over ends 24 February, before today, and is not back.
    const int over = addCourse(Emp, QStringLiteral("أ"), QDate(2010, 2, 20), 5, true);     // to 24 Feb
    // This course's last day is today. The retired employee's course is approved and returned.
    const int today = addCourse(Emp, QStringLiteral("ب"), QDate(2010, 2, 27), 4, true);    // to 2 March
    const int retired = addCourse(Retired, QStringLiteral("ج"), QDate(2010, 1, 3), 2, true, true);
    // "*" lists all three courses, including the retired employee's.
    openWindow(QStringLiteral("*"));

    QVERIFY(course().locate(QStringLiteral("DID"), over));
    // The not-back action is enabled only for an approved course whose last day has passed without
    // a return.
    QVERIFY(action("NotBackAction")->isEnabled());       // over yesterday, not back
    QVERIFY(child<QPushButton>(courseWindow, "AbsenceButton")->isVisibleTo(courseWindow));
    // The absence button goes through the newAbsence link with the course's employee, so
    // m_absences holds only Emp.
    child<QPushButton>(courseWindow, "AbsenceButton")->click();
    QCOMPARE(m_absences, QList<int>{Emp});

    QVERIFY(course().locate(QStringLiteral("DID"), today));
    QVERIFY(!action("NotBackAction")->isEnabled());      // its last day is today

    QVERIFY(course().locate(QStringLiteral("DID"), retired));
    // A returned course shows no absence button and no not-back action, but enables the return
    // notice.
    QVERIFY(!child<QPushButton>(courseWindow, "AbsenceButton")->isVisibleTo(courseWindow));
    QVERIFY(!action("NotBackAction")->isEnabled());      // back at work
    QVERIFY(action("ReturnNoticeAction")->isEnabled());

    // The view toggle swaps the record and the grid.
    QVERIFY(courseWindow->recordViewShown());
    // ViewBtnClick toggles between the record panel and the grid. The grid lists the same three
    // rows.
    courseWindow->ViewBtnClick();
    QVERIFY(!courseWindow->recordViewShown());
    QVERIFY(courseWindow->GridView()->isVisible());
    QCOMPARE(courseWindow->GridView()->model()->rowCount(), 3);
    courseWindow->ViewBtnClick();
    QVERIFY(courseWindow->recordViewShown());

    // Closing keeps the search.
    courseWindow->closeButton()->click();
    QVERIFY(!courseWindow->isVisible());
    QCOMPARE(courseWindow->Edit1()->text(), QStringLiteral("*"));
}

// Pictures of the three windows for looking at them (STAFFREC_GRAB_DIR).
void tst_CourseWindow::grabWindows()
{
    // Screenshots are taken only when the directory variable is set and the engine row is sqlite.
    // Otherwise the test is skipped.
    const QString dir = qEnvironmentVariable("STAFFREC_GRAB_DIR");
    if (dir.isEmpty() || testdb::engine() != QLatin1String("sqlite"))
        QSKIP("set STAFFREC_GRAB_DIR to grab the windows");
    const int earlier = addCourse(Emp, QStringLiteral("أمن المنشآت"), QDate(2009, 5, 2), 5, true);
    const int did = addCourse(Emp, QStringLiteral("قيادة المركبات"), QDate(2010, 2, 20), 5, true);
    // Optional columns are filled so the pictures show a full record, including an earlier course
    // in DSameID1 and a return approver.
    QVERIFY(m_db->exec(QStringLiteral("update dora set Place=?, AppEmpID=?, MPosID=1, DSameID1=?, Why0=?, Why=?, "
                                      "BackApprovalEmpID=?, MPosIDBack=1 where DID=?"),
                       {QStringLiteral("معهد التدريب"), Off1, earlier, QStringLiteral("لحاجة العمل"),
                        QStringLiteral("يرجى الموافقة"), Off2, did}));
    course().refresh();
    openWindow(QString::number(Emp));
    QVERIFY(course().locate(QStringLiteral("DID"), did));
    courseWindow->resize(1200, 760);
    // Each wait lets the event loop process the resize and paint before grab.
    QTest::qWait(50);
    QVERIFY(courseWindow->grab().save(QDir(dir).filePath(QStringLiteral("dora.png"))));
    courseWindow->ViewBtnClick();
    QTest::qWait(50);
    QVERIFY(courseWindow->grab().save(QDir(dir).filePath(QStringLiteral("dora-grid.png"))));
    courseWindow->ViewBtnClick();
    courseWindow->newCourse();
    chooseIn(field<tk::DbLookupCombo>("TraineeIdCombo"), QString::number(Emp));
    courseDialog->resize(1100, 760);
    QTest::qWait(50);
    QVERIFY(courseDialog->grab().save(QDir(dir).filePath(QStringLiteral("adddora.png"))));
    // The new course is cancelled before the return window opens, so the window is back in Browse
    // and on the returned course.
    courseDialog->cancel();
    QVERIFY(course().locate(QStringLiteral("DID"), did));
    courseWindow->openReturn();
    courseReturnWindow->resize(1100, 620);
    QTest::qWait(50);
    QVERIFY(courseReturnWindow->grab().save(QDir(dir).filePath(QStringLiteral("addbackdora.png"))));
}

// QTEST_MAIN creates the application and runs every test. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_CourseWindow)
#include "tst_coursewindow.moc"
