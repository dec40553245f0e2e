#pragma once
// The ministry's leave request form for non-commissioned officers and men.

#include "reports/PrVacNamoBase.h"

class TPrVacNamoSafForm : public TPrVacNamoBase {
    Q_OBJECT
public:
    explicit TPrVacNamoSafForm(QObject *parent = nullptr);

    // Fills and prints the form of the leave `vac` is on.
    void PrintNamoSaf(tk::Dataset &vac);
};
