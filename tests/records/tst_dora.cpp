/*
 * Exercises the course list window DoraForm, the entry dialog AddDoraForm and the return dialog
 * AddBackDoraForm through a ProgramFixture opened on a fixed Tuesday. init seeds two ranks, one
 * leave type, one manager position and five employees, signs in an administrator, and creates the
 * three window globals; cleanup deletes them and clears the pointers before the fixture goes.
 * Courses and leaves are written straight into the dora and vacation tables, and the course
 * dataset is reopened so the windows see them. Results are read back with SQL through column and
 * count, and message boxes are watched through tk::msg's log and answered through its responder.
 */
#include "RecordTestKit.h"
#include "data/DateTexts.h"
#include "records/AddBackU3.h"
#include "records/AddDoraU.h"
#include "records/DoraU.h"
#include "shell/MainU.h"
#include "toolkit/DbControls.h"
#include "toolkit/WindowParts.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Officer is stored with IsOfficer 1 and Sergeant with 0.
enum { Officer = 1, Sergeant = 2 };
// The only leave type; every leave made by addLeave uses it, and conflict messages show its name.
enum { Annual = 1 };
// The trainee, two serving officers, another sergeant and a retired one.
enum { Emp = 100, Off1 = 201, Off2 = 202, Other = 150, Retired = 300 };
// Tuesday.
const QDate kToday(2010, 3, 2);
// The common start of every approval-conflict message, ending in \n\r; the tests append the
// description of the clashing course or leave.
const QString kConflict = QStringLiteral("لا يمكن اعتماد الدورة بسبب تعارضها مع \n\r");

} // namespace

// Each test runs once per engine row, with init and cleanup around it.
class tst_Dora : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void newCourseStoredWithEarlierCourses();
    void periodFollowsFirstDayAndDays_data();
    void periodFollowsFirstDayAndDays();
    void searchBox_data();
    void searchBox();

    void approvalConflicts_data();
    void approvalConflicts();
    void unapprovedNeverBlocksAndWithdrawalClears();
    void approvalChecksWhatItApproves();
    void presenceOnApprovedCourseToday();
    void ordinaryUserCannotApproveEditOrDelete();
    void adminEditsUnapprovedAndDeletes();

    void returnCycle();
    void commandsFollowTheCourse();

    void grabWindows();

private:
    // QVERIFY returns from the function it fails in, so the check sits in a void wrapper and fails
    // the current test.
    void insertWithKey(const QString &table, const QStringList &columns, const QVariantList &values)
    {
        QVERIFY(recordtest::insertWithKey(*m_db, table, columns, values));
    }
    void addEmployee(int id, int rank, bool retired = false);
    int addCourse(int emp, const QString &name, const QDate &from, int days, bool approved, bool back = false);
    int addLeave(int emp, const QDate &from, int days, bool approved);
    // Logs in on the fixture's main window; init signs in an administrator, and tests that need an
    // ordinary user sign in again.
    void signIn(bool admin) { m_db->main().LogIn(admin, QStringLiteral("tester")); }
    // Shows the course window and searches for `text`.
    void openWindow(const QString &text);
    // The column name is pasted into the statement; every caller passes a fixed test name.
    QVariant column(int did, const QString &name);
    int count(const QString &table);
    static QStringList offered(tk::DbLookupCombo *combo) { return recordtest::offered(combo); }
    void chooseIn(tk::DbLookupCombo *combo, const QString &text)
    {
        QVERIFY2(recordtest::chooseIn(combo, text), qPrintable(text));
    }
    static void type(QWidget *widget, const QString &text) { recordtest::typeText(widget, text); }
    // The field panel of the entry dialog, where the course being added or edited is typed.
    TDoraFields *fields() { return AddDoraForm->Fields(); }
    // The form's DoraTB dataset, which the list window and both dialogs work on.
    tk::Dataset &course() { return m_db->form().DoraTB(); }

    std::unique_ptr<recordtest::ProgramFixture> m_db;
};

void tst_Dora::init()
{
    m_db = std::make_unique<recordtest::ProgramFixture>();
    // The fixture opens with kToday as today; order and approval dates below come from it.
    QVERIFY(m_db->open(kToday));
    signIn(true);

    insertWithKey("range", {"RangeID", "RangeName", "IsOfficer"}, {Officer, QStringLiteral("نقيب"), 1});
    insertWithKey("range", {"RangeID", "RangeName", "IsOfficer"}, {Sergeant, QStringLiteral("رقيب"), 0});
    insertWithKey("vactype", {"VacTID", "VacName"}, {Annual, QStringLiteral("اعتيادية")});
    insertWithKey("mpos", {"MPID", "ManagerPos"}, {1, QStringLiteral("مدير التدريب")});
    addEmployee(Emp, Sergeant);
    addEmployee(Other, Sergeant);
    addEmployee(Off1, Officer);
    addEmployee(Off2, Officer);
    addEmployee(Retired, Sergeant, true);
    // Refreshed so the manager position inserted above is listed.
    QVERIFY(m_db->form().MPosTB().refresh());

    // Created only after the seed rows exist, fresh for each test.
    DoraForm = new TDoraForm;
    AddDoraForm = new TAddDoraForm;
    AddBackDoraForm = new TAddBackDoraForm;
}

