/*
 * Implements the text helpers the forms share, the program-wide option and header-date sources,
 * the base form around one report layout and its data connection, and the letter layout with its
 * filling and placement steps. A letter is built once: buildLetter adds a page band of named
 * labels. Each print then writes captions through setText, and finish() places the subject and the
 * signature from the widths those captions now have, applies the option margins, and previews or
 * prints. The option and date sources are static function objects installed through
 * setPrintOptions and setHeaderDates; until then every reader falls back to empty text, zero or
 * the preview.
 */
#include "reports/LetterBase.h"

#include "data/DataModule.h"
#include "data/DateTexts.h"
#include "data/Schema.h"
#include "toolkit/Dataset.h"
#include "report/ReportPainter.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>

// ---- texts ---------------------------------------------------------------------

QString SectionTitle(int n)
{
    // Built-in texts, used only when letters.ini has no entry for the key asked.
    static const QString kSection = QStringLiteral("قسم المرور والحوادث");
    static const QString kVoucherSection = QStringLiteral("قسـم المـرور و الحـوادث");
    // The settings file is opened again on every call, so a changed entry is read on the next
    // print.
    QSettings settings(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
                           + QStringLiteral("/letters.ini"),
                       QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("SectionTitle"));
    const QString key = QString::number(n);
    // An explicit key wins for any n, 0 and 15 included.
    if (settings.contains(key))
        return settings.value(key).toString();
    if (n == 15)
        return kVoucherSection;
    // Any other n without a key of its own goes through SectionTitle(0): for n = 3 with only key
    // "0" set, the text of "0" is returned. The recursion stops there because n == 0 never
    // recurses.
    return n == 0 ? kSection : SectionTitle(0);
}

QString HijriDateLine(const QDate &date)
{
    // With an invalid date the prefix and suffix are still printed, with nothing between them.
    const QString text = date.isValid() ? HijriDateText(date) : QString();
    return QStringLiteral("التاريخ: ") + text + QStringLiteral(" هـ");
}

QString GregorianDateLine(const QDate &date)
{
    // Same rule as HijriDateLine: an invalid date leaves only the prefix and suffix.
    const QString text = date.isValid() ? GregorianDateText(date) : QString();
    return QStringLiteral("الموافق: ") + text + QStringLiteral(" م");
}

QString OptionsDaysWord(const QString &count)
{
    // The same function object is both tested and called; when it is not installed, the result is
    // empty.
    return printOptions().daysWord ? printOptions().daysWord(count) : QString();
}

void CentreUnder(rep::TextElement *title, const rep::TextElement *name, double left, double right)
{
    // Example: left 16, right 700, name at 300 and 200 wide, title text 300 wide. The width is
    // min(max(200, 300), 684) = 300 and the left is bound(16, 300 - 50 = 250, 400) = 250, so the
    // title is centred. With the name at 16 instead, the raw left of -34 is clamped to 16.
    const double textWidth = rep::measureText(title->font(), title->caption()).width();
    // Capping at right - left keeps the upper bound of the qBound below at or above `left`, so the
    // bounds stay ordered.
    const double width = qMin(qMax(name->width(), textWidth), right - left);
    title->setWidth(width);
    title->setLeft(qBound(left, name->left() + (name->width() - width) / 2, right - width));
}

namespace {

PrintOptions &printOptionsSource()
{
    // Function-local statics are created on first use. A default PrintOptions holds only empty
    // functions, which gives the fallbacks the readers apply.
    static PrintOptions options;
    return options;
}

std::function<HeaderDates()> &headerDateSource()
{
    static std::function<HeaderDates()> source;
    return source;
}

} // namespace

// Replaces the whole set at once, so any function left empty in `options` falls back to its
// default.
void setPrintOptions(PrintOptions options) { printOptionsSource() = std::move(options); }

const PrintOptions &printOptions() { return printOptionsSource(); }

void setHeaderDates(std::function<HeaderDates()> source) { headerDateSource() = std::move(source); }

