#pragma once
// What the employee summary print says of one employee: the texts the
// employee window shows of him, read from the catalog.

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace rules {

struct EmployeeSummary {
    QString id;
    QString name;
    QString rank;               // rank name, rank kind and civilian mark, as the window shows them
    QString appointed, lastPromotion;
    QString profession, position, salary;
    QString branch, office, group;
    QString phone, mobile;
    QString state;              // "متواجد", "مجاز", "متغيب", "دورة" by his presence state
    bool retired = false;
    QString retireNote, retireDate;
};

// Employee `id`'s summary; nothing when there is no such employee or he
// could not be read.
std::optional<EmployeeSummary> employeeSummary(const QSqlDatabase &db, qint64 id);

} // namespace rules
