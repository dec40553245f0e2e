#include "AttendanceFixture.h"
#include "records/EmployeeWindow.h"
#include "toolkit/DbControls.h"
#include "toolkit/TypedInput.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

using attendance::day;

namespace {

// The employees the employee window has read.
tk::Dataset &employeeRows()
{
    return *employeeWindow->findChild<tk::Dataset *>(QStringLiteral("Employee"));
}

} // namespace

class tst_QueryWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void initTestCase();
    void init();
    void cleanup();

    void filterCodes_data();
    void filterCodes();
    void everybodyOnShow();
    void presentCountAgreesWithTheEmployeeWindow();
    void oneGroupOfficeOrBranch_data();
    void oneGroupOfficeOrBranch();
    void movingTheListRecomputes();
    void awayListReasonAndReturnDate();
    void listsOfLeaveAbsenceAndReturns();
    void activationRecomputes();
    void openingRecomputesOnce();
    void failedStatementKeepsTheCount();
    void employeeStatistics_data();
    void employeeStatistics();
    void statisticsOfNobody_data();
    void statisticsOfNobody();
    void statisticsLeaveTheEmployeeWindowAlone();
    void summaryPrintLeavesTheEmployeeWindowAlone();
    void printButtonsFollowTheChoice_data();
    void printButtonsFollowTheChoice();
    void choicesStayPutWhateverThePanel();
    void grabWindow();

private:
    QueryWindow &window() { return *queryWindow; }
    // The rows a list print read.
    tk::Dataset &printedRows(QObject *list, const char *name)
    {
        auto *rows = list->findChild<tk::Dataset *>(QString::fromLatin1(name));
        Q_ASSERT(rows);
        return *rows;
    }
    // One of the window's own lists.
    tk::Dataset &listRows(const char *name)
    {
        auto *rows = window().findChild<tk::Dataset *>(QString::fromLatin1(name));
        Q_ASSERT(rows);
        return *rows;
    }
    QStringList column(tk::Dataset &ds, const QString &field)
    {
        QStringList values;
        for (int row = 0; ds.isOpen() && row < ds.recordCount(); ++row)
            values << ds.displayText(row, ds.fieldIndex(field));
        return values;
    }
    QStringList counts() { return {window().c1()->text(), window().c2()->text(), window().c3()->text()}; }
    void choose(tk::Dataset &list, const QString &field, int key)
    {
        QVERIFY(list.locate(field, key));
    }

    std::unique_ptr<attendance::Fixture> m_fx;
};

void tst_QueryWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
}

void tst_QueryWindow::init()
{
    m_fx = std::make_unique<attendance::Fixture>();
    window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&window()));
}

void tst_QueryWindow::cleanup() { m_fx.reset(); }

void tst_QueryWindow::filterCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("condition");
    using K = EmpFilter::Kind;
    QTest::newRow("0 everybody") << 0 << int(K::All) << 0 << QString();
    QTest::newRow("group 1") << 1 << int(K::Group) << 1 << " and E.GID=?";
    QTest::newRow("group 9") << 9 << int(K::Group) << 9 << " and E.GID=?";
    QTest::newRow("10 everybody") << 10 << int(K::All) << 0 << QString();
    QTest::newRow("office 1") << 11 << int(K::Office) << 1 << " and E.OfficeID=?";
    QTest::newRow("office 89") << 99 << int(K::Office) << 89 << " and E.OfficeID=?";
    QTest::newRow("100 everybody") << 100 << int(K::All) << 0 << QString();
    QTest::newRow("branch 1") << 101 << int(K::Branch) << 1 << " and E.BranchID=?";
    QTest::newRow("branch 250") << 350 << int(K::Branch) << 250 << " and E.BranchID=?";
    QTest::newRow("below 0") << -3 << int(K::All) << 0 << QString();
}

void tst_QueryWindow::filterCodes()
{
    QFETCH(int, code);
    QFETCH(int, kind);
    QFETCH(int, id);
    QFETCH(QString, condition);
    const EmpFilter set = EmpFilter::fromCode(code);
    QCOMPARE(int(set.kind()), kind);
    QCOMPARE(set.condition(), condition);
    QCOMPARE(set.params(), kind == int(EmpFilter::Kind::All) ? QVariantList() : QVariantList{id});
}

