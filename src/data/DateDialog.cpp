/*
 * Builds a modal calendar with OK and Cancel buttons and moves one chosen day between it and an
 * edit box. run() sets the title, preselects the start day or today, and reports whether the
 * window was accepted. SetDbEditDate and SetEditDate read the box's date into the calendar and
 * write the chosen day back only on OK. The free functions make a one-use dialog over the edit's
 * window.
 */
#include "data/DateDialog.h"

#include "data/DateTexts.h"
#include "toolkit/Dataset.h"
#include "toolkit/DbControls.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

DateDialog::DateDialog(QWidget *parent) : tk::Dialog(parent)
{
    setObjectName(QStringLiteral("DateDialog"));
    setWindowTitle(QStringLiteral("التاريخ"));
    buildWidgets();
}

void DateDialog::buildWidgets()
{
    m_cld = new QCalendarWidget(this);
    m_cld->setObjectName(QStringLiteral("cld"));
    m_cld->setLayoutDirection(Qt::RightToLeft);
    // Arabic names with Latin digits, as every date text of the program.
    m_cld->setLocale(QLocale(QLocale::Arabic, QLocale::UnitedArabEmirates));
    m_cld->setFirstDayOfWeek(Qt::Sunday);
    // The dates any box takes.
    m_cld->setDateRange(tk::earliestTypedDate(), tk::latestTypedDate());
    // The weekend is Friday and Saturday.
    QTextCharFormat workday = m_cld->weekdayTextFormat(Qt::Monday);
    // Copying the Monday format keeps its font and background, so only the red foreground tells
    // the weekend apart.
    QTextCharFormat weekend = workday;
    weekend.setForeground(Qt::red);
    // Qt numbers Monday 1 to Sunday 7, so the loop covers all seven days, and every day that is
    // not Friday or Saturday gets the workday format back.
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        m_cld->setWeekdayTextFormat(Qt::DayOfWeek(day),
                                    day == Qt::Friday || day == Qt::Saturday ? weekend : workday);
    m_cld->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_cld->setGridVisible(true);

    m_ok = new QPushButton(QStringLiteral("موافق"), this);
    m_ok->setObjectName(QStringLiteral("OkBtn"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("تجاهل"), this);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click on a day is the same as choosing it and pressing OK.
    connect(m_cld, &QCalendarWidget::activated, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_cld);
    layout->addLayout(buttons);
}

void DateDialog::SetDate(const QDate &date)
{
    m_cld->setSelectedDate(date);
}

QDate DateDialog::GetDate() const
{
    return m_cld->selectedDate();
}

bool DateDialog::run(bool, const QString &caption, const QDate &start)
{
    setWindowTitle(caption);
    // A box with no date, or with text that does not read as one, opens the calendar on today.
    SetDate(start.isValid() ? start : tk::today());
    m_cld->setFocus();
    return execute() == QDialog::Accepted;
}

void DateDialog::SetDbEditDate(tk::DbEdit *edit, bool showTime, const QString &caption)
{
    if (!edit)
        return;
    tk::Dataset *dataset = edit->dataset();
    const QString field = edit->fieldName();
    const QDate start = dataset ? dataset->asDate(field) : QDate();
    // A DbEdit without a dataset still shows the window, but nothing is written.
    if (!run(showTime, caption, start) || !dataset)
        return;
    // A browsing dataset is put into edit first; if it cannot enter edit, the field is left
    // unchanged.
    if (!dataset->isEditing() && !dataset->edit())
        return;
    // The text is selected only when the field took the value.
    if (dataset->setValue(field, GetDate()))
        edit->selectAll();
}

void DateDialog::SetEditDate(QLineEdit *edit, bool showTime, const QString &caption)
{
    if (!edit)
        return;
    if (!run(showTime, caption, TextToDate(edit->text())))
        return;
    edit->setText(DateToShortText(GetDate()));
    edit->selectAll();
}

bool chooseDbEditDate(tk::DbEdit *edit, const QString &caption)
{
    DateDialog dialog(edit ? edit->window() : nullptr);
    dialog.SetDbEditDate(edit, false, caption);
    // When the edit was null the window never ran, so the result keeps the dialog's initial
    // rejected value and the answer is false.
    return dialog.result() == QDialog::Accepted;
}

bool chooseEditDate(QLineEdit *edit, const QString &caption)
{
    DateDialog dialog(edit ? edit->window() : nullptr);
    dialog.SetEditDate(edit, false, caption);
    return dialog.result() == QDialog::Accepted;
}
