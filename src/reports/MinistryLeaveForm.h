#pragma once
// What the two ministry leave forms share (officers; non-commissioned
// officers and men): the page from the ministry's letterhead to the stamp
// box, the applicant's block, the recommendation and the approver's line.
// The officers' form adds the position and two substitutes.

#include "reports/LetterBase.h"

class FormSheet;

class MinistryLeaveForm : public PrintedForm {
    Q_OBJECT
protected:
    enum class Kind { Officers, Men };
    MinistryLeaveForm(DataModule &data, Kind kind, const QString &objectName, const QString &caption, const QString &reportTitle,
                   QObject *parent);

    // Reads the form's row for the leave `vac` is on and writes from it the
    // applicant's labels, the days, the recommendation (the leave's reason),
    // the section line and the leave's approver title; returns the row.
    RecordRow fillApplicant(tk::Dataset &vac);
    // The Hijri date line (HDateLB on the officers' form, HLb on the other).
    void fillHijriDate(const QDate &date);
    // The approver select on `approver` (nothing when empty): AppIDLb,
    // AppRangeLb (`rankPrefix` + rank) and AppNameLb; the number prints
    // `unreadId` when it cannot be read.
    void fillApprover(const QString &approver, const QString &rankPrefix, const QString &unreadId);
    // Binds the data texts to `vac` and prints.
    void finish(tk::Dataset &vac);

private:
    QString hijriLabel() const;
    void build();
    double buildHeader(FormSheet &sheet);
    double buildApplicant(FormSheet &sheet, double top);
    double buildSubstitutes(FormSheet &sheet, double top);
    double buildRecommendation(FormSheet &sheet, double top);
    double buildDirector(FormSheet &sheet, double top);
    double buildInternalAffairs(FormSheet &sheet, double top);
    // The double rule under a section whose last row starts at `lastRow`;
    // returns where the next section starts.
    double endSection(FormSheet &sheet, const QString &rule, double lastRow);
    // Three entries in one row: number, rank, name.
    void numberRankName(FormSheet &sheet, const QStringList &names, double top);

    Kind m_kind;
};
