/*
 * Builds the right-to-left main window of the staff program: a list of named actions, menus that
 * mirror them, a toolbar, and a start page with a rounded shape that holds the letterhead, the
 * sign-in panels and a logo. Each command is a list action or a menu item; its handler lives in
 * m_handlers and it is enabled only when a handler is present and the admin flag allows it. On the
 * first show FormShow puts the window in its signed-out state, and the central widget's first
 * paint queues ConnectCatalog. ConnectCatalog opens the database and picks the sign-in boxes, the
 * first-time notice or the automatic administrator. LogIn and LogOut then switch the panels, the
 * session, the suspension of the action lists and the admin-only commands.
 */
#include "shell/MainWindow.h"

#include "data/DataModule.h"
#include "data/DateTexts.h"
#include "data/OptionsWindow.h"
#include "rules/Passwords.h"
#include "rules/SignIn.h"
#include "shell/PasswordPrompt.h"
#include "toolkit/ActionList.h"
#include "toolkit/Color.h"
#include "toolkit/Dataset.h"
#include "toolkit/Failures.h"
#include "toolkit/Messages.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// Put before the signed-in person's display name in the sign-out panel.
const QString kUserLabel = QStringLiteral("المستخدم الحالي: ");
const QString kWrongSignIn = QStringLiteral("خطأ في اسم المستخدم أو كلمة المرور");
// Shown in place of kWrongSignIn when the catalog could not be asked at all.
const QString kCannotAsk = QStringLiteral(
    "تعذر التحقق من اسم المستخدم وكلمة المرور لتعذر الاتصال بقاعدة البيانات، حاول مرة أخرى");
const QString kExitQuestion = QStringLiteral("هل أنت متأكد أنك تريد الخروج من البرنامج؟ـ");

// Dark enough for light text on it.
bool isDark(const QColor &color) { return color.isValid() && color.lightnessF() < 0.55; }

// An invalid colour does not count as dark and gets black text. For example, lightness 0.5 gives
// white and lightness 0.6 gives black.
QColor textOn(const QColor &background)
{
    return isDark(background) ? QColor(Qt::white) : QColor(Qt::black);
}

// Paints a panel's background and the text of its own labels.
void paintPanel(QWidget *panel, const QColor &color)
{
    // Only the panel and the QLabels found at any depth below it are recoloured; edits and buttons
    // keep their own palettes.
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, color);
    panel->setPalette(pal);
    // Without this a plain QWidget does not paint its Window colour, and the panel would show
    // whatever lies behind it.
    panel->setAutoFillBackground(true);
    for (QLabel *label : panel->findChildren<QLabel *>()) {
        QPalette lp = label->palette();
        lp.setColor(QPalette::WindowText, textOn(color));
        label->setPalette(lp);
    }
}

} // namespace

// The start page's background: a rounded rectangle in the start-page colour.
class StartShape : public QWidget {
public:
    explicit StartShape(QWidget *parent) : QWidget(parent) {}
    void setBrushColor(const QColor &color)
    {
        // update() schedules a repaint, so a new colour shows on the next paint.
        m_brush = color;
        update();
    }
    QColor brushColor() const { return m_brush; }

    // Margins that keep the contents clear of the rounded corners: the
    // contents' corner point, kSideMargin in and kTopMargin down, stays
    // kGap or more inside a corner of the largest radius.
    static QMargins contentsMargins() { return QMargins(kSideMargin, kTopMargin, kSideMargin, kTopMargin); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(m_brush);
        // The half-pixel inset keeps the 1-pixel pen wholly inside the widget, so the border is
        // not clipped at the edges.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.drawRoundedRect(r, radius(), radius());
    }

private:
    static constexpr qreal kMaxRadius = 80;
    static constexpr int kSideMargin = 24, kTopMargin = 32, kGap = 6;
    // With the numbers used here: (80 − 24)² + (80 − 32)² = 3136 + 2304 = 5440, which is no more
    // than (80 − 6)² = 5476.
    static_assert((kMaxRadius - kSideMargin) * (kMaxRadius - kSideMargin)
                      + (kMaxRadius - kTopMargin) * (kMaxRadius - kTopMargin)
                  <= (kMaxRadius - kGap) * (kMaxRadius - kGap));
    // One eighth of the shorter side, capped at kMaxRadius. A 400×300 shape gets 37.5; a 1000×800
    // shape would get 100 and so gets 80.
    qreal radius() const { return qMin(qMin(width(), height()) / 8.0, kMaxRadius); }

    QColor m_brush;
};