// Showing runs choice 0: counts for everybody, the serving employees who
// belong to a group on the grid and the navigator.
void tst_QueryWindow::everybodyOnShow()
{
    QCOMPARE(window().choice(), int(QueryWindow::Employees));
    QCOMPARE(counts(), (QStringList{"6", "4", "9"}));
    tk::Dataset &serving = listRows("ServingRows");
    QCOMPARE(window().DBGrid1()->dataset(), &serving);
    QCOMPARE(window().DBNavigator1()->dataset(), &serving);
    // 108's group does not exist and 109 is retired: neither is listed.
    QCOMPARE(column(serving, "ID"), (QStringList{"100", "101", "102", "103", "104", "105", "106", "107", "110"}));
    QCOMPARE(window().DBGrid1()->columnTitle(0), QStringLiteral("الرقم العسكري"));
    QCOMPARE(column(serving, "GName").first(), QStringLiteral("الثانية"));
    for (QWidget *panel : {window().GPanel(), window().OPanel(), window().BranchPanel(), window().OneEmpPanel()})
        QVERIFY(!panel->isVisible());
    // The present list is read by its print, into a list of its own: the
    // data module's scratch rows stay as they were.
    QVERIFY(dataModule->DoSql(QStringLiteral("select 7 as n")));
    QTest::mouseClick(window().findChild<QPushButton *>(QStringLiteral("PrintPresentButton")), Qt::LeftButton);
    QCOMPARE(column(printedRows(presentList, "PresentRows"), "ID"),
             (QStringList{"100", "101", "102", "103", "108", "110"}));
    QCOMPARE(column(dataModule->sql1(), "n"), QStringList{"7"});
}

// Both windows count the present alike: the absent 105 and the overdue 107
// are present in neither.
void tst_QueryWindow::presentCountAgreesWithTheEmployeeWindow()
{
    QCOMPARE(window().c1()->text(), QStringLiteral("6"));
    employeeWindow->browse();
    QVERIFY(QTest::qWaitForWindowExposed(employeeWindow));
    QCOMPARE(employeeWindow->findChild<QLabel *>(QStringLiteral("InLB"))->text(), QStringLiteral("المتواجدون: 6"));
    employeeWindow->close();
}

void tst_QueryWindow::oneGroupOfficeOrBranch_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("counts");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("group 2") << int(QueryWindow::Groups) << 2 << QStringList{"4", "3", "7"}
                             << QStringList{"100", "101", "102", "103", "104", "105", "106"};
    QTest::newRow("group 1") << int(QueryWindow::Groups) << 1 << QStringList{"0", "1", "1"} << QStringList{"107"};
    // Group numbers from 10 have no code of their own; the window names them.
    QTest::newRow("group 12") << int(QueryWindow::Groups) << 12 << QStringList{"1", "0", "1"} << QStringList{"110"};
    QTest::newRow("office 1") << int(QueryWindow::Offices) << 1 << QStringList{"1", "2", "3"}
                              << QStringList{"100", "104", "106"};
    QTest::newRow("branch 1") << int(QueryWindow::Branches) << 1 << QStringList{"1", "1", "2"}
                              << QStringList{"100", "104"};
}

void tst_QueryWindow::oneGroupOfficeOrBranch()
{
    QFETCH(int, choice);
    QFETCH(int, key);
    QFETCH(QStringList, counts);
    QFETCH(QStringList, listed);
    tk::Dataset &list = choice == QueryWindow::Groups    ? dataModule->GroupTB()
                        : choice == QueryWindow::Offices ? dataModule->OfficeTB()
                                                        : dataModule->BranchTB();
    const QString keyField = choice == QueryWindow::Groups    ? QStringLiteral("GID")
                             : choice == QueryWindow::Offices ? QStringLiteral("OfficeID")
                                                             : QStringLiteral("BranchID");
    choose(list, keyField, key);
    window().setChoice(choice);
    QCOMPARE(window().GPanel()->isVisible(), choice == QueryWindow::Groups);
    QCOMPARE(window().OPanel()->isVisible(), choice == QueryWindow::Offices);
    QCOMPARE(window().BranchPanel()->isVisible(), choice == QueryWindow::Branches);
    QCOMPARE(this->counts(), counts);
    QCOMPARE(column(listRows("ServingRows"), "ID"), listed);
    QCOMPARE(window().DBGrid1()->dataset(), &listRows("ServingRows"));
}

