/*
 * The query window: radio choices pick what the grid shows, and side panels show the list or the
 * employee number box that the choice needs. The choices are employees, leave, absences, returns,
 * the group, office and branch lists, or one employee's statistics. Every choice refresh reloads,
 * for everybody, the present list (QuerySql1), the away list (QuerySql2) and the serving employees
 * (EmpQuerySql), and updates their three counts. Moving to another group, office or branch redoes
 * those three for that set. ShowQuery recomputes presence once, and m_presenceFresh stops the away
 * load from recomputing it again within that call. The print buttons hand the chosen set and its
 * title to the attendance list forms.
 */
#include "reports/QueryU.h"

#include "data/DataU.h"
#include "data/OptionsU.h"
#include "reports/PrAttendU.h"
#include "reports/PrEmpSumU.h"
#include "rules/EmployeeSummary.h"
#include "reports/PrNotAttendU.h"
#include "rules/Balances.h"
#include "rules/Presence.h"
#include "rules/RecordPeriods.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/WindowParts.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <limits>
#include <optional>

// Cleared by the destructor only when it points at that window, so the list forms then fall back
// to the static loaders.
TQueryForm *QueryForm = nullptr;

namespace {

// ---- statements; every outside value is bound ----------------------------------

// The present employees as the presence rule defines them, with their rank
// where they have one.
const QString kPresent = QStringLiteral(
    "select E.ID,E.Ename,R.RangeName from employee E left join range R on R.RangeID=E.RangeID");

// One select per away state. Each keeps every employee of its state, also
// one without a record of that kind (overdue from a leave that is over, he
// is in state 3 with no absence row), and dates him by the record that
// keeps him away today, as the presence recomputation found it: not by a
// later leave or an earlier absence.
const QString kAwayOnLeave = QStringLiteral(
    "select ID,Ename,RangeName,MAX(V.BackDate) as BackDate , 'إجازة' AS BackName"
    " from Employee E join range R on E.RangeID=R.RangeID"
    " left join Vacation V on V.EmployeeID=E.ID and V.IsApproval=1 and ? between V.VFrom and V.VTo"
    " where EmpCase=2");
// An absence with no ToDate counts as open-ended, so it still keeps the employee away today.
const QString kAwayAbsent = QStringLiteral(
    " UNION select ID,Ename,RangeName,MAX(NI.BackDate) as BackDate , 'تغيب' AS BackName"
    " from Employee E join range R on E.RangeID=R.RangeID"
    " left join NotIn NI on NI.EmpID=E.ID and NI.IsApproval=1 and ((NI.ToDate Is Null) or (? <= NI.ToDate))"
    " where EmpCase=3");
// UNION drops duplicate rows across the three states. Each branch keeps only its own EmpCase, so
// an employee appears under one state.
const QString kAwayOnCourse = QStringLiteral(
    " UNION select ID,Ename,RangeName,MAX(D.BackDate) as BackDate , 'دورة' AS BackName"
    " from Employee E join range R on E.RangeID=R.RangeID"
    " left join Dora D on D.EmpID=E.ID and D.IsApproval=1 and ? between D.FromDate and D.ToDate"
    " where EmpCase=4");
// Appended after each select's set condition, so MAX picks one BackDate per employee. An employee
// with no matching record gets a null BackDate.
const QString kAwayGroupBy = QStringLiteral(" group by ID,Ename,RangeName");
const QString kAwayOrder = QStringLiteral(" order by ID");

// The join to groups is completed by kServingEnd, so an employee with no matching group row is
// left out. The set's condition goes between the two parts.
const QString kServing = QStringLiteral(
    "SELECT     E.ID, E.EName, R.RangeName,R.RKindLocal,E.Retire,GName FROM         employee E,range R,groups g"
    " where  E.RangeID = R.RangeID and retire<>1");
const QString kServingEnd = QStringLiteral("  and E.GID=G.GID order by E.ID");

// The returns to work of leave and of absences (not of courses): the same
// seven columns from either table, titled.
struct ReturnsColumn {
    // Each column's expression in the vacation table and in the NotIn table, the title it is
    // renamed to, and whether the grid shows it as a date.
    const char *leave, *absence, *title;
    bool date;
};
// The quoted literals in the sixth column tell which table each row came from.
const ReturnsColumn kReturnsColumns[] = {{"EmployeeID", "EmpID", "رقم الموظف", false},
                                         {"BackOrderDate", "BackOrderDate", "تاريخ الطلب", true},
                                         {"BackDate", "BackDate", "تاريخ المباشرة", true},
                                         {"BackApprovalEmpID", "BackApprovalEmpID", "معتمدها", false},
                                         {"BackApprovDate", "BackApprovDate", "تاريخ الاعتماد", true},
                                         {"'إجازة'", "'تغيب'", "بعد", false},
                                         {"BackNote", "BackNote", "ملاحظات", false}};

// Builds "select expr as "title",… from vacation where isBack=1 union select … from NotIn where
// isBack=1". Both halves get the same seven titles in the same order, which the union needs.
QString returnsSql()
{
    QStringList leave, absence;
    for (const ReturnsColumn &c : kReturnsColumns) {
        const QString as = QStringLiteral(" as \"") + QString::fromUtf8(c.title) + QLatin1Char('"');
        leave << QString::fromUtf8(c.leave) + as;
        absence << QString::fromUtf8(c.absence) + as;
    }
    return QStringLiteral("select ") + leave.join(QLatin1Char(',')) + QStringLiteral(" from vacation where isBack=1")
           + QStringLiteral(" union select ") + absence.join(QLatin1Char(',')) + QStringLiteral(" from NotIn where isBack=1");
}

const QString kEmployeeName = QStringLiteral("select EName from Employee where ID=?");
const QString kApprovedAbsences = QStringLiteral("select FromDate,ToDate from NotIn where IsApproval=1 and EmpID=?");

// The statistics: leave days and times per type, absence days (counted
// beforehand) and times, and one row per balance (the balance rule's).
const QString kStatsLeave = QStringLiteral(
    "select  VacName||'-مجموع الأيام ' as \"البيان\",sum(V.Days) as \"القيمة\" from vacation V,VacType VT"
    " where IsApproval=1 and V.EmployeeID=? and V.VKindID=VT.VacTID Group By VacName"
    " UNION select  VacName||'-عدد المرات ',Count(V.Days) from vacation V,VacType VT where "
    "IsApproval=1 and V.EmployeeID=? and V.VKindID=VT.VacTID Group By VacName ");
// Added only when the counted absence days are positive, with the count bound as an integer.
const QString kStatsAbsenceDays = QStringLiteral(" UNION select  'التغيب-عدد الأيام ' ,CAST(? AS INTEGER)");
// The having clause drops the row for an employee with no approved absences, so no zero count is
// shown.
const QString kStatsAbsences = QStringLiteral(
    " UNION select  'التغيب-عدد المرات ' ,count(NotInID) from NotIn  where IsApproval=1 and EmpID=?"
    " group by EmpID having count(NotInID)>0 ");
// One of these is added per balance: the caption as text and the days as an integer, or null when
// the balance has no day count.
const QString kStatsBalance = QStringLiteral(" UNION select CAST(? AS TEXT), CAST(? AS INTEGER)");
// Sorts every row by its caption in the first column.
const QString kStatsOrder = QStringLiteral(" order by 1");

// An employee number typed, read as every search box reads it (Arabic-Indic
// digits too); nothing for any other text.
std::optional<int> typedNumber(const QString &text)
{
    const qint64 n = tk::searchNumber(text);
    // Zero and negative results count as no number, so typing 0 never looks anybody up.
    return n > 0 ? std::optional<int>(int(n)) : std::nullopt;
}

// The approved absences' days, each counted as the absence rule counts it.
int absenceDays(tk::Dataset &rows)
{
    int days = 0;
    // One today serves every row, so all absences count up to the same day. A closed dataset
    // counts 0.
    const QDate today = tk::today();
    for (int row = 0, count = rows.isOpen() ? rows.recordCount() : 0; row < count; ++row)
        days += rules::absenceDays(rows.value(row, QStringLiteral("FromDate")).toDate(),
                                   rows.value(row, QStringLiteral("ToDate")).toDate(), today);
    return days;
}

// The current row's value of a reference list, when it has one.
std::optional<int> currentKey(tk::Dataset &list, const QString &field)
{
    // A closed or empty list, or a null key, gives nothing. Callers then skip the refresh or fall
    // back to everybody.
    if (!list.isOpen() || list.isEmpty() || list.isNull(field))
        return std::nullopt;
    return list.asInt(field);
}

QLabel *countLabel(const QString &name, QWidget *parent)
{
    // The 000 placeholder stays until setCount gets a non-negative count.
    auto *label = new QLabel(QStringLiteral("000"), parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(60);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

} // namespace

// ---- the window --------------------------------------------------------------------

TQueryForm::TQueryForm(QWidget *parent) : tk::Form(parent)
{
    setObjectName(QStringLiteral("QueryForm"));
    setWindowTitle(QStringLiteral("استعلام"));
    resize(1000, 640);
    // The widgets come first, because bindData sets datasets on the lists built there. When
    // DataForm is still null here, FormShow retries the binding.
    buildWidgets();
    bindData();
}

TQueryForm::~TQueryForm()
{
    // Only this window's own pointer is cleared, so a newer window stays registered.
    if (QueryForm == this)
        QueryForm = nullptr;
}

void TQueryForm::buildWidgets()
{
    auto *root = new QHBoxLayout(this);
    // Right to left: the controls at the right, the grid filling the left.
    auto *sidePanel = new QWidget(this);
    sidePanel->setObjectName(QStringLiteral("SidePanel"));
    auto *side = new QVBoxLayout(sidePanel);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(buildChoicePanel());

    // Each list panel starts hidden. RadioGroup1Click shows the one the choice calls for.
    auto listPanel = [this](const QString &name, const QString &caption, QWidget *list) {
        auto *panel = new QGroupBox(caption, this);
        panel->setObjectName(name);
        (new QVBoxLayout(panel))->addWidget(list);
        panel->hide();
        return panel;
    };
    m_GroupList = new tk::DbLookupList(this);
    m_GroupList->setObjectName(QStringLiteral("GroupList"));
    m_GPanel = listPanel(QStringLiteral("GPanel"), QStringLiteral("المجموعات"), m_GroupList);
    m_OfficeList = new tk::DbGrid(this);
    m_OfficeList->setObjectName(QStringLiteral("OfficeList"));
    m_OPanel = listPanel(QStringLiteral("OPanel"), QStringLiteral("المكاتب"), m_OfficeList);
    m_BranchList = new tk::DbLookupList(this);
    m_BranchList->setObjectName(QStringLiteral("BranchList"));
    m_BranchPanel = listPanel(QStringLiteral("BranchPanel"), QStringLiteral("الفروع"), m_BranchList);
    for (QWidget *panel : {m_GPanel, m_OPanel, m_BranchPanel})
        side->addWidget(panel, 1);

    // The current group, office and branch, watched for their changes.
    m_DBEdit1 = new tk::DbEdit(this);
    m_DBEdit2 = new tk::DbEdit(this);
    m_DBEdit3 = new tk::DbEdit(this);
    int n = 1;
    // Hidden, read-only edits. bindData binds each to its list's key field, and their textChanged
    // is how a move to another group, office or branch reaches the DBEdit*Change handlers.
    for (tk::DbEdit *edit : {m_DBEdit1, m_DBEdit2, m_DBEdit3}) {
        edit->setObjectName(QStringLiteral("DBEdit%1").arg(n++));
        edit->setReadOnly(true);
        edit->hide();
    }
    connect(m_DBEdit1, &QLineEdit::textChanged, this, &TQueryForm::DBEdit1Change);
    connect(m_DBEdit2, &QLineEdit::textChanged, this, &TQueryForm::DBEdit2Change);
    connect(m_DBEdit3, &QLineEdit::textChanged, this, &TQueryForm::DBEdit3Change);

    m_OneEmpPanel = new QGroupBox(this);
    m_OneEmpPanel->setObjectName(QStringLiteral("OneEmpPanel"));
    auto *oneEmp = new QGridLayout(m_OneEmpPanel);
    oneEmp->addWidget(new QLabel(QStringLiteral("رقم الموظف"), m_OneEmpPanel), 0, 0);
    m_EmpIDEd = new QLineEdit(m_OneEmpPanel);
    m_EmpIDEd->setObjectName(QStringLiteral("EmpIDEd"));
    oneEmp->addWidget(m_EmpIDEd, 0, 1);
    m_PrintSumBtn = new QPushButton(QStringLiteral("طباعة"), m_OneEmpPanel);
    m_PrintSumBtn->setObjectName(QStringLiteral("PrintSumBtn"));
    m_PrintSumBtn->setToolTip(QStringLiteral("طباعة ملخص موظف"));
    m_PrintSumBtn->hide();
    oneEmp->addWidget(m_PrintSumBtn, 0, 2);
    m_NameLB = new QLabel(QStringLiteral("الاسم"), m_OneEmpPanel);
    m_NameLB->setObjectName(QStringLiteral("NameLB"));
    oneEmp->addWidget(m_NameLB, 1, 0, 1, 3);
    m_OneEmpPanel->hide();
    side->addWidget(m_OneEmpPanel);
    // Every keystroke redoes the employee statistics.
    connect(m_EmpIDEd, &QLineEdit::textChanged, this, &TQueryForm::EmpIDEdChange);
    connect(m_PrintSumBtn, &QPushButton::clicked, this, &TQueryForm::PrintSumBtnClick);

    side->addStretch(0);
    side->addWidget(buildCountsPanel());
    auto *close = new QPushButton(QStringLiteral("عودة"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    connect(close, &QPushButton::clicked, this, &TQueryForm::BitBtn1Click);
    side->addWidget(close);
    // One width whichever panel the choice shows, so that the choices stay
    // where they are under the mouse.
    int width = 0;
    // Each direct child of the side panel is measured, hidden panels included, so the widest panel
    // sets the width.
    for (QWidget *w : sidePanel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        width = qMax(width, w->sizeHint().width());
    sidePanel->setFixedWidth(width);
    root->addWidget(sidePanel, 0);

    auto *gridSide = new QVBoxLayout;
    // The navigator and the grid always get the same dataset, through showOnGrid.
    m_DBNavigator1 = tk::moveNavigator(QStringLiteral("DBNavigator1"), this);
    gridSide->addWidget(m_DBNavigator1, 0, Qt::AlignLeading);
    m_DBGrid1 = new tk::DbGrid(this);
    m_DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_DBGrid1->setReadOnly(true);
    m_DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    gridSide->addWidget(m_DBGrid1, 1);
    root->addLayout(gridSide, 1);
}

QWidget *TQueryForm::buildChoicePanel()
{
    m_RadioGroup1 = new QGroupBox(QStringLiteral("استعلام عن"), this);
    m_RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto *grid = new QGridLayout(m_RadioGroup1);
    m_choices = new QButtonGroup(this);
    const QStringList items{QStringLiteral("الموظفون"), QStringLiteral("الإجازات"), QStringLiteral("التغيب"),
                            QStringLiteral("المباشرة"), QStringLiteral("المجموعات"), QStringLiteral("المكاتب"),
                            QStringLiteral("الفروع"), QStringLiteral("احصائيات موظف")};
    // Two columns, filled down the first, then the second.
    const int rows = int(items.size() + 1) / 2;
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), m_RadioGroup1);
        // The button id is the item's index, which choice() returns and RadioGroup1Click compares
        // with the choice values.
        m_choices->addButton(button, i);
        grid->addWidget(button, i % rows, i / rows);
    }
    connect(m_choices, &QButtonGroup::idClicked, this, &TQueryForm::RadioGroup1Click);
    return m_RadioGroup1;
}

QWidget *TQueryForm::buildCountsPanel()
{
    auto *panel = new QGroupBox(QStringLiteral("العدد"), this);
    panel->setObjectName(QStringLiteral("CountPanel"));
    auto *grid = new QGridLayout(panel);
    m_c1 = countLabel(QStringLiteral("c1"), panel);
    m_c2 = countLabel(QStringLiteral("c2"), panel);
    m_c3 = countLabel(QStringLiteral("c3"), panel);
    // Each row pairs a caption, its count label and the print slot its button calls. c1 is set by
    // FillPresentList, c2 by FillNotPresentList and c3 by ShowEmpQuery.
    const struct {
        const char *caption;
        QLabel *count;
        void (TQueryForm::*print)();
    } rows[] = {{"المتواجدون", m_c1, &TQueryForm::Button1Click},
                {"غير المتواجدين", m_c2, &TQueryForm::Button2Click},
                {"الكل", m_c3, &TQueryForm::Button3Click}};
    int r = 0;
    for (const auto &row : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(row.caption), panel), r, 0);
        grid->addWidget(row.count, r, 1);
        auto *button = new QPushButton(QStringLiteral("طباعة"), panel);
        button->setObjectName(QStringLiteral("Button%1").arg(r + 1));
        connect(button, &QPushButton::clicked, this, row.print);
        grid->addWidget(button, r, 2);
        ++r;
    }
    return panel;
}

