/*
 * Puts the start picture and the banner into the program folder. The table `pictures` drives it:
 * for each row, writePictures looks for files the organiser supplied under that stem, checks and
 * decodes a single one, draws the picture from the event's identity when there is none, and
 * reports an error when there are several. Problems go to the shared Diagnostics instead of being
 * thrown, so a failure with one picture does not stop the work on the other.
 */
#include "builder/write/pictures.h"

#include "assets/draw/canvas.h"
#include "builder/event/limits.h"
#include "builder/write/event_texts.h"
#include "files/regular_file.h"

#include <QBuffer>

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <map>
#include <optional>

namespace builder {

namespace {

namespace fs = std::filesystem;

struct Picture {
    // Must be lower case, since it is compared with what stemOf returns.
    const char* stem;   // the organiser's file name without its suffix
    const char* output; // in the program folder
    QSize size;
    const char* what;   // for messages
    draw::Drawing (*drawing)(const draw::EventTexts&);
};

const std::array<Picture, 2> pictures{{
    {"abertura", startPictureFile, draw::startPictureSize, "a imagem de abertura", draw::startPicture},
    {"banner", bannerFile, draw::bannerSize, "o banner", draw::banner},
}};

// Only the name is judged here; readOwn lets Qt tell the format from the content, so a JPEG named
// .png is still read.
bool isPictureSuffix(const fs::path& file)
{
    const QString suffix = QFileInfo(QString::fromStdString(file.string())).suffix().toLower();
    return suffix == QLatin1String("png") || suffix == QLatin1String("bmp") || suffix == QLatin1String("jpg") ||
           suffix == QLatin1String("jpeg");
}

// The name without its suffix, as the organiser may have written it in any case.
std::string stemOf(const fs::path& file)
{
    // Cuts at the last dot only: "Banner.PNG" gives "banner", but "banner.v2.png" gives
    // "banner.v2", which matches no row.
    return QFileInfo(QString::fromStdString(file.string())).completeBaseName().toLower().toStdString();
}

// A link to a regular file counts, while a folder named banner.png does not. The file check can
// throw, which organisersPictures catches around its loop.
bool isOrganisersPicture(const fs::directory_entry& entry)
{
    const std::string stem = stemOf(entry.path());
    return entry.is_regular_file() && isPictureSuffix(entry.path()) &&
           std::ranges::any_of(pictures, [&](const Picture& p) { return stem == p.stem; });
}

std::string inImages(const fs::path& file)
{
    return "imagens/" + file.filename().string();
}

std::string sizeText(QSize size)
{
    return std::to_string(size.width()) + " × " + std::to_string(size.height());
}

// The organiser's pictures by their stem; every other file of imagens/ is a warning.
std::map<std::string, std::vector<fs::path>> organisersPictures(const fs::path& inputDir, Diagnostics& diagnostics)
{
    std::map<std::string, std::vector<fs::path>> found;
    const fs::path folder = inputDir / "imagens";
    std::error_code missing;
    // Without the test for empty, the path would be a plain "imagens" in the working directory. A
    // missing folder is no error: it means both pictures are drawn.
    if (inputDir.empty() || !fs::is_directory(folder, missing))
        return found;
    std::vector<fs::path> files;
    std::vector<fs::path> others;
    try {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            (isOrganisersPicture(entry) ? files : others).push_back(entry.path());
    } catch (const fs::filesystem_error& error) {
        diagnostics.error({"imagens", 0}, "não foi possível ler a pasta: " + error.code().message());
        return found;
    }
    // Directory order is unspecified; sorting keeps the messages in the same order from run to
    // run.
    std::ranges::sort(files);
    std::ranges::sort(others);
    // "banner.png" and "Banner.jpg" land under the same key, which is how writePictures notices
    // duplicates.
    for (const fs::path& file : files)
        found[stemOf(file)].push_back(file);
    for (const fs::path& other : others)
        diagnostics.warning({inImages(other), 0},
                            "arquivo ignorado: as imagens reconhecidas são abertura e banner (PNG, BMP ou JPEG)");
    return found;
}

// Builds the number from its last byte down: E8 03 gives 0x03E8, 1000. The caller must have
// checked that `at` + `size` lies within `bytes`, and `size` may be at most 4. The cast keeps
// bytes above 0x7F from being sign-extended.
std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

// Why a BMP file holds less than its header says, or empty. Qt fills what is missing with black
// and reports nothing: the start picture would come out dark, its menu entries unseen.
std::string bmpShortfall(const std::string& bytes)
{
    constexpr std::size_t fileHeader = 14;
    // Enough for the fields read next, which end at byte 18. The ones further on are read only
    // once 54 bytes are known to be there.
    if (bytes.size() < fileHeader + 16)
        return "o arquivo acaba no meio do cabeçalho";
    const std::uint64_t claimed = littleEndian(bytes, 2, 4);
    const std::uint64_t pixelsAt = littleEndian(bytes, 10, 4);
    const std::uint32_t infoSize = littleEndian(bytes, fileHeader, 4);
    // The file must reach the furthest end that its header implies, so each later estimate can
    // only raise this.
    std::uint64_t needed = std::max(claimed, pixelsAt);
    if (infoSize >= 40 && bytes.size() >= fileHeader + 40) {
        // A negative height is legal in BMP and means rows stored top down. Widening to 64 bits
        // first lets even the lowest 32-bit value be negated. For 727 x 499 at 24 bits, a row is
        // (17448 + 31) / 32 * 4 = 2184 bytes, so the pixels take 1089816.
        const auto width = std::uint64_t(std::abs(std::int64_t(std::int32_t(littleEndian(bytes, 18, 4)))));
        const auto height = std::uint64_t(std::abs(std::int64_t(std::int32_t(littleEndian(bytes, 22, 4)))));
        const std::uint32_t bitsPerPixel = littleEndian(bytes, 28, 2);
        const std::uint32_t compression = littleEndian(bytes, 30, 4);
        // Uncompressed rows (plain or with bit fields), each padded to four bytes.
        if (compression == 0 || compression == 3)
            needed = std::max(needed, pixelsAt + (bitsPerPixel * width + 31) / 32 * 4 * height);
    }
    // Extra bytes at the end are accepted.
    if (needed <= bytes.size())
        return {};
    return "o cabeçalho pede " + std::to_string(needed) + " bytes e o arquivo tem " + std::to_string(bytes.size())
           + ": está truncado ou danificado";
}

// The organiser's picture, flattened onto white, or nothing after an error.
std::optional<QImage> readOwn(const Picture& picture, const fs::path& file, Diagnostics& diagnostics)
{
    // Read once into memory, so that the decoder and bmpShortfall judge the same bytes.
    const files::RegularFile read = files::readRegularFile(file.string(), largestInput);
    if (read.state != files::RegularFile::State::Read) {
        diagnostics.error({inImages(file), 0}, read.state == files::RegularFile::State::TooLarge
                                                   ? std::string("o arquivo passa de ") + largestInputText
                                                   : std::string("não foi possível ler o arquivo"));
        return std::nullopt;
    }
    const QByteArray bytes = QByteArray::fromStdString(read.bytes);
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // The size is read from the header, before anything is decoded.
    const QSize size = reader.size();
    // An invalid size means the header could not tell it; the decoding below then decides, and its
    // result is measured again.
    if (size.isValid() && size != picture.size) {
        diagnostics.error({inImages(file), 0}, "a imagem tem " + sizeText(size) + " pixels; " + picture.what +
                                                   " deve ter exatamente " + sizeText(picture.size) +
                                                   " (as imagens não são redimensionadas)");
        return std::nullopt;
    }
    // Has to come before the result is accepted, because decoding a short BMP would look like a
    // success.
    if (reader.format() == "bmp") {
        if (const std::string shortfall = bmpShortfall(read.bytes); !shortfall.empty()) {
            diagnostics.error({inImages(file), 0}, "a imagem BMP está incompleta: " + shortfall);
            return std::nullopt;
        }
    }
    const QImage image = reader.read();
    if (image.isNull() || image.size() != picture.size) {
        diagnostics.error({inImages(file), 0}, "não é uma imagem PNG, BMP ou JPEG legível (" +
                                                   reader.errorString().toStdString() + ")");
        return std::nullopt;
    }
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    // The temporary painter ends with this statement, so nothing is still painting on `flat` when
    // it is returned.
    QPainter(&flat).drawImage(0, 0, image);
    return flat;
}

QImage drawn(const Picture& picture, const EventIdentity& identity, Diagnostics& diagnostics)
{
    // Runs once per process, and only when a picture has to be drawn. If registration throws, the
    // static stays uninitialised and the next call tries again.
    static const bool fontsRegistered = (draw::registerFonts(), true);
    (void)fontsRegistered;
    const draw::Drawing drawing = picture.drawing(eventTexts(identity));
    for (const QString& text : drawing.shortened)
        diagnostics.warning({picture.output, 0}, "o texto \"" + text.toStdString() +
                                                     "\" não coube e foi abreviado; encurte-o no arquivo do evento");
    return drawing.image;
}

} // namespace

void writePictures(const EventIdentity& identity, const fs::path& inputDir, const fs::path& outDir,
                   Diagnostics& diagnostics)
{
    const auto own = organisersPictures(inputDir, diagnostics);
    for (const Picture& picture : pictures) {
        // Stays empty only where an error has already been reported, so the check below can skip
        // saving without a message.
        std::optional<QImage> image;
        const auto files = own.find(picture.stem);
        // Only a missing file leads to drawing; a faulty one is an error and is not replaced by
        // the drawn picture.
        if (files == own.end()) {
            try {
                image = drawn(picture, identity, diagnostics);
            } catch (const std::exception& error) {
                diagnostics.error({picture.output, 0}, std::string("não foi possível desenhar a imagem: ") + error.what());
            }
        } else if (files->second.size() > 1) {
            std::string names;
            for (const fs::path& file : files->second)
                names += (names.empty() ? "" : ", ") + file.filename().string();
            diagnostics.error({"imagens", 0}, "há mais de um arquivo para " + std::string(picture.what) + " (" + names +
                                                  "); deixe só um");
        } else {
            image = readOwn(picture, files->second.front(), diagnostics);
        }
        if (!image)
            continue;
        try {
            draw::save(*image, QString::fromStdString((outDir / picture.output).string()));
        } catch (const std::exception&) {
            diagnostics.error({picture.output, 0}, "não foi possível gravar a imagem em " + outDir.string());
        }
    }
}

} // namespace builder
