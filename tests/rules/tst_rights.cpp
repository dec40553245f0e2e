// Who may write what, checked where the data module writes: whatever window,
// dialog or navigator asks, the signed-in user's rights at that moment decide.
#include "../data/DataModuleFixture.h"
#include "data/Schema.h"
#include "rules/RecordRules.h"
#include "rules/WriteRules.h"
#include "toolkit/Failures.h"

#include <QtTest>
#include <memory>

namespace {

// Selects who signIn puts in the session; Nobody only signs out.
enum class Who { Administrator, OrdinaryUser, Nobody };

// Every rights refusal in these tests must carry this one text.
const QString kRefused = tk::failure::text(tk::failure::Kind::NotPermitted);

} // namespace

// Registering Who lets QTest columns and QFETCH carry it.
Q_DECLARE_METATYPE(Who)

class tst_Rights : public QObject {
    Q_OBJECT
private slots:
    // Every rights case runs once per engine row.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup();

    void writes_data();
    void writes();
    void refusedLeaveDeleteKeepsItsSubstitutes();
    void administrationServicesAskTheSession();

private:
    void signIn(Who who);
    // Runs one write of the table; whether it was stored.
    bool write(const QString &what);
    int count(const QString &sql, const QVariantList &values = {})
    {
        return m_fx->scalar(sql, values).toInt();
    }

    std::unique_ptr<DataModuleFixture> m_fx;
    // Non-owning pointer into the fixture; cleanup clears it before the fixture is destroyed.
    DataModule *m_form = nullptr;
    // The account ids are read back after the insert because the database assigns UID.
    int m_bossUid = 0;
    int m_clerkUid = 0;               // the ordinary user's own account
};

void tst_Rights::init()
{
    m_fx = std::make_unique<DataModuleFixture>();
    QVERIFY(m_fx->open());
    m_form = &m_fx->form();
    // The write rules are installed before the datasets are reopened below.
    rules::installWriteRules(*m_form);
    const bool pg = m_form->isPostgres();
    // PostgreSQL needs "overriding system value" to accept an explicit value for an identity
    // column such as VacID; other engines get an empty string.
    const QString overriding = pg ? QStringLiteral(" overriding system value") : QString();
    // Employees 1 and 2 own the two accounts; employee 3 is free to be added as a substitute.
    QVERIFY(m_fx->exec(QStringLiteral("insert into employee (ID, EName) values (1, 'a'), (2, 'b'), (3, 'c')")));
    QVERIFY(m_fx->exec(QStringLiteral("insert into users (EID, UName, IsAdm, Pass) values "
                                      "(1, 'boss', 1, 'x'), (2, 'clerk', 0, 'y')")));
    m_bossUid = count(QStringLiteral("select UID from users where UName='boss'"));
    m_clerkUid = count(QStringLiteral("select UID from users where UName='clerk'"));
    // Leave 10 belongs to the clerk's employee and is unapproved and three days long; most leave
    // cases and the substitute row point at it.
    QVERIFY(m_fx->exec(QStringLiteral("insert into vacation (VacID, EmployeeID, VFrom, VTo, Days, IsApproval)%1 "
                                      "values (10, 2, ?, ?, 3, 0)")
                           .arg(overriding),
                       {QDate(2026, 3, 1), QDate(2026, 3, 3)}));
    // This substitute row ties employee 1 to leave 10, and refusedLeaveDeleteKeepsItsSubstitutes
    // counts it.
    QVERIFY(m_fx->exec(QStringLiteral("insert into badel (EmployeeID, VacID) values (1, 10)")));
    QVERIFY(m_fx->exec(QStringLiteral("insert into section (SectionName) values ('s')")));
    // Reopening makes each dataset see the rows that were just inserted with plain SQL.
    for (tk::Dataset *ds : {&m_form->EmpTB(), &m_form->UserTB(), &m_form->VacTB(), &m_form->BadelTB(),
                            &m_form->BranchTB(), &m_form->NotInTb(), &m_form->DoraTB()}) {
        ds->close();
        QVERIFY(ds->open());
    }
}

