#pragma once
// The list of employees not present "غير المتواجدين": the reason and the
// expected return date of each. Always opens the preview.

#include "reports/ListBase.h"
#include "rules/EmpFilter.h"

class AwayList : public PrintedList {
    Q_OBJECT
public:
    explicit AwayList(QObject *parent = nullptr);

    // The away employees of the set (the presence recomputed first) under
    // `title`: read by the form, or the rows a list already holds.
    void PrintAbsent(const EmpFilter &set, const QString &title);
    void PrintAbsentRows(tk::Dataset *rows, const QString &title);

private:
    tk::Dataset *m_away;   // the away list when no query window shows it
};

