/*
 * Builds a query window where the user picks one of eight views from a radio group. Each view
 * fills one read-only grid and its navigator: serving employees, leave, absences, returns to work,
 * or one employee's statistics. The side panel keeps three counts (present, away, all serving),
 * either for everybody or for the group, office or branch current in a shared reference list.
 * Every refill runs inside withOneRecomputation, which runs the presence update at most once per
 * outermost call and lets the counts for everybody reuse its summary. watchKey recounts when a
 * reference list moves to another key, and the print buttons pass the chosen set and its title to
 * callbacks given through setPrints.
 */
#include "reports/QueryWindow.h"

#include "data/DataModule.h"
#include "data/OptionsWindow.h"
#include "data/Schema.h"
#include "data/TableDataset.h"
#include "reports/AttendanceLists.h"
#include "reports/RecordRow.h"
#include "rules/EmployeeSummary.h"
#include "rules/Balances.h"
#include "rules/Count.h"
#include "rules/Presence.h"
#include "rules/RecordPeriods.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/TypedInput.h"
#include "toolkit/WindowParts.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <limits>
#include <memory>
#include <optional>

namespace {

// ---- statements; every outside value is bound ----------------------------------

const QString kServing = QStringLiteral(
    "SELECT     E.ID, E.EName, R.RangeName,R.RKindLocal,E.Retire,GName FROM         employee E,range R,groups g"
    " where  E.RangeID = R.RangeID and retire<>1");
// Appended after the filter's condition. The count in ShowEmpQuery repeats only its join, without
// the ordering, because there the statement is wrapped as a subquery.
const QString kServingEnd = QStringLiteral("  and E.GID=G.GID order by E.ID");

// The returns to work of leave and of absences (not of courses): the same
// seven columns from either table, titled.
struct ReturnsColumn {
    // leave is the vacation table's column expression and absence the NotIn one; a quoted literal
    // is a constant column that marks which table a row came from.
    const char *leave, *absence, *title;
    // Whether the constructor gives the column, under its title, the date display format.
    bool date;
};
// returnsSql emits both halves of the union in this order, so the two selects line up column for
// column and share the same titles.
const ReturnsColumn kReturnsColumns[] = {{"EmployeeID", "EmpID", "رقم الموظف", false},
                                         {"BackOrderDate", "BackOrderDate", "تاريخ الطلب", true},
                                         {"BackDate", "BackDate", "تاريخ المباشرة", true},
                                         {"BackApprovalEmpID", "BackApprovalEmpID", "معتمدها", false},
                                         {"BackApprovDate", "BackApprovDate", "تاريخ الاعتماد", true},
                                         {"'إجازة'", "'تغيب'", "بعد", false},
                                         {"BackNote", "BackNote", "ملاحظات", false}};

// Builds "select <leave columns as titles> from vacation where isBack=1 union select <absence
// columns as titles> from NotIn where isBack=1"; for example, the first entry gives EmployeeID as
// "<title>" in the first half and EmpID as "<title>" in the second. UNION drops duplicate rows.
QString returnsSql()
{
    QStringList leave, absence;
    for (const ReturnsColumn &c : kReturnsColumns) {
        // The title is double-quoted so that the non-Latin text is a valid column alias.
        const QString as = QStringLiteral(" as \"") + QString::fromUtf8(c.title) + QLatin1Char('"');
        leave << QString::fromUtf8(c.leave) + as;
        absence << QString::fromUtf8(c.absence) + as;
    }
    return QStringLiteral("select ") + leave.join(QLatin1Char(',')) + QStringLiteral(" from vacation where isBack=1")
           + QStringLiteral(" union select ") + absence.join(QLatin1Char(',')) + QStringLiteral(" from NotIn where isBack=1");
}

// Every leave with its employee, type and rank, the latest first.
const QString kLeaveList = QStringLiteral(
    "select ID,VacID,ENAme,VacName,VFrom,VTo,Days,ISApproval,BackDate,R.RangeName,R.IsOfficer,E.NeedBadel,R.RKindLocal,R.Madany\n"
    "from employee as E,vacation as V,vactype VT,range R\n"
    "where V.EmployeeID= E.ID and V.VKindID=VT.VacTID and E.RangeID=R.RangeID \n"
    "ORDER BY VacID DESC");

// The display format shared by the flag columns of the leave and absence lists.
const QString kYesNo = QStringLiteral("نعم;لا");

// Both statements are bound to the employee number that ShowEmpStats parsed.
const QString kEmployeeName = QStringLiteral("select EName from Employee where ID=?");
const QString kApprovedAbsences = QStringLiteral("select FromDate,ToDate from NotIn where IsApproval=1 and EmpID=?");

// The statistics: leave days and times per type, absence days (counted
// beforehand) and times, and one row per balance (the balance rule's).
const QString kStatsLeave = QStringLiteral(
    "select  VacName||'-مجموع الأيام ' as \"البيان\",sum(V.Days) as \"القيمة\" from vacation V,VacType VT"
    " where IsApproval=1 and V.EmployeeID=? and V.VKindID=VT.VacTID Group By VacName"
    " UNION select  VacName||'-عدد المرات ',Count(V.Days) from vacation V,VacType VT where "
    "IsApproval=1 and V.EmployeeID=? and V.VKindID=VT.VacTID Group By VacName ");
// The absence days are counted in code by absenceDays and bound here. ShowEmpStats appends this
// branch only when that count is above zero.
const QString kStatsAbsenceDays = QStringLiteral(" UNION select  'التغيب-عدد الأيام ' ,CAST(? AS INTEGER)");
// The HAVING clause yields no row for an employee with no approved absences, so the statistics
// then show no absence-times line.
const QString kStatsAbsences = QStringLiteral(
    " UNION select  'التغيب-عدد المرات ' ,count(NotInID) from NotIn  where IsApproval=1 and EmpID=?"
    " group by EmpID having count(NotInID)>0 ");
// Appended once per balance: the caption is bound as text and the days as an integer, or as null
// when the balance has none.
const QString kStatsBalance = QStringLiteral(" UNION select CAST(? AS TEXT), CAST(? AS INTEGER)");
// Sorts the whole union by its first column, the caption.
const QString kStatsOrder = QStringLiteral(" order by 1");


// The approved absences' days, each counted as the absence rule counts it.
int absenceDays(const QList<RecordRow> &rows)
{
    // Sums rules::absenceDays over every row. An empty list gives 0, which makes ShowEmpStats
    // leave out the absence-days line.
    int days = 0;
    // Read once so that every row is counted against the same day.
    const QDate today = tk::today();
    for (const RecordRow &row : rows)
        days += rules::absenceDays(row.date(QStringLiteral("FromDate")), row.date(QStringLiteral("ToDate")), today);
    return days;
}

// The current row's value of a reference list, when it has one.
std::optional<int> currentKey(tk::Dataset &list, const QString &field)
{
    // A closed or empty list, or a null key, yields no key. groupChanged and its siblings then do
    // nothing, and chosenSet falls back to everybody.
    if (!list.isOpen() || list.isEmpty() || list.isNull(field))
        return std::nullopt;
    return list.asInt(field);
}

QLabel *countLabel(const QString &name, QWidget *parent)
{
    // "000" stays shown until setCount writes a count; a failed count leaves whatever was there.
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

// A list of the window's own, its dates shown as every grid shows them.
tk::Dataset *listDataset(const QString &name, QObject *owner)
{
    auto *rows = new tk::Dataset(name, owner);
    // Every name in schema::dateFieldNames gets the date format, whether or not the list has that
    // column.
    for (const QString &field : schema::dateFieldNames())
        rows->setDisplayFormat(field, QStringLiteral("yyyy/mm/dd"));
    return rows;
}

} // namespace

// ---- the window --------------------------------------------------------------------

QueryWindow::QueryWindow(DataModule &data, QWidget *parent) : tk::Form(parent), m_data(data)
{
    setObjectName(QStringLiteral("QueryForm"));
    setWindowTitle(QStringLiteral("استعلام"));
    resize(1000, 640);
    // Only headings and formats here; ShowEmpQuery gives the statement each time, with the chosen
    // set's condition.
    m_servingRows = listDataset(QStringLiteral("ServingRows"), this);
    m_servingRows->setHeading(QStringLiteral("ID"), QStringLiteral("الرقم العسكري"));
    m_servingRows->setHeading(QStringLiteral("EName"), QStringLiteral("الاسم"));
    m_servingRows->setHeading(QStringLiteral("RangeName"), QStringLiteral("الرتبة"));
    m_servingRows->setHeading(QStringLiteral("RKindLocal"), QStringLiteral("نوع الرتبة"));
    // A two-choice format like the flag columns use, applied to the rank kind.
    m_servingRows->setDisplayFormat(QStringLiteral("RKindLocal"), QStringLiteral("محلي;عسكري"));
    m_servingRows->setHeading(QStringLiteral("Retire"), QStringLiteral("نهاية خدمته"));
    m_servingRows->setDisplayFormat(QStringLiteral("Retire"), QStringLiteral("نعم;لا"));
    m_servingRows->setHeading(QStringLiteral("GName"), QStringLiteral("المجموعة"));
    m_returnRows = listDataset(QStringLiteral("ReturnRows"), this);
    // Dates as every grid shows them, though their titles name no date column.
    for (const ReturnsColumn &c : kReturnsColumns)
        if (c.date)
            m_returnRows->setDisplayFormat(QString::fromUtf8(c.title), QStringLiteral("yyyy/mm/dd"));
    // Its statement is built per employee in ShowEmpStats.
    m_statsRows = listDataset(QStringLiteral("StatsRows"), this);
    m_leaveRows = listDataset(QStringLiteral("LeaveRows"), this);
    // The statement is fixed, so ShowVacQuery only reopens the list.
    m_leaveRows->setSql(kLeaveList);
    describe(*m_leaveRows, {{"VacID", "م", {}},
                            {"ID", "الرقم العسكري", {}},
                            {"ENAme", "الاسم", {}},
                            {"VacName", "الإجازة", {}},
                            {"VFrom", "من", {}},
                            {"VTo", "إلى", {}},
                            {"Days", "عدد الأيام", {}},
                            {"ISApproval", "معتمدة؟", kYesNo},
                            {"BackDate", "تاريخ المباشرة", {}},
                            {"RangeName", "الرتبة", {}},
                            {"IsOfficer", "ضابط", kYesNo},
                            {"RKindLocal", "نوع الرتبة", QStringLiteral("محلي;عسكري")},
                            {"Madany", "وظيفة مدنية", QStringLiteral("مدني;-")}});
    // A dataset over the whole notin table on the module's connection, made read-only so the grid
    // cannot edit it.
    m_absenceRows = data::newTableDataset(QStringLiteral("AbsenceRows"), data.connectionName(),
                                          QStringLiteral("notin"), this);
    m_absenceRows->setReadOnly(true);
    describe(*m_absenceRows, {{"NotInID", "م", {}},
                              {"NotInOrderDate", "تاريخ الطلب", {}},
                              {"EmpID", "رقم الموظف", {}},
                              {"FromDate", "من تاريخ", {}},
                              {"ToDate", "إلى تاريخ", {}},
                              {"ApprovalEmpID", "رقم المعتمد", {}},
                              {"ApprovalDate", "تاريخ الاعتماد", {}},
                              {"IsApproval", "معتمدة", kYesNo},
                              {"Why", "التعليق في الطلب", {}},
                              {"Note", "ملاحظات", {}},
                              {"MPosID", "منصب المعتمد", {}},
                              {"IsBack", "باشر", kYesNo},
                              {"BackOrderDate", "تاريخ طلب المباشرة", {}},
                              {"BackDate", "تاريخ المباشرة", {}},
                              {"BackApprovalEmpID", "م المعتمد", {}},
                              {"BackApprovDate", "تاريخ اعتماد المباشرة", {}},
                              {"BackNote", "ملاحظات المباشرة", {}},
                              {"MPosIDBack", "منصب معتمد المباشرة", {}}});
    // Paged lists only; the returns and statistics lists are not paged.
    for (tk::Dataset *rows : {m_leaveRows, m_absenceRows, m_servingRows})
        rows->setPageSize(tk::kListPageSize);
    // buildWidgets must come first, since bindData hands the reference lists to the list widgets
    // it creates.
    buildWidgets();
    bindData();
}

QueryWindow::~QueryWindow() = default;

void QueryWindow::buildWidgets()
{
    auto *root = new QHBoxLayout(this);
    // Right to left: the controls at the right, the grid filling the left.
    auto *sidePanel = new QWidget(this);
    sidePanel->setObjectName(QStringLiteral("SidePanel"));
    auto *side = new QVBoxLayout(sidePanel);
    side->setContentsMargins(0, 0, 0, 0);
    side->addWidget(buildChoicePanel());

    // Each panel starts hidden; fillChoice shows only the one that matches the current choice.
    auto listPanel = [this](const QString &name, const QString &caption, QWidget *list) {
        auto *panel = new QGroupBox(caption, this);
        panel->setObjectName(name);
        (new QVBoxLayout(panel))->addWidget(list);
        panel->hide();
        return panel;
    };
    // Group and branch are lookup lists bound to one key and one name. Offices use a grid so that
    // bindData can show two columns.
    m_GroupList = new tk::DbLookupList(this);
    m_GroupList->setObjectName(QStringLiteral("GroupList"));
    m_GPanel = listPanel(QStringLiteral("GPanel"), QStringLiteral("المجموعات"), m_GroupList);
    m_OfficeList = new tk::DbGrid(this);
    m_OfficeList->setObjectName(QStringLiteral("OfficeList"));
    m_OPanel = listPanel(QStringLiteral("OPanel"), QStringLiteral("المكاتب"), m_OfficeList);
    m_BranchList = new tk::DbLookupList(this);
    m_BranchList->setObjectName(QStringLiteral("BranchList"));
    m_BranchPanel = listPanel(QStringLiteral("BranchPanel"), QStringLiteral("الفروع"), m_BranchList);
    // Stretch factor 1, so whichever panel is visible takes the free height.
    for (QWidget *panel : {m_GPanel, m_OPanel, m_BranchPanel})
        side->addWidget(panel, 1);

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
    // Hidden until ShowEmpStats finds the typed employee.
    m_PrintSumBtn->hide();
    oneEmp->addWidget(m_PrintSumBtn, 0, 2);
    m_NameLB = new QLabel(QStringLiteral("الاسم"), m_OneEmpPanel);
    m_NameLB->setObjectName(QStringLiteral("NameLB"));
    oneEmp->addWidget(m_NameLB, 1, 0, 1, 3);
    m_OneEmpPanel->hide();
    side->addWidget(m_OneEmpPanel);
    // Every keystroke reruns ShowEmpStats with the whole text.
    connect(m_EmpIDEd, &QLineEdit::textChanged, this, &QueryWindow::EmpIDEdChange);
    connect(m_PrintSumBtn, &QPushButton::clicked, this, &QueryWindow::PrintSumBtnClick);

    side->addStretch(0);
    side->addWidget(buildCountsPanel());
    auto *close = new QPushButton(QStringLiteral("عودة"), this);
    close->setObjectName(QStringLiteral("BackButton"));
    connect(close, &QPushButton::clicked, this, &QueryWindow::closeWindow);
    side->addWidget(close);
    // One width whichever panel the choice shows, so that the choices stay
    // where they are under the mouse.
    int width = 0;
    // The widest size hint among the side panel's widgets, hidden panels included.
    for (QWidget *w : sidePanel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        width = qMax(width, w->sizeHint().width());
    sidePanel->setFixedWidth(width);
    root->addWidget(sidePanel, 0);

    auto *gridSide = new QVBoxLayout;
    // The navigator and the grid are always pointed at the same dataset by showOnGrid.
    m_DBNavigator1 = tk::moveNavigator(QStringLiteral("DBNavigator1"), this);
    gridSide->addWidget(m_DBNavigator1, 0, Qt::AlignLeading);
    m_DBGrid1 = new tk::DbGrid(this);
    m_DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_DBGrid1->setReadOnly(true);
    // Fitted once per list: a header that sizes its sections to their
    // contents measures the rows again on every change of geometry.
    m_DBGrid1->setFitColumns(true);
    gridSide->addWidget(m_DBGrid1, 1);
    root->addLayout(gridSide, 1);
}

// The button ids are the items' indices, and fillChoice compares checkedId with the choice
// constants, so the order of items must follow those constants.
QWidget *QueryWindow::buildChoicePanel()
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
        m_choices->addButton(button, i);
        grid->addWidget(button, i % rows, i / rows);
    }
    // Only user clicks emit idClicked; setChoice calls RadioGroup1Click itself after checking a
    // button in code.
    connect(m_choices, &QButtonGroup::idClicked, this, &QueryWindow::RadioGroup1Click);
    return m_RadioGroup1;
}