// With no source installed, both texts are empty.
HeaderDates headerDates() { return headerDateSource() ? headerDateSource()() : HeaderDates(); }

// ---- a form -----------------------------------------------------------------------

PrintedForm::PrintedForm(DataModule &data, const QString &objectName, const QString &caption,
                         const QString &reportTitle, QObject *parent)
    : QObject(parent), m_data(data), m_caption(caption), m_report(reportTitle)
{
    setObjectName(objectName);
}

QSqlDatabase PrintedForm::database() const { return m_data.database(); }

RecordRow PrintedForm::readRow(const QString &sql, const QVariantList &params) const
{
    return RecordRow::read(database(), sql, params);
}

rep::TextElement *PrintedForm::label(const QString &name) const { return m_report.text(name); }

void PrintedForm::setText(const QString &name, const QString &caption)
{
    rep::TextElement *element = label(name);
    // A missing name stops debug builds. In release builds it is skipped and the caption is not
    // written.
    Q_ASSERT_X(element, "PrintedForm::setText", qPrintable(name));
    if (element)
        element->setCaption(caption);
}

QString PrintedForm::text(const QString &name) const
{
    const rep::TextElement *element = label(name);
    // A missing element reads as empty text.
    return element ? element->caption() : QString();
}

void PrintedForm::bindDataTexts(tk::Dataset *dataset)
{
    for (const auto &band : m_report.bands())
        for (const auto &element : band->elements()) {
            // Only data-field texts are rebound; label texts keep their captions.
            if (element->kind() != rep::Element::Kind::Text)
                continue;
            // The kind check above is what makes this static_cast valid.
            auto *text = static_cast<rep::TextElement *>(element.get());
            if (text->source() == rep::TextElement::Source::DataField)
                text->setDataField(dataset, text->field());
        }
}

void PrintedForm::bindRecord(tk::Dataset &record, const QString &sql, const QVariantList &params)
{
    // The dataset is closed first, so that the new connection, formats and SQL all take effect on
    // the open below.
    record.close();
    record.setConnectionName(database().connectionName());
    // The display formats are set before open, and each date field named by the schema shows as
    // yyyy/mm/dd.
    for (const QString &field : schema::dateFieldNames())
        record.setDisplayFormat(field, QStringLiteral("yyyy/mm/dd"));
    record.setSql(sql, params);
    record.open();
    // Binding comes after open, so the texts point at the freshly read row.
    bindDataTexts(&record);
}

void PrintedForm::output()
{
    // Preview is the default. Only an installed switch that returns false prints directly; with no
    // switch installed, the form previews.
    if (printOptions().preview && !printOptions().preview())
        printReport();
    else
        previewReport();
}

void PrintedForm::previewReport() { rep::preview(m_report, QApplication::activeWindow()); }

bool PrintedForm::printReport() { return rep::print(m_report); }

rep::Band *PrintedForm::addPageBand(const QString &name)
{
    // The band is as tall as the printable height, so this one title band fills the page.
    return m_report.addBand(rep::BandType::Title, name, m_report.printableHeight());
}

LetterColumn LetterColumn::label(const QString &heading, const QString &name, double width)
{
    LetterColumn c;
    c.heading = heading;
    c.name = name;
    c.width = width;
    return c;
}

LetterColumn LetterColumn::data(const QString &heading, const QString &name, double width,
                                tk::Dataset *dataset, const QString &field)
{
    // Built on label(), so a data column has the heading, name and width, plus its dataset and
    // field.
    LetterColumn c = label(heading, name, width);
    c.dataset = dataset;
    c.field = field;
    return c;
}

// ---- a letter ---------------------------------------------------------------------

