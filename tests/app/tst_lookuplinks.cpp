/*
 * Tests the employee drop-down lists that linkLookups attaches to a data-module fixture's form.
 * init opens a fresh fixture, links the lists and then seeds two ranks and three employees, one of
 * them retired, directly by SQL. rows() fetches every pending row before reading, then flattens
 * each row into space-joined column texts. One test checks which employees each list holds; the
 * other changes employees and ranks through the form's datasets and checks that the serving
 * officers' list reads them again.
 */
#include "../data/DataModuleFixture.h"
#include "app/LookupLinks.h"
#include "toolkit/LookupModel.h"

#include <QtTest>

// The people's drop-down lists: who each one offers, how its rows show, and
// that storing an employee or a rank makes them read again.
class tst_LookupLinks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { m_db.reset(); }

    void listsOfferWhomTheyShould();
    void storedEmployeesAndRanksAreReadAgain();

private:
    // Keys shared by the seeded rows: rank ids 1 and 2, and employee ids 101 to 103.
    enum { Officer = 1, Sergeant = 2, Captain = 101, Private = 102, Retired = 103 };
    // Every row of `list`, as "ID EName RangeName RKindLocal Madany".
    static QStringList rows(tk::LookupModel &list);
    EmployeeLookups &lookups() { return m_db->form().lookups(); }
    std::unique_ptr<DataModuleFixture> m_db;
};

void tst_LookupLinks::init()
{
    m_db = std::make_unique<DataModuleFixture>();
    QVERIFY(m_db->open());
    linkLookups(m_db->form());
    QVERIFY(m_db->insertWithKey("range", {"RangeID", "RangeName", "IsOfficer", "RKindLocal", "Madany"},
                                {Officer, QStringLiteral("نقيب"), 1, 0, 0}));
    QVERIFY(m_db->insertWithKey("range", {"RangeID", "RangeName", "IsOfficer", "RKindLocal", "Madany"},
                                {Sergeant, QStringLiteral("رقيب"), 0, 1, 1}));
    const QString employee =
        QStringLiteral("insert into employee (ID, EName, RangeID, NeedBadel, Retire) values (?, ?, ?, 0, ?)");
    QVERIFY(m_db->exec(employee, {Captain, QStringLiteral("خالد سالم"), Officer, 0}));
    QVERIFY(m_db->exec(employee, {Private, QStringLiteral("فهد ناصر"), Sergeant, 0}));
    QVERIFY(m_db->exec(employee, {Retired, QStringLiteral("علي حمد"), Officer, 1}));
}

QStringList tst_LookupLinks::rows(tk::LookupModel &list)
{
    // The model may load in batches, so all rows are fetched before they are counted.
    while (list.canFetchMore())
        list.fetchMore();
    QStringList out;
    for (int r = 0; r < list.rowCount(); ++r) {
        QStringList texts;
        for (int c = 0; c < list.columnCount(); ++c)
            texts << list.index(r, c).data().toString();
        out << texts.join(QLatin1Char(' '));
    }
    return out;
}

void tst_LookupLinks::listsOfferWhomTheyShould()
{
    // The kind and civil columns show as words, and a civil flag of 0 shows as a dash.
    const QString captain = QStringLiteral("101 خالد سالم نقيب عسكري -");
    const QString soldier = QStringLiteral("102 فهد ناصر رقيب محلي مدني");
    const QString retired = QStringLiteral("103 علي حمد نقيب عسكري -");
    QCOMPARE(rows(lookups().allEmployees()), QStringList({captain, soldier, retired}));
    // The retired employee is left out of the serving list. The sergeant, whose rank is not an
    // officer's, is left out of the officers' list.
    QCOMPARE(rows(lookups().servingEmployees()), QStringList({captain, soldier}));
    QCOMPARE(rows(lookups().servingOfficers()), QStringList({captain}));
    // A key outside a list has no text in it.
    QCOMPARE(lookups().servingOfficers().textOfKey(Private, 1), QString());
    QCOMPARE(lookups().allEmployees().textOfKey(Retired, 1), QStringLiteral("علي حمد"));
}

void tst_LookupLinks::storedEmployeesAndRanksAreReadAgain()
{
    tk::LookupModel &officers = lookups().servingOfficers();
    QCOMPARE(rows(officers).size(), 1);

    // A new officer stored in the employees' table.
    tk::Dataset &employees = m_db->form().EmpTB();
    QVERIFY(employees.refresh());
    QVERIFY(employees.append());
    QVERIFY(employees.setValue("ID", 104));
    QVERIFY(employees.setValue("EName", QStringLiteral("سعد علي")));
    QVERIFY(employees.setValue("RangeID", int(Officer)));
    QVERIFY(employees.setValue("Retire", 0));
    QVERIFY2(employees.post(), qPrintable(employees.lastError()));
    // Posting leaves the list with no rows; rows() then fetches again and finds two.
    QCOMPARE(officers.rowCount(), 0);
    QCOMPARE(rows(officers).size(), 2);
    QCOMPARE(officers.textOfKey(104, 1), QStringLiteral("سعد علي"));

    // A rank renamed.
    tk::Dataset &ranks = m_db->form().RangeTB();
    QVERIFY(ranks.refresh());
    QVERIFY(ranks.locate("RangeID", int(Officer)));
    QVERIFY(ranks.setValue("RangeName", QStringLiteral("رائد")));
    QVERIFY2(ranks.post(), qPrintable(ranks.lastError()));
    // The rank column of an existing row follows the rename without an explicit fetch.
    QCOMPARE(officers.textOfKey(Captain, 2), QStringLiteral("رائد"));

    // An employee deleted.
    QVERIFY(employees.locate("ID", 104));
    QVERIFY2(employees.remove(), qPrintable(employees.lastError()));
    QCOMPARE(rows(officers).size(), 1);
    QVERIFY(!officers.contains(104));
}

QTEST_MAIN(tst_LookupLinks)
#include "tst_lookuplinks.moc"