void tst_Rights::cleanup()
{
    m_form = nullptr;
    m_fx.reset();
}

void tst_Rights::signIn(Who who)
{
    Session &session = m_form->session();
    // Signing out first means Nobody leaves an empty session and the other choices replace whoever
    // was signed in before.
    session.signOut();
    if (who == Who::Administrator)
        session.signIn({m_bossUid, QStringLiteral("boss"), QStringLiteral("a"), true, false});
    if (who == Who::OrdinaryUser)
        session.signIn({m_clerkUid, QStringLiteral("clerk"), QStringLiteral("b"), false, false});
}

bool tst_Rights::write(const QString &what)
{
    DataModule &f = *m_form;
    tk::Dataset &users = f.UserTB();
    tk::Dataset &leave = f.VacTB();
    // store sets one field and posts; && stops at the first failure, so a refused post makes the
    // whole case return false.
    auto store = [](tk::Dataset &ds, const QString &field, const QVariant &value) {
        return ds.setValue(field, value) && ds.post();
    };
    if (what == QLatin1String("add account")) {
        // The new account is for employee 2 and is created as an administrator.
        return users.append() && users.setValue(QStringLiteral("EID"), 2) && users.setValue(QStringLiteral("UName"), "new")
               && users.setValue(QStringLiteral("Pass"), "z") && store(users, QStringLiteral("IsAdm"), 1);
    }
    if (what == QLatin1String("make own account administrator"))
        return users.locate(QStringLiteral("UID"), m_clerkUid) && store(users, QStringLiteral("IsAdm"), 1);
    if (what == QLatin1String("change own password"))
        return users.locate(QStringLiteral("UID"), m_clerkUid) && store(users, QStringLiteral("Pass"), "new");
    if (what == QLatin1String("change another's password"))
        return users.locate(QStringLiteral("UID"), m_bossUid) && store(users, QStringLiteral("Pass"), "new");
    if (what == QLatin1String("delete account"))
        return users.locate(QStringLiteral("UID"), m_bossUid) && users.remove();
    if (what == QLatin1String("delete leave"))
        return leave.locate(QStringLiteral("VacID"), 10) && leave.remove();
    if (what == QLatin1String("record leave"))
        return leave.append() && leave.setValue(QStringLiteral("EmployeeID"), 2)
               && leave.setValue(QStringLiteral("VFrom"), QDate(2026, 4, 1)) && store(leave, QStringLiteral("Days"), 2);
    if (what == QLatin1String("record approved leave"))
        return leave.append() && leave.setValue(QStringLiteral("EmployeeID"), 2)
               && leave.setValue(QStringLiteral("VFrom"), QDate(2026, 4, 1)) && leave.setValue(QStringLiteral("Days"), 2)
               && store(leave, QStringLiteral("IsApproval"), 1);
    if (what == QLatin1String("edit leave"))
        return leave.locate(QStringLiteral("VacID"), 10) && store(leave, QStringLiteral("Days"), 9);
    if (what == QLatin1String("approve leave"))
        return leave.locate(QStringLiteral("VacID"), 10) && store(leave, QStringLiteral("IsApproval"), 1);
    if (what == QLatin1String("return from leave"))
        return leave.locate(QStringLiteral("VacID"), 10) && leave.setValue(QStringLiteral("IsBack"), 1)
               && store(leave, QStringLiteral("BackNote"), "back");
    if (what == QLatin1String("add employee"))
        return f.EmpTB().append() && store(f.EmpTB(), QStringLiteral("ID"), 5);
    if (what == QLatin1String("add branch"))
        return f.BranchTB().append()
               && f.BranchTB().setValue(QStringLiteral("BSectionID"),
                                        m_fx->scalar(QStringLiteral("select max(SectionID) from section")))
               && store(f.BranchTB(), QStringLiteral("BranchName"), "br");
    if (what == QLatin1String("record absence"))
        return f.NotInTb().append() && store(f.NotInTb(), QStringLiteral("EmpID"), 2);
    if (what == QLatin1String("add substitute"))
        return f.BadelTB().append() && store(f.BadelTB(), QStringLiteral("EmployeeID"), 3);
    if (what == QLatin1String("add leave type"))
        return f.VacTypeTB().append() && store(f.VacTypeTB(), QStringLiteral("VacName"), "نوع");
    if (what == QLatin1String("add evaluation"))
        return (f.EValTB().isOpen() || f.EValTB().open()) && f.EValTB().append()
               && store(f.EValTB(), QStringLiteral("EmpID"), 2);
    // No right covers idin, so even the administrator's write is refused.
    if (what == QLatin1String("write a table no right names")) {
        // The presence work tables are the recomputation's own.
        tk::Dataset present;
        present.setConnectionName(f.connectionName());
        present.setTableName(QStringLiteral("idin"));
        return present.open() && present.append() && store(present, QStringLiteral("EmpID"), 1);
    }
    // qFatal aborts the run, so a case name with no branch here cannot pass silently.
    qFatal("unknown write %s", qPrintable(what));
    return false;
}

