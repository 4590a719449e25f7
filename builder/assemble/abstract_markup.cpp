#include "builder/assemble/abstract_markup.h"

#include "builder/read/values.h"

#include <QRegularExpression>

#include <gumbo.h>
#include <md4c-html.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <vector>

namespace builder {
namespace {

constexpr const char* kParagraph = "<p class=\"resumo\">";

// Control characters that markup writes as references (&#1;) are left out of the page as of the text.
std::string escaped(std::string_view text)
{
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    shown.removeIf([](QChar c) { return isControlCharacter(c.unicode()); });
    return shown.toHtmlEscaped().toStdString();
}

struct GumboOutputDeleter {
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};
using ParsedHtml = std::unique_ptr<GumboOutput, GumboOutputDeleter>;

// Whatever an element holds is left out with it: what runs, loads, asks or draws.
bool isDropped(GumboTag tag)
{
    static const std::set<GumboTag> dropped = {
        GUMBO_TAG_SCRIPT,   GUMBO_TAG_STYLE,   GUMBO_TAG_TEMPLATE, GUMBO_TAG_IFRAME,   GUMBO_TAG_FRAME,
        GUMBO_TAG_FRAMESET, GUMBO_TAG_NOFRAMES, GUMBO_TAG_OBJECT,  GUMBO_TAG_EMBED,    GUMBO_TAG_APPLET,
        GUMBO_TAG_NOSCRIPT, GUMBO_TAG_FORM,    GUMBO_TAG_INPUT,    GUMBO_TAG_BUTTON,   GUMBO_TAG_SELECT,
        GUMBO_TAG_TEXTAREA, GUMBO_TAG_OPTION,  GUMBO_TAG_OPTGROUP, GUMBO_TAG_IMG,      GUMBO_TAG_IMAGE,
        GUMBO_TAG_SVG,      GUMBO_TAG_MATH,    GUMBO_TAG_VIDEO,    GUMBO_TAG_AUDIO,    GUMBO_TAG_CANVAS,
        GUMBO_TAG_SOURCE,   GUMBO_TAG_TRACK,   GUMBO_TAG_MAP,      GUMBO_TAG_AREA,     GUMBO_TAG_HEAD,
        GUMBO_TAG_TITLE,    GUMBO_TAG_META,    GUMBO_TAG_LINK,     GUMBO_TAG_BASE,     GUMBO_TAG_BGSOUND,
        GUMBO_TAG_KEYGEN,   GUMBO_TAG_MENUITEM, GUMBO_TAG_PARAM,   GUMBO_TAG_DATALIST, GUMBO_TAG_OUTPUT,
        GUMBO_TAG_PROGRESS, GUMBO_TAG_METER,   GUMBO_TAG_UNKNOWN};
    return dropped.count(tag) != 0;
}

// Elements kept as they are, inside a paragraph.
const char* inlineElement(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_EM: return "em";
    case GUMBO_TAG_I: return "i";
    case GUMBO_TAG_STRONG: return "strong";
    case GUMBO_TAG_B: return "b";
    case GUMBO_TAG_CODE: return "code";
    default: return nullptr;
    }
}

// Elements kept as blocks of their own; the page's own headings are h1 and h2, the abstract's
// come under them.
const char* blockElement(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_P: return "p";
    case GUMBO_TAG_BLOCKQUOTE: return "blockquote";
    case GUMBO_TAG_PRE: return "pre";
    case GUMBO_TAG_UL: return "ul";
    case GUMBO_TAG_OL: return "ol";
    case GUMBO_TAG_LI: return "li";
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3: return "h3";
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6: return "h4";
    default: return nullptr;
    }
}

