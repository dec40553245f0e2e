#pragma once
// What the printed lists share: A4 portrait with 10 mm margins, a title in
// the page header, a title band, then a table whose headings repeat on
// every page and whose framed row band prints once per row, columns laid
// out from the right and centred on the page.

#include "reports/LetterBase.h"

#include <memory>

namespace tk {
class Dataset;
}

// A column of a printed list: its heading over one cell per row.
struct ListColumn {
    enum class Kind { RowNumber, Field, Fixed };
    QString heading;
    QString name;                 // the cell's element
    double width = 100;
    Kind kind = Kind::Field;
    QString value;                // Field: the field name; Fixed: the text

    static ListColumn number(const QString &heading, const QString &name, double width);
    static ListColumn field(const QString &heading, const QString &name, double width, const QString &field);
    static ListColumn fixed(const QString &heading, const QString &name, double width, const QString &text);
};

// The rows of `dataset` as they are now, kept in memory (the dataset may
// be gone or read again before the print): the fields in `yesNo` print "نعم"
// or "لا", dates yyyy/MM/dd. A closed dataset gives no rows.
std::shared_ptr<rep::RowSource> snapshotRows(const tk::Dataset &dataset, const QStringList &fields,
                                             const QStringList &yesNo = {});

class PrintedList : public PrintedForm {
    Q_OBJECT
public:
    // Rows of a dataset, read through the fields' display formats, or rows
    // kept in memory.
    void setRows(tk::Dataset *dataset);
    void setRows(std::shared_ptr<rep::RowSource> rows);
    // Points a column's cell at another field of the rows.
    void bindColumn(const QString &name, const QString &field);

    // Lays auto-sized labels out from `right` leftwards, `gap` apart, in
    // the order given; called after their captions are written.
    static void placeRightToLeft(const QList<rep::TextElement *> &labels, double right, double gap);

protected:
    PrintedList(DataModule &data, const QString &objectName, const QString &caption, const QString &reportTitle,
                QObject *parent = nullptr);

    rep::Band *addPageHeader(double height);
    rep::Band *addTitleBand(double height, const QString &name = QStringLiteral("TitleBand"));
    // A bold label centred across the band.
    rep::TextElement *addCentredTitle(rep::Band *band, const QString &name, const QString &caption, double top,
                                      double pointSize = 14);
    // An auto-sized label keeping its right edge at `right`.
    rep::TextElement *addRightLabel(rep::Band *band, const QString &name, const QString &caption, double right,
                                    double top, bool bold = false);
    // The headings band and the row band.
    void addColumns(const QList<ListColumn> &columns);
    // The attendance lists' top: the list's title GNameLB in the page
    // header, InOutLB centred on a framed title band.
    void addAttendanceTitles(const QString &inOut);
    // An attendance list of the rows of `rows` under `title`: the cells lb2,
    // lb3, ... bound to `fields` in that order; always the preview.
    void previewAttendance(const QString &title, const QStringList &fields, tk::Dataset *rows);

    double bandWidth() const;
    // `rows` on the forms' connection, to be read for one print; nullptr
    // without a connection.
    tk::Dataset *onConnection(tk::Dataset &rows) const;

private:
    rep::Band *m_rowBand = nullptr;
};

// One employee's list (his leave, his absences): a fixed heading, then his
// number, rank and name on the title band, then the rows of one select.
// Follows the options' preview switch.
class EmployeeRecordList : public PrintedList {
    Q_OBJECT
public:
    // The employee's heading (IdLb, NameLB, RangeLB, all written on every
    // print, empty when they cannot be read) and his rows, then preview or
    // print.
    void PrintEmployee(int id);

protected:
    // The columns of both: number, `subject`, days, `fromField`,
    // `toField`, approver, returned.
    static QList<ListColumn> detailColumns(const ListColumn &subject, const QString &fromField,
                                           const QString &toField);
    // `rowsSql` takes the employee's number as its one value; the columns'
    // fields are read from its rows, IsBack printed as "نعم" or "لا".
    EmployeeRecordList(DataModule &data, const QString &objectName, const QString &caption, const QString &heading,
                 const QList<ListColumn> &columns, const QString &rowsSql, QObject *parent = nullptr);

private:
    void fillEmployee(int id);
    // After the captions: the three pairs from the right edge leftwards.
    void placeEmployee();

    QString m_rowsSql;
    QStringList m_fields;
};