MainWindow::MainWindow(DataModule &data, QWidget *parent) : QMainWindow(parent), m_data(&data)
{
    // Makes the ":/shell/" images available; the toolbar icons and the window icon are loaded from
    // there.
    Q_INIT_RESOURCE(shell);
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("برنامج شؤون الموظفين"));
    // Set on the window and inherited by its children, so each layout below fills from the right.
    setLayoutDirection(Qt::RightToLeft);
    QFont f = font();
    f.setFamily(QStringLiteral("Noto Sans Arabic"));
    setFont(f);

    m_ProPasswordDialog1 = new PasswordPrompt(this);
    m_ProPasswordDialog1->setObjectName(QStringLiteral("ProPasswordDialog1"));

    // The order matters: the menus look up list actions by name, the toolbar binds to actions and
    // menu items, and setStartColor needs the shape, the letterhead and the panels of the start
    // page.
    buildActions();
    buildMenus();
    buildToolBar();
    buildStartPage();
    setStartColor(tk::toQColor(tk::clr::clHotLight, palette()));
    // Maximised from the start. Sized first, so that the state change does
    // not measure every widget for a size the window never takes.
    if (QScreen *s = screen())
        resize(s->availableGeometry().size());
    setWindowState(Qt::WindowMaximized);
}

MainWindow::~MainWindow()
{
    // Removes the callbacks that connectWindows installed, so the options window and the data
    // module no longer call into this window once it is gone.
    if (m_options) {
        m_options->onLogOut = nullptr;
        m_options->onColorChanged = nullptr;
        m_options->onLogoChanged = nullptr;
    }
    if (m_data)
        m_data->showFirstTimePanel = nullptr;
}

// ---- building ----------------------------------------------------------------

void MainWindow::buildActions()
{
    m_actions = new tk::ActionList(this, QStringLiteral("ActionList1"));
    m_actions->setMain(true);
    struct Def {
        const char *name;
        const char *caption;
        QKeySequence key;
    };
    const Def defs[] = {
        {"VacAction", "الإجازات", QKeySequence(Qt::Key_F2)},
        {"OptAction", "خيارات", QKeySequence()},
        {"NewEmpAction", "موظف جديد", QKeySequence(Qt::Key_F10)},
        {"EditEmpAction", "تعديل بيانات موظف", QKeySequence()},
        {"Balance", "رصيد الإجازات", QKeySequence()},
        {"UsersAction", "مستخدمو النظام", QKeySequence()},
        {"ExitUser", "خروج المستخدم", QKeySequence(Qt::CTRL | Qt::Key_F1)},
        {"PrAttendAction", "المتواجدون", QKeySequence()},
        {"PrNotAttendAction", "غير المتواجدين", QKeySequence()},
        {"ViewNotInAction", "F5 التغيب", QKeySequence(Qt::Key_F5)},
        {"DoraAction", "F6 الدورات", QKeySequence(Qt::Key_F6)},
        {"BAckVac", "F3 مباشرة إجازة", QKeySequence(Qt::Key_F3)},
        {"BackNotIn", "F4 مباشرة تغيب", QKeySequence(Qt::Key_F4)},
        {"TaqAction", "F7 التقييم", QKeySequence(Qt::Key_F7)},
        // F9 reaches the employees command through this action, so that it
        // is suspended with the rest of the list.
        {"EmployeeAction", "الموظفون", QKeySequence(Qt::Key_F9)},
        // The leave window's add-leave command from the main window (F8);
        // while the leave window is active its own F8 answers first.
        {"AddVacAction", "إضافة إجازة", QKeySequence(Qt::Key_F8)},
    };
    // Each handler is looked up in m_handlers when the action fires, so setCommand can attach or
    // replace one later without rewiring. An action with no handler is disabled by refreshEnabled.
    for (const Def &d : defs) {
        QAction *a = m_actions->add(QString::fromLatin1(d.name), QString::fromUtf8(d.caption), d.key);
        m_actions->setHandler(a, [this, a] {
            const Handler h = m_handlers.value(a);
            if (h)
                h();
        });
        refreshEnabled(a);
    }
    // Only these commands get their handlers here; every other action stays disabled until a
    // handler is set through setCommand.
    setCommand(QStringLiteral("OptAction"), [this] { OptActionExecute(); });
    setCommand(QStringLiteral("UsersAction"), [this] { UsersActionExecute(); });
    setCommand(QStringLiteral("ExitUser"), [this] { ExitUserExecute(); });
    // The evaluation has no operation of its own.
    setCommand(QStringLiteral("TaqAction"), [] {});
}

QAction *MainWindow::addItem(QMenu *menu, const QString &name, const QString &caption,
                            QAction *listAction)
{
    // The shortcut is only shown in the caption; the item itself has no key, so the key stays with
    // the list action and is suspended along with it.
    QString text = caption;
    if (listAction && !listAction->shortcut().isEmpty())
        text += QLatin1Char('\t') + listAction->shortcut().toString(QKeySequence::NativeText);
    // With no menu the item goes straight onto the menu bar.
    auto *item = menu ? menu->addAction(text) : menuBar()->addAction(text);
    item->setObjectName(name);
    // Items are kept by name for action() and setCommand; a second item with the same name
    // replaces the first in the map.
    m_items.insert(name, item);
    // An item backed by a list action stores that action in data() and follows its enabled state.
    // Any other item is enabled by its own handler through refreshEnabled.
    if (listAction) {
        item->setData(QVariant::fromValue<QObject *>(listAction));
        auto follow = [item, listAction] { item->setEnabled(listAction->isEnabled()); };
        follow();
        connect(listAction, &QAction::changed, item, follow);
        connect(listAction, &QAction::enabledChanged, item, follow);
    } else {
        refreshEnabled(item);
    }
    connect(item, &QAction::triggered, this, [this, item] { runItem(item); });
    return item;
}

