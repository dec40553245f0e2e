/*
 * Runs the course window over the data module's course dataset DoraTB. The constructor builds only
 * the commands and the record panel. bindData later ties the navigator, grid and panel to DoraTB
 * and hooks its current-row, state and field signals. Those signals drive DBEdit1Change, which
 * sets command captions, enablement and visibility from the current row. They also drive
 * OrderDateEDChange, which reloads the employee's earlier courses into SameDoraSQL. Commands check
 * administrator rights and that a stored course is current. They then hand the work to the course
 * dialog, the return window, the print callbacks or the absence callback installed from outside.
 */
#include "records/DoraU.h"

#include "data/DataU.h"
#include "records/AddBackU3.h"
#include "records/AddDoraU.h"
#include "records/RecordParts.h"
#include "rules/RecordRules.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"
#include "toolkit/WindowParts.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>

TDoraForm *DoraForm = nullptr;

namespace {

// Every course row of one employee; OrderDateEDChange binds the current course's EmpID to it, or 0
// when that is null.
const QString kSameCourses = QStringLiteral("select * from dora where EmpID=?");
// Read through m_Trainee by DBEdit1Change to decide whether the absence command is shown for the
// current course's employee.
const QString kTraineeRetired = QStringLiteral("select Retire from employee where ID=?");
// The display format bindData gives to both flag columns, IsApproval and IsBack: two words
// separated by a semicolon.
const QString kYesNo = QStringLiteral("نعم;لا");

const QString kDeleteQuestion = QStringLiteral("هل أنت متأكد من حذف الدورة المشار إليها?");

// DBEdit1Change swaps between these two captions: the withdraw caption while the current course is
// approved, the approve caption otherwise.
const QString kApproveCaption = QStringLiteral("اعتماد F5");
const QString kWithdrawCaption = QStringLiteral("إلغاء الاعتماد F5");

// Closing and opening again makes the dataset run its statement afresh; used on each showing and
// after a delete.
void reopen(tk::Dataset &dataset)
{
    dataset.close();
    dataset.open();
}

} // namespace

namespace {

// The description handed to RecordWindowBase: object names, window captions and the grid's name,
// each passed as given.
RecordWindowBase::Kind courseWindow()
{
    RecordWindowBase::Kind kind;
    kind.objectName = QStringLiteral("DoraForm");
    kind.caption = QStringLiteral("الدورات");
    kind.title = QStringLiteral("الدورات");
    kind.gridName = QStringLiteral("DoraGrid");
    kind.searchText = QStringLiteral("0");
    return kind;
}

} // namespace

// Only widgets and commands are built here; nothing reads the data module until bindData runs.
TDoraForm::TDoraForm(QWidget *parent) : RecordWindowBase(courseWindow(), parent)
{
    buildCommands();
    m_RecordPanel = new TDoraFields(TDoraFields::Record, this);
    m_RecordPanel->setObjectName(QStringLiteral("RecordPanel"));
    setRecordView(m_RecordPanel);
    // The grid shows these DoraTB fields in this order; bindData later supplies headings for the
    // ones the table leaves without.
    DoraGrid()->setColumns(QStringList{
        QStringLiteral("DID"), QStringLiteral("EmpID"), QStringLiteral("OrderDate"), QStringLiteral("DName"),
        QStringLiteral("FromDate"), QStringLiteral("ToDate"), QStringLiteral("Place"), QStringLiteral("DSameID1"),
        QStringLiteral("DSameID2"), QStringLiteral("DSameID3"), QStringLiteral("AppEmpID"),
        QStringLiteral("AppDate"), QStringLiteral("IsApproval"), QStringLiteral("IsBack"),
        QStringLiteral("BackDate"), QStringLiteral("Note"), QStringLiteral("Why"), QStringLiteral("Days"),
        QStringLiteral("result")});
    // Each edit of the search box reruns the search at once.
    connect(Edit1(), &QLineEdit::textChanged, this, &TDoraForm::Edit1Change);
}

TDoraForm::~TDoraForm() = default;