// One row per count: a caption, its label, and a print button wired to the matching print method.
QWidget *QueryWindow::buildCountsPanel()
{
    auto *panel = new QGroupBox(QStringLiteral("العدد"), this);
    panel->setObjectName(QStringLiteral("CountPanel"));
    auto *grid = new QGridLayout(panel);
    m_c1 = countLabel(QStringLiteral("c1"), panel);
    m_c2 = countLabel(QStringLiteral("c2"), panel);
    m_c3 = countLabel(QStringLiteral("c3"), panel);
    const struct {
        const char *caption;
        QLabel *count;
        // The print slot for the row, connected to the button's clicked signal below.
        void (QueryWindow::*print)();
        const char *button;
    } rows[] = {{"المتواجدون", m_c1, &QueryWindow::printPresent, "PrintPresentButton"},
                {"غير المتواجدين", m_c2, &QueryWindow::printAway, "PrintAwayButton"},
                {"الكل", m_c3, &QueryWindow::printServing, "PrintServingButton"}};
    int r = 0;
    for (const auto &row : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(row.caption), panel), r, 0);
        grid->addWidget(row.count, r, 1);
        auto *button = new QPushButton(QStringLiteral("طباعة"), panel);
        button->setObjectName(QString::fromLatin1(row.button));
        connect(button, &QPushButton::clicked, this, row.print);
        grid->addWidget(button, r, 2);
        ++r;
    }
    return panel;
}

