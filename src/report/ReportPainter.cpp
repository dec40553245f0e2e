#include "report/ReportPainter.h"

#include "toolkit/Messages.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QStandardPaths>
#include <QTextLayout>

namespace rep {

namespace {

struct OutputState {
    Output last;
    QString printFolder;
};

OutputState &state()
{
    static OutputState s;
    return s;
}

void record(OutputKind kind, const Document &document, const QString &path = QString())
{
    state().last = Output{kind, document, path};
}

QRectF scaled(const QRectF &r, double sx, double sy)
{
    return QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy);
}

QPen linePen(const QColor &color, double width)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void paintFrame(QPainter &painter, const QRectF &r, int sides, double width)
{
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

// The preview records its pages as pictures, and a picture replays text
// without the bidi mirroring of brackets ("( 12 )" came back as ") 12 (").
// Glyph runs are recorded as outlines, already shaped and mirrored; the line
// is aligned as QPainter::drawText aligns it.
void drawLineAsGlyphs(QPainter &painter, const Placed &p, const QFont &font, const QString &line, const QRectF &r)
{
    QTextOption option(p.alignment & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute));
    option.setTextDirection(p.direction);
    option.setWrapMode(QTextOption::ManualWrap);
    QTextLayout layout(line, font, painter.device());
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    if (textLine.isValid()) {
        textLine.setLineWidth(r.width());
        textLine.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    // A glyph run of right-to-left text underlines the wrong stretch: the
    // underline is drawn under the line's text instead.
    for (QGlyphRun run : layout.glyphRuns()) {
        run.setUnderline(false);
        painter.drawGlyphRun(r.topLeft(), run);
    }
    if (!font.underline() || !textLine.isValid())
        return;
    const QFontMetricsF metrics(font, painter.device());
    painter.save();
    painter.setPen(QPen(p.color, metrics.lineWidth()));
    const QRectF ink = textLine.naturalTextRect().translated(r.topLeft());
    const double y = r.top() + textLine.ascent() + metrics.underlinePos();
    painter.drawLine(QPointF(ink.left(), y), QPointF(ink.right(), y));
    painter.restore();
}

void drawLine(QPainter &painter, const Placed &p, const QFont &font, const QString &line, const QRectF &r, int flags)
{
    if (painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Picture)
        drawLineAsGlyphs(painter, p, font, line, r);
    else
        painter.drawText(r, flags, line);
}

// The lines fitted to the rectangle, one under the other. The
// font keeps its point size: the device's resolution makes it the same size
// on paper as it was measured at 96 dpi. The painter's direction is the
// paragraph direction of the bidi algorithm; glyphs may reach past the
// measured advance, so nothing is clipped.
void paintText(QPainter &painter, const Placed &p, const QRectF &r, double scaleY)
{
    if (p.text.isEmpty())
        return;
    const FittedText &fitted = p.fitted();
    painter.setFont(fitted.font);
    painter.setPen(p.color);
    painter.setLayoutDirection(p.direction);
    const double height = lineHeight(fitted.font) * scaleY;
    double y = r.top() + fitted.lineTop * scaleY;
    const int flags = int(p.alignment & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute)) | Qt::AlignTop | Qt::TextDontClip;
    for (QString line : fitted.lines) {
        line.replace(QLatin1Char('\r'), QLatin1Char(' '));
        drawLine(painter, p, fitted.font, line, QRectF(r.left(), y, r.width(), height), flags);
        y += fitted.linePitch * scaleY;
    }
}

void paintShape(QPainter &painter, const Placed &p, const QRectF &r, double scale)
{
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
    painter.setBrush(Qt::NoBrush);
}

void paintImage(QPainter &painter, const Placed &p, const QRectF &r)
{
    if (p.image.isNull())
        return;
    QRectF target = r;
    if (!p.stretch) {
        QSizeF size = p.image.size();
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
    path.moveTo(r.left() + r.width() * 0.15, r.top() + r.height() * 0.55);
    path.lineTo(r.left() + r.width() * 0.40, r.top() + r.height() * 0.80);
    path.lineTo(r.left() + r.width() * 0.85, r.top() + r.height() * 0.20);
    painter.setPen(linePen(p.color, r.height() * 0.12));
    painter.drawPath(path);
}

void setUpPage(QPagedPaintDevice &device)
{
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
    QString base = title.trimmed();
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        base.replace(c, QLatin1Char('-'));
    if (base.isEmpty() || base.startsWith(QLatin1Char('.')))
        base.prepend(QStringLiteral("report"));
    base += QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString path = QDir(folder).filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(base + QStringLiteral("-%1.pdf").arg(n));
    return path;
}

bool printToPdfFile(const Document &document)
{
    const QString folder = pdfFolder();
    QDir().mkpath(folder);
    const QString path = newPdfPath(folder, document.title);
    const QString shown = QDir::toNativeSeparators(path);
    if (!writePdf(document, path)) {
        tk::msg::error(QStringLiteral("تعذر حفظ الصفحات في الملف:\n\r") + shown);
        return false;
    }
    record(OutputKind::PdfFile, document, path);
    tk::msg::info(QStringLiteral("لا توجد طابعة افتراضية، فحُفظت الصفحات في الملف:\n\r") + shown);
    return true;
}

} // namespace

void paintPage(QPainter &painter, const Page &page, double scaleX, double scaleY)
{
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
            break;
        case Placed::Kind::Image:
            paintImage(painter, p, r);
            break;
        case Placed::Kind::Tick:
            paintTick(painter, p, r);
            break;
        }
        paintFrame(painter, r, p.frameSides, p.frameWidth * scale);
    }
}

