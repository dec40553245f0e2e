/*
 * Qt Test suite that seeds a database through a PrintingShell, prints return-to-work notices for
 * leave, absence and course records and absence notices, then checks each printed label's text,
 * label placement, that the page fits on paper and that the words reach the PDF. init builds a
 * fresh shell, started with seed, and one instance of each form for every test function; cleanup
 * tears them down. printBack and printNotIn locate the record, call the print routine and check
 * the printed page's heading. Data-driven tests give the expected text per row, and the global
 * engine rows repeat every test for each row.
 */
#include "FormTestKit.h"
#include "reports/ReturnNotice.h"
#include "reports/AbsenceNotice.h"

#include <QLabel>
#include <QPainter>

using namespace formtest;

namespace {

const QString kEmployee = QStringLiteral("سالم خميس الكعبي");
// The return notices expect WhyLB to be kBody followed directly by the row's subject, so the
// trailing spaces here are part of every expected text.
const QString kBody = QStringLiteral("باشر المذكور أدناه على رأس عمله لدينا بقسم المرور، وذلك بعد انتهاء  ");

// Selects which table, key column and print routine printBack uses.
enum class Kind { Leave, Absence, Course };

} // namespace

// Needed so QTest::addColumn<Kind> and QFETCH can carry Kind values in the test data table.
Q_DECLARE_METATYPE(Kind)

class tst_NoticeForms : public QObject {
    Q_OBJECT

private slots:
    // Global data rows: Qt Test runs every test function once for each row added here.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();
    void returnNoticeOfEachKind_data();
    void returnNoticeOfEachKind();
    void returnNoticeWithoutApproverTitle_data();
    void returnNoticeWithoutApproverTitle();
    void absenceNoticeAfterLeaveNotice();
    void datesAreTheMainWindowsHeader();
    void absenceNotice();
    void absenceSubjectEndsWithItsStop();
    void absenceNoticeWithoutApproverOrTitle_data();
    void absenceNoticeWithoutApproverOrTitle();

private:
    // Static, so it can be handed to start as a plain function with no test object.
    static void seed(ShellFixture &fx);
    void printBack(Kind kind, int id);
    void printNotIn(int id);

    // Created in init and destroyed in cleanup, so no state carries from one test function to the
    // next.
    std::unique_ptr<PrintingShell> m_shell;
    std::unique_ptr<FormInstance<ReturnNotice>> m_back;
    std::unique_ptr<FormInstance<AbsenceNotice>> m_notIn;
};

void tst_NoticeForms::init()
{
    m_shell = std::make_unique<PrintingShell>();
    // If the shell fails to start, QVERIFY fails the test function here and the remaining steps of
    // init are skipped.
    QVERIFY(m_shell->start(seed));
    m_back = std::make_unique<FormInstance<ReturnNotice>>(returnNotice);
    // Qualified with :: because, inside the class, the unqualified name would find the member test
    // function absenceNotice.
    m_notIn = std::make_unique<FormInstance<AbsenceNotice>>(::absenceNotice);
}

void tst_NoticeForms::cleanup()
{
    // The forms are released before the shell they were created under.
    m_back.reset();
    m_notIn.reset();
    m_shell.reset();
}

