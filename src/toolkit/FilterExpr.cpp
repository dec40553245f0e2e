#include "FilterExpr.h"

#include <QDate>
#include <QDateTime>
#include <vector>

namespace tk {

struct FilterExpr::Node {
    enum Kind { Or, And, Not, Compare, IsNull, IsNotNull, Field, Literal };
    Kind kind = Literal;
    QString op;          // Compare
    QString field;       // Field
    QVariant literal;    // Literal
    std::vector<std::unique_ptr<Node>> kids;
};

namespace {

struct Token {
    enum Type { End, Ident, Number, String, Op, LParen, RParen, Param };
    Type type = End;
    QString text;
    QVariant value;
};

class Lexer {
public:
    explicit Lexer(const QString &s) : s_(s) {}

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
                t.type = Token::Number;
                const int start = pos_;
                ++pos_;
                while (pos_ < s_.size() && (s_.at(pos_).isDigit() || s_.at(pos_) == QLatin1Char('.')))
                    ++pos_;
                if (pos_ < s_.size() && (s_.at(pos_).isLetter() || s_.at(pos_) == QLatin1Char('_')))
                    return fail(error, QStringLiteral("bad number"));
                t.text = s_.mid(start, pos_ - start);
                bool ok = false;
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
                t.text = s_.mid(pos_ + 1, end - pos_ - 1);
                pos_ = end + 1;
            } else {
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
    Token take() { return t_[pos_ < t_.size() - 1 ? pos_++ : pos_]; }
    bool isKeyword(const Token &t, const char *kw) const
    {
        return t.type == Token::Ident && t.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    void setError(const QString &e)
    {
        if (error_.isEmpty())
            error_ = e;
    }

    // One level of left-associative "a KEYWORD b KEYWORD c".
    NodePtr parseChain(const char *keyword, FilterExpr::Node::Kind kind, NodePtr (Parser::*operand)())
    {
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
    NodePtr parseOr() { return parseChain("or", FilterExpr::Node::Or, &Parser::parseAnd); }
    NodePtr parseAnd() { return parseChain("and", FilterExpr::Node::And, &Parser::parseNot); }
    NodePtr parseNot()
    {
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
        n->op = op;
        n->kids.push_back(std::move(left));
        n->kids.push_back(std::move(right));
        return n;
    }
    NodePtr parseOperand()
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
            if (paramIndex_ >= params_.size()) {
                setError(QStringLiteral("no value for '?'"));
                return nullptr;
            }
            n->literal = params_.at(paramIndex_++);
            return n;
        case Token::Ident:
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
            if (n->field.isEmpty()) {
                setError(QStringLiteral("bad field name '%1'").arg(t.text));
                return nullptr;
            }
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

QVariant operandValue(const FilterExpr::Node &n, const FilterExpr::Lookup &lookup)
{
    return n.kind == FilterExpr::Node::Field ? lookup(n.field) : n.literal;
}

bool isNullValue(const QVariant &v) { return !v.isValid() || v.isNull(); }

bool evaluate(const FilterExpr::Node &n, const FilterExpr::Lookup &lookup)
{
    switch (n.kind) {
    case FilterExpr::Node::Or:
        return evaluate(*n.kids[0], lookup) || evaluate(*n.kids[1], lookup);
    case FilterExpr::Node::And:
        return evaluate(*n.kids[0], lookup) && evaluate(*n.kids[1], lookup);
    case FilterExpr::Node::Not:
        return !evaluate(*n.kids[0], lookup);
    case FilterExpr::Node::IsNull:
        return isNullValue(operandValue(*n.kids[0], lookup));
    case FilterExpr::Node::IsNotNull:
        return !isNullValue(operandValue(*n.kids[0], lookup));
    case FilterExpr::Node::Compare: {
        const auto c = FilterExpr::compare(operandValue(*n.kids[0], lookup), operandValue(*n.kids[1], lookup));
        if (!c)
            return false;
        const int r = *c;
        if (n.op == QLatin1String("="))
            return r == 0;
        if (n.op == QLatin1String("<>"))
            return r != 0;
        if (n.op == QLatin1String("<"))
            return r < 0;
        if (n.op == QLatin1String(">"))
            return r > 0;
        if (n.op == QLatin1String("<="))
            return r <= 0;
        return r >= 0;
    }
    case FilterExpr::Node::Field:
    case FilterExpr::Node::Literal: {
        const QVariant v = operandValue(n, lookup);
        return !isNullValue(v) && v.toBool();
    }
    }
    return false;
}

bool isNumericType(const QVariant &v)
{
    const int t = v.typeId();
    return FilterExpr::isIntegerType(t) || t == QMetaType::Double || t == QMetaType::Float || t == QMetaType::Bool;
}

bool isDateType(const QVariant &v)
{
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

std::optional<double> asNumber(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    if (isNumericType(v))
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
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

FilterExpr::FilterExpr() = default;
FilterExpr::~FilterExpr() = default;

std::unique_ptr<FilterExpr> FilterExpr::parse(const QString &text, QString *error, const QVariantList &params)
{
    std::vector<Token> tokens;
    Lexer lexer(text);
    if (!lexer.tokenize(tokens, error))
        return nullptr;
    if (tokens.size() == 1) {
        if (error)
            *error = QStringLiteral("empty filter");
        return nullptr;
    }
    std::unique_ptr<FilterExpr> e(new FilterExpr);
    Parser parser(std::move(tokens), params, e->fields_);
    e->root_ = parser.parseAll(error);
    if (!e->root_)
        return nullptr;
    return e;
}

bool FilterExpr::matches(const Lookup &lookup) const
{
    return root_ && evaluate(*root_, lookup);
}

QStringList FilterExpr::fieldNames() const { return fields_; }

QDate FilterExpr::toDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed().left(10);
    if (s.size() != 10)
        return {};
    QDate d = QDate::fromString(s, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("yyyy/MM/dd"));
    return d;
}

bool FilterExpr::isNumber(const QVariant &v) { return isNumericType(v); }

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
    if (isNullValue(a) || isNullValue(b))
        return std::nullopt;
    if (isDateType(a) || isDateType(b)) {
        const QDate da = toDate(a), db = toDate(b);
        if (!da.isValid() || !db.isValid())
            return std::nullopt;
        return order(da, db);
    }
    const bool na = isNumericType(a), nb = isNumericType(b);
    if (na || nb) {
        const auto x = asNumber(a), y = asNumber(b);
        if (x && y)
            return order(*x, *y);
        if (na && nb)
            return std::nullopt;
        // A number against text that is no number: compare as text.
    }
    return order(QString::compare(a.toString(), b.toString(), Qt::CaseSensitive), 0);
}

} // namespace tk
