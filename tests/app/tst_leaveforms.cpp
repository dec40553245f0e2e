/*
 * Tests the five leave forms and the leave window's print commands against a database seeded with
 * fourteen leaves. Each leave is chosen for one case: a type flag, a civilian employee, a missing
 * approver, a missing approver title, an unknown type, or one or three substitutes. init() starts
 * a fresh shell, types the four day words into the options, and only then builds the forms. Each
 * test prints through the print() helper, which positions the data module's leave dataset, clears
 * the last output and the message log, and checks that the dataset's record is unchanged
 * afterwards. Results are read from rep::lastOutput(), printed() and the message log.
 */
#include "FormTestKit.h"
#include "records/LeaveWindow.h"
#include "reports/ReturnNotice.h"
#include "reports/LeaveVoucher.h"
#include "reports/CivilianLeaveForm.h"
#include "reports/MenLeaveForm.h"
#include "reports/OfficersLeaveForm.h"
#include "reports/LeaveRequestLetter.h"

#include <QSqlQuery>

using namespace formtest;

namespace {

// The print job names the five forms go out under.
const QString kLetter = QStringLiteral("طلب إجازة");
const QString kVoucher = QStringLiteral("قسيمة إجازة");
const QString kOfficers = QStringLiteral("نموذج إجازة ضباط");
const QString kMen = QStringLiteral("نموذج إجازة صف ضباط وأفراد");
const QString kCivilian = QStringLiteral("نموذج إجازة مدنيين");

// kSergeant is the name of employee 1234, who holds rank 1. NameLB is expected to carry it.
const QString kSergeant = QStringLiteral("سالم خميس الكعبي");

} // namespace

class tst_LeaveForms : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();
    void routing_data();
    void routing();
    void letter();
    void letterWithMissingRows_data();
    void letterWithMissingRows();
    void formsWithoutApproverTitle_data();
    void formsWithoutApproverTitle();
    void voucher();
    void voucherWithoutTitleRow();
    void officersForm();
    void menForm();
    void civilianForm();
    void civilianFormOfALeaveGone();
    void requestOfALeaveGone_data();
    void requestOfALeaveGone();
    void civilianDateKeepsItsSuffix_data();
    void civilianDateKeepsItsSuffix();
    void leaveWindowCommands();

private:
    static void seed(ShellFixture &fx);
    // Puts the leave dataset on `vacId` and runs `print` on it; one page
    // goes out and the leave dataset stays where it was.
    void print(int vacId, const std::function<void(tk::Dataset &)> &print);
    // Gives the placed rectangle of a named element of the last printed document.
    static QRectF rect(const QString &name) { return placed(name)->rect; }
    // One page on the paper holding every word of the named texts.
    static void checkPage(const QStringList &names)
    {
        // Output must be a PDF before the page count and word checks mean anything.
        QCOMPARE(rep::lastOutput().kind, rep::OutputKind::PdfFile);
        QCOMPARE(rep::lastOutput().document.pages.size(), 1);
        checkOnPaper();
        checkPdfWords(names);
    }

    std::unique_ptr<PrintingShell> m_shell;
    std::unique_ptr<EveryForm> m_forms;
};

// Creating the shell inside init() gives every test row its own seeded database.
void tst_LeaveForms::init()
{
    m_shell = std::make_unique<PrintingShell>();
    QVERIFY(m_shell->start(seed, QDate(2010, 1, 12)));
    // Days1 to Days4 get four words. The forms pick one by day count: the voucher's 5 days take
    // Days3's word, and 10 days take Days4's.
    const QStringList dayWords{QStringLiteral("يوم"), QStringLiteral("يومان"), QStringLiteral("أيام"), QStringLiteral("يوماً")};
    for (int i = 0; i < dayWords.size(); ++i)
        optionsWindow->findChild<QLineEdit *>(QStringLiteral("Days%1").arg(i + 1))->setText(dayWords.at(i));
    m_forms = std::make_unique<EveryForm>();
}

void tst_LeaveForms::cleanup()
{
    m_forms.reset();
    m_shell.reset();
}