void MainWindow::runItem(QAction *item)
{
    // A routed item lets the action list run the command; an item of its own runs its handler only
    // while enabled.
    if (auto *target = qobject_cast<QAction *>(item->data().value<QObject *>())) {
        m_actions->execute(target);
        return;
    }
    if (!item->isEnabled())
        return;
    const Handler h = m_handlers.value(item);
    if (h)
        h();
}

void MainWindow::buildMenus()
{
    // Gives null for an unknown name, and addItem then treats the entry as a plain item.
    auto act = [this](const char *name) { return m_actions->action(QString::fromLatin1(name)); };
    auto newMenu = [this](const char *name, const QString &title) {
        QMenu *m = menuBar()->addMenu(title);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        m_menus.insert(QString::fromLatin1(name), m);
        return m;
    };

    QMenu *m1 = newMenu("m1", QStringLiteral("&ملف"));
    addItem(m1, QStringLiteral("N28"), QStringLiteral("نسخ احتياطي"));
    addItem(m1, QStringLiteral("RestoreM"), QStringLiteral("استرجاع النسخة الاحتياطية"));
    addItem(m1, QStringLiteral("OptM"), QStringLiteral("خيارات"), act("OptAction"));
    addItem(m1, QStringLiteral("ExitUserM"), QStringLiteral("خروج المستخدم"), act("ExitUser"));
    m1->addSeparator();
    addItem(m1, QStringLiteral("ExitM"), QStringLiteral("إنهاء البرنامج"));
    // Closing through the window itself means closeEvent's confirmation applies to this item too.
    setCommand(QStringLiteral("ExitM"), [this] { close(); });

    QMenu *m3 = newMenu("m3", QStringLiteral("الإجازات"));
    addItem(m3, QStringLiteral("VacM"), QStringLiteral("استعلام الإجازات"), act("VacAction"));
    addItem(m3, QStringLiteral("AddVacM"), QStringLiteral("إضافة إجازة"), act("AddVacAction"));
    addItem(m3, QStringLiteral("BalanceM"), QStringLiteral("رصيد الإجازات"), act("Balance"));
    addItem(m3, QStringLiteral("VacTypeM"), QStringLiteral("أنواع الإجازات"));
    addItem(m3, QStringLiteral("DoraM"), QStringLiteral("F6 الدورات"), act("DoraAction"));

    QMenu *back = newMenu("BackMenu", QStringLiteral("العودة"));
    // BackVacM has no list action, so its handler comes through setCommand; the toolbar's BackBtn1
    // reaches it because action() falls back to menu items.
    addItem(back, QStringLiteral("BackVacM"), QStringLiteral("F3 مباشرة الإجازات"));
    addItem(back, QStringLiteral("BackNotInM"), QStringLiteral("F4 مباشرة تغيب"), act("BackNotIn"));
    addItem(back, QStringLiteral("NotInM"), QStringLiteral("F5 التغيب"), act("ViewNotInAction"));

    QMenu *m5 = newMenu("m5", QStringLiteral("تقارير"));
    addItem(m5, QStringLiteral("PrAttendM"), QStringLiteral("المتواجدون"), act("PrAttendAction"));
    addItem(m5, QStringLiteral("PrNotAttendM"), QStringLiteral("غير المتواجدين"),
            act("PrNotAttendAction"));

    QMenu *m2 = newMenu("m2", QStringLiteral("الموظفون"));
    addItem(m2, QStringLiteral("EmpM"), QStringLiteral("الموظفون"), act("EmployeeAction"));
    addItem(m2, QStringLiteral("NewEmpM"), QStringLiteral("موظف جديد"), act("NewEmpAction"));
    addItem(m2, QStringLiteral("EditEmpM"), QStringLiteral("تعديل بيانات موظف"), act("EditEmpAction"));
    addItem(m2, QStringLiteral("UsersM"), QStringLiteral("مستخدمو النظام"), act("UsersAction"));
    addItem(m2, QStringLiteral("N1"), QStringLiteral("تعديل بياناتي"));
    setCommand(QStringLiteral("N1"), [this] { editOwnAccount(); });

    // Kept so that ShowMainCommands can hide this menu-bar entry along with the menus.
    m_queryItem = addItem(nullptr, QStringLiteral("m4"), QStringLiteral("استعلام"));

    QMenu *add = newMenu("AdditionMenu", QStringLiteral("إضافات"));
    addItem(add, QStringLiteral("DepM"), QStringLiteral("الإدارات"));
    addItem(add, QStringLiteral("SecM"), QStringLiteral("الأقسام"));
    addItem(add, QStringLiteral("BranchM"), QStringLiteral("الفروع"));
    addItem(add, QStringLiteral("OfficeM"), QStringLiteral("المكاتب"));
    addItem(add, QStringLiteral("GroupsM"), QStringLiteral("المجموعات"));
    addItem(add, QStringLiteral("RangeM"), QStringLiteral("الرتب والوظائف"));
    addItem(add, QStringLiteral("MPosM"), QStringLiteral("مسميات المعتمد"));
    add->addSeparator();
    addItem(add, QStringLiteral("N16"), QStringLiteral("افراغ قاعدة البيانات"));
    addItem(add, QStringLiteral("N21"), QStringLiteral("صيانة قاعدة البيانات"));

    // Help and About are not in ShowMainCommands's list, so they stay visible while signed out.
    addItem(nullptr, QStringLiteral("HelpM"), QStringLiteral("مساعدة"));
    addItem(nullptr, QStringLiteral("AboutM"), QStringLiteral("&حول البرنامج"));
}

