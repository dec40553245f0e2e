/*
 * Declares the groups window and its single global instance.
 */
#pragma once
#include "records/RefTableForm.h"

// The employee groups.
class TGroupsForm : public TRefTableForm {
public:
    explicit TGroupsForm(QWidget *parent = nullptr);
};

extern TGroupsForm *GroupsForm;
