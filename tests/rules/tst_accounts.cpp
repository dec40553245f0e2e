/*
 * Tests the employee check that rules::installWriteRules adds for user accounts. A users dataset
 * is posted through the write path, and the post either stores the account or reports the problem
 * through lastError. init seeds employee 1, an account ali for him, and an account ghost whose
 * employee 7 has no row. The data-driven case tries an empty, a zero and an unknown employee, both
 * on a new account and on ali moved to that employee. The last test shows that an edit leaving the
 * employee untouched passes.
 */
#include "../data/DataModuleFixture.h"
#include "rules/Accounts.h"
#include "rules/WriteRules.h"
#include "toolkit/Dataset.h"

#include <QtTest>

namespace {
// Expected message when the account has no employee; an unset id and id 0 both get it.
const QString kNoEmployee = QStringLiteral("يجب اختيار الموظف قبل التخزين");
}

// An account belongs to an employee who exists, however it is stored.
class tst_Accounts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void init();
    void cleanup() { m_db.reset(); }

    void accountNeedsAnEmployee_data();
    void accountNeedsAnEmployee();
    void editingLeavesTheEmployeeAlone();

private:
    std::unique_ptr<DataModuleFixture> m_db;
    std::unique_ptr<tk::Dataset> m_users;
};

void tst_Accounts::init()
{
    m_db = std::make_unique<DataModuleFixture>();
    QVERIFY(m_db->open());
    QVERIFY(m_db->exec("insert into employee (ID, EName) values (1, ?)", {QStringLiteral("علي")}));
    // Employee 7 has no row, so ghost is an account whose employee is already gone.
    QVERIFY(m_db->exec("insert into users (EID, UName, IsAdm, Pass) values (1, 'ali', 1, 'x'), (7, 'ghost', 0, 'x')"));
    rules::installWriteRules(m_db->form());
    m_users = std::make_unique<tk::Dataset>();
    // The dataset uses the form's connection, the one the write rules were installed on.
    m_users->setConnectionName(m_db->form().connectionName());
    m_users->setTableName(QStringLiteral("users"));
    QVERIFY(m_users->open());
}

void tst_Accounts::accountNeedsAnEmployee_data()
{
    QTest::addColumn<QVariant>("employee");
    QTest::addColumn<bool>("edited");         // the stored account "ali" given him, or a new one
    QTest::addColumn<QString>("problem");

    for (bool edited : {false, true}) {
        const char *how = edited ? "moved to" : "new for";
        // A null QVariant stands for nobody; the expected text is the same as for employee 0.
        QTest::addRow("%s nobody", how) << QVariant() << edited << kNoEmployee;
        QTest::addRow("%s employee 0", how) << QVariant(0) << edited << kNoEmployee;
        // The unknown id 99 appears in the expected message.
        QTest::addRow("%s no such employee", how)
            << QVariant(99) << edited << QStringLiteral("لا يوجد موظف بالرقم العسكري 99");
    }
    // The only row that must store; it is never run on an edited account.
    QTest::newRow("new for an employee") << QVariant(1) << false << QString();
}

void tst_Accounts::accountNeedsAnEmployee()
{
    QFETCH(QVariant, employee);
    QFETCH(bool, edited);
    QFETCH(QString, problem);
    if (edited) {
        QVERIFY(m_users->locate(QStringLiteral("UName"), QStringLiteral("ali")));
        QVERIFY(m_users->edit());
    } else {
        QVERIFY(m_users->append());
        QVERIFY(m_users->setValue(QStringLiteral("UName"), QStringLiteral("new")));
        QVERIFY(m_users->setValue(QStringLiteral("Pass"), QStringLiteral("x")));
    }
    QVERIFY(m_users->setValue(QStringLiteral("EID"), employee));
    // Stored through the write path, as every window's account is.
    const bool stored = m_users->post();
    // A stored account is expected to have an empty problem, so lastError is compared only when
    // post fails.
    QCOMPARE(stored ? QString() : m_users->lastError(), problem);
    // Called whatever post returned, so no unposted append or edit stays in the dataset.
    m_users->cancel();
}

// An account whose employee's row is gone keeps working: changing anything
// but its employee is no concern of this rule.
void tst_Accounts::editingLeavesTheEmployeeAlone()
{
    QVERIFY(m_users->locate(QStringLiteral("UName"), QStringLiteral("ghost")));
    // Only Pass changes and EID stays 7, which has no employee row, yet post must succeed.
    QVERIFY(m_users->setValue(QStringLiteral("Pass"), QStringLiteral("y")));
    QVERIFY2(m_users->post(), qPrintable(m_users->lastError()));
}

QTEST_MAIN(tst_Accounts)
#include "tst_accounts.moc"
