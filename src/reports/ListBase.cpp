/*
 * Builds list reports: a column-heading band over a detail band that repeats once per row of a row
 * source. ListColumn values describe each column; addColumns turns them into heading and cell
 * labels, centred across the band. snapshotRows copies an open dataset into a fixed table, turning
 * the named flag fields into yes/no words. EmployeeRecordList builds a heading with one employee's
 * number, rank and name once. On each print it reads the employee's row and a snapshot of the
 * rows, lays out the heading pairs from the right by their new widths, and then previews or
 * prints.
 */
#include "reports/ListBase.h"

#include "data/DataModule.h"
#include "toolkit/Dataset.h"

namespace {

// Noto Sans Arabic's lines are tall (10 pt: 27.5 units, 11 pt: 31.7): rows
// and headings are sized to hold a whole line, text at their top.
constexpr double kHeadingHeight = 34;
// The heading is 34 units tall and a row is 30, so each holds one full line of the 11 pt and 10 pt
// print fonts used below.
constexpr double kRowHeight = 30;

} // namespace

ListColumn ListColumn::number(const QString &heading, const QString &name, double width)
{
    ListColumn c;
    c.heading = heading;
    c.name = name;
    c.width = width;
    // A row-number column ignores `value`.
    c.kind = Kind::RowNumber;
    return c;
}

ListColumn ListColumn::field(const QString &heading, const QString &name, double width, const QString &field)
{
    // field builds on number and replaces the kind, and fixed builds on field, so `value` holds
    // either the field name or the fixed text.
    ListColumn c = number(heading, name, width);
    c.kind = Kind::Field;
    c.value = field;
    return c;
}

ListColumn ListColumn::fixed(const QString &heading, const QString &name, double width, const QString &text)
{
    ListColumn c = field(heading, name, width, text);
    c.kind = Kind::Fixed;
    return c;
}

std::shared_ptr<rep::RowSource> snapshotRows(const tk::Dataset &dataset, const QStringList &fields,
                                             const QStringList &yesNo)
{
    QVector<QVariantList> rows;
    // A closed dataset gives an empty table.
    const int count = dataset.isOpen() ? dataset.recordCount() : 0;
    for (int row = 0; row < count; ++row) {
        QVariantList values;
        for (const QString &field : fields) {
            const QVariant v = dataset.value(row, field);
            // Field names match regardless of case. A null flag prints empty, a nonzero one prints
            // the word for yes and zero prints the word for no.
            if (yesNo.contains(field, Qt::CaseInsensitive))
                values << (v.isNull() ? QString() : v.toInt() != 0 ? QStringLiteral("نعم") : QStringLiteral("لا"));
            else
                values << v;
        }
        rows << values;
    }
    // The values are copied out now, so the printed rows do not follow later moves or edits of the
    // dataset.
    return std::make_shared<rep::TableRows>(fields, rows);
}

// ---- a list -------------------------------------------------------------------------

PrintedList::PrintedList(DataModule &data, const QString &objectName, const QString &caption,
                         const QString &reportTitle, QObject *parent)
    : PrintedForm(data, objectName, caption, reportTitle, parent)
{
    // 10 mm on every side, in tenths of a millimetre.
    qr1().setMargins(100, 100, 100, 100);
}

double PrintedList::bandWidth() const { return qr1().bandWidth(); }

tk::Dataset *PrintedList::onConnection(tk::Dataset &rows) const
{
    // With no valid connection, nullptr is returned and the dataset is left unchanged.
    if (!database().isValid())
        return nullptr;
    rows.setConnectionName(database().connectionName());
    return &rows;
}

rep::Band *PrintedList::addPageHeader(double height)
{
    return qr1().addBand(rep::BandType::PageHeader, QStringLiteral("PageHeaderBand"), height);
}

rep::Band *PrintedList::addTitleBand(double height, const QString &name)
{
    return qr1().addBand(rep::BandType::Title, name, height);
}

rep::TextElement *PrintedList::addCentredTitle(rep::Band *band, const QString &name, const QString &caption,
                                             double top, double pointSize)
{
    // Spans the full band width, with its text centred.
    rep::TextElement *e = band->addLabel(name, caption, 0, top, bandWidth());
    e->setFont(rep::printFont(pointSize, true));
    e->setAlignment(rep::HAlign::Center);
    return e;
}

rep::TextElement *PrintedList::addRightLabel(rep::Band *band, const QString &name, const QString &caption,
                                           double right, double top, bool bold)
{
    rep::TextElement *e = band->addAutoLabel(name, caption, rep::Anchor::Right, right, top);
    e->setFont(rep::printFont(12, bold));
    return e;
}

