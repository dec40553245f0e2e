// The leave window's approval toggle, the substitutes of a leave, and the
// ways into the leave return window.
#include "records/LeaveWindow.h"

#include "data/DataModule.h"
#include "rules/RecordRules.h"
#include "rules/Substitutes.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"

// ---- approval ------------------------------------------------------------------

void LeaveWindow::approveOrWithdraw()
{
    // A leave being entered or edited in the leave dialog waits for it.
    if (signedInAdministrator() && !currentLeave().isNull() && m_links.leaveBeingEntered
        && m_links.leaveBeingEntered()) {
        // The refusal leaves the approval and the commands as they were: the return below skips
        // leaveChanged.
        tk::msg::info(rules::enteringNoApprovalText(rules::RecordKind::Leave));
        return;
    }
    // Only a toggle that reports success marks the grid's list stale. The list is read again at
    // once only when the grid view is visible; otherwise it stays marked stale.
    if (toggleApproval(*m_leaves, rules::RecordKind::Leave, nullptr)) {
        // The list shows the approval too.
        m_listStale = true;
        if (GridView()->isVisible())
            reloadList();
    }
    // The return command follows the approval at once.
    leaveChanged();
}

// ---- substitutes ---------------------------------------------------------------

void LeaveWindow::addSubstitute()
{
    // With no current leave, or no addSubstitute link handed over, no dialog opens. The dialog
    // receives the current leave's employee and its VFrom–VTo dates as its starting period.
    const QVariant vacId = currentLeave();
    if (vacId.isNull() || !m_links.addSubstitute)
        return;
    m_links.addSubstitute(vacId, m_leaves->value(QStringLiteral("EmployeeID")),
                          m_leaves->asDate(QStringLiteral("VFrom")), m_leaves->asDate(QStringLiteral("VTo")));
}

// Collects the FromD–ToD period of every substitute row and hands them, with the leave's dates and
// day count, to rules::substitutesMisfit. With no leave shown, the leave's dates are null and its
// days 0. An empty result means they fit, and nothing is said.
void LeaveWindow::checkSubstitutes()
{
    const tk::Dataset &leave = *m_leaves;
    const tk::Dataset &substitutes = *m_substitutes;
    QList<rules::SubstitutePeriod> periods;
    // A closed substitutes dataset contributes no periods.
    const int rows = substitutes.isOpen() ? substitutes.recordCount() : 0;
    for (int row = 0; row < rows; ++row)
        periods.append({substitutes.value(row, QStringLiteral("FromD")).toDate(),
                        substitutes.value(row, QStringLiteral("ToD")).toDate()});
    const bool shown = leave.isOpen() && !leave.isEmpty();
    const QString misfit = rules::substitutesMisfit(shown ? leave.asDate(QStringLiteral("VFrom")) : QDate(),
                                                    shown ? leave.asDate(QStringLiteral("VTo")) : QDate(),
                                                    shown ? leave.asInt(QStringLiteral("Days")) : 0, periods);
    if (!misfit.isEmpty())
        tk::msg::error(misfit);
}

// The substitutes are re-read by closing and opening the dataset, even when the question was
// refused or there was nothing to delete. This keeps the grid on what is stored.
void LeaveWindow::deleteSubstitute()
{
    tk::Dataset &substitutes = *m_substitutes;
    if (substitutes.isOpen() && !substitutes.isEmpty()) {
        // The id is taken before the question, which shows the substitute's number followed by its
        // Ename.
        const QVariant badelId = substitutes.value(QStringLiteral("BadelID"));
        const QString question = QStringLiteral("هل أنت متأكد من حذف البديل ") + badelId.toString()
            + QStringLiteral(": ") + substitutes.asString(QStringLiteral("Ename"));
        if (tk::msg::confirm(question))
            rules::deleteSubstitute(m_data, badelId);
    }
    if (substitutes.isOpen()) {
        substitutes.close();
        substitutes.open();
    }
}

// ---- return to work ------------------------------------------------------------

void LeaveWindow::recordReturn()
{
    // Only an approved current leave gets a return recorded. This window is shown before the
    // return window opens on it.
    if (!m_links.recordReturn || currentLeave().isNull() || !m_leaves->asBool(QStringLiteral("IsApproval")))
        return;
    show();
    m_links.recordReturn(currentLeave());
}

void LeaveWindow::browseReturns()
{
    if (!m_links.browseReturns)
        return;
    // Unlike recordReturn, this runs with no current leave too, passing a null vacId. This window
    // is hidden first.
    hide();
    m_links.browseReturns(currentLeave());
}

// The return window's "حذف المباشرة" does the same.
void LeaveWindow::deleteReturn()
{
    if (!m_links.deleteReturn || currentLeave().isNull())
        return;
    m_links.deleteReturn(currentLeave());
    // Re-reads the current leave so the window shows the return state that deleteReturn stored.
    refreshLeave();
}
