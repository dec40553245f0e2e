/*
 * Tests the link helpers and LinkLabel, then the About and Help windows. init routes every opened
 * URL into m_opened through setLinkOpener, and cleanup clears both the opener and the program
 * starter, so no test launches a browser or a program. OpenLink and isOpenableLink accept only web
 * and mail targets. In the cases shown, RunFile starts the test's own executable, skips other
 * paths and hands web links to the opener. A LinkLabel's colour moves between unvisited, pressed,
 * visited and hover colours, driven by simulated mouse and enter/leave events.
 */
#include "shell/AboutWindow.h"
#include "shell/Administration.h"
#include "shell/HelpWindow.h"
#include "shell/LinkLabel.h"

#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {
// The unvisited colour.
const QColor kBlue(Qt::blue);
// The colour while the left button is held down.
const QColor kRed(Qt::red);
// The colour once the link is visited.
const QColor kNavy(0, 0, 0x80);
// The colour while the pointer is over the label in hover mode.
const QColor kWhite(Qt::white);
} // namespace

class tst_About : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void onlyWebAndMailTargetsOpen_data();
    void onlyWebAndMailTargetsOpen();
    void runFileStartsOnlyTheProgram();
    void clickColoursAndOpens_data();
    void clickColoursAndOpens();
    void hoverMode();
    void colourGivenFromOutside();
    void aboutWindow();
    void helpWindow();

private:
    QList<QUrl> m_opened;
};

void tst_About::init()
{
    m_opened.clear();
    // The lambda captures this. cleanup clears it, so it does not outlive the test object.
    setLinkOpener([this](const QUrl &url) { m_opened << url; });
}

void tst_About::cleanup()
{
    setLinkOpener({});
    // Also clears the starter that runFileStartsOnlyTheProgram sets.
    setProgramStarter({});
}

void tst_About::onlyWebAndMailTargetsOpen_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << "https://www.orvelle.example/" << true;
    QTest::newRow("http") << "http://orvelle.example/a?b=1" << true;
    // The scheme check ignores case.
    QTest::newRow("mail, any case") << "MailTo:dravo@orvelle.example" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("plain path") << "/usr/bin/xterm" << false;
    QTest::newRow("relative name") << "setup.exe" << false;
    QTest::newRow("other scheme") << "javascript:alert(1)" << false;
    // A web scheme with no host is refused.
    QTest::newRow("web without host") << "http:///x" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_About::onlyWebAndMailTargetsOpen()
{
    QFETCH(QString, target);
    QFETCH(bool, opens);
    OpenLink(target);
    QCOMPARE(m_opened.size(), opens ? 1 : 0);
    // OpenLink and isOpenableLink agree on every target.
    QCOMPARE(isOpenableLink(target), opens);
}

void tst_About::runFileStartsOnlyTheProgram()
{
    QStringList started;
    // Captures started by reference. cleanup clears the starter before started goes out of scope.
    setProgramStarter([&](const QString &program, const QStringList &) { started << program; });
    RunFile(QCoreApplication::applicationFilePath(), true);
    QCOMPARE(started, QStringList{QCoreApplication::applicationFilePath()});
    RunFile(QStringLiteral("/bin/sh"), true);
    RunFile(QStringLiteral("file:///bin/sh"), true);
    // A plain path and a file URL to another program both start nothing.
    QCOMPARE(started.size(), 1);
    QVERIFY(m_opened.isEmpty());
    RunFile(QStringLiteral("https://www.orvelle.example/"), true);
    // A web link goes to the link opener, not to the program starter.
    QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://www.orvelle.example/"))});
}

