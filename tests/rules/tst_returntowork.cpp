/*
 * Tests rules::toggleReturn and rules::deleteReturn on leave, course and absence records, with no
 * window involved. tableOf maps each RecordKind to its table, key, employee and first-day columns.
 * addRecord inserts an approved record whose return is typed in but not approved, and column reads
 * one field of it back by key. init pins tk::setToday to kToday and adds two employees and a
 * title, and cleanup clears the pin. The checks cover toggling a return on and off, deleting a
 * return, refusals when nobody is signed in or the record is gone, and a return dated before the
 * first day.
 */
#include "../data/DataModuleFixture.h"
#include "rules/ReturnToWork.h"

#include <QtTest>

using rules::RecordKind;
// Registering RecordKind lets QTest data columns and QFETCH carry it.
Q_DECLARE_METATYPE(RecordKind)

namespace {

// Emp owns every record, Approver is stored as BackApprovalEmpID, and Title is stored as
// MPosIDBack.
enum { Emp = 10, Approver = 11, Title = 1 };
// toggleReturn is expected to write kToday into BackApprovDate.
const QDate kToday(2010, 3, 11);
// addRecord stores these as BackOrderDate and BackDate; deleteReturn is checked against them
// afterwards.
const QDate kOrder(2010, 3, 9), kBack(2010, 3, 10);

// Holds, in order, the table, its key column, its employee column and its first-day column.
struct Table {
    QString name, key, employee, first;
};

Table tableOf(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Course:
        return {"dora", "DID", "EmpID", "FromDate"};
    case RecordKind::Absence:
        return {"notin", "NotInID", "EmpID", "FromDate"};
    case RecordKind::Leave:
        // Leave breaks out to the final return, which also serves any value the switch does not
        // list.
        break;
    }
    return {"vacation", "VacID", "EmployeeID", "VFrom"};
}

} // namespace

// Recording, withdrawing and deleting the return to work of a leave, a
// course or an absence; no window takes part.
class tst_ReturnToWork : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void toggleThenDelete_data();
    void toggleThenDelete();
    void refusals_data();
    void refusals();
    void returnBeforeFirstDay_data();
    void returnBeforeFirstDay();

private:
    // An approved record of Emp whose return is typed in but not approved.
    int addRecord(RecordKind kind);
    QVariant column(RecordKind kind, int key, const QString &name)
    {
        const Table t = tableOf(kind);
        // The column, the table and the key column are filled in by arg; the key itself is bound
        // as a parameter.
        return m_db->scalar(QStringLiteral("select %1 from %2 where %3=?").arg(name, t.name, t.key), {key});
    }

    std::unique_ptr<DataModuleFixture> m_db;
};

void tst_ReturnToWork::init()
{
    // The date is pinned before the fixture is built, so the whole test, fixture included, sees
    // kToday.
    tk::setToday(kToday);
    m_db = std::make_unique<DataModuleFixture>();
    QVERIFY(m_db->open());
    for (int id : {Emp, Approver})
        QVERIFY(m_db->exec("insert into employee (ID, EName) values (?, ?)", {id, QStringLiteral("موظف %1").arg(id)}));
    QVERIFY(m_db->exec("insert into mpos (MPID, ManagerPos) values (?, ?)", {Title, QStringLiteral("مدير المرور")}));
}

void tst_ReturnToWork::cleanup()
{
    m_db.reset();
    // Clearing the pinned date keeps later tests from inheriting it.
    tk::setToday(QDate());
}

