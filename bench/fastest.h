#pragma once

// The fastest statements we know that give the rows of the program's pages, each in the same
// order as the text first written for it (compared row for row with isql-fb on the synthetic
// event): the limits that the ui-* and memory-title-list figures measure the program against.
// They stay here as they are, whatever the pages come to run, so that a page whose statement
// the engine plans badly shows in its figure. Parameters are written as ?.

#include <string>

namespace bench::fastest {

// "Iniciar busca" with only "Por autor:" ticked; the one parameter is the LIKE pattern.
extern const std::string searchByAuthor;
// "Iniciar busca" with no box ticked.
extern const std::string searchAll;
// Its count, which the search page shows.
extern const std::string searchAllCount;
// The authors list, in name order: a first screen reads its first rows.
extern const std::string authors;
// The authors list from its end, through the names' descending index: a last screen reads its
// first rows.
extern const std::string authorsFromTheEnd;
// The title list.
extern const std::string titleList;

} // namespace bench::fastest
