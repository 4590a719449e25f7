#include "dataset/client_library.h"

#include "dataset/client_api.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace dataset {

struct ClientLibrary::Handle {
    struct Closer {
        void operator()(void* library) const noexcept { dlclose(library); }
    };

    std::string fileName;
    std::unique_ptr<void, Closer> library;
    ClientApi api;

    void* entryPoint(const char* symbol) const
    {
        void* address = dlsym(library.get(), symbol);
        if (!address)
            throw Error("Entry point " + std::string(symbol) + " not found in " + fileName);
        return address;
    }

    template <typename Function>
    void resolve(Function& slot, const char* symbol)
    {
        slot = reinterpret_cast<Function>(entryPoint(symbol));
    }
};

ClientLibrary::ClientLibrary(const std::string& fileName) : m_handle(std::make_unique<Handle>())
{
    m_handle->fileName = fileName;
    m_handle->library.reset(dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!m_handle->library)
        throw Error("InterBase library " + fileName
                    + " not found in the path. Please install InterBase to use this functionality");

    auto& api = m_handle->api;
    m_handle->resolve(api.attachDatabase, "isc_attach_database");
    m_handle->resolve(api.detachDatabase, "isc_detach_database");
    m_handle->resolve(api.startTransaction, "isc_start_transaction");
    m_handle->resolve(api.rollbackTransaction, "isc_rollback_transaction");
    m_handle->resolve(api.allocateStatement, "isc_dsql_allocate_statement");
    m_handle->resolve(api.prepare, "isc_dsql_prepare");
    m_handle->resolve(api.describe, "isc_dsql_describe");
    m_handle->resolve(api.describeBind, "isc_dsql_describe_bind");
    m_handle->resolve(api.execute, "isc_dsql_execute");
    m_handle->resolve(api.fetch, "isc_dsql_fetch");
    m_handle->resolve(api.freeStatement, "isc_dsql_free_statement");
    m_handle->resolve(api.openBlob, "isc_open_blob2");
    m_handle->resolve(api.getSegment, "isc_get_segment");
    m_handle->resolve(api.closeBlob, "isc_close_blob");
    m_handle->resolve(api.interpret, "fb_interpret");
    m_handle->resolve(api.sqlCode, "isc_sqlcode");
}

ClientLibrary::~ClientLibrary() = default;
ClientLibrary::ClientLibrary(ClientLibrary&&) noexcept = default;
ClientLibrary& ClientLibrary::operator=(ClientLibrary&&) noexcept = default;

const std::string& ClientLibrary::fileName() const noexcept
{
    return m_handle->fileName;
}

const ClientApi& ClientLibrary::api() const noexcept
{
    return m_handle->api;
}

void* ClientLibrary::entryPoint(const char* symbol) const
{
    return m_handle->entryPoint(symbol);
}

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The folder must be a real directory of this user: a folder planted by someone else (or a
// symbolic link to one) would let another user tamper with the engine's lock files.
void ensurePrivateFolder(const std::string& folder)
{
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw Error("Cannot create the lock folder " + folder + ": " + std::strerror(errno));
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0)
        throw Error("Cannot use the lock folder " + folder + ": " + std::strerror(errno));
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        throw Error("The lock folder " + folder + " is not a folder of your own");
}

} // namespace

void ClientLibrary::useOwnLockFolder()
{
    if (!environment("FIREBIRD_LOCK").empty())
        return;
    std::string folder;
    if (const auto runtime = environment("XDG_RUNTIME_DIR"); !runtime.empty()) {
        folder = runtime + "/verdalia-firebird";
    } else {
        const auto temp = environment("TMPDIR");
        folder = (temp.empty() ? std::string("/tmp") : temp) + "/verdalia-firebird-" + std::to_string(geteuid());
    }
    ensurePrivateFolder(folder);
    setenv("FIREBIRD_LOCK", folder.c_str(), 1);
}

} // namespace dataset
