#pragma once
// The words of a PDF file as pdftotext reads them. Both sides are brought to
// NFKC, so Arabic presentation forms compare equal to the letters typed;
// words, not lines, are compared because line order depends on the reader.

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace pdftext {

// Runs of letters and digits: punctuation, spaces and bidi marks between
// them separate words (pdftotext moves neutral characters around, and sets a
// blank before a vowel mark drawn as a glyph of its own).
inline QStringList words(const QString &text)
{
    static const QRegularExpression blankBeforeMark(QStringLiteral("\\s+(?=\\p{M})"));
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{M}\\p{N}]+"));
    QString t = text.normalized(QString::NormalizationForm_KC);
    t.remove(blankBeforeMark);
    return t.split(separators, Qt::SkipEmptyParts);
}

// The text of each page (pdftotext ends every page with a form feed);
// empty when pdftotext is missing or fails.
inline QStringList pagesOfPdf(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Empty when pdftotext is missing or fails.
inline QStringList wordsOfPdf(const QString &path) { return words(pagesOfPdf(path).join(QLatin1Char(' '))); }

// The words of `expected` that the PDF lacks.
inline QStringList missingWords(const QStringList &pdfWords, const QString &expected)
{
    QStringList missing;
    for (const QString &w : words(expected))
        if (!pdfWords.contains(w))
            missing << w;
    return missing;
}

} // namespace pdftext
