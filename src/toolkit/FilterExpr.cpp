/*
 * Parses a small SQL-like filter text once into a tree and tests rows against it. Lexer turns the
 * text into tokens ending in End. Parser builds Nodes with OR binding loosest, then AND, then NOT,
 * then comparisons and IS [NOT] NULL. Each "?" takes the next value from params, and each field
 * reference is appended to fields_ with its slot number. bind maps those names to column indexes
 * through the caller's function, and Bound::matches evaluates the tree over a row with BoundRow.
 * Comparisons go through compareValues, with literal facts computed at parse time and row values
 * inspected only when asked.
 */
#include "FilterExpr.h"

#include <QDate>
#include <QDateTime>
#include <vector>

namespace tk {

namespace {

// The lexer folds "!=" into "<>", so one Ne covers both spellings.
enum class CompareOp { Eq, Ne, Lt, Gt, Le, Ge };

// What a comparison asks of a literal, worked out once when it is parsed.
struct LiteralFacts {
    // Starts true so that a null literal needs no further fields. factsOf returns right after
    // setting this, leaving the other defaults in place.
    bool null = true;
    bool dateType = false;
    bool numericType = false;
    QDate date;
    std::optional<double> number;
    QString text;
};

} // namespace

struct FilterExpr::Node {
    // Or, And and Compare nodes have two kids; Not, IsNull and IsNotNull have one; Field and
    // Literal have none.
    enum Kind { Or, And, Not, Compare, IsNull, IsNotNull, Field, Literal };
    Kind kind = Literal;
    CompareOp op = CompareOp::Eq;  // Compare
    QString field;                 // Field
    int slot = -1;                 // Field: its place among the expression's field references
    QVariant literal;              // Literal
    LiteralFacts facts;            // Literal
    std::vector<std::unique_ptr<Node>> kids;
};

namespace {

LiteralFacts factsOf(const QVariant &v);

// Only the lexer's normalised spellings arrive here. Anything else, including "=", falls to Eq.
CompareOp compareOp(const QString &op)
{
    if (op == QLatin1String("<>"))
        return CompareOp::Ne;
    if (op == QLatin1String("<"))
        return CompareOp::Lt;
    if (op == QLatin1String(">"))
        return CompareOp::Gt;
    if (op == QLatin1String("<="))
        return CompareOp::Le;
    if (op == QLatin1String(">="))
        return CompareOp::Ge;
    return CompareOp::Eq;
}

struct Token {
    // tokenize appends exactly one End token last, and the parser relies on it to stop.
    enum Type { End, Ident, Number, String, Op, LParen, RParen, Param };
    Type type = End;
    QString text;
    QVariant value;
};

class Lexer {
public:
    explicit Lexer(const QString &s) : s_(s) {}

