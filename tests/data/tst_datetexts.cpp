/*
 * Data-driven tests for the text helpers in DateTexts.h: Gregorian, Hijri, SQL and short-format
 * date texts, parsing typed dates, Arabic day names, the two header lines and the
 * rank-or-profession choice. Today is fixed once at 11 March 2024, which the rows for two-digit
 * years and day-month-only text depend on. Several tests set their own short format, so cleanup
 * restores dd/MM/yyyy after each one. rankOrProfession opens a DataModuleFixture only to get a
 * connection that can run a literal select.
 */
#include "DataModuleFixture.h"
#include "data/DateTexts.h"
#include "toolkit/Dataset.h"

#include <QtTest>

#include <unicode/timezone.h>

class tst_DateTexts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data() { testdb::addEngineRows(); }
    void initTestCase();
    void cleanup();

    void gregorian_data();
    void gregorian();
    void hijri_data();
    void hijri();
    void hijriIgnoresTimeZone();
    void headerLines();
    void dayName_data();
    void dayName();
    void sqlDateIsIsoWhateverTheFormat();
    void shortFormat_data();
    void shortFormat();
    void systemFormatHasFourDigitYear();
    void textToDate_data();
    void textToDate();
    void rankOrProfession();
    void rankOrProfessionWithoutRow();
};

void tst_DateTexts::initTestCase()
{
    // This date is also the first Hijri row, and the header lines use it too.
    tk::setToday(QDate(2024, 3, 11));
}

void tst_DateTexts::cleanup()
{
    setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
}

void tst_DateTexts::gregorian_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("one-digit month and day") << QDate(2009, 3, 5) << "2009/03/05";
    QTest::newRow("new year") << QDate(2010, 1, 1) << "2010/01/01";
    QTest::newRow("two digits") << QDate(2009, 12, 25) << "2009/12/25";
}

void tst_DateTexts::gregorian()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    // The separator is "/" whatever the user's format says.
    setShortDateFormat(QStringLiteral("dd.MM.yyyy"));
    QCOMPARE(GregorianDateText(date), text);
}

void tst_DateTexts::hijri_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    // Checked at a month boundary: 11 March 2024 is day 01 of its month, and 10 March is day 29 of
    // the month before.
    QTest::newRow("first of Ramadan 1445") << QDate(2024, 3, 11) << "01/رمضان/1445";
    QTest::newRow("day before") << QDate(2024, 3, 10) << "29/شعبان/1445";
    QTest::newRow("new year 1445") << QDate(2023, 7, 19) << "01/محرم/1445";
    // An invalid date gives an empty text.
    QTest::newRow("invalid") << QDate() << "";
}

void tst_DateTexts::hijri()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(HijriDateText(date), text);
}

void tst_DateTexts::hijriIgnoresTimeZone()
{
    // The default zone is saved and restored, so the change does not leak into later tests.
    std::unique_ptr<icu::TimeZone> saved(icu::TimeZone::createDefault());
    // These zones lie far ahead of and behind UTC; the same text in both shows that the conversion
    // uses the calendar date alone.
    for (const char *zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago"}) {
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(zone));
        QCOMPARE(HijriDateText(QDate(2024, 3, 11)), QStringLiteral("01/رمضان/1445"));
    }
    icu::TimeZone::adoptDefault(saved.release());
}

void tst_DateTexts::dayName_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("name");
    QTest::newRow("Friday") << QDate(2024, 3, 15) << "الجمعة";
    QTest::newRow("Saturday") << QDate(2024, 3, 16) << "السبت";
    QTest::newRow("Sunday") << QDate(2024, 3, 10) << "الأحد";
    QTest::newRow("Monday") << QDate(2024, 3, 11) << "الإثنين";
    // An invalid date gives a fixed placeholder rather than an empty string.
    QTest::newRow("invalid") << QDate() << "XXXXX";
}

void tst_DateTexts::dayName()
{
    QFETCH(QDate, date);
    QFETCH(QString, name);
    QCOMPARE(ArabicDayName(date), name);
}

void tst_DateTexts::sqlDateIsIsoWhateverTheFormat()
{
    // The formats differ in order, separator and year width, yet the SQL text stays yyyy-MM-dd.
    for (const char *format : {"dd/MM/yyyy", "M-d-yy", "yyyy.MM.dd"}) {
        setShortDateFormat(QString::fromLatin1(format));
        QCOMPARE(SqlDateText(QDate(2010, 2, 7)), QStringLiteral("2010-02-07"));
    }
    // An invalid date gives a null QString.
    QCOMPARE(SqlDateText(QDate()), QString());
}

