/*
 * Keeps the employee register: one window that browses, edits or creates rows of the Employee
 * table and shows the employee's presence state, approved leave and leave balances beside the
 * record. The constructor builds the datasets first, then the widgets bound to them, then the
 * keyboard actions. Each showing runs readForShowing: it recomputes presence, applies the user's
 * rights, reads the rows the search box names and ends with one refreshEmployee. Later dataset
 * notices run refreshEmployee again, and the m_inRefresh guard stops nested or early refreshes.
 * Stores go through postEmployee and the before-post hook, which both check the administrator
 * right; the hand-over buttons run handlers attached with setCommand, passing the current
 * employee's number.
 */
#include "records/EmployeeWindow.h"

#include "data/DataModule.h"
#include "data/DateDialog.h"
#include "data/EmployeeRules.h"
#include "data/OptionsWindow.h"
#include "data/Presence.h"
#include "data/Session.h"
#include "records/OpeningBalancePanel.h"
#include "records/WindowData.h"
#include "rules/Balances.h"
#include "rules/Presence.h"
#include "rules/WriteRules.h"
#include "toolkit/ActionList.h"
#include "toolkit/Color.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/FileDialog.h"
#include "toolkit/Messages.h"
#include "toolkit/TypedInput.h"
#include "toolkit/WindowParts.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>
#include <limits>

namespace {

// Used twice: as the red label shown to non-administrators and as the error message when a
// non-administrator asks for a new employee.
const QString kNoChange = QStringLiteral("لا يمكنك التعديل!!!!!");
const QString kNoClipboardPicture = QStringLiteral("لا توجد صورة في الحافظة");
const QString kBadPictureFile = QStringLiteral("تعذرت قراءة الصورة من الملف");

// One employee's approved leave, newest first. A leave approved without an
// approver is listed too, with an empty approver name.
const QString kApprovedSql = QStringLiteral(
    "select e.Ename,vt.VacName,v.VacID,v.VFrom,v.VTo,v.Days,v.IsApproval,ea.EName as EApName,v.IsBack,E.ID \n"
    "from vacation as v\n"
    "inner join Employee as e on e.ID=v.EmployeeID\n"
    "inner join VacType as vt on vt.VacTID=v.VKindID\n"
    "left join Employee as ea on ea.ID=v.ApprovalEmpID\n"
    "where v.IsApproval=1 and v.EmployeeID=?\n"
    "ORDER BY V.VacID DESC");
// The display format given to the VFrom and VTo columns of the approved-leave list.
const QString kDateFormat = QStringLiteral("yyyy/mm/dd");
// The display format given to the two flag columns, IsApproval and IsBack, of the approved-leave
// list.
const QString kYesNo = QStringLiteral("نعم;لا");

// The only names setCommand accepts. It scans the whole array, so the order of the names does not
// matter.
const char *const kCommandNames[] = {"AddVac", "NotIn", "VacAction", "PrVacDetail", "PrNotInDetail"};

// Every field caption is made here so that all captions share the same alignment.
QLabel *captionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return label;
}

// A pixelSize of 0 or less keeps the base size. For example, boldFont(font(), 18) gives the
// 18-pixel bold titles, and boldFont(font()) only bolds the window font.
QFont boldFont(const QFont &base, int pixelSize = 0)
{
    QFont f = base;
    f.setBold(true);
    if (pixelSize > 0)
        f.setPixelSize(pixelSize);
    return f;
}

// Changes only the WindowText role, so the widget's other colours stay as they are. It is used for
// the red notice labels.
void paintText(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    widget->setPalette(p);
}

} // namespace

