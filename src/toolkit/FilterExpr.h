#pragma once
// Row filters evaluated in memory, never sent to the engine.
//
// Grammar (keywords and field names without regard to case):
//   expr    := orExpr
//   orExpr  := andExpr { OR andExpr }
//   andExpr := notExpr { AND notExpr }
//   notExpr := NOT notExpr | primary
//   primary := '(' expr ')' | operand op operand | operand IS [NOT] NULL
//   op      := = | <> | != | < | > | <= | >=
//   operand := field | number | 'text' ('' inside is one quote)
//            | TRUE | FALSE | NULL | ? (the next bound value)
// Comparisons with a null are false, as in SQL.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tk {

class FilterExpr {
public:
    struct Node;

    // Gives the column of a field in the rows to be tested, -1 when the rows
    // lack it.
    using ColumnOf = std::function<int(const QString &field)>;

    // The expression bound to one row layout: field names are resolved to
    // columns once, so that testing a row looks nothing up by name and copies
    // no value. Lives no longer than its expression.
    class Bound {
    public:
        Bound() = default;
        // False for every row when the layout lacks a field of the expression.
        bool matches(const QVariantList &row) const;

    private:
        friend class FilterExpr;
        const Node *root_ = nullptr;
        std::vector<int> columns_;       // per field reference, see Node::slot
    };

    // Parses `text`; nullptr and a message in *error when it does not parse.
    // "?" placeholders take `params` in order.
    static std::unique_ptr<FilterExpr> parse(const QString &text, QString *error = nullptr,
                                             const QVariantList &params = {});
    ~FilterExpr();

    Bound bind(const ColumnOf &columnOf) const;
    // The field names the expression refers to (as written).
    QStringList fieldNames() const;

    // Orders two values: numbers numerically, dates as dates, else text.
    // Empty when they cannot be compared (a null, or a date against text
    // that is no date).
    static std::optional<int> compare(const QVariant &a, const QVariant &b);
    // A date from a QDate/QDateTime or text "yyyy-MM-dd" / "yyyy/MM/dd"
    // (a time part after the date is ignored).
    static QDate toDate(const QVariant &v);
    static bool isNumber(const QVariant &v);
    static bool isIntegerType(int typeId);

private:
    FilterExpr();
    std::unique_ptr<Node> root_;
    QStringList fields_;
};

} // namespace tk
