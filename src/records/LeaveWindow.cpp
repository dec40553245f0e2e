/*
 * Runs the leave window, which has two views of one search of vacation rows. The record view is
 * LeaveFields in Record mode, moved along by the navigator; the grid view is a joined list. The
 * window also has a substitutes panel and the leave commands. Searching by military number, or by
 * "*" for all, opens m_leaves. The grid's list m_list uses the same filter but is read lazily:
 * only when the grid is visible, or when it next becomes visible while m_listStale is set. Each
 * change of current leave runs leaveChanged, which reads the employee's officer, substitute and
 * retirement flags and uses them to enable, show or hide commands and the substitutes panel.
 * Opening dialogs, storing returns and printing go through the m_links and m_prints callbacks,
 * each of which may be unset and is then skipped.
 */
#include "records/LeaveWindow.h"

#include "data/DataModule.h"
#include "data/Session.h"
#include "records/LeaveFields.h"
#include "records/RecordParts.h"
#include "rules/RecordRules.h"
#include "rules/WriteRules.h"
#include "toolkit/ActionList.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"
#include "toolkit/TypedInput.h"
#include "toolkit/WindowParts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The substitutes of one leave with their name, rank, profession and period, for the VacID bound
// to the parameter.
const QString kSubstitutes = QStringLiteral(
    "select BadelID,Ename,RangeName,Profession,ID,FromD,ToD from vacation as V,Employee as E,"
    "Badel as B,range as R where B.EmployeeID=e.ID and B.VacID=V.VacID and e.RangeID=R.RangeID "
    "and B.VacID=?");
// The grid view's list: the leave found, with its employee, type and rank,
// newest first; %1 is the search's condition.
const QString kList = QStringLiteral(
    "select ID,VacID,ENAme,VacName,VFrom,VTo,Days,ISApproval,BackDate,R.RangeName,R.IsOfficer,E.NeedBadel,"
    "R.RKindLocal,R.Madany\n"
    "from employee as E,vacation as V,vactype VT,range R\n"
    "where V.EmployeeID= E.ID and V.VKindID=VT.VacTID and E.RangeID=R.RangeID %1\n"
    "ORDER BY VacID DESC");
// What the commands of one leave depend on in its employee's row.
const QString kEmployeeState = QStringLiteral(
    "select R.IsOfficer, E.NeedBadel, E.Retire from employee E left join range R "
    "on E.RangeID=R.RangeID where E.ID=?");
const QString kDeleteQuestion = QStringLiteral("هل أنت متأكد من حذف الإجازة المشار إليها?");
const QString kYesNo = QStringLiteral("نعم;لا");
const QString kRankKind = QStringLiteral("محلي;عسكري");
const QString kCivilian = QStringLiteral("مدني;-");

// Object, caption, grid and action-list names handed to the shared record window base.
RecordWindowBase::Kind leaveWindowKind()
{
    RecordWindowBase::Kind kind;
    kind.objectName = QStringLiteral("LeaveWindow");
    kind.caption = QStringLiteral("الإجازات");
    kind.title = QStringLiteral("  الإجازات  ");
    kind.gridName = QStringLiteral("LeaveGrid");
    kind.actionsName = QStringLiteral("LeaveWindowActions");
    return kind;
}

// Reads the grid view's list when that view shows.
class ShowWatch : public QObject {
public:
    // Parented to the watched widget, so it is destroyed with it.
    ShowWatch(QWidget *watched, std::function<void()> shown) : QObject(watched), m_shown(std::move(shown))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Runs the callback on every Show event; the callback itself decides whether anything
        // needs reading.
        if (event->type() == QEvent::Show)
            m_shown();
        // Never consumes the event, so the widget still shows normally.
        return false;
    }

private:
    std::function<void()> m_shown;
};

} // namespace

