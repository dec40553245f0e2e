#pragma once
// One employee's approved leave "تفصيل الإجازات", newest first, printed
// from the employee window (PrintEmployee). Follows the options' preview
// switch.

#include "reports/ListBase.h"

class TPrEmpVacForm : public TEmpListForm {
    Q_OBJECT
public:
    explicit TPrEmpVacForm(QObject *parent = nullptr);
};
