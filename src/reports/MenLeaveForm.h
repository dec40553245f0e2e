#pragma once
// The ministry's leave request form for non-commissioned officers and men.

#include "reports/MinistryLeaveForm.h"

class DataModule;

class MenLeaveForm : public MinistryLeaveForm {
    Q_OBJECT
public:
    explicit MenLeaveForm(DataModule &data, QObject *parent = nullptr);

    // Fills and prints the form of the leave `vac` is on.
    void PrintNamoSaf(tk::Dataset &vac);
};
