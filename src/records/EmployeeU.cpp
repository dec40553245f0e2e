/*
 * Builds and drives the employee window over the data module's EmpTB. Widgets are built up front,
 * and each data-bound control records a binder closure that bindData runs once the data module
 * exists. Browse mode offers the military-number search and disabled panels; edit mode enables the
 * panels and the store and cancel buttons. Administrator rights from the main window decide what
 * may change, and a before-post hook cancels any other user's store. Changes of the shown employee
 * reach IDEditChange through a hidden ID edit, which reloads leave, balances and state; FormShow
 * suppresses those reloads until it finishes. Commands that belong to other windows are attached
 * later and run with the current employee's number.
 */
#include "records/EmployeeU.h"

#include "data/DataU.h"
#include "data/DateU.h"
#include "data/OptionsU.h"
#include "records/BalanceU.h"
#include "records/ChodeEmpU.h"
#include "rules/Balances.h"
#include "rules/EmployeeNumber.h"
#include "rules/Presence.h"
#include "shell/MainU.h"
#include "toolkit/ActionList.h"
#include "toolkit/Color.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"
#include "toolkit/FileDialog.h"
#include "toolkit/Messages.h"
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

TEmployeeForm *EmployeeForm = nullptr;

namespace {

// Shown as an error when a non-administrator asks for a new employee, and in the side panel's
// label whenever applyRights finds the user is no administrator.
const QString kNoChange = QStringLiteral("لا يمكنك التعديل!!!!!");
const QString kNoClipboardPicture = QStringLiteral("لا توجد صورة في الحافظة");
const QString kBadPictureFile = QStringLiteral("تعذرت قراءة الصورة من الملف");

// The employee's approved leave days per leave type.
const QString kEmpVacSql = QStringLiteral(
    "select VacName,sum(Days) as days from vacation as V,vactype VT where V.IsApproval=1 and "
    "V.EmployeeID=? and  V.VKindID=VT.VacTID Group By VacName");
// Serving employees away today on approved leave or an approved course, each
// counted once whatever he is on.
const QString kAwaySql = QStringLiteral(
    "select count(*) as n from employee E where E.Retire<>1 and ("
    "exists (select 1 from vacation V where V.EmployeeID=E.ID and V.IsApproval=1 and "
    "? between V.VFrom and V.VTo) or "
    "exists (select 1 from dora D where D.EmpID=E.ID and D.IsApproval=1 and "
    "? between D.FromDate and D.ToDate))");

// A list dataset of the data module, picked when the controls are bound.
using DataModuleTable = tk::Dataset &(TDataForm::*)();

// The only names setCommand accepts; each one matches a button made by commandButton or, for
// VacAction, the F2 action.
const char *const kCommandNames[] = {"AddVac", "NotIn", "VacAction", "PrVacDetail", "PrNotInDetail"};

QLabel *captionLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    return label;
}

// A pixelSize of 0 or less keeps the base font's size and only makes it bold.
QFont boldFont(const QFont &base, int pixelSize = 0)
{
    QFont f = base;
    f.setBold(true);
    if (pixelSize > 0)
        f.setPixelSize(pixelSize);
    return f;
}

// Only the WindowText role is changed, so the widget keeps its other colours.
void paintText(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    widget->setPalette(p);
}

} // namespace

