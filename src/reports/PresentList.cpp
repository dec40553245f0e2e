/*
 * Prints either the present employees of a set or every serving employee of a set, each time into
 * a dataset this object owns: m_present for the first, m_serving for the second. onConnection
 * gives that dataset ready for use, or null; on null nothing is loaded, and printRows previews
 * with no rows. printRows sets the in/out band word, then previews the ID, rank and name of each
 * row.
 */
#include "reports/PresentList.h"

#include "data/DataModule.h"
#include "reports/AttendanceLists.h"
#include "toolkit/Dataset.h"

namespace {

// The set's condition goes after Retire<>1, so it has to be empty or start with its own "and". The
// end groups and orders by ID.
const QString kServingOf = QStringLiteral(
    "select ID,Ename,RangeName from Employee E,range R where E.RangeID=R.RangeID and Retire<>1 ");
const QString kServingOfEnd = QStringLiteral(" Group By ID,Ename,RangeName order by ID");

} // namespace

PresentList::PresentList(DataModule &data, QObject *parent)
    : PrintedList(data, QStringLiteral("PrAttendForm"), QStringLiteral("المتواجدون"), QStringLiteral("المتواجدون"), parent)
{
    addAttendanceTitles(QStringLiteral("المتواجدون"));
    // A running number, then the ID, RangeName and EName fields of whichever dataset a print
    // passes.
    addColumns({ListColumn::number(QStringLiteral("م"), QStringLiteral("lb1"), 45),
                ListColumn::field(QStringLiteral("الرقم"), QStringLiteral("lb2"), 110, QStringLiteral("ID")),
                ListColumn::field(QStringLiteral("الرتبة"), QStringLiteral("lb3"), 150, QStringLiteral("RangeName")),
                ListColumn::field(QStringLiteral("الاسم"), QStringLiteral("lb4"), 380, QStringLiteral("EName"))});
    setRows(nullptr);
    // Both datasets have this object as their QObject parent, so they live as long as the list.
    // Keeping them separate means one kind of print never reads rows the other left.
    m_serving = new tk::Dataset(QStringLiteral("ServingRows"), this);
    m_present = new tk::Dataset(QStringLiteral("PresentRows"), this);
}

void PresentList::PrintPresent(const EmpFilter &set, const QString &title)
{
    tk::Dataset *rows = onConnection(*m_present);
    // LoadPresentList fills the given dataset for the set. A null dataset skips loading and
    // previews empty.
    if (rows)
        LoadPresentList(*rows, set);
    printRows(title, QStringLiteral("المتواجدون"), rows);
}

void PresentList::PrintPresentOf(const EmpFilter &set, const QString &title)
{
    tk::Dataset *rows = onConnection(*m_serving);
    // The set's params bind to the placeholders its condition adds, in order.
    if (rows)
        openList(*rows, kServingOf + set.condition() + kServingOfEnd, set.params());
    printRows(title, QString(), rows);
}

void PresentList::printRows(const QString &title, const QString &inOut, tk::Dataset *rows)
{
    // An empty inOut clears the band word for the serving list.
    setText(QStringLiteral("InOutLB"), inOut);
    previewAttendance(title, {QStringLiteral("ID"), QStringLiteral("RangeName"), QStringLiteral("EName")}, rows);
}
