/*
 * Builds the leave window on RecordWindowBase: a grid of the leave list VacSQL, a record panel
 * bound to the current leave in VacTB, and a substitutes panel that starts hidden. A hidden
 * read-only editor bound to VacID fires DBEdit1Change whenever the current leave changes. That
 * call re-reads the employee's state, sets which commands are visible and enabled, and reloads the
 * substitutes of the leave. The search box filters leaves by employee number through Edit1Change.
 * Commands hand their work to the leave, substitute and return dialogs and to the print callbacks
 * in m_prints. bindData must run once the data module exists, so both the constructor and FormShow
 * call it.
 */
#include "records/VacU.h"

#include "data/DataU.h"
#include "records/AddVacU.h"
#include "records/RecordParts.h"
#include "rules/RecordRules.h"
#include "toolkit/ActionList.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"
#include "toolkit/WindowParts.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TVacForm *VacForm = nullptr;

namespace {

// Inner joins, so a substitute is listed only if its employee and that employee's range row both
// exist. The one parameter is the leave's VacID.
const QString kSubstitutes = QStringLiteral(
    "select BadelID,Ename,RangeName,Profession,ID,FromD,ToD from vacation as V,Employee as E,"
    "Badel as B,range as R where B.EmployeeID=e.ID and B.VacID=V.VacID and e.RangeID=R.RangeID "
    "and B.VacID=?");
// What the commands of one leave depend on in its employee's row.
const QString kEmployeeState = QStringLiteral(
    "select R.IsOfficer, E.NeedBadel, E.Retire from employee E left join range R "
    "on E.RangeID=R.RangeID where E.ID=?");
const QString kDeleteQuestion = QStringLiteral("هل أنت متأكد من حذف الإجازة المشار إليها?");

// Closing and then opening re-runs the dataset's query, so the rows reflect the current table.
void reopen(tk::Dataset &dataset)
{
    dataset.close();
    dataset.open();
}

// Object, grid and action-list names plus the captions that RecordWindowBase uses to build the
// window frame.
RecordWindowBase::Kind leaveWindow()
{
    RecordWindowBase::Kind kind;
    kind.objectName = QStringLiteral("VacForm");
    kind.caption = QStringLiteral("الإجازات");
    kind.title = QStringLiteral("  الإجازات  ");
    kind.gridName = QStringLiteral("VacGrid");
    kind.actionsName = QStringLiteral("VacActionList1");
    return kind;
}

} // namespace

// The order matters. buildCommands comes first because the substitutes panel binds its button to
// m_AddBadelAction. bindData comes last because it binds m_DBEdit1, which must already exist.
TVacForm::TVacForm(QWidget *parent) : RecordWindowBase(leaveWindow(), parent)
{
    buildCommands();
    m_RecordPanel = new TVacFields(TVacFields::Record, this);
    m_RecordPanel->setObjectName(QStringLiteral("RecordPanel"));
    setRecordView(m_RecordPanel);
    VacGrid()->setColumns({QStringLiteral("VacID"), QStringLiteral("ID"), QStringLiteral("ENAme"),
                           QStringLiteral("VacName"), QStringLiteral("VFrom"), QStringLiteral("VTo"),
                           QStringLiteral("Days"), QStringLiteral("ISApproval"), QStringLiteral("BackDate"),
                           QStringLiteral("RangeName"), QStringLiteral("RKindLocal"), QStringLiteral("Madany")});
    rootLayout()->addWidget(buildBadelPanel());
    connect(Edit1(), &QLineEdit::textChanged, this, &TVacForm::Edit1Change);

    // Never shown. Its text follows VacID, so textChanged is the hook that runs DBEdit1Change each
    // time the current leave changes.
    m_DBEdit1 = new tk::DbEdit(this);
    m_DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    m_DBEdit1->setReadOnly(true);
    m_DBEdit1->hide();
    connect(m_DBEdit1, &QLineEdit::textChanged, this, &TVacForm::DBEdit1Change);

    bindData();
}

// The onBadelPosted callback captures this window. It is cleared here only when bindData set it,
// so the data module never calls into a deleted window.
TVacForm::~TVacForm()
{
    if (DataForm && m_bound)
        DataForm->onBadelPosted = nullptr;
}

