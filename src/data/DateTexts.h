#pragma once
// Date texts shown, stored and printed by every window.

#include <QChar>
#include <QDate>
#include <QString>
#include <QVariant>

#include "toolkit/TypedInput.h"

// "yyyy/mm/dd" with two-digit month and day, always "/": 2009/03/05.
QString GregorianDateText(const QDate &date);
// Umm al-Qura date as "dd/MMMM/yyyy" with the Arabic month name and Latin
// digits: 01/رمضان/1445. Empty when the date cannot be converted.
QString HijriDateText(const QDate &date);
// "الأحد" … "السبت"; "XXXXX" for an invalid date.
QString ArabicDayName(const QDate &date);
// The date lines of the start page's header, which the letters and the
// employee window show too: "التاريخ: <hijri> هـ" and "الموافق: <gregorian> م".
QString HeaderHijriLine(const QDate &date);
QString HeaderGregorianLine(const QDate &date);
// Sunday 1 … Saturday 7 (Qt numbers Monday 1).
int sundayFirstDayOfWeek(const QDate &date);
// The date literal both engines read: yyyy-mm-dd. Empty for an invalid date.
QString SqlDateText(const QDate &date);
// The rank a form prints for an employee: his RangeName when it is not null
// (an empty name included), else his Profession when not null, else "".
// A value the select did not have is null.
QString RankOrProfession(const QVariant &rangeName, const QVariant &profession);

// A typed date, read as every date box reads it (tk::parseDate): year first
// as the program shows dates, or the user's short date form. Invalid when
// the text is no date (empty text included) or lies outside 1900 to 2099.
QDate TextToDate(const QString &text);
// The short-date text of a date for plain edits ("" for an invalid date).
QString DateToShortText(const QDate &date);

// The user's short date format (kept by the toolkit, which reads typed
// dates in its order).
using tk::dateSeparator;
using tk::setShortDateFormat;
using tk::shortDateFormat;