int tst_ReturnToWork::addRecord(RecordKind kind)
{
    const Table t = tableOf(kind);
    // QVERIFY returns from its enclosing function on failure; wrapping it in a void lambda lets
    // addRecord, which returns int, use it.
    [&] {
        QVERIFY(m_db->exec(QStringLiteral("insert into %1 (%2, %3, IsApproval, BackOrderDate, BackDate, BackNote, "
                                          "BackApprovalEmpID, MPosIDBack) values (?, ?, 1, ?, ?, ?, ?, ?)")
                               .arg(t.name, t.employee, t.first),
                           {Emp, QDate(2010, 3, 1), kOrder, kBack, QStringLiteral("باشر"), int(Approver), int(Title)}));
    }();
    // The largest key is the row just inserted, since each test starts with an empty table.
    return m_db->scalar(QStringLiteral("select max(%1) from %2").arg(t.key, t.name)).toInt();
}

void tst_ReturnToWork::toggleThenDelete_data()
{
    QTest::addColumn<RecordKind>("kind");
    QTest::newRow("leave") << RecordKind::Leave;
    QTest::newRow("course") << RecordKind::Course;
    QTest::newRow("absence") << RecordKind::Absence;
}

void tst_ReturnToWork::toggleThenDelete()
{
    QFETCH(RecordKind, kind);
    const int key = addRecord(kind);
    // Returns are every signed-in user's.
    m_db->form().session().signIn({5, "clerk", "clerk", false, false});

    rules::WriteResult result = rules::toggleReturn(m_db->form(), kind, key);
    QVERIFY2(result.ok, qPrintable(result.failure));
    // Each call must finish its unit of work before it returns.
    QVERIFY(!m_db->form().inUnitOfWork());
    QCOMPARE(column(kind, key, "IsBack").toInt(), 1);
    QCOMPARE(column(kind, key, "BackApprovDate").toDate(), kToday);
    QCOMPARE(column(kind, key, "BackNote").toString(), QStringLiteral("باشر"));

    // A second toggle withdraws the return: IsBack goes back to 0 and the approval date is
    // cleared.
    QVERIFY(rules::toggleReturn(m_db->form(), kind, key).ok);
    QCOMPARE(column(kind, key, "IsBack").toInt(), 0);
    QVERIFY(column(kind, key, "BackApprovDate").isNull());

    // The return is toggled on again so that deleteReturn has an approved return to remove.
    QVERIFY(rules::toggleReturn(m_db->form(), kind, key).ok);
    result = rules::deleteReturn(m_db->form(), kind, key);
    QVERIFY2(result.ok, qPrintable(result.failure));
    QVERIFY(!m_db->form().inUnitOfWork());
    QCOMPARE(column(kind, key, "IsBack").toInt(), 0);
    QVERIFY(column(kind, key, "BackApprovDate").isNull());
    QVERIFY(column(kind, key, "BackNote").toString().isEmpty());
    // toInt gives 0 for a null value too, so this passes whether the approver is cleared to null
    // or to 0.
    QCOMPARE(column(kind, key, "BackApprovalEmpID").toInt(), 0);
    // The return day and the approver's title stay; an absence's return
    // order date goes with its return.
    QCOMPARE(column(kind, key, "BackDate").toDate(), kBack);
    QCOMPARE(column(kind, key, "MPosIDBack").toInt(), int(Title));
    // Only an absence loses its return order date; a leave or a course keeps kOrder.
    if (kind == RecordKind::Absence)
        QVERIFY(column(kind, key, "BackOrderDate").isNull());
    else
        QCOMPARE(column(kind, key, "BackOrderDate").toDate(), kOrder);
    // The record's own approval is untouched by the return calls.
    QCOMPARE(column(kind, key, "IsApproval").toInt(), 1);
}

void tst_ReturnToWork::refusals_data()
{
    QTest::addColumn<RecordKind>("kind");
    QTest::addColumn<bool>("signedIn");      // false: nobody; true: the record is gone
    QTest::addColumn<QString>("failure");
    QTest::newRow("leave, nobody signed in") << RecordKind::Leave << false << rules::notPermittedText();
    QTest::newRow("absence, nobody signed in") << RecordKind::Absence << false << rules::notPermittedText();
    // This row does not sign in; it relies on the session the fixture opens with, and fails only
    // because the row was deleted.
    QTest::newRow("course gone") << RecordKind::Course << true << rules::changedElsewhereText();
}

