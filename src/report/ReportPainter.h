#pragma once
// Puts laid-out pages on paper: the one place that touches QPrinter. Three
// outputs: the modal preview (PreviewDialog.h, run through the messages
// layer, so tests answer it), the default printer (a PDF file in the
// documents folder when there is none), and a PDF file. Each lays the report
// out once (paginate) and makes, paints and drops one page at a time.

#include "report/ReportLayouter.h"

class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace rep {

// Paints one page; `scale` is device pixels per layout unit.
void paintPage(QPainter &painter, const Page &page, double scaleX, double scaleY);
// Paints one page from the painter's origin as the preview shows it: at
// `zoom` 1 as large as on paper at the device's resolution. Texts keep
// their point size, the zoom scales the page.
void paintPageZoomed(QPainter &painter, const Page &page, double zoom);
// Paints every page on a device whose origin is the paper's corner (a
// QPrinter in full-page mode, a QPdfWriter without margins).
bool paintDocument(const Document &document, QPagedPaintDevice &device);

bool writePdf(const Document &document, const QString &path);
bool writePdf(const Report &report, const QString &path);

// The modal preview; the operator prints from there.
void preview(const Report &report, QWidget *parent = nullptr);
// Prints at once on the default printer. Without one the pages go to a PDF
// file in the user's documents folder, and a message says where. Returns
// whether the pages were sent.
bool print(const Report &report);
// The same for a report laid out already; `choosePrinter` first asks the
// operator for the printer and the pages (the preview's print command).
bool print(const Report &report, const Pagination &pagination, bool choosePrinter);

// ---- for tests -----------------------------------------------------------
enum class OutputKind { None, Preview, Printer, PdfFile };
struct Output {
    OutputKind kind = OutputKind::None;
    Document document;                   // only while outputs are recorded
    QString path;                        // PdfFile: the file written
};
// What the last preview or print showed or sent. Its pages are kept only
// while recording is on: a session does not hold a printed list's pages.
const Output &lastOutput();
void clearLastOutput();
void setRecordOutputs(bool on);
// print() writes its PDF into `folder` as if there were no printer (empty:
// back to the default printer, else the documents folder).
void setPrintToFolder(const QString &folder);

} // namespace rep
