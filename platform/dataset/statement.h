#pragma once

// Private to the dataset layer: the engine's statement, descriptor and blob handles.

#include "dataset/client_api.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace dataset {

// An attachment of one database file, detached when it goes.
struct AttachmentHandle {
    const ClientApi& api;
    isc_db_handle handle = 0;

    explicit AttachmentHandle(const ClientApi& clientApi) : api(clientApi) {}
    ~AttachmentHandle()
    {
        Status status{};
        if (handle)
            api.detachDatabase(status, &handle);
    }
    AttachmentHandle(const AttachmentHandle&) = delete;
    AttachmentHandle& operator=(const AttachmentHandle&) = delete;

    void detach()
    {
        Status status{};
        api.detachDatabase(status, &handle);
        check(api, status, "Could not detach database");
        handle = 0;
    }
};

// An XSQLDA: the description of a statement's columns or parameters, and where their values go.
class Descriptor {
public:
    explicit Descriptor(int capacity);

    XSQLDA* get() noexcept { return m_sqlda.get(); }
    int capacity() const noexcept { return m_sqlda->sqln; }
    int count() const noexcept { return m_sqlda->sqld; }
    XSQLVAR& operator[](int index) noexcept { return m_sqlda->sqlvar[index]; }
    const XSQLVAR& operator[](int index) const noexcept { return m_sqlda->sqlvar[index]; }

    // Gives every described column a value area and a null indicator, in one buffer.
    void allocateValues();

private:
    struct Free {
        void operator()(XSQLDA* sqlda) const noexcept { std::free(sqlda); }
    };
    std::unique_ptr<XSQLDA, Free> m_sqlda;
    std::unique_ptr<char[]> m_values;
    std::unique_ptr<short[]> m_indicators;
};

// A prepared statement and its cursor; dropped when destroyed.
class Statement {
public:
    Statement(const ClientApi& api, isc_db_handle* database);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Prepares and describes the result columns, growing the descriptor when it is too small.
    void prepare(isc_tr_handle* transaction, const std::string& sql, int dialect, Descriptor& columns);
    void describeParameters(Descriptor& parameters);
    void execute(isc_tr_handle* transaction, int dialect, Descriptor* parameters);
    // Closes the open cursor, so that the statement can run again.
    void closeCursor();
    // Fetches the next row into the columns' value areas; false at the end of the result.
    bool fetch(int dialect, Descriptor& columns);

private:
    const ClientApi& m_api;
    isc_stmt_handle m_handle = 0;
};

// The whole content of a blob.
std::string readBlob(const ClientApi& api, isc_db_handle* database, isc_tr_handle* transaction, ISC_QUAD id);

} // namespace dataset
