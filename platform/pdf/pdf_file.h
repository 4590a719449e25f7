#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <memory>

class QPdfDocument;

namespace pdf {

// A PDF held in memory as Qt's PDF module reads it, for showing its pages and reading their
// text. The bytes come from a bounded read of a regular file, never from a path the module would
// open by itself.
class PdfFile {
public:
    enum class State { Ready, Damaged, Protected, NoPages };

    explicit PdfFile(QByteArray bytes);
    ~PdfFile();
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    State state() const noexcept { return m_state; }
    bool ready() const noexcept { return m_state == State::Ready; }
    QPdfDocument& document() const noexcept { return *m_document; }
    const QByteArray& bytes() const noexcept { return m_bytes; }
    int pageCount() const;
    QString pageText(int page) const;

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    std::unique_ptr<QPdfDocument> m_document;
    State m_state = State::Damaged;
};

} // namespace pdf
