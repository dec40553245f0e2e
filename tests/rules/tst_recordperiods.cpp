/*
 * Checks the period rules in two ways: directly as rules::periodDates and rules::absenceDays, and
 * through datasets that have the rules installed so that setting a field recomputes the fields
 * derived from it. init pins tk::today to 2024-01-10 before opening a fresh fixture and installing
 * the period rules on its data module; cleanup resets today. Every "still absent" count therefore
 * runs to the 10th unless a case moves the day itself. The record cases insert rows and then
 * cancel them, and only the absence case posts anything.
 */
#include "../data/DataModuleFixture.h"
#include "data/DateTexts.h"
#include "rules/RecordPeriods.h"
#include "toolkit/Dataset.h"

// What a leave, course or absence derives from its typed values: the last
// day and day of return, the absence's day count, the approval flag and a
// leave type's reason; as plain rules and on the data module's records.
class tst_RecordPeriods : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void initTestCase();
    void init();
    void cleanup();

    void periodDates_data();
    void periodDates();
    void absenceDays_data();
    void absenceDays();

    void periodOfARecord_data();
    void periodOfARecord();
    void approvalFlagFollowsApprovalDate();
    void defaultReason();
    void absenceDaysOfARecord();

private:
    DataModule &form() { return m_db->form(); }
    std::unique_ptr<DataModuleFixture> m_db;
};

void tst_RecordPeriods::initTestCase()
{
    setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
}

void tst_RecordPeriods::init()
{
    // Today is pinned before the fixture opens, so the 2024-01-10 used below holds from the first
    // installed rule onward.
    tk::setToday(QDate(2024, 1, 10));
    m_db = std::make_unique<DataModuleFixture>();
    QVERIFY(m_db->open());
    rules::installRecordPeriods(form());
    rules::installRecordPeriods(form());   // once is enough; twice changes nothing
}

void tst_RecordPeriods::cleanup()
{
    m_db.reset();
    // Resetting to an invalid QDate keeps the pinned day from carrying past this case.
    tk::setToday(QDate());
}

// ---- the rules --------------------------------------------------------------------

// 2024-01-03 is a Wednesday.
void tst_RecordPeriods::periodDates_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("days");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QDate>("back");

    // The return day is the day after the last day: Wednesday 3 gives Thursday 4.
    QTest::newRow("wednesday, 1 day: back thursday") << QDate(2024, 1, 3) << 1 << QDate(2024, 1, 3) << QDate(2024, 1, 4);
    // A last day on Thursday, Friday or Saturday moves the return forward to Sunday, as these
    // three rows show.
    QTest::newRow("thursday, 1 day: back sunday") << QDate(2024, 1, 4) << 1 << QDate(2024, 1, 4) << QDate(2024, 1, 7);
    QTest::newRow("friday, 1 day: back sunday") << QDate(2024, 1, 5) << 1 << QDate(2024, 1, 5) << QDate(2024, 1, 7);
    QTest::newRow("saturday, 1 day: back sunday") << QDate(2024, 1, 6) << 1 << QDate(2024, 1, 6) << QDate(2024, 1, 7);
    // 5 days from Sunday the 7th give a last day of 7+5-1 = 11, a Thursday, so the return falls on
    // Sunday the 14th.
    QTest::newRow("sunday, 5 days: back sunday") << QDate(2024, 1, 7) << 5 << QDate(2024, 1, 11) << QDate(2024, 1, 14);
    // 25 December + 10 - 1 gives 3 January, a Wednesday, so the return is Thursday 4 January.
    QTest::newRow("over the year's end") << QDate(2023, 12, 25) << 10 << QDate(2024, 1, 3) << QDate(2024, 1, 4);
    // 27 + 3 - 1 = 29, valid in 2024, which is a leap year; that day is a Thursday, so the return
    // is Sunday 3 March.
    QTest::newRow("29 February") << QDate(2024, 2, 27) << 3 << QDate(2024, 2, 29) << QDate(2024, 3, 3);
    // With 0 days the last day is first - 1, the 2nd, and the return is the day after it, the
    // Wednesday itself.
    QTest::newRow("wednesday, 0 days") << QDate(2024, 1, 3) << 0 << QDate(2024, 1, 2) << QDate(2024, 1, 3);
    // Without a first day, neither date can be derived and both stay invalid.
    QTest::newRow("no first day") << QDate() << 5 << QDate() << QDate();
}

void tst_RecordPeriods::periodDates()
{
    QFETCH(QDate, first);
    QFETCH(int, days);
    QFETCH(QDate, last);
    QFETCH(QDate, back);
    const rules::PeriodDates period = rules::periodDates(first, days);
    QCOMPARE(period.last, last);
    QCOMPARE(period.back, back);
}

