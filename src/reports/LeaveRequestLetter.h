#pragma once
// The leave request: "طباعة طلب" (F6) prints one of five forms, as the
// rules choose by the employee's rank (civilian staff first) and the leave
// type's flags; the leave request letter to the addressee of the options is
// the form of an ordinary leave type.

#include "reports/LetterBase.h"

class DataModule;

class LeaveRequestLetter : public Letter {
    Q_OBJECT
public:
    explicit LeaveRequestLetter(DataModule &data, QObject *parent = nullptr);

    // The letter for the leave `vac` is on (the form of an ordinary leave
    // type).
    void PrintVacRequest(tk::Dataset &vac);
};
