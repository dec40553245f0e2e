#pragma once
// The ministry's leave request form for officers, with two substitutes.

#include "reports/PrVacNamoBase.h"

class TPrVacNamoForm : public TPrVacNamoBase {
    Q_OBJECT
public:
    explicit TPrVacNamoForm(QObject *parent = nullptr);

    // Fills and prints the form of the leave `vac` is on.
    void PrintNamo(tk::Dataset &vac);

private:
    void fillSubstitutes(const QVariant &vacId);
};