void TVacForm::buildCommands()
{
    m_AddVacAction = addAction("AddVacAction", QStringLiteral("إضافة إجازة"), Qt::Key_F8,
                               [this] { AddVacActionExecute(); });
    m_EditVacAction = addAction("EditVacAction", QStringLiteral("تعديل الإجازة F7"), Qt::Key_F7,
                                [this] { EditVacActionExecute(); });
    m_AddBackAction = addAction("AddBackAction", QStringLiteral("المباشرة"), Qt::Key_F3,
                                [this] { AddBackActionExecute(); });
    m_AddApproveAction = addAction("AddApproveAction", QStringLiteral("اعتماد / فك F5"), Qt::Key_F5,
                                   [this] { AddApproveActionExecute(); });
    m_DelVac = addAction("DelVac", QStringLiteral("حذف إجازة"), {}, [this] { DelVacExecute(); });
    m_DelBadel = addAction("DelBadel", QStringLiteral("حذف بديل"), {}, [this] { DelBadelExecute(); });
    m_AddBadelAction = addAction("AddBadelAction", QStringLiteral("إضافة بديل"), {},
                                 [this] { AddBadelActionExecute(); });
    m_PrintVacReq1 = addAction("PrintVacReq1", QStringLiteral("طباعة طلب"), Qt::Key_F6,
                               [this] { PrintVacReq1Execute(); });
    m_PrintBackAction = addAction("PrintBackAction", QStringLiteral("طباعة مباشرة F4"), Qt::Key_F4,
                                  [this] { PrintBackActionExecute(); });
    m_PrintVacCard = addAction("PrintVacCard", QStringLiteral("قسيمة إجازة"), {},
                               [this] { PrintVacCardExecute(); });
    m_NotBackAction = addAction("NotBackAction", QStringLiteral("تغيب بعد إجازة"), {},
                                [this] { NotBackActionExecute(); });
    m_PrintNamoAction = addAction("PrintNamoAction", QStringLiteral("نموذج إجازة-ضباط"), {},
                                  [this] { PrintNamoActionExecute(); });
    m_PrintNamoSafAction = addAction("PrintNamoSafAction", QStringLiteral("نموذج إجازة-صف ضباط وأفراد"), {},
                                     [this] { PrintNamoSafActionExecute(); });
    // The NCO form starts disabled; DBEdit1Change only switches its visibility.
    m_PrintNamoSafAction->setEnabled(false);
    m_NotInAction = addAction("NotInAction", QStringLiteral("إضافة تغيب"), {}, [this] { NotInActionExecute(); });
    // Hidden until DBEdit1Change shows it for an employee who is not retired.
    m_NotInAction->setVisible(false);
    m_ViewBackAction = addAction("ViewBackAction", QStringLiteral("F3 مباشرة الإجازات"), {},
                                 [this] { ViewBackActionExecute(); });
    m_DelBackAction = addAction("DelBackAction", QStringLiteral("حذف المباشرة"), {},
                                [this] { DelBackActionExecute(); });
    // Esc goes through closeWindow, so a return still being recorded is posted before the window
    // closes.
    m_CloseAction = addAction("CloseAction", QString(), Qt::Key_Escape, [this] { closeWindow(); });

    m_AddVacBtn = addSideButton("AddVacBtn", m_AddVacAction, QStringLiteral("إضافة إجازة F8"));
    m_EditVacBtn = addSideButton("EditVacBtn", m_EditVacAction, QStringLiteral("تعديل الإجازة F7"));
    m_PrintReqBtn = addSideButton("PrintReqBtn", m_PrintVacReq1, QStringLiteral("طباعة طلب F6"));
    m_ApproveBtn = addSideButton("ApproveBtn", m_AddApproveAction, QStringLiteral("اعتماد / فك F5"));
    m_PrintBackBtn = addSideButton("PrintBackBtn", m_PrintBackAction, QStringLiteral("طباعة مباشرة F4"));
    m_BackBtn = addSideButton("BackBtn", m_AddBackAction, QStringLiteral("المباشرة"));
    m_NotInBtn = addSideButton("NotInBtn", m_NotInAction, QStringLiteral("إضافة تغيب"));

    fillMenus({m_AddVacAction, m_EditVacAction, m_AddBackAction, m_AddApproveAction}, {m_DelVac, m_DelBadel},
              {m_PrintVacReq1, m_PrintBackAction, m_PrintVacCard, m_NotBackAction, m_PrintNamoAction,
               m_PrintNamoSafAction});
}

