/*
 * Tests the name rule that rules::installWriteRules puts on reference tables. For each table, the
 * test finds the form's dataset for it and posts inserts with a null, an empty and a blank name.
 * Each must be refused with the caption's message, stay in Insert state and store nothing. A named
 * row is then stored, and blanking its name is refused the same way. A separate test checks that
 * rules::referenceName and rules::referenceRowRefusal give empty results outside the list, and
 * that the balance dataset still posts normally.
 */
#include "../data/DataModuleFixture.h"
#include "rules/WriteRules.h"
#include "rules/ReferenceRows.h"
#include "toolkit/Dataset.h"

// Every reference table refuses a row without its name, says why, and
// keeps the row pending; a named row is stored.
class tst_ReferenceRows : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs every test once per engine row added here, so each check covers every database
    // engine testdb::addEngineRows lists.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    // Dropping the fixture after each test means the next init builds a new one, so no dataset
    // state carries between tests.
    void cleanup() { m_db.reset(); }

    void rowNeedsItsName_data();
    void rowNeedsItsName();
    void otherTablesAreLeftAlone();

private:
    std::unique_ptr<DataModuleFixture> m_db;
};

void tst_ReferenceRows::init()
{
    m_db = std::make_unique<DataModuleFixture>();
    // A failed open ends init, so the test function does not run against a half-built fixture.
    QVERIFY(m_db->open());
}

void tst_ReferenceRows::rowNeedsItsName_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("caption");
    const struct {
        const char *table, *caption;
    } rows[] = {{"departmen", "اسم الإدارة"}, {"section", "اسم القسم"},  {"branch", "اسم الفرع"},
                {"range", "اسم الرتبة أو الوظيفة"}, {"vactype", "اسم الإجازة"}, {"office", "اسم المكتب"},
                {"groups", "اسم المجموعة"},   {"mpos", "المسمى"}};
    for (const auto &r : rows)
        QTest::newRow(r.table) << QString::fromLatin1(r.table) << QString::fromUtf8(r.caption);
}

void tst_ReferenceRows::rowNeedsItsName()
{
    QFETCH(QString, table);
    QFETCH(QString, caption);
    tk::Dataset *ds = nullptr;
    // If several datasets share the table name, the last one wins; if none matches, ds stays null
    // and the QVERIFY below fails the row.
    for (tk::Dataset *candidate : m_db->form().findChildren<tk::Dataset *>())
        if (candidate->tableName() == table)
            ds = candidate;
    QVERIFY(ds);
    // A branch needs its section too; that is the catalog's own rule.
    if (table == QLatin1String("branch"))
        QVERIFY(m_db->exec("insert into section (SectionName) values ('قسم')"));
    // This is read for every table but used only for branch; with no section row, min() gives a
    // null value.
    const QVariant section = m_db->scalar("select min(SectionID) from section");
    rules::installWriteRules(m_db->form());
    QVERIFY(ds->open());
    const QString column = rules::referenceName(table).column;
    // The refusal is compared whole, so any change to the fixed text or the caption fails the row.
    const QString expected = QStringLiteral("يجب إدخال ") + caption + QStringLiteral(" قبل التخزين");

    // Three kinds of missing name are tried: the column never set (null), an empty string, and
    // whitespace only.
    for (const QVariant &name : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("   "))}) {
        QVERIFY(ds->insert());
        // For the null case nothing is set, so the column keeps whatever the insert gave it.
        if (!name.isNull())
            QVERIFY(ds->setValue(column, name));
        QVERIFY(!ds->post());
        QCOMPARE(ds->lastError(), expected);
        // The refused row stays in Insert for the operator to correct; cancel discards it before
        // the next round.
        QCOMPARE(ds->state(), tk::Dataset::State::Insert);
        ds->cancel();
    }
    // None of the three refused inserts reached the table.
    QCOMPARE(m_db->scalar("select count(*) from " + table).toInt(), 0);

    QVERIFY(ds->insert());
    QVERIFY(ds->setValue(column, QStringLiteral("الأول")));
    if (table == QLatin1String("branch"))
        QVERIFY(ds->setValue("BSectionID", section));
    // On failure, lastError is printed so the unexpected refusal is visible.
    QVERIFY2(ds->post(), qPrintable(ds->lastError()));
    // Emptying the name of a stored row is refused the same way.
    QVERIFY(ds->setValue(column, QString()));
    QVERIFY(!ds->post());
    QCOMPARE(ds->lastError(), expected);
    ds->cancel();
    // The table holds the single row stored above, so this reads its name and shows the refused
    // edit was not written.
    QCOMPARE(m_db->scalar("select " + column + " from " + table).toString(), QStringLiteral("الأول"));
}

void tst_ReferenceRows::otherTablesAreLeftAlone()
{
    QVERIFY(rules::referenceName("employee").column.isEmpty());
    QVERIFY(rules::referenceRowRefusal("vacation", QVariant()).isEmpty());
    tk::Dataset &balances = m_db->form().BalanceTB();
    rules::installWriteRules(m_db->form());
    QVERIFY(balances.open());
    QVERIFY(balances.insert());
    QVERIFY(balances.setValue("EmpID", 5));
    QVERIFY2(balances.post(), qPrintable(balances.lastError()));
}

QTEST_MAIN(tst_ReferenceRows)
#include "tst_referencerows.moc"
