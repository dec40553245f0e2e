#pragma once
// The program's own small file dialog: Arabic and right to left like every
// other window, while what reads left to right (paths, file names, patterns,
// sizes and times) stays so. Qt's widget dialog mirrors paths ("/home/x"
// shows as "home/x/") and offers no public way to keep them left to right.

#include <QDialog>
#include <QStringList>

#include <memory>

class QComboBox;
class QFileIconProvider;
class QFileSystemModel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTreeView;

namespace tk {

class FileDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Open, Save };

    FileDialog(QWidget *parent, const QString &title, Mode mode);
    ~FileDialog() override;

    // A choice of files: a name and its patterns, e.g. "النسخ الاحتياطية"
    // and {"*.bak"}. The first filter added is the one shown first.
    void addFilter(const QString &name, const QStringList &patterns);
    // Saving: a name typed without a suffix takes this one.
    void setDefaultSuffix(const QString &suffix);
    void setDirectory(const QString &folder);
    QString directory() const;
    // A full path (its folder is shown) or a name in the folder shown.
    void selectFile(const QString &pathOrName);
    // What the name box holds, as a full path; empty when it holds nothing.
    QString selectedFile() const;

    // Takes the name box's file when it is one to take: a folder is opened
    // instead; a name with a character no file name holds is refused with a
    // message; saving adds the default suffix and asks before replacing a
    // file. A missing file to open is left to the caller to report.
    void accept() override;

    // Runs the dialog through the messages layer; the file chosen, or empty.
    static QString choose(QWidget *parent, const QString &title, Mode mode, const QString &filterName,
                          const QStringList &patterns, const QString &defaultSuffix = QString());

private:
    void build();
    void applyFilter(int index);
    void showFolder(const QString &folder);
    void activated(const QModelIndex &index);
    void picked(const QModelIndex &index);
    QString pathOf(const QString &typed) const;

    Mode m_mode;
    QString m_suffix;
    QList<QStringList> m_patterns;
    std::unique_ptr<QFileIconProvider> m_icons;   // outlives the model, which uses it
    QFileSystemModel *m_model = nullptr;
    QLineEdit *m_folderEdit = nullptr;
    QTreeView *m_view = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QComboBox *m_filterCombo = nullptr;
    QPushButton *m_acceptButton = nullptr;
};

} // namespace tk
