#include "records/VacU.h"
#include "records/AddNotInU.h"

#include "data/DataU.h"
#include "records/AddVacU.h"
#include "shell/MainU.h"
#include "toolkit/ActionList.h"
#include "toolkit/Color.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/Messages.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TVacForm *VacForm = nullptr;

namespace {

constexpr int kOpenedFromLeaveWindow = 2;

const QString kAllEmployees = QStringLiteral(
    "select * from employee E,range R where E.RangeID=R.RangeID");
const QString kSubstitutes = QStringLiteral(
    "select BadelID,Ename,RangeName,Profession,ID,FromD,ToD from vacation as V,Employee as E,"
    "Badel as B,range as R where B.EmployeeID=e.ID and B.VacID=V.VacID and e.RangeID=R.RangeID "
    "and B.VacID=?");
// What the commands of one leave depend on in its employee's row.
const QString kEmployeeState = QStringLiteral(
    "select R.IsOfficer, E.NeedBadel, E.Retire from employee E left join range R "
    "on E.RangeID=R.RangeID where E.ID=?");
const QString kDeleteQuestion = QStringLiteral("هل أنت متأكد من حذف الإجازة المشار إليها?");
const QString kApprovedNoEdit = QStringLiteral("لا يمكن تعديل الإجازة المعتمدة");

// Only a plain military number filters; any other text lists nothing.
qint64 searchedNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? n : 0;
}

void reopen(tk::Dataset &dataset)
{
    dataset.close();
    dataset.open();
}

QLabel *titleLabel(const QString &text, QWidget *parent)
{
    auto *title = new QLabel(text, parent);
    title->setAlignment(Qt::AlignCenter);
    title->setAutoFillBackground(true);
    QPalette palette = title->palette();
    palette.setColor(QPalette::Window, tk::toQColor(tk::clr::clAqua));
    palette.setColor(QPalette::WindowText, Qt::black);
    title->setPalette(palette);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    title->setFont(font);
    title->setMinimumHeight(title->sizeHint().height() + 12);
    return title;
}

tk::DbNavigator *moveNavigator(const QString &name, QWidget *parent)
{
    auto *navigator = new tk::DbNavigator(parent);
    navigator->setObjectName(name);
    navigator->setButtons(tk::DbNavigator::Moves);
    navigator->setHint(tk::DbNavigator::First, QStringLiteral("أول سجل"));
    navigator->setHint(tk::DbNavigator::Prior, QStringLiteral("السابق"));
    navigator->setHint(tk::DbNavigator::Next, QStringLiteral("التالي"));
    navigator->setHint(tk::DbNavigator::Last, QStringLiteral("آخر سجل"));
    return navigator;
}

// A read-only view keeps its ordinary colours when it is disabled.
void keepColoursWhenDisabled(QWidget *widget)
{
    QPalette palette = widget->palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::Base,
                            QPalette::Button, QPalette::Window})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    widget->setPalette(palette);
}

} // namespace

TVacForm::TVacForm(QWidget *parent) : tk::Form(parent)
{
    setObjectName(QStringLiteral("VacForm"));
    setWindowTitle(QStringLiteral("الإجازات"));
    resize(1000, 700);
    setWindowState(Qt::WindowMaximized);
    buildActions();
    buildMenus();

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->setMenuBar(m_MainMenu1);
    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(4, 4, 4, 4);
    middle->addWidget(buildCommandPanel());
    m_views = new QStackedWidget(this);
    m_views->addWidget(buildRecordView());
    m_VacGrid = new tk::DbGrid(this);
    m_VacGrid->setObjectName(QStringLiteral("VacGrid"));
    m_VacGrid->setReadOnly(true);
    m_VacGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_VacGrid->horizontalHeader()->setStretchLastSection(true);
    m_VacGrid->setColumns({QStringLiteral("VacID"), QStringLiteral("ID"), QStringLiteral("ENAme"),
                           QStringLiteral("VacName"), QStringLiteral("VFrom"), QStringLiteral("VTo"),
                           QStringLiteral("Days"), QStringLiteral("ISApproval"), QStringLiteral("BackDate"),
                           QStringLiteral("RangeName"), QStringLiteral("RKindLocal"), QStringLiteral("Madany")});
    m_views->addWidget(m_VacGrid);
    middle->addWidget(m_views, 1);
    root->addLayout(middle, 1);
    root->addWidget(buildBadelPanel());

    m_DBEdit1 = new tk::DbEdit(this);
    m_DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    m_DBEdit1->setReadOnly(true);
    m_DBEdit1->hide();
    connect(m_DBEdit1, &QLineEdit::textChanged, this, &TVacForm::DBEdit1Change);

    bindData();
}