// The window starts in browse mode, maximized. When the main window already exists its commands
// are wired here; otherwise connectMainForm can be called later.
TEmployeeForm::TEmployeeForm(QWidget *parent) : tk::Form(parent)
{
    setObjectName(QStringLiteral("EmployeeForm"));
    setWindowTitle(QStringLiteral("الموظفون"));
    QFont f = font();
    f.setFamilies({QStringLiteral("Noto Sans Arabic"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(13);
    setFont(f);
    setEnterMovesFocus(true);
    buildWidgets();
    buildActions();
    applyMode(BrowseMode);
    setWindowState(Qt::WindowMaximized);
    if (MainForm)
        connectMainForm(MainForm);
}

// Clearing the global pointer keeps code that tests EmployeeForm from reaching a destroyed window.
TEmployeeForm::~TEmployeeForm()
{
    if (EmployeeForm == this)
        EmployeeForm = nullptr;
}

// Registers the widget under its object name for control(); a second widget given the same name
// replaces the first in the map.
void TEmployeeForm::name(QWidget *widget, const QString &objectName)
{
    widget->setObjectName(objectName);
    m_controls.insert(objectName, widget);
}

// Returns null for a name that was never registered.
QWidget *TEmployeeForm::control(const QString &name) const { return m_controls.value(name); }

// An edit on a field of EmpTB, bound once the data module exists.
tk::DbEdit *TEmployeeForm::dataEdit(QWidget *parent, const char *objectName, const char *field)
{
    auto *edit = new tk::DbEdit(parent);
    name(edit, QString::fromLatin1(objectName));
    const QString f = QString::fromLatin1(field);
    m_binders.append([edit, f] { edit->bind(&DataForm->EmpTB(), f); });
    m_dataControls.append(edit);
    return edit;
}

tk::DbCheckBox *TEmployeeForm::dataCheck(QWidget *parent, const char *objectName, const char *field,
                                         const QString &caption)
{
    auto *check = new tk::DbCheckBox(parent);
    name(check, QString::fromLatin1(objectName));
    check->setText(caption);
    const QString f = QString::fromLatin1(field);
    m_binders.append([check, f] { check->bind(&DataForm->EmpTB(), f); });
    m_dataControls.append(check);
    return check;
}

// ---- building ----------------------------------------------------------------

void TEmployeeForm::buildWidgets()
{
    // Lays out the search strip, the record panel, then a lower row of extra details, leave lists
    // and opening balances, and finally the store buttons, with the side panel beside them all.
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(6);

    auto *area = new QVBoxLayout;
    area->setSpacing(3);
    m_searchStrip = new QWidget(this);
    m_searchStrip->setObjectName(QStringLiteral("SearchStrip"));
    // The search box starts with the text "0", and its textChanged runs Edit1Change.
    m_Edit1 = new QLineEdit(QStringLiteral("0"), m_searchStrip);
    name(m_Edit1, QStringLiteral("Edit1"));
    m_Edit1->setToolTip(QStringLiteral("بحث بالرقم العسكري   * للكل"));
    m_Edit1->setPlaceholderText(QStringLiteral("بحث بالرقم العسكري   * للكل"));
    // The window filters the box's mouse events: a double click and the select-all on release are
    // handled in eventFilter.
    m_Edit1->installEventFilter(this);
    // The strip is 4 pixels taller than the box; placeSearchBox uses that margin to centre the box
    // vertically.
    m_searchStrip->setFixedHeight(m_Edit1->sizeHint().height() + 4);
    connect(m_Edit1, &QLineEdit::textChanged, this, &TEmployeeForm::Edit1Change);
    area->addWidget(m_searchStrip);
    area->addWidget(buildRecordPanel());
    auto *lower = new QHBoxLayout;
    lower->addWidget(buildExtraPanel(), 1);
    lower->addWidget(buildLists(), 1);
    // The opening balances; changed in edit mode by administrators only.
    m_FBPanel = new TFirstBalancePanel(this);
    name(m_FBPanel, QStringLiteral("FBPanel"));
    // The balance panel reads the hidden ID edit's text whenever it needs the employee, so it
    // follows the bound row rather than the typed search.
    m_FBPanel->setEmployeeIdText([this] { return m_IDEdit->text(); });
    m_FBPanel->setFixedWidth(200);
    m_FBPanel->hidePanels();
    lower->addWidget(m_FBPanel);
    area->addLayout(lower, 1);
    area->addWidget(buildDownPanel());

    root->addLayout(area, 1);
    root->addWidget(buildSidePanel());
}

QWidget *TEmployeeForm::buildSidePanel()
{
    // The side panel holds the heading, the navigator, the date, count and user labels, the
    // read-only warning, the edit button and the hand-over commands.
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
    m_navigator->setButtons(tk::DbNavigator::Moves);
    column->addWidget(m_navigator, 0, Qt::AlignHCenter);

    // The label pointer is taken by reference, so each call also sets the member it is given.
    auto addLabel = [this, column](QLabel *&label, const char *objectName) {
        label = new QLabel(m_Panel3);
        name(label, QString::fromLatin1(objectName));
        label->setFont(boldFont(font()));
        label->setWordWrap(true);
        column->addWidget(label);
    };
    addLabel(m_DateLB1, "DateLB1");
    addLabel(m_DateLB, "DateLB");
    addLabel(m_InLB, "InLB");
    addLabel(m_OutLB, "OutLB");
    addLabel(m_UNameLb, "UNameLb");

    // The warning is hidden at first; applyRights shows it for users without administrator rights.
    m_NoChangeLB = new QLabel(kNoChange, m_Panel3);
    name(m_NoChangeLB, QStringLiteral("NoChangeLB"));
    m_NoChangeLB->setFont(boldFont(font()));
    paintText(m_NoChangeLB, Qt::red);
    m_NoChangeLB->hide();
    column->addWidget(m_NoChangeLB);
    column->addSpacing(8);

    m_EditBtn = new QPushButton(QStringLiteral("تعديل"), m_Panel3);
    name(m_EditBtn, QStringLiteral("EditBtn"));
    connect(m_EditBtn, &QPushButton::clicked, this, &TEmployeeForm::EditBtnClick);
    column->addWidget(m_EditBtn);

    column->addWidget(commandButton(QStringLiteral("AddVac"), QStringLiteral("إضافة إجازة")));
    m_NotInBtn = commandButton(QStringLiteral("NotIn"), QStringLiteral("التغيب"));
    column->addWidget(m_NotInBtn);
    column->addWidget(commandButton(QStringLiteral("VacAction"), QStringLiteral("الإجازات F2")));
    column->addWidget(commandButton(QStringLiteral("PrVacDetail"), QStringLiteral("تفصيل الإجازات")));
    column->addWidget(commandButton(QStringLiteral("PrNotInDetail"), QStringLiteral("تفصيل التغيب")));

    auto *close = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                  QStringLiteral("إغلاق"), m_Panel3);
    name(close, QStringLiteral("BitBtn4"));
    // The side close button runs the same handler as "exit and store", so a pending change is
    // stored, or kept on show with its error, before the window closes.
    connect(close, &QPushButton::clicked, this, &TEmployeeForm::BitBtn1Click);
    column->addSpacing(8);
    column->addWidget(close);
    column->addStretch(1);
    return m_Panel3;
}

// The buttons that hand over to other windows; each is enabled once its
// handler is attached (setCommand).
QPushButton *TEmployeeForm::commandButton(const QString &command, const QString &caption)
{
    // Maps a command name to its button's object name; an unknown command would get an empty
    // object name.
    static const QHash<QString, QString> objectNames = {
        {QStringLiteral("AddVac"), QStringLiteral("SpeedButton9")},
        {QStringLiteral("NotIn"), QStringLiteral("NotInBtn")},
        {QStringLiteral("VacAction"), QStringLiteral("SpeedButton7")},
        {QStringLiteral("PrVacDetail"), QStringLiteral("PrVacDetailBtn")},
        {QStringLiteral("PrNotInDetail"), QStringLiteral("PrNotInDetailBtn")},
    };
    auto *button = new QPushButton(caption, m_Panel3);
    name(button, objectNames.value(command));
    // The button stays disabled until setCommand attaches a handler.
    button->setEnabled(false);
    m_commandButtons.insert(command, button);
    if (command == QLatin1String("AddVac"))
        connect(button, &QPushButton::clicked, this, &TEmployeeForm::SpeedButton9Click);
    else if (command == QLatin1String("NotIn"))
        connect(button, &QPushButton::clicked, this, &TEmployeeForm::NotInBtnClick);
    else if (command == QLatin1String("PrVacDetail"))
        connect(button, &QPushButton::clicked, this, &TEmployeeForm::PrVacDetailBtnClick);
    else if (command == QLatin1String("PrNotInDetail"))
        connect(button, &QPushButton::clicked, this, &TEmployeeForm::PrNotInDetailBtnClick);
    // "VacAction" is bound to its action in buildActions.
    return button;
}

// The record panel is a two-column grid of captioned fields, with the picture, the presence state
// and the retired mark beside it. Only editable controls go into m_dataControls, and the date and
// picture buttons go into m_adminButtons, so applyRights can lock both.
QWidget *TEmployeeForm::buildRecordPanel()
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

    auto addEdit = [this, panel](const char *objectName, const char *field) {
        return dataEdit(panel, objectName, field);
    };
    // A lookup combo on an EmpTB field showing one column of a list dataset. Read-only lookups
    // take no focus and stay out of m_dataControls, so applyRights never makes them editable.
    auto addLookup = [this, panel](const char *objectName, const char *field, DataModuleTable list,
                                   const char *key, const char *shown, bool readOnly) {
        auto *combo = new tk::DbLookupCombo(panel);
        name(combo, QString::fromLatin1(objectName));
        const QString f = QString::fromLatin1(field), k = QString::fromLatin1(key),
                      s = QString::fromLatin1(shown);
        m_binders.append([combo, f, list, k, s] {
            combo->bind(&DataForm->EmpTB(), f);
            combo->setList(&(DataForm->*list)(), k, {s});
        });
        if (readOnly) {
            combo->setReadOnly(true);
            combo->setFocusPolicy(Qt::NoFocus);
        } else {
            m_dataControls.append(combo);
        }
        return combo;
    };
    // The "..." button opens the date picker on its edit, but only for an administrator and only
    // when the date window exists.
    auto addDateButton = [this, panel](tk::DbEdit *edit, const QString &caption) {
        auto *button = new QToolButton(panel);
        button->setText(QStringLiteral("..."));
        button->setToolTip(caption);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, edit, caption] {
            if (isAdmin() && DateForm)
                DateForm->SetDbEditDate(edit, false, caption);
        });
        m_adminButtons.append(button);
        return button;
    };
    // Two columns of fields; extras (lookups beside a lookup, date buttons)
    // share their control's cell.
    int r = 0;
    int column = 0;
    // r and column are shared by reference, so the second column restarts at row 0 in grid column
    // 2, with its captions in column 2 and its controls in column 3.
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
    auto narrow = [](QWidget *w) {
        w->setFixedWidth(90);
        return w;
    };

    // Bound before the hidden IDEdit, so on a change of employee IDEdit1Change runs before
    // IDEditChange.
    m_IDEdit1 = addEdit("IDEdit1", "ID");
    m_IDEdit1->setFont(boldFont(font()));
    connect(m_IDEdit1, &QLineEdit::textChanged, this, &TEmployeeForm::IDEdit1Change);
    addRow(QStringLiteral("* الرقم العســـكـري"), m_IDEdit1);
    // The hidden twin on the same field: a change of the shown employee runs
    // the refresh (bound after IDEdit1, so it runs after IDEdit1Change).
    m_IDEdit = new tk::DbEdit(panel);
    name(m_IDEdit, QStringLiteral("IDEdit"));
    m_IDEdit->hide();
    m_binders.append([this] { m_IDEdit->bind(&DataForm->EmpTB(), QStringLiteral("ID")); });
    connect(m_IDEdit, &QLineEdit::textChanged, this, &TEmployeeForm::IDEditChange);

    addRow(QStringLiteral("* الاســــــــــــــــــــم"), addEdit("d1", "EName"));
    // Three lookups on the same RangeID: the editable rank name, and two read-only columns of the
    // same rank row shown beside it.
    addRow(QStringLiteral("* الرتبة أو الوظيفة"),
           addLookup("d3", "RangeID", &TDataForm::RangeTB, "RangeID", "RangeName", false),
           narrow(addLookup("d4", "RangeID", &TDataForm::RangeTB, "RangeID", "RKindLocal", true)),
           narrow(addLookup("d5", "RangeID", &TDataForm::RangeTB, "RangeID", "Madany", true)));
    tk::DbEdit *d6 = addEdit("d6", "AppointDate");
    addRow(QStringLiteral("* تاريخ التعييــــــن"), d6, addDateButton(d6, QStringLiteral("تاريخ التعيين")));
    tk::DbEdit *d7 = addEdit("d7", "LastPromotionDate");
    addRow(QStringLiteral("آخـــــــــر تــرقيــــة"), d7, addDateButton(d7, QStringLiteral("تاريخ آخر ترقية")));
    addRow(QStringLiteral("الـمـهـنــــــــــــــــــة"), addEdit("d8", "Profession"));
    addRow(QStringLiteral("المـنـصــــــــــــــــب"), addEdit("d9", "PositionSt"));
    addRow(QStringLiteral("المــرتــــــــــــــــــب"), addEdit("d10", "Moratab"));
    const int rows = r;
    r = 0;
    column = 2;
    addRow(QStringLiteral("الفــــــــــــــــــــــرع"),
           addLookup("d11", "BranchID", &TDataForm::BranchTB, "BranchID", "BranchName", false));
    addRow(QStringLiteral("المكتــــــــــــــــــــب"),
           addLookup("d12", "OfficeID", &TDataForm::OfficeTB, "OfficeID", "OfficeName", false),
           narrow(addLookup("PartOfLookup", "OfficeID", &TDataForm::OfficeTB, "OfficeID", "PartOf", true)));
    addRow(QStringLiteral("* المجموعـــــــــــة"),
           addLookup("d13", "GID", &TDataForm::GroupTB, "GID", "GName", false));
    addRow(QStringLiteral("الهاتف الأرضــــــي"), addEdit("d14", "Tel"));
    addRow(QStringLiteral("الهاتف المتحـــــرك"), addEdit("d15", "Mobile"));

    auto *checks = new QHBoxLayout;
    auto *d16 = dataCheck(panel, "d16", "NeedBadel", QStringLiteral("يحتاج لبديل"));
    m_RetireChk = dataCheck(panel, "RetireChk", "Retire", QStringLiteral("انهاء خدمته"));
    // clicked fires only on a user's click, so this shows or hides the retire panel as the box is
    // ticked; IDEditChange separately sets the retire label and edit from the box's state.
    connect(m_RetireChk, &QCheckBox::clicked, this, &TEmployeeForm::RetireChkClick);
    checks->addWidget(d16);
    checks->addSpacing(24);
    checks->addWidget(m_RetireChk);
    checks->addStretch(1);
    // The two check boxes share one row across grid columns 2 and 3, under the second column's
    // fields.
    grid->addLayout(checks, r++, 2, 1, 2);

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
    // The stretch row lies below both columns. For example, the left column fills rows 0 to 7, so
    // rows is 8. The right column fills rows 0 to 4, the checks row 5, and the retire panel rows 6
    // and 7, leaving r at 7, so row max(8, 8) = 8 takes the stretch.
    grid->setRowStretch(qMax(r + 1, rows), 1);

    // Beside the fields: the picture, the presence state and the retired mark.
    auto *side = new QVBoxLayout;
    side->setSpacing(4);
    side->addWidget(captionLabel(QStringLiteral("الصورة"), panel));
    m_DBImage1 = new tk::DbImage(panel);
    name(m_DBImage1, QStringLiteral("DBImage1"));
    m_DBImage1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_DBImage1->setFixedSize(150, 170);
    m_binders.append([this] { m_DBImage1->bind(&DataForm->EmpTB(), QStringLiteral("Picture")); });
    side->addWidget(m_DBImage1, 0, Qt::AlignHCenter);
    auto *pictureButtons = new QHBoxLayout;
    auto *paste = new QPushButton(QStringLiteral("لصق"), panel);
    name(paste, QStringLiteral("PasteBtn"));
    connect(paste, &QPushButton::clicked, this, &TEmployeeForm::PasteBtnClick);
    auto *file = new QPushButton(QStringLiteral("ملف"), panel);
    name(file, QStringLiteral("FileBtn"));
    connect(file, &QPushButton::clicked, this, &TEmployeeForm::FileBtnClick);
    // Pasting and loading a picture are administrator-only; applyRights disables both buttons for
    // others.
    m_adminButtons << paste << file;
    pictureButtons->addWidget(paste);
    pictureButtons->addWidget(file);
    side->addLayout(pictureButtons);

    m_rg1 = new QGroupBox(QStringLiteral("الحالة"), panel);
    name(m_rg1, QStringLiteral("rg1"));
    auto *rgLayout = new QVBoxLayout(m_rg1);
    m_rg1Item = new QRadioButton(QStringLiteral("متواجد"), m_rg1);
    m_rg1Item->setChecked(true);
    m_rg1Item->setFont(boldFont(font()));
    rgLayout->addWidget(m_rg1Item);
    // It only shows the state, in plain text colours.
    m_rg1->setEnabled(false);
    QPalette readable = m_rg1->palette();
    // Each listed role gets its active colour in the disabled group too, so the disabled box is
    // drawn in the same colours as an enabled one.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        readable.setColor(QPalette::Disabled, role, readable.color(QPalette::Active, role));
    m_rg1->setPalette(readable);
    side->addWidget(m_rg1);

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
QWidget *TEmployeeForm::buildLists()
{
    // The approved-leave grid takes three parts of the height and the balances grid two; both are
    // bound only once the data module exists.
    auto *holder = new QWidget(this);
    auto *lists = new QVBoxLayout(holder);
    lists->setContentsMargins(0, 0, 0, 0);
    m_VacGrd = new tk::DbGrid(holder);
    name(m_VacGrd, QStringLiteral("VacGrd"));
    m_VacGrd->setColumns({QStringLiteral("VacName"), QStringLiteral("VFrom"), QStringLiteral("VTo"),
                          QStringLiteral("Days"), QStringLiteral("IsBack")});
    m_binders.append([this] { m_VacGrd->setDataset(&DataForm->AppVacSQL()); });
    m_RasidGrd = new tk::DbGrid(holder);
    name(m_RasidGrd, QStringLiteral("RasidGrd"));
    m_RasidGrd->setColumns({QStringLiteral("VacName"), QStringLiteral("days")});
    // The balances are the window's own: the balance rule's rows for the
    // employee shown.
    m_balances = new tk::Dataset(QStringLiteral("EmployeeBalances"), this);
    m_balances->setHeading(QStringLiteral("VacName"), QStringLiteral("نوع الإجازة"));
    m_balances->setHeading(QStringLiteral("days"), QStringLiteral("الرصيد"));
    // The connection name is known only from the data module, so it is set at bind time together
    // with the grid's dataset.
    m_binders.append([this] {
        m_balances->setConnectionName(DataForm->connectionName());
        m_RasidGrd->setDataset(m_balances);
    });
    // Columns are fitted to their contents once per showing (fitLists):
    // fitting on every record lays each row's text out again.
    for (tk::DbGrid *g : {m_VacGrd, m_RasidGrd}) {
        g->setReadOnly(true);
        g->setMinimumWidth(300);
        g->horizontalHeader()->setStretchLastSection(true);
    }
    lists->addWidget(m_VacGrd, 3);
    lists->addWidget(m_RasidGrd, 2);
    return holder;
}

