#pragma once
// How the datasets compare and read the values of their rows.

#include <QDate>
#include <QVariant>
#include <optional>

namespace tk {

// Orders two values: numbers numerically, dates as dates, else text.
// Empty when they cannot be compared (a null, or a date against text
// that is no date).
std::optional<int> compareValues(const QVariant &a, const QVariant &b);
// A date from a QDate/QDateTime or text "yyyy-MM-dd" / "yyyy/MM/dd"
// (a time part after the date is ignored).
QDate toDate(const QVariant &v);
bool isNumber(const QVariant &v);
bool isIntegerType(int typeId);

} // namespace tk