void PrintedList::addColumns(const QList<ListColumn> &columns)
{
    rep::Band *heads = qr1().addBand(rep::BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand"),
                                     kHeadingHeight);
    // m_rowBand is set only here, so setRows needs addColumns to have run first.
    m_rowBand = qr1().addBand(rep::BandType::Detail, QStringLiteral("DetailBand"), kRowHeight);
    double tableWidth = 0;
    QList<QPair<QString, double>> headCells, rowCells;
    for (const ListColumn &c : columns) {
        tableWidth += c.width;
        headCells.append({c.name + QStringLiteral("Head"), c.width});
        rowCells.append({c.name, c.width});
    }
    // Centres the table in the band. For a band 718 wide and columns totalling 550: (718 + 550) /
    // 2 = 634, so the table spans 84 to 634.
    const double right = (bandWidth() + tableWidth) / 2;
    const QList<rep::TextElement *> headLabels = heads->addCellsRightToLeft(headCells, right, 0, kHeadingHeight);
    const QList<rep::TextElement *> cells = m_rowBand->addCellsRightToLeft(rowCells, right, 0, kRowHeight);
    for (int i = 0; i < columns.size(); ++i) {
        const ListColumn &c = columns.at(i);
        headLabels.at(i)->setCaption(c.heading);
        headLabels.at(i)->setFont(rep::printFont(11, true));
        rep::TextElement *cell = cells.at(i);
        cell->setFont(rep::printFont(10));
        switch (c.kind) {
        case ListColumn::Kind::RowNumber:
            // Each row prints its own running number.
            cell->setRowNumber();
            break;
        case ListColumn::Kind::Field:
            // The cell shows that field of the current row.
            cell->setRowField(c.value);
            break;
        case ListColumn::Kind::Fixed:
            // The same text prints on every row.
            cell->setCaption(c.value);
            break;
        }
    }
}

void PrintedList::addAttendanceTitles(const QString &inOut)
{
    // A 54-unit page header carries the title text that previewAttendance writes; the framed title
    // band below it holds the in/out caption.
    addCentredTitle(addPageHeader(54), QStringLiteral("GNameLB"), QString(), 4, 16);
    rep::Band *title = addTitleBand(48);
    title->setFrame(rep::AllSides);
    addCentredTitle(title, QStringLiteral("InOutLB"), inOut, 4);
}

void PrintedList::previewAttendance(const QString &title, const QStringList &fields, tk::Dataset *rows)
{
    setText(QStringLiteral("GNameLB"), title);
    // Fields go to the cells in order from "lb2": fields[0] to lb2, fields[1] to lb3, and so on.
    for (int i = 0; i < fields.size(); ++i)
        bindColumn(QStringLiteral("lb%1").arg(i + 2), fields.at(i));
    setRows(rows);
    previewReport();
}

void PrintedList::setRows(tk::Dataset *dataset)
{
    // The dataset is read live through DatasetRows; a null dataset becomes an empty source.
    setRows(dataset ? std::make_shared<rep::DatasetRows>(dataset) : nullptr);
}

void PrintedList::setRows(std::shared_ptr<rep::RowSource> rows)
{
    // Without a source the row band would print once, empty: no rows at all.
    if (!rows)
        rows = std::make_shared<rep::TableRows>(QStringList(), QVector<QVariantList>());
    // The row band takes the shared source, and a later setRows replaces it.
    m_rowBand->setRows(std::move(rows));
}

void PrintedList::bindColumn(const QString &name, const QString &field)
{
    rep::TextElement *cell = label(name);
    Q_ASSERT_X(cell, "PrintedList::bindColumn", qPrintable(name));
    if (cell)
        cell->setRowField(field);
}

void PrintedList::placeRightToLeft(const QList<rep::TextElement *> &labels, double right, double gap)
{
    double x = right;
    for (rep::TextElement *e : labels) {
        // Example: right 710, widths 80 then 120, gap 6. The first starts at 630, the second ends
        // at 624 and starts at 504.
        e->setLeft(x - e->width());
        x = e->left() - gap;
    }
}

// ---- one employee's list ----------------------------------------------------------

namespace {

constexpr double kCaptionGap = 6;
constexpr double kPairGap = 40;
constexpr double kHeadingInset = 8;

// The left join keeps the name when the employee has no matching range; RangeName then reads
// empty.
const QString kEmployeeHeading = QStringLiteral(
    "select E.EName, R.RangeName from employee E left join range R on R.RangeID=E.RangeID where E.ID=?");

} // namespace

