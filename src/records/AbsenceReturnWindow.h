#pragma once
// The absence return window "إضافة مباشرة تغيب": the return to work after
// an absence and its approval, on a row of its own: the absence the absence
// window names (its "المباشرة" and the main window's F4), every absence when
// it names none, or those the window's own search finds. Its return delete also empties the return order date, and its
// print is a button only.

#include "records/ReturnWindowBase.h"

#include <QVariant>
#include <functional>

class DataModule;

class AbsenceReturnWindow : public ReturnWindowBase {
    Q_OBJECT
public:
    using NoticeHandler = std::function<void(int notInId)>;

    explicit AbsenceReturnWindow(DataModule &data, QWidget *parent = nullptr);

    // From the absence window: absence `notInId`, editable, its return
    // order dated today when it has none.
    void openAbsence(int notInId);
    // The main window's F4: shows the window maximised on absence
    // `notInId`, the absence window's current one; with none (null), on
    // every absence from the first. A return being typed here stays.
    void showFromMain(const QVariant &notInId);
    // The return-to-work notice, printed for an absence number.
    void setPrintReturnNotice(NoticeHandler print);
    // What was stored here, by absence number (the absence window reads it again).
    void setStored(NoticeHandler stored);
    // "طباعة مباشرة F4": stores a pending edit first.
    void printReturnNotice();

protected:
    tk::Dataset *records() const override;
    void PrintActionExecute() override;
    void beforeOfficersReopen() override;
    void hideEvent(QHideEvent *event) override;

private:
    void read(const QString &condition, const QVariantList &params);

    tk::Dataset *m_absence = nullptr;
    NoticeHandler m_print;
    NoticeHandler m_stored;
};