// Choosing another group in the panel's list recomputes for it; nothing is
// recomputed under the statistics or while the window is hidden.
void tst_QueryWindow::movingTheListRecomputes()
{
    choose(dataModule->GroupTB(), "GID", 1);
    window().setChoice(QueryWindow::Groups);
    QCOMPARE(counts(), (QStringList{"0", "1", "1"}));
    auto *list = window().findChild<tk::DbLookupList *>(QStringLiteral("GroupList"));
    QVERIFY(list);
    const QModelIndex group2 = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("الثانية")).value(0);
    QVERIFY(group2.isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(group2).center());
    QCOMPARE(dataModule->GroupTB().asInt("GID"), 2);
    QCOMPARE(counts(), (QStringList{"4", "3", "7"}));

    window().setChoice(QueryWindow::EmpStats);
    choose(dataModule->GroupTB(), "GID", 1);
    QCOMPARE(counts(), (QStringList{"6", "4", "9"}));
    window().setChoice(QueryWindow::Groups);
    window().hide();
    choose(dataModule->GroupTB(), "GID", 2);
    QCOMPARE(counts(), (QStringList{"0", "1", "1"}));
}

// The away list: the presence is recomputed first; each employee carries
// the reason and the return date of the record that keeps him away today.
void tst_QueryWindow::awayListReasonAndReturnDate()
{
    // A stale state is put right before the list is built.
    QVERIFY(m_fx->exec(QStringLiteral("update employee set EmpCase=1 where ID=104")));
    QVERIFY(dataModule->DoSql(QStringLiteral("select 7 as n")));
    QTest::mouseClick(window().findChild<QPushButton *>(QStringLiteral("PrintAwayButton")), Qt::LeftButton);
    QCOMPARE(window().c2()->text(), QStringLiteral("4"));
    tk::Dataset &away = printedRows(awayList, "AwayRows");
    QCOMPARE(column(away, "ID"), (QStringList{"104", "105", "106", "107"}));
    // 104's later request does not move his return; 105's old request does
    // not date his absence; 107 is overdue with no absence row at all.
    QCOMPARE(column(away, "BackName"), (QStringList{"إجازة", "تغيب", "دورة", "تغيب"}));
    QCOMPARE(column(away, "BackDate"), (QStringList{"2024/03/15", "", "2024/03/13", ""}));
    QCOMPARE(column(dataModule->sql1(), "n"), QStringList{"7"});
    QCOMPARE(column(away, "RangeName").first(), QStringLiteral("رقيب"));
}

