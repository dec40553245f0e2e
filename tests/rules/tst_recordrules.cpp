/*
 * Checks the write rules installWriteRules adds to the data module's leave (vacation), course
 * (dora), absence (notin) and substitute (badel) datasets. The cases cover what a post refuses and
 * with which message, and which fields an approved record keeps. They also show that an approval
 * made elsewhere beats a stale edit, along with rules::approvalProblem and rules::deleteLeave.
 * Each case opens a fresh fixture holding employees 10 and 12. Setup rows go in through plain SQL,
 * and goTo then refreshes and locates the dataset so it sees them. Outcomes are checked through
 * the dataset's state and lastError, and also by reading the tables directly, sometimes over a
 * second connection to prove a commit.
 */
#include "../data/DataModuleFixture.h"
#include "OtherWorkstation.h"
#include "rules/RecordRules.h"
#include "rules/WriteRules.h"
#include "toolkit/Dataset.h"

#include <QSqlQuery>
#include <QtTest>

using rules::RecordKind;
// Lets RecordKind serve as a QTest data column and as a QFETCH target.
Q_DECLARE_METATYPE(RecordKind)

namespace {

// Emp owns every record addRecord writes; Sub is the other employee, used as a substitute or as a
// changed employee.
enum { Emp = 10, Sub = 12 };
const QDate kFirst(2024, 2, 4);
// Refusal messages are compared verbatim with lastError, so the texts here must match the rules'
// texts exactly.
const QString kDays = QStringLiteral("عدد الأيام يجب أن يكون رقماً صحيحاً أكبر من صفر");
const QString kNoEmployee = QStringLiteral("يجب اختيار الموظف قبل التخزين");

// The columns that differ between the three tables.
struct Table {
    QString name, key, employee, first, last;
};

// Leave breaks out to the final return, which therefore also serves any value outside the three
// cases.
Table tableOf(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Course:
        return {"dora", "DID", "EmpID", "FromDate", "ToDate"};
    case RecordKind::Absence:
        return {"notin", "NotInID", "EmpID", "FromDate", "ToDate"};
    case RecordKind::Leave:
        break;
    }
    return {"vacation", "VacID", "EmployeeID", "VFrom", "VTo"};
}

// The expected refusal for a return day before the first day; only the record's noun differs
// between kinds.
QString returnBeforeFirstDay(RecordKind kind)
{
    const QString record = kind == RecordKind::Leave    ? QStringLiteral("الإجازة")
                           : kind == RecordKind::Course ? QStringLiteral("الدورة")
                                                        : QStringLiteral("التغيب");
    return QStringLiteral("لا يمكن أن يكون تاريخ المباشرة قبل أول يوم في ") + record;
}

} // namespace

class tst_RecordRules : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void newRecordsNeedEmployeeAndPeriod_data();
    void newRecordsNeedEmployeeAndPeriod();
    void substituteNeedsEmployee();
    void approvedRecordKeepsItsValues_data();
    void approvedRecordKeepsItsValues();
    void staleEditLosesToApprovalElsewhere_data();
    void staleEditLosesToApprovalElsewhere();
    void absenceLastDayNotBeforeFirst_data();
    void absenceLastDayNotBeforeFirst();
    void returnNotBeforeFirstDay_data();
    void returnNotBeforeFirstDay();
    void storeWaitsForApprovalUnderWay();
    void approvalNeedsAPeriod_data();
    void approvalNeedsAPeriod();
    void deleteLeaveTakesItsSubstitutes();
    void deleteLeaveAllOrNothing_data();
    void deleteLeaveAllOrNothing();

private:
    DataModule &form() { return m_db->form(); }
    tk::Dataset &records(RecordKind kind);
    // A stored record of Emp from kFirst for `days` days.
    int addRecord(RecordKind kind, bool approved, const QVariant &days = 3);
    QVariant column(RecordKind kind, int key, const QString &name);
    // `records(kind)` reread, on record `key`.
    void goTo(RecordKind kind, int key);
    bool postgres() { return form().isPostgres(); }

    std::unique_ptr<DataModuleFixture> m_db;
};

