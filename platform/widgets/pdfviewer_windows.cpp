// The Windows half of pdfviewer.cpp. Qt's PDF module comes with its web engine, which mingw-w64
// does not build: a full paper goes to the system's PDF reader, and the page keeps its abstract.
#ifdef _WIN32
#include "widgets/pdfviewer.h"

#include "widgets/error.h"
#include "widgets/pagefolder.h"
#include "files/regular_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <windows.h>

#include <shellapi.h>

namespace widgets {

PdfViewer::PdfViewer(QWidget* parent)
    : QWidget(parent), m_folder(std::make_unique<PageFolder>(QCoreApplication::applicationDirPath()))
{
}

PdfViewer::~PdfViewer() = default;

PdfViewer::Opened PdfViewer::open(const QString& location)
{
    m_location = location;
    // Only a regular file of the program's folder is handed over, by its path alone: the reader
    // is whatever the system opens PDF files with, and no command line is made from the name.
    const QString path = m_folder->canonicalPath(QUrl::fromLocalFile(QFileInfo(location).absoluteFilePath()));
    if (path.isEmpty() || files::readRegularFileStart(path.toStdString(), 0).state != files::RegularFile::State::Read)
        throw Error("O trabalho completo não foi encontrado.");
    const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
    SHELLEXECUTEINFOW run {};
    run.cbSize = sizeof run;
    // No dialog of the system's own when no reader is there: the program says so in its own box.
    run.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    run.lpFile = file.c_str();
    run.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&run)) {
        const DWORD error = GetLastError();
        // No class for PDF files, a class with no way to open them (Wine then tries to run the
        // file itself), or a reader named that is not there.
        if (error == ERROR_NO_ASSOCIATION || error == ERROR_BAD_EXE_FORMAT || error == ERROR_FILE_NOT_FOUND)
            throw Error("Não há neste computador um programa que abra arquivos PDF: instale um leitor de PDF para ler o "
                        "trabalho completo.");
        throw Error("O leitor de PDF do sistema não pôde abrir o trabalho completo (erro " + std::to_string(error) + ").");
    }
    return Opened::SystemReader;
}

void PdfViewer::close()
{
    m_location.clear();
}

bool PdfViewer::hasDocument() const noexcept
{
    return false;
}

int PdfViewer::pageCount() const
{
    return 0;
}

int PdfViewer::currentPage() const
{
    return 0;
}

void PdfViewer::goToPage(int) {}

QString PdfViewer::message() const
{
    return {};
}

QAbstractScrollArea* PdfViewer::view() const noexcept
{
    return nullptr;
}

void PdfViewer::setZoomPercent(int) {}

std::optional<int> PdfViewer::pageOf(const text::Phrase&) const
{
    return std::nullopt;
}

void PdfViewer::print(QPagedPaintDevice&) const {}

const QByteArray& PdfViewer::bytes() const
{
    static const QByteArray none;
    return none;
}

int PdfViewer::findAll(const QString&)
{
    return 0;
}

void PdfViewer::select(int) {}

void PdfViewer::clearSelection() {}

QWidget& PdfViewer::focusTarget()
{
    return *this;
}

} // namespace widgets
#endif