// Each command is a window action with its own caption, shortcut and handler; the side buttons,
// menus and shortcuts all reach the same handlers through these actions.
void TDoraForm::buildCommands()
{
    m_AddDoraAction = addAction("AddDoraAction", QStringLiteral("إضافة دورة"), Qt::Key_F8,
                                [this] { AddDoraActionExecute(); });
    m_EditDoraAction = addAction("EditDoraAction", QStringLiteral("تعديل الدورة"), Qt::Key_F7,
                                 [this] { EditDoraActionExecute(); });
    m_AddApproveAction = addAction("AddApproveAction", QStringLiteral("اعتماد/فك F5"), Qt::Key_F5,
                                   [this] { AddApproveActionExecute(); });
    m_AddBackAction = addAction("AddBackAction", QStringLiteral("المباشرة"), Qt::Key_F3,
                                [this] { AddBackActionExecute(); });
    m_DelDora = addAction("DelDora", QStringLiteral("حذف دورة"), {}, [this] { DelDoraExecute(); });
    m_PrintDoraReq = addAction("PrintDoraReq", QStringLiteral("طباعة الحاق بدورة"), Qt::Key_F6,
                               [this] { PrintDoraReqExecute(); });
    m_PrintDoraFormAction = addAction("PrintDoraFormAction", QStringLiteral("طباعة استمارة"), {},
                                      [this] { PrintDoraFormActionExecute(); });
    m_PrintBackAction = addAction("PrintBackAction", QStringLiteral("طباعة مباشرة"), Qt::Key_F4,
                                  [this] { PrintBackActionExecute(); });
    m_NotInAction = addAction("NotInAction", QStringLiteral("إضافة تغيب"), {}, [this] { NotInActionExecute(); });
    m_NotBackAction = addAction("NotBackAction", QStringLiteral("تغيب بعد دورة"), {},
                                [this] { NotBackActionExecute(); });
    // The close action has no caption and is put on no button or menu, so it serves only the
    // Escape key.
    m_CloseAction = addAction("CloseAction", QString(), Qt::Key_Escape, [this] { closeWindow(); });

    addSideButton("AddDoraBtn", m_AddDoraAction, QStringLiteral("إضافة دورة F8"));
    addSideButton("EditDoraBtn", m_EditDoraAction);
    addSideButton("ApproveBtn", m_AddApproveAction);
    addSideButton("PrintDoraReqBtn", m_PrintDoraReq);
    addSideButton("PrintDoraFormBtn", m_PrintDoraFormAction);
    addSideButton("PrintBackBtn", m_PrintBackAction, QStringLiteral("طباعة مباشرة F4"));
    addSideButton("BackBtn", m_AddBackAction);
    // Only this side button is kept, so that NotInBtn() can hand it out.
    m_NotInBtn = addSideButton("NotInBtn", m_NotInAction);

    fillMenus({m_AddDoraAction, m_EditDoraAction, m_AddBackAction, m_AddApproveAction}, {m_DelDora},
              {m_PrintDoraReq, m_PrintBackAction, m_NotBackAction});
    // The nomination form under its longer name.
    QAction *nomination = PrintMenu()->addAction(QStringLiteral("طباعة استمارة ترشيح"));
    nomination->setObjectName(QStringLiteral("NominationMenuItem"));
    // Triggering the menu item triggers the print action, so both run the same handler.
    connect(nomination, &QAction::triggered, m_PrintDoraFormAction, &QAction::trigger);
}

