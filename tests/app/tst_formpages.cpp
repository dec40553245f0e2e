// Every letter and form as a whole page: printed with values as long as the
// catalog's columns hold (names of five and six parts up to the 75
// characters of EName, ranks, titles, places and results at their widths)
// and at every margin the options take, nothing overprints another element
// or leaves the printable area; the preview names the form it shows.

#include "FormTestKit.h"


using namespace formtest;

namespace {

// Each enumerator stands for one printable document. print() maps it to the record it positions
// and the routine it calls, and the data functions pair it with a row name, so a new form needs an
// enumerator, a print() case and data rows.
enum class Form { Letter, Voucher, Officers, Men, Civilian, LeaveReturn, AbsenceReturn, CourseReturn, Absence,
                  Enrolment, Nomination };

// Both values are built once at namespace scope. seed() writes them over every rank name and every
// approver title, so every form that prints a rank or a title carries them.
const QString kLongRank = stressText(QStringLiteral("ملازم أول مهندس فني"), 20);
const QString kLongTitle = stressText(QStringLiteral("مدير إدارة المرور والترخيص بالإنابة ورئيس قسم الحوادث والتحقيقات"), 100);

} // namespace

// Registering Form as a metatype lets it be a QTest data column through addColumn<Form> and be
// read back with QFETCH.
Q_DECLARE_METATYPE(Form)

class tst_FormPages : public QObject {
    Q_OBJECT

private slots:
    // Rows added in initTestCase_data are global data: QTest runs every test function once for
    // each engine row that testdb adds.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();
    void everyValueFitsItsCell_data();
    void everyValueFitsItsCell();
    void lettersStayOnThePrintableArea_data();
    void lettersStayOnThePrintableArea();
    void signatureTitleCentredUnderName_data();
    void signatureTitleCentredUnderName();
    void previewNamesTheForm_data();
    void previewNamesTheForm();

private:
    // Static, so it can be handed to PrintingShell::start as a plain function that fills the fresh
    // database.
    static void seed(ShellFixture &fx);
    // Positions the record a form reads and calls that form's print routine. The result is then
    // read through rep::lastOutput() and placed().
    void print(Form form);

    // Both members are rebuilt in init() and dropped in cleanup(), so every data row starts from a
    // newly seeded database.
    std::unique_ptr<PrintingShell> m_shell;
    std::unique_ptr<EveryForm> m_forms;
};

void tst_FormPages::init()
{
    m_shell = std::make_unique<PrintingShell>();
    // The shell starts with seed() and the date 2010-01-12. A failed start fails the row before
    // any form is built.
    QVERIFY(m_shell->start(seed, QDate(2010, 1, 12)));
    // EveryForm is created only after the shell has started.
    m_forms = std::make_unique<EveryForm>();
}

void tst_FormPages::cleanup()
{
    // The forms are released first, the reverse of the order init() created them in.
    m_forms.reset();
    m_shell.reset();
}