LeaveWindow::LeaveWindow(DataModule &data, Session &session, QWidget *parent)
    : RecordWindowBase(leaveWindowKind(), data, parent), m_session(session)
{
    // Commands come first and the datasets second; buildSubstitutesPanel comes after both because
    // it binds m_addSubstituteAction and m_substitutes.
    buildCommands();
    buildDatasets();
    m_recordPanel = new LeaveFields(LeaveFields::Record, this);
    m_recordPanel->setObjectName(QStringLiteral("RecordPanel"));
    setRecordView(m_recordPanel);
    // The record view edits the rows of m_leaves, so moving the navigator moves the record shown.
    m_recordPanel->bindData(m_data, m_leaves);
    GridView()->setColumns({QStringLiteral("VacID"), QStringLiteral("ID"), QStringLiteral("ENAme"),
                           QStringLiteral("VacName"), QStringLiteral("VFrom"), QStringLiteral("VTo"),
                           QStringLiteral("Days"), QStringLiteral("ISApproval"), QStringLiteral("BackDate"),
                           QStringLiteral("RangeName"), QStringLiteral("RKindLocal"), QStringLiteral("Madany")});
    // The grid shows the joined list, not m_leaves itself.
    GridView()->setDataset(m_list);
    // Reads the list when the grid view appears after a search or change that left it stale.
    new ShowWatch(GridView(), [this] {
        if (m_listStale)
            reloadList();
    });
    rootLayout()->addWidget(buildSubstitutesPanel());
    DBNavigator1()->setDataset(m_leaves);
    // Each keystroke in the search box runs a new search.
    connect(Edit1(), &QLineEdit::textChanged, this, &LeaveWindow::search);
    // Every move to another leave, including an open or a close, refreshes the commands and
    // substitutes.
    connect(m_leaves, &tk::Dataset::currentChanged, this, &LeaveWindow::leaveChanged);
}

LeaveWindow::~LeaveWindow() = default;

void LeaveWindow::buildDatasets()
{
    m_leaves = new tk::Dataset(QStringLiteral("LeaveRows"), this);
    m_leaves->setConnectionName(m_data.connectionName());
    m_leaves->setTableName(QStringLiteral("vacation"));
    m_leaves->setHeading(QStringLiteral("BackDate"), QStringLiteral("تاريخ المباشرة"));
    // IsApproval is shown with the yes/no display texts instead of its raw value.
    m_leaves->setDisplayFormat(QStringLiteral("IsApproval"), kYesNo);
    rules::installWriteRules(m_data);

    m_list = new tk::Dataset(QStringLiteral("LeaveList"), this);
    m_list->setConnectionName(m_data.connectionName());
    // Gives every list column its heading, and the flag columns their display texts.
    tk::describe(*m_list, {{"VacID", "م", {}},
                 {"ID", "الرقم العسكري", {}},
                 {"ENAme", "الاسم", {}},
                 {"VacName", "الإجازة", {}},
                 {"VFrom", "من", {}},
                 {"VTo", "إلى", {}},
                 {"Days", "عدد الأيام", {}},
                 {"ISApproval", "معتمدة؟", kYesNo},
                 {"BackDate", "تاريخ المباشرة", {}},
                 {"RangeName", "الرتبة", {}},
                 {"IsOfficer", "ضابط", kYesNo},
                 {"RKindLocal", "محلي", kRankKind},
                 {"Madany", "وظيفة مدنية", kCivilian}});

    m_substitutes = new tk::Dataset(QStringLiteral("SubstituteList"), this);
    m_substitutes->setConnectionName(m_data.connectionName());
    m_substitutes->setHeading(QStringLiteral("BadelID"), QStringLiteral("م"));
    m_substitutes->setHeading(QStringLiteral("Ename"), QStringLiteral("اسم البديل"));
    m_substitutes->setHeading(QStringLiteral("RangeName"), QStringLiteral("الرتبة"));
    m_substitutes->setHeading(QStringLiteral("ID"), QStringLiteral("الرقم العسكري"));
    m_substitutes->setHeading(QStringLiteral("FromD"), QStringLiteral("من تاريخ"));
    m_substitutes->setHeading(QStringLiteral("ToD"), QStringLiteral("إلى تاريخ"));

    // Reused by every leaveChanged: its SQL is set, opened and closed again for each current
    // leave.
    m_employeeState = new tk::Dataset(QStringLiteral("LeaveEmployeeState"), this);
    m_employeeState->setConnectionName(m_data.connectionName());
}

