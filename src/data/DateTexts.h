#pragma once
// Date texts shown, stored and printed by every window, and the one place
// that knows the user's short date format.

#include <QChar>
#include <QDate>
#include <QString>

// "yyyy/mm/dd" with two-digit month and day, always "/": 2009/03/05.
QString GregorianDateText(const QDate &date);
// Umm al-Qura date as "dd/MMMM/yyyy" with the Arabic month name and Latin
// digits: 01/رمضان/1445. Empty when the date cannot be converted.
QString HijriDateText(const QDate &date);
// "الأحد" … "السبت"; "XXXXX" for an invalid date.
QString ArabicDayName(const QDate &date);
// Sunday 1 … Saturday 7 (Qt numbers Monday 1).
int sundayFirstDayOfWeek(const QDate &date);
// The date literal both engines read: yyyy-mm-dd. Empty for an invalid date.
QString SqlDateText(const QDate &date);
// RangeName of sql1's current row, else its Profession, else "".
QString RankOrProfession();

// A typed date. Blanks and hyphens count as the date separator; the parts
// are read in the order of the user's short date format. Invalid when the
// text is no date (empty text included).
QDate TextToDate(const QString &text);
// Whether the text has a blank or a hyphen that TextToDate reads as the
// separator: such an entry that still does not convert is refused with a
// message; other texts that do not convert are not.
bool dateTextHasBlankOrHyphen(const QString &text);
// The short-date text of a date for plain edits ("" for an invalid date).
QString DateToShortText(const QDate &date);

// The user's short date format as a Qt date format with a four-digit year,
// e.g. "dd/MM/yyyy" or "M/d/yyyy"; read once from the system locale.
QString shortDateFormat();
QChar dateSeparator();
// Pins the format (tests; a user setting). An empty text goes back to the
// system locale. Any Qt short date format is accepted and normalised.
void setShortDateFormat(const QString &format);