QWidget *TEmployeeForm::buildExtraPanel()
{
    // Holds the marital status, birth date, nationality, former number, highest qualification and
    // two languages, all bound to EmpTB fields.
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
    personal->addWidget(dataCheck(panel, "DBCheckBox1", "IsMrried", QStringLiteral("متزوج")), 0, 0, 1, 2);
    // Each entry gives its caption, object name, field and grid cell; the edit goes in the column
    // after its caption.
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
    study->setVerticalSpacing(1);
    // One grid column per field, with the heading above the edit and the given stretch for its
    // width.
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
        // The five level words are stored as 1 to 5 in list order, so the first word is saved as 1
        // and the last as 5.
        group->setItems(levels, {1, 2, 3, 4, 5});
        group->setColumns(5);
        group->setFlat(true);
        // The group's frame and title margin are removed, so the radio buttons sit in line with
        // the language name.
        group->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin-top: 0; padding: 0; }"));
        group->layout()->setContentsMargins(4, 0, 4, 0);
        const QString field = QString::fromLatin1(l.levelField);
        m_binders.append([group, field] { group->bind(&DataForm->EmpTB(), field); });
        m_dataControls.append(group);
        languages->addWidget(group, row, 1);
        ++row;
    }
    languages->setColumnStretch(0, 1);
    languages->setColumnStretch(1, 3);
    column->addLayout(languages);
    return m_EmpPanel1;
}