void TQueryForm::bindData()
{
    // Runs once, and only once DataForm exists. The constructor may call it before that, and
    // FormShow retries.
    if (m_bound || !DataForm)
        return;
    m_bound = true;
    TDataForm &dm = *DataForm;
    m_GroupList->setList(&dm.GroupTB(), QStringLiteral("GID"), QStringLiteral("GName"));
    m_OfficeList->setDataset(&dm.OfficeTB());
    m_OfficeList->setColumns({{QStringLiteral("PartOf"), QStringLiteral("يتبع لـ")},
                              {QStringLiteral("OfficeName"), QStringLiteral("اسم المكتب")}});
    m_BranchList->setList(&dm.BranchTB(), QStringLiteral("BranchID"), QStringLiteral("BranchName"));
    // Bound to each list's key field, so the edit's text follows the list's current row.
    m_DBEdit1->bind(&dm.GroupTB(), QStringLiteral("GID"));
    m_DBEdit2->bind(&dm.OfficeTB(), QStringLiteral("OfficeID"));
    m_DBEdit3->bind(&dm.BranchTB(), QStringLiteral("BranchID"));
}

void TQueryForm::showOnGrid(tk::Dataset &dataset)
{
    m_DBGrid1->setDataset(&dataset);
    m_DBNavigator1->setDataset(&dataset);
}