// The kit's ranks 1 and 2, title 1 and approver 77, made as long as their
// columns; rank 3 a civilian one. Employee 1234 (rank 3 for the civilian
// form) and his substitutes 301 and 302 carry every column at its width.
// Leave 1 of each type 1 (letter), 2 (ministry order), 3 (voucher); leave 4
// civilian. Absence 1, course 1 and its earlier courses 2, 3, 4.
void tst_FormPages::seed(ShellFixture &fx)
{
    // QVERIFY returns from the lambda only, so a failed statement is recorded as a failure while
    // seed() carries on with the next one.
    auto exec = [&fx](const QString &sql, const QVariantList &values) { QVERIFY(fx.exec(sql, values)); };
    // The update has no where clause and renames every rank already in the kit. The insert that
    // follows adds one more rank with Madany=1.
    exec(QStringLiteral("update range set RangeName=?"), {kLongRank});
    exec(QStringLiteral("insert into range (RangeName, Madany) values (?, 1)"), {kLongRank});
    // Every title row gets kLongTitle, so any MPosID a record points at prints the long title.
    exec(QStringLiteral("update mpos set ManagerPos=?"), {kLongTitle});
    exec(QStringLiteral("update employee set EName=? where ID=77"), {stressName(75)});
    const QString type = QStringLiteral("insert into vactype (VacName, MinistOrder, CardOrder) values (?, ?, ?)");
    // Trace of flags 0, 1, 2: the first type gets MinistOrder 0 and CardOrder 0, the second gets
    // MinistOrder 1, the third gets CardOrder 1. The long type name is the same for all three.
    for (int flags = 0; flags < 3; ++flags)
        exec(type, {stressText(QStringLiteral("إجازة مرافقة مريض خارج الدولة"), 20), int(flags == 1), int(flags == 2)});
    const QString employee = QStringLiteral(
        "insert into employee (ID, EName, RangeID, Mobile, Moratab, PositionSt, BirthDate, IsMrried, Nat, OldID, Tel,"
        " Profession, certificateName, CerPlace, CerDate, CerSpecial, CerGrade, Lang1Name, Lang1Level, Lang2Name,"
        " Lang2Level) values (?, ?, ?, ?, ?, ?, ?, 1, ?, 123456789, ?, ?, ?, ?, ?, ?, ?, ?, 3, ?, 5)");
    // The pairs give the ID and RangeID: 1234 and 302 take rank 2, 301 takes rank 1, and 500 takes
    // the rank inserted with Madany=1. The same long values fill every other column of all four
    // employees.
    for (const auto &[id, rank] : {std::pair{1234, 2}, std::pair{301, 1}, std::pair{302, 2}, std::pair{500, 3}})
        exec(employee, {id, stressName(75), rank, QStringLiteral("050123456789012"),
                        stressText(QStringLiteral("الدرجة الثالثة في سلم الرواتب العسكرية للضباط"), 50),
                        stressText(QStringLiteral("رئيس شعبة التحقيق في الحوادث المرورية الجسيمة"), 50),
                        QStringLiteral("1980-05-17"), stressText(QStringLiteral("إماراتي الجنسية"), 20),
                        QStringLiteral("026661234567890"), stressText(QStringLiteral("مأمور حركة وضابط سير"), 20),
                        stressText(QStringLiteral("بكالوريوس العلوم الشرطية والقانونية مع مرتبة الشرف"), 50),
                        stressText(QStringLiteral("أكاديمية الشرطة بالعاصمة الإدارية"), 30),
                        QStringLiteral("1998-06-30"), stressText(QStringLiteral("القانون الجنائي والإجراءات"), 30),
                        stressText(QStringLiteral("جيد جداً مرتفع"), 10), stressText(QStringLiteral("الإنجليزية الفصحى"), 20),
                        stressText(QStringLiteral("الفرنسية الكلاسيكية"), 20)});

    // One long reason is shared by the leaves and the absence.
    const QString why = stressText(QStringLiteral("يرغب في السفر لمرافقة والدته المريضة للعلاج في الخارج وفق التقرير الطبي"), 200);
    // Every leave spans 120 days from 2009-12-20 to 2010-04-18, returns on 2010-04-19, and has
    // approver 77 and title 1 for both its grant and its return.
    const QString leave = QStringLiteral(
        "insert into vacation (EmployeeID, VKindID, ApprovalEmpID, MPosID, Days, VFrom, VTo, OrderDate, ApprovDate, Why,"
        " Address, BackDate, BackApprovalEmpID, MPosIDBack) values (?, ?, 77, 1, 120, '2009-12-20', '2010-04-18',"
        " '2009-12-15', '2009-12-16', ?, ?, '2010-04-19', 77, 1)");
    const QString address = stressText(QStringLiteral("دبي - القصيص - شارع عمان - بناية النخيل الشقة"), 50);
    // On a fresh database these rows get VacIDs 1 to 3, with type IDs 1 to 3, for employee 1234.
    // The row after them, VacID 4, belongs to employee 500.
    for (int typeId = 1; typeId <= 3; ++typeId)
        exec(leave, {1234, typeId, why, address});
    exec(leave, {500, 1, why, address});
    // Both substitutes attach to leave 2, the ministry-order leave. Their periods, 2009-12-20 to
    // 2010-02-18 and 2010-02-19 to 2010-04-18, split the leave between them.
    const QString substitute = QStringLiteral("insert into badel (VacID, EmployeeID, FromD, ToD) values (2, ?, ?, ?)");
    exec(substitute, {301, QStringLiteral("2009-12-20"), QStringLiteral("2010-02-18")});
    exec(substitute, {302, QStringLiteral("2010-02-19"), QStringLiteral("2010-04-18")});

    exec(QStringLiteral("insert into notin (EmpID, NotInOrderDate, FromDate, Why, ApprovalEmpID, MPosID, BackDate,"
                        " BackApprovalEmpID, MPosIDBack) values (1234, '2010-01-12', '2010-01-10', ?, 77, 1, '2010-01-14', 77, 1)"),
         {why});

    // Course 1 points DSameID1 to DSameID3 at the course IDs 2, 3 and 4. The loop below inserts
    // those three with empty Why0 and Why and zero references.
    const QString course = QStringLiteral(
        "insert into dora (EmpID, OrderDate, DName, Place, FromDate, ToDate, AppEmpID, MPosID, Why0, Why, result,"
        " DSameID1, DSameID2, DSameID3, BackDate, BackApprovalEmpID, MPosIDBack)"
        " values (1234, '2010-01-03', ?, ?, '2010-01-05', '2010-01-20', 77, 1, ?, ?, ?, ?, ?, ?, '2010-01-21', 77, 1)");
    const QString dname = stressText(QStringLiteral("السلامة المرورية والتحقيق في الحوادث الجسيمة المتقدمة"), 50);
    const QString place = stressText(QStringLiteral("مركز التدريب الشرطي التخصصي بالقيادة العامة لشرطة الكرمدان - مبنى الإدارة"), 100);
    const QString result = stressText(QStringLiteral("ناجح بتقدير ممتاز مع مرتبة الشرف"), 25);
    exec(course, {dname, place, stressText(QStringLiteral("دورة السلامة المرورية والتحقيق في الحوادث"), 100),
                  stressText(QStringLiteral("نرجو التكرم بالموافقة على إلحاق المذكور أدناه بالدورة الموضحة"), 100), result, 2, 3, 4});
    for (int i = 0; i < 3; ++i)
        exec(course, {dname, place, QString(), QString(), result, 0, 0, 0});
}