// Elements not kept that still part what comes before them from what follows.
bool partsText(GumboTag tag)
{
    static const std::set<GumboTag> parting = {
        GUMBO_TAG_DIV,     GUMBO_TAG_SECTION, GUMBO_TAG_ARTICLE, GUMBO_TAG_HEADER,     GUMBO_TAG_FOOTER,
        GUMBO_TAG_MAIN,    GUMBO_TAG_ASIDE,   GUMBO_TAG_NAV,     GUMBO_TAG_FIGURE,     GUMBO_TAG_FIGCAPTION,
        GUMBO_TAG_TABLE,   GUMBO_TAG_TR,      GUMBO_TAG_DL,      GUMBO_TAG_DT,         GUMBO_TAG_DD,
        GUMBO_TAG_ADDRESS, GUMBO_TAG_CENTER,  GUMBO_TAG_HR,      GUMBO_TAG_DETAILS,    GUMBO_TAG_SUMMARY,
        GUMBO_TAG_FIELDSET, GUMBO_TAG_CAPTION, GUMBO_TAG_BODY,   GUMBO_TAG_HTML,       GUMBO_TAG_HGROUP};
    return parting.count(tag) != 0;
}

// An address a reader may copy: of the web or of mail. Anything else (javascript:, data:, a
// path) is left out.
bool isReadableAddress(const std::string& href)
{
    static const QRegularExpression web(QStringLiteral("^(https?://|mailto:)[^\\s]+$"),
                                        QRegularExpression::CaseInsensitiveOption);
    return web.match(QString::fromStdString(href)).hasMatch();
}

// Walks the parsed tree, writing the kept elements and the text.
class Sanitizer {
public:
    RenderedAbstract run(const GumboNode* root)
    {
        flow(root);
        closeParagraph();
        return {m_html, tidyText()};
    }

private:
    // Content where blocks may stand: loose text is gathered into paragraphs when `wrap`.
    void flow(const GumboNode* parent, bool wrap = true)
    {
        const GumboVector& children = parent->v.element.children;
        const bool list = parent->v.element.tag == GUMBO_TAG_UL || parent->v.element.tag == GUMBO_TAG_OL;
        for (unsigned i = 0; i < children.length; ++i) {
            const auto* node = static_cast<const GumboNode*>(children.data[i]);
            if (node->type != GUMBO_NODE_ELEMENT) {
                if (list)
                    continue; // the spaces between its items
                if (wrap && node->type == GUMBO_NODE_TEXT)
                    looseText(node->v.text.text);
                else
                    phrasingNode(node);
                continue;
            }
            const GumboTag tag = node->v.element.tag;
            if (isDropped(tag))
                continue;
            if (const char* element = blockElement(tag)) {
                closeParagraph();
                block(node, element);
            } else if (partsText(tag)) {
                closeParagraph();
                flow(node, wrap);
                closeParagraph();
                endBlockText();
            } else {
                if (wrap)
                    openParagraph();
                phrasingNode(node);
            }
        }
    }

    void block(const GumboNode* node, const char* element)
    {
        const std::string name(element);
        m_html += name == "p" ? std::string(kParagraph) : "<" + name + ">";
        if (name == "ul" || name == "ol" || name == "blockquote" || name == "li")
            flow(node, name == "blockquote");
        else
            phrasing(node, name == "pre");
        closeParagraph();
        m_html += "</" + name + ">\n";
        if (name == "li")
            m_text += "\n";
        else
            endBlockText();
    }

    // Content of a paragraph: blocks met here become line breaks.
    void phrasing(const GumboNode* parent, bool preformatted = false)
    {
        const GumboVector& children = parent->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
            phrasingNode(static_cast<const GumboNode*>(children.data[i]), preformatted);
    }

