#pragma once
// The substitute dialog "إضافة بديل": a small tool window on top of the
// leave window, entering a new substitute of one leave on its own row. The
// substitute is chosen from the officers free to stand in.

#include "toolkit/Form.h"

#include <QDate>
#include <QVariant>

class QPushButton;
class QToolButton;
class DataModule;

namespace tk {
class ActionList;
class Dataset;
class DbEdit;
class DbLookupCombo;
}

class SubstituteDialog : public tk::Form {
    Q_OBJECT
public:
    explicit SubstituteDialog(DataModule &data, QWidget *parent = nullptr);

    // A new substitute of leave vacId of `employee`, from `from` to `to` to
    // begin with. A substitute already being entered is finished first.
    void newSubstitute(const QVariant &vacId, const QVariant &employee, const QDate &from, const QDate &to);

    // "تخزين": stores the substitute and closes; a refused store keeps the
    // dialog open with the row pending.
    void store();
    // "تجاهل" and Esc: drops the pending substitute and closes.
    void cancel();
    void chooseFromDate();
    void chooseToDate();

signals:
    // A substitute of leave vacId was stored.
    void stored(const QVariant &vacId);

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
    DataModule &m_data;
    tk::Dataset *m_substitute = nullptr;   // the new row
    tk::Dataset *m_candidates = nullptr;   // who may stand in
};
