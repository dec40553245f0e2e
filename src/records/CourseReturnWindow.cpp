/*
 * Shows the return to work after one course on a course dataset of its own, built on the shared
 * return window with the course number and an editable course name added as one record line.
 * openOn stores anything still typed, rereads the dataset filtered to the requested course, puts
 * it into editing and dates the return order today when it has none. storeTyped and the print
 * command post pending typing before anything else reads the course. Whenever the dataset moves to
 * a stored course that is not being edited, courseChanged carries its id out so the course window
 * can reread that row.
 */
#include "records/CourseReturnWindow.h"

#include "records/CourseFields.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// The settings handed to ReturnWindowBase: EmpID names the field that ties the shared return
// fields to the course's employee, and the record kind picks the course texts and rules.
ReturnWindowBase::Kind courseReturnKind()
{
    ReturnWindowBase::Kind kind;
    kind.objectName = QStringLiteral("CourseReturnWindow");
    kind.caption = QStringLiteral("إضافة مباشرة دورة");
    kind.sideTitle = QStringLiteral("مباشرة دورة");
    kind.employeeField = QStringLiteral("EmpID");
    kind.record = rules::RecordKind::Course;
    return kind;
}

} // namespace

CourseReturnWindow::CourseReturnWindow(DataModule &data, QWidget *parent)
    : ReturnWindowBase(courseReturnKind(), data, parent)
{
    // Created first: the number and name controls bind to it, and records() hands it to the base
    // window.
    m_course = newCourseRecords(data, QStringLiteral("ReturnCourse"), this);
    // The course's number and name, under the order date.
    auto *number = new tk::DbEdit(FieldsPanel());
    number->setObjectName(QStringLiteral("CourseNumberEdit"));
    number->setReadOnly(true);
    number->setFocusPolicy(Qt::NoFocus);
    // Wide enough for seven zero digits plus 16 pixels; with a zero 7 pixels wide that is 7 * 7 +
    // 16 = 65 pixels. Read-only and without focus, the number is shown but never typed.
    number->setFixedWidth(number->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 7 + 16);
    auto *name = new tk::DbEdit(FieldsPanel());
    name->setObjectName(QStringLiteral("CourseNameEdit"));
    auto *line = new QHBoxLayout;
    line->addWidget(number);
    line->addSpacing(16);
    line->addWidget(new QLabel(QStringLiteral("اسم الدورة"), FieldsPanel()));
    line->addWidget(name, 1);
    addRecordLine(QStringLiteral("م"), line);
    // Tab goes from the return order date straight to the course name, past the unfocusable
    // number.
    setTabOrder(BackOrderDateEd(), name);
    number->bind(m_course, QStringLiteral("DID"));
    name->bind(m_course, QStringLiteral("DName"));
    bindData();

    // Reports only a stored course with a DID that is not being edited, so a post (edit ending) or
    // a move to another row is announced, while typing is not.
    const auto changed = [this] {
        if (m_course->isOpen() && !m_course->isEmpty() && !m_course->isEditing()
            && !m_course->isNull(QStringLiteral("DID")))
            emit courseChanged(m_course->asInt(QStringLiteral("DID")));
    };
    connect(m_course, &tk::Dataset::stateChanged, this, changed);
    connect(m_course, &tk::Dataset::rowChanged, this, changed);
}

void CourseReturnWindow::openOn(int courseId)
{
    // What was typed for another course is stored first.
    if (!postPending()) {
        // A failed post leaves the window on its current course and shows why.
        tk::msg::error(m_course->lastError());
        return;
    }
    setFieldsEditable(true, QStringLiteral("إضافة مباشرة بعد دورة"));
    // The id is bound to the placeholder; the dataset is opened only when setWhere left it closed,
    // and either failure shows the dataset's last error.
    if (!m_course->setWhere(QStringLiteral("DID=?"), {courseId})
        || (!m_course->isOpen() && !m_course->open())) {
        tk::msg::error(m_course->lastError());
        return;
    }
    // No stored course with that id: a message, and the window is not brought to the front.
    if (m_course->isEmpty()) {
        tk::msg::info(rules::noRecordText(rules::RecordKind::Course));
        return;
    }
    // The course goes into editing at once; today is filled in only when editing starts and
    // BackOrderDate is still null, so an existing order date is kept.
    if (m_course->edit() && m_course->isNull(QStringLiteral("BackOrderDate")))
        m_course->setValue(QStringLiteral("BackOrderDate"), tk::today());
    showMaximizedFront();
}

bool CourseReturnWindow::storeTyped(int courseId)
{
    // Nothing to store when the dataset is closed, empty or on another course: asked for course 12
    // while 15 is shown, it returns true without posting.
    if (!m_course->isOpen() || m_course->isEmpty() || m_course->asInt(QStringLiteral("DID")) != courseId
        || postPending())
        return true;
    tk::msg::error(m_course->lastError());
    return false;
}

void CourseReturnWindow::PrintActionExecute()
{
    // The notice is read from the stored course.
    if (!postPending()) {
        tk::msg::error(m_course->lastError());
        return;
    }
    // A null key or an unset print link prints nothing.
    const QVariant key = recordKey();
    if (!key.isNull() && m_print)
        m_print(key.toInt());
}
