/*
 * Builds the course form shared by the entry dialog and the record view, along with the course
 * dataset it binds to. newCourseRecords makes a dora dataset with headings, yes/no flag display
 * and the write and course-period rules. CourseFields lays out the fields, with the number and
 * flags only in Record mode and the first-day button only in Entry mode. bind then ties them to
 * one dataset, once. A change of trainee clears an approver equal to him, a change of back date
 * refreshes its day label, and followCourse reloads the trainee's earlier courses for the three
 * same-field lists.
 */
#include "records/CourseFields.h"

#include "data/DataModule.h"
#include "rules/RecordPeriods.h"
#include "rules/RecordRules.h"
#include "rules/WriteRules.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/WindowParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// Every course of one employee; followCourse binds it to the current row's EmpID to fill the three
// earlier-course lists.
const QString kEarlierCourses = QStringLiteral("select * from dora where EmpID=?");
const QString kYesNo = QStringLiteral("نعم;لا");

QLabel *label(const QString &text, QWidget *parent) { return new QLabel(text, parent); }

} // namespace

tk::Dataset *newCourseRecords(DataModule &data, const QString &objectName, QObject *parent)
{
    auto *course = new tk::Dataset(objectName, parent);
    course->setConnectionName(data.connectionName());
    course->setTableName(QStringLiteral("dora"));
    // The grid's headings, and its flags in words.
    const QPair<const char *, const char *> headings[] = {
        {"DID", "م"},
        {"EmpID", "م الموظف"},
        {"OrderDate", "تاريخ الطلب"},
        {"DName", "اسم الدورة"},
        {"FromDate", "من"},
        {"ToDate", "إلى"},
        {"Place", "مكان الانعقاد"},
        {"DSameID1", "م دورة مماثلة1"},
        {"DSameID2", "م دورة مماثلة2"},
        {"DSameID3", "م دورة مماثلة3"},
        {"AppEmpID", "م معتمدها"},
        {"AppDate", "تاريخ الاعتماد"},
        {"result", "النتيجة"},
        {"IsApproval", "معتمدة"},
        {"IsBack", "باشر"},
        {"BackDate", "تاريخ المباشرة"},
        {"Note", "ملاحظات"},
        {"Why", "التعليق"},
        {"Days", "المدة"}};
    // Field names are ASCII and headings are UTF-8, hence the two conversions.
    for (const auto &[field, heading] : headings)
        course->setHeading(QString::fromLatin1(field), QString::fromUtf8(heading));
    // IsApproval and IsBack are shown through kYesNo rather than as their stored values.
    course->setDisplayFormat(QStringLiteral("IsApproval"), kYesNo);
    course->setDisplayFormat(QStringLiteral("IsBack"), kYesNo);
    // The write rules go on the data module and the period rule on this dataset before the dataset
    // is handed out.
    rules::installWriteRules(data);
    rules::installCoursePeriod(*course);
    return course;
}