void tst_Rights::writes_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<Who>("who");
    QTest::addColumn<bool>("stored");

    // Each case gives the expected outcome for an administrator, an ordinary user and nobody, in
    // that order.
    const struct {
        const char *what;
        bool administrator, ordinaryUser, nobody;
    } cases[] = {
        {"add account", true, false, false},
        {"make own account administrator", true, false, false},
        {"change own password", true, true, false},
        {"change another's password", true, false, false},
        {"delete account", true, false, false},
        {"delete leave", true, false, false},
        {"record leave", true, true, false},
        {"record approved leave", true, false, false},
        {"edit leave", true, false, false},
        {"approve leave", true, false, false},
        {"return from leave", true, true, false},
        {"add employee", true, false, false},
        {"add branch", true, false, false},
        {"record absence", true, true, false},
        {"add substitute", true, true, false},
        {"add leave type", true, true, false},
        {"add evaluation", true, false, false},
        {"write a table no right names", false, false, false},
    };
    // Each case becomes three rows, one per Who, so 18 cases give 54 rows per engine.
    for (const auto &c : cases) {
        QTest::addRow("%s, administrator", c.what) << c.what << Who::Administrator << c.administrator;
        QTest::addRow("%s, ordinary user", c.what) << c.what << Who::OrdinaryUser << c.ordinaryUser;
        QTest::addRow("%s, nobody signed in", c.what) << c.what << Who::Nobody << c.nobody;
    }
}

void tst_Rights::writes()
{
    QFETCH(QString, what);
    QFETCH(Who, who);
    QFETCH(bool, stored);
    signIn(who);
    // The counts are packed into one number with weights 1, 10, 100, 1000 and 10000; each stays in
    // its own digit while it is below ten. For example, 1 administrator, 2 users, 1 leave, 3
    // employees and 0 branches give 1+20+100+3000 = 3121.
    const int before = count(QStringLiteral(
        "select (select count(*) from users where IsAdm=1) + (select count(*) from users) * 10"
        " + (select count(*) from vacation) * 100 + (select count(*) from employee) * 1000"
        " + (select count(*) from branch) * 10000"));
    // The lowest and highest passwords are joined into one string, so changing either of the two
    // accounts' passwords alters it.
    const QString passwords = m_fx->scalar(QStringLiteral("select min(Pass) || max(Pass) from users")).toString();
    // The days, the approval and the return flag of leave 10 are joined into one string, catching
    // an edit, an approval or a return.
    const QString leave = m_fx->scalar(QStringLiteral(
        "select Days || '-' || IsApproval || '-' || IsBack from vacation where VacID=10")).toString();

    const bool ok = write(what);
    QCOMPARE(ok, stored);
    // Stored cases end here; only refused ones go on to check that nothing changed.
    if (stored)
        return;
    // A refused post leaves its dataset editing; these four are the form datasets the cases write
    // through, and each one left editing is cancelled so the check does not leak into later rows.
    for (tk::Dataset *ds : {&m_form->UserTB(), &m_form->VacTB(), &m_form->EmpTB(), &m_form->BranchTB()}) {
        if (ds->isEditing()) {
            // The row stays for the operator to see; only the message says no.
            QCOMPARE(ds->lastError(), kRefused);
            ds->cancel();
        }
    }
    // The same packed counts must come out unchanged after the refusal.
    QCOMPARE(count(QStringLiteral(
                 "select (select count(*) from users where IsAdm=1) + (select count(*) from users) * 10"
                 " + (select count(*) from vacation) * 100 + (select count(*) from employee) * 1000"
                 " + (select count(*) from branch) * 10000")),
             before);
    QCOMPARE(m_fx->scalar(QStringLiteral("select min(Pass) || max(Pass) from users")).toString(), passwords);
    QCOMPARE(m_fx->scalar(QStringLiteral(
                 "select Days || '-' || IsApproval || '-' || IsBack from vacation where VacID=10")).toString(),
             leave);
}