void tst_About::clickColoursAndOpens_data()
{
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("opened");       // empty: nothing
    QTest::addColumn<QColor>("colour");

    const QString page = QStringLiteral("https://www.orvelle.example/");
    // The label is 100 by 20. A release at x = 100 or y = 20 still counts as on the label, while x
    // = 101 or y = -1 does not.
    QTest::newRow("click") << QPoint(5, 5) << Qt::LeftButton << page << page << kNavy;
    QTest::newRow("released on the right edge") << QPoint(100, 5) << Qt::LeftButton << page << page << kNavy;
    QTest::newRow("released on the bottom edge") << QPoint(5, 20) << Qt::LeftButton << page << page << kNavy;
    QTest::newRow("released outside") << QPoint(101, 5) << Qt::LeftButton << page << "" << kBlue;
    QTest::newRow("released above") << QPoint(5, -1) << Qt::LeftButton << page << "" << kBlue;
    // The right button neither turns the label red nor opens anything.
    QTest::newRow("right button") << QPoint(5, 5) << Qt::RightButton << page << "" << kBlue;
    // With no URL set, the caption text is the target.
    QTest::newRow("no URL: the caption") << QPoint(5, 5) << Qt::LeftButton << "" << "https://caption.example"
                                         << kNavy;
    // A refused target still marks the label visited, although nothing is opened.
    QTest::newRow("refused target") << QPoint(5, 5) << Qt::LeftButton << "file:///etc/passwd" << "" << kNavy;
}

void tst_About::clickColoursAndOpens()
{
    QFETCH(QPoint, release);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, url);
    QFETCH(QString, opened);
    QFETCH(QColor, colour);

    LinkLabel label(QStringLiteral("https://caption.example"));
    // With auto-size off, resize fixes the 100 by 20 size that the edge rows rely on.
    label.setAutoSize(false);
    label.resize(100, 20);
    label.setURL(url);
    QCOMPARE(label.textColor(), kBlue);
    QVERIFY(label.font().underline());
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);

    QTest::mousePress(&label, button, {}, QPoint(5, 5));
    // Only the left button turns the label red.
    QCOMPARE(label.textColor(), button == Qt::LeftButton ? kRed : kBlue);
    QTest::mouseRelease(&label, button, {}, release);
    QCOMPARE(label.textColor(), colour);
    QCOMPARE(m_opened, opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)});
    // Pressed is cleared on every release, wherever it lands.
    QVERIFY(!label.pressed());
}

void tst_About::hoverMode()
{
    LinkLabel label(QStringLiteral("link"));
    label.setURL(QStringLiteral("https://www.orvelle.example/"));
    label.setCanHover(true);
    // In hover mode the underline shows only while the pointer is over the label.
    QVERIFY(!label.font().underline());
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&label, &enter);
    QVERIFY(label.font().underline());
    QCOMPARE(label.textColor(), kWhite);

    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(m_opened.size(), 1);
    QVERIFY(label.visited());
    // While the pointer is over the label it stays white, even after the visit.
    QCOMPARE(label.textColor(), kWhite);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&label, &leave);
    QVERIFY(!label.font().underline());
    // After leaving, a visited link shows navy.
    QCOMPARE(label.textColor(), kNavy);
    label.setCanHover(false);
    // Turning hover mode off brings the underline back.
    QVERIFY(label.font().underline());
}

void tst_About::colourGivenFromOutside()
{
    LinkLabel label(QStringLiteral("link"));
    QPalette pal = label.palette();
    pal.setColor(QPalette::WindowText, Qt::darkGreen);
    label.setPalette(pal);
    // The palette's WindowText becomes the unvisited colour.
    QCOMPARE(label.UnvisitedColor(), QColor(Qt::darkGreen));
    // The other state's colour is only kept.
    label.setVisitedColor(Qt::magenta);
    QCOMPARE(label.textColor(), QColor(Qt::darkGreen));
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(1, 1));
    // The click switches the label to the visited colour that was kept.
    QCOMPARE(label.textColor(), QColor(Qt::magenta));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&label, &leave);
    // Outside hover mode, leaving does not change the colour.
    QCOMPARE(label.textColor(), QColor(Qt::magenta));
}