void tst_QueryWindow::listsOfLeaveAbsenceAndReturns()
{
    window().setChoice(QueryWindow::Leave);
    tk::Dataset &leave = listRows("LeaveRows");
    QCOMPARE(window().DBGrid1()->dataset(), &leave);
    QCOMPARE(leave.recordCount(), 4);
    // The latest first, headed as before.
    QCOMPARE(leave.value(0, "VacID").toInt() > leave.value(3, "VacID").toInt(), true);
    QCOMPARE(window().DBGrid1()->columnTitle(leave.fieldIndex("ENAme")), QStringLiteral("الاسم"));
    QCOMPARE(leave.fieldInfo("RKindLocal").heading, QStringLiteral("نوع الرتبة"));
    QCOMPARE(leave.fieldInfo("RKindLocal").displayFormat, QStringLiteral("محلي;عسكري"));
    QCOMPARE(leave.fieldInfo("ISApproval").displayFormat, QStringLiteral("نعم;لا"));

    window().setChoice(QueryWindow::Absences);
    tk::Dataset &absences = listRows("AbsenceRows");
    QCOMPARE(window().DBGrid1()->dataset(), &absences);
    QCOMPARE(window().DBNavigator1()->dataset(), &absences);
    QVERIFY(absences.recordCount() > 0);
    QCOMPARE(absences.tableName(), QStringLiteral("notin"));

    // Leave and absence returns; the course return of 106 is not one of them.
    window().setChoice(QueryWindow::Returns);
    tk::Dataset &returns = listRows("ReturnRows");
    QCOMPARE(window().DBGrid1()->dataset(), &returns);
    QCOMPARE(returns.fieldNames(), (QStringList{"رقم الموظف", "تاريخ الطلب", "تاريخ المباشرة", "معتمدها",
                                                "تاريخ الاعتماد", "بعد", "ملاحظات"}));
    QStringList rows;
    for (int row = 0; row < returns.recordCount(); ++row)
        rows << returns.value(row, "رقم الموظف").toString() + QLatin1Char(' ') + returns.value(row, "بعد").toString();
    rows.sort();
    QCOMPARE(rows, (QStringList{"101 تغيب", "104 إجازة", "105 تغيب"}));
    // Dates read as in every other grid.
    QVERIFY(returns.locate("رقم الموظف", 104));
    QCOMPARE(returns.displayText("تاريخ المباشرة"), QStringLiteral("2024/01/06"));
    QCOMPARE(returns.displayText("تاريخ الطلب"), QStringLiteral("2024/01/06"));
    QCOMPARE(returns.displayText("تاريخ الاعتماد"), QStringLiteral("2024/01/06"));
    // Counts are everybody's whatever the list.
    QCOMPARE(counts(), (QStringList{"6", "4", "9"}));
}

void tst_QueryWindow::activationRecomputes()
{
    QVERIFY(m_fx->shell().addEmployee(111, QStringLiteral("مبارك سعيد")));
    QVERIFY(m_fx->exec(QStringLiteral("update employee set RangeID=1, GID=2, EmpCase=1 where ID=111")));
    QCOMPARE(counts(), (QStringList{"6", "4", "9"}));
    window().FormActivate();
    QCOMPARE(counts(), (QStringList{"7", "4", "10"}));
}

// The main window's command recomputes the presence once for the window
// it opens, lists and all: neither the away list nor the activation that
// comes with the showing recomputes it again. Coming back to the window
// later does, and so does each choice, once.
void tst_QueryWindow::openingRecomputesOnce()
{
    window().hide();
    // Every recomputation lists 100 among those present.
    QVERIFY(dataModule->DoSql(QStringLiteral("create table recomputed (n int)")));
    if (dataModule->isPostgres()) {
        QVERIFY(dataModule->DoSql(QStringLiteral("create function counted() returns trigger language plpgsql as "
                                               "$$ begin insert into recomputed values (1); return null; end $$")));
        QVERIFY(dataModule->DoSql(QStringLiteral("create trigger counted after insert on idin for each row "
                                               "when (new.empid = 100) execute function counted()")));
    } else {
        QVERIFY(dataModule->DoSql(QStringLiteral("create trigger counted after insert on idin for each row "
                                               "when new.EmpID = 100 begin insert into recomputed values (1); end")));
    }
    auto recomputations = [this] {
        return m_fx->shell().scalar(QStringLiteral("select count(*) from recomputed")).toInt();
    };
    QVERIFY(m_fx->exec(QStringLiteral("update employee set EmpCase=1 where ID=104")));

    window().ShowQuery();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    QCoreApplication::processEvents();
    QCOMPARE(recomputations(), 1);
    QCOMPARE(counts(), (QStringList{"6", "4", "9"}));
    QCOMPARE(m_fx->shell().scalar(QStringLiteral("select EmpCase from employee where ID=104")).toInt(), 2);

    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(!window().isActiveWindow());
    QCOMPARE(recomputations(), 1);
    window().activateWindow();
    QTRY_VERIFY(window().isActiveWindow());
    QCOMPARE(recomputations(), 2);

    // A choice recomputes once, everybody's counts and its group's alike.
    choose(dataModule->GroupTB(), "GID", 2);
    const int before = recomputations();
    window().setChoice(QueryWindow::Groups);
    QCOMPARE(recomputations(), before + 1);
    QCOMPARE(counts(), (QStringList{"4", "3", "7"}));
    window().setChoice(QueryWindow::Leave);
    QCOMPARE(recomputations(), before + 2);
    QCOMPARE(counts(), (QStringList{"6", "4", "9"}));
}

