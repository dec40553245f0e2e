/*
 * Tests the presence recomputation, which gives each employee an EmpCase and fills the IdIn, IdV,
 * IdNotIn and IdDora tables from the vacation, dora and notin rows. In these tests 1 means present
 * (IdIn), 2 on leave (IdV), 3 absent (IdNotIn) and 4 on a course (IdDora). Before each test, init
 * pins today to kToday and opens a fresh fixture; cleanup closes the fixture and then unpins
 * today. The helpers insert rows with chosen dates, one of UpdatePresence or presence::recompute
 * runs, and the tests then read back EmpCase and the members of each table. EmpCase holds the one
 * state that wins, while the tables keep every state that applies, so an employee can sit in two
 * of them.
 */
#include "DataModuleFixture.h"
#include "toolkit/Dataset.h"

#include "data/Presence.h"

#include <QSet>
#include <QThread>
#include <atomic>

// Today is pinned to Wednesday 2024-01-10 unless a test moves it.
static const QDate kToday(2024, 1, 10);
// Offsets always count from kToday, even after a test moves today: day(-1) is 2024-01-09 and
// day(3) is 2024-01-13.
static QDate day(int d) { return kToday.addDays(d); }

class tst_Presence : public QObject {
    Q_OBJECT

private slots:
    // Every test runs once for each global data row, and testdb::engine() names the row that is
    // current.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void statesOfToday();
    void recomputationReplacesTheLastOne();
    void workstationsRecomputingAtOnceAllSucceed();

private:
    void addEmployee(int id, const QVariant &empCase, bool retired = false);
    void addLeave(int emp, const QDate &from, const QDate &to, bool approved, bool isBack = false,
                  const QDate &backApproved = {});
    void addCourse(int emp, const QDate &from, const QDate &to, bool approved);
    void addAbsence(int emp, const QDate &from, const QDate &to, bool approved);
    QVariant empCase(int id);
    QSet<int> members(const QString &table);

    std::unique_ptr<DataModuleFixture> m_db;
};

void tst_Presence::init()
{
    // Today is pinned before the fixture opens, so everything the fixture sets up sees the same
    // date the tests expect.
    tk::setToday(kToday);
    m_db = std::make_unique<DataModuleFixture>();
    QVERIFY(m_db->open());
}

void tst_Presence::cleanup()
{
    m_db.reset();
    // An invalid date removes the pin, after the fixture is gone.
    tk::setToday(QDate());
}

void tst_Presence::addEmployee(int id, const QVariant &empCase, bool retired)
{
    // The name is built from the id, and Retire is stored as 0 or 1. A null empCase stores no
    // earlier state.
    QVERIFY(m_db->exec("insert into employee (ID, EName, Retire, EmpCase) values (?, ?, ?, ?)",
                       {id, QStringLiteral("موظف %1").arg(id), retired ? 1 : 0, empCase}));
}

void tst_Presence::addLeave(int emp, const QDate &from, const QDate &to, bool approved,
                            bool isBack, const QDate &backApproved)
{
    // Days counts both ends: day(-9) to day(-1) gives 9, and a one-day leave gives 1.
    // BackApprovDate stays NULL unless a valid date is passed, which is how a return can be
    // flagged without being approved.
    QVERIFY(m_db->exec("insert into vacation (EmployeeID, VFrom, VTo, Days, IsApproval, IsBack,"
                       " BackApprovDate) values (?, ?, ?, ?, ?, ?, ?)",
                       {emp, from, to, int(from.daysTo(to)) + 1, approved ? 1 : 0, isBack ? 1 : 0,
                        backApproved.isValid() ? QVariant(backApproved) : QVariant()}));
}

void tst_Presence::addCourse(int emp, const QDate &from, const QDate &to, bool approved)
{
    QVERIFY(m_db->exec("insert into dora (EmpID, FromDate, ToDate, IsApproval) values (?, ?, ?, ?)",
                       {emp, from, to, approved ? 1 : 0}));
}

void tst_Presence::addAbsence(int emp, const QDate &from, const QDate &to, bool approved)
{
    // An invalid `to` stores a NULL ToDate, which is an absence that is still open.
    QVERIFY(m_db->exec("insert into notin (EmpID, FromDate, ToDate, IsApproval) values (?, ?, ?, ?)",
                       {emp, from, to.isValid() ? QVariant(to) : QVariant(), approved ? 1 : 0}));
}

QVariant tst_Presence::empCase(int id)
{
    // Reads the stored column, so the test checks what the recomputation wrote and not a cached
    // value.
    return m_db->scalar("select EmpCase from employee where ID=?", {id});
}

QSet<int> tst_Presence::members(const QString &table)
{
    QSet<int> ids;
    QSqlQuery q(m_db->form().database());
    // A failing query gives an empty set, the same result as a table that holds no rows.
    if (q.exec("select EmpID from " + table))
        while (q.next())
            ids.insert(q.value(0).toInt());
    return ids;
}

