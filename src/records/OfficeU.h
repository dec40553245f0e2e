/*
 * Declares the offices reference window, built entirely from TRefTableForm's description.
 */
#pragma once
#include "records/RefTableForm.h"

// The offices.
class TOfficeForm : public TRefTableForm {
public:
    explicit TOfficeForm(QWidget *parent = nullptr);
};

extern TOfficeForm *OfficeForm;
