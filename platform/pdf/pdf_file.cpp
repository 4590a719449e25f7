#include "pdf/pdf_file.h"

#include <QPdfDocument>
#include <QPdfSelection>

namespace pdf {
namespace {

// A document with no user password can still be encrypted; the module then opens it, and a
// copy of it keeps restrictions the proceedings cannot honour. Its trailer names the dictionary.
bool declaresEncryption(const QByteArray& bytes)
{
    return bytes.contains("/Encrypt");
}

} // namespace

PdfFile::PdfFile(QByteArray bytes)
    : m_bytes(std::move(bytes)), m_buffer(&m_bytes), m_document(std::make_unique<QPdfDocument>())
{
    m_buffer.open(QIODevice::ReadOnly);
    m_document->load(&m_buffer); // a buffer is complete: the document is ready, or not, when this returns
    if (m_document->status() != QPdfDocument::Status::Ready)
        m_state = m_document->error() == QPdfDocument::Error::IncorrectPassword ? State::Protected : State::Damaged;
    else if (declaresEncryption(m_bytes))
        m_state = State::Protected;
    else if (m_document->pageCount() <= 0)
        m_state = State::NoPages;
    else
        m_state = State::Ready;
}

PdfFile::~PdfFile() = default;

int PdfFile::pageCount() const
{
    return ready() ? m_document->pageCount() : 0;
}

QString PdfFile::pageText(int page) const
{
    return m_document->getAllText(page).text();
}

} // namespace pdf