EmployeeRecordList::EmployeeRecordList(DataModule &data, const QString &objectName, const QString &caption, const QString &heading,
                           const QList<ListColumn> &columns, const QString &rowsSql, QObject *parent)
    : PrintedList(data, objectName, caption, caption, parent), m_rowsSql(rowsSql)
{
    for (const ListColumn &c : columns)
        if (c.kind == ListColumn::Kind::Field)
            m_fields << c.value;
    rep::Band *header = addPageHeader(56);
    rep::TextElement *title = addCentredTitle(header, QStringLiteral("QRLabel1"), heading, 4, 16);
    QFont underlined = title->font();
    underlined.setUnderline(true);
    title->setFont(underlined);

    rep::Band *band = addTitleBand(48);
    // All six heading labels start at the same right edge; placeEmployee spreads them out on each
    // print once their captions are written.
    const double right = bandWidth() - 8;
    addRightLabel(band, QStringLiteral("IdCaption"), QStringLiteral("الرقم العسكري:"), right, 6, true);
    addRightLabel(band, QStringLiteral("IdLb"), QString(), right, 6);
    addRightLabel(band, QStringLiteral("RangeCaption"), QStringLiteral("الرتبة:"), right, 6, true);
    addRightLabel(band, QStringLiteral("RangeLB"), QString(), right, 6);
    addRightLabel(band, QStringLiteral("NameCaption"), QStringLiteral("الاسم:"), right, 6, true);
    addRightLabel(band, QStringLiteral("NameLB"), QString(), right, 6);
    addColumns(columns);
    // The detail band has an empty source until the first print.
    setRows(nullptr);
}

QList<ListColumn> EmployeeRecordList::detailColumns(const ListColumn &subject, const QString &fromField,
                                              const QString &toField)
{
    // Seven columns with the subject second. The caller chooses the subject column and the field
    // names for the from and to dates.
    return {ListColumn::number(QStringLiteral("م"), QStringLiteral("QRDBText0"), 35),
            subject,
            ListColumn::field(QStringLiteral("مدتها"), QStringLiteral("QRDBText2"), 55, QStringLiteral("Days")),
            ListColumn::field(QStringLiteral("من"), QStringLiteral("QRDBText3"), 95, fromField),
            ListColumn::field(QStringLiteral("إلى"), QStringLiteral("QRDBText4"), 95, toField),
            ListColumn::field(QStringLiteral("معتمد الإجازة"), QStringLiteral("QRDBText5"), 220,
                              QStringLiteral("EApName")),
            ListColumn::field(QStringLiteral("باشر"), QStringLiteral("QRDBText6"), 50, QStringLiteral("IsBack"))};
}

void EmployeeRecordList::PrintEmployee(int id)
{
    fillEmployee(id);
    // With no valid connection, the heading still prints, over no rows.
    if (database().isValid()) {
        tk::Dataset rows(QStringLiteral("EmployeeRows"));
        rows.setConnectionName(database().connectionName());
        rows.setSql(m_rowsSql, {id});
        rows.open();
        // IsBack is printed as a yes/no word, not as its stored number.
        setRows(snapshotRows(rows, m_fields, {QStringLiteral("IsBack")}));
    } else {
        setRows(nullptr);
    }
    // Placement runs after fillEmployee, because it reads the widths of the captions just written.
    placeEmployee();
    output();
}

void EmployeeRecordList::fillEmployee(int id)
{
    const RecordRow employee = readRow(kEmployeeHeading, {id});
    setText(QStringLiteral("IdLb"), QString::number(id));
    setText(QStringLiteral("NameLB"), employee.text(QStringLiteral("EName")));
    setText(QStringLiteral("RangeLB"), employee.text(QStringLiteral("RangeName")));
}

void EmployeeRecordList::placeEmployee()
{
    // The pairs run leftward in the order Id, Range, Name, each a caption followed by its value to
    // the left.
    double x = bandWidth() - kHeadingInset;
    for (const char *pair : {"Id", "Range", "Name"}) {
        const QString prefix = QString::fromLatin1(pair);
        rep::TextElement *caption = label(prefix + QStringLiteral("Caption"));
        // The number's value label is named "IdLb"; the other two use prefix + "LB".
        rep::TextElement *value = label(prefix == QLatin1String("Id") ? QStringLiteral("IdLb") : prefix + QStringLiteral("LB"));
        // A value takes no more than what is left of the line (a long name
        // shrinks, then wraps in the band).
        value->setMaxWidth(x - caption->width() - kCaptionGap - kHeadingInset);
        placeRightToLeft({caption, value}, x, kCaptionGap);
        // The next pair ends 40 units left of where this value starts.
        x = value->left() - kPairGap;
    }
}
