#pragma once
// The main window: start page with the letterhead and the date header, the
// sign-in panels, the menus, the toolbar and the main action list through
// which every other window is opened.

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QImage;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class DataModule;
class OptionsWindow;
class PasswordPrompt;
class StartShape;

namespace tk {
class ActionList;
}

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    using Handler = std::function<void()>;
    // Windows of administration the program opens for this one.
    struct Links {
        Handler showUsers;                            // the accounts list
        std::function<void(int uid)> editOwnAccount;  // the signed-in user's own account
    };
    void setLinks(Links links) { m_links = std::move(links); }
    // The options window whose settings the start-up reads and the closing
    // saves, and which the options commands show.
    void setOptionsWindow(OptionsWindow *options);

    // `data`: the data module it connects, signs in on and administers.
    explicit MainWindow(DataModule &data, QWidget *parent = nullptr);
    ~MainWindow() override;

    // ---- state shared with the other windows --------------------------
    bool IsAdmin() const { return m_isAdmin; }
    // How the employee window's edit mode was entered: 1 by its own edit
    // button (closing goes back to browsing), 0 otherwise. The record
    // dialogs keep their own opener.
    int OpenedFrom() const { return m_openedFrom; }
    void setOpenedFrom(int code) { m_openedFrom = code; }
    // Whether closing asks first (and then saves the options); the restart
    // after a restore or an upgrade clears it.
    bool ConfirmExit() const { return m_confirmExit; }
    void setConfirmExit(bool on) { m_confirmExit = on; }
    // Writes the options window's values to the options file, as a
    // confirmed exit does but without signing out (the restart).
    void writeOptions();

    // The signed-in account: 0 and "" while signed out; 0 and "adm" for the
    // automatic administrator, who has no account.
    int SignedInUid() const { return m_signedInUid; }
    QString SignedInUserName() const { return m_signedInUserName; }
    // Whether `typed` is the signed-in user's password, checked against the
    // stored hash (the administrator gates ask for it again). Always false
    // for the automatic administrator and while signed out.
    bool VerifySignedInPassword(const QString &typed) const;
    // The data module; nullptr once it is gone.
    DataModule *dataModule() const;

    // ---- start-up, sign-in, sign-out ----------------------------------
    // The first showing, before the window first paints: options,
    // sign-out, date header. Runs once, from the first show event.
    void FormShow();
    // Whether the start-up after the first paint has run: the connection
    // (the catalog's data loaded), then the administrator check, which may
    // sign the automatic administrator in. started() says when.
    bool isStarted() const { return m_started; }
    void LogIn(bool admin, const QString &name);
    void LogOut();
    void signIn();                       // "دخول": the sign-in check
    void ShowMainCommands(bool on);
    // Normal (on) or suspended (off) main and leave action lists.
    void EnableActions(bool on);
    // Held, the lists stay suspended whoever asks for them back (the
    // employee window while it is shown); released, they follow the sign-in.
    void holdCommands(bool held);

    // ---- commands -----------------------------------------------------
    void ExitUserExecute();              // Ctrl+F1
    void OptActionExecute();
    void UsersActionExecute();
    void editOwnAccount();               // "تعديل بياناتي": the user's own account
    // Opens employee `id` for editing: the employee editor's work.
    void EditEmployee(int id);

    // ---- database administration (Administration.cpp) -------------------------
    void backUpCatalog();                // "نسخ احتياطي": backup to a file
    void restoreCatalog();               // "استرجاع النسخة الاحتياطية"
    void confirmDeleteAllData();         // "افراغ قاعدة البيانات"
    void confirmUpgradeCatalog();        // "صيانة قاعدة البيانات": schema upgrade

    // ---- windows built on top of this one -----------------------------
    // Attaches the handler of a command by the name of its action or menu
    // item (e.g. "VacAction", "N28", "DepM"). A command without a handler
    // stays disabled. Returns false for an unknown name.
    bool setCommand(const QString &name, Handler handler);
    bool hasCommand(const QString &name) const;
    // What EditEmployee runs: the employee window edits him.
    void setEmployeeEditor(std::function<void(int id)> editEmployee);
    // The leave window's action list (suspended with the main list) and its
    // administrator-only edit action.
    void setVacActions(tk::ActionList *list, QAction *editVacAction);
    // The course form's logo follows the start page's.
    void setLogoListener(std::function<void(const QImage &)> listener);
    // Runs once the window has first painted, before the catalog is connected.
    void setAfterFirstPaint(std::function<void()> work);
    // Ties the options window and the data module to this window; called
    // by the first showing, harmless to repeat.
    void connectWindows();

    // ---- controls other windows read ----------------------------------
    tk::ActionList *ActionList1() const { return m_actions; }
    QAction *action(const QString &name) const;   // list action or menu item
    QMenu *menu(const QString &name) const;       // "m1", "AdditionMenu", ...
    QLabel *DateLB() const { return m_DateLB; }
    QLabel *DateLB1() const { return m_DateLB1; }
    QLabel *UNameLb() const { return m_UNameLb; }
    QWidget *UserInPanel() const { return m_UserInPanel; }
    QWidget *UserOutPanel() const { return m_UserOutPanel; }
    QWidget *FirstTimePanel() const { return m_FirstTimePanel; }
    QLineEdit *UEdit() const { return m_UEdit; }
    QLineEdit *PEdit() const { return m_PEdit; }
    QToolBar *ToolBar1() const { return m_ToolBar1; }
    QLabel *Image1() const { return m_Image1; }
    PasswordPrompt *ProPasswordDialog1() const { return m_ProPasswordDialog1; }
    void setStartColor(const QColor &color);
    QColor startColor() const;
    void setLogo(const QImage &logo);

