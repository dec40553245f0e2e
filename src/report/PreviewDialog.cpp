/*
 * Shows a paginated report in a modal dialog. PageView, a scroll area, stacks the pages at the
 * current zoom and builds each page with makePage only when it is painted, keeping the most
 * recently painted few. The toolbar buttons and shortcuts call showPage, setZoom or setFit on the
 * view. After each page move or zoom the view calls its changed function, and updateControls then
 * brings the page box, the button states and the zoom list into line, with signals blocked so they
 * do not feed back. The report and pagination are held by reference.
 */
#include "report/PreviewDialog.h"

#include "report/ReportPainter.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace rep {

namespace {

// Room around and between the pages, in screen pixels.
constexpr int kGap = 16;
// Pages kept made while the operator moves about (a screen shows at most a
// few): placed elements only, their texts measured when first painted.
constexpr int kKeptPages = 8;
// The zoom commands go from one of these to the next.
const double kZoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};

} // namespace

// The pages one under the other on a grey ground, centred across; only
// the pages in view are made and painted. Right to left, the pages' right
// edge shows first when the page is wider than the view.
class PageView : public QAbstractScrollArea {
public:
    // None keeps m_zoom as it was set; Width and Page recompute it from the viewport on every
    // resize.
    enum class Fit { None, Width, Page };

    PageView(const Report &report, const Pagination &pagination, QWidget *parent)
        : QAbstractScrollArea(parent), m_report(report), m_pagination(pagination)
    {
        setFocusPolicy(Qt::StrongFocus);
        viewport()->setAutoFillBackground(false);
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // Called after the current page or the zoom changes; the dialog sets it to refresh its
    // controls.
    std::function<void()> changed;

    int pageCount() const { return m_pagination.pageCount(); }
    double zoom() const { return m_zoom; }
    Fit fit() const { return m_fit; }
    int currentPage() const { return m_current; }

    void setZoom(double zoom)
    {
        m_fit = Fit::None;
        applyZoom(zoom);
    }

    void setFit(Fit fit)
    {
        m_fit = fit;
        applyZoom(fittedZoom());
    }

    void showPage(int index)
    {
        // Clamped to the page range, so with no pages the index becomes 0. Scrolling to pageTop
        // minus kGap leaves one gap above the page. m_moving stops scrollContentsBy from
        // recomputing the page, so the chosen index holds even when the scroll bar clamps the
        // value near the end.
        m_current = qBound(0, index, qMax(0, pageCount() - 1));
        m_moving = true;
        verticalScrollBar()->setValue(pageTop(m_current) - kGap);
        m_moving = false;
        viewport()->update();
        notify();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(viewport());
        painter.fillRect(event->rect(), palette().color(QPalette::Dark));
        if (pageCount() == 0)
            return;
        const int top = verticalScrollBar()->value();
        // Only pages that meet the scrolled range are visited: with pitch 1000, top 2500 and an
        // 800-pixel view, first is 2484/1000 = 2 and last is 3300/1000 = 3.
        const int first = qMax(0, (top - kGap) / pitch());
        const int last = qMin(pageCount() - 1, (top + viewport()->height()) / pitch());
        for (int i = first; i <= last; ++i) {
            const QRect paper(pagesLeft(), pageTop(i) - top, pageWidth(), pageHeight());
            if (!paper.intersects(event->rect()))
                continue;
            // The shadow, 3 pixels down and right, is painted before the white paper, so only its
            // edges show.
            painter.fillRect(paper.translated(3, 3), palette().color(QPalette::Shadow));
            painter.fillRect(paper, Qt::white);
            painter.save();
            painter.setClipRect(paper);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                                   | QPainter::SmoothPixmapTransform);
            // The page is painted from the paper's top-left corner at m_zoom, clipped to the
            // paper.
            painter.translate(paper.topLeft());
            paintPageZoomed(painter, page(i), m_zoom);
            painter.restore();
        }
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractScrollArea::resizeEvent(event);
        // A fitted zoom follows the new viewport size; a fixed zoom needs only new scroll ranges.
        if (m_fit != Fit::None)
            applyZoom(fittedZoom());
        else
            updateScrollBars();
    }

