#pragma once

#include "builder/event/event.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace builder {

// The abstract page of each paper, from one template: every text of the organiser's is escaped,
// so markup in a title shows as written and loads nothing; the abstract is the assembled one,
// already made harmless.
class AbstractPages {
public:
    explicit AbstractPages(const Event& event);

    // conteudo/res/trab_<ID>.htm
    static std::string fileName(const Paper& paper);
    // conteudo/pdf/<ID>.pdf, the copy of the paper's full paper
    static std::string fullPaperFileName(const Paper& paper);
    // The whole page, UTF-8.
    std::string page(const Paper& paper) const;

private:
    const Event& m_event;
    std::string m_eventTitle;
    std::string m_eventLine;
    std::string m_shortName; // the acronym, else the title
    std::map<int, const Category*> m_categories;
    std::map<int, const Format*> m_formats;
    std::map<int, const Author*> m_authors;
    std::map<int, const Room*> m_rooms;
    std::map<int, std::vector<std::pair<const Session*, const Placement*>>> m_placements; // by paper
};

// "VII Congresso Brasileiro de ..." : the edition in Roman numerals before the name.
std::string eventTitle(const EventIdentity& identity);
// "Santa Aurora (RS), 18 a 21 de outubro de 2011": the place and the days, as far as given.
std::string eventPlaceAndDates(const EventIdentity& identity);

// Text as HTML: & < > " ' escaped.
std::string escapeHtml(const std::string& text);

} // namespace builder