// The kit's ranks 1 sergeant and 2 officer, title 1 and approver 77; rank 3
// civilian, title 2. Types: 1 ordinary, 2 ministry order, 3 voucher, 4 both.
void tst_LeaveForms::seed(ShellFixture &fx)
{
    // A failed statement fails inside the lambda only, and seed() goes on to the next one.
    auto exec = [&fx](const QString &sql, const QVariantList &values) { QVERIFY(fx.exec(sql, values)); };
    exec(QStringLiteral("insert into range (RangeName, Madany) values (?, 1)"), {QStringLiteral("كاتب")});
    exec(QStringLiteral("insert into mpos (ManagerPos) values (?)"), {QStringLiteral("مدير الإدارة")});
    // Only type 1 has a reason of its own. letter() uses it to show that the leave's reason, not
    // the type's, is printed.
    const QString type = QStringLiteral("insert into vactype (VacName, Why, MinistOrder, CardOrder) values (?, ?, ?, ?)");
    exec(type, {QStringLiteral("إجازة دورية"), QStringLiteral("سبب النوع"), 0, 0});
    exec(type, {QStringLiteral("إجازة سنوية"), QString(), 1, 0});
    exec(type, {QStringLiteral("إجازة عارضة"), QString(), 0, 1});
    exec(type, {QStringLiteral("إجازة خاصة"), QString(), 1, 1});
    const QString employee = QStringLiteral(
        "insert into employee (ID, EName, RangeID, Mobile, Moratab, PositionSt) values (?, ?, ?, ?, ?, ?)");
    exec(employee, {1234, kSergeant, 1, QStringLiteral("0501234567"), QStringLiteral("الدرجة الثالثة"), QString()});
    exec(employee, {500, QStringLiteral("مريم علي حسن"), 3, QStringLiteral("0559876543"), QString(), QString()});
    exec(employee, {88, QStringLiteral("خالد أحمد يوسف"), 2, QString(), QString(), QStringLiteral("رئيس شعبة")});
    exec(employee, {301, QStringLiteral("ناصر سالم"), 1, QString(), QString(), QString()});
    exec(employee, {302, QStringLiteral("حمد علي"), 1, QString(), QString(), QString()});
    exec(employee, {303, QStringLiteral("سعيد جمعة"), 1, QString(), QString(), QString()});

    // An int-typed null QVariant, so the bound column is written as NULL.
    const QVariant none(QMetaType::fromType<int>());
    const QString leave = QStringLiteral(
        "insert into vacation (EmployeeID, VKindID, ApprovalEmpID, MPosID, Days, VFrom, VTo, OrderDate, ApprovDate,"
        " Why, Address) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Every leave runs from 2009-12-20 to 2009-12-29, with its order on 2009-12-15 and its
    // approval on 2009-12-16, so the date expectations are shared across tests.
    auto addLeave = [&](int employeeId, int typeId, const QVariant &approver, const QVariant &title, int days) {
        exec(leave, {employeeId, typeId, approver, title, days, QStringLiteral("2009-12-20"), QStringLiteral("2009-12-29"),
                     QStringLiteral("2009-12-15"), QStringLiteral("2009-12-16"), QStringLiteral("يرغب في السفر لزيارة أهله"),
                     QStringLiteral("دبي - القصيص")});
    };
    // On a fresh database the VacIDs follow insertion order, 1 to 14, as the trailing notes number
    // them.
    addLeave(1234, 2, 77, 2, 10);       // 1: ministry order; its approver's other title
    addLeave(1234, 1, 77, 1, 10);       // 2: ordinary
    addLeave(1234, 3, 77, 1, 5);        // 3: voucher
    addLeave(1234, 4, 77, 1, 10);       // 4: both flags
    addLeave(500, 3, 77, 1, 10);        // 5: civilian, voucher type
    addLeave(88, 2, 77, 1, 10);         // 6: officer, three substitutes
    addLeave(1234, 1, none, 1, 10);     // 7: no approver
    addLeave(1234, 3, 77, none, 5);     // 8: no approver title
    addLeave(500, 1, 77, none, 10);     // 9: civilian, no approver title
    addLeave(88, 2, 77, 1, 10);         // 10: officer, one substitute
    addLeave(1234, 2, none, 1, 10);     // 11: ministry order, no approver
    addLeave(1234, 2, 77, none, 10);    // 12: ministry order, no approver title
    addLeave(1234, 99, 77, 1, 10);      // 13: a type that does not exist
    addLeave(1234, 1, 77, none, 10);    // 14: ordinary, no approver title
    // Leave 1 is the one holding title 2. Its order date moves to 2009-11-01, the earliest among
    // approver 77's leaves, while the other leaves keep title 1.
    exec(QStringLiteral("update vacation set OrderDate=? where VacID=1"), {QStringLiteral("2009-11-01")});
    const QString substitute = QStringLiteral("insert into badel (VacID, EmployeeID, FromD, ToD) values (?, ?, ?, ?)");
    // Leave 6's substitutes are entered in the order 302, 301, 303, not in ID order, so
    // officersForm() can tell entry order from ID order.
    exec(substitute, {6, 302, QStringLiteral("2009-12-20"), QStringLiteral("2009-12-23")});
    exec(substitute, {6, 301, QStringLiteral("2009-12-24"), QStringLiteral("2009-12-27")});
    exec(substitute, {6, 303, QStringLiteral("2009-12-28"), QStringLiteral("2009-12-29")});
    exec(substitute, {10, 301, QStringLiteral("2009-12-20"), QStringLiteral("2009-12-29")});
}

// Row number, not VacID, is compared, so a print that moves the dataset and comes back to an equal
// row still passes.
void tst_LeaveForms::print(int vacId, const std::function<void(tk::Dataset &)> &print)
{
    tk::Dataset &vac = dataModule->VacTB();
    QVERIFY(vac.locate(QStringLiteral("VacID"), vacId));
    const int row = vac.recNo();
    // Clearing both makes "no output" and "exactly one error" in the gone-leave tests refer to
    // this print alone.
    rep::clearLastOutput();
    tk::msg::clearLog();
    print(vac);
    QCOMPARE(vac.recNo(), row);
}

// Each row gives a leave, whether the men's command is shown, and the job title expected back.
// Leave 4 has both flags and goes to the men's form. Leave 5 belongs to a civilian, so the
// civilian form wins over its voucher type.
void tst_LeaveForms::routing_data()
{
    QTest::addColumn<int>("vacId");
    QTest::addColumn<bool>("menCommandShown");
    QTest::addColumn<QString>("form");
    QTest::newRow("ordinary type: letter") << 2 << true << kLetter;
    QTest::newRow("ministry order, men's command shown") << 1 << true << kMen;
    QTest::newRow("ministry order, officers' command shown") << 1 << false << kOfficers;
    QTest::newRow("voucher type") << 3 << true << kVoucher;
    QTest::newRow("both flags: ministry, never the voucher") << 4 << true << kMen;
    QTest::newRow("civilian first, whatever the type") << 5 << false << kCivilian;
    QTest::newRow("flags unreadable: letter") << 13 << true << kLetter;
    // The title is optional: the type's flags route whatever it is.
    QTest::newRow("ministry order, no approver title") << 12 << true << kMen;
    QTest::newRow("voucher type, no approver title") << 8 << true << kVoucher;
}

void tst_LeaveForms::routing()
{
    QFETCH(int, vacId);
    QFETCH(bool, menCommandShown);
    QFETCH(QString, form);
    print(vacId, [&](tk::Dataset &vac) { PrintLeaveRequest(vac, menCommandShown); });
    QCOMPARE(rep::lastOutput().document.title, form);
}

void tst_LeaveForms::letter()
{
    // Leave 2 has the ordinary type, so the request routes to the letter.
    print(2, [](tk::Dataset &vac) { PrintLeaveRequest(vac, true); });
    QCOMPARE(printed(QStringLiteral("VacTypeLB")), QStringLiteral("إجازة دورية"));
    QCOMPARE(printed(QStringLiteral("WhyLB")), QStringLiteral("يرغب في السفر لزيارة أهله"));   // the leave's, not the type's
    QCOMPARE(printed(QStringLiteral("NameLB")), kSergeant);
    QCOMPARE(printed(QStringLiteral("MNoLb")), QStringLiteral("( 1234 )"));
    QCOMPARE(printed(QStringLiteral("RangeLB")), QStringLiteral("رقيب"));
    // Both date lines carry the order date 2009-12-15, once in the Hijri calendar and once in the
    // Gregorian.
    QCOMPARE(printed(QStringLiteral("DateLB")), QStringLiteral("التاريخ: 28/ذو الحجة/1430 هـ"));
    QCOMPARE(printed(QStringLiteral("DateLB1")), QStringLiteral("الموافق: 2009/12/15 م"));
    QCOMPARE(printed(QStringLiteral("ToLB")), optionsWindow->addressee());
    QCOMPARE(printed(QStringLiteral("SectionLB")), SectionTitle(0));
    QCOMPARE(printed(QStringLiteral("VFromDB")), QStringLiteral("2009/12/20"));
    QCOMPARE(printed(QStringLiteral("VToDB")), QStringLiteral("2009/12/29"));
    // The approver's rank is printed with the "/ال" prefix. Without an approver only the prefix is
    // left, as letterWithMissingRows expects.
    QCOMPARE(printed(QStringLiteral("SignLb1")), QStringLiteral("/الملازم أول"));
    QCOMPARE(printed(QStringLiteral("SignLb2")), kApprover);
    QCOMPARE(printed(QStringLiteral("SignLb3")), kTitle);
    // The type's second label sits 20 units to the right of the first, and the rank label touches
    // the name's right edge.
    QCOMPARE(rect(QStringLiteral("VacTypeLB1")).left(), rect(QStringLiteral("VacTypeLB")).right() + 20);
    QCOMPARE(rect(QStringLiteral("SignLb1")).left(), rect(QStringLiteral("SignLb2")).right());
    checkPage({QStringLiteral("VacTypeLB"), QStringLiteral("WhyLB"), QStringLiteral("NameLB"), QStringLiteral("MNoLb"),
               QStringLiteral("RangeLB"), QStringLiteral("DateLB"), QStringLiteral("DateLB1"), QStringLiteral("ToLB"),
               QStringLiteral("VFromDB"), QStringLiteral("VToDB"), QStringLiteral("SignLb1"), QStringLiteral("SignLb2"),
               QStringLiteral("SignLb3")});
}

// Leave 7 has no approver but keeps title 1, so the title still prints. Leave 13's type does not
// exist, yet the employee and the approver still print.
void tst_LeaveForms::letterWithMissingRows_data()
{
    QTest::addColumn<int>("vacId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("approverName");
    QTest::addColumn<QString>("title");
    QTest::newRow("no approver") << 7 << kSergeant << QStringLiteral("( 1234 )") << QString() << kTitle;
    QTest::newRow("no leave type") << 13 << kSergeant << QStringLiteral("( 1234 )") << kApprover << kTitle;
}

void tst_LeaveForms::letterWithMissingRows()
{
    QFETCH(int, vacId);
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(QString, approverName);
    QFETCH(QString, title);
    print(vacId, [](tk::Dataset &vac) { PrintLeaveRequest(vac, true); });
    QCOMPARE(rep::lastOutput().document.title, kLetter);
    QCOMPARE(printed(QStringLiteral("NameLB")), name);
    QCOMPARE(printed(QStringLiteral("MNoLb")), number);
    QCOMPARE(printed(QStringLiteral("SignLb1")), approverName.isEmpty() ? QStringLiteral("/ال") : QStringLiteral("/الملازم أول"));
    QCOMPARE(printed(QStringLiteral("SignLb2")), approverName);
    QCOMPARE(printed(QStringLiteral("SignLb3")), title);
}

// titleLabel names the element that carries the title on each form. The officers' row is printed
// directly, because the request routes a ministry-order leave to the men's form when that command
// is shown.
void tst_LeaveForms::formsWithoutApproverTitle_data()
{
    QTest::addColumn<int>("vacId");
    QTest::addColumn<bool>("officersForm");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("titleLabel");
    QTest::newRow("letter") << 14 << false << kLetter << kSergeant << QStringLiteral("SignLb3");
    QTest::newRow("voucher") << 8 << false << kVoucher << kSergeant << QStringLiteral("Mlb3");
    QTest::newRow("men's form") << 12 << false << kMen << kSergeant << QStringLiteral("AppPosLb");
    QTest::newRow("officers' form") << 12 << true << kOfficers << kSergeant << QStringLiteral("AppPosLb");
    QTest::newRow("civilian form") << 9 << false << kCivilian << QStringLiteral("مريم علي حسن") << QStringLiteral("AppPosLb");
}

// The approver title is optional in the leave dialog: every form prints
// the leave, its employee and its approver, with the title empty.
void tst_LeaveForms::formsWithoutApproverTitle()
{
    QFETCH(int, vacId);
    QFETCH(bool, officersForm);
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(QString, titleLabel);
    print(vacId, [officersForm](tk::Dataset &vac) {
        if (officersForm)
            PrintVacNamo(vac);
        else
            PrintLeaveRequest(vac, true);
    });
    QCOMPARE(rep::lastOutput().kind, rep::OutputKind::PdfFile);
    QCOMPARE(rep::lastOutput().document.title, form);
    QCOMPARE(printed(QStringLiteral("NameLB")), name);
    // The employee number must come from the employee, not fall back to a zero, when the title row
    // is missing.
    QCOMPARE(printed(QStringLiteral("MNoLb")).contains(QStringLiteral("( 0 )")), false);
    QCOMPARE(printed(titleLabel), QString());
    const rep::Document &doc = rep::lastOutput().document;
    // The approver's name is searched across the whole page because its label name differs from
    // form to form.
    QVERIFY(doc.pages.first().texts().contains(kApprover));
}

void tst_LeaveForms::voucher()
{
    // The voucher routine is passed directly as the print function, bypassing the routing.
    print(3, PrintVacVoucher);
    QCOMPARE(printed(QStringLiteral("SectionLB")), SectionTitle(15));
    QCOMPARE(printed(QStringLiteral("NameLB")), kSergeant);
    QCOMPARE(printed(QStringLiteral("MNoLb")), QStringLiteral("( 1234 )"));
    QCOMPARE(printed(QStringLiteral("RangeLB")), QStringLiteral("رقيب"));
    QCOMPARE(printed(QStringLiteral("MoratabLB")), QStringLiteral(" ( الدرجة الثالثة ) "));
    // 5 days take the word typed into Days3 in init().
    QCOMPARE(printed(QStringLiteral("DaysLB")), QStringLiteral("لمدة ( 5 ) أيام"));
    QCOMPARE(printed(QStringLiteral("VacNameLB")), QStringLiteral("إجازة عارضة"));
    QCOMPARE(printed(QStringLiteral("VFromDB")), QStringLiteral("2009/12/20"));
    QCOMPARE(printed(QStringLiteral("VToDB")), QStringLiteral("2009/12/29"));
    // Both date lines show the leave's order date.
    QCOMPARE(printed(QStringLiteral("DateLB")), QStringLiteral("التاريخ: 28/ذو الحجة/1430 هـ"));
    QCOMPARE(printed(QStringLiteral("DateLB1")), QStringLiteral("الموافق: 2009/12/15 م"));
    // The title recorded on this leave, though the approver's first approved
    // leave carries another.
    QCOMPARE(printed(QStringLiteral("MLb1")), QStringLiteral("/الملازم أول"));
    QCOMPARE(printed(QStringLiteral("MLb2")), kApprover);
    QCOMPARE(printed(QStringLiteral("Mlb3")), kTitle);
    // Granted by: caption, rank, name from the right, the title under the name.
    QCOMPARE(rect(QStringLiteral("MLb1")).left(), rect(QStringLiteral("MLb2")).right() + 10);
    QCOMPARE(rect(QStringLiteral("MLb0")).left(), rect(QStringLiteral("MLb1")).right() + 10);
    QCOMPARE(rect(QStringLiteral("Mlb3")).center().x(), rect(QStringLiteral("MLb2")).center().x());
    checkPage({QStringLiteral("SectionLB"), QStringLiteral("NameLB"), QStringLiteral("MNoLb"), QStringLiteral("RangeLB"),
               QStringLiteral("MoratabLB"), QStringLiteral("DaysLB"), QStringLiteral("VacNameLB"), QStringLiteral("VFromDB"),
               QStringLiteral("VToDB"), QStringLiteral("DateLB"), QStringLiteral("DateLB1"), QStringLiteral("MLb0"),
               QStringLiteral("MLb1"), QStringLiteral("MLb2"), QStringLiteral("Mlb3"), QStringLiteral("CapPeriod")});
}

void tst_LeaveForms::voucherWithoutTitleRow()
{
    // The employee labels come from their own select.
    print(8, PrintVacVoucher);
    QCOMPARE(printed(QStringLiteral("NameLB")), kSergeant);
    QCOMPARE(printed(QStringLiteral("MNoLb")), QStringLiteral("( 1234 )"));
    QCOMPARE(printed(QStringLiteral("Mlb3")), QString());
    // An empty title must still be placed on the paper, not pushed to a negative left edge.
    QVERIFY(rect(QStringLiteral("Mlb3")).left() >= 0);
}

void tst_LeaveForms::officersForm()
{
    // Leave 6 belongs to employee 88, rank 2, and has three substitutes.
    print(6, PrintVacNamo);
    QCOMPARE(printed(QStringLiteral("NameLB")), QStringLiteral("خالد أحمد يوسف"));
    QCOMPARE(printed(QStringLiteral("MNoLb")), QStringLiteral("( 88 )"));
    QCOMPARE(printed(QStringLiteral("RangeLb")), QStringLiteral("ملازم أول"));
    QCOMPARE(printed(QStringLiteral("PosLB")), QStringLiteral("رئيس شعبة"));
    QCOMPARE(printed(QStringLiteral("MoratabLB")), SectionTitle(0));
    QCOMPARE(printed(QStringLiteral("DaysLB1")), QStringLiteral("( 10 يوماً )"));
    QCOMPARE(printed(QStringLiteral("DaysLB2")), QStringLiteral("يرغب في السفر لزيارة أهله"));
    QCOMPARE(printed(QStringLiteral("HDateLB")), QStringLiteral("التاريـــخ: 28/ذو الحجة/1430 هـ"));
    QCOMPARE(printed(QStringLiteral("OrderDateDB")), QStringLiteral("2009/12/15"));
    QCOMPARE(printed(QStringLiteral("ApprovDateDB")), QStringLiteral("2009/12/16"));
    QCOMPARE(printed(QStringLiteral("AddressDB")), QStringLiteral("دبي - القصيص"));
    QCOMPARE(printed(QStringLiteral("AppIDLb")), QStringLiteral("77"));
    QCOMPARE(printed(QStringLiteral("AppRangeLb")), QStringLiteral("ملازم أول"));   // no "/ال" here
    QCOMPARE(printed(QStringLiteral("AppNameLb")), kApprover);
    QCOMPARE(printed(QStringLiteral("AppPosLb")), kTitle);
    // The first two of three substitutes, in the order they were entered.
    const QStringList first{QStringLiteral("302"), QStringLiteral("رقيب"), QStringLiteral("حمد علي"),
                            QStringLiteral("2009/12/20"), QStringLiteral("2009/12/23")};
    const QStringList second{QStringLiteral("301"), QStringLiteral("رقيب"), QStringLiteral("ناصر سالم"),
                             QStringLiteral("2009/12/24"), QStringLiteral("2009/12/27")};
    // The rows b1 and b2 each hold five cells: number, rank, name, and the from and to dates.
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(printed(QStringLiteral("b1%1").arg(i + 1)), first.at(i));
        QCOMPARE(printed(QStringLiteral("b2%1").arg(i + 1)), second.at(i));
    }
    // The third substitute, 303, has no row on the form.
    QVERIFY(!rep::lastOutput().document.pages.first().texts().contains(QStringLiteral("سعيد جمعة")));
    checkPage({QStringLiteral("NameLB"), QStringLiteral("PosLB"), QStringLiteral("DaysLB1"), QStringLiteral("DaysLB2"),
               QStringLiteral("HDateLB"), QStringLiteral("AppNameLb"), QStringLiteral("AppPosLb"), QStringLiteral("b13"),
               QStringLiteral("b14"), QStringLiteral("b23"), QStringLiteral("b25"), QStringLiteral("CapPeriod1"),
               QStringLiteral("TitleLB"), QStringLiteral("CapBalance2")});

    // One substitute: the second line is empty, also after a print with two.
    print(10, PrintVacNamo);
    // Leave 10's only substitute, 301, fills the first row. The second row's five cells must be
    // cleared of leave 6's values.
    QCOMPARE(printed(QStringLiteral("b13")), QStringLiteral("ناصر سالم"));
    for (int i = 1; i <= 5; ++i)
        QCOMPARE(printed(QStringLiteral("b2%1").arg(i)), QString());
}

void tst_LeaveForms::menForm()
{
    // Leave 4 has both flags and is printed straight through the men's routine.
    print(4, PrintVacNamoSaf);
    QCOMPARE(printed(QStringLiteral("NameLB")), kSergeant);
    QCOMPARE(printed(QStringLiteral("MobileLB")), QStringLiteral("0501234567"));
    QCOMPARE(printed(QStringLiteral("HLb")), QStringLiteral("التاريـــخ: 28/ذو الحجة/1430 هـ"));
    QCOMPARE(printed(QStringLiteral("AppIDLb")), QStringLiteral("77"));
    // Unlike the officers' form, the men's form prefixes the approver's rank with "/ال".
    QCOMPARE(printed(QStringLiteral("AppRangeLb")), QStringLiteral("/الملازم أول"));
    QCOMPARE(printed(QStringLiteral("AppNameLb")), kApprover);
    // The substitute rows and the position label do not exist in the men's document at all.
    QVERIFY(!rep::lastOutput().document.find(QStringLiteral("b11")));
    QVERIFY(!rep::lastOutput().document.find(QStringLiteral("PosLB")));
    checkPage({QStringLiteral("NameLB"), QStringLiteral("MobileLB"), QStringLiteral("HLb"), QStringLiteral("AppRangeLb"),
               QStringLiteral("AppNameLb"), QStringLiteral("TitleLB"), QStringLiteral("CapDirectorJob")});

    // Without an approver his three labels print empty.
    print(11, PrintVacNamoSaf);
    for (const char *name : {"AppIDLb", "AppRangeLb", "AppNameLb"})
        QCOMPARE(printed(QString::fromLatin1(name)), QString());
    QCOMPARE(printed(QStringLiteral("AppPosLb")), kTitle);
}

void tst_LeaveForms::civilianForm()
{
    // Leave 5 belongs to employee 500, whose rank is civilian, so the routed request produces the
    // civilian form with the job caption.
    print(5, [](tk::Dataset &vac) { PrintLeaveRequest(vac, true); });
    QCOMPARE(printed(QStringLiteral("TitleLB")), QStringLiteral("نموذج طلب إجازة عارضة"));
    QCOMPARE(printed(QStringLiteral("RangeLb1")), QStringLiteral(": الوظيفــة"));
    QCOMPARE(printed(QStringLiteral("RangeLb")), QStringLiteral("كاتب"));
    QCOMPARE(printed(QStringLiteral("MNoLb")), QStringLiteral("( 500 )"));
    QCOMPARE(printed(QStringLiteral("DaysLB1")), QStringLiteral("( 10 يوماً )"));
    // Ten days take the word of Days4.
    optionsWindow->findChild<QLineEdit *>(QStringLiteral("Days4"))->setText(QStringLiteral("يوم عمل"));
    // The second print goes straight to PrintVacLocal after Days4 changes, so the recommendation
    // uses the new word.
    print(5, PrintVacLocal);
    QCOMPARE(printed(QStringLiteral("DaysLB2")),
             QStringLiteral("لا مانع من اجازة المذكوره أعلاه ( 10 ) يوم عمل على أن تحسم من رصيد إجازته السنوية اعتباراً من "
                            "2009/12/20\u00A0م"));
    QCOMPARE(printed(QStringLiteral("AppNameLb")), kApprover);
    QCOMPARE(printed(QStringLiteral("AppRangeLb")), QStringLiteral("ملازم أول"));
    QCOMPARE(printed(QStringLiteral("AppPosLb")), kTitle);
    QCOMPARE(printed(QStringLiteral("VFromDB")), QStringLiteral("2009/12/20"));
    QCOMPARE(printed(QStringLiteral("VFromDB2")), QStringLiteral("2009/12/20"));
    checkPage({QStringLiteral("TitleLB"), QStringLiteral("RangeLb1"), QStringLiteral("NameLB"), QStringLiteral("DaysLB1"),
               QStringLiteral("DaysLB2"), QStringLiteral("MobileLB"), QStringLiteral("AppNameLb"),
               QStringLiteral("AppPosLb"), QStringLiteral("AddressDB"), QStringLiteral("QRLabel2")});
    // The civilian form's first band is expected with a top margin of 500 after printing.
    QCOMPARE(m_forms->civilian->qr1().topMargin(), 500);
}

// The form reads the rank's civilian flag without a fallback: a leave
// deleted meanwhile (by another workstation) prints nothing.
void tst_LeaveForms::civilianFormOfALeaveGone()
{
    tk::Dataset &vac = dataModule->VacTB();
    // The dataset still stands on leave 5 when the row is deleted behind it through the fixture's
    // own connection.
    QVERIFY(vac.locate(QStringLiteral("VacID"), 5));
    QVERIFY(m_shell->fixture().exec(QStringLiteral("delete from vacation where VacID=5")));
    print(5, PrintVacLocal);
    // Nothing goes out, and exactly one error message is logged.
    QCOMPARE(rep::lastOutput().kind, rep::OutputKind::None);
    QCOMPARE(tk::msg::log().size(), 1);
    QCOMPARE(tk::msg::log().first().kind, tk::msg::Kind::Error);
}

// Deleted on another workstation while the leave window still shows it:
// no form prints an empty leave.
void tst_LeaveForms::requestOfALeaveGone_data()
{
    QTest::addColumn<int>("vacId");
    QTest::newRow("letter") << 2;
    QTest::newRow("civilian") << 5;
}

void tst_LeaveForms::requestOfALeaveGone()
{
    QFETCH(int, vacId);
    tk::Dataset &vac = dataModule->VacTB();
    QVERIFY(vac.locate(QStringLiteral("VacID"), vacId));
    // The row is removed through the fixture while the data module's dataset still holds it. The
    // request must then refuse to print and log exactly one error.
    QVERIFY(m_shell->fixture().exec(QStringLiteral("delete from vacation where VacID=?"), {vacId}));
    print(vacId, [](tk::Dataset &vac) { PrintLeaveRequest(vac, true); });
    QCOMPARE(rep::lastOutput().kind, rep::OutputKind::None);
    QCOMPARE(tk::msg::log().size(), 1);
    QCOMPARE(tk::msg::log().first().kind, tk::msg::Kind::Error);
}

void tst_LeaveForms::civilianDateKeepsItsSuffix_data()
{
    QTest::addColumn<QString>("daysWord");
    // The options' word after the days moves the date along the lines: with
    // "يوماً" the date ends the first line, with a longer word it moves on.
    QTest::newRow("date at the end of a line") << QStringLiteral("يوماً");
    QTest::newRow("date within a line") << QStringLiteral("يوم عمل رسمي");
}

// " م" follows its date on the same line of the recommendation.
void tst_LeaveForms::civilianDateKeepsItsSuffix()
{
    QFETCH(QString, daysWord);
    optionsWindow->findChild<QLineEdit *>(QStringLiteral("Days4"))->setText(daysWord);
    print(5, PrintVacLocal);
    // The fitted lines of the recommendation are checked, and at least two are required so that
    // line breaking actually takes place.
    const QStringList lines = placed(QStringLiteral("DaysLB2"))->fitted().lines;
    QVERIFY(lines.size() >= 2);
    const QString date = QStringLiteral("2009/12/20");
    bool found = false;
    for (const QString &line : lines)
        if (line.contains(date)) {
            found = true;
            // A line holding the date must end with "م", and once that is cut and the line
            // trimmed, the line must end with the date itself.
            QVERIFY2(line.endsWith(QStringLiteral("م")) && line.chopped(1).trimmed().endsWith(date),
                     qPrintable(lines.join(QLatin1Char('|'))));
        }
    QVERIFY(found);
    // A suffix wrapped alone onto its own line would fail here.
    for (const QString &line : lines)
        QVERIFY(line.trimmed() != QStringLiteral("م"));
}

QTEST_MAIN(tst_LeaveForms)
// The leave window's print commands print the current leave as the forms
// themselves do.
void tst_LeaveForms::leaveWindowCommands()
{
    // The leave the window found for "*".
    leaveWindow->Edit1()->setText(QStringLiteral("*"));
    // The window's own dataset is used, not the data module's, so the commands are tested on the
    // record the window shows.
    auto *found = leaveWindow->findChild<tk::Dataset *>(QStringLiteral("LeaveRows"));
    QVERIFY(found);
    tk::Dataset &vac = *found;
    // The direct request is printed with the same men's-command visibility the window itself uses.
    const bool menShown = leaveWindow->findChild<QAction *>(QStringLiteral("MenFormAction"))->isVisible();
    const struct {
        int vacId;
        void (LeaveWindow::*command)();
        std::function<void()> print;
    } cases[] = {
        {2, &LeaveWindow::printRequest, [&] { PrintLeaveRequest(vac, menShown); }},
        {1, &LeaveWindow::printReturnNotice, [] { PrintVacBack(1); }},
        {3, &LeaveWindow::printVoucher, [&] { PrintVacVoucher(vac); }},
        {6, &LeaveWindow::printOfficersForm, [&] { PrintVacNamo(vac); }},
        {1, &LeaveWindow::printMenForm, [&] { PrintVacNamoSaf(vac); }},
    };
    // For each case the direct print gives the expected pages, which must not be empty. The window
    // command, on the same located leave, must then produce identical pages.
    for (const auto &c : cases) {
        QVERIFY(vac.locate(QStringLiteral("VacID"), c.vacId));
        const QStringList expected = printedPages(c.print);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(printedPages([&c] { (leaveWindow->*c.command)(); }), expected);
    }
    // The return notice shows the return date of the leave the window
    // stands on, wherever the data module's leave table stands.
    QSqlQuery update(dataModule->database());
    // The change goes through a separate query on the data module's connection, so neither dataset
    // holds the new return date until it is read again.
    QVERIFY(update.exec(QStringLiteral("update vacation set BackDate='2009-12-30' where VacID=1")));
    QVERIFY(vac.locate(QStringLiteral("VacID"), 1));
    // The window stands on leave 1 while the data module's table is moved to leave 2, so the
    // notice shows which of the two it follows.
    QVERIFY(dataModule->VacTB().locate(QStringLiteral("VacID"), 2));
    QVERIFY(!printedPages([] { leaveWindow->printReturnNotice(); }).isEmpty());
    QCOMPARE(printed(QStringLiteral("BackDateLB")), QStringLiteral("2009/12/30"));
    // The return date of leave 1 is put back to null after the check.
    QVERIFY(update.exec(QStringLiteral("update vacation set BackDate=null where VacID=1")));
}

#include "tst_leaveforms.moc"
