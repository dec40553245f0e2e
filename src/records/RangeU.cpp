/*
 * Describes the ranks and jobs window to TRefTableForm: RangeTB keyed by RangeID, an edited name
 * with three check-box flags, and a five-column grid in which the flags show the data module's
 * display pairs.
 */
#include "records/RangeU.h"

#include "data/DataU.h"

TRangeForm *RangeForm = nullptr;

TRangeForm::TRangeForm(QWidget *parent)
    : TRefTableForm({"الرتب والوظائف", {440, 274}, RefTableDescription::StaysOnTop, &TDataForm::RangeTB,
                     "RangeID",
                     {{"اسم الرتبة أو الوظيفة", "RangeName"},
                      {"ضابط", "IsOfficer", RefTableField::Check},
                      {"محلي", "RKindLocal", RefTableField::Check},
                      {"وظيفة مدنية", "Madany", RefTableField::Check}},
                     // The flags show the data module's display pairs.
                     {{"RangeID", "م", 35}, {"RangeName", "اسم الرتبة", 120}, {"IsOfficer", "ضابط", 50},
                      {"RKindLocal", "نوع الرتبة", 70}, {"Madany", "وظيفة مدنية"}}},
                    parent)
{
}