void tst_FormPages::print(Form form)
{
    // Every leave form reads the data module's own leave dataset, positioned by the leave lambda.
    tk::Dataset &vac = dataModule->VacTB();
    const auto leave = [&vac](int id) { QVERIFY(vac.locate(QStringLiteral("VacID"), id)); };
    // Forms that take the dataset are printed on a located leave. The return, absence and course
    // forms take the ID 1, and their dataset is also located on row 1 first.
    switch (form) {
    case Form::Letter:
        leave(1);
        PrintLeaveRequest(vac, true);
        break;
    case Form::Voucher:
        leave(3);
        PrintVacVoucher(vac);
        break;
    case Form::Officers:
        // The officers' and men's forms both print leave 2 and are called directly rather than
        // through the request routing.
        leave(2);
        PrintVacNamo(vac);
        break;
    case Form::Men:
        leave(2);
        PrintVacNamoSaf(vac);
        break;
    case Form::Civilian:
        leave(4);
        PrintVacLocal(vac);
        break;
    case Form::LeaveReturn:
        leave(1);
        // The leave return notice takes the leave ID, and leave 1 is located first as well.
        PrintVacBack(1);
        break;
    case Form::AbsenceReturn:
        QVERIFY(dataModule->NotInTb().locate(QStringLiteral("NotInID"), 1));
        PrintNotInBack(1);
        break;
    case Form::CourseReturn:
        QVERIFY(dataModule->DoraTB().locate(QStringLiteral("DID"), 1));
        PrintDoraBack(1);
        break;
    case Form::Absence:
        QVERIFY(dataModule->NotInTb().locate(QStringLiteral("NotInID"), 1));
        PrintNotIn(1);
        break;
    case Form::Enrolment:
        QVERIFY(dataModule->DoraTB().locate(QStringLiteral("DID"), 1));
        PrintDoraTo(1);
        break;
    case Form::Nomination:
        QVERIFY(dataModule->DoraTB().locate(QStringLiteral("DID"), 1));
        PrintDoraNomination(1);
        break;
    }
}

