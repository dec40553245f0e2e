#include "records/NotInU.h"

#include "data/DataU.h"
#include "data/DateU.h"
#include "records/AddBackU2.h"
#include "records/AddNotInU.h"
#include "records/EmployeeU.h"
#include "records/VacU.h"
#include "shell/MainU.h"
#include "toolkit/ActionList.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"
#include "toolkit/WindowParts.h"

#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TNotInForm *NotInForm = nullptr;

namespace {

enum OpenedFrom { FromEmployeeWindow = 1, FromLeaveWindow = 2, FromAbsenceWindow = 3 };

const QString kSearchHint = QStringLiteral("بحث بالرقم العسكري  * للكل");
const QString kDeleteQuestion = QStringLiteral("هل أنت متأكد أنلك تريد حذف التغيب");

tk::Dataset *absences()
{
    return DataForm ? &DataForm->NotInTb() : nullptr;
}

} // namespace

TNotInForm::TNotInForm(QWidget *parent) : tk::Form(parent)
{
    setObjectName(QStringLiteral("NotInForm"));
    setWindowTitle(QStringLiteral("استعلام تغيب"));
    resize(1000, 640);
    setWindowState(Qt::WindowMaximized);
    buildActions();

    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->addWidget(buildCommandPanel());
    m_views = new QStackedWidget(this);
    m_NIPanel = new TNotInFields(TNotInFields::Record, this);
    m_NIPanel->setObjectName(QStringLiteral("NIPanel"));
    tk::keepColoursWhenDisabled(m_NIPanel);
    m_NIPanel->setEnabled(false);
    m_views->addWidget(m_NIPanel);
    m_NISGrid = new tk::DbGrid(this);
    m_NISGrid->setObjectName(QStringLiteral("NISGrid"));
    m_NISGrid->setReadOnly(true);
    m_NISGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_NISGrid->horizontalHeader()->setStretchLastSection(true);
    m_views->addWidget(m_NISGrid);
    root->addWidget(m_views, 1);

    bindData();
}

TNotInForm::~TNotInForm()
{
    if (DataForm && m_bound)
        DataForm->onNotInDays = nullptr;
}

void TNotInForm::buildActions()
{
    m_actions = new tk::ActionList(this, QStringLiteral("ActionList1"));
    m_EditNotIn = m_actions->add(QStringLiteral("EditNotIn"), QStringLiteral("تعديل    F7"), Qt::Key_F7,
                                 [this] { EditNotInExecute(); });
    m_AppNotInAction = m_actions->add(QStringLiteral("AppNotInAction"), QStringLiteral("اعتماد / فك F5"),
                                      Qt::Key_F5, [this] { AppNotInActionExecute(); });
    m_PrintNotInAction = m_actions->add(QStringLiteral("PrintNotInAction"), QStringLiteral("طباعة طلب F6"),
                                        Qt::Key_F6, [this] { PrintNotInActionExecute(); });
    m_actions->add(QStringLiteral("CloseAction"), QString(), Qt::Key_Escape, [this] { CloseActionExecute(); });
}

QWidget *TNotInForm::buildCommandPanel()
{
    m_CommandPanel = new QWidget(this);
    m_CommandPanel->setObjectName(QStringLiteral("CommandPanel"));
    auto *column = new QVBoxLayout(m_CommandPanel);

    auto *title = tk::panelTitle(QStringLiteral("التغيب"), m_CommandPanel);
    title->setObjectName(QStringLiteral("TitleLB"));
    column->addWidget(title);

    m_Edit1 = new tk::SearchEdit(m_CommandPanel);
    m_Edit1->setObjectName(QStringLiteral("Edit1"));
    m_Edit1->setSelectOnClick(false);
    m_Edit1->setText(QStringLiteral("0"));
    m_Edit1->setToolTip(kSearchHint);
    connect(m_Edit1, &QLineEdit::textChanged, this, &TNotInForm::Edit1Change);
    column->addWidget(m_Edit1);

    auto *moves = new QHBoxLayout;
    m_Navigator = tk::moveNavigator(QStringLiteral("Navigator"), m_CommandPanel);
    m_SpeedButton10 = new QToolButton(m_CommandPanel);
    m_SpeedButton10->setObjectName(QStringLiteral("SpeedButton10"));
    m_SpeedButton10->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_SpeedButton10->setToolTip(QStringLiteral("تغيير شكل العرض"));
    m_SpeedButton10->setAutoRaise(true);
    connect(m_SpeedButton10, &QToolButton::clicked, this, &TNotInForm::SpeedButton10Click);
    moves->addWidget(m_Navigator);
    moves->addWidget(m_SpeedButton10);
    moves->addStretch();
    column->addLayout(moves);
    column->addSpacing(8);

    auto button = [this, column](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, m_CommandPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumHeight(b->sizeHint().height() + 10);
        column->addWidget(b);
        return b;
    };
    m_SpeedButton5 = button("SpeedButton5", QStringLiteral("تعديل    F7"));
    m_AppBtn = button("AppBtn", QStringLiteral("اعتماد / فك F5"));
    m_SpeedButton7 = button("SpeedButton7", QStringLiteral("طباعة طلب F6"));
    m_SpeedButton4 = button("SpeedButton4", QStringLiteral("حذف"));
    m_SpeedButton3 = button("SpeedButton3", QStringLiteral("المباشرة"));
    m_BitBtn1 = button("BitBtn1", QStringLiteral("إغلاق"));
    m_BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    tk::bindButton(m_SpeedButton5, m_EditNotIn, false);
    tk::bindButton(m_AppBtn, m_AppNotInAction, false);
    connect(m_SpeedButton7, &QPushButton::clicked, this, &TNotInForm::SpeedButton7Click);
    connect(m_SpeedButton4, &QPushButton::clicked, this, &TNotInForm::SpeedButton4Click);
    connect(m_SpeedButton3, &QPushButton::clicked, this, &TNotInForm::SpeedButton3Click);
    connect(m_BitBtn1, &QPushButton::clicked, this, &TNotInForm::BitBtn1Click);
    column->addStretch();
    m_CommandPanel->setFixedWidth(qMax(200, m_CommandPanel->sizeHint().width()));
    return m_CommandPanel;
}