void TQueryForm::setCount(QLabel *label, int count)
{
    // A negative count, from a failed or impossible load, leaves the label's previous text.
    if (count >= 0)
        label->setText(QString::number(count));
}

// ---- showing -----------------------------------------------------------------------

// One recomputation for the command: the lists of the showing use it, and
// the activation that comes with the showing runs nothing again.
void TQueryForm::ShowQuery()
{
    if (DataForm)
        DataForm->UpdatePresence();
    // While this is set, FillNotPresentList loads the away list without recomputing presence
    // again.
    m_presenceFresh = true;
    // An already visible window gets no show event, so it is refilled here. m_filled marks the
    // activation that showFront brings as part of this same action.
    if (isVisible()) {
        RadioGroup1Click();
        m_filled.set(this);
    }
    showFront();
    // Cleared after showFront, so later refreshes, such as activations or list moves, recompute
    // presence again.
    m_presenceFresh = false;
}

void TQueryForm::showEvent(QShowEvent *event)
{
    tk::Form::showEvent(event);
    // Only shows caused by the program reset the choice. A show from the window system does not.
    if (!event->spontaneous())
        FormShow();
}

void TQueryForm::changeEvent(QEvent *event)
{
    tk::Form::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // The showing has just filled the lists: its own activation is no
    // later look at them. Coming back to the window later is.
    if (isActiveWindow() && isVisible() && !m_filled.sameAction())
        FormActivate();
}