// The order of the build calls matters. The data controls bind to m_employee, m_approved and
// m_balances, so buildData runs first. buildActions binds the "VacAction" button that buildWidgets
// made. applyMode needs the panels to exist already.
EmployeeWindow::EmployeeWindow(DataModule &data, Session &session, QWidget *parent)
    : tk::Form(parent), m_data(data), m_session(session)
{
    setObjectName(QStringLiteral("EmployeeForm"));
    setWindowTitle(QStringLiteral("الموظفون"));
    QFont f = font();
    f.setFamilies({QStringLiteral("Noto Sans Arabic"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(13);
    setFont(f);
    setEnterMovesFocus(true);
    buildData();
    buildWidgets();
    buildActions();
    applyMode(BrowseMode);
    setWindowState(Qt::WindowMaximized);
}

// Every widget and dataset here has this window as its Qt parent, so the parent deletes them.
EmployeeWindow::~EmployeeWindow() = default;

void EmployeeWindow::name(QWidget *widget, const QString &objectName) { widget->setObjectName(objectName); }

// The window's datasets: nothing is read until the window shows.
void EmployeeWindow::buildData()
{
    // The one employee dataset that every field control, the navigator and the opening-balance
    // panel work on.
    m_employee = records::tableOf(this, m_data, QStringLiteral("Employee"), QStringLiteral("employee"));
    // The window opens on nobody.
    m_employee->setWhere(QStringLiteral("ID=?"), {0});
    data::installEmployeeRules(*m_employee);
    // A new military number takes the employee's records along with it.
    rules::installWriteRules(m_data);
    // The second check of the right, beside postEmployee: a post of this dataset by a
    // non-administrator is cancelled, wherever the post was started.
    m_employee->onBeforePost([this](tk::Dataset &ds) {
        if (!m_session.isAdmin())
            ds.cancel();
    });
    // Marks the failure as already reported, so postEmployee shows no second message. Returning
    // Fail makes post() return false and keeps the row pending.
    m_employee->onPostError([this](tk::Dataset &, const QString &) {
        m_storeErrorShown = true;
        return tk::Dataset::PostErrorAction::Fail;
    });
    // Runs only after a successful store, and only when setEmployeesChanged has set a callback.
    m_employee->onAfterPost([this](tk::Dataset &) {
        if (m_employeesChanged)
            m_employeesChanged();
    });
    // One notice of a change of the shown employee: another row, rows read
    // again, or his number changed.
    connect(m_employee, &tk::Dataset::currentChanged, this, &EmployeeWindow::refreshEmployee);
    // Edits of other fields do not refresh. Only a change of ID does, because the lists and
    // balances depend on the number.
    connect(m_employee, &tk::Dataset::fieldChanged, this, [this](const QString &field) {
        if (field.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            refreshEmployee();
    });
    // Keeps the navigator disabled while a row is being edited or inserted (see updateNavigator).
    connect(m_employee, &tk::Dataset::stateChanged, this, &EmployeeWindow::updateNavigator);

    // Headings and display formats are set once here. refreshEmployee supplies the SQL and the
    // employee's number on every refresh through showSql.
    m_approved = records::queryOf(this, m_data, QStringLiteral("ApprovedLeave"));
    const struct {
        const char *field, *heading;
    } headings[] = {{"VacID", "م"},          {"Ename", "الاسم"},  {"VacName", "نوع الإجازة"},
                    {"VFrom", "الإجازة من"}, {"VTo", "إلى"},      {"Days", "عدد الأيام"},
                    {"IsApproval", "معتمدة؟"}, {"EApName", "اسم معتمدها"}, {"IsBack", "باشر"}};
    // Maps each field name of kApprovedSql to the Arabic heading shown for it.
    for (const auto &h : headings)
        m_approved->setHeading(QString::fromLatin1(h.field), QString::fromUtf8(h.heading));
    for (const char *yesNo : {"IsApproval", "IsBack"})
        m_approved->setDisplayFormat(QString::fromLatin1(yesNo), kYesNo);
    for (const char *date : {"VFrom", "VTo"})
        m_approved->setDisplayFormat(QString::fromLatin1(date), kDateFormat);

    // The balances: the balance rule's rows for the employee shown.
    m_balances = records::queryOf(this, m_data, QStringLiteral("EmployeeBalances"));
    m_balances->setHeading(QStringLiteral("VacName"), QStringLiteral("نوع الإجازة"));
    m_balances->setHeading(QStringLiteral("days"), QStringLiteral("الرصيد"));
}

// An edit on a field of the employee.
tk::DbEdit *EmployeeWindow::dataEdit(QWidget *parent, const char *objectName, const char *field)
{
    // Adding the edit to m_dataControls is what lets applyRights make it read-only for
    // non-administrators. An edit made elsewhere would stay writable.
    auto *edit = new tk::DbEdit(parent);
    name(edit, QString::fromLatin1(objectName));
    edit->bind(m_employee, QString::fromLatin1(field));
    m_dataControls.append(edit);
    return edit;
}

tk::DbCheckBox *EmployeeWindow::dataCheck(QWidget *parent, const char *objectName, const char *field,
                                         const QString &caption)
{
    // Like dataEdit: the check box joins m_dataControls so that the rights apply to it.
    auto *check = new tk::DbCheckBox(parent);
    name(check, QString::fromLatin1(objectName));
    check->setText(caption);
    check->bind(m_employee, QString::fromLatin1(field));
    m_dataControls.append(check);
    return check;
}

// ---- building ----------------------------------------------------------------

void EmployeeWindow::buildWidgets()
{
    // The root row holds the work area and then the fixed-width side panel, which is added last.
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(6);

    auto *area = new QVBoxLayout;
    area->setSpacing(3);
    m_searchStrip = new QWidget(this);
    m_searchStrip->setObjectName(QStringLiteral("SearchStrip"));
    // Starts at "0". readForShowing clears the box anyway, with signals blocked, before it
    // searches.
    m_searchEdit = new QLineEdit(QStringLiteral("0"), m_searchStrip);
    name(m_searchEdit, QStringLiteral("Edit1"));
    m_searchEdit->setToolTip(QStringLiteral("بحث بالرقم العسكري   * للكل"));
    m_searchEdit->setPlaceholderText(QStringLiteral("بحث بالرقم العسكري   * للكل"));
    // Lets eventFilter turn a double-click into "*" and select the text after a click.
    m_searchEdit->installEventFilter(this);
    // The strip is 4 pixels taller than the edit. placeSearchBox uses this room: it puts the edit
    // at y = 2 with a height of the strip's height minus 4.
    m_searchStrip->setFixedHeight(m_searchEdit->sizeHint().height() + 4);
    // Each change of the text reads the employees again. This includes the "*" that a double-click
    // sets.
    connect(m_searchEdit, &QLineEdit::textChanged, this, &EmployeeWindow::search);
    area->addWidget(m_searchStrip);
    area->addWidget(buildRecordPanel());
    auto *lower = new QHBoxLayout;
    lower->addWidget(buildExtraPanel(), 1);
    lower->addWidget(buildLists(), 1);
    // The opening balances; changed in edit mode by administrators only.
    m_FBPanel = new OpeningBalancePanel(m_data, m_session, this);
    name(m_FBPanel, QStringLiteral("FBPanel"));
    // The panel asks for the number each time through this lambda, so it always sees the current
    // row rather than the row shown at build time.
    m_FBPanel->setEmployee([this] { return qint64(currentId()); });
    m_FBPanel->setFixedWidth(200);
    // Kept hidden until edit mode calls showPanels in applyMode. showBalances hides it again once
    // balances are shown.
    m_FBPanel->hidePanels();
    lower->addWidget(m_FBPanel);
    area->addLayout(lower, 1);
    area->addWidget(buildDownPanel());

    root->addLayout(area, 1);
    root->addWidget(buildSidePanel());
}

QWidget *EmployeeWindow::buildSidePanel()
{
    m_Panel3 = new QFrame(this);
    name(m_Panel3, QStringLiteral("Panel3"));
    static_cast<QFrame *>(m_Panel3)->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_Panel3->setFixedWidth(230);
    auto *column = new QVBoxLayout(m_Panel3);
    column->setSpacing(6);

    m_Label18 = new QLabel(QStringLiteral("استعلام"), m_Panel3);
    name(m_Label18, QStringLiteral("Label18"));
    m_Label18->setFont(boldFont(font(), 18));
    m_Label18->setAlignment(Qt::AlignCenter);
    column->addWidget(m_Label18);

    m_navigator = new tk::DbNavigator(m_Panel3);
    name(m_navigator, QStringLiteral("DBNavigator1"));
    // Only the move buttons. Editing, storing and cancelling go through this window's own buttons.
    m_navigator->setButtons(tk::DbNavigator::Moves);
    m_navigator->setDataset(m_employee);
    column->addWidget(m_navigator, 0, Qt::AlignHCenter);

    // The label is passed by reference to a pointer, so the lambda assigns the member itself.
    auto addLabel = [this, column](QLabel *&label, const char *objectName) {
        label = new QLabel(m_Panel3);
        name(label, QString::fromLatin1(objectName));
        label->setFont(boldFont(font()));
        label->setWordWrap(true);
        column->addWidget(label);
    };
    // readForShowing fills DateLB1, DateLB and UNameLb from the header texts. updateCounts fills
    // InLB and OutLB.
    addLabel(m_DateLB1, "DateLB1");
    addLabel(m_DateLB, "DateLB");
    addLabel(m_InLB, "InLB");
    addLabel(m_OutLB, "OutLB");
    addLabel(m_UNameLb, "UNameLb");

    // applyRights shows this label only for users who are not administrators.
    m_NoChangeLB = new QLabel(kNoChange, m_Panel3);
    name(m_NoChangeLB, QStringLiteral("NoChangeLB"));
    m_NoChangeLB->setFont(boldFont(font()));
    paintText(m_NoChangeLB, Qt::red);
    m_NoChangeLB->hide();
    column->addWidget(m_NoChangeLB);
    column->addSpacing(8);

    // Runs editShown. applyRights enables the button only for administrators when the ID edit is
    // not empty.
    m_EditBtn = new QPushButton(QStringLiteral("تعديل"), m_Panel3);
    name(m_EditBtn, QStringLiteral("EditBtn"));
    connect(m_EditBtn, &QPushButton::clicked, this, &EmployeeWindow::editShown);
    column->addWidget(m_EditBtn);

    column->addWidget(commandButton(QStringLiteral("AddVac"), QStringLiteral("إضافة إجازة")));
    // Kept as a member so that refreshEmployee can hide the absence button for a retired employee.
    m_NotInBtn = commandButton(QStringLiteral("NotIn"), QStringLiteral("التغيب"));
    column->addWidget(m_NotInBtn);
    column->addWidget(commandButton(QStringLiteral("VacAction"), QStringLiteral("الإجازات F2")));
    column->addWidget(commandButton(QStringLiteral("PrVacDetail"), QStringLiteral("تفصيل الإجازات")));
    column->addWidget(commandButton(QStringLiteral("PrNotInDetail"), QStringLiteral("تفصيل التغيب")));

    // Does what "خروج وتخزين" and Esc do: storeAndClose, which keeps the window open when the
    // store fails.
    auto *close = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                  QStringLiteral("إغلاق"), m_Panel3);
    name(close, QStringLiteral("CloseBtn"));
    connect(close, &QPushButton::clicked, this, &EmployeeWindow::storeAndClose);
    column->addSpacing(8);
    column->addWidget(close);
    column->addStretch(1);
    return m_Panel3;
}

// The buttons that hand over to other windows; each is enabled once its
// handler is attached (setCommand).
QPushButton *EmployeeWindow::commandButton(const QString &command, const QString &caption)
{
    // Gives each command's button its object name. A command missing from this table gives an
    // empty object name.
    static const QHash<QString, QString> objectNames = {
        {QStringLiteral("AddVac"), QStringLiteral("AddLeaveBtn")},
        {QStringLiteral("NotIn"), QStringLiteral("NotInBtn")},
        {QStringLiteral("VacAction"), QStringLiteral("LeaveListBtn")},
        {QStringLiteral("PrVacDetail"), QStringLiteral("PrVacDetailBtn")},
        {QStringLiteral("PrNotInDetail"), QStringLiteral("PrNotInDetailBtn")},
    };
    auto *button = new QPushButton(caption, m_Panel3);
    name(button, objectNames.value(command));
    // Stays disabled until setCommand attaches a non-empty handler for the command.
    button->setEnabled(false);
    m_commandButtons.insert(command, button);
    // Each button runs its command through a member slot. The slot calls runCommand, which does
    // nothing while no handler is set.
    if (command == QLatin1String("AddVac"))
        connect(button, &QPushButton::clicked, this, &EmployeeWindow::addLeave);
    else if (command == QLatin1String("NotIn"))
        connect(button, &QPushButton::clicked, this, &EmployeeWindow::newAbsence);
    else if (command == QLatin1String("PrVacDetail"))
        connect(button, &QPushButton::clicked, this, &EmployeeWindow::printLeave);
    else if (command == QLatin1String("PrNotInDetail"))
        connect(button, &QPushButton::clicked, this, &EmployeeWindow::printAbsences);
    // "VacAction" is bound to its action in buildActions.
    return button;
}

QWidget *EmployeeWindow::buildRecordPanel()
{
    auto *panel = new QFrame(this);
    m_EmpPanel = panel;
    name(panel, QStringLiteral("EmpPanel"));
    panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto *panelRow = new QHBoxLayout(panel);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(1, 260);
    grid->setColumnMinimumWidth(3, 220);
    panelRow->addLayout(grid, 1);

    // Data edits of the record panel, all bound to m_employee.
    auto addEdit = [this, panel](const char *objectName, const char *field) {
        return dataEdit(panel, objectName, field);
    };
    // Read-only lookups show another column of the same list row. For example, d4 and d5 show
    // RKindLocal and Madany of the RangeID chosen in d3. They never join m_dataControls, so
    // applyRights never makes them writable.
    auto addLookup = [this, panel](const char *objectName, const char *field, tk::Dataset &list, const char *key,
                                   const char *shown, bool readOnly) {
        auto *combo = new tk::DbLookupCombo(panel);
        name(combo, QString::fromLatin1(objectName));
        combo->bind(m_employee, QString::fromLatin1(field));
        combo->setList(&list, QString::fromLatin1(key), {QString::fromLatin1(shown)});
        if (readOnly) {
            combo->setReadOnly(true);
            combo->setFocusPolicy(Qt::NoFocus);
        } else {
            m_dataControls.append(combo);
        }
        return combo;
    };
    // The click checks the right again, beside applyRights disabling the button, before it opens
    // the date chooser on the edit.
    auto addDateButton = [this, panel](tk::DbEdit *edit, const QString &caption) {
        auto *button = new QToolButton(panel);
        button->setText(QStringLiteral("..."));
        button->setToolTip(caption);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, edit, caption] {
            if (isAdmin())
                chooseDbEditDate(edit, caption);
        });
        m_adminButtons.append(button);
        return button;
    };
    // Two columns of fields; extras (lookups beside a lookup, date buttons)
    // share their control's cell.
    int r = 0;
    // 0 for the left pair of grid columns and 2 for the right pair. addRow reads it through a
    // reference.
    int column = 0;
    // Puts the caption in grid column `column` and the control with its extras in `column + 1`,
    // then moves on to the next row.
    auto addRow = [grid, panel, &r, &column](const QString &caption, QWidget *control,
                                             QWidget *extra = nullptr, QWidget *extra2 = nullptr) {
        grid->addWidget(captionLabel(caption, panel), r, column);
        auto *cell = new QHBoxLayout;
        cell->setSpacing(3);
        cell->addWidget(control, 1);
        for (QWidget *w : {extra, extra2})
            if (w)
                cell->addWidget(w);
        grid->addLayout(cell, r, column + 1);
        ++r;
    };
    // Fixes the width of a side lookup to 90 pixels so that the main control of the cell takes the
    // rest.
    auto narrow = [](QWidget *w) {
        w->setFixedWidth(90);
        return w;
    };

    // Its textChanged drives idChanged, which shows or hides the parts that need an employee.
    m_IDEdit1 = addEdit("IDEdit1", "ID");
    m_IDEdit1->setFont(boldFont(font()));
    connect(m_IDEdit1, &QLineEdit::textChanged, this, &EmployeeWindow::idChanged);
    addRow(QStringLiteral("* الرقم العســـكـري"), m_IDEdit1);

    addRow(QStringLiteral("* الاســــــــــــــــــــم"), addEdit("d1", "EName"));
    // d3, d4 and d5 all bind RangeID. Only d3 can be changed, and the other two follow the chosen
    // rank.
    addRow(QStringLiteral("* الرتبة أو الوظيفة"),
           addLookup("d3", "RangeID", m_data.RangeTB(), "RangeID", "RangeName", false),
           narrow(addLookup("d4", "RangeID", m_data.RangeTB(), "RangeID", "RKindLocal", true)),
           narrow(addLookup("d5", "RangeID", m_data.RangeTB(), "RangeID", "Madany", true)));
    tk::DbEdit *d6 = addEdit("d6", "AppointDate");
    addRow(QStringLiteral("* تاريخ التعييــــــن"), d6, addDateButton(d6, QStringLiteral("تاريخ التعيين")));
    tk::DbEdit *d7 = addEdit("d7", "LastPromotionDate");
    addRow(QStringLiteral("آخـــــــــر تــرقيــــة"), d7, addDateButton(d7, QStringLiteral("تاريخ آخر ترقية")));
    addRow(QStringLiteral("الـمـهـنــــــــــــــــــة"), addEdit("d8", "Profession"));
    addRow(QStringLiteral("المـنـصــــــــــــــــب"), addEdit("d9", "PositionSt"));
    addRow(QStringLiteral("المــرتــــــــــــــــــب"), addEdit("d10", "Moratab"));
    // Remembers how many rows the left column used. The eight rows from the ID to the salary give
    // rows = 8.
    const int rows = r;
    // The right column starts again at row 0, in grid columns 2 and 3.
    r = 0;
    column = 2;
    addRow(QStringLiteral("الفــــــــــــــــــــــرع"),
           addLookup("d11", "BranchID", m_data.BranchTB(), "BranchID", "BranchName", false));
    addRow(QStringLiteral("المكتــــــــــــــــــــب"),
           addLookup("d12", "OfficeID", m_data.OfficeTB(), "OfficeID", "OfficeName", false),
           narrow(addLookup("PartOfLookup", "OfficeID", m_data.OfficeTB(), "OfficeID", "PartOf", true)));
    addRow(QStringLiteral("* المجموعـــــــــــة"),
           addLookup("d13", "GID", m_data.GroupTB(), "GID", "GName", false));
    addRow(QStringLiteral("الهاتف الأرضــــــي"), addEdit("d14", "Tel"));
    addRow(QStringLiteral("الهاتف المتحـــــرك"), addEdit("d15", "Mobile"));

    auto *checks = new QHBoxLayout;
    auto *d16 = dataCheck(panel, "d16", "NeedBadel", QStringLiteral("يحتاج لبديل"));
    m_RetireChk = dataCheck(panel, "RetireChk", "Retire", QStringLiteral("انهاء خدمته"));
    // clicked fires only on user clicks, so moving between records does not call showRetirement.
    connect(m_RetireChk, &QCheckBox::clicked, this, &EmployeeWindow::showRetirement);
    checks->addWidget(d16);
    checks->addSpacing(24);
    checks->addWidget(m_RetireChk);
    checks->addStretch(1);
    // The two check boxes share one row across both right-hand columns.
    grid->addLayout(checks, r++, 2, 1, 2);

    // Hidden at first. showRetirement shows it while RetireChk is ticked.
    m_RetirePanel = new QWidget(panel);
    name(m_RetirePanel, QStringLiteral("RetirePanel"));
    auto *retire = new QGridLayout(m_RetirePanel);
    retire->setContentsMargins(0, 0, 0, 0);
    m_RetireLB = captionLabel(QStringLiteral("سبب انهاء الخدمة"), m_RetirePanel);
    name(m_RetireLB, QStringLiteral("RetireLB"));
    m_RetireED = dataEdit(m_RetirePanel, "RetireED", "RetireNote");
    tk::DbEdit *retireDate = dataEdit(m_RetirePanel, "RetireDateEd", "RetireDate");
    retire->addWidget(m_RetireLB, 0, 0);
    retire->addWidget(m_RetireED, 0, 1, 1, 2);
    retire->addWidget(captionLabel(QStringLiteral("تاريخ نهاية الخدمة"), m_RetirePanel), 1, 0);
    retire->addWidget(retireDate, 1, 1);
    retire->addWidget(addDateButton(retireDate, QStringLiteral("تاريخ نهاية الخدمة")), 1, 2);
    retire->setColumnStretch(1, 1);
    m_RetirePanel->hide();
    grid->addWidget(m_RetirePanel, r++, 2, 2, 2);
    // Puts the stretch below the lower of the two columns. The right column uses rows 0 to 4 for
    // its fields, row 5 for the checks and rows 6 and 7 for the retire panel, so r = 7 and the
    // stretch goes to row qMax(8, 8) = 8.
    grid->setRowStretch(qMax(r + 1, rows), 1);

    // Beside the fields: the picture, the presence state and the retired mark.
    auto *side = new QVBoxLayout;
    side->setSpacing(4);
    side->addWidget(captionLabel(QStringLiteral("الصورة"), panel));
    // Bound to the Picture field. applyRights sets its link read-only for non-administrators.
    m_DBImage1 = new tk::DbImage(panel);
    name(m_DBImage1, QStringLiteral("DBImage1"));
    m_DBImage1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_DBImage1->setFixedSize(150, 170);
    m_DBImage1->bind(m_employee, QStringLiteral("Picture"));
    side->addWidget(m_DBImage1, 0, Qt::AlignHCenter);
    auto *pictureButtons = new QHBoxLayout;
    auto *paste = new QPushButton(QStringLiteral("لصق"), panel);
    name(paste, QStringLiteral("PasteBtn"));
    connect(paste, &QPushButton::clicked, this, &EmployeeWindow::pastePicture);
    auto *file = new QPushButton(QStringLiteral("ملف"), panel);
    name(file, QStringLiteral("FileBtn"));
    connect(file, &QPushButton::clicked, this, &EmployeeWindow::loadPicture);
    // In m_adminButtons, so applyRights disables them for non-administrators. Their slots check
    // the right once more.
    m_adminButtons << paste << file;
    pictureButtons->addWidget(paste);
    pictureButtons->addWidget(file);
    side->addLayout(pictureButtons);

    m_rg1 = new QGroupBox(QStringLiteral("الحالة"), panel);
    name(m_rg1, QStringLiteral("rg1"));
    auto *rgLayout = new QVBoxLayout(m_rg1);
    // The only item of the group. showStateWord changes its text to the current state word.
    m_rg1Item = new QRadioButton(QStringLiteral("متواجد"), m_rg1);
    m_rg1Item->setChecked(true);
    m_rg1Item->setFont(boldFont(font()));
    rgLayout->addWidget(m_rg1Item);
    // It only shows the state, in plain text colours.
    m_rg1->setEnabled(false);
    // Copies the active colours into the disabled group, so the state is not greyed out.
    QPalette readable = m_rg1->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        readable.setColor(QPalette::Disabled, role, readable.color(QPalette::Active, role));
    m_rg1->setPalette(readable);
    side->addWidget(m_rg1);

    // refreshEmployee shows this mark in place of rg1 for a retired employee.
    m_IsRetireLb = new QLabel(QStringLiteral("منتهية خدماته"), panel);
    name(m_IsRetireLb, QStringLiteral("IsRetireLb"));
    m_IsRetireLb->setFont(boldFont(font(), 18));
    paintText(m_IsRetireLb, Qt::red);
    m_IsRetireLb->setAlignment(Qt::AlignCenter);
    m_IsRetireLb->hide();
    side->addWidget(m_IsRetireLb);
    side->addStretch(1);
    panelRow->addLayout(side, 0);
    return panel;
}

// The approved leave and the balances: read-only, usable in both modes.
QWidget *EmployeeWindow::buildLists()
{
    auto *holder = new QWidget(this);
    auto *lists = new QVBoxLayout(holder);
    lists->setContentsMargins(0, 0, 0, 0);
    m_VacGrd = new tk::DbGrid(holder);
    name(m_VacGrd, QStringLiteral("VacGrd"));
    // Shows only some of the query's columns. The other fields, such as the approver, stay in the
    // dataset.
    m_VacGrd->setColumns({QStringLiteral("VacName"), QStringLiteral("VFrom"), QStringLiteral("VTo"),
                          QStringLiteral("Days"), QStringLiteral("IsBack")});
    m_VacGrd->setDataset(m_approved);
    m_RasidGrd = new tk::DbGrid(holder);
    name(m_RasidGrd, QStringLiteral("RasidGrd"));
    m_RasidGrd->setColumns({QStringLiteral("VacName"), QStringLiteral("days")});
    m_RasidGrd->setDataset(m_balances);
    // Columns are fitted to their contents once per showing (fitLists):
    // fitting on every record lays each row's text out again.
    for (tk::DbGrid *g : {m_VacGrd, m_RasidGrd}) {
        // Read-only in both modes, since these lists come from queries and are not employee
        // fields.
        g->setReadOnly(true);
        g->setMinimumWidth(300);
        g->horizontalHeader()->setStretchLastSection(true);
    }
    // The approved-leave list gets three parts of the height and the balances two.
    lists->addWidget(m_VacGrd, 3);
    lists->addWidget(m_RasidGrd, 2);
    return holder;
}

QWidget *EmployeeWindow::buildExtraPanel()
{
    m_EmpPanel1 = new QGroupBox(QStringLiteral("معلومات إضافية"), this);
    name(m_EmpPanel1, QStringLiteral("EmpPanel1"));
    QWidget *panel = m_EmpPanel1;
    auto *column = new QVBoxLayout(m_EmpPanel1);
    column->setSpacing(4);

    auto edit = [this, panel](const char *objectName, const char *field) {
        return dataEdit(panel, objectName, field);
    };

    auto *personal = new QGridLayout;
    personal->setVerticalSpacing(2);
    // Spans two columns so that row 0 still has room for the birth date pair in columns 2 and 3.
    personal->addWidget(dataCheck(panel, "DBCheckBox1", "IsMrried", QStringLiteral("متزوج")), 0, 0, 1, 2);
    // Places the captions in even columns and their edits in the next column, two pairs per row.
    const struct {
        const char *caption, *objectName, *field;
        int row, column;
    } personalFields[] = {{"تاريخ الميلاد", "DBEdit5", "BirthDate", 0, 2},
                          {"الجنسية", "DBEdit1", "Nat", 1, 0},
                          {"الرقم العسكري السابق", "DBEdit2", "OldID", 1, 2}};
    for (const auto &p : personalFields) {
        personal->addWidget(captionLabel(QString::fromUtf8(p.caption), panel), p.row, p.column);
        personal->addWidget(edit(p.objectName, p.field), p.row, p.column + 1);
    }
    personal->setColumnStretch(1, 1);
    personal->setColumnStretch(3, 1);
    column->addLayout(personal);

    // The highest qualification: one row of edits under its headings.
    auto *study = new QGridLayout;
    // Row 0 holds the headings and row 1 the edits under them. Each column's stretch follows its
    // table entry.
    study->setVerticalSpacing(1);
    const struct {
        const char *heading, *objectName, *field;
        int stretch;
    } studyFields[] = {{"أعلى مؤهل دراسي", "CerED", "certificateName", 3},
                       {"جهة الدراسة", "CerPlaceED", "CerPlace", 2},
                       {"تاريخ التخرج", "CerDateEd", "CerDate", 1},
                       {"التخصص", "CerSpEd", "CerSpecial", 2},
                       {"النتيجة", "CerResEd", "CerGrade", 1}};
    int c = 0;
    for (const auto &s : studyFields) {
        auto *heading = captionLabel(QString::fromUtf8(s.heading), panel);
        heading->setFont(boldFont(font()));
        study->addWidget(heading, 0, c);
        study->addWidget(edit(s.objectName, s.field), 1, c);
        study->setColumnStretch(c, s.stretch);
        ++c;
    }
    column->addLayout(study);

    // Two foreign languages, each with its level 1 (excellent) to 5 (weak).
    auto *languages = new QGridLayout;
    languages->setVerticalSpacing(1);
    auto *langHeading = captionLabel(QStringLiteral("اللغات الأجنبية"), panel);
    langHeading->setFont(boldFont(font()));
    languages->addWidget(langHeading, 0, 0);
    const QStringList levels = {QStringLiteral("ممتاز"), QStringLiteral("جيد جداَ"), QStringLiteral("جيد"),
                                QStringLiteral("متوسط"), QStringLiteral("ضعيف")};
    const struct {
        const char *nameEdit, *nameField, *group, *levelField;
    } langs[] = {{"DBEdit3", "Lang1Name", "DBRadioGroup1", "Lang1Level"},
                 {"DBEdit4", "Lang2Name", "DBRadioGroup2", "Lang2Level"}};
    int row = 1;
    for (const auto &l : langs) {
        languages->addWidget(edit(l.nameEdit, l.nameField), row, 0);
        auto *group = new tk::DbRadioGroup(panel);
        name(group, QString::fromLatin1(l.group));
        // Pairs each word with a stored value from 1 to 5. A stored 3 selects the third word.
        group->setItems(levels, {1, 2, 3, 4, 5});
        group->setColumns(5);
        group->setFlat(true);
        // Removes the group's frame so that the levels sit on one row beside the language name.
        group->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin-top: 0; padding: 0; }"));
        group->layout()->setContentsMargins(4, 0, 4, 0);
        const QString field = QString::fromLatin1(l.levelField);
        group->bind(m_employee, field);
        // Joins m_dataControls so that applyRights covers the radio groups too.
        m_dataControls.append(group);
        languages->addWidget(group, row, 1);
        ++row;
    }
    languages->setColumnStretch(0, 1);
    languages->setColumnStretch(1, 3);
    column->addLayout(languages);
    return m_EmpPanel1;
}

