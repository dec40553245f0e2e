/*
 * Implements a right-to-left file chooser on QFileSystemModel and a QTreeView, with paths, names,
 * sizes and times kept left to right. The shown folder is the model's root path. The folder box,
 * the up and home buttons, and activating a folder all move it through showFolder, and file names
 * typed or picked land in the name box. accept validates that name and may open a folder instead.
 * In Save mode it also checks that the folder exists and confirms before replacing a file. Only an
 * accepted dialog records its folder in a static shared by all dialogs, where the next one starts.
 * choose wraps construction, one filter, the suffix and running the dialog.
 */
#include "toolkit/FileDialog.h"

#include "toolkit/Messages.h"
#include "toolkit/TypedInput.h"

#include <QComboBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeView>

namespace tk {

namespace {

using msg::leftToRight;

// QFileSystemModel's columns are name 0, size 1, type 2 and last-modified 3.
constexpr int kModifiedColumn = 3;

// Names, sizes and times read left to right inside the right-to-left list;
// a file's time is shown as the program shows dates, in the user's short
// date format, and the hour.
class LeftToRightTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Runs the stock setup first. For the modified column of a file-system model it then replaces
    // the text with the program's short date plus hh:mm, or with empty text when the time is
    // invalid. Afterwards any non-empty text in any column is wrapped by leftToRight; models of
    // other kinds get only that wrapping.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto *files = qobject_cast<const QFileSystemModel *>(index.model());
        if (files && index.column() == kModifiedColumn) {
            const QDateTime modified = files->lastModified(index);
            option->text = modified.isValid() ? dateToShortText(modified.date()) + QLatin1Char(' ')
                                                    + modified.time().toString(QStringLiteral("hh:mm"))
                                              : QString();
        }
        if (!option->text.isEmpty())
            option->text = leftToRight(option->text);
    }
};

// The folder the last dialog was left in, where the next one starts.
QString &lastFolder()
{
    // Starts at the home folder on first use and changes only when a dialog is accepted;
    // cancelling leaves it as it was.
    static QString folder = QDir::homePath();
    return folder;
}

const QString kNoSuchFolder = QStringLiteral("المجلد غير موجود");
const QString kReplaceQuestion = QStringLiteral("الملف موجود مسبقاً، هل تريد استبداله؟");

} // namespace

// build must run before showFolder, which needs the model, the list and the folder box that build
// creates.
FileDialog::FileDialog(QWidget *parent, const QString &title, Mode mode) : QDialog(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("FileDialog"));
    setWindowTitle(title);
    setLayoutDirection(Qt::RightToLeft);
    build();
    showFolder(lastFolder());
    resize(640, 420);
}

FileDialog::~FileDialog()
{
    // Deleted in the body so the model is destroyed before m_icons. That unique_ptr member is
    // destroyed only after the body runs, and the model uses the provider until the model is gone.
    delete m_model;
}