    void scrollContentsBy(int, int) override
    {
        // Only scrolling by the operator picks the current page; showPage and updateScrollBars set
        // m_moving and keep the page they chose.
        if (!m_moving) {
            // The page at a third of the view's height; at the end, the last.
            const QScrollBar *bar = verticalScrollBar();
            // With pitch 1000 and a 900-pixel view at value 2500, the page is (2500 + 300) / 1000
            // = 2. At the maximum the last page is chosen even if its top is above the third.
            m_current = bar->value() >= bar->maximum() && bar->maximum() > 0
                            ? pageCount() - 1
                            : qBound(0, (bar->value() + viewport()->height() / 3) / pitch(), pageCount() - 1);
            notify();
        }
        viewport()->update();
    }

    void wheelEvent(QWheelEvent *event) override
    {
        if (!(event->modifiers() & Qt::ControlModifier)) {
            QAbstractScrollArea::wheelEvent(event);
            return;
        }
        // Ctrl+wheel zooms by 1.25 per notch of 120, clamped to the first and last zoom steps: two
        // notches up from 1.0 give 1.5625. A partial notch gives 0 steps and is accepted without
        // zooming.
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0)
            setZoom(std::clamp(m_zoom * std::pow(1.25, steps), kZoomSteps[0], std::end(kZoomSteps)[-1]));
        event->accept();
    }

private:
    // Device pixels (of the screen, before its own scaling) per layout unit.
    double scale() const { return m_zoom * logicalDpiX() / kUnitsPerInch; }
    // Width uses the horizontal logical dpi and height the vertical one; each is at least 1 pixel.
    int pageWidth() const { return qMax(1, qRound(m_pagination.pageSize.width() * scale())); }
    int pageHeight() const { return qMax(1, qRound(m_pagination.pageSize.height() * m_zoom * logicalDpiY() / kUnitsPerInch)); }
    // Distance from one page's top to the next: a page and a gap.
    int pitch() const { return pageHeight() + kGap; }
    int pageTop(int index) const { return kGap + index * pitch(); }
    int contentWidth() const { return pageWidth() + 2 * kGap; }

    // The pages' left edge in the view.
    int pagesLeft() const
    {
        const int room = viewport()->width();
        // A page narrower than the view is centred. Right to left, value 0 gives left = room −
        // contentWidth + kGap, so the page's right edge sits kGap from the view's right. At the
        // maximum value, contentWidth − room, the left edge is kGap from the view's left.
        if (contentWidth() <= room)
            return (room - pageWidth()) / 2;
        const int value = horizontalScrollBar()->value();
        return (isRightToLeft() ? room - contentWidth() + value : -value) + kGap;
    }

    double fittedZoom() const
    {
        // Zoom that makes the paper plus a gap on each side fill the view. A paper 794 pixels wide
        // at zoom 1 in a 1000-pixel view gives across = 968/794 ≈ 1.22. Page fit takes the smaller
        // of across and down. An empty page size gives 1, and the result is never below 0.05.
        const QSizeF paper = m_pagination.pageSize;
        if (paper.isEmpty())
            return 1;
        const double across = (viewport()->width() - 2.0 * kGap) / (paper.width() * logicalDpiX() / kUnitsPerInch);
        const double down = (viewport()->height() - 2.0 * kGap) / (paper.height() * logicalDpiY() / kUnitsPerInch);
        return qMax(0.05, m_fit == Fit::Page ? qMin(across, down) : across);
    }

    // The page the operator is on stays where it was in the view.
    void applyZoom(double zoom)
    {
        // The page is saved first; showPage then scrolls back to its top, whose pixel position
        // changes with the zoom.
        const int current = m_current;
        m_zoom = zoom;
        updateScrollBars();
        showPage(current);
    }

    void updateScrollBars()
    {
        // m_moving keeps scroll bar clamping from moving the current page while the ranges change.
        m_moving = true;
        const QSize room = viewport()->size();
        // Total height: one pitch for each page and a last gap under the final page.
        const int height = pageCount() * pitch() + kGap;
        verticalScrollBar()->setRange(0, qMax(0, height - room.height()));
        verticalScrollBar()->setPageStep(room.height());
        // An arrow step is at least 20 pixels, or a twentieth of a page at a large zoom.
        verticalScrollBar()->setSingleStep(qMax(20, pageHeight() / 20));
        horizontalScrollBar()->setRange(0, qMax(0, contentWidth() - room.width()));
        horizontalScrollBar()->setPageStep(room.width());
        horizontalScrollBar()->setSingleStep(20);
        m_moving = false;
        viewport()->update();
    }

    // A page made when first in view; the least recently shown is dropped
    // beyond kKeptPages.
    const Page &page(int index)
    {
        // Searches at most kKeptPages entries; a hit moves to the front, so the least recently
        // painted entry is at the back. The reference stays valid while the entry is kept, and
        // paintEvent uses it at once.
        for (int i = 0; i < m_kept.size(); ++i)
            if (m_kept.at(i).first == index) {
                m_kept.move(i, 0);
                return *m_kept.first().second;
            }
        // Built from the report and pagination on first need, so only painted pages are ever made.
        m_kept.prepend({index, std::make_shared<Page>(makePage(m_report, m_pagination, index))});
        while (m_kept.size() > kKeptPages)
            m_kept.removeLast();
        return *m_kept.first().second;
    }

    void notify()
    {
        if (changed)
            changed();
    }

    // Held by reference: the report and pagination must outlive the view.
    const Report &m_report;
    const Pagination &m_pagination;
    double m_zoom = 1;
    // Starts fitted to the width; the dialog's constructor then sets a fixed zoom or the width
    // fit.
    Fit m_fit = Fit::Width;
    int m_current = 0;
    bool m_moving = false;
    QList<QPair<int, std::shared_ptr<Page>>> m_kept;
};

