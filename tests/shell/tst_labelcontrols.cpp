/*
 * Tests ShadowLabel and DialogButton with Qt Test's data-driven slots: each _data function adds
 * columns and rows, and the slot of the same name fetches one row per run. The label tests set
 * properties and read them back, or grab the widget into an image and count pixels close to chosen
 * colours. The button tests build buttons from a kind and check the caption, modal result and
 * default/cancel flags. They also click buttons inside a dialog or a plain window to see the help
 * callback fire and windows close. Global state a test changes, the help handler and the
 * application layout direction, is put back inside that test.
 */
#include "shell/LabelControls.h"

#include <QApplication>
#include <QDialog>
#include <QSignalSpy>
#include <QtTest>

class tst_LabelControls : public QObject {
    Q_OBJECT
private slots:
    void angle_data();
    void angle();
    void changedValueMakesStyleCustom();
    void painting_data();
    void painting();
    void kinds_data();
    void kinds();
    void kindRevertsToCustom();
    void clicks();
    void labelReadsInItsOwnDirection();
};

// Grabs the same label under each application direction and compares the two images pixel for
// pixel.
void tst_LabelControls::labelReadsInItsOwnDirection()
{
    // A left-to-right label draws the same whatever the program's direction
    // (the colon of "Enter password:" stays at the end).
    ShadowLabel label(QStringLiteral("Enter password:"));
    label.setLayoutDirection(Qt::LeftToRight);
    label.resize(label.sizeHint());
    QApplication::setLayoutDirection(Qt::LeftToRight);
    const QImage leftToRight = label.grab().toImage();
    QApplication::setLayoutDirection(Qt::RightToLeft);
    const QImage inRightToLeft = label.grab().toImage();
    // The direction is restored before QCOMPARE because a failing QCOMPARE returns from the slot
    // and would skip the reset, leaving later tests right-to-left.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(inRightToLeft, leftToRight);
}

void tst_LabelControls::angle_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("read");
    QTest::addColumn<bool>("autoSize");
    // setAngle folds into 0..359: -90 reads back 270 and 720 reads back 0. The label starts with
    // autoSize on, and in these rows only an angle that folds to 0 leaves it on.
    QTest::newRow("-90") << -90 << 270 << false;
    QTest::newRow("720") << 720 << 0 << true;
    QTest::newRow("45") << 45 << 45 << false;
}

void tst_LabelControls::angle()
{
    QFETCH(int, set);
    QFETCH(int, read);
    QFETCH(bool, autoSize);
    ShadowLabel label(QStringLiteral("text"));
    QVERIFY(label.autoSize());
    label.setAngle(set);
    QCOMPARE(label.angle(), read);
    QCOMPARE(label.autoSize(), autoSize);
}

// The raised preset sets highlight up-left, shadow down-right, and size and depths of 1. Writing a
// value equal to the preset keeps the style; a different value turns it into ssCustom and keeps
// the other preset values.
void tst_LabelControls::changedValueMakesStyleCustom()
{
    ShadowLabel label;
    label.setShadowStyle(ShadowLabel::ssRaisedShadow);
    QCOMPARE(label.highlightDirection(), ShadowLabel::drUpLeft);
    QCOMPARE(label.shadowSize(), 1);
    label.setShadowSize(1);   // unchanged: still the preset
    QCOMPARE(label.shadowStyle(), ShadowLabel::ssRaisedShadow);
    label.setShadowSize(3);
    QCOMPARE(label.shadowStyle(), ShadowLabel::ssCustom);
    QCOMPARE(label.shadowSize(), 3);
    QCOMPARE(label.shadowDirection(), ShadowLabel::drDownRight);
    QCOMPARE(label.shadowDepth(), 1);
    QCOMPARE(label.highlightDepth(), 1);
    label.setShadowStyle(ShadowLabel::ssCustom);   // changes nothing
    QCOMPARE(label.shadowSize(), 3);
}

namespace {
// Counts pixels whose red, green and blue each differ from colour by at most 39, so antialiased
// edges still count. Against blue (0,0,255), a pixel (30,20,230) counts but (0,0,210) does not,
// since 255-210 is 45.
int pixelsNear(const QImage &image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40
                && qAbs(c.blue() - colour.blue()) < 40)
                ++count;
        }
    return count;
}
} // namespace

void tst_LabelControls::painting_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("shadowSize");
    QTest::addColumn<int>("angle");
    QTest::addColumn<bool>("shadowSeen");
    QTest::addColumn<bool>("highlightSeen");
    QTest::addColumn<bool>("embossSeen");
    // With shadowSize 0 only the highlight shows. A disabled label draws neither shadow nor
    // highlight; the palette's Dark and Light colours appear instead.
    QTest::newRow("shadow and highlight") << true << 2 << 0 << true << true << false;
    QTest::newRow("no shadow copies") << true << 0 << 0 << false << true << false;
    QTest::newRow("rotated") << true << 2 << 90 << true << true << false;
    QTest::newRow("disabled") << false << 2 << 0 << false << false << true;
}

