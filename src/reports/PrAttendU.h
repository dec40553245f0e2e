#pragma once
// The list of present employees "المتواجدون", which also prints every
// serving employee of a group, office or branch. Both always open the
// preview, whatever the options' preview switch says.

#include "reports/ListBase.h"
#include "reports/QueryU.h"

class TPrAttendForm : public TListForm {
    Q_OBJECT
public:
    explicit TPrAttendForm(QObject *parent = nullptr);

    // The present employees of the set (the query window's present list,
    // QuerySql1) under `title`, with "المتواجدون" on the title band.
    void PrintPresent(const EmpFilter &set, const QString &title);
    // Every serving employee of the set under `title`.
    void PrintPresentOf(const EmpFilter &set, const QString &title);

private:
    void printRows(const QString &title, const QString &inOut, tk::Dataset *rows);
};

extern TPrAttendForm *PrAttendForm;

// The prints by FilterCode (see EmpFilter::fromCode), through PrAttendForm.
void PrintPresent(int code, const QString &title);
void PrintPresentOf(int code, const QString &title);
// The main window's "المتواجدون": presence recomputed, then the present
// list of everybody.
void PrAttendActionExecute();
