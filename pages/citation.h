#pragma once

#include "data/event_identity.h"

#include <QString>

#include <optional>

namespace pages {

// A paper as its reference cites it, with the texts the database holds.
struct CitedPaper {
    QString id;
    QString title;   // stored in upper case
    QString authors; // the stored names (upper case) joined by "; ", perhaps cut short with "et al."
    QString writtenTitle; // as the organiser wrote it, where the database keeps it; else empty
};

// The event the papers were presented at, as the references name it.
struct CitedEvent {
    QString name;    // without the edition
    QString edition; // the ordinal number alone, or empty
    QString city;
    QString year;
    QString isbn;
};

// The identity file's texts, or none when it is not valid UTF-8.
std::optional<CitedEvent> citedEvent(const EventIdentity& identity);

// A stored author name as ABNT writes it: the surname in upper case, with a generational
// suffix kept beside it, then the given names in title case with their particles in lower case
// ("MARCOS ANTÔNIO DA ROCHA FILHO" -> "ROCHA FILHO, Marcos Antônio da").
QString abntName(const QString& storedName);

// The title as a reference writes it: the stored upper-case title in sentence case. Proper
// nouns cannot be told apart in it, so only the first letter stays a capital.
QString citedTitle(const QString& storedTitle);
// The title a reference cites: the title as written where there is one, else citedTitle.
QString citedTitle(const CitedPaper& paper);

// The reference of a paper in event proceedings (ABNT NBR 6023): "SURNAME, Names; ... Title.
// In: EVENT NAME, edition., year, city. Anais [...]. City: year."; more than three authors give
// the first one and "et al.".
QString abntReference(const CitedPaper& paper, const CitedEvent& event);
// The same reference as a BibTeX @inproceedings entry (UTF-8, braces protecting capitals).
QString bibtexReference(const CitedPaper& paper, const CitedEvent& event);
// The same reference as an RIS record (TY  - CPAPER), lines ending in CR LF.
QString risReference(const CitedPaper& paper, const CitedEvent& event);

} // namespace pages