void tst_RecordRules::init()
{
    m_db = std::make_unique<DataModuleFixture>();
    QVERIFY(m_db->open());
    // Installed before the employees and the refresh, so every later insert and post on these
    // datasets goes through the rules.
    rules::installWriteRules(form());
    rules::installWriteRules(form());   // once is enough; twice changes nothing
    for (int id : {Emp, Sub})
        QVERIFY(m_db->exec(QStringLiteral("insert into employee (ID, EName) values (?, ?)"),
                           {id, QStringLiteral("موظف %1").arg(id)}));
    // Refreshing opens each dataset on its still-empty table before any case inserts.
    for (RecordKind kind : {RecordKind::Leave, RecordKind::Course, RecordKind::Absence})
        QVERIFY(records(kind).refresh());
}

void tst_RecordRules::cleanup()
{
    m_db.reset();
}

tk::Dataset &tst_RecordRules::records(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Course:
        return form().DoraTB();
    case RecordKind::Absence:
        return form().NotInTb();
    case RecordKind::Leave:
        break;
    }
    return form().VacTB();
}

int tst_RecordRules::addRecord(RecordKind kind, bool approved, const QVariant &days)
{
    const Table t = tableOf(kind);
    // A null Days still gets a one-day period, so only Days itself is empty. With 3 days the last
    // day is kFirst + 2.
    const int n = days.isNull() ? 1 : days.toInt();
    const QString sql = QStringLiteral("insert into %1 (%2, %3, %4, Days, IsApproval) values (?, ?, ?, ?, ?)")
                            .arg(t.name, t.employee, t.first, t.last);
    // Days is bound as given, even when null, and IsApproval becomes 1 or 0. A failed insert
    // returns -1.
    if (!m_db->exec(sql, {Emp, kFirst, kFirst.addDays(n - 1), days, approved ? 1 : 0}))
        return -1;
    // max of the key is the row just inserted, because each case starts from empty tables.
    return m_db->scalar(QStringLiteral("select max(%1) from %2").arg(t.key, t.name)).toInt();
}

QVariant tst_RecordRules::column(RecordKind kind, int key, const QString &name)
{
    const Table t = tableOf(kind);
    // Column and table names are put into the text; only the key is bound.
    return m_db->scalar(QStringLiteral("select %1 from %2 where %3=?").arg(name, t.name, t.key), {key});
}

void tst_RecordRules::goTo(RecordKind kind, int key)
{
    // Refreshing first makes rows written by plain SQL visible before locate moves the cursor. A
    // failed QVERIFY here returns only from goTo, though the test is still marked failed.
    QVERIFY(records(kind).refresh());
    QVERIFY(records(kind).locate(tableOf(kind).key, key));
}

// ---- storing ----------------------------------------------------------------------

void tst_RecordRules::newRecordsNeedEmployeeAndPeriod_data()
{
    QTest::addColumn<RecordKind>("kind");
    QTest::addColumn<QVariant>("employee");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QVariant>("days");
    QTest::addColumn<QString>("refusal");   // empty: stored

    // The message carries the number entered, so employee 0 appears in it as 0.
    const QString unknown = QStringLiteral("لا يوجد موظف بالرقم العسكري 0");
    // Leaves and courses are checked with the same rows; only the first-day message names the
    // kind.
    for (RecordKind kind : {RecordKind::Leave, RecordKind::Course}) {
        const char *name = kind == RecordKind::Leave ? "leave" : "course";
        QTest::addRow("%s: stored", name) << kind << QVariant(Emp) << kFirst << QVariant(3) << QString();
        QTest::addRow("%s: no employee", name) << kind << QVariant() << kFirst << QVariant(3) << kNoEmployee;
        QTest::addRow("%s: employee 0", name) << kind << QVariant(0) << kFirst << QVariant(3) << unknown;
        QTest::addRow("%s: -5 days", name) << kind << QVariant(Emp) << kFirst << QVariant(-5) << kDays;
        QTest::addRow("%s: 0 days", name) << kind << QVariant(Emp) << kFirst << QVariant(0) << kDays;
        QTest::addRow("%s: no days", name) << kind << QVariant(Emp) << kFirst << QVariant() << kDays;
        QTest::addRow("%s: no first day", name)
            << kind << QVariant(Emp) << QDate() << QVariant(3)
            << (kind == RecordKind::Leave ? QStringLiteral("يجب إدخال تاريخ بداية الإجازة")
                                          : QStringLiteral("يجب إدخال تاريخ بداية الدورة"));
    }
    // Absences set no Days and are still stored, so the days rule covers only leaves and courses
    // here.
    QTest::newRow("absence: stored") << RecordKind::Absence << QVariant(Emp) << kFirst << QVariant() << QString();
    QTest::newRow("absence: employee 0") << RecordKind::Absence << QVariant(0) << kFirst << QVariant() << unknown;
}