// Called by the constructor and by every FormShow; m_bound lets only the first call bind.
void QueryWindow::bindData()
{
    if (m_bound)
        return;
    m_bound = true;
    DataModule &dm = m_data;
    for (tk::Dataset *rows : {m_servingRows, m_returnRows, m_statsRows, m_leaveRows})
        rows->setConnectionName(dm.connectionName());
    // The shared reference lists are read by their first user; before the
    // catalog is connected the connection reads them itself.
    for (tk::Dataset *list : {&dm.GroupTB(), &dm.OfficeTB(), &dm.BranchTB()})
        if (!list->isOpen() && dm.connected())
            list->open();
    // The group and branch lists show the name and keep the key field.
    m_GroupList->setList(&dm.GroupTB(), QStringLiteral("GID"), QStringLiteral("GName"));
    m_OfficeList->setDataset(&dm.OfficeTB());
    m_OfficeList->setColumns({{QStringLiteral("PartOf"), QStringLiteral("يتبع لـ")},
                              {QStringLiteral("OfficeName"), QStringLiteral("اسم المكتب")}});
    m_BranchList->setList(&dm.BranchTB(), QStringLiteral("BranchID"), QStringLiteral("BranchName"));
    // The current group, office and branch, watched for their changes.
    watchKey(dm.GroupTB(), QStringLiteral("GID"), &QueryWindow::groupChanged);
    watchKey(dm.OfficeTB(), QStringLiteral("OfficeID"), &QueryWindow::officeChanged);
    watchKey(dm.BranchTB(), QStringLiteral("BranchID"), &QueryWindow::branchChanged);
}

