/*
 * Qt Test cases checking the rules the DataModule's datasets apply when rows are posted and when
 * fields are typed. Each test function is repeated for every global data row that
 * testdb::addEngineRows adds. init fixes today at 10 January 2024 and opens a fresh
 * DataModuleFixture; cleanup drops the fixture before it clears the date. Rows are seeded with
 * plain SQL through m_db->exec, then the datasets reached through form() are driven through
 * insert, setValue or setText, post and cancel. The checks read dataset state, field values and
 * the tk::msg log, so each test clears the log before the step it inspects.
 */
#include "DataModuleFixture.h"
#include "data/DateTexts.h"
#include "toolkit/Dataset.h"

class tst_DataRules : public QObject {
    Q_OBJECT

private slots:
    // Rows added here are global test data, so QtTest runs every test function once per row.
    void initTestCase_data() { testdb::addEngineRows(); }
    void initTestCase();
    void init();
    void cleanup();

    void postErrors();
    void typedDates_data();
    void typedDates();
    void everyTypedDateField();
    void militaryNumberIsPositive();
    void substituteTakesItsLeave();

private:
    // This is valid only between init and cleanup, because m_db is null outside that span.
    DataModule &form() { return m_db->form(); }
    // The fixture is rebuilt for each test, so seeded rows and dataset states never carry from one
    // test to the next.
    std::unique_ptr<DataModuleFixture> m_db;
};

void tst_DataRules::initTestCase()
{
    // The typed-date rows assume day-first reading, so "05/03/2009" means 5 March 2009.
    setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
}

void tst_DataRules::init()
{
    // Today is set before the fixture is built, so anything the fixture derives from today sees 10
    // January 2024.
    tk::setToday(QDate(2024, 1, 10));
    m_db = std::make_unique<DataModuleFixture>();
    QVERIFY(m_db->open());
}

void tst_DataRules::cleanup()
{
    // The fixture goes first, then today is cleared with an invalid QDate.
    m_db.reset();
    tk::setToday(QDate());
}

void tst_DataRules::postErrors()
{
    // These rows go straight into the tables, bypassing the dataset rules, so the posts below
    // collide with existing data.
    QVERIFY(m_db->exec("insert into employee (ID, EName) values (?, ?)", {5, QStringLiteral("أحمد")}));
    QVERIFY(m_db->exec("insert into firstbalance (EmpID, VacTID, Days) values (?, ?, ?)", {5, 1, 10}));

    // A second employee with the same number: the message, then the post fails.
    tk::Dataset &emp = form().EmpTB();
    QVERIFY(emp.refresh());
    QVERIFY(emp.insert());
    QVERIFY(emp.setValue("ID", 5));
    QVERIFY(emp.setValue("EName", QStringLiteral("مكرر")));
    // The duplicate ID makes post fail with exactly one Error message, and the dataset stays in
    // Insert with the user's values so they can be corrected; cancel then drops them.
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
    // Unlike the employee case, this failure is silent: lastError is set, the state returns to
    // Browse and the count stays at the one seeded row, so the new row is discarded rather than
    // kept for editing.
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
    // True when the text should be accepted and leave the field null.
    QTest::addColumn<bool>("clears");
    QTest::addColumn<QString>("message");  // said when refused

    // Under dd/MM/yyyy, every accepted row below must give 5 March 2009.
    const QDate d(2009, 3, 5);
    const QString bad = QStringLiteral("التاريخ المدخل غير صحيح");
    QTest::newRow("slashes") << "05/03/2009" << d << false << "";
    QTest::newRow("blanks") << "05 03 2009" << d << false << "";
    QTest::newRow("hyphens") << "5-3-2009" << d << false << "";
    QTest::newRow("mixed, padded") << " 05-03 2009 " << d << false << "";
    // Year-first text, as dates are displayed, is read as year/month/day whatever the format.
    QTest::newRow("as the program shows it") << "2009/03/05" << d << false << "";
    QTest::newRow("Arabic-Indic digits") << "٠٥/٠٣/٢٠٠٩" << d << false << "";
    // The text parses as day 31 of month 2, which does not exist, so it is refused with the
    // general message.
    QTest::newRow("no such day, hyphens") << "31-02-2009" << QDate() << false << bad;
    QTest::newRow("no such month") << "05/13/2009" << QDate() << false << bad;
    QTest::newRow("no date") << "abc" << QDate() << false << bad;
    QTest::newRow("minus sign") << "-1/03/2024" << QDate() << false << bad;
    // Year 9999 parses as a date but falls outside 1900 to 2099, so it gets the range message
    // instead.
    QTest::newRow("out of range") << "01/01/9999" << QDate() << false
                                  << "التاريخ يجب أن يكون بين 1900/01/01 و 2099/12/31";
    // Empty text is accepted, nulls the field and logs nothing.
    QTest::newRow("empty") << "" << QDate() << true << "";
}