void tst_DateTexts::shortFormat_data()
{
    QTest::addColumn<QString>("systemFormat");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");   // 5 March 2009
    QTest::newRow("day first") << "dd/MM/yyyy" << "dd/MM/yyyy" << "05/03/2009";
    // Right-to-left marks in the system format are stripped, leaving d/M/yyyy.
    QTest::newRow("Arabic marks") << "d\u200F/M\u200F/yyyy" << "d/M/yyyy" << "5/3/2009";
    // A two-digit year in the system format is widened to yyyy.
    QTest::newRow("two-digit year") << "M/d/yy" << "M/d/yyyy" << "3/5/2009";
    QTest::newRow("dots") << "dd.MM.yy" << "dd.MM.yyyy" << "05.03.2009";
    QTest::newRow("year first") << "yyyy-MM-dd" << "yyyy-MM-dd" << "2009-03-05";
    // Formats with month or weekday names become the numeric d/M/yyyy.
    QTest::newRow("month name") << "d MMM yyyy" << "d/M/yyyy" << "5/3/2009";
    QTest::newRow("weekday name") << "dddd, d MMMM yyyy" << "d/M/yyyy" << "5/3/2009";
}

void tst_DateTexts::shortFormat()
{
    QFETCH(QString, systemFormat);
    QFETCH(QString, format);
    QFETCH(QString, text);
    setShortDateFormat(systemFormat);
    QCOMPARE(shortDateFormat(), format);
    QCOMPARE(DateToShortText(QDate(2009, 3, 5)), text);
    // Each format's own text must parse back, and 31 December 2010 must round-trip as well.
    QCOMPARE(TextToDate(text), QDate(2009, 3, 5));
    QCOMPARE(TextToDate(DateToShortText(QDate(2010, 12, 31))), QDate(2010, 12, 31));
    QCOMPARE(DateToShortText(QDate()), QString());
}

void tst_DateTexts::systemFormatHasFourDigitYear()
{
    // An empty string falls back to the system format, which must still end up with a four-digit
    // year and a separator that is not a space.
    setShortDateFormat(QString());
    QVERIFY2(shortDateFormat().contains(QLatin1String("yyyy")), qPrintable(shortDateFormat()));
    QVERIFY(!dateSeparator().isSpace());
    QCOMPARE(TextToDate(DateToShortText(QDate(2009, 3, 5))), QDate(2009, 3, 5));
}

