#include "builder/read/text_file.h"

#include "builder/event/limits.h"

#include "files/regular_file.h"
#include "text/windows1252.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace builder {
namespace {

// Whether a byte may be text in either encoding: no NUL, none of Windows-1252's unassigned positions.
const std::array<bool, 256> kTextBytes = [] {
    std::array<bool, 256> fits{};
    for (int b = 1; b < 256; ++b) {
        const char c = static_cast<char>(b);
        fits[static_cast<std::size_t>(b)] = text::fitsCp1252(text::fromCp1252(std::string_view(&c, 1)).front().unicode());
    }
    return fits;
}();

} // namespace

std::optional<QByteArray> readBytes(const std::filesystem::path& path, const std::string& label,
                                    Diagnostics& diagnostics)
{
    diagnostics.reading(label);
    // A named pipe or a device is never read.
    files::RegularFile file = files::readRegularFile(path.string(), largestInput);
    switch (file.state) {
    case files::RegularFile::State::Read:
        return QByteArray::fromStdString(file.bytes);
    case files::RegularFile::State::Missing:
        diagnostics.error({label, 0}, "não foi possível abrir o arquivo");
        break;
    case files::RegularFile::State::Unreadable:
        diagnostics.error({label, 0}, "não foi possível ler o arquivo");
        break;
    case files::RegularFile::State::TooLarge:
        diagnostics.error({label, 0}, std::string("o arquivo passa de ") + largestInputText);
        break;
    }
    return std::nullopt;
}

std::optional<QString> decodeText(const QByteArray& bytes, const std::string& label,
                                  Diagnostics& diagnostics)
{
    const auto notText = std::find_if(bytes.begin(), bytes.end(), [](char b) {
        return !kTextBytes[static_cast<unsigned char>(b)];
    });
    // A NUL is neither encoding's text (a UTF-16 file, a spreadsheet's own format).
    if (notText == bytes.end() || *notText != '\0') {
        QStringDecoder fromUtf8(QStringDecoder::Utf8);
        QString text = fromUtf8(bytes);
        if (!fromUtf8.hasError())
            return text;
        if (notText == bytes.end())
            return text::fromCp1252(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    const int line = 1 + static_cast<int>(std::count(bytes.begin(), notText, '\n'));
    diagnostics.error({label, line}, "não é um arquivo de texto em UTF-8 nem em Windows-1252");
    return std::nullopt;
}

std::optional<QString> readText(const std::filesystem::path& path, const std::string& label,
                                Diagnostics& diagnostics)
{
    const auto bytes = readBytes(path, label, diagnostics);
    if (!bytes)
        return std::nullopt;
    return decodeText(*bytes, label, diagnostics);
}

} // namespace builder
