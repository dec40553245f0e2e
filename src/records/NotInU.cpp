/*
 * Runs the absence window over DataForm's NotInTb, either one record at a time or as a grid,
 * filtered by the military number typed in the search box. It holds the absence commands: edit
 * through the absence dialog, approval toggled with a date window, print, delete, and return
 * through the return dialog. The constructor builds the commands, the record panel and the grid
 * columns, then binds to the data module; when DataForm does not exist yet, FormShow binds later.
 * The grid's name columns come from cached employee and title names, which go stale on any change
 * to absences, employees or titles and are read again on the next lookup. While bound, the data
 * module's onNotInDays callback feeds the panel its still-absent flag and weekday names.
 */
#include "records/NotInU.h"

#include "data/DataU.h"
#include "data/DateU.h"
#include "records/AddBackU2.h"
#include "records/AddNotInU.h"
#include "rules/RecordPeriods.h"
#include "rules/RecordRules.h"
#include "toolkit/ActionList.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"
#include "toolkit/WindowParts.h"

#include <QCloseEvent>
#include <QSqlQuery>
#include <QDialog>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

TNotInForm *NotInForm = nullptr;

namespace {

const QString kDeleteQuestion = QStringLiteral("هل أنت متأكد أنلك تريد حذف التغيب");

// Null when there is no data module; the commands check hasAbsence before dereferencing it.
tk::Dataset *absences()
{
    return DataForm ? &DataForm->NotInTb() : nullptr;
}

RecordWindowBase::Kind absenceWindow()
{
    RecordWindowBase::Kind kind;
    kind.objectName = QStringLiteral("NotInForm");
    kind.caption = QStringLiteral("استعلام تغيب");
    kind.title = QStringLiteral("التغيب");
    kind.gridName = QStringLiteral("NISGrid");
    kind.searchText = QStringLiteral("0");
    kind.actionsName = QStringLiteral("ActionList1");
    return kind;
}

} // namespace

// bindData comes last because it binds the panel and grid created just above.
TNotInForm::TNotInForm(QWidget *parent) : RecordWindowBase(absenceWindow(), parent)
{
    // This window has no menus, and a click in its search box only places the cursor.
    MainMenu1()->hide();
    Edit1()->setSelectOnClick(false);
    DBNavigator1()->setObjectName(QStringLiteral("Navigator"));
    ViewBtn()->setObjectName(QStringLiteral("SpeedButton10"));
    buildCommands();
    m_NIPanel = new TNotInFields(TNotInFields::Record, this);
    m_NIPanel->setObjectName(QStringLiteral("NIPanel"));
    setRecordView(m_NIPanel);
    buildGridColumns();
    connect(Edit1(), &QLineEdit::textChanged, this, &TNotInForm::Edit1Change);
    bindData();
}

// onNotInDays is cleared only when this window set it, so the data module is not left holding a
// callback into a destroyed window.
TNotInForm::~TNotInForm()
{
    if (DataForm && m_bound)
        DataForm->onNotInDays = nullptr;
}

// The edit and approval buttons carry their actions. The print, delete and return buttons have no
// action or key; they run through their click handlers.
void TNotInForm::buildCommands()
{
    m_EditNotIn = addAction("EditNotIn", QStringLiteral("تعديل    F7"), Qt::Key_F7, [this] { EditNotInExecute(); });
    m_AppNotInAction = addAction("AppNotInAction", QStringLiteral("اعتماد / فك F5"), Qt::Key_F5,
                                 [this] { AppNotInActionExecute(); });
    m_PrintNotInAction = addAction("PrintNotInAction", QStringLiteral("طباعة طلب F6"), Qt::Key_F6,
                                   [this] { PrintNotInActionExecute(); });
    addAction("CloseAction", QString(), Qt::Key_Escape, [this] { CloseActionExecute(); });

    m_SpeedButton5 = addSideButton("SpeedButton5", m_EditNotIn, QStringLiteral("تعديل    F7"));
    m_AppBtn = addSideButton("AppBtn", m_AppNotInAction, QStringLiteral("اعتماد / فك F5"));
    m_SpeedButton7 = addSideButton("SpeedButton7", nullptr, QStringLiteral("طباعة طلب F6"));
    m_SpeedButton4 = addSideButton("SpeedButton4", nullptr, QStringLiteral("حذف"));
    m_SpeedButton3 = addSideButton("SpeedButton3", nullptr, QStringLiteral("المباشرة"));
    connect(m_SpeedButton7, &QPushButton::clicked, this, &TNotInForm::SpeedButton7Click);
    connect(m_SpeedButton4, &QPushButton::clicked, this, &TNotInForm::SpeedButton4Click);
    connect(m_SpeedButton3, &QPushButton::clicked, this, &TNotInForm::SpeedButton3Click);
}

