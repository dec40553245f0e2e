#pragma once
// The leave request form for civilian staff.

#include "reports/LetterBase.h"

class DataModule;

class CivilianLeaveForm : public PrintedForm {
    Q_OBJECT
public:
    explicit CivilianLeaveForm(DataModule &data, QObject *parent = nullptr);

    // Fills and prints the form of the leave `vac` is on. When the leave's
    // select finds no row (no approver title, no rank or leave type), says
    // so and prints nothing.
    void PrintLocal(tk::Dataset &vac);

private:
    void build();
};

// What a leave form says when it cannot read its leave: nothing is printed.
QString LeaveUnreadableText();
