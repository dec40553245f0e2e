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

namespace tk {

class FilterExpr {
public:
    // Returns the value of a field of the row being tested; an invalid
    // QVariant for a field the row does not have.
    using Lookup = std::function<QVariant(const QString &field)>;

    // Parses `text`; nullptr and a message in *error when it does not parse.
    // "?" placeholders take `params` in order.
    static std::unique_ptr<FilterExpr> parse(const QString &text, QString *error = nullptr,
                                             const QVariantList &params = {});
    ~FilterExpr();

    bool matches(const Lookup &lookup) const;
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

    struct Node;

private:
    FilterExpr();
    std::unique_ptr<Node> root_;
    QStringList fields_;
};

} // namespace tk