void tst_LabelControls::painting()
{
    QFETCH(bool, enabled);
    QFETCH(int, shadowSize);
    QFETCH(int, angle);
    QFETCH(bool, shadowSeen);
    QFETCH(bool, highlightSeen);
    QFETCH(bool, embossSeen);

    // The four colours differ from the black text and white window, so each count picks up only
    // one layer.
    const QColor shadow(Qt::blue), highlight(Qt::red), light(Qt::green), dark(Qt::magenta);
    ShadowLabel label(QStringLiteral("WM"));
    QFont font = label.font();
    // Large bold glyphs give each coloured layer enough pixels to clear the threshold of 20 used
    // below.
    font.setPixelSize(40);
    font.setBold(true);
    label.setFont(font);
    QPalette palette = label.palette();
    palette.setColor(QPalette::Light, light);
    palette.setColor(QPalette::Dark, dark);
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    label.setPalette(palette);
    label.setShadowStyle(ShadowLabel::ssRaisedShadow);
    label.setShadowDepth(6);
    label.setShadowSize(shadowSize);
    label.setHighlightDepth(6);
    label.setShadowColor(shadow);
    label.setHighlightColor(highlight);
    label.setAngle(angle);
    label.setGeometry(0, 0, 160, 160);
    label.setOffsetX(20);
    label.setOffsetY(20);
    label.setEnabled(enabled);

    const QImage image = label.grab().toImage();
    QCOMPARE(pixelsNear(image, shadow) > 20, shadowSeen);
    QCOMPARE(pixelsNear(image, highlight) > 20, highlightSeen);
    QCOMPARE(pixelsNear(image, dark) > 20, embossSeen);
    // Light only has to appear at all, but in enabled rows not one pixel near it may show up.
    QCOMPARE(pixelsNear(image, light) > 0, embossSeen);
}

void tst_LabelControls::kinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("modalResult");
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<bool>("isCancel");
    // Modal results are 1 for OK, 2 for Cancel, 0 for Help, 7 for No and 10 for Last. localised
    // merges a kind and a language into one value that the button accepts as a kind.
    QTest::newRow("ok") << int(DialogButton::pbkOk) << "OK" << 1 << true << false;
    QTest::newRow("cancel") << int(DialogButton::pbkCancel) << "Cancel" << 2 << false << true;
    QTest::newRow("help") << int(DialogButton::pbkHelp) << "&Help" << 0 << false << false;
    QTest::newRow("no, german") << int(DialogButton::localised(DialogButton::pbkNo, DialogButton::lnGer))
                                << "&Nein" << 7 << false << true;
    QTest::newRow("back") << int(DialogButton::pbkPrev) << "< &Back" << 0 << false << false;
    QTest::newRow("finish, chinese") << int(DialogButton::pbkLast) << "完成(&F)" << 10 << true << false;
}

void tst_LabelControls::kinds()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(int, modalResult);
    QFETCH(bool, isDefault);
    QFETCH(bool, isCancel);
    DialogButton button{DialogButton::ButtonKind(kind)};
    QCOMPARE(int(button.kind()), kind);
    QCOMPARE(button.text(), caption);
    QCOMPARE(button.modalResult(), modalResult);
    QCOMPARE(button.isDefault(), isDefault);
    QCOMPARE(button.isCancel(), isCancel);
}

// Changing a value the kind presets, the modal result or the cancel flag, turns the kind into
// pbkCustom; the caption stays as it was.
void tst_LabelControls::kindRevertsToCustom()
{
    DialogButton button(DialogButton::pbkOk);
    button.setModalResult(DialogButton::mrCancel);
    QCOMPARE(button.kind(), DialogButton::pbkCustom);
    QCOMPARE(button.text(), QStringLiteral("OK"));

    DialogButton cancel(DialogButton::pbkCancel);
    cancel.setCancel(false);
    QCOMPARE(cancel.kind(), DialogButton::pbkCustom);
}

void tst_LabelControls::clicks()
{
    QDialog dialog;
    auto *help = new DialogButton(DialogButton::pbkHelp, &dialog);
    auto *ok = new DialogButton(DialogButton::pbkOk, &dialog);
    dialog.show();
    QSignalSpy finished(&dialog, &QDialog::finished);

    // A help button without a help context anywhere is an ordinary button of
    // modal result none: the window stays open.
    int topic = -1;
    // The handler records the context it is called with, so -1 afterwards means it was never
    // called.
    DialogButton::setHelpHandler([&](int context) { topic = context; });
    QTest::mouseClick(help, Qt::LeftButton);
    QCOMPARE(topic, -1);
    QVERIFY(dialog.isVisible());
    // Once the dialog has help context 7, the same click passes 7 to the handler and the dialog
    // still stays open.
    setHelpContext(&dialog, 7);
    QTest::mouseClick(help, Qt::LeftButton);
    QCOMPARE(topic, 7);
    QVERIFY(dialog.isVisible());
    // Cleared so no later code calls a lambda that captures this function's local topic.
    DialogButton::setHelpHandler({});

    // OK finishes the dialog exactly once, with result mrOk.
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(dialog.result(), int(DialogButton::mrOk));

    // A Close button also works when its parent is a plain widget rather than a QDialog, hiding
    // that window.
    QWidget window;
    auto *close = new DialogButton(DialogButton::pbkClose, &window);
    window.show();
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

// QTEST_MAIN builds a QApplication, which widget tests need. The moc include is required because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_LabelControls)
#include "tst_labelcontrols.moc"
