#pragma once
#include "records/RefTableForm.h"

// The leave types and the flags that steer balances and printed forms.
class TVacTypeForm : public TRefTableForm {
public:
    explicit TVacTypeForm(QWidget *parent = nullptr);
};

extern TVacTypeForm *VacTypeForm;