TVacForm::~TVacForm()
{
    if (DataForm && m_bound)
        DataForm->onBadelPosted = nullptr;
}

void TVacForm::buildActions()
{
    m_VacActionList1 = new tk::ActionList(this, QStringLiteral("VacActionList1"));
    tk::ActionList *list = m_VacActionList1;
    auto add = [list](const char *name, const QString &caption, const QKeySequence &key,
                      tk::ActionList::Handler handler) {
        return list->add(QString::fromLatin1(name), caption, key, std::move(handler));
    };
    m_AddVacAction = add("AddVacAction", QStringLiteral("إضافة إجازة"), Qt::Key_F8,
                         [this] { AddVacActionExecute(); });
    m_EditVacAction = add("EditVacAction", QStringLiteral("تعديل الإجازة F7"), Qt::Key_F7,
                          [this] { EditVacActionExecute(); });
    m_AddBackAction = add("AddBackAction", QStringLiteral("المباشرة"), Qt::Key_F3,
                          [this] { AddBackActionExecute(); });
    m_AddApproveAction = add("AddApproveAction", QStringLiteral("اعتماد / فك F5"), Qt::Key_F5,
                             [this] { AddApproveActionExecute(); });
    m_DelVac = add("DelVac", QStringLiteral("حذف إجازة"), {}, [this] { DelVacExecute(); });
    m_DelBadel = add("DelBadel", QStringLiteral("حذف بديل"), {}, [this] { DelBadelExecute(); });
    m_AddBadelAction = add("AddBadelAction", QStringLiteral("إضافة بديل"), {},
                           [this] { AddBadelActionExecute(); });
    m_PrintVacReq1 = add("PrintVacReq1", QStringLiteral("طباعة طلب"), Qt::Key_F6,
                         [this] { PrintVacReq1Execute(); });
    m_PrintBackAction = add("PrintBackAction", QStringLiteral("طباعة مباشرة F4"), Qt::Key_F4,
                            [this] { PrintBackActionExecute(); });
    m_PrintVacCard = add("PrintVacCard", QStringLiteral("قسيمة إجازة"), {}, [this] { PrintVacCardExecute(); });
    m_NotBackAction = add("NotBackAction", QStringLiteral("تغيب بعد إجازة"), {},
                          [this] { NotBackActionExecute(); });
    m_PrintNamoAction = add("PrintNamoAction", QStringLiteral("نموذج إجازة-ضباط"), {},
                            [this] { PrintNamoActionExecute(); });
    m_PrintNamoSafAction = add("PrintNamoSafAction", QStringLiteral("نموذج إجازة-صف ضباط وأفراد"), {},
                               [this] { PrintNamoSafActionExecute(); });
    m_PrintNamoSafAction->setEnabled(false);
    m_NotInAction = add("NotInAction", QStringLiteral("إضافة تغيب"), {}, [this] { NotInActionExecute(); });
    m_NotInAction->setVisible(false);
    m_ViewBackAction = add("ViewBackAction", QStringLiteral("F3 مباشرة الإجازات"), {},
                           [this] { ViewBackActionExecute(); });
    m_DelBackAction = add("DelBackAction", QStringLiteral("حذف المباشرة"), {},
                          [this] { DelBackActionExecute(); });
    m_CloseAction = add("CloseAction", QString(), Qt::Key_Escape, [this] { BitBtn1Click(); });
}