void tst_RecordRules::newRecordsNeedEmployeeAndPeriod()
{
    QFETCH(RecordKind, kind);
    QFETCH(QVariant, employee);
    QFETCH(QDate, first);
    QFETCH(QVariant, days);
    QFETCH(QString, refusal);
    const Table t = tableOf(kind);
    tk::Dataset &ds = records(kind);

    QVERIFY(ds.insert());
    QVERIFY(ds.setValue(t.employee, employee));
    // An invalid QDate is bound as a null variant, so the first-day column is left empty.
    QVERIFY(ds.setValue(t.first, first.isValid() ? QVariant(first) : QVariant()));
    if (!days.isNull())
        QVERIFY(ds.setValue(QStringLiteral("Days"), days));
    const bool stored = ds.post();
    QCOMPARE(stored, refusal.isEmpty());
    if (!stored) {
        QCOMPARE(ds.lastError(), refusal);
        QCOMPARE(ds.state(), tk::Dataset::State::Insert);   // kept for correcting
        ds.cancel();
    }
    // What was stored is committed: another workstation sees it.
    QSqlQuery q(m_db->otherConnection());
    QVERIFY(q.exec(QStringLiteral("select count(*) from ") + t.name));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), stored ? 1 : 0);
    QVERIFY(!form().inUnitOfWork());
}

void tst_RecordRules::substituteNeedsEmployee()
{
    // The leave is located first; the count by VacID at the end shows that the posted substitute
    // was tied to this leave.
    const int vacId = addRecord(RecordKind::Leave, false);
    goTo(RecordKind::Leave, vacId);
    tk::Dataset &substitutes = form().BadelTB();
    QVERIFY(substitutes.refresh());
    // A null employee and an unknown one (99) are both refused, each with its own message.
    for (const QVariant &employee : {QVariant(), QVariant(99)}) {
        QVERIFY(substitutes.insert());
        QVERIFY(substitutes.setValue(QStringLiteral("EmployeeID"), employee));
        QVERIFY(!substitutes.post());
        QCOMPARE(substitutes.lastError(),
                 employee.isNull() ? kNoEmployee : QStringLiteral("لا يوجد موظف بالرقم العسكري 99"));
        substitutes.cancel();
    }
    QVERIFY(substitutes.insert());
    QVERIFY(substitutes.setValue(QStringLiteral("EmployeeID"), Sub));
    QVERIFY(substitutes.post());
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from badel where VacID=?"), {vacId}).toInt(), 1);
}

void tst_RecordRules::approvedRecordKeepsItsValues_data()
{
    QTest::addColumn<RecordKind>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("stored");

    const QVariant note = QStringLiteral("ملاحظة");
    const QVariant later = kFirst.addDays(10);
    // Once a leave is approved, its days, first day, employee and note are refused. Its return
    // note, return day and approval flag may still change, so the approval can be withdrawn.
    QTest::newRow("leave: days") << RecordKind::Leave << "Days" << QVariant(12) << false;
    QTest::newRow("leave: first day") << RecordKind::Leave << "VFrom" << later << false;
    QTest::newRow("leave: employee") << RecordKind::Leave << "EmployeeID" << QVariant(Sub) << false;
    QTest::newRow("leave: note") << RecordKind::Leave << "Note" << note << false;
    QTest::newRow("leave: return note") << RecordKind::Leave << "BackNote" << note << true;
    QTest::newRow("leave: return day") << RecordKind::Leave << "BackDate" << later << true;
    QTest::newRow("leave: withdrawn") << RecordKind::Leave << "IsApproval" << QVariant(0) << true;
    // A course keeps its first day and place once approved, but its name and return note may still
    // change.
    QTest::newRow("course: first day") << RecordKind::Course << "FromDate" << later << false;
    QTest::newRow("course: place") << RecordKind::Course << "Place" << note << false;
    QTest::newRow("course: name") << RecordKind::Course << "DName" << note << true;
    QTest::newRow("course: return note") << RecordKind::Course << "BackNote" << note << true;
    // Approved absences are edited like any other.
    QTest::newRow("absence: last day") << RecordKind::Absence << "ToDate" << later << true;
    QTest::newRow("absence: reason") << RecordKind::Absence << "Why" << note << true;
    QTest::newRow("absence: employee") << RecordKind::Absence << "EmpID" << QVariant(Sub) << true;
    QTest::newRow("absence: count") << RecordKind::Absence << "Days" << QVariant(9) << true;
    QTest::newRow("absence: return note") << RecordKind::Absence << "BackNote" << note << true;
}

