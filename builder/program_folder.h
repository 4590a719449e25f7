#pragma once

#include "builder/diagnostics.h"
#include "builder/event.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace dataset {
class ClientLibrary;
}

namespace builder {

// A build that cannot go on (a folder in the way, a file that cannot be written), in Portuguese.
struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The organiser's own pictures or pages cannot go into the folder: each problem where it lies.
struct OrganiserFilesError : BuildError {
    explicit OrganiserFilesError(std::vector<Diagnostic> problems)
        : BuildError("as imagens ou as páginas do organizador não servem"), errors(std::move(problems))
    {
    }
    std::vector<Diagnostic> errors;
};

struct FolderOptions {
    std::filesystem::path out;        // the program folder to make
    bool force = false;               // replace `out` when it exists
    std::filesystem::path viewer;     // the program to copy into it
    std::filesystem::path organiser;  // the folder of the input: its own imagens/ and site/, when present
};

// Throws BuildError when `out` exists and may not be replaced, before anything is read or made.
void checkDestination(const FolderOptions& options);

// The viewer beside this program: verdalia/verdalia in the build tree, ../lib/verdalia/verdalia
// when installed. Throws BuildError when neither is there.
std::filesystem::path installedViewer();

// evento.conf: the identity as UTF-8 key=value lines, the known keys first.
std::string identityFile(const EventIdentity& identity);

// Makes the whole program folder under a temporary name beside `out`, then puts it in place
// (replacing the old one only now, with --force). On any failure or interruption the partial
// folder is removed and an existing `out` is left as it was. The pictures and site pages come
// first, so that a problem with the organiser's own (OrganiserFilesError) stops the build before
// the database is written; returns the warnings about them. Needs a QGuiApplication, to draw.
std::vector<Diagnostic> buildProgramFolder(const Event& event, const FolderOptions& options,
                                           const std::shared_ptr<const dataset::ClientLibrary>& library);

} // namespace builder
