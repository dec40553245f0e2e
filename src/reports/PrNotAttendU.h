#pragma once
// The list of employees not present "غير المتواجدين": the reason and the
// expected return date of each. Always opens the preview.

#include "reports/ListBase.h"
#include "reports/QueryU.h"

class TPrNotAttendForm : public TListForm {
    Q_OBJECT
public:
    explicit TPrNotAttendForm(QObject *parent = nullptr);

    // The away employees of the set (the query window's away list, the
    // presence recomputed first) under `title`.
    void PrintAbsent(const EmpFilter &set, const QString &title);
};

extern TPrNotAttendForm *PrNotAttendForm;

// By FilterCode (see EmpFilter::fromCode), through PrNotAttendForm.
void PrintAbsent(int code, const QString &title);
// The main window's "غير المتواجدين": the away list of everybody.
void PrNotAttendActionExecute();