void TVacForm::buildMenus()
{
    m_MainMenu1 = new QMenuBar(this);
    m_MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    m_ToolsMenu = m_MainMenu1->addMenu(QStringLiteral("أدوات"));
    m_ToolsMenu->setObjectName(QStringLiteral("ToolsMenu"));
    tk::addToMenu(m_ToolsMenu, {m_AddVacAction, m_EditVacAction, m_AddBackAction, m_AddApproveAction, nullptr});
    // Only closes: the close button's steps are not part of it.
    QAction *close = m_ToolsMenu->addAction(QStringLiteral("إغلاق"));
    close->setObjectName(QStringLiteral("CloseMenuItem"));
    connect(close, &QAction::triggered, this, &QWidget::close);

    m_DeleteMenu = m_MainMenu1->addMenu(QStringLiteral("حذف"));
    m_DeleteMenu->setObjectName(QStringLiteral("DeleteMenu"));
    tk::addToMenu(m_DeleteMenu, {m_DelVac, m_DelBadel});

    m_PrintMenu = m_MainMenu1->addMenu(QStringLiteral("طباعة"));
    m_PrintMenu->setObjectName(QStringLiteral("PrintMenu"));
    tk::addToMenu(m_PrintMenu, {m_PrintVacReq1, m_PrintBackAction, m_PrintVacCard, m_NotBackAction,
                                m_PrintNamoAction, m_PrintNamoSafAction});
}

QWidget *TVacForm::buildCommandPanel()
{
    m_CommandPanel = new QWidget(this);
    m_CommandPanel->setObjectName(QStringLiteral("CommandPanel"));
    auto *column = new QVBoxLayout(m_CommandPanel);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(titleLabel(QStringLiteral("  الإجازات  "), m_CommandPanel));

    auto *moves = new QHBoxLayout;
    m_DBNavigator1 = moveNavigator(QStringLiteral("DBNavigator1"), m_CommandPanel);
    m_ViewBtn = new QToolButton(m_CommandPanel);
    m_ViewBtn->setObjectName(QStringLiteral("ViewBtn"));
    m_ViewBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_ViewBtn->setToolTip(QStringLiteral("تغيير شكل العرض"));
    m_ViewBtn->setAutoRaise(true);
    connect(m_ViewBtn, &QToolButton::clicked, this, &TVacForm::ViewBtnClick);
    moves->addWidget(m_DBNavigator1);
    moves->addWidget(m_ViewBtn);
    moves->addStretch();
    column->addLayout(moves);

    m_Edit1 = new QLineEdit(m_CommandPanel);
    m_Edit1->setObjectName(QStringLiteral("Edit1"));
    m_Edit1->setToolTip(QStringLiteral("بحث بالرقم العسكري  * للكل"));
    m_Edit1->setPlaceholderText(QStringLiteral("بحث بالرقم العسكري  * للكل"));
    m_Edit1->installEventFilter(this);
    connect(m_Edit1, &QLineEdit::textChanged, this, &TVacForm::Edit1Change);
    column->addWidget(m_Edit1);
    column->addSpacing(8);

    auto button = [this, column](const char *name, const QString &caption, QAction *action) {
        auto *b = new QPushButton(caption, m_CommandPanel);
        b->setObjectName(QString::fromLatin1(name));
        b->setMinimumHeight(b->sizeHint().height() + 10);
        tk::bindButton(b, action, false);
        column->addWidget(b);
        return b;
    };
    m_AddVacBtn = button("AddVacBtn", QStringLiteral("إضافة إجازة F8"), m_AddVacAction);
    m_EditVacBtn = button("EditVacBtn", QStringLiteral("تعديل الإجازة F7"), m_EditVacAction);
    m_PrintReqBtn = button("PrintReqBtn", QStringLiteral("طباعة طلب F6"), m_PrintVacReq1);
    m_ApproveBtn = button("ApproveBtn", QStringLiteral("اعتماد / فك F5"), m_AddApproveAction);
    m_PrintBackBtn = button("PrintBackBtn", QStringLiteral("طباعة مباشرة F4"), m_PrintBackAction);
    m_BackBtn = button("BackBtn", QStringLiteral("المباشرة"), m_AddBackAction);
    m_NotInBtn = button("NotInBtn", QStringLiteral("إضافة تغيب"), m_NotInAction);
    m_CloseBtn = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                 QStringLiteral("إغلاق"), m_CommandPanel);
    m_CloseBtn->setObjectName(QStringLiteral("BitBtn1"));
    m_CloseBtn->setMinimumHeight(m_CloseBtn->sizeHint().height() + 10);
    connect(m_CloseBtn, &QPushButton::clicked, this, &TVacForm::BitBtn1Click);
    column->addWidget(m_CloseBtn);
    column->addStretch();
    m_CommandPanel->setFixedWidth(qMax(200, m_CommandPanel->sizeHint().width()));
    return m_CommandPanel;
}