// Employee 1234 (sergeant), approver 77 (first lieutenant), title 1.
// Leave 1, absence 1 and course 1: returned, approved by 77 under title 1.
// Leave 2, absence 2, course 2: no return approver title. Absence 3: no
// approver at all. Absence 4: no approver title of the absence.
void tst_NoticeForms::seed(ShellFixture &fx)
{
    // The only leave type, expected to get ID 1, so the VKindID 1 below refers to it and its name
    // shows in the leave subject.
    QVERIFY(fx.exec(QStringLiteral("insert into vactype (VacName) values (?)"), {QStringLiteral("إجازة دورية")}));
    // RangeID 1 is the rank the notices print in RangeLB.
    QVERIFY(fx.exec(QStringLiteral("insert into employee (ID, EName, RangeID) values (1234, ?, 1)"), {kEmployee}));
    // A null int QVariant, which binds SQL NULL for the optional columns below.
    const QVariant none(QMetaType::fromType<int>());

    // Every leave is approved back by employee 77; only the dates and the last placeholder,
    // MPosIDBack, differ per row.
    const QString leave = QStringLiteral("insert into vacation (EmployeeID, VKindID, VFrom, VTo, Days, OrderDate, BackDate,"
                                         " BackApprovalEmpID, MPosIDBack) values (1234, 1, ?, ?, 10, ?, ?, 77, ?)");
    // The tests locate records by IDs 1, 2, ..., so each table's rows are expected to take IDs in
    // insert order.
    QVERIFY(fx.exec(leave, {QStringLiteral("2009-12-20"), QStringLiteral("2009-12-29"), QStringLiteral("2009-12-15"),
                           QStringLiteral("2009-12-30"), 1}));
    QVERIFY(fx.exec(leave, {QStringLiteral("2009-11-01"), QStringLiteral("2009-11-05"), QStringLiteral("2009-10-25"),
                           QStringLiteral("2009-11-06"), none}));

    // Each row binds the order date, from date, reason, approver, approver title, back date, back
    // approver and back approver title, in that order.
    const QString absence = QStringLiteral("insert into notin (EmpID, NotInOrderDate, FromDate, Why, ApprovalEmpID, MPosID,"
                                           " BackDate, BackApprovalEmpID, MPosIDBack) values (1234, ?, ?, ?, ?, ?, ?, ?, ?)");
    QVERIFY(fx.exec(absence, {QStringLiteral("2010-01-12"), QStringLiteral("2010-01-10"), QStringLiteral("تغيب عن العمل دون عذر"),
                             77, 1, QStringLiteral("2010-01-14"), 77, 1}));
    QVERIFY(fx.exec(absence, {QStringLiteral("2009-09-02"), QStringLiteral("2009-09-01"), QStringLiteral("تأخر"), 77, 1,
                             QStringLiteral("2009-09-05"), 77, none}));
    QVERIFY(fx.exec(absence, {QStringLiteral("2009-08-02"), QStringLiteral("2009-08-01"), QStringLiteral("تأخر"), none, 1,
                             QStringLiteral("2009-08-04"), none, 1}));
    QVERIFY(fx.exec(absence, {QStringLiteral("2009-07-02"), QStringLiteral("2009-07-01"), QStringLiteral("تأخر"), 77, none,
                             QStringLiteral("2009-07-04"), 77, 1}));

    // Course rows bind the order date, course name, from date, to date, back date and back
    // approver title.
    const QString course = QStringLiteral("insert into dora (EmpID, OrderDate, DName, FromDate, ToDate, BackDate,"
                                          " BackApprovalEmpID, MPosIDBack) values (1234, ?, ?, ?, ?, ?, 77, ?)");
    QVERIFY(fx.exec(course, {QStringLiteral("2009-10-01"), QStringLiteral("السلامة المرورية"), QStringLiteral("2009-10-04"),
                            QStringLiteral("2009-10-15"), QStringLiteral("2009-10-18"), 1}));
    QVERIFY(fx.exec(course, {QStringLiteral("2009-06-01"), QStringLiteral("الإسعافات الأولية"), QStringLiteral("2009-06-07"),
                            QStringLiteral("2009-06-11"), QStringLiteral("2009-06-14"), none}));
}

void tst_NoticeForms::printBack(Kind kind, int id)
{
    // Each case first locates the record, so a missing ID fails before printing; a QVERIFY failure
    // returns only from this helper, not from the calling test.
    switch (kind) {
    case Kind::Leave:
        QVERIFY(dataModule->VacTB().locate(QStringLiteral("VacID"), id));
        PrintVacBack(id);
        break;
    case Kind::Absence:
        QVERIFY(dataModule->NotInTb().locate(QStringLiteral("NotInID"), id));
        PrintNotInBack(id);
        break;
    case Kind::Course:
        QVERIFY(dataModule->DoraTB().locate(QStringLiteral("DID"), id));
        PrintDoraBack(id);
        break;
    }
    // Every return notice, whatever its kind, is checked for the same heading word.
    checkPrintedPage(QStringLiteral("مباشرة"));
}

void tst_NoticeForms::printNotIn(int id)
{
    QVERIFY(dataModule->NotInTb().locate(QStringLiteral("NotInID"), id));
    PrintNotIn(id);
    // The absence notice has its own heading word, distinct from the return notice's.
    checkPrintedPage(QStringLiteral("تغيب"));
}

