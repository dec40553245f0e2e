/*
 * A Qt Test suite that prints a sample leave-return letter through the report engine and checks
 * what lands on the page. init builds a fresh ShellFixture for each test. It seeds ranks, a
 * manager position, a leave type, two employees and three leaves, fixes today at 2010-01-12, turns
 * preview off and records each output as a PDF in a temporary folder. printLetter positions the
 * vacation dataset, prints and requires one PDF page; tests then look up placed items by name in
 * rep::lastOutput(), or call the letter's fill methods directly. cleanup drops the letter before
 * the fixture and resets every global printing, dialog and date hook that init or a test set.
 */
#include "../report/PdfText.h"
#include "ShellFixture.h"
#include "data/DateTexts.h"
#include "report/PreviewDialog.h"
#include "report/ReportPainter.h"
#include "reports/LetterBase.h"

#include <QLabel>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Typed into the options window's ToEd field in init; ToLB must print it unchanged, the long run
// of spaces included.
const QString kAddressee = QStringLiteral("السيد/ مدير إدارة المرور والترخيص بالإنابة           المحترم");

// A letter as the forms describe theirs: a return-to-work notice for a leave.
class TSampleLetter : public Letter {
public:
    // The letter is bound to the global dataModule, so it can only be built once the fixture has
    // started.
    TSampleLetter() : Letter(*dataModule, QStringLiteral("PrSampleForm"), QStringLiteral("طباعة مباشرة"), QStringLiteral("مباشرة"))
    {
        LetterDesign design;
        design.subjectCaption = QStringLiteral("مباشرة عمل");
        // Column widths 100 + 130 + 250 + 130 give a 610-unit row. The last column is the only
        // data-bound one: it reads BackDate from VacTB's current record, not from the query in
        // print.
        design.table = {LetterColumn::label(QStringLiteral("الرقم"), QStringLiteral("MNoLb"), 100),
                        LetterColumn::label(QStringLiteral("الرتبة"), QStringLiteral("RangeLB"), 130),
                        LetterColumn::label(QStringLiteral("الاسم"), QStringLiteral("NameLB"), 250),
                        LetterColumn::data(QStringLiteral("تاريخ المباشرة"), QStringLiteral("BackDateLB"), 130,
                                           &dataModule->VacTB(), QStringLiteral("BackDate"))};
        // The design is built once here; print only fills texts into it.
        buildLetter(design);
    }

    void print(int vacId)
    {
        // Plain inner joins, so a leave whose MPosIDBack is null (leave 2 in seed) yields no row
        // at all. The test then expects an empty name and the number "( 0 )".
        const RecordRow leave = readRow(
            QStringLiteral("select * from employee E,vacation V,Range R,vactype VT, MPos MP where V.VacID=? and"
                           " V.MPosIDBack=MP.MPID and V.EmployeeID=E.ID and R.RangeID=E.RangeID and"
                           " V.VKindID=VT.VacTID"),
            {vacId});
        // ManagerPos comes from MPos via MPosIDBack and becomes the title printed under the
        // signature.
        const QString title = leave.text(QStringLiteral("ManagerPos"));
        const QString why = QStringLiteral("باشر المذكور أدناه على رأس عمله لدينا بقسم المرور، وذلك بعد انتهاء  /")
                            + leave.text(QStringLiteral("VacName")) + QStringLiteral("/ـ");
        // The approver ID feeds the second query. For leave 3 (approver 999) no employee matches,
        // so SignLb2 stays empty while the title still prints.
        const QString approver = leave.number(QStringLiteral("BackApprovalEmpID"));
        fillSection();
        fillEmployee(leave, NumberStyle::Bracketed);
        fillHeaderDates();
        fillAddressee();
        // Besides the name in SignLb2 and the title in SignLb3, SignLb1 gets "/ال" followed by the
        // approver's rank name. With no approver row it is just "/ال", as
        // missingRowsPrintEmptyFields expects.
        fillSignature(QStringLiteral("select * from employee E,vacation V,Range R where E.ID=? and"
                                     " V.BackApprovalEmpID=E.ID and R.RangeID=E.RangeID "),
                      {approver.toInt()}, QStringLiteral("/ال"), title);
        // WhyLB is set after the other fills and just before finish, which produces the output.
        setText(QStringLiteral("WhyLB"), why);
        finish(20);
    }
};

} // namespace

