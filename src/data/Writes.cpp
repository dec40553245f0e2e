/*
 * Decides, for each change to the catalog, whether it may be written and in which unit of work.
 * begin checks the session's rights through a fixed map from table to right, then joins the data
 * module's open unit of work or opens one holding the employees named by the table's Holds, then
 * runs the table's rules inside it. Rules, holds and rights are keyed in lower case and looked up
 * with change.table exactly as given, so a name in another case matches none of them and is
 * refused.
 */
#include "data/Writes.h"

#include "data/DataModule.h"
#include "data/Session.h"

#include "toolkit/Failures.h"

namespace data {

namespace {

using Write = tk::Dataset::Write;

// What every signed-in user records on a leave or a course: its return to work.
const QStringList kReturnFields{QStringLiteral("IsBack"),           QStringLiteral("BackDate"),
                                QStringLiteral("BackOrderDate"),    QStringLiteral("BackApprovalEmpID"),
                                QStringLiteral("BackApprovDate"),   QStringLiteral("BackNote"),
                                QStringLiteral("MPosIDBack")};

// True when every field is in allowed, compared without case; an empty field list passes, so
// within({}, kReturnFields) is true.
bool within(const QStringList &fields, const QStringList &allowed)
{
    for (const QString &f : fields)
        if (!allowed.contains(f, Qt::CaseInsensitive))
            return false;
    return true;
}

enum class Right {
    Administrators,     // employees, reference tables, added balances, evaluations
    SignedIn,           // absences, substitutes, leave types, the balance work table
    Records,            // leave and courses
    OpeningBalances,
    Accounts,
};

// Built once, on first use. A table left out is refused to every user, administrators included,
// because rightsRefusal looks it up before the administrator check.
const QHash<QString, Right> &rights()
{
    static const QHash<QString, Right> table{
        {QStringLiteral("employee"), Right::Administrators},   {QStringLiteral("departmen"), Right::Administrators},
        {QStringLiteral("section"), Right::Administrators},    {QStringLiteral("branch"), Right::Administrators},
        {QStringLiteral("range"), Right::Administrators},      {QStringLiteral("office"), Right::Administrators},
        {QStringLiteral("groups"), Right::Administrators},     {QStringLiteral("mpos"), Right::Administrators},
        {QStringLiteral("balance"), Right::Administrators},    {QStringLiteral("evaluate"), Right::Administrators},
        {QStringLiteral("vactype"), Right::SignedIn},          {QStringLiteral("notin"), Right::SignedIn},
        {QStringLiteral("badel"), Right::SignedIn},            {QStringLiteral("sumvac"), Right::SignedIn},
        {QStringLiteral("vacation"), Right::Records},          {QStringLiteral("dora"), Right::Records},
        {QStringLiteral("firstbalance"), Right::OpeningBalances},
        {QStringLiteral("users"), Right::Accounts},
    };
    return table;
}

// A unit of work of its own: the transaction holding the employees.
class HeldUnit : public tk::UnitOfWork {
public:
    explicit HeldUnit(std::unique_ptr<DataModule::EmployeeLock> lock) : m_lock(std::move(lock)) {}
    bool commit(QString *failure) override
    {
        // On failure the lock's error becomes the caller's failure text, when one is asked for.
        if (m_lock->commit())
            return true;
        if (failure)
            *failure = m_lock->error();
        return false;
    }

private:
    // Owned here, so destroying a unit that was never committed destroys the lock with it.
    std::unique_ptr<DataModule::EmployeeLock> m_lock;
};

// A change made inside a unit of work already open: the opener commits.
class JoinedUnit : public tk::UnitOfWork {
public:
    // Commits nothing itself: the unit of work that was already open commits the whole.
    bool commit(QString *) override { return true; }
};

} // namespace

Writes::Writes(DataModule &data) : m_data(data) {}

QString Writes::rightsRefusal(const tk::Change &change) const
{
    const Session &session = m_data.session();
    const QString refused = tk::failure::text(tk::failure::Kind::NotPermitted);
    if (!session.signedIn())
        return refused;
    const auto right = rights().constFind(change.table);
    if (right == rights().cend())
        return refused;
    // Administrators pass every table the map names, whatever the kind of change.
    if (session.isAdmin())
        return {};
    switch (*right) {
    case Right::Administrators:
        return refused;
    case Right::SignedIn:
        return {};
    case Right::Records:
        // Anyone records a new one (not approved) and its return to work;
        // editing, approving and deleting are administrators'.
        if (change.kind == Write::Insert)
            return change.value(QStringLiteral("IsApproval")).toInt() == 0 ? QString() : refused;
        // An update passes only when all its fields are return-to-work fields: {IsBack, BackDate}
        // passes, {IsBack, Note} is refused.
        if (change.kind == Write::Update)
            return within(change.fields, kReturnFields) ? QString() : refused;
        return refused;
    // Any update or delete, or an insert whose Days is not 0, is refused to non-administrators.
    case Right::OpeningBalances:
        // The empty row made when a leave type has none yet is anyone's.
        return change.kind == Write::Insert && change.value(QStringLiteral("Days")).toInt() == 0 ? QString()
                                                                                                : refused;
    // The stored UID is compared, so the row must already be the user's; a session uid of 0 never
    // matches, and touching any field besides Pass is refused.
    case Right::Accounts: {
        // A user changes his own password only.
        const bool ownPassword = change.kind == Write::Update && session.uid() > 0
            && change.storedValue(QStringLiteral("UID")).toInt() == session.uid()
            && within(change.fields, {QStringLiteral("Pass")});
        return ownPassword ? QString() : refused;
    }
    }
    return refused;
}

// Rules accumulate per lower-cased table in the order added; a second setHolds for a table
// replaces the first.
void Writes::addRule(const QString &table, Rule rule) { m_rules[table.toLower()].append(std::move(rule)); }

void Writes::setHolds(const QString &table, Holds holds) { m_holds.insert(table.toLower(), std::move(holds)); }

// Rights come before the unit of work so a refused change takes no lock; rules run after it so
// what they read is held.
std::unique_ptr<tk::UnitOfWork> Writes::begin(const tk::Change &change, tk::Refusal *refusal)
{
    auto refuse = [refusal](const QString &text, tk::failure::Kind kind) {
        if (refusal)
            *refusal = {text, kind};
        return nullptr;
    };
    const QString notPermitted = rightsRefusal(change);
    if (!notPermitted.isEmpty()) {
        tk::failure::log(QStringLiteral("writing %1 refused").arg(change.table), QStringLiteral("no right to"));
        return refuse(notPermitted, tk::failure::Kind::NotPermitted);
    }
    std::unique_ptr<tk::UnitOfWork> unit;
    // Inside an open unit of work no second lock is taken and the table's Holds is not consulted.
    if (m_data.inUnitOfWork()) {
        unit = std::make_unique<JoinedUnit>();
    } else {
        const Holds holds = m_holds.value(change.table);
        // With no Holds registered for the table, the lock is taken on an empty employee list.
        auto lock = std::make_unique<DataModule::EmployeeLock>(m_data, holds ? holds(change) : QVariantList());
        // A lock not obtained is NotSaved, not NotPermitted: the right was already granted.
        if (!lock->held())
            return refuse(lock->error(), tk::failure::Kind::NotSaved);
        unit = std::make_unique<HeldUnit>(std::move(lock));
    }
    // The first rule with a message stops the rest.
    for (const Rule &rule : m_rules.value(change.table)) {
        const QString problem = rule(change);
        if (!problem.isEmpty())
            return refuse(problem, tk::failure::Kind::NotSaved);   // `unit` rolls back as it goes
    }
    return unit;
}

} // namespace data