void tst_Dora::cleanup()
{
    // The dialogs are deleted before the list window, then all three globals are set to null so no
    // later test reaches a deleted window.
    for (QWidget *w : std::initializer_list<QWidget *>{AddBackDoraForm, AddDoraForm, DoraForm})
        delete w;
    AddBackDoraForm = nullptr;
    AddDoraForm = nullptr;
    DoraForm = nullptr;
    m_db.reset();
}

void tst_Dora::addEmployee(int id, int rank, bool retired)
{
    QVERIFY(m_db->exec(QStringLiteral("insert into employee (ID, EName, RangeID, Retire) values (?, ?, ?, ?)"),
                       {id, QStringLiteral("موظف %1").arg(id), rank, retired ? 1 : 0}));
}

int tst_Dora::addCourse(int emp, const QString &name, const QDate &from, int days, bool approved, bool back)
{
    // Dates follow from the first day: order 10 days before, last day at from+days-1, back at
    // from+days, and approval 5 days before when approved. For example, 10 March with 3 days gives
    // 12 and 13 March.
    m_db->exec(QStringLiteral("insert into dora (EmpID, DName, OrderDate, FromDate, Days, ToDate, BackDate, "
                              "IsApproval, AppDate, IsBack) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {emp, name, from.addDays(-10), from, days, from.addDays(days - 1), from.addDays(days),
                approved ? 1 : 0, approved ? QVariant(from.addDays(-5)) : QVariant(), back ? 1 : 0});
    // Seen by the course table as if it had been there at start-up.
    course().close();
    course().open();
    // The newest DID is taken as the id of the course just inserted.
    return m_db->scalar(QStringLiteral("select max(DID) from dora")).toInt();
}

int tst_Dora::addLeave(int emp, const QDate &from, int days, bool approved)
{
    // The last day is from+days-1, so 20 March with 6 days ends on 25 March, as the conflict
    // messages show.
    m_db->exec(QStringLiteral("insert into vacation (EmployeeID, VKindID, VFrom, VTo, Days, IsApproval) "
                              "values (?, ?, ?, ?, ?, ?)"),
               {emp, Annual, from, from.addDays(days - 1), days, approved ? 1 : 0});
    return m_db->scalar(QStringLiteral("select max(VacID) from vacation")).toInt();
}

void tst_Dora::openWindow(const QString &text)
{
    DoraForm->show();
    QVERIFY(DoraForm->isVisible());
    // Setting the search box text runs the search, so the course dataset then holds only the
    // matching courses.
    DoraForm->Edit1()->setText(text);
}

QVariant tst_Dora::column(int did, const QString &name)
{
    return m_db->scalar(QStringLiteral("select %1 from dora where DID=?").arg(name), {did});
}

int tst_Dora::count(const QString &table)
{
    return m_db->scalar(QStringLiteral("select count(*) from %1").arg(table)).toInt();
}

// ---- new course, the dialog, the search -----------------------------------------------

