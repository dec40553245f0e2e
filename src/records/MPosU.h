#pragma once
#include "records/RefTableForm.h"

// The approvers' official titles, printed under signatures.
class TMPosForm : public TRefTableForm {
public:
    explicit TMPosForm(QWidget *parent = nullptr);
};

extern TMPosForm *MPosForm;
