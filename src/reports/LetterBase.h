#pragma once
// What the printed forms share. Each form is a window class holding one
// report layout `qr1`, created once and refilled by its filler before every
// print: a variable label keeps the caption of the last print until written
// again. Letters add the conventions they all follow: letterhead and
// section-title line, the Hijri/Gregorian date pair, the addressee line, the
// signature block with its placement, the top and left margins from the
// options and the preview switch.
//
// A filler reads its record into a RecordRow of its own (values bound),
// writes the captions, then calls finish().

#include "report/ReportLayout.h"
#include "reports/RecordRow.h"

#include <QDate>
#include <QImage>
#include <QObject>
#include <QSqlDatabase>
#include <functional>

class DataModule;

namespace tk {
class Dataset;
}

// The section-title line under the letterhead for variant n: 15 is the
// leave voucher's, every other form prints 0. A fixed text of the
// deployment, kept in one place: the settings file letters.ini of the
// program's configuration folder, group [SectionTitle], keys "0" and "15"
// (any other n reads its own key, else the text of 0). The defaults below
// are this department's section.
QString SectionTitle(int n);

// "التاريخ: " + Hijri date + " هـ" and "الموافق: " + Gregorian date + " م";
// a date that cannot be read leaves the date empty between the two.
QString HijriDateLine(const QDate &date);
QString GregorianDateLine(const QDate &date);

// What the forms read of the program's options, at the moment they print,
// handed over by the program. Before it is: no words, no addressee, no
// margins, no logo, and the preview.
struct PrintOptions {
    std::function<QString(const QString &count)> daysWord;   // the word after a number of days
    std::function<QString()> addressee;
    std::function<int()> topMargin;                           // tenths of a millimetre
    std::function<int()> leftMargin;
    std::function<bool()> preview;
    std::function<QImage()> logo;                             // the start page's; null: none
};
void setPrintOptions(PrintOptions options);
const PrintOptions &printOptions();

// The options' word after a number of days (empty before the program hands
// the options over).
QString OptionsDaysWord(const QString &count);

// `title` as wide as `name` and centred under it. A title wider than the
// name (or printed under no name at all) keeps its own width around the same
// centre, as far as the room between `left` and `right` allows: it stays
// within them, shrinking to fit when it is wider.
void CentreUnder(rep::TextElement *title, const rep::TextElement *name, double left, double right);

// The main window's date header as it shows now (the day the program was
// first shown), handed over by the program; empty until it is.
struct HeaderDates {
    QString hijri, gregorian;
};
void setHeaderDates(std::function<HeaderDates()> source);
HeaderDates headerDates();

class PrintedForm : public QObject {
    Q_OBJECT
public:
    // `caption`: the window caption of the layout; `reportTitle`: the name
    // the print job and the preview are listed under.
    // `data`: the data module whose connection the form reads its rows on.
    PrintedForm(DataModule &data, const QString &objectName, const QString &caption, const QString &reportTitle,
                QObject *parent = nullptr);

    QString caption() const { return m_caption; }
    // The connection the form reads its rows on.
    QSqlDatabase database() const;
    // The first row of `sql` (values bound) on that connection.
    RecordRow readRow(const QString &sql, const QVariantList &params = {}) const;
    rep::Report &qr1() { return m_report; }
    const rep::Report &qr1() const { return m_report; }

    // A text element of the layout by name; nullptr when there is none.
    rep::TextElement *label(const QString &name) const;
    // Writes a variable label's caption.
    void setText(const QString &name, const QString &caption);
    QString text(const QString &name) const;
    // Points every data-bound text of the layout at `dataset`: the forms
    // print fields of the record the caller is on (the leave dataset's
    // current row), bound at print time.
    void bindDataTexts(tk::Dataset *dataset);

    // Reads the row of `sql` (values bound) into `record`, its dates shown
    // as every grid shows them, and points the data-bound texts at it.
    void bindRecord(tk::Dataset &record, const QString &sql, const QVariantList &params);

    // Preview when the options' preview switch is on, else print at once.
    void output();
    // The modal preview whatever the switch says (the attendance lists).
    void previewReport();
    bool printReport();

protected:
    // A title band that fills an A4 page between the report's design
    // margins: the whole of a one-page form.
    rep::Band *addPageBand(const QString &name = QStringLiteral("TitleBand"));

private:
    DataModule &m_data;
    QString m_caption;
    rep::Report m_report;
};

// A column of a letter's one-row table: a heading over a cell that is
// either a variable label or a data-bound text.
struct LetterColumn {
    QString heading;
    QString name;                        // the cell's element
    double width = 100;
    tk::Dataset *dataset = nullptr;      // data-bound: the dataset and field
    QString field;

    static LetterColumn label(const QString &heading, const QString &name, double width);
    static LetterColumn data(const QString &heading, const QString &name, double width,
                             tk::Dataset *dataset, const QString &field);
};

// What differs between the letters' layouts.
struct LetterDesign {
    QString subject = QStringLiteral("VacTypeLB");        // the subject text (bold, underlined)
    QString subjectTitle = QStringLiteral("VacTypeLB1");  // "/الموضوع" beside it
    QString subjectCaption;
    QString body = QStringLiteral("WhyLB");               // paragraph 1
    QList<LetterColumn> table;
    double tableTop = 470;                                // lower it to make room under paragraph 1
};

class Letter : public PrintedForm {
    Q_OBJECT
public:
    enum class NumberStyle { Bracketed, Bare };

    // ---- filling ---------------------------------------------------------
    // SectionLB := SectionTitle(n).
    void fillSection(int n = 0);
    // From the employee's row: NameLB := EName, MNoLb := "( " + ID + " )" (bare: the
    // number alone; "0" when it cannot be read), the rank label :=
    // RankOrProfession.
    void fillEmployee(const RecordRow &employee, NumberStyle style,
                      const QString &rankLabel = QStringLiteral("RangeLB"));
    // DateLB and DateLB1 for one date (or a date read from two places).
    void fillDates(const QDate &date);
    void fillDates(const QDate &hijriDate, const QDate &gregorianDate);
    // DateLB and DateLB1 := the main window's date header.
    void fillHeaderDates();
    // ToLB := the options' addressee line, unchanged.
    void fillAddressee();
    // Runs the approver select (values bound) and writes SignLb1 := prefix +
    // the approver's rank, SignLb2 := his name (empty when none), SignLb3 :=
    // `title`, the approver title read before from the record's select.
    void fillSignature(const QString &sql, const QVariantList &params, const QString &rankPrefix,
                       const QString &title);
    // The same from the record's row: the title is its ManagerPos, the
    // approver its `approverColumn` ("0" when unreadable), bound as the
    // approver select's one value.
    void fillSignatureFromRecord(const RecordRow &record, const QString &approverColumn, const QString &sql,
                                 const QString &rankPrefix);

    // ---- after the captions ----------------------------------------------
    // The subject's title stands `gap` units right of the subject text.
    void placeSubject(int gap);
    // The rank line begins where the name ends; the title is as wide as the
    // name (at least as wide as its own text) and centred under it.
    void placeSignature();
    // Top and left margins from the options, every print; they move the
    // letter only as far as keeps it inside the printable area.
    void applyMargins();
    // placeSubject, placeSignature, applyMargins, then preview or print.
    void finish(int subjectGap);

protected:
    Letter(DataModule &data, const QString &objectName, const QString &caption, const QString &reportTitle,
           QObject *parent = nullptr);
    // The letter from the letterhead down to the signature block.
    void buildLetter(const LetterDesign &design);

private:
    LetterDesign m_design;
};
