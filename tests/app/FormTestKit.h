#pragma once
// What the tests of printed forms share: the program's windows on a fresh
// catalog with an approver and his title, the forms under test standing in
// for the program's instances, and checks of the page last printed.

#include "../report/PdfText.h"
#include "ShellFixture.h"
#include "data/DateTexts.h"
#include "report/PreviewDialog.h"
#include "report/ReportPainter.h"
#include "app/PrintWindows.h"
#include "reports/LeaveVoucher.h"
#include "reports/CivilianLeaveForm.h"
#include "reports/MenLeaveForm.h"
#include "reports/OfficersLeaveForm.h"
#include "reports/ReturnNotice.h"
#include "reports/CourseNominationForm.h"
#include "reports/CourseEnrolmentLetter.h"
#include "reports/AbsenceNotice.h"
#include "reports/LeaveRequestLetter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <functional>
#include <memory>

namespace formtest {

const QString kApprover = QStringLiteral("راشد سعيد عبدالله المنصوري");   // 77, first lieutenant
const QString kTitle = QStringLiteral("رئيس قسم المرور");                  // approver title 1
const QString kAddressee = QStringLiteral("السيد/ مدير الإدارة المحترم");

// The program's instance of a form when the windows made one, else one of
// the test's own standing in for it (the global points at it) until
// released.
template<class T>
class FormInstance {
public:
    explicit FormInstance(T *&global) : m_global(global)
    {
        if (!m_global) {
            m_own = std::make_unique<T>(*dataModule);
            m_global = m_own.get();
        }
    }
    ~FormInstance()
    {
        if (m_own)
            m_global = nullptr;
    }
    FormInstance(const FormInstance &) = delete;
    FormInstance &operator=(const FormInstance &) = delete;

    T *operator->() const { return m_global; }

private:
    T *&m_global;
    std::unique_ptr<T> m_own;
};

// Every letter and form, the program's instances or the test's own.
struct EveryForm {
    FormInstance<LeaveRequestLetter> letter{leaveRequestLetter};
    FormInstance<LeaveVoucher> voucher{leaveVoucher};
    FormInstance<OfficersLeaveForm> officers{officersLeaveForm};
    FormInstance<MenLeaveForm> men{menLeaveForm};
    FormInstance<CivilianLeaveForm> civilian{civilianLeaveForm};
    FormInstance<ReturnNotice> back{returnNotice};
    FormInstance<AbsenceNotice> absence{absenceNotice};
    FormInstance<CourseEnrolmentLetter> enrolment{courseEnrolmentLetter};
    FormInstance<CourseNominationForm> nomination{courseNominationForm};
};

// The options' top and left margins of the letters, as typed.
inline void typeMargins(const QString &top, const QString &left)
{
    optionsWindow->findChild<QLineEdit *>(QStringLiteral("ed1"))->setText(top);
    optionsWindow->findChild<QLineEdit *>(QStringLiteral("ed2"))->setText(left);
}

// Every window on a fresh catalog holding ranks 1 "رقيب" and 2 "ملازم أول"
// (both federal), approver title 1 and the approver 77; `seed` adds the
// test's rows before the main window is first shown on `today`. Prints go to
// PDF files (preview off) to the addressee kAddressee.
class PrintingShell {
public:
    bool start(const std::function<void(ShellFixture &)> &seed, const QDate &today = QDate(2010, 1, 24))
    {
        QStandardPaths::setTestModeEnabled(true);
        setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
        tk::setToday(today);
        m_fx = std::make_unique<ShellFixture>();
        if (!m_fx->connect()
            || !m_fx->exec(QStringLiteral("insert into range (RangeName, RKindLocal) values (?, 0), (?, 0)"),
                           {QStringLiteral("رقيب"), QStringLiteral("ملازم أول")})
            || !m_fx->exec(QStringLiteral("insert into mpos (ManagerPos) values (?)"), {kTitle})
            || !m_fx->exec(QStringLiteral("insert into employee (ID, EName, RangeID) values (77, ?, 2)"), {kApprover}))
            return false;
        seed(*m_fx);
        m_fx->start();
        optionsWindow->findChild<QLineEdit *>(QStringLiteral("ToEd"))->setText(kAddressee);
        optionsWindow->setPreview(false);
        for (tk::Dataset *ds : {&dataModule->VacTB(), &dataModule->NotInTb(), &dataModule->DoraTB()})
            if (!ds->refresh())
                return false;
        rep::setPrintToFolder(m_printDir.path());
        rep::setRecordOutputs(true);
        rep::clearLastOutput();
        tk::msg::clearLog();
        return true;
    }

