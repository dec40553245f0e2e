/*
 * Tests the printed attendance lists, the per-employee leave and absence lists and the employee
 * summary. Each test calls a print command against a fresh attendance fixture and then reads
 * rep::lastOutput(): its kind (preview or PDF file), its path, and its document of pages that hold
 * named, placed items with text and rectangles. The helpers look items up by name, collect one
 * cell's texts across all pages, and write or read the PDF so that pdftotext can confirm the words
 * reach the file. init builds a new fixture before every test function and data row, and cleanup
 * drops it, so database edits made by one test never reach the next.
 */
#include "../report/PdfText.h"
#include "AttendanceFixture.h"
#include "FormTestKit.h"
#include "records/EmployeeWindow.h"

#include <QLabel>
#include <QLineEdit>

using attendance::day;

class tst_Lists : public QObject {
    Q_OBJECT

private slots:
    // Qt runs every test function once for each global data row added here, so the whole class
    // repeats for each database engine that testdb provides.
    void initTestCase_data() { testdb::addEngineRows(); }
    void initTestCase();
    void init();
    void cleanup();

    void presentListAlwaysPreviews();
    void presentOfCodes_data();
    void presentOfCodes();
    void awayListPrintsReasonAndDate();
    void mainWindowCommandsRecomputePresence();
    void longListRunsOntoMorePages();
    void employeeLeaveList();
    void employeeAbsenceList_data();
    void employeeAbsenceList();
    void summaryOfServingEmployee();
    void summaryOfRetiredEmployee();
    void everyListStaysOnThePaper();
    void longValuesFitTheirCells();
    void summaryPairsInTwoColumns();

private:
    // Read anew on every call, so after a second print it already refers to the newer document.
    const rep::Document &document() const { return rep::lastOutput().document; }
    // The texts printed by one cell of every row, in order, over all pages.
    QStringList cells(const QString &name) const
    {
        QStringList texts;
        // Pages are walked in order, and items in their order on each page, so a list spread over
        // several pages comes back as one continuous sequence.
        for (const rep::Page &page : document().pages)
            for (const rep::Placed &p : page.items)
                if (p.name == name)
                    texts << p.text;
        return texts;
    }
    QString text(const QString &name) const
    {
        const rep::Placed *p = document().find(name);
        return p ? p->text : QStringLiteral("<none>");
    }
    // The last output written to a PDF file, with pdftotext's words.
    QStringList pdfWords(const QString &fileName)
    {
        const QString path = m_pdfDir.filePath(fileName);
        // A failed write returns an empty list, which expectWords then reports as nothing read.
        if (!rep::writePdf(document(), path))
            return {};
        return pdftext::wordsOfPdf(path);
    }
    void expectWords(const QStringList &words, const QStringList &texts)
    {
        // Checked first so that an unwritten or unreadable file fails with one plain message
        // before any per-text check runs.
        QVERIFY2(!words.isEmpty(), "pdftotext read nothing");
        for (const QString &t : texts) {
            // Each expected text is checked on its own, so a failure names that text and only the
            // words of it that pdftotext did not find.
            const QStringList missing = pdftext::missingWords(words, t);
            QVERIFY2(missing.isEmpty(), qPrintable(t + QStringLiteral(": ") + missing.join(' ')));
        }
    }
    void summaryOf(const QString &id);

    std::unique_ptr<attendance::Fixture> m_fx;
    // Created with the test object; every PDF that pdfWords writes goes here and is removed along
    // with the directory.
    QTemporaryDir m_pdfDir;
};

void tst_Lists::initTestCase()
{
    // Test mode points the standard locations at test-only paths, so settings written during the
    // run stay away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // A fixed short date format keeps the outcome independent of the machine's locale.
    setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
}

// Made before each test function and each data row, so every case starts from the same seeded
// data.
void tst_Lists::init() { m_fx = std::make_unique<attendance::Fixture>(); }

void tst_Lists::cleanup() { m_fx.reset(); }