bool paintDocument(const Document &document, QPagedPaintDevice &device)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const double sx = device.logicalDpiX() / kUnitsPerInch;
    const double sy = device.logicalDpiY() / kUnitsPerInch;
    for (int i = 0; i < document.pages.size(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        paintPage(painter, document.pages.at(i), sx, sy);
    }
    return painter.end();
}

bool writePdf(const Document &document, const QString &path)
{
    QPdfWriter writer(path);
    setUpPage(writer);
    writer.setResolution(1200);
    writer.setTitle(document.title);
    writer.setCreator(QCoreApplication::applicationName());
    return paintDocument(document, writer);
}

bool writePdf(const Report &report, const QString &path)
{
    const Document document = layoutReport(report);
    const bool ok = writePdf(document, path);
    if (ok)
        record(OutputKind::PdfFile, document, path);
    return ok;
}

void preview(const Report &report, QWidget *parent)
{
    const Document document = layoutReport(report);
    record(OutputKind::Preview, document);
    QPrinter printer(QPrinter::HighResolution);
    setUpPrinter(printer, document.title);
    QPrintPreviewDialog dialog(&printer, parent ? parent : QApplication::activeWindow());
    dialog.setWindowTitle(document.title);
    // As large as the screen: at its own size the dialog shows the page at a
    // third of its size, too small to read.
    if (const QScreen *screen = dialog.screen())
        dialog.setGeometry(screen->availableGeometry());
    dialog.setWindowState(Qt::WindowMaximized);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&document](QPrinter *target) { paintDocument(document, *target); });
    if (report.previewZoom() > 0)
        if (auto *view = dialog.findChild<QPrintPreviewWidget *>())
            view->setZoomFactor(report.previewZoom() / 100.0);
    tk::msg::exec(&dialog);
}

bool print(const Report &report)
{
    const Document document = layoutReport(report);
    const QPrinterInfo info = state().printFolder.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo();
    if (info.isNull())
        return printToPdfFile(document);
    QPrinter printer(info, QPrinter::HighResolution);
    setUpPrinter(printer, document.title);
    const bool ok = paintDocument(document, printer);
    record(OutputKind::Printer, document);
    if (!ok)
        tk::msg::error(QStringLiteral("تعذرت الطباعة على الطابعة ") + info.printerName());
    return ok;
}

const Output &lastOutput() { return state().last; }

void clearLastOutput() { state().last = Output(); }

void setPrintToFolder(const QString &folder) { state().printFolder = folder; }

} // namespace rep
