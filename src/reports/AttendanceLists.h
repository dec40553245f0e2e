#pragma once
// The present and the away lists: the query window counts and shows them,
// the attendance prints print them. Their statements open on the caller's
// own dataset, every outside value bound.

#include "rules/EmpFilter.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>

namespace tk {
class Dataset;
}

// Serving present employees (number, name, rank), right-aligned; the rows'
// count, -1 on failure (the rows are then closed).
int LoadPresentList(tk::Dataset &rows, const EmpFilter &set);
// The employees on leave, absent or not back, and on a course, with the
// reason word BackName and the return date BackDate of the record that keeps
// them away today; the presence recomputed first unless told not to.
int LoadNotPresentList(tk::Dataset &rows, const EmpFilter &set, bool recomputePresence = true);
// What recomputes the presence before the away list is built (the program
// hands its data module's); unset: the recomputation on the rows' connection.
void setPresenceRecomputation(std::function<void()> recompute);
// How many the away list holds now (the presence as it stands); -1 on
// failure.
int CountAway(const QSqlDatabase &db, const EmpFilter &set);

// Opens `rows` on `sql`; a failure leaves them closed.
bool openList(tk::Dataset &rows, const QString &sql, const QVariantList &params = {});
// The same, every column right-aligned (lists of numbers and names).
bool openAlignedList(tk::Dataset &rows, const QString &sql, const QVariantList &params = {});
