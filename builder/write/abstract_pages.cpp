/*
 * Writes the HTML page of each paper in an event, together with the event's title, place and
 * dates. Constructing AbstractPages indexes the event's lists by id or code and prepares the
 * heading texts once; page() then joins those indexes with a paper's own fields, changing nothing.
 * The indexes hold pointers into the event passed in, so it must outlive the object and its lists
 * must not change meanwhile. Plain text goes through escapeHtml exactly once on its way into a
 * page.
 */
#include "builder/write/abstract_pages.h"

#include <array>
#include <charconv>

namespace builder {
namespace {

// The opening of every page, with @ID@ and @SHORT@ for page() to fill in. It leaves body and html
// open; page() closes them in its last line.
constexpr std::string_view pageStart = R"(<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01//EN">
<html lang="pt-BR">
<head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8">
<title>Trabalho @ID@ - @SHORT@</title>
<style type="text/css">
body { font-family: Tahoma, "MS Sans Serif", sans-serif; font-size: 10pt; color: #202020;
       background-color: #ffffff; margin: 10px 18px; }
p.evento { color: #007a7a; font-size: 8pt; font-weight: bold; margin: 0px; }
h1 { color: #009939; font-size: 12pt; margin-top: 8px; margin-bottom: 8px; }
p.autores { font-weight: bold; margin-top: 0px; }
table.dados { margin-top: 4px; }
td.rotulo { color: #007a7a; font-weight: bold; padding-right: 10px; }
h2 { color: #007a7a; font-size: 11pt; margin-top: 14px; margin-bottom: 4px; }
p.resumo { text-align: justify; line-height: 130%; }
p.aviso { color: #b04000; font-weight: bold; }
p.completo { font-weight: bold; margin-top: 10px; margin-bottom: 0px; }
p.rodape { color: #808080; font-size: 8pt; margin-top: 18px; }
</style>
</head>
<body>
)";

// Text that is not wholly a number from 1 to 3999 comes back unchanged, so an edition already
// written "XIV" or as "3a" stays as it is.
std::string romanNumeral(const std::string& decimal)
{
    int number = 0;
    const auto [end, error] = std::from_chars(decimal.data(), decimal.data() + decimal.size(), number);
    // from_chars stops at the first character that is no digit without calling it an error, so the
    // end has to be checked too.
    if (error != std::errc() || end != decimal.data() + decimal.size() || number <= 0 || number >= 4000)
        return decimal;
    // Largest first, with the subtractive pairs as entries of their own, so taking the largest
    // that fits is enough: 1994 gives M, CM, XC, IV.
    static constexpr std::array<std::pair<int, const char*>, 13> digits = {{
        {1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
        {40, "XL"}, {10, "X"}, {9, "IX"}, {5, "V"}, {4, "IV"}, {1, "I"},
    }};
    std::string roman;
    for (const auto& [value, letters] : digits)
        for (; number >= value; number -= value)
            roman += letters;
    return roman;
}

struct Date {
    int year = 0, month = 0, day = 0;
};

// The fields may be partly filled when this returns false, so the date is to be used only after
// true. The month is checked because monthName uses it as an index.
bool parseDate(const std::string& text, Date& date)
{
    return std::sscanf(text.c_str(), "%4d-%2d-%2d", &date.year, &date.month, &date.day) == 3 && date.month >= 1
           && date.month <= 12;
}

// Month must be from 1 to 12, as parseDate ensures; there is no check here.
const char* monthName(int month)
{
    static constexpr std::array<const char*, 12> names = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                                                          "julho", "agosto", "setembro", "outubro", "novembro",
                                                          "dezembro"};
    return names[static_cast<std::size_t>(month - 1)];
}

// Names only once what both days share: "19 a 21 de outubro de 2024", "30 de setembro a 2 de
// outubro de 2024", or both dates in full across years. Without a readable first day the result is
// empty.
std::string days(const EventIdentity& identity)
{
    Date first, last;
    if (!parseDate(identity.firstDay, first))
        return {};
    const auto full = [](const Date& d) {
        return std::to_string(d.day) + " de " + monthName(d.month) + " de " + std::to_string(d.year);
    };
    // An unreadable last day counts as a one-day event. The parse comes first in the condition, so
    // last is compared only when it was filled.
    if (!parseDate(identity.lastDay, last) || (last.year == first.year && last.month == first.month && last.day == first.day))
        return full(first);
    if (first.year == last.year && first.month == last.month)
        return std::to_string(first.day) + " a " + full(last);
    if (first.year == last.year)
        return std::to_string(first.day) + " de " + monthName(first.month) + " a " + full(last);
    return full(first) + " a " + full(last);
}

// The one line that leads from the abstract to the full paper, beside it in conteudo/pdf/.
std::string fullPaperLink(const Paper& paper)
{
    // An empty string lets page() append the result without asking whether there is a full paper.
    if (!paper.fullPaper)
        return {};
    const int pages = paper.fullPaper->pageCount;
    return "<p class=\"completo\"><a href=\"../pdf/" + AbstractPages::fullPaperFileName(paper) + "\">Trabalho completo (PDF, "
           + std::to_string(pages) + (pages == 1 ? " página" : " páginas") + ")</a></p>\n";
}

void replaceAll(std::string& text, std::string_view placeholder, const std::string& value)
{
    // The search resumes after the inserted value, so a value that contains the placeholder is not
    // replaced again without end.
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

} // namespace

// Goes through the text once, so the ampersands it writes are not escaped again; calling it twice
// on one text would show the entities to the reader. Bytes of UTF-8 letters pass unchanged. The
// apostrophe is numeric because HTML 4.01 has no named entity for it.
std::string escapeHtml(const std::string& text)
{
    std::string html;
    html.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '"': html += "&quot;"; break;
        case '\'': html += "&#39;"; break;
        default: html += c;
        }
    }
    return html;
}

// Edition "14" puts "XIV" before the name. The result is plain text, as is that of
// eventPlaceAndDates, and must be escaped before it goes into a page.
std::string eventTitle(const EventIdentity& identity)
{
    return identity.edition.empty() ? identity.name : romanNumeral(identity.edition) + " " + identity.name;
}

// Place and dates are each optional, and the comma appears only when both are there; with neither
// the result is empty.
std::string eventPlaceAndDates(const EventIdentity& identity)
{
    const auto when = days(identity);
    if (identity.place.empty())
        return when;
    return when.empty() ? identity.place : identity.place + ", " + when;
}

// m_shortName falls back on m_eventTitle, so the class must declare m_eventTitle first, as members
// are initialised in that order. The title is already escaped by then, and only the acronym still
// needs it.
AbstractPages::AbstractPages(const Event& event)
    : m_event(event),
      m_eventTitle(escapeHtml(eventTitle(event.identity))),
      m_shortName(event.identity.acronym.empty() ? m_eventTitle : escapeHtml(event.identity.acronym))
{
    const auto where = eventPlaceAndDates(event.identity);
    m_eventLine = m_eventTitle + (where.empty() ? "" : " — " + escapeHtml(where));
    // The maps point at the event's own elements and copy none. Should an id occur twice, the
    // later element wins.
    for (const auto& category : event.categories)
        m_categories[category.id] = &category;
    for (const auto& format : event.formats)
        m_formats[format.id] = &format;
    for (const auto& room : event.rooms)
        m_rooms[room.code] = &room;
    for (const auto& author : event.authors)
        m_authors[author.id] = &author;
    // A paper may be placed more than once, so each id has a list, in the order of the sessions;
    // page() writes one row per entry.
    for (const auto& session : event.sessions)
        for (const auto& placement : session.papers)
            m_placements[placement.paperId].emplace_back(&session, &placement);
}

std::string AbstractPages::fileName(const Paper& paper)
{
    return "trab_" + std::to_string(paper.id) + ".htm";
}

// fullPaperLink builds its address from this name, so a change here changes the links in the pages
// too.
std::string AbstractPages::fullPaperFileName(const Paper& paper)
{
    return std::to_string(paper.id) + ".pdf";
}

std::string AbstractPages::page(const Paper& paper) const
{
    // An id that is not in the index gives an empty name rather than an error, and a name that is
    // found comes back already escaped.
    const auto nameOf = [](const auto& index, int id) -> std::string {
        const auto found = index.find(id);
        return found == index.end() ? std::string() : escapeHtml(found->second->name);
    };
    std::string html(pageStart);
    // The placeholders are filled before any of the paper's text is added, so a title that happens
    // to contain "@ID@" is left alone.
    replaceAll(html, "@ID@", std::to_string(paper.id));
    replaceAll(html, "@SHORT@", m_shortName);

    html += "<p class=\"evento\">" + m_eventLine + "</p>\n";
    html += "<h1>" + escapeHtml(paper.title) + "</h1>\n";
    // Every author as written: the stored text is in capitals and may end early with "et al.".
    std::string authors;
    for (const int id : paper.authorIds)
        authors += (authors.empty() ? "" : "; ") + nameOf(m_authors, id);
    html += "<p class=\"autores\">" + authors + "</p>\n";
    html += "<table class=\"dados\" cellspacing=\"0\" cellpadding=\"2\">\n";
    html += "<tr><td class=\"rotulo\">Trabalho nº</td><td>" + std::to_string(paper.id) + "</td></tr>\n";
    html += "<tr><td class=\"rotulo\">Categoria</td><td>" + nameOf(m_categories, paper.categoryId) + "</td></tr>\n";
    html += "<tr><td class=\"rotulo\">Forma de apresentação</td><td>" + nameOf(m_formats, paper.formatId) + "</td></tr>\n";
    const auto placements = m_placements.find(paper.id);
    if (placements != m_placements.end()) {
        for (const auto& [session, placement] : placements->second) {
            const auto room = m_rooms.find(session->roomCode);
            // The talk's own day and time where the input gives them; the session's otherwise.
            const bool own = !placement->start.empty();
            // A talk with its own start takes day, start and end all from the placement, and the
            // session's hours then follow its name in parentheses. A room code that is not in the
            // index just leaves the room out.
            html += "<tr><td class=\"rotulo\" valign=\"top\">Apresentação</td><td>"
                    + escapeHtml(own ? placement->day : session->day) + ", "
                    + escapeHtml(own ? placement->start : session->start) + " - "
                    + escapeHtml(own ? placement->end : session->end)
                    + (room == m_rooms.end() ? std::string() : ", " + escapeHtml(room->second->description))
                    + "<br>Sessão " + escapeHtml(session->name)
                    + (own ? " (" + escapeHtml(session->start) + " - " + escapeHtml(session->end) + ")" : std::string())
                    + ", posição " + std::to_string(placement->position) + "</td></tr>\n";
        }
    } else {
        // The row is written even for a paper in no session, to say so rather than leave the
        // reader guessing.
        html += "<tr><td class=\"rotulo\">Apresentação</td><td>Fora da programação das sessões</td></tr>\n";
    }
    html += "</table>\n" + fullPaperLink(paper);
    // The abstract goes in as it stands, unlike the other texts, so it must already be HTML;
    // escaping it would show its tags.
    html += "<h2>Resumo</h2>\n" + paper.abstractHtml;
    if (!paper.keywords.empty())
        html += "<p><b>Palavras-chave:</b> " + escapeHtml(paper.keywords) + "</p>\n";
    html += "<p class=\"rodape\">Anais do " + m_shortName + ". Os resumos são de inteira responsabilidade dos autores.</p>\n</body>\n</html>\n";
    return html;
}

} // namespace builder