// Present employees in number order under the title and "المتواجدون",
// numbered; the preview opens although the switch is off.
void tst_Lists::presentListAlwaysPreviews()
{
    // PrintPresent is called directly, not through the main window's command, so the presence
    // states are recomputed first; mainWindowCommandsRecomputePresence covers the command path.
    dataModule->UpdatePresence();
    PrintPresent(2, QStringLiteral("الثانية"));
    QCOMPARE(m_fx->previews(), 1);
    QCOMPARE(rep::lastOutput().kind, rep::OutputKind::Preview);
    QCOMPARE(document().title, QStringLiteral("المتواجدون"));
    QCOMPARE(document().pages.size(), 1);
    QCOMPARE(text("GNameLB"), QStringLiteral("الثانية"));
    QCOMPARE(text("InOutLB"), QStringLiteral("المتواجدون"));
    // Code 2 narrows the list to four people: the row numbers count them from 1, while their ids
    // run in ascending order.
    QCOMPARE(cells("lb1"), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(cells("lb2"), (QStringList{"100", "101", "102", "103"}));
    QCOMPARE(cells("lb3"), (QStringList{"نقيب", "رقيب", "نقيب", "رقيب"}));
    QCOMPARE(cells("lb4").first(), QStringLiteral("أحمد علي الهاملي"));
    // Heading items take the cell's name plus "Head", and on a single page each appears once.
    QCOMPARE(cells("lb1Head"), QStringList{"م"});
    expectWords(pdfWords("present.pdf"), {"الثانية", "المتواجدون", "م", "الرقم", "الرتبة", "الاسم",
                                          "أحمد علي الهاملي", "فهد ناصر الشامسي", "103", "نقيب"});
    // The query window's present count follows the list printed.
    QCOMPARE(queryWindow->c1()->text(), QStringLiteral("4"));
}

void tst_Lists::presentOfCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("ids");
    // The ten ids expected when a code selects everybody. 109 is in none of the rows, and the
    // summary tests show him with his service ended.
    const QStringList everybody{"100", "101", "102", "103", "104", "105", "106", "107", "108", "110"};
    // Codes 0, 10 and 100 all expect the whole set, while 1, 11, 12 and 101 expect the smaller
    // sets named in the row tags.
    QTest::newRow("0") << 0 << everybody;
    QTest::newRow("10") << 10 << everybody;
    QTest::newRow("100") << 100 << everybody;
    QTest::newRow("group 1") << 1 << QStringList{"107"};
    QTest::newRow("office 1") << 11 << QStringList{"100", "104", "106"};
    QTest::newRow("office 2") << 12 << QStringList{"101"};
    QTest::newRow("branch 1") << 101 << QStringList{"100", "104"};
    // A code that matches nothing still prints the headings, which the last comparison checks even
    // for this empty row.
    QTest::newRow("no such branch") << 105 << QStringList();
}

// Every serving employee of the set, whatever his state; the title band is
// empty. An empty list prints its headings.
void tst_Lists::presentOfCodes()
{
    QFETCH(int, code);
    QFETCH(QStringList, ids);
    // No recomputation comes first, because this list takes everyone in the set whatever his
    // state.
    PrintPresentOf(code, QStringLiteral("عنوان"));
    QCOMPARE(rep::lastOutput().kind, rep::OutputKind::Preview);
    QCOMPARE(text("GNameLB"), QStringLiteral("عنوان"));
    QCOMPARE(text("InOutLB"), QString());
    QCOMPARE(cells("lb2"), ids);
    QCOMPARE(cells("lb4Head"), QStringList{"الاسم"});
}

void tst_Lists::awayListPrintsReasonAndDate()
{
    PrintAbsent(0, QStringLiteral("الكل"));
    QCOMPARE(m_fx->previews(), 1);
    QCOMPARE(text("GNameLB"), QStringLiteral("الكل"));
    QCOMPARE(text("InOutLB"), QStringLiteral("غير المتواجدين"));
    QCOMPARE(cells("lb2"), (QStringList{"104", "105", "106", "107"}));
    // Rows follow the ids 104 to 107, not the state; lb6 holds a return date for only two of them
    // and stays empty for the others.
    QCOMPARE(cells("lb5"), (QStringList{"إجازة", "تغيب", "دورة", "تغيب"}));
    QCOMPARE(cells("lb6"), (QStringList{"2024/03/15", "", "2024/03/13", ""}));
    QCOMPARE(queryWindow->c2()->text(), QStringLiteral("4"));
    expectWords(pdfWords("away.pdf"), {"غير المتواجدين", "الحالة", "تاريخ العودة", "إجازة", "دورة", "تغيب",
                                       "2024", "03", "15", "يوسف أحمد الحمادي"});
}

