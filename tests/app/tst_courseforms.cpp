/*
 * Prints the course enrolment letter and the course nomination form through a PrintingShell once
 * per database engine row. It checks each named label's text, the ticked boxes, positions, margins
 * and the page produced. init starts a fresh shell seeded by seed and wraps both forms in
 * FormInstance holders; cleanup releases the forms before the shell. print moves the data module's
 * course dataset to a course, calls a print function and checks the page under that form's name.
 * The tests then read the placed output through the formtest helpers printed, placed and ticked.
 */
#include "FormTestKit.h"
#include "app/CourseLinks.h"
#include "reports/ReturnNotice.h"
#include "reports/CourseNominationForm.h"
#include "reports/CourseEnrolmentLetter.h"

#include <QLabel>

using namespace formtest;

namespace {

// The employee's name as seed stores it; both forms must print it unchanged.
const QString kEmployee = QStringLiteral("سالم خميس الكعبي");
// Must stay equal to the why text that seed stores for every course.
const QString kWhy = QStringLiteral("نرجو التكرم بالموافقة على إلحاق المذكور أدناه بالدورة");
// The names the two forms print and preview under.
const QString kEnrolment = QStringLiteral("إلحاق بدورة");
const QString kNomination = QStringLiteral("إستمارة ترشيح لدورة تدريبية");

// Courses seeded by seed().
enum Course { Earlier = 1, Current, NoTitle, NoApprover, NoFromDate, EarlierGone, NoEmployee };

} // namespace

class tst_CourseForms : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();
    void enrolmentLetter();
    void enrolmentLetterWithoutRows_data();
    void enrolmentLetterWithoutRows();
    void nominationForm();
    void nominationFormEmployeeVariants_data();
    void nominationFormEmployeeVariants();
    void nominationFormStopsWithoutRequiredValues_data();
    void nominationFormStopsWithoutRequiredValues();
    void nominationFormWithoutApproverTitle();
    void nominationFormStaysOnThePrintableArea_data();
    void nominationFormStaysOnThePrintableArea();
    void nominationFormFollowsTheLogo();
    void courseWindowCommands();

private:
    // Static, because it is handed to PrintingShell::start as a plain function.
    static void seed(ShellFixture &fx);
    void print(void (*printer)(int), int doraId);

    // init creates these shell first; cleanup releases the two forms before the shell.
    std::unique_ptr<PrintingShell> m_shell;
    std::unique_ptr<FormInstance<CourseEnrolmentLetter>> m_letter;
    std::unique_ptr<FormInstance<CourseNominationForm>> m_form;
};

void tst_CourseForms::init()
{
    m_shell = std::make_unique<PrintingShell>();
    QVERIFY(m_shell->start(seed));
    m_letter = std::make_unique<FormInstance<CourseEnrolmentLetter>>(courseEnrolmentLetter);
    m_form = std::make_unique<FormInstance<CourseNominationForm>>(courseNominationForm);
}

void tst_CourseForms::cleanup()
{
    m_letter.reset();
    m_form.reset();
    m_shell.reset();
}