// A statement that fails shows nothing and leaves the count as it was; the
// list the print reads is empty, not an older one.
void tst_QueryWindow::failedStatementKeepsTheCount()
{
    QVERIFY(dataModule->DoSql(QStringLiteral("drop table dora")));
    window().FillNotPresentList(0);
    QCOMPARE(window().c2()->text(), QStringLiteral("4"));
    QTest::mouseClick(window().findChild<QPushButton *>(QStringLiteral("PrintAwayButton")), Qt::LeftButton);
    QCOMPARE(window().c2()->text(), QStringLiteral("4"));
    QVERIFY(!printedRows(awayList, "AwayRows").isOpen());
}

void tst_QueryWindow::employeeStatistics_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("rows");
    // 104: two approved leaves (10 and 5 days) of 30 opening days; his
    // later request is not approved yet.
    QTest::newRow("leave and balance") << "104" << "راشد حمد المزروعي"
                                       << QStringList{"رصيد سنوية=15", "سنوية-عدد المرات =2",
                                                      "سنوية-مجموع الأيام =15"};
    // 105: one approved absence, open, begun five days ago; the other was never approved.
    QTest::newRow("open absence") << "105" << "سعيد عبدالله الظاهري"
                                  << QStringList{"التغيب-عدد الأيام =6", "التغيب-عدد المرات =1"};
    // 101: an approved absence of two days (the one without an approver counts too).
    QTest::newRow("past absences") << "101" << "سالم محمد الكتبي"
                                   << QStringList{"التغيب-عدد الأيام =4", "التغيب-عدد المرات =2"};
    QTest::newRow("nothing recorded") << "103" << "فهد ناصر الشامسي" << QStringList();
    QTest::newRow("Arabic-Indic digits") << "١٠٣" << "فهد ناصر الشامسي" << QStringList();
}

void tst_QueryWindow::employeeStatistics()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QFETCH(QStringList, rows);
    window().setChoice(QueryWindow::EmpStats);
    QVERIFY(window().OneEmpPanel()->isVisible());
    const int employees = employeeRows().recordCount();
    const QString searched = employeeWindow->searchBox()->text();
    window().EmpIDEd()->setText(typed);

    QCOMPARE(window().NameLB()->text(), QStringLiteral("الاسم: ") + name);
    QVERIFY(window().PrintSumBtn()->isVisible());
    tk::Dataset &stats = listRows("StatsRows");
    QCOMPARE(window().DBGrid1()->dataset(), &stats);
    QCOMPARE(stats.fieldNames(), (QStringList{"البيان", "القيمة"}));
    QStringList shown;
    for (int row = 0; row < stats.recordCount(); ++row)
        shown << stats.value(row, "البيان").toString() + QLatin1Char('=') + stats.value(row, "القيمة").toString();
    QCOMPARE(shown, rows);
    const tk::Dataset &shownStats = stats;
    QVERIFY(shownStats.fieldInfo(0).alignment.testFlag(Qt::AlignLeft));
    QVERIFY(shownStats.fieldInfo(1).alignment.testFlag(Qt::AlignRight));
    // Nothing is typed into the employee window for them.
    QCOMPARE(employeeRows().recordCount(), employees);
    QCOMPARE(employeeWindow->searchBox()->text(), searched);
}

void tst_QueryWindow::statisticsOfNobody_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("unknown number") << "999";
    QTest::newRow("not a number") << "104 or 1=1";
    QTest::newRow("quote") << "104'";
    QTest::newRow("empty") << "";
}

