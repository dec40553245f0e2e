/*
 * Paints laid-out pages onto QPainter devices. paintPage draws each Placed item by kind and then
 * its frame, scaling layout units to device pixels. paintPages drives a paged device page by page,
 * and paintReport makes each page from the pagination only when it is painted. print, preview and
 * writePdf are the entry points; print falls back to a timestamped PDF file when there is no
 * default printer or a print folder is set. One process-wide OutputState holds the last output for
 * tests, the optional print folder and whether pages are recorded.
 */
#include "report/ReportPainter.h"

#include "report/PreviewDialog.h"
#include "toolkit/Messages.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTextLayout>

#include <functional>
#include <memory>

namespace rep {

namespace {

// Shared by every output function through state(). A non-empty printFolder makes print() write a
// PDF there instead of using a printer.
struct OutputState {
    Output last;
    QString printFolder;
    bool recording = false;
};

OutputState &state()
{
    // Function-local static: one state for the whole process, made on first use.
    static OutputState s;
    return s;
}

// What was sent, with its pages only while tests record them.
void record(OutputKind kind, Document document = Document(), const QString &path = QString())
{
    // The document is moved in only while recording; otherwise an empty one is stored so no pages
    // are held.
    state().last = Output{kind, state().recording ? std::move(document) : Document(), path};
}

// A document to keep the pages in when tests record them, else nullptr.
std::unique_ptr<Document> keptPages(const Pagination &pagination)
{
    // Callers pass the returned pointer, null or not, straight to paintReport, which adds pages to
    // it only when it is non-null.
    if (!state().recording)
        return nullptr;
    auto document = std::make_unique<Document>();
    document->title = pagination.title;
    document->pageSize = pagination.pageSize;
    return document;
}

QRectF scaled(const QRectF &r, double sx, double sy)
{
    // x and y scale independently, since a device's DPI can differ per axis.
    return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy);
}

QPen linePen(const QColor &color, double width)
{
    QPen pen(color, width);
    // Square caps and miter joins extend lines by half the pen width, so the sides of a frame meet
    // at the corners.
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void paintFrame(QPainter &painter, const QRectF &r, int sides, double width)
{
    // Returns before setting the pen, so painter state is untouched for items without sides.
    if (sides == NoSides)
        return;
    painter.setPen(linePen(Qt::black, width));
    if (sides & TopSide)
        painter.drawLine(r.topLeft(), r.topRight());
    if (sides & BottomSide)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
    if (sides & LeftSide)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (sides & RightSide)
        painter.drawLine(r.topRight(), r.bottomRight());
}

// The lines fitted to the rectangle, one under the other. The text is
// drawn in a coordinate system of kMeasureDpi, its font sized for it, so
// that every device (printer, PDF file, preview at any zoom) gives the
// widths it was measured at. The painter's direction is the paragraph
// direction of the bidi algorithm; glyphs may reach past the measured
// advance, so nothing is clipped.
void paintText(QPainter &painter, const Placed &p, const QRectF &r, double scaleY)
{
    if (p.text.isEmpty())
        return;
    const FittedText &fitted = p.fitted();
    const QPaintDevice *device = painter.device();
    // Ratios of the device's DPI to the measuring DPI. Both are 1 on the PDF writer, whose
    // resolution setUpPdf sets to kMeasureDpi.
    const double kx = device->logicalDpiX() / kMeasureDpi;
    const double ky = device->logicalDpiY() / kMeasureDpi;
    // A device of that resolution (the PDF file) takes the text as it is,
    // with no state to keep and give back for each text.
    const bool scaled = kx != 1 || ky != 1;
    if (scaled) {
        painter.save();
        painter.scale(kx, ky);
        QFont font = fitted.font;
        // Dividing the point size by ky offsets the painter's scale, so the font comes out at its
        // measured size. Coordinates below are divided by kx and ky for the same reason.
        font.setPointSizeF(font.pointSizeF() / ky);
        painter.setFont(font);
    } else {
        painter.setFont(fitted.font);
    }
    painter.setPen(p.color);
    painter.setLayoutDirection(p.direction);
    const double height = lineHeight(fitted.font) * scaleY / ky;
    // lineTop and linePitch are in layout units, so they are scaled to device pixels by scaleY
    // before the division by ky.
    double y = (r.top() + fitted.lineTop * scaleY) / ky;
    // Only the item's horizontal alignment and AlignAbsolute are kept; every line is drawn from
    // the top of its box and not clipped.
    const int flags = int(p.alignment & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute)) | Qt::AlignTop | Qt::TextDontClip;
    for (QString line : fitted.lines) {
        // Carriage returns are drawn as spaces. line is a copy, so the fitted lines stay
        // unchanged.
        line.replace(QLatin1Char('\r'), QLatin1Char(' '));
        painter.drawText(QRectF(r.left() / kx, y, r.width() / kx, height), flags, line);
        y += fitted.linePitch * scaleY / ky;
    }
    if (scaled)
        painter.restore();
}

void paintShape(QPainter &painter, const Placed &p, const QRectF &r, double scale)
{
    // The pen width scales with the average of the two axis scales.
    painter.setPen(linePen(p.color, p.penWidth * scale));
    painter.setBrush(p.fill.isValid() ? QBrush(p.fill) : QBrush(Qt::NoBrush));
    switch (p.shape) {
    case ShapeElement::Shape::Rectangle:
        painter.drawRect(r);
        break;
    case ShapeElement::Shape::Ellipse:
        painter.drawEllipse(r);
        break;
    case ShapeElement::Shape::HorLine:
        painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    case ShapeElement::Shape::VertLine:
        painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        break;
    }
    // Reset so following items, whose painters set no brush, are not filled.
    painter.setBrush(Qt::NoBrush);
}

void paintImage(QPainter &painter, const Placed &p, const QRectF &r)
{
    if (p.image.isNull())
        return;
    QRectF target = r;
    if (!p.stretch) {
        QSizeF size = p.image.size();
        // Unstretched images keep their aspect ratio and are centered: a 200 by 100 image in a 100
        // by 100 rectangle is drawn 100 by 50, 25 units below the rectangle's top.
        size.scale(r.size(), Qt::KeepAspectRatio);
        target = QRectF(QPointF(0, 0), size);
        target.moveCenter(r.center());
    }
    painter.drawImage(target, p.image);
}

void paintTick(QPainter &painter, const Placed &p, const QRectF &r)
{
    if (!p.checked)
        return;
    QPainterPath path;
    // The check mark is three points given as fractions of the rectangle, so it scales with the
    // element; the pen is 12% of its height.
    path.moveTo(r.left() + r.width() * 0.15, r.top() + r.height() * 0.55);
    path.lineTo(r.left() + r.width() * 0.40, r.top() + r.height() * 0.80);
    path.lineTo(r.left() + r.width() * 0.85, r.top() + r.height() * 0.20);
    painter.setPen(linePen(p.color, r.height() * 0.12));
    painter.drawPath(path);
}

void setUpPage(QPagedPaintDevice &device)
{
    // Zero margins, with a full-page printer, keep the device origin at the paper's corner, which
    // paintPages relies on.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

void setUpPrinter(QPrinter &printer, const QString &title)
{
    printer.setFullPage(true);
    setUpPage(printer);
    printer.setDocName(title);
}

QString pdfFolder()
{
    const QString folder = state().printFolder;
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : folder;
}

// A new file in the folder, named after the report and the time.
QString newPdfPath(const QString &folder, const QString &title)
{
    // Path separators and colons become dashes. A name that is empty or starts with a dot gets
    // "report" prepended, so ".x" becomes "report.x".
    QString base = title.trimmed();
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        base.replace(c, QLatin1Char('-'));
    if (base.isEmpty() || base.startsWith(QLatin1Char('.')))
        base.prepend(QStringLiteral("report"));
    base += QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString path = QDir(folder).filePath(base + QStringLiteral(".pdf"));
    // An existing file is never overwritten: the name gets -2, -3 and so on until it is free.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(base + QStringLiteral("-%1.pdf").arg(n));
    return path;
}

// Pages `first` to `last` on a device whose origin is the paper's corner (a
// QPrinter in full-page mode, a QPdfWriter without margins), each painted
// by `paintAt` (page, painter, device pixels per layout unit across, down).
bool paintPages(QPagedPaintDevice &device, int first, int last,
                const std::function<void(int, QPainter &, double, double)> &paintAt)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    // Device pixels per layout unit, from the device's logical DPI.
    const double sx = device.logicalDpiX() / kUnitsPerInch;
    const double sy = device.logicalDpiY() / kUnitsPerInch;
    // With no pages (last is -1) the loop paints nothing, but the painter is still begun and
    // ended.
    for (int i = first; i <= last; ++i) {
        // Every page after the first needs newPage; begin opens the first.
        if (i > first && !device.newPage())
            return false;
        paintAt(i, painter, sx, sy);
    }
    return painter.end();
}

// Each page made when its turn comes and dropped when painted, unless
// `kept` takes it.
bool paintReport(const Report &report, const Pagination &pagination, QPagedPaintDevice &device, int first, int last,
                 Document *kept)
{
    return paintPages(device, first, last, [&](int i, QPainter &painter, double sx, double sy) {
        // The page is made inside the callback, so only one page's items live at a time unless
        // they are kept.
        Page page = makePage(report, pagination, i);
        paintPage(painter, page, sx, sy);
        if (kept)
            kept->pages.append(std::move(page));
    });
}

void setUpPdf(QPdfWriter &writer, const QString &title)
{
    setUpPage(writer);
    // At the measuring resolution, paintText draws without extra scaling.
    writer.setResolution(int(kMeasureDpi));
    writer.setTitle(title);
    writer.setCreator(QCoreApplication::applicationName());
}

bool writeReportPdf(const Report &report, const Pagination &pagination, const QString &path)
{
    std::unique_ptr<Document> kept = keptPages(pagination);
    bool ok = false;
    {
        // The writer lives in its own scope, so it is destroyed and the file completed before the
        // output is recorded.
        QPdfWriter writer(path);
        setUpPdf(writer, pagination.title);
        ok = paintReport(report, pagination, writer, 0, pagination.pageCount() - 1, kept.get());
    }
    // Only a successful write is recorded as the last output.
    if (ok)
        record(OutputKind::PdfFile, kept ? std::move(*kept) : Document(), path);
    return ok;
}

bool printToPdfFile(const Report &report, const Pagination &pagination)
{
    const QString folder = pdfFolder();
    // The folder is created if missing; if that fails, the failure shows up when the file is
    // written.
    QDir().mkpath(folder);
    const QString path = newPdfPath(folder, pagination.title);
    // The path is marked left-to-right so it reads correctly inside the right-to-left message.
    const QString shown = tk::msg::leftToRight(QDir::toNativeSeparators(path));
    if (!writeReportPdf(report, pagination, path)) {
        tk::msg::error(QStringLiteral("تعذر حفظ الصفحات في الملف:\n\r") + shown);
        return false;
    }
    tk::msg::info(QStringLiteral("لا توجد طابعة افتراضية، فحُفظت الصفحات في الملف:\n\r") + shown);
    return true;
}

} // namespace

