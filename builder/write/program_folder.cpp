#include "builder/write/program_folder.h"

#include "builder/write/abstract_pages.h"
#include "builder/write/database.h"
#include "builder/write/pictures.h"
#include "builder/write/progress.h"
#include "builder/write/site_pages.h"
#include "builder/read/full_papers.h"
#include "files/regular_file.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <system_error>

namespace builder {
namespace fs = std::filesystem;

namespace {

// A folder made under a unique name, removed with everything in it unless kept.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const fs::path& besides)
    {
        std::string pattern = (besides.parent_path() / ("." + besides.filename().string() + ".parcial-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw BuildError("não foi possível criar uma pasta ao lado de " + besides.string() + ": " + std::strerror(errno));
        m_path = pattern;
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
};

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

// The full paper as it was checked: read again as the bounded regular file it was.
void copyFullPaper(const FullPaper& paper, const fs::path& to)
{
    const files::RegularFile file = files::readRegularFile(paper.source.string(), widgets::kLargestPdfBytes);
    if (file.state != files::RegularFile::State::Read)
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

    // Waits for the last page; throws what the writing threw.
    void finish() { m_done.get(); }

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
            writeFile(abstracts / AbstractPages::fileName(paper), pages.page(paper));
            if (paper.fullPaper) {
                fs::create_directories(fullPapers);
                copyFullPaper(*paper.fullPaper, fullPapers / AbstractPages::fullPaperFileName(paper));
            }
        }
    }

    std::atomic<bool> m_stop = false;
    std::future<void> m_done;
};

// Puts the complete `made` in place of `out`. An old `out` is moved aside first, and back when
// the new one cannot take its place.
void putInPlace(TemporaryFolder& made, const fs::path& out, bool force)
{
    Progress::throwIfInterrupted();
    std::error_code error;
    if (!fs::exists(fs::symlink_status(out))) {
        fs::rename(made.path(), out, error);
        if (error)
            throw BuildError("não foi possível criar " + out.string() + ": " + error.message());
        made.keep();
        return;
    }
    if (!force)
        throw BuildError(out.string() + " já existe; use --force para substituí-la");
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

} // namespace

void checkDestination(const FolderOptions& options)
{
    if (fs::exists(fs::symlink_status(options.out)) && !options.force)
        throw BuildError(options.out.string() + " já existe; use --force para substituí-la");
    const auto parent = fs::absolute(options.out).parent_path();
    if (!fs::is_directory(parent))
        throw BuildError("a pasta " + parent.string() + " não existe");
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
    for (const char* name : {"verdalia", "qt.conf", "firebird", "lib", "fonts"})
        if (fs::exists(runtime / name))
            copyFolder(runtime / name, folder / name);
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
    const auto out = fs::absolute(options.out).lexically_normal();
    TemporaryFolder folder(out);
    // mkdtemp makes the folder for its owner alone; the program folder is for every visitor.
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                       | fs::perms::others_read | fs::perms::others_exec);
    Progress progress(databaseRows(event), Progress::onTerminal());

    copyRuntime(options.runtime, folder.path());
    writeSitePages(event.identity, options.organiser, folder.path(), diagnostics);
    writePictures(event.identity, options.organiser, folder.path(), diagnostics);
    if (diagnostics.hasErrors())
        return false;
    PageWriter pages(event, folder.path() / "conteudo");
    writeDatabase(library, event, folder.path() / "KAVEL.GDB", progress);
    writeFile(folder.path() / "evento.conf", identityFile(event.identity));
    pages.finish();
    putInPlace(folder, out, options.force);
    return true;
}

} // namespace builder