// Employee 1234 (sergeant, federal) with his personal data, approver 77.
// Courses of 1234: an earlier one (1); the current one (2) naming course 1
// as its second course in the same field; one without an approver title
// (3); one without an approver (4); one without a first day (5); one whose
// earlier course no longer exists (6); one of an employee who no longer
// exists (7).
void tst_CourseForms::seed(ShellFixture &fx)
{
    QVERIFY(fx.exec(QStringLiteral("insert into range (RangeName, RKindLocal) values (?, 1)"), {QStringLiteral("شرطي")}));
    // Employee 1234 is married, has OldID 555, language levels 3 and 5, and RangeID 1.
    QVERIFY(fx.exec(QStringLiteral("insert into employee (ID, EName, RangeID, BirthDate, IsMrried, Nat, OldID, Tel, Mobile,"
                                   " Profession, certificateName, CerPlace, CerDate, CerSpecial, CerGrade, Lang1Name,"
                                   " Lang1Level, Lang2Name, Lang2Level) values (1234, ?, 1, ?, 1, ?, 555, ?, ?, ?, ?, ?, ?,"
                                   " ?, ?, ?, 3, ?, 5)"),
                    {kEmployee, QStringLiteral("1980-05-17"), QStringLiteral("إماراتي"), QStringLiteral("026661234"),
                     QStringLiteral("0501234567"), QStringLiteral("مأمور حركة"), QStringLiteral("الثانوية العامة"),
                     QStringLiteral("العين"), QStringLiteral("1998-06-30"), QStringLiteral("علمي"), QStringLiteral("جيد"),
                     QStringLiteral("الإنجليزية"), QStringLiteral("الفرنسية")}));
    // A null int QVariant binds NULL for optional ID columns, and noDate binds NULL for the first
    // day.
    const QVariant none(QMetaType::fromType<int>());
    const QVariant noDate(QMetaType::fromType<QString>());
    // EmpID is fixed in the text; the 13 placeholders are filled in column order by the calls
    // below.
    const QString course = QStringLiteral("insert into dora (EmpID, OrderDate, DName, Place, FromDate, ToDate, AppEmpID, MPosID,"
                                          " Why0, Why, result, DSameID1, DSameID2, DSameID3)"
                                          " values (1234, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString why0 = QStringLiteral("دورة السلامة المرورية");
    const QString why = QStringLiteral("نرجو التكرم بالموافقة على إلحاق المذكور أدناه بالدورة");
    const QString from = QStringLiteral("2010-01-05"), to = QStringLiteral("2010-01-20");
    // Course 1: the only one with a result, and it names no same-field courses.
    QVERIFY(fx.exec(course, {QStringLiteral("2008-02-20"), QStringLiteral("القيادة الآمنة"), QStringLiteral("دبي"),
                            QStringLiteral("2008-03-01"), QStringLiteral("2008-03-10"), 77, 1, why0, why,
                            QStringLiteral("ممتاز"), none, none, none}));
    // Course 2 names course 1 in its second same-field slot, leaves the first slot NULL and puts 0
    // in the third.
    QVERIFY(fx.exec(course, {QStringLiteral("2010-01-03"), QStringLiteral("السلامة المرورية"), QStringLiteral("أبوظبي"), from,
                            to, 77, 1, why0, why, QString(), none, Earlier, 0}));
    // Course 3 has no MPosID, so there is no approver title.
    QVERIFY(fx.exec(course, {QStringLiteral("2010-01-03"), QStringLiteral("السلامة المرورية"), QStringLiteral("أبوظبي"), from,
                            to, 77, none, why0, why, QString(), none, none, none}));
    // Course 4 has no AppEmpID, so there is no approver.
    QVERIFY(fx.exec(course, {QStringLiteral("2010-01-03"), QStringLiteral("السلامة المرورية"), QStringLiteral("أبوظبي"), from,
                            to, none, 1, why0, why, QString(), none, none, none}));
    // Course 5 has no FromDate.
    QVERIFY(fx.exec(course, {QStringLiteral("2010-01-03"), QStringLiteral("السلامة المرورية"), QStringLiteral("أبوظبي"),
                            noDate, to, 77, 1, why0, why, QString(), none, none, none}));
    // Course 6 names course 999, which is not seeded, as its first same-field course.
    QVERIFY(fx.exec(course, {QStringLiteral("2010-01-03"), QStringLiteral("السلامة المرورية"), QStringLiteral("أبوظبي"), from,
                            to, 77, 1, why0, why, QString(), 999, none, none}));
    // Course 7 belongs to employee 4321, who has no employee row; it is built by replacing the
    // fixed EmpID in the statement text.
    QVERIFY(fx.exec(QString(course).replace(QStringLiteral("(1234, "), QStringLiteral("(4321, ")),
                    {QStringLiteral("2010-01-03"), QStringLiteral("السلامة المرورية"), QStringLiteral("أبوظبي"), from, to, 77, 1,
                     why0, why, QString(), none, none, none}));
}

void tst_CourseForms::print(void (*printer)(int), int doraId)
{
    // The course dataset is moved first, because the letter's data-bound dates print from that
    // dataset's current row.
    QVERIFY(dataModule->DoraTB().locate(QStringLiteral("DID"), doraId));
    printer(doraId);
    // Any printer other than PrintDoraTo is checked under the nomination form's name.
    checkPrintedPage(printer == PrintDoraTo ? kEnrolment : kNomination);
}

// Printed while the course window shows the employee's courses: the dates
// come from the current course, which stays current.
void tst_CourseForms::enrolmentLetter()
{
    tk::Dataset &courses = dataModule->DoraTB();
    // Limits the course dataset to employee 1234's courses, as the course window would show them.
    QVERIFY(courses.setWhere(QStringLiteral("EmpID=?"), {1234}));
    print(PrintDoraTo, Current);
    QCOMPARE(courses.asInt(QStringLiteral("DID")), int(Current));

    QCOMPARE(printed(QStringLiteral("QRDBText1")), QStringLiteral("2010/01/05"));
    QCOMPARE(printed(QStringLiteral("QRDBText2")), QStringLiteral("2010/01/20"));
    // The dates come from course 2's order date, 2010-01-03, printed once in Hijri form and once
    // in Gregorian form.
    QCOMPARE(printed(QStringLiteral("DateLB")), QStringLiteral("التاريخ: ") + HijriDateText(QDate(2010, 1, 3))
                                                    + QStringLiteral(" هـ"));
    QCOMPARE(printed(QStringLiteral("DateLB1")), QStringLiteral("الموافق: 2010/01/03 م"));
    QCOMPARE(printed(QStringLiteral("SectionLB")), SectionTitle(0));
    QCOMPARE(printed(QStringLiteral("ToLB")), kAddressee);
    QCOMPARE(printed(QStringLiteral("DoraTypeLB")), QStringLiteral("الــــــدورات المحليـــــة"));
    QCOMPARE(printed(QStringLiteral("WhyLb0")), QStringLiteral("دورة السلامة المرورية"));
    QCOMPARE(printed(QStringLiteral("WhyLB1")), kWhy);
    QCOMPARE(printed(QStringLiteral("MNoLb")), QStringLiteral("( 1234 )"));
    QCOMPARE(printed(QStringLiteral("RangeLB")), QStringLiteral("رقيب"));
    QCOMPARE(printed(QStringLiteral("NameLB")), kEmployee);
    QCOMPARE(printed(QStringLiteral("SignLb1")), QStringLiteral("/الملازم أول"));
    QCOMPARE(printed(QStringLiteral("SignLb2")), kApprover);
    QCOMPARE(printed(QStringLiteral("SignLb3")), kTitle);
    // DoraTypeLB1 starts 20 units to the right of DoraTypeLB's right edge, and SignLb1 starts
    // exactly at SignLb2's right edge.
    QCOMPARE(placed(QStringLiteral("DoraTypeLB1"))->rect.left(), placed(QStringLiteral("DoraTypeLB"))->rect.right() + 20);
    QCOMPARE(placed(QStringLiteral("SignLb1"))->rect.left(), placed(QStringLiteral("SignLb2"))->rect.right());
    checkOnPaper();
    checkPdfWords({"SectionLB", "DateLB", "DateLB1", "ToLB", "DoraTypeLB", "WhyLb0", "WhyLB1", "MNoLb", "RangeLB",
                   "NameLB", "QRDBText1", "QRDBText2", "SignLb1", "SignLb2", "SignLb3"});
}

void tst_CourseForms::enrolmentLetterWithoutRows_data()
{
    QTest::addColumn<int>("doraId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("rankLine");
    QTest::addColumn<QString>("approver");
    QTest::addColumn<QString>("title");
    // The title is optional: the letter prints the rest and an empty title.
    QTest::newRow("no approver title") << int(NoTitle) << kEmployee << QStringLiteral("( 1234 )") << kWhy
                                       << QStringLiteral("/الملازم أول") << kApprover << QString();
    QTest::newRow("no approver") << int(NoApprover) << kEmployee << QStringLiteral("( 1234 )") << kWhy
                                 << QStringLiteral("/ال") << QString() << kTitle;
}

void tst_CourseForms::enrolmentLetterWithoutRows()
{
    QFETCH(int, doraId);
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(QString, why);
    QFETCH(QString, rankLine);
    QFETCH(QString, approver);
    QFETCH(QString, title);
    // Printing course 2 first fills every label. The row's expectations then show that the second
    // print clears or refills each label instead of leaving old text.
    print(PrintDoraTo, Current);
    print(PrintDoraTo, doraId);
    QCOMPARE(printed(QStringLiteral("RangeLB")), QStringLiteral("رقيب"));
    QCOMPARE(printed(QStringLiteral("NameLB")), name);
    QCOMPARE(printed(QStringLiteral("MNoLb")), number);
    QCOMPARE(printed(QStringLiteral("WhyLB1")), why);
    QCOMPARE(printed(QStringLiteral("SignLb1")), rankLine);
    QCOMPARE(printed(QStringLiteral("SignLb2")), approver);
    QCOMPARE(printed(QStringLiteral("SignLb3")), title);
    // The data-bound dates still print from the course window's row.
    QCOMPARE(printed(QStringLiteral("QRDBText1")), QStringLiteral("2010/01/05"));
    checkOnPaper();
}

void tst_CourseForms::nominationForm()
{
    // The nomination is printed while the dataset is on course 1; the check below shows that
    // printing does not move it.
    dataModule->DoraTB().locate(QStringLiteral("DID"), Earlier);
    PrintDoraNomination(Current);
    QCOMPARE(dataModule->DoraTB().asInt(QStringLiteral("DID")), int(Earlier));
    // A 5 mm top margin gives 50 tenths of a millimetre. A left margin that is not a number is
    // taken as 0, which is then raised to 43 as the existing comment explains.
    typeMargins(QStringLiteral("5"), QStringLiteral("abc"));
    print(PrintDoraNomination, Current);
    // The form's tables are as wide as the band: a left margin of 0 would
    // put them on the paper's unprintable edge, so they move right of it.
    QCOMPARE((*m_form)->qr1().topMargin(), 50);
    QCOMPARE((*m_form)->qr1().leftMargin(), 43);
    // DNameCap's right edge is the 43-tenths margin in report units plus 718.
    QCOMPARE(placed(QStringLiteral("DNameCap"))->rect.right(), rep::unitsFromTenthsMm(43) + 718);

    const QList<QPair<QString, QString>> texts{
        {"DateLB", QStringLiteral("التاريخ: ") + HijriDateText(QDate(2010, 1, 3)) + QStringLiteral(" هـ")},
        {"DateLB1", QStringLiteral("الموافق: 2010/01/03 م")},
        {"DNameLB", QStringLiteral("السلامة المرورية")},
        {"PlaceLB", QStringLiteral("أبوظبي")},
        {"FromLB", QStringLiteral("2010/01/05")},
        {"ToLB", QStringLiteral("2010/01/20")},
        {"MNoLB", QStringLiteral("( 1234 )")},
        {"RangeLB", QStringLiteral("رقيب")},
        {"NameLb", kEmployee},
        {"BDateLB", QStringLiteral("1980/05/17")},
        {"MaredLB", QStringLiteral("متزوج")},
        {"NatLB", QStringLiteral("إماراتي")},
        {"OldMNoLb", QStringLiteral("555")},
        {"WTelLB", QStringLiteral("026661234")},
        {"MobileLB", QStringLiteral("0501234567")},
        {"JopLB", QStringLiteral("مأمور حركة")},
        {"CerLb1", QStringLiteral("الثانوية العامة")},
        {"CerLb2", QStringLiteral("العين")},
        {"CerLb3", QStringLiteral("1998/06/30")},
        {"CerLb4", QStringLiteral("علمي")},
        {"CerLb5", QStringLiteral("جيد")},
        {"L10", QStringLiteral("الإنجليزية")},
        {"L20", QStringLiteral("الفرنسية")},
        // Row 2 names course 1; rows 1 (empty) and 3 (0) stay blank.
        {"D11LB", QString()},
        {"D21LB", QStringLiteral("القيادة الآمنة")},
        {"D22LB", QStringLiteral("دبي")},
        {"D23LB", QStringLiteral("2008/03/01")},
        {"D24LB", QStringLiteral("2008/03/10")},
        {"D25LB", QStringLiteral("ممتاز")},
        {"D31LB", QString()},
        {"D35LB", QString()},
        {"SignLb1", QStringLiteral("/الملازم أول")},
        {"SignLb2", kApprover},
        {"ToLB1", QStringLiteral("إستمارة ترشيح لدورة تدريبية")},
    };
    // On failure, the message shows the label's name and the text actually printed.
    for (const auto &[name, text] : texts)
        QVERIFY2(printed(name) == text, qPrintable(name + QStringLiteral(": ") + printed(name)));
    // Levels 3 and 5; a federal rank.
    for (int box = 1; box <= 5; ++box) {
        // L1n is ticked only for n = 3 and L2n only for n = 5, matching the language levels stored
        // by seed.
        QCOMPARE(ticked(QStringLiteral("L1%1").arg(box)), box == 3);
        QCOMPARE(ticked(QStringLiteral("L2%1").arg(box)), box == 5);
    }
    QVERIFY(ticked(QStringLiteral("ItihadyLB")));
    QVERIFY(!ticked(QStringLiteral("LocalLB")));
    // The name stands 10 left of the rank line.
    QCOMPARE(placed(QStringLiteral("SignLb2"))->rect.right(), placed(QStringLiteral("SignLb1"))->rect.left() - 10);
    checkOnPaper();
    QStringList names;
    for (const auto &entry : texts)
        names << entry.first;
    // The added names are fixed labels that must also appear as words in the PDF.
    checkPdfWords(names + QStringList{"QRMemo1", "QRLabel4", "QRLabel10", "QRLabel31", "QRLabel1", "QRLabel3"});
}

void tst_CourseForms::nominationFormEmployeeVariants_data()
{
    // A QVariant, so that a NULL level can be written as well as numbers.
    QTest::addColumn<QVariant>("level");
    QTest::addColumn<int>("married");
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("tickedBox");
    QTest::addColumn<QString>("marital");
    QTest::addColumn<bool>("local");
    const QVariant none(QMetaType::fromType<int>());
    // RangeID 3 ticks the local box, while RangeID 1 ticks the federal one.
    QTest::newRow("level 1, single, local") << QVariant(1) << 0 << 3 << 1 << QStringLiteral("عازب") << true;
    QTest::newRow("level 5, married, federal") << QVariant(5) << 1 << 1 << 5 << QStringLiteral("متزوج") << false;
    // Levels outside 1 to 5 tick no box; tickedBox 0 matches none of boxes 1 to 5.
    QTest::newRow("level 0") << QVariant(0) << 1 << 1 << 0 << QStringLiteral("متزوج") << false;
    QTest::newRow("level 6") << QVariant(6) << 1 << 1 << 0 << QStringLiteral("متزوج") << false;
    QTest::newRow("no level") << none << 1 << 1 << 0 << QStringLiteral("متزوج") << false;
}

void tst_CourseForms::nominationFormEmployeeVariants()
{
    QFETCH(QVariant, level);
    QFETCH(int, married);
    QFETCH(int, rank);
    QFETCH(int, tickedBox);
    QFETCH(QString, marital);
    QFETCH(bool, local);
    print(PrintDoraNomination, Current);   // boxes ticked by the last print are emptied
    QVERIFY(m_shell->fixture().exec(
        QStringLiteral("update employee set Lang1Level=?, IsMrried=?, RangeID=? where ID=1234"), {level, married, rank}));
    print(PrintDoraNomination, Current);
    for (int box = 1; box <= 5; ++box)
        QCOMPARE(ticked(QStringLiteral("L1%1").arg(box)), box == tickedBox);
    QVERIFY(ticked(QStringLiteral("L25")));   // the other language keeps its own level
    QCOMPARE(printed(QStringLiteral("MaredLB")), marital);
    QCOMPARE(ticked(QStringLiteral("LocalLB")), local);
    QCOMPARE(ticked(QStringLiteral("ItihadyLB")), !local);
}

void tst_CourseForms::nominationFormStopsWithoutRequiredValues_data()
{
    QTest::addColumn<int>("doraId");
    QTest::addColumn<QString>("message");
    QTest::newRow("no first day") << int(NoFromDate)
                                  << QStringLiteral("تعذر طباعة استمارة الترشيح لعدم تسجيل تاريخ بدء الدورة.");
    QTest::newRow("earlier course gone")
        << int(EarlierGone) << QStringLiteral("تعذر طباعة استمارة الترشيح لعدم وجود الدورة السابقة رقم 1 في نفس مجال الدورة.");
    QTest::newRow("employee gone") << int(NoEmployee)
                                   << QStringLiteral("تعذر طباعة استمارة الترشيح لعدم وجود الموظف المرشح للدورة.");
}

// The message says in words what is missing.
void tst_CourseForms::nominationFormStopsWithoutRequiredValues()
{
    QFETCH(int, doraId);
    QFETCH(QString, message);
    QVERIFY(dataModule->DoraTB().locate(QStringLiteral("DID"), doraId));
    // Called directly rather than through print, because no page is expected.
    PrintDoraNomination(doraId);
    // Nothing is output, exactly one error message is logged, and the dataset stays on the course.
    QCOMPARE(rep::lastOutput().kind, rep::OutputKind::None);
    QCOMPARE(tk::msg::log().size(), 1);
    QCOMPARE(tk::msg::log().first().kind, tk::msg::Kind::Error);
    QCOMPARE(tk::msg::lastText(), message);
    QCOMPARE(dataModule->DoraTB().asInt(QStringLiteral("DID")), doraId);
}

// The approver title is optional; the form has no line for it.
void tst_CourseForms::nominationFormWithoutApproverTitle()
{
    print(PrintDoraNomination, NoTitle);
    // Missing an approver title must not log any error.
    for (const tk::msg::Record &message : tk::msg::log())
        QVERIFY2(message.kind != tk::msg::Kind::Error, qPrintable(message.text));
    QCOMPARE(printed(QStringLiteral("NameLb")), kEmployee);
    QCOMPARE(printed(QStringLiteral("FromLB")), QStringLiteral("2010/01/05"));
    QCOMPARE(printed(QStringLiteral("SignLb2")), kApprover);
}

void tst_CourseForms::nominationFormStaysOnThePrintableArea_data()
{
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("left");
    QTest::addColumn<int>("topTenths");
    QTest::addColumn<int>("leftTenths");
    // The band is 190 mm wide: it stands between 4.3 and 15.7 mm from the
    // paper's left edge. The logo at its top and the remarks at its bottom
    // keep the top margin between 2.7 and 11.8 mm.
    QTest::newRow("design values") << "0" << "0" << 27 << 43;
    // Ten millimetres lies inside both ranges, so both margins are kept at 100 tenths.
    QTest::newRow("10 mm") << "10" << "10" << 100 << 100;
    // A 20 mm left margin is above 15.7 mm, so it is lowered to 157; the top margin of 5 mm is
    // kept.
    QTest::newRow("top 5, left 20") << "5" << "20" << 50 << 157;
    // A 30 mm margin is lowered to the top maximum of 118 and the left maximum of 157.
    QTest::newRow("30 mm") << "30" << "30" << 118 << 157;
    // Negative values are raised to the minimums, just as 0 is.
    QTest::newRow("negative") << "-10" << "-10" << 27 << 43;
}

void tst_CourseForms::nominationFormStaysOnThePrintableArea()
{
    QFETCH(QString, top);
    QFETCH(QString, left);
    QFETCH(int, topTenths);
    QFETCH(int, leftTenths);
    typeMargins(top, left);
    print(PrintDoraNomination, Current);
    QCOMPARE((*m_form)->qr1().topMargin(), topTenths);
    QCOMPARE((*m_form)->qr1().leftMargin(), leftTenths);
    // After clamping, everything placed must lie on the printable area and every text must fit its
    // box.
    checkInPrintableArea();
    checkTextsFit();
}

// The form's logo is the start page's: taken from the options when the form
// is made, then following every change.
void tst_CourseForms::nominationFormFollowsTheLogo()
{
    QImage blue(20, 20, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // A 20 by 20 image sent to the form must be placed at that size.
    optionsWindow->onLogoChanged(blue);
    print(PrintDoraNomination, Current);
    QCOMPARE(placed(QStringLiteral("QRImage1"))->image.size(), QSize(20, 20));

    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString path = QDir(m_shell->folder()).filePath(QStringLiteral("logo.png"));
    QVERIFY(red.save(path));
    optionsWindow->findChild<QLabel *>(QStringLiteral("LogoLB"))->setText(path);
    // A new form is built after only the label's path changed, so a 40 by 30 logo shows that
    // building reads the path from the options.
    const CourseNominationForm made(*dataModule);
    QCOMPARE(made.logo().size(), QSize(40, 30));
}

QTEST_MAIN(tst_CourseForms)
// The course window's print commands print the current course as the forms
// themselves do.
void tst_CourseForms::courseWindowCommands()
{
    QVERIFY(dataModule->DoraTB().locate(QStringLiteral("DID"), int(Current)));
    // The course window on the same course, from its own list.
    courseWindow->searchFor(QStringLiteral("*"));
    auto *list = courseWindow->findChild<tk::Dataset *>(QStringLiteral("CourseList"));
    QVERIFY(list && list->locate(QStringLiteral("DID"), int(Current)));
    // Pairs each window command with the form function it must match.
    const struct {
        void (CourseWindow::*command)();
        void (*print)(int);
    } cases[] = {
        {&CourseWindow::printEnrolment, PrintDoraTo},
        {&CourseWindow::printNomination, PrintDoraNomination},
        {&CourseWindow::printReturnNotice, PrintDoraBack},
    };
    for (const auto &c : cases) {
        // printedPages collects the pages printed while the given function runs. The form's own
        // print of course 2 gives the expected pages, and the window command must produce the same
        // ones.
        const QStringList expected = printedPages([&c] { c.print(Current); });
        // Guards against both sides printing nothing and still comparing equal.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(printedPages([&c] { (courseWindow->*c.command)(); }), expected);
    }
}

#include "tst_courseforms.moc"
