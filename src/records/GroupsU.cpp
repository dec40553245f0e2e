/*
 * Builds the groups window entirely from a description handed to the reference-table base:
 * caption, size, table, key, name field and grid columns.
 */
#include "records/GroupsU.h"

#include "data/DataU.h"

TGroupsForm *GroupsForm = nullptr;

TGroupsForm::TGroupsForm(QWidget *parent)
    : TRefTableForm({"المجموعات", {496, 274}, RefTableDescription::LargeBoldType, &TDataForm::GroupTB,
                     "GID",
                     {{"اسم المجموعة", "GName"}},
                     {{"GID", "م", 50}, {"GName", "اسم المجموعة"}}},
                    parent)
{
}
