/*
 * Builds the about window in code: a sunken panel with the program's icon, its name and version
 * beside it, two link labels below, and an OK button that closes the window. The constructor sets
 * the right-to-left direction before building, so the grid mirrors its columns, and fixes the size
 * only once the widgets exist. On its first show the window centres itself on the primary screen's
 * available area; later shows leave it wherever it was moved.
 */
#include "shell/AboutWindow.h"

#include "shell/LinkLabel.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>


namespace {
// The maker's addresses.
const QString kMakerPage = QStringLiteral("https://www.orvelle.example/");
const QString kMakerPageCaption = QStringLiteral("www.orvelle.example");
const QString kMakerMail = QStringLiteral("MailTo:dravo@orvelle.example");
const QString kMakerMailCaption = QStringLiteral("dravo@orvelle.example");
} // namespace

AboutWindow::AboutWindow(QWidget *parent)
    : tk::Dialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                             | Qt::WindowCloseButtonHint)
{
    // Registers the "shell" resource bundle so the ":/shell/app.png" path resolves; it has to run
    // before buildWidgets loads the icon's pixmap.
    Q_INIT_RESOURCE(shell);
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("حول البرنامج"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(false);
    buildWidgets();
    // Fixed after building, so the layout cannot grow the window past 379 by 294, whatever its
    // contents ask for.
    setFixedSize(379, 294);
}

void AboutWindow::buildWidgets()
{
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);

    m_ProgramIcon = new QLabel(panel);
    m_ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    m_ProgramIcon->setFixedSize(49, 49);
    // Scaled so the pixmap fills the 49-pixel square whatever its own size.
    m_ProgramIcon->setScaledContents(true);
    m_ProgramIcon->setPixmap(QPixmap(QStringLiteral(":/shell/app.png")));

    m_ProductName = new QLabel(QStringLiteral("برنامج شؤون الموظفين  Dravo"), panel);
    m_ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont productFont = m_ProductName->font();
    productFont.setBold(true);
    m_ProductName->setFont(productFont);

    // "Version: 1.5" reads left to right whatever the window's direction.
    auto *versionLine = new QWidget(panel);
    versionLine->setLayoutDirection(Qt::LeftToRight);
    auto *versionLayout = new QHBoxLayout(versionLine);
    versionLayout->setContentsMargins(0, 0, 0, 0);
    versionLayout->setSpacing(0);
    auto *label1 = new QLabel(QStringLiteral("Version: "), versionLine);
    label1->setObjectName(QStringLiteral("Label1"));
    m_Version = new QLabel(QStringLiteral("1.5"), versionLine);
    m_Version->setObjectName(QStringLiteral("Version"));
    versionLayout->addWidget(label1);
    versionLayout->addWidget(m_Version);
    versionLayout->addStretch(1);

    QFont linkFont(QStringLiteral("Arial"));
    linkFont.setBold(true);
    linkFont.setPixelSize(13);
    // Each link starts from the shared bold 13-pixel Arial font but keeps the underline setting
    // the LinkLabel gave its own font, so replacing the font does not drop that underline.
    auto link = [&](const char *name, const QString &caption, const QString &url) {
        auto *label = new LinkLabel(caption, panel);
        label->setObjectName(QString::fromLatin1(name));
        QFont f = linkFont;
        f.setUnderline(label->font().underline());
        label->setFont(f);
        label->setURL(url);
        label->setTransparent(true);
        return label;
    };
    m_ProUrlLabel1 = link("ProUrlLabel1", kMakerPageCaption, kMakerPage);
    m_ProUrlLabel2 = link("ProUrlLabel2", kMakerMailCaption, kMakerMail);

    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(16);
    // The icon spans rows 0 and 1 of column 0, beside the name and version; row 2 is an empty
    // 24-pixel gap, the links span both columns in rows 3 and 4, and row 5 takes the spare height.
    grid->addWidget(m_ProgramIcon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(m_ProductName, 0, 1);
    grid->addWidget(versionLine, 1, 1);
    grid->setRowMinimumHeight(2, 24);
    grid->addWidget(m_ProUrlLabel1, 3, 0, 1, 2, Qt::AlignHCenter);
    grid->addWidget(m_ProUrlLabel2, 4, 0, 1, 2, Qt::AlignHCenter);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);

    m_OKButton = new QPushButton(QStringLiteral("OK"), this);
    m_OKButton->setObjectName(QStringLiteral("OKButton"));
    m_OKButton->setDefault(true);
    m_OKButton->setFixedWidth(75);
    connect(m_OKButton, &QPushButton::clicked, this, &AboutWindow::OKButtonClick);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->addWidget(panel, 1);
    outer->addWidget(m_OKButton, 0, Qt::AlignHCenter);
}

void AboutWindow::OKButtonClick() { close(); }

void AboutWindow::showEvent(QShowEvent *event)
{
    tk::Dialog::showEvent(event);
    // Only the first show moves the window, so it stays where the user left it afterwards; with no
    // primary screen it is still marked as centred and does not move.
    if (m_centred)
        return;
    m_centred = true;
    // Moving by the screen centre minus the window's own rect centre puts the two middles
    // together: for a 1920x1040 area the centre is (959,519) and the 379x294 rect's centre is
    // (189,146), so the window goes to (770,373).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