// A text that names no employee shows no statistics and offers no print.
void tst_QueryWindow::statisticsOfNobody()
{
    QFETCH(QString, typed);
    window().setChoice(QueryWindow::EmpStats);
    window().EmpIDEd()->setText(QStringLiteral("104"));
    QVERIFY(window().PrintSumBtn()->isVisible());
    window().EmpIDEd()->setText(typed);
    QCOMPARE(window().NameLB()->text(), QString());
    QVERIFY(!window().PrintSumBtn()->isVisible());
    QVERIFY(window().DBGrid1()->dataset());
    QVERIFY(!window().DBGrid1()->dataset()->isOpen());
    // Its print button does nothing, and moves the employee window nowhere.
    const int employees = employeeRows().recordCount();
    const QString searched = employeeWindow->searchBox()->text();
    rep::clearLastOutput();
    window().PrintSumBtnClick();
    QCOMPARE(rep::lastOutput().kind, rep::OutputKind::None);
    QCOMPARE(employeeRows().recordCount(), employees);
    QCOMPARE(employeeWindow->searchBox()->text(), searched);
}

// Another employee's statistics take nothing from the employee window: it
// stays on the employee it edits, with what was typed and not yet stored.
void tst_QueryWindow::statisticsLeaveTheEmployeeWindowAlone()
{
    tk::Dataset &emp = employeeRows();
    mainWindow->EditEmployee(100);
    QVERIFY(employeeWindow->isVisible());
    QCOMPARE(emp.state(), tk::Dataset::State::Edit);
    QVERIFY(emp.setValue(QStringLiteral("EName"), QStringLiteral("اسم لم يخزن")));

    window().setChoice(QueryWindow::EmpStats);
    window().EmpIDEd()->setText(QStringLiteral("104"));
    QCOMPARE(window().NameLB()->text(), QStringLiteral("الاسم: راشد حمد المزروعي"));
    tk::Dataset &stats = listRows("StatsRows");
    QVERIFY(stats.locate(QStringLiteral("البيان"), QStringLiteral("رصيد سنوية")));
    QCOMPARE(stats.value(QStringLiteral("القيمة")).toInt(), 15);

    QCOMPARE(emp.state(), tk::Dataset::State::Edit);
    QCOMPARE(emp.asInt(QStringLiteral("ID")), 100);
    QCOMPARE(emp.asString(QStringLiteral("EName")), QStringLiteral("اسم لم يخزن"));
    QCOMPARE(m_fx->shell().scalar(QStringLiteral("select EName from employee where ID=100")).toString(),
             QStringLiteral("أحمد علي الهاملي"));
    emp.cancel();
}

// The summary print of another employee reads him from the catalog: the
// employee window stays on the employee it edits, with what was typed and
// not yet stored, and the print is of the employee asked for.
void tst_QueryWindow::summaryPrintLeavesTheEmployeeWindowAlone()
{
    tk::Dataset &emp = employeeRows();
    mainWindow->EditEmployee(100);
    QVERIFY(employeeWindow->isVisible());
    QVERIFY(emp.setValue(QStringLiteral("EName"), QStringLiteral("اسم لم يخزن")));

    window().setChoice(QueryWindow::EmpStats);
    window().EmpIDEd()->setText(QStringLiteral("104"));
    rep::clearLastOutput();
    window().PrintSumBtnClick();
    QVERIFY(rep::lastOutput().kind != rep::OutputKind::None);
    const rep::Placed *name = rep::lastOutput().document.find(QStringLiteral("D1"));
    QVERIFY(name);
    QCOMPARE(name->text, QStringLiteral("راشد حمد المزروعي"));

    QCOMPARE(emp.state(), tk::Dataset::State::Edit);
    QCOMPARE(emp.asInt(QStringLiteral("ID")), 100);
    QCOMPARE(emp.asString(QStringLiteral("EName")), QStringLiteral("اسم لم يخزن"));
    QCOMPARE(employeeWindow->mode(), int(EmployeeWindow::EditMode));
    QCOMPARE(m_fx->shell().scalar(QStringLiteral("select EName from employee where ID=100")).toString(),
             QStringLiteral("أحمد علي الهاملي"));
    emp.cancel();
}

