#include "builder/read/text_file.h"

#include "builder/event/limits.h"

#include "files/regular_file.h"
#include "text/windows1252.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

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

// The length of the well-formed UTF-8 sequence that starts `bytes`, or 0.
std::size_t utf8SequenceLength(std::string_view bytes)
{
    const auto first = static_cast<unsigned char>(bytes.front());
    if (first < 0x80)
        return 1;
    const std::size_t length = first >= 0xC2 && first <= 0xDF ? 2 : first >= 0xE0 && first <= 0xEF ? 3
                             : first >= 0xF0 && first <= 0xF4 ? 4 : 0;
    if (length == 0 || bytes.size() < length)
        return 0;
    char32_t code = first & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

// Walks `bytes` as UTF-8, calling `stray(at, line)` for each byte that starts no well-formed
// sequence; gives how many sequences of more than one byte there are, which is what tells
// UTF-8 from a one-byte code page.
template <typename Stray>
std::size_t walkUtf8(std::string_view bytes, Stray stray)
{
    std::size_t sequences = 0;
    int line = 1;
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) { // most of any text: no call for it
            line += bytes[i] == '\n';
            ++i;
            continue;
        }
        const std::size_t length = utf8SequenceLength(bytes.substr(i));
        if (length == 0) {
            stray(i, line);
            ++i;
            continue;
        }
        ++sequences;
        i += length;
    }
    return sequences;
}

// UTF-8 read past the bytes that are not: the text without them, and where they are.
struct Utf8Reading {
    QByteArray wellFormed;
    std::vector<std::pair<int, std::string>> strayBytes; // line, the bytes in hexadecimal
};

Utf8Reading readUtf8(std::string_view bytes)
{
    Utf8Reading reading;
    reading.wellFormed.reserve(qsizetype(bytes.size()));
    std::size_t wellFormedFrom = 0; // the run of well-formed bytes not yet taken
    walkUtf8(bytes, [&](std::size_t at, int line) {
        reading.wellFormed.append(bytes.data() + wellFormedFrom, qsizetype(at - wellFormedFrom));
        wellFormedFrom = at + 1;
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(bytes[at]));
        if (reading.strayBytes.empty() || reading.strayBytes.back().first != line)
            reading.strayBytes.push_back({line, hex});
        else
            reading.strayBytes.back().second += std::string(" ") + hex;
    });
    reading.wellFormed.append(bytes.data() + wellFormedFrom, qsizetype(bytes.size() - wellFormedFrom));
    return reading;
}

// Whether text that is not all UTF-8 is UTF-8 still, but for a few bytes: it has no more lines
// with stray bytes than sequences of more than one byte. Counted before anything is copied: a
// Windows-1252 file has a stray byte for every accented letter.
bool mostlyUtf8(std::string_view bytes)
{
    std::size_t strayLines = 0;
    int lastStrayLine = 0;
    const std::size_t sequences = walkUtf8(bytes, [&](std::size_t, int line) {
        strayLines += line != lastStrayLine;
        lastStrayLine = line;
    });
    return sequences >= strayLines;
}

std::string unreadableReason(int error)
{
    switch (error) {
    case 0: return "não é um arquivo comum (é uma pasta, um pipe ou um dispositivo)";
    case EACCES: return "sem permissão de leitura";
    case ELOOP: return "é um link que leva a si mesmo";
    default: return std::strerror(error);
    }
}

int lineAt(const QByteArray& bytes, const char* position)
{
    return 1 + static_cast<int>(std::count(bytes.constData(), position, '\n'));
}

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
        diagnostics.error({label, 0}, "não foi possível ler o arquivo: " + unreadableReason(file.error));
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
    // Many NULs: UTF-16, or a spreadsheet's own format. A few: stray bytes of a text, each
    // reported on its line and dropped, so that the rest is read and checked as usual.
    const auto nuls = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\0'));
    if (nuls > 0 && nuls * 10 > static_cast<std::size_t>(bytes.size())) {
        const int line = lineAt(bytes, std::find(bytes.begin(), bytes.end(), '\0'));
        diagnostics.error({label, line}, "não é um arquivo de texto em UTF-8 nem em Windows-1252");
        return std::nullopt;
    }
    QByteArray cleaned = bytes;
    if (nuls > 0) {
        int line = 1, reported = 0;
        for (const char byte : cleaned) {
            if (byte == '\n')
                ++line;
            else if (byte == '\0' && line != reported)
                diagnostics.error({label, reported = line}, "caractere nulo (NUL) no meio do texto; apague-o");
        }
        cleaned.replace('\0', QByteArrayView());
    }

    // Checked before it is decoded: a file in another code page is not decoded twice.
    if (QByteArrayView(cleaned).isValidUtf8()) {
        QStringDecoder fromUtf8(QStringDecoder::Utf8);
        QString decoded = fromUtf8(cleaned);
        if (!fromUtf8.hasError())
            return decoded;
    }
    QByteArrayView content(cleaned);
    if (content.startsWith("\xEF\xBB\xBF"))
        content = content.sliced(3);
    const std::string_view text(content.data(), std::size_t(content.size()));
    // A file that is UTF-8 but for a few bytes is UTF-8 still: those bytes are the errors.
    if (mostlyUtf8(text)) {
        const Utf8Reading utf8 = readUtf8(text);
        for (const auto& [line, stray] : utf8.strayBytes)
            diagnostics.error({label, line}, "bytes que não formam UTF-8 (" + stray + ") num arquivo em UTF-8; "
                                             "corrija esses caracteres");
        return QString::fromUtf8(utf8.wellFormed);
    }
    const auto notText = std::find_if(cleaned.begin(), cleaned.end(), [](char b) {
        return !kTextBytes[static_cast<unsigned char>(b)];
    });
    if (notText == cleaned.end())
        return text::fromCp1252(std::string_view(cleaned.constData(), static_cast<std::size_t>(cleaned.size())));
    diagnostics.error({label, lineAt(cleaned, notText)}, "não é um arquivo de texto em UTF-8 nem em Windows-1252");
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
