#pragma once
#include "records/RefTableForm.h"

// The branches, each under a section.
class TBranchForm : public TRefTableForm {
public:
    explicit TBranchForm(QWidget *parent = nullptr);
};

extern TBranchForm *BranchForm;
