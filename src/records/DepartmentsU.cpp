/*
 * Defines the departments reference window. Its constructor passes TRefTableForm a description
 * that names the DepTB table, the DepartmentID key and the DepName column with its heading.
 */
#include "records/DepartmentsU.h"

#include "data/DataU.h"

TDepartmentForm *DepartmentForm = nullptr;

TDepartmentForm::TDepartmentForm(QWidget *parent)
    : TRefTableForm({"الإدارات", {642, 274}, RefTableDescription::StaysOnTop, &TDataForm::DepTB,
                     "DepartmentID",
                     {{"اسم الإدارة", "DepName"}},
                     {{"DepartmentID", "م", 40}, {"DepName", "اسم الإدارة"}}},
                    parent)
{
}
