/*
 * Orders and reads row values for the datasets. compareRows picks one way of comparing per pair: a
 * null on either side makes the pair incomparable, a date type on either side compares both as
 * dates, a number type on either side compares both as numbers, and anything else compares as
 * case-sensitive text. RowValue wraps a reference to the caller's QVariant, reads its type once,
 * and reads ints, doubles and strings in place without converting them. toDate reads the fixed
 * "yyyy-MM-dd" and "yyyy/MM/dd" shape by hand before falling back to Qt's parser.
 */
#include "toolkit/ValueOrder.h"

#include <QDateTime>

namespace tk {

namespace {

// Bool counts as a number, so true and false order as 1 and 0 against other numbers.
bool isNumericTypeId(int t)
{
    return isIntegerType(t) || t == QMetaType::Double || t == QMetaType::Float || t == QMetaType::Bool;
}

bool isNumericType(const QVariant &v) { return isNumericTypeId(v.typeId()); }

bool isDateTypeId(int t) { return t == QMetaType::QDate || t == QMetaType::QDateTime; }

// A value of type `t` as a number; the number types rows hold are read in place.
std::optional<double> asNumber(const QVariant &v, int t)
{
    switch (t) {
    case QMetaType::Bool:
        return v.toBool() ? 1.0 : 0.0;
    case QMetaType::Int:
        return *static_cast<const int *>(v.constData());
    case QMetaType::LongLong:
        return double(*static_cast<const qlonglong *>(v.constData()));
    case QMetaType::Double:
        return *static_cast<const double *>(v.constData());
    default:
        break;
    }
    if (isNumericTypeId(t))
        return v.toDouble();
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (ok)
        return d;
    return std::nullopt;
}

template <typename T>
int order(const T &a, const T &b)
{
    // Gives a three-way result (-1, 0 or 1) from operator< alone.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A value of a row, whose facts are worked out only when asked.
class RowValue {
public:
    // Holds a reference, so the QVariant must outlive this object; compareValues keeps both inside
    // one call.
    explicit RowValue(const QVariant &v) : v_(v), type_(v.typeId()) {}
    bool null() const { return type_ == QMetaType::UnknownType || v_.isNull(); }
    bool dateType() const { return isDateTypeId(type_); }
    bool numericType() const { return isNumericTypeId(type_); }
    QDate date() const { return toDate(v_); }
    std::optional<double> number() const { return asNumber(v_, type_); }
    // A QString value is returned in place. Any other type is converted into the caller's `store`,
    // so the returned reference lives only as long as that store.
    const QString &text(QString &store) const
    {
        if (type_ == QMetaType::QString)
            return *static_cast<const QString *>(v_.constData());
        store = v_.toString();
        return store;
    }

private:
    const QVariant &v_;
    int type_;
};

// Numbers numerically, dates as dates, else text; empty when they cannot be
// compared.
std::optional<int> compareRows(const RowValue &a, const RowValue &b)
{
    if (a.null() || b.null())
        return std::nullopt;
    // A date type on either side forces a date comparison, so a date against "2024-03-05" compares
    // as dates, and against "abc" it is incomparable.
    if (a.dateType() || b.dateType()) {
        const QDate da = a.date(), db = b.date();
        if (!da.isValid() || !db.isValid())
            return std::nullopt;
        return order(da, db);
    }
    const bool na = a.numericType(), nb = b.numericType();
    if (na || nb) {
        const auto x = a.number(), y = b.number();
        if (x && y)
            return order(*x, *y);
        // Two number types that cannot both be read give nothing. When only one side is a number,
        // 5 against "abc" falls through and compares "5" with "abc" as text.
        if (na && nb)
            return std::nullopt;
        // A number against text that is no number: compare as text.
    }
    QString storeA, storeB;
    // QString::compare may return any negative or positive size, and ordering it against 0 folds
    // that to -1, 0 or 1.
    return order(QString::compare(a.text(storeA), b.text(storeB), Qt::CaseSensitive), 0);
}

} // namespace

QDate toDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // left(10) drops any time part, so "2024-03-05 10:00" becomes "2024-03-05".
    const QString s = v.toString().trimmed().left(10);
    if (s.size() != 10)
        return {};
    // Every date the engines hand back has this shape: read it in place,
    // the parser below is slow for whole tables.
    const QChar sep = s.at(4);
    // Both separators must match each other, so "2024/03/05" gives 2024, 3 and 5, while
    // "2024-03/05" goes to the parsers below.
    if ((sep == QLatin1Char('-') || sep == QLatin1Char('/')) && s.at(7) == sep) {
        int parts[3] = {0, 0, 0};
        const int from[3] = {0, 5, 8}, to[3] = {4, 7, 10};
        bool digits = true;
        for (int p = 0; p < 3 && digits; ++p) {
            for (int i = from[p]; i < to[p]; ++i) {
                const ushort c = s.at(i).unicode();
                if (c < '0' || c > '9') {
                    digits = false;
                    break;
                }
                parts[p] = parts[p] * 10 + (c - '0');
            }
        }
        // A day that does not exist, such as 2024-02-30, gives an invalid QDate here, and the
        // parsers below are not tried.
        if (digits)
            return QDate(parts[0], parts[1], parts[2]);
    }
    QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("yyyy/MM/dd"));
    return d;
}

bool isNumber(const QVariant &v) { return isNumericType(v); }

bool isIntegerType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

std::optional<int> compareValues(const QVariant &a, const QVariant &b)
{
    return compareRows(RowValue(a), RowValue(b));
}

} // namespace tk
