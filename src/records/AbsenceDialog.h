#pragma once
// The absence dialog "إضافة تغيب": starts a new absence for a given
// employee or edits a stored one. It edits a row of its own, stores it, and
// when it closes goes back the way its opener said.

#include "records/RecordDialogBase.h"

#include <functional>

class AbsenceFields;
class DataModule;

namespace tk {
class Dataset;
}

class AbsenceDialog : public RecordDialogBase {
    Q_OBJECT
public:
    using Back = std::function<void()>;

    explicit AbsenceDialog(DataModule &data, QWidget *parent = nullptr);
    ~AbsenceDialog() override;

    // What was stored, by absence number: the lists that show it read it again.
    void setStored(std::function<void(int notInId)> stored);
    // The reason a new absence starts with (the options' sentence); none
    // before the program hands it over.
    void setReason(std::function<QString()> reason) { m_reason = std::move(reason); }

    // A new absence of employee `empId`, dated today and still to be stored;
    // closing the dialog runs `back`. An employee who does not exist is
    // refused with a message. False when the dialog did not open on it (an
    // absence already being entered is brought back instead).
    bool newAbsence(int empId, Back back);
    // Stored absence `notInId` for editing; closing the dialog runs `back`.
    // False (and nothing shown) when there is no such absence.
    bool editAbsence(int notInId, Back back);
    // Whether the dialog is open on stored absence `notInId`.
    bool holds(int notInId) const;

    // ---- handlers -----------------------------------------------------
    void FormShow() override;
    // The day count of the first and last day (today for a missing one).
    void showDays();
    void store() override;        // "تخزين"
    void cancel() override;       // "تجاهل"
    // Every way of closing: drops what was not stored and goes back.
    void FormClose() override;
    void clearLastDay();          // "X": still absent
    void chooseOrderDate();
    void chooseFirstDay();
    void chooseLastDay();

private:
    // Reads absence `notInId` (none: an empty list to insert into).
    bool read(const QVariant &notInId);

    DataModule &m_data;
    tk::Dataset *m_absence = nullptr;
    AbsenceFields *m_fields = nullptr;
    Back m_back;
    std::function<void(int)> m_stored;
    std::function<QString()> m_reason;
};
