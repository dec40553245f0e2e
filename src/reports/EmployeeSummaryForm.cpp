/*
 * Lays out and prints the employee summary: fourteen caption and value pairs in two columns in the
 * page header, a retire band, a two-column table of statistics rows, and a footer with the print
 * dates. The constructor builds every element once with empty values. PrintSummary then sets the
 * labels by name from an EmployeeSummary, shows or collapses the retire band, and binds the
 * table's two columns to the first two fields of the stats dataset before output.
 */
#include "reports/EmployeeSummaryForm.h"

#include "data/DataModule.h"
#include "rules/EmployeeSummary.h"
#include "toolkit/Dataset.h"

#include <iterator>
#include <tuple>
#include <utility>

namespace {

// The summary's captions (written for a left-to-right paragraph, their
// colon first) and the labels beside them.
const struct {
    // The value label's name. Its caption label is named "Cap" plus this name.
    const char *value;
    const char *caption;
} kPairs[] = {
    {"IdLb", ":* الرقم العســـكـري"},
    {"D1", ":* الاســــــــــــــــــــم"},
    {"D2", ":* الرتبة أو الوظيفة"},
    {"D6", ":* تاريخ التعييــــــن"},
    {"D7", ":آخـــــــــر تــرقيــــة"},
    {"D8", ":الـمـهـنــــــــــــــــــة"},
    {"D9", ":المـنـصــــــــــــــــب"},
    {"D10", ":المــرتــــــــــــــــــب"},
    {"D11", ":الفــــــــــــــــــــــرع"},
    {"D12", ":المكتــــــــــــــــــــب"},
    {"D13", ":* المجموعـــــــــــة"},
    {"D14", ":الهاتف الأرضــــــي"},
    {"D15", ":الهاتف المتحـــــرك"},
    {"D16", ":الـــحـــــالــــــــــــــة"},
};

// The pairs in two columns, the first seven down the right one, the rest
// down the left one; in each the caption at the right, its value left of it.
constexpr int kRowsPerColumn = 7;
// A pair's right edge is the band's right edge in the first column and kColumnWidth in the second.
// Example for i = 9: columnRight = 349, the caption starts at 349 - 4 - 145 = 200, the value at 0,
// its width is 200 - 6 - 0 = 194, and top = 60 + 2 * 33 = 126.
constexpr double kColumnWidth = 349;
constexpr double kCaptionWidth = 145;
constexpr double kCaptionInset = 4;
constexpr double kValueGap = 6;
constexpr double kRowStep = 33;
// The retire reason and date, each at most this wide on the retire band.
constexpr double kRetireValueWidth = 230;
constexpr double kPairsTop = 60;

} // namespace

