#pragma once

#include <memory>
#include <string>

namespace dataset {

struct ClientApi; // table of the client library's entry points; defined in client_api.h (private)

// The database client library, loaded by name at run time. One object holds the library's handle
// and the table of entry points; it is shared by the database, transaction and queries.
class ClientLibrary {
public:
#ifdef _WIN32
    static constexpr const char* defaultFileName = "fbclient.dll";
#else
    static constexpr const char* defaultFileName = "libfbclient.so.2";
#endif

    // Loads the library and resolves every entry point. Throws dataset::Error with
    // "InterBase library <fileName> not found in the path. Please install InterBase to use this
    // functionality" when the library cannot be loaded, or naming the missing entry point.
    explicit ClientLibrary(const std::string& fileName = defaultFileName);
    ~ClientLibrary();
    ClientLibrary(ClientLibrary&&) noexcept;
    ClientLibrary& operator=(ClientLibrary&&) noexcept;
    ClientLibrary(const ClientLibrary&) = delete;
    ClientLibrary& operator=(const ClientLibrary&) = delete;

    const std::string& fileName() const noexcept;
    const ClientApi& api() const noexcept;
    // The address of an entry point beyond the reading table (the database writer's own).
    // Throws dataset::Error naming it when the library lacks it.
    void* entryPoint(const char* symbol) const;

    // Sets FIREBIRD_LOCK to a folder of the user's own when the user has not set it, so that
    // two users of one machine never share the engine's lock files, while two programs of one
    // user share theirs. A folder in the way that is not the user's own is passed over for the
    // next place: every program of the user walks the same places and settles on the same one.
    // Call before loading.
    static void useOwnLockFolder();

    // Removes from the lock folder what runs that ended without the engine's own shutdown (a
    // kill -9) left: shared files that no live engine holds, and the roots of runs that are
    // gone. Call after useOwnLockFolder, before loading.
    static void removeStaleLockFiles();

    // Points the engine at the configuration in `root` (firebird.conf, plugins.conf and the
    // character sets' intl/fbintl.conf, which say where the engine's modules are, and the
    // messages' firebird.msg when it is there) when `root` holds one and the user has named no
    // root in FIREBIRD. The engine is given a root of the run's own in the lock folder, standing
    // for `root`, where it writes its log. Call after useOwnLockFolder, before loading.
    static void useEngineRoot(const std::string& root);

private:
    struct Handle;
    std::unique_ptr<Handle> m_handle;
};

} // namespace dataset