void TNotInForm::bindData()
{
    if (m_bound || !DataForm)
        return;
    m_bound = true;
    tk::Dataset &absence = DataForm->NotInTb();
    m_NIPanel->bindData();
    m_Navigator->setDataset(&absence);
    absence.setHeading(QStringLiteral("Days"), QStringLiteral("عدد الأيام"));
    m_NISGrid->setDataset(&absence);
    DataForm->onNotInDays = [this](bool stillAbsent, const QString &fromDay, const QString &toDay) {
        m_NIPanel->showStillAbsent(stillAbsent);
        m_NIPanel->setDayNames(fromDay, toDay);
    };
    // The weekday names and the last day follow the operator through the
    // list; the stored count is brought up to date only on showing.
    connect(&absence, &tk::Dataset::currentChanged, this, [this] {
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

bool TNotInForm::hasAbsence() const
{
    const tk::Dataset *absence = absences();
    return absence && absence->isOpen() && !absence->isEmpty()
        && absence->state() != tk::Dataset::State::Insert;
}

// ---- showing, closing, search -----------------------------------------------------

void TNotInForm::showEvent(QShowEvent *event)
{
    tk::Form::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TNotInForm::FormShow()
{
    bindData();
    if (!DataForm)
        return;
    ReloadNotInLists();
    m_NIPanel->showCurrentDays();
    DataForm->UpdateNotInDays();
}

void TNotInForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    tk::Form::closeEvent(event);
}

void TNotInForm::FormClose()
{
    if (!DataForm)
        return;
    tk::Dataset &absence = DataForm->NotInTb();
    if (absence.isEditing())
        absence.cancel();
    const int openedFrom = MainForm ? MainForm->OpenedFrom() : 0;
    if (openedFrom == FromEmployeeWindow && EmployeeForm)
        EmployeeForm->showMaximizedFront();
    else if (openedFrom == FromLeaveWindow && VacForm)
        VacForm->showMaximizedFront();
    if (!VacForm || !VacForm->isVisible()) {
        DataForm->OfficersTB().close();
        DataForm->EmpFullTB().close();
    }
}

void TNotInForm::Edit1Change()
{
    tk::Dataset *absence = absences();
    if (!absence || absence->isEditing())
        return;
    tk::filterByNumber(m_Edit1->text(), *absence, QStringLiteral("EmpID"));
    absence->last();
}

void TNotInForm::Edit1DblClick()
{
    m_Edit1->setText(QStringLiteral("*"));
}

// ---- commands ---------------------------------------------------------------------

void TNotInForm::EditNotInExecute()
{
    if (!AddNotInForm || !hasAbsence())
        return;
    const int notInId = absences()->asInt(QStringLiteral("NotInID"));
    if (MainForm)
        MainForm->setOpenedFrom(FromAbsenceWindow);
    AddNotInForm->OpenNotIn(notInId);
}

void TNotInForm::AppNotInActionExecute()
{
    if (!hasAbsence())
        return;
    tk::Dataset &absence = *absences();
    if (absence.asBool(QStringLiteral("IsApproval"))) {
        if (absence.edit()) {
            absence.setValue(QStringLiteral("IsApproval"), 0);
            absence.clearValue(QStringLiteral("ApprovalDate"));
            absence.post();
        }
        return;
    }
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
    absence.setValue(QStringLiteral("IsApproval"), 1);
    if (!absence.post())
        tk::msg::error(absence.lastError());
}

void TNotInForm::PrintNotInActionExecute()
{
    if (m_print && hasAbsence())
        m_print(absences()->asInt(QStringLiteral("NotInID")));
}

void TNotInForm::SpeedButton7Click()
{
    m_actions->execute(m_PrintNotInAction);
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
    if (MainForm)
        MainForm->setOpenedFrom(FromAbsenceWindow);
    AddBackNotInForm->setFieldsEditable(true, QStringLiteral("إضافة مباشرة تغيب"));
    tk::Dataset &absence = *absences();
    if (absence.edit() && absence.isNull(QStringLiteral("BackOrderDate")))
        absence.setValue(QStringLiteral("BackOrderDate"), tk::today());
    AddBackNotInForm->showMaximizedFront();
}

void TNotInForm::SpeedButton10Click()
{
    m_views->setCurrentWidget(recordPanelShown() ? static_cast<QWidget *>(m_NISGrid)
                                                 : static_cast<QWidget *>(m_NIPanel));
}

bool TNotInForm::recordPanelShown() const { return m_views->currentWidget() == m_NIPanel; }

void TNotInForm::OrderDateEDChange()
{
    m_NIPanel->showHijri();
}

void TNotInForm::CloseActionExecute() { close(); }

void TNotInForm::BitBtn1Click() { close(); }