// The main window's commands recompute the presence states first.
void tst_Lists::mainWindowCommandsRecomputePresence()
{
    // These hand-written states contradict the records: 103 is given case 2 and 106 case 1. The
    // lists below still show 103 present and 106 away, which holds only if each command recomputes
    // the states from the records before printing.
    QVERIFY(m_fx->exec(QStringLiteral("update employee set EmpCase=2 where ID=103")));
    QVERIFY(m_fx->exec(QStringLiteral("update employee set EmpCase=1 where ID=106")));
    PrAttendActionExecute();
    QCOMPARE(text("GNameLB"), QStringLiteral("الكل"));
    // Six people are present across all groups here, against four for group 2 alone in
    // presentListAlwaysPreviews.
    QCOMPARE(cells("lb2"), (QStringList{"100", "101", "102", "103", "108", "110"}));
    // 106 is given case 1 again after the first recomputation, so the second command has to
    // recompute as well.
    QVERIFY(m_fx->exec(QStringLiteral("update employee set EmpCase=1 where ID=106")));
    PrNotAttendActionExecute();
    QCOMPARE(cells("lb2"), (QStringList{"104", "105", "106", "107"}));
    // One preview is counted per command.
    QCOMPARE(m_fx->previews(), 2);
}

// The headings come again on every page; the numbering runs on.
void tst_Lists::longListRunsOntoMorePages()
{
    // Sixty employees are added in group 2 with case 1. With the six present from the fixture that
    // makes 66 rows, so the numbering must end at 66 after crossing pages.
    for (int id = 200; id < 260; ++id)
        QVERIFY(m_fx->exec(QStringLiteral("insert into employee (ID, EName, RangeID, GID, EmpCase) values (?, ?, 1, 2, 1)"),
                           {id, QStringLiteral("موظف رقم %1").arg(id)}));
    dataModule->UpdatePresence();
    PrintPresent(0, QStringLiteral("الكل"));
    QVERIFY(document().pages.size() > 1);
    const QStringList numbers = cells("lb1");
    QCOMPARE(numbers.size(), 66);
    QCOMPARE(numbers.last(), QStringLiteral("66"));
    // Each page is checked for the name heading and the group title.
    for (int page = 0; page < document().pages.size(); ++page) {
        QVERIFY(document().find("lb4Head", page));
        QCOMPARE(document().find("GNameLB", page)->text, QStringLiteral("الكل"));
    }
    // Page index 1 is the second page; only the first page carries the title band.
    QVERIFY(!document().find("InOutLB", 1));   // the title band prints once
}

// "تفصيل الإجازات": his approved leave, the last entered first, with the
// approver's name; printed at once while the preview switch is off.
void tst_Lists::employeeLeaveList()
{
    ::employeeLeaveList->PrintEmployee(104);
    // The preview switch is off in the fixture, so the list goes straight to a PDF file and no
    // preview is counted.
    QCOMPARE(rep::lastOutput().kind, rep::OutputKind::PdfFile);
    QCOMPARE(m_fx->previews(), 0);
    QCOMPARE(text("QRLabel1"), QStringLiteral("تفصيل الإجازات"));
    QCOMPARE(text("IdLb"), QStringLiteral("104"));
    QCOMPARE(text("NameLB"), QStringLiteral("راشد حمد المزروعي"));
    QCOMPARE(text("RangeLB"), QStringLiteral("رقيب"));
    // Row numbers count the approved leaves from 1, and the following columns are compared row by
    // row in the same order.
    QCOMPARE(cells("QRDBText0"), (QStringList{"1", "2"}));
    QCOMPARE(cells("QRDBText1"), (QStringList{"سنوية", "سنوية"}));
    // The durations match the dates below when both ends are counted: the first leave spans five
    // days and the second ten.
    QCOMPARE(cells("QRDBText2"), (QStringList{"5", "10"}));
    QCOMPARE(cells("QRDBText3"), (QStringList{"2024/01/01", "2024/03/05"}));
    QCOMPARE(cells("QRDBText4"), (QStringList{"2024/01/05", "2024/03/14"}));
    QCOMPARE(cells("QRDBText5"), (QStringList{"أحمد علي الهاملي", "أحمد علي الهاملي"}));
    QCOMPARE(cells("QRDBText6"), (QStringList{"نعم", "لا"}));
    // The three pairs from the right: number, rank, name, each value left of its caption.
    const QRectF id = document().find("IdLb")->rect, idCaption = document().find("IdCaption")->rect;
    const QRectF name = document().find("NameLB")->rect, rank = document().find("RangeLB")->rect;
    // Captions and values run right to left. The number may touch its caption, while each
    // following pair must sit strictly further left.
    QVERIFY(id.right() <= idCaption.left());
    QVERIFY(rank.right() < id.left());
    QVERIFY(name.right() < rank.left());
    // Reads the PDF that the print itself wrote, at the output's path, instead of writing a copy.
    expectWords(pdftext::wordsOfPdf(rep::lastOutput().path),
                {"تفصيل الإجازات", "الرقم العسكري", "104", "راشد حمد المزروعي", "نوع الإجازة", "مدتها", "معتمد الإجازة",
                 "باشر", "سنوية", "نعم", "لا", "2024", "14"});

    // With the switch on, the same call opens a preview instead, and the count rises to one.
    optionsWindow->setPreview(true);
    ::employeeLeaveList->PrintEmployee(104);
    QCOMPARE(m_fx->previews(), 1);
}

