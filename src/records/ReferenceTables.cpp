/*
 * Builds each reference table's window description as one brace list in the order caption, window
 * size, options, table, number field, edit-area fields, grid columns, then optionally check boxes
 * per row and display pairs. Members left out take their defaults: a field given only a label and
 * a name is a plain Edit, and a description without checksPerRow puts every check box on one row.
 * A Lookup field also names the listed table, its key and its shown field, from which
 * ReferenceTableWindow fills a list of its own.
 */
#include "records/ReferenceTables.h"

namespace {

using D = ReferenceTableDescription;
using F = ReferenceField;

// Display pair shared by the rank and leave-type flags: the text before ';' shows for true, the
// text after it for false.
const QString kYesNo = QStringLiteral("نعم;لا");

} // namespace

ReferenceTableDescription departmentTable()
{
    // Only the number column gets a width; the name column gives none and takes GridColumn's
    // default.
    return {"الإدارات", {642, 274}, D::StaysOnTop, "departmen", "DepartmentID",
            {{"اسم الإدارة", "DepName"}},
            {{"DepartmentID", "م", 40}, {"DepName", "اسم الإدارة"}}};
}

ReferenceTableDescription sectionTable()
{
    return {"الأقسام", {642, 274}, D::StaysOnTop, "section", "SectionID",
            {{"اسم القسم", "SectionName"},
             {"يتبع لإدارة", "DepartmentID", F::Lookup, "departmen", "DepartmentID", "DepName"}},
            // The department by its number, not its name.
            {{"SectionID", "م", 40}, {"DepartmentID", "م الإدارة", 70}, {"SectionName", "اسم القسم"}}};
}

ReferenceTableDescription branchTable()
{
    // Empty options: the only description here with no option at all, so this window does not stay
    // on top.
    return {"الفروع", {436, 274}, {}, "branch", "BranchID",
            {{"اسم الفرع", "BranchName"},
             {"يتبع لقسم", "BSectionID", F::Lookup, "section", "SectionID", "SectionName"}},
            {{"BranchID", "م", 40}, {"BSectionID", "م القسم", 60}, {"BranchName", "اسم الفرع", 280}}};
}

ReferenceTableDescription officeTable()
{
    // PartOf is a plain edit, not a lookup, so the grid shows whatever text was typed.
    return {"المكاتب", {437, 274}, D::StaysOnTop, "office", "OfficeID",
            {{"اسم المكتب", "OfficeName"}, {"يتبع لـ", "PartOf"}},
            {{"OfficeID", "م", 40}, {"OfficeName", "اسم المكتب", 200}, {"PartOf", "يتبع لـ"}}};
}

ReferenceTableDescription rankTable()
{
    // checksPerRow 0 puts the three check boxes on one row, and each flag's grid column shows its
    // pair's word in place of the stored value.
    return {"الرتب والوظائف", {440, 274}, D::StaysOnTop, "range", "RangeID",
            {{"اسم الرتبة أو الوظيفة", "RangeName"},
             {"ضابط", "IsOfficer", F::Check},
             {"محلي", "RKindLocal", F::Check},
             {"وظيفة مدنية", "Madany", F::Check}},
            // The flags show as words.
            {{"RangeID", "م", 35}, {"RangeName", "اسم الرتبة", 120}, {"IsOfficer", "ضابط", 50},
             {"RKindLocal", "نوع الرتبة", 70}, {"Madany", "وظيفة مدنية"}},
            0,
            {{"IsOfficer", kYesNo},
             {"RKindLocal", QStringLiteral("محلي;عسكري")},
             {"Madany", QStringLiteral("مدني;-")}}};
}

ReferenceTableDescription groupTable()
{
    // Large bold type without StaysOnTop.
    return {"المجموعات", {496, 274}, D::LargeBoldType, "groups", "GID",
            {{"اسم المجموعة", "GName"}},
            {{"GID", "م", 50}, {"GName", "اسم المجموعة"}}};
}

ReferenceTableDescription approverTitleTable()
{
    return {"مسميات المعتمد", {483, 274}, D::StaysOnTop, "mpos", "MPID",
            {{"المسمى لمعتمد الإجازات...", "ManagerPos"}},
            {{"MPID", "م", 40}, {"ManagerPos", "المسمى"}}};
}

ReferenceTableDescription leaveTypeTable()
{
    // Enter moves through the edit area, and checksPerRow 2 lays the four check boxes out as two
    // rows of two.
    return {"أنواع الإجازات", {401, 295}, D::EnterMovesFocus, "vactype", "VacTID",
            {{"اسم الإجازة", "VacName"},
             {"مبرر الإجازة(في الطلب)", "Why"},
             {"لها رصيد", "HasBalance", F::Check},
             {"إضافة يوم كل أحد", "EverySun1", F::Check},
             {"نموذج الوزارة", "MinistOrder", F::Check},
             {"طباعة قسيمة", "CardOrder", F::Check}},
            {{"VacTID", "م", 35}, {"VacName", "اسم الإجازة", 90}, {"HasBalance", "لها رصيد", 55},
             {"Why", "مبرر الإجازة في الطلب", 150}, {"EverySun1", "يوم كل أحد", 70},
             {"MinistOrder", "نوذج وزارة", 70}, {"CardOrder", "قسيمة", 50}},
            2,
            {{"HasBalance", kYesNo}, {"EverySun1", kYesNo}, {"MinistOrder", kYesNo}, {"CardOrder", kYesNo}}};
}
