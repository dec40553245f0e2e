/*
 * Runs the course dialog on its own course dataset and on CourseFields in Entry mode. openNew and
 * openStored both go through open, which reads either no row or the one course, puts it into
 * insert or edit and shows the dialog. store posts the row and emits stored. FormClose runs on
 * every close, cancels whatever is left and emits closed with the window to go back to.
 */
#include "records/CourseDialog.h"

#include "data/DataModule.h"
#include "data/DateDialog.h"
#include "records/CourseFields.h"
#include "records/RecordParts.h"
#include "rules/RecordRules.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"
#include "toolkit/WindowParts.h"

#include <QComboBox>
#include <QToolButton>

CourseDialog::CourseDialog(DataModule &data, QWidget *parent)
    : RecordDialogBase({QStringLiteral("CourseDialog"), QStringLiteral("إضافة دورة")}, parent)
{
    m_course = newCourseRecords(data, QStringLiteral("DialogCourse"), this);
    setEntry(m_course);
    m_fields = new CourseFields(CourseFields::Entry, data, this);
    m_fields->setObjectName(QStringLiteral("CourseFields"));
    setFields(m_fields);
    m_fields->bind(m_course);
    connect(m_fields->orderDateButton(), &QToolButton::clicked, this, &CourseDialog::chooseOrderDate);
    connect(m_fields->firstDayButton(), &QToolButton::clicked, this, &CourseDialog::chooseFirstDay);
}

CourseDialog::~CourseDialog() = default;

// True only while the dialog is shown with its row pending; open uses this to avoid replacing a
// course in progress.
bool CourseDialog::entering() const { return isVisible() && m_course->isEditing(); }

QVariant CourseDialog::courseId() const
{
    // Only a stored course in Edit state gives its number; a new row in insert gives null.
    return entering() && m_course->state() == tk::Dataset::State::Edit ? m_course->value(QStringLiteral("DID"))
                                                                         : QVariant();
}

bool CourseDialog::openNew(QWidget *back) { return open(true, 0, back); }

bool CourseDialog::openStored(int courseId, QWidget *back) { return open(false, courseId, back); }

bool CourseDialog::open(bool insert, int courseId, QWidget *back)
{
    // A course in progress is brought to the front and kept, and the caller gets false.
    if (entering()) {
        showMaximizedFront();
        return false;
    }
    setReturnWindow(back);
    // A new course reads no row; a stored one only its own.
    const bool read = insert ? m_course->setWhere(QStringLiteral("1=0"))
                             : m_course->setWhere(QStringLiteral("DID=?"), {courseId});
    // The dataset is opened only when it is not open already; a refused filter or open shows the
    // dataset's error.
    if (!read || (!m_course->isOpen() && !m_course->open())) {
        tk::msg::error(m_course->lastError());
        return false;
    }
    // A course number that reads no row gives a message, and the dialog is not shown.
    if (!insert && m_course->isEmpty()) {
        tk::msg::info(rules::noRecordText(rules::RecordKind::Course));
        return false;
    }
    if (!(insert ? m_course->insert() : m_course->edit())) {
        tk::msg::error(m_course->lastError());
        return false;
    }
    // Only a new course gets today's date as its order date.
    if (insert)
        m_course->setValue(QStringLiteral("OrderDate"), tk::today());
    showMaximizedFront();
    entryOpened();
    return true;
}

void CourseDialog::FormShow()
{
    m_fields->traineeIdCombo()->setFocus();
}

void CourseDialog::store()
{
    if (m_course->isEditing()) {
        // Only the approval toggle approves, after its check.
        m_course->setValue(QStringLiteral("IsApproval"), 0);
        if (!m_course->post()) {
            tk::msg::error(m_course->lastError());
            return;
        }
        // Emitted only after a successful post, carrying the row's own number and employee.
        emit stored(m_course->asInt(QStringLiteral("DID")), m_course->asInt(QStringLiteral("EmpID")));
    }
    close();
}

void CourseDialog::cancel()
{
    // Closes the trainee name list if it is dropped down, before the dialog discards the row.
    static_cast<QComboBox *>(m_fields->traineeNameCombo())->hidePopup();
    closeDiscarding();
}

void CourseDialog::FormClose()
{
    tk::Dataset &course = *m_course;
    // The employee and number are read before cancel drops the pending row; a new course gives a
    // null number.
    const QVariant employee = course.isOpen() ? course.value(QStringLiteral("EmpID")) : QVariant();
    const QVariant shownId = course.isOpen() && course.state() != tk::Dataset::State::Insert
        ? course.value(QStringLiteral("DID"))
        : QVariant();
    if (course.isEditing())
        course.cancel();
    QWidget *back = returnWindow();
    // Cleared so that a later close does not send the caller back to the same window again.
    setReturnWindow(nullptr);
    emit closed(back, employee, shownId);
}

void CourseDialog::chooseOrderDate()
{
    chooseDbEditDate(m_fields->orderDateEdit(), QStringLiteral("تاريخ الطلب"));
}

void CourseDialog::chooseFirstDay()
{
    chooseDbEditDate(m_fields->firstDayEdit(), QStringLiteral("تاريخ بدء الدورة"));
}