// A shared string holds the last key seen, so every copy of check, one per connection, compares
// against the same value. For example, a list reread at GID 3 while 3 is shown does nothing;
// moving to GID 5 calls changed.
void QueryWindow::watchKey(tk::Dataset &list, const QString &field, void (QueryWindow::*changed)())
{
    // Another key (another row, or none) recomputes; a row read again with
    // the same key does not.
    auto shown = std::make_shared<QString>();
    const auto check = [this, list = &list, field, changed, shown] {
        // A closed list or one with no current row gives an empty key. Closing and then reopening
        // at the same row therefore calls changed twice, and the first call finds no key and does
        // nothing.
        const QString key = list->isOpen() && list->recNo() >= 0 ? list->asString(field) : QString();
        if (key == *shown)
            return;
        *shown = key;
        (this->*changed)();
    };
    // Records the starting key at bind time; changed returns at once while the window is hidden.
    check();
    connect(&list, &tk::Dataset::currentChanged, this, check);
    connect(&list, &tk::Dataset::opened, this, check);
    connect(&list, &tk::Dataset::closed, this, check);
    // Only a change to the watched key field is checked; the name is compared without regard to
    // case.
    connect(&list, &tk::Dataset::fieldChanged, this, [check, field](const QString &changedField) {
        if (changedField.compare(field, Qt::CaseInsensitive) == 0)
            check();
    });
}

