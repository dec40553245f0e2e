/*
 * Builds and fills the leave request letter. The constructor gives the Letter base a subject
 * caption and a five-column table: number, rank, name and the leave's from and to dates.
 * PrintVacRequest reads the leave with its employee, rank, type and title by vac's VacID. It then
 * fills the section, employee, dates, addressee, type, reason and signature, binds the date
 * columns to vac and finishes the letter.
 */
#include "reports/LeaveRequestLetter.h"

#include "data/DataModule.h"
#include "reports/LeaveVoucher.h"
#include "reports/CivilianLeaveForm.h"
#include "reports/MenLeaveForm.h"
#include "reports/OfficersLeaveForm.h"
#include "rules/PrintRouting.h"
#include "toolkit/Dataset.h"
#include "toolkit/Messages.h"

namespace {

// The leave with its employee, rank, type and approver title, each read
// whatever rows of the others are missing (the title is optional).
const QString kLeave = QStringLiteral(
    "select E.*, V.*, R.*, VT.*, MP.* from vacation V left join employee E on E.ID=V.EmployeeID"
    " left join Range R on R.RangeID=E.RangeID left join vactype VT on VT.VacTID=V.VKindID"
    " left join MPos MP on MP.MPID=V.MPosID where V.VacID=?");
// The approver is found through any leave naming him as approver, joined to his rank. An employee
// who approved no leave, or has no rank row, yields no row.
const QString kApprover = QStringLiteral(
    "select * from employee E,vacation V,Range R where E.ID=? and V.ApprovalEmpID=E.ID and R.RangeID=E.RangeID ");

} // namespace

LeaveRequestLetter::LeaveRequestLetter(DataModule &data, QObject *parent)
    : Letter(data, QStringLiteral("PrVRForm"), QStringLiteral("طباعة طلب إجازة"), QStringLiteral("طلب إجازة"), parent)
{
    LetterDesign design;
    design.subjectCaption = QStringLiteral("إجازة دورية");
    design.table = {LetterColumn::label(QStringLiteral("الرقم"), QStringLiteral("MNoLb"), 100),
                    LetterColumn::label(QStringLiteral("الرتبة"), QStringLiteral("RangeLB"), 120),
                    LetterColumn::label(QStringLiteral("الاسم"), QStringLiteral("NameLB"), 230),
                    LetterColumn::data(QStringLiteral("من"), QStringLiteral("VFromDB"), 95, nullptr,
                                       QStringLiteral("VFrom")),
                    LetterColumn::data(QStringLiteral("إلى"), QStringLiteral("VToDB"), 95, nullptr,
                                       QStringLiteral("VTo"))};
    buildLetter(design);
}

void LeaveRequestLetter::PrintVacRequest(tk::Dataset &vac)
{
    const RecordRow leave = readRow(kLeave, {vac.value(QStringLiteral("VacID"))});
    // The leave's own reason: vacation stands before vactype in the select.
    const QString title = leave.text(QStringLiteral("ManagerPos"));
    // Kept as text and turned into a number for the signature query; toLongLong gives 0 for an
    // empty or non-numeric text.
    const QString approver = leave.number(QStringLiteral("ApprovalEmpID"));
    fillSection(0);
    fillEmployee(leave, NumberStyle::Bracketed);
    fillDates(vac.asDate(QStringLiteral("OrderDate")), leave.date(QStringLiteral("OrderDate")));
    fillAddressee();
    setText(QStringLiteral("VacTypeLB"), leave.text(QStringLiteral("VacName")));
    setText(QStringLiteral("WhyLB"), leave.text(QStringLiteral("Why")));
    fillSignature(kApprover, {approver.toLongLong()}, QStringLiteral("/ال"), title);
    // Binds the table's data columns, VFrom and VTo, to vac's current record.
    bindDataTexts(&vac);
    finish(20);
}