class tst_Letters : public QObject {
    Q_OBJECT

private slots:
    // A global data function: the whole suite runs once for each row addEngineRows adds.
    void initTestCase_data() { testdb::addEngineRows(); }
    void initTestCase();
    void init();
    void cleanup();
    void letterPrintsItsWordsSearchably();
    void missingRowsPrintEmptyFields_data();
    void missingRowsPrintEmptyFields();
    void marginsFromTheOptions_data();
    void marginsFromTheOptions();
    void previewSwitchDecides();
    void dateLinesShowOneDay_data();
    void dateLinesShowOneDay();
    void sectionTitleIsASetting();
    void reasonKeepsItsTwoLines_data();
    void reasonKeepsItsTwoLines();

private:
    void seed();
    void printLetter(int vacId);
    // Looks only at the last recorded output, so it reflects whichever print ran most recently.
    const rep::Placed *placed(const QString &name) const { return rep::lastOutput().document.find(name); }

    std::unique_ptr<ShellFixture> m_fx;
    // Holds references into the fixture's data module, which is why cleanup resets it before m_fx.
    std::unique_ptr<TSampleLetter> m_letter;
    // Default print target for the whole suite; previewSwitchDecides swaps in its own folder.
    QTemporaryDir m_printDir;
};

void tst_Letters::initTestCase()
{
    // Sends QStandardPaths to test locations, so sectionTitleIsASetting writes letters.ini outside
    // the user's own config.
    QStandardPaths::setTestModeEnabled(true);
    setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
}

void tst_Letters::init()
{
    // Fixed today; DateLB1 is expected to read 2010/01/12.
    tk::setToday(QDate(2010, 1, 12));
    m_fx = std::make_unique<ShellFixture>();
    // The connection must succeed before seed inserts rows and before start.
    QVERIFY(m_fx->connect());
    seed();
    m_fx->start();
    optionsWindow->findChild<QLineEdit *>(QStringLiteral("ToEd"))->setText(kAddressee);
    // With preview off, print writes a PDF into the print folder instead of opening a dialog.
    optionsWindow->setPreview(false);
    // Reloads VacTB so the seeded leaves are visible to locate in printLetter.
    dataModule->VacTB().refresh();
    m_letter = std::make_unique<TSampleLetter>();
    rep::setPrintToFolder(m_printDir.path());
    rep::setRecordOutputs(true);
    // Each test starts with no recorded output and no message log.
    rep::clearLastOutput();
    tk::msg::clearLog();
}

void tst_Letters::cleanup()
{
    // Letter first, fixture second, for the ownership reason given on m_letter.
    m_letter.reset();
    m_fx.reset();
    rep::setPrintToFolder(QString());
    rep::setRecordOutputs(false);
    // Clears any responder previewSwitchDecides installed, and the fixed date, so they cannot leak
    // into the next test.
    tk::msg::setDialogResponder({});
    tk::setToday(QDate());
}

