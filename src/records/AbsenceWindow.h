#pragma once
// The absence window "استعلام تغيب": the absences the search by military
// number finds, one at a time (the display-only record panel) or all of
// them in a grid, and the commands edit (F7), approve or release (F5),
// print (F6), delete and return to work. Absences are every signed-in
// user's: nothing here asks for administrator rights. Until the search box
// first changes, the window lists every absence; it reads the rows its grid
// shows, a page at a time, and then only what its search asks for.

#include "records/RecordWindowBase.h"

#include <QHash>
#include <functional>

class AbsenceFields;
class QAction;
class QPushButton;
class DataModule;

class AbsenceWindow : public RecordWindowBase {
    Q_OBJECT
public:
    // What the program hands over: the other windows this one leads to.
    struct Links {
        std::function<void(int notInId)> editAbsence;      // F7
        std::function<bool(int notInId)> beingEdited;      // the absence dialog holds it
        std::function<void(int notInId)> openReturn;       // "المباشرة"
        std::function<void(int notInId)> printRequest;     // F6
    };

    explicit AbsenceWindow(DataModule &data, QWidget *parent = nullptr);
    ~AbsenceWindow() override;

    void setLinks(Links links);
    // Absence `notInId` was stored elsewhere: the list reads it again and,
    // when it lists it, shows it.
    void showStored(int notInId);
    // The absence dialog stored absence `notInId`: the search is dropped
    // (the box emptied without searching) and every absence listed, on that
    // one. A window never shown yet lists every absence on its first showing.
    void showEveryAbsenceOn(int notInId);
    // The absence the window stands on; null when it shows none.
    QVariant currentAbsence() const;

    // ---- handlers -----------------------------------------------------
    // Every showing: the lists, the list read again (the first showing with
    // the box unchanged: every absence), and the current absence's day count
    // brought up to date (not stored).
    void FormShow();
    // Every way of closing: drops a pending edit and closes the lists
    // nobody shows.
    void FormClose();
    // "*" every absence, a military number that employee's, anything else
    // none; ignored while the current absence is being edited.
    void search();
    void editAbsence();          // F7: approved or not
    // F5: releases an approved absence, or approves one on the day chosen
    // in the date window.
    void toggleApproval();
    void printRequest();         // F6 and "طباعة طلب F6"
    void deleteAbsence();        // "حذف"
    void openReturn();           // "المباشرة"

protected:
    void shownByProgram() override { FormShow(); }
    void closeEvent(QCloseEvent *event) override;

private:
    void buildCommands();
    void buildGridColumns();
    bool hasAbsence() const;
    int currentId() const;
    // The names the grid shows beside the numbers, read when first asked
    // for after the absences, employees or titles changed: only those the
    // absences read so far name.
    QString employeeName(const QVariant &id);
    QString titleName(const QVariant &id);
    void readNames();

    tk::Dataset *m_list = nullptr;
    Links m_links;
    QAction *m_printAction = nullptr;
    AbsenceFields *m_panel = nullptr;
    QHash<qint64, QString> m_employeeNames;   // of the employees and approvers of absences
    QHash<qint64, QString> m_titleNames;      // approver titles
    bool m_namesRead = false;
};
