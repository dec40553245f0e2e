/*
 * Describes the branches window to TRefTableForm as data: BranchTB keyed by BranchID, the branch
 * name, a section looked up in SecTB by SectionID and shown by SectionName, and three grid
 * columns.
 */
#include "records/BranchU.h"

#include "data/DataU.h"

TBranchForm *BranchForm = nullptr;

TBranchForm::TBranchForm(QWidget *parent)
    : TRefTableForm({"الفروع", {436, 274}, RefTableDescription::ClosesOnEsc, &TDataForm::BranchTB,
                     "BranchID",
                     {{"اسم الفرع", "BranchName"},
                      {"يتبع لقسم", "BSectionID", RefTableField::Lookup, &TDataForm::SecTB,
                       "SectionID", "SectionName"}},
                     {{"BranchID", "م", 40}, {"BSectionID", "م القسم", 60},
                      {"BranchName", "اسم الفرع", 280}}},
                    parent)
{
}