void QueryWindow::showOnGrid(tk::Dataset &dataset)
{
    m_DBGrid1->setDataset(&dataset);
    m_DBNavigator1->setDataset(&dataset);
}

// A negative count marks a failed query, and the label keeps its previous text.
void QueryWindow::setCount(QLabel *label, int count)
{
    if (count >= 0)
        label->setText(QString::number(count));
}

// ---- showing -----------------------------------------------------------------------

// One recomputation for the command: the lists of the showing use it, and
// the activation that comes with the showing runs nothing again.
void QueryWindow::ShowQuery()
{
    // When showFront makes the window visible, the FormShow it triggers runs inside this same
    // recomputation, so the summary is reused.
    withOneRecomputation([this] {
        if (isVisible()) {
            RadioGroup1Click();
            m_filled.set(this);
        }
        showFront();
    });
}

// Nested calls only run fill. The outermost call updates presence once and keeps the summary only
// when UpdatePresence reports success. It marks presence as fresh during fill, then clears the
// flag and the summary, so that a later call recomputes.
void QueryWindow::withOneRecomputation(const std::function<void()> &fill)
{
    if (m_presenceFresh) {
        fill();
        return;
    }
    presence::Summary summary;
    if (m_data.UpdatePresence(&summary))
        m_recomputed = summary;
    m_presenceFresh = true;
    fill();
    m_presenceFresh = false;
    m_recomputed.reset();
}

