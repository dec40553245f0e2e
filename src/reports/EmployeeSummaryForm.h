#pragma once
// The employee summary "ملخص بيانات موظف": what the employee window shows
// of the employee, the retirement band for a retired one, and his
// statistics rows from the query window. Follows the options' preview
// switch.

#include "reports/ListBase.h"

namespace rules {
struct EmployeeSummary;
}

class DataModule;

class EmployeeSummaryForm : public PrintedList {
    Q_OBJECT
public:
    explicit EmployeeSummaryForm(DataModule &data, QObject *parent = nullptr);

    // Prints `employee`'s values and the rows of `stats` (the query
    // window's statistics of that employee).
    void PrintSummary(const rules::EmployeeSummary &employee, tk::Dataset *stats);

    // RetireBand's height for a retired employee.
    static constexpr double kRetireBandHeight = 40;
};
