/*
 * Runs statements straight through the Firebird client library's C interface and counts the rows
 * and value bytes fetched, with a hash of the rows on request. The constructor loads the library,
 * looks up its functions and attaches; the public fetch calls all end in fetch. They share one
 * transaction, started by the first of them and rolled back in the destructor, while statement and
 * buffers last for a single call. withPlaceholders stands apart and rewrites named parameters into
 * the positional ones that fetch binds.
 */
#include "bare_client.h"
#include "bare_status.h"
#include "rows_hash.h"

#include <ibase.h>

#include <dlfcn.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace bench {
namespace {

struct LibraryCloser {
    void operator()(void* library) const noexcept { dlclose(library); }
};
using Library = std::unique_ptr<void, LibraryCloser>;

// Throws when the name is missing, so once the constructor has finished the function pointers can
// be called without a test.
template <typename Function>
Function resolve(void* library, const char* name)
{
    void* address = dlsym(library, name);
    if (!address)
        throw BareClientError(std::string("no ") + name + " in the client library");
    return reinterpret_cast<Function>(address);
}

// A fetched value as the dataset layer's text gives it.
std::string valueText(const XSQLVAR& column)
{
    // A null becomes an empty text, the same as an empty string gives.
    if (*column.sqlind < 0)
        return {};
    // The lowest bit of sqltype only says that the column may be null, so it is masked off.
    switch (column.sqltype & ~1) {
    case SQL_VARYING: {
        ISC_USHORT length = 0;
        std::memcpy(&length, column.sqldata, sizeof length);
        return std::string(column.sqldata + sizeof length, length);
    }
    case SQL_TEXT: return std::string(column.sqldata, static_cast<std::size_t>(column.sqllen));
    case SQL_SHORT: {
        ISC_SHORT value = 0;
        std::memcpy(&value, column.sqldata, sizeof value);
        return std::to_string(value);
    }
    case SQL_LONG: {
        ISC_LONG value = 0;
        std::memcpy(&value, column.sqldata, sizeof value);
        return std::to_string(value);
    }
    case SQL_INT64: {
        ISC_INT64 value = 0;
        std::memcpy(&value, column.sqldata, sizeof value);
        return std::to_string(value);
    }
    // Reached only when hashing; a plain fetch takes columns of other types and counts their
    // bytes.
    default: throw BareClientError("cannot hash a column of type " + std::to_string(column.sqltype));
    }
}

struct DescriptorFree {
    void operator()(XSQLDA* sqlda) const noexcept { std::free(sqlda); }
};

// An XSQLDA of `capacity` columns.
std::unique_ptr<XSQLDA, DescriptorFree> newDescriptor(int capacity)
{
    auto* sqlda = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(capacity)));
    if (!sqlda)
        throw std::bad_alloc();
    // sqln is the room given here, while sqld is filled in by the library with the number of
    // columns there are. calloc has zeroed the rest.
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = static_cast<ISC_SHORT>(capacity);
    return std::unique_ptr<XSQLDA, DescriptorFree>(sqlda);
}

} // namespace

struct BareClient::Impl {
    // Null when loading fails, which the constructor tests first; unique_ptr does not call dlclose
    // on null.
    Library library{dlopen("libfbclient.so.2", RTLD_NOW | RTLD_LOCAL)};
    decltype(&::isc_attach_database) attach = nullptr;
    decltype(&::isc_detach_database) detach = nullptr;
    decltype(&::isc_start_transaction) start = nullptr;
    decltype(&::isc_rollback_transaction) rollback = nullptr;
    decltype(&::isc_dsql_allocate_statement) allocate = nullptr;
    decltype(&::isc_dsql_prepare) prepare = nullptr;
    decltype(&::isc_dsql_describe) describe = nullptr;
    decltype(&::isc_dsql_describe_bind) describeBind = nullptr;
    decltype(&::isc_dsql_execute) execute = nullptr;
    decltype(&::isc_dsql_fetch) fetch = nullptr;
    decltype(&::isc_dsql_free_statement) freeStatement = nullptr;
    decltype(&::fb_interpret) interpret = nullptr;

    isc_db_handle database = 0;
    isc_tr_handle transaction = 0;

    void check(const ISC_STATUS_ARRAY& status, const std::string& what) const
    {
        checkStatus(interpret, status, what);
    }

    // One statement handle, dropped when it goes.
    struct Statement {
        const Impl& client;
        isc_stmt_handle handle = 0;
        explicit Statement(Impl& owner) : client(owner)
        {
            ISC_STATUS_ARRAY status{};
            client.allocate(status, &owner.database, &handle);
            client.check(status, "allocate statement");
        }
        ~Statement()
        {
            // The status is not looked at, as a destructor should not throw. A select stopped at
            // its row limit still has an open cursor, and dropping the statement closes that too.
            ISC_STATUS_ARRAY status{};
            client.freeStatement(status, &handle, DSQL_drop);
        }
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
    };
};

