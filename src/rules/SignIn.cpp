/*
 * Checks a typed password against the named account's stored value, re-stores a fresh hash,
 * re-checks the password of a signed-in account, and asks whether any administrator account
 * exists. Reads go through readRows or a QSqlQuery on the caller's connection; the single write is
 * the rehash update. signIn only reports needsRehash; storing the new hash with rehash is left to
 * the caller.
 */
#include "rules/SignIn.h"

#include "rules/Passwords.h"
#include "rules/Rows.h"
#include "toolkit/Failures.h"

#include <QSqlError>
#include <QSqlQuery>

namespace rules {

namespace {

// The left join keeps accounts whose employee row is gone; their EName comes back null.
const QString kAccountSql = QStringLiteral(
    "select U.UID, U.UName, U.IsAdm, U.Pass, E.EName from users U left join employee E on E.ID=U.EID "
    "where U.UName=?");
const QString kAdministratorSql = QStringLiteral("select UID from users where IsAdm=1");

} // namespace

SignInResult signIn(const QSqlDatabase &db, const QString &name, const QString &typed)
{
    SignInResult result;
    // A failed read becomes CouldNotAsk; an unknown name falls through as the default Refused.
    const auto rows = readRows(db, kAccountSql, {name});
    if (!rows) {
        result.outcome = SignInResult::Outcome::CouldNotAsk;
        return result;
    }
    if (rows->isEmpty())
        return result;
    // Columns follow kAccountSql: 0 UID, 1 UName, 2 IsAdm, 3 Pass, 4 EName.
    const QVariantList &row = rows->constFirst();
    bool needsRehash = false;
    // verifyPassword may set needsRehash when the stored value should be replaced.
    if (!verifyPassword(typed, row.value(3).toString(), &needsRehash))
        return result;
    result.outcome = SignInResult::Outcome::SignedIn;
    result.user.uid = row.value(0).toInt();
    result.user.userName = row.value(1).toString();
    result.user.admin = row.value(2).toBool();
    // A null EName, meaning no employee row, falls back to the user name.
    result.user.name = row.value(4).isNull() ? result.user.userName : row.value(4).toString();
    result.needsRehash = needsRehash;
    return result;
}

bool rehash(const QSqlDatabase &db, int uid, const QString &typed)
{
    // An empty hash means hashing failed, so nothing is written.
    const QString hash = hashPassword(typed);
    if (hash.isEmpty())
        return false;
    const QString sql = QStringLiteral("update users set Pass=? where UID=?");
    QSqlQuery q(db);
    if (q.prepare(sql)) {
        q.addBindValue(hash);
        q.addBindValue(uid);
        if (q.exec())
            return true;
    }
    // Reached when either prepare or exec failed; both cases are logged with the statement.
    tk::failure::log(QStringLiteral("storing a password hash failed"), q.lastError().text(), sql);
    return false;
}

bool isAccountPassword(const QSqlDatabase &db, int uid, const QString &typed)
{
    // A uid of 0 or below, or a closed connection, is false without asking.
    if (uid <= 0 || !db.isOpen())
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select Pass from users where UID=?"));
    q.addBindValue(uid);
    if (!q.exec() || !q.next())
        return false;
    return verifyPassword(typed, q.value(0).toString());
}

Administrator administratorExists(const QSqlDatabase &db)
{
    if (!db.isOpen())
        return Administrator::Failed;
    QSqlQuery q(db);
    if (!q.exec(kAdministratorSql)) {
        tk::failure::log(QStringLiteral("looking for an administrator failed"), q.lastError().text(),
                         kAdministratorSql);
        return Administrator::Failed;
    }
    // Any row with IsAdm=1 counts.
    return q.next() ? Administrator::Exists : Administrator::None;
}

} // namespace rules