void MainWindow::buildToolBar()
{
    m_ToolBar1 = new QToolBar(this);
    m_ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    m_ToolBar1->setMovable(false);
    m_ToolBar1->setFloatable(false);
    m_ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_ToolBar1->setIconSize(QSize(40, 40));
    // With the context menu blocked, the bar cannot be hidden by right-clicking it.
    m_ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    // Naskh runs wider than the face the bar was laid out for: a smaller size
    // keeps the longest caption within the 131-pixel buttons.
    QFont f(QStringLiteral("Noto Naskh Arabic"));
    f.setBold(true);
    f.setPixelSize(16);
    m_ToolBar1->setFont(f);
    addToolBar(Qt::TopToolBarArea, m_ToolBar1);

    struct Def {
        const char *name;
        const char *caption;
        const char *icon;
        const char *command;
    };
    const Def defs[] = {
        {"VacBtn", "F2 الإجازات", "leave", "VacAction"},
        {"ToolButton3", "F8 إضافة إجازة", "addleave", "AddVacAction"},
        {"EmpBtn", "F9 الموظفون", "employees", "EmployeeAction"},
        {"BackBtn1", "F3 مباشرة الإجازات", "leavereturn", "BackVacM"},
        {"ToolButton1", "F4 مباشرة تغيب", "absencereturn", "BackNotIn"},
        {"NotInBtn", "F5 التغيب", "absence", "ViewNotInAction"},
        {"ToolButton6", "F6 الدورات", "course", "DoraAction"},
        {"ToolButton2", "F7 التقييم", "evaluation", "TaqAction"},
    };
    // Commands are looked up through action(), so a button can drive either a list action or a
    // plain menu item.
    for (const Def &d : defs) {
        auto *b = new QToolButton(m_ToolBar1);
        b->setObjectName(QString::fromLatin1(d.name));
        b->setText(QString::fromUtf8(d.caption));
        b->setIcon(QIcon(QStringLiteral(":/shell/%1.png").arg(QLatin1String(d.icon))));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIconSize(QSize(40, 40));
        // The fixed 131×79 size is what the toolbar font above has to fit.
        b->setFixedSize(131, 79);
        b->setAutoRaise(true);
        m_ToolBar1->addWidget(b);
        tk::bindButton(b, action(QString::fromLatin1(d.command)), false);
    }
}

void MainWindow::buildStartPage()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("StartPage"));
    auto *outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    auto *panel3 = new QWidget(central);
    panel3->setObjectName(QStringLiteral("Panel3"));
    panel3->setFixedWidth(49);
    auto *panel1 = new QWidget(central);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFixedWidth(49);
    m_Shape1 = new StartShape(central);
    m_Shape1->setObjectName(QStringLiteral("Shape1"));
    // In a right-to-left layout the first widget added sits at the right, so Panel3 is on the
    // right and Panel1 on the left.
    middle->addWidget(panel3);
    middle->addWidget(m_Shape1, 1);
    middle->addWidget(panel1);
    outer->addLayout(middle, 1);

    auto *panel2 = new QWidget(central);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFixedHeight(68);
    auto *dates = new QVBoxLayout(panel2);
    dates->setContentsMargins(12, 4, 12, 4);
    dates->setSpacing(2);
    QFont dateFont = font();
    dateFont.setBold(true);
    dateFont.setPixelSize(18);
    m_DateLB = new QLabel(panel2);
    m_DateLB->setObjectName(QStringLiteral("DateLB"));
    m_DateLB1 = new QLabel(panel2);
    m_DateLB1->setObjectName(QStringLiteral("DateLB1"));
    for (QLabel *l : {m_DateLB, m_DateLB1}) {
        l->setFont(dateFont);
        l->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        dates->addWidget(l);
    }
    outer->addWidget(panel2);

    // On the shape, right to left: the letterhead with the sign-in panels
    // under it, then the logo at the far left.
    auto *page = new QHBoxLayout(m_Shape1);
    page->setContentsMargins(StartShape::contentsMargins());
    auto *column = new QVBoxLayout;
    column->setSpacing(4);
    QFont head(QStringLiteral("Noto Kufi Arabic"));
    head.setBold(true);
    head.setPixelSize(19);
    const char *lines[][2] = {
        {"Label1", "dodu vuroveze virodud ududidu"},
        {"Label2", "rudev udoveder"},
        {"Label3", "الإدارة العامة لشرطة الكرمدان"},
        {"Label4", "إدارة المرور والترخيص/ قسم المرور "},
        {"Label7", "برنامج شؤون الموظفين"},
    };
    for (const auto &line : lines) {
        auto *l = new QLabel(QString::fromUtf8(line[1]), m_Shape1);
        l->setObjectName(QString::fromLatin1(line[0]));
        l->setFont(head);
        l->setAlignment(Qt::AlignCenter);
        // Kept in m_letterhead so that setStartColor can give these lines a readable text colour.
        m_letterhead.append(l);
        column->addWidget(l);
    }
    column->addSpacing(24);
    // Centred under the letterhead; the stretch below pushes both to the top of the shape.
    column->addWidget(buildSignInPanels(), 0, Qt::AlignHCenter);
    column->addStretch(1);

    m_Image1 = new QLabel(m_Shape1);
    m_Image1->setObjectName(QStringLiteral("Image1"));
    // Any logo is stretched to this fixed box by setScaledContents.
    m_Image1->setFixedSize(350, 353);
    m_Image1->setScaledContents(true);

    page->addLayout(column, 0);
    page->addStretch(1);
    page->addWidget(m_Image1, 0, Qt::AlignVCenter);

    setCentralWidget(central);
}

