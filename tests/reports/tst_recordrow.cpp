/*
 * Tests RecordRow reads against the fixture database: single-row reads through read, multi-row
 * reads through readAll, and the typed accessors text, number, date, flag and rankOrProfession.
 * init seeds one rank and two employees. Employee 100 has a rank and a birth date but a null
 * profession. Employee 101 has no rank, a profession and no birth date, so rankOrProfession and
 * the null guards each get a case. Every test function gets a fresh fixture from init, and cleanup
 * drops it, so no rows carry over.
 */
#include "../data/DataModuleFixture.h"
#include "data/DataModule.h"
#include "reports/RecordRow.h"

#include <QtTest>

// The rows the printed forms read: each read is the caller's own, whatever
// is read after it.
class tst_RecordRow : public QObject {
    Q_OBJECT

private slots:
    // Global data rows from testdb::addEngineRows: QtTest runs every test function once for each
    // row added here.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { m_db.reset(); }

    void interleavedReadsKeepTheirRows();
    void guardedReads();
    void everyRow();

private:
    QSqlDatabase db() { return m_db->form().database(); }
    std::unique_ptr<DataModuleFixture> m_db;
};

void tst_RecordRow::init()
{
    m_db = std::make_unique<DataModuleFixture>();
    QVERIFY(m_db->open());
    QVERIFY(m_db->exec("insert into range (RangeID, RangeName, Madany) values (1, 'رقيب', 0)"));
    const QString employee = "insert into employee (ID, EName, RangeID, Profession, BirthDate) values (?, ?, ?, ?, ?)";
    // Typed null QVariants bind SQL NULL, so employee 100 has a rank but no profession.
    QVERIFY(m_db->exec(employee, {100, "سالم", 1, QVariant(QMetaType::fromType<QString>()), QDate(1980, 5, 17)}));
    // Employee 101 is the mirror case: with no rank, rankOrProfession must fall back to the
    // profession, and the birth date is null.
    QVERIFY(m_db->exec(employee, {101, "خالد", QVariant(QMetaType::fromType<int>()), "مهندس",
                                  QVariant(QMetaType::fromType<QDate>())}));
}

// A form reads its record, then the approver's: the record's values stay
// its own (a shared work result would now hold the approver's).
void tst_RecordRow::interleavedReadsKeepTheirRows()
{
    // The left join keeps employees without a rank, so 101's row still comes back, with null R
    // columns.
    const QString sql = "select E.*, R.* from employee E left join range R on R.RangeID=E.RangeID where E.ID=?";
    const RecordRow record = RecordRow::read(db(), sql, {100});
    const RecordRow approver = RecordRow::read(db(), sql, {101});
    // This readAll runs after both reads and before any check, so it is the read that would
    // overwrite a shared result; descending order puts 101 first.
    const QList<RecordRow> both = RecordRow::readAll(db(), "select ID, EName from employee order by ID desc");
    QCOMPARE(record.text("EName"), QStringLiteral("سالم"));
    QCOMPARE(record.rankOrProfession(), QStringLiteral("رقيب"));
    QCOMPARE(approver.text("EName"), QStringLiteral("خالد"));
    QCOMPARE(approver.rankOrProfession(), QStringLiteral("مهندس"));
    QCOMPARE(record.number("ID"), QStringLiteral("100"));
    QCOMPARE(both.size(), 2);
    QCOMPARE(both.at(0).text("EName"), QStringLiteral("خالد"));
    QCOMPARE(record.date("BirthDate"), QDate(1980, 5, 17));
}

// Without a row, a column or a value: "", "0", no date, false.
void tst_RecordRow::guardedReads()
{
    const RecordRow row = RecordRow::read(db(), "select * from employee where ID=?", {101});
    QVERIFY(row.found());
    QCOMPARE(row.text("ename"), QStringLiteral("خالد"));     // any case
    QCOMPARE(row.text("RangeID"), QString());                 // null
    QCOMPARE(row.number("RangeID"), QStringLiteral("0"));
    QVERIFY(!row.date("BirthDate").isValid());
    QCOMPARE(row.text("NoSuchColumn"), QString());
    QVERIFY(!row.flag("NoSuchColumn"));

    const RecordRow none = RecordRow::read(db(), "select * from employee where ID=?", {999});
    QVERIFY(!none.found());
    QCOMPARE(none.number("ID"), QStringLiteral("0"));
    QCOMPARE(none.rankOrProfession(), QString());

    // The failing statement logs a warning matching "failed"; ignoreMessage marks it as expected,
    // and the test fails if it is never logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed"));
    const RecordRow failed = RecordRow::read(db(), "select nothing from nowhere");
    QVERIFY(!failed.found());
    QCOMPARE(failed.text("EName"), QString());
}

void tst_RecordRow::everyRow()
{
    // A query that matches nothing yields an empty list, not a single not-found row.
    QCOMPARE(RecordRow::readAll(db(), "select * from employee where ID>?", {500}).size(), 0);
    const QList<RecordRow> rows = RecordRow::readAll(db(), "select ID from employee where ID>=? order by ID", {100});
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(1).number("ID"), QStringLiteral("101"));
}

QTEST_MAIN(tst_RecordRow)
#include "tst_recordrow.moc"