// A delete refused by rights starts nothing: the leave's substitutes are
// not touched and no transaction is left open.
void tst_Rights::refusedLeaveDeleteKeepsItsSubstitutes()
{
    signIn(Who::OrdinaryUser);
    tk::Dataset &leave = m_form->VacTB();
    QVERIFY(leave.locate(QStringLiteral("VacID"), 10));
    // remove is refused for the ordinary user, with the same refusal text.
    QVERIFY(!leave.remove());
    QCOMPARE(leave.lastError(), kRefused);
    QString why;
    // rules::deleteLeave refuses the same user too.
    QVERIFY(!rules::deleteLeave(*m_form, leave, &why));
    // The substitute row for leave 10 is still there.
    QCOMPARE(count(QStringLiteral("select count(*) from badel where VacID=10")), 1);
    // Another workstation can write at once: nothing holds the catalog.
    QSqlDatabase other = m_fx->otherConnection();
    QSqlQuery q(other);
    // The update runs on a second connection and must succeed at once.
    QVERIFY2(q.exec(QStringLiteral("update employee set Tel='1' where ID=1")), qPrintable(q.lastError().text()));

    signIn(Who::Administrator);
    QVERIFY(leave.locate(QStringLiteral("VacID"), 10));
    QVERIFY2(rules::deleteLeave(*m_form, leave, &why), qPrintable(why));
    // Once the administrator deletes the leave, its substitute rows are gone too.
    QCOMPARE(count(QStringLiteral("select count(*) from badel where VacID=10")), 0);
}

void tst_Rights::administrationServicesAskTheSession()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("copy.bak"));
    // The backup is made before the loop so that Restore has a file to work on.
    QVERIFY(m_form->BackUp(file));
    // Clearing the log means the count after the loop covers only the refused restores.
    tk::msg::clearLog();

    for (Who who : {Who::OrdinaryUser, Who::Nobody}) {
        signIn(who);
        // EmptyAllTables is refused and the three employees remain.
        QVERIFY(!m_form->EmptyAllTables());
        QCOMPARE(count(QStringLiteral("select count(*) from employee")), 3);
        QVERIFY(!m_form->UpgradeCatalog());
        // Whatever the caller's gate says.
        QCOMPARE(m_form->Restore(file, [] { return true; }), DataModule::RestoreResult::Refused);
        // A refused restore leaves the form connected.
        QVERIFY(m_form->connected());
    }
    QCOMPARE(tk::msg::log().size(), 2);           // "خطأ لم يتم استرجاع شيء", once per restore

    signIn(Who::Administrator);
    // The administrator may upgrade and empty the catalog, after which no employees are left.
    QVERIFY(m_form->UpgradeCatalog());
    QVERIFY(m_form->EmptyAllTables());
    QCOMPARE(count(QStringLiteral("select count(*) from employee")), 0);
}

QTEST_MAIN(tst_Rights)
#include "tst_rights.moc"