QWidget *EmployeeWindow::buildDownPanel()
{
    // applyMode shows this panel only in edit mode.
    m_DownPanel = new QFrame(this);
    name(m_DownPanel, QStringLiteral("DownPanel"));
    static_cast<QFrame *>(m_DownPanel)->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto *row = new QHBoxLayout(m_DownPanel);
    row->setContentsMargins(6, 3, 6, 3);
    const struct {
        const char *objectName, *caption;
        QStyle::StandardPixmap icon;
        void (EmployeeWindow::*handler)();
    } buttons[] = {{"StoreBtn", "تخزين", QStyle::SP_DialogSaveButton, &EmployeeWindow::store},
                   {"StoreCloseBtn", "خروج وتخزين", QStyle::SP_DialogOkButton, &EmployeeWindow::storeAndClose},
                   {"DiscardBtn", "تجاهل", QStyle::SP_DialogCancelButton, &EmployeeWindow::discardAndClose}};
    for (const auto &b : buttons) {
        auto *button = new QPushButton(style()->standardIcon(b.icon), QString::fromUtf8(b.caption),
                                       m_DownPanel);
        name(button, QString::fromLatin1(b.objectName));
        button->setMinimumWidth(120);
        // Each button is connected to the member function given in its table row.
        connect(button, &QPushButton::clicked, this, b.handler);
        row->addWidget(button);
    }
    row->addStretch(1);
    return m_DownPanel;
}

