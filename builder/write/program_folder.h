#pragma once

#include "builder/event/diagnostics.h"
#include "builder/event/event.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace dataset {
class ClientLibrary;
}

namespace builder {

// A build that cannot go on (a folder in the way, a file that cannot be written), in Portuguese.
struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Every program folder the builder makes holds this file; --force replaces no folder without it.
inline constexpr const char* programFolderMarker = ".verdalia-build";

struct FolderOptions {
    std::filesystem::path out;        // the program folder to make
    bool force = false;               // replace `out` when it exists and is a program folder
    std::filesystem::path input;      // the organiser's schedule or folder, which no output may touch
    std::filesystem::path runtime;    // the folder of the program to copy into it (see installedRuntime)
    std::filesystem::path windows;    // the Windows program's folder (scripts/windows) to add beside it, or none
    std::filesystem::path organiser;  // the folder of the input, which may hold its own imagens/ and site/
};

// `out` as the folder it names: absolute, without "." or ".." or a trailing "/". Throws
// BuildError for a path that names no folder to make (the root).
std::filesystem::path outputFolder(const std::filesystem::path& out);

// Throws BuildError, before anything is read or made, when `out` may not be made: it is, holds
// or lies inside the input (or the organiser's site/ or imagens/ beside it), its parent is
// missing, or it exists and is not to be replaced (no --force, or not a program folder).
void checkDestination(const FolderOptions& options);

// The folder of the viewer beside this program, which holds the viewer and what ships with it:
// verdalia/ in the build tree, ../lib/verdalia/ when installed; its engine configuration beside
// it. With `portable`, the portable folder's (verdalia-portable/, ../lib/verdalia-portable/),
// which brings Qt, the engine and the font along. Throws BuildError when neither is there.
std::filesystem::path installedRuntime(bool portable);

// Copies the viewer and what ships with it from `runtime` into `folder`: the program, the
// engine's root, and for a portable runtime Qt's configuration, the libraries and the font.
void copyRuntime(const std::filesystem::path& runtime, const std::filesystem::path& folder);

// Throws BuildError when `windows` is not the Windows program's folder.
void checkWindowsRuntime(const std::filesystem::path& windows);

// Adds the Windows program and what it loads from `windows` into `folder`, beside the Linux
// portable program: what both have (the engine's configuration, qt.conf, the font) is kept.
void addWindowsRuntime(const std::filesystem::path& windows, const std::filesystem::path& folder);

// evento.conf: the identity as UTF-8 key=value lines, the known keys first.
std::string identityFile(const EventIdentity& identity);

// Makes the whole program folder under a temporary name beside `out`, then puts it in place
// (replacing the old one only now, with --force, in one exchange where the file system allows).
// The site pages and the pictures add their problems to `diagnostics`; an error among them makes
// nothing and returns false. On any failure or interruption the partial folder is removed and an
// existing `out` is left as it was; partial folders of `out` that a killed build left behind
// (the user's own, held by no running build) are removed first. Needs a QGuiApplication, for the
// pictures.
bool buildProgramFolder(const Event& event, const FolderOptions& options,
                        const std::shared_ptr<const dataset::ClientLibrary>& library, Diagnostics& diagnostics);

} // namespace builder
