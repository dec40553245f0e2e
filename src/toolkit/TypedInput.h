#pragma once
// What the user types into date and number boxes, read one way everywhere:
// every data-aware edit, grid cell and plain date or number box goes
// through these. The short date format of the user lives here too, since
// typed dates are read in its order.

#include <QChar>
#include <QDate>
#include <QString>
#include <optional>

namespace tk {

// ---- the user's short date format ---------------------------------------
// As a Qt date format with a four-digit year, e.g. "dd/MM/yyyy" or
// "M/d/yyyy"; read once from the system locale.
QString shortDateFormat();
QChar dateSeparator();
// Pins the format (tests; a user setting). An empty text goes back to the
// system locale. Any Qt short date format is accepted and normalised.
void setShortDateFormat(const QString &format);
// The short-date text of a date ("" for an invalid date).
QString dateToShortText(const QDate &date);

// ---- typed dates ----------------------------------------------------------
// The dates a box takes, both included.
QDate earliestTypedDate();               // 1900-01-01
QDate latestTypedDate();                 // 2099-12-31

// A typed date, in any of the forms the program shows or the user knows:
//   - year first, as the program shows dates: 2010/05/01;
//   - the user's short date form, in its order of day, month and year, with
//     a two-digit year (the hundred years around today) or none (this year);
// blanks, hyphens and the format's own separator count as "/", and digits
// of any script (Arabic-Indic too) are read. Invalid for anything else: an
// empty text, a text that begins or ends with a separator ("-1/03/2024"),
// a day that does not exist, a date outside the range above. `refusal`
// (when given) receives the message that says why; empty for an empty text.
QDate parseDate(const QString &text, QString *refusal = nullptr);
// The same forms without the range: dates kept by older catalogs as text.
QDate readDateText(const QString &text, QString *refusal = nullptr);

// ---- typed numbers --------------------------------------------------------
// A whole number: an optional sign and decimal digits of any script. Nothing
// for anything else ("3.5", "1e2", "abc", an empty text); `refusal` then
// says why (empty for an empty text).
std::optional<qint64> parseInteger(const QString &text, QString *refusal = nullptr);
// The same text with digits of any script written as 0-9.
QString latinDigits(const QString &text);
// The military number a search text names: digits only. Any other text,
// and an empty one, gives 0, which matches no employee.
qint64 searchNumber(const QString &text);

// ---- what a refused entry is told -----------------------------------------
QString badDateMessage();
QString dateOutOfRangeMessage();
QString badNumberMessage();
// A number outside [minimum, maximum].
QString numberOutOfRangeMessage(qint64 minimum, qint64 maximum);
// A text longer than its column holds.
QString textTooLongMessage(int maximum);
// A text holding a character that cannot be stored (NUL).
QString badCharacterMessage();
// A file name holding a character no file name may hold (NUL).
QString badFileNameMessage();
// Whether a text holds a character that no column stores (NUL).
bool hasForbiddenCharacter(const QString &text);

} // namespace tk