    ~PrintingShell()
    {
        m_fx.reset();
        rep::setPrintToFolder(QString());
        rep::setRecordOutputs(false);
        tk::setToday(QDate());
    }

    ShellFixture &fixture() { return *m_fx; }
    QString folder() const { return m_printDir.path(); }

private:
    std::unique_ptr<ShellFixture> m_fx;
    QTemporaryDir m_printDir;
};

// ---- the page last printed ----------------------------------------------------

inline const rep::Placed *placed(const QString &name) { return rep::lastOutput().document.find(name); }

inline QString printed(const QString &name)
{
    const rep::Placed *p = placed(name);
    return p ? p->text : QStringLiteral("<missing %1>").arg(name);
}

inline bool ticked(const QString &name)
{
    const rep::Placed *p = placed(name);
    return p && p->checked;
}

// One page of `title` sent to the printer (a PDF file here).
inline void checkPrintedPage(const QString &title)
{
    QCOMPARE(rep::lastOutput().kind, rep::OutputKind::PdfFile);
    QCOMPARE(rep::lastOutput().document.pages.size(), 1);
    QCOMPARE(rep::lastOutput().document.title, title);
}

// Every element `print` put on its pages as "name=text"; empty when nothing
// was printed.
inline QStringList printedPages(const std::function<void()> &print)
{
    rep::clearLastOutput();
    print();
    QStringList items;
    for (const rep::Page &page : rep::lastOutput().document.pages)
        for (const rep::Placed &p : page.items)
            items << p.name + QLatin1Char('=') + p.text;
    return items;
}

// Every word of the named elements' texts can be found in the PDF file.
inline void checkPdfWords(const QStringList &names)
{
    const QStringList words = pdftext::wordsOfPdf(rep::lastOutput().path);
    QVERIFY2(!words.isEmpty(), "pdftotext read nothing");
    for (const QString &name : names) {
        const QStringList missing = pdftext::missingWords(words, printed(name));
        QVERIFY2(missing.isEmpty(), qPrintable(name + QStringLiteral(": ") + missing.join(' ')));
    }
}

// ---- stress values -------------------------------------------------------------

// `words` repeated, blank between, cut to `length` characters: a value as
// long as a catalog column holds.
inline QString stressText(const QString &words, int length)
{
    QString text = words;
    while (text.size() < length)
        text += QLatin1Char(' ') + words;
    return text.left(length).trimmed();
}

// A name of names, `length` characters long.
inline QString stressName(int length)
{
    return stressText(QStringLiteral("عبدالرحمن محمد عبدالله سالم خميس راشد المنصوري الكعبي الظاهري النعيمي"), length);
}

// With STAFFREC_KEEP_PDF naming a folder, the last PDF is copied there as
// `name`.pdf to be looked at.
inline void keepPdf(const QString &name)
{
    const QString folder = qEnvironmentVariable("STAFFREC_KEEP_PDF");
    if (folder.isEmpty() || rep::lastOutput().path.isEmpty())
        return;
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    const QString target = QDir(folder).filePath(file + QStringLiteral(".pdf"));
    QFile::remove(target);
    QFile::copy(rep::lastOutput().path, target);
}

// ---- fitting ----------------------------------------------------------------------

// Every text of the last output prints whole, its letters within its
// rectangle, at kMinPointSize or more.
inline void checkTextsFit()
{
    for (const rep::Page &page : rep::lastOutput().document.pages)
        for (const rep::Placed &p : page.items) {
            if (p.kind != rep::Placed::Kind::Text || p.text.isEmpty())
                continue;
            const QRectF letters = p.textRect();
            const QString what = QStringLiteral("%1 \"%2\" at %3 pt: %4 x %5 in %6 x %7")
                                     .arg(p.name, p.text)
                                     .arg(p.fitted().font.pointSizeF())
                                     .arg(letters.width()).arg(letters.height())
                                     .arg(p.rect.width()).arg(p.rect.height());
            QVERIFY2(p.rect.adjusted(-0.05, -0.05, 0.05, 0.05).contains(letters), qPrintable(what));
            QVERIFY2(!p.fitted().cut, qPrintable(what));
            QVERIFY2(p.fitted().font.pointSizeF() >= rep::kMinPointSize, qPrintable(what));
        }
}

// Every element of the last output lies inside the printable area.
inline void checkInPrintableArea()
{
    const rep::Document &doc = rep::lastOutput().document;
    const QRectF area = QRectF(QPointF(0, 0), doc.pageSize)
                            .adjusted(rep::kUnprintableEdge, rep::kUnprintableEdge, -rep::kUnprintableEdge,
                                      -rep::kUnprintableEdge)
                            .adjusted(-0.01, -0.01, 0.01, 0.01);
    for (const rep::Page &page : doc.pages)
        for (const rep::Placed &p : page.items)
            QVERIFY2(area.contains(p.rect),
                     qPrintable(QStringLiteral("%1 at %2,%3 to %4,%5")
                                    .arg(p.name).arg(p.rect.left()).arg(p.rect.top()).arg(p.rect.right()).arg(p.rect.bottom())));
}

// What the last PDF file printed lies inside the printable area: each page
// rendered with pdftoppm, every dark pixel within the edges printers leave
// blank (so a text painted wider than it was measured shows, whatever its
// rectangle says).
inline void checkInkInPrintableArea()
{
    constexpr int kDpi = 150;
    const rep::Document &doc = rep::lastOutput().document;
    QTemporaryDir dir;
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
                                              QStringLiteral("-png"), rep::lastOutput().path, dir.filePath(QStringLiteral("page"))});
    QVERIFY2(render.waitForFinished(60000) && render.exitCode() == 0, "pdftoppm failed");
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    QCOMPARE(files.size(), doc.pages.size());
    const double unitsPerPixel = rep::kUnitsPerInch / kDpi;
    const double slack = unitsPerPixel;   // a pixel touched by the edge's antialiasing
    for (const QString &file : files) {
        const QImage page = QImage(dir.filePath(file)).convertToFormat(QImage::Format_Grayscale8);
        QVERIFY(!page.isNull());
        int left = page.width(), right = -1, top = page.height(), bottom = -1;
        for (int y = 0; y < page.height(); ++y) {
            const uchar *line = page.constScanLine(y);
            for (int x = 0; x < page.width(); ++x)
                if (line[x] < 128) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                    top = qMin(top, y);
                    bottom = qMax(bottom, y);
                }
        }
        if (right < 0)
            continue;
        const QRectF ink(left * unitsPerPixel, top * unitsPerPixel, (right + 1 - left) * unitsPerPixel,
                         (bottom + 1 - top) * unitsPerPixel);
        const QRectF area = QRectF(QPointF(0, 0), doc.pageSize)
                                .adjusted(rep::kUnprintableEdge - slack, rep::kUnprintableEdge - slack,
                                          slack - rep::kUnprintableEdge, slack - rep::kUnprintableEdge);
        QVERIFY2(area.contains(ink), qPrintable(QStringLiteral("%1: ink from %2 to %3 mm across, %4 to %5 mm down")
                                                    .arg(file)
                                                    .arg(ink.left() * 25.4 / rep::kUnitsPerInch, 0, 'f', 2)
                                                    .arg(ink.right() * 25.4 / rep::kUnitsPerInch, 0, 'f', 2)
                                                    .arg(ink.top() * 25.4 / rep::kUnitsPerInch, 0, 'f', 2)
                                                    .arg(ink.bottom() * 25.4 / rep::kUnitsPerInch, 0, 'f', 2)));
    }
}

