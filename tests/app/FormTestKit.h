#pragma once
// What the tests of printed forms share: the program's windows on a fresh
// catalog with an approver and his title, the forms under test standing in
// for the program's instances, and checks of the page last printed.

#include "../report/PdfText.h"
#include "ShellFixture.h"
#include "data/DateTexts.h"
#include "report/ReportPainter.h"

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
            m_own = std::make_unique<T>();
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
        OptionsForm->findChild<QLineEdit *>(QStringLiteral("ToEd"))->setText(kAddressee);
        OptionsForm->setPreview(false);
        for (tk::Dataset *ds : {&DataForm->VacTB(), &DataForm->NotInTb(), &DataForm->DoraTB()})
            if (!ds->refresh())
                return false;
        rep::setPrintToFolder(m_printDir.path());
        rep::clearLastOutput();
        tk::msg::clearLog();
        return true;
    }

    ~PrintingShell()
    {
        m_fx.reset();
        rep::setPrintToFolder(QString());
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

// Nothing of the page reaches past the paper.
inline void checkOnPaper()
{
    const rep::Document &doc = rep::lastOutput().document;
    for (const rep::Placed &p : doc.pages.first().items)
        QVERIFY2(p.rect.left() >= 0 && p.rect.right() <= doc.pageSize.width() && p.rect.bottom() <= doc.pageSize.height(),
                 qPrintable(p.name));
}

} // namespace formtest
