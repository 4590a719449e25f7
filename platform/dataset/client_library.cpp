#include "dataset/client_library.h"

#include "dataset/client_api.h"

#ifdef _WIN32
#include "files/wide_path.h"

#include <windows.h>
#else
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace dataset {
namespace {

#ifdef _WIN32
using files::widePath;

void* openLibrary(const std::string& fileName)
{
    return LoadLibraryW(widePath(fileName).c_str());
}

void closeLibrary(void* library)
{
    FreeLibrary(static_cast<HMODULE>(library));
}

void* librarySymbol(void* library, const char* symbol)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), symbol));
}

// Through the wide table, so that the engine's narrow view of it holds the same path in the
// system's code page.
void setEnvironment(const char* name, const std::string& value)
{
    _wputenv_s(widePath(name).c_str(), widePath(value).c_str());
}

bool isRegularFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
#else
void* openLibrary(const std::string& fileName)
{
    return dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void closeLibrary(void* library)
{
    dlclose(library);
}

void* librarySymbol(void* library, const char* symbol)
{
    return dlsym(library, symbol);
}

void setEnvironment(const char* name, const std::string& value)
{
    setenv(name, value.c_str(), 1);
}

bool isRegularFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
#endif

} // namespace

struct ClientLibrary::Handle {
    struct Closer {
        void operator()(void* library) const noexcept { closeLibrary(library); }
    };

    std::string fileName;
    std::unique_ptr<void, Closer> library;
    ClientApi api;

    void* entryPoint(const char* symbol) const
    {
        void* address = librarySymbol(library.get(), symbol);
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
    m_handle->library.reset(openLibrary(fileName));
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

#ifndef _WIN32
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

#endif

} // namespace

void ClientLibrary::useOwnLockFolder()
{
    if (!environment("FIREBIRD_LOCK").empty())
        return;
#ifdef _WIN32
    // The user's local application data is the user's own, and one folder there serves every
    // program of the user.
    const wchar_t* localData = _wgetenv(L"LOCALAPPDATA");
    if (!localData || !*localData)
        throw Error("No folder of your own for the database engine's lock files: LOCALAPPDATA is not set");
    const std::wstring folder = std::wstring(localData) + L"\\verdalia-firebird";
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        throw Error("No folder of your own for the database engine's lock files: error "
                    + std::to_string(GetLastError()));
    _wputenv_s(L"FIREBIRD_LOCK", folder.c_str());
#else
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
#endif
}

namespace {

namespace fs = std::filesystem;

constexpr const char* kEngineRootPrefix = "engine-";
// The engine's configuration files are a few kilobytes.
constexpr std::uintmax_t kMaxConfigurationBytes = 1 << 20;

#ifdef _WIN32
fs::path nativePath(const std::string& path)
{
    return fs::path(widePath(path));
}

// The lock folder lies under the user's profile, whose name may be anything: read in full.
std::string lockFolder()
{
    const wchar_t* folder = _wgetenv(L"FIREBIRD_LOCK");
    return folder ? files::utf8Path(folder) : "";
}

int processNumber()
{
    return int(GetCurrentProcessId());
}

bool runIsGone(long pid)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return GetLastError() == ERROR_INVALID_PARAMETER; // no process has that number
    DWORD status = 0;
    const bool ended = GetExitCodeProcess(process, &status) && status != STILL_ACTIVE;
    CloseHandle(process);
    return ended;
}

// The engine reads the root's path from FIREBIRD, in the system's code page, and names its
// modules under it in that code page too.
std::string engineRootText(const std::string& shipped)
{
    const std::wstring wide = widePath(shipped);
    const int bytes = WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(std::size_t(std::max(bytes, 0)), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), text.data(), bytes, nullptr, nullptr);
    return text;
}
#else
fs::path nativePath(const std::string& path)
{
    return fs::path(path);
}

std::string lockFolder()
{
    return environment("FIREBIRD_LOCK");
}

int processNumber()
{
    return int(getpid());
}