QWidget *TVacForm::buildRecordView()
{
    m_RecordPanel = new TVacFields(TVacFields::Record, this);
    m_RecordPanel->setObjectName(QStringLiteral("RecordPanel"));
    keepColoursWhenDisabled(m_RecordPanel);
    m_RecordPanel->setEnabled(false);
    return m_RecordPanel;
}

QWidget *TVacForm::buildBadelPanel()
{
    m_BadelPanel = new QWidget(this);
    m_BadelPanel->setObjectName(QStringLiteral("BadelPanel"));
    auto *row = new QHBoxLayout(m_BadelPanel);
    row->setContentsMargins(4, 4, 4, 4);

    auto *side = new QVBoxLayout;
    side->addWidget(titleLabel(QStringLiteral("  البدلاء  "), m_BadelPanel));
    m_BadelNavigator = moveNavigator(QStringLiteral("BadelNavigator"), m_BadelPanel);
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

    m_BadelGrid = new tk::DbGrid(m_BadelPanel);
    m_BadelGrid->setObjectName(QStringLiteral("BadelGrid"));
    m_BadelGrid->setReadOnly(true);
    m_BadelGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_BadelGrid->horizontalHeader()->setStretchLastSection(true);
    m_BadelGrid->setColumns({QStringLiteral("BadelID"), QStringLiteral("Ename"), QStringLiteral("RangeName"),
                             QStringLiteral("ID"), QStringLiteral("FromD"), QStringLiteral("ToD")});
    m_BadelGrid->setMaximumHeight(180);
    row->addWidget(m_BadelGrid, 1);
    m_BadelPanel->hide();
    return m_BadelPanel;
}

void TVacForm::bindData()
{
    if (m_bound || !DataForm)
        return;
    m_bound = true;
    tk::Dataset &leave = DataForm->VacTB();
    m_DBNavigator1->setDataset(&leave);
    m_DBEdit1->bind(&leave, QStringLiteral("VacID"));
    m_RecordPanel->bindData();
    // This window's headings where the shared ones differ.
    DataForm->VacSQL().setHeading(QStringLiteral("RKindLocal"), QStringLiteral("محلي"));
    DataForm->BadelSQL().setHeading(QStringLiteral("ID"), QStringLiteral("الرقم العسكري"));
    m_VacGrid->setDataset(&DataForm->VacSQL());
    m_BadelGrid->setDataset(&DataForm->BadelSQL());
    m_BadelNavigator->setDataset(&DataForm->BadelTB());

    m_EmployeeState = new tk::Dataset(QStringLiteral("VacEmployeeState"), this);
    m_EmployeeState->setConnectionName(DataForm->connectionName());
    DataForm->onBadelPosted = [this] {
        DBEdit1Change();
        ChkBodalaBtnClick();
    };
}

