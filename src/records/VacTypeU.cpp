/*
 * Defines the leave-types reference window for TRefTableForm: the VacTypeTB table keyed by VacTID,
 * a name field, a reason field and four check-box flags, and all seven columns in the grid.
 */
#include "records/VacTypeU.h"

#include "data/DataU.h"

// Global window pointer; it stays null until other code assigns it.
TVacTypeForm *VacTypeForm = nullptr;

// The option flags are or-ed together, so this window both closes on Esc and moves focus on Enter.
TVacTypeForm::TVacTypeForm(QWidget *parent)
    : TRefTableForm({"أنواع الإجازات", {401, 295},
                     RefTableDescription::ClosesOnEsc | RefTableDescription::EnterMovesFocus,
                     &TDataForm::VacTypeTB, "VacTID",
                     {{"اسم الإجازة", "VacName"},
                      {"مبرر الإجازة(في الطلب)", "Why"},
                      {"لها رصيد", "HasBalance", RefTableField::Check},
                      {"إضافة يوم كل أحد", "EverySun1", RefTableField::Check},
                      {"نموذج الوزارة", "MinistOrder", RefTableField::Check},
                      {"طباعة قسيمة", "CardOrder", RefTableField::Check}},
                     // Every column, under the data module's own headings.
                     {{"VacTID", "م", 35}, {"VacName", "اسم الإجازة", 90}, {"HasBalance", "لها رصيد", 55},
                      {"Why", "مبرر الإجازة في الطلب", 150}, {"EverySun1", "يوم كل أحد", 70},
                      {"MinistOrder", "نوذج وزارة", 70}, {"CardOrder", "قسيمة", 50}},
                     2},
                    parent)
{
}