    // Scans from pos_ to the end of the text. On a lexical error it sets the message and returns
    // false, and out may already hold part of the tokens.
    bool tokenize(std::vector<Token> &out, QString *error)
    {
        while (true) {
            while (pos_ < s_.size() && s_.at(pos_).isSpace())
                ++pos_;
            if (pos_ >= s_.size()) {
                out.push_back(Token{});
                return true;
            }
            const QChar c = s_.at(pos_);
            Token t;
            if (c == QLatin1Char('(')) {
                t.type = Token::LParen;
                ++pos_;
            } else if (c == QLatin1Char(')')) {
                t.type = Token::RParen;
                ++pos_;
            } else if (c == QLatin1Char('?')) {
                t.type = Token::Param;
                ++pos_;
            } else if (c == QLatin1Char('\'')) {
                t.type = Token::String;
                QString text;
                ++pos_;
                bool closed = false;
                while (pos_ < s_.size()) {
                    if (s_.at(pos_) == QLatin1Char('\'')) {
                        if (pos_ + 1 < s_.size() && s_.at(pos_ + 1) == QLatin1Char('\'')) {
                            text += QLatin1Char('\'');
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        closed = true;
                        break;
                    }
                    text += s_.at(pos_++);
                }
                if (!closed)
                    return fail(error, QStringLiteral("unterminated text"));
                t.value = text;
            } else if (c.isDigit() || (c == QLatin1Char('.') && pos_ + 1 < s_.size() && s_.at(pos_ + 1).isDigit())
                       || (c == QLatin1Char('-') && startsNumber())) {
                // A number begins with a digit, with a dot followed by a digit (".5"), or with a
                // minus that startsNumber allows.
                t.type = Token::Number;
                const int start = pos_;
                ++pos_;
                // Digits and dots are taken greedily, so "1.2.3" forms one token that fails both
                // conversions below and is reported as a bad number.
                while (pos_ < s_.size() && (s_.at(pos_).isDigit() || s_.at(pos_) == QLatin1Char('.')))
                    ++pos_;
                // A letter or underscore right after digits ("12ab") is refused rather than split
                // into a number and a name.
                if (pos_ < s_.size() && (s_.at(pos_).isLetter() || s_.at(pos_) == QLatin1Char('_')))
                    return fail(error, QStringLiteral("bad number"));
                t.text = s_.mid(start, pos_ - start);
                bool ok = false;
                // Whole numbers become qlonglong and the rest double: "7" gives integer 7, and
                // "2.5" gives 2.5. A whole number beyond qlonglong's range falls back to double.
                const qlonglong n = t.text.toLongLong(&ok);
                if (ok) {
                    t.value = n;
                } else {
                    const double d = t.text.toDouble(&ok);
                    if (!ok)
                        return fail(error, QStringLiteral("bad number"));
                    t.value = d;
                }
            } else if (c.isLetter() || c == QLatin1Char('_')) {
                t.type = Token::Ident;
                const int start = pos_;
                // Names may contain dots, so "E.ID" is one token. Keywords such as and, or and
                // null are plain Ident tokens that the parser recognises without regard to case.
                while (pos_ < s_.size() && (s_.at(pos_).isLetterOrNumber() || s_.at(pos_) == QLatin1Char('_')
                                            || s_.at(pos_) == QLatin1Char('.')))
                    ++pos_;
                t.text = s_.mid(start, pos_ - start);
            } else if (c == QLatin1Char('[')) {
                // [Field Name]
                const int end = s_.indexOf(QLatin1Char(']'), pos_);
                if (end < 0)
                    return fail(error, QStringLiteral("unterminated field name"));
                t.type = Token::Ident;
                // Everything between the brackets is kept verbatim, spaces included, and the first
                // "]" ends the name.
                t.text = s_.mid(pos_ + 1, end - pos_ - 1);
                pos_ = end + 1;
            } else {
                // Two-character operators are tried before one-character ones, so "<=" is not read
                // as "<" followed by "=".
                static const char *const ops[] = {"<>", "!=", "<=", ">=", "=", "<", ">"};
                bool found = false;
                for (const char *op : ops) {
                    const QString o = QLatin1String(op);
                    if (s_.mid(pos_, o.size()) == o) {
                        t.type = Token::Op;
                        t.text = (o == QLatin1String("!=")) ? QStringLiteral("<>") : o;
                        pos_ += o.size();
                        found = true;
                        break;
                    }
                }
                if (!found)
                    return fail(error, QStringLiteral("unexpected character '%1'").arg(c));
            }
            out.push_back(t);
        }
    }

private:
    // A minus starts a number only where an operand is expected.
    bool startsNumber() const
    {
        // The minus must be followed by a digit or dot. Skipping spaces backwards, it must also
        // come after nothing or after =, <, > or (. So "a >= -5" yields the number -5, while "a -
        // 5" stops as an unexpected character, since there is no subtraction.
        if (pos_ + 1 >= s_.size() || !(s_.at(pos_ + 1).isDigit() || s_.at(pos_ + 1) == QLatin1Char('.')))
            return false;
        int p = pos_ - 1;
        while (p >= 0 && s_.at(p).isSpace())
            --p;
        if (p < 0)
            return true;
        const QChar prev = s_.at(p);
        return prev == QLatin1Char('=') || prev == QLatin1Char('<') || prev == QLatin1Char('>')
            || prev == QLatin1Char('(');
    }
    // Returns false so callers can write return fail(...).
    static bool fail(QString *error, const QString &msg)
    {
        if (error)
            *error = msg;
        return false;
    }
    QString s_;
    int pos_ = 0;
};

using NodePtr = std::unique_ptr<FilterExpr::Node>;

class Parser {
public:
    Parser(std::vector<Token> tokens, const QVariantList &params, QStringList &fields)
        : t_(std::move(tokens)), params_(params), fields_(fields) {}

