/*
 * Lists courses in one paged dataset shared by the grid, the navigator and the read-only
 * CourseFields panel, and turns each command into a guard followed by a call through Links. The
 * search box decides what is read: search rebinds the employee filter and opens the dataset. Every
 * change of current row, state or closing reaches updateCommands through the held call m_commands,
 * which enables the actions from the course on show and asks a separate one-row query whether its
 * employee is retired. Commands that read stored data post pending typing first, and administrator
 * commands check the session again although their actions are disabled for others.
 */
#include "records/CourseWindow.h"

#include "data/DataModule.h"
#include "data/Session.h"
#include "records/CourseFields.h"
#include "records/RecordParts.h"
#include "rules/RecordRules.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"
#include "toolkit/TypedInput.h"
#include "toolkit/WindowParts.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>

namespace {

// Run and closed again on each updateCommands for the current course's employee.
const QString kTraineeRetired = QStringLiteral("select Retire from employee where ID=?");
const QString kDeleteQuestion = QStringLiteral("هل أنت متأكد من حذف الدورة المشار إليها?");
const QString kApproveCaption = QStringLiteral("اعتماد F5");
const QString kWithdrawCaption = QStringLiteral("إلغاء الاعتماد F5");

RecordWindowBase::Kind courseWindowKind()
{
    RecordWindowBase::Kind kind;
    kind.objectName = QStringLiteral("CourseWindow");
    kind.caption = QStringLiteral("الدورات");
    kind.title = QStringLiteral("الدورات");
    kind.gridName = QStringLiteral("CourseGrid");
    kind.searchText = QStringLiteral("0");
    return kind;
}

} // namespace

CourseWindow::CourseWindow(DataModule &data, Session &session, QWidget *parent)
    : RecordWindowBase(courseWindowKind(), data, parent), m_session(session)
{
    // The actions exist before any dataset signal can reach updateCommands, which writes to them.
    buildCommands();
    m_courses = newCourseRecords(data, QStringLiteral("CourseList"), this);
    // Rows are read kListPageSize at a time.
    m_courses->setPageSize(kListPageSize);
    // Bound to no control: it is given its SQL and opened only inside updateCommands.
    m_trainee = new tk::Dataset(QStringLiteral("CourseTrainee"), this);
    m_trainee->setConnectionName(data.connectionName());

    m_recordPanel = new CourseFields(CourseFields::Record, data, this);
    m_recordPanel->setObjectName(QStringLiteral("RecordPanel"));
    setRecordView(m_recordPanel);
    // The panel, grid and navigator share this dataset, so all three stand on the same current
    // course.
    m_recordPanel->bind(m_courses);
    GridView()->setColumns(QStringList{
        QStringLiteral("DID"), QStringLiteral("EmpID"), QStringLiteral("OrderDate"), QStringLiteral("DName"),
        QStringLiteral("FromDate"), QStringLiteral("ToDate"), QStringLiteral("Place"), QStringLiteral("DSameID1"),
        QStringLiteral("DSameID2"), QStringLiteral("DSameID3"), QStringLiteral("AppEmpID"),
        QStringLiteral("AppDate"), QStringLiteral("IsApproval"), QStringLiteral("IsBack"),
        QStringLiteral("BackDate"), QStringLiteral("Note"), QStringLiteral("Why"), QStringLiteral("Days"),
        QStringLiteral("result")});
    GridView()->setDataset(m_courses);
    DBNavigator1()->setDataset(m_courses);

    // Every keystroke in the search box reruns search.
    connect(Edit1(), &QLineEdit::textChanged, this, &CourseWindow::search);
    // Each notification goes through m_commands, so while a Hold on it lives, as in search, they
    // collapse into one updateCommands when it ends.
    connect(m_courses, &tk::Dataset::currentChanged, this, [this] { m_commands(); });
    connect(m_courses, &tk::Dataset::stateChanged, this, [this] { m_commands(); });
    connect(m_courses, &tk::Dataset::closed, this, [this] { m_commands(); });
}

CourseWindow::~CourseWindow() = default;

