/*
 * Prints the return-to-work notice for three kinds of record: a leave, an absence and a course. A
 * Kind holds what differs between them: the record select by key, the approver select, the ending
 * of the body, the number style, the rank prefix and the gap passed to finish. printBack runs the
 * shared sequence for one Kind and id, and the record select runs twice. First it goes through
 * DataForm's DoSql, whose row the subject function reads. Then it goes into a ReturnRecord dataset
 * owned by the form, which is bound to the data texts so the return date comes from the stored
 * record.
 */
#include "reports/PrintBackU.h"

#include "data/DataU.h"
#include "toolkit/Dataset.h"

TPrBackForm *PrBackForm = nullptr;

namespace {

const QString kBody = QStringLiteral("باشر المذكور أدناه على رأس عمله لدينا بقسم المرور، وذلك بعد انتهاء  ");

// What differs between the three notices.
struct Kind {
    // The record by its key (one bound value) with its employee, rank and
    // return approver title, each read whatever rows of the others are
    // missing (the title is optional).
    QString recordSql;
    QString approverSql;                         // the return approver (one bound value)
    QString (*subject)();                        // the end of the body, read from the record select
    // Passed to fillEmployee: Bracketed for leave and courses, Bare for absences.
    TLetterForm::NumberStyle number;
    QString rankPrefix;                          // before the approver's rank
    // Passed to finish: 20 for leave and courses, 2 for absences.
    int subjectGap;
};

// Reads VacName from the current DoSql row, so it only gives the leave type after the leave record
// select has run. printBack calls it only after that select.
QString leaveSubject() { return QStringLiteral(" /") + SqlFieldText(QStringLiteral("VacName")) + QStringLiteral("/ـ"); }

QString absenceSubject() { return QStringLiteral(" / التغيب /ـ"); }

QString courseSubject()
{
    // With no row found the course name is left out, so the ending becomes " //ـ".
    const QString course = SqlRowFound() ? QStringLiteral("دورة: ") + SqlFieldText(QStringLiteral("DName")) : QString();
    return QStringLiteral(" /") + course + QStringLiteral("/ـ");
}

const Kind &leaveKind()
{
    // Built once, on first use. The left joins keep the leave row even when its employee, rank,
    // leave type or return position row is missing, and V.VacID=? takes the id.
    static const Kind kind{
        QStringLiteral("select E.*, V.*, R.*, VT.*, MP.* from vacation V left join employee E on E.ID=V.EmployeeID"
                       " left join Range R on R.RangeID=E.RangeID left join vactype VT on VT.VacTID=V.VKindID"
                       " left join MPos MP on MP.MPID=V.MPosIDBack where V.VacID=?"),
        QStringLiteral("select * from employee E,vacation V,Range R where E.ID=? and"
                       " V.BackApprovalEmpID=E.ID and R.RangeID=E.RangeID "),
        leaveSubject, TLetterForm::NumberStyle::Bracketed, QStringLiteral("/ال"), 20};
    return kind;
}

const Kind &absenceKind()
{
    // The absence's key is NotInID. Its fixed subject reads nothing from the row.
    static const Kind kind{
        QStringLiteral("select E.*, NI.*, R.*, MP.* from NotIn NI left join employee E on E.ID=NI.EmpID"
                       " left join Range R on R.RangeID=E.RangeID left join MPos MP on MP.MPID=NI.MPosIDBack"
                       " where NI.NotInID=?"),
        QStringLiteral("select * from employee E,NotIn NI,Range R where E.ID=? and"
                       " NI.BackApprovalEmpID=E.ID and R.RangeID=E.RangeID "),
        absenceSubject, TLetterForm::NumberStyle::Bare, QStringLiteral("ال"), 2};
    return kind;
}

const Kind &courseKind()
{
    // The course's key is DID. The course name comes from the dora row's DName.
    static const Kind kind{
        QStringLiteral("select E.*, D.*, R.*, MP.* from dora D left join employee E on E.ID=D.EmpID"
                       " left join Range R on R.RangeID=E.RangeID left join MPos MP on MP.MPID=D.MPosIDBack"
                       " where D.DID=?"),
        QStringLiteral("select * from employee E,dora D,Range R where E.ID=? and"
                       " D.BackApprovalEmpID=E.ID and R.RangeID=E.RangeID "),
        courseSubject, TLetterForm::NumberStyle::Bracketed, QStringLiteral("/ال"), 20};
    return kind;
}

void printBack(TPrBackForm &form, const Kind &kind, int id)
{
    // Without DataForm nothing is printed, not even an empty notice.
    if (!DataForm)
        return;
    // kind.subject and the fills below read this select, so it has to run first.
    DataForm->DoSql(kind.recordSql, {id});
    form.fillSection();
    form.fillEmployee(kind.number);
    form.copyMainWindowDates();
    form.fillAddressee();
    // The subject function is called here, after the select above has run.
    form.setText(QStringLiteral("WhyLB"), kBody + kind.subject());
    // The approver's ID is read from the record's BackApprovalEmpID and then looked up with the
    // Kind's approver select.
    form.fillSignatureFromRecord(QStringLiteral("BackApprovalEmpID"), kind.approverSql, kind.rankPrefix);
    // The return date is the stored record's, read by its key: whichever
    // window printed it, no list needs to stand on it.
    auto *record = form.findChild<tk::Dataset *>(QStringLiteral("ReturnRecord"));
    // Found by object name, so the dataset is created on the first print and reused by every later
    // one.
    if (!record)
        record = new tk::Dataset(QStringLiteral("ReturnRecord"), &form);
    // Closed before its connection and statement change, so the reopen reads this print's record.
    record->close();
    record->setConnectionName(DataForm->connectionName());
    record->setSql(kind.recordSql, {id});
    record->open();
    // The data texts, such as BackDateLB's BackDate, now read from this record.
    form.bindDataTexts(record);
    form.finish(kind.subjectGap);
}

} // namespace