void tst_RecordRules::approvedRecordKeepsItsValues()
{
    QFETCH(RecordKind, kind);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(bool, stored);
    // The record is stored already approved, and the field's value is read straight from the table
    // before the edit.
    const int key = addRecord(kind, true);
    const QVariant before = column(kind, key, field);
    goTo(kind, key);
    tk::Dataset &ds = records(kind);

    QVERIFY(ds.setValue(field, value));
    QCOMPARE(ds.post(), stored);
    if (!stored) {
        QCOMPARE(ds.lastError(), rules::approvedNoEditText(kind));
        // A refused post keeps the dataset editing and the table unchanged, so the user can
        // correct or cancel.
        QVERIFY(ds.isEditing());
        QCOMPARE(column(kind, key, field), before);
        ds.cancel();
    } else {
        QCOMPARE(column(kind, key, field).toString(), ds.value(field).toString());
    }
}

// Another workstation approves while this one edits: the edit, stored
// afterwards, is refused and the approved record stays as it was approved.
void tst_RecordRules::staleEditLosesToApprovalElsewhere_data()
{
    QTest::addColumn<RecordKind>("kind");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("leave") << RecordKind::Leave << "Days" << QVariant(12);
    QTest::newRow("course") << RecordKind::Course << "Days" << QVariant(12);
}

// The dataset read the row while it was unapproved; the approval is then committed over another
// connection.
void tst_RecordRules::staleEditLosesToApprovalElsewhere()
{
    QFETCH(RecordKind, kind);
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    const Table t = tableOf(kind);
    const int key = addRecord(kind, false);
    const QVariant before = column(kind, key, field);
    goTo(kind, key);
    tk::Dataset &ds = records(kind);
    QVERIFY(ds.setValue(field, value));

    QSqlQuery other(m_db->otherConnection());
    other.prepare(QStringLiteral("update %1 set IsApproval=1 where %2=?").arg(t.name, t.key));
    other.addBindValue(key);
    QVERIFY(other.exec());

    // The post is refused anyway, so approval is checked against the table at store time, not
    // against the copy the dataset read.
    QVERIFY(!ds.post());
    QCOMPARE(ds.lastError(), rules::approvedNoEditText(kind));
    QCOMPARE(column(kind, key, field), before);
    QCOMPARE(column(kind, key, QStringLiteral("IsApproval")).toInt(), 1);
    ds.cancel();
}

void tst_RecordRules::absenceLastDayNotBeforeFirst_data()
{
    QTest::addColumn<bool>("stored");       // a stored absence edited, or a new one
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");        // invalid: still absent
    QTest::addColumn<bool>("refused");

    for (bool stored : {false, true}) {
        const char *how = stored ? "edited" : "new";
        // Covers both directions: the last day moved before the first, and the first day moved
        // after the last (5 against 2 days on).
        QTest::addRow("%s: last before first", how) << stored << kFirst << kFirst.addDays(-3) << true;
        QTest::addRow("%s: first after last", how) << stored << kFirst.addDays(5) << kFirst.addDays(2) << true;
        QTest::addRow("%s: one day", how) << stored << kFirst << kFirst << false;
        // An invalid last day is bound as null, meaning still absent, and is stored.
        QTest::addRow("%s: still absent", how) << stored << kFirst << QDate() << false;
    }
}

