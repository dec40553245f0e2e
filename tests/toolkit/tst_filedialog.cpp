// The program's own file dialog: paths read left to right, a folder typed
// opens, saving adds the suffix and asks before replacing, a name with a
// NUL is refused.

#include "toolkit/FileDialog.h"
#include "toolkit/Messages.h"
#include "toolkit/TypedInput.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

class tst_FileDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pathsReadLeftToRight();
    void savingAddsSuffixAndAsksBeforeReplacing();
    void typedFolderOpens();
    void nameWithNulIsRefused();
    void listShowsTheFilterOnly();
    void fileTimesShowInTheShortDateFormat();

private:
    QString touch(const QString &name);
    std::unique_ptr<QTemporaryDir> m_dir;
    // The answer the installed responder gives to every message, so a confirmation is answered yes
    // or no with no visible box.
    bool m_answer = true;
};

void tst_FileDialog::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_answer = true;
    // The responder stands in for real message boxes. Clearing the log gives each test an empty
    // message record to count against.
    tk::msg::setResponder([this](tk::msg::Kind, const QString &) { return m_answer; });
    tk::msg::clearLog();
}

void tst_FileDialog::cleanup()
{
    // Removing the responder keeps the lambda that captures this from outliving the test object.
    tk::msg::setResponder({});
    m_dir.reset();
}

// Creates a one-byte file in the temporary directory and returns its full path.
QString tst_FileDialog::touch(const QString &name)
{
    QFile file(m_dir->filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write("x");
    return file.fileName();
}

void tst_FileDialog::pathsReadLeftToRight()
{
    tk::FileDialog dialog(nullptr, QStringLiteral("نسخ احتياطي"), tk::FileDialog::Mode::Save);
    dialog.addFilter(QStringLiteral("النسخ الاحتياطية"), {QStringLiteral("*.bak")});
    dialog.setDirectory(m_dir->path());
    // The dialog as a whole is right-to-left, but the folder and name boxes are left-to-right so
    // that paths read in order.
    QCOMPARE(dialog.layoutDirection(), Qt::RightToLeft);
    auto *folder = dialog.findChild<QLineEdit *>(QStringLiteral("FolderEdit"));
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("NameEdit"));
    // The folder box shows the path with native separators.
    QCOMPARE(folder->text(), QDir::toNativeSeparators(m_dir->path()));
    QCOMPARE(folder->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(name->layoutDirection(), Qt::LeftToRight);
    // The pattern sits in a left-to-right run inside the Arabic caption.
    const QString filter = dialog.findChild<QComboBox *>(QStringLiteral("FilterCombo"))->itemText(0);
    QVERIFY(filter.startsWith(QStringLiteral("النسخ الاحتياطية ")));
    // U+2066 and U+2069 are the Unicode left-to-right isolate and pop directional isolate marks
    // around the pattern.
    QVERIFY(filter.endsWith(QStringLiteral("\u2066(*.bak)\u2069")));
}

void tst_FileDialog::savingAddsSuffixAndAsksBeforeReplacing()
{
    tk::FileDialog dialog(nullptr, QStringLiteral("نسخ احتياطي"), tk::FileDialog::Mode::Save);
    dialog.setDefaultSuffix(QStringLiteral("bak"));
    dialog.setDirectory(m_dir->path());
    // A bare name: accept is expected to add the default suffix and resolve it against the current
    // directory, giving copy.bak there.
    dialog.selectFile(QStringLiteral("copy"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedFile(), m_dir->filePath(QStringLiteral("copy.bak")));
    // A new file raises no message.
    QVERIFY(tk::msg::log().isEmpty());

    // An existing file: replaced only when the user says so.
    touch(QStringLiteral("old.bak"));
    // The first accept left the result Accepted. Resetting it makes the Rejected check below show
    // that a refused replacement does not accept.
    dialog.setResult(QDialog::Rejected);
    dialog.selectFile(m_dir->filePath(QStringLiteral("old.bak")));
    // Answering no leaves the dialog open, with exactly one Confirm recorded; answering yes on the
    // next accept completes with the same file.
    m_answer = false;
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(tk::msg::log().size(), 1);
    QCOMPARE(tk::msg::log().first().kind, tk::msg::Kind::Confirm);
    m_answer = true;
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.selectedFile(), m_dir->filePath(QStringLiteral("old.bak")));
}

void tst_FileDialog::typedFolderOpens()
{
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("sub")));
    tk::FileDialog dialog(nullptr, QStringLiteral("استرجاع"), tk::FileDialog::Mode::Open);
    dialog.setDirectory(m_dir->path());
    // Accepting a name that is a folder moves into that folder instead of closing. The result
    // stays Rejected, which is QDialog's initial result, and no file is selected.
    dialog.selectFile(QStringLiteral("sub"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.directory(), m_dir->filePath(QStringLiteral("sub")));
    QVERIFY(dialog.selectedFile().isEmpty());
}

