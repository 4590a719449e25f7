#include "dataset/database.h"

#include "dataset/character_set.h"
#include "dataset/client_api.h"
#include "dataset/client_library.h"
#include "dataset/statement.h"
#include "files/regular_file.h"

#ifndef _WIN32
#include <langinfo.h>
#include <locale.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>

namespace dataset {

struct Database::Attachment : AttachmentHandle {
    using AttachmentHandle::AttachmentHandle;
};

namespace {

char parameterTag(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "user_name")
        return isc_dpb_user_name;
    if (name == "password")
        return isc_dpb_password;
    if (name == "lc_ctype")
        return isc_dpb_lc_ctype;
    if (name == "sql_role_name")
        return isc_dpb_sql_role_name;
    throw Error("Unknown connection parameter " + name);
}

void addText(std::string& dpb, char tag, std::string_view value)
{
    if (value.size() > 255)
        throw Error("Connection parameter too long");
    dpb += tag;
    dpb += static_cast<char>(value.size());
    dpb += value;
}

#ifdef _WIN32
// The program's names are UTF-8 on Windows too; the engine takes them so marked.
class Utf8FileName {
public:
    explicit Utf8FileName(const std::string&) {}
    bool marked() const noexcept { return true; }
};
#else
bool threadSpeaksUtf8()
{
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// The engine converts a file name between UTF-8 and the locale's character set on its way to
// the file system, and under a C, unset or missing locale that fails for any accented letter.
// While this lives, the calling thread alone speaks UTF-8 when the process does not and the name
// is UTF-8; the name then goes to the engine marked as UTF-8.
class Utf8FileName {
public:
    explicit Utf8FileName(const std::string& name)
    {
        if (!threadSpeaksUtf8()) {
            if (locale_t base = duplocale(LC_GLOBAL_LOCALE)) {
                m_utf8.reset(newlocale(LC_CTYPE_MASK, "C.UTF-8", base));
                if (!m_utf8)
                    freelocale(base);
            }
            if (m_utf8)
                m_previous = uselocale(m_utf8.get());
        }
        m_marked = threadSpeaksUtf8() && std::mbstowcs(nullptr, name.c_str(), 0) != static_cast<std::size_t>(-1);
        if (!m_marked)
            restore();
    }
    ~Utf8FileName() { restore(); }
    Utf8FileName(const Utf8FileName&) = delete;
    Utf8FileName& operator=(const Utf8FileName&) = delete;

    bool marked() const noexcept { return m_marked; }

private:
    void restore() noexcept
    {
        if (m_previous)
            uselocale(m_previous);
        m_previous = nullptr;
    }

    struct Free {
        void operator()(locale_t locale) const noexcept { freelocale(locale); }
    };
    std::unique_ptr<std::remove_pointer_t<locale_t>, Free> m_utf8;
    locale_t m_previous = nullptr;
    bool m_marked = false;
};
#endif

// Whether a colon in the name would be read as the end of a server's name. On Windows the colon
// of a drive letter ("C:\\...") is none.
bool holdsServerColon(const std::string& name)
{
#ifdef _WIN32
    const bool driveLetter = name.size() > 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':'
                             && (name[2] == '\\' || name[2] == '/');
    return name.find(':', driveLetter ? 2 : 0) != std::string::npos;
#else
    return name.find(':') != std::string::npos;
#endif
}

// The database parameter buffer: the "name=value" lines, the connection character set (unless
// a line names one), the SQL dialect, whether the file name is UTF-8, and the engine's settings
// for this attachment: the page cache when one is set, and the embedded engine as the only
// provider (without it, a client library that cannot load its engine would go on to a server
// over the network).
std::string parameterBuffer(const std::vector<std::string>& params, const std::string& characterSet, int dialect,
                            int cachePages, bool utf8FileName)
{
    std::string dpb(1, static_cast<char>(isc_dpb_version1));
    bool characterSetGiven = false;
    for (const auto& line : params) {
        const auto equals = line.find('=');
        const char tag = parameterTag(line.substr(0, equals));
        characterSetGiven = characterSetGiven || tag == isc_dpb_lc_ctype;
        addText(dpb, tag, equals == std::string::npos ? std::string_view() : std::string_view(line).substr(equals + 1));
    }
    if (!characterSetGiven && !characterSet.empty())
        addText(dpb, isc_dpb_lc_ctype, characterSet);
    dpb += static_cast<char>(isc_dpb_sql_dialect);
    dpb += static_cast<char>(1);
    dpb += static_cast<char>(dialect);
    if (utf8FileName)
        addText(dpb, isc_dpb_utf8_filename, "");
    std::string settings = "Providers = Engine12";
    if (cachePages > 0)
        settings += "\nDefaultDbCachePages = " + std::to_string(cachePages);
    addText(dpb, isc_dpb_config, settings);
    return dpb;
}

// The start of a database file's header page: its page type, then, at byte 42, its flags.
constexpr std::size_t kHeaderFlagsOffset = 42;
constexpr char kHeaderPageType = 1;
constexpr unsigned kReadOnlyFlag = 0x20;

// Whether attaching the file would write to it: the engine writes the header and a transaction
// page of a database not marked read-only at every attachment and transaction, wherever it can.
// Anything that is no such database's header is left to the engine to report.
bool attachingWrites(const std::string& file)
{
    if (!files::isWritable(file))
        return false; // the engine opens it read-only and refuses a read-write database itself
    const auto header = files::readRegularFileStart(file, kHeaderFlagsOffset + 2);
    if (header.state != files::RegularFile::State::Read || header.bytes.size() < kHeaderFlagsOffset + 2
        || header.bytes[0] != kHeaderPageType)
        return false;
    const auto byte = [&](std::size_t at) { return unsigned(static_cast<unsigned char>(header.bytes[at])); };
    const unsigned flags = byte(kHeaderFlagsOffset) | byte(kHeaderFlagsOffset + 1) << 8;
    return (flags & kReadOnlyFlag) == 0;
}

} // namespace

Database::Database(std::shared_ptr<const ClientLibrary> library) : m_library(std::move(library)) {}

Database::~Database()
{
    try {
        close();
    } catch (const Error&) {
        // The attachment below is released all the same.
    }
}

void Database::open()
{
    if (connected())
        return;
    // The engine reads a colon as the end of a server's name, even after the path, and refuses
    // such a name for a local file whatever the folders are called; the program reaches its
    // folder by a name without one where the system lets it.
    if (holdsServerColon(m_databaseName))
        throw Error("The database " + m_databaseName
                    + " cannot be opened: the database engine reads the colon in its path as a server's name."
                      " Move the folder, or rename it without the colon");
    if (m_readOnlyOnly && attachingWrites(m_databaseName))
        throw Error("The database " + m_databaseName
                    + " is not marked read-only, and reading it would write to it. Mark it read-only"
                      " (gfix -mode read_only)");
    const Utf8FileName fileName(m_databaseName);
    const auto dpb = parameterBuffer(m_params, m_characterSet, m_sqlDialect, m_cachePages, fileName.marked());
    const auto& api = m_library->api();
    auto attachment = std::make_unique<Attachment>(api);
    Status status{};
    api.attachDatabase(status, 0, m_databaseName.c_str(), &attachment->handle, static_cast<short>(dpb.size()), dpb.data());
    if (failed(status))
        throw statusError(api, status, "Could not attach database");
    m_attachment = std::move(attachment);
}

void Database::close()
{
    if (!connected())
        return;
    m_listeners.notify(ConnectionEvent::Closing);
    m_attachment->detach();
    m_attachment.reset();
    m_stored.reset();
}

std::string Database::comparable(std::string_view text, Transaction& reading)
{
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(text); // every character set holds ASCII
    if (!m_stored) {
        reading.start();
        const auto& api = m_library->api();
        auto* transaction = static_cast<isc_tr_handle*>(reading.handle());
        Statement statement(api, static_cast<isc_db_handle*>(handle()));
        Descriptor columns(1);
        statement.prepare(transaction,
                          "select cast(trim(coalesce(RDB$CHARACTER_SET_NAME, 'NONE')) as varchar(63)) from RDB$DATABASE",
                          m_sqlDialect, columns);
        columns.allocateValues();
        statement.execute(transaction, m_sqlDialect, nullptr);
        std::string name = "NONE";
        if (statement.fetch(m_sqlDialect, columns)) {
            ISC_USHORT length = 0;
            std::memcpy(&length, columns[0].sqldata, sizeof length);
            name.assign(columns[0].sqldata + sizeof length, length);
        }
        m_stored = std::make_unique<StoredCharacterSet>(name);
    }
    return m_stored->comparable(text);
}

bool Database::connected() const noexcept
{
    return m_attachment != nullptr;
}

void* Database::handle() noexcept
{
    return m_attachment ? &m_attachment->handle : nullptr;
}

Subscription Database::subscribe(std::function<void(ConnectionEvent)> listener)
{
    return m_listeners.add(std::move(listener));
}

struct Transaction::Handle {
    const ClientApi& api;
    isc_tr_handle handle = 0;

