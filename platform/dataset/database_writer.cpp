/*
 * Creates or joins a Firebird database file, fills it through immediate and prepared statements,
 * and marks a finished file read-only. All statements of one writer share its attachment and its
 * transaction, which starts on demand at the first statement and again after a commit. A prepared
 * statement keeps its bound values in its own buffers, and the engine reads them at execution;
 * blobs are written as soon as they are bound, so their ids belong to the same transaction. The
 * order is to construct, execute or prepare, commit and close, and uncommitted work is rolled back
 * by closing or destruction.
 */
#include "dataset/database_writer.h"

#include "dataset/client_api.h"
#include "dataset/client_library.h"
#include "dataset/statement.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace dataset {
namespace {

// One constant serves the connection, the new database and each statement, so that SQL is read by
// the same rules throughout.
constexpr int dialect = SQL_DIALECT_V6;

// The entry points that only writing needs, beyond the reading table.
struct WriterApi {
    // The types come from the client header's own declarations, so calls are checked against the
    // real signatures although the functions are looked up by name at run time.
    decltype(&::isc_create_database) createDatabase = nullptr;
    decltype(&::isc_dsql_execute_immediate) executeImmediate = nullptr;
    decltype(&::isc_commit_transaction) commitTransaction = nullptr;
    decltype(&::isc_create_blob2) createBlob = nullptr;
    decltype(&::isc_put_segment) putSegment = nullptr;

    explicit WriterApi(const ClientLibrary& library)
    {
        resolve(library, createDatabase, "isc_create_database");
        resolve(library, executeImmediate, "isc_dsql_execute_immediate");
        resolve(library, commitTransaction, "isc_commit_transaction");
        resolve(library, createBlob, "isc_create_blob2");
        resolve(library, putSegment, "isc_put_segment");
    }

    // The slot's type selects the cast. The compiler cannot check that the symbol name belongs to
    // the slot, so the two must be kept in step by hand.
    template <typename Function>
    static void resolve(const ClientLibrary& library, Function& slot, const char* symbol)
    {
        slot = reinterpret_cast<Function>(library.entryPoint(symbol));
    }
};

// A database parameter buffer, clumplet by clumplet.
class ParameterBuffer {
public:
    // `configuration`: more of the engine's settings for the database, a line each.
    explicit ParameterBuffer(std::string_view configuration = {}) : m_bytes(1, static_cast<char>(isc_dpb_version1))
    {
        // Embedded engine only: a client library without it must not go to a server instead.
        addText(isc_dpb_config, "Providers = Engine12\n" + std::string(configuration));
        addText(isc_dpb_user_name, "SYSDBA");
    }

    // Appends one clumplet: the tag, one length byte, then the bytes without a terminator. A value
    // of "UTF8" adds 6 bytes, namely the tag, a 4 and the four letters.
    void addText(char tag, std::string_view value)
    {
        // The length has a single byte: 256 would be written as 0, and the engine would take the
        // value itself for further tags. All configuration lines share this limit, since they
        // travel in one clumplet.
        if (value.size() > 255)
            throw Error("Connection parameter too long");
        m_bytes += tag;
        m_bytes += static_cast<char>(value.size());
        m_bytes += value;
    }

    // Writes four bytes, least significant first, whatever the machine's byte order: 8192, or
    // 0x2000, goes out as 00 20 00 00.
    void addNumber(char tag, unsigned value)
    {
        m_bytes += tag;
        m_bytes += static_cast<char>(4);
        for (int shift = 0; shift < 32; shift += 8)
            m_bytes += static_cast<char>((value >> shift) & 0xFF);
    }

    const std::string& bytes() const noexcept { return m_bytes; }
    // The attach and create calls take the length as a short. The largest buffer built here has
    // four texts of up to 257 bytes with their headers, five numbers of 6 bytes and the version
    // byte, 1059 in all.
    short size() const noexcept { return static_cast<short>(m_bytes.size()); }

private:
    std::string m_bytes;
};

// A transaction that is rolled back unless committed.
struct WriteTransaction {
    // Both tables are held by reference and must outlive the transaction, because the destructor
    // still calls through them.
    const ClientApi& api;
    const WriterApi& writer;
    // Zero means that no transaction is running.
    isc_tr_handle handle = 0;