TPrBackForm::TPrBackForm(QObject *parent)
    : TLetterForm(QStringLiteral("PrBackForm"), QStringLiteral("طباعة مباشرة"), QStringLiteral("مباشرة"), parent)
{
    LetterDesign design;
    // The same notice layout serves all three kinds; only the filled texts differ.
    design.subjectCaption = QStringLiteral("مباشرة عمل");
    // The return date's dataset is chosen by each print.
    design.table = {LetterColumn::label(QStringLiteral("الرقم"), QStringLiteral("MNoLb"), 100),
                    LetterColumn::label(QStringLiteral("الرتبة"), QStringLiteral("RangeLB"), 130),
                    LetterColumn::label(QStringLiteral("الاسم"), QStringLiteral("NameLB"), 250),
                    LetterColumn::data(QStringLiteral("تاريخ المباشرة"), QStringLiteral("BackDateLB"), 130,
                                       nullptr, QStringLiteral("BackDate"))};
    // The letter is built once, in the constructor. The three prints only fill it.
    buildLetter(design);
}

// The ids are the keys of their records: VacID, NotInID and DID respectively.
void TPrBackForm::PrintVacBack(int vacId) { printBack(*this, leaveKind(), vacId); }

void TPrBackForm::PrintNotInBack(int notInId) { printBack(*this, absenceKind(), notInId); }

void TPrBackForm::PrintDoraBack(int doraId) { printBack(*this, courseKind(), doraId); }

void PrintVacBack(int vacId)
{
    // Nothing is printed while PrBackForm is null.
    if (PrBackForm)
        PrBackForm->PrintVacBack(vacId);
}

void PrintNotInBack(int notInId)
{
    if (PrBackForm)
        PrBackForm->PrintNotInBack(notInId);
}

void PrintDoraBack(int doraId)
{
    if (PrBackForm)
        PrBackForm->PrintDoraBack(doraId);
}
