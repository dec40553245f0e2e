#pragma once
// The users window: the accounts list with add, edit and delete, for
// administrators; and the opener of the signed-in user's own account.

#include "toolkit/Form.h"

class QLabel;
class QPushButton;

namespace tk {
class DbGrid;
class DbText;
}

class TUsersForm : public tk::Form {
    Q_OBJECT
public:
    explicit TUsersForm(QWidget *parent = nullptr);

    void BitBtn1Click();                 // "إضافة مستخدم"
    void EditBtnClick();                 // "تعديل المستخدم"
    void BitBtn3Click();                 // "حذف مستخدم"
    // Opens the user dialog on the account numbered `uid` alone; only its
    // password may change there. False when there is no such account.
    bool EditOwnAccount(int uid);

    tk::DbGrid *DBGrid1() const { return m_DBGrid1; }
    tk::DbText *DBText1() const { return m_DBText1; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildWidgets();
    QLabel *m_Label4 = nullptr;
    QLabel *m_Label5 = nullptr;
    tk::DbGrid *m_DBGrid1 = nullptr;
    tk::DbText *m_DBText1 = nullptr;
    QPushButton *m_BitBtn1 = nullptr;
    QPushButton *m_EditBtn = nullptr;
    QPushButton *m_BitBtn3 = nullptr;
};

extern TUsersForm *UsersForm;