void EmployeeWindow::buildActions()
{
    m_actions = new tk::ActionList(this, QStringLiteral("ActionList1"));
    // Esc does what "إغلاق" does: store, then close.
    m_actions->add(QStringLiteral("CloseAction"), QStringLiteral("إغلاق"), QKeySequence(Qt::Key_Escape),
                   [this] { storeAndClose(); });
    QAction *vac = m_actions->add(QStringLiteral("VacAction"), QStringLiteral("الإجازات F2"),
                                  QKeySequence(Qt::Key_F2), [this] { showLeaveWindow(); });
    // Stays disabled until setCommand("VacAction", ...) gives it a handler.
    vac->setEnabled(false);
    // Ties the side panel's "VacAction" button to this action.
    tk::bindButton(m_commandButtons.value(QStringLiteral("VacAction")), vac, false);
}

// ---- what the program hands over ------------------------------------------------

bool EmployeeWindow::setCommand(const QString &name, EmployeeHandler handler)
{
    // Rejects any name not in kCommandNames and stores nothing for it.
    bool known = false;
    for (const char *n : kCommandNames)
        known = known || name == QLatin1String(n);
    if (!known)
        return false;
    // An empty handler is stored too, and it disables the command. For example,
    // setCommand("NotIn", {}) returns true and disables NotInBtn, and runCommand then does
    // nothing.
    const bool on = bool(handler);
    m_handlers.insert(name, std::move(handler));
    // This command's button follows its action (see buildActions), so the action is what gets
    // enabled.
    if (name == QLatin1String("VacAction"))
        m_actions->action(name)->setEnabled(on);
    else
        m_commandButtons.value(name)->setEnabled(on);
    return true;
}