bool TVacForm::signedInAdmin() const { return MainForm && MainForm->IsAdmin(); }

// ---- showing, search, record-changed hook ------------------------------------

void TVacForm::showEvent(QShowEvent *event)
{
    tk::Form::showEvent(event);
    // Shown by the program, not restored by the window system.
    if (!event->spontaneous())
        FormShow();
}

void TVacForm::FormShow()
{
    bindData();
    const bool admin = signedInAdmin();
    m_AddApproveAction->setEnabled(admin);
    m_DelVac->setEnabled(admin);
    m_DelBadel->setEnabled(admin);
    if (!DataForm)
        return;
    reopen(DataForm->VacSQL());
    reopen(DataForm->AppVacSQL());
    reopen(DataForm->OfficersTB());
    tk::Dataset &employees = DataForm->EmpFullTB();
    employees.close();
    employees.setFiltered(false);
    employees.setFilter(QString());
    employees.setSql(kAllEmployees);
    employees.open();
    // The window opens listing nothing until the operator searches.
    if (m_Edit1->text().isEmpty())
        Edit1Change();
    else
        m_Edit1->clear();
}

void TVacForm::Edit1Change()
{
    if (!DataForm)
        return;
    tk::Dataset &leave = DataForm->VacTB();
    if (leave.isEditing())
        return;
    tk::Dataset &list = DataForm->VacSQL();
    const QString text = m_Edit1->text();
    const bool all = text == QLatin1String("*");
    if (!all) {
        const qint64 number = searchedNumber(text);
        leave.setFilter(QStringLiteral("EmployeeID=?"), {number});
        list.setFilter(QStringLiteral("ID=?"), {number});
    }
    leave.setFiltered(!all);
    list.setFiltered(!all);
    leave.last();
}

void TVacForm::ShowAll()
{
    if (m_Edit1->text() == QLatin1String("*"))
        Edit1Change();
    else
        m_Edit1->setText(QStringLiteral("*"));
}

bool TVacForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_Edit1) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_Edit1->setText(QStringLiteral("*"));
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, m_Edit1, &QLineEdit::selectAll);
    }
    return tk::Form::eventFilter(watched, event);
}

void TVacForm::DBEdit1Change()
{
    if (!DataForm || !isVisible())
        return;
    const tk::Dataset &leave = DataForm->VacTB();
    const QVariant vacId = leave.isOpen() ? leave.value(QStringLiteral("VacID")) : QVariant();
    const QVariant employee = leave.isOpen() ? leave.value(QStringLiteral("EmployeeID")) : QVariant();

    DataForm->VacSQL().setFilter(QStringLiteral("ID=?"), {employee.isNull() ? QVariant(0) : employee});

    bool officer = false, needBadel = false, retired = false;
    if (!employee.isNull()) {
        m_EmployeeState->setSql(kEmployeeState, {employee});
        if (m_EmployeeState->open() && !m_EmployeeState->isEmpty()) {
            officer = m_EmployeeState->asBool(QStringLiteral("IsOfficer"));
            needBadel = m_EmployeeState->asBool(QStringLiteral("NeedBadel"));
            retired = m_EmployeeState->asBool(QStringLiteral("Retire"));
        }
        m_EmployeeState->close();
    }
    m_PrintNamoSafAction->setVisible(!officer);
    m_PrintNamoAction->setVisible(officer);
    m_BadelPanel->setVisible(needBadel);
    m_AddBackAction->setEnabled(leave.isOpen() && leave.asBool(QStringLiteral("IsApproval")));
    m_AddApproveAction->setEnabled(signedInAdmin());
    m_EditVacAction->setEnabled(signedInAdmin() && !vacId.isNull());
    const QDate lastDay = leave.isOpen() ? leave.asDate(QStringLiteral("VTo")) : QDate();
    m_NotBackAction->setEnabled(leave.isOpen() && !leave.asBool(QStringLiteral("IsBack")) && lastDay.isValid()
                                && tk::today() > lastDay);
    m_DelBadel->setEnabled(needBadel);

    tk::Dataset &substitutes = DataForm->BadelSQL();
    substitutes.close();
    substitutes.setSql(kSubstitutes, {vacId.isNull() ? QVariant(0) : vacId});
    substitutes.open();

    m_NotInAction->setVisible(!retired);
}

