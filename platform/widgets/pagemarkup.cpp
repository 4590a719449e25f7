#include "widgets/pagemarkup.h"

#include "text/windows1252.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace widgets {
namespace {

// Deep enough for any page a person writes; the layout of 40 nested lists takes milliseconds.
constexpr std::size_t kMaxNesting = 40;
// Blocks and line breaks: each line costs the layout some microseconds.
constexpr int kMaxLines = 10000;
// Table cells, each weighing twice as much for every table around its own, as the layout's work
// grows: 3 000 cells in one table take about a fifth of a second, 30 tables nested in one another
// more than a minute.
constexpr double kMaxCellWork = 3000;

QString decoded(const QByteArray& bytes)
{
    if (const auto marked = QStringConverter::encodingForData(bytes, u'<'))
        return QStringDecoder(*marked)(bytes);

    // A meta tag's charset, looked for where browsers look: in the first 1024 bytes.
    static const QRegularExpression meta(QStringLiteral(R"(<meta[^>]*charset\s*=\s*["']?\s*([a-z0-9._:-]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString label = meta.match(QString::fromLatin1(bytes.left(1024))).captured(1).toLower();
    // Browsers read each of these labels as Windows-1252.
    static const QStringList windows1252 = {
        QStringLiteral("windows-1252"), QStringLiteral("cp1252"),     QStringLiteral("x-cp1252"),
        QStringLiteral("iso-8859-1"),   QStringLiteral("iso8859-1"),  QStringLiteral("iso_8859-1"),
        QStringLiteral("latin1"),       QStringLiteral("l1"),         QStringLiteral("us-ascii"),
        QStringLiteral("ascii"),        QStringLiteral("ansi_x3.4-1968")};
    const auto asWindows1252 = [&bytes] { return text::fromCp1252(std::string_view(bytes.constData(), bytes.size())); };
    if (windows1252.contains(label))
        return asWindows1252();
    if (!label.isEmpty()) {
        QStringDecoder declared(label.toLatin1().constData());
        if (declared.isValid())
            return declared(bytes);
    }

    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    return utf8.hasError() ? asWindows1252() : text;
}

bool isOneOf(const QString& name, std::initializer_list<const char*> names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* each) { return name == QLatin1String(each); });
}

// The pieces of a page's markup in order: text, and tags by their lower-case name. Comments go,
// and so does what scripts, style sheets and the title hold, which is no text of the page.
class MarkupReader {
public:
    explicit MarkupReader(const QString& html) : m_html(html) {}

    struct Piece {
        QStringView text; // empty for a tag
        QString tag;
        bool closing = false;
    };

    std::optional<Piece> next()
    {
        const qsizetype size = m_html.size();
        while (m_at < size && QStringView(m_html).mid(m_at, 4) == QLatin1String("<!--"))
            skipPast(QStringLiteral("-->"), m_at + 4);
        if (m_at >= size)
            return std::nullopt;
        qsizetype tagStart = m_at;
        while ((tagStart = m_html.indexOf(QLatin1Char('<'), tagStart)) >= 0 && !opensTag(tagStart + 1))
            ++tagStart;
        if (tagStart != m_at) { // text up to the next tag
            const qsizetype end = tagStart < 0 ? size : tagStart;
            const QStringView text = QStringView(m_html).mid(m_at, end - m_at);
            m_at = end;
            return Piece{text, {}, false};
        }
        qsizetype at = m_at + 1;
        Piece tag;
        tag.closing = m_html.at(at) == QLatin1Char('/');
        at += tag.closing;
        const qsizetype nameStart = at;
        while (at < size && m_html.at(at).isLetterOrNumber())
            ++at;
        tag.tag = m_html.mid(nameStart, at - nameStart).toLower();
        skipPast(QStringLiteral(">"), at);
        if (!tag.closing && isOneOf(tag.tag, {"script", "style", "title"}))
            skipPast(QStringLiteral("</") + tag.tag, m_at, Qt::CaseInsensitive);
        return tag;
    }

private:
    // "<" followed by a letter, "/" or "!" starts a tag (or a comment or declaration); any other
    // "<" is text.
    bool opensTag(qsizetype at) const
    {
        if (at >= m_html.size())
            return false;
        const QChar c = m_html.at(at);
        return c.isLetter() || c == QLatin1Char('/') || c == QLatin1Char('!') || c == QLatin1Char('?');
    }

    void skipPast(const QString& end, qsizetype from, Qt::CaseSensitivity cs = Qt::CaseSensitive)
    {
        const qsizetype found = m_html.indexOf(end, from, cs);
        m_at = found < 0 ? m_html.size() : found + end.size();
    }