void tst_RecordPeriods::absenceDays_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("days");
    // Both ends are counted: to - from + 1.
    QTest::newRow("one day") << QDate(2024, 1, 3) << QDate(2024, 1, 3) << 1;
    QTest::newRow("both days counted") << QDate(2024, 1, 3) << QDate(2024, 1, 5) << 3;
    // Dates in reverse order still count the span with both ends included: 3 down to 1 gives 3.
    QTest::newRow("last day before the first") << QDate(2024, 1, 3) << QDate(2024, 1, 1) << 3;
    // A null last day counts up to today, the 10th: 3 through 10 is 8 days.
    QTest::newRow("still absent: to today") << QDate(2024, 1, 3) << QDate() << 8;
    // Starting on the 12th with today the 10th counts the reversed span, 10 through 12, which is
    // 3.
    QTest::newRow("begins after today, still absent") << QDate(2024, 1, 12) << QDate() << 3;
    // 30 and 31 January plus 1 and 2 February give 4.
    QTest::newRow("over the month's end") << QDate(2024, 1, 30) << QDate(2024, 2, 2) << 4;
    QTest::newRow("no first day") << QDate() << QDate(2024, 1, 5) << 0;
}

void tst_RecordPeriods::absenceDays()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, days);
    // Today is passed in explicitly here, so these rows do not depend on the pinned day.
    QCOMPARE(rules::absenceDays(from, to, QDate(2024, 1, 10)), days);
}

// ---- on the data module's records -------------------------------------------------

// 2024-01-03 is a Wednesday.
void tst_RecordPeriods::periodOfARecord_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QVariant>("days");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QDate>("back");

    // Days is a QVariant so that a null value can stand for days never typed in.
    struct Row {
        const char *name;
        QDate first;
        QVariant days;
        QDate last;
        QDate back;
    };
    // The weekdays are periodDates' cases; here that both records follow it.
    const Row rows[] = {
        {"thursday, 1 day: back sunday", {2024, 1, 4}, 1, {2024, 1, 4}, {2024, 1, 7}},
        {"sunday, 5 days: back sunday", {2024, 1, 7}, 5, {2024, 1, 11}, {2024, 1, 14}},
        {"wednesday, 0 days", {2024, 1, 3}, 0, {2024, 1, 2}, {2024, 1, 3}},
        {"no days yet", {2024, 1, 3}, QVariant(), QDate(), QDate()},
    };
    // Each row is added once per record kind and named with a "leave: " or "course: " prefix.
    for (const char *kind : {"leave", "course"})
        for (const Row &r : rows)
            QTest::addRow("%s: %s", kind, r.name)
                << QString::fromLatin1(kind) << r.first << r.days << r.last << r.back;
}

void tst_RecordPeriods::periodOfARecord()
{
    QFETCH(QString, kind);
    QFETCH(QDate, first);
    QFETCH(QVariant, days);
    QFETCH(QDate, last);
    QFETCH(QDate, back);

    const bool leave = kind == QLatin1String("leave");
    // The two tables name their first and last day columns differently, but both have Days and
    // BackDate.
    tk::Dataset &ds = leave ? form().VacTB() : form().DoraTB();
    const QString firstField = leave ? QStringLiteral("VFrom") : QStringLiteral("FromDate");
    const QString lastField = leave ? QStringLiteral("VTo") : QStringLiteral("ToDate");

    QVERIFY(ds.open());
    QVERIFY(ds.insert());
    // The first day, then the number of days: both trigger the rule.
    QVERIFY(ds.setValue(firstField, first));
    // In the "no days yet" row Days is never set, so only the first day is known and the last and
    // return days stay null.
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
    // Cancel discards the inserted row, so nothing from these cases is posted.
    ds.cancel();
}

void tst_RecordPeriods::approvalFlagFollowsApprovalDate()
{
    // A plain null and a typed null date both mean "not approved".
    QCOMPARE(rules::approvalFlag(QVariant()), 0);
    QCOMPARE(rules::approvalFlag(QVariant(QMetaType(QMetaType::QDate))), 0);
    QCOMPARE(rules::approvalFlag(QDate(2024, 1, 2)), 1);

    tk::Dataset &vac = form().VacTB();
    QVERIFY(vac.open());
    QVERIFY(vac.insert());
    QVERIFY(vac.setValue("ApprovDate", QDate(2024, 1, 2)));
    // ApprovalEmpID is changed after the date each time, and the flag still reads as the date
    // decides: 1 while it is set, 0 once it is cleared.
    QVERIFY(vac.setValue("ApprovalEmpID", 9));
    QCOMPARE(vac.asInt("IsApproval"), 1);
    QVERIFY(vac.clearValue("ApprovDate"));
    QVERIFY(vac.setValue("ApprovalEmpID", 10));
    QCOMPARE(vac.asInt("IsApproval"), 0);
    vac.cancel();
}