// The summary answers only for everybody and only if it was taken today. The pointer is valid only
// until withOneRecomputation resets it.
const presence::Summary *QueryWindow::recomputedFor(const EmpFilter &set) const
{
    return set.kind() == EmpFilter::Kind::All && m_recomputed && m_recomputed->day == tk::today() ? &*m_recomputed
                                                                                                   : nullptr;
}

// Only a show made by the application runs FormShow; a spontaneous show from the window system
// does not.
void QueryWindow::showEvent(QShowEvent *event)
{
    tk::Form::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void QueryWindow::changeEvent(QEvent *event)
{
    tk::Form::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // The showing has just filled the lists: its own activation is no
    // later look at them. Coming back to the window later is.
    if (isActiveWindow() && isVisible() && !m_filled.sameAction())
        FormActivate();
}

// Every show starts again on the employee list, refilled, and marks that fill as just done for
// changeEvent.
void QueryWindow::FormShow()
{
    bindData();
    setChoice(Employees);
    m_filled.set(this);
}

void QueryWindow::FormActivate() { RadioGroup1Click(); }

// checkedId is -1 while no button is checked; fillChoice then fills only the counts and the
// serving list.
int QueryWindow::choice() const { return m_choices->checkedId(); }

// An unknown choice leaves the checked button as it was but still refills.
void QueryWindow::setChoice(int choice)
{
    if (QAbstractButton *button = m_choices->button(choice))
        button->setChecked(true);
    RadioGroup1Click();
}

void QueryWindow::RadioGroup1Click()
{
    // Everybody's counts and a group's, office's or branch's share it.
    withOneRecomputation([this] { fillChoice(); });
}

// The counts and the serving list are first filled for everybody. A view then replaces the grid's
// list. Groups, offices and branches recount for their current key, overwriting the three counts
// when that list has one.
void QueryWindow::fillChoice()
{
    const int current = choice();
    m_GPanel->setVisible(current == Groups);
    m_OPanel->setVisible(current == Offices);
    m_BranchPanel->setVisible(current == Branches);
    m_OneEmpPanel->setVisible(current == EmpStats);

    const EmpFilter everybody;
    FillPresentList(everybody);
    FillNotPresentList(everybody);
    ShowEmpQuery(everybody);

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
        // The statistics follow whatever number is already typed.
        ShowEmpStats(m_EmpIDEd->text());
        break;
    default:
        break;
    }
}

// ---- the lists ---------------------------------------------------------------------

void QueryWindow::FillPresentList(int code) { FillPresentList(EmpFilter::fromCode(code)); }

// For everybody, today, the recomputation's present count is used instead of running
// rules::presentCount.
void QueryWindow::FillPresentList(const EmpFilter &set)
{
    // The same count as the employee window's.
    if (const presence::Summary *recomputed = recomputedFor(set))
        setCount(m_c1, int(recomputed->present));
    else
        setCount(m_c1, rules::presentCount(m_data.database(), tk::today(), set));
}

void QueryWindow::FillNotPresentList(int code) { FillNotPresentList(EmpFilter::fromCode(code)); }

// Outside a recomputation it updates presence itself, so CountAway reads the current state; inside
// one the update has already run.
void QueryWindow::FillNotPresentList(const EmpFilter &set)
{
    if (!m_presenceFresh)
        m_data.UpdatePresence();
    setCount(m_c2, CountAway(m_data.database(), set));
}

void QueryWindow::ShowEmpQuery(int code) { ShowEmpQuery(EmpFilter::fromCode(code)); }