QWidget *MainWindow::buildSignInPanels()
{
    // Three panels share one stack and all start hidden. Which of them shows is decided by
    // ConnectCatalog, LogIn, LogOut and the data module's showFirstTimePanel callback.
    auto *holder = new QWidget(m_Shape1);
    auto *stack = new QVBoxLayout(holder);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);

    m_UserInPanel = new QWidget(holder);
    m_UserInPanel->setObjectName(QStringLiteral("UserInPanel"));
    auto *in = new QGridLayout(m_UserInPanel);
    auto *label5 = new QLabel(QStringLiteral("اسم المستخدم"), m_UserInPanel);
    label5->setObjectName(QStringLiteral("Label5"));
    m_UEdit = new QLineEdit(m_UserInPanel);
    m_UEdit->setObjectName(QStringLiteral("UEdit"));
    auto *label6 = new QLabel(QStringLiteral("كلمة المــــــرور"), m_UserInPanel);
    label6->setObjectName(QStringLiteral("Label6"));
    m_PEdit = new QLineEdit(m_UserInPanel);
    m_PEdit->setObjectName(QStringLiteral("PEdit"));
    m_PEdit->setEchoMode(QLineEdit::Password);
    m_PEdit->setMaxLength(MaxPasswordLength);
    m_signInBtn = new QPushButton(QStringLiteral("دخول"), m_UserInPanel);
    m_signInBtn->setObjectName(QStringLiteral("SignInBtn"));
    m_signInBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    label5->setBuddy(m_UEdit);
    label6->setBuddy(m_PEdit);
    in->addWidget(label5, 0, 0);
    in->addWidget(m_UEdit, 0, 1);
    in->addWidget(label6, 1, 0);
    in->addWidget(m_PEdit, 1, 1);
    in->addWidget(m_signInBtn, 2, 1, Qt::AlignLeading);
    m_UEdit->setMinimumWidth(180);
    connect(m_signInBtn, &QPushButton::clicked, this, &MainWindow::signIn);
    // Enter in the name box moves to the password box; Enter there signs in.
    connect(m_UEdit, &QLineEdit::returnPressed, m_PEdit, qOverload<>(&QWidget::setFocus));
    connect(m_PEdit, &QLineEdit::returnPressed, this, &MainWindow::signIn);

    m_UserOutPanel = new QWidget(holder);
    m_UserOutPanel->setObjectName(QStringLiteral("UserOutPanel"));
    auto *out = new QVBoxLayout(m_UserOutPanel);
    m_UNameLb = new QLabel(QStringLiteral("المستخدم الحالي   "), m_UserOutPanel);
    m_UNameLb->setObjectName(QStringLiteral("UNameLb"));
    QFont nameFont = m_UNameLb->font();
    nameFont.setBold(true);
    nameFont.setPixelSize(16);
    m_UNameLb->setFont(nameFont);
    m_signOutBtn = new QPushButton(QStringLiteral("خروج المستخدم  Ctrl+F1"), m_UserOutPanel);
    m_signOutBtn->setObjectName(QStringLiteral("SignOutBtn"));
    m_signOutBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    tk::bindButton(m_signOutBtn, m_actions->action(QStringLiteral("ExitUser")), false);
    out->addWidget(m_UNameLb);
    out->addWidget(m_signOutBtn, 0, Qt::AlignLeading);

    m_FirstTimePanel = new QWidget(holder);
    m_FirstTimePanel->setObjectName(QStringLiteral("FirstTimePanel"));
    m_FirstTimePanel->setMaximumWidth(420);
    auto *first = new QVBoxLayout(m_FirstTimePanel);
    m_FirstTimeUserLB = new QLabel(
        QStringLiteral("خطأ في البيانات أو دخول تلقائي كمدير نظام لأنه لا يوجد مدير نظام حتى الآن "
                       "يجب إضافة موظف ومن ثم إضافته كمدير نظام"),
        m_FirstTimePanel);
    m_FirstTimeUserLB->setObjectName(QStringLiteral("FirstTimeUserLB"));
    m_FirstTimeUserLB->setWordWrap(true);
    m_optionsBtn = new QPushButton(QStringLiteral("خيارات"), m_FirstTimePanel);
    m_optionsBtn->setObjectName(QStringLiteral("OptionsBtn"));
    // Wired straight to OptActionExecute rather than through the action list, so the options can
    // be reached while the lists are suspended.
    connect(m_optionsBtn, &QPushButton::clicked, this, &MainWindow::OptActionExecute);
    first->addWidget(m_FirstTimeUserLB);
    first->addWidget(m_optionsBtn, 0, Qt::AlignLeading);

    stack->addWidget(m_UserInPanel);
    stack->addWidget(m_UserOutPanel);
    stack->addWidget(m_FirstTimePanel);
    m_UserInPanel->hide();
    m_UserOutPanel->hide();
    m_FirstTimePanel->hide();
    return holder;
}