void tst_Dora::newCourseStoredWithEarlierCourses()
{
    signIn(false);                                   // nominations are every user's
    // An approved course from 2009 gives the edit below an earlier course to choose.
    const int earlier = addCourse(Emp, QStringLiteral("أمن المنشآت"), QDate(2009, 5, 2), 5, true);
    openWindow(QString::number(Emp));
    // F8 opens the entry dialog on a new record, with today as its order date and a return window.
    QTest::keyClick(DoraForm, Qt::Key_F8);
    QVERIFY(AddDoraForm->isVisible());
    QCOMPARE(AddDoraForm->returnWindow(), DoraForm);
    QCOMPARE(course().state(), tk::Dataset::State::Insert);
    QCOMPARE(course().asDate(QStringLiteral("OrderDate")), kToday);
    QCOMPARE(fields()->HijriLB()->text(), HijriDateText(kToday));
    // Nothing to choose from before the course is stored; no retired trainee.
    QVERIFY(offered(fields()->DBLookupComboBox2()).isEmpty());
    // The trainee list leaves out the retired employee.
    QVERIFY(!offered(fields()->DBLookupComboBox3()).contains(QString::number(Retired)));

    chooseIn(fields()->DBLookupComboBox3(), QString::number(Emp));
    // Choosing the number fills in the employee's name and rank.
    QCOMPARE(fields()->DBLookupComboBox1()->currentText(), QStringLiteral("موظف %1").arg(Emp));
    QCOMPARE(fields()->RankCombo()->currentText(), QStringLiteral("رقيب"));
    type(fields()->DBEdit7(), QStringLiteral("قيادة"));
    QTest::keyClick(fields()->DBEdit7(), Qt::Key_Return);
    QTest::keyClicks(fields()->DBText1(), QStringLiteral("2"));
    QTest::keyClick(fields()->DBText1(), Qt::Key_Return);
    // With 2 days from 3 March, the last day is 4 March. The back day would be 5 March, a Friday,
    // and the check below expects 7 March, the Sunday after the weekend.
    QTest::keyClicks(fields()->FromEd(), QStringLiteral("03/03/2010"));
    QTest::keyClick(fields()->FromEd(), Qt::Key_Return);
    chooseIn(fields()->DBLookupComboBox4(), QStringLiteral("موظف %1").arg(Off1));
    AddDoraForm->storeButton()->click();

    QVERIFY(!AddDoraForm->isVisible());
    QCOMPARE(course().state(), tk::Dataset::State::Browse);
    const int stored = m_db->scalar(QStringLiteral("select max(DID) from dora")).toInt();
    // A course stored from the dialog is not approved, whoever stores it.
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from dora where DID=? and EmpID=? and DName=? and "
                                         "Days=2 and AppEmpID=? and IsApproval=0"),
                          {stored, Emp, QStringLiteral("قيادة"), Off1})
                 .toInt(),
             1);
    QCOMPARE(column(stored, QStringLiteral("ToDate")).toDate(), QDate(2010, 3, 4));
    QCOMPARE(column(stored, QStringLiteral("BackDate")).toDate(), QDate(2010, 3, 7));
    // The course window lists the trainee's courses, on the new one.
    QVERIFY(DoraForm->isVisible());
    QCOMPARE(DoraForm->Edit1()->text(), QString::number(Emp));
    // Both of the trainee's courses are listed, and the new one is current.
    QCOMPARE(course().recordCount(), 2);
    QCOMPARE(course().asInt(QStringLiteral("DID")), stored);
    QCOMPARE(DoraForm->RecordPanel()->DBEdit7()->text(), QStringLiteral("قيادة"));

    // Editing offers every course of the trainee, this one included.
    signIn(true);
    DoraForm->EditDoraActionExecute();
    QCOMPARE(course().state(), tk::Dataset::State::Edit);
    QCOMPARE(offered(fields()->DBLookupComboBox2()),
             (QStringList{QStringLiteral("أمن المنشآت"), QStringLiteral("قيادة")}));
    // The trainee is nobody's approver of his own course.
    QVERIFY(!offered(fields()->DBLookupComboBox5()).contains(QString::number(Emp)));
    chooseIn(fields()->DBLookupComboBox2(), QStringLiteral("أمن المنشآت"));
    AddDoraForm->store();
    // DSameID1 stores the DID of the earlier course chosen in the second lookup.
    QCOMPARE(column(stored, QStringLiteral("DSameID1")).toInt(), earlier);

    // A new course given up leaves nothing, and the window then lists no one's.
    DoraForm->AddDoraActionExecute();
    AddDoraForm->cancelButton()->click();
    QVERIFY(!AddDoraForm->isVisible());
    QCOMPARE(course().state(), tk::Dataset::State::Browse);
    QCOMPARE(count(QStringLiteral("dora")), 2);
    QCOMPARE(DoraForm->Edit1()->text(), QString());
    QCOMPARE(course().recordCount(), 0);
}

void tst_Dora::periodFollowsFirstDayAndDays_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QString>("weekday");
    // Back is from+days, moved past Friday and Saturday. In "typed with blanks", 10 March plus 10
    // days ends on 19 March, a Friday; the back day would be the 20th, a Saturday, so it becomes
    // the Sunday 21st. The weekday names the back day.
    QTest::newRow("one day") << "03/03/2010" << "1" << "2010/03/03" << "2010/03/04" << "الخميس";
    QTest::newRow("back on a friday") << "03/03/2010" << "2" << "2010/03/04" << "2010/03/07" << "الأحد";
    QTest::newRow("back on a saturday") << "01/03/2010" << "5" << "2010/03/05" << "2010/03/07" << "الأحد";
    QTest::newRow("typed with blanks") << "10 03 2010" << "10" << "2010/03/19" << "2010/03/21" << "الأحد";
}

void tst_Dora::periodFollowsFirstDayAndDays()
{
    QFETCH(QString, from);
    QFETCH(QString, days);
    QFETCH(QString, to);
    QFETCH(QString, back);
    QFETCH(QString, weekday);
    // "*" lists all courses, so the dialog starts from an unfiltered list.
    openWindow(QStringLiteral("*"));
    DoraForm->AddDoraActionExecute();
    // First day before the days, then the days: either order fills the period.
    QTest::keyClicks(fields()->FromEd(), from);
    QTest::keyClick(fields()->FromEd(), Qt::Key_Return);
    // The last day stays empty until the number of days is typed.
    QVERIFY(fields()->ToED()->text().isEmpty());
    QTest::keyClicks(fields()->DBText1(), days);
    QTest::keyClick(fields()->DBText1(), Qt::Key_Return);
    QCOMPARE(fields()->ToED()->text(), to);
    QCOMPARE(fields()->DBEdit6()->text(), back);
    QCOMPARE(fields()->DayLB()->text(), weekday);
    // The last day is only derived, so its field stays disabled.
    QVERIFY(!fields()->ToED()->isEnabled());
}

