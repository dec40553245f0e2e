#pragma once
// The user dialog: adds or edits one row of the accounts dataset in place.
// It never shows a stored password: the password boxes start empty, and on
// an existing account empty boxes keep the password it has.

#include "toolkit/Form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tk {
class DbCheckBox;
class DbEdit;
class DbLookupCombo;
class DbText;
}

class TAddUserForm : public tk::Dialog {
    Q_OBJECT
public:
    enum class Mode { Add, Edit, OwnAccount };

    explicit TAddUserForm(QWidget *parent = nullptr);

    // The old reversible password encoding, kept to read accounts stored
    // with it.
    static QString Encode(const QString &password);
    static QString Decode(const QString &stored);

    // Shows the dialog on the current row of the accounts dataset, which the
    // caller has put into insert (Add) or edit (Edit, OwnAccount).
    void Open(Mode mode);
    Mode mode() const { return m_mode; }
    void BitBtn3Click();                 // "تخزين"
    void BitBtn4Click();                 // "تجاهل"
    // Closes the dialog when its user signs out: the pending account is
    // dropped and the users window does not come back.
    void Abandon();

    QWidget *Panel2() const { return m_Panel2; }
    tk::DbLookupCombo *DBLookupComboBox3() const { return m_DBLookupComboBox3; }
    tk::DbLookupCombo *DBLookupComboBox1() const { return m_DBLookupComboBox1; }
    tk::DbEdit *ed1() const { return m_ed1; }
    QLineEdit *ed2() const { return m_ed2; }
    QLineEdit *ed3() const { return m_ed3; }
    tk::DbCheckBox *IsAdmChk() const { return m_IsAdmChk; }
    QLabel *lb1() const { return m_lb1; }

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildWidgets();
    void bindData();
    bool nameTaken(const QString &name, int uid) const;

    QWidget *m_Panel2 = nullptr;
    QLabel *m_Label7 = nullptr;
    tk::DbLookupCombo *m_DBLookupComboBox3 = nullptr;
    tk::DbLookupCombo *m_DBLookupComboBox1 = nullptr;
    tk::DbEdit *m_ed1 = nullptr;
    QLabel *m_lb1 = nullptr;
    QLineEdit *m_ed2 = nullptr;
    QLineEdit *m_ed3 = nullptr;
    tk::DbCheckBox *m_IsAdmChk = nullptr;
    tk::DbText *m_DBText1 = nullptr;
    QPushButton *m_BitBtn3 = nullptr;
    QPushButton *m_BitBtn4 = nullptr;
    Mode m_mode = Mode::Add;
    bool m_bound = false;
    bool m_abandoning = false;
};

extern TAddUserForm *AddUserForm;