// ---- commands and their enabled state -----------------------------------------

QAction *MainWindow::action(const QString &name) const
{
    // List actions come first, so a menu item sharing a name with a list action is never returned.
    if (QAction *a = m_actions->action(name))
        return a;
    return m_items.value(name);
}

QMenu *MainWindow::menu(const QString &name) const { return m_menus.value(name); }

bool MainWindow::setCommand(const QString &name, Handler handler)
{
    QAction *a = action(name);
    if (!a)
        return false;
    // A menu item that mirrors a list action stores its handler on that action, so the menu item
    // and the key run the same code. An unknown name returns false.
    if (auto *target = qobject_cast<QAction *>(a->data().value<QObject *>()))
        a = target;
    m_handlers.insert(a, std::move(handler));
    refreshEnabled(a);
    return true;
}

bool MainWindow::hasCommand(const QString &name) const
{
    QAction *a = action(name);
    if (!a)
        return false;
    // Redirected the same way as setCommand; true only for a non-empty handler.
    if (auto *target = qobject_cast<QAction *>(a->data().value<QObject *>()))
        a = target;
    return bool(m_handlers.value(a));
}

void MainWindow::refreshEnabled(QAction *action)
{
    // Enabled only when the admin flag (true if never set) and a handler are both present. A
    // non-admin's UsersAction is disabled, and so is an action with no handler even for an
    // administrator.
    if (action)
        action->setEnabled(m_wantEnabled.value(action, true) && bool(m_handlers.value(action)));
}

void MainWindow::setAdminEnabled(QAction *action, bool on)
{
    if (!action)
        return;
    m_wantEnabled.insert(action, on);
    refreshEnabled(action);
}

void MainWindow::ShowMainCommands(bool on)
{
    m_ToolBar1->setEnabled(on);
    // Every name must be present in m_menus, since the value is used without a check; buildMenus
    // creates all six.
    for (const char *name : {"m1", "m2", "m3", "m5", "AdditionMenu", "BackMenu"})
        m_menus.value(QString::fromLatin1(name))->menuAction()->setVisible(on);
    m_queryItem->setVisible(on);
}

void MainWindow::EnableActions(bool on)
{
    // Nobody signed in, or the lists held: they stay suspended whoever asks
    // for them back.
    on = on && m_signedIn && !m_commandsHeld;
    m_actions->setSuspended(!on);
    if (m_vacActions)
        m_vacActions->setSuspended(!on);
}

void MainWindow::holdCommands(bool held)
{
    // Stored before EnableActions reads it, so a hold set here wins over any later request.
    m_commandsHeld = held;
    EnableActions(!held);
}

void MainWindow::setVacActions(tk::ActionList *list, QAction *editVacAction)
{
    m_vacActions = list;
    m_editVacAction = editVacAction;
    // A list attached later takes the main list's current suspension, so one attached while signed
    // out starts suspended.
    if (m_vacActions)
        m_vacActions->setSuspended(m_actions->isSuspended());
    // The edit-leave action is enabled directly from the admin flag, here and again in LogIn.
    if (m_editVacAction)
        m_editVacAction->setEnabled(m_isAdmin);
}

void MainWindow::setEmployeeEditor(std::function<void(int)> editEmployee)
{
    m_editEmployee = std::move(editEmployee);
}

void MainWindow::setLogoListener(std::function<void(const QImage &)> listener)
{
    m_logoListener = std::move(listener);
}

void MainWindow::setAfterFirstPaint(std::function<void()> work) { m_afterFirstPaint = std::move(work); }

// ---- start page --------------------------------------------------------------