// An absence whose last day comes before its first is never stored, and
// would never count anybody absent.
void tst_RecordRules::absenceLastDayNotBeforeFirst()
{
    QFETCH(bool, stored);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(bool, refused);
    tk::Dataset &ds = records(RecordKind::Absence);
    // The edited case starts from an approved absence of 3 days, which can still be edited; for a
    // new absence the key is unused.
    const int key = stored ? addRecord(RecordKind::Absence, true, 3) : 0;
    if (stored)
        goTo(RecordKind::Absence, key);
    else
        QVERIFY(ds.insert());
    QVERIFY(ds.setValue(QStringLiteral("EmpID"), Emp));
    QVERIFY(ds.setValue(QStringLiteral("FromDate"), first));
    QVERIFY(ds.setValue(QStringLiteral("ToDate"), last.isValid() ? QVariant(last) : QVariant()));
    QCOMPARE(ds.post(), !refused);
    if (refused) {
        QCOMPARE(ds.lastError(), QStringLiteral("لا يمكن أن يكون آخر يوم في التغيب قبل أول يوم فيه"));
        ds.cancel();
        // After the refusal no reversed absence exists in the table, so an edited row keeps its
        // earlier dates.
        QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from notin where ToDate<FromDate")).toInt(), 0);
    }
    QVERIFY(!form().inUnitOfWork());
}

void tst_RecordRules::returnNotBeforeFirstDay_data()
{
    QTest::addColumn<RecordKind>("kind");
    QTest::addColumn<QString>("field");     // what the edit of the stored record changes
    QTest::addColumn<QDate>("value");
    QTest::addColumn<bool>("refused");

    // The stored return day is kFirst + 5.
    const QDate back = kFirst.addDays(5);   // the stored return day
    for (RecordKind kind : {RecordKind::Leave, RecordKind::Course, RecordKind::Absence}) {
        const char *name = kind == RecordKind::Leave ? "leave" : kind == RecordKind::Course ? "course" : "absence";
        const QString first = tableOf(kind).first;
        QTest::addRow("%s: return before the first day", name) << kind << "BackDate" << kFirst.addDays(-1) << true;
        QTest::addRow("%s: return on the first day", name) << kind << "BackDate" << kFirst << false;
        QTest::addRow("%s: first day after the return", name) << kind << first << back.addDays(1) << true;
        QTest::addRow("%s: first day on the return", name) << kind << first << back << false;
    }
}

// A return to work dated before the record began is refused however the
// record is stored.
void tst_RecordRules::returnNotBeforeFirstDay()
{
    QFETCH(RecordKind, kind);
    QFETCH(QString, field);
    QFETCH(QDate, value);
    QFETCH(bool, refused);
    const Table t = tableOf(kind);
    const int key = addRecord(kind, false, 1);
    // The stored return is kFirst + 5 and the last day kFirst + 20. Moving the first day to kFirst
    // + 6 therefore stays before the last day, and only the return check can refuse it.
    QVERIFY(m_db->exec(QStringLiteral("update %1 set BackDate=?, %2=? where %3=?").arg(t.name, t.last, t.key),
                       {kFirst.addDays(5), kFirst.addDays(20), key}));
    goTo(kind, key);
    tk::Dataset &ds = records(kind);

    QVERIFY(ds.setValue(field, value));
    QCOMPARE(ds.post(), !refused);
    if (refused) {
        QCOMPARE(ds.lastError(), returnBeforeFirstDay(kind));
        ds.cancel();
    }
    // A refused edit leaves the stored value, kFirst for the first day or kFirst + 5 for the
    // return; an accepted edit stores the new value.
    QCOMPARE(column(kind, key, field).toDate(), refused ? (field == t.first ? kFirst : kFirst.addDays(5)) : value);

    // A new record too.
    QVERIFY(ds.insert());
    QVERIFY(ds.setValue(t.employee, Emp));
    QVERIFY(ds.setValue(t.first, kFirst));
    QVERIFY(ds.setValue(QStringLiteral("Days"), 3));
    // A new record with its return two days before its first day gets the same refusal.
    QVERIFY(ds.setValue(QStringLiteral("BackDate"), kFirst.addDays(-2)));
    QVERIFY(!ds.post());
    QCOMPARE(ds.lastError(), returnBeforeFirstDay(kind));
    ds.cancel();
    QVERIFY(!form().inUnitOfWork());
}