CourseFields::CourseFields(Mode mode, DataModule &data, QWidget *parent)
    : QWidget(parent), m_data(data), m_mode(mode)
{
    using recordparts::edit;
    // Record mode shows a stored course, so the number and the approval and back flags appear;
    // Entry mode gets the first-day button instead.
    const bool record = mode == Record;
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(8);
    int row = 0;

    // The order date with its Hijri counterpart (and, in the record view, the number).
    const recordparts::OrderDateLine date = recordparts::orderDateLine(QStringLiteral("OrderDateEdit"), !record, this);
    m_orderDate = date.edit;
    m_orderDateButton = date.button;
    // In the record view the number goes first on the date line: its caption, the number, then a
    // 24-pixel gap before the date.
    if (record) {
        m_number = new tk::DbText(this);
        m_number->setObjectName(QStringLiteral("CourseNumberText"));
        m_number->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        m_number->setMinimumWidth(m_number->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
        date.layout->insertWidget(0, label(QStringLiteral("م"), this));
        date.layout->insertWidget(1, m_number);
        date.layout->insertSpacing(2, 24);
    }
    // The date line spans both columns; every other row has its caption in column 0 and its field
    // in column 1.
    grid->addLayout(date.layout, row++, 0, 1, 2);

    grid->addWidget(label(QStringLiteral("الرقم"), this), row, 0);
    grid->addLayout(recordparts::personRow(&m_trainee, QStringLiteral("TraineeIdCombo"),
                                           QStringLiteral("TraineeNameCombo"), record, this),
                    row++, 1);

    m_name = edit(QStringLiteral("CourseNameEdit"), false, 0, this);
    grid->addWidget(label(QStringLiteral("اسم الدورة"), this), row, 0);
    grid->addWidget(m_name, row++, 1);
    m_place = edit(QStringLiteral("PlaceEdit"), false, 0, this);
    grid->addWidget(label(QStringLiteral("مكان الانعقاد"), this), row, 0);
    grid->addWidget(m_place, row++, 1);

    // The period: days, first day, last day.
    auto *period = new QHBoxLayout;
    period->setSpacing(6);
    m_days = edit(QStringLiteral("DaysEdit"), false, 5, this);
    m_firstDay = edit(QStringLiteral("FirstDayEdit"), false, 11, this);
    m_lastDay = edit(QStringLiteral("LastDayEdit"), true, 11, this);
    // Disabled, so the operator cannot type the last day.
    m_lastDay->setEnabled(false);
    period->addWidget(m_days);
    period->addSpacing(16);
    period->addWidget(label(QStringLiteral("تاريخ الانعقاد من"), this));
    period->addWidget(m_firstDay);
    // Only the entry form gets a first-day button, which CourseDialog connects to its date
    // chooser.
    if (!record) {
        m_firstDayButton = tk::dateButton(QStringLiteral("FirstDayButton"), this);
        period->addWidget(m_firstDayButton);
    }
    period->addWidget(label(QStringLiteral("إلى"), this));
    period->addWidget(m_lastDay);
    period->addStretch();
    grid->addWidget(label(QStringLiteral("مدة الدورة"), this), row, 0);
    grid->addLayout(period, row++, 1);

    auto *back = new QHBoxLayout;
    m_backDate = edit(QStringLiteral("BackDateEdit"), false, 11, this);
    m_backDay = new QLabel(this);
    m_backDay->setObjectName(QStringLiteral("BackDayLabel"));
    back->addWidget(m_backDate);
    back->addWidget(m_backDay);
    back->addStretch();
    grid->addWidget(label(QStringLiteral("يباشر المذكور عمله يوم"), this), row, 0);
    grid->addLayout(back, row++, 1);

    // The four free-text rows are built alike, and each edit is written into its member through
    // the pointer.
    const struct {
        tk::DbEdit **edit;
        const char *name;
        const char *caption;
    } texts[] = {{&m_reason, "ReasonEdit", "التعليق *  في الطلب"},
                 {&m_comment, "CommentEdit", "التعليق 1- في الطلب"},
                 {&m_note, "NoteEdit", "ملاحظات"},
                 {&m_result, "ResultEdit", "النتيجة"}};
    for (const auto &t : texts) {
        *t.edit = edit(QString::fromLatin1(t.name), false, 0, this);
        grid->addWidget(label(QString::fromUtf8(t.caption), this), row, 0);
        grid->addWidget(*t.edit, row++, 1);
    }

    // A long caption: wrapped, so that it does not narrow every field.
    QLabel *sameCaption = label(QStringLiteral("م الدورات التي شارك بها في نفس المجال"), this);
    sameCaption->setWordWrap(true);
    // The caption's width is capped at the back-date caption's width, so this long caption does
    // not widen the caption column.
    sameCaption->setMaximumWidth(sameCaption->fontMetrics().horizontalAdvance(QStringLiteral("يباشر المذكور عمله يوم")));
    grid->addWidget(sameCaption, row, 0);
    grid->addLayout(buildEarlierCourses(), row++, 1);

    m_approvalDate = edit(QStringLiteral("ApprovalDateEdit"), true, 11, this);
    grid->addWidget(recordparts::approverBox(QStringLiteral("الضابط المسؤول:"), QStringLiteral("تاريخ الاعتماد"),
                                             &m_approver, QStringLiteral("ApproverIdCombo"),
                                             QStringLiteral("ApproverNameCombo"), m_approvalDate, this),
                    row++, 0, 1, 2);

    // The approver's post, listed from MPosTB by MPID and shown by ManagerPos once bind runs.
    m_approverPost = recordparts::lookup(QStringLiteral("ApproverPostCombo"), false, this);
    m_approverPost->setMinimumContentsLength(24);
    grid->addWidget(label(QStringLiteral("منصب معتمد الدورة"), this), row, 0);
    grid->addWidget(m_approverPost, row++, 1, Qt::AlignLeading);

    // The approval and back flags exist only in the record view.
    if (record)
        grid->addLayout(recordparts::recordFlags(&m_approved, &m_back, this), row++, 1);
    grid->setColumnStretch(1, 1);
    // Extra height goes below the last row, which keeps the rows together at the top.
    grid->setRowStretch(row, 1);

    // Holds the trainee's earlier courses; it has no SQL until followCourse sets it.
    m_earlierCourses = new tk::Dataset(QStringLiteral("EarlierCourses"), this);
    m_earlierCourses->setConnectionName(data.connectionName());
}

QLayout *CourseFields::buildEarlierCourses()
{
    auto *same = new QHBoxLayout;
    // Three lists of equal stretch, one for each DSameID field bound in bind.
    for (int i = 0; i < 3; ++i) {
        m_earlier[i] = recordparts::lookup(QStringLiteral("EarlierCourse%1Combo").arg(i + 1), false, this);
        m_earlier[i]->setMinimumContentsLength(16);
        m_earlier[i]->setClearOnDelete(true);
        same->addWidget(m_earlier[i], 1);
    }
    return same;
}

void CourseFields::bind(tk::Dataset *course)
{
    // Binds only once: any later call, even with another dataset, is ignored.
    if (m_course)
        return;
    m_course = course;

    m_orderDate->bind(course, QStringLiteral("OrderDate"));
    // An entry offers only servingEmployees() as trainees, while the record view uses
    // allEmployees().
    m_trainee.bind(course, QStringLiteral("EmpID"), m_mode == Entry ? &m_data.lookups().servingEmployees()
                                                                    : &m_data.lookups().allEmployees());
    const QPair<tk::DbEdit *, const char *> edits[] = {
        {m_name, "DName"},       {m_place, "Place"},   {m_days, "Days"},       {m_firstDay, "FromDate"},
        {m_lastDay, "ToDate"},   {m_backDate, "BackDate"}, {m_reason, "Why0"}, {m_comment, "Why"},
        {m_note, "Note"},        {m_result, "result"}, {m_approvalDate, "AppDate"}};
    for (const auto &[e, field] : edits)
        e->bind(course, QString::fromLatin1(field));
    // Each earlier-course list stores a DID and shows DName and DID from the trainee's earlier
    // courses.
    const char *same[] = {"DSameID1", "DSameID2", "DSameID3"};
    for (int i = 0; i < 3; ++i) {
        m_earlier[i]->bind(course, QString::fromLatin1(same[i]));
        m_earlier[i]->setList(m_earlierCourses, QStringLiteral("DID"),
                              {QStringLiteral("DName"), QStringLiteral("DID")});
    }
    // Approvers come from servingOfficers(), matched on its EmpID.
    m_approver.bind(course, QStringLiteral("AppEmpID"), &m_data.lookups().servingOfficers(), QStringLiteral("EmpID"));
    m_approverPost->bind(course, QStringLiteral("MPosID"));
    m_approverPost->setList(&m_data.MPosTB(), QStringLiteral("MPID"), {QStringLiteral("ManagerPos")});

    // These controls exist only in Record mode.
    if (m_mode == Record) {
        m_number->bind(course, QStringLiteral("DID"));
        m_approved->bind(course, QStringLiteral("IsApproval"));
        m_back->bind(course, QStringLiteral("IsBack"));
    }
    connect(course, &tk::Dataset::currentChanged, this, [this] { m_follow(); });
    // Field names are compared without case; a trainee change reruns the approver check, and a
    // back-date change updates its day label.
    connect(course, &tk::Dataset::fieldChanged, this, [this](const QString &field) {
        if (field.compare(QStringLiteral("EmpID"), Qt::CaseInsensitive) == 0)
            filterApprovers();
        else if (field.compare(QStringLiteral("BackDate"), Qt::CaseInsensitive) == 0)
            showDateLabels();
    });
    // Sets the day label right away, before any row change.
    showDateLabels();
}

void CourseFields::showDateLabels()
{
    m_backDay->setText(recordparts::dayNameOf(m_course, QStringLiteral("BackDate")));
}

void CourseFields::followCourse()
{
    showDateLabels();
    // With the dataset closed, only the label is refreshed.
    if (!m_course->isOpen())
        return;
    const QVariant employee = m_course->value(QStringLiteral("EmpID"));
    // A row without an employee binds 0 instead of null.
    m_earlierCourses->setSql(kEarlierCourses, {employee.isNull() ? QVariant(0) : employee});
    m_earlierCourses->open();
    // Rechecks the approver for the newly current row.
    filterApprovers();
}

void CourseFields::filterApprovers()
{
    tk::Dataset &course = *m_course;
    const QVariant employee = course.isOpen() ? course.value(QStringLiteral("EmpID")) : QVariant();
    // While the row is being edited, an approver equal to the trainee is cleared: EmpID 12 with
    // AppEmpID 12 loses its approver, while EmpID 12 with AppEmpID 15 keeps it. A browsed row, or
    // one with no trainee, is left untouched.
    if (course.isEditing() && !employee.isNull() && course.value(QStringLiteral("AppEmpID")) == employee)
        course.clearValue(QStringLiteral("AppEmpID"));
}
