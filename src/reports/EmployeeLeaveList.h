#pragma once
// One employee's approved leave "تفصيل الإجازات", newest first, printed
// from the employee window (PrintEmployee). Follows the options' preview
// switch.

#include "reports/ListBase.h"

class DataModule;

class EmployeeLeaveList : public EmployeeRecordList {
    Q_OBJECT
public:
    explicit EmployeeLeaveList(DataModule &data, QObject *parent = nullptr);
};
