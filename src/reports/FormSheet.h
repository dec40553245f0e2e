#pragma once
// Building blocks of the printed forms that are not letters (the leave
// voucher, the ministry forms, the civilian form): captions and values in
// right-to-left rows, double frames and rules, the emblem. Positions are
// layout units on the form's one page band; right-hand texts keep their
// right edge.

#include "report/ReportLayout.h"

#include <QImage>

// The emblem printed at the top of the voucher and the ministry forms.
QImage FormEmblem();

class FormSheet {
public:
    explicit FormSheet(rep::Band *band) : m_band(band) {}
    rep::Band *band() const { return m_band; }

    // An auto-sized text keeping its right (left) edge at `x`. Captions
    // written with their punctuation first (":الاسم", "....: التوقيع",
    // "/الملازم") were designed for a left-to-right paragraph and are
    // printed as one.
    rep::TextElement *right(const QString &name, const QString &caption, double x, double top,
                            const QFont &font);
    rep::TextElement *left(const QString &name, const QString &caption, double x, double top,
                           const QFont &font);
    // A text centred between `left` and `left + width`.
    rep::TextElement *centred(const QString &name, const QString &caption, double left, double width,
                              double top, const QFont &font);
    // A fixed box whose text keeps to its right edge; `lines` > 1 wraps.
    rep::TextElement *box(const QString &name, const QString &caption, double left, double top,
                          double width, const QFont &font, int lines = 1);
    // A box printing a field of the record the form is printed for (bound
    // with PrintedForm::bindDataTexts).
    rep::TextElement *dataBox(const QString &name, const QString &field, double left, double top,
                              double width, const QFont &font);

    // A row entry: a caption keeping its right edge at `x`, and the value's
    // box (`valueName`, `width` wide) whose right edge stands `captionWidth`
    // left of it; returns the value's box.
    rep::TextElement *pair(const QString &captionName, const QString &caption, const QString &valueName,
                           double x, double top, double captionWidth, double width, const QFont &captionFont,
                           const QFont &valueFont);

    // Entries one under the other, `row` apart, starting at `top`. A value
    // with a field prints that field of the form's record; the caption is
    // named "Cap" + the value's name. Returns the top of the next row.
    struct Entry {
        QString caption;
        QString value;
        QString field;
    };
    double entries(const QList<Entry> &list, double x, double top, double row, double captionWidth, double width,
                   const QFont &captionFont, const QFont &valueFont);

    // Where a value goes in a caption's run of blanks: the right edge of a
    // value standing after the first `before` characters of `caption`, a
    // right-to-left caption right-aligned at `captionRight`.
    static double gapRight(const QString &caption, int before, double captionRight, const QFont &font);

    void frame(const QString &name, const QRectF &rect, double pen = 1);
    // Two frames, the outer one `gap` outside the inner one.
    void doubleFrame(const QString &name, const QRectF &inner, double gap, double outerPen, double innerPen);
    // Two horizontal lines, 3 units apart.
    void doubleRule(const QString &name, double left, double right, double top);
    rep::ImageElement *emblem(const QString &name, double left, double top, double width, double height);

private:
    rep::Band *m_band;
};
