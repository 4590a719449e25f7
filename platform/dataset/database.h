#pragma once

#include "dataset/subscription.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dataset {

class ClientLibrary;
class StoredCharacterSet;
class Transaction;

enum class ConnectionEvent {
    Closing, // the connection is about to close: what runs on it must end now
};

enum class TransactionEvent {
    Ending, // the transaction is about to roll back: its cursors must close now
};

// A connection to one database file (a local attachment through the embedded engine).
class Database {
public:
    explicit Database(std::shared_ptr<const ClientLibrary> library);
    ~Database(); // detaches
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void setDatabaseName(std::string name) { m_databaseName = std::move(name); }
    const std::string& databaseName() const noexcept { return m_databaseName; }
    // Connection parameters as "name=value" lines: user_name, password, lc_ctype, ...
    std::vector<std::string>& params() noexcept { return m_params; }
    const std::vector<std::string>& params() const noexcept { return m_params; }
    void setSqlDialect(int dialect) noexcept { m_sqlDialect = dialect; }
    int sqlDialect() const noexcept { return m_sqlDialect; }
    // The connection character set: UTF-8, the texts of a database of any character set as
    // the engine converts them.
    void setCharacterSet(std::string name) { m_characterSet = std::move(name); }
    const std::string& characterSet() const noexcept { return m_characterSet; }
    // `text`, bound in the connection's character set, as this database can compare it: where
    // it keeps its texts in another set, a character that set lacks becomes U+001A (no stored
    // text holds it). `reading` is a transaction on this database, to learn the set once.
    std::string comparable(std::string_view text, Transaction& reading);

    // The engine's page cache of this attachment, in database pages, from the next open(); 0
    // keeps the engine's configured size.
    void setCachePages(int pages) noexcept { m_cachePages = pages; }
    int cachePages() const noexcept { return m_cachePages; }

    // When set, open() refuses a database not marked read-only in a file this process may write,
    // which the engine would write to at every attachment.
    void setReadOnlyDatabasesOnly(bool only) noexcept { m_readOnlyOnly = only; }

    void open();   // attaches; a no-op when connected
    void close();  // detaches; a no-op when closed
    bool connected() const noexcept;

    const ClientLibrary& library() const noexcept { return *m_library; }
    // The engine's attachment handle, for the transaction and the statements (opaque here).
    void* handle() noexcept;

    // The transactions on this connection roll back before it closes.
    Subscription subscribe(std::function<void(ConnectionEvent)> listener);

private:
    struct Attachment;
    std::shared_ptr<const ClientLibrary> m_library;
    std::string m_databaseName;
    std::vector<std::string> m_params;
    std::string m_characterSet = "UTF8";
    int m_sqlDialect = 3;
    int m_cachePages = 0;
    bool m_readOnlyOnly = false;
    std::unique_ptr<Attachment> m_attachment;
    std::unique_ptr<StoredCharacterSet> m_stored; // learnt at the first text that needs it
    Listeners<ConnectionEvent> m_listeners;
};

// The one transaction on one database: snapshot, wait, read-only.
// Never committed: deactivating an active transaction rolls it back.
class Transaction {
public:
    explicit Transaction(Database& defaultDatabase);
    ~Transaction(); // rolls back when active
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();      // attaches the database first when it is closed
    void rollback();   // a no-op when inactive
    bool active() const noexcept;
    void setActive(bool active) { active ? start() : rollback(); }

    Database& database() noexcept { return m_database; }
    void* handle() noexcept;

    // The queries on this transaction close before it ends.
    Subscription subscribe(std::function<void(TransactionEvent)> listener);

private:
    struct Handle;
    Database& m_database;
    std::unique_ptr<Handle> m_handle;
    Listeners<TransactionEvent> m_listeners;
    Subscription m_databaseSubscription;
};

} // namespace dataset