QWidget *TEmployeeForm::buildDownPanel()
{
    // The store buttons appear only in edit mode: store and stay, store and leave, or drop the
    // change and leave.
    m_DownPanel = new QFrame(this);
    name(m_DownPanel, QStringLiteral("DownPanel"));
    static_cast<QFrame *>(m_DownPanel)->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto *row = new QHBoxLayout(m_DownPanel);
    row->setContentsMargins(6, 3, 6, 3);
    const struct {
        const char *objectName, *caption;
        QStyle::StandardPixmap icon;
        void (TEmployeeForm::*handler)();
    } buttons[] = {{"BitBtn3", "تخزين", QStyle::SP_DialogSaveButton, &TEmployeeForm::BitBtn3Click},
                   {"BitBtn1", "خروج وتخزين", QStyle::SP_DialogOkButton, &TEmployeeForm::BitBtn1Click},
                   {"BitBtn2", "تجاهل", QStyle::SP_DialogCancelButton, &TEmployeeForm::BitBtn2Click}};
    for (const auto &b : buttons) {
        auto *button = new QPushButton(style()->standardIcon(b.icon), QString::fromUtf8(b.caption),
                                       m_DownPanel);
        name(button, QString::fromLatin1(b.objectName));
        button->setMinimumWidth(120);
        connect(button, &QPushButton::clicked, this, b.handler);
        row->addWidget(button);
    }
    row->addStretch(1);
    return m_DownPanel;
}

