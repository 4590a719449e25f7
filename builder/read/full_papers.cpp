/*
 * Finds the PDF of each paper, reads the files on several threads and returns those that read
 * well, with a warning for the others. Reader keeps one Check per PDF: check() fills in the path
 * or the reason to leave it out, read() the file's state and text, and papers() turns the results
 * into warnings and full papers. The steps must run in that order, and reportStrays() needs the
 * paths that check() recorded. The threads write only to their own Checks; diagnostics are touched
 * by the calling thread alone.
 */
#include "builder/read/full_papers.h"

#include "files/regular_file.h"
#include "builder/read/pdf_text.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <set>
#include <system_error>
#include <thread>

namespace builder {
namespace fs = std::filesystem;
namespace {

const fs::path kFullPaperFolder = "pdf";

// `path` with links resolved, when it lies inside `root` (itself resolved).
std::optional<fs::path> inside(const fs::path& root, const fs::path& path)
{
    // weakly_canonical accepts a path whose last parts do not exist, so a missing file still gets
    // a path here and is reported as missing after the reading.
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(path, error);
    if (error)
        return std::nullopt;
    // Compared part by part, not as text: /data/in holds /data/in/pdf/3.pdf but not
    // /data/in2/3.pdf. As links and ".." are already resolved, neither leads out of the root.
    const auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    if (rootEnd != root.end())
        return std::nullopt;
    return resolved;
}

// inside() compares resolved paths, so the root must be resolved as well, or a folder reached
// through a link would seem to hold none of its files. One that cannot be resolved is only made
// absolute and tidied.
fs::path resolvedFolder(const fs::path& folder)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(folder.empty() ? fs::path(".") : folder);
    fs::path resolved = fs::canonical(absolute, error);
    return error ? absolute.lexically_normal() : resolved;
}

std::string megabytes(std::size_t bytes)
{
    return std::to_string(bytes / (1024 * 1024)) + " MB";
}

// One paper's full paper, in the papers' order: left out before it is read, with a warning, or
// read on one of the reading threads.
struct Check {
    // Points into the draft, which must outlive the Reader.
    const DraftPaper* paper = nullptr;
    std::string label;
    // When not empty, the PDF was left out by check() and the fields below keep their defaults.
    std::string warning;
    fs::path path;
    // Missing until a thread has tried the file; those not reached before a stop keep this value.
    files::RegularFile::State file = files::RegularFile::State::Missing;
    PdfText text;
    std::size_t fingerprint = 0;
};

// Reads the checks' files and their text, a few at once, each thread with a worker of its own;
// `stop` ends every thread at its next file.
void readAll(std::vector<Check*>& checks, std::size_t maxBytes, std::stop_token stop)
{
    const std::string program = pdfTextProgram();
    // Without workers the PDF module reads one document at a time: one thread is enough.
    const std::size_t threads = program.empty() ? 1 : std::min<std::size_t>(checks.size(), std::max(1u, std::thread::hardware_concurrency()));
    // Each next++ hands an index to exactly one thread, so no two write to the same Check and no
    // lock is needed.
    std::atomic<std::size_t> next = 0;
    const auto read = [&] {
        PdfTextReader reader(program);
        for (std::size_t at = next++; at < checks.size() && !stop.stop_requested(); at = next++) {
            Check& check = *checks[at];
            const files::RegularFile file = files::readRegularFile(check.path.string(), maxBytes);
            check.file = file.state;
            // The text stays at its default, which is harmless because readingProblem() looks at
            // the file's state first.
            if (file.state != files::RegularFile::State::Read)
                continue;
            check.fingerprint = FullPaper::fingerprintOf(file.bytes);
            check.text = reader.read(file.bytes);
        }
    };
    // Declared after what `read` captures by reference, so that these threads are joined, on
    // leaving, before any of it is destroyed.
    std::vector<std::jthread> others;
    for (std::size_t thread = 1; thread < threads; ++thread)
        others.emplace_back(read);
    // The calling thread takes files too, which is why the loop above starts at 1.
    read();
}

class Reader {
public:
    Reader(const fs::path& folder, std::size_t maxBytes, Diagnostics& diagnostics)
        : m_folder(resolvedFolder(folder)), m_maxBytes(maxBytes), m_diagnostics(diagnostics)
    {
    }