void TDoraForm::bindData()
{
    // m_bound makes repeated calls do nothing. With no data module yet, nothing is marked bound,
    // so a later call still binds.
    if (m_bound || !DataForm)
        return;
    m_bound = true;
    // Every control of the window shares this one dataset, so its current row is the course the
    // window shows.
    tk::Dataset &course = DataForm->DoraTB();
    DBNavigator1()->setDataset(&course);
    m_RecordPanel->bindData();
    // The grid's headings where the table has none, and its flags in words.
    const QPair<const char *, QString> headings[] = {
        {"IsApproval", QStringLiteral("معتمدة")}, {"IsBack", QStringLiteral("باشر")},
        {"BackDate", QStringLiteral("تاريخ المباشرة")}, {"Note", QStringLiteral("ملاحظات")},
        {"Why", QStringLiteral("التعليق")}, {"Days", QStringLiteral("المدة")}};
    for (const auto &[field, heading] : headings)
        course.setHeading(QString::fromLatin1(field), heading);
    // Both flags are shown as words rather than raw values.
    course.setDisplayFormat(QStringLiteral("IsApproval"), kYesNo);
    course.setDisplayFormat(QStringLiteral("IsBack"), kYesNo);
    DoraGrid()->setDataset(&course);

    // A private dataset on the data module's connection; DBEdit1Change opens and closes it for
    // each lookup of the trainee's retirement.
    m_Trainee = new tk::Dataset(QStringLiteral("DoraTrainee"), this);
    m_Trainee->setConnectionName(DataForm->connectionName());

    // Moving to another course refreshes the Hijri label, the earlier-courses list and the
    // approver rule first, then the command states.
    connect(&course, &tk::Dataset::currentChanged, this, [this] {
        OrderDateEDChange();
        DBEdit1Change();
    });
    // Entering or leaving edit or insert, storing and cancelling all change what the commands
    // allow.
    connect(&course, &tk::Dataset::stateChanged, this, &TDoraForm::DBEdit1Change);
    // A new trainee typed into the current course can make the chosen approver the same person, so
    // the approver rule is checked again.
    connect(&course, &tk::Dataset::fieldChanged, this, [this](const QString &field) {
        if (field.compare(QStringLiteral("EmpID"), Qt::CaseInsensitive) == 0)
            filterApprovers();
    });
    // The course current at binding time gets the same refresh a course change would give it.
    OrderDateEDChange();
}

// True only when DoraTB is open, not empty, and its current row has a DID; a row whose DID is null
// counts as no course.
bool TDoraForm::hasCourse() const
{
    if (!DataForm)
        return false;
    const tk::Dataset &course = DataForm->DoraTB();
    return course.isOpen() && !course.isEmpty() && !course.isNull(QStringLiteral("DID"));
}

// ---- showing, search, course-change hooks ------------------------------------------

void TDoraForm::showEvent(QShowEvent *event)
{
    RecordWindowBase::showEvent(event);
    // Shown by the program, not restored by the window system.
    if (!event->spontaneous())
        FormShow();
}

void TDoraForm::closeEvent(QCloseEvent *event)
{
    // FormClose runs before the base class handles the close.
    FormClose();
    tk::Form::closeEvent(event);
}

// Binds on the first showing, limits approval and deletion to administrators, reads the course
// list afresh, then sets the commands for the course now current.
void TDoraForm::FormShow()
{
    bindData();
    const bool admin = signedInAdmin();
    m_AddApproveAction->setEnabled(admin);
    m_DelDora->setEnabled(admin);
    if (!DataForm)
        return;
    reopen(DataForm->DoraSQL());
    // Run after the reopen so the captions and enablement match the row the fresh read made
    // current.
    DBEdit1Change();
}

void TDoraForm::FormClose()
{
    if (!DataForm)
        return;
}

// While a course is being entered or edited the search is skipped, so the row under edit stays
// current. Otherwise the filter is built from the box text, and the last matching course becomes
// current. For example, with three courses of one employee, the third in dataset order is shown.
void TDoraForm::Edit1Change()
{
    if (!DataForm)
        return;
    tk::Dataset &course = DataForm->DoraTB();
    if (course.isEditing())
        return;
    tk::filterByNumber(Edit1()->text(), course, QStringLiteral("EmpID"), &DataForm->DoraSQL(),
                       QStringLiteral("ID"));
    course.last();
}

// Setting a line edit to the text it already holds emits no textChanged, so in that case the
// search is run directly.
void TDoraForm::SearchFor(const QString &text)
{
    if (Edit1()->text() == text)
        Edit1Change();
    else
        Edit1()->setText(text);
}