// Employee 1234 on leave 1 (returned, approver 77), leave 2 whose return has
// no approver title, leave 3 whose return approver does not exist.
void tst_Letters::seed()
{
    // The range IDs are taken as 1 and 2 in insertion order: employee 1234 gets rank 1 and
    // approver 77 rank 2, matching the expected RangeLB and SignLb1 texts.
    QVERIFY(m_fx->exec(QStringLiteral("insert into range (RangeName) values (?)"), {QStringLiteral("رقيب")}));
    QVERIFY(m_fx->exec(QStringLiteral("insert into range (RangeName) values (?)"), {QStringLiteral("ملازم أول")}));
    QVERIFY(m_fx->exec(QStringLiteral("insert into mpos (ManagerPos) values (?)"), {QStringLiteral("رئيس قسم المرور")}));
    QVERIFY(m_fx->exec(QStringLiteral("insert into vactype (VacName) values (?)"), {QStringLiteral("إجازة دورية")}));
    QVERIFY(m_fx->exec(QStringLiteral("insert into employee (ID, EName, RangeID) values (?, ?, ?)"),
                       {1234, QStringLiteral("سالم خميس الكعبي"), 1}));
    QVERIFY(m_fx->exec(QStringLiteral("insert into employee (ID, EName, RangeID) values (?, ?, ?)"),
                       {77, QStringLiteral("راشد سعيد عبدالله المنصوري"), 2}));
    const QString leave = QStringLiteral("insert into vacation (EmployeeID, VKindID, VFrom, VTo, Days, OrderDate,"
                                         " BackDate, BackApprovalEmpID, MPosIDBack) values (?, 1, ?, ?, 10, ?, ?, ?, ?)");
    // A typed null int, bound as MPosIDBack of the second leave so that leave's print query finds
    // no row.
    const QVariant none(QMetaType::fromType<int>());
    // Leaves get VacIDs 1 to 3 in this order; leave 1 returns on 2009-12-30, the BackDateLB value
    // checked later.
    QVERIFY(m_fx->exec(leave, {1234, QStringLiteral("2009-12-20"), QStringLiteral("2009-12-29"), QStringLiteral("2009-12-15"),
                              QStringLiteral("2009-12-30"), 77, 1}));
    QVERIFY(m_fx->exec(leave, {1234, QStringLiteral("2009-11-01"), QStringLiteral("2009-11-05"), QStringLiteral("2009-10-25"),
                              QStringLiteral("2009-11-06"), 77, none}));
    QVERIFY(m_fx->exec(leave, {1234, QStringLiteral("2009-10-01"), QStringLiteral("2009-10-05"), QStringLiteral("2009-09-25"),
                              QStringLiteral("2009-10-06"), 999, 1}));
}

void tst_Letters::printLetter(int vacId)
{
    // Moves VacTB to the leave, which is what the data-bound BackDateLB column prints.
    QVERIFY(dataModule->VacTB().locate(QStringLiteral("VacID"), vacId));
    m_letter->print(vacId);
    QCOMPARE(rep::lastOutput().kind, rep::OutputKind::PdfFile);
    // Every seeded leave must fit on a single page.
    QCOMPARE(rep::lastOutput().document.pages.size(), 1);
}