    void phrasingNode(const GumboNode* node, bool preformatted = false)
    {
        switch (node->type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            text(node->v.text.text, preformatted);
            return;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            break;
        default:
            return; // comments, the document
        }
        const GumboTag tag = node->v.element.tag;
        if (isDropped(tag))
            return;
        if (tag == GUMBO_TAG_BR) {
            m_html += "<br>\n";
            m_text += "\n";
        } else if (const char* element = inlineElement(tag)) {
            m_html += "<" + std::string(element) + ">";
            phrasing(node, preformatted);
            m_html += "</" + std::string(element) + ">";
        } else if (tag == GUMBO_TAG_A) {
            const std::size_t textStart = m_text.size();
            phrasing(node, preformatted);
            const GumboAttribute* href = gumbo_get_attribute(&node->v.element.attributes, "href");
            if (href && isReadableAddress(href->value) && m_text.substr(textStart).find(href->value) == std::string::npos)
                text(std::string(" (") + href->value + ")", preformatted);
        } else if (blockElement(tag) || partsText(tag)) {
            phrasing(node, preformatted);
            m_html += "<br>\n";
            m_text += "\n";
        } else {
            if (tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH)
                text(" ", preformatted);
            phrasing(node, preformatted);
        }
    }

    void text(std::string_view content, bool preformatted)
    {
        if (preformatted) {
            m_html += escaped(content);
            m_text += content;
            return;
        }
        // HTML's own rule: any run of spaces and line breaks is one space.
        std::string collapsed;
        for (const char c : content) {
            const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
            if (!space)
                collapsed += c;
            else if (collapsed.empty() ? !m_lastWasSpace : collapsed.back() != ' ')
                collapsed += ' ';
        }
        if (collapsed.empty())
            return;
        m_lastWasSpace = collapsed.back() == ' ';
        m_html += escaped(collapsed);
        m_text += collapsed;
    }

    // Text outside any paragraph: a blank line in it parts paragraphs, as in a plain text.
    void looseText(const std::string& content)
    {
        static const QRegularExpression blankLine(QStringLiteral("\\n[ \\t\\r]*\\n"));
        const QStringList pieces = QString::fromStdString(content).split(blankLine);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                closeParagraph();
            if (pieces[i].trimmed().isEmpty())
                continue;
            openParagraph();
            text(pieces[i].toStdString(), false);
        }
    }

    void openParagraph()
    {
        if (m_open)
            return;
        m_html += kParagraph;
        m_open = true;
        m_lastWasSpace = true;
    }

    void closeParagraph()
    {
        if (!m_open)
            return;
        m_html += "</p>\n";
        m_open = false;
        endBlockText();
    }

    void endBlockText()
    {
        m_text += "\n\n";
        m_lastWasSpace = true;
    }

    // Lines without spaces at their ends, at most one blank line between paragraphs.
    QString tidyText() const
    {
        QStringList lines;
        for (const QString& line : QString::fromStdString(m_text).split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (!trimmed.isEmpty() || (!lines.isEmpty() && !lines.back().isEmpty()))
                lines << trimmed;
        }
        while (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines.join(QLatin1Char('\n'));
    }

    std::string m_html;
    std::string m_text;
    bool m_open = false;
    bool m_lastWasSpace = true;
};

// Paragraphs apart by blank lines; a single line break stays one.
std::string textAsHtml(const QString& text)
{
    static const QRegularExpression blankLine(QStringLiteral("\\n\\s*\\n"));
    std::string html;
    for (const QString& paragraph : text.split(blankLine, Qt::SkipEmptyParts)) {
        QStringList lines;
        for (const QString& line : paragraph.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                lines << line.trimmed().toHtmlEscaped();
        if (!lines.isEmpty())
            html += kParagraph + lines.join(QStringLiteral("<br>\n")).toStdString() + "</p>\n";
    }
    return html;
}

// Whether the elements of `html` nest deeper than kDeepestMarkup, told from its tags alone: an
// end tag closes the nearest open element of its name, a paragraph or an item the one before it,
// and void elements hold nothing. The parser slows down with the square of the depth and the
// walk above goes down the tree, so a hostile abstract must not reach them.
bool nestsTooDeep(std::string_view html)
{
    static const std::set<std::string> holdNothing = {"area", "base", "br",   "col",   "embed", "hr",  "img",
                                                      "input", "link", "meta", "param", "source", "track", "wbr"};
    static const std::set<std::string> closeTheirLike = {"p", "li", "dt", "dd", "tr", "td", "th", "option"};
    std::vector<std::string> open;
    std::size_t at = 0;
    while ((at = html.find('<', at)) != std::string_view::npos) {
        if (html.substr(at, 4) == "<!--") {
            at = html.find("-->", at);
            continue;
        }
        const std::size_t end = html.find('>', at);
        if (end == std::string_view::npos)
            break;
        const bool closing = at + 1 < html.size() && html[at + 1] == '/';
        std::size_t nameEnd = at + (closing ? 2 : 1);
        std::string name;
        while (nameEnd < end && std::isalnum(static_cast<unsigned char>(html[nameEnd])))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(html[nameEnd++])));
        at = end;
        if (name.empty())
            continue;
        if (closing) {
            const auto found = std::find(open.rbegin(), open.rend(), name);
            if (found != open.rend())
                open.erase(std::next(found).base(), open.end());
        } else if (holdNothing.count(name) == 0 && html[end - 1] != '/') {
            if (closeTheirLike.count(name) != 0 && !open.empty() && open.back() == name)
                open.pop_back();
            open.push_back(name);
            if (open.size() > static_cast<std::size_t>(kDeepestMarkup))
                return true;
        }
    }
    return false;
}