void tst_FileDialog::nameWithNulIsRefused()
{
    tk::FileDialog dialog(nullptr, QStringLiteral("نسخ احتياطي"), tk::FileDialog::Mode::Save);
    dialog.setDirectory(m_dir->path());
    // The QString keeps the embedded NUL. Accept must refuse the name and show exactly the
    // expected error text through tk::msg.
    dialog.selectFile(QStringLiteral("cut") + QChar(u'\0') + QStringLiteral("tail.bak"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(tk::msg::lastText(), QStringLiteral("اسم الملف غير صحيح"));
}

void tst_FileDialog::listShowsTheFilterOnly()
{
    touch(QStringLiteral("a.bak"));
    touch(QStringLiteral("notes.txt"));
    tk::FileDialog dialog(nullptr, QStringLiteral("استرجاع"), tk::FileDialog::Mode::Open);
    dialog.addFilter(QStringLiteral("النسخ الاحتياطية"), {QStringLiteral("*.bak")});
    dialog.setDirectory(m_dir->path());
    auto *list = dialog.findChild<QTreeView *>(QStringLiteral("FileList"));
    // QTRY_COMPARE retries for a while, so a listing that fills in after the directory is set
    // still passes. Only a.bak of the two files matches *.bak.
    QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 1);
    const QModelIndex first = list->model()->index(0, 0, list->rootIndex());
    QCOMPARE(first.data().toString(), QStringLiteral("a.bak"));
    // Choosing it in the list puts its name in the name box.
    list->setCurrentIndex(first);
    // setCurrentIndex does not emit clicked, so the signal is emitted by hand as a mouse click
    // would.
    emit list->clicked(first);
    QCOMPARE(dialog.selectedFile(), m_dir->filePath(QStringLiteral("a.bak")));
}

// What the list's delegate shows for a cell.
QString shownText(QAbstractItemView *view, const QModelIndex &index)
{
    // initStyleOption is protected in QStyledItemDelegate. A local subclass exposes it with a
    // using-declaration, and the member pointer taken through it is called on the view's delegate.
    // option.text then holds the text the delegate would paint, after its displayText formatting.
    struct Delegate : QStyledItemDelegate {
        using QStyledItemDelegate::initStyleOption;
    };
    QStyleOptionViewItem option;
    const auto initStyleOption = &Delegate::initStyleOption;
    (static_cast<QStyledItemDelegate *>(view->itemDelegate())->*initStyleOption)(&option, index);
    return option.text;
}

void tst_FileDialog::fileTimesShowInTheShortDateFormat()
{
    // The short-date format is global, so it is reset to empty once the check is done.
    tk::setShortDateFormat(QStringLiteral("dd/MM/yyyy"));
    QFile file(touch(QStringLiteral("a.bak")));
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The file is opened first because setFileTime acts on an open file.
    QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 13), QTime(9, 5)), QFileDevice::FileModificationTime));
    file.close();
    tk::FileDialog dialog(nullptr, QStringLiteral("استرجاع"), tk::FileDialog::Mode::Open);
    dialog.setDirectory(m_dir->path());
    auto *list = dialog.findChild<QTreeView *>(QStringLiteral("FileList"));
    QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 1);
    // Column 3 of the list row is compared with the modification time. The expected text is the
    // date in the short-date format followed by hours:minutes, wrapped by tk::msg::leftToRight.
    const QModelIndex modified = list->model()->index(0, 3, list->rootIndex());
    QCOMPARE(shownText(list, modified), tk::msg::leftToRight(QStringLiteral("13/12/2026 09:05")));
    tk::setShortDateFormat(QString());
}

QTEST_MAIN(tst_FileDialog)
#include "tst_filedialog.moc"