void TQueryForm::FormShow()
{
    bindData();
    // Each such showing starts on the employees choice and fills every list.
    setChoice(Employees);
    m_filled.set(this);
}

void TQueryForm::FormActivate() { RadioGroup1Click(); }

// This is -1 while no button is checked, which matches no case in RadioGroup1Click.
int TQueryForm::choice() const { return m_choices->checkedId(); }

void TQueryForm::setChoice(int choice)
{
    // An unknown choice checks nothing but still refreshes the lists.
    if (QAbstractButton *button = m_choices->button(choice))
        button->setChecked(true);
    RadioGroup1Click();
}

void TQueryForm::RadioGroup1Click()
{
    // Without DataForm the panels keep their visibility and nothing is loaded.
    if (!DataForm)
        return;
    const int current = choice();
    m_GPanel->setVisible(current == Groups);
    m_OPanel->setVisible(current == Offices);
    m_BranchPanel->setVisible(current == Branches);
    m_OneEmpPanel->setVisible(current == EmpStats);

    // These three loads and their counts cover everybody here. For Groups, Offices and Branches,
    // the Show*Query below then narrows them to the list's current row.
    const EmpFilter everybody;
    FillPresentList(everybody);
    FillNotPresentList(everybody);
    ShowEmpQuery(everybody);

    // ShowEmpQuery above has left the serving employees on the grid. Each case below replaces the
    // grid for its choice, so Employees and any unmatched choice keep the serving employees.
    switch (current) {
    case Leave:
        ShowVacQuery();
        break;
    case Absences:
        ShowNotInQuery();
        break;
    case Returns:
        ShowBackQuery();
        break;
    case Groups:
        ShowGroupsQuery();
        break;
    case Offices:
        ShowOfficesQuery();
        break;
    case Branches:
        ShowBranchesQuery();
        break;
    case EmpStats:
        ShowEmpStats(m_EmpIDEd->text());
        break;
    default:
        break;
    }
}