void tst_DataRules::typedDates()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QFETCH(bool, clears);
    QFETCH(QString, message);

    // A known prior value lets the refused rows show that setText leaves the field as it was.
    const QDate before(2000, 1, 1);
    tk::Dataset &vac = form().VacTB();
    QVERIFY(vac.open());
    QVERIFY(vac.insert());
    QVERIFY(vac.setValue("OrderDate", before));
    // The log is cleared after setup, so only messages from setText are counted.
    tk::msg::clearLog();

    // The row picks one of three outcomes: cleared, stored as expected, or refused with exactly
    // one message.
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
    // The refresh lets VacTB see the row just inserted with SQL.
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
        // OpenTable returns nothing the test uses, so the open state is checked separately.
        DataModule::OpenTable(*dataset);
        QVERIFY(dataset->isOpen());
        QVERIFY(dataset->insert());
        for (const QString &name : names) {
            // There are three spellings per field: hyphenated day-first, year-first as displayed,
            // and Arabic-Indic digits.
            for (const QString &text : {QStringLiteral("07-08-2010"), QStringLiteral("2010/08/07"),
                                        QStringLiteral("٠٧/٠٨/٢٠١٠")}) {
                // Nulling first makes each setText write the date itself, so a pass cannot come
                // from the previous spelling's value.
                QVERIFY(dataset->setValue(name, QVariant()));
                QVERIFY2(dataset->setText(name, text), qPrintable(name + ' ' + text));
                QCOMPARE(dataset->asDate(name), QDate(2010, 8, 7));
            }
        }
        dataset->cancel();
    }
    // Across all six datasets, no accepted text may log a message.
    QVERIFY(tk::msg::log().isEmpty());
}

void tst_DataRules::militaryNumberIsPositive()
{
    tk::Dataset &employees = form().EmpTB();
    DataModule::OpenTable(employees);
    QVERIFY(employees.isOpen());
    QVERIFY(employees.insert());
    // Arabic-Indic digits are accepted for the number and stored as 101.
    QVERIFY(employees.setText("ID", "١٠١"));
    QCOMPARE(employees.asInt("ID"), 101);
    // Zero, a negative number and a fraction are each refused with one message, and the stored 101
    // stays.
    for (const QString &text : {QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("1.5")}) {
        tk::msg::clearLog();
        QVERIFY2(!employees.setText("ID", text), qPrintable(text));
        QCOMPARE(employees.asInt("ID"), 101);
        QCOMPARE(tk::msg::log().size(), 1);
    }
    // The last message in the loop comes from "1.5", which gets the general whole-number text.
    QCOMPARE(tk::msg::lastText(), QStringLiteral("القيمة المدخلة يجب أن تكون رقماً صحيحاً"));
    tk::msg::clearLog();
    // Zero on its own gets a different, specific message that the number must be greater than
    // zero.
    QVERIFY(!employees.setText("ID", "0"));
    QCOMPARE(tk::msg::lastText(), QStringLiteral("الرقم العسكري يجب أن يكون رقماً صحيحاً أكبر من صفر"));
    employees.cancel();
}

void tst_DataRules::substituteTakesItsLeave()
{
    // The rank, leave type and employees 7 and 8 are seeded before the datasets open.
    QVERIFY(m_db->exec("insert into range (RangeID, RangeName, IsOfficer) values (?, ?, ?)",
                       {1, QStringLiteral("نقيب"), 1}));
    QVERIFY(m_db->exec("insert into vactype (VacTID, VacName) values (?, ?)", {1, QStringLiteral("سنوية")}));
    for (int id : {7, 8})
        QVERIFY(m_db->exec("insert into employee (ID, EName, RangeID) values (?, ?, ?)",
                           {id, QStringLiteral("موظف"), 1}));

    tk::Dataset &vac = form().VacTB();
    QVERIFY(vac.open());
    QVERIFY(vac.insert());
    QVERIFY(vac.setValue("EmployeeID", 7));
    QVERIFY(vac.setValue("VKindID", 1));
    QVERIFY(vac.setValue("VFrom", QDate(2024, 1, 3)));
    QVERIFY(vac.setValue("Days", 2));
    // This posts a leave for employee 7 from 3 January 2024 for 2 days, which becomes VacTB's
    // current row.
    QVERIFY(vac.post());

    // A stored substitute reaching the leave window is the substitute
    // dialog's (tst_leavecommands substituteCheck); here the row takes its leave.
    tk::Dataset &badel = form().BadelTB();
    QVERIFY(badel.open());
    QVERIFY(badel.insert());
    QVERIFY(badel.setValue("EmployeeID", 8));
    QVERIFY(badel.setValue("FromD", QDate(2024, 1, 3)));
    // The substitute row is never given a VacID, yet after post it carries the VacID of the leave
    // just posted.
    QVERIFY(badel.post());
    QCOMPARE(badel.asInt("VacID"), vac.asInt("VacID"));
}

QTEST_MAIN(tst_DataRules)
#include "tst_datarules.moc"
