#pragma once
// What the approval toggles of leave and courses share: the period of the
// stored record under test, and the message naming the approved record
// that stops the approval.

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>

namespace tk {
class Dataset;
}

namespace approval {

// One kind of record that can stand in the way: how its conflict is named
// and how its name and period are read by its number.
struct Kind {
    QString what;          // "الإجازة", "الدورة"
    QString detailSql;     // one "?" for the record's number
    QString nameField;
    QString fromField;
    QString toField;
};
const Kind &leave();
const Kind &course();

struct StoredPeriod {
    bool found = false;    // the statement found the record
    QVariant employee;
    QDate from;
    QDate to;
};
// The employee and period of the stored record that `sql` reads with `key`
// bound (unsaved changes in a window are not seen); false when the
// statement failed. Reads through sql1.
bool readStoredPeriod(const QString &sql, const QVariant &key, const QString &employeeField,
                      const QString &fromField, const QString &toField, StoredPeriod *period);

// `sentence` + LF CR + what + " " + number + ": " + name + " من: " + first
// day + " إلى: " + last day (yyyy/mm/dd).
QString conflictText(const QString &sentence, const Kind &kind, int number);

// The approval toggle of the current row of `records`: IsApproval flipped,
// `dateField` stamped with today or emptied, the row stored. Approving holds
// `employee` for one unit of work in which `conflicts` runs first (true
// stops it, having said why); withdrawing is never checked. Failures are
// shown. Whether the row changed.
bool toggleApproval(tk::Dataset &records, const QString &dateField, const QVariant &employee,
                    const std::function<bool()> &conflicts);

} // namespace approval