void tst_NoticeForms::returnNoticeOfEachKind_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("rankLine");
    QTest::addColumn<QString>("backDate");
    QTest::addColumn<int>("gap");
    // The rows differ by kind: the absence number has no parentheses, its rank line has no leading
    // slash and its subject-label gap is 2 instead of 20.
    QTest::newRow("leave") << Kind::Leave << QStringLiteral(" /إجازة دورية/ـ") << QStringLiteral("( 1234 )")
                           << QStringLiteral("/الملازم أول") << QStringLiteral("2009/12/30") << 20;
    QTest::newRow("absence") << Kind::Absence << QStringLiteral(" / التغيب /ـ") << QStringLiteral("1234")
                             << QStringLiteral("الملازم أول") << QStringLiteral("2010/01/14") << 2;
    QTest::newRow("course") << Kind::Course << QStringLiteral(" /دورة: السلامة المرورية/ـ") << QStringLiteral("( 1234 )")
                            << QStringLiteral("/الملازم أول") << QStringLiteral("2009/10/18") << 20;
}

void tst_NoticeForms::returnNoticeOfEachKind()
{
    QFETCH(Kind, kind);
    QFETCH(QString, subject);
    QFETCH(QString, number);
    QFETCH(QString, rankLine);
    QFETCH(QString, backDate);
    QFETCH(int, gap);
    // Another record is current in every list: printing moves none of them.
    dataModule->VacTB().locate(QStringLiteral("VacID"), 2);
    // All three tables point at record 2 before printing record 1 of one kind.
    dataModule->DoraTB().locate(QStringLiteral("DID"), 2);
    dataModule->NotInTb().locate(QStringLiteral("NotInID"), 2);
    printBack(kind, 1);
    // Only the printed kind's table moves to 1, through printBack's own locate; the print itself
    // must leave every table's current record where it was.
    QCOMPARE(dataModule->VacTB().asInt(QStringLiteral("VacID")), kind == Kind::Leave ? 1 : 2);
    QCOMPARE(dataModule->NotInTb().asInt(QStringLiteral("NotInID")), kind == Kind::Absence ? 1 : 2);
    QCOMPARE(dataModule->DoraTB().asInt(QStringLiteral("DID")), kind == Kind::Course ? 1 : 2);

    // These are the captions as printed, compared against the record 1 data from seed and against
    // the shared kit constants.
    QCOMPARE(printed(QStringLiteral("WhyLB")), kBody + subject);
    QCOMPARE(printed(QStringLiteral("VacTypeLB")), QStringLiteral("مباشرة عمل"));
    QCOMPARE(printed(QStringLiteral("MNoLb")), number);
    QCOMPARE(printed(QStringLiteral("NameLB")), kEmployee);
    QCOMPARE(printed(QStringLiteral("RangeLB")), QStringLiteral("رقيب"));
    QCOMPARE(printed(QStringLiteral("BackDateLB")), backDate);
    QCOMPARE(printed(QStringLiteral("SectionLB")), SectionTitle(0));
    QCOMPARE(printed(QStringLiteral("ToLB")), kAddressee);
    QCOMPARE(printed(QStringLiteral("SignLb1")), rankLine);
    QCOMPARE(printed(QStringLiteral("SignLb2")), kApprover);
    QCOMPARE(printed(QStringLiteral("SignLb3")), kTitle);
    // The second subject label must start exactly gap pixels to the right of VacTypeLB's right
    // edge.
    QCOMPARE(placed(QStringLiteral("VacTypeLB1"))->rect.left(), placed(QStringLiteral("VacTypeLB"))->rect.right() + gap);
    // The rank line must sit directly against the approver's name, with no gap.
    QCOMPARE(placed(QStringLiteral("SignLb1"))->rect.left(), placed(QStringLiteral("SignLb2"))->rect.right());
    checkOnPaper();
    // Label names whose printed words must all be found in the PDF text.
    checkPdfWords({"SectionLB", "DateLB", "DateLB1", "ToLB", "VacTypeLB", "WhyLB", "MNoLb", "RangeLB", "NameLB",
                   "BackDateLB", "SignLb1", "SignLb2", "SignLb3"});
}