void CourseWindow::buildCommands()
{
    m_newAction = addAction("NewCourseAction", QStringLiteral("إضافة دورة"), Qt::Key_F8, [this] { newCourse(); });
    m_editAction = addAction("EditCourseAction", QStringLiteral("تعديل الدورة"), Qt::Key_F7,
                             [this] { editCourse(); });
    m_approveAction = addAction("ApproveAction", QStringLiteral("اعتماد/فك F5"), Qt::Key_F5,
                                [this] { toggleApproval(); });
    m_returnAction = addAction("ReturnAction", QStringLiteral("المباشرة"), Qt::Key_F3, [this] { openReturn(); });
    m_deleteAction = addAction("DeleteCourseAction", QStringLiteral("حذف دورة"), {}, [this] { deleteCourse(); });
    m_enrolmentAction = addAction("EnrolmentAction", QStringLiteral("طباعة الحاق بدورة"), Qt::Key_F6,
                                  [this] { printEnrolment(); });
    m_nominationAction = addAction("NominationAction", QStringLiteral("طباعة استمارة"), {},
                                   [this] { printNomination(); });
    m_returnNoticeAction = addAction("ReturnNoticeAction", QStringLiteral("طباعة مباشرة"), Qt::Key_F4,
                                     [this] { printReturnNotice(); });
    m_absenceAction = addAction("AbsenceAction", QStringLiteral("إضافة تغيب"), {}, [this] { newAbsence(); });
    m_notBackAction = addAction("NotBackAction", QStringLiteral("تغيب بعد دورة"), {}, [this] { newAbsence(); });
    addAction("CloseAction", QString(), Qt::Key_Escape, [this] { closeWindow(); });

    addSideButton("NewCourseButton", m_newAction, QStringLiteral("إضافة دورة F8"));
    addSideButton("EditCourseButton", m_editAction);
    addSideButton("ApproveButton", m_approveAction);
    addSideButton("EnrolmentButton", m_enrolmentAction);
    addSideButton("NominationButton", m_nominationAction);
    addSideButton("ReturnNoticeButton", m_returnNoticeAction, QStringLiteral("طباعة مباشرة F4"));
    addSideButton("ReturnButton", m_returnAction);
    addSideButton("AbsenceButton", m_absenceAction);

    fillMenus({m_newAction, m_editAction, m_returnAction, m_approveAction}, {m_deleteAction},
              {m_enrolmentAction, m_returnNoticeAction, m_notBackAction});
    // The nomination form under its longer name.
    QAction *nomination = PrintMenu()->addAction(QStringLiteral("طباعة استمارة ترشيح"));
    nomination->setObjectName(QStringLiteral("NominationMenuItem"));
    // The menu item triggers the same action, so the guard and link of printNomination run
    // whichever way it is started.
    connect(nomination, &QAction::triggered, m_nominationAction, &QAction::trigger);
}

bool CourseWindow::signedInAdministrator() const { return m_session.isAdmin(); }

bool CourseWindow::hasCourse() const
{
    return m_courses->isOpen() && !m_courses->isEmpty() && !m_courses->isNull(QStringLiteral("DID"));
}

int CourseWindow::currentId() const { return m_courses->asInt(QStringLiteral("DID")); }

// ---- showing, search, what the commands allow ------------------------------------

void CourseWindow::showEvent(QShowEvent *event)
{
    RecordWindowBase::showEvent(event);
    // Shown by the program, not restored by the window system.
    if (event->spontaneous())
        return;
    openUnsearchedList(*m_courses);
    const bool admin = signedInAdministrator();
    // Delete follows the session only here; updateCommands resets approve and edit but never
    // delete, so delete keeps this value until the next show.
    m_approveAction->setEnabled(admin);
    m_deleteAction->setEnabled(admin);
    updateCommands();
}

void CourseWindow::search()
{
    // While a course is edited here or in the dialog, typing in the box leaves the list on its old
    // filter.
    if (m_courses->isEditing() || (m_links.dialogEntering && m_links.dialogEntering()))
        return;
    // The list is read again and then stands on its last course: the
    // commands and the record view follow that course once.
    const tk::HeldCall::Hold commands(m_commands);
    const tk::HeldCall::Hold following = m_recordPanel->holdFollowing();
    const QString text = Edit1()->text();
    const bool all = text == QLatin1String("*");
    const qint64 employee = all ? 0 : tk::searchNumber(text);
    // Any text other than "*" whose searchNumber is not positive closes the list and reads
    // nothing; otherwise the number becomes the EmpID filter.
    if (!all && employee <= 0) {
        m_courses->close();
        return;
    }
    // An empty where clause lifts the filter for "*"; the dataset is opened only when setWhere
    // left it closed.
    const bool read = all ? m_courses->setWhere(QString())
                          : m_courses->setWhere(QStringLiteral("EmpID=?"), {employee});
    if (!read || (!m_courses->isOpen() && !m_courses->open())) {
        tk::msg::error(m_courses->lastError());
        return;
    }
    // The two holds end after this, also on the early returns, so the panel and commands update
    // once for the course finally shown.
    m_courses->last();
}

void CourseWindow::searchFor(const QString &text)
{
    // Setting an identical text emits no textChanged, so search is called directly in that case.
    if (Edit1()->text() == text)
        search();
    else
        Edit1()->setText(text);
}

void CourseWindow::showCourses(bool reshow, const QVariant &employee, const QVariant &courseId)
{
    if (reshow) {
        // A close and show by the program makes showEvent non-spontaneous, so the list is reopened
        // and the rights reread.
        close();
        show();
    }
    // A null employee empties the box, which lists nothing.
    searchFor(employee.isNull() ? QString() : employee.toString());
    if (!courseId.isNull())
        m_courses->locate(QStringLiteral("DID"), courseId);
}

void CourseWindow::courseChanged(int courseId)
{
    // locate moves the current row to that course; the row is reread only when it is found and
    // nothing is being edited here, so typing in progress is not overwritten.
    if (m_courses->isOpen() && !m_courses->isEditing() && m_courses->locate(QStringLiteral("DID"), courseId))
        m_courses->refreshRow();
}

