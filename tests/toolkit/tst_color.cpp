/*
 * Checks tk's conversion between integer colour values and QColor. Plain values keep red in the
 * low byte, green in the next and blue in the third, and each must round-trip through toQColor and
 * fromQColor. Negative values name palette roles and resolve against the palette they are given.
 * The text form accepts decimal in either signed or unsigned spelling, and a "$" hexadecimal form;
 * text that does not parse yields the caller's fallback.
 */
#include "toolkit/Color.h"

#include <QApplication>
#include <QtTest>

namespace clr = tk::clr;

class tst_Color : public QObject {
    Q_OBJECT

private slots:
    void plainColours_data();
    void plainColours();
    void systemColoursFollowPalette_data();
    void systemColoursFollowPalette();
    void textForm();
};

void tst_Color::plainColours_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QColor>("color");
    QTest::newRow("red is the low byte") << int(clr::clRed) << QColor(255, 0, 0);
    QTest::newRow("blue is the high byte") << int(clr::clBlue) << QColor(0, 0, 255);
    QTest::newRow("aqua") << int(clr::clAqua) << QColor(0, 255, 255);
    // 0x00336699 splits into 0x99 red from the low byte, 0x66 green and 0x33 blue.
    QTest::newRow("mixed") << 0x00336699 << QColor(0x99, 0x66, 0x33);
    QTest::newRow("black") << int(clr::clBlack) << QColor(0, 0, 0);
}

void tst_Color::plainColours()
{
    QFETCH(int, value);
    QFETCH(QColor, color);
    QCOMPARE(tk::toQColor(value), color);
    QCOMPARE(tk::fromQColor(color), value);
}

void tst_Color::systemColoursFollowPalette_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("role");
    QTest::newRow("button face") << int(clr::clBtnFace) << int(QPalette::Button);
    QTest::newRow("window") << int(clr::clWindow) << int(QPalette::Base);
    QTest::newRow("window text") << int(clr::clWindowText) << int(QPalette::Text);
    QTest::newRow("hot light") << int(clr::clHotLight) << int(QPalette::Link);
    QTest::newRow("highlight") << int(clr::clHighlight) << int(QPalette::Highlight);
}

void tst_Color::systemColoursFollowPalette()
{
    QFETCH(int, value);
    QFETCH(int, role);
    // Every role colour is negative, while every plain value in the first table has a zero top
    // byte, so the two ranges cannot meet.
    QVERIFY(value < 0);
    QPalette palette;
    palette.setColor(QPalette::ColorRole(role), QColor(1, 2, 3));
    QCOMPARE(tk::toQColor(value, palette), QColor(1, 2, 3));
    // Called without a palette, the role still has to give a valid colour.
    QVERIFY(tk::toQColor(value).isValid());
}

void tst_Color::textForm()
{
    QCOMPARE(tk::colorFromString(tk::colorToString(clr::clBtnFace), 0), clr::clBtnFace);
    QCOMPARE(tk::colorFromString("16777215", 0), clr::clWhite);
    // Both numbers are the same 32 bits: 2147483663 minus 2^32 is -2147483633. A value saved as
    // either signed or unsigned therefore reads back as clBtnFace.
    QCOMPARE(tk::colorFromString("-2147483633", 0), clr::clBtnFace);   // as stored unsigned or signed
    QCOMPARE(tk::colorFromString("2147483663", 0), clr::clBtnFace);
    // "$" marks hexadecimal. With red in the low byte, 0x00FF0000 is blue.
    QCOMPARE(tk::colorFromString("$00FF0000", 0), clr::clBlue);
    QCOMPARE(tk::colorFromString("not a colour", clr::clAqua), clr::clAqua);
    QCOMPARE(tk::colorFromString("", clr::clAqua), clr::clAqua);
    // clNone and an invalid QColor map onto each other in both directions, so "no colour" survives
    // a round trip.
    QVERIFY(!tk::toQColor(clr::clNone).isValid());
    QCOMPARE(tk::fromQColor(QColor()), clr::clNone);
}

QTEST_MAIN(tst_Color)
#include "tst_color.moc"
