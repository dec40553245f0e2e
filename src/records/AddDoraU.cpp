/*
 * Builds one course's fields for two uses: the editable dialog and the read-only record view. It
 * also runs the dialog that enters or edits a course row in the data module's DoraTB in place.
 * TDoraFields lays out its controls in the constructor and binds them in bindData, which waits
 * until DataForm exists and then runs once. TAddDoraForm uses Entry fields, wires the two date
 * buttons to the date window, and has DoraForm bind as well so its course rules hold here. Showing
 * opens the lists, storing posts the row unapproved and reloads DoraSQL, and closing drops any
 * pending edit and returns to the course window.
 */
#include "records/AddDoraU.h"

#include "data/DataU.h"
#include "data/DateU.h"
#include "records/DoraU.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"
#include "toolkit/WindowParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

// The shared dialog pointer declared extern in the header; it starts null.
TAddDoraForm *AddDoraForm = nullptr;

namespace {

QLabel *label(const QString &text, QWidget *parent) { return new QLabel(text, parent); }

} // namespace

// ==== TDoraFields ===========================================================

TDoraFields::TDoraFields(Mode mode, QWidget *parent) : QWidget(parent), m_mode(mode)
{
    using recordparts::edit;
    // The flag handed to orderDateLine is the inverse of this one, so only Entry asks for the
    // order-date button, matching OrderDateBtn being Entry only.
    const bool record = mode == Record;
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(8);
    int row = 0;

    // The order date with its Hijri counterpart (and, in the record view, the number).
    const recordparts::OrderDateLine date = recordparts::orderDateLine(QStringLiteral("OrderDateED"), !record, this);
    m_OrderDateED = date.edit;
    m_OrderDateBtn = date.button;
    m_HijriLB = date.hijri;
    // The record view puts the course number in front of the date line: caption at index 0,
    // DIDText at 1, then a 24-pixel gap, which pushes the date widgets after them.
    if (record) {
        m_DIDText = new tk::DbText(this);
        m_DIDText->setObjectName(QStringLiteral("DIDText"));
        m_DIDText->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        // Wide enough for seven digits in the widget's own font, so the number is not clipped.
        m_DIDText->setMinimumWidth(m_DIDText->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
        date.layout->insertWidget(0, label(QStringLiteral("م"), this));
        date.layout->insertWidget(1, m_DIDText);
        date.layout->insertSpacing(2, 24);
    }
    // The date line spans both columns; every later row puts its caption in column 0 and its
    // control in column 1, then advances row.
    grid->addLayout(date.layout, row++, 0, 1, 2);

    grid->addWidget(label(QStringLiteral("الرقم"), this), row, 0);
    grid->addLayout(recordparts::personRow(&m_trainee, QStringLiteral("DBLookupComboBox3"),
                                           QStringLiteral("DBLookupComboBox1"), record, this),
                    row++, 1);

    m_DBEdit7 = edit(QStringLiteral("DBEdit7"), false, 0, this);
    grid->addWidget(label(QStringLiteral("اسم الدورة"), this), row, 0);
    grid->addWidget(m_DBEdit7, row++, 1);
    m_DBEdit1 = edit(QStringLiteral("DBEdit1"), false, 0, this);
    grid->addWidget(label(QStringLiteral("مكان الانعقاد"), this), row, 0);
    grid->addWidget(m_DBEdit1, row++, 1);

    // The period: days, first day, last day.
    auto *period = new QHBoxLayout;
    period->setSpacing(6);
    m_DBText1 = edit(QStringLiteral("DBText1"), false, 5, this);
    m_FromEd = edit(QStringLiteral("FromEd"), false, 11, this);
    m_ToED = edit(QStringLiteral("ToED"), true, 11, this);
    // Disabled, so the last day cannot be typed; the edit only shows what the bound ToDate holds.
    m_ToED->setEnabled(false);
    period->addWidget(m_DBText1);
    period->addSpacing(16);
    period->addWidget(label(QStringLiteral("تاريخ الانعقاد من"), this));
    period->addWidget(m_FromEd);
    // Only Entry gets a button for the first day; in Record m_FromBtn stays null.
    if (!record) {
        m_FromBtn = tk::dateButton(QStringLiteral("FromBtn"), this);
        period->addWidget(m_FromBtn);
    }
    period->addWidget(label(QStringLiteral("إلى"), this));
    period->addWidget(m_ToED);
    period->addStretch();
    grid->addWidget(label(QStringLiteral("مدة الدورة"), this), row, 0);
    grid->addLayout(period, row++, 1);

    auto *back = new QHBoxLayout;
    m_DBEdit6 = edit(QStringLiteral("DBEdit6"), false, 11, this);
    m_DayLB = new QLabel(this);
    m_DayLB->setObjectName(QStringLiteral("DayLB"));
    back->addWidget(m_DBEdit6);
    back->addWidget(m_DayLB);
    back->addStretch();
    grid->addWidget(label(QStringLiteral("يباشر المذكور عمله يوم"), this), row, 0);
    grid->addLayout(back, row++, 1);

    // Four free-text rows built from one table, each naming the member to fill, its object name
    // and its caption; the captions are UTF-8 literals, hence fromUtf8 below.
    const struct {
        tk::DbEdit **edit;
        const char *name;
        const char *caption;
    } texts[] = {{&m_DBEdit8, "DBEdit8", "التعليق *  في الطلب"},
                 {&m_DBEdit2, "DBEdit2", "التعليق 1- في الطلب"},
                 {&m_DBEdit3, "DBEdit3", "ملاحظات"},
                 {&m_DBEdit9, "DBEdit9", "النتيجة"}};
    for (const auto &t : texts) {
        *t.edit = edit(QString::fromLatin1(t.name), false, 0, this);
        grid->addWidget(label(QString::fromUtf8(t.caption), this), row, 0);
        grid->addWidget(*t.edit, row++, 1);
    }

    // A long caption: wrapped, so that it does not narrow every field.
    QLabel *sameCaption = label(QStringLiteral("م الدورات التي شارك بها في نفس المجال"), this);
    sameCaption->setWordWrap(true);
    // The wrapped caption is capped at the width of the back-to-work caption, so this long text
    // does not widen column 0 beyond that label.
    sameCaption->setMaximumWidth(sameCaption->fontMetrics().horizontalAdvance(QStringLiteral("يباشر المذكور عمله يوم")));
    grid->addWidget(sameCaption, row, 0);
    grid->addLayout(buildSameCourses(), row++, 1);

    m_DBEdit4 = edit(QStringLiteral("DBEdit4"), true, 11, this);
    grid->addWidget(recordparts::approverBox(QStringLiteral("الضابط المسؤول:"), QStringLiteral("تاريخ الاعتماد"),
                                             &m_approver, QStringLiteral("DBLookupComboBox5"),
                                             QStringLiteral("DBLookupComboBox4"), m_DBEdit4, this),
                    row++, 0, 1, 2);

    m_c6 = recordparts::lookup(QStringLiteral("c6"), false, this);
    m_c6->setMinimumContentsLength(24);
    grid->addWidget(label(QStringLiteral("منصب معتمد الدورة"), this), row, 0);
    grid->addWidget(m_c6, row++, 1, Qt::AlignLeading);

    // Record only: the approval and back flags go under the other fields; in Entry both checkbox
    // pointers stay null.
    if (record)
        grid->addLayout(recordparts::recordFlags(&m_IsApprovalChk, &m_IsBackChk, this), row++, 1);
    // Column 1 takes the spare width and the empty row after the last field takes the spare
    // height, keeping the fields packed at the top.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);

    // Both labels are derived text, redrawn whenever their edit's text changes.
    connect(m_OrderDateED, &QLineEdit::textChanged, this, &TDoraFields::showHijri);
    connect(m_DBEdit6, &QLineEdit::textChanged, this, &TDoraFields::showDayName);
}

// Three lookups for earlier courses in the same field, sharing the row equally with stretch 1
// each; m_Same keeps them in the order of the DSameID1..3 columns bound later.
QLayout *TDoraFields::buildSameCourses()
{
    auto *same = new QHBoxLayout;
    const char *names[] = {"DBLookupComboBox2", "DBLookupComboBox10", "DBLookupComboBox11"};
    for (int i = 0; i < 3; ++i) {
        m_Same[i] = recordparts::lookup(QString::fromLatin1(names[i]), false, this);
        m_Same[i]->setMinimumContentsLength(16);
        m_Same[i]->setClearOnDelete(true);
        same->addWidget(m_Same[i], 1);
    }
    return same;
}

void TDoraFields::bindData()
{
    // Binding is deferred until DataForm exists and then done once; TAddDoraForm calls this from
    // its constructor and again from FormShow, so a data module created later still gets bound.
    if (m_bound || !DataForm)
        return;
    m_bound = true;
    tk::Dataset *course = &DataForm->DoraTB();

    m_OrderDateED->bind(course, QStringLiteral("OrderDate"));
    // The dialog offers only serving employees as trainee, while the record view looks up all
    // employees so a course of someone no longer serving still shows a name.
    m_trainee.bind(course, QStringLiteral("EmpID"), m_mode == Entry ? &DataForm->lookups().servingEmployees()
                                                                    : &DataForm->lookups().allEmployees());
    const QPair<tk::DbEdit *, const char *> edits[] = {
        {m_DBEdit7, "DName"},    {m_DBEdit1, "Place"}, {m_DBText1, "Days"}, {m_FromEd, "FromDate"},
        {m_ToED, "ToDate"},      {m_DBEdit6, "BackDate"}, {m_DBEdit8, "Why0"}, {m_DBEdit2, "Why"},
        {m_DBEdit3, "Note"},     {m_DBEdit9, "result"}, {m_DBEdit4, "AppDate"}};
    for (const auto &[e, field] : edits)
        e->bind(course, QString::fromLatin1(field));
    const char *same[] = {"DSameID1", "DSameID2", "DSameID3"};
    for (int i = 0; i < 3; ++i) {
        m_Same[i]->bind(course, QString::fromLatin1(same[i]));
        // Each earlier-course lookup stores a DID from SameDoraSQL and lists that course's DName
        // and DID.
        m_Same[i]->setList(&DataForm->SameDoraSQL(), QStringLiteral("DID"),
                           {QStringLiteral("DName"), QStringLiteral("DID")});
    }
    // The approver is chosen among serving officers and matched on their EmpID column.
    m_approver.bind(course, QStringLiteral("AppEmpID"), &DataForm->lookups().servingOfficers(), QStringLiteral("EmpID"));
    m_c6->bind(course, QStringLiteral("MPosID"));
    m_c6->setList(&DataForm->MPosTB(), QStringLiteral("MPID"), {QStringLiteral("ManagerPos")});

    // These three controls exist only in Record mode, so they are bound only there.
    if (m_mode == Record) {
        m_DIDText->bind(course, QStringLiteral("DID"));
        m_IsApprovalChk->bind(course, QStringLiteral("IsApproval"));
        m_IsBackChk->bind(course, QStringLiteral("IsBack"));
    }
    // Another course with the same dates still needs its labels.
    connect(course, &tk::Dataset::currentChanged, this, [this] {
        showHijri();
        showDayName();
    });
    // Drawn once here for the row current at binding time, before any change signal has fired.
    showHijri();
    showDayName();
}

void TDoraFields::showHijri()
{
    // The text comes from the dataset's OrderDate rather than the edit's text, so the label
    // follows the stored value.
    m_HijriLB->setText(recordparts::hijriOf(m_OrderDateED->dataset(), QStringLiteral("OrderDate")));
}

void TDoraFields::showDayName()
{
    m_DayLB->setText(recordparts::dayNameOf(m_DBEdit6->dataset(), QStringLiteral("BackDate")));
}

// ==== TAddDoraForm ==========================================================

TAddDoraForm::TAddDoraForm(QWidget *parent)
    : RecordDialogBase({QStringLiteral("AddDoraForm"), QStringLiteral("إضافة دورة")}, parent)
{
    // Entry mode is needed: the two connects below use the date buttons only Entry creates.
    m_fields = new TDoraFields(TDoraFields::Entry, this);
    setFields(m_fields);
    connect(m_fields->OrderDateBtn(), &QToolButton::clicked, this, &TAddDoraForm::OrderDateBtnClick);
    connect(m_fields->FromBtn(), &QToolButton::clicked, this, &TAddDoraForm::FromBtnClick);
    // Binds now if the data module already exists; FormShow tries again otherwise.
    bindData();
}

TAddDoraForm::~TAddDoraForm() = default;

void TAddDoraForm::bindData()
{
    if (m_bound || !DataForm)
        return;
    m_bound = true;
    m_fields->bindData();
    // The course-change rules (approvers, earlier courses) live with the
    // course window; they must hold whichever window shows the course.
    if (DoraForm)
        DoraForm->bindData();
}

void TAddDoraForm::FormShow()
{
    bindData();
    if (!DataForm)
        return;
    // The earlier-course list is opened on each showing; DoraTB is opened only when closed,
    // leaving as it is a row the course window already put into insert or edit.
    DataForm->SameDoraSQL().open();
    tk::Dataset &course = DataForm->DoraTB();
    if (!course.isOpen())
        course.open();
    // Focus starts on the trainee's number lookup.
    m_fields->DBLookupComboBox3()->setFocus();
}

void TAddDoraForm::store()
{
    if (!DataForm)
        return;
    tk::Dataset &course = DataForm->DoraTB();
    // Only a pending row is posted; with nothing being edited the list is still reloaded and the
    // dialog closes.
    if (course.isEditing()) {
        // Only the approval toggle approves, after its check.
        course.setValue(QStringLiteral("IsApproval"), 0);
        if (!course.post()) {
            tk::msg::error(course.lastError());
            return;
        }
    }
    // Closing and reopening DoraSQL reloads the course list so it includes the row just posted.
    tk::Dataset &list = DataForm->DoraSQL();
    list.close();
    list.open();
    close();
}

void TAddDoraForm::cancel()
{
    // An open drop-down of the name lookup is closed before the dialog itself.
    static_cast<QComboBox *>(m_fields->DBLookupComboBox1())->hidePopup();
    close();
}

void TAddDoraForm::FormClose()
{
    if (!DataForm)
        return;
    tk::Dataset &course = DataForm->DoraTB();
    // Employee and course number are read before cancel can drop the row; a row still in insert
    // has no stored course to return to, so stored stays null then.
    const QVariant employee = course.isOpen() ? course.value(QStringLiteral("EmpID")) : QVariant();
    const QVariant stored = course.isOpen() && course.state() != tk::Dataset::State::Insert
        ? course.value(QStringLiteral("DID"))
        : QVariant();
    if (course.isEditing())
        course.cancel();
    // When the course window opened this dialog it is closed and shown again; a null employee
    // becomes an empty string for SearchFor, and after the search DoraTB is moved back onto the
    // edited course.
    if (DoraForm) {
        if (returnWindow() == DoraForm) {
            DoraForm->close();
            DoraForm->show();
        }
        DoraForm->SearchFor(employee.isNull() ? QString() : employee.toString());
        if (!stored.isNull())
            course.locate(QStringLiteral("DID"), stored);
    }
    // Cleared so that a later opening does not return to the previous opener.
    setReturnWindow(nullptr);
}

void TAddDoraForm::OrderDateBtnClick()
{
    // Opens the shared date window on the order-date edit with its title; without that window the
    // button does nothing.
    if (DateForm)
        DateForm->SetDbEditDate(m_fields->OrderDateED(), false, QStringLiteral("تاريخ الطلب"));
}

void TAddDoraForm::FromBtnClick()
{
    if (DateForm)
        DateForm->SetDbEditDate(m_fields->FromEd(), false, QStringLiteral("تاريخ بدء الدورة"));
}
