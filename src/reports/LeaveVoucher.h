#pragma once
// The leave voucher "قسيمة إجازة": the employee, his pay grade, the days and
// the type of the leave, its first and last day and who granted it.

#include "reports/LetterBase.h"

class DataModule;

class LeaveVoucher : public PrintedForm {
    Q_OBJECT
public:
    explicit LeaveVoucher(DataModule &data, QObject *parent = nullptr);

    // Fills and prints the voucher of the leave `vac` is on.
    void PrintCard(tk::Dataset &vac);

private:
    void build();
    void placeGrant();
};