void tst_NoticeForms::returnNoticeWithoutApproverTitle_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("rankLine");
    QTest::addColumn<QString>("backDate");
    // The same row shapes as returnNoticeOfEachKind_data, but with record 2's back dates and
    // course name.
    QTest::newRow("leave") << Kind::Leave << QStringLiteral(" /إجازة دورية/ـ") << QStringLiteral("( 1234 )")
                           << QStringLiteral("/الملازم أول") << QStringLiteral("2009/11/06");
    QTest::newRow("absence") << Kind::Absence << QStringLiteral(" / التغيب /ـ") << QStringLiteral("1234")
                             << QStringLiteral("الملازم أول") << QStringLiteral("2009/09/05");
    QTest::newRow("course") << Kind::Course << QStringLiteral(" /دورة: الإسعافات الأولية/ـ") << QStringLiteral("( 1234 )")
                            << QStringLiteral("/الملازم أول") << QStringLiteral("2009/06/14");
}

// Record 2 of each kind has no return approver title, which is optional:
// the notice prints the employee, the subject and the approver, and an
// empty title.
void tst_NoticeForms::returnNoticeWithoutApproverTitle()
{
    QFETCH(Kind, kind);
    QFETCH(QString, subject);
    QFETCH(QString, number);
    QFETCH(QString, rankLine);
    QFETCH(QString, backDate);
    printBack(kind, 1);   // a full notice first: nothing of it may stay
    // Record 2 has no MPosIDBack, so any title still shown would have been left over from record
    // 1.
    printBack(kind, 2);
    QCOMPARE(printed(QStringLiteral("WhyLB")), kBody + subject);
    QCOMPARE(printed(QStringLiteral("MNoLb")), number);
    QCOMPARE(printed(QStringLiteral("NameLB")), kEmployee);
    QCOMPARE(printed(QStringLiteral("RangeLB")), QStringLiteral("رقيب"));
    QCOMPARE(printed(QStringLiteral("SignLb1")), rankLine);
    QCOMPARE(printed(QStringLiteral("SignLb2")), kApprover);
    // The missing title must print as an empty caption, not as the previous notice's kTitle.
    QCOMPARE(printed(QStringLiteral("SignLb3")), QString());
    QCOMPARE(printed(QStringLiteral("BackDateLB")), backDate);
    checkOnPaper();
}

void tst_NoticeForms::absenceNoticeAfterLeaveNotice()
{
    // Prints with m_back, which the absence notice below reuses.
    printBack(Kind::Leave, 1);
    (*m_back)->label(QStringLiteral("SectionLB"))->setCaption(QStringLiteral("left over"));
    // The same form prints again; the caption overwritten by hand must not survive into this
    // notice.
    printBack(Kind::Absence, 1);
    QCOMPARE(printed(QStringLiteral("BackDateLB")), QStringLiteral("2010/01/14"));
    QVERIFY(printed(QStringLiteral("WhyLB")).endsWith(QStringLiteral(" / التغيب /ـ")));
    QCOMPARE(printed(QStringLiteral("MNoLb")), QStringLiteral("1234"));
    // Printing resets SectionLB to the section title rather than keeping the caption left on the
    // form.
    QCOMPARE(printed(QStringLiteral("SectionLB")), SectionTitle(0));
}

// The notice carries the day the main window was first shown, also when it
// is printed after midnight.
void tst_NoticeForms::datesAreTheMainWindowsHeader()
{
    // Today is set one day after the day the main window header shows.
    tk::setToday(QDate(2010, 1, 25));
    printBack(Kind::Course, 1);
    // The expected Hijri line is built from the 24th, the header's day, not from the 25th set as
    // today.
    QCOMPARE(printed(QStringLiteral("DateLB")), QStringLiteral("التاريخ: ") + HijriDateText(QDate(2010, 1, 24))
                                                    + QStringLiteral(" هـ"));
    QCOMPARE(printed(QStringLiteral("DateLB1")), QStringLiteral("الموافق: 2010/01/24 م"));
    // Ties the notice's date line to the main window's DateLB text itself.
    QCOMPARE(printed(QStringLiteral("DateLB")), mainWindow->DateLB()->text());
}