void tst_Lists::employeeAbsenceList_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("from");
    QTest::addColumn<QStringList>("to");
    QTest::addColumn<QStringList>("approver");
    QTest::addColumn<QStringList>("back");
    // Open: no last day. Not approved, or approved by nobody: not listed.
    QTest::newRow("open absence") << 105 << "سعيد عبدالله الظاهري" << QStringList{"2024/03/05"} << QStringList{""}
                                  << QStringList{"أحمد علي الهاملي"} << QStringList{"لا"};
    QTest::newRow("returned") << 101 << "سالم محمد الكتبي" << QStringList{"2024/01/10"} << QStringList{"2024/01/11"}
                              << QStringList{"خالد سعيد النعيمي"} << QStringList{"نعم"};
    // The employee window shows nobody: number 0, headings only.
    QTest::newRow("nobody") << 0 << "" << QStringList() << QStringList() << QStringList() << QStringList();
}

void tst_Lists::employeeAbsenceList()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QStringList, from);
    QFETCH(QStringList, to);
    QFETCH(QStringList, approver);
    QFETCH(QStringList, back);
    // A heading left from an earlier print is written over.
    ::employeeAbsenceList->PrintEmployee(104);
    ::employeeAbsenceList->PrintEmployee(id);
    QCOMPARE(rep::lastOutput().kind, rep::OutputKind::PdfFile);
    QCOMPARE(text("QRLabel1"), QStringLiteral("تفصيل التغيب"));
    // An id of 0 still prints as "0" in the heading, while the name stays empty.
    QCOMPARE(text("IdLb"), QString::number(id));
    QCOMPARE(text("NameLB"), name);
    // QRLabel9 prints the same fixed word on every row, so its count equals the number of
    // absences.
    QCOMPARE(cells("QRLabel9"), QStringList(from.size(), QStringLiteral("تغيب")));
    QCOMPARE(cells("QRDBText3"), from);
    QCOMPARE(cells("QRDBText4"), to);
    QCOMPARE(cells("QRDBText5"), approver);
    QCOMPARE(cells("QRDBText6"), back);
    // The heading line prints even when no rows follow.
    QCOMPARE(cells("QRLabel9Head"), QStringList{"الموضوع"});
}

void tst_Lists::summaryOf(const QString &id)
{
    queryWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(queryWindow));
    queryWindow->setChoice(QueryWindow::EmpStats);
    queryWindow->EmpIDEd()->setText(id);
    // Cleared so that a document left over from an earlier print cannot pass the kind check if the
    // button prints nothing.
    rep::clearLastOutput();
    queryWindow->PrintSumBtnClick();
    QCOMPARE(rep::lastOutput().kind, rep::OutputKind::PdfFile);
}