    WriteTransaction(const ClientApi& clientApi, const WriterApi& writerApi) : api(clientApi), writer(writerApi) {}
    ~WriteTransaction() { rollback(); }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    // Does nothing while a transaction is running, so it can be called ahead of each statement.
    void start(isc_db_handle* database)
    {
        if (handle)
            return;
        // No undo log: a failed build is thrown away whole, never rolled back in part.
        static constexpr char parameters[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait,
                                              isc_tpb_no_auto_undo};
        Status status{};
        api.startTransaction(status, &handle, 1, database, sizeof parameters, parameters);
        check(api, status, "Could not start transaction");
    }

    void commit()
    {
        if (!handle)
            return;
        Status status{};
        writer.commitTransaction(status, &handle);
        // The handle is cleared only after this check: if it throws, the transaction is still
        // there for rollback() to end.
        check(api, status, "Could not commit transaction");
        handle = 0;
    }

    // Reports no failure, because the destructor calls it and must not throw. The handle is
    // cleared whatever the outcome, so a second call does nothing.
    void rollback() noexcept
    {
        Status status{};
        if (handle)
            api.rollbackTransaction(status, &handle);
        handle = 0;
    }
};

// Owns an open blob handle, so that an exception between creating and closing the blob still
// closes it. The normal way out is close(), which checks the result, as the destructor does not.
class BlobBeingWritten {
public:
    explicit BlobBeingWritten(const ClientApi& api) : m_api(api) {}
    ~BlobBeingWritten()
    {
        Status status{};
        if (m_handle)
            m_api.closeBlob(status, &m_handle);
    }
    BlobBeingWritten(const BlobBeingWritten&) = delete;
    BlobBeingWritten& operator=(const BlobBeingWritten&) = delete;

    isc_blob_handle* handle() noexcept { return &m_handle; }
    void close()
    {
        Status status{};
        m_api.closeBlob(status, &m_handle);
        check(m_api, status, "Could not close blob");
        // Keeps the destructor from closing the blob a second time.
        m_handle = 0;
    }

private:
    const ClientApi& m_api;
    isc_blob_handle m_handle = 0;
};

} // namespace

struct DatabaseWriter::Impl {
    // Comes first because the members below are built from it and keep references or function
    // pointers obtained through it.
    std::shared_ptr<const ClientLibrary> library;
    WriterApi writer;
    AttachmentHandle attachment;
    // Declared last and so destroyed first: its rollback needs the attachment and the entry points
    // above.
    WriteTransaction transaction;

    // The initializers after the first read the member, not the parameter, which has been moved
    // from by then.
    explicit Impl(std::shared_ptr<const ClientLibrary> clientLibrary)
        : library(std::move(clientLibrary)),
          writer(*library),
          attachment(library->api()),
          transaction(library->api(), writer)
    {
    }

    const ClientApi& api() const noexcept { return library->api(); }

    // Callers ask for the handle at each call instead of keeping it, because asking is what starts
    // a transaction after a commit.
    isc_tr_handle* currentTransaction()
    {
        transaction.start(&attachment.handle);
        return &transaction.handle;
    }
};

struct PreparedStatement::Impl {
    // Refers into the writer, which must therefore outlive the statement.
    DatabaseWriter::Impl& database;
    Statement statement;
    // Has room for one parameter at first; the constructor replaces it when the statement has
    // more.
    Descriptor parameters{1};
    // Each parameter's value area: an integer, a length-prefixed text or a blob id.
    std::vector<std::string> values;
    // The null flags that the descriptor points to: -1 for null, 0 for a value.
    std::vector<short> indicators;

    Impl(DatabaseWriter::Impl& writer, std::string_view sql)
        : database(writer), statement(writer.api(), &writer.attachment.handle)
    {
        Descriptor columns(1);
        statement.prepare(database.currentTransaction(), std::string(sql), dialect, columns);
        statement.describeParameters(parameters);
        // Describing reports the full number of parameters even where there is room for fewer. For
        // five ? marks the count is 5 and the capacity 1, so a descriptor for five is made and
        // described again.
        if (parameters.count() > parameters.capacity()) {
            parameters = Descriptor(parameters.count());
            statement.describeParameters(parameters);
        }
        // This vector and the indicators get their final size here, since the descriptor holds
        // addresses that lead into both.
        values.resize(static_cast<std::size_t>(parameters.count()));
        indicators.assign(static_cast<std::size_t>(parameters.count()), -1);
        for (int i = 0; i < parameters.count(); ++i)
            bind(i, SQL_LONG, sizeof(ISC_LONG));
    }

