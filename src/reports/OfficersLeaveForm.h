#pragma once
// The ministry's leave request form for officers, with two substitutes.

#include "reports/MinistryLeaveForm.h"

class DataModule;

class OfficersLeaveForm : public MinistryLeaveForm {
    Q_OBJECT
public:
    explicit OfficersLeaveForm(DataModule &data, QObject *parent = nullptr);

    // Fills and prints the form of the leave `vac` is on.
    void PrintNamo(tk::Dataset &vac);

private:
    void fillSubstitutes(const QVariant &vacId);
};
