#include "builder/write/program_folder.h"

#include "builder/write/abstract_pages.h"
#include "builder/write/database.h"
#include "builder/write/pictures.h"
#include "builder/write/trigram_index.h"
#include "builder/write/word_index.h"
#include "builder/write/progress.h"
#include "builder/write/site_pages.h"
#include "files/descriptor.h"
#include "files/regular_file.h"
#include "files/viewer_limits.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace builder {
namespace fs = std::filesystem;

namespace {

constexpr const char* partialInfix = ".parcial-";
constexpr std::size_t partialSuffixLength = 6; // mkdtemp's XXXXXX

std::string partialPrefix(const fs::path& out)
{
    return "." + out.filename().string() + partialInfix;
}

// Held by the build that made the folder, for as long as it runs: a partial folder whose lock
// can be taken belongs to no running build.
files::Descriptor lockFolder(const fs::path& folder, bool wait)
{
    files::Descriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!descriptor.valid() || ::flock(descriptor.get(), LOCK_EX | (wait ? 0 : LOCK_NB)) != 0)
        return files::Descriptor();
    return descriptor;
}

// A folder made under a unique name beside `besides`, locked, removed with everything in it
// unless kept.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const fs::path& besides)
    {
        std::string pattern = (besides.parent_path() / (partialPrefix(besides) + "XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw BuildError("não foi possível criar uma pasta ao lado de " + besides.string() + ": " + std::strerror(errno));
        m_path = pattern;
        m_lock = lockFolder(m_path, true);
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (!m_path.empty())
            fs::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const fs::path& path() const noexcept { return m_path; }
    void keep() noexcept { m_path.clear(); }

private:
    fs::path m_path;
    files::Descriptor m_lock;
};

// The partial folders of `out` that builds killed before they could clean up left behind: the
// user's own, and locked by no running build.
void removeStalePartials(const fs::path& out)
{
    const std::string prefix = partialPrefix(out);
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(out.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        struct stat info {};
        if (!name.starts_with(prefix) || name.size() != prefix.size() + partialSuffixLength
            || ::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if (const files::Descriptor lock = lockFolder(entry.path(), false); lock.valid())
            fs::remove_all(entry.path(), error);
    }
}

// A folder that --force may replace: a folder (not a link to one) that holds the marker.
bool isProgramFolder(const fs::path& folder)
{
    std::error_code error;
    return fs::symlink_status(folder, error).type() == fs::file_type::directory
           && fs::symlink_status(folder / programFolderMarker, error).type() == fs::file_type::regular;
}

// Throws unless `out` is missing, or may be replaced.
void checkReplaceable(const fs::path& out, bool force)
{
    if (!fs::exists(fs::symlink_status(out)))
        return;
    if (!force)
        throw BuildError(out.string() + " já existe; use --force para substituí-la");
    if (!isProgramFolder(out))
        throw BuildError(out.string() + " não é uma pasta de anais feita pelo verdalia-build (falta o arquivo "
                         + programFolderMarker + "); --force só substitui essas: apague-a você mesmo ou escolha "
                         "outra pasta");
}

void writeFile(const fs::path& path, const std::string& content)
{
    std::ofstream file(path, std::ios::binary);
    file << content;
    file.close();
    if (!file)
        throw BuildError("não foi possível escrever " + path.string());
}

// A folder with everything in it, or a single file.
void copyFolder(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::copy(from, to, fs::copy_options::recursive, error);
    if (error)
        throw BuildError("não foi possível copiar " + from.string() + ": " + error.message());
}

// The full paper as it was checked: read again as the bounded regular file it was, and still
// the one whose text the free search holds.
void copyFullPaper(const FullPaper& paper, const fs::path& to)
{
    const files::RegularFile file = files::readRegularFile(paper.source.string(), files::fullPaperLimit);
    if (file.state != files::RegularFile::State::Read || FullPaper::fingerprintOf(file.bytes) != paper.fingerprint)
        throw BuildError("não foi possível ler de novo " + paper.label);
    writeFile(to, file.bytes);
}

// The abstract pages and the full papers are written on a thread of their own while the engine
// loads the database: the two wait on different things. `stop` ends the writing early when the
// build fails.
class PageWriter {
public:
    PageWriter(const Event& event, fs::path content)
        : m_done(std::async(std::launch::async, [this, &event, content = std::move(content)] { write(event, content); }))
    {
    }
    ~PageWriter()
    {
        m_stop = true;
        if (m_done.valid())
            m_done.wait();
    }
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    // Waits for the last page; throws what the writing threw. Each page the viewer will not
    // open, for its size, is a warning.
    void finish(Diagnostics& diagnostics)
    {
        m_done.get();
        for (const auto& [paper, size] : m_tooLarge)
            diagnostics.warning(paper->where, "a página do resumo do trabalho " + std::to_string(paper->id) + " tem "
                                + std::to_string((size + 1023) / 1024) + " KB; o programa não abre páginas de mais de "
                                + std::to_string(files::pageLimit / 1024) + " KB: encurte o resumo");
    }

private:
    void write(const Event& event, const fs::path& content)
    {
        const fs::path abstracts = content / "res";
        const fs::path fullPapers = content / "pdf";
        fs::create_directories(abstracts);
        const AbstractPages pages(event);
        for (const auto& paper : event.papers) {
            if (m_stop)
                return;
            if (!paper.shown)
                continue; // its abstract does not ship, nor its full paper
            const std::string page = pages.page(paper);
            if (page.size() > files::pageLimit)
                m_tooLarge.emplace_back(&paper, page.size());
            writeFile(abstracts / AbstractPages::fileName(paper), page);
            if (paper.fullPaper) {
                fs::create_directories(fullPapers);
                copyFullPaper(*paper.fullPaper, fullPapers / AbstractPages::fullPaperFileName(paper));
            }
        }
    }

    std::atomic<bool> m_stop = false;
    std::vector<std::pair<const Paper*, std::size_t>> m_tooLarge; // the writing thread's until it ends
    std::future<void> m_done;
};

// renameat2, where the file system knows the flag; false when it does not.
bool renameWith(const fs::path& from, const fs::path& to, unsigned flags)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)
        return false;
    throw BuildError("não foi possível " + std::string(flags == RENAME_EXCHANGE ? "substituir " : "criar ") + to.string()
                     + ": " + std::strerror(errno));
}

// Puts the complete `made` in place of `out`. An old `out` is exchanged with it in one step, so
// that `out` is never missing, and removed with `made`. Where the file system cannot exchange,
// the old one is moved aside first, and back when the new one cannot take its place.
void putInPlace(TemporaryFolder& made, const fs::path& out, bool force)
{
    Progress::throwIfInterrupted();
    std::error_code error;
    checkReplaceable(out, force);
    if (!fs::exists(fs::symlink_status(out))) {
        if (!renameWith(made.path(), out, RENAME_NOREPLACE)) {
            fs::rename(made.path(), out, error);
            if (error)
                throw BuildError("não foi possível criar " + out.string() + ": " + error.message());
        }
        made.keep();
        return;
    }
    if (renameWith(made.path(), out, RENAME_EXCHANGE))
        return; // `made` now holds the old folder
    TemporaryFolder old(out);
    fs::rename(out, old.path(), error);
    if (error)
        throw BuildError("não foi possível substituir " + out.string() + ": " + error.message());
    fs::rename(made.path(), out, error);
    if (error) {
        std::error_code ignored;
        fs::rename(old.path(), out, ignored);
        throw BuildError("não foi possível substituir " + out.string() + ": " + error.message());
    }
    made.keep();
}

// How `out` meets `input`: empty when they are apart. Both as the file system resolves them.
std::string overlap(const fs::path& out, const fs::path& input)
{
    const auto [inOut, inInput] = std::mismatch(out.begin(), out.end(), input.begin(), input.end());
    if (inOut == out.end())
        return inInput == input.end() ? " é a própria entrada" : " contém a entrada " + input.string();
    if (inInput == input.end())
        return " fica dentro da entrada " + input.string();
    return {};
}

} // namespace