// Returns at once while the window is hidden. The return command needs an approved course, and
// printing the return notice needs one marked back. The "not back" absence is enabled only when
// the end date has passed without a return: with ToDate yesterday and IsBack false it is enabled,
// while with ToDate today it is not, because the test is strict.
void TDoraForm::DBEdit1Change()
{
    if (!DataForm || !isVisible())
        return;
    const tk::Dataset &course = DataForm->DoraTB();
    const bool shown = course.isOpen() && !course.isEmpty();
    const bool approved = shown && course.asBool(QStringLiteral("IsApproval"));
    const bool back = shown && course.asBool(QStringLiteral("IsBack"));
    m_AddApproveAction->setText(approved ? kWithdrawCaption : kApproveCaption);
    m_PrintBackAction->setEnabled(back);
    m_AddBackAction->setEnabled(approved);
    // Approval and editing depend only on rights here; EditDoraActionExecute turns away approved
    // courses by itself.
    m_AddApproveAction->setEnabled(signedInAdmin());
    m_EditDoraAction->setEnabled(signedInAdmin());
    const QDate lastDay = shown ? course.asDate(QStringLiteral("ToDate")) : QDate();
    // An invalid or null ToDate keeps the "not back" command disabled.
    m_NotBackAction->setEnabled(shown && !back && lastDay.isValid() && tk::today() > lastDay);

    // The absence button is for employees in service; shown when unknown.
    bool retired = false;
    // With no current course, or a null EmpID, retired stays false, so the absence command is
    // shown; it is also shown when the lookup fails or finds no employee row.
    const QVariant employee = shown ? course.value(QStringLiteral("EmpID")) : QVariant();
    if (!employee.isNull()) {
        m_Trainee->setSql(kTraineeRetired, {employee});
        if (m_Trainee->open() && !m_Trainee->isEmpty())
            retired = m_Trainee->asBool(QStringLiteral("Retire"));
        // The lookup dataset is closed after every read, so the next call starts fresh.
        m_Trainee->close();
    }
    m_NotInAction->setVisible(!retired);
}

// Does nothing until DoraTB is open. It then refreshes the record panel's Hijri display and reruns
// the earlier-courses query for the current employee, closing it before new parameters are set.
// Finally it applies the approver rule.
void TDoraForm::OrderDateEDChange()
{
    if (!DataForm)
        return;
    const tk::Dataset &course = DataForm->DoraTB();
    if (!course.isOpen())
        return;
    m_RecordPanel->showHijri();
    const QVariant employee = course.value(QStringLiteral("EmpID"));
    tk::Dataset &same = DataForm->SameDoraSQL();
    same.close();
    // A null employee is bound as 0, so the statement still runs with a value.
    same.setSql(kSameCourses, {employee.isNull() ? QVariant(0) : employee});
    same.open();
    filterApprovers();
}

// Acts only while the course row is being edited. When the approver equals the trainee, the
// approver is cleared; for example, EmpID 512 with AppEmpID 512 leaves AppEmpID empty.
void TDoraForm::filterApprovers()
{
    tk::Dataset &course = DataForm->DoraTB();
    const QVariant employee = course.isOpen() ? course.value(QStringLiteral("EmpID")) : QVariant();
    if (course.isEditing() && !employee.isNull() && course.value(QStringLiteral("AppEmpID")) == employee)
        course.clearValue(QStringLiteral("AppEmpID"));
}

// ---- commands ---------------------------------------------------------------------

void TDoraForm::openCourseDialog(bool newCourse)
{
    tk::Dataset &course = DataForm->DoraTB();
    openEntry(course, AddDoraForm, newCourse, [&course, newCourse] {
        if (newCourse)
            course.setValue(QStringLiteral("OrderDate"), tk::today());
    });
}

void TDoraForm::AddDoraActionExecute()
{
    if (DataForm && AddDoraForm)
        openCourseDialog(true);
}

// An approved course is turned away with the rule's message before the dialog opens, so approval
// must be withdrawn before an edit.
void TDoraForm::EditDoraActionExecute()
{
    // The action is disabled for other users; the handler holds the line
    // for every other way in.
    if (!AddDoraForm || !signedInAdmin() || !hasCourse())
        return;
    if (DataForm->DoraTB().asBool(QStringLiteral("IsApproval"))) {
        tk::msg::info(rules::approvedNoEditText(rules::RecordKind::Course));
        return;
    }
    openCourseDialog(false);
}

