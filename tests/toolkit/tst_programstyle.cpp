// The program's set-up and style: Qt's own texts in Arabic, password boxes
// showing "*", and right-to-left buttons whose caption keeps to its icon.

#include "toolkit/Application.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

class tst_ProgramStyle : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void qtDialogsSpeakArabic();
    void passwordBoxesShowStars();
    void editBoxesKeepTextAtTheRight_data();
    void editBoxesKeepTextAtTheRight();
    void arabicShortcutLabelsStayWhole();
    void buttonKeepsCaptionBesideIcon_data();
    void buttonKeepsCaptionBesideIcon();
};

void tst_ProgramStyle::initTestCase()
{
    QVERIFY2(tk::setUpApplication(), "Qt's Arabic translations are not installed");
}

void tst_ProgramStyle::qtDialogsSpeakArabic()
{
    QCOMPARE(QApplication::layoutDirection(), Qt::RightToLeft);
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("اعثر في:"));
    QCOMPARE(QCoreApplication::translate("QPrintPreviewDialog", "Print"), QStringLiteral("اطبع"));
}

void tst_ProgramStyle::arabicShortcutLabelsStayWhole()
{
    // "الأ&حمر:" (Qt's own "&Red:") is drawn whole: as wide as without the
    // shortcut mark, not cut at the mark.
    QLineEdit red;
    QLabel marked(QStringLiteral("الأ&حمر:"));
    marked.setBuddy(&red);
    QLabel plain(QStringLiteral("الأحمر:"));
    for (QLabel *label : {&marked, &plain}) {
        label->setLayoutDirection(Qt::RightToLeft);
        label->resize(plain.sizeHint() + QSize(20, 0));
    }
    QCOMPARE(marked.grab().toImage(), plain.grab().toImage());
}

void tst_ProgramStyle::passwordBoxesShowStars()
{
    QLineEdit box;
    box.setEchoMode(QLineEdit::Password);
    box.setText(QStringLiteral("سر12"));
    QCOMPARE(box.displayText(), QStringLiteral("****"));
}

void tst_ProgramStyle::editBoxesKeepTextAtTheRight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("leftToRightBox");
    QTest::addColumn<bool>("atRight");
    QTest::newRow("number") << QStringLiteral("1234") << false << true;
    QTest::newRow("date") << QStringLiteral("2010/05/01") << false << true;
    QTest::newRow("name") << QStringLiteral("محمد") << false << true;
    QTest::newRow("path in a left-to-right box") << QStringLiteral("/home/x") << true << false;
}

// Numbers and dates sit at the right of a right-to-left box, as names do;
// a box made left to right (paths) keeps them at the left.
void tst_ProgramStyle::editBoxesKeepTextAtTheRight()
{
    QFETCH(QString, text);
    QFETCH(bool, leftToRightBox);
    QFETCH(bool, atRight);
    QLineEdit box(text);
    if (leftToRightBox)
        box.setLayoutDirection(Qt::LeftToRight);
    box.resize(300, 30);
    const QImage image = box.grab().toImage();
    int left = image.width(), right = -1;
    for (int y = 8; y < 22; ++y)
        for (int x = 4; x < image.width() - 4; ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    QVERIFY(right > left);
    QCOMPARE(left > image.width() / 2, atRight);
}

void tst_ProgramStyle::buttonKeepsCaptionBesideIcon_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("extraWidth");    // beyond the button's own size hint
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::newRow("sign-in, fitted") << QStringLiteral("دخول") << 0 << Qt::RightToLeft;
    QTest::newRow("close, wide") << QStringLiteral("إغلاق") << 150 << Qt::RightToLeft;
    // The password prompt is laid out left to right inside the program.
    QTest::newRow("left to right") << QStringLiteral("Cancel") << 20 << Qt::LeftToRight;
}

void tst_ProgramStyle::buttonKeepsCaptionBesideIcon()
{
    QFETCH(QString, caption);
    QFETCH(int, extraWidth);
    QFETCH(Qt::LayoutDirection, direction);
    QPushButton button(QApplication::style()->standardIcon(QStyle::SP_DialogCloseButton), caption);
    button.setLayoutDirection(direction);
    button.resize(button.sizeHint() + QSize(extraWidth, 0));
    const QImage image = button.grab().toImage();
    const int iconWidth = button.iconSize().width();

    // Columns holding dark (caption) pixels, away from the frame.
    QList<int> dark;
    for (int x = 2; x < image.width() - 2; ++x)
        for (int y = 4; y < image.height() - 4; ++y)
            if (qGray(image.pixel(x, y)) < 90) {
                dark.append(x);
                break;
            }
    QVERIFY(!dark.isEmpty());
    const int leftGap = dark.first();
    // The caption keeps clear of the left border, and the icon and caption
    // stand together in the middle: about as much room on either side.
    QVERIFY2(leftGap >= 5, qPrintable(QString::number(leftGap)));
    QVERIFY2(image.width() - 1 - dark.last() >= 5, qPrintable(QString::number(dark.last())));
    const int rightGap = image.width() - 1 - dark.last();
    QVERIFY2(qAbs(leftGap - rightGap) <= iconWidth, qPrintable(QStringLiteral("%1 / %2").arg(leftGap).arg(rightGap)));
}

QTEST_MAIN(tst_ProgramStyle)
#include "tst_programstyle.moc"
