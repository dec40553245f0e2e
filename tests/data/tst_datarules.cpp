#include "DataFormFixture.h"
#include "data/DateTexts.h"
#include "toolkit/Dataset.h"

class tst_DataRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void initTestCase();
    void init();
    void cleanup();

    void periodDates_data();
    void periodDates();
    void approvalFlagFollowsApprovalDate();
    void defaultReason();
    void postErrors();
    void typedDates_data();
    void typedDates();
    void everyTypedDateField();
    void militaryNumberIsPositive();
    void absenceDays();
    void listsRefreshAfterPost();

private:
    TDataForm &form() { return m_db->form(); }
    std::unique_ptr<DataFormFixture> m_db;
};

void tst_DataRules::initTestCase()
{
    setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
}

void tst_DataRules::init()
{
    tk::setToday(QDate(2024, 1, 10));
    m_db = std::make_unique<DataFormFixture>();
    QVERIFY(m_db->open());
    form().VacTB().setFiltered(false);
}

void tst_DataRules::cleanup()
{
    m_db.reset();
    tk::setToday(QDate());
}

// 2024-01-03 is a Wednesday.
void tst_DataRules::periodDates_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QVariant>("days");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QDate>("back");

    struct Row {
        const char *name;
        QDate first;
        QVariant days;
        QDate last;
        QDate back;
    };
    const Row rows[] = {
        {"wednesday, 1 day: back thursday", {2024, 1, 3}, 1, {2024, 1, 3}, {2024, 1, 4}},
        {"thursday, 1 day: back sunday", {2024, 1, 4}, 1, {2024, 1, 4}, {2024, 1, 7}},
        {"friday, 1 day: back sunday", {2024, 1, 5}, 1, {2024, 1, 5}, {2024, 1, 7}},
        {"saturday, 1 day: back sunday", {2024, 1, 6}, 1, {2024, 1, 6}, {2024, 1, 7}},
        {"sunday, 5 days: back sunday", {2024, 1, 7}, 5, {2024, 1, 11}, {2024, 1, 14}},
        {"wednesday, 0 days", {2024, 1, 3}, 0, {2024, 1, 2}, {2024, 1, 3}},
        {"no days yet", {2024, 1, 3}, QVariant(), QDate(), QDate()},
    };
    for (const char *kind : {"leave", "course"})
        for (const Row &r : rows)
            QTest::addRow("%s: %s", kind, r.name)
                << QString::fromLatin1(kind) << r.first << r.days << r.last << r.back;
}

void tst_DataRules::periodDates()
{
    QFETCH(QString, kind);
    QFETCH(QDate, first);
    QFETCH(QVariant, days);
    QFETCH(QDate, last);
    QFETCH(QDate, back);

    const bool leave = kind == QLatin1String("leave");
    tk::Dataset &ds = leave ? form().VacTB() : form().DoraTB();
    const QString firstField = leave ? QStringLiteral("VFrom") : QStringLiteral("FromDate");
    const QString lastField = leave ? QStringLiteral("VTo") : QStringLiteral("ToDate");

    QVERIFY(ds.insert());
    // The first day, then the number of days: both trigger the rule.
    QVERIFY(ds.setValue(firstField, first));
    if (!days.isNull())
        QVERIFY(ds.setValue(QStringLiteral("Days"), days));
    QCOMPARE(ds.asDate(lastField), last);
    QCOMPARE(ds.asDate(QStringLiteral("BackDate")), back);

    if (!days.isNull()) {
        // A week later on the same weekday: everything moves by a week.
        QVERIFY(ds.setValue(firstField, first.addDays(7)));
        QCOMPARE(ds.asDate(lastField), last.addDays(7));
        QCOMPARE(ds.asDate(QStringLiteral("BackDate")), back.addDays(7));
        // Emptying the days leaves no period behind; a number brings it back.
        QVERIFY(ds.clearValue(QStringLiteral("Days")));
        QVERIFY(ds.isNull(lastField));
        QVERIFY(ds.isNull(QStringLiteral("BackDate")));
        QVERIFY(ds.setValue(QStringLiteral("Days"), days));
        QCOMPARE(ds.asDate(lastField), last.addDays(7));
        // So does emptying the first day.
        QVERIFY(ds.clearValue(firstField));
        QVERIFY(ds.isNull(lastField));
        QVERIFY(ds.isNull(QStringLiteral("BackDate")));
    }
    ds.cancel();
}

