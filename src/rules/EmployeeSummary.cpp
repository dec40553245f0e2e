/*
 * Reads one employee's row, joined to his rank, branch, office and group, through a dataset that
 * formats fields the way the employee window shows them, and copies the texts into a summary. The
 * left joins keep the employee's row even when his rank, branch, office or group is missing.
 */
#include "rules/EmployeeSummary.h"

#include "toolkit/Dataset.h"

#include <QStringList>

namespace rules {

namespace {

const QString kSummarySql = QStringLiteral(
    "select E.ID, E.EName, R.RangeName, R.RKindLocal, R.Madany, E.AppointDate, E.LastPromotionDate,"
    " E.Profession, E.PositionSt, E.Moratab, B.BranchName, O.OfficeName, G.GName, E.Tel, E.Mobile,"
    " E.EmpCase, E.Retire, E.RetireNote, E.RetireDate"
    " from employee E left join range R on R.RangeID=E.RangeID"
    " left join branch B on B.BranchID=E.BranchID left join office O on O.OfficeID=E.OfficeID"
    " left join groups G on G.GID=E.GID where E.ID=?");

} // namespace

std::optional<EmployeeSummary> employeeSummary(const QSqlDatabase &db, qint64 id)
{
    // Read as the employee window's controls show the fields: dates in the
    // program's form, the rank kind and civilian mark by their words.
    tk::Dataset row(QStringLiteral("EmployeeSummary"));
    // The dataset runs on the caller's connection, which it finds by name.
    row.setConnectionName(db.connectionName());
    row.setSql(kSummarySql, QVariantList{id});
    for (const char *date : {"AppointDate", "LastPromotionDate", "RetireDate"})
        row.setDisplayFormat(QString::fromLatin1(date), QStringLiteral("yyyy/mm/dd"));
    row.setDisplayFormat(QStringLiteral("RKindLocal"), QStringLiteral("محلي;عسكري"));
    row.setDisplayFormat(QStringLiteral("Madany"), QStringLiteral("مدني;-"));
    // A failed read and a missing employee both give nothing, so the caller cannot tell them
    // apart.
    if (!row.open() || row.isEmpty())
        return std::nullopt;
    const auto text = [&row](const char *field) { return row.displayText(QString::fromLatin1(field)); };
    EmployeeSummary s;
    s.id = text("ID");
    s.name = text("EName");
    // The three rank texts are joined with single spaces, so an empty one in the middle leaves a
    // doubled space.
    s.rank = QStringList{text("RangeName"), text("RKindLocal"), text("Madany")}.join(QLatin1Char(' '));
    s.appointed = text("AppointDate");
    s.lastPromotion = text("LastPromotionDate");
    s.profession = text("Profession");
    s.position = text("PositionSt");
    s.salary = text("Moratab");
    s.branch = text("BranchName");
    s.office = text("OfficeName");
    s.group = text("GName");
    s.phone = text("Tel");
    s.mobile = text("Mobile");
    static const QStringList words = {QStringLiteral("متواجد"), QStringLiteral("مجاز"), QStringLiteral("متغيب"),
                                      QStringLiteral("دورة")};
    const int empCase = row.asInt(QStringLiteral("EmpCase"));
    // EmpCase 1 to 4 picks its word, so 3 gives words.at(2); any other value, such as 0 or 5,
    // shows the first word.
    s.state = empCase >= 1 && empCase <= int(words.size()) ? words.at(empCase - 1) : words.constFirst();
    s.retired = row.asBool(QStringLiteral("Retire"));
    s.retireNote = text("RetireNote");
    s.retireDate = text("RetireDate");
    return s;
}

} // namespace rules