void LeaveWindow::buildCommands()
{
    // F8 opens the leave dialog on a new leave, with no employee given.
    m_newLeaveAction = addAction("NewLeaveAction", QStringLiteral("إضافة إجازة"), Qt::Key_F8,
                               [this] { newLeave(); });
    m_editLeaveAction = addAction("EditLeaveAction", QStringLiteral("تعديل الإجازة F7"), Qt::Key_F7,
                                [this] { editLeave(); });
    m_recordReturnAction = addAction("RecordReturnAction", QStringLiteral("المباشرة"), Qt::Key_F3,
                                [this] { recordReturn(); });
    m_approvalAction = addAction("ApprovalAction", QStringLiteral("اعتماد / فك F5"), Qt::Key_F5,
                                   [this] { approveOrWithdraw(); });
    m_deleteLeaveAction = addAction("DeleteLeaveAction", QStringLiteral("حذف إجازة"), {}, [this] { deleteLeave(); });
    m_deleteSubstituteAction = addAction("DeleteSubstituteAction", QStringLiteral("حذف بديل"), {}, [this] { deleteSubstitute(); });
    m_addSubstituteAction = addAction("AddSubstituteAction", QStringLiteral("إضافة بديل"), {},
                                 [this] { addSubstitute(); });
    m_printRequestAction = addAction("PrintRequestAction", QStringLiteral("طباعة طلب"), Qt::Key_F6,
                               [this] { printRequest(); });
    m_printReturnNoticeAction = addAction("PrintReturnNoticeAction", QStringLiteral("طباعة مباشرة F4"), Qt::Key_F4,
                                  [this] { printReturnNotice(); });
    m_printVoucherAction = addAction("PrintVoucherAction", QStringLiteral("قسيمة إجازة"), {},
                               [this] { printVoucher(); });
    m_absenceAfterLeaveAction = addAction("AbsenceAfterLeaveAction", QStringLiteral("تغيب بعد إجازة"), {},
                                [this] { printAbsenceAfterLeave(); });
    m_officersFormAction = addAction("OfficersFormAction", QStringLiteral("نموذج إجازة-ضباط"), {},
                                  [this] { printOfficersForm(); });
    m_menFormAction = addAction("MenFormAction", QStringLiteral("نموذج إجازة-صف ضباط وأفراد"), {},
                                     [this] { printMenForm(); });
    // Starts disabled; leaveChanged later changes only its visibility.
    m_menFormAction->setEnabled(false);
    m_newAbsenceAction = addAction("NewAbsenceAction", QStringLiteral("إضافة تغيب"), {}, [this] { newAbsence(); });
    // Hidden until leaveChanged finds a current employee who is not retired.
    m_newAbsenceAction->setVisible(false);
    m_browseReturnsAction = addAction("BrowseReturnsAction", QStringLiteral("F3 مباشرة الإجازات"), {},
                                 [this] { browseReturns(); });
    m_deleteReturnAction = addAction("DeleteReturnAction", QStringLiteral("حذف المباشرة"), {},
                                [this] { deleteReturn(); });
    // Esc closes the window.
    m_closeAction = addAction("CloseAction", QString(), Qt::Key_Escape, [this] { closeWindow(); });

    // Each side button is given its action and a label that shows the key where there is one.
    m_newLeaveBtn = addSideButton("NewLeaveBtn", m_newLeaveAction, QStringLiteral("إضافة إجازة F8"));
    m_editLeaveBtn = addSideButton("EditLeaveBtn", m_editLeaveAction, QStringLiteral("تعديل الإجازة F7"));
    m_printRequestBtn = addSideButton("PrintRequestBtn", m_printRequestAction, QStringLiteral("طباعة طلب F6"));
    m_approvalBtn = addSideButton("ApprovalBtn", m_approvalAction, QStringLiteral("اعتماد / فك F5"));
    m_printReturnNoticeBtn = addSideButton("PrintReturnNoticeBtn", m_printReturnNoticeAction, QStringLiteral("طباعة مباشرة F4"));
    m_returnBtn = addSideButton("ReturnBtn", m_recordReturnAction, QStringLiteral("المباشرة"));
    m_newAbsenceBtn = addSideButton("NewAbsenceBtn", m_newAbsenceAction, QStringLiteral("إضافة تغيب"));

    // Three menu groups: the leave commands, the deletions and the prints.
    fillMenus({m_newLeaveAction, m_editLeaveAction, m_recordReturnAction, m_approvalAction}, {m_deleteLeaveAction, m_deleteSubstituteAction},
              {m_printRequestAction, m_printReturnNoticeAction, m_printVoucherAction, m_absenceAfterLeaveAction, m_officersFormAction,
               m_menFormAction});
}

