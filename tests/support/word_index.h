#pragma once

#include <ostream>
#include <string>

// The search indexes (builder/word_index.h, builder/trigram_index.h) for a fixture database, made
// by SQL without them: every word of each paper the title list shows (its title, authors,
// category and abstract; a fixture has no keywords), folded and packed by the builder's own
// code, the title order, and the trigrams of every paper's title and authors' names.
namespace wordindex {

// Writes the script for isql-fb that adds the index to the database `databaseFile` (attached
// read-write through the client library, with SYSDBA): the tables, their rows and their keys.
void writeScript(const std::string& databaseFile, std::ostream& out);

} // namespace wordindex
