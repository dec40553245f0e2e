/*
 * Defines the sections reference window by handing TRefTableForm its whole description: the
 * section table and its key, an editable name, a department lookup field and the grid columns.
 */
#include "records/SecU.h"

#include "data/DataU.h"

// Global window pointer; it stays null until other code assigns it.
TSecForm *SecForm = nullptr;

TSecForm::TSecForm(QWidget *parent)
    : TRefTableForm({"الأقسام", {642, 274}, RefTableDescription::StaysOnTop, &TDataForm::SecTB,
                     "SectionID",
                     {{"اسم القسم", "SectionName"},
                      {"يتبع لإدارة", "DepartmentID", RefTableField::Lookup, &TDataForm::DepTB,
                       "DepartmentID", "DepName"}},
                     // The department by its number, not its name.
                     {{"SectionID", "م", 40}, {"DepartmentID", "م الإدارة", 70},
                      {"SectionName", "اسم القسم"}}},
                    parent)
{
}