// ---- the lists ---------------------------------------------------------------------

int TQueryForm::LoadPresentList(const EmpFilter &set)
{
    if (!DataForm)
        return -1;
    // The presence rule supplies the join, the condition and their params. The statement is
    // kPresent, then the join, then where and the condition, ordered by ID.
    const rules::PresentSet present = rules::presentEmployees(tk::today(), set);
    const QString sql = kPresent + present.join + QStringLiteral(" where ") + present.condition
                        + QStringLiteral(" order by E.ID");
    // A failure leaves the list closed: the print shows no older rows.
    const bool ok = DataForm->DoQuerySql1(sql, present.params);
    // Returns the row count, or -1 when the select fails or DataForm is missing.
    return ok ? DataForm->QuerySql1().recordCount() : -1;
}

int TQueryForm::LoadNotPresentList(const EmpFilter &set, bool recomputePresence)
{
    if (!DataForm)
        return -1;
    if (recomputePresence)
        DataForm->UpdatePresence();
    // The set's condition and the group by are repeated after each of the three selects, so the
    // set filters every away state.
    const QString band = set.condition() + kAwayGroupBy;
    const QString sql = kAwayOnLeave + band + kAwayAbsent + band + kAwayOnCourse + band + kAwayOrder;
    const QVariant today = tk::today();
    QVariantList params;
    // The binds go in statement order: for each select, today (in its join) first, then the set's
    // own params. Example: a set with one param p gives today, p, today, p, today, p.
    for (int i = 0; i < 3; ++i) {
        params.append(today);
        params.append(set.params());
    }
    const bool ok = DataForm->DoQuerySql2(sql, params);
    return ok ? DataForm->QuerySql2().recordCount() : -1;
}