BareClient::BareClient(const std::string& database, int cachePages) : m_impl(std::make_unique<Impl>())
{
    auto& c = *m_impl;
    if (!c.library)
        throw BareClientError(std::string("cannot load libfbclient.so.2: ") + dlerror());
    void* library = c.library.get();
    // The types come from the declarations in ibase.h, so only the name strings go unchecked by
    // the compiler.
    c.attach = resolve<decltype(c.attach)>(library, "isc_attach_database");
    c.detach = resolve<decltype(c.detach)>(library, "isc_detach_database");
    c.start = resolve<decltype(c.start)>(library, "isc_start_transaction");
    c.rollback = resolve<decltype(c.rollback)>(library, "isc_rollback_transaction");
    c.allocate = resolve<decltype(c.allocate)>(library, "isc_dsql_allocate_statement");
    c.prepare = resolve<decltype(c.prepare)>(library, "isc_dsql_prepare");
    c.describe = resolve<decltype(c.describe)>(library, "isc_dsql_describe");
    c.describeBind = resolve<decltype(c.describeBind)>(library, "isc_dsql_describe_bind");
    c.execute = resolve<decltype(c.execute)>(library, "isc_dsql_execute");
    c.fetch = resolve<decltype(c.fetch)>(library, "isc_dsql_fetch");
    c.freeStatement = resolve<decltype(c.freeStatement)>(library, "isc_dsql_free_statement");
    c.interpret = resolve<decltype(c.interpret)>(library, "fb_interpret");

    // The attach parameters are one version byte, then for each item its code, one length byte and
    // the value. User name and character set take 1 + (2 + 6) + (2 + 4) = 15 bytes. A value has to
    // stay within the 255 that one byte can count.
    std::string dpb{static_cast<char>(isc_dpb_version1)};
    auto add = [&dpb](char item, const std::string& value) {
        dpb += item;
        dpb += static_cast<char>(value.size());
        dpb += value;
    };
    add(isc_dpb_user_name, "SYSDBA");
    add(isc_dpb_lc_ctype, "UTF8");
    if (cachePages > 0)
        add(isc_dpb_config, "DefaultDbCachePages = " + std::to_string(cachePages));
    ISC_STATUS_ARRAY status{};
    // The 0 is the name's length and means that it ends at its zero byte.
    c.attach(status, 0, database.c_str(), &c.database, static_cast<short>(dpb.size()), dpb.data());
    c.check(status, "attach " + database);
}

BareClient::~BareClient()
{
    auto& c = *m_impl;
    ISC_STATUS_ARRAY status{};
    // Comes before the detach, which the library refuses while a transaction is open. Changes made
    // by a statement run here are undone.
    if (c.transaction)
        c.rollback(status, &c.transaction);
    if (c.database)
        c.detach(status, &c.database);
}

BareClient::Fetched BareClient::fetchAll(const std::string& sql, const std::vector<std::string>& parameters)
{
    return fetchFirst(sql, std::numeric_limits<long>::max(), parameters);
}

BareClient::Fetched BareClient::fetchFirst(const std::string& sql, long rows, const std::vector<std::string>& parameters)
{
    return fetch(sql, rows, parameters, false);
}

BareClient::Fetched BareClient::hashFirst(const std::string& sql, long rows, const std::vector<std::string>& parameters)
{
    return fetch(sql, rows, parameters, true);
}

