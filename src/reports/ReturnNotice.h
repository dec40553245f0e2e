#pragma once
// The return-to-work notice: one letter layout for a leave, an absence and a
// course. Each print reads its record, rewrites every variable label and
// points the return date at the record's own dataset, so a notice never
// shows what a notice of another kind left behind.

#include "reports/LetterBase.h"

class DataModule;

class ReturnNotice : public Letter {
    Q_OBJECT
public:
    explicit ReturnNotice(DataModule &data, QObject *parent = nullptr);

    // Fill and preview or print the notice of one record, by its key.
    void PrintVacBack(int vacId);
    void PrintNotInBack(int notInId);
    void PrintDoraBack(int doraId);

private:
    tk::Dataset *m_returnDate;   // the printed record's return date, read per print
};