// Every column of the absence, with the employee's, the approver's and the
// title's names beside their numbers, as the leave list shows them.
void TNotInForm::buildGridColumns()
{
    // field names a column only. named adds a title, width 0, the key column whose value is looked
    // up, and the lookup that turns it into text.
    auto field = [](const char *name) { return tk::GridColumn{QString::fromLatin1(name)}; };
    auto named = [](const char *name, const char *title, const char *key,
                    std::function<QString(const QVariant &)> lookup) {
        return tk::GridColumn{QString::fromLatin1(name), QString::fromUtf8(title), 0, QString::fromLatin1(key),
                              std::move(lookup)};
    };
    const auto employee = [this](const QVariant &id) { return employeeName(id); };
    NISGrid()->setGridColumns({
        field("NotInID"), field("NotInOrderDate"), field("EmpID"),
        named("EmpName", "الاسم", "EmpID", employee),
        field("FromDate"), field("ToDate"), field("Days"), field("ApprovalEmpID"),
        named("ApprovalName", "اسم المعتمد", "ApprovalEmpID", employee),
        field("ApprovalDate"), field("IsApproval"),
        tk::GridColumn{QStringLiteral("MPosID"), QStringLiteral("م المنصب")},
        named("MPosName", "منصب المعتمد", "MPosID", [this](const QVariant &id) { return titleName(id); }),
        field("Why"), field("Note"), field("IsBack"), field("BackOrderDate"), field("BackDate"),
        field("BackApprovalEmpID"), field("BackApprovDate"), field("BackNote"), field("MPosIDBack")});
    NISGrid()->setFitColumns(true);
}

// A null id gives an empty name. So does an id missing from the cache, since value() returns an
// empty string for an absent key.
QString TNotInForm::employeeName(const QVariant &id)
{
    if (!m_namesRead)
        readNames();
    return id.isNull() ? QString() : m_employeeNames.value(id.toLongLong());
}

QString TNotInForm::titleName(const QVariant &id)
{
    if (!m_namesRead)
        readNames();
    return id.isNull() ? QString() : m_titleNames.value(id.toLongLong());
}

// Only the employees that absences name: one statement, not every employee.
void TNotInForm::readNames()
{
    // Marked read before querying, so a failed query leaves empty caches. They are not read again
    // until a source dataset marks them stale.
    m_namesRead = true;
    m_employeeNames.clear();
    m_titleNames.clear();
    if (!DataForm)
        return;
    QSqlQuery q(DataForm->database());
    // Reads only the employees that some absence names, as absentee or approver; every title is
    // read below.
    if (q.exec(QStringLiteral("select ID, EName from employee where ID in (select EmpID from notin)"
                              " or ID in (select ApprovalEmpID from notin)")))
        while (q.next())
            m_employeeNames.insert(q.value(0).toLongLong(), q.value(1).toString());
    if (q.exec(QStringLiteral("select MPID, ManagerPos from mpos")))
        while (q.next())
            m_titleNames.insert(q.value(0).toLongLong(), q.value(1).toString());
}

void TNotInForm::bindData()
{
    // Binds once, and only after DataForm exists. FormShow calls this again for a window built
    // before the data module.
    if (m_bound || !DataForm)
        return;
    m_bound = true;
    tk::Dataset &absence = DataForm->NotInTb();
    m_NIPanel->bindData();
    DBNavigator1()->setDataset(&absence);
    absence.setHeading(QStringLiteral("Days"), QStringLiteral("عدد الأيام"));
    // Names are read again once something they come from has changed.
    for (tk::Dataset *source : {&absence, &DataForm->EmpTB(), &DataForm->MPosTB()}) {
        // Opening, resetting or changing a row of any of the three tables makes the next name
        // lookup read again.
        const auto stale = [this] { m_namesRead = false; };
        connect(source, &tk::Dataset::opened, this, stale);
        connect(source, &tk::Dataset::rowsReset, this, stale);
        connect(source, &tk::Dataset::rowChanged, this, stale);
    }
    NISGrid()->setDataset(&absence);
    DataForm->onNotInDays = [this](bool stillAbsent, const QString &fromDay, const QString &toDay) {
        m_NIPanel->showStillAbsent(stillAbsent);
        m_NIPanel->setDayNames(fromDay, toDay);
    };
    // The weekday names and the last day follow the operator through the
    // list; the stored count is brought up to date only on showing.
    connect(&absence, &tk::Dataset::currentChanged, this, [this] {
        // Moving through the list while the window is hidden does nothing.
        if (!isVisible())
            return;
        ExcludeAbsentFromApprovers();
        m_NIPanel->showCurrentDays();
    });
}

void TNotInForm::setPrintNotIn(PrintHandler print)
{
    m_print = std::move(print);
}

// A row still being inserted counts as no absence, so no command acts on an unsaved new one.
bool TNotInForm::hasAbsence() const
{
    const tk::Dataset *absence = absences();
    return absence && absence->isOpen() && !absence->isEmpty()
        && absence->state() != tk::Dataset::State::Insert;
}

// ---- showing, closing, search -----------------------------------------------------