namespace {

// Letter layout in design units (a band 718 wide between 10 mm margins).
// Right-hand texts keep their right edge, so they stay flush whatever
// their length; every text keeps between the two edges.
constexpr double kRightEdge = 700;
constexpr double kLeftEdge = 16;
// 684 units: the widest a text may be between the two edges.
constexpr double kTextWidth = kRightEdge - kLeftEdge;
// The signature block: the approver's name, and his rank line from where
// the name ends.
constexpr double kSignNameWidth = 440;

// The design margins of every letter: top 0 and left 10 mm, replaced by the
// options on each print.
constexpr int kTopMargin = 0, kLeftMargin = 100, kRightMargin = 100, kBottomMargin = 100;

rep::TextElement *rightLine(rep::Band *band, const QString &name, const QString &caption, double top,
                            const QFont &font, double right = kRightEdge)
{
    // Anchored at its right end, the auto label grows leftward as its caption lengthens. The cap
    // of right - kLeftEdge stops it at the left edge: for right = 675 that is 659.
    rep::TextElement *e = band->addAutoLabel(name, caption, rep::Anchor::Right, right, top);
    e->setFont(font);
    e->setMaxWidth(right - kLeftEdge);
    return e;
}

rep::TextElement *leftLine(rep::Band *band, const QString &name, const QString &caption, double top,
                           const QFont &font, double maxWidth = kTextWidth)
{
    // Anchored at the left edge and growing rightward, capped at maxWidth. The signature lines
    // pass smaller caps so that the rank and name fit side by side.
    rep::TextElement *e = band->addAutoLabel(name, caption, rep::Anchor::Left, kLeftEdge, top);
    e->setFont(font);
    e->setAlignment(rep::HAlign::Left);
    e->setMaxWidth(maxWidth);
    return e;
}

rep::TextElement *centredLine(rep::Band *band, const QString &name, const QString &caption, double top,
                              const QFont &font)
{
    // A fixed label the full text width, with its caption centred inside.
    rep::TextElement *e = band->addLabel(name, caption, kLeftEdge, top, kTextWidth);
    e->setFont(font);
    e->setAlignment(rep::HAlign::Center);
    return e;
}

} // namespace

Letter::Letter(DataModule &data, const QString &objectName, const QString &caption, const QString &reportTitle,
               QObject *parent)
    : PrintedForm(data, objectName, caption, reportTitle, parent)
{
    // Design margins only; applyMargins sets the top and left margins from the options on each
    // print.
    qr1().setMargins(kTopMargin, kLeftMargin, kRightMargin, kBottomMargin);
}