void tst_Dora::searchBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("courses");
    QTest::addColumn<int>("listed");     // rows of the list query
    // "*" lists all three courses and an employee number lists that employee's. Empty text, a
    // number with no courses, or any text that is not a plain number, such as "100 or 1=1", lists
    // none.
    QTest::newRow("all") << "*" << 3 << 3;
    QTest::newRow("one employee") << "100" << 2 << 2;
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("no course") << "201" << 0 << 0;
    QTest::newRow("not a number") << "abc" << 0 << 0;
    QTest::newRow("expression") << "100 or 1=1" << 0 << 0;
}

void tst_Dora::searchBox()
{
    QFETCH(QString, text);
    QFETCH(int, courses);
    QFETCH(int, listed);
    addCourse(Emp, QStringLiteral("أ"), QDate(2009, 1, 1), 2, false);
    const int newest = addCourse(Emp, QStringLiteral("ب"), QDate(2009, 2, 1), 2, false);
    addCourse(Other, QStringLiteral("ج"), QDate(2009, 3, 1), 2, false);
    // The first showing lists every course while the box reads "0".
    DoraForm->show();
    // On first showing the box reads "0", yet all three courses are listed.
    QCOMPARE(DoraForm->Edit1()->text(), QStringLiteral("0"));
    QCOMPARE(course().recordCount(), 3);

    DoraForm->Edit1()->setText(text);
    QCOMPARE(course().recordCount(), courses);
    QCOMPARE(DataForm->DoraSQL().recordCount(), listed);
    // For employee 100, the newest of his two courses is current.
    if (text == QLatin1String("100"))
        QCOMPARE(course().asInt(QStringLiteral("DID")), newest);

    // Typing while a course is entered changes nothing.
    DoraForm->AddDoraActionExecute();
    DoraForm->Edit1()->setText(QStringLiteral("*"));
    QCOMPARE(course().state(), tk::Dataset::State::Insert);
    QCOMPARE(course().filtered(), text != QLatin1String("*"));
}

// ---- approval ---------------------------------------------------------------------

void tst_Dora::approvalConflicts_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("names");     // "course", "leave" or "" for none

    // An approved course 10..12 March and an approved leave 20..25 March.
    QTest::newRow("sharing the course's first day") << QDate(2010, 3, 8) << 3 << "course";
    QTest::newRow("sharing the course's last day") << QDate(2010, 3, 12) << 2 << "course";
    QTest::newRow("inside the course") << QDate(2010, 3, 11) << 1 << "course";
    QTest::newRow("around the course") << QDate(2010, 3, 9) << 5 << "course";
    // Periods are inclusive at both ends, so starting the day after the course or ending the day
    // before the leave is no conflict. For example, 15 March with 5 days ends on the 19th.
    QTest::newRow("just after the course") << QDate(2010, 3, 13) << 2 << "";
    QTest::newRow("just before the leave") << QDate(2010, 3, 15) << 5 << "";
    QTest::newRow("inside the leave") << QDate(2010, 3, 21) << 2 << "leave";
    QTest::newRow("sharing the leave's last day") << QDate(2010, 3, 25) << 3 << "leave";
    // 11 March with 12 days runs to the 22nd and overlaps both; only the course is named.
    QTest::newRow("course and leave: the course named") << QDate(2010, 3, 11) << 12 << "course";
}

void tst_Dora::approvalConflicts()
{
    QFETCH(QDate, from);
    QFETCH(int, days);
    QFETCH(QString, names);
    // An approved leave from 20 to 25 March for the trainee.
    const int leave = addLeave(Emp, QDate(2010, 3, 20), 6, true);
    // Another employee's approved course on the same days never counts.
    addCourse(Other, QStringLiteral("أخرى"), from, days, true);
    const int approved = addCourse(Emp, QStringLiteral("إسعافات"), QDate(2010, 3, 10), 3, true);
    // The course under test, unapproved, over the row's days.
    const int tested = addCourse(Emp, QStringLiteral("مرور"), from, days, false);
    openWindow(QString::number(Emp));
    QVERIFY(course().locate(QStringLiteral("DID"), tested));
    // While the course is unapproved, the F5 action carries the approve label.
    QCOMPARE(DoraForm->AddApproveAction()->text(), QStringLiteral("اعتماد F5"));

    tk::msg::clearLog();
    QTest::keyClick(DoraForm, Qt::Key_F5);

    // The expected text names the clashing record's id, name and dates, written year first.
    const QString expected = names == QLatin1String("course")
        ? kConflict + QStringLiteral("الدورة %1: إسعافات من: 2010/03/10 إلى: 2010/03/12").arg(approved)
        : names == QLatin1String("leave")
        ? kConflict + QStringLiteral("الإجازة %1: اعتيادية من: 2010/03/20 إلى: 2010/03/25").arg(leave)
        : QString();
    // With no clash, F5 approves with today as the approval date and switches the action to the
    // withdraw label.
    if (expected.isEmpty()) {
        QVERIFY(tk::msg::log().isEmpty());
        QCOMPARE(column(tested, QStringLiteral("IsApproval")).toInt(), 1);
        QCOMPARE(column(tested, QStringLiteral("AppDate")).toDate(), kToday);
        QCOMPARE(DoraForm->AddApproveAction()->text(), QStringLiteral("إلغاء الاعتماد F5"));
    } else {
        // A clash gives exactly one information message; nothing is stored, and the dataset shows
        // the course unapproved again.
        QCOMPARE(tk::msg::log().size(), 1);
        QCOMPARE(tk::msg::log().first().kind, tk::msg::Kind::Info);
        QCOMPARE(tk::msg::lastText(), expected);
        QCOMPARE(column(tested, QStringLiteral("IsApproval")).toInt(), 0);
        QVERIFY(column(tested, QStringLiteral("AppDate")).isNull());
        QVERIFY(!course().asBool(QStringLiteral("IsApproval")));
    }
    QCOMPARE(course().state(), tk::Dataset::State::Browse);
    // The unit of work is over either way: another workstation writes at once
    // and sees the outcome.
    const QString approval = QStringLiteral("select IsApproval from dora where DID=?");
    // Expects 1 from the other workstation when the course was approved, and 0 otherwise.
    QCOMPARE(recordtest::readElsewhere(*m_db, Emp, approval, tested), expected.isEmpty() ? 1 : 0);
}

