/*
 * Checks rules::substituteCandidates, rules::substituteRefusal, the substitute write rule that
 * rules::installWriteRules installs, and rules::substitutesMisfit on a fixture catalog rebuilt for
 * each test and each engine row. init seeds an officer rank and a non-officer rank, the employee
 * on leave (Emp), fourteen more officers numbered 11 to 24, a retired officer and a sergeant. It
 * then stores an approved leave for Emp from kFrom to kTo and keeps its VacID in m_leave. The
 * candidate test adds one course, absence, substitute or leave per officer to put him in or out of
 * the list. It then runs the built query through a tk::Dataset and compares the IDs that come
 * back.
 */
#include "../data/DataModuleFixture.h"
#include "data/DateTexts.h"
#include "rules/WriteRules.h"
#include "rules/Substitutes.h"
#include "toolkit/Dataset.h"

// Who may stand in for an employee during his leave, and that one officer
// stands in once per leave.
class tst_Substitutes : public QObject {
    Q_OBJECT

private slots:
    // Global data rows, so each test runs once per engine row.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { m_db.reset(); }

    void candidatesAreTheFreeOfficers();
    void oneOfficerOncePerLeave();
    void substitutesFitTheLeave_data();
    void substitutesFitTheLeave();

private:
    // Returns the largest VacID, taken to be the row just inserted.
    int addLeave(const QVariant &emp, const QDate &from, const QDate &to, bool approved);
    std::unique_ptr<DataModuleFixture> m_db;
    // The VacID of the leave init stores for Emp.
    int m_leave = 0;
};

// An inclusive period of 10 days, from the 1st to the 10th of March.
static const QDate kFrom(2010, 3, 1), kTo(2010, 3, 10);
// IDs that lie outside the officer range 11 to 24.
enum { Emp = 10, Retired = 30, Sergeant = 31 };

int tst_Substitutes::addLeave(const QVariant &emp, const QDate &from, const QDate &to, bool approved)
{
    // QVERIFY returns from the function it is in, and only a void function can do that. Wrapping
    // it in a lambda lets this int-returning helper use it. On failure only the lambda returns,
    // and max(VacID) is still read.
    [&] {
        QVERIFY(m_db->exec("insert into vacation (EmployeeID, VFrom, VTo, IsApproval) values (?, ?, ?, ?)",
                           {emp, from, to, approved ? 1 : 0}));
    }();
    return m_db->scalar("select max(VacID) from vacation").toInt();
}

void tst_Substitutes::init()
{
    m_db = std::make_unique<DataModuleFixture>();
    QVERIFY(m_db->open());
    QVERIFY(m_db->exec("insert into range (RangeName, IsOfficer) values ('نقيب', 1)"));
    QVERIFY(m_db->exec("insert into range (RangeName, IsOfficer) values ('رقيب', 0)"));
    // With exactly one rank of each kind, these lookups return the officer rank and the
    // non-officer rank.
    const QVariant officer = m_db->scalar("select RangeID from range where IsOfficer=1");
    const QVariant sergeant = m_db->scalar("select RangeID from range where IsOfficer=0");
    QVERIFY(m_db->exec("insert into employee (ID, EName, RangeID, Retire) values (?, 'e', ?, 0)", {Emp, officer}));
    // Officers 11 to 24, each used by at most one case below; 23 and 24 get no rows at all.
    for (int id = 11; id <= 24; ++id)
        QVERIFY(m_db->exec("insert into employee (ID, EName, RangeID, Retire) values (?, 'o', ?, 0)", {id, officer}));
    // A retired officer, who never shows up among the candidates.
    QVERIFY(m_db->exec("insert into employee (ID, EName, RangeID, Retire) values (?, 'r', ?, 1)", {Retired, officer}));
    // A sergeant is not an officer, so he is never a candidate; he also serves as the owner of a
    // second leave.
    QVERIFY(m_db->exec("insert into employee (ID, EName, RangeID, Retire) values (?, 's', ?, 0)", {Sergeant, sergeant}));
    m_leave = addLeave(Emp, kFrom, kTo, true);
}

