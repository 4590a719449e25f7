#include "widgets/pagemarkup.h"

#include "text/windows1252.h"

#include <QSet>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

namespace widgets {
namespace {

// Deep enough for any page a person writes, as Qt nests it (a list item inside a paragraph
// inside a list item is three levels): Qt's parser takes time that grows with the square of the
// nesting, some tens of milliseconds for this many levels, seconds for ten times as many.
constexpr std::size_t kMaxNesting = 1200;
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

// How a page's markup is read: as Qt's parser reads it, to bound what the layout will be given
// (every "<" opens a tag, after any spaces, a title's, a script's or a style sheet's among them);
// or as a browser reads it, for the page's text alone (comments, and what scripts, style sheets
// and the title hold, are no text of the page).
enum class Reading { AsQt, ForText };

// The pieces of a page's markup in order: text, and tags by their lower-case name.
class MarkupReader {
public:
    MarkupReader(const QString& html, Reading reading) : m_html(html), m_reading(reading) {}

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
        if (m_reading == Reading::AsQt)
            while (at < size && m_html.at(at).isSpace())
                ++at;
        tag.closing = at < size && m_html.at(at) == QLatin1Char('/');
        at += tag.closing;
        tag.tag = m_reading == Reading::AsQt ? qtTagName(at) : browserTagName(at);
        skipPast(QStringLiteral(">"), at);
        // Left open, they would hide the whole page.
        if (m_reading == Reading::ForText && !tag.closing && isOneOf(tag.tag, {"script", "style", "title"}))
            if (const qsizetype end = m_html.indexOf(QStringLiteral("</") + tag.tag, m_at, Qt::CaseInsensitive); end >= 0)
                skipPast(QStringLiteral("</") + tag.tag, end);
        return tag;
    }

private:
    // For a browser, "<" followed by a letter, "/", "!" or "?" starts a tag (or a comment or a
    // declaration), and any other "<" is text; for Qt, every "<" does.
    bool opensTag(qsizetype at) const
    {
        if (m_reading == Reading::AsQt)
            return true;
        if (at >= m_html.size())
            return false;
        const QChar c = m_html.at(at);
        return c.isLetter() || c == QLatin1Char('/') || c == QLatin1Char('!') || c == QLatin1Char('?');
    }

    QString browserTagName(qsizetype& at) const
    {
        const qsizetype start = at;
        while (at < m_html.size() && m_html.at(at).isLetterOrNumber())
            ++at;
        return m_html.mid(start, at - start).toLower();
    }

    // Qt reads a tag's name up to a space, "=", "<", ">" or "/>", with its character references
    // resolved: "t&#97;ble" is a table.
    QString qtTagName(qsizetype& at) const
    {
        QString name;
        const qsizetype size = m_html.size();
        while (at < size) {
            const QChar c = m_html.at(at);
            if (c.isSpace() || c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')
                || (c == QLatin1Char('/') && at + 1 < size && m_html.at(at + 1) == QLatin1Char('>')))
                break;
            if (c == QLatin1Char('&')) {
                static const QRegularExpression reference(QStringLiteral("&#(?:[xX]([0-9a-fA-F]{1,6})|([0-9]{1,7}));?"));
                const auto match = reference.match(QStringView(m_html).mid(at, 16), 0, QRegularExpression::NormalMatch,
                                                       QRegularExpression::AnchorAtOffsetMatchOption);
                if (match.hasMatch()) {
                    const bool hex = match.hasCaptured(1);
                    const char32_t code = match.captured(hex ? 1 : 2).toUInt(nullptr, hex ? 16 : 10);
                    name += QString::fromUcs4(&code, 1);
                    at += match.capturedLength();
                    continue;
                }
            }
            name += c;
            ++at;
        }
        return name.toLower();
    }

    void skipPast(const QString& end, qsizetype from, Qt::CaseSensitivity cs = Qt::CaseSensitive)
    {
        const qsizetype found = m_html.indexOf(end, from, cs);
        m_at = found < 0 ? m_html.size() : found + end.size();
    }

    const QString& m_html;
    const Reading m_reading;
    qsizetype m_at = 0;
};

bool isBlock(const QString& name)
{
    static const QSet<QString> blocks = [] {
        QSet<QString> known;
        for (const char* each : {"address", "blockquote", "center", "dd", "div", "dl", "dt", "form", "h1", "h2", "h3",
                                 "h4", "h5", "h6", "hr", "li", "ol", "p", "pre", "table", "ul"})
            known.insert(QLatin1String(each));
        return known;
    }();
    return blocks.contains(name);
}

// The open elements, as Qt's parser nests them: only a picture, a rule, a line break and a meta
// tag hold nothing; a paragraph or a list item ends where the next one begins right inside it;
// a row goes into its table, a cell into its row (into a table and a row of their own where
// there is none), a definition into its list; every other tag, one of no name or of a name
// unknown included, holds what follows it until it is closed.
class OpenElements {
public:
    void open(const QString& name)
    {
        if (isOneOf(name, {"img", "hr", "br", "meta"}))
            return;
        if (!m_names.empty() && m_names.back() == name && isOneOf(name, {"p", "li"}))
            m_names.pop_back();
        if (isOneOf(name, {"td", "th"}))
            placeWithin({"tr"}, {"table", "tr"});
        else if (name == QLatin1String("tr"))
            placeWithin({"table", "thead", "tbody", "tfoot"}, {});
        else if (isOneOf(name, {"thead", "tbody", "tfoot", "caption"}))
            placeWithin({"table"}, {});
        else if (name == QLatin1String("dt"))
            placeWithin({"dl"}, {});
        else if (name == QLatin1String("dd"))
            placeWithin({"dt", "dl"}, {});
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
    // Ends the elements inside the innermost of `parents`; without one, opens `made` first.
    void placeWithin(std::initializer_list<const char*> parents, std::initializer_list<const char*> made)
    {
        for (auto it = m_names.rbegin(); it != m_names.rend(); ++it) {
            if (isOneOf(*it, parents)) {
                m_names.erase(it.base(), m_names.end());
                return;
            }
        }
        for (const char* each : made)
            m_names.push_back(QLatin1String(each));
    }

    std::vector<QString> m_names;
};

bool laysOutQuickly(const QString& html)
{
    OpenElements elements;
    double cellWork = 0;
    int lines = 0;
    MarkupReader reader(html, Reading::AsQt);
    while (const auto piece = reader.next()) {
        if (!piece->text.isEmpty())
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
    MarkupReader reader(html, Reading::ForText);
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
