#pragma once
// The modal preview of a report laid out once (paginate): its pages one
// under the other, each made and painted only while it is in view, so a
// list of thousands of rows shows its first page at once. Right-to-left
// Arabic controls: the pages (first, previous, number, next, last), the
// zoom, printing and closing.

#include "report/ReportLayouter.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace rep {

class PageView;

class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    // The report and its pagination must outlive the dialog.
    PreviewDialog(const Report &report, const Pagination &pagination, QWidget *parent = nullptr);
    ~PreviewDialog() override;

    int pageCount() const;
    // The page the operator is on, from 0.
    int currentPage() const;
    void showPage(int index);
    // 1: the page at its size on paper.
    double zoomFactor() const;
    void setZoomFactor(double factor);
    // The zoom follows the window: the page's width, or the whole page.
    void fitWidth();
    void fitPage();

private:
    void zoomStep(int direction);
    void zoomChosen(int index);
    void printReport();
    void updateControls();

    const Report &m_report;
    const Pagination &m_pagination;
    PageView *m_view = nullptr;
    QPushButton *m_first = nullptr, *m_prior = nullptr, *m_next = nullptr, *m_last = nullptr;
    QPushButton *m_zoomOut = nullptr, *m_zoomIn = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    QComboBox *m_zoomBox = nullptr;
};

} // namespace rep
