#pragma once
// The date window: one modal calendar that every caller hands an edit box
// and a caption; the chosen day goes back into the box on OK.

#include "toolkit/Form.h"

#include <QDate>

class QCalendarWidget;
class QLineEdit;
class QPushButton;

namespace tk {
class DbEdit;
}

class DateDialog : public tk::Dialog {
    Q_OBJECT
public:
    explicit DateDialog(QWidget *parent = nullptr);

    // A data-aware edit bound to a date field. On OK the field takes the
    // chosen day (the dataset goes into edit if it is browsing); the row is
    // never posted here. Errors leave the field as it was.
    void SetDbEditDate(tk::DbEdit *edit, bool showTime, const QString &caption);
    // A plain edit holding a date in the user's short date format.
    void SetEditDate(QLineEdit *edit, bool showTime, const QString &caption);
    void SetDate(const QDate &date);
    QDate GetDate() const;

private:
    void buildWidgets();
    // Shows the window modally; true on OK.
    bool run(bool showTime, const QString &caption, const QDate &start);

    QCalendarWidget *m_cld = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

// The date window for one choice, over the edit's window: as
// DateDialog::SetDbEditDate and SetEditDate. True when OK chose a day. Every
// window's date buttons use these.
bool chooseDbEditDate(tk::DbEdit *edit, const QString &caption);
bool chooseEditDate(QLineEdit *edit, const QString &caption);