void tst_NoticeForms::absenceNotice()
{
    // Record 3 stays current while record 1 is printed by ID, with no locate first.
    dataModule->NotInTb().locate(QStringLiteral("NotInID"), 3);
    PrintNotIn(1);
    // The print routine must not move the table's current record.
    QCOMPARE(dataModule->NotInTb().asInt(QStringLiteral("NotInID")), 3);
    printNotIn(1);
    // The absence notice's report preview opens at zoom 80.
    QCOMPARE((*m_notIn)->qr1().previewZoom(), 80);
    QCOMPARE(printed(QStringLiteral("DateLB")), QStringLiteral("التاريخ: 26/محرم/1431 هـ"));
    QCOMPARE(printed(QStringLiteral("DateLB1")), QStringLiteral("الموافق: 2010/01/12 م"));
    QCOMPARE(printed(QStringLiteral("FromDateLB")), QStringLiteral("منذ التاريخ: 2010/01/10م"));
    QCOMPARE(printed(QStringLiteral("WhyLB")), QStringLiteral("تغيب عن العمل دون عذر"));
    QCOMPARE(printed(QStringLiteral("VacTypeLB")), QStringLiteral(".التــــــــــــــــــــغيب"));
    QCOMPARE(printed(QStringLiteral("MNoLb")), QStringLiteral("1234"));
    QCOMPARE(printed(QStringLiteral("NameLB")), kEmployee);
    QCOMPARE(printed(QStringLiteral("RangeLB")), QStringLiteral("رقيب"));
    QCOMPARE(printed(QStringLiteral("SectionLB")), SectionTitle(0));
    QCOMPARE(printed(QStringLiteral("ToLB")), kAddressee);
    QCOMPARE(printed(QStringLiteral("SignLb1")), QStringLiteral("الملازم أول"));
    QCOMPARE(printed(QStringLiteral("SignLb2")), kApprover);
    QCOMPARE(printed(QStringLiteral("SignLb3")), kTitle);
    // Same 2 pixel gap as the absence row of the return notice.
    QCOMPARE(placed(QStringLiteral("VacTypeLB1"))->rect.left(), placed(QStringLiteral("VacTypeLB"))->rect.right() + 2);
    // The from-date line sits between the reason and the table.
    QVERIFY(placed(QStringLiteral("FromDateLB"))->rect.top() >= placed(QStringLiteral("WhyLB"))->rect.bottom());
    // Its bottom must not pass the top of the table's number heading.
    QVERIFY(placed(QStringLiteral("FromDateLB"))->rect.bottom() <= placed(QStringLiteral("MNoLbHead"))->rect.top());
    checkOnPaper();
    // FromDateLB is left out of the list and checked separately below.
    checkPdfWords({"SectionLB", "DateLB", "DateLB1", "ToLB", "VacTypeLB", "WhyLB", "MNoLb", "RangeLB", "NameLB",
                   "SignLb1", "SignLb2", "SignLb3"});
    // pdftotext sets a bidi mark between the date and the "م" written against it.
    QVERIFY(pdftext::missingWords(pdftext::wordsOfPdf(rep::lastOutput().path),
                                  QStringLiteral("منذ التاريخ: 2010/01/10 م")).isEmpty());
}