fs::path outputFolder(const fs::path& out)
{
    fs::path folder = fs::absolute(out).lexically_normal();
    if (!folder.has_filename())
        folder = folder.parent_path();
    if (folder == folder.root_path())
        throw BuildError(out.string() + " não é uma pasta que se possa criar");
    return folder;
}

void checkDestination(const FolderOptions& options)
{
    const fs::path out = outputFolder(options.out);
    // What the build reads: the input, and the organiser's pages and pictures beside a schedule.
    const fs::path organiser = fs::weakly_canonical(fs::absolute(options.organiser));
    const fs::path resolved = fs::weakly_canonical(out);
    for (const fs::path& read : {fs::weakly_canonical(fs::absolute(options.input)), organiser / "site", organiser / "imagens"})
        if (const std::string how = overlap(resolved, read); !how.empty())
            throw BuildError("--out " + options.out.string() + how + "; escolha uma pasta fora dela");
    checkReplaceable(out, options.force);
    if (!fs::is_directory(out.parent_path()))
        throw BuildError("a pasta " + out.parent_path().string() + " não existe");
}

fs::path installedRuntime(bool portable)
{
    const std::string name = portable ? "verdalia-portable" : "verdalia";
    std::error_code error;
    const auto self = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto here = self.parent_path();
        for (const auto& candidate : {here / name, here / ".." / "lib" / name})
            if (fs::is_regular_file(candidate / "verdalia"))
                return fs::weakly_canonical(candidate);
    }
    if (portable)
        throw BuildError("a pasta portátil do programa (" + name
                         + ") não foi encontrada ao lado de verdalia-build; faça-a com: cmake --build build --target portable");
    throw BuildError("o programa verdalia não foi encontrado ao lado de verdalia-build");
}