    const QString& m_html;
    qsizetype m_at = 0;
};

enum TagKind { Plain = 0, Void = 1, Block = 2 };

// Asked of every tag of a page: one look-up.
int kindOf(const QString& name)
{
    static const QHash<QString, int> kinds = [] {
        QHash<QString, int> known;
        for (const char* each : {"area", "base", "basefont", "br", "col", "embed", "img", "input", "link", "meta",
                                 "param", "source", "track", "wbr", "frame", "isindex", "keygen"})
            known.insert(QLatin1String(each), Void);
        for (const char* each : {"address", "blockquote", "center", "dd", "div", "dl", "dt", "form", "h1", "h2", "h3",
                                 "h4", "h5", "h6", "li", "ol", "p", "pre", "table", "ul"})
            known.insert(QLatin1String(each), Block);
        known.insert(QStringLiteral("hr"), Void | Block);
        return known;
    }();
    return kinds.value(name, Plain);
}

bool isVoid(const QString& name)
{
    return kindOf(name) & Void;
}

bool isBlock(const QString& name)
{
    return kindOf(name) & Block;
}

// The open elements, as a browser nests them: the elements whose end tag may be left out end
// where the next one like them (or a block, for a paragraph) begins.
class OpenElements {
public:
    void open(const QString& name)
    {
        if (name == QLatin1String("li"))
            endWithin({"li"}, {"ul", "ol", "table"});
        else if (isOneOf(name, {"dt", "dd"}))
            endWithin({"dt", "dd"}, {"dl", "table"});
        else if (isOneOf(name, {"td", "th"}))
            endWithin({"td", "th"}, {"tr", "table"});
        else if (name == QLatin1String("tr"))
            endWithin({"tr"}, {"table"});
        if (isBlock(name))
            endWithin({"p"}, {"table", "td", "th", "li", "caption", "object", "button"});
        if (!isVoid(name) && !name.isEmpty())
            m_names.push_back(name);
    }

    void close(const QString& name)
    {
        const auto found = std::find(m_names.rbegin(), m_names.rend(), name);
        if (found != m_names.rend())
            m_names.erase(std::next(found).base(), m_names.end());
    }

    std::size_t depth() const noexcept { return m_names.size(); }
    int tables() const { return int(std::count(m_names.begin(), m_names.end(), QStringLiteral("table"))); }

private:
    // Ends the innermost of `names` with what it holds, unless one of `boundaries` comes first.
    void endWithin(std::initializer_list<const char*> names, std::initializer_list<const char*> boundaries)
    {
        for (auto it = m_names.rbegin(); it != m_names.rend(); ++it) {
            if (isOneOf(*it, boundaries))
                return;
            if (isOneOf(*it, names)) {
                m_names.erase(std::next(it).base(), m_names.end());
                return;
            }
        }
    }

    std::vector<QString> m_names;
};

bool laysOutQuickly(const QString& html)
{
    OpenElements elements;
    double cellWork = 0;
    int lines = 0;
    MarkupReader reader(html);
    while (const auto piece = reader.next()) {
        if (piece->tag.isEmpty())
            continue;
        if (piece->closing) {
            elements.close(piece->tag);
            continue;
        }
        elements.open(piece->tag);
        if (elements.depth() > kMaxNesting)
            return false;
        if ((isBlock(piece->tag) || piece->tag == QLatin1String("br")) && ++lines > kMaxLines)
            return false;
        if (isOneOf(piece->tag, {"td", "th"})) {
            cellWork += double(1ULL << std::min(elements.tables(), 62)) / 2;
            if (cellWork > kMaxCellWork)
                return false;
        }
    }
    return true;
}

// The page's text with a line break where a block or a line break was; the layout still reads
// its character references and folds its white space.
QString textOnly(const QString& html)
{
    QString text;
    text.reserve(html.size());
    bool lineEnded = true; // one break for a run of ends of blocks, as deep nesting has
    int lines = 0;         // and no more of them than the layout takes at once
    MarkupReader reader(html);
    while (const auto piece = reader.next()) {
        if (piece->tag.isEmpty()) {
            for (const QChar c : piece->text)
                c == QLatin1Char('<') ? text += QStringLiteral("&lt;") : text += c;
            lineEnded = lineEnded && piece->text.trimmed().isEmpty();
        } else if (isBlock(piece->tag) || isOneOf(piece->tag, {"br", "tr"})) {
            if (!lineEnded)
                text += ++lines < kMaxLines ? QStringLiteral("<br>") : QStringLiteral(" ");
            lineEnded = true;
        } else if (isOneOf(piece->tag, {"td", "th"})) {
            text += QLatin1Char(' ');
        }
    }
    return text;
}

} // namespace

QString pageText(const QByteArray& bytes)
{
    QString text = decoded(bytes);
    text.remove(QChar(0));
    return text;
}

QString boundedMarkup(const QString& html)
{
    if (laysOutQuickly(html))
        return html;
    return QStringLiteral("<p><b>Esta página é complexa demais para ser mostrada com a sua formatação; "
                          "segue apenas o seu texto.</b></p><p>")
           + textOnly(html) + QStringLiteral("</p>");
}

} // namespace widgets