void tst_Substitutes::candidatesAreTheFreeOfficers()
{
    const QString course = "insert into dora (EmpID, FromDate, ToDate, IsApproval) values (?, ?, ?, ?)";
    const QString absence = "insert into notin (EmpID, FromDate, ToDate, IsApproval) values (?, ?, ?, ?)";
    // A null date, which stores an absence with no ToDate, one that is still running.
    const QVariant open = QVariant(QMetaType(QMetaType::QDate));
    // 11 is free.
    QVERIFY(m_db->exec(course, {12, QDate(2010, 3, 8), QDate(2010, 3, 20), 1}));   // approved course inside: out
    QVERIFY(m_db->exec(course, {13, kFrom, kTo, 0}));                               // not approved: in
    QVERIFY(m_db->exec(course, {14, QDate(2010, 2, 1), QDate(2010, 2, 28), 1}));   // over before: in
    QVERIFY(m_db->exec(absence, {15, QDate(2010, 2, 20), open, 1}));               // still absent: out
    QVERIFY(m_db->exec(absence, {16, QDate(2010, 3, 11), open, 1}));               // absent only after: in
    QVERIFY(m_db->exec(absence, {17, QDate(2010, 2, 1), QDate(2010, 2, 3), 1}));   // absence over before: in
    QVERIFY(m_db->exec(absence, {18, QDate(2010, 3, 4), QDate(2010, 3, 5), 1}));   // absent two of the days: out
    QVERIFY(m_db->exec(absence, {19, kFrom, open, 0}));                            // not approved: in
    QVERIFY(m_db->exec("insert into badel (VacID, EmployeeID, FromD, ToD) values (?, 20, ?, ?)",
                       {m_leave, kFrom, kTo}));                                     // already his substitute: out
    const int other = addLeave(Sergeant, kFrom, kTo, true);
    QVERIFY(m_db->exec("insert into badel (VacID, EmployeeID, FromD, ToD) values (?, 21, ?, ?)",
                       {other, kFrom, kTo}));                                       // another leave's: in
    // Even an unapproved leave that shares only the last day of the period keeps officer 22 out.
    addLeave(22, QDate(2010, 3, 10), QDate(2010, 3, 12), false);                    // any leave sharing a day: out
    // This leave, course and absence have no employee at all, and they must leave the list
    // unchanged.
    addLeave(QVariant(), kFrom, kTo, false);                                        // a leave of nobody
    QVERIFY(m_db->exec("insert into dora (FromDate, ToDate, IsApproval) values (?, ?, 1)", {kFrom, kTo}));
    QVERIFY(m_db->exec("insert into notin (FromDate, IsApproval) values (?, 1)", {kFrom}));

    // The rule returns SQL text plus bound values. The dataset runs them on the fixture's
    // connection.
    const rules::CandidatesQuery query = rules::substituteCandidates(Emp, m_leave, kFrom, kTo);
    tk::Dataset candidates;
    candidates.setConnectionName(m_db->form().connectionName());
    candidates.setSql(query.sql, query.params);
    QVERIFY2(candidates.open(), qPrintable(candidates.lastError()));
    QList<int> ids;
    for (int row = 0; row < candidates.recordCount(); ++row)
        ids << candidates.value(row, "ID").toInt();
    // The expected IDs in ascending order. Officers 12, 15, 18, 20 and 22 are out, and so are Emp,
    // Retired and Sergeant.
    QCOMPARE(ids, (QList<int>{11, 13, 14, 16, 17, 19, 21, 23, 24}));
}