void Letter::buildLetter(const LetterDesign &design)
{
    // Kept so that placeSubject can find the subject labels under the names this design gave them.
    m_design = design;
    rep::Band *page = addPageBand();
    const QFont body = rep::printFont(13);
    const QFont bold = rep::printFont(13, true);

    // Letterhead, section, date pair.
    rightLine(page, QStringLiteral("QRLabel1"), QStringLiteral("ruzor ovovodudivi r orodoza"), 30,
              rep::printFont(14, true));
    rightLine(page, QStringLiteral("SectionLB"), QStringLiteral("قـســـــــــــم الـــمـــــــــــ"), 62,
              rep::printFont(13, true));
    rightLine(page, QStringLiteral("DateLB"), QStringLiteral("التاريخ:"), 112, rep::printFont(12));
    rightLine(page, QStringLiteral("DateLB1"), QStringLiteral("الموافق:ـ"), 142, rep::printFont(12));

    // Addressee and greeting.
    rightLine(page, QStringLiteral("ToLB"), QStringLiteral("السيد/ مدير إدارة"), 232, rep::printFont(14, true));
    QFont italic = body;
    italic.setItalic(true);
    centredLine(page, QStringLiteral("QRLabel6"), QStringLiteral("...السلام عليكم ورحمة الله وبركاته"), 270,
                italic)
        ->setDirection(Qt::LeftToRight);

    // Subject line at the left: the subject, then "/الموضوع" to its right.
    QFont subject = rep::printFont(14, true);
    subject.setUnderline(true);
    // The subject and its title both start at the left edge; placeSubject later moves the title to
    // the right of the subject.
    leftLine(page, design.subject, design.subjectCaption, 314, subject)
        ->setDirection(rep::designedDirection(design.subjectCaption));
    leftLine(page, design.subjectTitle, QStringLiteral("/الموضوع"), 314, rep::printFont(14, true))
        ->setDirection(Qt::LeftToRight);

    // Paragraph 1.
    rightLine(page, QStringLiteral("QRLabel17"), QStringLiteral("-1"), 380, bold)->setDirection(Qt::LeftToRight);
    // A fixed box 640 wide at x 40, two body lines tall, wrapping its text. Longer text needs a
    // lower tableTop.
    rep::TextElement *why = page->addLabel(design.body, QString(), 40, 380, 640, 2 * rep::lineHeight(body));
    why->setFont(body);
    why->setWordWrap(true);

    // The one-row table, centred, columns from the right.
    double tableWidth = 0;
    QList<QPair<QString, double>> heads, cells;
    for (const LetterColumn &c : design.table) {
        tableWidth += c.width;
        heads.append({c.name + QStringLiteral("Head"), c.width});
        cells.append({c.name, c.width});
    }
    // Centres the table between the edges. For a total width of 400: (16 + 700 + 400) / 2 = 558,
    // so the table spans 158 to 558 around the centre at 358.
    const double tableRight = (kLeftEdge + kRightEdge + tableWidth) / 2;
    const QList<rep::TextElement *> headLabels = page->addCellsRightToLeft(heads, tableRight, design.tableTop, 30);
    // The heading row is 30 high at tableTop; the cell row sits just below it, 34 high.
    const QList<rep::TextElement *> cellLabels =
        page->addCellsRightToLeft(cells, tableRight, design.tableTop + 30, 34);
    // Labels are matched to design.table by index.
    for (int i = 0; i < design.table.size(); ++i) {
        const LetterColumn &c = design.table.at(i);
        headLabels.at(i)->setCaption(c.heading);
        headLabels.at(i)->setFont(rep::printFont(12, true));
        cellLabels.at(i)->setFont(rep::printFont(12));
        // A column with neither a dataset nor a field stays a variable label for setText to fill.
        if (c.dataset || !c.field.isEmpty())
            cellLabels.at(i)->setDataField(c.dataset, c.field);
    }

    // Paragraph 2 and the closing.
    rightLine(page, QStringLiteral("QRLabel18"), QStringLiteral("-2"), 569, bold)->setDirection(Qt::LeftToRight);
    // Its right end stands 25 units in from the edge, clear of the "-2" number at the same height.
    rightLine(page, QStringLiteral("QRLabel14"), QStringLiteral("،،،،يرجى تفضلكم بالإطلاع وإجراءاتكم لطفاً"), 569,
              body, kRightEdge - 25)
        ->setDirection(Qt::LeftToRight);
    centredLine(page, QStringLiteral("QRLabel19"), QStringLiteral("،،،،واقبلوا وافر الاحترام"), 630, body)
        ->setDirection(Qt::LeftToRight);

    // Signature block at the lower left: rank line, name, title.
    leftLine(page, QStringLiteral("SignLb1"), QStringLiteral("الملازم"), 720, bold, kTextWidth - kSignNameWidth)
        ->setDirection(Qt::LeftToRight);
    // The name is capped at 440 and the rank line at 684 - 440 = 244, so the two fit in one row.
    leftLine(page, QStringLiteral("SignLb2"), QString(), 758, bold, kSignNameWidth);
    // 89 is only the design width; placeSignature resizes the title through CentreUnder.
    rep::TextElement *title = page->addLabel(QStringLiteral("SignLb3"), QString(), kLeftEdge, 796, 89);
    title->setFont(body);
    title->setAlignment(rep::HAlign::Center);
}

void Letter::fillSection(int n) { setText(QStringLiteral("SectionLB"), SectionTitle(n)); }

void Letter::fillEmployee(const RecordRow &employee, NumberStyle style, const QString &rankLabel)
{
    const QString id = employee.number(QStringLiteral("ID"));
    setText(QStringLiteral("NameLB"), employee.text(QStringLiteral("EName")));
    // Example: ID 123 prints as "( 123 )" in the bracketed style and as "123" in the bare style.
    setText(QStringLiteral("MNoLb"), style == NumberStyle::Bracketed ? QStringLiteral("( ") + id + QStringLiteral(" )") : id);
    setText(rankLabel, employee.rankOrProfession());
}