// The summary copies what the employee window shows of him, with his
// statistics rows; no retirement band.
void tst_Lists::summaryOfServingEmployee()
{
    summaryOf(QStringLiteral("104"));
    QCOMPARE(text("QRLabel1"), QStringLiteral("ملخص بيانات موظف"));
    QCOMPARE(text("IdLb"), QStringLiteral("104"));
    QCOMPARE(text("D1"), QStringLiteral("راشد حمد المزروعي"));
    // Only the start is compared: the rank and a following space. Whatever comes after is left
    // unchecked.
    QVERIFY(text("D2").startsWith(QStringLiteral("رقيب ")));
    QCOMPARE(text("D6"), QStringLiteral("2015/09/01"));
    QCOMPARE(text("D8"), QStringLiteral("شرطي"));
    QCOMPARE(text("D11"), QStringLiteral("فرع الشمال"));
    QCOMPARE(text("D12"), QStringLiteral("مكتب المرور"));
    QCOMPARE(text("D13"), QStringLiteral("الثانية"));
    QCOMPARE(text("D14"), QStringLiteral("04-2223333"));
    QCOMPARE(text("D16"), QStringLiteral("مجاز"));
    // The word the employee window shows for him.
    employeeWindow->browse();
    employeeWindow->searchBox()->setText(QStringLiteral("104"));
    // Compared with the word the employee window shows after a search for 104, so the two screens
    // must agree.
    QCOMPARE(text("D16"), employeeWindow->stateWord());
    employeeWindow->close();
    QVERIFY(!document().find("RetireCaption"));
    // Three statistics rows, compared with the labels' trailing spaces exactly as printed.
    QCOMPARE(cells("Db1"), (QStringList{"رصيد سنوية", "سنوية-عدد المرات ", "سنوية-مجموع الأيام "}));
    QCOMPARE(cells("DB2"), (QStringList{"15", "2", "15"}));
    // The footer joins the main window's two date labels with four spaces.
    QCOMPARE(text("DateLB"), mainWindow->DateLB()->text() + QStringLiteral("    ") + mainWindow->DateLB1()->text());
    const QRectF footer = document().find("DateLB")->rect;
    // 100 tenths of a millimetre is a 10 mm bottom margin; the 0.5 allows for rounding in the unit
    // conversion.
    QVERIFY(footer.bottom() <= document().pageSize.height() - rep::unitsFromTenthsMm(100) + 0.5);
    expectWords(pdftext::wordsOfPdf(rep::lastOutput().path),
                {"ملخص بيانات موظف", "الرقم", "الرتبة أو الوظيفة", "مجاز", "راشد حمد المزروعي", "البيان",
                 "القيمة", "رصيد سنوية", "15", "فرع الشمال"});
}

void tst_Lists::summaryOfRetiredEmployee()
{
    summaryOf(QStringLiteral("109"));
    QCOMPARE(text("D1"), QStringLiteral("عمر خليفة السويدي"));
    QCOMPARE(text("D16"), QStringLiteral("منتهية خدماته"));
    // For an employee whose service ended, the retirement band takes its full declared height.
    QCOMPARE(employeeSummaryForm->qr1().band(QStringLiteral("RetireBand"))->height(), EmployeeSummaryForm::kRetireBandHeight);
    QCOMPARE(text("D17"), QStringLiteral("التقاعد"));
    QCOMPARE(text("D18"), QStringLiteral("2023/12/31"));
    QVERIFY(document().find("RetireCaption"));
    // The reason value sits left of its caption, as in the other right-to-left pairs.
    QVERIFY(document().find("D17")->rect.right() <= document().find("RetireCaption")->rect.left());
    expectWords(pdftext::wordsOfPdf(rep::lastOutput().path), {"منتهية خدماته", "السبب", "بتاريخ", "التقاعد"});

    // The next employee's summary has no retirement band again.
    summaryOf(QStringLiteral("100"));
    QVERIFY(!document().find("RetireCaption"));
    QCOMPARE(text("D16"), QStringLiteral("متواجد"));
}

// Nothing of any list reaches beyond the paper or into its margins.
void tst_Lists::everyListStaysOnThePaper()
{
    // The margin has half a unit of slack, and items are checked against the left, right and
    // bottom edges.
    const double margin = rep::unitsFromTenthsMm(100) - 0.5;
    // The failure message joins the list's name and the offending item's name.
    const auto check = [&](const char *what) {
        const rep::Document &doc = document();
        // An empty document fails too, so a print that produced nothing does not pass.
        QVERIFY2(!doc.pages.isEmpty(), what);
        for (const rep::Page &page : doc.pages)
            for (const rep::Placed &p : page.items)
                QVERIFY2(p.rect.left() >= margin && p.rect.right() <= doc.pageSize.width() - margin
                             && p.rect.bottom() <= doc.pageSize.height() - margin,
                         qPrintable(QString::fromLatin1(what) + QLatin1Char(' ') + p.name));
    };
    PrintPresent(0, QStringLiteral("الكل"));
    check("present");
    PrintAbsent(0, QStringLiteral("الكل"));
    check("away");
    ::employeeLeaveList->PrintEmployee(104);
    check("leave");
    ::employeeAbsenceList->PrintEmployee(105);
    check("absence");
    summaryOf(QStringLiteral("109"));
    check("summary");
}