// The store reads the approval under the employee's lock: an approval that
// another workstation holds uncommitted is waited for, then seen.
void tst_RecordRules::storeWaitsForApprovalUnderWay()
{
    const int vacId = addRecord(RecordKind::Leave, false);
    goTo(RecordKind::Leave, vacId);
    tk::Dataset &leave = records(RecordKind::Leave);
    QVERIFY(leave.setValue(QStringLiteral("Days"), 12));

    // The approval toggle's unit of work on the other workstation.
    OtherWorkstation approver(form().connectionName(), postgres(), Emp,
                              QStringLiteral("update vacation set IsApproval=1 where VacID=?"), {vacId});
    // The post starts while the other workstation's approval is under way.
    const bool stored = leave.post();
    // Finishing the other workstation after the post; wrote() then confirms that its approval went
    // in.
    approver.finish();
    QVERIFY(approver.wrote());

    // The post saw the approval and was refused, so Days stays at the stored 3.
    QVERIFY(!stored);
    QCOMPARE(leave.lastError(), rules::approvedNoEditText(RecordKind::Leave));
    QCOMPARE(column(RecordKind::Leave, vacId, QStringLiteral("Days")).toInt(), 3);
    QCOMPARE(column(RecordKind::Leave, vacId, QStringLiteral("IsApproval")).toInt(), 1);
    leave.cancel();
}

// ---- approving --------------------------------------------------------------------

void tst_RecordRules::approvalNeedsAPeriod_data()
{
    QTest::addColumn<RecordKind>("kind");
    QTest::addColumn<QString>("change");    // run on the stored record
    QTest::addColumn<QString>("refusal");

    const QString noLeavePeriod = QStringLiteral("لا يمكن اعتماد الإجازة قبل إدخال تاريخ بدايتها ومدتها");
    // An empty refusal means approval is allowed.
    QTest::newRow("leave: sound") << RecordKind::Leave << QString() << QString();
    // Each change is an update without a where clause, which touches only the one record addRecord
    // stored.
    QTest::newRow("leave: 0 days") << RecordKind::Leave << "update vacation set Days=0" << kDays;
    QTest::newRow("leave: -5 days") << RecordKind::Leave << "update vacation set Days=-5" << kDays;
    QTest::newRow("leave: no days") << RecordKind::Leave << "update vacation set Days=null" << kDays;
    QTest::newRow("leave: no first day") << RecordKind::Leave << "update vacation set VFrom=null"
                                         << QStringLiteral("يجب إدخال تاريخ بداية الإجازة");
    // A missing last day gets its own message, asking for both the start and the duration.
    QTest::newRow("leave: no last day") << RecordKind::Leave << "update vacation set VTo=null" << noLeavePeriod;
    QTest::newRow("course: 0 days") << RecordKind::Course << "update dora set Days=0" << kDays;
    QTest::newRow("course: no last day") << RecordKind::Course << "update dora set ToDate=null"
                                         << QStringLiteral("لا يمكن اعتماد الدورة قبل إدخال تاريخ بدايتها ومدتها");
    // An absence may be approved even without a first day.
    QTest::newRow("absence: anything") << RecordKind::Absence << "update notin set FromDate=null" << QString();
}

void tst_RecordRules::approvalNeedsAPeriod()
{
    QFETCH(RecordKind, kind);
    QFETCH(QString, change);
    QFETCH(QString, refusal);
    const int key = addRecord(kind, false);
    if (!change.isEmpty())
        QVERIFY(m_db->exec(change));
    // approvalProblem returns the refusal text, empty when approval may go ahead.
    QCOMPARE(rules::approvalProblem(form(), kind, key), refusal);
}

// ---- deleting a leave -------------------------------------------------------------

