#pragma once
#include "records/RefTableForm.h"

// The sections, each under a department.
class TSecForm : public TRefTableForm {
public:
    explicit TSecForm(QWidget *parent = nullptr);
};

extern TSecForm *SecForm;