// The panel starts hidden; DBEdit1Change shows it only for an employee whose NeedBadel is set.
QWidget *TVacForm::buildBadelPanel()
{
    m_BadelPanel = new QWidget(this);
    m_BadelPanel->setObjectName(QStringLiteral("BadelPanel"));
    auto *row = new QHBoxLayout(m_BadelPanel);
    row->setContentsMargins(4, 4, 4, 4);

    auto *side = new QVBoxLayout;
    side->addWidget(tk::panelTitle(QStringLiteral("  البدلاء  "), m_BadelPanel));
    m_BadelNavigator = tk::moveNavigator(QStringLiteral("BadelNavigator"), m_BadelPanel);
    side->addWidget(m_BadelNavigator, 0, Qt::AlignHCenter);
    m_AddBadelBtn = new QPushButton(QStringLiteral("إضافة بديل"), m_BadelPanel);
    m_AddBadelBtn->setObjectName(QStringLiteral("AddBadelBtn"));
    tk::bindButton(m_AddBadelBtn, m_AddBadelAction);
    m_ChkBodalaBtn = new QPushButton(QStringLiteral("فحص البدلاء"), m_BadelPanel);
    m_ChkBodalaBtn->setObjectName(QStringLiteral("ChkBodalaBtn"));
    connect(m_ChkBodalaBtn, &QPushButton::clicked, this, &TVacForm::ChkBodalaBtnClick);
    side->addWidget(m_AddBadelBtn);
    side->addWidget(m_ChkBodalaBtn);
    side->addStretch();
    row->addLayout(side);

    // The grid shows the read-only list BadelSQL, while the panel's navigator moves through
    // BadelTB.
    m_BadelGrid = new tk::DbGrid(m_BadelPanel);
    m_BadelGrid->setObjectName(QStringLiteral("BadelGrid"));
    m_BadelGrid->setReadOnly(true);
    m_BadelGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_BadelGrid->horizontalHeader()->setStretchLastSection(true);
    m_BadelGrid->setColumns({QStringLiteral("BadelID"), QStringLiteral("Ename"), QStringLiteral("RangeName"),
                             QStringLiteral("ID"), QStringLiteral("FromD"), QStringLiteral("ToD")});
    // Caps the substitutes grid so the leave grid keeps most of the window.
    m_BadelGrid->setMaximumHeight(180);
    row->addWidget(m_BadelGrid, 1);
    m_BadelPanel->hide();
    return m_BadelPanel;
}

// Guarded so the bindings are made once, and only after the data module exists. If the module is
// missing at construction, FormShow tries again.
void TVacForm::bindData()
{
    if (m_bound || !DataForm)
        return;
    m_bound = true;
    tk::Dataset &leave = DataForm->VacTB();
    DBNavigator1()->setDataset(&leave);
    m_DBEdit1->bind(&leave, QStringLiteral("VacID"));
    m_RecordPanel->bindData();
    // This window's headings where the shared ones differ.
    DataForm->VacSQL().setHeading(QStringLiteral("RKindLocal"), QStringLiteral("محلي"));
    DataForm->BadelSQL().setHeading(QStringLiteral("ID"), QStringLiteral("الرقم العسكري"));
    VacGrid()->setDataset(&DataForm->VacSQL());
    m_BadelGrid->setDataset(&DataForm->BadelSQL());
    m_BadelNavigator->setDataset(&DataForm->BadelTB());

    // The employee-state query is created here on the data module's connection. DBEdit1Change
    // reruns it with a new parameter for each leave.
    m_EmployeeState = new tk::Dataset(QStringLiteral("VacEmployeeState"), this);
    m_EmployeeState->setConnectionName(DataForm->connectionName());
    // After a substitute is posted, the window state is refreshed and the substitutes are checked
    // against the leave.
    DataForm->onBadelPosted = [this] {
        DBEdit1Change();
        ChkBodalaBtnClick();
    };
}

// ---- showing, search, record-changed hook ------------------------------------

void TVacForm::FormShow()
{
    // Approve and both deletions are enabled for admins only; DBEdit1Change later re-applies the
    // approval rule.
    bindData();
    const bool admin = signedInAdmin();
    m_AddApproveAction->setEnabled(admin);
    m_DelVac->setEnabled(admin);
    m_DelBadel->setEnabled(admin);
    if (!DataForm)
        return;
    // Both lists are reloaded so the window opens on current data.
    reopen(DataForm->VacSQL());
    reopen(DataForm->AppVacSQL());
    // The window opens listing nothing until the operator searches.
    if (Edit1()->text().isEmpty())
        Edit1Change();
    else
        Edit1()->clear();
}

