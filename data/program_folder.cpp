/*
 * Finds the running executable's folder and, outside Windows, can give the engine a second path to
 * it. reachProgramFolderWithoutColon fills the string behind folderWithoutColon only after the
 * namespaces and the bind mount have succeeded; engineFolder returns that string, or programFolder
 * while it is empty. The view must therefore be made before the data module is constructed, since
 * that stores a path taken from engineFolder.
 */
#include "data/program_folder.h"

#include "dataset/client_library.h"

#ifdef _WIN32
#include "files/wide_path.h"

#include <windows.h>
#else
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#ifdef _WIN32
// On Windows a colon after a drive letter names no server: the engine opens the folder as it is.
std::string programFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    // A result equal to the buffer's size means the path was cut short, so the buffer doubles
    // until the length comes out smaller.
    while ((length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()))) == path.size())
        path.resize(path.size() * 2);
    path.resize(length);
    return files::utf8Path(path.substr(0, path.find_last_of(L"\\/") + 1));
}

void reachProgramFolderWithoutColon() {}

std::string engineFolder()
{
    return programFolder();
}
#else
namespace {

std::string& folderWithoutColon()
{
    static std::string folder;
    return folder;
}

bool writeProcFile(const char* path, const std::string& text)
{
    const int file = open(path, O_WRONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    const bool written = write(file, text.data(), text.size()) == ssize_t(text.size());
    close(file);
    return written;
}

// This user and group, mapped to themselves: inside, the process is who it was outside.
bool enterOwnNamespaces()
{
    // Both ids are read before unshare: inside the new user namespace, until the maps are written,
    // these calls would return the overflow id instead.
    const std::string uid = std::to_string(geteuid());
    const std::string gid = std::to_string(getegid());
    // The order matters: without privileges, the kernel accepts a gid_map only once setgroups is
    // denied.
    return unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 && writeProcFile("/proc/self/setgroups", "deny")
           && writeProcFile("/proc/self/uid_map", uid + " " + uid + " 1\n")
           && writeProcFile("/proc/self/gid_map", gid + " " + gid + " 1\n")
           // Nothing mounted here reaches the rest of the system.
           && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace

std::string programFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
}

void reachProgramFolderWithoutColon()
{
    const std::string folder = programFolder();
    if (folder.find(':') == std::string::npos)
        return;
    try {
        dataset::ClientLibrary::useOwnLockFolder();
    } catch (const std::exception&) {
        return; // the data module reports it
    }
    const std::string view = std::string(std::getenv("FIREBIRD_LOCK")) + "/program-folder";
    // A view folder that already exists is used again; the mount covers whatever it holds.
    if (view.find(':') != std::string::npos || (mkdir(view.c_str(), 0700) != 0 && errno != EEXIST))
        return;
    if (enterOwnNamespaces() && mount(folder.c_str(), view.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0)
        folderWithoutColon() = view + "/";
}

std::string engineFolder()
{
    return folderWithoutColon().empty() ? programFolder() : folderWithoutColon();
}
#endif