void tst_Dora::unapprovedNeverBlocksAndWithdrawalClears()
{
    // The leave and the other course overlap the tested days 5 to 7 March, but neither is
    // approved, so they do not block.
    addLeave(Emp, QDate(2010, 3, 1), 10, false);
    addCourse(Emp, QStringLiteral("أ"), QDate(2010, 3, 1), 30, false);
    const int tested = addCourse(Emp, QStringLiteral("ب"), QDate(2010, 3, 5), 3, false);
    openWindow(QString::number(Emp));
    QCOMPARE(course().asInt(QStringLiteral("DID")), tested);
    // The return action opens only once the course is approved.
    QVERIFY(!DoraForm->AddBackAction()->isEnabled());
    DoraForm->AddApproveActionExecute();
    QVERIFY(tk::msg::log().isEmpty());
    QCOMPARE(column(tested, QStringLiteral("IsApproval")).toInt(), 1);
    QVERIFY(DoraForm->AddBackAction()->isEnabled());     // the return opens at once
    QVERIFY(DoraForm->RecordPanel()->IsApprovalChk()->isChecked());

    // Withdrawing runs no check, even against an approved overlap that
    // turned up meanwhile, and empties the approval date.
    addLeave(Emp, QDate(2010, 3, 6), 1, true);
    QVERIFY(course().locate(QStringLiteral("DID"), tested));
    DoraForm->AddApproveActionExecute();
    QVERIFY(tk::msg::log().isEmpty());
    QCOMPARE(column(tested, QStringLiteral("IsApproval")).toInt(), 0);
    QVERIFY(column(tested, QStringLiteral("AppDate")).isNull());
    // The approval date field is emptied along with the stored AppDate.
    QVERIFY(DoraForm->RecordPanel()->DBEdit4()->text().isEmpty());
    QCOMPARE(DoraForm->AddApproveAction()->text(), QStringLiteral("اعتماد F5"));
    QVERIFY(!DoraForm->AddBackAction()->isEnabled());
}

void tst_Dora::approvalChecksWhatItApproves()
{
    const int leave = addLeave(Emp, QDate(2010, 3, 20), 6, true);
    const int tested = addCourse(Emp, QStringLiteral("أ"), QDate(2010, 3, 1), 2, false);
    openWindow(QString::number(Emp));
    // Moved onto the leave but not yet stored: the approval checks the new days.
    QVERIFY(course().setValue(QStringLiteral("FromDate"), QDate(2010, 3, 21)));
    QCOMPARE(course().asDate(QStringLiteral("ToDate")), QDate(2010, 3, 22));
    // The check uses the unsaved 21 and 22 March, which fall inside the leave from 20 to 25 March.
    DoraForm->AddApproveActionExecute();
    QCOMPARE(tk::msg::lastText(),
             kConflict + QStringLiteral("الإجازة %1: اعتيادية من: 2010/03/20 إلى: 2010/03/25").arg(leave));
    QCOMPARE(column(tested, QStringLiteral("IsApproval")).toInt(), 0);
    // The moved first day is stored even though the approval is refused.
    QCOMPARE(column(tested, QStringLiteral("FromDate")).toDate(), QDate(2010, 3, 21));

    // A course without its days cannot be checked, so it is not approved.
    QVERIFY(m_db->exec(QStringLiteral("insert into dora (EmpID, DName) values (?, ?)"), {Emp, QStringLiteral("ب")}));
    const int undated = m_db->scalar(QStringLiteral("select max(DID) from dora")).toInt();
    // Refreshed so the dataset sees the row inserted directly.
    course().refresh();
    QVERIFY(course().locate(QStringLiteral("DID"), undated));
    tk::msg::clearLog();
    DoraForm->AddApproveActionExecute();
    QCOMPARE(tk::msg::log().size(), 1);
    // One error message, and the course stays unapproved.
    QCOMPARE(tk::msg::log().first().kind, tk::msg::Kind::Error);
    QCOMPARE(column(undated, QStringLiteral("IsApproval")).toInt(), 0);
}

