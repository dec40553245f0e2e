/*
 * Sends every message box through show(), which first logs the kind and text, then either hands
 * them to the test responder or builds and runs a right-to-left QMessageBox. Both responders and
 * the log live in one function-local State. The setters replace the responders, and the log grows
 * until clearLog(). exec() hands modal dialogs to the dialog responder in the same way.
 */
#include "toolkit/Messages.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace tk::msg {

namespace {

struct State {
    Responder responder;
    DialogResponder dialogResponder;
    QList<Record> log;
};

State &state()
{
    static State s;
    return s;
}

QString defaultTitle(Kind kind)
{
    switch (kind) {
    case Kind::Info: return QStringLiteral("معلومات");
    case Kind::Warning: return QStringLiteral("تنبيه");
    case Kind::Error: return QStringLiteral("خطأ");
    case Kind::Confirm: return QStringLiteral("تأكيد");
    }
    // Reached only for a Kind value outside the four named ones.
    return QString();
}

QMessageBox::Icon iconOf(Kind kind)
{
    switch (kind) {
    case Kind::Info: return QMessageBox::Information;
    case Kind::Warning: return QMessageBox::Warning;
    case Kind::Error: return QMessageBox::Critical;
    case Kind::Confirm: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

bool show(Kind kind, const QString &text, const QString &title)
{
    State &s = state();
    // Logged before either path and before shownText(), so tests see the text as given even when a
    // responder answers.
    s.log.append({kind, text});
    if (s.responder)
        return s.responder(kind, text);

    QMessageBox box(iconOf(kind), title.isEmpty() ? defaultTitle(kind) : title, shownText(text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    box.setLayoutDirection(Qt::RightToLeft);
    QPushButton *yes = nullptr;
    if (kind == Kind::Confirm) {
        yes = box.addButton(QStringLiteral("نعم"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("لا"), QMessageBox::NoRole);
        // Enter answers Yes and Escape answers No; for other kinds both keys press OK.
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
    } else {
        QPushButton *ok = box.addButton(QStringLiteral("موافق"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
    }
    box.exec();
    // yes stays null for non-Confirm boxes, so they return false; a Confirm closed by Escape
    // clicks No and also returns false.
    return yes && box.clickedButton() == yes;
}

} // namespace

void info(const QString &text, const QString &title) { show(Kind::Info, text, title); }
void warning(const QString &text, const QString &title) { show(Kind::Warning, text, title); }
void error(const QString &text, const QString &title) { show(Kind::Error, text, title); }
bool confirm(const QString &text, const QString &title) { return show(Kind::Confirm, text, title); }

int exec(QDialog *dialog)
{
    // A null dialog is rejected without calling the responder.
    if (!dialog)
        return QDialog::Rejected;
    const DialogResponder &responder = state().dialogResponder;
    if (!responder)
        return dialog->exec();
    // Shown (so showing handlers run) and modal, as exec would have it; the
    // responder plays the user and its answer closes the dialog.
    dialog->setModal(true);
    dialog->show();
    const int result = responder(dialog);
    // If the responder already closed the dialog, the dialog's own result is left alone, and the
    // responder's answer is still what exec returns.
    if (dialog->isVisible())
        dialog->done(result);
    return result;
}

QString leftToRight(const QString &text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}

QString shownText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    // "a\n\rb" and "a\r\nb" both become "a\nb".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t;
}

void setResponder(Responder responder) { state().responder = std::move(responder); }
void setDialogResponder(DialogResponder responder) { state().dialogResponder = std::move(responder); }
const QList<Record> &log() { return state().log; }
void clearLog() { state().log.clear(); }
// Empty when nothing has been logged since the last clearLog().
QString lastText() { return state().log.isEmpty() ? QString() : state().log.constLast().text; }

} // namespace tk::msg
