/*
 * Describes the offices window to TRefTableForm: its caption and size, kept on top, the data
 * module's OfficeTB keyed by OfficeID, two edited fields and three grid columns.
 */
#include "records/OfficeU.h"

#include "data/DataU.h"

TOfficeForm *OfficeForm = nullptr;

TOfficeForm::TOfficeForm(QWidget *parent)
    : TRefTableForm({"المكاتب", {437, 274}, RefTableDescription::StaysOnTop, &TDataForm::OfficeTB,
                     "OfficeID",
                     {{"اسم المكتب", "OfficeName"}, {"يتبع لـ", "PartOf"}},
                     {{"OfficeID", "م", 40}, {"OfficeName", "اسم المكتب", 200}, {"PartOf", "يتبع لـ"}}},
                    parent)
{
}
