#pragma once
// The absence notice: reports that an employee has been absent since a
// date, with the reason, signed by the absence's approver.

#include "reports/LetterBase.h"

class DataModule;

class AbsenceNotice : public Letter {
    Q_OBJECT
public:
    explicit AbsenceNotice(DataModule &data, QObject *parent = nullptr);

    // Fill and preview or print the notice of one absence.
    void PrintNotIn(int notInId);
};
