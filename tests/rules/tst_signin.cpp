/*
 * Exercises rules::signIn, rules::rehash, rules::isAccountPassword and rules::administratorExists
 * against a fresh DataModuleFixture catalog. Each test runs once for every engine row that
 * testdb::addEngineRows supplies. init seeds employees 1 and 2, each test adds users rows through
 * addAccount, and every rules call goes through db(), the connection of the fixture's form. In
 * signIn every data row signs in against the same five accounts, and only rows that expect
 * SignedIn go on to check the returned user.
 */
#include "../data/DataModuleFixture.h"
#include "rules/Passwords.h"
#include "rules/SignIn.h"

// Signing in against the accounts of the catalog: the typed password, an
// old account's new hash, and whether an administrator account exists.
class tst_SignIn : public QObject {
    Q_OBJECT

private slots:
    // Global data rows, so every test function below runs once per engine row.
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    // Dropping the fixture after each test means no account or employee row carries over into the
    // next test.
    void cleanup() { m_db.reset(); }

    void signIn_data();
    void signIn();
    void oldAccountGetsAHash();
    void accountPassword();
    void administratorExists();
    void catalogThatCannotBeAsked();

private:
    // Returns the new UID, or 0 when the insert fails, so callers can QVERIFY the result.
    int addAccount(int employee, const QString &name, const QString &stored, bool admin);
    // The connection behind the fixture's form, which is the handle every rules function takes.
    QSqlDatabase db() { return m_db->form().database(); }
    std::unique_ptr<DataModuleFixture> m_db;
};

using Outcome = rules::SignInResult::Outcome;
// Lets Outcome be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Outcome)

void tst_SignIn::init()
{
    m_db = std::make_unique<DataModuleFixture>();
    QVERIFY(m_db->open());
    // Accounts point at these rows through EID, and a signed-in user is shown by his employee's
    // name.
    QVERIFY(m_db->exec("insert into employee (ID, EName) values (1, ?), (2, ?)",
                       {QStringLiteral("علي"), QStringLiteral("سارة")}));
}

int tst_SignIn::addAccount(int employee, const QString &name, const QString &stored, bool admin)
{
    if (!m_db->exec("insert into users (EID, UName, IsAdm, Pass) values (?, ?, ?, ?)",
                    {employee, name, admin ? 1 : 0, stored}))
        return 0;
    // The key is read back by name in a second query because the insert does not return it.
    return m_db->scalar("select UID from users where UName=?", {name}).toInt();
}

void tst_SignIn::signIn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("shown");    // the name he is shown by
    QTest::addColumn<bool>("admin");
    QTest::newRow("administrator") << "ali" << "secret1" << Outcome::SignedIn << "علي" << true;
    QTest::newRow("ordinary user") << "sara" << "0123456789" << Outcome::SignedIn << "سارة" << false;
    // This account is added for employee 1, so it is shown by employee 1's name, not by its own
    // user name.
    QTest::newRow("Arabic name and password") << "سعيد" << "كلمةسر" << Outcome::SignedIn << "علي" << true;
    // ghost points at employee 9, which init never inserts, so he is shown by his user name
    // instead.
    QTest::newRow("his employee row gone") << "ghost" << "g1" << Outcome::SignedIn << "ghost" << false;
    QTest::newRow("wrong password") << "ali" << "secret2" << Outcome::Refused << "" << false;
    // The password comparison is case-sensitive.
    QTest::newRow("case of the password") << "ali" << "SECRET1" << Outcome::Refused << "" << false;
    QTest::newRow("unknown user") << "nobody" << "secret1" << Outcome::Refused << "" << false;
    // A name made of quotes and a comparison is refused like any unknown name.
    QTest::newRow("quote that would widen the query") << "a' or '1'='1" << "secret1" << Outcome::Refused << ""
                                                      << false;
    QTest::newRow("nothing typed") << "" << "" << Outcome::Refused << "" << false;
    // The account named empty has a null stored password, and typing nothing still does not open
    // it.
    QTest::newRow("no password for an account without one") << "empty" << "" << Outcome::Refused << "" << false;
}

void tst_SignIn::signIn()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(Outcome, outcome);
    QFETCH(QString, shown);
    QFETCH(bool, admin);
    // All five accounts are added for every row, and the data row only chooses which one signs in.
    QVERIFY(addAccount(1, QStringLiteral("ali"), hashPassword(QStringLiteral("secret1")), true));
    QVERIFY(addAccount(2, QStringLiteral("sara"), hashPassword(QStringLiteral("0123456789")), false));
    QVERIFY(addAccount(1, QStringLiteral("سعيد"), hashPassword(QStringLiteral("كلمةسر")), true));
    QVERIFY(addAccount(9, QStringLiteral("ghost"), hashPassword(QStringLiteral("g1")), false));
    QVERIFY(addAccount(2, QStringLiteral("empty"), QString(), false));
    // For a name with no account, the null result turns into 0; it is read only on SignedIn rows.
    const int uid = m_db->scalar("select UID from users where UName=?", {name}).toInt();

    const rules::SignInResult result = rules::signIn(db(), name, typed);
    QCOMPARE(result.outcome, outcome);
    // Refused rows check the outcome alone.
    if (outcome != Outcome::SignedIn)
        return;
    QCOMPARE(result.user.uid, uid);
    QCOMPARE(result.user.userName, name);
    QCOMPARE(result.user.name, shown);
    QCOMPARE(result.user.admin, admin);
    // Accounts stored through hashPassword never ask for a rehash.
    QVERIFY(!result.needsRehash);
}