void tst_Dora::presenceOnApprovedCourseToday()
{
    const int tested = addCourse(Emp, QStringLiteral("أ"), QDate(2010, 3, 1), 5, false);
    addCourse(Other, QStringLiteral("ب"), QDate(2010, 3, 1), 5, false);
    openWindow(QString::number(Emp));
    // UpdatePresence recomputes EmpCase; the trainee reads 1 while the course covering today is
    // unapproved.
    QVERIFY(m_db->form().UpdatePresence());
    const QString state = QStringLiteral("select EmpCase from employee where ID=?");
    QCOMPARE(m_db->scalar(state, {Emp}).toInt(), 1);
    DoraForm->AddApproveActionExecute();
    QVERIFY(m_db->form().UpdatePresence());
    // After approval, the course from 1 to 5 March covers today, 2 March, and the trainee reads 4.
    QCOMPARE(m_db->scalar(state, {Emp}).toInt(), 4);
    QCOMPARE(m_db->scalar(state, {Other}).toInt(), 1);      // not approved
    // A second F5 withdraws the approval, and the next recompute returns the trainee to 1.
    DoraForm->AddApproveActionExecute();
    QCOMPARE(column(tested, QStringLiteral("IsApproval")).toInt(), 0);
    QVERIFY(m_db->form().UpdatePresence());
    QCOMPARE(m_db->scalar(state, {Emp}).toInt(), 1);
}

// ---- rights, edit and delete --------------------------------------------------------

void tst_Dora::ordinaryUserCannotApproveEditOrDelete()
{
    signIn(false);
    const int id = addCourse(Emp, QStringLiteral("أ"), QDate(2010, 3, 5), 3, false);
    openWindow(QString::number(Emp));
    QCOMPARE(course().asInt(QStringLiteral("DID")), id);
    // An ordinary user may add a course, but the approve, edit and delete actions are disabled.
    QVERIFY(!DoraForm->AddApproveAction()->isEnabled());
    QVERIFY(!DoraForm->EditDoraAction()->isEnabled());
    QVERIFY(!DoraForm->DelDora()->isEnabled());
    QVERIFY(DoraForm->AddDoraAction()->isEnabled());

    // Not even by calling the handlers.
    tk::msg::clearLog();
    // Called directly, the handlers show no message and change nothing.
    DoraForm->AddApproveActionExecute();
    DoraForm->EditDoraActionExecute();
    DoraForm->DelDoraExecute();
    QVERIFY(tk::msg::log().isEmpty());
    QVERIFY(!AddDoraForm->isVisible());
    QCOMPARE(course().state(), tk::Dataset::State::Browse);
    QCOMPARE(count(QStringLiteral("dora")), 1);
    QCOMPARE(column(id, QStringLiteral("IsApproval")).toInt(), 0);
}

void tst_Dora::adminEditsUnapprovedAndDeletes()
{
    const int approved = addCourse(Emp, QStringLiteral("أ"), QDate(2010, 1, 5), 3, true, true);
    const int pending = addCourse(Emp, QStringLiteral("ب"), QDate(2010, 3, 5), 3, false);
    openWindow(QString::number(Emp));
    QVERIFY(course().locate(QStringLiteral("DID"), approved));
    tk::msg::clearLog();
    // F7 on an approved course gives the refusal message and opens no dialog.
    QTest::keyClick(DoraForm, Qt::Key_F7);
    QCOMPARE(tk::msg::lastText(), QStringLiteral("لا يمكن تعديل الدورة المعتمدة"));
    QVERIFY(!AddDoraForm->isVisible());
    QCOMPARE(course().state(), tk::Dataset::State::Browse);

    // Editing keeps the stored order date; every store leaves it unapproved.
    QVERIFY(course().locate(QStringLiteral("DID"), pending));
    DoraForm->EditDoraActionExecute();
    QVERIFY(AddDoraForm->isVisible());
    // Not approved under the dialog.
    DoraForm->AddApproveActionExecute();
    QCOMPARE(tk::msg::lastText(), QStringLiteral("لا يمكن تغيير اعتماد الدورة أثناء إدخالها أو تعديلها، "
                                                 "قم بتخزينها أو تجاهلها أولاً"));
    QCOMPARE(column(pending, QStringLiteral("IsApproval")).toInt(), 0);
    // 23 February is the 5 March first day minus the 10 days addCourse uses for the order date.
    QCOMPARE(course().asDate(QStringLiteral("OrderDate")), QDate(2010, 2, 23));
    type(fields()->DBEdit9(), QStringLiteral("ممتاز"));
    // Storing the edit writes the result and keeps that order date unchanged.
    AddDoraForm->store();
    QCOMPARE(column(pending, QStringLiteral("result")).toString(), QStringLiteral("ممتاز"));
    QCOMPARE(column(pending, QStringLiteral("OrderDate")).toDate(), QDate(2010, 2, 23));

    // Approved and returned courses can be deleted, after a question.
    QVERIFY(course().locate(QStringLiteral("DID"), approved));
    // The first answer is No, so the count stays 2; the second answer, Yes, deletes the approved
    // course.
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return false; });
    DoraForm->DelDoraExecute();
    QCOMPARE(tk::msg::lastText(), QStringLiteral("هل أنت متأكد من حذف الدورة المشار إليها?"));
    QCOMPARE(count(QStringLiteral("dora")), 2);
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    DoraForm->DelDoraExecute();
    QCOMPARE(count(QStringLiteral("dora")), 1);
    QCOMPARE(m_db->scalar(QStringLiteral("select DID from dora")).toInt(), pending);
}