void FileDialog::build()
{
    m_model = new QFileSystemModel(this);
    m_icons = std::make_unique<QFileIconProvider>();
    m_model->setIconProvider(m_icons.get());
    // Lists folders, files and drives, leaving out "." and "..".
    m_model->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Drives);
    // Files that do not match the current patterns are hidden rather than greyed. AllDirs exempts
    // folders from the patterns, so navigation still works.
    m_model->setNameFilterDisables(false);

    auto *grid = new QGridLayout(this);
    m_folderEdit = new QLineEdit(this);
    m_folderEdit->setObjectName(QStringLiteral("FolderEdit"));
    m_folderEdit->setLayoutDirection(Qt::LeftToRight);
    auto *up = new QToolButton(this);
    up->setObjectName(QStringLiteral("UpButton"));
    up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    up->setToolTip(QStringLiteral("المجلد الأعلى"));
    auto *home = new QToolButton(this);
    home->setObjectName(QStringLiteral("HomeButton"));
    home->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    home->setToolTip(QStringLiteral("المجلد الشخصي"));
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folderEdit, 1);
    folderRow->addWidget(up);
    folderRow->addWidget(home);
    grid->addWidget(new QLabel(QStringLiteral("المجلد:"), this), 0, 0);
    grid->addLayout(folderRow, 0, 1);

    m_view = new QTreeView(this);
    m_view->setObjectName(QStringLiteral("FileList"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(new LeftToRightTextDelegate(m_view));
    m_view->setRootIsDecorated(false);
    m_view->setItemsExpandable(false);
    m_view->setSortingEnabled(true);
    m_view->sortByColumn(0, Qt::AscendingOrder);
    m_view->setColumnHidden(2, true);     // the kind of file, in the desktop's words
    m_view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_view->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_view->header()->setSectionResizeMode(kModifiedColumn, QHeaderView::ResizeToContents);
    // The name column takes the spare width while size and time fit their contents, so the last
    // column must not stretch as well.
    m_view->header()->setStretchLastSection(false);
    grid->addWidget(m_view, 1, 0, 1, 2);

    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("NameEdit"));
    m_nameEdit->setLayoutDirection(Qt::LeftToRight);
    grid->addWidget(new QLabel(QStringLiteral("اسم الملف:"), this), 2, 0);
    grid->addWidget(m_nameEdit, 2, 1);
    m_filterCombo = new QComboBox(this);
    m_filterCombo->setObjectName(QStringLiteral("FilterCombo"));
    grid->addWidget(new QLabel(QStringLiteral("نوع الملفات:"), this), 3, 0);
    grid->addWidget(m_filterCombo, 3, 1);

    // The button is labelled by mode.
    m_acceptButton = new QPushButton(m_mode == Mode::Save ? QStringLiteral("حفظ") : QStringLiteral("فتح"), this);
    m_acceptButton->setObjectName(QStringLiteral("AcceptButton"));
    m_acceptButton->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("إلغاء"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_acceptButton);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    connect(m_acceptButton, &QPushButton::clicked, this, &FileDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &FileDialog::reject);
    // cdUp fails at a root, and then the shown folder stays as it was.
    connect(up, &QToolButton::clicked, this, [this] {
        QDir folder(directory());
        if (folder.cdUp())
            showFolder(folder.absolutePath());
    });
    connect(home, &QToolButton::clicked, this, [this] { showFolder(QDir::homePath()); });
    connect(m_folderEdit, &QLineEdit::returnPressed, this, [this] {
        // The typed path is trimmed and converted from native separators before it is tested as a
        // folder. When it is not a folder, the error is shown and the box is reset to the folder
        // still shown.
        const QString folder = QDir::fromNativeSeparators(m_folderEdit->text().trimmed());
        if (QFileInfo(folder).isDir()) {
            showFolder(folder);
            return;
        }
        msg::error(kNoSuchFolder);
        showFolder(directory());
    });
    // A single click only copies a file's name into the name box. Activation, by double click or
    // Return as the style decides, opens a folder or accepts a file.
    connect(m_view, &QTreeView::clicked, this, &FileDialog::picked);
    connect(m_view, &QTreeView::activated, this, &FileDialog::activated);
    connect(m_filterCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &FileDialog::applyFilter);
}

void FileDialog::addFilter(const QString &name, const QStringList &patterns)
{
    // m_patterns is indexed like the combo's items, so the index the combo reports picks the
    // pattern list. Example: a name "Backups" with {"*.bak", "*.old"} is shown as "Backups (*.bak
    // *.old)", with the bracketed part kept left to right.
    m_patterns.append(patterns);
    m_filterCombo->addItem(name + QLatin1Char(' ') + leftToRight(QLatin1Char('(') + patterns.join(QLatin1Char(' '))
                                                                 + QLatin1Char(')')));
    // The first filter added is applied at once, so the list is filtered before the user touches
    // the combo.
    if (m_patterns.size() == 1)
        applyFilter(0);
}

void FileDialog::applyFilter(int index)
{
    // The range check ignores -1, which the combo reports when it has no current item, and any
    // index with no pattern list.
    if (index >= 0 && index < m_patterns.size())
        m_model->setNameFilters(m_patterns.at(index));
}

void FileDialog::setDefaultSuffix(const QString &suffix) { m_suffix = suffix; }

void FileDialog::setDirectory(const QString &folder) { showFolder(folder); }

