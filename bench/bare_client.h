#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

struct BareClientError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The least a program can do with the client library: dlopen it, attach one database, and for a
// statement prepare, execute and fetch every row into the descriptor's own buffers, in the
// default transaction (started by the first statement). The yardstick of the dataset layer.
class BareClient {
public:
    // Loads the library and attaches `database` as SYSDBA in UTF8, as the program does, with a
    // page cache of `cachePages` pages (0: the engine's configured size).
    explicit BareClient(const std::string& database, int cachePages = 0);
    ~BareClient();
    BareClient(const BareClient&) = delete;
    BareClient& operator=(const BareClient&) = delete;

    struct Fetched {
        long rows = 0;
        // The values as the engine delivers them: 2 or 4 bytes per integer, the characters of
        // a text, 8 per blob id, nothing for a null.
        long long valueBytes = 0;
        // Only from hashFirst: the rows' hash and the columns' names (their aliases).
        std::uint64_t rowsHash = 0;
        std::vector<std::string> columns;
    };
    // `sql` with ? placeholders, each bound to the text of the same place in `parameters`.
    Fetched fetchAll(const std::string& sql, const std::vector<std::string>& parameters = {});
    // The same for the first `rows` rows at most: what a list fetches for its first screen.
    Fetched fetchFirst(const std::string& sql, long rows, const std::vector<std::string>& parameters = {});
    // fetchFirst, with the rows hashed as RowsHash does: not for timing. Texts and integers only.
    Fetched hashFirst(const std::string& sql, long rows, const std::vector<std::string>& parameters = {});

private:
    Fetched fetch(const std::string& sql, long rows, const std::vector<std::string>& parameters, bool hashRows);
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// `sql` with each :name parameter (outside quotes) replaced by ?, and the names in order, in
// upper case.
struct PlaceholderSql {
    std::string text;
    std::vector<std::string> names;
};
PlaceholderSql withPlaceholders(const std::string& sql);

} // namespace bench