// Escape runs the store-and-close handler. The F2 leave action starts disabled until a handler is
// attached, and the side "الإجازات F2" button is tied to it.
void TEmployeeForm::buildActions()
{
    m_actions = new tk::ActionList(this, QStringLiteral("ActionList1"));
    m_actions->add(QStringLiteral("CloseAction"), QStringLiteral("إغلاق"), QKeySequence(Qt::Key_Escape),
                   [this] { BitBtn1Click(); });
    QAction *vac = m_actions->add(QStringLiteral("VacAction"), QStringLiteral("الإجازات F2"),
                                  QKeySequence(Qt::Key_F2), [this] { VacActionExecute(); });
    vac->setEnabled(false);
    tk::bindButton(m_commandButtons.value(QStringLiteral("VacAction")), vac, false);
}

// ---- binding to the data module ------------------------------------------------

void TEmployeeForm::bindData()
{
    // Runs once, after the data module exists. The binders run in the order they were added, which
    // puts IDEdit1 ahead of the hidden IDEdit.
    if (m_bound || !DataForm)
        return;
    m_bound = true;
    for (const auto &bind : std::as_const(m_binders))
        bind();
    tk::Dataset &emp = DataForm->EmpTB();
    m_navigator->setDataset(&emp);
    connect(&emp, &tk::Dataset::stateChanged, this, &TEmployeeForm::updateNavigator);
    // The last guard: whatever path a change takes, only an administrator's
    // change of an employee is stored.
    emp.onBeforePost([](tk::Dataset &ds) {
        // A store by a user without administrator rights is cancelled before it reaches the table.
        // With no main window the store goes ahead.
        if (MainForm && !MainForm->IsAdmin())
            ds.cancel();
    });
    // A new military number takes the employee's records along with it.
    rules::followEmployeeNumber(emp);
    // The flag tells postEmployee that the error has already been reported, so it does not show a
    // second message; Fail keeps the post from succeeding.
    emp.onPostError([this](tk::Dataset &, const QString &) {
        m_storeErrorShown = true;
        return tk::Dataset::PostErrorAction::Fail;
    });
    m_FBPanel->bindData();
}

// Gives the main window the mode switch and the show call, plus the three entries into this
// window: browse, new employee and edit employee.
void TEmployeeForm::connectMainForm(TMainForm *main)
{
    if (!main)
        return;
    main->setEmployeeEditor([this](int mode) { SetEmpMode(mode); }, [this] { showMaximizedFront(); });
    main->setCommand(QStringLiteral("EmployeeAction"), [this] { EmpBtnClick(); });
    main->setCommand(QStringLiteral("NewEmpAction"), [this] { NewEmpActionExecute(); });
    main->setCommand(QStringLiteral("EditEmpAction"), [this] { EditEmpActionExecute(); });
}

// Refuses any name outside kCommandNames and returns false. An empty handler is stored too and
// disables its button or action; for example, setCommand("NotIn", {}) disables the NotIn button.
bool TEmployeeForm::setCommand(const QString &name, EmployeeHandler handler)
{
    bool known = false;
    for (const char *n : kCommandNames)
        known = known || name == QLatin1String(n);
    if (!known)
        return false;
    const bool on = bool(handler);
    m_handlers.insert(name, std::move(handler));
    if (name == QLatin1String("VacAction"))
        m_actions->action(name)->setEnabled(on);
    else
        m_commandButtons.value(name)->setEnabled(on);
    return true;
}

void TEmployeeForm::setQueryWindowVisible(std::function<bool()> visible)
{
    m_queryWindowVisible = std::move(visible);
}

// False when the main window does not exist.
bool TEmployeeForm::isAdmin() const { return MainForm && MainForm->IsAdmin(); }

// Returns 0 without a data module or while EmpTB is closed.
int TEmployeeForm::currentId() const
{
    if (!DataForm)
        return 0;
    const tk::Dataset &emp = DataForm->EmpTB();
    return emp.isOpen() ? emp.asInt(QStringLiteral("ID")) : 0;
}

// ---- the three ways in ---------------------------------------------------------

void TEmployeeForm::EmpBtnClick()
{
    // OpenedFrom 0 makes a later close in edit mode close the window instead of returning to
    // browse.
    if (MainForm)
        MainForm->setOpenedFrom(0);
    SetEmpMode(BrowseMode);
    showMaximizedFront();
}