// Stored callbacks. Each place that uses one checks first that it is set.
void EmployeeWindow::setMainCommandsHold(std::function<void(bool)> hold) { m_holdMainCommands = std::move(hold); }
void EmployeeWindow::setChooser(std::function<int()> choose) { m_choose = std::move(choose); }
void EmployeeWindow::setHeaderTexts(std::function<QStringList()> texts) { m_headerTexts = std::move(texts); }
void EmployeeWindow::setEmployeesChanged(std::function<void()> changed) { m_employeesChanged = std::move(changed); }

bool EmployeeWindow::isAdmin() const { return m_session.isAdmin(); }

// Gives 0 while the dataset is closed.
int EmployeeWindow::currentId() const
{
    return m_employee->isOpen() ? m_employee->asInt(QStringLiteral("ID")) : 0;
}

// ---- the ways in -----------------------------------------------------------------

void EmployeeWindow::browse()
{
    // Clears the flag so that closing really closes instead of going back to browsing.
    m_backToBrowse = false;
    setMode(BrowseMode);
    showMaximizedFront();
}

void EmployeeWindow::newEmployee()
{
    // Refused with a message here; chooseAndEdit returns without one.
    if (!isAdmin()) {
        tk::msg::error(kNoChange);
        return;
    }
    // Hidden during entry. closeEvent shows it again for an administrator while the ID edit holds
    // a number.
    m_EditBtn->hide();
    m_backToBrowse = false;
    // Set directly: the mode must be edit before the insert, and no search may run.
    m_mode = EditMode;
    applyMode(EditMode);
    // Drops any pending change and filters to ID 0, so no existing employee stays loaded under the
    // new row.
    m_employee->cancel();
    m_employee->setWhere(QStringLiteral("ID=?"), {0});
    if (!m_employee->isOpen())
        m_employee->open();
    showMaximizedFront();
    // The insert comes after the showing, so the re-read that readForShowing does when nothing is
    // being edited happens before the new row starts.
    m_employee->insert();
    m_IDEdit1->setFocus();
}