// The rows are the cross product of 11 forms and 3 names, 33 rows in all, each tagged "form, name"
// such as "voucher, six parts".
void tst_FormPages::everyValueFitsItsCell_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("name");
    const QList<QPair<const char *, Form>> forms{
        {"letter", Form::Letter},           {"voucher", Form::Voucher},
        {"officers", Form::Officers},       {"men", Form::Men},
        {"civilian", Form::Civilian},       {"leave return", Form::LeaveReturn},
        {"absence return", Form::AbsenceReturn}, {"course return", Form::CourseReturn},
        {"absence", Form::Absence},         {"enrolment", Form::Enrolment},
        {"nomination", Form::Nomination}};
    const QList<QPair<const char *, QString>> names{
        {"five parts", QStringLiteral("عبدالرحمن محمد عبدالله سالم الكعبي")},
        {"six parts", QStringLiteral("عبدالرحمن محمد عبدالله سالم خميس المنصوري")},
        {"75 characters", stressName(75)}};
    for (const auto &form : forms)
        for (const auto &name : names)
            QTest::addRow("%s, %s", form.first, name.first) << form.second << name.second;
}

void tst_FormPages::everyValueFitsItsCell()
{
    QFETCH(Form, form);
    QFETCH(QString, name);
    // The same name goes to employee 1234, the civilian 500 and the approver 77, replacing the
    // 75-character name that seed() gave them.
    QVERIFY(m_shell->fixture().exec(QStringLiteral("update employee set EName=? where ID in (1234, 500, 77)"), {name}));
    print(form);
    QCOMPARE(rep::lastOutput().kind, rep::OutputKind::PdfFile);
    QCOMPARE(rep::lastOutput().document.pages.size(), 1);
    // The PDF is kept under the row's tag, so a failing row leaves its page behind for inspection.
    keepPdf(QTest::currentDataTag());
    checkTextsFit();
    checkInPrintableArea();
    checkInkInPrintableArea();
    // Dates in the runs of blanks their captions keep for them.
    checkNothingOverprinted({QStringLiteral("QRLabel5"), QStringLiteral("CapPeriod"), QStringLiteral("CapPeriod1"),
                             QStringLiteral("CapPeriod2")});
}

// topTenths and leftTenths are the offsets, in tenths of a millimetre, that the typed margins are
// expected to produce. For example, "25" gives a top offset of 250 but a left offset of only 205.
void tst_FormPages::lettersStayOnThePrintableArea_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("left");
    QTest::addColumn<int>("topTenths");
    QTest::addColumn<int>("leftTenths");
    // A letter's texts keep between 16 and 700 units of its 718-wide band
    // and between 30 and 833 down its page: the left margin moves it up to
    // 20.5 mm, the top margin from 3.7 mm up to 72.4 mm down.
    const QList<QPair<const char *, Form>> letters{{"letter", Form::Letter},
                                                   {"return notice", Form::LeaveReturn},
                                                   {"absence notice", Form::Absence},
                                                   {"enrolment letter", Form::Enrolment}};
    for (const auto &letter : letters) {
        QTest::addRow("%s, design values", letter.first) << letter.second << "0" << "0" << 0 << 0;
        QTest::addRow("%s, 20 mm", letter.first) << letter.second << "20" << "20" << 200 << 200;
        QTest::addRow("%s, 25 mm", letter.first) << letter.second << "25" << "25" << 250 << 205;
        QTest::addRow("%s, 100 mm", letter.first) << letter.second << "100" << "100" << 724 << 205;
        QTest::addRow("%s, negative", letter.first) << letter.second << "-10" << "-10" << -37 << 0;
    }
}

// The margins move the letter as far as keeps it inside the printable area.
void tst_FormPages::lettersStayOnThePrintableArea()
{
    QFETCH(Form, form);
    QFETCH(QString, top);
    QFETCH(QString, left);
    QFETCH(int, topTenths);
    QFETCH(int, leftTenths);
    // The margins are typed as text into the options before printing, so the letter reads them as
    // the user would enter them.
    typeMargins(top, left);
    print(form);
    QCOMPARE(rep::lastOutput().kind, rep::OutputKind::PdfFile);
    keepPdf(QTest::currentDataTag());
    // QRLabel1 serves as the reference element: its placed rectangle shows how far the margins
    // moved the whole letter.
    const rep::Placed *head = placed(QStringLiteral("QRLabel1"));
    // The expected position is the offset plus the design position. For the "100 mm" row the top
    // is unitsFromTenthsMm(724) + 30 and the right edge is unitsFromTenthsMm(205) + 700.
    QCOMPARE(head->rect.top(), rep::unitsFromTenthsMm(topTenths) + 30);
    QCOMPARE(head->rect.right(), rep::unitsFromTenthsMm(leftTenths) + 700);
    checkInPrintableArea();
    checkInkInPrintableArea();
    checkTextsFit();
}