EmployeeSummaryForm::EmployeeSummaryForm(DataModule &data, QObject *parent)
    : PrintedList(data, QStringLiteral("PrEmpSumForm"), QStringLiteral("ملخص بيانات موظف"), QStringLiteral("ملخص بيانات موظف"),
                parent)
{
    const double width = bandWidth();
    const int pairs = int(std::size(kPairs));
    // The header holds all pairs: 60 + 7 * 33 + 14 = 305 units high.
    rep::Band *header = addPageHeader(kPairsTop + kRowsPerColumn * kRowStep + 14);
    rep::TextElement *heading = addCentredTitle(header, QStringLiteral("QRLabel1"), QStringLiteral("ملخص بيانات موظف"), 4, 16);
    QFont underlined = heading->font();
    underlined.setUnderline(true);
    heading->setFont(underlined);
    for (int i = 0; i < pairs; ++i) {
        // i / kRowsPerColumn is 0 for pairs 0–6 and 1 for pairs 7–13. The second column's right
        // edge is therefore width - (width - 349) = 349.
        const double columnRight = width - (i / kRowsPerColumn) * (width - kColumnWidth);
        const double captionLeft = columnRight - kCaptionInset - kCaptionWidth;
        const double valueLeft = columnRight - kColumnWidth;
        const double top = kPairsTop + (i % kRowsPerColumn) * kRowStep;
        rep::TextElement *caption = header->addLabel(QStringLiteral("Cap") + QString::fromLatin1(kPairs[i].value),
                                                     QString::fromUtf8(kPairs[i].caption), captionLeft, top, kCaptionWidth);
        caption->setFont(rep::printFont(11, true));
        caption->setDirection(Qt::LeftToRight);
        rep::TextElement *value = header->addLabel(QString::fromLatin1(kPairs[i].value), QString(), valueLeft, top,
                                                   captionLeft - kValueGap - valueLeft);
        value->setFont(rep::printFont(11));
    }

    rep::Band *retire = addTitleBand(kRetireBandHeight, QStringLiteral("RetireBand"));
    // The retire band's four labels are all put at the same right edge here. PrintSummary spreads
    // them right to left once their texts are known.
    for (const auto &[name, caption, bold] : {std::tuple{"RetireCaption", ":منتهية خدماته         السبب", true},
                                              std::tuple{"D17", "", false},
                                              std::tuple{"RetireDateCaption", ":بتاريخ", true},
                                              std::tuple{"D18", "", false}}) {
        rep::TextElement *e = addRightLabel(retire, QString::fromLatin1(name), QString::fromUtf8(caption), width - 40, 3, bold);
        // The two captions are printed as a left-to-right paragraph, as their leading colon needs.
        // The two values are only capped in width, so a long reason cannot push past the band.
        if (bold)
            e->setDirection(Qt::LeftToRight);
        else
            e->setMaxWidth(kRetireValueWidth);
    }

    addColumns({ListColumn::field(QStringLiteral("البيان"), QStringLiteral("Db1"), 400, QString()),
                ListColumn::field(QStringLiteral("القيمة"), QStringLiteral("DB2"), 150, QString())});
    // Built with no rows; the table gets its dataset only in PrintSummary.
    setRows(nullptr);

    // The footer carries DateLB, filled with both date lines at print time.
    rep::Band *footer = qr1().addBand(rep::BandType::PageFooter, QStringLiteral("PageFooterBand"), 36);
    addCentredTitle(footer, QStringLiteral("DateLB"), QString(), 2, 11)->setFont(rep::printFont(11));
}

void EmployeeSummaryForm::PrintSummary(const rules::EmployeeSummary &employee, tk::Dataset *stats)
{
    const rules::EmployeeSummary &e = employee;
    for (const auto &[label, value] :
         {std::pair{"IdLb", e.id}, {"D1", e.name}, {"D2", e.rank}, {"D6", e.appointed}, {"D7", e.lastPromotion},
          {"D8", e.profession}, {"D9", e.position}, {"D10", e.salary}, {"D11", e.branch}, {"D12", e.office},
          {"D13", e.group}, {"D14", e.phone}, {"D15", e.mobile}, {"D16", e.state}, {"D17", e.retireNote},
          {"D18", e.retireDate}})
        setText(QString::fromLatin1(label), value);
    // The hijri and gregorian lines are joined by four blanks into one centred footer line.
    setText(QStringLiteral("DateLB"), headerDates().hijri + QStringLiteral("    ") + headerDates().gregorian);

    // For a retired employee, the state label D16 is overwritten. For any other employee, a height
    // of 0 collapses the retire band.
    const bool retired = e.retired;
    if (retired)
        setText(QStringLiteral("D16"), QStringLiteral("منتهية خدماته"));
    qr1().band(QStringLiteral("RetireBand"))->setHeight(retired ? kRetireBandHeight : 0);
    // Runs after D17 and D18 are set, so the four labels are spaced by this employee's reason and
    // date, starting 40 units in from the band's right edge.
    placeRightToLeft({label(QStringLiteral("RetireCaption")), label(QStringLiteral("D17")),
                      label(QStringLiteral("RetireDateCaption")), label(QStringLiteral("D18"))},
                     bandWidth() - 40, 8);

    // With no dataset, or a closed one, the list is empty. value(0) and value(1) then give empty
    // names, and neither column is bound to a field.
    const QStringList fields = stats && stats->isOpen() ? stats->fieldNames() : QStringList();
    bindColumn(QStringLiteral("Db1"), fields.value(0));
    bindColumn(QStringLiteral("DB2"), fields.value(1));
    setRows(stats);
    output();
}