// Refuses non-administrators with kNoChange. Otherwise it switches to edit mode, drops the
// employee search filter, shows the window, then inserts the new row and puts the cursor on the
// military number.
void TEmployeeForm::NewEmpActionExecute()
{
    if (!DataForm)
        return;
    if (!isAdmin()) {
        tk::msg::error(kNoChange);
        return;
    }
    bindData();
    m_EditBtn->hide();
    if (MainForm)
        MainForm->setOpenedFrom(0);
    m_mode = EditMode;
    applyMode(EditMode);
    tk::Dataset &emp = DataForm->EmpTB();
    emp.setFiltered(false);
    showMaximizedFront();
    emp.insert();
    m_IDEdit1->setFocus();
}

// The chooser returns 0 when cancelled, and then no employee is loaded, but the window still
// switches to edit mode.
void TEmployeeForm::EditEmpActionExecute()
{
    if (!isAdmin())
        return;
    MainForm->setOpenedFrom(0);
    m_EditBtn->hide();
    const int id = ChoseEmpForm ? ChoseEmpForm->ChoseEmp() : 0;
    if (id != 0)
        MainForm->EditEmployee(id);
    MainForm->setOpenedFrom(0);
    SetEmpMode(EditMode);
}

// ---- modes ---------------------------------------------------------------------

void TEmployeeForm::SetEmpMode(int mode)
{
    // Any mode value other than EditMode means browse. Browse reads EmpTB afresh without a filter,
    // then reapplies the search box's filter, so the box's text decides which employee shows.
    bindData();
    m_mode = mode == EditMode ? EditMode : BrowseMode;
    applyMode(m_mode);
    if (m_mode != BrowseMode || !DataForm)
        return;
    tk::Dataset &emp = DataForm->EmpTB();
    emp.close();
    clearEmployeeFilter();
    emp.open();
    Edit1Change();
}

// Edit mode enables the two data panels in white and shows the store buttons; browse mode disables
// them in the button colour and shows the search box and edit button instead. The balance panel
// can be changed only in edit mode and by an administrator.
void TEmployeeForm::applyMode(int mode)
{
    const bool edit = mode == EditMode;
    const QColor colour = edit ? QColor(Qt::white) : palette().color(QPalette::Button);
    for (QWidget *panel : {m_EmpPanel, static_cast<QWidget *>(m_EmpPanel1)}) {
        panel->setEnabled(edit);
        tk::setPanelColor(panel, colour);
    }
    m_FBPanel->setEnabled(edit && isAdmin());
    m_DownPanel->setVisible(edit);
    m_Label18->setVisible(!edit);
    m_Edit1->setVisible(!edit);
    m_EditBtn->setVisible(!edit);
    m_searchStrip->setVisible(!edit);
    if (edit)
        m_FBPanel->showPanels();
}

// Every editable control becomes read-only for a non-administrator, matched by its type; edits and
// the picture are locked through their data link. The edit button also needs an employee number on
// show.
void TEmployeeForm::applyRights()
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
    m_EditBtn->setEnabled(!readOnly && !m_IDEdit1->text().isEmpty());
}

// ---- showing, hiding, closing --------------------------------------------------

void TEmployeeForm::showEvent(QShowEvent *event)
{
    tk::Form::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// Binds on first showing, recomputes presence, reads EmpTB afresh unless a row is already in edit,
// and applies the rights and the leave-type filter. m_inRefresh blocks the per-change refreshes
// until the end, where one IDEditChange refreshes the shown employee. The lists are marked for
// fitting again and the counts recomputed.
void TEmployeeForm::FormShow()
{
    bindData();
    if (!DataForm)
        return;
    TDataForm &dm = *DataForm;
    m_Panel3->show();
    m_unfitted = {m_VacGrd, m_RasidGrd};
    dm.UpdatePresence();
    placeSearchBox();

    // One refresh at the end instead of one per reopened dataset.
    m_inRefresh = true;
    dm.VacTypeTB().open();
    if (MainForm) {
        m_DateLB->setText(MainForm->DateLB()->text());
        m_DateLB1->setText(MainForm->DateLB1()->text());
        m_UNameLb->setText(MainForm->UNameLb()->text());
    }
    tk::Dataset &emp = dm.EmpTB();
    // A row its opener put in edit stays as it is; otherwise read the
    // states that the presence recomputation just wrote.
    if (!emp.isEditing()) {
        emp.close();
        emp.open();
    }
    applyRights();
    dm.VacTypeTB().setFilter(QStringLiteral("HasBalance=1"));
    dm.VacTypeTB().setFiltered(true);
    // The main window's commands are held once per showing; hideEvent releases them.
    if (MainForm && !m_suspendedLists) {
        MainForm->holdCommands(true);
        m_suspendedLists = true;
    }
    UpdateCounts();
    m_IDEdit1->setFocus();
    // Read again by the refresh below, for the employee then shown.
    dm.AppVacSQL().close();
    {
        const QSignalBlocker quiet(m_Edit1);
        // Cleared with signals blocked, so the search runs only once, below, and only in browse
        // mode.
        m_Edit1->clear();
    }
    if (m_mode == BrowseMode)
        Edit1Change();
    m_inRefresh = false;
    IDEditChange();
}

void TEmployeeForm::hideEvent(QHideEvent *event)
{
    tk::Form::hideEvent(event);
    // Released only on a hide the program caused, and only if this window did the holding.
    if (event->spontaneous() || !m_suspendedLists)
        return;
    m_suspendedLists = false;
    if (MainForm)
        MainForm->holdCommands(false);
}

void TEmployeeForm::closeEvent(QCloseEvent *event)
{
    // Any pending change to the employee row is cancelled on close, and the leave-type filter is
    // dropped.
    if (isAdmin() && !m_IDEdit1->text().isEmpty())
        m_EditBtn->show();
    // Edit mode entered by this window's own "تعديل" closes back to browsing.
    const bool backToBrowse = m_mode == EditMode && MainForm && MainForm->OpenedFrom() == 1;
    if (DataForm) {
        DataForm->EmpTB().cancel();
        DataForm->VacTypeTB().setFiltered(false);
    }
    if (backToBrowse) {
        // The close is refused and the window returns to browsing instead. For example, an
        // administrator presses "تعديل" in browse mode (OpenedFrom becomes 1) and then closes: the
        // window stays open in browse mode.
        event->ignore();
        SetEmpMode(BrowseMode);
        return;
    }
    tk::Form::closeEvent(event);
}

void TEmployeeForm::resizeEvent(QResizeEvent *event)
{
    tk::Form::resizeEvent(event);
    placeSearchBox();
}

// The search box sits over the ID edit, at its position and width.
void TEmployeeForm::placeSearchBox()
{
    // The layout is activated first so the ID edit's geometry is current before it is mapped into
    // the strip's coordinates.
    if (layout())
        layout()->activate();
    const QPoint at = m_IDEdit1->mapTo(this, QPoint(0, 0));
    const QPoint inStrip = m_searchStrip->mapFrom(this, at);
    // The box takes the ID edit's x position and width; y of 2 and height minus 4 use the strip's
    // 4-pixel margin.
    m_Edit1->setGeometry(inStrip.x(), 2, m_IDEdit1->width(), m_searchStrip->height() - 4);
}

bool TEmployeeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_Edit1) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_Edit1->setText(QStringLiteral("*"));
            // A double click puts "*" in the box, which lists every employee; the event is
            // consumed.
            return true;
        }
        // After the edit has placed its cursor for the click.
        if (event->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, m_Edit1, &QLineEdit::selectAll);
    }
    return tk::Form::eventFilter(watched, event);
}