void Letter::fillDates(const QDate &date) { fillDates(date, date); }

void Letter::fillDates(const QDate &hijriDate, const QDate &gregorianDate)
{
    setText(QStringLiteral("DateLB"), HijriDateLine(hijriDate));
    setText(QStringLiteral("DateLB1"), GregorianDateLine(gregorianDate));
}

void Letter::fillHeaderDates()
{
    // Read once, so both lines come from the same call of the source.
    const HeaderDates dates = headerDates();
    setText(QStringLiteral("DateLB"), dates.hijri);
    setText(QStringLiteral("DateLB1"), dates.gregorian);
}

void Letter::fillAddressee()
{
    const PrintOptions &options = printOptions();
    // With no addressee function installed, ToLB is cleared.
    setText(QStringLiteral("ToLB"), options.addressee ? options.addressee() : QString());
}

void Letter::fillSignature(const QString &sql, const QVariantList &params, const QString &rankPrefix,
                                const QString &title)
{
    const RecordRow approver = readRow(sql, params);
    setText(QStringLiteral("SignLb1"), rankPrefix + approver.rankOrProfession());
    setText(QStringLiteral("SignLb2"), approver.text(QStringLiteral("EName")));
    setText(QStringLiteral("SignLb3"), title);
}

void Letter::fillSignatureFromRecord(const RecordRow &record, const QString &approverColumn,
                                          const QString &sql, const QString &rankPrefix)
{
    const QString title = record.text(QStringLiteral("ManagerPos"));
    // The column's number is converted with toLongLong and bound as the select's only value.
    const qlonglong approver = record.number(approverColumn).toLongLong();
    fillSignature(sql, {approver}, rankPrefix, title);
}

void Letter::placeSubject(int gap)
{
    rep::TextElement *subject = label(m_design.subject);
    rep::TextElement *subjectTitle = label(m_design.subjectTitle);
    // Nothing moves when either label is missing from the layout.
    if (subject && subjectTitle)
        subjectTitle->setLeft(subject->left() + subject->width() + gap);
}

void Letter::placeSignature()
{
    rep::TextElement *rank = label(QStringLiteral("SignLb1"));
    rep::TextElement *name = label(QStringLiteral("SignLb2"));
    rep::TextElement *title = label(QStringLiteral("SignLb3"));
    if (!rank || !name || !title)
        return;
    // A title wider than the name moves the name and its rank line right so
    // that the title, starting no further left than the left edge, is
    // centred under the name, as far as the rank line stays within the right
    // edge.
    const double titleWidth =
        qMin(qMax(name->width(), rep::measureText(title->font(), title->caption()).width()), kTextWidth);
    // Example: name 300 wide, rank 200, title text 400. The title width is 400 and the shift is
    // bound(0, 50, 684 - 500 = 184) = 50, so the name starts at 66 and the rank at 366.
    // CentreUnder then puts the title at bound(16, 66 - 50, 300) = 16.
    const double shift = qBound(0.0, (titleWidth - name->width()) / 2,
                                qMax(0.0, kRightEdge - kLeftEdge - name->width() - rank->width()));
    name->setLeft(kLeftEdge + shift);
    rank->setLeft(name->left() + name->width());
    CentreUnder(title, name, kLeftEdge, kRightEdge);
}

void Letter::applyMargins()
{
    const PrintOptions &options = printOptions();
    // A missing option counts as 0.
    qr1().setMarginsWithinPrintableArea(options.topMargin ? options.topMargin() : 0,
                                        options.leftMargin ? options.leftMargin() : 0);
}

void Letter::finish(int subjectGap)
{
    // Order matters. Placement reads the widths the filled captions gave the labels, and the
    // margins must be set before output renders the page.
    placeSubject(subjectGap);
    placeSignature();
    applyMargins();
    output();
}
