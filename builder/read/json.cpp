/*
 * Turns JSON text into a tree of JsonValue by recursive descent, one call of parseValue for each
 * value. Inside the parser a fault is thrown as a Failure, which unwinds the whole recursion;
 * parseJson catches it and turns it into one error at the line the parser had reached, so callers
 * get either a complete tree or nothing. Bytes are decoded to text first and then take the same
 * path. Numbers and booleans stay as text, which leaves their conversion to whoever reads the
 * tree.
 */
#include "builder/read/json.h"

#include "builder/read/text_file.h"

namespace builder {
namespace {

// Deeper nesting than any schedule has is refused rather than followed down the stack.
constexpr int kDeepest = 64;

// Line counting lives in skipSpace alone. That is enough because no other step gets past a line
// break: strings refuse a raw one, and numbers and literals cannot contain one. A new step that
// moves m_pos over a line break must also raise m_line.
class Parser {
public:
    explicit Parser(const QString& text) : m_text(text) {}

    JsonValue document()
    {
        JsonValue value = parseValue(0);
        skipSpace();
        if (m_pos < m_text.size())
            throw failure("texto depois do fim do JSON");
        return value;
    }

    int line() const { return m_line; }

    struct Failure {
        std::string message;
    };

private:
    Failure failure(const std::string& message) const
    {
        return {"não é JSON válido: " + message};
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    // At the end this gives a null character, which equals none of the characters the grammar
    // looks for, so callers can compare without testing for the end first.
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }

    void skipSpace()
    {
        while (!atEnd()) {
            const QChar c = peek();
            if (c == QLatin1Char('\n'))
                ++m_line;
            else if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r'))
                return;
            ++m_pos;
        }
    }

    void expect(char c)
    {
        skipSpace();
        if (peek() != QLatin1Char(c))
            throw failure(std::string("esperava \"") + c + "\"");
        ++m_pos;
    }

    // The document's own value has depth 0 and the check is `>`, so 65 arrays inside one another
    // pass and a value inside the 65th is refused.
    JsonValue parseValue(int depth)
    {
        if (depth > kDeepest)
            throw failure("aninhamento fundo demais");
        skipSpace();
        JsonValue value;
        // Taken after the spaces are skipped, so it is the line where the value itself begins, not
        // where the comma or colon before it stood.
        value.line = m_line;
        const QChar c = peek();
        if (c == QLatin1Char('{')) {
            value.kind = JsonValue::Kind::Object;
            ++m_pos;
            skipSpace();
            // The empty object has to leave here, since the loop below demands a member on each
            // turn. For the same reason a comma before the closing brace is refused.
            if (peek() == QLatin1Char('}')) {
                ++m_pos;
                return value;
            }
            do {
                skipSpace();
                if (peek() != QLatin1Char('"'))
                    throw failure("esperava o nome de um membro entre aspas");
                QString name = parseString();
                expect(':');
                // Repeated names are all kept, in order; member() then finds the first.
                value.members.emplace_back(std::move(name), parseValue(depth + 1));
                skipSpace();
            } while (consume(','));
            expect('}');
        } else if (c == QLatin1Char('[')) {
            value.kind = JsonValue::Kind::Array;
            ++m_pos;
            skipSpace();
            if (peek() == QLatin1Char(']')) {
                ++m_pos;
                return value;
            }
            do {
                value.items.push_back(parseValue(depth + 1));
                skipSpace();
            } while (consume(','));
            expect(']');
        } else if (c == QLatin1Char('"')) {
            value.kind = JsonValue::Kind::String;
            value.text = parseString();
        } else if (c == QLatin1Char('-') || c.isDigit()) {
            value.kind = JsonValue::Kind::Number;
            // literal() matches a prefix only: in `[truex]` it takes `true`, and the `x` fails at
            // the expected bracket.
            value.text = parseNumber();
        } else if (literal("true")) {
            value.kind = JsonValue::Kind::Boolean;
            value.text = QStringLiteral("true");
        } else if (literal("false")) {
            value.kind = JsonValue::Kind::Boolean;
            value.text = QStringLiteral("false");
        } else if (literal("null")) {
            value.kind = JsonValue::Kind::Null;
        } else {
            throw failure(atEnd() ? "o texto acaba no meio de um valor" : "valor inesperado");
        }
        return value;
    }

    bool consume(char c)
    {
        if (peek() != QLatin1Char(c))
            return false;
        ++m_pos;
        return true;
    }

    bool literal(const char* word)
    {
        const QLatin1String expected(word);
        if (!QStringView(m_text).mid(m_pos).startsWith(expected))
            return false;
        m_pos += expected.size();
        return true;
    }

    QString parseNumber()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && (peek().isDigit() || QStringLiteral("+-.eE").contains(peek())))
            ++m_pos;
        QString number = m_text.mid(start, m_pos - start);
        bool ok = false;
        number.toDouble(&ok);
        if (!ok)
            throw failure("número ilegível \"" + number.toStdString() + "\"");
        return number;
    }

    // Must be called with m_pos on the opening quote, which it skips unchecked; both callers have
    // just peeked at it.
    QString parseString()
    {
        ++m_pos; // the opening quote
        QString result;
        while (true) {
            if (atEnd())
                throw failure("texto entre aspas sem fechamento");
            const QChar c = m_text.at(m_pos++);
            if (c == QLatin1Char('"'))
                return result;
            if (c == QLatin1Char('\n'))
                throw failure("quebra de linha dentro de um texto entre aspas");
            if (c != QLatin1Char('\\')) {
                result += c;
                continue;
            }
            if (atEnd())
                throw failure("texto entre aspas sem fechamento");
            const QChar escaped = m_text.at(m_pos++);
            switch (escaped.unicode()) {
            case '"': case '\\': case '/': result += escaped; break;
            case 'b': result += QLatin1Char('\b'); break;
            case 'f': result += QLatin1Char('\f'); break;
            case 'n': result += QLatin1Char('\n'); break;
            case 'r': result += QLatin1Char('\r'); break;
            case 't': result += QLatin1Char('\t'); break;
            case 'u': {
                bool ok = false;
                const ushort code = m_text.mid(m_pos, 4).toUShort(&ok, 16);
                // mid() returns fewer characters near the end of the text, so the size is checked
                // as well as the conversion.
                if (!ok || m_text.mid(m_pos, 4).size() != 4)
                    throw failure("\\u sem quatro dígitos hexadecimais");
                m_pos += 4;
                result += QChar(code);
                break;
            }
            default:
                throw failure("escape desconhecido \"\\" + QString(escaped).toStdString() + "\"");
            }
        }
    }

    // Not a copy: the text must outlive the parser.
    const QString& m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
};

} // namespace

// A linear search. The pointer refers into this value's own members, so it lasts only while they
// stay unchanged.
const JsonValue* JsonValue::member(const QString& name) const
{
    for (const auto& [key, value] : members)
        if (key == name)
            return &value;
    return nullptr;
}

std::optional<JsonValue> parseJson(const QString& text, const std::string& file, Diagnostics& diagnostics)
{
    // Declared outside the try block so that the handler can still ask it for the line.
    Parser parser(text);
    try {
        return parser.document();
    } catch (const Parser::Failure& failure) {
        diagnostics.error({file, parser.line()}, failure.message);
        return std::nullopt;
    }
}

std::optional<JsonValue> parseJson(const QByteArray& bytes, const std::string& file, Diagnostics& diagnostics)
{
    const auto text = decodeText(bytes, file, diagnostics);
    if (!text)
        return std::nullopt;
    return parseJson(*text, file, diagnostics);
}

} // namespace builder