void tst_DataRules::approvalFlagFollowsApprovalDate()
{
    tk::Dataset &vac = form().VacTB();
    QVERIFY(vac.insert());
    QVERIFY(vac.setValue("ApprovDate", QDate(2024, 1, 2)));
    QVERIFY(vac.setValue("ApprovalEmpID", 9));
    QCOMPARE(vac.asInt("IsApproval"), 1);
    QVERIFY(vac.clearValue("ApprovDate"));
    QVERIFY(vac.setValue("ApprovalEmpID", 10));
    QCOMPARE(vac.asInt("IsApproval"), 0);
    vac.cancel();
}

void tst_DataRules::defaultReason()
{
    QVERIFY(m_db->exec("insert into vactype (VacTID, VacName, Why) values (?, ?, ?)",
                       {1, QStringLiteral("سنوية"), QStringLiteral("قضاء الإجازة السنوية")}));
    QVERIFY(m_db->exec("insert into vactype (VacTID, VacName, Why) values (?, ?, ?)",
                       {2, QStringLiteral("عارضة"), QVariant()}));
    QVERIFY(m_db->exec("insert into vactype (VacTID, VacName, Why) values (?, ?, ?)",
                       {3, QStringLiteral("مرضية"), QString("")}));

    tk::Dataset &vac = form().VacTB();
    QVERIFY(vac.insert());
    QVERIFY(vac.setValue("Why", QStringLiteral("نص سابق")));
    QVERIFY(vac.setValue("VKindID", 1));
    QCOMPARE(vac.asString("Why"), QStringLiteral("قضاء الإجازة السنوية"));
    QVERIFY(vac.setValue("VKindID", 2));   // reason without value: kept
    QCOMPARE(vac.asString("Why"), QStringLiteral("قضاء الإجازة السنوية"));
    QVERIFY(vac.setValue("VKindID", 99));  // no such type: kept
    QCOMPARE(vac.asString("Why"), QStringLiteral("قضاء الإجازة السنوية"));
    QVERIFY(vac.setValue("VKindID", 3));   // empty reason: cleared
    QCOMPARE(vac.asString("Why"), QString());
    vac.cancel();
}

void tst_DataRules::postErrors()
{
    QVERIFY(m_db->exec("insert into employee (ID, EName) values (?, ?)", {5, QStringLiteral("أحمد")}));
    QVERIFY(m_db->exec("insert into firstbalance (EmpID, VacTID, Days) values (?, ?, ?)", {5, 1, 10}));

    // A second employee with the same number: the message, then the post fails.
    tk::Dataset &emp = form().EmpTB();
    QVERIFY(emp.refresh());
    QVERIFY(emp.insert());
    QVERIFY(emp.setValue("ID", 5));
    QVERIFY(emp.setValue("EName", QStringLiteral("مكرر")));
    QVERIFY(!emp.post());
    QCOMPARE(tk::msg::log().size(), 1);
    QCOMPARE(tk::msg::log().last().kind, tk::msg::Kind::Error);
    QCOMPARE(tk::msg::lastText(),
             QStringLiteral("خطأ في إضافة الموظف، قد يكون السبب أن\n\r رقم الموظف موجود سابقاً"
                            "\n\rأو نقص في البيانات المدخلة"));
    QCOMPARE(emp.state(), tk::Dataset::State::Insert);
    emp.cancel();

    // A second opening balance of one type: the row is dropped, the post fails.
    tk::msg::clearLog();
    tk::Dataset &opening = form().FBalanceTB();
    QVERIFY(opening.refresh());
    QVERIFY(opening.insert());
    QVERIFY(opening.setValue("EmpID", 5));
    QVERIFY(opening.setValue("VacTID", 1));
    QVERIFY(opening.setValue("Days", 3));
    QVERIFY(!opening.post());
    QVERIFY(!opening.lastError().isEmpty());
    QCOMPARE(opening.state(), tk::Dataset::State::Browse);
    QCOMPARE(opening.recordCount(), 1);
    QVERIFY(tk::msg::log().isEmpty());
}