void MainWindow::setStartColor(const QColor &color)
{
    // The shape, the letterhead and the three panels all take the colour, with black or white text
    // chosen by textOn.
    m_Shape1->setBrushColor(color);
    for (QLabel *l : m_letterhead) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, textOn(color));
        l->setPalette(p);
    }
    for (QWidget *panel : {m_FirstTimePanel, m_UserInPanel, m_UserOutPanel})
        paintPanel(panel, color);
}

QColor MainWindow::startColor() const { return m_Shape1->brushColor(); }

void MainWindow::setLogo(const QImage &logo)
{
    // A null image clears the logo rather than showing an empty pixmap.
    if (logo.isNull())
        m_Image1->clear();
    else
        m_Image1->setPixmap(QPixmap::fromImage(logo));
}

DataModule *MainWindow::dataModule() const { return m_data; }

void MainWindow::setOptionsWindow(OptionsWindow *options) { m_options = options; }

void MainWindow::connectWindows()
{
    if (m_options) {
        m_options->onLogOut = [this] { LogOut(); };
        m_options->onColorChanged = [this](const QColor &color) { setStartColor(color); };
        // A new logo is shown here and then also passed to the listener, if one is set.
        m_options->onLogoChanged = [this](const QImage &logo) {
            setLogo(logo);
            if (m_logoListener)
                m_logoListener(logo);
        };
    }
    if (m_data)
        m_data->showFirstTimePanel = [this](bool show) { m_FirstTimePanel->setVisible(show); };
}

// ---- start-up and closing -------------------------------------------------------

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // FormShow runs only on the first show.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    FormShow();
}