// ".التــغيب" reads "التغيب." in Arabic: the stop follows the word, at its
// left end on the paper. Painted at 96 dpi, the marks above the baseline
// (under it runs the underline) form separate runs of columns: the stop is
// the leftmost, a dot; the rightmost is the alef of "ال".
void tst_NoticeForms::absenceSubjectEndsWithItsStop()
{
    // Record 1 is the absence whose subject VacTypeLB is checked.
    printNotIn(1);
    const rep::Document &doc = rep::lastOutput().document;
    const rep::Placed *subject = placed(QStringLiteral("VacTypeLB"));
    // The page is painted onto a white image of the document's page size, so uninked pixels read
    // gray 255.
    QImage image(doc.pageSize.toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // The painter is destroyed when the block ends, before any pixel is read.
        rep::paintPage(painter, doc.pages.first(), 1, 1);
    }
    const rep::FittedText &fitted = subject->fitted();
    const QFontMetricsF metrics(fitted.font, &image);
    // Top row of the fitted text line, in page pixels.
    const int top = int(subject->rect.top() + fitted.lineTop);
    // One row above the baseline, so the scan stays clear of the underline.
    const int baseline = int(top + metrics.ascent()) - 1;
    struct Run {
        int left, right, top, bottom;
    };
    QList<Run> runs;   // runs of inked columns, left to right, with their inked rows
    // Scans every pixel column across the label's width, from left to right.
    for (int x = int(subject->rect.left()); x < int(subject->rect.right()); ++x) {
        int first = -1, last = -1;
        // Only rows from the line top to just above the baseline count; a pixel with gray below
        // 160 counts as ink.
        for (int y = top; y <= baseline; ++y)
            if (qGray(image.pixel(x, y)) < 160) {
                first = first < 0 ? y : first;
                last = y;
            }
        // A blank column ends the current run, since the next inked column is then not adjacent.
        if (first < 0)
            continue;
        // Adjacent inked columns extend the last run and widen its row span; for example, columns
        // 10, 11, 12 and then 15 give runs 10 to 12 and 15 to 15.
        if (!runs.isEmpty() && runs.last().right == x - 1)
            runs.last() = {runs.last().left, x, qMin(runs.last().top, first), qMax(runs.last().bottom, last)};
        else
            runs.append({x, x, first, last});
    }
    // The stop, at least one letter and the alef must give separate runs.
    QVERIFY(runs.size() >= 3);
    // Font size in pixels at 96 dpi; for example, 12 points gives 16 pixels, so a dot is under 4.8
    // pixels wide and high.
    const double em = fitted.font.pointSizeF() * 96 / 72;
    // A dot is small in both directions; a narrow but tall letter such as the alef fails the
    // height test.
    const auto isDot = [em](const Run &r) { return r.right - r.left < 0.3 * em && r.bottom - r.top < 0.3 * em; };
    QVERIFY2(isDot(runs.first()), "the leftmost mark is the stop");
    QVERIFY2(!isDot(runs.last()), "the rightmost mark is a letter");
}

void tst_NoticeForms::absenceNoticeWithoutApproverOrTitle_data()
{
    QTest::addColumn<int>("notInId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("rankLine");
    QTest::addColumn<QString>("approver");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("fromLine");
    QTest::addColumn<QString>("gregorianLine");
    // Record 3 has no approver, so the rank line keeps only its fixed prefix and the approver is
    // empty, while MPosID 1 still prints kTitle.
    QTest::newRow("no approver") << 3 << kEmployee << QStringLiteral("1234") << QStringLiteral("ال") << QString() << kTitle
                                 << QStringLiteral("منذ التاريخ: 2009/08/01م") << QStringLiteral("الموافق: 2009/08/02 م");
    // The title is optional: the notice prints the rest.
    QTest::newRow("no approver title") << 4 << kEmployee << QStringLiteral("1234") << QStringLiteral("الملازم أول")
                                       << kApprover << QString() << QStringLiteral("منذ التاريخ: 2009/07/01م")
                                       << QStringLiteral("الموافق: 2009/07/02 م");
}

void tst_NoticeForms::absenceNoticeWithoutApproverOrTitle()
{
    QFETCH(int, notInId);
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(QString, rankLine);
    QFETCH(QString, approver);
    QFETCH(QString, title);
    QFETCH(QString, fromLine);
    QFETCH(QString, gregorianLine);
    // Record 1 is printed first, so any caption it leaves behind would show in the checks below.
    printNotIn(1);
    printNotIn(notInId);
    QCOMPARE(printed(QStringLiteral("NameLB")), name);
    QCOMPARE(printed(QStringLiteral("MNoLb")), number);
    QCOMPARE(printed(QStringLiteral("SignLb1")), rankLine);
    QCOMPARE(printed(QStringLiteral("SignLb2")), approver);
    QCOMPARE(printed(QStringLiteral("SignLb3")), title);
    QCOMPARE(printed(QStringLiteral("FromDateLB")), fromLine);
    QCOMPARE(printed(QStringLiteral("DateLB1")), gregorianLine);
    checkOnPaper();
}

// QTEST_MAIN builds the application object and runs every private slot of the test class.
QTEST_MAIN(tst_NoticeForms)
#include "tst_noticeforms.moc"