void TNotInForm::FormShow()
{
    // Binding comes first, since it may be the first moment DataForm exists. The stored day counts
    // are updated last, after the lists and the panel's days are shown.
    bindData();
    if (!DataForm)
        return;
    ReloadNotInLists();
    m_NIPanel->showCurrentDays();
    rules::updateAbsenceDays(*DataForm);
}

void TNotInForm::closeEvent(QCloseEvent *event)
{
    // FormClose runs before the base class handles the close.
    FormClose();
    RecordWindowBase::closeEvent(event);
}

void TNotInForm::FormClose()
{
    if (!DataForm)
        return;
    // The window opens from the main window or comes back after its
    // absence dialog: closing it shows no other window.
    tk::Dataset &absence = DataForm->NotInTb();
    // A pending edit is dropped, not stored.
    if (absence.isEditing())
        absence.cancel();
    // The officers and full employee tables are closed only when the leave window is absent or
    // hidden.
    if (!m_leaveWindow || !m_leaveWindow->isVisible()) {
        DataForm->OfficersTB().close();
        DataForm->EmpFullTB().close();
    }
}

void TNotInForm::Edit1Change()
{
    tk::Dataset *absence = absences();
    // Text typed while the absence is being edited filters nothing until the next change after the
    // edit.
    if (!absence || absence->isEditing())
        return;
    tk::filterByNumber(Edit1()->text(), *absence, QStringLiteral("EmpID"));
    // The view ends on the last absence left by the filter.
    absence->last();
}

void TNotInForm::Edit1DblClick()
{
    // Setting the text fires textChanged, so Edit1Change filters on "*".
    Edit1()->setText(QStringLiteral("*"));
}

// ---- commands ---------------------------------------------------------------------

void TNotInForm::EditNotInExecute()
{
    if (!AddNotInForm || !hasAbsence())
        return;
    // An approved absence is refused with a message instead of opening the dialog.
    if (absences()->asBool(QStringLiteral("IsApproval"))) {
        tk::msg::info(rules::approvedNoEditText(rules::RecordKind::Absence));
        return;
    }
    AddNotInForm->OpenNotIn(absences()->asInt(QStringLiteral("NotInID")));
}

void TNotInForm::AppNotInActionExecute()
{
    if (!hasAbsence())
        return;
    tk::Dataset &absence = *absences();
    if (entryUnderWay(absence, AddNotInForm)) {
        tk::msg::info(rules::enteringNoApprovalText(rules::RecordKind::Absence));
        return;
    }
    // Withdrawing turns the approval off and clears its date in a single post.
    if (absence.asBool(QStringLiteral("IsApproval"))) {
        if (absence.edit()) {
            absence.setValue(QStringLiteral("IsApproval"), 0);
            absence.clearValue(QStringLiteral("ApprovalDate"));
            absence.post();
        }
        return;
    }
    // When the date window is closed without accepting, the edit is cancelled only if it was
    // started here. An edit already under way is kept.
    const bool wasEditing = absence.isEditing();
    if (!DateForm || !absence.edit())
        return;
    DateForm->SetDbEditDate(m_NIPanel->ApprovalDateEd(), false, QStringLiteral("تاريخ التغيب"));
    // A closed date window approves nothing.
    if (DateForm->result() != QDialog::Accepted) {
        if (!wasEditing)
            absence.cancel();
        return;
    }
    // The approval date was written through the panel's date field by the date window; only the
    // flag is set before posting.
    absence.setValue(QStringLiteral("IsApproval"), 1);
    if (!absence.post())
        tk::msg::error(absence.lastError());
}

void TNotInForm::PrintNotInActionExecute()
{
    // With an absence shown but no print handler set, nothing happens.
    if (!hasAbsence())
        tk::msg::info(rules::noRecordText(rules::RecordKind::Absence));
    else if (m_print)
        m_print(absences()->asInt(QStringLiteral("NotInID")));
}

void TNotInForm::SpeedButton7Click()
{
    // Goes through the action list, so the button does the same as F6.
    Actions()->execute(m_PrintNotInAction);
}

void TNotInForm::SpeedButton4Click()
{
    if (!hasAbsence() || !tk::msg::confirm(kDeleteQuestion))
        return;
    tk::Dataset &absence = *absences();
    if (!absence.remove())
        tk::msg::error(absence.lastError());
}

void TNotInForm::SpeedButton3Click()
{
    if (!AddBackNotInForm || !hasAbsence())
        return;
    // The absence is put in edit and left there when the dialog shows. It gets today's date as its
    // return order date only when it has none.
    AddBackNotInForm->setFieldsEditable(true, QStringLiteral("إضافة مباشرة تغيب"));
    tk::Dataset &absence = *absences();
    if (absence.edit() && absence.isNull(QStringLiteral("BackOrderDate")))
        absence.setValue(QStringLiteral("BackOrderDate"), tk::today());
    AddBackNotInForm->showMaximizedFront();
}

void TNotInForm::OrderDateEDChange()
{
    // Shows the Hijri form of the order date on the panel.
    m_NIPanel->showHijri();
}

// close() raises closeEvent, so FormClose runs for Esc as well.
void TNotInForm::CloseActionExecute() { close(); }
