/*
 * Builds the approvers' titles window: a stay-on-top reference table over MPosTB keyed by MPID,
 * editing ManagerPos, and listing the key (width 40) and the title.
 */
#include "records/MPosU.h"

#include "data/DataU.h"

TMPosForm *MPosForm = nullptr;

TMPosForm::TMPosForm(QWidget *parent)
    : TRefTableForm({"مسميات المعتمد", {483, 274}, RefTableDescription::StaysOnTop, &TDataForm::MPosTB,
                     "MPID",
                     {{"المسمى لمعتمد الإجازات...", "ManagerPos"}},
                     {{"MPID", "م", 40}, {"ManagerPos", "المسمى"}}},
                    parent)
{
}