    explicit Handle(const ClientApi& clientApi) : api(clientApi) {}
    ~Handle()
    {
        Status status{};
        if (handle)
            api.rollbackTransaction(status, &handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

Transaction::Transaction(Database& defaultDatabase) : m_database(defaultDatabase)
{
    m_databaseSubscription = m_database.subscribe([this](ConnectionEvent) { rollback(); });
}

Transaction::~Transaction()
{
    try {
        rollback();
    } catch (const Error&) {
        // The handle below rolls back all the same.
    }
}

void Transaction::start()
{
    if (active())
        return;
    m_database.open();
    const auto& api = m_database.library().api();
    auto transaction = std::make_unique<Handle>(api);
    Status status{};
    // Snapshot, wait, and read-only: nothing done through it can change the database.
    static constexpr char readOnlySnapshot[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_wait};
    api.startTransaction(status, &transaction->handle, 1, static_cast<isc_db_handle*>(m_database.handle()),
                         static_cast<short>(sizeof readOnlySnapshot), readOnlySnapshot);
    if (failed(status))
        throw statusError(api, status, "Could not start transaction");
    m_handle = std::move(transaction);
}

void Transaction::rollback()
{
    if (!active())
        return;
    m_listeners.notify(TransactionEvent::Ending);
    Status status{};
    m_handle->api.rollbackTransaction(status, &m_handle->handle);
    check(m_handle->api, status, "Could not roll back transaction");
    m_handle.reset();
}

bool Transaction::active() const noexcept
{
    return m_handle != nullptr;
}

void* Transaction::handle() noexcept
{
    return m_handle ? &m_handle->handle : nullptr;
}

Subscription Transaction::subscribe(std::function<void(TransactionEvent)> listener)
{
    return m_listeners.add(std::move(listener));
}

} // namespace dataset