// Names and ranks as long as the catalog holds, in the lists' cells and
// in the employee lists' heading line: each fits its cell or its share of
// the line, shrinking and then wrapping.
void tst_Lists::longValuesFitTheirCells()
{
    const QString name = formtest::stressName(75);
    // Five employees get the long name. 104 and 105 head the leave and absence lists, 100 approves
    // 105's absence and appears in the present list, 101 is present, and 109 heads the summary.
    QVERIFY(m_fx->exec(QStringLiteral("update employee set EName=? where ID in (100, 101, 104, 105, 109)"), {name}));
    // Every rank is renamed, so each rank cell and each rank in a heading carries the long text.
    QVERIFY(m_fx->exec(QStringLiteral("update range set RangeName=?"),
                       {formtest::stressText(QStringLiteral("ملازم أول مهندس فني"), 20)}));
    // Long reason, position and grade texts go to 109, whose summary prints the retirement band.
    QVERIFY(m_fx->exec(QStringLiteral("update employee set RetireNote=?, PositionSt=?, Moratab=? where ID=109"),
                       {formtest::stressText(QStringLiteral("إنهاء الخدمة لبلوغ السن القانونية"), 50),
                        formtest::stressText(QStringLiteral("رئيس شعبة التحقيق في الحوادث المرورية"), 50),
                        formtest::stressText(QStringLiteral("الدرجة الثالثة في سلم الرواتب"), 50)}));
    const auto check = [this, &name](const char *what, const QString &nameCell) {
        // The name may sit in a row cell or in a single heading item, so either one is accepted.
        QVERIFY2(cells(nameCell).contains(name) || text(nameCell) == name, what);
        formtest::keepPdf(QString::fromLatin1(what));
        formtest::checkTextsFit();
        formtest::checkInPrintableArea();
        formtest::checkNothingOverprinted();
    };
    ::employeeLeaveList->PrintEmployee(104);
    check("leave list", QStringLiteral("NameLB"));
    ::employeeAbsenceList->PrintEmployee(105);
    // QRDBText5 is the approver's column, filled here with 100's long name.
    check("absence list", QStringLiteral("QRDBText5"));
    dataModule->UpdatePresence();
    PrintPresent(0, QStringLiteral("الكل"));
    // UpdatePresence runs first, because the present list reads the recomputed states.
    check("present list", QStringLiteral("lb4"));
    PrintAbsent(0, QStringLiteral("الكل"));
    check("away list", QStringLiteral("lb4"));
    summaryOf(QStringLiteral("109"));
    check("summary", QStringLiteral("D1"));
}

// Fourteen pairs in two columns of seven: the first seven down the right
// column, the rest down the left one, row by row at the same heights.
void tst_Lists::summaryPairsInTwoColumns()
{
    summaryOf(QStringLiteral("104"));
    // Fourteen value items; each caption is named "Cap" plus the name of its value.
    const QStringList values{"IdLb", "D1", "D2", "D6", "D7", "D8", "D9", "D10", "D11", "D12", "D13", "D14", "D15", "D16"};
    // Row r pairs item r in the right column with item r + 7 in the left one: row 0 pairs IdLb
    // with D10, and row 6 pairs D9 with D16.
    for (int row = 0; row < 7; ++row) {
        const QRectF rightCaption = document().find(QStringLiteral("Cap") + values.at(row))->rect;
        const QRectF rightValue = document().find(values.at(row))->rect;
        const QRectF leftCaption = document().find(QStringLiteral("Cap") + values.at(row + 7))->rect;
        const QRectF leftValue = document().find(values.at(row + 7))->rect;
        QCOMPARE(leftCaption.top(), rightCaption.top());
        QCOMPARE(rightValue.top(), rightCaption.top());
        QCOMPARE(leftValue.top(), rightCaption.top());
        // Within a row, right to left: the right value lies left of its caption, the left caption
        // lies further left, and its value further still.
        QVERIFY(rightValue.right() < rightCaption.left());
        QVERIFY(leftCaption.right() < rightValue.left());
        QVERIFY(leftValue.right() < leftCaption.left());
        if (row > 0)
            QVERIFY(rightCaption.top() > document().find(QStringLiteral("Cap") + values.at(row - 1))->rect.bottom() - 1);
    }
    formtest::checkTextsFit();
    formtest::checkNothingOverprinted();
}

QTEST_MAIN(tst_Lists)
#include "tst_lists.moc"