    // What of `paper` is to be read, or why it is left out.
    void check(const DraftPaper& paper)
    {
        const std::string label = paper.fullPaperFile.isEmpty() ? (kFullPaperFolder / (std::to_string(paper.id) + ".pdf")).string()
                                                                : paper.fullPaperFile.toStdString();
        const fs::path named = label;
        // A paper with no file named and no pdf/<id>.pdf simply has no full paper, without a
        // warning. symlink_status does not follow links, so a broken link still counts as present
        // and is reported later.
        if (paper.fullPaperFile.isEmpty() && !fs::exists(fs::symlink_status(m_folder / named)))
            return;
        Check& check = m_checks.emplace_back();
        check.paper = &paper;
        check.label = label;
        // Joining an absolute path to m_folder would give that path alone, so it is refused
        // outright, even when it lies inside the folder.
        const auto path = named.is_absolute() ? std::nullopt : inside(m_folder, m_folder / named);
        if (!path) {
            check.warning = "o PDF \"" + label + "\" não está dentro da pasta da entrada";
            return;
        }
        // Recorded before the test below, or the PDF of a paper that is not shown would be
        // reported a second time, as a stray.
        m_used.insert(*path);
        if (!paper.shown) {
            check.warning = "não faz parte dos anais: o PDF " + label + " fica de fora";
            return;
        }
        check.path = *path;
    }

    void read(std::stop_token stop)
    {
        std::vector<Check*> toRead;
        for (Check& check : m_checks)
            if (check.warning.empty())
                toRead.push_back(&check);
        readAll(toRead, m_maxBytes, std::move(stop));
    }

    // Each paper's warning, in the papers' order, and the full papers that read well.
    std::map<int, FullPaper> papers()
    {
        std::map<int, FullPaper> papers;
        // An early warning goes first, since such a Check was never read and its state would say
        // missing. The page count is taken before the texts are moved out, as braces evaluate in
        // order; the move also means this can run only once.
        for (Check& check : m_checks)
            if (const std::string problem = check.warning.empty() ? readingProblem(check) : check.warning; !problem.empty())
                warn(*check.paper, problem);
            else
                papers.emplace(check.paper->id, FullPaper{.source = check.path, .label = check.label,
                                                          .pageCount = int(check.text.pages.size()),
                                                          .pageTexts = std::move(check.text.pages),
                                                          .fingerprint = check.fingerprint});
        return papers;
    }

    // The files of pdf/ that no paper took.
    void reportStrays()
    {
        // With the error code, an input without a pdf folder gives no entries and no exception.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(m_folder / kFullPaperFolder, error)) {
            // Resolved the same way as in check(), so that the two paths compare equal; an entry
            // whose link leads outside is reported as well.
            const auto path = inside(m_folder, entry.path());
            if (!path || !m_used.contains(*path))
                m_diagnostics.warning({(kFullPaperFolder / entry.path().filename()).string(), 0},
                                      "não é o PDF de nenhum trabalho (o nome deve ser o número do trabalho, como "
                                      "pdf/12.pdf)");
        }
    }

private:
    // Empty when the PDF read well. Neither switch has a default: a state added later and not
    // handled here would pass as a good file.
    std::string readingProblem(const Check& check) const
    {
        const std::string& label = check.label;
        switch (check.file) {
        case files::RegularFile::State::Missing:
            return "o PDF " + label + " não existe";
        case files::RegularFile::State::Unreadable:
            return "o PDF " + label + " não é um arquivo que se possa ler";
        case files::RegularFile::State::TooLarge:
            return "o PDF " + label + " passa de " + megabytes(m_maxBytes) + " (veja --max-pdf-mb)";
        case files::RegularFile::State::Read:
            break;
        }
        switch (check.text.state) {
        case pdf::PdfFile::State::Damaged:
            return "o PDF " + label + " está danificado ou não é um PDF";
        case pdf::PdfFile::State::Protected:
            return "o PDF " + label + " é protegido (senha ou criptografia)";
        case pdf::PdfFile::State::NoPages:
            return "o PDF " + label + " não tem páginas";
        case pdf::PdfFile::State::Ready:
            break;
        }
        return {};
    }

    // The ending about going without the full paper is only for shown papers; the others would
    // have had none anyway.
    void warn(const DraftPaper& paper, const std::string& message)
    {
        m_diagnostics.warning(paper.where, "trabalho " + std::to_string(paper.id) + ": " + message
                                               + (paper.shown ? "; fica sem o trabalho completo" : ""));
    }

    fs::path m_folder;
    std::size_t m_maxBytes;
    Diagnostics& m_diagnostics;
    std::deque<Check> m_checks; // in the papers' order; the reading threads hold pointers into it
    std::set<fs::path> m_used;
};

} // namespace

std::map<int, FullPaper> readFullPapers(const fs::path& folder, const Draft& draft, std::size_t maxBytes,
                                        Diagnostics& diagnostics, std::stop_token stop)
{
    Reader reader(folder, maxBytes, diagnostics);
    for (const DraftPaper& paper : draft.papers)
        reader.check(paper);
    reader.read(std::move(stop));
    auto papers = reader.papers();
    reader.reportStrays();
    return papers;
}

} // namespace builder