void tst_Substitutes::oneOfficerOncePerLeave()
{
    const QSqlDatabase db = m_db->form().database();
    // An empty text means no refusal: officer 11 is not yet a substitute on this leave.
    QVERIFY(rules::substituteRefusal(db, m_leave, 11, QVariant()).isEmpty());

    tk::Dataset &substitutes = m_db->form().BadelTB();
    // The write rules are installed only after that first direct call, so substituteRefusal works
    // on the connection without them.
    rules::installWriteRules(m_db->form());
    tk::Dataset &leave = m_db->form().VacTB();
    // Reopening reloads the leave stored in init, and locate makes it the current leave. The
    // substitutes below set no VacID, yet they end up on this leave, as the later refusal for
    // m_leave shows.
    leave.close();
    QVERIFY(leave.open());
    QVERIFY(leave.locate("VacID", m_leave));
    QVERIFY(substitutes.open());
    // The same officer twice on the same leave. The second time starts on the 6th, so the refusal
    // does not hang on identical dates.
    for (const QDate &from : {kFrom, QDate(2010, 3, 6)}) {
        QVERIFY(substitutes.insert());
        QVERIFY(substitutes.setValue("EmployeeID", 11));
        QVERIFY(substitutes.setValue("FromD", from));
        QVERIFY(substitutes.setValue("ToD", kTo));
        if (from == kFrom) {
            QVERIFY2(substitutes.post(), qPrintable(substitutes.lastError()));
            continue;
        }
        QVERIFY(!substitutes.post());
        QCOMPARE(substitutes.lastError(), QStringLiteral("هذا الضابط مضاف بديلاً في هذه الإجازة من قبل"));
        // A refused post keeps the row in Insert state, so the user can correct it. cancel then
        // drops it.
        QCOMPARE(substitutes.state(), tk::Dataset::State::Insert);
        substitutes.cancel();
    }
    // Only the first substitute was stored.
    QCOMPARE(m_db->scalar("select count(*) from badel").toInt(), 1);
    // His own row may be changed; another leave may have him too.
    QVERIFY(substitutes.locate("EmployeeID", 11));
    QVERIFY(substitutes.setValue("ToD", QDate(2010, 3, 5)));
    QVERIFY2(substitutes.post(), qPrintable(substitutes.lastError()));
    const int other = addLeave(Sergeant, kFrom, kTo, true);
    // The rule is tied to the leave, so a second leave may have the same officer.
    QVERIFY(rules::substituteRefusal(db, other, 11, QVariant()).isEmpty());
    QVERIFY(!rules::substituteRefusal(db, m_leave, 11, QVariant()).isEmpty());
}

void tst_Substitutes::substitutesFitTheLeave_data()
{
    QTest::addColumn<QList<QDate>>("periods");   // first and last day of each substitute
    QTest::addColumn<QString>("misfit");

    // The leave of 10 days from kFrom to kTo.
    const QDate d1 = kFrom;
    // The 1st to 5th and the 6th to 10th of March give 5 + 5 = 10 days, matching the leave, so the
    // message is empty.
    QTest::newRow("two covering the leave") << QList<QDate>{d1, d1.addDays(4), d1.addDays(5), d1.addDays(9)}
                                            << QString();
    // The 1st to the 9th of March is 9 days against the leave's 10, and the message gives both
    // counts.
    QTest::newRow("one a day short") << QList<QDate>{d1, d1.addDays(8)}
                                     << QStringLiteral("عدد أيام الإجازة:10 وعدد أيام البدلاء:9");
    // Feb 28 to Mar 4 and Mar 7 to Mar 11 add up to 5 + 5 = 10 days. Both outer ends fall outside
    // the leave, and those two dates are listed.
    QTest::newRow("both ends out, days right") << QList<QDate>{d1.addDays(-1), d1.addDays(3), d1.addDays(6), d1.addDays(10)}
                                               << QStringLiteral("خطأ بأيام البدلاء\n\r28/02/2010\n\r11/03/2010");
    // A null last day counts no days and also gives the date error, with an empty date text.
    QTest::newRow("a missing last day") << QList<QDate>{d1, QDate()}
                                        << QStringLiteral("عدد أيام الإجازة:10 وعدد أيام البدلاء:0\n\r"
                                                          "خطأ بأيام البدلاء\n\r");
    // With no substitutes only the day counts are reported.
    QTest::newRow("none") << QList<QDate>{} << QStringLiteral("عدد أيام الإجازة:10 وعدد أيام البدلاء:0");
}

void tst_Substitutes::substitutesFitTheLeave()
{
    QFETCH(QList<QDate>, periods);
    QFETCH(QString, misfit);
    // A fixed short date format makes the dates in the message predictable. It is reset to empty
    // afterwards.
    setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    QList<rules::SubstitutePeriod> substitutes;
    // The data lists dates in pairs, first day then last day, one pair per substitute.
    for (int i = 0; i < periods.size(); i += 2)
        substitutes.append({periods.at(i), periods.at(i + 1)});
    // 10 is the leave's day count, which appears in the count message.
    QCOMPARE(rules::substitutesMisfit(kFrom, kTo, 10, substitutes), misfit);
    setShortDateFormat(QString());
}

QTEST_MAIN(tst_Substitutes)
#include "tst_substitutes.moc"