// The statement is kServing, then the set's condition, then kServingEnd, bound with the set's
// parameters.
void QueryWindow::ShowEmpQuery(const EmpFilter &set)
{
    const bool ok = openList(*m_servingRows, kServing + set.condition() + kServingEnd, set.params());
    showOnGrid(*m_servingRows);
    // The grid reads a page at a time; the count is the engine's. Everybody's
    // is the recomputation's count of the serving employees less those
    // without a rank or a group.
    auto servingCount = [&]() -> std::optional<qint64> {
        if (const presence::Summary *recomputed = recomputedFor(set)) {
            const int outside = rules::servingWithoutRankOrGroup(m_data.database());
            return outside >= 0 ? std::optional<qint64>(recomputed->serving - outside) : std::nullopt;
        }
        // The same filter wrapped as a subquery, without ORDER BY, counted by the engine.
        return rules::count(m_data.database(),
                            QStringLiteral("select count(*) from (") + kServing + set.condition()
                                + QStringLiteral(" and E.GID=G.GID) serving"),
                            set.params());
    };
    // A failed open skips the count, so the label keeps its old value.
    const std::optional<qint64> serving = ok ? servingCount() : std::nullopt;
    setCount(m_c3, serving ? int(*serving) : -1);
}

void QueryWindow::ShowVacQuery()
{
    // Closed first so that open rereads the table rather than keeping old rows.
    m_leaveRows->close();
    m_leaveRows->open();
    showOnGrid(*m_leaveRows);
}

void QueryWindow::ShowNotInQuery()
{
    m_absenceRows->close();
    m_absenceRows->open();
    showOnGrid(*m_absenceRows);
}

void QueryWindow::ShowBackQuery()
{
    // The statement is rebuilt from kReturnsColumns on each call.
    openAlignedList(*m_returnRows, returnsSql());
    showOnGrid(*m_returnRows);
}

void QueryWindow::ShowGroupsQuery()
{
    // Called directly because the watcher fires only on a change of key; choosing groups again
    // still recounts for the same group.
    groupChanged();
    m_GroupList->setFocus();
}

void QueryWindow::ShowOfficesQuery()
{
    officeChanged();
    m_OfficeList->setFocus();
}

void QueryWindow::ShowBranchesQuery()
{
    branchChanged();
    m_BranchList->setFocus();
}

// ---- one group, office or branch ------------------------------------------------------

bool QueryWindow::recomputeAllowed() const { return isVisible() && choice() != EmpStats; }

// The same three fills as fillChoice's, for one set; outside withOneRecomputation each fill reads
// presence by its own path.
void QueryWindow::recompute(const EmpFilter &set)
{
    FillPresentList(set);
    FillNotPresentList(set);
    ShowEmpQuery(set);
}

// Skipped while hidden or under employee statistics, and when the group list has no current key;
// the counts then stay as they were.
void QueryWindow::groupChanged()
{
    if (!recomputeAllowed())
        return;
    if (const auto gid = currentKey(m_data.GroupTB(), QStringLiteral("GID")))
        recompute(EmpFilter::group(*gid));
}

void QueryWindow::officeChanged()
{
    if (!recomputeAllowed())
        return;
    if (const auto office = currentKey(m_data.OfficeTB(), QStringLiteral("OfficeID")))
        recompute(EmpFilter::office(*office));
}

void QueryWindow::branchChanged()
{
    if (!recomputeAllowed())
        return;
    if (const auto branch = currentKey(m_data.BranchTB(), QStringLiteral("BranchID")))
        recompute(EmpFilter::branch(*branch));
}