void tst_Presence::statesOfToday()
{
    // `before` is the EmpCase stored before the run. A null value means no earlier state.
    // `expected` is the value after the run.
    struct Case {
        int id;
        QVariant before;
        bool retired;
        int expected;
    };
    // Each id tests one rule, and the comment on each row names the records that the code below
    // adds for it.
    const QVector<Case> cases = {
        {101, 2, false, 1},  // no record: present (a stale state is replaced)
        {102, 1, false, 2},  // approved leave running today
        {103, 1, false, 3},  // approved leave over yesterday, no return
        {104, 3, false, 1},  // ... with its return flagged and approved
        {105, 1, false, 3},  // ... return flagged but not approved
        {106, 1, false, 3},  // approved leave over months ago, never returned
        {107, 1, false, 4},  // approved course today
        {108, 1, false, 4},  // leave and course today: the course wins
        {109, 1, false, 3},  // leave today and an open absence: absent wins
        {110, 1, false, 3},  // open approved absence that starts next week
        {111, 3, false, 1},  // approved absence over yesterday
        {112, 1, false, 3},  // approved absence that ends today
        {113, 1, false, 1},  // unapproved leave, course and absence
        {114, 3, true, 3},   // retired, on approved leave: keeps his state
        {115, 2, true, 2},   // retired, no record: keeps his state
        {116, 1, false, 2},  // one-day leave today
        {117, 1, false, 4},  // open absence and a course today: the course wins
    };
    for (const Case &c : cases)
        addEmployee(c.id, c.before, c.retired);

    // Leave from day(-2) to day(2) covers today, so 102 is on leave. 103's leave ended yesterday
    // with no return, so 103 counts as absent.
    addLeave(102, day(-2), day(2), true);
    addLeave(103, day(-9), day(-1), true);
    // 104's return is flagged and approved today, so 104 is present. 105 below has the flag but no
    // approval date, so 105 stays absent.
    addLeave(104, day(-9), day(-1), true, true, day(0));
    addLeave(105, day(-9), day(-1), true, true);
    // A fixed date months before kToday: an old leave that was never returned still makes the
    // employee absent.
    addLeave(106, QDate(2023, 5, 1), QDate(2023, 5, 10), true);
    addCourse(107, day(0), day(0), true);
    addLeave(108, day(-1), day(3), true);
    addCourse(108, day(0), day(4), true);
    addLeave(109, day(-1), day(3), true);
    // An open absence that started three days ago, beside a running leave. 109 ends up in both IdV
    // and IdNotIn, with EmpCase 3.
    addAbsence(109, day(-3), QDate(), true);
    addAbsence(110, day(7), QDate(), true);
    addAbsence(111, day(-9), day(-1), true);
    addAbsence(112, day(-5), day(0), true);
    // Every record of 113 is unapproved, so none of them counts and 113 is present.
    addLeave(113, day(-1), day(1), false);
    addLeave(113, day(-9), day(-1), false);
    addCourse(113, day(0), day(1), false);
    addAbsence(113, day(-1), QDate(), false);
    addLeave(114, day(-1), day(1), true);
    addLeave(116, day(0), day(0), true);
    addAbsence(117, day(-2), QDate(), true);
    addCourse(117, day(-1), day(1), true);

    // One call recomputes every employee.
    QVERIFY(m_db->form().UpdatePresence());

    for (const Case &c : cases)
        QVERIFY2(empCase(c.id).toInt() == c.expected,
                 qPrintable(QStringLiteral("employee %1: %2").arg(c.id).arg(empCase(c.id).toInt())));

    // 108, 109 and 117 each appear in two tables. The retired 114 and 115 appear in none, because
    // they keep their state.
    QCOMPARE(members("IdIn"), (QSet<int>{101, 104, 111, 113}));
    QCOMPARE(members("IdV"), (QSet<int>{102, 108, 109, 116}));
    QCOMPARE(members("IdNotIn"), (QSet<int>{103, 105, 106, 109, 110, 112, 117}));
    QCOMPARE(members("IdDora"), (QSet<int>{107, 108, 117}));
}

void tst_Presence::recomputationReplacesTheLastOne()
{
    // No earlier state, so the first run alone sets EmpCase.
    addEmployee(201, QVariant());
    addEmployee(202, QVariant());
    addLeave(201, day(0), day(2), true);
    addCourse(202, day(0), day(1), true);
    QVERIFY(m_db->form().UpdatePresence());
    QCOMPARE(empCase(201).toInt(), 2);
    QCOMPARE(empCase(202).toInt(), 4);

    // Three days on: the leave is over without a return, the course is over.
    tk::setToday(day(3));
    // At day(3) the leave that ended at day(2) has no return, so 201 is absent. The course that
    // ended at day(1) is over, so 202 is present.
    QVERIFY(m_db->form().UpdatePresence());
    QCOMPARE(empCase(201).toInt(), 3);
    QCOMPARE(empCase(202).toInt(), 1);
    // Each table holds only the new results; the rows from the first run are gone.
    QCOMPARE(members("IdV"), QSet<int>());
    QCOMPARE(members("IdDora"), QSet<int>());
    QCOMPARE(members("IdNotIn"), QSet<int>{201});
    QCOMPARE(members("IdIn"), QSet<int>{202});

    // The recomputation is committed: another connection sees it.
    QSqlQuery q(m_db->otherConnection());
    // otherConnection reads outside the fixture's own connection, so these values must already be
    // committed.
    QVERIFY(q.exec("select EmpCase from employee order by ID"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 3);
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 1);
}

