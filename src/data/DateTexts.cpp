/*
 * Turns dates into the texts the program shows, stores and prints: Gregorian and Hijri strings,
 * Arabic day names, SQL literals and the header lines. Typed dates are passed through the
 * toolkit's reading and short format. The Hijri text comes from one ICU formatter built on first
 * use.
 */
#include "data/DateTexts.h"

#include <QDateTime>
#include <QTimeZone>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

std::unique_ptr<icu::SimpleDateFormat> makeHijriFormat()
{
    UErrorCode status = U_ZERO_ERROR;
    // Umm al-Qura calendar in an Arabic locale with Latin digits; if the formatter cannot be
    // built, null is returned and every Hijri text is then empty.
    const icu::Locale locale("ar@calendar=islamic-umalqura;numbers=latn");
    auto format = std::make_unique<icu::SimpleDateFormat>(
        icu::UnicodeString::fromUTF8("dd/MMMM/yyyy"), locale, status);
    if (U_FAILURE(status))
        return nullptr;
    // GMT matches the noon-UTC instant that HijriDateText formats, so the printed day is the
    // QDate's own day.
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
    // Built once, on the first call, and kept for the run; a failed build is not tried again.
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
    // Qt gives Monday 1 to Sunday 7; taking mod 7 and adding 1 moves Sunday to the front: Sunday 7
    // gives 1, Monday 1 gives 2, Saturday 6 gives 7. An invalid date gives 0.
    return date.isValid() ? date.dayOfWeek() % 7 + 1 : 0;
}

QString ArabicDayName(const QDate &date)
{
    static const char *const names[] = {
        "الأحد", "الإثنين", "الثلاثاء", "الأربعاء", "الخميس", "الجمعة", "السبت",
    };
    const int day = sundayFirstDayOfWeek(date);
    // Catches the 0 of an invalid date before it can index the names.
    if (day < 1 || day > 7)
        return QStringLiteral("XXXXX");
    return QString::fromUtf8(names[day - 1]);
}

QString SqlDateText(const QDate &date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QString RankOrProfession(const QVariant &rangeName, const QVariant &profession)
{
    if (!rangeName.isNull())
        return rangeName.toString();
    return profession.isNull() ? QString() : profession.toString();
}

QDate TextToDate(const QString &text)
{
    return tk::parseDate(text);
}

QString DateToShortText(const QDate &date)
{
    return tk::dateToShortText(date);
}

QString HeaderHijriLine(const QDate &date)
{
    return QStringLiteral("التاريخ: ") + HijriDateText(date) + QStringLiteral(" هـ");
}

QString HeaderGregorianLine(const QDate &date)
{
    return QStringLiteral("الموافق: ") + GregorianDateText(date) + QStringLiteral(" م");
}
