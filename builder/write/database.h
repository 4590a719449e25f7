#pragma once

#include "builder/event/event.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string_view>
#include <vector>

namespace dataset {
class ClientLibrary;
}

namespace builder {

class Progress;
class TrigramIndex;
class WordIndex;
class WordIndexInMaking;

// Receives the rows of the database of an event, table by table in the order they are loaded,
// each as the parameters of its table's insert statement. Texts are UTF-8.
class RowSink {
public:
    virtual ~RowSink() = default;
    // The rows that follow go through this statement, with ? for each parameter.
    virtual void table(std::string_view insertSql) = 0;
    virtual void integer(int index, int value) = 0;
    virtual void text(int index, std::string_view bytes) = 0;
    virtual void textBlob(int index, std::string_view bytes) = 0;
    virtual void binaryBlob(int index, std::string_view bytes) = 0;
    virtual void null(int index) = 0;
    // Every parameter of the row is set.
    virtual void endRow() = 0;
};

// Every row of the database of `event` but those of its two search indexes, table by table:
// each gives its table's rows to a sink, and the tables may be loaded side by side.
struct TableRows {
    std::string_view table;
    std::function<void(RowSink&)> rows;
};
std::vector<TableRows> tableRows(const Event& event);
// The rows of the search by author and title's index (trigramIndex()).
void emitTrigramRows(const TrigramIndex& trigrams, RowSink& sink);
// The rows of the free search's words (wordIndex()).
void emitWordRows(WordIndex& words, RowSink& sink);

// The rows of TOTAIS, counted from `event` as listLengthRows() counts them in the database; false
// when the authors' row is left to the engine (authorsListLengthRow()): some name holds a
// character that the collation may ignore or take for another.
bool emitListLengths(const Event& event, RowSink& sink);

// The rows tableRows gives: with the indexes' rows, the steps writeDatabase reports to its progress.
std::size_t databaseRows(const Event& event);

// Writes the database of `event` at `path`, which must not exist: its tables, then side by side
// each table's rows and, once they are in, its keys and indexes; the title order and the lists'
// lengths once their tables are in; the rows of the two search indexes, made meanwhile, as soon
// as each is made. Readable by everyone and marked read-only.
void writeDatabase(const std::shared_ptr<const dataset::ClientLibrary>& library, const Event& event,
                   WordIndexInMaking& words, std::future<TrigramIndex>& trigrams, const std::filesystem::path& path,
                   Progress& progress);

} // namespace builder