namespace {

QPushButton *button(const QString &name, const QString &caption, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    // Enter in the page number goes to the page, not to a button.
    b->setAutoDefault(false);
    // A click does not take focus, so the shortcuts and the page view keep working after a button
    // is pressed.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QString percentText(int percent) { return QString::number(percent) + QLatin1Char('%'); }

} // namespace

PreviewDialog::PreviewDialog(const Report &report, const Pagination &pagination, QWidget *parent)
    : QDialog(parent), m_report(report), m_pagination(pagination)
{
    setObjectName(QStringLiteral("PreviewDialog"));
    setWindowTitle(pagination.title);
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    auto *print = button(QStringLiteral("PrintBtn"), QStringLiteral("طباعة"), QStringLiteral("طباعة (Ctrl+P)"), this);
    auto *close = button(QStringLiteral("CloseBtn"), QStringLiteral("إغلاق"), QStringLiteral("إغلاق (Esc)"), this);
    m_first = button(QStringLiteral("FirstPageBtn"), QStringLiteral("الأولى"),
                         QStringLiteral("الصفحة الأولى (Ctrl+Home)"), this);
    m_prior = button(QStringLiteral("PriorPageBtn"), QStringLiteral("السابقة"),
                         QStringLiteral("الصفحة السابقة (Page Up)"), this);
    m_next = button(QStringLiteral("NextPageBtn"), QStringLiteral("التالية"),
                        QStringLiteral("الصفحة التالية (Page Down)"), this);
    m_last = button(QStringLiteral("LastPageBtn"), QStringLiteral("الأخيرة"),
                        QStringLiteral("الصفحة الأخيرة (Ctrl+End)"), this);
    m_zoomOut = button(QStringLiteral("ZoomOutBtn"), QStringLiteral("تصغير"), QStringLiteral("تصغير (Ctrl+-)"), this);
    m_zoomIn = button(QStringLiteral("ZoomInBtn"), QStringLiteral("تكبير"), QStringLiteral("تكبير (Ctrl++)"), this);

    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("PageEd"));
    // At least 1, so a report without pages still has a valid range.
    m_pageBox->setRange(1, qMax(1, pagination.pageCount()));
    // Without keyboard tracking, valueChanged fires on Enter or on leaving the box, not for each
    // digit; typing 12 does not first jump to page 1.
    m_pageBox->setKeyboardTracking(false);
    m_pageBox->setAlignment(Qt::AlignCenter);
    // Wide enough for the page count's digits, with room for the arrows.
    m_pageBox->setMinimumWidth(m_pageBox->fontMetrics().horizontalAdvance(QString::number(pagination.pageCount())) + 50);
    m_pageCount = new QLabel(QStringLiteral("من %1").arg(pagination.pageCount()), this);
    m_pageCount->setObjectName(QStringLiteral("PageCountLB"));

    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("ZoomCB"));
    // Item data: 0 means fit to width, −1 the whole page, any other value a percentage. zoomChosen
    // and updateControls depend on this.
    m_zoomBox->addItem(QStringLiteral("ملء العرض"), 0);
    m_zoomBox->addItem(QStringLiteral("الصفحة كاملة"), -1);
    for (const double step : kZoomSteps)
        m_zoomBox->addItem(percentText(qRound(step * 100)), qRound(step * 100));

    auto *bar = new QHBoxLayout;
    bar->addWidget(print);
    bar->addWidget(close);
    bar->addSpacing(24);
    bar->addWidget(m_first);
    bar->addWidget(m_prior);
    bar->addWidget(new QLabel(QStringLiteral("الصفحة"), this));
    bar->addWidget(m_pageBox);
    bar->addWidget(m_pageCount);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addSpacing(24);
    bar->addWidget(m_zoomOut);
    bar->addWidget(m_zoomBox);
    bar->addWidget(m_zoomIn);
    bar->addStretch();

    m_view = new PageView(report, pagination, this);
    m_view->setObjectName(QStringLiteral("PagesView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(bar);
    layout->addWidget(m_view, 1);

    connect(print, &QPushButton::clicked, this, &PreviewDialog::printReport);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_first, &QPushButton::clicked, this, [this] { showPage(0); });
    connect(m_prior, &QPushButton::clicked, this, [this] { showPage(currentPage() - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(currentPage() + 1); });
    connect(m_last, &QPushButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(m_zoomOut, &QPushButton::clicked, this, [this] { zoomStep(-1); });
    connect(m_zoomIn, &QPushButton::clicked, this, [this] { zoomStep(1); });
    // Jumps only when the box differs from the view's page, so a value that is already current
    // does not scroll again.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) {
        if (page - 1 != currentPage())
            showPage(page - 1);
    });
    // activated fires only on the operator's choice, not when updateControls sets the index.
    connect(m_zoomBox, &QComboBox::activated, this, &PreviewDialog::zoomChosen);
    const auto shortcut = [this](const QKeySequence &keys, const std::function<void()> &run) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, run);
    };
    shortcut(QKeySequence(Qt::Key_PageDown), [this] { showPage(currentPage() + 1); });
    shortcut(QKeySequence(Qt::Key_PageUp), [this] { showPage(currentPage() - 1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { showPage(0); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_End), [this] { showPage(pageCount() - 1); });
    shortcut(QKeySequence(QKeySequence::Print), [this] { printReport(); });
    shortcut(QKeySequence(QKeySequence::ZoomIn), [this] { zoomStep(1); });
    // Ctrl+= also zooms in, for keyboards where the plus sign needs Shift.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { zoomStep(1); });
    shortcut(QKeySequence(QKeySequence::ZoomOut), [this] { zoomStep(-1); });
    // Set before the first zoom below, so that zoom call already fills the controls.
    m_view->changed = [this] { updateControls(); };

    // As large as the screen: a page must be read at its own size.
    if (const QScreen *screen = this->screen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    // A positive preview zoom, in percent, becomes a fixed zoom; otherwise the pages fit the
    // width. Either way the view's showPage runs here and fires changed.
    if (report.previewZoom() > 0)
        setZoomFactor(report.previewZoom() / 100.0);
    else
        fitWidth();
    m_view->setFocus();
}

PreviewDialog::~PreviewDialog() = default;

int PreviewDialog::pageCount() const { return m_view->pageCount(); }

int PreviewDialog::currentPage() const { return m_view->currentPage(); }

void PreviewDialog::showPage(int index) { m_view->showPage(index); }

double PreviewDialog::zoomFactor() const { return m_view->zoom(); }

void PreviewDialog::setZoomFactor(double factor) { m_view->setZoom(factor); }

void PreviewDialog::fitWidth() { m_view->setFit(PageView::Fit::Width); }

void PreviewDialog::fitPage() { m_view->setFit(PageView::Fit::Page); }

void PreviewDialog::zoomStep(int direction)
{
    // The next listed step above or below the current zoom, with a 1e-6 tolerance so a zoom equal
    // to a step moves past it: from 1.1, up gives 1.25 and down 1.0. At either end the zoom stays
    // the same, but setZoomFactor still ends any fit.
    const double now = zoomFactor();
    double to = now;
    if (direction > 0) {
        for (const double step : kZoomSteps)
            if (step > now + 1e-6) {
                to = step;
                break;
            }
    } else {
        for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
            if (*it < now - 1e-6) {
                to = *it;
                break;
            }
    }
    setZoomFactor(to);
}

void PreviewDialog::zoomChosen(int index)
{
    const int percent = m_zoomBox->itemData(index).toInt();
    if (percent == 0)
        fitWidth();
    else if (percent < 0)
        fitPage();
    else
        setZoomFactor(percent / 100.0);
}

void PreviewDialog::printReport()
{
    // The dialog is accepted only when print returns true; otherwise the preview stays open.
    if (print(m_report, m_pagination, true))
        accept();
}

void PreviewDialog::updateControls()
{
    const int page = currentPage() + 1;
    if (m_pageBox->value() != page) {
        const QSignalBlocker blocked(m_pageBox);
        m_pageBox->setValue(page);
    }
    m_first->setEnabled(page > 1);
    m_prior->setEnabled(page > 1);
    m_next->setEnabled(page < pageCount());
    m_last->setEnabled(page < pageCount());
    // The zoom buttons are disabled at the first and last steps, with the same tolerance as
    // zoomStep.
    m_zoomOut->setEnabled(zoomFactor() > kZoomSteps[0] + 1e-6);
    m_zoomIn->setEnabled(zoomFactor() < std::end(kZoomSteps)[-1] - 1e-6);
    const PageView::Fit fit = m_view->fit();
    // The fit modes select items 0 and 1; a fixed zoom looks up its rounded percent among the item
    // data.
    int item = fit == PageView::Fit::Width ? 0 : fit == PageView::Fit::Page ? 1 : -1;
    if (item < 0) {
        const int percent = qRound(zoomFactor() * 100);
        item = m_zoomBox->findData(percent);
        if (item < 0) {
            // A zoom between the steps is listed where it falls.
            item = 2;
            // The search starts after the two fit items and stops at the first step not below the
            // percent. The 156 % that two wheel notches give (1.5625) goes in before 200 %. An
            // inserted item stays in the list.
            while (item < m_zoomBox->count() && m_zoomBox->itemData(item).toInt() < percent)
                ++item;
            m_zoomBox->insertItem(item, percentText(percent), percent);
        }
    }
    // Signals blocked while the index is set, as for the page box.
    const QSignalBlocker blocked(m_zoomBox);
    m_zoomBox->setCurrentIndex(item);
}

} // namespace rep
