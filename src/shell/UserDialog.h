#pragma once
// The user dialog: adds an account or edits one, on its own copy of the
// account's row, and stores it. It never shows a stored password: the
// password boxes start empty, and on an existing account empty boxes keep
// the password it has.

#include "toolkit/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class DataModule;

namespace tk {
class Dataset;
class DbCheckBox;
class DbEdit;
class DbLookupCombo;
}

class UserDialog : public tk::Dialog {
    Q_OBJECT
public:
    enum class Mode { Add, Edit, OwnAccount };

    explicit UserDialog(DataModule &data, QWidget *parent = nullptr);

    // The old reversible password encoding, kept to read accounts stored
    // with it.
    static QString Encode(const QString &password);
    static QString Decode(const QString &stored);

    // Shows the dialog on a new account.
    void openNew();
    // Shows the dialog on the account numbered `uid` (Edit, or OwnAccount:
    // only its password may change). False when there is no such account.
    bool openAccount(int uid, Mode mode);
    Mode mode() const { return m_mode; }
    void store();                        // "تخزين"
    void discard();                      // "تجاهل"
    // Closes the dialog when its user signs out: the pending account is
    // dropped and the users window does not come back.
    void Abandon();

signals:
    // The dialog closed, not by a sign-out, from adding or editing an
    // account (not the user's own): the list comes back, on the account
    // stored (0: none).
    void backToList(int storedUid);

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildWidgets();
    void present(Mode mode);
    bool nameTaken(const QString &name, int uid) const;

    DataModule &m_data;
    tk::Dataset *m_account = nullptr;    // the one account shown
    tk::Dataset *m_employees = nullptr;  // whom a new account may belong to
    QWidget *m_Panel2 = nullptr;
    QLabel *m_Label7 = nullptr;
    tk::DbLookupCombo *m_DBLookupComboBox3 = nullptr;
    tk::DbLookupCombo *m_DBLookupComboBox1 = nullptr;
    tk::DbEdit *m_ed1 = nullptr;
    QLabel *m_lb1 = nullptr;
    QLineEdit *m_ed2 = nullptr;
    QLineEdit *m_ed3 = nullptr;
    tk::DbCheckBox *m_IsAdmChk = nullptr;
    QPushButton *m_storeBtn = nullptr;
    QPushButton *m_discardBtn = nullptr;
    Mode m_mode = Mode::Add;
    int m_storedUid = 0;
    bool m_abandoning = false;
};