void tst_RecordRules::deleteLeaveTakesItsSubstitutes()
{
    const int first = addRecord(RecordKind::Leave, true);
    const int second = addRecord(RecordKind::Leave, false);
    // The first leave, which is approved, gets three substitutes; the second gets one.
    for (int vacId : {first, first, first, second})
        QVERIFY(m_db->exec(QStringLiteral("insert into badel (VacID, EmployeeID) values (?, ?)"), {vacId, Sub}));
    goTo(RecordKind::Leave, first);
    QVERIFY(form().BadelTB().refresh());
    // BadelTB shows only the located leave's three substitutes.
    QCOMPARE(form().BadelTB().recordCount(), 3);

    QString why;
    // deleteLeave acts on VacTB's current row, the first leave, even though it is approved.
    QVERIFY(rules::deleteLeave(form(), form().VacTB(), &why));
    QVERIFY(!form().VacTB().locate(QStringLiteral("VacID"), first));
    QVERIFY(form().VacTB().locate(QStringLiteral("VacID"), second));
    QCOMPARE(form().BadelTB().recordCount(), 1);
    // Committed: another workstation sees both deletions.
    QSqlQuery q(m_db->otherConnection());
    // Only the second leave and its single substitute remain.
    QVERIFY(q.exec(QStringLiteral("select (select count(*) from badel), (select count(*) from vacation)")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    QCOMPARE(q.value(1).toInt(), 1);

    // Nothing shown, nothing deleted.
    QVERIFY(form().VacTB().setWhere(QStringLiteral("VacID=?"), {0}));
    QVERIFY(!rules::deleteLeave(form(), form().VacTB(), &why));
    // Without a current row the refusal is the no-record text, and the remaining leave is
    // untouched.
    QCOMPARE(why, rules::noRecordText(RecordKind::Leave));
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from vacation")).toInt(), 1);
}

void tst_RecordRules::deleteLeaveAllOrNothing_data()
{
    QTest::addColumn<QString>("table");   // the one that refuses to lose a row
    QTest::newRow("substitutes refuse") << "badel";
    QTest::newRow("leave refuses") << "vacation";
}

void tst_RecordRules::deleteLeaveAllOrNothing()
{
    QFETCH(QString, table);
    const int vacId = addRecord(RecordKind::Leave, false);
    // Two substitutes, so a refusal on badel can come after part of the deletion is done.
    for (int i = 0; i < 2; ++i)
        QVERIFY(m_db->exec(QStringLiteral("insert into badel (VacID, EmployeeID) values (?, ?)"), {vacId, Sub}));
    // Statements with "$$" must not go through a prepared statement.
    QSqlQuery ddl(form().database());
    if (postgres()) {
        // PostgreSQL needs a trigger function that raises; SQLite's trigger uses raise(abort)
        // inline. Either way, deleting any row of the chosen table fails.
        QVERIFY(ddl.exec(QStringLiteral("create function refuse_delete() returns trigger language plpgsql as "
                                        "$$ begin raise exception 'kept'; end $$")));
        QVERIFY(ddl.exec(QStringLiteral("create trigger keep before delete on %1 for each row "
                                        "execute function refuse_delete()").arg(table)));
    } else {
        QVERIFY(ddl.exec(QStringLiteral("create trigger keep before delete on %1 "
                                        "begin select raise(abort, 'kept'); end").arg(table)));
    }
    goTo(RecordKind::Leave, vacId);

    QString why;
    // Whichever table refuses, both counts stay as they were and the leave can still be located,
    // so nothing partial is kept.
    QVERIFY(!rules::deleteLeave(form(), form().VacTB(), &why));
    QCOMPARE(why, QStringLiteral("تعذر حذف الإجازة وبدلائها، لم يحذف شيء"));
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from vacation")).toInt(), 1);
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from badel")).toInt(), 2);
    QVERIFY(form().VacTB().locate(QStringLiteral("VacID"), vacId));
    // The connection is usable afterwards: no unit of work was left open.
    QVERIFY(ddl.exec(QStringLiteral("drop trigger keep") + (postgres() ? QStringLiteral(" on ") + table : QString())));
    // With the trigger gone, the same deletion now succeeds and removes both substitutes.
    QVERIFY(rules::deleteLeave(form(), form().VacTB(), &why));
    QCOMPARE(m_db->scalar(QStringLiteral("select count(*) from badel")).toInt(), 0);
}

QTEST_MAIN(tst_RecordRules)
#include "tst_recordrules.moc"