QWidget *LeaveWindow::buildSubstitutesPanel()
{
    // Hidden at start; leaveChanged shows it only for an employee who needs substitutes.
    m_substitutesPanel = new QWidget(this);
    m_substitutesPanel->setObjectName(QStringLiteral("SubstitutesPanel"));
    auto *row = new QHBoxLayout(m_substitutesPanel);
    row->setContentsMargins(4, 4, 4, 4);

    auto *side = new QVBoxLayout;
    side->addWidget(tk::panelTitle(QStringLiteral("  البدلاء  "), m_substitutesPanel));
    m_substitutesNavigator = tk::moveNavigator(QStringLiteral("SubstitutesNavigator"), m_substitutesPanel);
    side->addWidget(m_substitutesNavigator, 0, Qt::AlignHCenter);
    m_addSubstituteBtn = new QPushButton(QStringLiteral("إضافة بديل"), m_substitutesPanel);
    m_addSubstituteBtn->setObjectName(QStringLiteral("AddSubstituteBtn"));
    tk::bindButton(m_addSubstituteBtn, m_addSubstituteAction);
    m_checkSubstitutesBtn = new QPushButton(QStringLiteral("فحص البدلاء"), m_substitutesPanel);
    m_checkSubstitutesBtn->setObjectName(QStringLiteral("CheckSubstitutesBtn"));
    // The check button calls checkSubstitutes directly rather than through an action.
    connect(m_checkSubstitutesBtn, &QPushButton::clicked, this, &LeaveWindow::checkSubstitutes);
    side->addWidget(m_addSubstituteBtn);
    side->addWidget(m_checkSubstitutesBtn);
    side->addStretch();
    row->addLayout(side);

    m_substitutesGrid = new tk::DbGrid(m_substitutesPanel);
    m_substitutesGrid->setObjectName(QStringLiteral("SubstitutesGrid"));
    m_substitutesGrid->setReadOnly(true);
    m_substitutesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_substitutesGrid->horizontalHeader()->setStretchLastSection(true);
    m_substitutesGrid->setColumns({QStringLiteral("BadelID"), QStringLiteral("Ename"), QStringLiteral("RangeName"),
                             QStringLiteral("ID"), QStringLiteral("FromD"), QStringLiteral("ToD")});
    // Capped at 180 pixels so the panel does not crowd the record view.
    m_substitutesGrid->setMaximumHeight(180);
    m_substitutesGrid->setDataset(m_substitutes);
    m_substitutesNavigator->setDataset(m_substitutes);
    row->addWidget(m_substitutesGrid, 1);
    m_substitutesPanel->hide();
    return m_substitutesPanel;
}

// ---- showing, search, the current leave ----------------------------------------

bool LeaveWindow::signedInAdministrator() const { return m_session.isAdmin(); }

void LeaveWindow::FormShow()
{
    // The admin-only commands are set on each showing from the current session.
    const bool admin = signedInAdministrator();
    m_approvalAction->setEnabled(admin);
    m_deleteLeaveAction->setEnabled(admin);
    m_deleteSubstituteAction->setEnabled(admin);
    // The types are reread on each show. Then both branches run a search on an empty box:
    // directly, or through textChanged when the box is cleared.
    m_recordPanel->reloadLists();
    // The window opens listing nothing until the operator searches.
    if (Edit1()->text().isEmpty())
        search();
    else
        Edit1()->clear();
}

void LeaveWindow::search()
{
    // A leave being entered waits for its dialog.
    if (m_links.leaveBeingEntered && m_links.leaveBeingEntered())
        return;
    const QString text = Edit1()->text();
    // Both datasets are closed and the list is marked stale before the new filter is worked out.
    m_leaves->close();
    m_list->close();
    m_listStale = true;
    // "*" clears the filter, so every leave is read.
    if (text == QLatin1String("*")) {
        m_searchWhere.clear();
        m_searchParams.clear();
    } else {
        // "1234" filters on EmployeeID = 1234. A text giving 0 leaves both datasets closed and
        // only updates the commands.
        const qint64 number = tk::searchNumber(text);
        if (number == 0) {
            // Nobody has that number: nothing to read.
            leaveChanged();
            return;
        }
        m_searchWhere = QStringLiteral("EmployeeID=?");
        m_searchParams = {number};
    }
    // The filter is kept in m_searchWhere and m_searchParams so reloadList can read the list the
    // same way.
    m_leaves->setWhere(m_searchWhere, m_searchParams);
    if (!m_leaves->open())
        tk::msg::error(m_leaves->lastError());
    // The record view starts on the last row read.
    m_leaves->last();
    // The list is read now only if the grid shows; otherwise ShowWatch reads it when the grid
    // appears.
    if (GridView()->isVisible())
        reloadList();
}