void tst_DataRules::typedDates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");   // invalid: refused
    QTest::addColumn<bool>("clears");
    QTest::addColumn<QString>("message");  // said when refused

    const QDate d(2009, 3, 5);
    const QString bad = QStringLiteral("التاريخ المدخل غير صحيح");
    QTest::newRow("slashes") << "05/03/2009" << d << false << "";
    QTest::newRow("blanks") << "05 03 2009" << d << false << "";
    QTest::newRow("hyphens") << "5-3-2009" << d << false << "";
    QTest::newRow("mixed, padded") << " 05-03 2009 " << d << false << "";
    QTest::newRow("as the program shows it") << "2009/03/05" << d << false << "";
    QTest::newRow("Arabic-Indic digits") << "٠٥/٠٣/٢٠٠٩" << d << false << "";
    QTest::newRow("no such day, hyphens") << "31-02-2009" << QDate() << false << bad;
    QTest::newRow("no such month") << "05/13/2009" << QDate() << false << bad;
    QTest::newRow("no date") << "abc" << QDate() << false << bad;
    QTest::newRow("minus sign") << "-1/03/2024" << QDate() << false << bad;
    QTest::newRow("out of range") << "01/01/9999" << QDate() << false
                                  << "التاريخ يجب أن يكون بين 1900/01/01 و 2099/12/31";
    QTest::newRow("empty") << "" << QDate() << true << "";
}

void tst_DataRules::typedDates()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QFETCH(bool, clears);
    QFETCH(QString, message);

    const QDate before(2000, 1, 1);
    tk::Dataset &vac = form().VacTB();
    QVERIFY(vac.insert());
    QVERIFY(vac.setValue("OrderDate", before));
    tk::msg::clearLog();

    const bool accepted = vac.setText("OrderDate", text);
    if (clears) {
        QVERIFY(accepted);
        QVERIFY(vac.isNull("OrderDate"));
        QVERIFY(tk::msg::log().isEmpty());
    } else if (expected.isValid()) {
        QVERIFY(accepted);
        QCOMPARE(vac.asDate("OrderDate"), expected);
        QVERIFY(tk::msg::log().isEmpty());
    } else {
        QVERIFY(!accepted);
        QCOMPARE(vac.asDate("OrderDate"), before);
        QCOMPARE(tk::msg::log().size(), 1);
        QCOMPARE(tk::msg::lastText(), message);
    }
    vac.cancel();
}

void tst_DataRules::everyTypedDateField()
{
    // The substitutes need a leave to hang on.
    QVERIFY(m_db->exec("insert into vacation (VacID, EmployeeID) values (?, ?)", {1, 7}));
    QVERIFY(form().VacTB().refresh());

    // Every date field the user can type reads every form alike.
    const QVector<QPair<tk::Dataset *, QStringList>> fields = {
        {&form().VacTB(),
         {"VFrom", "VTo", "BackDate", "OrderDate", "ApprovDate", "BackOrderDate", "BackApprovDate"}},
        {&form().BadelTB(), {"FromD", "ToD"}},
        {&form().DoraTB(),
         {"OrderDate", "FromDate", "ToDate", "AppDate", "BackDate", "BackOrderDate", "BackApprovDate"}},
        {&form().NotInTb(),
         {"NotInOrderDate", "FromDate", "ToDate", "ApprovalDate", "BackOrderDate", "BackDate",
          "BackApprovDate"}},
        {&form().EmpTB(), {"LastPromotionDate", "AppointDate", "RetireDate", "BirthDate", "CerDate"}},
        {&form().BalanceTB(), {"ADate"}},
    };
    for (const auto &[dataset, names] : fields) {
        TDataForm::OpenTable(*dataset);
        QVERIFY(dataset->isOpen());
        QVERIFY(dataset->insert());
        for (const QString &name : names) {
            for (const QString &text : {QStringLiteral("07-08-2010"), QStringLiteral("2010/08/07"),
                                        QStringLiteral("٠٧/٠٨/٢٠١٠")}) {
                QVERIFY(dataset->setValue(name, QVariant()));
                QVERIFY2(dataset->setText(name, text), qPrintable(name + ' ' + text));
                QCOMPARE(dataset->asDate(name), QDate(2010, 8, 7));
            }
        }
        dataset->cancel();
    }
    QVERIFY(tk::msg::log().isEmpty());
}

void tst_DataRules::militaryNumberIsPositive()
{
    tk::Dataset &employees = form().EmpTB();
    TDataForm::OpenTable(employees);
    QVERIFY(employees.isOpen());
    QVERIFY(employees.insert());
    QVERIFY(employees.setText("ID", "١٠١"));
    QCOMPARE(employees.asInt("ID"), 101);
    for (const QString &text : {QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("1.5")}) {
        tk::msg::clearLog();
        QVERIFY2(!employees.setText("ID", text), qPrintable(text));
        QCOMPARE(employees.asInt("ID"), 101);
        QCOMPARE(tk::msg::log().size(), 1);
    }
    QCOMPARE(tk::msg::lastText(), QStringLiteral("القيمة المدخلة يجب أن تكون رقماً صحيحاً"));
    tk::msg::clearLog();
    QVERIFY(!employees.setText("ID", "0"));
    QCOMPARE(tk::msg::lastText(), QStringLiteral("الرقم العسكري يجب أن يكون رقماً صحيحاً أكبر من صفر"));
    employees.cancel();
}