// Falls back to everybody when the choice isn't one of the three lists, or when its list has no
// current key; for example, offices chosen with an empty office list gives all.
EmpFilter QueryWindow::chosenSet() const
{
    DataModule &dm = m_data;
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

// An office's title joins its name and the PartOf value with a dash; everybody gets a fixed title.
QString QueryWindow::chosenTitle() const
{
    const EmpFilter set = chosenSet();
    DataModule &dm = m_data;
    switch (set.kind()) {
    case EmpFilter::Kind::Group:
        return dm.GroupTB().asString(QStringLiteral("GName"));
    case EmpFilter::Kind::Office:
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

void QueryWindow::setPrints(Prints prints) { m_prints = std::move(prints); }

// Recounted for the same set first, so the label matches the printed list.
void QueryWindow::printPresent()
{
    // The count follows the list printed.
    FillPresentList(chosenSet());
    if (m_prints.present)
        m_prints.present(chosenSet(), chosenTitle());
}

void QueryWindow::printAway()
{
    FillNotPresentList(chosenSet());
    if (m_prints.away)
        m_prints.away(chosenSet(), chosenTitle());
}

// The serving count is not refreshed before this print.
void QueryWindow::printServing()
{
    if (m_prints.serving)
        m_prints.serving(chosenSet(), chosenTitle());
}

void QueryWindow::closeWindow() { close(); }

// ---- one employee ------------------------------------------------------------------

void QueryWindow::EmpIDEdChange() { ShowEmpStats(m_EmpIDEd->text()); }

// Reads the typed text as a number. Empty text closes the serving list and shows it. A number of 0
// or less, or one that names nobody, hides the print button and shows the closed statistics list.
// Otherwise it builds one union of the leave, absence and balance lines and opens it.
void QueryWindow::ShowEmpStats(const QString &typed)
{
    DataModule &dm = m_data;
    m_NameLB->clear();

    m_EmpIDEd->setFocus();

    // Read as every search box reads it (Arabic-Indic digits too).
    const qint64 number = tk::searchNumber(typed);
    // Only a positive number is looked up as an employee.
    const std::optional<int> id = number > 0 ? std::optional<int>(int(number)) : std::nullopt;
    if (typed.isEmpty()) {
        m_servingRows->close();
        showOnGrid(*m_servingRows);
        m_PrintSumBtn->hide();
        return;
    }
    // No valid number means an empty row, which counts as not found.
    const RecordRow employee = id ? RecordRow::read(dm.database(), kEmployeeName, {*id}) : RecordRow();
    const bool found = employee.found();
    m_PrintSumBtn->setVisible(found);
    if (!found) {
        m_statsRows->close();
        showOnGrid(*m_statsRows);
        return;
    }
    m_NameLB->setText(QStringLiteral("الاسم: ") + employee.text(QStringLiteral("EName")));

    const int days = absenceDays(RecordRow::readAll(dm.database(), kApprovedAbsences, {*id}));
    QString sql = kStatsLeave;
    // Parameters must follow the placeholders in the order the parts are appended. For employee 42
    // with 3 absence days and two balances: 42, 42, 3, 42, name1, days1, name2, days2.
    QVariantList params{*id, *id};
    if (days > 0) {
        sql += kStatsAbsenceDays;
        params << days;
    }
    sql += kStatsAbsences;
    params << *id;
    // A failed balance lookup gives no value, and then no balance lines are added.
    const auto balances = rules::balancesOf(dm.database(), *id, tk::today(), SundayCountStart());
    for (const rules::Balance &b : balances.value_or(QList<rules::Balance>())) {
        sql += kStatsBalance;
        // A balance with no days binds an integer-typed null, so its value cell is empty.
        params << QStringLiteral("رصيد ") + b.name << (b.days ? QVariant(*b.days) : QVariant(QMetaType(QMetaType::Int)));
    }
    sql += kStatsOrder;
    openAlignedList(*m_statsRows, sql, params);
    tk::Dataset &stats = *m_statsRows;
    // Only the caption column is aligned left, and only when the list opened with columns.
    if (stats.isOpen() && stats.fieldCount() > 0)
        stats.setFieldAlignment(stats.fieldNames().constFirst(), Qt::AlignLeft | Qt::AlignVCenter);
    showOnGrid(stats);
}

void QueryWindow::PrintSumBtnClick()
{
    const QString typed = m_EmpIDEd->text();
    // Rerun so that the button's visibility reflects the current text before it is tested below.
    ShowEmpStats(typed);
    // An employee number that names nobody prints nothing, nor statistics
    // left from before. What is printed of him is read afresh, so that it
    // carries the state the presence recomputation last wrote.
    if (m_PrintSumBtn->isHidden() || !m_prints.summary)
        return;
    // The employee summary is read with the same number parsing as ShowEmpStats.
    const qint64 number = tk::searchNumber(typed);
    const std::optional<rules::EmployeeSummary> employee =
        number > 0 ? rules::employeeSummary(m_data.database(), int(number)) : std::nullopt;
    if (!employee)
        return;
    m_EmpIDEd->setFocus();
    // The printed summary gets the statistics list just filled for the same employee.
    m_prints.summary(*employee, m_statsRows);
}
