#pragma once

#include <ostream>
#include <string>

// The free search's index of an event's database: every word of each paper the title list
// shows (its title, authors, category and abstract), folded, with the paper, the field and the
// word's place in it. The viewer reads it as PALAVRAS_TRABALHO.
namespace wordindex {

// The fields, in the order the search ranks a match in them.
enum class Field { Title = 1, Authors = 2, Keywords = 3, Category = 4, Abstract = 5 };

// Writes the script for isql-fb that adds the index to the database `databaseFile` (attached
// read-write through the client library, with SYSDBA): the table, its rows and its indexes.
void writeScript(const std::string& databaseFile, std::ostream& out);

} // namespace wordindex