// The signed-out window as it first paints; the catalog is connected once
// it has (ConnectCatalog), so that the operator sees the program at once
// whatever the size of the catalog.
void MainWindow::FormShow()
{
    // The callbacks are installed before the options load, so anything LoadOptions reports through
    // them reaches this window.
    connectWindows();
    if (m_options)
        m_options->LoadOptions();
    ShowMainCommands(false);
    // LogOut clears any sign-in state and shows the sign-in boxes; ConnectCatalog may change the
    // panels again after the first paint.
    LogOut();
    if (m_options)
        m_options->setPreview(true);

    const QDate today = tk::today();
    m_DateLB->setText(HeaderHijriLine(today));
    m_DateLB1->setText(HeaderGregorianLine(today));
    // The filter goes on last, so the first paint after this point is the one that queues
    // ConnectCatalog.
    centralWidget()->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The flag and the filter's removal together make sure the connection is queued only once.
    if (watched == centralWidget() && event->type() == QEvent::Paint && !m_connectQueued) {
        m_connectQueued = true;
        centralWidget()->removeEventFilter(this);
        // Queued: the painted window reaches the screen first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Decoding the icon's picture can wait for the first paint too.
                setWindowIcon(QIcon(QStringLiteral(":/shell/app.png")));
                // std::exchange empties m_afterFirstPaint before the call, so that work runs at
                // most once.
                if (m_afterFirstPaint)
                    std::exchange(m_afterFirstPaint, {})();
                ConnectCatalog();
                m_started = true;
                emit started();
            },
            Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::ConnectCatalog()
{
    // Without an options window, the connection uses empty server, user and password and the
    // "staffrec" catalog. A failed open shows the first-time notice, but the administrator check
    // below still runs.
    if (!m_data
        || !m_data->OpenDB(m_options ? m_options->server() : QString(),
                             m_options ? m_options->userName() : QString(),
                             m_options ? m_options->password() : QString(),
                             m_options ? m_options->catalog() : QStringLiteral("staffrec")))
        m_FirstTimePanel->show();

    // Only a catalog without any administrator account signs in by itself.
    const rules::Administrator administrator =
        m_data ? rules::administratorExists(m_data->database()) : rules::Administrator::Failed;
    if (administrator == rules::Administrator::Failed) {
        // No automatic administrator on a failure: the operator corrects the
        // connection in the options and signs in.
        m_FirstTimePanel->show();
        const bool connected = m_data && m_data->connected();
        // Connected but unanswered gives the general failure text; not connected gives the
        // no-connection text.
        tk::msg::error(tk::failure::text(connected ? tk::failure::Kind::Other : tk::failure::Kind::NoConnection));
        return;
    }
    if (administrator == rules::Administrator::Exists) {
        m_UserInPanel->show();
        m_FirstTimePanel->hide();
        return;
    }
    m_UserInPanel->hide();
    m_FirstTimePanel->show();
    // The automatic administrator has uid 0, so editOwnAccount and VerifySignedInPassword do
    // nothing for it.
    m_signedInUid = 0;
    m_signedInUserName = QStringLiteral("adm");
    m_automatic = true;
    // The first-time notice is showing, so LogIn keeps the sign-out panel hidden.
    LogIn(true, QStringLiteral("adm"));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // When m_confirmExit is false the window closes without asking, saving the options or closing
    // the database.
    if (m_confirmExit) {
        if (!tk::msg::confirm(kExitQuestion)) {
            event->ignore();
            return;
        }
        if (m_options)
            m_options->SaveOptions();
        if (m_data)
            m_data->CloseDB();
    }
    // programEnding is emitted only for a close that goes ahead.
    event->accept();
    emit programEnding();
}

void MainWindow::writeOptions()
{
    if (m_options)
        m_options->writeOptionsFile();
}

// ---- sign-in and sign-out --------------------------------------------------------

void MainWindow::signIn()
{
    const QString typed = m_PEdit->text();
    using Outcome = rules::SignInResult::Outcome;
    // With no data module the sign-in is treated as a question that could not be asked.
    const rules::SignInResult result = m_data ? rules::signIn(m_data->database(), m_UEdit->text(), typed)
                                                : rules::SignInResult{Outcome::CouldNotAsk, {}, false};
    if (result.outcome != Outcome::SignedIn) {
        // A question the catalog could not answer says nothing of the password.
        tk::msg::error(result.outcome == Outcome::CouldNotAsk ? kCannotAsk : kWrongSignIn);
        m_PEdit->setFocus();
        m_PEdit->selectAll();
        return;
    }
    const rules::Account &account = result.user;
    if (result.needsRehash)
        rules::rehash(m_data->database(), account.uid, typed);
    m_signedInUid = account.uid;
    m_signedInUserName = account.userName;
    // Nothing keeps the password once it has been checked.
    m_PEdit->clear();
    // A real account: the first-time notice and its shortcuts are over.
    m_automatic = false;
    m_FirstTimePanel->hide();
    // The session and the user name take the account's user name, while the label and LogIn
    // receive its display name.
    LogIn(account.admin, account.name);
}

bool MainWindow::VerifySignedInPassword(const QString &typed) const
{
    // False with no data module; it checks against m_signedInUid, which is 0 when signed out or
    // signed in automatically.
    return m_data && rules::isAccountPassword(m_data->database(), m_signedInUid, typed);
}

void MainWindow::LogIn(bool admin, const QString &name)
{
    m_isAdmin = admin;
    m_signedIn = true;
    // The session learns of the sign-in before any of the window's commands are enabled.
    if (m_data)
        m_data->session().signIn({m_signedInUid, m_signedInUserName, name, admin, m_automatic});
    ShowMainCommands(true);
    m_UserInPanel->hide();
    // The sign-out panel shows only while the first-time notice is hidden, which keeps it hidden
    // for the automatic administrator.
    m_UserOutPanel->setVisible(m_FirstTimePanel->isHidden());
    m_ToolBar1->setEnabled(true);
    // EnableActions still leaves the lists suspended while holdCommands holds them.
    EnableActions(true);
    m_UNameLb->setText(kUserLabel + name);

    // Users, employee editing, restore and the whole additions menu are limited to administrators;
    // the first three also still need a handler.
    setAdminEnabled(m_actions->action(QStringLiteral("UsersAction")), m_isAdmin);
    setAdminEnabled(m_actions->action(QStringLiteral("EditEmpAction")), m_isAdmin);
    if (m_editVacAction)
        m_editVacAction->setEnabled(m_isAdmin);
    m_menus.value(QStringLiteral("AdditionMenu"))->menuAction()->setEnabled(m_isAdmin);
    setAdminEnabled(m_items.value(QStringLiteral("RestoreM")), m_isAdmin);
    emit signedIn();
}

void MainWindow::LogOut()
{
    m_UEdit->clear();
    // The next person must not sign in as the last one by typing the name only.
    m_PEdit->clear();
    m_isAdmin = false;
    m_signedIn = false;
    // Clearing the uid and the name here makes VerifySignedInPassword and editOwnAccount do
    // nothing until the next sign-in.
    m_automatic = false;
    m_signedInUid = 0;
    m_signedInUserName.clear();
    if (m_data)
        m_data->session().signOut();
    ShowMainCommands(false);
    // The sign-in boxes alone: the first-time notice spoke of the automatic
    // administrator, who is gone now.
    m_FirstTimePanel->hide();
    m_UserInPanel->show();
    m_UserOutPanel->hide();
    m_ToolBar1->setEnabled(false);
    EnableActions(false);
    m_UEdit->setFocus();
    emit signedOut();
}

void MainWindow::ExitUserExecute() { LogOut(); }

// ---- commands of this window ---------------------------------------------------

void MainWindow::OptActionExecute()
{
    if (m_options)
        m_options->showFront();
}

void MainWindow::UsersActionExecute()
{
    // The admin check repeats the disabled state; with no showUsers link nothing happens.
    if (m_isAdmin && m_links.showUsers)
        m_links.showUsers();
}

void MainWindow::editOwnAccount()
{
    // A uid of 0, when signed out or signed in automatically, does nothing.
    if (m_signedInUid > 0 && m_links.editOwnAccount)
        m_links.editOwnAccount(m_signedInUid);
}

void MainWindow::EditEmployee(int id)
{
    // Does nothing until setEmployeeEditor has supplied an editor.
    if (m_editEmployee)
        m_editEmployee(id);
}