void TVacForm::ViewBtnClick()
{
    m_views->setCurrentWidget(recordViewShown() ? static_cast<QWidget *>(m_VacGrid)
                                                : static_cast<QWidget *>(m_RecordPanel));
}

bool TVacForm::recordViewShown() const { return m_views->currentWidget() == m_RecordPanel; }

// ---- commands -------------------------------------------------------------------

void TVacForm::openLeaveDialog(bool newLeave)
{
    tk::Dataset &leave = DataForm->VacTB();
    // A leave already being entered is finished first, not replaced.
    if (leave.isEditing() && AddVacForm->isVisible()) {
        AddVacForm->showMaximizedFront();
        return;
    }
    if (MainForm)
        MainForm->setOpenedFrom(kOpenedFromLeaveWindow);
    if (!(newLeave ? leave.insert() : leave.edit())) {
        tk::msg::error(leave.lastError());
        return;
    }
    AddVacForm->showMaximizedFront();
}

void TVacForm::AddVacBtnClick()
{
    if (DataForm && AddVacForm)
        openLeaveDialog(true);
}

void TVacForm::AddVacActionExecute() { AddVacBtnClick(); }

void TVacForm::EditVacActionExecute()
{
    if (!DataForm || !AddVacForm || !signedInAdmin())
        return;
    const tk::Dataset &leave = DataForm->VacTB();
    if (!leave.isOpen() || leave.isNull(QStringLiteral("VacID")))
        return;
    if (leave.asBool(QStringLiteral("IsApproval"))) {
        tk::msg::info(kApprovedNoEdit);
        return;
    }
    openLeaveDialog(false);
}

void TVacForm::DelVacExecute()
{
    if (!DataForm || !signedInAdmin())
        return;
    tk::Dataset &leave = DataForm->VacTB();
    if (tk::msg::confirm(kDeleteQuestion) && leave.isOpen() && !leave.isEmpty()) {
        // The data module deletes the substitutes in the same transaction.
        if (!leave.remove())
            tk::msg::error(leave.lastError());
    }
    reopen(DataForm->VacSQL());
    reopen(DataForm->AppVacSQL());
}

void TVacForm::NotInActionExecute()
{
    if (!DataForm || !MainForm || !AddNotInForm)
        return;
    MainForm->setOpenedFrom(2);
    AddNotInForm->NewNotIn(DataForm->VacTB().asInt(QStringLiteral("EmployeeID")));
}

void TVacForm::PrintVacReq1Execute() {}
void TVacForm::PrintBackActionExecute() {}
void TVacForm::PrintVacCardExecute() {}
void TVacForm::NotBackActionExecute() {}
void TVacForm::PrintNamoActionExecute() {}
void TVacForm::PrintNamoSafActionExecute() {}

void TVacForm::BitBtn1Click()
{
    if (DataForm) {
        tk::Dataset &leave = DataForm->VacTB();
        if (leave.isEditing())
            leave.post();
        DataForm->OfficersTB().close();
        DataForm->EmpFullTB().close();
    }
    close();
}

void TVacForm::closeEvent(QCloseEvent *event)
{
    if (DataForm)
        DataForm->VacSQL().setFiltered(false);
    tk::Form::closeEvent(event);
}
