/*
 * Specialises the shared return window for courses, which works on the data module's DoraTB. It
 * adds one line under the return fields: a read-only course number and an editable course name.
 * Both edits are bound to DID and DName once: at construction if the data module exists, otherwise
 * on a later show. Printing stores the pending edit and then runs the course window's
 * return-notice print.
 */
#include "records/AddBackU3.h"

#include "data/DataU.h"
#include "records/DoraU.h"
#include "toolkit/DbControls.h"
#include "toolkit/WindowParts.h"

#include <QHBoxLayout>
#include <QLabel>

TAddBackDoraForm *AddBackDoraForm = nullptr;

namespace {

ReturnWindowBase::Kind courseReturn()
{
    ReturnWindowBase::Kind kind;
    kind.objectName = QStringLiteral("AddBackDoraForm");
    kind.caption = QStringLiteral("إضافة مباشرة دورة");
    kind.sideTitle = QStringLiteral("مباشرة دورة");
    kind.employeeField = QStringLiteral("EmpID");
    kind.record = rules::RecordKind::Course;
    return kind;
}

} // namespace

TAddBackDoraForm::TAddBackDoraForm(QWidget *parent) : ReturnWindowBase(courseReturn(), parent)
{
    // The course's number and name, under the order date.
    m_DBEdit2 = new tk::DbEdit(FieldsPanel());
    m_DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    m_DBEdit2->setReadOnly(true);
    m_DBEdit2->setFocusPolicy(Qt::NoFocus);
    // The width fits seven digit widths plus 16 pixels of frame.
    m_DBEdit2->setFixedWidth(m_DBEdit2->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 7 + 16);
    m_DBEdit1 = new tk::DbEdit(FieldsPanel());
    m_DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    auto *line = new QHBoxLayout;
    line->addWidget(m_DBEdit2);
    line->addSpacing(16);
    line->addWidget(new QLabel(QStringLiteral("اسم الدورة"), FieldsPanel()));
    line->addWidget(m_DBEdit1, 1);
    addRecordLine(QStringLiteral("م"), line);
    // Tab goes from the order date straight to the name, because the number edit takes no focus.
    setTabOrder(BackOrderDateEd(), m_DBEdit1);
    bindData();
    bindCourseFields();
}

tk::Dataset *TAddBackDoraForm::records() const
{
    return DataForm ? &DataForm->DoraTB() : nullptr;
}

void TAddBackDoraForm::bindCourseFields()
{
    tk::Dataset *course = records();
    // A bound name edit means the pair is already done, so repeated shows never bind twice. With
    // no data module, binding waits for a later call.
    if (!course || m_DBEdit1->dataset())
        return;
    m_DBEdit2->bind(course, QStringLiteral("DID"));
    m_DBEdit1->bind(course, QStringLiteral("DName"));
}

void TAddBackDoraForm::showEvent(QShowEvent *event)
{
    bindCourseFields();
    // Binding runs before the base show, so the fields are filled when the window appears.
    ReturnWindowBase::showEvent(event);
}

void TAddBackDoraForm::PrintActionExecute()
{
    // The notice is read from the stored course.
    postPending();
    // Nothing prints when the course window does not exist.
    if (DoraForm)
        DoraForm->PrintBackActionExecute();
}
