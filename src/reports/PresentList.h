#pragma once
// The list of present employees "المتواجدون", which also prints every
// serving employee of a group, office or branch. Both always open the
// preview, whatever the options' preview switch says.

#include "reports/ListBase.h"
#include "rules/EmpFilter.h"

class DataModule;

class PresentList : public PrintedList {
    Q_OBJECT
public:
    explicit PresentList(DataModule &data, QObject *parent = nullptr);

    // The present employees of the set under `title`, with "المتواجدون" on
    // the title band.
    void PrintPresent(const EmpFilter &set, const QString &title);
    // Every serving employee of the set under `title`.
    void PrintPresentOf(const EmpFilter &set, const QString &title);

private:
    void printRows(const QString &title, const QString &inOut, tk::Dataset *rows);

    tk::Dataset *m_serving;   // every serving employee of the set, read per print
    tk::Dataset *m_present;   // the present employees, read per print
};