BareClient::Fetched BareClient::fetch(const std::string& sql, long rows, const std::vector<std::string>& parameters,
                                      bool hashRows)
{
    auto& c = *m_impl;
    ISC_STATUS_ARRAY status{};
    // Only the first call starts a transaction; later ones find the handle set and work in the
    // same one.
    if (!c.transaction) {
        c.start(status, &c.transaction, 1, &c.database, 0, nullptr);
        c.check(status, "start transaction");
    }
    Impl::Statement statement(c);

    auto columns = newDescriptor(32);
    c.prepare(status, &c.transaction, &statement.handle, 0, sql.c_str(), SQL_DIALECT_V6, columns.get());
    c.check(status, "prepare");
    // A first guess of 32 columns saves a second call in the common case. With 40 columns sqld is
    // 40 against sqln 32, and the descriptor is made anew and filled by describe.
    if (columns->sqld > columns->sqln) {
        columns = newDescriptor(columns->sqld);
        c.describe(status, &statement.handle, SQLDA_VERSION1, columns.get());
        c.check(status, "describe");
    }
    std::vector<std::vector<char>> buffers(static_cast<std::size_t>(columns->sqld));
    // Sized once, because sqlind points into it and growing it would leave those pointers
    // dangling.
    std::vector<short> nulls(static_cast<std::size_t>(columns->sqld));
    for (int i = 0; i < columns->sqld; ++i) {
        XSQLVAR& column = columns->sqlvar[i];
        const bool varying = (column.sqltype & ~1) == SQL_VARYING;
        auto& buffer = buffers[static_cast<std::size_t>(i)];
        // sqllen leaves out the length prefix of a varying column: 80 bytes of text need 80 + 2,
        // and 8 more are spare. The spare bytes also keep the buffer from being empty when sqllen
        // is 0.
        buffer.resize(static_cast<std::size_t>(column.sqllen) + (varying ? sizeof(ISC_USHORT) : 0) + 8);
        column.sqldata = buffer.data();
        column.sqlind = &nulls[static_cast<std::size_t>(i)];
    }

    // Every parameter goes as text, as the dataset layer sends it.
    std::unique_ptr<XSQLDA, DescriptorFree> bound;
    std::vector<std::string> boundTexts;
    // All zero, which marks every parameter as not null.
    std::vector<short> boundNulls(parameters.size());
    if (!parameters.empty()) {
        bound = newDescriptor(static_cast<int>(parameters.size()));
        c.describeBind(status, &statement.handle, SQLDA_VERSION1, bound.get());
        c.check(status, "describe parameters");
        if (bound->sqld != static_cast<int>(parameters.size()))
            throw BareClientError("the statement has " + std::to_string(bound->sqld) + " parameters");
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const auto length = static_cast<ISC_USHORT>(parameters[i].size());
            std::string text(sizeof length, '\0');
            std::memcpy(text.data(), &length, sizeof length);
            boundTexts.push_back(text + parameters[i]);
        }
        // A loop of its own, because push_back above may move the strings; their addresses hold
        // only once all of them are in the vector.
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            XSQLVAR& parameter = bound->sqlvar[i];
            // Replaces the type that describeBind reported, so the server converts the text
            // itself, such as "42" for an integer column. The scale reported for a numeric
            // parameter has to go with it.
            parameter.sqltype = SQL_VARYING + 1;
            parameter.sqlscale = 0;
            parameter.sqllen = static_cast<ISC_SHORT>(parameters[i].size());
            parameter.sqldata = boundTexts[i].data();
            parameter.sqlind = &boundNulls[i];
        }
    }
    c.execute(status, &c.transaction, &statement.handle, SQL_DIALECT_V6, bound.get());
    c.check(status, "execute");

    Fetched fetched;
    RowsHash hash;
    if (hashRows)
        for (int i = 0; i < columns->sqld; ++i)
            fetched.columns.emplace_back(columns->sqlvar[i].aliasname, static_cast<std::size_t>(columns->sqlvar[i].aliasname_length));
    // The limit is tested first, so no row beyond it is fetched, and a limit of 0 fetches none.
    // The call returns 0 for a row and something else at the end of the data or on an error.
    while (fetched.rows < rows && c.fetch(status, &statement.handle, SQL_DIALECT_V6, columns.get()) == 0) {
        ++fetched.rows;
        if (hashRows) {
            for (int i = 0; i < columns->sqld; ++i)
                hash.value(valueText(columns->sqlvar[i]));
            hash.endRow();
        }
        for (int i = 0; i < columns->sqld; ++i) {
            const XSQLVAR& column = columns->sqlvar[i];
            if (*column.sqlind < 0)
                continue;
            // Varying columns count their actual length, others their full sqllen, nulls nothing:
            // "abc", a four-byte integer and a null add 3 + 4 + 0 = 7.
            if ((column.sqltype & ~1) == SQL_VARYING) {
                ISC_USHORT length = 0;
                std::memcpy(&length, column.sqldata, sizeof length);
                fetched.valueBytes += length;
            } else {
                fetched.valueBytes += column.sqllen;
            }
        }
    }
    // A failed fetch ends the loop just as the last row does, so the status is examined here.
    c.check(status, "fetch");
    fetched.rowsHash = hash.result();
    return fetched;
}

// Turns "a = :id and b = ':x'" into "a = ? and b = ':x'" with the names {ID}. The names stand in
// the order of the question marks, and one used twice is listed twice, so a caller can build the
// parameter list from them one by one.
PlaceholderSql withPlaceholders(const std::string& sql)
{
    PlaceholderSql out;
    char quote = 0;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char ch = sql[i];
        if (quote) {
            // A doubled quote inside a literal closes it and opens it again at once, which comes
            // to the same.
            if (ch == quote)
                quote = 0;
        } else if (ch == '\'' || ch == '"') {
            quote = ch;
        } else if (ch == ':' && i + 1 < sql.size() && (std::isalpha(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_')) {
            std::size_t end = i + 1;
            while (end < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_'))
                ++end;
            std::string name = sql.substr(i + 1, end - i - 1);
            for (auto& letter : name)
                letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
            out.names.push_back(std::move(name));
            out.text += '?';
            // The loop's own ++i then lands on the first character after the name.
            i = end - 1;
            continue;
        }
        out.text += ch;
    }
    return out;
}

} // namespace bench