void tst_FormPages::signatureTitleCentredUnderName_data()
{
    QTest::addColumn<Form>("form");
    QTest::newRow("letter") << Form::Letter;
    QTest::newRow("return notice") << Form::LeaveReturn;
    QTest::newRow("absence notice") << Form::Absence;
    QTest::newRow("enrolment letter") << Form::Enrolment;
}

// A title much wider than the approver's name: the name and its rank line
// move right so that the title, kept on the paper, is centred under the name.
void tst_FormPages::signatureTitleCentredUnderName()
{
    QFETCH(Form, form);
    // A long title is paired with the shorter kApprover name so the title is the wider of the two.
    QVERIFY(m_shell->fixture().exec(QStringLiteral("update mpos set ManagerPos=?"),
                                    {QStringLiteral("مساعد مدير إدارة المرور والترخيص لشؤون العمليات والدوريات")}));
    QVERIFY(m_shell->fixture().exec(QStringLiteral("update employee set EName=? where ID=77"), {kApprover}));
    print(form);
    keepPdf(QTest::currentDataTag());
    const QRectF name = placed(QStringLiteral("SignLb2"))->rect;
    const QRectF title = placed(QStringLiteral("SignLb3"))->rect;
    // The width check makes sure the centring case is actually reached before its geometry is
    // compared.
    QVERIFY(title.width() > name.width() + 100);
    QCOMPARE(title.center().x(), name.center().x());
    // The rank line SignLb1 must start exactly where the moved name ends.
    QCOMPARE(placed(QStringLiteral("SignLb1"))->rect.left(), name.right());
    checkInPrintableArea();
    checkInkInPrintableArea();
    checkTextsFit();
}

void tst_FormPages::previewNamesTheForm_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("title");
    QTest::newRow("letter") << Form::Letter << QStringLiteral("طلب إجازة");
    QTest::newRow("voucher") << Form::Voucher << QStringLiteral("قسيمة إجازة");
    QTest::newRow("officers") << Form::Officers << QStringLiteral("نموذج إجازة ضباط");
    QTest::newRow("men") << Form::Men << QStringLiteral("نموذج إجازة صف ضباط وأفراد");
    QTest::newRow("civilian") << Form::Civilian << QStringLiteral("نموذج إجازة مدنيين");
    // The "return notice" row prints the course return form.
    QTest::newRow("return notice") << Form::CourseReturn << QStringLiteral("مباشرة");
    QTest::newRow("absence notice") << Form::Absence << QStringLiteral("تغيب");
    QTest::newRow("enrolment letter") << Form::Enrolment << QStringLiteral("إلحاق بدورة");
    QTest::newRow("nomination form") << Form::Nomination << QStringLiteral("إستمارة ترشيح لدورة تدريبية");
}

void tst_FormPages::previewNamesTheForm()
{
    QFETCH(Form, form);
    QFETCH(QString, title);
    QStringList shown;
    // The responder records the title of each preview dialog and rejects every dialog it is
    // handed, so printing does not wait on a window. Dialogs of other kinds are rejected without
    // being recorded.
    tk::msg::setDialogResponder([&shown](QDialog *dialog) {
        if (qobject_cast<rep::PreviewDialog *>(dialog))
            shown << dialog->windowTitle();
        return int(QDialog::Rejected);
    });
    // With preview on, the print goes through rep::PreviewDialog.
    optionsWindow->setPreview(true);
    print(form);
    // The responder is cleared before the comparison, so a failing compare cannot leave it
    // installed.
    tk::msg::setDialogResponder({});
    // Exactly one preview is expected, and it must carry this form's title.
    QCOMPARE(shown, QStringList{title});
}

QTEST_MAIN(tst_FormPages)
#include "tst_formpages.moc"
