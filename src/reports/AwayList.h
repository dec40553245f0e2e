#pragma once
// The list of employees not present "غير المتواجدين": the reason and the
// expected return date of each. Always opens the preview.

#include "reports/ListBase.h"
#include "rules/EmpFilter.h"

class DataModule;

class AwayList : public PrintedList {
    Q_OBJECT
public:
    explicit AwayList(DataModule &data, QObject *parent = nullptr);

    // The away employees of the set under `title`, the presence recomputed
    // first unless the caller just did.
    void PrintAbsent(const EmpFilter &set, const QString &title, bool recomputePresence = true);

private:
    tk::Dataset *m_away;   // the away employees, read per print
};