void EmployeeWindow::chooseAndEdit()
{
    if (!isAdmin())
        return;
    m_EditBtn->hide();
    // A missing chooser or a result of 0 means nothing was chosen. The mode still becomes edit,
    // but the window is not shown.
    const int id = m_choose ? m_choose() : 0;
    if (id != 0)
        editEmployee(id);
    m_backToBrowse = false;
    setMode(EditMode);
}

void EmployeeWindow::editEmployee(int id)
{
    // Drops any pending change before the filter switches to the requested employee.
    m_employee->cancel();
    m_employee->setWhere(QStringLiteral("ID=?"), {id});
    if (!m_employee->isOpen())
        m_employee->open();
    // A number that names no employee must not turn into a new row.
    if (!m_employee->isEmpty())
        m_employee->edit();
    setMode(EditMode);
    showMaximizedFront();
}

// ---- modes ---------------------------------------------------------------------

void EmployeeWindow::setMode(int mode)
{
    // Any value other than EditMode browses. For example, setMode(7) acts like setMode(2).
    m_mode = mode == EditMode ? EditMode : BrowseMode;
    applyMode(m_mode);
    if (m_mode != BrowseMode)
        return;
    // Browsing drops a pending change and reads again whomever the search box names.
    m_employee->cancel();
    search();
}

void EmployeeWindow::applyMode(int mode)
{
    const bool edit = mode == EditMode;
    // White marks editable panels. In browse mode the panels take the button colour.
    const QColor colour = edit ? QColor(Qt::white) : palette().color(QPalette::Button);
    for (QWidget *panel : {m_EmpPanel, static_cast<QWidget *>(m_EmpPanel1)}) {
        panel->setEnabled(edit);
        tk::setPanelColor(panel, colour);
    }
    // The opening balances can be changed only in edit mode and only by an administrator.
    m_FBPanel->setEnabled(edit && isAdmin());
    m_DownPanel->setVisible(edit);
    m_Label18->setVisible(!edit);
    m_searchEdit->setVisible(!edit);
    m_EditBtn->setVisible(!edit);
    m_searchStrip->setVisible(!edit);
    // Only entering edit mode shows the panels. Browse mode leaves them as they are.
    if (edit)
        m_FBPanel->showPanels();
}

// DbEdit and DbImage are made read-only through their link(). The other data controls have their
// own setReadOnly.
void EmployeeWindow::applyRights()
{
    const bool readOnly = !isAdmin();
    for (QWidget *w : std::as_const(m_dataControls)) {
        if (auto *e = qobject_cast<tk::DbEdit *>(w))
            e->link()->setReadOnly(readOnly);
        else if (auto *c = qobject_cast<tk::DbLookupCombo *>(w))
            c->setReadOnly(readOnly);
        else if (auto *b = qobject_cast<tk::DbCheckBox *>(w))
            b->setReadOnly(readOnly);
        else if (auto *g = qobject_cast<tk::DbRadioGroup *>(w))
            g->setReadOnly(readOnly);
    }
    m_DBImage1->link()->setReadOnly(readOnly);
    for (QWidget *b : std::as_const(m_adminButtons))
        b->setEnabled(!readOnly);
    m_FBPanel->setEnabled(m_mode == EditMode && !readOnly);
    m_NoChangeLB->setVisible(readOnly);
    // The edit button needs both the right and a number in the ID edit.
    m_EditBtn->setEnabled(!readOnly && !m_IDEdit1->text().isEmpty());
}