void TQueryForm::FillPresentList(int code) { FillPresentList(EmpFilter::fromCode(code)); }

void TQueryForm::FillPresentList(const EmpFilter &set)
{
    // The loader's own row count is not used here; c1 comes from presentCount for the same day and
    // set.
    LoadPresentList(set);
    // The same count as the employee window's.
    if (DataForm)
        setCount(m_c1, rules::presentCount(DataForm->database(), tk::today(), set));
}

void TQueryForm::FillNotPresentList(int code) { FillNotPresentList(EmpFilter::fromCode(code)); }

void TQueryForm::FillNotPresentList(const EmpFilter &set)
{
    // Presence is recomputed unless ShowQuery has just done it.
    setCount(m_c2, LoadNotPresentList(set, !m_presenceFresh));
}

void TQueryForm::ShowEmpQuery(int code) { ShowEmpQuery(EmpFilter::fromCode(code)); }

void TQueryForm::ShowEmpQuery(const EmpFilter &set)
{
    if (!DataForm)
        return;
    tk::Dataset &serving = DataForm->EmpQuerySql();
    // Closed before the statement changes, so the open runs the new select. A failed open leaves
    // the c3 label unchanged, but the grid still shows the dataset.
    serving.close();
    serving.setSql(kServing + set.condition() + kServingEnd, set.params());
    const bool ok = serving.open();
    showOnGrid(serving);
    setCount(m_c3, ok ? serving.recordCount() : -1);
}

void TQueryForm::ShowVacQuery()
{
    if (!DataForm)
        return;
    tk::Dataset &leave = DataForm->VacSQL();
    // Closed and reopened, so the grid shows the leave rows as they stand now.
    leave.close();
    leave.open();
    showOnGrid(leave);
}

void TQueryForm::ShowNotInQuery()
{
    // Shown as it stands, without being reopened.
    if (DataForm)
        showOnGrid(DataForm->NotInTb());
}