// The shown folder is whatever root the model holds, so it always reflects the last showFolder
// call.
QString FileDialog::directory() const { return m_model->rootPath(); }

void FileDialog::showFolder(const QString &folder)
{
    // A relative folder is made absolute against the process's current folder, not the shown one.
    // The box shows native separators while the model keeps forward slashes.
    const QString path = QDir(folder).absolutePath();
    m_view->setRootIndex(m_model->setRootPath(path));
    m_folderEdit->setText(QDir::toNativeSeparators(path));
}

void FileDialog::selectFile(const QString &pathOrName)
{
    const QFileInfo info(pathOf(pathOrName));
    // Only an absolute path moves the shown folder, and only when its folder differs from the
    // current one. The name box always receives just the last component.
    if (QDir::isAbsolutePath(QDir::fromNativeSeparators(pathOrName)) && info.absolutePath() != directory())
        showFolder(info.absolutePath());
    m_nameEdit->setText(info.fileName());
}

QString FileDialog::pathOf(const QString &typed) const
{
    // Relative text is resolved against the shown folder, while absolute text stays as typed.
    // Example: with /data shown, "sub/a.bak" gives /data/sub/a.bak.
    return QDir(directory()).absoluteFilePath(QDir::fromNativeSeparators(typed));
}

QString FileDialog::selectedFile() const
{
    if (m_nameEdit->text().trimmed().isEmpty())
        return QString();
    QString path = pathOf(m_nameEdit->text());
    // The suffix is added only when saving, and only when the name has none. With suffix "bak",
    // "notes" becomes "notes.bak" while "notes.txt" stays as it is. In Open mode the name is taken
    // as typed.
    if (m_mode == Mode::Save && !m_suffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + m_suffix;
    return path;
}

void FileDialog::picked(const QModelIndex &index)
{
    // Folders are skipped so that clicking one does not overwrite the name box.
    if (index.isValid() && !m_model->isDir(index))
        m_nameEdit->setText(m_model->fileName(index));
}

void FileDialog::activated(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    if (m_model->isDir(index)) {
        showFolder(m_model->filePath(index));
        return;
    }
    // Activating a file goes through accept, so the same checks as the button apply.
    m_nameEdit->setText(m_model->fileName(index));
    accept();
}

void FileDialog::accept()
{
    // The checks run in order. A blank box does nothing, a forbidden character gets a message, and
    // a folder name navigates; only after these come the file checks.
    const QString typed = m_nameEdit->text();
    if (typed.trimmed().isEmpty())
        return;
    if (hasForbiddenCharacter(typed)) {
        msg::error(badFileNameMessage());
        return;
    }
    // A folder name, relative or absolute, opens that folder instead of closing the dialog. The
    // box is cleared so a file can be picked inside it.
    if (QFileInfo(pathOf(typed)).isDir()) {
        showFolder(pathOf(typed));
        m_nameEdit->clear();
        return;
    }
    // A missing file to open is the caller's to report, in its own words.
    const QFileInfo chosen(selectedFile());
    if (m_mode == Mode::Save) {
        // The folder part of the chosen path must already exist, since the dialog never creates
        // folders.
        if (!QFileInfo(chosen.absolutePath()).isDir()) {
            msg::error(kNoSuchFolder);
            return;
        }
        // Replacing an existing file needs confirmation; declining keeps the dialog open.
        if (chosen.exists() && !msg::confirm(kReplaceQuestion))
            return;
    }
    // Recorded only on success, so the next dialog starts in the folder this one took its file
    // from.
    lastFolder() = chosen.absolutePath();
    QDialog::accept();
}

QString FileDialog::choose(QWidget *parent, const QString &title, Mode mode, const QString &filterName,
                           const QStringList &patterns, const QString &defaultSuffix)
{
    // The dialog lives on the stack and is destroyed on return, so selectedFile is read before
    // that.
    FileDialog dialog(parent, title, mode);
    dialog.addFilter(filterName, patterns);
    dialog.setDefaultSuffix(defaultSuffix);
    // Any result other than Accepted yields an empty path.
    if (msg::exec(&dialog) != QDialog::Accepted)
        return QString();
    return dialog.selectedFile();
}

} // namespace tk