// The text of markup too deep to parse: its tags left out, the common references read.
QString textOfTags(const std::string& html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = QString::fromStdString(html).remove(tag);
    for (const auto& [reference, character] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"},
                                               {"&nbsp;", " "}, {"&amp;", "&"}})
        text.replace(QLatin1String(reference), QLatin1String(character));
    return text.trimmed();
}

RenderedAbstract sanitizedHtml(const std::string& html)
{
    if (nestsTooDeep(html)) {
        const QString text = textOfTags(html);
        return {textAsHtml(text), text, true};
    }
    const ParsedHtml parsed(gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()));
    return Sanitizer().run(parsed->root);
}

std::string markdownAsHtml(const QString& markdown)
{
    const QByteArray utf8 = markdown.toUtf8();
    std::string html;
    const auto append = [](const MD_CHAR* text, MD_SIZE size, void* out) {
        static_cast<std::string*>(out)->append(text, size);
    };
    // Exports indent their texts as they indent the XML around them: no indented code blocks.
    md_html(utf8.constData(), static_cast<MD_SIZE>(utf8.size()), append, &html,
            MD_FLAG_NOINDENTEDCODEBLOCKS | MD_FLAG_PERMISSIVEURLAUTOLINKS | MD_FLAG_STRIKETHROUGH, 0);
    return html;
}

} // namespace

RenderedAbstract renderAbstract(const QString& source, AbstractFormat format)
{
    switch (format) {
    case AbstractFormat::Html:
        return sanitizedHtml(source.toStdString());
    case AbstractFormat::Markdown:
        return sanitizedHtml(markdownAsHtml(source));
    case AbstractFormat::Auto:
    case AbstractFormat::Text:
        break;
    }
    return {textAsHtml(source), source};
}

AbstractFormat detectAbstractFormat(const std::vector<QString>& abstracts)
{
    static const QRegularExpression html(
        QStringLiteral("<(p|br|a|em|strong|b|i|u|ul|ol|li|div|span|h[1-6]|code|pre|blockquote|img|table)(\\s[^>]*)?/?>"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression markdown(
        QStringLiteral("\\*\\*\\S|__\\S|\\[[^\\]\\n]+\\]\\([^)\\s]+\\)|^ {0,3}#{1,6} +\\S|^ {0,3}[-*+] +\\S|`[^`\\n]+`"),
        QRegularExpression::MultilineOption);
    int withHtml = 0, withMarkdown = 0;
    for (const QString& abstract : abstracts) {
        withHtml += html.match(abstract).hasMatch() ? 1 : 0;
        withMarkdown += markdown.match(abstract).hasMatch() ? 1 : 0;
    }
    if (withHtml > 0 && withHtml >= withMarkdown)
        return AbstractFormat::Html;
    return withMarkdown > 0 ? AbstractFormat::Markdown : AbstractFormat::Text;
}

} // namespace builder