    // Gives the parameter a value area of `size` bytes and marks it as not null. Resizing may move
    // the bytes, so sqldata is set again each time. The length in sqllen is left to the caller.
    XSQLVAR& bind(int index, short type, std::size_t size)
    {
        // Every setter passes this check before it uses the index on its own.
        if (index < 0 || index >= parameters.count())
            throw Error("The statement has no parameter " + std::to_string(index));
        auto& parameter = parameters[index];
        auto& value = values[static_cast<std::size_t>(index)];
        value.resize(size);
        // The odd type number tells the engine to look at the null indicator: SQL_LONG, 496,
        // becomes 497.
        parameter.sqltype = static_cast<short>(type + 1);
        // The description may carry the column's scale. With a scale of -2 left in place, an
        // integer 5 would be taken as 0.05.
        parameter.sqlscale = 0;
        parameter.sqldata = value.data();
        parameter.sqlind = &indicators[static_cast<std::size_t>(index)];
        indicators[static_cast<std::size_t>(index)] = 0;
        return parameter;
    }

    // `subType` 1: a text blob in the connection's character set, as the column holds it; 0: bytes.
    ISC_QUAD writeBlob(std::string_view bytes, char subType)
    {
        const char blobParameters[] = {isc_bpb_version1, isc_bpb_target_type, 1, subType};
        const auto& api = database.api();
        // Stands before the first call that can fail, so that each way out closes the handle.
        BlobBeingWritten blob(api);
        ISC_QUAD id{};
        Status status{};
        database.writer.createBlob(status, &database.attachment.handle, database.currentTransaction(), blob.handle(),
                                   &id, sizeof blobParameters, blobParameters);
        check(api, status, "Could not create blob");
        // A segment's length is passed as an unsigned short, so long values go in pieces: 70000
        // bytes become 32768, 32768 and 4464. Empty input writes no segment and yields an empty
        // blob.
        constexpr std::size_t segment = 32768;
        for (std::size_t offset = 0; offset < bytes.size(); offset += segment) {
            const auto length = std::min(segment, bytes.size() - offset);
            database.writer.putSegment(status, blob.handle(), static_cast<unsigned short>(length), bytes.data() + offset);
            check(api, status, "Could not write blob");
        }
        // Closed before the id is handed on, so that a failure to close is checked and not lost in
        // the destructor.
        blob.close();
        return id;
    }

    void bindBlob(int index, std::string_view bytes, char subType)
    {
        // The blob is written before the parameter is touched; if that fails, the parameter keeps
        // its former value.
        const ISC_QUAD id = writeBlob(bytes, subType);
        auto& parameter = bind(index, SQL_BLOB, sizeof id);
        std::memcpy(parameter.sqldata, &id, sizeof id);
        parameter.sqllen = sizeof id;
        parameter.sqlsubtype = subType;
    }
};