void tst_DateTexts::textToDate_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    const QDate d(2009, 3, 5);
    QTest::newRow("slashes") << "dd/MM/yyyy" << "05/03/2009" << d;
    QTest::newRow("no leading zeros") << "dd/MM/yyyy" << "5/3/2009" << d;
    QTest::newRow("blanks") << "dd/MM/yyyy" << "5 3 2009" << d;
    QTest::newRow("hyphens") << "dd/MM/yyyy" << "5-3-2009" << d;
    QTest::newRow("mixed, padded") << "dd/MM/yyyy" << " 5 - 3/2009 " << d;
    QTest::newRow("month first") << "M/d/yyyy" << "3-5-2009" << d;
    QTest::newRow("year first") << "yyyy.MM.dd" << "2009 3 5" << d;
    QTest::newRow("own separator") << "dd.MM.yyyy" << "5.3.2009" << d;
    // Year-first text, as dates are displayed, parses whatever order the format uses.
    QTest::newRow("as shown, day first format") << "dd/MM/yyyy" << "2009/03/05" << d;
    QTest::newRow("as shown, month first format") << "M/d/yyyy" << "2009/03/05" << d;
    QTest::newRow("as shown, hyphens") << "dd.MM.yyyy" << "2009-3-5" << d;
    // With today in 2024, "09" is read as 2009 and, in the next row, "99" as 1999.
    QTest::newRow("two-digit year, past") << "dd/MM/yyyy" << "5/3/09" << d;
    QTest::newRow("two-digit year, last century") << "dd/MM/yyyy" << "1/1/99" << QDate(1999, 1, 1);
    // Day and month alone take the year of today, giving 5 March 2024.
    QTest::newRow("day and month: this year") << "dd/MM/yyyy" << "5/3" << QDate(2024, 3, 5);
    QTest::newRow("Arabic-Indic digits") << "dd/MM/yyyy" << "٥/٣/٢٠٠٩" << d;
    QTest::newRow("Arabic-Indic digits, as shown") << "dd/MM/yyyy" << "٢٠٠٩/٠٣/٠٥" << d;
    QTest::newRow("direction marks") << "dd/MM/yyyy" << "\u200F2009/03/05\u200F" << d;
    QTest::newRow("no such day") << "dd/MM/yyyy" << "31/02/2010" << QDate();
    QTest::newRow("no such day, hyphens") << "dd/MM/yyyy" << "31-02-2010" << QDate();
    QTest::newRow("month 13") << "dd/MM/yyyy" << "5/13/2009" << QDate();
    QTest::newRow("letters") << "dd/MM/yyyy" << "abc" << QDate();
    // Text with words is refused rather than partly read.
    QTest::newRow("letters with a blank") << "dd/MM/yyyy" << "5 March 2009" << QDate();
    QTest::newRow("empty") << "dd/MM/yyyy" << "" << QDate();
    QTest::newRow("four parts") << "dd/MM/yyyy" << "1/5/3/2009" << QDate();
    // A year too large to hold is refused, not wrapped.
    QTest::newRow("huge number") << "dd/MM/yyyy" << "5/3/99999999999" << QDate();
    QTest::newRow("minus sign in front") << "dd/MM/yyyy" << "-1/03/2024" << QDate();
    QTest::newRow("separator at the end") << "dd/MM/yyyy" << "1/03/2024-" << QDate();
    // The range is 1900-01-01 to 2099-12-31, both ends inclusive, as the next rows show.
    QTest::newRow("before 1900") << "dd/MM/yyyy" << "1582/10/15" << QDate();
    QTest::newRow("after 2099") << "dd/MM/yyyy" << "9999/12/31" << QDate();
    QTest::newRow("first day taken") << "dd/MM/yyyy" << "01/01/1900" << QDate(1900, 1, 1);
    QTest::newRow("last day taken") << "dd/MM/yyyy" << "2099/12/31" << QDate(2099, 12, 31);
}

void tst_DateTexts::textToDate()
{
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(QDate, date);
    setShortDateFormat(format);
    QCOMPARE(TextToDate(text), date);
}

void tst_DateTexts::rankOrProfession()
{
    DataModuleFixture fixture;
    QVERIFY(fixture.open());
    tk::Dataset rows;
    rows.setConnectionName(fixture.form().connectionName());
    // The four rows cover rank and profession, a null rank, both null, and an empty rank; "order
    // by 1" fixes the order the loop expects.
    rows.setSql(QStringLiteral(
        "select 1 as k, cast('عقيد' as varchar(20)) as RangeName, cast('مهندس' as varchar(20)) as Profession"
        " union all select 2, null, 'مهندس'"
        " union all select 3, null, null"
        " union all select 4, '', 'مهندس'"
        " order by 1"));
    QVERIFY(rows.open());
    const QStringList expected = {
        QStringLiteral("عقيد"),    // the rank
        QStringLiteral("مهندس"),   // no rank: the profession
        QString(),                 // neither
        QString(),                 // an empty rank is still a rank
    };
    QCOMPARE(rows.recordCount(), int(expected.size()));
    // Each pass compares the current row, then next moves on to the following one.
    for (const QString &text : expected) {
        QCOMPARE(RankOrProfession(rows.value(QStringLiteral("RangeName")), rows.value(QStringLiteral("Profession"))),
                 text);
        rows.next();
    }
}

void tst_DateTexts::rankOrProfessionWithoutRow()
{
    // A select without the columns gives the empty text.
    QCOMPARE(RankOrProfession(QVariant(), QVariant()), QString());
}

// The header's two date lines, as the start page, the employee window and
// the letters show them.
void tst_DateTexts::headerLines()
{
    // The Hijri line adds a prefix and an era mark, and the Gregorian line uses the slash form
    // yyyy/MM/dd with its own prefix and mark.
    QCOMPARE(HeaderHijriLine(QDate(2024, 3, 11)), QStringLiteral("التاريخ: 01/رمضان/1445 هـ"));
    QCOMPARE(HeaderGregorianLine(QDate(2024, 3, 11)), QStringLiteral("الموافق: 2024/03/11 م"));
}

QTEST_MAIN(tst_DateTexts)
#include "tst_datetexts.moc"
