#pragma once
#include "records/RefTableForm.h"

// The ranks and jobs.
class TRangeForm : public TRefTableForm {
public:
    explicit TRangeForm(QWidget *parent = nullptr);
};

extern TRangeForm *RangeForm;
