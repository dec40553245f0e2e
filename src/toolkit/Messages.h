#pragma once
// Every message box and modal dialog of the program goes through here, so that
// tests can answer them and read what was said.
//
// Texts may separate lines by "\n\r" (line feed, then carriage return); they
// are shown as one line break, and the log keeps the text as given.

#include <QList>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace tk::msg {

enum class Kind { Info, Warning, Error, Confirm };

// Plain boxes with an OK button, right-to-left.
void info(const QString &text, const QString &title = QString());
void warning(const QString &text, const QString &title = QString());
void error(const QString &text, const QString &title = QString());
// Yes/No question; true on Yes.
bool confirm(const QString &text, const QString &title = QString());
// Runs a modal dialog; returns its result (QDialog::Accepted / Rejected).
int exec(QDialog *dialog);

// The text as it is shown: "\n\r" and "\r\n" become "\n".
QString shownText(const QString &text);

// A path, file name or other left-to-right value (a printer's name, a file
// pattern) inside Arabic text, in a left-to-right isolate (U+2066 ... U+2069):
// the bidi algorithm then neither reverses its parts nor mixes it with the
// words around it.
QString leftToRight(const QString &text);

// ---- for tests ---------------------------------------------------------
struct Record {
    Kind kind;
    QString text;
};
// Answers boxes without showing them: return true for Yes (ignored for
// boxes that only have OK).
using Responder = std::function<bool(Kind kind, const QString &text)>;
// Answers a modal dialog: the dialog is set up, then this runs instead of
// its event loop and returns the result.
using DialogResponder = std::function<int(QDialog *dialog)>;
void setResponder(Responder responder);        // empty: boxes really show
void setDialogResponder(DialogResponder responder);
const QList<Record> &log();
void clearLog();
QString lastText();

} // namespace tk::msg
