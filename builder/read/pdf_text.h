#pragma once

#include "pdf/pdf_file.h"
#include "process/worker_process.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPdfDocument;

namespace builder {

// Qt's PDF module reads one document at a time in a process, however many threads ask; the
// builder reads its full papers' text in worker processes of its own, verdalia-build-pdf beside
// verdalia-build, a few at once. A document that crashes or hangs the module takes only its
// worker down.
inline constexpr const char* kPdfTextProgram = "verdalia-build-pdf";

struct PdfText {
    pdf::PdfFile::State state = pdf::PdfFile::State::Damaged;
    std::vector<std::string> pages; // each page's text, UTF-8, when Ready
};

// The worker's side: the text of each document that comes on `socket`, until it closes.
int servePdfTexts(int socket);

// The worker beside the running program; empty when there is none (the builder's stages run
// inside another program, a test's, say).
std::string pdfTextProgram();

// The builder's side: one worker, started again after one that failed; without a worker
// program, the text is read in this process.
class PdfTextReader {
public:
    explicit PdfTextReader(std::string program);
    ~PdfTextReader();
    PdfTextReader(const PdfTextReader&) = delete;
    PdfTextReader& operator=(const PdfTextReader&) = delete;

    // The text of the PDF `bytes`; Damaged when the worker crashed or kept still too long on it.
    PdfText read(std::string_view bytes);

private:
    std::string m_program;
    process::WorkerProcess m_worker;
    std::unique_ptr<QPdfDocument> m_engine; // in this process
};

} // namespace builder