// ---- search and refresh --------------------------------------------------------

void TEmployeeForm::Edit1Change()
{
    // The text is trimmed, so "*" surrounded by spaces still lifts the filter. Any other text,
    // empty included, becomes an ID filter on EmpTB.
    if (!DataForm)
        return;
    tk::Dataset &emp = DataForm->EmpTB();
    const QString text = m_Edit1->text().trimmed();
    if (text == QLatin1String("*")) {
        emp.setFiltered(false);
        return;
    }
    // The filter is made from the number alone, never from the typed text.
    const qint64 number = tk::searchNumber(text);
    emp.setFilter(QStringLiteral("ID=") + QString::number(number));
    emp.setFiltered(true);
}

bool TEmployeeForm::refreshAllowed() const
{
    // Refreshing is allowed while this window is visible, or while the query window reports itself
    // visible through the callback.
    return DataForm && (isVisible() || (m_queryWindowVisible && m_queryWindowVisible()));
}

void TEmployeeForm::IDEditChange()
{
    // m_inRefresh keeps the refresh from running inside itself, and keeps FormShow's own reloads
    // from triggering it.
    if (m_inRefresh || !refreshAllowed())
        return;
    m_inRefresh = true;
    TDataForm &dm = *DataForm;
    tk::Dataset &emp = dm.EmpTB();

    const bool retired = emp.isOpen() && emp.asBool(QStringLiteral("Retire"));
    m_IsRetireLb->setVisible(retired);
    m_rg1->setVisible(!retired);
    m_NotInBtn->setVisible(!retired);
    const bool retireTicked = m_RetireChk->isChecked();
    m_RetireLB->setVisible(retireTicked);
    m_RetireED->setVisible(retireTicked);

    updateNavigator();
    const QString idText = m_IDEdit->text();
    // The balance panel is hidden while a new row is being inserted or no number is shown.
    m_FBPanel->setVisible(!idText.isEmpty() && emp.state() != tk::Dataset::State::Insert);

    const qint64 id = tk::searchNumber(idText);
    tk::Dataset &approved = dm.AppVacSQL();
    // The data module's statement takes the employee as its one value.
    approved.setSql(approved.sql(), QVariantList{id});
    approved.open();
    tk::Dataset &taken = dm.EmpVacSqlTB();
    taken.close();
    taken.setSql(kEmpVacSql, QVariantList{id});
    taken.open();

    if (emp.isOpen() && !emp.isEmpty())
        showStateWord(emp.asInt(QStringLiteral("EmpCase")));

    // Only while this window is visible; a refresh made for the query window skips the
    // opening-balance step.
    if (isVisible())
        FirstBalanceStep(idText);
    if (!idText.isEmpty())
        showBalances(idText);
    fitLists();
    m_inRefresh = false;
}

// Leaves the balances as shown while a new row is inserted. A number that does not parse, such as
// "12a", or no query from the balance rule closes the list. A successful open hides the balance
// panel's sub-panels.
void TEmployeeForm::showBalances(const QString &idText)
{
    // A new employee has no balances yet: those shown stay until he is stored.
    if (DataForm->EmpTB().state() == tk::Dataset::State::Insert)
        return;
    bool isNumber = false;
    const qint64 id = idText.trimmed().toLongLong(&isNumber);
    const std::optional<rules::BalancesQuery> query =
        isNumber ? rules::balancesQuery(DataForm->database(), id, tk::today(), SundayCountStart()) : std::nullopt;
    if (!query) {
        m_balances->close();
        return;
    }
    m_balances->setSql(query->sql, query->params);
    if (m_balances->open())
        m_FBPanel->hidePanels();
}