bool runIsGone(long pid)
{
    return kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// The engine loads a module only when it answers to its file's real path.
std::string engineRootText(const std::string& shipped)
{
    std::error_code error;
    const std::string real = fs::canonical(shipped, error).string();
    return error ? "" : real;
}
#endif

std::string& ownEngineRoot()
{
    static std::string folder;
    return folder;
}

// Removes a root the program made: links, written files and the engine's log, never what a link
// leads to.
void removeMadeFolder(const std::string& folder)
{
    std::error_code error;
    std::vector<fs::path> made;
    for (fs::recursive_directory_iterator entries(nativePath(folder), error);
         !error && entries != fs::recursive_directory_iterator(); entries.increment(error))
        made.push_back(entries->path());
    // Each by its whole path, the deepest first.
    for (auto entry = made.rbegin(); entry != made.rend(); ++entry)
        fs::remove(*entry, error);
    fs::remove(nativePath(folder), error);
}

// A configuration file of the shipped root, its modules named under `realRoot`.
bool writeConfiguration(const fs::path& shipped, const fs::path& own, const std::string& realRoot)
{
    std::error_code error;
    if (!fs::is_regular_file(shipped, error) || fs::file_size(shipped, error) > kMaxConfigurationBytes || error)
        return false;
    std::ifstream in(shipped, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return false;
    static const std::string macro = "$(root)";
    for (auto at = text.find(macro); at != std::string::npos; at = text.find(macro, at + realRoot.size()))
        text.replace(at, macro.size(), realRoot);
    std::ofstream out(own, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return out.good();
}

// A root of links to the shipped one could not load the engine's plugins or character sets: the
// configuration files, which name them under $(root), are written into the run's root naming the
// shipped root's real path. On Linux every other file is a link; Windows needs none (and a link
// there takes a privilege), its engine finding the rest from the configuration and FIREBIRD_MSG.
bool mirror(const fs::path& shipped, const fs::path& own, const std::string& realRoot)
{
    std::error_code error;
    fs::directory_iterator entries(shipped, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::path& from = entries->path();
        const fs::path to = own / from.filename();
        if (entries->is_directory(error)) {
            if (!fs::create_directory(to, error) || !mirror(from, to, realRoot))
                return false;
        } else if (from.extension() == ".conf") {
            if (!writeConfiguration(from, to, realRoot))
                return false;
        } else {
#ifndef _WIN32
            fs::create_symlink(fs::canonical(from, error), to, error);
#endif
        }
        if (error)
            return false;
    }
    return !error;
}

// The engine writes its log into its root: the program folder's would be written (a stick, a
// lab's share). The run's own root, in the lock folder, stands for the shipped one and takes the
// log; it goes at the end of the run.
std::string rootOfTheRun(const std::string& shipped)
{
    const std::string lock = lockFolder();
    const std::string realRoot = engineRootText(shipped);
    if (lock.empty() || realRoot.empty())
        return shipped;
    const std::string folder = lock + "/" + kEngineRootPrefix + std::to_string(processNumber());
    removeMadeFolder(folder); // a dead run's of the same number
    std::error_code error;
    if (!fs::create_directory(nativePath(folder), error)) // the lock folder's owner alone reads it
        return shipped;
    if (!mirror(nativePath(shipped), nativePath(folder), realRoot)) {
        removeMadeFolder(folder);
        return shipped;
    }
    if (ownEngineRoot().empty())
        std::atexit([] { removeMadeFolder(ownEngineRoot()); });
    ownEngineRoot() = folder;
    return folder;
}

bool startsWith(const char* name, const char* prefix)
{
    return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

// The root of a run that has ended.
bool staleRoot(const char* name)
{
    if (!startsWith(name, kEngineRootPrefix))
        return false;
    const long pid = std::strtol(name + std::strlen(kEngineRootPrefix), nullptr, 10);
    return pid > 0 && runIsGone(pid);
}

#ifndef _WIN32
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
#endif

} // namespace

#ifdef _WIN32
void ClientLibrary::removeStaleLockFiles()
{
    const std::string lock = lockFolder();
    if (lock.empty())
        return;
    std::error_code error;
    std::vector<std::string> names;
    for (fs::directory_iterator entries(nativePath(lock), error); !error && entries != fs::directory_iterator();
         entries.increment(error))
        names.push_back(files::utf8Path(entries->path().filename().wstring()));
    for (const auto& name : names) {
        const std::string path = lock + "/" + name;
        if (staleRoot(name.c_str())) {
            removeMadeFolder(path);
        } else if (startsWith(name.c_str(), "fb")) {
            // The engine's own way: a file that any process has open, as every live engine has
            // its shared files, cannot be opened without sharing, and stays.
            HANDLE file = CreateFileW(widePath(path).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
            if (file != INVALID_HANDLE_VALUE)
                CloseHandle(file);
        }
    }
}
#else
void ClientLibrary::removeStaleLockFiles()
{
    const std::string lock = lockFolder();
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
            if (staleRoot(name)) {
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
#endif

void ClientLibrary::useEngineRoot(const std::string& root)
{
    if (!environment("FIREBIRD").empty())
        return;
    if (!isRegularFile(root + "/firebird.conf"))
        return;
    setEnvironment("FIREBIRD", rootOfTheRun(root));
    // The engine then finds its plugins and character sets under the root as its configuration
    // names them, not in the folders it was built for.
    setEnvironment("FIREBIRD_BOOT_BUILD", "1");
    // Its messages, when the root brings them, come from there too.
    if (isRegularFile(root + "/firebird.msg") && environment("FIREBIRD_MSG").empty())
        setEnvironment("FIREBIRD_MSG", root);
}

} // namespace dataset