// ---- showing, hiding, closing --------------------------------------------------

void EmployeeWindow::showEvent(QShowEvent *event)
{
    tk::Form::showEvent(event);
    // Shows that come from the window system, such as a restore, skip the re-read. Only shows
    // started by the program read again.
    if (!event->spontaneous())
        readForShowing();
}

void EmployeeWindow::readForShowing()
{
    m_Panel3->show();
    // Each showing fits both lists again (see fitLists).
    m_unfitted = {m_VacGrd, m_RasidGrd};
    presence::Summary presence;
    // The summary counts are used below only when the recomputation reports that it ran.
    const bool recomputed = m_data.UpdatePresence(&presence);
    placeSearchBox();

    // One refresh at the end instead of one per read dataset.
    m_inRefresh = true;
    m_FBPanel->readTypes();
    // Entries 0, 1 and 2 go to DateLB, DateLB1 and UNameLb. A missing entry gives an empty text
    // through value().
    if (m_headerTexts) {
        const QStringList texts = m_headerTexts();
        m_DateLB->setText(texts.value(0));
        m_DateLB1->setText(texts.value(1));
        m_UNameLb->setText(texts.value(2));
    }
    applyRights();
    // The main window's commands are held once per showing and released in hideEvent. The flag
    // stops a second hold when the window shows again without hiding first.
    if (!m_suspendedLists) {
        if (m_holdMainCommands)
            m_holdMainCommands(true);
        m_suspendedLists = true;
    }
    updateCounts(recomputed ? &presence : nullptr);
    m_IDEdit1->setFocus();
    {
        // Clearing the box must not run search on its own. Below, search runs only in browse mode.
        const QSignalBlocker quiet(m_searchEdit);
        m_searchEdit->clear();
    }
    // Browsing reads whom the (now empty) search names; a row its opener
    // put in edit stays as it is; otherwise the shown employee is read again
    // for the states the presence recomputation just wrote.
    if (m_mode == BrowseMode)
        search();
    else if (!m_employee->isEditing() && m_employee->isOpen())
        m_employee->refresh();
    // The guard is lifted before the one refresh that replaces those held back during the reads.
    m_inRefresh = false;
    refreshEmployee();
}

void EmployeeWindow::hideEvent(QHideEvent *event)
{
    tk::Form::hideEvent(event);
    // Only a hide by the program releases the hold, and only if this window took it.
    if (event->spontaneous() || !m_suspendedLists)
        return;
    m_suspendedLists = false;
    if (m_holdMainCommands)
        m_holdMainCommands(false);
}

void EmployeeWindow::closeEvent(QCloseEvent *event)
{
    // Shows the edit button again after newEmployee, chooseAndEdit or editShown hid it.
    if (isAdmin() && !m_IDEdit1->text().isEmpty())
        m_EditBtn->show();
    // Edit mode entered by this window's own "تعديل" closes back to browsing.
    const bool backToBrowse = m_mode == EditMode && m_backToBrowse;
    m_backToBrowse = false;
    // Every close drops a pending change. The store paths post before they call close().
    m_employee->cancel();
    if (backToBrowse) {
        // Ignoring the event keeps the window open, now back in browse mode.
        event->ignore();
        setMode(BrowseMode);
        return;
    }
    tk::Form::closeEvent(event);
}

void EmployeeWindow::resizeEvent(QResizeEvent *event)
{
    tk::Form::resizeEvent(event);
    placeSearchBox();
}

// The search box sits over the ID edit, at its position and width.
void EmployeeWindow::placeSearchBox()
{
    // Activates the layout first so that the ID edit's position and width are current.
    if (layout())
        layout()->activate();
    // Maps the ID edit's origin to window coordinates, then into the strip, so the box lines up
    // over it.
    const QPoint at = m_IDEdit1->mapTo(this, QPoint(0, 0));
    const QPoint inStrip = m_searchStrip->mapFrom(this, at);
    m_searchEdit->setGeometry(inStrip.x(), 2, m_IDEdit1->width(), m_searchStrip->height() - 4);
}

bool EmployeeWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_searchEdit) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            // Selects every employee through the textChanged connection to search, and the
            // double-click does not reach the edit.
            m_searchEdit->setText(QStringLiteral("*"));
            return true;
        }
        // After the edit has placed its cursor for the click.
        if (event->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, m_searchEdit, &QLineEdit::selectAll);
    }
    return tk::Form::eventFilter(watched, event);
}

// ---- search and refresh --------------------------------------------------------

// The engine reads whom the box names: every employee for "*", else the one
// whose number it holds (none for a text that is no number).
void EmployeeWindow::search()
{
    const QString text = m_searchEdit->text().trimmed();
    // An empty condition reads every employee.
    if (text == QLatin1String("*")) {
        m_employee->setWhere(QString());
    } else {
        // Numbers above the 32-bit range become 0. For example, "99999999999" searches for ID 0.
        qint64 number = tk::searchNumber(text);
        if (number > std::numeric_limits<qint32>::max())
            number = 0;
        m_employee->setWhere(QStringLiteral("ID=?"), {number});
    }
    if (!m_employee->isOpen())
        m_employee->open();
}

void EmployeeWindow::refreshEmployee()
{
    // Skips the refresh while another refresh runs, while readForShowing holds it back, or while
    // the window is hidden.
    if (m_inRefresh || !isVisible())
        return;
    m_inRefresh = true;
    tk::Dataset &emp = *m_employee;

    // A closed dataset counts as not retired. A retired employee gets the red mark instead of the
    // state group and the absence button.
    const bool retired = emp.isOpen() && emp.asBool(QStringLiteral("Retire"));
    m_IsRetireLb->setVisible(retired);
    m_rg1->setVisible(!retired);
    m_NotInBtn->setVisible(!retired);
    // The caption and the note follow the check box's state, not the dataset value read above.
    const bool retireTicked = m_RetireChk->isChecked();
    m_RetireLB->setVisible(retireTicked);
    m_RetireED->setVisible(retireTicked);

    updateNavigator();
    const qint64 id = currentId();
    const bool inserting = emp.state() == tk::Dataset::State::Insert;
    // The opening-balance panel needs a stored employee, so it is hidden for number 0 and for a
    // row being inserted.
    m_FBPanel->setVisible(id != 0 && !inserting);

    // Runs on every refresh, with whatever number is current, including 0.
    m_approved->showSql(kApprovedSql, QVariantList{id});

    // The state word changes only when a row exists. With no employee, the previous word stays.
    if (emp.isOpen() && !emp.isEmpty())
        showStateWord(emp.asInt(QStringLiteral("EmpCase")));

    m_FBPanel->showOpeningBalance();
    // Number 0 leaves the balances list as it was.
    if (id != 0)
        showBalances(id);
    fitLists();
    m_inRefresh = false;
}

