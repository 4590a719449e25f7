#include "dataset/client_library.h"

#include "dataset/client_api.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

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

// A folder that only this user can write to: one planted by someone else (or a symbolic link to
// one, or a folder that others may write into) would let another user tamper with the engine's
// lock files.
bool isPrivateFolder(const std::string& folder)
{
    struct stat info {};
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid()
           && (info.st_mode & 0700) == 0700 && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool makePrivateFolder(const std::string& folder)
{
    return (mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) && isPrivateFolder(folder);
}

// Numbered places after the first in a temporary folder, for when someone else squats it.
constexpr int kSpareLockFolders = 8;

// The places every program of this user tries, in the same order: the runtime folder first, as
// the desktop session keeps it private and cleans it; then each temporary folder.
std::vector<std::string> lockFolderCandidates(const std::vector<std::string>& temporaryFolders)
{
    const std::string uid = std::to_string(geteuid());
    std::vector<std::string> candidates;
    if (const auto runtime = environment("XDG_RUNTIME_DIR"); !runtime.empty())
        candidates.push_back(runtime + "/verdalia-firebird");
    for (const auto& temp : temporaryFolders) {
        const auto first = temp + "/verdalia-firebird-" + uid;
        candidates.push_back(first);
        for (int spare = 1; spare <= kSpareLockFolders; ++spare)
            candidates.push_back(first + "-" + std::to_string(spare));
    }
    return candidates;
}

std::vector<std::string> temporaryFolders()
{
    std::vector<std::string> folders;
    if (const auto temp = environment("TMPDIR"); !temp.empty() && temp != "/tmp")
        folders.push_back(temp);
    folders.push_back("/tmp");
    return folders;
}

} // namespace

void ClientLibrary::useOwnLockFolder()
{
    if (!environment("FIREBIRD_LOCK").empty())
        return;
    const auto temporary = temporaryFolders();
    for (const auto& folder : lockFolderCandidates(temporary)) {
        if (makePrivateFolder(folder)) {
            setenv("FIREBIRD_LOCK", folder.c_str(), 1);
            return;
        }
    }
    // Every place squatted: a fresh folder still lets this program read, apart from the others.
    for (const auto& temp : temporary) {
        std::string pattern = temp + "/verdalia-firebird-XXXXXX";
        if (mkdtemp(pattern.data())) {
            setenv("FIREBIRD_LOCK", pattern.c_str(), 1);
            return;
        }
    }
    throw Error("No folder of your own for the database engine's lock files: " + std::string(std::strerror(errno)));
}

namespace {

constexpr const char* kEngineRootPrefix = "engine-";

std::string& ownEngineRoot()
{
    static std::string folder;
    return folder;
}

// Removes the entries of a folder the program made (links and the engine's log) and the folder.
void removeMadeFolder(const std::string& folder)
{
    if (DIR* entries = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(entries))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                unlink((folder + "/" + entry->d_name).c_str());
        closedir(entries);
    }
    rmdir(folder.c_str());
}

// The engine writes its log into its root: the program folder's would be written (a stick, a
// lab's share). The run's own root, in the lock folder, links to everything of the shipped one
// and takes the log; it goes at the end of the run.
std::string rootOfTheRun(const std::string& shipped)
{
    const std::string lock = environment("FIREBIRD_LOCK");
    if (lock.empty())
        return shipped;
    const std::string folder = lock + "/" + kEngineRootPrefix + std::to_string(getpid());
    removeMadeFolder(folder); // a dead run's of the same number
    if (mkdir(folder.c_str(), 0700) != 0)
        return shipped;
    bool linked = true;
    if (DIR* entries = opendir(shipped.c_str())) {
        while (const dirent* entry = readdir(entries))
            if (entry->d_name[0] != '.')
                linked = linked && symlink((shipped + "/" + entry->d_name).c_str(),
                                           (folder + "/" + entry->d_name).c_str()) == 0;
        closedir(entries);
    } else {
        linked = false;
    }
    if (!linked) {
        removeMadeFolder(folder);
        return shipped;
    }
    if (ownEngineRoot().empty())
        std::atexit([] { removeMadeFolder(ownEngineRoot()); });
    ownEngineRoot() = folder;
    return folder;
}

// Whether no process holds a lock on the file: the engine holds one on each of its shared files
// for as long as it uses it.
bool unused(int folder, const char* name)
{
    const int file = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return false;
    const bool free = flock(file, LOCK_EX | LOCK_NB) == 0;
    close(file);
    return free;
}

bool startsWith(const char* name, const char* prefix)
{
    return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

} // namespace

void ClientLibrary::removeStaleLockFiles()
{
    const std::string lock = environment("FIREBIRD_LOCK");
    if (lock.empty())
        return;
    // Held, no engine starts meanwhile: each takes it while it opens and locks its shared files.
    const int start = open((lock + "/fb_init").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0660);
    if (start < 0)
        return;
    DIR* entries = flock(start, LOCK_EX) == 0 ? opendir(lock.c_str()) : nullptr;
    if (entries) {
        const int folder = dirfd(entries);
        // The trace file is shared by every live engine of the folder.
        const bool noEngineRuns = unused(folder, "fb12_trace");
        std::vector<std::string> stale;
        while (const dirent* entry = readdir(entries)) {
            const char* name = entry->d_name;
            if (startsWith(name, kEngineRootPrefix)) {
                const long pid = std::strtol(name + std::strlen(kEngineRootPrefix), nullptr, 10);
                if (pid > 0 && kill(pid_t(pid), 0) != 0 && errno == ESRCH)
                    removeMadeFolder(lock + "/" + name);
            } else if (std::strcmp(name, "fb_init") != 0 && startsWith(name, "fb")
                       && (noEngineRuns || startsWith(name, "fb_lock_") || startsWith(name, "fb12_monitor_"))
                       && unused(folder, name)) {
                stale.emplace_back(name);
            }
        }
        for (const auto& name : stale)
            unlink((lock + "/" + name).c_str());
        closedir(entries);
    }
    close(start);
}

void ClientLibrary::useEngineRoot(const std::string& root)
{
    if (!environment("FIREBIRD").empty())
        return;
    struct stat info {};
    if (stat((root + "/firebird.conf").c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    setenv("FIREBIRD", rootOfTheRun(root).c_str(), 1);
    // The engine then finds its plugins and character sets under the root as its configuration
    // names them, not in the folders it was built for.
    setenv("FIREBIRD_BOOT_BUILD", "1", 1);
    // Its messages, when the root brings them, come from there too.
    if (stat((root + "/firebird.msg").c_str(), &info) == 0 && environment("FIREBIRD_MSG").empty())
        setenv("FIREBIRD_MSG", root.c_str(), 1);
}

} // namespace dataset
