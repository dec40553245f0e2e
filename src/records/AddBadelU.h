#pragma once
// The substitute dialog "إضافة بديل": a small tool window on top of the
// leave window, editing the new substitute row that the leave window's
// "إضافة بديل" inserted into BadelTB. The substitute is chosen from the
// candidates in BodalaSQL.

#include "toolkit/Form.h"

class QPushButton;
class QToolButton;

namespace tk {
class ActionList;
class DbEdit;
class DbLookupCombo;
}

class TAddBadelForm : public tk::Form {
    Q_OBJECT
public:
    explicit TAddBadelForm(QWidget *parent = nullptr);

    // Binds the controls to the data module (when it exists); done once.
    void bindData();

    // "تخزين": stores the substitute and closes; a refused store keeps the
    // dialog open with the row pending.
    void SaveBtnClick();
    // "تجاهل" and Esc: drops the pending substitute and closes.
    void CancelBtnClick();
    void FromDBtnClick();
    void ToDBtnClick();

    tk::DbLookupCombo *IdCombo() const { return m_IdCombo; }        // by number
    tk::DbLookupCombo *NameCombo() const { return m_NameCombo; }    // by name
    tk::DbLookupCombo *RankCombo() const { return m_RankCombo; }
    tk::DbEdit *FromDEd() const { return m_FromDEd; }
    tk::DbEdit *ToDEd() const { return m_ToDEd; }
    QPushButton *SaveBtn() const { return m_SaveBtn; }
    QPushButton *CancelBtn() const { return m_CancelBtn; }

protected:
    // Placed in the middle of the screen, the focus on the number.
    void shownByProgram() override;
    // Closing by the frame drops the pending substitute too.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWidgets();

    tk::DbLookupCombo *m_IdCombo = nullptr;
    tk::DbLookupCombo *m_NameCombo = nullptr;
    tk::DbLookupCombo *m_RankCombo = nullptr;
    tk::DbEdit *m_FromDEd = nullptr;
    QToolButton *m_FromDBtn = nullptr;
    tk::DbEdit *m_ToDEd = nullptr;
    QToolButton *m_ToDBtn = nullptr;
    QPushButton *m_SaveBtn = nullptr;
    QPushButton *m_CancelBtn = nullptr;
    tk::ActionList *m_actions = nullptr;
    bool m_bound = false;
};

extern TAddBadelForm *AddBadelForm;