// ---- return to work, commands ---------------------------------------------------------

void tst_Dora::returnCycle()
{
    signIn(false);                                   // returns are every user's
    // An approved course from 20 to 24 February, with its back day on the 25th.
    const int did = addCourse(Emp, QStringLiteral("قيادة"), QDate(2010, 2, 20), 5, true);
    // Sets the back manager position and approver that the return dialog shows.
    QVERIFY(m_db->exec(QStringLiteral("update dora set MPosIDBack=1, BackApprovalEmpID=? where DID=?"),
                       {Off1, did}));
    course().refresh();
    openWindow(QString::number(Emp));
    QVERIFY(DoraForm->AddBackAction()->isEnabled());
    // Printing the return needs the course to be back.
    QVERIFY(!DoraForm->PrintBackAction()->isEnabled());   // not back yet

    // F3 opens the return dialog with the course in edit and today as its back order date.
    QTest::keyClick(DoraForm, Qt::Key_F3);
    QVERIFY(AddBackDoraForm->isVisible());
    QCOMPARE(AddBackDoraForm->windowTitle(), QStringLiteral("إضافة مباشرة بعد دورة"));
    QVERIFY(AddBackDoraForm->FieldsPanel()->isEnabled());
    QVERIFY(course().isEditing());
    QCOMPARE(course().asDate(QStringLiteral("BackOrderDate")), kToday);
    QCOMPARE(AddBackDoraForm->DBEdit1()->text(), QStringLiteral("قيادة"));
    QCOMPARE(AddBackDoraForm->DBEdit2()->text(), QString::number(did));
    // The day label names the back day, 25 February, which is from+days.
    QCOMPARE(AddBackDoraForm->DayLB()->text(), ArabicDayName(QDate(2010, 2, 25)));

    course().setValue(QStringLiteral("BackNote"), QStringLiteral("باشر"));
    AddBackDoraForm->AppActionExecute();             // F5: returned, stored
    QCOMPARE(column(did, QStringLiteral("IsBack")).toInt(), 1);
    QCOMPARE(column(did, QStringLiteral("BackApprovDate")).toDate(), kToday);
    QCOMPARE(column(did, QStringLiteral("BackNote")).toString(), QStringLiteral("باشر"));
    QVERIFY(DoraForm->PrintBackAction()->isEnabled());

    AddBackDoraForm->AppActionExecute();             // F5 again: withdrawn
    QCOMPARE(column(did, QStringLiteral("IsBack")).toInt(), 0);
    QVERIFY(column(did, QStringLiteral("BackApprovDate")).isNull());
    QVERIFY(!DoraForm->PrintBackAction()->isEnabled());

    // The course is returned again so that deleting the return has something to clear.
    AddBackDoraForm->AppActionExecute();
    tk::msg::setResponder([](tk::msg::Kind, const QString &) { return true; });
    // Deleting asks first; after Yes, it clears the return flag, date, note and approver but keeps
    // the back order date, the back position and the approval.
    AddBackDoraForm->DelBackBtn()->click();
    QCOMPARE(tk::msg::lastText(), QStringLiteral("هل أنت متأكد أنك تريد الحذف"));
    QVERIFY(!AddBackDoraForm->isVisible());
    QCOMPARE(column(did, QStringLiteral("IsBack")).toInt(), 0);
    QVERIFY(column(did, QStringLiteral("BackApprovDate")).isNull());
    QVERIFY(column(did, QStringLiteral("BackNote")).toString().isEmpty());
    QCOMPARE(column(did, QStringLiteral("BackApprovalEmpID")).toInt(), 0);
    QCOMPARE(column(did, QStringLiteral("BackOrderDate")).toDate(), kToday);
    QCOMPARE(column(did, QStringLiteral("MPosIDBack")).toInt(), 1);
    QCOMPARE(column(did, QStringLiteral("IsApproval")).toInt(), 1);

    // An unapproved course has no return.
    const int pending = addCourse(Emp, QStringLiteral("ب"), QDate(2010, 3, 20), 5, false);
    // SearchFor re-runs the search, and the newest course, the pending one, becomes current.
    DoraForm->SearchFor(QString::number(Emp));
    QCOMPARE(course().asInt(QStringLiteral("DID")), pending);
    QVERIFY(!DoraForm->AddBackAction()->isEnabled());
    // The return handler opens nothing for an unapproved course and leaves the dataset browsing.
    DoraForm->AddBackActionExecute();
    QVERIFY(!AddBackDoraForm->isVisible());
    QVERIFY(!course().isEditing());
}

