/*
 * Runs SQL statements through the client library's functions and reads blob contents. A Descriptor
 * describes columns or parameters and holds the memory for their values. The working order is
 * prepare(), allocateValues() on the described columns, execute(), then fetch() until it returns
 * false; closeCursor() comes before the next execution. Errors come back in a status vector that
 * is checked after the call, while the destructors ignore theirs.
 */
#include "dataset/statement.h"

#include <new>
#include <utility>

namespace dataset {

Descriptor::Descriptor(int capacity)
    : m_sqlda(static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(capacity))))
{
    if (!m_sqlda)
        throw std::bad_alloc();
    m_sqlda->version = SQLDA_VERSION1;
    m_sqlda->sqln = static_cast<ISC_SHORT>(capacity);
}

namespace {

// The lowest bit of sqltype only marks a nullable column, so it is masked off. A varying text
// carries a two-byte length before its characters: one of length 10 needs 12 bytes.
std::size_t valueSize(const XSQLVAR& column)
{
    const auto length = static_cast<std::size_t>(column.sqllen);
    return (column.sqltype & ~1) == SQL_VARYING ? length + sizeof(ISC_USHORT) : length;
}

std::size_t aligned(std::size_t offset)
{
    constexpr std::size_t alignment = alignof(ISC_INT64);
    return (offset + alignment - 1) / alignment * alignment;
}

} // namespace

// Both passes must round the same way, or the last column could run past the block. After a
// varying text of length 10, the next column starts at 16 where the alignment is 8. The columns
// point into this object's arrays, so describing them anew calls for a new allocation.
void Descriptor::allocateValues()
{
    std::size_t total = 0;
    for (int i = 0; i < count(); ++i)
        total = aligned(total + valueSize((*this)[i]));
    m_values = std::make_unique<char[]>(total + 1);
    m_indicators = std::make_unique<short[]>(static_cast<std::size_t>(count()) + 1);
    std::size_t offset = 0;
    for (int i = 0; i < count(); ++i) {
        auto& column = (*this)[i];
        column.sqldata = m_values.get() + offset;
        column.sqlind = &m_indicators[static_cast<std::size_t>(i)];
        offset = aligned(offset + valueSize(column));
    }
}

Statement::Statement(const ClientApi& api, isc_db_handle* database) : m_api(api)
{
    Status status{};
    m_api.allocateStatement(status, database, &m_handle);
    check(m_api, status, "Could not allocate statement");
}

Statement::~Statement()
{
    if (m_handle) {
        Status status{};
        m_api.freeStatement(status, &m_handle, DSQL_drop);
    }
}

// The source's handle becomes zero, so only one destructor drops the statement.
Statement::Statement(Statement&& other) noexcept : m_api(other.m_api), m_handle(std::exchange(other.m_handle, 0)) {}

void Statement::prepare(isc_tr_handle* transaction, const std::string& sql, int dialect, Descriptor& columns)
{
    Status status{};
    const auto dialectNumber = static_cast<unsigned short>(dialect);
    m_api.prepare(status, transaction, &m_handle, 0, sql.c_str(), dialectNumber, columns.get());
    check(m_api, status, "Could not prepare statement");
    // The engine reports the full column count even when the descriptor has too few entries; the
    // columns are then described again into one that is large enough.
    if (columns.count() > columns.capacity()) {
        columns = Descriptor(columns.count());
        m_api.describe(status, &m_handle, SQLDA_VERSION1, columns.get());
        check(m_api, status, "Could not describe statement");
    }
}

void Statement::describeParameters(Descriptor& parameters)
{
    Status status{};
    m_api.describeBind(status, &m_handle, SQLDA_VERSION1, parameters.get());
    check(m_api, status, "Could not describe parameters");
}

void Statement::execute(isc_tr_handle* transaction, int dialect, Descriptor* parameters)
{
    Status status{};
    m_api.execute(status, transaction, &m_handle, static_cast<unsigned short>(dialect),
                  parameters ? parameters->get() : nullptr);
    check(m_api, status, "Could not execute statement");
}

void Statement::closeCursor()
{
    Status status{};
    // Ends the result but keeps the statement prepared, unlike DSQL_drop in the destructor, so it
    // can be executed again.
    m_api.freeStatement(status, &m_handle, DSQL_close);
    check(m_api, status, "Could not close cursor");
}

bool Statement::fetch(int dialect, Descriptor& columns)
{
    constexpr ISC_STATUS endOfResult = 100;
    Status status{};
    // The end of the result comes as a return value and is no error, so it is tested before the
    // status.
    if (m_api.fetch(status, &m_handle, static_cast<unsigned short>(dialect), columns.get()) == endOfResult)
        return false;
    check(m_api, status, "Could not fetch row");
    return true;
}

namespace {

class Blob {
public:
    explicit Blob(const ClientApi& api) : m_api(api) {}
    ~Blob()
    {
        if (m_handle) {
            Status status{};
            m_api.closeBlob(status, &m_handle);
        }
    }
    Blob(const Blob&) = delete;
    Blob& operator=(const Blob&) = delete;

    isc_blob_handle* handle() noexcept { return &m_handle; }

private:
    const ClientApi& m_api;
    isc_blob_handle m_handle = 0;
};

} // namespace

std::string readBlob(const ClientApi& api, isc_db_handle* database, isc_tr_handle* transaction, ISC_QUAD id)
{
    // Closes the handle on every way out, including the throws below.
    Blob blob(api);
    Status status{};
    api.openBlob(status, database, transaction, blob.handle(), &id, 0, nullptr);
    check(api, status, "Could not open blob");
    std::string content;
    char segment[16384];
    for (;;) {
        unsigned short length = 0;
        api.getSegment(status, blob.handle(), &length, sizeof segment, segment);
        if (status[1] == isc_segstr_eof)
            return content;
        // isc_segment means the buffer held only part of a segment; that part is valid and the
        // next call continues it. A segment of 40000 bytes arrives as 16384, 16384 and 7232.
        if (failed(status) && status[1] != isc_segment)
            throw statusError(api, status, "Could not read blob");
        content.append(segment, length);
    }
}

} // namespace dataset