    // parseOr consumes as much as it can, and any token left before End is an error. Any recorded
    // error discards the tree, even when a node was built.
    NodePtr parseAll(QString *error)
    {
        NodePtr n = parseOr();
        if (n && peek().type != Token::End)
            setError(QStringLiteral("unexpected '%1'").arg(peek().text));
        if (!error_.isEmpty()) {
            if (error)
                *error = error_;
            return nullptr;
        }
        return n;
    }

private:
    const Token &peek() const { return t_[pos_]; }
    // Never advances past the last token (End), so peek keeps returning End at the end and
    // indexing stays in range.
    Token take() { return t_[pos_ < t_.size() - 1 ? pos_++ : pos_]; }
    bool isKeyword(const Token &t, const char *kw) const
    {
        return t.type == Token::Ident && t.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    void setError(const QString &e)
    {
        // Only the first error is kept, so failures reported while the recursion unwinds cannot
        // hide the cause.
        if (error_.isEmpty())
            error_ = e;
    }

    // One level of left-associative "a KEYWORD b KEYWORD c".
    NodePtr parseChain(const char *keyword, FilterExpr::Node::Kind kind, NodePtr (Parser::*operand)())
    {
        // Builds a left-leaning tree: "a or b or c" gives Or(Or(a, b), c). A failed operand aborts
        // the whole chain.
        NodePtr left = (this->*operand)();
        while (left && isKeyword(peek(), keyword)) {
            take();
            NodePtr right = (this->*operand)();
            if (!right)
                return nullptr;
            left = combine(kind, std::move(left), std::move(right));
        }
        return left;
    }
    // With this layering, "a=1 or b=2 and not c is null" parses as a=1 or (b=2 and not (c is
    // null)).
    NodePtr parseOr() { return parseChain("or", FilterExpr::Node::Or, &Parser::parseAnd); }
    NodePtr parseAnd() { return parseChain("and", FilterExpr::Node::And, &Parser::parseNot); }
    NodePtr parseNot()
    {
        // NOT recurses, so "not not x = 1" nests two Not nodes.
        if (isKeyword(peek(), "not")) {
            take();
            NodePtr inner = parseNot();
            if (!inner)
                return nullptr;
            auto n = std::make_unique<FilterExpr::Node>();
            n->kind = FilterExpr::Node::Not;
            n->kids.push_back(std::move(inner));
            return n;
        }
        return parsePrimary();
    }
    NodePtr parsePrimary()
    {
        // Parentheses restart at the loosest level, OR.
        if (peek().type == Token::LParen) {
            take();
            NodePtr inner = parseOr();
            if (!inner)
                return nullptr;
            if (peek().type != Token::RParen) {
                setError(QStringLiteral("missing ')'"));
                return nullptr;
            }
            take();
            return inner;
        }
        // Otherwise a primary is an operand followed by IS [NOT] NULL, or by an operator and a
        // second operand. A bare operand such as "flag" on its own is refused with "comparison
        // expected".
        NodePtr left = parseOperand();
        if (!left)
            return nullptr;
        if (isKeyword(peek(), "is")) {
            take();
            bool negated = false;
            if (isKeyword(peek(), "not")) {
                take();
                negated = true;
            }
            if (!isKeyword(peek(), "null")) {
                setError(QStringLiteral("NULL expected after IS"));
                return nullptr;
            }
            take();
            auto n = std::make_unique<FilterExpr::Node>();
            n->kind = negated ? FilterExpr::Node::IsNotNull : FilterExpr::Node::IsNull;
            n->kids.push_back(std::move(left));
            return n;
        }
        if (peek().type != Token::Op) {
            setError(QStringLiteral("comparison expected"));
            return nullptr;
        }
        const QString op = take().text;
        NodePtr right = parseOperand();
        if (!right)
            return nullptr;
        auto n = std::make_unique<FilterExpr::Node>();
        n->kind = FilterExpr::Node::Compare;
        n->op = compareOp(op);
        n->kids.push_back(std::move(left));
        n->kids.push_back(std::move(right));
        return n;
    }
    NodePtr parseOperand()
    {
        NodePtr n = parseOperandNode();
        // Facts are worked out once here for literals, so matching many rows never converts a
        // literal again.
        if (n && n->kind == FilterExpr::Node::Literal)
            n->facts = factsOf(n->literal);
        return n;
    }
    NodePtr parseOperandNode()
    {
        const Token t = take();
        auto n = std::make_unique<FilterExpr::Node>();
        n->kind = FilterExpr::Node::Literal;
        switch (t.type) {
        case Token::Number:
        case Token::String:
            n->literal = t.value;
            return n;
        case Token::Param:
            // Each "?" consumes the next param in order of appearance. Fewer params than question
            // marks is an error, and extra params are simply left unused.
            if (paramIndex_ >= params_.size()) {
                setError(QStringLiteral("no value for '?'"));
                return nullptr;
            }
            n->literal = params_.at(paramIndex_++);
            return n;
        case Token::Ident:
            // true and false become the integers 1 and 0, and null becomes an invalid QVariant.
            if (isKeyword(t, "true")) {
                n->literal = 1;
                return n;
            }
            if (isKeyword(t, "false")) {
                n->literal = 0;
                return n;
            }
            if (isKeyword(t, "null")) {
                n->literal = QVariant();
                return n;
            }
            if (isKeyword(t, "and") || isKeyword(t, "or") || isKeyword(t, "not") || isKeyword(t, "is")) {
                setError(QStringLiteral("operand expected before '%1'").arg(t.text));
                return nullptr;
            }
            n->kind = FilterExpr::Node::Field;
            // "E.ID" names the column ID of a joined row.
            n->field = t.text.mid(t.text.lastIndexOf(QLatin1Char('.')) + 1);
            // The name keeps only what follows the last dot, in bracketed names too, so "[a.b]"
            // names b. "E." leaves an empty name, which is an error.
            if (n->field.isEmpty()) {
                setError(QStringLiteral("bad field name '%1'").arg(t.text));
                return nullptr;
            }
            // The slot is the reference's position in fields_, and every reference gets its own
            // entry. "X = 1 or X = 2" records X twice, in slots 0 and 1.
            n->slot = int(fields_.size());
            fields_ << n->field;
            return n;
        case Token::End:
            setError(QStringLiteral("unexpected end of filter"));
            return nullptr;
        default:
            setError(QStringLiteral("operand expected"));
            return nullptr;
        }
    }
    static NodePtr combine(FilterExpr::Node::Kind kind, NodePtr a, NodePtr b)
    {
        auto n = std::make_unique<FilterExpr::Node>();
        n->kind = kind;
        n->kids.push_back(std::move(a));
        n->kids.push_back(std::move(b));
        return n;
    }

    std::vector<Token> t_;
    size_t pos_ = 0;
    const QVariantList &params_;
    int paramIndex_ = 0;
    QStringList &fields_;
    QString error_;
};

// An invalid QVariant and a typed null both count as null.
bool isNullValue(const QVariant &v) { return !v.isValid() || v.isNull(); }

// Bool counts as numeric, so true compares as 1 against a number.
bool isNumericTypeId(int t)
{
    return FilterExpr::isIntegerType(t) || t == QMetaType::Double || t == QMetaType::Float || t == QMetaType::Bool;
}

bool isNumericType(const QVariant &v) { return isNumericTypeId(v.typeId()); }

bool isDateTypeId(int t) { return t == QMetaType::QDate || t == QMetaType::QDateTime; }

bool isDateType(const QVariant &v) { return isDateTypeId(v.typeId()); }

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

std::optional<double> asNumber(const QVariant &v) { return asNumber(v, v.typeId()); }

LiteralFacts factsOf(const QVariant &v)
{
    // A null literal gets only null set, and compareValues stops at null before reading the rest.
    LiteralFacts f;
    f.null = isNullValue(v);
    if (f.null)
        return f;
    f.dateType = isDateType(v);
    f.numericType = isNumericType(v);
    f.date = FilterExpr::toDate(v);
    f.number = asNumber(v);
    f.text = v.toString();
    return f;
}

template <typename T>
int order(const T &a, const T &b)
{
    // Uses only <. Equal values, and unordered ones such as NaN, give 0.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// One side of a comparison: a value of a row, whose facts are worked out
// only when asked...
class RowValue {
public:
    // Keeps a reference to the variant, so it must not outlive the row. The type id is read once.
    explicit RowValue(const QVariant &v) : v_(v), type_(v.typeId()) {}
    bool null() const { return type_ == QMetaType::UnknownType || v_.isNull(); }
    bool dateType() const { return isDateTypeId(type_); }
    bool numericType() const { return isNumericTypeId(type_); }
    QDate date() const { return FilterExpr::toDate(v_); }
    std::optional<double> number() const { return asNumber(v_, type_); }
    // A QString value is returned in place without copying. Any other type is converted into the
    // caller's store, which must live as long as the returned reference is used.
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

// ...or a literal of the expression, whose facts were worked out on parsing.
class LiteralValue {
public:
    // Same interface as RowValue, answered from facts computed at parse time. The store argument
    // goes unused.
    explicit LiteralValue(const LiteralFacts &f) : f_(f) {}
    bool null() const { return f_.null; }
    bool dateType() const { return f_.dateType; }
    bool numericType() const { return f_.numericType; }
    QDate date() const { return f_.date; }
    std::optional<double> number() const { return f_.number; }
    const QString &text(QString &) const { return f_.text; }

private:
    const LiteralFacts &f_;
};

// Numbers numerically, dates as dates, else text; empty when they cannot be
// compared.
template <typename A, typename B>
std::optional<int> compareValues(const A &a, const B &b)
{
    // Null on either side gives no order, which evaluate treats as false for every operator.
    if (a.null() || b.null())
        return std::nullopt;
    // If either side is date-typed, both must convert to valid dates, so text in "yyyy-MM-dd"
    // shape on the other side compares as a date. Text that does not convert gives no order.
    if (a.dateType() || b.dateType()) {
        const QDate da = a.date(), db = b.date();
        if (!da.isValid() || !db.isValid())
            return std::nullopt;
        return order(da, db);
    }
    const bool na = a.numericType(), nb = b.numericType();
    // If either side is numeric and both convert, they compare as numbers. An Int 10 against the
    // text '9' gives 10 > 9, whereas as text "10" sorts before "9". Two numeric-typed sides that
    // fail to convert give no order.
    if (na || nb) {
        const auto x = a.number(), y = b.number();
        if (x && y)
            return order(*x, *y);
        if (na && nb)
            return std::nullopt;
        // A number against text that is no number: compare as text.
    }
    QString storeA, storeB;
    // A case-sensitive compare, folded to -1, 0 or 1 by order.
    return order(QString::compare(a.text(storeA), b.text(storeB), Qt::CaseSensitive), 0);
}

// A row with its field references resolved to columns.
class BoundRow {
public:
    BoundRow(const QVariantList &row, const std::vector<int> &columns) : row_(row), columns_(columns) {}

    const QVariant &field(const FilterExpr::Node &n) const
    {
        static const QVariant none;
        // Looks up the column through the node's slot. A column outside a short row yields the
        // static invalid QVariant, which counts as null.
        const int c = columns_[size_t(n.slot)];
        return c >= 0 && c < row_.size() ? row_.at(c) : none;
    }

    std::optional<int> compare(const FilterExpr::Node &l, const FilterExpr::Node &r) const
    {
        // The four cases let each side use either the row value or the precomputed literal facts,
        // without building temporaries.
        const bool lf = l.kind == FilterExpr::Node::Field, rf = r.kind == FilterExpr::Node::Field;
        if (lf && rf)
            return compareValues(RowValue(field(l)), RowValue(field(r)));
        if (lf)
            return compareValues(RowValue(field(l)), LiteralValue(r.facts));
        if (rf)
            return compareValues(LiteralValue(l.facts), RowValue(field(r)));
        return compareValues(LiteralValue(l.facts), LiteralValue(r.facts));
    }

    bool isNull(const FilterExpr::Node &n) const
    {
        return n.kind == FilterExpr::Node::Field ? isNullValue(field(n)) : n.facts.null;
    }

    bool evaluate(const FilterExpr::Node &n) const
    {
        switch (n.kind) {
        case FilterExpr::Node::Or:
            // OR and AND short-circuit, so the right kid is skipped once the left decides.
            return evaluate(*n.kids[0]) || evaluate(*n.kids[1]);
        case FilterExpr::Node::And:
            return evaluate(*n.kids[0]) && evaluate(*n.kids[1]);
        case FilterExpr::Node::Not:
            return !evaluate(*n.kids[0]);
        case FilterExpr::Node::IsNull:
            return isNull(*n.kids[0]);
        case FilterExpr::Node::IsNotNull:
            return !isNull(*n.kids[0]);
        case FilterExpr::Node::Compare: {
            // No order (null or unconvertible) makes every operator false. With X null, "X = 5"
            // and "X <> 5" are both false, while "not X = 5" is true.
            const auto c = compare(*n.kids[0], *n.kids[1]);
            if (!c)
                return false;
            const int r = *c;
            switch (n.op) {
            case CompareOp::Eq:
                return r == 0;
            case CompareOp::Ne:
                return r != 0;
            case CompareOp::Lt:
                return r < 0;
            case CompareOp::Gt:
                return r > 0;
            case CompareOp::Le:
                return r <= 0;
            case CompareOp::Ge:
                return r >= 0;
            }
            return false;
        }
        case FilterExpr::Node::Field:
        case FilterExpr::Node::Literal: {
            const QVariant &v = n.kind == FilterExpr::Node::Field ? field(n) : n.literal;
            // A lone field or literal is true when it is not null and its toBool is true.
            return !isNullValue(v) && v.toBool();
        }
        }
        return false;
    }

private:
    const QVariantList &row_;
    const std::vector<int> &columns_;
};

} // namespace

FilterExpr::FilterExpr() = default;
FilterExpr::~FilterExpr() = default;

std::unique_ptr<FilterExpr> FilterExpr::parse(const QString &text, QString *error, const QVariantList &params)
{
    std::vector<Token> tokens;
    Lexer lexer(text);
    if (!lexer.tokenize(tokens, error))
        return nullptr;
    // A single token can only be End, which means the text was blank or only spaces.
    if (tokens.size() == 1) {
        if (error)
            *error = QStringLiteral("empty filter");
        return nullptr;
    }
    std::unique_ptr<FilterExpr> e(new FilterExpr);
    // The parser fills e->fields_ directly. If parsing fails, e is destroyed along with the
    // partial list.
    Parser parser(std::move(tokens), params, e->fields_);
    e->root_ = parser.parseAll(error);
    if (!e->root_)
        return nullptr;
    return e;
}

FilterExpr::Bound FilterExpr::bind(const ColumnOf &columnOf) const
{
    Bound b;
    b.columns_.reserve(size_t(fields_.size()));
    for (const QString &name : fields_) {
        // columnOf is called once per reference, so a repeated name is looked up once for each
        // time it appears.
        const int column = columnOf(name);
        // A field the rows lack: nothing matches.
        if (column < 0)
            return Bound();
        b.columns_.push_back(column);
    }
    // Bound points into root_, so it must not outlive this FilterExpr.
    b.root_ = root_.get();
    return b;
}

bool FilterExpr::Bound::matches(const QVariantList &row) const
{
    // Without a root, no row matches.
    return root_ && BoundRow(row, columns_).evaluate(*root_);
}

QStringList FilterExpr::fieldNames() const { return fields_; }

QDate FilterExpr::toDate(const QVariant &v)
{
    // QDate and QDateTime values are taken directly. Any other value is read from the first ten
    // characters of its trimmed text, so "yyyy-MM-dd hh:mm" yields its date part.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed().left(10);
    if (s.size() != 10)
        return {};
    // Every date the engines hand back has this shape: read it in place,
    // the parser below is slow for whole tables.
    const QChar sep = s.at(4);
    // The fast path needs the same separator at positions 4 and 7 and digits everywhere else.
    // QDate returns an invalid date for out-of-range parts, such as month 13.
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
        if (digits)
            return QDate(parts[0], parts[1], parts[2]);
    }
    // Reached when the fast path's shape or digit checks fail.
    QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("yyyy/MM/dd"));
    return d;
}

bool FilterExpr::isNumber(const QVariant &v) { return isNumericType(v); }

// Integer type ids only. Bool is added separately by isNumericTypeId.
bool FilterExpr::isIntegerType(int typeId)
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

std::optional<int> FilterExpr::compare(const QVariant &a, const QVariant &b)
{
    // Both sides are wrapped as row values, so their facts are worked out on each call.
    return compareValues(RowValue(a), RowValue(b));
}

} // namespace tk