// Each list is fitted once per showing, to the first rows it shows.
void TEmployeeForm::fitLists()
{
    // The list of unfitted grids is reset on each showing; a grid leaves it only once fitted. For
    // example, a leave grid with no rows stays in the list until an employee with approved leave
    // is shown.
    if (!isVisible())
        return;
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
void TEmployeeForm::IDEdit1Change()
{
    // Skipped while the row is in edit, so the lists and buttons do not flicker while a number is
    // being typed.
    if (!DataForm || DataForm->EmpTB().isEditing())
        return;
    const bool hasId = !m_IDEdit1->text().isEmpty();
    m_FBPanel->setVisible(hasId);
    m_RasidGrd->setVisible(hasId);
    m_VacGrd->setVisible(hasId);
    m_EditBtn->setEnabled(isAdmin() && hasId);
}

void TEmployeeForm::updateNavigator()
{
    // The navigator is disabled while EmpTB is in edit or insert, so the operator cannot move away
    // from an unsaved row.
    m_navigator->setEnabled(!DataForm || !DataForm->EmpTB().isEditing());
}

void TEmployeeForm::showStateWord(int empCase)
{
    // EmpCase 1 to 4 selects the words in order, so 3 shows the third word; any other value leaves
    // the previous word on show.
    static const QStringList words = {QStringLiteral("متواجد"), QStringLiteral("مجاز"),
                                      QStringLiteral("متغيب"), QStringLiteral("دورة")};
    if (empCase >= 1 && empCase <= int(words.size()))
        m_rg1Item->setText(words.at(empCase - 1));
}

// The state word currently shown in the presence box.
QString TEmployeeForm::StateWord() const { return m_rg1Item->text(); }

void TEmployeeForm::UpdateCounts()
{
    if (!DataForm)
        return;
    TDataForm &dm = *DataForm;
    const QDate day = tk::today();
    // The same day is bound to both placeholders of kAwaySql. A failed or empty count leaves the
    // labels as they are.
    if (!dm.DoSql(kAwaySql, {day, day}) || dm.sql1().isEmpty())
        return;
    const int away = dm.sql1().asInt(QStringLiteral("n"));
    // Present as the query window counts them: absent employees are not.
    const int present = rules::presentCount(dm.database(), day);
    // A negative count from the rule means it failed, and neither label is changed.
    if (present < 0)
        return;
    m_OutLB->setText(QStringLiteral("المجـــازون: ") + QString::number(away));
    m_InLB->setText(QStringLiteral("المتواجدون: ") + QString::number(present));
}

// ---- commands ------------------------------------------------------------------

bool TEmployeeForm::postEmployee()
{
    tk::Dataset &emp = DataForm->EmpTB();
    if (!emp.isEditing())
        return true;
    if (!isAdmin()) {
        emp.cancel();
        return true;
    }
    // A store the catalog refused has been reported by the data module; a
    // rule's refusal says why here. Either way the row stays.
    m_storeErrorShown = false;
    if (emp.post())
        return true;
    // A message is shown only if the post-error hook did not already report, and only while the
    // row is still in edit.
    if (!m_storeErrorShown && emp.isEditing())
        tk::msg::error(emp.lastError());
    return false;
}

// Lifts the employee filter and empties its text.
void TEmployeeForm::clearEmployeeFilter()
{
    tk::Dataset &emp = DataForm->EmpTB();
    emp.setFiltered(false);
    emp.setFilter(QString());
}

void TEmployeeForm::EditBtnClick()
{
    // Needs an administrator, the data module and a number on show.
    if (!isAdmin() || !DataForm || m_IDEdit1->text().isEmpty())
        return;
    const int id = currentId();
    m_EditBtn->hide();
    // OpenedFrom 1 marks edit mode as entered from this window, so closing returns to browse mode.
    MainForm->setOpenedFrom(1);
    MainForm->EditEmployee(id);
    DataForm->VacTypeTB().setFilter(QStringLiteral("HasBalance=1"));
    DataForm->VacTypeTB().setFiltered(true);
}

// Passes the current employee's number to the attached handler; a command with no handler does
// nothing.
void TEmployeeForm::runCommand(const QString &name)
{
    const EmployeeHandler handler = m_handlers.value(name);
    if (handler)
        handler(currentId());
}

void TEmployeeForm::SpeedButton9Click()
{
    // This window closes after the new-leave handler has been given the employee.
    if (!m_handlers.value(QStringLiteral("AddVac")) || !DataForm)
        return;
    // The new leave is of this employee (the handler has his number).
    runCommand(QStringLiteral("AddVac"));
    close();
}

void TEmployeeForm::NotInBtnClick()
{
    runCommand(QStringLiteral("NotIn"));
}

void TEmployeeForm::VacActionExecute() { runCommand(QStringLiteral("VacAction")); }
void TEmployeeForm::PrVacDetailBtnClick() { runCommand(QStringLiteral("PrVacDetail")); }
void TEmployeeForm::PrNotInDetailBtnClick() { runCommand(QStringLiteral("PrNotInDetail")); }

// Stores any pending change, then lifts the filter and closes. Without a data module it only
// closes.
void TEmployeeForm::BitBtn1Click()
{
    if (!DataForm) {
        close();
        return;
    }
    // What could not be stored stays on show, in edit, with its message.
    if (!postEmployee())
        return;
    clearEmployeeFilter();
    close();
}

void TEmployeeForm::BitBtn2Click()
{
    if (DataForm) {
        // Dropped before the filter changes, which would store it.
        DataForm->EmpTB().cancel();
        clearEmployeeFilter();
    }
    close();
}

void TEmployeeForm::BitBtn3Click()
{
    // Stores the employee, then a pending leave-type change (cancelled if its store fails). It
    // refreshes the shown employee and stays in edit mode. A failed employee store stops here with
    // the row still in edit.
    if (!DataForm)
        return;
    if (!postEmployee())
        return;
    tk::Dataset &types = DataForm->VacTypeTB();
    if (types.isEditing() && !types.post())
        types.cancel();
    IDEditChange();
    SetEmpMode(EditMode);
}

// The retire panel follows the check box.
void TEmployeeForm::RetireChkClick() { m_RetirePanel->setVisible(m_RetireChk->isChecked()); }

void TEmployeeForm::PasteBtnClick()
{
    if (!isAdmin())
        return;
    // Reports when the clipboard holds no picture.
    if (!m_DBImage1->pasteFromClipboard())
        tk::msg::error(kNoClipboardPicture);
}

void TEmployeeForm::FileBtnClick()
{
    if (!isAdmin())
        return;
    const QString file = tk::FileDialog::choose(
        this, QStringLiteral("الصورة"), tk::FileDialog::Mode::Open, QStringLiteral("الصور"),
        {QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"),
         QStringLiteral("*.gif")});
    // An empty name means the file dialog was cancelled.
    if (file.isEmpty())
        return;
    // Reports when the chosen file cannot be read as a picture.
    if (!m_DBImage1->loadFromFile(file))
        tk::msg::error(kBadPictureFile);
}
