/*
 * Tests PasswordPrompt::Execute without a person at the keyboard. run installs a dialog responder
 * that receives the modal form, lets a callback type and click on it, then returns the form's
 * result as if the user had closed it. Each test sets options such as the initial password,
 * empty-password permission, help context, language and caption, runs the prompt, and checks what
 * the form showed and what Password() holds afterwards. cleanup clears the responder and help
 * handler after every test, so no lambda that captures a finished test's locals is left behind.
 */
#include "shell/LabelControls.h"
#include "shell/PasswordPrompt.h"
#include "toolkit/Messages.h"

#include <QLineEdit>
#include <QtTest>

#include <functional>

class tst_PasswordPrompt : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void okNeedsTextAndCarriesIt();
    void notOk_data();
    void notOk();
    void allowEmptyPassword();
    void buttonsByHelpContext_data();
    void buttonsByHelpContext();
    void texts_data();
    void texts();

private:
    // Runs Execute with `user` playing the prompt window.
    bool run(PasswordPrompt &dialog, const std::function<void(PasswordPromptForm *)> &user);
};

// Qt Test calls this after each test function and after each data row.
void tst_PasswordPrompt::cleanup()
{
    tk::msg::setDialogResponder({});
    DialogButton::setHelpHandler({});
}

// Any dialog that is not a PasswordPromptForm is rejected at once, so an unexpected window cannot
// block the run. The return value is whatever result the callback's clicks or keys left on the
// form.
bool tst_PasswordPrompt::run(PasswordPrompt &dialog, const std::function<void(PasswordPromptForm *)> &user)
{
    tk::msg::setDialogResponder([&](QDialog *d) {
        auto *form = qobject_cast<PasswordPromptForm *>(d);
        if (!form)
            return int(QDialog::Rejected);
        user(form);
        return d->result();
    });
    return dialog.Execute();
}

// OK is off while the box is empty, on once text is typed, and off again after select-all and
// delete. Accepting stores the text that was in the box.
void tst_PasswordPrompt::okNeedsTextAndCarriesIt()
{
    QWidget owner;
    PasswordPrompt dialog(&owner);
    QVERIFY(run(dialog, [](PasswordPromptForm *form) {
        QLineEdit *edit = form->PasswordEdit();
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QCOMPARE(form->focusWidget(), edit);
        QVERIFY(!form->OKButton()->isEnabled());
        QTest::keyClicks(edit, QStringLiteral("s1"));
        QVERIFY(form->OKButton()->isEnabled());
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QVERIFY(!form->OKButton()->isEnabled());
        QTest::keyClicks(edit, QStringLiteral("pw"));
        QTest::mouseClick(form->OKButton(), Qt::LeftButton);
    }));
    QCOMPARE(dialog.Password(), QStringLiteral("pw"));

    // The next call starts with the accepted text, OK enabled; Enter presses OK.
    QVERIFY(run(dialog, [](PasswordPromptForm *form) {
        QCOMPARE(form->PasswordEdit()->text(), QStringLiteral("pw"));
        QVERIFY(form->OKButton()->isEnabled());
        QTest::keyClick(form->PasswordEdit(), Qt::Key_Return);
    }));
    QCOMPARE(dialog.Password(), QStringLiteral("pw"));
}

void tst_PasswordPrompt::notOk_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel button") << QStringLiteral("cancel");
    QTest::newRow("escape") << QStringLiteral("escape");
    QTest::newRow("window closed") << QStringLiteral("close");
}