void tst_DataRules::absenceDays()
{
    struct Shown {
        int calls = 0;
        bool stillAbsent = false;
        QString from, to;
    };
    auto shown = std::make_shared<Shown>();
    form().onNotInDays = [shown](bool stillAbsent, const QString &from, const QString &to) {
        *shown = {shown->calls + 1, stillAbsent, from, to};
    };
    tk::Dataset &absence = form().NotInTb();

    // No absence at all: nothing to count, and no row appears.
    form().UpdateNotInDays();
    QVERIFY(absence.isEmpty());
    QCOMPARE(absence.state(), tk::Dataset::State::Browse);

    QVERIFY(absence.insert());
    QVERIFY(absence.setValue("FromDate", QDate(2024, 1, 3)));   // still absent: to today
    QCOMPARE(absence.asInt("Days"), 8);
    QVERIFY(shown->stillAbsent);
    QCOMPARE(shown->from, QStringLiteral("الأربعاء"));
    QCOMPARE(shown->to, QString());

    QVERIFY(absence.setValue("ToDate", QDate(2024, 1, 1)));     // before the first day
    QCOMPARE(absence.asInt("Days"), 3);
    QVERIFY(!shown->stillAbsent);
    QCOMPARE(shown->to, QStringLiteral("الإثنين"));

    QVERIFY(absence.clearValue("FromDate"));
    QCOMPARE(absence.asInt("Days"), 0);
    QVERIFY(absence.post());

    // Shown again days later, an open absence's count is brought up to date.
    QVERIFY(absence.clearValue("ToDate"));
    QVERIFY(absence.setValue("FromDate", QDate(2024, 1, 9)));
    QVERIFY(absence.post());
    tk::setToday(QDate(2024, 1, 12));
    form().UpdateNotInDays();
    QCOMPARE(absence.asInt("Days"), 4);
    QCOMPARE(absence.state(), tk::Dataset::State::Edit);
    absence.cancel();
}

void tst_DataRules::listsRefreshAfterPost()
{
    QVERIFY(m_db->exec("insert into range (RangeID, RangeName, IsOfficer) values (?, ?, ?)",
                       {1, QStringLiteral("نقيب"), 1}));
    QVERIFY(m_db->exec("insert into vactype (VacTID, VacName) values (?, ?)", {1, QStringLiteral("سنوية")}));
    for (int id : {7, 8})
        QVERIFY(m_db->exec("insert into employee (ID, EName, RangeID) values (?, ?, ?)",
                           {id, QStringLiteral("موظف"), 1}));

    tk::Dataset &list = form().VacSQL();
    QVERIFY(list.setFilter("ID=7"));
    list.setFiltered(true);
    QVERIFY(list.open());
    QCOMPARE(list.recordCount(), 0);

    tk::Dataset &vac = form().VacTB();
    QVERIFY(vac.insert());
    QVERIFY(vac.setValue("EmployeeID", 7));
    QVERIFY(vac.setValue("VKindID", 1));
    QVERIFY(vac.setValue("VFrom", QDate(2024, 1, 3)));
    QVERIFY(vac.setValue("Days", 2));
    QVERIFY(vac.post());
    QCOMPARE(list.recordCount(), 1);
    QVERIFY(list.filtered());

    int badelPosted = 0;
    form().onBadelPosted = [&badelPosted] { ++badelPosted; };
    tk::Dataset &badel = form().BadelTB();
    QVERIFY(badel.insert());
    QVERIFY(badel.setValue("EmployeeID", 8));
    QVERIFY(badel.setValue("FromD", QDate(2024, 1, 3)));
    QVERIFY(badel.post());
    QCOMPARE(badelPosted, 1);
    QCOMPARE(badel.asInt("VacID"), vac.asInt("VacID"));
    form().onBadelPosted = nullptr;

    tk::Dataset &courses = form().DoraSQL();
    QVERIFY(courses.open());
    QCOMPARE(courses.recordCount(), 0);
    tk::Dataset &dora = form().DoraTB();
    QVERIFY(dora.insert());
    QVERIFY(dora.setValue("EmpID", 8));
    QVERIFY(dora.setValue("FromDate", QDate(2024, 1, 3)));
    QVERIFY(dora.post());
    QCOMPARE(courses.recordCount(), 1);
}

QTEST_MAIN(tst_DataRules)
#include "tst_datarules.moc"