void tst_RecordPeriods::defaultReason()
{
    // Three types: one with a reason, one with a null reason, and one with an empty-string reason.
    QVERIFY(m_db->exec("insert into vactype (VacTID, VacName, Why) values (?, ?, ?)",
                       {1, QStringLiteral("سنوية"), QStringLiteral("قضاء الإجازة السنوية")}));
    QVERIFY(m_db->exec("insert into vactype (VacTID, VacName, Why) values (?, ?, ?)",
                       {2, QStringLiteral("عارضة"), QVariant()}));
    QVERIFY(m_db->exec("insert into vactype (VacTID, VacName, Why) values (?, ?, ?)",
                       {3, QStringLiteral("مرضية"), QString("")}));

    tk::Dataset &vac = form().VacTB();
    QVERIFY(vac.open());
    QVERIFY(vac.insert());
    // A reason typed by hand first shows that choosing a type replaces it.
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

    // No type, or a catalog that cannot be asked: nothing to take.
    const QSqlDatabase db = form().database();
    // A null type gives no answer at all, unlike type 3, whose answer is an empty string.
    QCOMPARE(rules::defaultReason(db, QVariant()), std::nullopt);
    QCOMPARE(rules::defaultReason(db, 3), std::optional<QString>(QString()));
    // db is a copy taken before CloseDB and shares the now-closed connection, so the lookup cannot
    // run.
    form().CloseDB();
    QCOMPARE(rules::defaultReason(db, 1), std::nullopt);
}

void tst_RecordPeriods::absenceDaysOfARecord()
{
    // Records the last names the callback received, plus how many calls there have been.
    struct Shown {
        int calls = 0;
        bool stillAbsent = false;
        QString from, to;
    };
    // Held by shared_ptr so that the test and any copy of the lambda kept by installAbsenceDays
    // see the same state.
    auto shown = std::make_shared<Shown>();
    // A standalone dataset on notin, on the form's connection, with only the absence-days rule
    // installed.
    tk::Dataset absence;
    absence.setConnectionName(form().connectionName());
    absence.setTableName(QStringLiteral("notin"));
    absence.setIdentityField(QStringLiteral("NotInID"));
    rules::installAbsenceDays(absence, [shown](const rules::AbsenceDayNames &names) {
        *shown = {shown->calls + 1, names.stillAbsent, names.from, names.to};
    });
    QVERIFY(absence.open());

    // No absence at all: nothing to count, and no row appears.
    QVERIFY(!rules::updateAbsenceDays(absence, tk::today()));
    QVERIFY(absence.isEmpty());
    QCOMPARE(absence.state(), tk::Dataset::State::Browse);

    QVERIFY(absence.insert());
    QVERIFY(absence.setValue("FromDate", QDate(2024, 1, 3)));   // still absent: to today
    // From the 3rd with no last day counts to today, the 10th: 8 days.
    QCOMPARE(absence.asInt("Days"), 8);
    QVERIFY(shown->stillAbsent);
    QCOMPARE(shown->from, QStringLiteral("الأربعاء"));
    QCOMPARE(shown->to, QString());

    QVERIFY(absence.setValue("ToDate", QDate(2024, 1, 1)));     // before the first day
    // The 3rd back to the 1st is a reversed span of 3 days; with a last day set, the callback
    // reports the absence as no longer open.
    QCOMPARE(absence.asInt("Days"), 3);
    QVERIFY(!shown->stillAbsent);
    QCOMPARE(shown->to, QStringLiteral("الإثنين"));

    QVERIFY(absence.clearValue("FromDate"));
    // With no first day the count drops to 0, and the row is then posted that way.
    QCOMPARE(absence.asInt("Days"), 0);
    QVERIFY(absence.post());

    // Shown again days later, an open absence's count is brought up to date.
    QVERIFY(absence.clearValue("ToDate"));
    QVERIFY(absence.setValue("FromDate", QDate(2024, 1, 9)));
    QVERIFY(absence.post());
    // Moving today to the 12th, with the stored absence open from the 9th, recounts to 9 through
    // 12 = 4.
    tk::setToday(QDate(2024, 1, 12));
    const std::optional<rules::AbsenceDayNames> names = rules::updateAbsenceDays(absence, tk::today());
    QVERIFY(names && names->stillAbsent);
    QCOMPARE(names->from, QStringLiteral("الثلاثاء"));
    QCOMPARE(absence.asInt("Days"), 4);
    // The recount leaves the dataset editing with the new count unposted; the cancel below drops
    // it.
    QCOMPARE(absence.state(), tk::Dataset::State::Edit);
    absence.cancel();
}

QTEST_MAIN(tst_RecordPeriods)
#include "tst_recordperiods.moc"