// Several workstations recompute at the same moment, each on its own
// connection: every run succeeds and the states come out right.
void tst_Presence::workstationsRecomputingAtOnceAllSucceed()
{
    // generate_series and several connections to one shared catalog are used only on the postgres
    // row.
    if (testdb::engine() != QLatin1String("postgres"))
        QSKIP("several workstations share a catalog on the server only");
    constexpr int kEmployees = 400, kWorkstations = 6, kRuns = 8;
    // Employees 1 to 400, all with Retire 0 and no earlier state.
    QVERIFY(m_db->exec("insert into employee (ID, EName, Retire) select n, 'e', 0 from generate_series(1, ?) n",
                       {kEmployees}));
    // Ids 1, 4, 7 and so on get a leave from day(-1) to day(1).
    QVERIFY(m_db->exec("insert into vacation (EmployeeID, VFrom, VTo, IsApproval) select n, ?, ?, 1"
                       " from generate_series(1, ?, 3) n", {day(-1), day(1), kEmployees}));
    // Ids 2, 7, 12 and so on get an open approved absence that started two days ago.
    QVERIFY(m_db->exec("insert into notin (EmpID, FromDate, IsApproval) select n, ?, 1"
                       " from generate_series(2, ?, 5) n", {day(-2), kEmployees}));
    // Ids 3, 10, 17 and so on get an approved course from today to day(4).
    QVERIFY(m_db->exec("insert into dora (EmpID, FromDate, ToDate, IsApproval) select n, ?, ?, 1"
                       " from generate_series(3, ?, 7) n", {day(0), day(4), kEmployees}));

    const QString source = m_db->form().connectionName();
    // `ready` counts the workstations whose connection is open. `failed` counts runs of recompute
    // that returned false.
    std::atomic<int> ready{0}, failed{0};
    QList<QThread *> workstations;
    for (int w = 0; w < kWorkstations; ++w) {
        // Captures by reference except `w`, which is copied so that each thread keeps its own
        // number.
        workstations << QThread::create([&, w] {
            const QString name = QStringLiteral("workstation%1").arg(w);
            {
                // Each thread clones the source connection under its own name, because a Qt
                // connection is used only on the thread that made it.
                QSqlDatabase db = QSqlDatabase::cloneDatabase(source, name);
                // An open that fails counts as all of that workstation's runs failing, which the
                // final comparison reports.
                if (!db.open()) {
                    failed += kRuns;
                    return;
                }
                // A barrier: each thread adds itself, then yields until all six have opened, so
                // the recomputations overlap.
                for (++ready; ready < kWorkstations;)
                    QThread::yieldCurrentThread();
                // Today is passed in explicitly, and every run must succeed while the others run
                // on the same rows.
                for (int run = 0; run < kRuns; ++run)
                    if (!presence::recompute(db, kToday))
                        ++failed;
            }
            // `db` goes out of scope in the block above, so no handle still uses the connection
            // when it is removed.
            QSqlDatabase::removeDatabase(name);
        });
        workstations.last()->start();
    }
    for (QThread *t : std::as_const(workstations)) {
        // Waits up to two minutes for each thread, then deletes it.
        QVERIFY(t->wait(120000));
        delete t;
    }
    QCOMPARE(failed.load(), 0);

    // Course over absent over leave; everybody else present.
    QSqlQuery q(m_db->form().database());
    QVERIFY(q.exec("select ID, EmpCase from employee order by ID"));
    int rows = 0;
    while (q.next()) {
        const int id = q.value(0).toInt();
        // The course is checked first, then the absence, then the leave. Id 17 has both a course
        // and an absence, so it expects 4. Id 7 has both an absence and a leave, so it expects 3.
        // Id 5 has none of them, so it expects 1.
        const int expected = (id - 3) % 7 == 0 ? 4 : (id - 2) % 5 == 0 ? 3 : (id - 1) % 3 == 0 ? 2 : 1;
        QVERIFY2(q.value(1).toInt() == expected, qPrintable(QStringLiteral("employee %1").arg(id)));
        ++rows;
    }
    QCOMPARE(rows, kEmployees);
    // The union of the tables has 400 ids, so every employee landed in at least one table.
    QCOMPARE((members("IdIn") + members("IdV") + members("IdNotIn") + members("IdDora")).size(), kEmployees);
}

QTEST_MAIN(tst_Presence)
#include "tst_presence.moc"
