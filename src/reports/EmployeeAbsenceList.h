#pragma once
// One employee's approved absences "تفصيل التغيب", printed from the
// employee window (PrintEmployee; 0 when the window shows no employee). An
// absence without an approver is not listed; an open one prints an empty
// "إلى". Follows the options' preview switch.

#include "reports/ListBase.h"

class DataModule;

class EmployeeAbsenceList : public EmployeeRecordList {
    Q_OBJECT
public:
    explicit EmployeeAbsenceList(DataModule &data, QObject *parent = nullptr);
};
