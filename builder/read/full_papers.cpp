#include "builder/read/full_papers.h"

#include "files/regular_file.h"
#include "pdf/pdf_file.h"
#include "process/forked_copy.h"

#include <chrono>
#include <set>
#include <system_error>

namespace builder {
namespace fs = std::filesystem;
namespace {

const fs::path kFullPaperFolder = "pdf";
// A PDF opens in milliseconds, one of 200 MB with a damaged index in about a second.
constexpr std::chrono::milliseconds kOpeningLimit{10000};

// `path` with links resolved, when it lies inside `root` (itself resolved).
std::optional<fs::path> inside(const fs::path& root, const fs::path& path)
{
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(path, error);
    if (error)
        return std::nullopt;
    const auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    if (rootEnd != root.end())
        return std::nullopt;
    return resolved;
}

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

class Reader {
public:
    Reader(const fs::path& folder, std::size_t maxBytes, Diagnostics& diagnostics)
        : m_folder(resolvedFolder(folder)), m_maxBytes(maxBytes), m_diagnostics(diagnostics)
    {
    }

    void read(const DraftPaper& paper, std::map<int, FullPaper>& papers)
    {
        const std::string label = paper.fullPaperFile.isEmpty() ? (kFullPaperFolder / (std::to_string(paper.id) + ".pdf")).string()
                                                                : paper.fullPaperFile.toStdString();
        const fs::path named = label;
        if (paper.fullPaperFile.isEmpty() && !fs::exists(fs::symlink_status(m_folder / named)))
            return;
        const auto path = named.is_absolute() ? std::nullopt : inside(m_folder, m_folder / named);
        if (!path) {
            warn(paper, "o PDF \"" + label + "\" não está dentro da pasta da entrada");
            return;
        }
        m_used.insert(*path);
        if (!paper.shown) {
            warn(paper, "não faz parte dos anais: o PDF " + label + " fica de fora");
            return;
        }
        const files::RegularFile file = files::readRegularFile(path->string(), m_maxBytes);
        switch (file.state) {
        case files::RegularFile::State::Missing:
            warn(paper, "o PDF " + label + " não existe");
            return;
        case files::RegularFile::State::Unreadable:
            warn(paper, "o PDF " + label + " não é um arquivo que se possa ler");
            return;
        case files::RegularFile::State::TooLarge:
            warn(paper, "o PDF " + label + " passa de " + megabytes(m_maxBytes) + " (veja --max-pdf-mb)");
            return;
        case files::RegularFile::State::Read:
            break;
        }
        const QByteArray bytes = QByteArray::fromStdString(file.bytes);
        // The PDF module never returns from some hostile files (a page tree that leads back to
        // itself): it first opens each one in a copy of the builder that may be stopped.
        const auto opened = process::inForkedCopy([&bytes] { return static_cast<int>(pdf::PdfFile(bytes).state()); },
                                                  kOpeningLimit);
        if (!opened) {
            warn(paper, "o PDF " + label + " não abre em " + std::to_string(kOpeningLimit.count() / 1000)
                            + " s: está danificado ou não é um PDF");
            return;
        }
        const pdf::PdfFile pdf(bytes);
        switch (pdf.state()) {
        case pdf::PdfFile::State::Damaged:
            warn(paper, "o PDF " + label + " está danificado ou não é um PDF");
            return;
        case pdf::PdfFile::State::Protected:
            warn(paper, "o PDF " + label + " é protegido (senha ou criptografia)");
            return;
        case pdf::PdfFile::State::NoPages:
            warn(paper, "o PDF " + label + " não tem páginas");
            return;
        case pdf::PdfFile::State::Ready:
            break;
        }
        papers.emplace(paper.id, FullPaper{.source = *path, .label = label, .pageCount = pdf.pageCount()});
    }

    // The files of pdf/ that no paper took.
    void reportStrays()
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(m_folder / kFullPaperFolder, error)) {
            const auto path = inside(m_folder, entry.path());
            if (!path || !m_used.contains(*path))
                m_diagnostics.warning({(kFullPaperFolder / entry.path().filename()).string(), 0},
                                      "não é o PDF de nenhum trabalho (o nome deve ser o número do trabalho, como "
                                      "pdf/12.pdf)");
        }
    }

private:
    void warn(const DraftPaper& paper, const std::string& message)
    {
        m_diagnostics.warning(paper.where, "trabalho " + std::to_string(paper.id) + ": " + message
                                               + (paper.shown ? "; fica sem o trabalho completo" : ""));
    }

    fs::path m_folder;
    std::size_t m_maxBytes;
    Diagnostics& m_diagnostics;
    std::set<fs::path> m_used;
};

} // namespace

std::map<int, FullPaper> readFullPapers(const fs::path& folder, const Draft& draft, std::size_t maxBytes,
                                        Diagnostics& diagnostics)
{
    Reader reader(folder, maxBytes, diagnostics);
    std::map<int, FullPaper> papers;
    for (const DraftPaper& paper : draft.papers)
        reader.read(paper, papers);
    reader.reportStrays();
    return papers;
}

std::optional<std::vector<std::string>> fullPaperPageTexts(const FullPaper& paper)
{
    const files::RegularFile file = files::readRegularFile(paper.source.string(), files::fullPaperLimit);
    if (file.state != files::RegularFile::State::Read)
        return std::nullopt;
    const pdf::PdfFile pdf(QByteArray::fromStdString(file.bytes));
    if (!pdf.ready() || pdf.pageCount() != paper.pageCount)
        return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(paper.pageCount));
    for (int page = 0; page < paper.pageCount; ++page)
        texts.push_back(pdf.pageText(page).toStdString());
    return texts;
}

} // namespace builder