void EmployeeWindow::showBalances(qint64 id)
{
    // A new employee has no balances yet: those shown stay until he is stored.
    if (m_employee->state() == tk::Dataset::State::Insert)
        return;
    // An empty result closes the balances list. A query that shows rows hides the opening-balance
    // panels.
    const std::optional<rules::BalancesQuery> query =
        rules::balancesQuery(m_data.database(), id, tk::today(), SundayCountStart());
    if (!query) {
        m_balances->close();
        return;
    }
    if (m_balances->showSql(query->sql, query->params))
        m_FBPanel->hidePanels();
}

// Each list is fitted once per showing, to the first rows it shows.
void EmployeeWindow::fitLists()
{
    if (!isVisible())
        return;
    // A list with no rows stays in m_unfitted. For example, when the first employee shown has no
    // approved leave, VacGrd is fitted at the first later refresh that shows some leave.
    for (auto g = m_unfitted.begin(); g != m_unfitted.end();) {
        if ((*g)->model() && (*g)->model()->rowCount() > 0) {
            (*g)->resizeColumnsToContents();
            g = m_unfitted.erase(g);
        } else {
            ++g;
        }
    }
}

// Changes of the visible ID edit outside editing: what needs an employee.
void EmployeeWindow::idChanged()
{
    // Ignored during editing, so typing a new number does not hide the lists or the panel.
    if (m_employee->isEditing())
        return;
    const bool hasId = !m_IDEdit1->text().isEmpty();
    m_FBPanel->setVisible(hasId);
    m_RasidGrd->setVisible(hasId);
    m_VacGrd->setVisible(hasId);
    // Uses the same rule as applyRights: an administrator and a number in the ID edit.
    m_EditBtn->setEnabled(isAdmin() && hasId);
}

// Moving to another row is possible only while nothing is pending.
void EmployeeWindow::updateNavigator() { m_navigator->setEnabled(!m_employee->isEditing()); }

void EmployeeWindow::showStateWord(int empCase)
{
    static const QStringList words = {QStringLiteral("متواجد"), QStringLiteral("مجاز"),
                                      QStringLiteral("متغيب"), QStringLiteral("دورة")};
    // Values 1 to 4 pick a word. For example, 3 gives the third word. Any other value leaves the
    // text as it was.
    if (empCase >= 1 && empCase <= int(words.size()))
        m_rg1Item->setText(words.at(empCase - 1));
}

QString EmployeeWindow::stateWord() const { return m_rg1Item->text(); }

void EmployeeWindow::updateCounts(const presence::Summary *recomputed)
{
    const QDate day = tk::today();
    qint64 away = 0, present = 0;
    // The recomputed summary is used only when it is for today. Otherwise both counts are queried.
    if (recomputed && recomputed->day == day) {
        // What the recomputation of this showing found: the same counts.
        away = recomputed->onLeaveOrCourse;
        present = recomputed->present;
    } else {
        away = rules::onLeaveOrCourseCount(m_data.database(), day);
        // A negative count means the query failed, and the labels keep their old text.
        if (away < 0)
            return;
        // Present as the query window counts them: absent employees are not.
        present = rules::presentCount(m_data.database(), day);
        if (present < 0)
            return;
    }
    m_OutLB->setText(QStringLiteral("المجـــازون: ") + QString::number(away));
    m_InLB->setText(QStringLiteral("المتواجدون: ") + QString::number(present));
}

// ---- commands ------------------------------------------------------------------

bool EmployeeWindow::postEmployee()
{
    tk::Dataset &emp = *m_employee;
    // Nothing pending counts as a successful store.
    if (!emp.isEditing())
        return true;
    if (!isAdmin()) {
        // The change is dropped, and success is reported so that the close paths go on.
        emp.cancel();
        return true;
    }
    const bool inserting = emp.state() == tk::Dataset::State::Insert;
    // A store the catalog refused has been reported by the post-error hook;
    // a rule's refusal says why here. Either way the row stays.
    m_storeErrorShown = false;
    // Shows the rule's reason only when the hook has not already reported the failure and the row
    // is still pending.
    if (!emp.post()) {
        if (!m_storeErrorShown && emp.isEditing())
            tk::msg::error(emp.lastError());
        return false;
    }
    // A new employee stays the one shown when the rows are read again.
    if (inserting)
        emp.setWhere(QStringLiteral("ID=?"), {emp.value(QStringLiteral("ID"))});
    return true;
}

void EmployeeWindow::editShown()
{
    if (!isAdmin() || m_IDEdit1->text().isEmpty())
        return;
    // The number is read before editEmployee changes the filter.
    const int id = currentId();
    m_EditBtn->hide();
    editEmployee(id);
    // Set after editEmployee, whose setMode leaves the flag alone. closeEvent then goes back to
    // browsing instead of closing.
    m_backToBrowse = true;
}

void EmployeeWindow::runCommand(const QString &name)
{
    // A missing or empty handler does nothing. Otherwise the handler gets the current number,
    // which is 0 for a closed dataset.
    const EmployeeHandler handler = m_handlers.value(name);
    if (handler)
        handler(currentId());
}

void EmployeeWindow::addLeave()
{
    // Without a handler the window stays open.
    if (!m_handlers.value(QStringLiteral("AddVac")))
        return;
    // The new leave is of this employee (the handler has his number).
    runCommand(QStringLiteral("AddVac"));
    // The close cancels any pending change. In an edit started by "تعديل" it returns to browsing
    // instead of closing.
    close();
}

void EmployeeWindow::newAbsence() { runCommand(QStringLiteral("NotIn")); }
void EmployeeWindow::showLeaveWindow() { runCommand(QStringLiteral("VacAction")); }
void EmployeeWindow::printLeave() { runCommand(QStringLiteral("PrVacDetail")); }
void EmployeeWindow::printAbsences() { runCommand(QStringLiteral("PrNotInDetail")); }

void EmployeeWindow::storeAndClose()
{
    // What could not be stored stays on show, in edit, with its message.
    if (!postEmployee())
        return;
    close();
}

void EmployeeWindow::discardAndClose()
{
    // Drops the pending change before closing. closeEvent would cancel it too.
    m_employee->cancel();
    close();
}

void EmployeeWindow::store()
{
    // The window stays open: after a successful store it refreshes the lists and stays in edit
    // mode, and setMode(EditMode) does not search.
    if (!postEmployee())
        return;
    refreshEmployee();
    setMode(EditMode);
}

void EmployeeWindow::showRetirement() { m_RetirePanel->setVisible(m_RetireChk->isChecked()); }

void EmployeeWindow::pastePicture()
{
    // Only administrators change the picture.
    if (!isAdmin())
        return;
    if (!m_DBImage1->pasteFromClipboard())
        tk::msg::error(kNoClipboardPicture);
}

void EmployeeWindow::loadPicture()
{
    if (!isAdmin())
        return;
    const QString file = tk::FileDialog::choose(
        this, QStringLiteral("الصورة"), tk::FileDialog::Mode::Open, QStringLiteral("الصور"),
        {QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"),
         QStringLiteral("*.gif")});
    // An empty name means the dialog was cancelled, and nothing changes.
    if (file.isEmpty())
        return;
    if (!m_DBImage1->loadFromFile(file))
        tk::msg::error(kBadPictureFile);
}
