#include "builder/read/pdf_text.h"

#include "files/viewer_limits.h"

#include <QPdfDocument>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <cstdint>
#include <cstring>

namespace builder {
namespace {

// What a worker may keep still, between two pieces of its answer, before it counts as hung:
// far longer than loading the largest document the viewer takes or reading one page of it.
constexpr std::chrono::seconds kStillest{30};
// No page holds more text than this: an answer that says otherwise is not a worker's.
constexpr std::uint32_t kLongestPageText = 64 * 1024 * 1024;

// Sizes go as four bytes, least significant first.
std::string sizeBytes(std::size_t size)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[std::size_t(i)] = char((size >> (8 * i)) & 0xFF);
    return bytes;
}

std::uint32_t sizeOf(const char* bytes)
{
    std::uint32_t size = 0;
    for (int i = 0; i < 4; ++i)
        size |= std::uint32_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return size;
}

bool readAll(int socket, char* into, std::size_t size)
{
    while (size > 0) {
        const ssize_t got = ::read(socket, into, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into += got;
        size -= std::size_t(got);
    }
    return true;
}

bool writeAll(int socket, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t put = ::write(socket, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes.remove_prefix(std::size_t(put));
    }
    return true;
}

PdfText readPdfText(QByteArray bytes)
{
    const pdf::PdfFile pdf(std::move(bytes));
    PdfText text{pdf.state(), {}};
    for (int page = 0; page < pdf.pageCount(); ++page)
        text.pages.push_back(pdf.pageText(page).toStdString());
    return text;
}

// Qt's PDF engine stops with the last document and takes long to start again: one never loaded
// keeps it running between two.
std::unique_ptr<QPdfDocument> keptEngine()
{
    return std::make_unique<QPdfDocument>();
}

} // namespace

int servePdfTexts(int socket)
{
    const auto engine = keptEngine();
    char size[4];
    while (readAll(socket, size, sizeof size)) {
        const std::uint32_t length = sizeOf(size);
        if (length > files::fullPaperLimit)
            return 1;
        QByteArray bytes(qsizetype(length), Qt::Uninitialized);
        if (!readAll(socket, bytes.data(), length))
            return 1;
        const PdfText text = readPdfText(std::move(bytes));
        if (!writeAll(socket, std::string(1, char(text.state)) + sizeBytes(text.pages.size())))
            return 1;
        for (const std::string& page : text.pages)
            if (!writeAll(socket, sizeBytes(page.size())) || !writeAll(socket, page))
                return 1;
    }
    return 0;
}

std::string pdfTextProgram()
{
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error).parent_path() / kPdfTextProgram;
    return !error && ::access(program.c_str(), X_OK) == 0 ? program.string() : std::string();
}

PdfTextReader::PdfTextReader(std::string program)
    : m_program(std::move(program)), m_engine(m_program.empty() ? keptEngine() : nullptr)
{
}

PdfTextReader::~PdfTextReader() = default;

PdfText PdfTextReader::read(std::string_view bytes)
{
    if (m_program.empty())
        return readPdfText(QByteArray(bytes.data(), qsizetype(bytes.size())));
    if (!m_worker.running())
        m_worker = process::WorkerProcess(m_program, {});
    char head[5];
    if (!m_worker.send(sizeBytes(bytes.size()), kStillest) || !m_worker.send(bytes, kStillest)
        || !m_worker.receive(head, kStillest))
        return {};
    if (static_cast<unsigned char>(head[0]) > static_cast<unsigned char>(pdf::PdfFile::State::NoPages)) {
        m_worker = {};
        return {};
    }
    const auto state = static_cast<pdf::PdfFile::State>(head[0]);
    const std::uint32_t pages = sizeOf(head + 1);
    PdfText text{state, {}};
    if (state != pdf::PdfFile::State::Ready)
        return text;
    if (pages == 0 || pages > bytes.size()) { // each page takes some of the document's bytes
        m_worker = {};
        return {};
    }
    text.pages.reserve(pages);
    for (std::uint32_t page = 0; page < pages; ++page) {
        char size[4];
        if (!m_worker.receive(size, kStillest))
            return {};
        if (sizeOf(size) > kLongestPageText) {
            m_worker = {};
            return {};
        }
        std::string& pageText = text.pages.emplace_back(sizeOf(size), '\0');
        if (!m_worker.receive(pageText, kStillest))
            return {};
    }
    return text;
}

} // namespace builder