void TQueryForm::ShowBackQuery()
{
    if (!DataForm)
        return;
    tk::Dataset &returns = DataForm->QuerySql1();
    // Dates as every grid shows them, though their titles name no date column.
    for (const ReturnsColumn &c : kReturnsColumns)
        if (c.date)
            returns.setDisplayFormat(QString::fromUtf8(c.title), QStringLiteral("yyyy/mm/dd"));
    // The display formats above are keyed by the titles that the union gives its columns.
    DataForm->DoQuerySql1(returnsSql());
    showOnGrid(returns);
}

void TQueryForm::ShowGroupsQuery()
{
    // Refreshes for the current group as if its row had just changed. The same holds for the
    // office and branch choices below.
    DBEdit1Change();
    m_GroupList->setFocus();
}

void TQueryForm::ShowOfficesQuery()
{
    DBEdit2Change();
    m_OfficeList->setFocus();
}

void TQueryForm::ShowBranchesQuery()
{
    DBEdit3Change();
    m_BranchList->setFocus();
}

// ---- one group, office or branch ------------------------------------------------------

bool TQueryForm::recomputeAllowed() const { return DataForm && isVisible() && choice() != EmpStats; }

void TQueryForm::recompute(const EmpFilter &set)
{
    // The same three loads as a choice refresh, narrowed to one set. The grid ends on that set's
    // serving employees.
    FillPresentList(set);
    FillNotPresentList(set);
    ShowEmpQuery(set);
}

void TQueryForm::DBEdit1Change()
{
    // Nothing is reloaded while the window is hidden, without DataForm, or on the statistics
    // choice, where the grid belongs to the employee's statistics.
    if (!recomputeAllowed())
        return;
    // A list with no current row, or a null key, leaves the lists as they were.
    if (const auto gid = currentKey(DataForm->GroupTB(), QStringLiteral("GID")))
        recompute(EmpFilter::group(*gid));
}

void TQueryForm::DBEdit2Change()
{
    if (!recomputeAllowed())
        return;
    if (const auto office = currentKey(DataForm->OfficeTB(), QStringLiteral("OfficeID")))
        recompute(EmpFilter::office(*office));
}

void TQueryForm::DBEdit3Change()
{
    if (!recomputeAllowed())
        return;
    if (const auto branch = currentKey(DataForm->BranchTB(), QStringLiteral("BranchID")))
        recompute(EmpFilter::branch(*branch));
}

EmpFilter TQueryForm::chosenSet() const
{
    // Only the group, office and branch choices narrow the set, and only when their list has a
    // current key. Every other case, and no DataForm, gives everybody.
    if (!DataForm)
        return EmpFilter();
    TDataForm &dm = *DataForm;
    std::optional<int> key;
    switch (choice()) {
    case Groups:
        if ((key = currentKey(dm.GroupTB(), QStringLiteral("GID"))))
            return EmpFilter::group(*key);
        break;
    case Offices:
        if ((key = currentKey(dm.OfficeTB(), QStringLiteral("OfficeID"))))
            return EmpFilter::office(*key);
        break;
    case Branches:
        if ((key = currentKey(dm.BranchTB(), QStringLiteral("BranchID"))))
            return EmpFilter::branch(*key);
        break;
    default:
        break;
    }
    return EmpFilter();
}

QString TQueryForm::chosenTitle() const
{
    const EmpFilter set = chosenSet();
    TDataForm &dm = *DataForm;
    switch (set.kind()) {
    case EmpFilter::Kind::Group:
        return dm.GroupTB().asString(QStringLiteral("GName"));
    case EmpFilter::Kind::Office:
        // An office's title is its OfficeName, a dash, then its PartOf.
        return dm.OfficeTB().asString(QStringLiteral("OfficeName")) + QStringLiteral("-")
               + dm.OfficeTB().asString(QStringLiteral("PartOf"));
    case EmpFilter::Kind::Branch:
        return dm.BranchTB().asString(QStringLiteral("BranchName"));
    case EmpFilter::Kind::All:
        break;
    }
    return QStringLiteral("الكل");
}

// ---- prints --------------------------------------------------------------------------

void TQueryForm::Button1Click()
{
    // Prints the set chosen at the moment of the click, with its title. The attendance form
    // refills the present list itself.
    if (PrAttendForm)
        PrAttendForm->PrintPresent(chosenSet(), chosenTitle());
}