void tst_Letters::letterPrintsItsWordsSearchably()
{
    // The dataset is left on leave 2 while leave 1 is printed, to show print does not reposition
    // it.
    dataModule->VacTB().locate(QStringLiteral("VacID"), 2);
    const int before = dataModule->VacTB().recNo();
    m_letter->print(1);
    QCOMPARE(dataModule->VacTB().recNo(), before);   // printing moves no record

    // The data-bound return date reads the dataset's current record.
    printLetter(1);
    const rep::Document &doc = rep::lastOutput().document;
    QCOMPARE(doc.title, QStringLiteral("مباشرة"));
    QCOMPARE(placed(QStringLiteral("NameLB"))->text, QStringLiteral("سالم خميس الكعبي"));
    QCOMPARE(placed(QStringLiteral("MNoLb"))->text, QStringLiteral("( 1234 )"));
    QCOMPARE(placed(QStringLiteral("RangeLB"))->text, QStringLiteral("رقيب"));
    QCOMPARE(placed(QStringLiteral("SignLb1"))->text, QStringLiteral("/الملازم أول"));
    QCOMPARE(placed(QStringLiteral("SignLb2"))->text, QStringLiteral("راشد سعيد عبدالله المنصوري"));
    QCOMPARE(placed(QStringLiteral("SignLb3"))->text, QStringLiteral("رئيس قسم المرور"));
    QCOMPARE(placed(QStringLiteral("BackDateLB"))->text, QStringLiteral("2009/12/30"));
    QCOMPARE(placed(QStringLiteral("DateLB"))->text, mainWindow->DateLB()->text());
    QCOMPARE(placed(QStringLiteral("DateLB1"))->text, QStringLiteral("الموافق: 2010/01/12 م"));
    QCOMPARE(placed(QStringLiteral("ToLB"))->text, kAddressee);
    QCOMPARE(placed(QStringLiteral("SectionLB"))->text, SectionTitle(0));

    // Placement after the captions: "/الموضوع" 20 right of the subject, the
    // rank line from the name's end, the title centred under the name.
    const QRectF subject = placed(QStringLiteral("VacTypeLB"))->rect;
    // Captions are placed after their texts are known: VacTypeLB1 sits 20 units right of
    // VacTypeLB.
    QCOMPARE(placed(QStringLiteral("VacTypeLB1"))->rect.left(), subject.right() + 20);
    const QRectF name = placed(QStringLiteral("SignLb2"))->rect;
    QCOMPARE(placed(QStringLiteral("SignLb1"))->rect.left(), name.right());
    QCOMPARE(placed(QStringLiteral("SignLb3"))->rect.center().x(), name.center().x());
    // Everything on the paper.
    for (const rep::Placed &p : doc.pages.first().items)
        QVERIFY2(p.rect.left() >= 0 && p.rect.right() <= doc.pageSize.width() && p.rect.bottom() <= doc.pageSize.height(),
                 qPrintable(p.name));

    // Extracts the words of the written PDF. Every word of each listed label must be found there,
    // so the text is drawn as searchable text and not as an image.
    const QStringList words = pdftext::wordsOfPdf(rep::lastOutput().path);
    QVERIFY2(!words.isEmpty(), "pdftotext read nothing");
    for (const char *name : {"SectionLB", "DateLB", "DateLB1", "ToLB", "VacTypeLB", "VacTypeLB1", "WhyLB", "MNoLb",
                             "RangeLB", "NameLB", "BackDateLB", "SignLb1", "SignLb2", "SignLb3", "QRLabel14"}) {
        const QString text = placed(QString::fromLatin1(name))->text;
        const QStringList missing = pdftext::missingWords(words, text);
        QVERIFY2(missing.isEmpty(), qPrintable(QString::fromLatin1(name) + QStringLiteral(": ") + missing.join(' ')));
    }
}

