#pragma once
// The leave request: "طباعة طلب" (F6) chooses one of five forms by the
// employee's rank (civilian staff first) and the leave type's flags, and
// the leave request letter to the addressee of the options is the form of
// an ordinary leave type.

#include "reports/LetterBase.h"

class TPrVRForm : public TLetterForm {
    Q_OBJECT
public:
    explicit TPrVRForm(QObject *parent = nullptr);

    // The leave `vac` is on: a ministry form when its type needs a ministry
    // order (`ncoFormShown`: the leave window shows the command of the form
    // for non-commissioned officers and men, so that form, else the
    // officers'), else the voucher when its type needs one, else this
    // letter. A type whose flags cannot be read prints the letter.
    void PrintVacRequest(tk::Dataset &vac, bool ncoFormShown);
};

extern TPrVRForm *PrVRForm;

// "طباعة طلب" for the leave `vac` is on: the civilian form for an employee
// whose rank is a civilian one, whatever the leave type; otherwise
// PrVRForm->PrintVacRequest.
void PrintLeaveRequest(tk::Dataset &vac, bool ncoFormShown);