void TQueryForm::Button2Click()
{
    if (PrNotAttendForm)
        PrNotAttendForm->PrintAbsent(chosenSet(), chosenTitle());
}

void TQueryForm::Button3Click()
{
    // Prints every serving employee of the set, the same rows that c3 counts.
    if (PrAttendForm)
        PrAttendForm->PrintPresentOf(chosenSet(), chosenTitle());
}

void TQueryForm::BitBtn1Click() { close(); }

// ---- one employee ------------------------------------------------------------------

void TQueryForm::EmpIDEdChange() { ShowEmpStats(m_EmpIDEd->text()); }

void TQueryForm::ShowEmpStats(const QString &typed)
{
    if (!DataForm)
        return;
    TDataForm &dm = *DataForm;
    // The name is cleared first, so a number that names nobody shows no earlier name.
    m_NameLB->clear();

    m_EmpIDEd->setFocus();

    const std::optional<int> id = typedNumber(typed);
    // An empty box closes the serving list, shows it empty and hides the print button. Text that
    // is not a number goes on to the not-found case below.
    if (typed.isEmpty()) {
        dm.EmpQuerySql().close();
        showOnGrid(dm.EmpQuerySql());
        m_PrintSumBtn->hide();
        return;
    }
    // Found needs a number, a successful name select and a row. Otherwise the print button is
    // hidden and the grid shows a closed, empty QuerySql1.
    const bool found = id && dm.DoSql(kEmployeeName, {*id}) && !dm.sql1().isEmpty();
    m_PrintSumBtn->setVisible(found);
    if (!found) {
        dm.QuerySql1().close();
        showOnGrid(dm.QuerySql1());
        return;
    }
    m_NameLB->setText(QStringLiteral("الاسم: ") + dm.sql1().asString(QStringLiteral("EName")));

    // This select replaces the name row in sql1, so the name has to be read before it.
    dm.DoSql(kApprovedAbsences, {*id});
    const int days = absenceDays(dm.sql1());
    QString sql = kStatsLeave;
    // Two binds for the two halves of kStatsLeave. Each part added below appends its binds in the
    // order of its ? marks.
    QVariantList params{*id, *id};
    // Example: two approved absences counting 3 and 4 days add a 'التغيب-عدد الأيام' row of 7. No
    // absences, or zero days, add no row.
    if (days > 0) {
        sql += kStatsAbsenceDays;
        params << days;
    }
    sql += kStatsAbsences;
    params << *id;
    const auto balances = rules::balancesOf(dm.database(), *id, tk::today(), SundayCountStart());
    // A balance list that cannot be read adds no balance rows.
    for (const rules::Balance &b : balances.value_or(QList<rules::Balance>())) {
        sql += kStatsBalance;
        // A balance with no day count is bound as a typed null integer, which fills its value cell
        // with null.
        params << QStringLiteral("رصيد ") + b.name << (b.days ? QVariant(*b.days) : QVariant(QMetaType(QMetaType::Int)));
    }
    sql += kStatsOrder;
    dm.DoQuerySql1(sql, params);
    tk::Dataset &stats = dm.QuerySql1();
    // The first column holds the captions and is left aligned; this is skipped when the select
    // opened no fields.
    if (stats.isOpen() && stats.fieldCount() > 0)
        stats.setFieldAlignment(stats.fieldNames().constFirst(), Qt::AlignLeft | Qt::AlignVCenter);
    showOnGrid(stats);
}

void TQueryForm::PrintSumBtnClick()
{
    const QString typed = m_EmpIDEd->text();
    // Refreshed first, so the print button's visibility matches the number now in the box.
    ShowEmpStats(typed);
    // An employee number that names nobody prints nothing, nor statistics
    // left from before. What is printed of him is read afresh, so that it
    // carries the state the presence recomputation last wrote.
    if (m_PrintSumBtn->isHidden() || !PrEmpSumForm || !DataForm)
        return;
    const std::optional<int> id = typedNumber(typed);
    const std::optional<rules::EmployeeSummary> employee =
        id ? rules::employeeSummary(DataForm->database(), *id) : std::nullopt;
    // A summary that cannot be read prints nothing.
    if (!employee)
        return;
    m_EmpIDEd->setFocus();
    PrEmpSumForm->PrintSummary(*employee);
}