void tst_Letters::missingRowsPrintEmptyFields_data()
{
    QTest::addColumn<int>("vacId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("approverName");
    // No return approver title: the record select finds no row, so the
    // approver number reads "0" and nothing of the employee prints.
    QTest::newRow("no approver title row") << 2 << QString() << QStringLiteral("( 0 )") << QString() << QString();
    // Leave 3: the employee and title are found, but approver 999 is not.
    QTest::newRow("approver not found") << 3 << QStringLiteral("سالم خميس الكعبي") << QStringLiteral("( 1234 )")
                                        << QStringLiteral("رئيس قسم المرور") << QString();
}

void tst_Letters::missingRowsPrintEmptyFields()
{
    QFETCH(int, vacId);
    QFETCH(QString, name);
    QFETCH(QString, number);
    QFETCH(QString, title);
    QFETCH(QString, approverName);
    printLetter(vacId);
    QCOMPARE(placed(QStringLiteral("NameLB"))->text, name);
    QCOMPARE(placed(QStringLiteral("MNoLb"))->text, number);
    // Neither row has an approver rank, so only the fixed prefix remains.
    QCOMPARE(placed(QStringLiteral("SignLb1"))->text, QStringLiteral("/ال"));
    QCOMPARE(placed(QStringLiteral("SignLb2"))->text, approverName);
    QCOMPARE(placed(QStringLiteral("SignLb3"))->text, title);
    // The data-bound return date still prints from the dataset.
    QVERIFY(!placed(QStringLiteral("BackDateLB"))->text.isEmpty());
    // A title under no name stays on the paper.
    QVERIFY(placed(QStringLiteral("SignLb3"))->rect.left() >= 0);
}

void tst_Letters::marginsFromTheOptions_data()
{
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("left");
    QTest::addColumn<int>("topTenths");
    QTest::addColumn<int>("leftTenths");
    // The margin boxes hold millimetres and the letter keeps tenths: "15" becomes 150, while
    // non-numeric "abc" and the empty text both become 0.
    QTest::newRow("15 and abc") << "15" << "abc" << 150 << 0;
    QTest::newRow("empty and 20") << "" << "20" << 0 << 200;
    QTest::newRow("zeros") << "0" << "0" << 0 << 0;
}

void tst_Letters::marginsFromTheOptions()
{
    QFETCH(QString, top);
    QFETCH(QString, left);
    QFETCH(int, topTenths);
    QFETCH(int, leftTenths);
    optionsWindow->findChild<QLineEdit *>(QStringLiteral("ed1"))->setText(top);
    optionsWindow->findChild<QLineEdit *>(QStringLiteral("ed2"))->setText(left);
    printLetter(1);
    QCOMPARE(m_letter->qr1().topMargin(), topTenths);
    QCOMPARE(m_letter->qr1().leftMargin(), leftTenths);
    // The letterhead moves with the margins; the letter stays one page.
    const rep::TextElement *head = m_letter->label(QStringLiteral("QRLabel1"));
    // The letterhead's printed top is the top margin in report units plus its design top, so the
    // header shifts by the margin.
    QCOMPARE(placed(QStringLiteral("QRLabel1"))->rect.top(), rep::unitsFromTenthsMm(topTenths) + head->top());
    // The subject caption starts 16 units inside the left margin.
    QCOMPARE(placed(QStringLiteral("VacTypeLB"))->rect.left(), rep::unitsFromTenthsMm(leftTenths) + 16);
}

void tst_Letters::previewSwitchDecides()
{
    int dialogs = 0;
    // Counts only preview dialogs and rejects each one, so print returns without a real user.
    tk::msg::setDialogResponder([&dialogs](QDialog *dialog) {
        dialogs += qobject_cast<rep::PreviewDialog *>(dialog) ? 1 : 0;
        return int(QDialog::Rejected);
    });
    // A separate folder, so the file count below starts from zero.
    QTemporaryDir printDir;
    rep::setPrintToFolder(printDir.path());
    optionsWindow->setPreview(true);
    m_letter->print(1);
    QCOMPARE(dialogs, 1);
    QCOMPARE(rep::lastOutput().kind, rep::OutputKind::Preview);
    // A preview writes no file.
    QVERIFY(QDir(printDir.path()).entryList(QDir::Files).isEmpty());

    optionsWindow->setPreview(false);
    m_letter->print(1);
    // Still one dialog: with preview off, the second print opens none.
    QCOMPARE(dialogs, 1);
    QCOMPARE(rep::lastOutput().kind, rep::OutputKind::PdfFile);
    QCOMPARE(QDir(printDir.path()).entryList(QDir::Files).size(), 1);
    // The message shown after printing names the written file's path.
    QVERIFY(tk::msg::lastText().contains(rep::lastOutput().path));
}

void tst_Letters::dateLinesShowOneDay_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("hijri");
    QTest::addColumn<QString>("gregorian");
    QTest::newRow("2010-01-12") << QDate(2010, 1, 12) << QStringLiteral("التاريخ: 26/محرم/1431 هـ")
                                << QStringLiteral("الموافق: 2010/01/12 م");
    QTest::newRow("2009-06-21") << QDate(2009, 6, 21) << QStringLiteral("التاريخ: 28/جمادى الآخرة/1430 هـ")
                                << QStringLiteral("الموافق: 2009/06/21 م");
    // An invalid date keeps both prefixes and suffixes, with the date parts empty, leaving two
    // spaces between them.
    QTest::newRow("unreadable date") << QDate() << QStringLiteral("التاريخ:  هـ") << QStringLiteral("الموافق:  م");
}

