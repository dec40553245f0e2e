#pragma once
// Which form "طباعة طلب" prints for a leave.

#include <QSqlDatabase>
#include <QVariant>

namespace rules {

enum class LeaveRequestForm {
    Letter,              // the leave request letter to the options' addressee
    Voucher,             // the leave voucher
    OfficersMinistry,    // the ministry form for officers
    MenMinistry,         // the ministry form for non-commissioned officers and men
    Civilian,            // the form for civilian staff
    NoLeave,             // the leave is not stored (any more): nothing to print
};

// For stored leave `vacId`: the civilian form for an employee whose rank is
// a civilian one, whatever the leave type; otherwise a ministry form when
// the type needs a ministry order (`menFormShown`: the leave window shows
// the command of the men's form, so that one, else the officers'), else
// the voucher when the type needs one, else the letter. Flags that cannot
// be read (no such type, a failed statement) give the letter.
LeaveRequestForm leaveRequestForm(const QSqlDatabase &db, const QVariant &vacId, bool menFormShown);

} // namespace rules