void CourseWindow::updateCommands()
{
    // A hidden window skips the work; showEvent runs it when the window is shown by the program.
    if (!isVisible())
        return;
    const tk::Dataset &course = *m_courses;
    const bool shown = course.isOpen() && !course.isEmpty();
    const bool approved = shown && course.asBool(QStringLiteral("IsApproval"));
    const bool back = shown && course.asBool(QStringLiteral("IsBack"));
    // With IsApproval set the caption offers withdrawal and F3 is enabled; with IsBack set the
    // return notice is enabled and "not back" is off.
    m_approveAction->setText(approved ? kWithdrawCaption : kApproveCaption);
    m_returnNoticeAction->setEnabled(back);
    m_returnAction->setEnabled(approved);
    m_approveAction->setEnabled(signedInAdministrator());
    m_editAction->setEnabled(signedInAdministrator());
    const QDate lastDay = shown ? course.asDate(QStringLiteral("ToDate")) : QDate();
    // Offered only after the last day: with ToDate on the 10th, it is on from the 11th, off on the
    // 10th itself; a null ToDate gives an invalid date and keeps it off.
    m_notBackAction->setEnabled(shown && !back && lastDay.isValid() && tk::today() > lastDay);

    // The absence button is for employees in service; shown when unknown.
    bool retired = false;
    const QVariant employee = shown ? course.value(QStringLiteral("EmpID")) : QVariant();
    // No employee, a failed open or no employee row leaves retired false, so the absence button
    // stays visible.
    if (!employee.isNull()) {
        m_trainee->setSql(kTraineeRetired, {employee});
        if (m_trainee->open() && !m_trainee->isEmpty())
            retired = m_trainee->asBool(QStringLiteral("Retire"));
        m_trainee->close();
    }
    m_absenceAction->setVisible(!retired);
}

// ---- commands ---------------------------------------------------------------------

void CourseWindow::newCourse()
{
    if (m_links.newCourse)
        m_links.newCourse(this);
}

void CourseWindow::editCourse()
{
    // The action is disabled for other users; the handler holds the line
    // for every other way in.
    if (!signedInAdministrator() || !hasCourse())
        return;
    // An approved course is not edited; the message says so.
    if (m_courses->asBool(QStringLiteral("IsApproval"))) {
        tk::msg::info(rules::approvedNoEditText(rules::RecordKind::Course));
        return;
    }
    if (m_links.editCourse)
        m_links.editCourse(currentId(), this);
}

void CourseWindow::deleteCourse()
{
    if (!signedInAdministrator() || !hasCourse())
        return;
    if (!tk::msg::confirm(kDeleteQuestion))
        return;
    if (!m_courses->remove())
        tk::msg::error(m_courses->lastError());
}

void CourseWindow::toggleApproval()
{
    if (!signedInAdministrator() || !hasCourse())
        return;
    // Approval waits while the dialog has this course open.
    if (m_links.entering && m_links.entering(currentId())) {
        tk::msg::info(rules::enteringNoApprovalText(rules::RecordKind::Course));
        return;
    }
    RecordWindowBase::toggleApproval(*m_courses, rules::RecordKind::Course, nullptr);
    // Run at once so the F5 caption shows the new approval state.
    updateCommands();
}

void CourseWindow::openReturn()
{
    // Only an approved course has a return.
    if (!hasCourse() || !m_courses->asBool(QStringLiteral("IsApproval")))
        return;
    // What was typed here is stored before the return window reads the course.
    if (m_courses->isEditing() && !m_courses->post()) {
        tk::msg::error(m_courses->lastError());
        return;
    }
    showFront();
    if (m_links.openReturn)
        m_links.openReturn(currentId());
}

bool CourseWindow::courseShown() const
{
    // A row being inserted has no stored id yet, so it counts as no course.
    if (hasCourse() && m_courses->state() != tk::Dataset::State::Insert)
        return true;
    tk::msg::info(rules::noRecordText(rules::RecordKind::Course));
    return false;
}

void CourseWindow::printEnrolment()
{
    if (courseShown() && m_links.printEnrolment)
        m_links.printEnrolment(currentId());
}

void CourseWindow::printNomination()
{
    if (courseShown() && m_links.printNomination)
        m_links.printNomination(currentId());
}

void CourseWindow::printReturnNotice()
{
    if (!courseShown())
        return;
    // The notice is read from the stored course.
    if (m_courses->isEditing() && !m_courses->post()) {
        tk::msg::error(m_courses->lastError());
        return;
    }
    if (m_links.printReturnNotice)
        m_links.printReturnNotice(currentId());
}

void CourseWindow::newAbsence()
{
    if (!courseShown())
        return;
    const QVariant employee = m_courses->value(QStringLiteral("EmpID"));
    // The absence goes to the course's employee; a null EmpID opens nothing.
    if (!employee.isNull() && m_links.newAbsence)
        m_links.newAbsence(employee.toInt());
}