void tst_Letters::dateLinesShowOneDay()
{
    QFETCH(QDate, date);
    QFETCH(QString, hijri);
    QFETCH(QString, gregorian);
    // Calls the fill directly, without printing, and reads the label texts back from the letter.
    m_letter->fillDates(date);
    QCOMPARE(m_letter->text(QStringLiteral("DateLB")), hijri);
    QCOMPARE(m_letter->text(QStringLiteral("DateLB1")), gregorian);
}

void tst_Letters::sectionTitleIsASetting()
{
    const QString file = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/letters.ini");
    // Deleted first so the defaults are tested before any stored value exists.
    QFile::remove(file);
    QCOMPARE(SectionTitle(0), QStringLiteral("قسم المرور والحوادث"));
    QCOMPARE(SectionTitle(15), QStringLiteral("قسـم المـرور و الحـوادث"));
    // Index 3 falls back to the same text as index 0, while 15 has its own spaced spelling.
    QCOMPARE(SectionTitle(3), SectionTitle(0));
    {
        // Scoped so QSettings writes the file before SectionTitle reads it.
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QStringLiteral("SectionTitle/0"), QStringLiteral("قسم الحوادث"));
    }
    QCOMPARE(SectionTitle(0), QStringLiteral("قسم الحوادث"));
    // The stored value for 0 also applies to index 3, but not to 15.
    QCOMPARE(SectionTitle(3), QStringLiteral("قسم الحوادث"));
    QCOMPARE(SectionTitle(15), QStringLiteral("قسـم المـرور و الحـوادث"));
    m_letter->fillSection();
    QCOMPARE(m_letter->text(QStringLiteral("SectionLB")), QStringLiteral("قسم الحوادث"));
    // Removed again so later tests see the defaults.
    QFile::remove(file);
}

void tst_Letters::reasonKeepsItsTwoLines_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<bool>("cut");
    // Each word of "يرغب في السفر لزيارة أهله في الخارج" 5 times: a reason of
    // 200 characters; 20 times: longer than any reason the catalog holds.
    QTest::newRow("as long as the catalog allows") << 5 << false;
    QTest::newRow("longer") << 20 << true;
}

// The reason stays in the two lines the letter gives it, shrinking to fit;
// what even the smallest print cannot hold ends in an ellipsis.
void tst_Letters::reasonKeepsItsTwoLines()
{
    QFETCH(int, words);
    QFETCH(bool, cut);
    // QStringList(n, s) repeats the sentence n times, and the copies are joined with spaces.
    const QString reason = QStringList(words, QStringLiteral("يرغب في السفر لزيارة أهله في الخارج")).join(QLatin1Char(' '));
    m_letter->setText(QStringLiteral("WhyLB"), reason);
    // Lays out the report without printing, so no file is written and lastOutput is untouched.
    const rep::Document doc = rep::layoutReport(m_letter->qr1());
    const rep::Placed *why = doc.find(QStringLiteral("WhyLB"));
    // The box is exactly two lines of the size-13 print font, whatever the length of the text.
    QCOMPARE(why->rect.height(), 2 * rep::lineHeight(rep::printFont(13)));
    const rep::FittedText &fitted = why->fitted();
    QVERIFY(why->rect.contains(why->textRect()));
    // Line spacing follows the font the fitter chose, not the original size.
    QCOMPARE(fitted.linePitch, rep::lineHeight(fitted.font));
    QCOMPARE(fitted.cut, cut);
    // A cut text ends its last line with U+2026, the ellipsis character.
    QCOMPARE(fitted.lines.last().endsWith(QChar(0x2026)), cut);
    if (!cut)
        QCOMPARE(fitted.lines.join(QLatin1Char(' ')), reason);
    // The reason never reaches down into the table header.
    QVERIFY(why->rect.bottom() <= doc.find(QStringLiteral("MNoLbHead"))->rect.top());
}

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(tst_Letters)
#include "tst_letters.moc"