void paintPage(QPainter &painter, const Page &page, double scaleX, double scaleY)
{
    // Line widths use the mean of the two axis scales.
    const double scale = (scaleX + scaleY) / 2;
    for (const Placed &p : page.items) {
        const QRectF r = scaled(p.rect, scaleX, scaleY);
        switch (p.kind) {
        case Placed::Kind::Text:
            paintText(painter, p, r, scaleY);
            break;
        case Placed::Kind::Shape:
            paintShape(painter, p, r, scale);
            break;
        case Placed::Kind::Frame:
            // A band frame has no content; its lines are drawn by paintFrame below, as for every
            // other item.
            break;
        case Placed::Kind::Image:
            paintImage(painter, p, r);
            break;
        case Placed::Kind::Tick:
            paintTick(painter, p, r);
            break;
        }
        // Frames go last, over the item's content.
        paintFrame(painter, r, p.frameSides, p.frameWidth * scale);
    }
}

void paintPageZoomed(QPainter &painter, const Page &page, double zoom)
{
    painter.save();
    // The zoom multiplies on top of the device's pixels per layout unit; save/restore keeps it
    // from leaking into the caller's painter.
    painter.scale(zoom, zoom);
    const QPaintDevice *device = painter.device();
    paintPage(painter, page, device->logicalDpiX() / kUnitsPerInch, device->logicalDpiY() / kUnitsPerInch);
    painter.restore();
}

