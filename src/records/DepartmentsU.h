/*
 * Declares the departments window class and the global pointer other code uses to reach it.
 */
#pragma once
#include "records/RefTableForm.h"

// The departments (table departmen).
class TDepartmentForm : public TRefTableForm {
public:
    explicit TDepartmentForm(QWidget *parent = nullptr);
};

extern TDepartmentForm *DepartmentForm;