PreparedStatement::PreparedStatement(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defaulted here, where Impl is complete, because unique_ptr needs the whole type to delete it.
PreparedStatement::~PreparedStatement() = default;
PreparedStatement::PreparedStatement(PreparedStatement&&) noexcept = default;

void PreparedStatement::setInteger(int index, int value)
{
    const ISC_LONG number = value;
    std::memcpy(m_impl->bind(index, SQL_LONG, sizeof number).sqldata, &number, sizeof number);
    m_impl->parameters[index].sqllen = sizeof number;
    m_impl->parameters[index].sqlsubtype = 0;
}

void PreparedStatement::setText(int index, std::string_view bytes)
{
    // The limit comes from sqllen, a signed short; the unsigned length prefix alone could count up
    // to 65535.
    if (bytes.size() > SHRT_MAX)
        throw Error("The text of parameter " + std::to_string(index) + " is too long");
    const auto length = static_cast<ISC_USHORT>(bytes.size());
    // The area holds the length prefix and then the text. "abc" takes 2 + 3 bytes, and both the
    // prefix and sqllen say 3.
    auto& parameter = m_impl->bind(index, SQL_VARYING, sizeof length + bytes.size());
    std::memcpy(parameter.sqldata, &length, sizeof length);
    std::memcpy(parameter.sqldata + sizeof length, bytes.data(), bytes.size());
    parameter.sqllen = static_cast<ISC_SHORT>(bytes.size());
}

void PreparedStatement::setTextBlob(int index, std::string_view bytes)
{
    m_impl->bindBlob(index, bytes, 1);
}

void PreparedStatement::setBinaryBlob(int index, std::string_view bytes)
{
    m_impl->bindBlob(index, bytes, 0);
}

void PreparedStatement::setNull(int index)
{
    m_impl->bind(index, SQL_LONG, sizeof(ISC_LONG));
    // Must follow bind(), which marks the parameter as holding a value.
    m_impl->indicators[static_cast<std::size_t>(index)] = -1;
}

void PreparedStatement::execute()
{
    // Asks for the transaction at each run, so a statement prepared before a commit goes on
    // working in the next transaction.
    m_impl->statement.execute(m_impl->database.currentTransaction(), dialect, &m_impl->parameters);
}

DatabaseWriter::DatabaseWriter(std::shared_ptr<const ClientLibrary> library, const std::string& path,
                               const std::string& characterSet, File file)
    : m_impl(std::make_unique<Impl>(std::move(library)))
{
    // Settings of the engine's for as long as the database is open, from its first attachment
    // (File::Create) on: a cache that holds the database of a large event whole, where the
    // default's 16 MB rewrites pages while several writers fill it; sorts of the indexes'
    // keys kept in memory. Both take only the memory they use.
    ParameterBuffer dpb("DefaultDbCachePages = 65536\nTempCacheLimit = 1G");
    dpb.addText(isc_dpb_lc_ctype, characterSet);
    dpb.addNumber(isc_dpb_sql_dialect, dialect);
    Status status{};
    // The settings so far belong to the connection. Those below shape a new file, so joining
    // returns before they are added.
    if (file == File::Join) {
        m_impl->api().attachDatabase(status, 0, path.c_str(), &m_impl->attachment.handle, dpb.size(), dpb.bytes().data());
        check(m_impl->api(), status, "Could not attach database");
        return;
    }
    dpb.addText(isc_dpb_set_db_charset, characterSet);
    dpb.addNumber(isc_dpb_set_db_sql_dialect, dialect);
    // Together with the 65536 cache pages set above, this page size lets the cache grow to 512 MB.
    dpb.addNumber(isc_dpb_page_size, 8192);
    // Only for the time of filling; markReadOnly() turns forced writes on again.
    dpb.addNumber(isc_dpb_force_write, 0);
    // Pages filled whole: a read-only database never makes the newer versions of rows that the
    // engine leaves room for.
    dpb.addNumber(isc_dpb_no_reserve, 1);
    m_impl->writer.createDatabase(status, 0, path.c_str(), &m_impl->attachment.handle, dpb.size(),
                                  dpb.bytes().data(), 0);
    check(m_impl->api(), status, "Could not create database");
}

DatabaseWriter::~DatabaseWriter() = default;

void DatabaseWriter::execute(std::string_view sql)
{
    // The call below gets a length of 0 and reads up to a terminating zero, which a string_view
    // does not promise.
    const std::string text(sql);
    Status status{};
    m_impl->writer.executeImmediate(status, &m_impl->attachment.handle, m_impl->currentTransaction(), 0, text.c_str(),
                                    dialect, nullptr);
    check(m_impl->api(), status, "Could not execute statement");
}

PreparedStatement DatabaseWriter::prepare(std::string_view sql)
{
    return PreparedStatement(std::make_unique<PreparedStatement::Impl>(*m_impl, sql));
}

void DatabaseWriter::commit()
{
    m_impl->transaction.commit();
}

void DatabaseWriter::close()
{
    // Comes before detaching, because the engine refuses to detach while a transaction is open.
    m_impl->transaction.rollback();
    m_impl->attachment.detach();
}

// The changes are made by the attach call itself, through its parameters, and need no statement.
// The engine wants the file to itself for this, so the writers must be closed first.
void markReadOnly(const std::shared_ptr<const ClientLibrary>& library, const std::string& path)
{
    ParameterBuffer dpb;
    dpb.addNumber(isc_dpb_set_db_readonly, 1);
    // Written unforced while it was filled; a copy made writable again writes safely.
    dpb.addNumber(isc_dpb_force_write, 1);
    AttachmentHandle attachment(library->api());
    Status status{};
    library->api().attachDatabase(status, 0, path.c_str(), &attachment.handle, dpb.size(), dpb.bytes().data());
    check(library->api(), status, "Could not mark the database read-only");
    attachment.detach();
}

} // namespace dataset