// Set STAFFREC_GRAB_DIR to look at the windows.
void tst_About::aboutWindow()
{
    AboutWindow box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.windowTitle(), QStringLiteral("حول البرنامج"));
    // The window has a fixed size.
    QCOMPARE(box.size(), QSize(379, 294));
    QCOMPARE(box.layoutDirection(), Qt::RightToLeft);
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("ProductName"))->text(), QStringLiteral("برنامج شؤون الموظفين  Dravo"));
    QCOMPARE(box.findChild<QLabel *>(QStringLiteral("Version"))->text(), QStringLiteral("1.5"));
    QVERIFY(box.findChild<QPushButton *>(QStringLiteral("OKButton"))->isDefault());
    // Both links are bold, underlined, 13 pixels high, blue and not in hover mode.
    for (LinkLabel *link : {box.findChild<LinkLabel *>(QStringLiteral("ProUrlLabel1")), box.findChild<LinkLabel *>(QStringLiteral("ProUrlLabel2"))}) {
        QVERIFY(link->font().bold() && link->font().underline());
        QCOMPARE(link->font().pixelSize(), 13);
        QCOMPARE(link->textColor(), kBlue);
        QVERIFY(!link->CanHover());
    }
    QVERIFY(box.findChild<LinkLabel *>(QStringLiteral("ProUrlLabel2"))->URL().startsWith(QStringLiteral("MailTo:")));
    const QString dir = qEnvironmentVariable("STAFFREC_GRAB_DIR");
    if (!dir.isEmpty())
        QVERIFY(box.grab().save(QDir(dir).filePath(QStringLiteral("about.png"))));

    QTest::mouseClick(box.findChild<LinkLabel *>(QStringLiteral("ProUrlLabel1")), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(box.findChild<LinkLabel *>(QStringLiteral("ProUrlLabel2")), Qt::LeftButton, {}, QPoint(2, 2));
    // Both clicks reach the opener: first the web link, then the mail link.
    QCOMPARE(m_opened.size(), 2);
    QCOMPARE(m_opened[0].scheme(), QStringLiteral("https"));
    QCOMPARE(m_opened[1].scheme(), QStringLiteral("mailto"));
    QCOMPARE(box.findChild<LinkLabel *>(QStringLiteral("ProUrlLabel1"))->textColor(), kNavy);

    box.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
    // OK hides the box without destroying it, so it can be shown again.
    QVERIFY(box.isHidden());
    // Shown again, the visited link stays navy.
    box.show();
    QCOMPARE(box.findChild<LinkLabel *>(QStringLiteral("ProUrlLabel1"))->textColor(), kNavy);
}

void tst_About::helpWindow()
{
    HelpWindow help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QCOMPARE(help.windowTitle(), QStringLiteral("مساعدة"));
    QCOMPARE(help.size(), QSize(764, 500));
    QCOMPARE(help.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("تنصيب البرنامج وقاعدة البيانات"));
    QVERIFY(help.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->isReadOnly());
    // The set-up lines tell of this program's own catalog and of the shared
    // server option, not of installing some other database server.
    const QString text = help.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"))->toPlainText();
    // The help text mentions no other database server or its management tools.
    QVERIFY(!text.contains(QStringLiteral("sql server"), Qt::CaseInsensitive));
    QVERIFY(!text.contains(QStringLiteral("Management")));
    for (const QString &mentioned : {QStringLiteral("مدمجة"), QStringLiteral("staffrec.db"), QStringLiteral("PostgreSQL"),
                                     QStringLiteral("Server/Server IP"), QStringLiteral("Save Changes"),
                                     QStringLiteral("صيانة قاعدة البيانات")})
        QVERIFY2(text.contains(mentioned), qPrintable(mentioned));
    QCOMPARE(help.findChild<QToolButton *>(QStringLiteral("BackBtn"))->text(), QStringLiteral("    عودة"));

    const QString dir = qEnvironmentVariable("STAFFREC_GRAB_DIR");
    if (!dir.isEmpty())
        QVERIFY(help.grab().save(QDir(dir).filePath(QStringLiteral("help.png"))));
    help.findChild<QToolButton *>(QStringLiteral("BackBtn"))->click();
    // The back button hides the help window.
    QVERIFY(help.isHidden());
}

QTEST_MAIN(tst_About)
#include "tst_about.moc"
