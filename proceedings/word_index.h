#pragma once

#include <ostream>
#include <string>

// The free search's index (builder/word_index.h) for a database made without it, such as the
// sample event's, which lacks the keywords: every word of each paper the title list shows (its
// title, authors, category and abstract).
namespace wordindex {

// Writes the script for isql-fb that adds the index to the database `databaseFile` (attached
// read-write through the client library, with SYSDBA): the table, its rows and its indexes.
void writeScript(const std::string& databaseFile, std::ostream& out);

} // namespace wordindex