void tst_ReturnToWork::refusals()
{
    QFETCH(RecordKind, kind);
    QFETCH(bool, signedIn);
    QFETCH(QString, failure);
    const int key = addRecord(kind);
    const Table t = tableOf(kind);
    if (signedIn)
        QVERIFY(m_db->exec(QStringLiteral("delete from %1 where %2=?").arg(t.name, t.key), {key}));
    else
        m_db->form().session().signOut();
    // Both calls run while the list is built, toggle first and then delete, before the loop checks
    // either result.
    for (const rules::WriteResult &result :
         {rules::toggleReturn(m_db->form(), kind, key), rules::deleteReturn(m_db->form(), kind, key)}) {
        QVERIFY(!result.ok);
        QCOMPARE(result.failure, failure);
    }
    // Refused calls leave no unit of work open.
    QVERIFY(!m_db->form().inUnitOfWork());
    // When the record was deleted there is nothing to read. Otherwise the refused calls must have
    // left it as addRecord wrote it.
    if (!signedIn) {
        QCOMPARE(column(kind, key, "IsBack").toInt(), 0);
        QCOMPARE(column(kind, key, "BackApprovalEmpID").toInt(), int(Approver));
    }
}

void tst_ReturnToWork::returnBeforeFirstDay_data()
{
    QTest::addColumn<RecordKind>("kind");
    QTest::addColumn<QDate>("back");
    QTest::addColumn<bool>("recorded");
    // This matches the first day that addRecord writes.
    const QDate first(2010, 3, 1);
    for (RecordKind kind : {RecordKind::Leave, RecordKind::Course, RecordKind::Absence}) {
        const char *name = kind == RecordKind::Leave ? "leave" : kind == RecordKind::Course ? "course" : "absence";
        // For a first day of 2010-03-01, the day before is 2010-02-28 and a month before is
        // 2010-02-01, and both are refused. The first day itself is accepted.
        QTest::addRow("%s: the day before", name) << kind << first.addDays(-1) << false;
        QTest::addRow("%s: a month before", name) << kind << first.addMonths(-1) << false;
        QTest::addRow("%s: the first day", name) << kind << first << true;
    }
}

// A return dated before the record began is not approved; the operator is
// told why and the record stays not returned.
void tst_ReturnToWork::returnBeforeFirstDay()
{
    QFETCH(RecordKind, kind);
    QFETCH(QDate, back);
    QFETCH(bool, recorded);
    const int key = addRecord(kind);
    const Table t = tableOf(kind);
    // BackDate is overwritten with this row's date before the return is toggled.
    QVERIFY(m_db->exec(QStringLiteral("update %1 set BackDate=? where %2=?").arg(t.name, t.key), {back, key}));
    m_db->form().session().signIn({5, "clerk", "clerk", false, false});

    const rules::WriteResult result = rules::toggleReturn(m_db->form(), kind, key);
    QCOMPARE(result.ok, recorded);
    QVERIFY(!m_db->form().inUnitOfWork());
    QCOMPARE(column(kind, key, "IsBack").toInt(), recorded ? 1 : 0);
    if (!recorded) {
        // The expected text is a fixed prefix plus the word for the record's kind.
        QCOMPARE(result.failure, QStringLiteral("لا يمكن أن يكون تاريخ المباشرة قبل أول يوم في ")
                                     + (kind == RecordKind::Leave    ? QStringLiteral("الإجازة")
                                        : kind == RecordKind::Course ? QStringLiteral("الدورة")
                                                                     : QStringLiteral("التغيب")));
        // A refused toggle writes no approval date.
        QVERIFY(column(kind, key, "BackApprovDate").isNull());
        // Deleting such a return still works.
        QVERIFY(rules::deleteReturn(m_db->form(), kind, key).ok);
    }
}

QTEST_MAIN(tst_ReturnToWork)
#include "tst_returntowork.moc"