void LeaveWindow::reloadList()
{
    // Cleared even when nothing is read, so a closed search does not keep asking for a reload.
    m_listStale = false;
    m_list->close();
    // With no search open the list stays closed.
    if (!m_leaves->isOpen())
        return;
    const bool all = m_searchWhere.isEmpty();
    // The filter becomes an extra condition: search 1234 adds "and V.EmployeeID=?" bound to 1234,
    // while "*" adds nothing.
    m_list->setSql(kList.arg(all ? QString() : QStringLiteral("and V.EmployeeID=?")), m_searchParams);
    if (!m_list->open())
        tk::msg::error(m_list->lastError());
}

void LeaveWindow::showAll()
{
    // Setting "*" runs search through textChanged; if the box already holds "*" no change signal
    // fires, so search is called directly.
    if (Edit1()->text() == QLatin1String("*"))
        search();
    else
        Edit1()->setText(QStringLiteral("*"));
}

void LeaveWindow::showStored(const QVariant &vacId)
{
    // Reads every leave, then moves to the stored one when its key is known.
    showAll();
    if (!vacId.isNull())
        m_leaves->locate(QStringLiteral("VacID"), vacId);
}

void LeaveWindow::reopenLeave()
{
    // leaveChanged runs even when search returned early, so the commands always match what is
    // shown.
    search();
    leaveChanged();
}

void LeaveWindow::refreshLeave()
{
    // Only the current row is reread, and only when one exists.
    if (m_leaves->isOpen() && !m_leaves->isEmpty())
        m_leaves->refreshRow();
    // The list is marked stale and reread at once only if the grid is visible.
    m_listStale = true;
    if (GridView()->isVisible())
        reloadList();
    leaveChanged();
}

void LeaveWindow::substitutesStored()
{
    // Refreshes the panel's rows and commands before the substitutes are checked.
    leaveChanged();
    checkSubstitutes();
}

QVariant LeaveWindow::currentLeave() const
{
    // Null when the rows are closed or empty.
    return m_leaves->isOpen() && !m_leaves->isEmpty() ? m_leaves->value(QStringLiteral("VacID")) : QVariant();
}

void LeaveWindow::leaveChanged()
{
    // Nothing is updated while the window is hidden.
    if (!isVisible())
        return;
    const tk::Dataset &leave = *m_leaves;
    const bool shown = leave.isOpen() && !leave.isEmpty();
    const QVariant vacId = shown ? leave.value(QStringLiteral("VacID")) : QVariant();
    const QVariant employee = shown ? leave.value(QStringLiteral("EmployeeID")) : QVariant();

    // All three flags stay false when no leave is shown or the employee row is not found. The
    // men's form is then visible, the officers' hidden, the panel hidden and new absence visible.
    bool officer = false, needBadel = false, retired = false;
    if (!employee.isNull()) {
        m_employeeState->setSql(kEmployeeState, {employee});
        if (m_employeeState->open() && !m_employeeState->isEmpty()) {
            officer = m_employeeState->asBool(QStringLiteral("IsOfficer"));
            needBadel = m_employeeState->asBool(QStringLiteral("NeedBadel"));
            retired = m_employeeState->asBool(QStringLiteral("Retire"));
        }
        m_employeeState->close();
    }
    const bool admin = signedInAdministrator();
    // The officers' form and the men's form are never shown together: which one shows follows
    // IsOfficer.
    m_menFormAction->setVisible(!officer);
    m_officersFormAction->setVisible(officer);
    m_substitutesPanel->setVisible(needBadel);
    // A return can be recorded only for an approved leave.
    m_recordReturnAction->setEnabled(shown && leave.asBool(QStringLiteral("IsApproval")));
    m_approvalAction->setEnabled(admin);
    // Editing needs an administrator and a leave on show.
    m_editLeaveAction->setEnabled(admin && !vacId.isNull());
    const QDate lastDay = shown ? leave.asDate(QStringLiteral("VTo")) : QDate();
    // Enabled only when the employee has not returned and the last day has passed. VTo on the
    // 10th, today the 12th and IsBack false enables it; today the 10th does not.
    m_absenceAfterLeaveAction->setEnabled(shown && !leave.asBool(QStringLiteral("IsBack")) && lastDay.isValid()
                                && tk::today() > lastDay);
    m_deleteSubstituteAction->setEnabled(needBadel);

    // The substitutes are read only where the panel shows them.
    m_substitutes->close();
    // Read only for an employee who needs substitutes and a leave on show.
    if (needBadel && !vacId.isNull()) {
        m_substitutes->setSql(kSubstitutes, {vacId});
        m_substitutes->open();
    }

    m_newAbsenceAction->setVisible(!retired);
}

