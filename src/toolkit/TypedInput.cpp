#include "toolkit/TypedInput.h"

#include "toolkit/Dataset.h"

#include <QHash>
#include <QLocale>
#include <QStringList>

#include <array>
#include <limits>

namespace tk {

namespace {

// The order of day, month and year in the user's short date format.
struct ShortFormat {
    QString qtFormat;          // e.g. "dd/MM/yyyy"
    QChar separator;
    std::array<char, 3> order; // 'd', 'M', 'y'
};

// Direction marks and isolates that a paste may carry around a date.
bool isDirectionMark(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E)
        || (u >= 0x2066 && u <= 0x2069);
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
            && !isDirectionMark(c) && c != u',')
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

// A run of one to four decimal digits in any script, or -1.
int digitsValue(const QString &text)
{
    if (text.isEmpty() || text.size() > 4)
        return -1;
    int value = 0;
    for (QChar c : text) {
        const int digit = c.digitValue();
        if (digit < 0 || !c.isDigit())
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
    const int threshold = today().year() - 50;
    int full = (threshold / 100) * 100 + year;
    if (full < threshold)
        full += 100;
    return full;
}

void say(QString *refusal, const QString &message)
{
    if (refusal)
        *refusal = message;
}

// The date the parts name in the given order of fields; invalid when a part
// is no number or the day does not exist.
QDate readParts(const QStringList &parts, const std::array<char, 3> &order)
{
    int day = -1, month = -1, year = -1;
    int index = 0;
    for (char field : order) {
        if (field == 'y' && parts.size() == 2) {
            year = today().year();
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
    return QDate(year, month, day);
}

} // namespace

// ---- the user's short date format -------------------------------------------

QString shortDateFormat() { return currentFormat().qtFormat; }
QChar dateSeparator() { return currentFormat().separator; }

void setShortDateFormat(const QString &format)
{
    currentFormat() = analyse(format.isEmpty() ? QLocale::system().dateFormat(QLocale::ShortFormat) : format);
}

QString dateToShortText(const QDate &date)
{
    return date.isValid() ? date.toString(currentFormat().qtFormat) : QString();
}

// ---- typed dates ---------------------------------------------------------------

QDate earliestTypedDate() { return QDate(1900, 1, 1); }
QDate latestTypedDate() { return QDate(2099, 12, 31); }

QDate readDateText(const QString &text, QString *refusal)
{
    say(refusal, QString());
    const ShortFormat &format = currentFormat();
    // Blanks around the date are no separators; a separator at either end
    // ("-1/03/2024") is a sign or a slip, not a date.
    QString mended;
    for (QChar c : text) {
        if (!isDirectionMark(c))
            mended += c;
    }
    mended = mended.trimmed();
    if (mended.isEmpty())
        return QDate();
    for (QChar &c : mended)
        if (c.isSpace() || c == u'-' || c == format.separator)
            c = u'/';
    QDate date;
    if (mended.front() != u'/' && mended.back() != u'/') {
        const QStringList parts = mended.split(u'/', Qt::SkipEmptyParts);
        if (parts.size() == 3 && parts.first().size() == 4 && format.order[0] != 'y')
            date = readParts(parts, {'y', 'M', 'd'});      // as the program shows dates
        else if (parts.size() == 2 || parts.size() == 3)
            date = readParts(parts, format.order);
    }
    if (!date.isValid())
        say(refusal, badDateMessage());
    return date;
}

QDate parseDate(const QString &text, QString *refusal)
{
    const QDate date = readDateText(text, refusal);
    if (date.isValid() && (date < earliestTypedDate() || date > latestTypedDate())) {
        say(refusal, dateOutOfRangeMessage());
        return QDate();
    }
    return date;
}

// ---- typed numbers ---------------------------------------------------------------

QString latinDigits(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out += (c.isDigit() && c.digitValue() >= 0) ? QChar(u'0' + c.digitValue()) : c;
    return out;
}

std::optional<qint64> parseInteger(const QString &text, QString *refusal)
{
    say(refusal, QString());
    QString t;
    for (QChar c : text)
        if (!isDirectionMark(c))
            t += c;
    t = t.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (t.at(0) == u'-' || t.at(0) == u'+' || t.at(0) == QChar(0x2212)) {
        negative = t.at(0) != u'+';
        ++i;
    }
    if (i == t.size()) {
        say(refusal, badNumberMessage());
        return std::nullopt;
    }
    qint64 value = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        const int digit = c.isDigit() ? c.digitValue() : -1;
        if (digit < 0 || value > (std::numeric_limits<qint64>::max() - digit) / 10) {
            say(refusal, badNumberMessage());
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

qint64 searchNumber(const QString &text)
{
    // Decimal digits of any script (Arabic-Indic too); numbers beyond the
    // key columns' range name nobody.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    qint64 n = 0;
    for (const QChar c : t) {
        if (!c.isDigit())
            return 0;
        n = n * 10 + c.digitValue();
        if (n > std::numeric_limits<int>::max())
            return 0;
    }
    return n;
}

// ---- messages -----------------------------------------------------------------------

QString badDateMessage() { return QStringLiteral("التاريخ المدخل غير صحيح"); }

QString dateOutOfRangeMessage()
{
    return QStringLiteral("التاريخ يجب أن يكون بين %1 و %2")
        .arg(earliestTypedDate().toString(QStringLiteral("yyyy/MM/dd")),
             latestTypedDate().toString(QStringLiteral("yyyy/MM/dd")));
}

QString badNumberMessage() { return QStringLiteral("القيمة المدخلة يجب أن تكون رقماً صحيحاً"); }

QString numberOutOfRangeMessage(qint64 minimum, qint64 maximum)
{
    return QStringLiteral("القيمة المدخلة يجب أن تكون رقماً صحيحاً من %1 إلى %2").arg(minimum).arg(maximum);
}

QString textTooLongMessage(int maximum)
{
    return QStringLiteral("النص المدخل أطول من المسموح به، الحد الأقصى %1 حرفاً").arg(maximum);
}

QString badCharacterMessage() { return QStringLiteral("النص المدخل يحتوي على حرف غير مسموح به"); }

QString badFileNameMessage() { return QStringLiteral("اسم الملف غير صحيح"); }

bool hasForbiddenCharacter(const QString &text) { return text.contains(QChar(u'\0')); }

} // namespace tk