// Deletion asks for confirmation first. A refused delete shows the dataset's error, and the course
// list is read afresh either way.
void TDoraForm::DelDoraExecute()
{
    if (!signedInAdmin() || !hasCourse())
        return;
    tk::Dataset &course = DataForm->DoraTB();
    if (!tk::msg::confirm(kDeleteQuestion))
        return;
    if (!course.remove())
        tk::msg::error(course.lastError());
    reopen(DataForm->DoraSQL());
}

// Approval or withdrawal is left to toggleApproval. The refresh afterwards flips the caption and
// the return command to match the new state.
void TDoraForm::AddApproveActionExecute()
{
    if (!signedInAdmin() || !hasCourse())
        return;
    toggleApproval(DataForm->DoraTB(), rules::RecordKind::Course, AddDoraForm);
    DBEdit1Change();
}

// Works only on an approved, stored course. The course row is put in edit and given today's return
// order date when it has none, then the return window opens with its fields editable.
void TDoraForm::AddBackActionExecute()
{
    if (!AddBackDoraForm || !hasCourse())
        return;
    tk::Dataset &course = DataForm->DoraTB();
    if (!course.asBool(QStringLiteral("IsApproval")))
        return;
    showFront();
    AddBackDoraForm->setFieldsEditable(true, QStringLiteral("إضافة مباشرة بعد دورة"));
    if (course.edit() && course.isNull(QStringLiteral("BackOrderDate")))
        course.setValue(QStringLiteral("BackOrderDate"), tk::today());
    AddBackDoraForm->showMaximizedFront();
}

// Nothing is printed without a stored, shown course or without a handed-over print; the print
// receives the course's DID.
void TDoraForm::PrintDoraReqExecute()
{
    if (courseShown() && m_prints.enrolment)
        m_prints.enrolment(DataForm->DoraTB().asInt(QStringLiteral("DID")));
}

void TDoraForm::PrintDoraFormActionExecute()
{
    if (courseShown() && m_prints.nomination)
        m_prints.nomination(DataForm->DoraTB().asInt(QStringLiteral("DID")));
}

void TDoraForm::PrintBackActionExecute()
{
    if (!courseShown())
        return;
    // The notice is read from the stored course: a return being recorded
    // is stored first; a course being edited in the course dialog is
    // stored from there or not at all.
    tk::Dataset &course = DataForm->DoraTB();
    // The row is stored first only when it is in edit and the course dialog is not the one editing
    // it. A failed store shows its error and prints nothing.
    if (course.state() == tk::Dataset::State::Edit && !entryUnderWay(course, AddDoraForm) && !course.post()) {
        tk::msg::error(course.lastError());
        return;
    }
    if (m_prints.returnNotice)
        m_prints.returnNotice(course.asInt(QStringLiteral("DID")));
}

// A row being inserted does not count even when it has a DID. Every false answer also shows the
// rule's "no record" message, so callers need not report it again.
bool TDoraForm::courseShown() const
{
    if (hasCourse() && DataForm->DoraTB().state() != tk::Dataset::State::Insert)
        return true;
    tk::msg::info(rules::noRecordText(rules::RecordKind::Course));
    return false;
}

void TDoraForm::setNewNotIn(std::function<void(int)> newNotIn) { m_newNotIn = std::move(newNotIn); }

// Needs a shown course with an employee. The employee number goes to the absence window's callback
// as an int, and nothing happens when no callback has been set.
void TDoraForm::startAbsence()
{
    if (!courseShown())
        return;
    const QVariant employee = DataForm->DoraTB().value(QStringLiteral("EmpID"));
    if (employee.isNull())
        return;
    if (m_newNotIn)
        m_newNotIn(employee.toInt());
}

// Both absence commands start the same new absence for the current course's employee.
void TDoraForm::NotInActionExecute() { startAbsence(); }

void TDoraForm::NotBackActionExecute() { startAbsence(); }
