/*
 * Prints the return-to-work notice for a leave, an absence or a course from one letter layout.
 * Each Kind bundles what differs between them: the record and approver statements, the body's
 * ending, the number style, the rank prefix, the return-date statement and the gap passed to
 * finish. printBack runs the same sequence of Letter steps with any Kind. It reads the record once
 * and reuses that row for the employee, the body and the signature. m_returnDate, built once in
 * the constructor, is pointed at the printed record's own return date on every print.
 */
#include "reports/ReturnNotice.h"

#include "data/DataModule.h"
#include "toolkit/Dataset.h"

namespace {

// The body ends in two spaces, and the kind's subject is appended directly after them.
const QString kBody = QStringLiteral("باشر المذكور أدناه على رأس عمله لدينا بقسم المرور، وذلك بعد انتهاء  ");

// What differs between the three notices.
struct Kind {
    // The record by its key (one bound value) with its employee, rank and
    // return approver title, each read whatever rows of the others are
    // missing (the title is optional).
    QString recordSql;
    QString approverSql;                         // the return approver (one bound value)
    QString (*subject)(const RecordRow &);       // the end of the body, read from the record
    Letter::NumberStyle number;
    // Leave and course use "/ال" and absence uses "ال".
    QString rankPrefix;                          // before the approver's rank
    QString returnDateSql;                       // the record's return date (one bound value)
    // Passed to finish as given: 20 for leave and course, 2 for absence.
    int subjectGap;
};

QString leaveSubject(const RecordRow &record)
{
    // A VacName of X gives " /X/ـ"; a missing column gives " //ـ".
    return QStringLiteral(" /") + record.text(QStringLiteral("VacName")) + QStringLiteral("/ـ");
}

QString absenceSubject(const RecordRow &) { return QStringLiteral(" / التغيب /ـ"); }

QString courseSubject(const RecordRow &record)
{
    // When the course row was not found, no course label is added and the subject becomes " //ـ".
    const QString course = record.found() ? QStringLiteral("دورة: ") + record.text(QStringLiteral("DName")) : QString();
    return QStringLiteral(" /") + course + QStringLiteral("/ـ");
}

const Kind &leaveKind()
{
    // The function-local static is built on the first call and shared by every later print.
    static const Kind kind{
        QStringLiteral("select E.*, V.*, R.*, VT.*, MP.* from vacation V left join employee E on E.ID=V.EmployeeID"
                       " left join Range R on R.RangeID=E.RangeID left join vactype VT on VT.VacTID=V.VKindID"
                       " left join MPos MP on MP.MPID=V.MPosIDBack where V.VacID=?"),
        QStringLiteral("select * from employee E,vacation V,Range R where E.ID=? and"
                       " V.BackApprovalEmpID=E.ID and R.RangeID=E.RangeID "),
        leaveSubject, Letter::NumberStyle::Bracketed, QStringLiteral("/ال"),
        QStringLiteral("select BackDate from vacation where VacID=?"), 20};
    return kind;
}

const Kind &absenceKind()
{
    static const Kind kind{
        QStringLiteral("select E.*, NI.*, R.*, MP.* from NotIn NI left join employee E on E.ID=NI.EmpID"
                       " left join Range R on R.RangeID=E.RangeID left join MPos MP on MP.MPID=NI.MPosIDBack"
                       " where NI.NotInID=?"),
        QStringLiteral("select * from employee E,NotIn NI,Range R where E.ID=? and"
                       " NI.BackApprovalEmpID=E.ID and R.RangeID=E.RangeID "),
        absenceSubject, Letter::NumberStyle::Bare, QStringLiteral("ال"),
        QStringLiteral("select BackDate from NotIn where NotInID=?"), 2};
    return kind;
}

const Kind &courseKind()
{
    static const Kind kind{
        QStringLiteral("select E.*, D.*, R.*, MP.* from dora D left join employee E on E.ID=D.EmpID"
                       " left join Range R on R.RangeID=E.RangeID left join MPos MP on MP.MPID=D.MPosIDBack"
                       " where D.DID=?"),
        QStringLiteral("select * from employee E,dora D,Range R where E.ID=? and"
                       " D.BackApprovalEmpID=E.ID and R.RangeID=E.RangeID "),
        courseSubject, Letter::NumberStyle::Bracketed, QStringLiteral("/ال"),
        QStringLiteral("select BackDate from dora where DID=?"), 20};
    return kind;
}

void printBack(ReturnNotice &form, tk::Dataset &returnDate, const Kind &kind, int id)
{
    // RecordRow keeps its own copy, so the approver row read later by fillSignatureFromRecord
    // leaves this record's values intact.
    const RecordRow record = form.readRow(kind.recordSql, {id});
    form.fillSection();
    form.fillEmployee(record, kind.number);
    form.fillHeaderDates();
    form.fillAddressee();
    form.setText(QStringLiteral("WhyLB"), kBody + kind.subject(record));
    // The approver is found from the record's BackApprovalEmpID column through this kind's
    // approverSql.
    form.fillSignatureFromRecord(record, QStringLiteral("BackApprovalEmpID"), kind.approverSql, kind.rankPrefix);
    // The shared dataset gets this kind's statement and key on each print, so it holds the date of
    // the record being printed.
    form.bindRecord(returnDate, kind.returnDateSql, {id});
    // Called last, after every label and the return-date dataset are set.
    form.finish(kind.subjectGap);
}

} // namespace

ReturnNotice::ReturnNotice(DataModule &data, QObject *parent)
    : Letter(data, QStringLiteral("PrBackForm"), QStringLiteral("طباعة مباشرة"), QStringLiteral("مباشرة"), parent)
{
    LetterDesign design;
    design.subjectCaption = QStringLiteral("مباشرة عمل");
    // The return date's dataset is chosen by each print.
    design.table = {LetterColumn::label(QStringLiteral("الرقم"), QStringLiteral("MNoLb"), 100),
                    LetterColumn::label(QStringLiteral("الرتبة"), QStringLiteral("RangeLB"), 130),
                    LetterColumn::label(QStringLiteral("الاسم"), QStringLiteral("NameLB"), 250),
                    LetterColumn::data(QStringLiteral("تاريخ المباشرة"), QStringLiteral("BackDateLB"), 130,
                                       nullptr, QStringLiteral("BackDate"))};
    buildLetter(design);
    // Parented to the notice, so it is deleted with it; it holds no statement until the first
    // print.
    m_returnDate = new tk::Dataset(QStringLiteral("ReturnDate"), this);
}

void ReturnNotice::PrintVacBack(int vacId) { printBack(*this, *m_returnDate, leaveKind(), vacId); }

void ReturnNotice::PrintNotInBack(int notInId) { printBack(*this, *m_returnDate, absenceKind(), notInId); }

void ReturnNotice::PrintDoraBack(int doraId) { printBack(*this, *m_returnDate, courseKind(), doraId); }
