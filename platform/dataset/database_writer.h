#pragma once

// Making a database, apart from the viewer's read-only path: only the proceedings builder links
// this. Texts are handed over as the single bytes of the database's character set.

#include <memory>
#include <string>
#include <string_view>

namespace dataset {

class ClientLibrary;

// One prepared statement with ? parameters, executed once per row in the writer's current
// transaction. Parameters are numbered from 0 and keep their value until set again.
class PreparedStatement {
public:
    ~PreparedStatement();
    PreparedStatement(PreparedStatement&&) noexcept;
    PreparedStatement& operator=(PreparedStatement&&) = delete;
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    void setInteger(int index, int value);
    void setText(int index, std::string_view bytes);
    // Writes the text into a new blob of the current transaction and binds its id.
    void setTextBlob(int index, std::string_view bytes);
    // Writes the bytes as they are into a new binary blob.
    void setBinaryBlob(int index, std::string_view bytes);
    void setNull(int index);
    void execute();

private:
    friend class DatabaseWriter;
    struct Impl;
    explicit PreparedStatement(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// A new database file: created empty, filled through statements in transactions that are
// committed explicitly, then closed. Whatever was not committed is rolled back. One writer is
// used by one thread at a time; several writers of one file, each attached on its own, fill it
// on threads side by side.
class DatabaseWriter {
public:
    enum class File {
        // `path` must not exist yet: SQL dialect 3, `characterSet` as the default character set.
        // Writes are not forced to disk while it is being filled; close() flushes everything.
        // Pages are filled whole, leaving no room for updates.
        Create,
        // Another writer made it, and still fills it.
        Join,
    };
    // Attaches `path` with `characterSet` as the connection's character set.
    DatabaseWriter(std::shared_ptr<const ClientLibrary> library, const std::string& path,
                   const std::string& characterSet, File file = File::Create);
    ~DatabaseWriter();
    DatabaseWriter(const DatabaseWriter&) = delete;
    DatabaseWriter& operator=(const DatabaseWriter&) = delete;

    // Runs one statement without parameters (DDL included) in the current transaction, which
    // starts when there is none.
    void execute(std::string_view sql);
    PreparedStatement prepare(std::string_view sql);
    // Commits the current transaction; the next statement starts another.
    void commit();
    // Detaches, after a commit; nothing may be used afterwards.
    void close();

private:
    friend class PreparedStatement;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Marks a complete, closed database file read-only, as the viewer opens it: an attachment then
// leaves the file byte for byte as it was. Its writes are forced from then on.
void markReadOnly(const std::shared_ptr<const ClientLibrary>& library, const std::string& path);

} // namespace dataset