void tst_QueryWindow::printButtonsFollowTheChoice_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("away");
    QTest::addColumn<QStringList>("all");
    QTest::newRow("employees") << int(QueryWindow::Employees) << "الكل"
                               << QStringList{"100", "101", "102", "103", "108", "110"}
                               << QStringList{"104", "105", "106", "107"}
                               << QStringList{"100", "101", "102", "103", "104", "105", "106", "107", "108", "110"};
    QTest::newRow("group 2") << int(QueryWindow::Groups) << "الثانية" << QStringList{"100", "101", "102", "103"}
                             << QStringList{"104", "105", "106"}
                             << QStringList{"100", "101", "102", "103", "104", "105", "106"};
    QTest::newRow("office 1") << int(QueryWindow::Offices) << "مكتب المرور-قسم الحوادث" << QStringList{"100"}
                              << QStringList{"104", "106"} << QStringList{"100", "104", "106"};
    QTest::newRow("branch 1") << int(QueryWindow::Branches) << "فرع الشمال" << QStringList{"100"}
                              << QStringList{"104"} << QStringList{"100", "104"};
}

// The three prints take the visible panel's set and title, and always open
// the preview (the switch is off).
void tst_QueryWindow::printButtonsFollowTheChoice()
{
    QFETCH(int, choice);
    QFETCH(QString, title);
    QFETCH(QStringList, present);
    QFETCH(QStringList, away);
    QFETCH(QStringList, all);
    choose(dataModule->GroupTB(), "GID", 2);
    choose(dataModule->OfficeTB(), "OfficeID", 1);
    window().setChoice(choice);

    const struct {
        const char *button;
        QStringList ids;
        QString inOut;
    } prints[] = {{"PrintPresentButton", present, QStringLiteral("المتواجدون")},
                  {"PrintAwayButton", away, QStringLiteral("غير المتواجدين")},
                  {"PrintServingButton", all, QString()}};
    int previews = m_fx->previews();
    for (const auto &print : prints) {
        QTest::mouseClick(window().findChild<QPushButton *>(QString::fromLatin1(print.button)), Qt::LeftButton);
        QCOMPARE(m_fx->previews(), ++previews);
        const rep::Output &out = rep::lastOutput();
        QCOMPARE(out.kind, rep::OutputKind::Preview);
        QCOMPARE(out.document.find("GNameLB")->text, title);
        QCOMPARE(out.document.find("InOutLB")->text, print.inOut);
        QStringList ids;
        for (const rep::Placed &p : out.document.pages.first().items)
            if (p.name == QLatin1String("lb2"))
                ids << p.text;
        QCOMPARE(ids, print.ids);
    }
}

// The panel of choices 4 to 7 does not widen the side: the choices stay
// under the mouse.
void tst_QueryWindow::choicesStayPutWhateverThePanel()
{
    auto *choices = window().findChild<QWidget *>(QStringLiteral("RadioGroup1"));
    QVERIFY(choices);
    QList<QRect> places;
    for (int choice = QueryWindow::Employees; choice <= QueryWindow::EmpStats; ++choice) {
        window().setChoice(choice);
        window().layout()->activate();
        places << QRect(choices->mapTo(&window(), QPoint(0, 0)), choices->size());
    }
    for (const QRect &place : std::as_const(places))
        QCOMPARE(place, places.first());
}

// Set STAFFREC_GRAB_DIR to look at the window under each choice.
void tst_QueryWindow::grabWindow()
{
    const QString dir = qEnvironmentVariable("STAFFREC_GRAB_DIR");
    if (dir.isEmpty() || testdb::engine() != QLatin1String("sqlite"))
        QSKIP("set STAFFREC_GRAB_DIR to grab the window");
    window().showNormal();
    window().resize(1000, 640);
    for (int choice = QueryWindow::Employees; choice <= QueryWindow::EmpStats; ++choice) {
        window().setChoice(choice);
        QTest::qWait(50);
        QVERIFY(window().grab().save(QDir(dir).filePath(QStringLiteral("query-%1.png").arg(choice))));
    }
}

QTEST_MAIN(tst_QueryWindow)
#include "tst_querywindow.moc"
