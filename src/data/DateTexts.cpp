#include "data/DateTexts.h"

#include "data/DataU.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QStringList>
#include <QTimeZone>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <array>
#include <memory>

namespace {

// The order of day, month and year in the user's short date format.
struct ShortFormat {
    QString qtFormat;          // e.g. "dd/MM/yyyy"
    QChar separator;
    std::array<char, 3> order; // 'd', 'M', 'y'
};

bool isBidiMark(QChar c)
{
    return c == QChar(0x200E) || c == QChar(0x200F) || c == QChar(0x061C);
}

// Reads the order of the fields, their padding and the separator from any Qt
// date format ("d\u200F/M\u200F/yyyy", "dd.MM.yy", "d MMM yyyy"). Month
// names become numbers and the year always has four digits. A blank is no
// separator here (typed blanks already count as one), so it falls back to "/".
ShortFormat analyse(const QString &format)
{
    ShortFormat f;
    QString order;
    QHash<QChar, int> widths;
    QChar separator;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == u'd' || c == u'M' || c == u'y') {
            int n = 0;
            while (i < format.size() && format.at(i) == c) {
                ++n;
                ++i;
            }
            // "ddd"/"dddd" are weekday names, not the day of the month.
            if (c == u'd' && n > 2)
                continue;
            if (!order.contains(c)) {
                order += c;
                widths.insert(c, n);
            }
            continue;
        }
        if (c == u'\'') {  // quoted literal text
            const int end = format.indexOf(u'\'', i + 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        if (separator.isNull() && !order.isEmpty() && !c.isLetter() && !c.isSpace()
            && !isBidiMark(c) && c != u',')
            separator = c;
        ++i;
    }
    if (order.size() != 3)
        order = QStringLiteral("dMy");
    if (separator.isNull())
        separator = u'/';

    f.separator = separator;
    QStringList parts;
    for (int i = 0; i < 3; ++i) {
        const QChar c = order.at(i);
        f.order[size_t(i)] = char(c.unicode());
        if (c == u'y')
            parts << QStringLiteral("yyyy");
        else
            parts << QString(widths.value(c, 1) == 2 ? 2 : 1, c);  // "MMM" names: a number
    }
    f.qtFormat = parts.join(separator);
    return f;
}

ShortFormat &currentFormat()
{
    static ShortFormat format = analyse(QLocale::system().dateFormat(QLocale::ShortFormat));
    return format;
}

// A run of decimal digits in any script, or -1.
int digitsValue(const QString &text)
{
    if (text.isEmpty() || text.size() > 4)
        return -1;
    int value = 0;
    for (QChar c : text) {
        const int digit = c.digitValue();
        if (digit < 0)
            return -1;
        value = value * 10 + digit;
    }
    return value;
}

// Two-digit years fall in the hundred years around today, as the regional
// settings of the desktop read them (fifty back, forty-nine ahead).
int expandYear(int year, int digits)
{
    if (digits > 2)
        return year;
    const int current = tk::today().year();
    const int threshold = current - 50;
    int full = (threshold / 100) * 100 + year;
    if (full < threshold)
        full += 100;
    return full;
}

std::unique_ptr<icu::SimpleDateFormat> makeHijriFormat()
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale("ar@calendar=islamic-umalqura;numbers=latn");
    auto format = std::make_unique<icu::SimpleDateFormat>(
        icu::UnicodeString::fromUTF8("dd/MMMM/yyyy"), locale, status);
    if (U_FAILURE(status))
        return nullptr;
    format->adoptTimeZone(icu::TimeZone::getGMT()->clone());
    return format;
}

} // namespace

QString GregorianDateText(const QDate &date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString HijriDateText(const QDate &date)
{
    if (!date.isValid())
        return QString();
    static const std::unique_ptr<icu::SimpleDateFormat> format = makeHijriFormat();
    if (!format)
        return QString();
    // Noon UTC: no time zone offset can move the day.
    const QDateTime noon(date, QTime(12, 0), QTimeZone::utc());
    icu::UnicodeString out;
    format->format(UDate(noon.toMSecsSinceEpoch()), out);
    std::string utf8;
    out.toUTF8String(utf8);
    return QString::fromStdString(utf8);
}

int sundayFirstDayOfWeek(const QDate &date)
{
    return date.isValid() ? date.dayOfWeek() % 7 + 1 : 0;
}

QString ArabicDayName(const QDate &date)
{
    static const char *const names[] = {
        "الأحد", "الإثنين", "الثلاثاء", "الأربعاء", "الخميس", "الجمعة", "السبت",
    };
    const int day = sundayFirstDayOfWeek(date);
    if (day < 1 || day > 7)
        return QStringLiteral("XXXXX");
    return QString::fromUtf8(names[day - 1]);
}

QString SqlDateText(const QDate &date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QString RankOrProfession()
{
    if (!DataForm)
        return QString();
    const tk::Dataset &row = DataForm->sql1();
    if (!row.isOpen() || row.recNo() < 0 || !row.hasField(QStringLiteral("RangeName")))
        return QString();
    if (!row.isNull(QStringLiteral("RangeName")))
        return row.asString(QStringLiteral("RangeName"));
    if (row.hasField(QStringLiteral("Profession")) && !row.isNull(QStringLiteral("Profession")))
        return row.asString(QStringLiteral("Profession"));
    return QString();
}

bool dateTextHasBlankOrHyphen(const QString &text)
{
    const QString trimmed = text.trimmed();
    for (QChar c : trimmed)
        if (c.isSpace() || c == u'-')
            return true;
    return false;
}

QDate TextToDate(const QString &text)
{
    const ShortFormat &format = currentFormat();
    QString mended;
    for (QChar c : text.trimmed()) {
        if (isBidiMark(c))
            continue;
        mended += (c.isSpace() || c == u'-' || c == format.separator) ? QChar(u'/') : c;
    }
    const QStringList parts = mended.split(u'/', Qt::SkipEmptyParts);
    if (parts.size() != 2 && parts.size() != 3)
        return QDate();

    int day = -1, month = -1, year = -1;
    int index = 0;
    for (char field : format.order) {
        if (field == 'y' && parts.size() == 2) {
            year = tk::today().year();
            continue;
        }
        const QString &part = parts.at(index++);
        const int value = digitsValue(part);
        if (value < 0)
            return QDate();
        if (field == 'd')
            day = value;
        else if (field == 'M')
            month = value;
        else
            year = expandYear(value, int(part.size()));
    }
    const QDate date(year, month, day);
    return date.isValid() ? date : QDate();
}

QString DateToShortText(const QDate &date)
{
    return date.isValid() ? date.toString(currentFormat().qtFormat) : QString();
}

QString shortDateFormat()
{
    return currentFormat().qtFormat;
}

QChar dateSeparator()
{
    return currentFormat().separator;
}

void setShortDateFormat(const QString &format)
{
    currentFormat() = analyse(format.isEmpty() ? QLocale::system().dateFormat(QLocale::ShortFormat)
                                               : format);
    // Date edits show a focused date the way it is typed back.
    tk::DbEdit::setDateEditFormat(shortDateFormat());
}