void tst_SignIn::oldAccountGetsAHash()
{
    // The account is stored in the form written by legacyEncode.
    const int uid = addAccount(1, QStringLiteral("old"), legacyEncode(QStringLiteral("pw12")), false);
    QVERIFY(uid);
    auto stored = [&] { return m_db->scalar("select Pass from users where UID=?", {uid}).toString(); };

    // Even in the old form, a wrong password is refused.
    QCOMPARE(rules::signIn(db(), QStringLiteral("old"), QStringLiteral("pw13")).outcome, Outcome::Refused);
    const rules::SignInResult first = rules::signIn(db(), QStringLiteral("old"), QStringLiteral("pw12"));
    QCOMPARE(first.outcome, Outcome::SignedIn);
    QVERIFY(first.needsRehash);
    // signIn only reports needsRehash and leaves the stored value at the length legacyEncode gave
    // it. The caller has to call rules::rehash with the typed password.
    QCOMPARE(stored().size(), 101);

    QVERIFY(rules::rehash(db(), uid, QStringLiteral("pw12")));
    // rehash rewrites the stored value as an argon2id string.
    QVERIFY(stored().startsWith(QStringLiteral("$argon2id$")));
    const rules::SignInResult again = rules::signIn(db(), QStringLiteral("old"), QStringLiteral("pw12"));
    QCOMPARE(again.outcome, Outcome::SignedIn);
    QVERIFY(!again.needsRehash);
    // After the rehash the new hash still tells right from wrong passwords.
    QCOMPARE(rules::signIn(db(), QStringLiteral("old"), QStringLiteral("pw13")).outcome, Outcome::Refused);
}

void tst_SignIn::accountPassword()
{
    const int uid = addAccount(1, QStringLiteral("ali"), hashPassword(QStringLiteral("secret1")), true);
    QVERIFY(uid);
    QVERIFY(rules::isAccountPassword(db(), uid, QStringLiteral("secret1")));
    QVERIFY(!rules::isAccountPassword(db(), uid, QStringLiteral("secret2")));
    // No account: the first-time administrator has no password to confirm.
    QVERIFY(!rules::isAccountPassword(db(), 0, QString()));
    // With UID 0 no password is accepted, not even a real account's.
    QVERIFY(!rules::isAccountPassword(db(), 0, QStringLiteral("secret1")));
    // Read afresh: a changed password is the one that counts.
    QVERIFY(m_db->exec("update users set Pass=? where UID=?", {hashPassword(QStringLiteral("new1")), uid}));
    // The old password stops working as soon as the stored hash changes.
    QVERIFY(!rules::isAccountPassword(db(), uid, QStringLiteral("secret1")));
    QVERIFY(rules::isAccountPassword(db(), uid, QStringLiteral("new1")));
}

void tst_SignIn::administratorExists()
{
    using rules::Administrator;
    // An empty users table reports None.
    QCOMPARE(rules::administratorExists(db()), Administrator::None);
    QVERIFY(addAccount(2, QStringLiteral("sara"), hashPassword(QStringLiteral("x")), false));
    // An account that is not an administrator does not count.
    QCOMPARE(rules::administratorExists(db()), Administrator::None);
    QVERIFY(addAccount(1, QStringLiteral("ali"), hashPassword(QStringLiteral("y")), true));
    QCOMPARE(rules::administratorExists(db()), Administrator::Exists);
    // Whatever became of his employee's row.
    QVERIFY(m_db->exec("update employee set ID=101 where ID=1"));
    QCOMPARE(rules::administratorExists(db()), Administrator::Exists);
    QVERIFY(m_db->exec("delete from employee where ID=101"));
    // Both renumbering the employee and deleting him leave the administrator account counted.
    QCOMPARE(rules::administratorExists(db()), Administrator::Exists);
}

// A catalog that cannot be asked says so, and is never taken for one
// without an administrator or for a wrong password.
void tst_SignIn::catalogThatCannotBeAsked()
{
    const int uid = addAccount(1, QStringLiteral("ali"), hashPassword(QStringLiteral("secret1")), true);
    QVERIFY(uid);
    // The handle is copied before CloseDB, so the calls below get a connection that is already
    // closed.
    const QSqlDatabase closed = db();
    m_db->form().CloseDB();
    // A closed connection gives CouldNotAsk, which is kept apart from Refused.
    QCOMPARE(rules::signIn(closed, QStringLiteral("ali"), QStringLiteral("secret1")).outcome, Outcome::CouldNotAsk);
    // administratorExists reports Failed rather than None, so a closed catalog is not taken as
    // having no administrator.
    QCOMPARE(rules::administratorExists(closed), rules::Administrator::Failed);
    QVERIFY(!rules::isAccountPassword(closed, uid, QStringLiteral("secret1")));
    QVERIFY(!rules::rehash(closed, uid, QStringLiteral("secret1")));
}

QTEST_MAIN(tst_SignIn)
#include "tst_signin.moc"