// Cancel, Escape and closing the window all make Execute return false, whatever was typed.
void tst_PasswordPrompt::notOk()
{
    QFETCH(QString, how);
    PasswordPrompt dialog;
    dialog.setPassword(QStringLiteral("before"));
    QVERIFY(!run(dialog, [&](PasswordPromptForm *form) {
        QTest::keyClicks(form->PasswordEdit(), QStringLiteral("typed"));
        if (how == QLatin1String("cancel"))
            QTest::mouseClick(form->CancelButton(), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(form->PasswordEdit(), Qt::Key_Escape);
        else
            form->close();
    }));
    // Refusing clears the password: even the preset "before" is gone, not just the typed text.
    QCOMPARE(dialog.Password(), QString());
}

// With empty passwords allowed, OK is on from the start and accepting yields an empty string.
void tst_PasswordPrompt::allowEmptyPassword()
{
    PasswordPrompt dialog;
    dialog.setAllowEmptyPassword(true);
    QVERIFY(run(dialog, [](PasswordPromptForm *form) {
        QVERIFY(form->OKButton()->isEnabled());
        QTest::mouseClick(form->OKButton(), Qt::LeftButton);
    }));
    QCOMPARE(dialog.Password(), QString());
}

void tst_PasswordPrompt::buttonsByHelpContext_data()
{
    QTest::addColumn<int>("context");
    QTest::addColumn<bool>("helpShown");
    QTest::addColumn<int>("okLeft");
    QTest::addColumn<int>("cancelLeft");
    // Without help, OK sits at x 96 and Cancel moves into help's slot at 179. With help, OK is at
    // 13 and Cancel at 96, and help stays at 179. The window is 269 by 117 either way.
    QTest::newRow("no help") << 0 << false << 96 << 179;
    QTest::newRow("help") << 42 << true << 13 << 96;
}

void tst_PasswordPrompt::buttonsByHelpContext()
{
    QFETCH(int, context);
    QFETCH(bool, helpShown);
    QFETCH(int, okLeft);
    QFETCH(int, cancelLeft);
    int helpShownFor = 0;
    DialogButton::setHelpHandler([&](int topic) { helpShownFor = topic; });

    PasswordPrompt dialog;
    dialog.setHelpContext(context);
    // Each row ends with reject, so Execute returns false even after help is clicked.
    QVERIFY(!run(dialog, [&](PasswordPromptForm *form) {
        QCOMPARE(form->HelpButton()->isVisible(), helpShown);
        QCOMPARE(form->OKButton()->x(), okLeft);
        QCOMPARE(form->CancelButton()->x(), cancelLeft);
        QCOMPARE(form->HelpButton()->x(), 179);
        QCOMPARE(form->size(), QSize(269, 117));
        if (helpShown) {
            QTest::mouseClick(form->HelpButton(), Qt::LeftButton);
            QVERIFY(form->isVisible());   // help leaves the prompt open
        }
        form->reject();
    }));
    // The handler fires only when the help button was visible and clicked, and it gets the
    // prompt's context.
    QCOMPARE(helpShownFor, helpShown ? context : 0);
}

void tst_PasswordPrompt::texts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("cancel");
    // An empty caption gives the language's default title; a caption of its own replaces the title
    // but not the label or buttons.
    QTest::newRow("english") << int(CommonDialog::dlEnglish) << QString() << QStringLiteral("Password")
                             << QStringLiteral("&Enter password:") << QStringLiteral("Cancel");
    QTest::newRow("own caption") << int(CommonDialog::dlEnglish) << QStringLiteral("Restore")
                                 << QStringLiteral("Restore") << QStringLiteral("&Enter password:")
                                 << QStringLiteral("Cancel");
    QTest::newRow("german") << int(CommonDialog::dlGerman) << QString() << QStringLiteral("Kennwort")
                            << QStringLiteral("&Kennwort eingeben:") << QStringLiteral("Abbrechen");
}

void tst_PasswordPrompt::texts()
{
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(QString, label);
    QFETCH(QString, cancel);
    PasswordPrompt dialog;
    dialog.setLanguage(CommonDialog::TDialogLanguage(language));
    dialog.setCaption(caption);
    // The return value is ignored here: only the texts and layout seen on the form are checked.
    run(dialog, [&](PasswordPromptForm *form) {
        QCOMPARE(form->windowTitle(), title);
        QCOMPARE(form->PasswordLabel()->text(), label);
        QCOMPARE(form->OKButton()->text(), QStringLiteral("OK"));
        QCOMPARE(form->CancelButton()->text(), cancel);
        // The label holds a whole line of the window's font above the box.
        const QRect label = form->PasswordLabel()->geometry();
        // On failure the message shows the label's actual height.
        QVERIFY2(label.height() >= form->PasswordLabel()->fontMetrics().height(), qPrintable(QString::number(label.height())));
        QVERIFY(label.bottom() < form->PasswordEdit()->geometry().top());
        QVERIFY(label.top() > 8);    // inside the frame
        form->reject();
    });
}

QTEST_MAIN(tst_PasswordPrompt)
#include "tst_passwordprompt.moc"