bool paintDocument(const Document &document, QPagedPaintDevice &device)
{
    // An empty document gives last -1, so no pages are painted.
    return paintPages(device, 0, int(document.pages.size()) - 1,
                      [&document](int i, QPainter &painter, double sx, double sy) {
                          paintPage(painter, document.pages.at(i), sx, sy);
                      });
}

bool writePdf(const Document &document, const QString &path)
{
    QPdfWriter writer(path);
    setUpPdf(writer, document.title);
    // Unlike writeReportPdf, this records nothing as the last output.
    return paintDocument(document, writer);
}

bool writePdf(const Report &report, const QString &path) { return writeReportPdf(report, paginate(report), path); }

void preview(const Report &report, QWidget *parent)
{
    const Pagination pagination = paginate(report);
    // While recording, every page is made now, since the preview dialog gets only the pagination.
    record(OutputKind::Preview, state().recording ? makeDocument(report, pagination) : Document());
    // Without a parent, the active window is used.
    PreviewDialog dialog(report, pagination, parent ? parent : QApplication::activeWindow());
    tk::msg::exec(&dialog);
}

bool print(const Report &report) { return print(report, paginate(report), false); }

bool print(const Report &report, const Pagination &pagination, bool choosePrinter)
{
    // A set print folder yields a null QPrinterInfo, so the pages go to a PDF there; a system
    // without a default printer leads to the same.
    const QPrinterInfo info = state().printFolder.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo();
    if (info.isNull())
        return printToPdfFile(report, pagination);
    QPrinter printer(info, QPrinter::HighResolution);
    int first = 0, last = pagination.pageCount() - 1;
    if (choosePrinter) {
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        // The dialog counts pages from 1.
        dialog.setMinMax(1, pagination.pageCount());
        if (tk::msg::exec(&dialog) != QDialog::Accepted)
            return false;
        // Only an explicit range with a from page is applied. For example, pages 2 to 9 of a
        // 5-page report become first 1 and last 4 after the shift to 0-based indexes and clamping.
        if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
            first = qBound(0, printer.fromPage() - 1, last);
            last = qBound(first, printer.toPage() - 1, last);
        }
    }
    // The forms are A4 portrait from the paper's corner, whatever printer.
    setUpPrinter(printer, pagination.title);
    std::unique_ptr<Document> kept = keptPages(pagination);
    const bool ok = paintReport(report, pagination, printer, first, last, kept.get());
    // The printer output is recorded whether or not painting succeeded.
    record(OutputKind::Printer, kept ? std::move(*kept) : Document());
    if (!ok)
        tk::msg::error(QStringLiteral("تعذرت الطباعة على الطابعة ") + tk::msg::leftToRight(printer.printerName()));
    return ok;
}

const Output &lastOutput() { return state().last; }

void clearLastOutput() { state().last = Output(); }

void setRecordOutputs(bool on)
{
    state().recording = on;
    // Turning recording off also drops the pages already kept.
    if (!on)
        state().last.document = Document();
}

// An empty folder sends print() back to the default printer.
void setPrintToFolder(const QString &folder) { state().printFolder = folder; }

} // namespace rep