// Skipped while VacTB is being edited, so searching cannot move away from an unsaved leave.
void TVacForm::Edit1Change()
{
    if (!DataForm)
        return;
    tk::Dataset &leave = DataForm->VacTB();
    if (leave.isEditing())
        return;
    // Filters VacTB by EmployeeID and VacSQL by ID using the typed text. The cursor then moves to
    // the last leave that matches.
    tk::filterByNumber(Edit1()->text(), leave, QStringLiteral("EmployeeID"), &DataForm->VacSQL(),
                       QStringLiteral("ID"));
    leave.last();
}

// Setting the text to "*" reaches Edit1Change through textChanged. When the text is already "*" no
// signal would fire, so Edit1Change is called directly.
void TVacForm::ShowAll()
{
    if (Edit1()->text() == QLatin1String("*"))
        Edit1Change();
    else
        Edit1()->setText(QStringLiteral("*"));
}

// Calls DBEdit1Change explicitly, because reopening may leave the same VacID current and then the
// hidden editor's text would not change.
void TVacForm::ReopenLeave()
{
    if (!DataForm)
        return;
    tk::Dataset &leave = DataForm->VacTB();
    leave.close();
    leave.open();
    DBEdit1Change();
}

// Does nothing while the window is hidden; the next showing runs it again.
void TVacForm::DBEdit1Change()
{
    if (!DataForm || !isVisible())
        return;
    const tk::Dataset &leave = DataForm->VacTB();
    const QVariant vacId = leave.isOpen() ? leave.value(QStringLiteral("VacID")) : QVariant();
    const QVariant employee = leave.isOpen() ? leave.value(QStringLiteral("EmployeeID")) : QVariant();

    // A leave without an employee filters by ID=0 instead of passing a null parameter.
    DataForm->VacSQL().setFilter(QStringLiteral("ID=?"), {employee.isNull() ? QVariant(0) : employee});

    // When there is no employee, or no matching row, all three stay false. The NCO form is then
    // visible, the substitutes panel hidden and the absence command visible.
    bool officer = false, needBadel = false, retired = false;
    if (!employee.isNull()) {
        m_EmployeeState->setSql(kEmployeeState, {employee});
        if (m_EmployeeState->open() && !m_EmployeeState->isEmpty()) {
            officer = m_EmployeeState->asBool(QStringLiteral("IsOfficer"));
            needBadel = m_EmployeeState->asBool(QStringLiteral("NeedBadel"));
            retired = m_EmployeeState->asBool(QStringLiteral("Retire"));
        }
        // Closed after reading, so the next call can set new SQL.
        m_EmployeeState->close();
    }
    m_PrintNamoSafAction->setVisible(!officer);
    m_PrintNamoAction->setVisible(officer);
    m_BadelPanel->setVisible(needBadel);
    // The return to work is available only for an approved leave.
    m_AddBackAction->setEnabled(leave.isOpen() && leave.asBool(QStringLiteral("IsApproval")));
    m_AddApproveAction->setEnabled(signedInAdmin());
    m_EditVacAction->setEnabled(signedInAdmin() && !vacId.isNull());
    const QDate lastDay = leave.isOpen() ? leave.asDate(QStringLiteral("VTo")) : QDate();
    // Example: with VTo on the 10th, the command is enabled on the 11th if the employee is not
    // back. On the 10th itself it stays disabled, because today must be after the last day.
    m_NotBackAction->setEnabled(leave.isOpen() && !leave.asBool(QStringLiteral("IsBack")) && lastDay.isValid()
                                && tk::today() > lastDay);
    m_DelBadel->setEnabled(needBadel);

    tk::Dataset &substitutes = DataForm->BadelSQL();
    substitutes.close();
    // When no leave is current, VacID 0 loads an empty substitute list.
    substitutes.setSql(kSubstitutes, {vacId.isNull() ? QVariant(0) : vacId});
    substitutes.open();

    m_NotInAction->setVisible(!retired);
}

// ---- commands -------------------------------------------------------------------

void TVacForm::openLeaveDialog(bool newLeave)
{
    // A leave already being entered is finished first, not replaced.
    openEntry(DataForm->VacTB(), AddVacForm, newLeave);
}