void copyRuntime(const fs::path& runtime, const fs::path& folder)
{
    for (const char* name : {"verdalia", "verdalia-probe", "qt.conf", "firebird", "translations", "lib", "fonts"})
        if (fs::exists(runtime / name))
            copyFolder(runtime / name, folder / name);
}

void checkWindowsRuntime(const fs::path& windows)
{
    if (!fs::is_regular_file(windows / "verdalia.exe"))
        throw BuildError("a pasta " + windows.string()
                         + " não tem o programa do Windows (verdalia.exe); faça-a com: scripts/windows");
}

void addWindowsRuntime(const fs::path& windows, const fs::path& folder)
{
    std::error_code error;
    for (fs::recursive_directory_iterator it(windows, error), end; !error && it != end; it.increment(error)) {
        const auto into = folder / it->path().lexically_relative(windows);
        if (it->is_directory())
            fs::create_directories(into, error);
        else if (!fs::exists(into))
            fs::copy_file(it->path(), into, error);
    }
    if (error)
        throw BuildError("não foi possível copiar " + windows.string() + ": " + error.message());
}

std::string identityFile(const EventIdentity& identity)
{
    std::string text;
    const auto line = [&text](const std::string& key, const std::string& value) {
        if (!value.empty())
            text += key + "=" + value + "\n";
    };
    line("nome", identity.name);
    line("edicao", identity.edition);
    line("sigla", identity.acronym);
    line("cidade", identity.city);
    line("local", identity.place);
    line("inicio", identity.firstDay);
    line("fim", identity.lastDay);
    line("isbn", identity.isbn);
    for (const auto& [key, value] : identity.more)
        line(key, value);
    return text;
}

bool buildProgramFolder(const Event& event, const FolderOptions& options,
                        const std::shared_ptr<const dataset::ClientLibrary>& library, Diagnostics& diagnostics)
{
    const fs::path out = outputFolder(options.out);
    removeStalePartials(out);
    TemporaryFolder folder(out);
    // mkdtemp makes the folder for its owner alone; the program folder is for every visitor.
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                       | fs::perms::others_read | fs::perms::others_exec);
    // The two indexes read the same papers apart, each on threads of its own, while the database
    // is written.
    auto trigramsBeingMade = std::async(std::launch::async, [&event] { return trigramIndex(event); });
    WordIndexInMaking words(event);

    copyRuntime(options.runtime, folder.path());
    if (!options.windows.empty())
        addWindowsRuntime(options.windows, folder.path());
    writeSitePages(event.identity, options.organiser, folder.path(), diagnostics);
    writePictures(event.identity, options.organiser, folder.path(), diagnostics);
    if (diagnostics.hasErrors())
        return false;
    Progress progress(databaseRows(event), Progress::onTerminal());
    PageWriter pages(event, folder.path() / "conteudo");
    writeDatabase(library, event, words, trigramsBeingMade, folder.path() / "KAVEL.GDB", progress);
    writeFile(folder.path() / "evento.conf", identityFile(event.identity));
    writeFile(folder.path() / programFolderMarker, "Pasta de anais feita pelo verdalia-build, que a substitui com --force.\n");
    pages.finish(diagnostics);
    putInPlace(folder, out, options.force);
    return true;
}

} // namespace builder