// ---- commands -------------------------------------------------------------------

void LeaveWindow::newLeave(const QVariant &employee)
{
    // A null VacID asks the dialog for a new leave, for the given employee when there is one.
    if (m_links.openLeaveDialog)
        m_links.openLeaveDialog(QVariant(), employee);
}


void LeaveWindow::editLeave()
{
    // Only an administrator edits, and only when the dialog link is set.
    if (!m_links.openLeaveDialog || !signedInAdministrator())
        return;
    const QVariant vacId = currentLeave();
    if (vacId.isNull())
        return;
    // An approved leave is refused with the message instead of opening the dialog.
    if (m_leaves->asBool(QStringLiteral("IsApproval"))) {
        tk::msg::info(rules::approvedNoEditText(rules::RecordKind::Leave));
        return;
    }
    m_links.openLeaveDialog(vacId, QVariant());
}

void LeaveWindow::deleteLeave()
{
    if (!signedInAdministrator() || !leaveShown())
        return;
    QString why;
    // The refusal reason from the delete rule is shown. The list is marked stale whatever the
    // answer, and the commands are refreshed.
    if (tk::msg::confirm(kDeleteQuestion) && !rules::deleteLeave(m_data, *m_leaves, &why))
        tk::msg::error(why);
    m_listStale = true;
    if (GridView()->isVisible())
        reloadList();
    leaveChanged();
}

bool LeaveWindow::leaveShown() const
{
    // Shows the "no record" message when no leave is on show, so each command needs only this one
    // check.
    if (!currentLeave().isNull())
        return true;
    tk::msg::info(rules::noRecordText(rules::RecordKind::Leave));
    return false;
}

void LeaveWindow::newAbsence()
{
    if (!leaveShown())
        return;
    // The new absence gets the current leave's employee number as an int.
    if (m_links.newAbsence)
        m_links.newAbsence(m_leaves->asInt(QStringLiteral("EmployeeID")));
}

void LeaveWindow::printRequest()
{
    // The flag passed is whether the men's form is visible, which leaveChanged sets for employees
    // who are not officers.
    if (leaveShown() && m_prints.request)
        m_prints.request(*m_leaves, m_menFormAction->isVisible());
}

void LeaveWindow::printReturnNotice()
{
    if (!leaveShown())
        return;
    // The notice is read from the stored leave: a return of it being
    // recorded is stored first.
    const QVariant vacId = currentLeave();
    // A failed store stops the print; with no store link the print goes ahead unstored.
    if (m_links.storeReturn && !m_links.storeReturn(vacId))
        return;
    // The notice is printed by the leave's VacID as an int.
    if (m_prints.returnNotice)
        m_prints.returnNotice(vacId.toInt());
}

void LeaveWindow::printVoucher()
{
    if (leaveShown() && m_prints.voucher)
        m_prints.voucher(*m_leaves);
}

void LeaveWindow::printAbsenceAfterLeave() {}
void LeaveWindow::printOfficersForm()
{
    if (leaveShown() && m_prints.officersForm)
        m_prints.officersForm(*m_leaves);
}

void LeaveWindow::printMenForm()
{
    if (leaveShown() && m_prints.ncoForm)
        m_prints.ncoForm(*m_leaves);
}

void LeaveWindow::closeWindow()
{
    // Esc and the close command end here.
    close();
}