void TVacForm::AddVacBtnClick()
{
    if (DataForm && AddVacForm)
        openLeaveDialog(true);
}

void TVacForm::AddVacActionExecute() { AddVacBtnClick(); }

// Only admins may edit, and an approved leave is refused with a notice instead of opening the
// dialog.
void TVacForm::EditVacActionExecute()
{
    if (!DataForm || !AddVacForm || !signedInAdmin())
        return;
    const tk::Dataset &leave = DataForm->VacTB();
    if (!leave.isOpen() || leave.isNull(QStringLiteral("VacID")))
        return;
    if (leave.asBool(QStringLiteral("IsApproval"))) {
        tk::msg::info(rules::approvedNoEditText(rules::RecordKind::Leave));
        return;
    }
    openLeaveDialog(false);
}

void TVacForm::DelVacExecute()
{
    if (!DataForm || !signedInAdmin() || !leaveShown())
        return;
    tk::Dataset &leave = DataForm->VacTB();
    QString why;
    // deleteLeave fills why when it refuses or fails, and that text is shown as the error.
    if (tk::msg::confirm(kDeleteQuestion) && !rules::deleteLeave(*DataForm, leave, &why))
        tk::msg::error(why);
    // Both lists are reloaded whether the leave was deleted, refused or kept.
    reopen(DataForm->VacSQL());
    reopen(DataForm->AppVacSQL());
}

// True only for an open, non-empty, stored leave with a VacID. Otherwise it shows the no-record
// notice itself, so callers simply return.
bool TVacForm::leaveShown() const
{
    const tk::Dataset *leave = DataForm ? &DataForm->VacTB() : nullptr;
    if (leave && leave->isOpen() && !leave->isEmpty() && leave->state() != tk::Dataset::State::Insert
        && !leave->isNull(QStringLiteral("VacID")))
        return true;
    tk::msg::info(rules::noRecordText(rules::RecordKind::Leave));
    return false;
}

void TVacForm::NotInActionExecute()
{
    // Passes the current leave's employee number to the absence callback, when one is set.
    if (!m_newAbsence || !leaveShown())
        return;
    m_newAbsence(DataForm->VacTB().asInt(QStringLiteral("EmployeeID")));
}

void TVacForm::PrintVacReq1Execute()
{
    // The second argument is true when the NCO form is visible, which is the case for a
    // non-officer and for an employee with no state row.
    if (leaveShown() && m_prints.request)
        m_prints.request(DataForm->VacTB(), m_PrintNamoSafAction->isVisible());
}

void TVacForm::PrintBackActionExecute()
{
    if (!leaveShown())
        return;
    // The notice is read from the stored leave: a return being recorded is
    // stored first; a leave being edited in the leave dialog is stored from
    // there or not at all.
    tk::Dataset &leave = DataForm->VacTB();
    if (leave.isEditing() && !entryUnderWay(leave, AddVacForm) && !leave.post()) {
        tk::msg::error(leave.lastError());
        return;
    }
    // The notice is identified by the leave's VacID.
    if (m_prints.returnNotice)
        m_prints.returnNotice(leave.asInt(QStringLiteral("VacID")));
}

void TVacForm::PrintVacCardExecute()
{
    if (leaveShown() && m_prints.voucher)
        m_prints.voucher(DataForm->VacTB());
}

void TVacForm::NotBackActionExecute() {}
void TVacForm::PrintNamoActionExecute()
{
    if (leaveShown() && m_prints.officersForm)
        m_prints.officersForm(DataForm->VacTB());
}

void TVacForm::PrintNamoSafActionExecute()
{
    if (leaveShown() && m_prints.ncoForm)
        m_prints.ncoForm(DataForm->VacTB());
}

void TVacForm::closeWindow()
{
    if (DataForm) {
        // A return being recorded is stored; a leave being entered stays
        // with the leave dialog, which is still open.
        tk::Dataset &leave = DataForm->VacTB();
        if (leave.isEditing() && !entryUnderWay(leave, AddVacForm) && !leave.post())
            tk::msg::error(leave.lastError());
    }
    // The window closes whether or not the post succeeded.
    close();
}

void TVacForm::closeEvent(QCloseEvent *event)
{
    // Leaves the shared leave list unfiltered after the window closes.
    if (DataForm)
        DataForm->VacSQL().setFiltered(false);
    RecordWindowBase::closeEvent(event);
}