// No two texts of the last output's first page have their letters over each
// other. A caption whose run of blanks holds a value by design is named in
// `gapCaptions`.
inline void checkNothingOverprinted(const QStringList &gapCaptions = {})
{
    QList<const rep::Placed *> texts;
    for (const rep::Placed &p : rep::lastOutput().document.pages.first().items)
        if (p.kind == rep::Placed::Kind::Text && p.fitted().width > 0 && !gapCaptions.contains(p.name))
            texts << &p;
    for (int i = 0; i < texts.size(); ++i)
        for (int j = i + 1; j < texts.size(); ++j)
            QVERIFY2(!texts.at(i)->textRect().adjusted(0.25, 0.25, -0.25, -0.25).intersects(texts.at(j)->textRect()),
                     qPrintable(QStringLiteral("%1 \"%2\" over %3 \"%4\"")
                                    .arg(texts.at(i)->name, texts.at(i)->text, texts.at(j)->name, texts.at(j)->text)));
}

// Nothing of the page reaches past the paper.
inline void checkOnPaper()
{
    const rep::Document &doc = rep::lastOutput().document;
    for (const rep::Placed &p : doc.pages.first().items)
        QVERIFY2(p.rect.left() >= 0 && p.rect.right() <= doc.pageSize.width() && p.rect.bottom() <= doc.pageSize.height(),
                 qPrintable(p.name));
}

} // namespace formtest