void tst_Dora::commandsFollowTheCourse()
{
    signIn(false);
    const int over = addCourse(Emp, QStringLiteral("أ"), QDate(2010, 2, 20), 5, true);     // to 24 Feb
    const int today = addCourse(Emp, QStringLiteral("ب"), QDate(2010, 2, 27), 4, true);    // to 2 March
    const int retired = addCourse(Retired, QStringLiteral("ج"), QDate(2010, 1, 3), 2, true, true);
    QList<int> absences;
    // The callback collects the employee id that the not-in button passes.
    DoraForm->setNewNotIn([&absences](int employee) { absences << employee; });
    openWindow(QStringLiteral("*"));

    QVERIFY(course().locate(QStringLiteral("DID"), over));
    QVERIFY(DoraForm->NotBackAction()->isEnabled());       // over yesterday, not back
    QVERIFY(DoraForm->NotInBtn()->isVisibleTo(DoraForm));
    DoraForm->NotInBtn()->click();
    QCOMPARE(absences, QList<int>{Emp});

    QVERIFY(course().locate(QStringLiteral("DID"), today));
    // Not-back is offered only after the last day has passed; this course ends today.
    QVERIFY(!DoraForm->NotBackAction()->isEnabled());      // its last day is today

    QVERIFY(course().locate(QStringLiteral("DID"), retired));
    // A returned course hides the not-in button and allows printing the return.
    QVERIFY(!DoraForm->NotInBtn()->isVisibleTo(DoraForm));
    QVERIFY(!DoraForm->NotBackAction()->isEnabled());      // back at work
    QVERIFY(DoraForm->PrintBackAction()->isEnabled());

    // The view toggle swaps the record and the grid.
    QVERIFY(DoraForm->recordViewShown());
    // ViewBtnClick swaps between the record panel and the grid, which lists all three courses.
    DoraForm->ViewBtnClick();
    QVERIFY(!DoraForm->recordViewShown());
    QVERIFY(DoraForm->DoraGrid()->isVisible());
    QCOMPARE(DoraForm->DoraGrid()->model()->rowCount(), 3);
    DoraForm->ViewBtnClick();
    QVERIFY(DoraForm->recordViewShown());

    // Closing closes the lists; the search and the filter stay.
    DoraForm->closeButton()->click();
    QVERIFY(!DoraForm->isVisible());
    QVERIFY(!m_db->form().EmpFullTB().isOpen());
    QVERIFY(!m_db->form().OfficersTB().isOpen());
    QCOMPARE(DoraForm->Edit1()->text(), QStringLiteral("*"));
}

// Pictures of the three windows for looking at them (STAFFREC_GRAB_DIR).
void tst_Dora::grabWindows()
{
    const QString dir = qEnvironmentVariable("STAFFREC_GRAB_DIR");
    // Runs only when the directory is set and the engine is sqlite; otherwise the test is skipped.
    if (dir.isEmpty() || testdb::engine() != QLatin1String("sqlite"))
        QSKIP("set STAFFREC_GRAB_DIR to grab the windows");
    const int earlier = addCourse(Emp, QStringLiteral("أمن المنشآت"), QDate(2009, 5, 2), 5, true);
    const int did = addCourse(Emp, QStringLiteral("قيادة المركبات"), QDate(2010, 2, 20), 5, true);
    // Fills the remaining course fields so the pictures show populated windows.
    QVERIFY(m_db->exec(QStringLiteral("update dora set Place=?, AppEmpID=?, MPosID=1, DSameID1=?, Why0=?, Why=?, "
                                      "BackApprovalEmpID=?, MPosIDBack=1 where DID=?"),
                       {QStringLiteral("معهد التدريب"), Off1, earlier, QStringLiteral("لحاجة العمل"),
                        QStringLiteral("يرجى الموافقة"), Off2, did}));
    course().refresh();
    openWindow(QString::number(Emp));
    QVERIFY(course().locate(QStringLiteral("DID"), did));
    DoraForm->resize(1200, 760);
    // The short wait lets the resized window lay out and paint before it is grabbed.
    QTest::qWait(50);
    QVERIFY(DoraForm->grab().save(QDir(dir).filePath(QStringLiteral("dora.png"))));
    DoraForm->ViewBtnClick();
    QTest::qWait(50);
    QVERIFY(DoraForm->grab().save(QDir(dir).filePath(QStringLiteral("dora-grid.png"))));
    DoraForm->ViewBtnClick();
    DoraForm->AddDoraActionExecute();
    chooseIn(fields()->DBLookupComboBox3(), QString::number(Emp));
    AddDoraForm->resize(1100, 760);
    QTest::qWait(50);
    QVERIFY(AddDoraForm->grab().save(QDir(dir).filePath(QStringLiteral("adddora.png"))));
    // Cancels the new record so the stored course can be located again for the return dialog.
    AddDoraForm->cancel();
    QVERIFY(course().locate(QStringLiteral("DID"), did));
    DoraForm->AddBackActionExecute();
    AddBackDoraForm->resize(1100, 620);
    QTest::qWait(50);
    QVERIFY(AddBackDoraForm->grab().save(QDir(dir).filePath(QStringLiteral("addbackdora.png"))));
}

QTEST_MAIN(tst_Dora)
#include "tst_dora.moc"