signals:
    // The window closed for good: the program ends.
    void programEnding();
    // Someone signed in (the session says who and with which rights).
    void signedIn();
    // Nobody is signed in any more.
    void signedOut();
    // The start-up after the first paint has run (ConnectCatalog).
    void started();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildStartPage();
    QWidget *buildSignInPanels();
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption,
                     QAction *listAction = nullptr);
    void runItem(QAction *item);
    void setAdminEnabled(QAction *action, bool on);
    void refreshEnabled(QAction *action);
    void rehashPassword(int uid, const QString &typed);
    // The start-up after the first paint (see isStarted).
    void ConnectCatalog();

    tk::ActionList *m_actions = nullptr;
    QHash<QString, QAction *> m_items;           // menu items by name
    QHash<QString, QMenu *> m_menus;
    QHash<QAction *, Handler> m_handlers;        // by list action or plain menu item
    QHash<QAction *, bool> m_wantEnabled;        // before a missing handler disables it
    QAction *m_queryItem = nullptr;              // "استعلام" on the menu bar
    QToolBar *m_ToolBar1 = nullptr;
    StartShape *m_Shape1 = nullptr;
    QLabel *m_Image1 = nullptr;
    QLabel *m_DateLB = nullptr;
    QLabel *m_DateLB1 = nullptr;
    QList<QLabel *> m_letterhead;
    QWidget *m_UserInPanel = nullptr;
    QWidget *m_UserOutPanel = nullptr;
    QWidget *m_FirstTimePanel = nullptr;
    QLineEdit *m_UEdit = nullptr;
    QLineEdit *m_PEdit = nullptr;
    QLabel *m_UNameLb = nullptr;
    QLabel *m_FirstTimeUserLB = nullptr;
    QPushButton *m_signInBtn = nullptr;
    QPushButton *m_signOutBtn = nullptr;
    QPushButton *m_optionsBtn = nullptr;
    PasswordPrompt *m_ProPasswordDialog1 = nullptr;

    Links m_links;
    // Checked: the program deletes the data module before this window.
    QPointer<DataModule> m_data;
    QPointer<OptionsWindow> m_options;
    std::function<void(int)> m_editEmployee;
    std::function<void(const QImage &)> m_logoListener;
    std::function<void()> m_afterFirstPaint;
    QPointer<tk::ActionList> m_vacActions;
    QPointer<QAction> m_editVacAction;

    bool m_isAdmin = false;
    bool m_signedIn = false;
    bool m_automatic = false;            // the first-time sign-in without an account
    bool m_confirmExit = true;
    bool m_shownOnce = false;
    bool m_commandsHeld = false;
    bool m_connectQueued = false;        // the first paint has asked for ConnectCatalog
    bool m_started = false;
    int m_openedFrom = 0;
    int m_signedInUid = 0;
    QString m_signedInUserName;
};
