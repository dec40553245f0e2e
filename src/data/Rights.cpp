// Who may write what: checked by the datasets themselves right before a
// change is written, whichever window, dialog or navigator asked for it.
#include "data/Rights.h"

#include "data/DataModule.h"

#include "toolkit/Failures.h"

namespace {

// What every signed-in user records on a leave or a course: its return to work.
const QStringList kReturnFields{QStringLiteral("IsBack"),           QStringLiteral("BackDate"),
                                QStringLiteral("BackOrderDate"),    QStringLiteral("BackApprovalEmpID"),
                                QStringLiteral("BackApprovDate"),   QStringLiteral("BackNote"),
                                QStringLiteral("MPosIDBack")};

QString refused() { return tk::failure::text(tk::failure::Kind::NotPermitted); }

bool within(const QStringList &fields, const QStringList &allowed)
{
    for (const QString &f : fields)
        if (!allowed.contains(f, Qt::CaseInsensitive))
            return false;
    return true;
}

} // namespace

void data::administratorsOnly(tk::Dataset &ds, const Session &session)
{
    ds.onWriteCheck([&session](tk::Dataset &, tk::Dataset::Write) {
        return session.isAdmin() ? QString() : refused();
    });
}

void data::accountRights(tk::Dataset &users, const Session &session)
{
    users.onWriteCheck([&session](tk::Dataset &ds, tk::Dataset::Write write) {
        if (session.isAdmin())
            return QString();
        const bool ownPassword = write == tk::Dataset::Write::Update && session.uid() > 0
            && ds.asInt(QStringLiteral("UID")) == session.uid()
            && within(ds.changedFields(), {QStringLiteral("Pass")});
        return ownPassword ? QString() : refused();
    });
}

void DataModule::InstallRights()
{
    using Write = tk::Dataset::Write;
    // Employees, the reference tables (leave types excepted) and added
    // balances are the administrators' own.
    for (tk::Dataset *ds : {m_EmpTB, m_BranchTB, m_SecTB, m_DepTB, m_OfficeTB, m_RangeTB, m_GroupTB,
                            m_MPosTB, m_BalanceTB})
        data::administratorsOnly(*ds, m_session);

    // Opening balances too; the empty row the balance panel makes when a
    // leave type has none yet is anyone's.
    m_FBalanceTB->onWriteCheck([this](tk::Dataset &ds, Write write) {
        if (m_session.isAdmin())
            return QString();
        const bool placeholder = write == Write::Insert && ds.asInt(QStringLiteral("Days")) == 0;
        return placeholder && m_session.signedIn() ? QString() : refused();
    });

    data::accountRights(*m_UserTB, m_session);

    installRecordRights(*m_VacTB);
    installRecordRights(*m_DoraTB);
}

void DataModule::installRecordRights(tk::Dataset &records)
{
    using Write = tk::Dataset::Write;
    // Leave and courses: anyone records a new one (not approved) and its
    // return to work; editing, approving and deleting are administrators'.
    records.onWriteCheck([this](tk::Dataset &ds, Write write) {
        if (m_session.isAdmin())
            return QString();
        if (!m_session.signedIn())
            return refused();
        switch (write) {
        case Write::Insert:
            return ds.asInt(QStringLiteral("IsApproval")) == 0 ? QString() : refused();
        case Write::Update:
            return within(ds.changedFields(), kReturnFields) ? QString() : refused();
        case Write::Delete:
            break;
        }
        return refused();
    });
}
