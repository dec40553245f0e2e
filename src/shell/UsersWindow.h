#pragma once
// The users window: the accounts list with add, edit and delete, for
// administrators. It reads the accounts each time it is shown; the user
// dialog, which the program opens for it, edits its own copy of an account.

#include "toolkit/Form.h"

#include <functional>

class QLabel;
class QPushButton;
class DataModule;

namespace tk {
class Dataset;
class DbGrid;
class DbText;
}

class UsersWindow : public tk::Form {
    Q_OBJECT
public:
    struct Links {
        std::function<void()> addAccount;             // the user dialog on a new account
        std::function<bool(int uid)> editAccount;     // on this account; false when it is not there
    };

    explicit UsersWindow(DataModule &data, QWidget *parent = nullptr);
    void setLinks(Links links) { m_links = std::move(links); }

    void addUser();                      // "إضافة مستخدم"
    void editUser();                     // "تعديل المستخدم"
    void deleteUser();                   // "حذف مستخدم"
    // Shows the list again on the account numbered `uid` (0: where it was).
    void showAccount(int uid);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildWidgets();
    bool signedInAdmin() const;

    DataModule &m_data;
    Links m_links;
    tk::Dataset *m_users = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_kindLabel = nullptr;
    tk::DbGrid *m_grid = nullptr;
    tk::DbText *m_kind = nullptr;
    QPushButton *m_addUserBtn = nullptr;
    QPushButton *m_editBtn = nullptr;
    QPushButton *m_deleteUserBtn = nullptr;
};
