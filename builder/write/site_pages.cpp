/*
 * Fills the output's site folder in two passes: the organiser's own files are copied first, then a
 * built-in page is generated for each institutional path that is still vacant. The generated pages
 * are strings put together by small helpers that escape plain text and leave finished HTML alone,
 * so it matters which of the two a parameter expects. Copied pages and style sheets are read back
 * and scanned for addresses that lead out of the program folder. Problems with single files are
 * collected in the Diagnostics passed along, and the work goes on with the next file.
 */
#include "builder/write/site_pages.h"

#include "builder/event/limits.h"
#include "builder/write/event_texts.h"

#include "files/regular_file.h"
#include "files/viewer_limits.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace builder {

namespace {

namespace fs = std::filesystem;

// The sample's pages' look.
const char* const style = R"(body { font-family: Tahoma, "MS Sans Serif", sans-serif; font-size: 10pt; color: #202020;
       background-color: #ffffff; margin: 10px 22px; }
p.evento { color: #007a7a; font-size: 8pt; font-weight: bold; margin: 0px; }
h1 { color: #009939; font-size: 16pt; margin-top: 6px; margin-bottom: 6px; }
h2 { color: #007a7a; font-size: 11pt; margin-top: 14px; margin-bottom: 4px; }
p { margin-top: 0px; margin-bottom: 8px; }
p.assinatura { margin-top: 14px; }
table { border-collapse: collapse; }
td.nome { font-weight: bold; }
td.funcao { color: #007a7a; font-weight: bold; }
tr.par td { background-color: #eef6d6; }
)";

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// Expects plain text: markup passed in would be shown literally, because the whole text is
// escaped.
QString paragraph(const QString& text)
{
    return QStringLiteral("<p>") + escaped(text) + QStringLiteral("</p>\n");
}

// A table in the sample's look: the first cell of each row in `firstClass`, every other row shaded.
QString table(const std::vector<QStringList>& rows, const QString& firstClass)
{
    // Rows may differ in length, since each one writes just the cells it has.
    QString html = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"4\">\n");
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // Rows count from zero, so the odd indexes are the second, fourth and so on: of three
        // rows, the middle one is shaded.
        html += row % 2 ? QStringLiteral("<tr class=\"par\">") : QStringLiteral("<tr>");
        // The class name goes into the markup unescaped, so callers must pass a plain class name
        // of the style sheet. The placeholder is filled before the cell's text is appended, so a
        // percent sign in a cell is left as it is.
        for (qsizetype cell = 0; cell < rows[row].size(); ++cell)
            html += (cell == 0 ? QStringLiteral("<td class=\"%1\">").arg(firstClass) : QStringLiteral("<td>")) +
                    escaped(rows[row][cell]) + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

// Only the heading is escaped; `content` must already be finished HTML, such as what table()
// returns.
QString section(const QString& heading, const QString& content)
{
    return QStringLiteral("<h2>") + escaped(heading) + QStringLiteral("</h2>\n") + content;
}

// One row per supporter, with a single cell: the name followed by the initials in parentheses, or
// the initials alone when there is no name.
QString supportersTable(const std::vector<draw::Supporter>& supporters)
{
    std::vector<QStringList> rows;
    for (const draw::Supporter& supporter : supporters)
        rows.push_back({supporter.name.isEmpty() ? supporter.initials
                                                 : supporter.name + QStringLiteral(" (") + supporter.initials +
                                                       QLatin1Char(')')});
    return table(rows, QStringLiteral("nome"));
}

// Wraps `body`, which must already be HTML, in the frame shared by the generated pages. The
// charset declared in the head has to agree with the encoding writeText() uses, or accented
// letters would be misread.
QString page(const EventIdentity& identity, const QString& heading, const QString& body)
{
    const draw::EventTexts texts = eventTexts(identity);
    // A place made only of blanks becomes empty here and is then removed along with empty dates,
    // so the join leaves no stray comma: a place without dates gives just the place.
    QStringList whereAndWhen{QString::fromStdString(identity.place).simplified(), texts.dates};
    whereAndWhen.removeAll(QString());
    // The same removal keeps the dash from appearing when either the full name or the place and
    // dates are empty.
    QStringList eventLine{fullName(identity), whereAndWhen.join(QStringLiteral(", "))};
    eventLine.removeAll(QString());
    return QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<html lang=\"pt-BR\">\n<head>\n"
                          "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n<title>") +
           escaped(heading + QStringLiteral(" - ") + shortName(identity)) +
           QStringLiteral("</title>\n<style type=\"text/css\">\n") + QString::fromUtf8(style) +
           QStringLiteral("</style>\n</head>\n<body>\n<p class=\"evento\">") +
           escaped(eventLine.join(QStringLiteral(" — "))) + QStringLiteral("</p>\n<h1>") + escaped(heading) +
           QStringLiteral("</h1>\n") + body + QStringLiteral("</body>\n</html>\n");
}

QString presidentsMessage(const EventIdentity& identity)
{
    QString body = paragraph(QStringLiteral("Sejam bem-vindos aos anais eletrônicos do evento. Aqui estão os "
                                            "trabalhos apresentados, com seus resumos e autores, e a programação "
                                            "das sessões técnicas."));
    // Without this key the message goes out unsigned; the welcome text does not depend on it.
    const QString president = moreText(identity, "presidente");
    if (!president.isEmpty())
        body += QStringLiteral("<p class=\"assinatura\"><b>") + escaped(president) +
                QStringLiteral("</b><br>\nPresidente da comissão organizadora</p>\n");
    return page(identity, QStringLiteral("Palavra do Presidente"), body);
}

QString reviewers(const EventIdentity& identity)
{
    QString body = paragraph(QStringLiteral("A comissão científica agradece aos pesquisadores que avaliaram os "
                                            "trabalhos submetidos ao evento."));
    std::vector<QStringList> rows;
    // Each name becomes a row of one cell. With no names the table is left out and the page holds
    // just the thanks.
    for (const QString& name : listOf(moreText(identity, "avaliadores")))
        rows.push_back({name});
    if (!rows.empty())
        body += table(rows, QStringLiteral("nome"));
    return page(identity, QStringLiteral("Avaliadores"), body);
}

QString committee(const EventIdentity& identity)
{
    std::vector<QStringList> rows;
    for (const QString& member : listOf(moreText(identity, "comissao"))) {
        // Splits at the first colon, so "Apoio: Ana: Lima" gives the function "Apoio" and the name
        // "Ana: Lima". An entry without a colon gets an empty first cell, which keeps its name in
        // the second column, aligned with the others.
        const qsizetype colon = member.indexOf(QLatin1Char(':'));
        rows.push_back(colon < 0 ? QStringList{QString(), member}
                                 : QStringList{member.left(colon).trimmed(), member.mid(colon + 1).trimmed()});
    }
    // An empty list gives an empty string, not a table without rows; the organisers' section can
    // still follow.
    QString body = rows.empty() ? QString() : table(rows, QStringLiteral("funcao"));
    const auto organisers = eventTexts(identity).organisers;
    if (!organisers.empty())
        body += section(QStringLiteral("Realização"), supportersTable(organisers));
    return page(identity, QStringLiteral("Comissão"), body);
}

QString sponsors(const EventIdentity& identity)
{
    const draw::EventTexts texts = eventTexts(identity);
    QString body = paragraph(QStringLiteral("O evento agradece às instituições e empresas que tornaram possível a "
                                            "sua realização."));
    // Each section is written only when its list has entries, so no heading stands over an empty
    // table.
    if (!texts.organisers.empty())
        body += section(QStringLiteral("Realização"), supportersTable(texts.organisers));
    if (!texts.sponsors.empty())
        body += section(QStringLiteral("Patrocínio"), supportersTable(texts.sponsors));
    return page(identity, QStringLiteral("Patrocinadores"), body);
}

// Why `address`, in a page `depth` folders deep in the program folder, leads out of it; empty
// when it stays inside.
std::string outsideReason(const QString& address, int depth)
{
    static const QRegularExpression queryOrFragment(QStringLiteral("[?#]"));
    static const QRegularExpression separator(QStringLiteral("[/\\\\]"));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    // The query and fragment are cut before decoding, so an encoded question mark stays part of
    // the file name. Decoding comes before the checks below so that "%2e%2e/" is recognised as
    // "../". An address that is only a fragment, such as "#topo", leaves an empty path and passes
    // as inside.
    const QString path = QUrl::fromPercentEncoding(address.section(queryOrFragment, 0, 0).toUtf8());
    // The drive test must come before the scheme test, whose pattern would also accept "C:" and
    // give the wrong reason. An address starting with two slashes is caught here as well.
    if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')) || drive.match(path).hasMatch())
        return "é um caminho absoluto; use um caminho relativo à página";
    if (scheme.match(path).hasMatch())
        return "leva à rede ou a outro programa; as páginas só podem usar arquivos da pasta dos anais";
    // Walks the path while tracking how deep it is. From depth 1, "../logo.gif" goes to 0 and
    // stays inside, while "../../logo.gif" reaches -1. The test is made at each step, so a path
    // that leaves the folder and comes back in is still reported.
    for (const QString& part : path.split(separator)) {
        if (part == QLatin1String("..")) {
            if (--depth < 0)
                return "sai da pasta dos anais";
        } else if (!part.isEmpty() && part != QLatin1String(".")) {
            ++depth;
        }
    }
    return {};
}

// Lower-cased, with its dot, so that "INDEX.HTM" is treated like "index.htm".
QString suffixOf(const fs::path& file)
{
    return QString::fromStdString(file.extension().string()).toLower();
}

// What the viewer's browser opens as a page; style sheets it loads as it loads pictures.
bool isPage(const fs::path& file)
{
    const QString suffix = suffixOf(file);
    return suffix == QLatin1String(".htm") || suffix == QLatin1String(".html");
}

// The files worth scanning for addresses. A style sheet counts here but not in isPage(), so its
// size is held to the resource limit.
bool hasAddresses(const fs::path& file)
{
    return isPage(file) || suffixOf(file) == QLatin1String(".css");
}

// The parent folder must exist already, since QFile does not create it. An existing file is
// replaced.
void writeText(const QString& text, const fs::path& file, const std::string& inFolder, Diagnostics& diagnostics)
{
    QFile out(QString::fromStdString(file.string()));
    const QByteArray bytes = text.toUtf8();
    // The flush is part of the test because QFile buffers its writes: a full disk may show up only
    // then, and the destructor could not report it.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush())
        diagnostics.error({inFolder, 0}, "não foi possível gravar a página: " + out.errorString().toStdString());
}

// Rounds up, so a file just over a whole number of units is not shown as equal to it: 1025 bytes
// give "2 KB" and 1048577 bytes give "2 MB".
std::string sizeText(std::size_t bytes)
{
    return bytes >= 1024 * 1024 ? std::to_string((bytes + 1024 * 1024 - 1) / (1024 * 1024)) + " MB"
                                : std::to_string((bytes + 1023) / 1024) + " KB";
}

// Compares whole path components, not characters: "/in/site2" is not inside "/in/site". The folder
// counts as inside itself. Neither path is resolved here, so callers pass canonical ones;
// otherwise a ".." or a link could hide where a path really leads.
bool isInside(const fs::path& path, const fs::path& folder)
{
    const auto [inFolder, inPath] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return inFolder == folder.end();
}

// The file whose content `entry` of the organiser's site/ brings: itself, or what its link leads
// to, when that is a file of the organiser's folder. Otherwise nothing, with the reason why:
// a link is never followed out of the folder, nor to a folder (which may hold the link again).
std::optional<fs::path> sourceOf(const fs::directory_entry& entry, const fs::path& organiser, std::string& why)
{
    std::error_code error;
    // Looks at the entry itself and does not follow a link, which is what lets links be told apart
    // from files. When the status cannot be read the type is neither of the two accepted, so the
    // entry is refused below.
    const fs::file_type kind = entry.symlink_status(error).type();
    if (kind == fs::file_type::regular)
        return entry.path();
    if (kind != fs::file_type::symlink) {
        why = "não é um arquivo comum";
        return std::nullopt;
    }
    // Resolves the whole chain of links, and fails for a link that leads nowhere or round in a
    // circle. The resolved path is what gets checked and returned, so the copy reads the file that
    // was checked and not the link.
    const fs::path target = fs::canonical(entry.path(), error);
    if (error)
        why = "é um link que não leva a nenhum arquivo";
    else if (!isInside(target, organiser))
        why = "é um link para fora da pasta de entrada (" + target.string() + "); ponha em site/ o próprio arquivo";
    else if (!fs::is_regular_file(target, error))
        why = "é um link para uma pasta ou para algo que não é um arquivo; ponha em site/ os próprios arquivos";
    else
        return target;
    return std::nullopt;
}

// Copies the organiser's site/ into the folder, each file to its own place there, checking their
// pages' addresses and sizes.
void copyOrganisersSite(const fs::path& inputDir, const fs::path& outDir, Diagnostics& diagnostics)
{
    const fs::path site = inputDir / "site";
    std::error_code missing;
    // The empty case must be tested by itself: joined to an empty path, "site" would mean a folder
    // in the current directory. Having no such folder is normal and reports nothing.
    if (inputDir.empty() || !fs::is_directory(site, missing))
        return;
    const fs::path organiser = fs::canonical(inputDir, missing);
    // The folder itself may be a link, so it is resolved before the containment test. If resolving
    // fails the result is an empty path, which is not inside the organiser's folder, so that ends
    // in the same error.
    if (missing || !isInside(fs::canonical(site, missing), organiser)) {
        diagnostics.error({"site", 0}, "é um link para fora da pasta de entrada; ponha lá a própria pasta");
        return;
    }
    std::vector<fs::directory_entry> found;
    try {
        // The iterator does not descend into linked folders by default; such links are collected
        // as entries and refused later by sourceOf(). Real directories are skipped, so an empty
        // one is not reproduced in the output.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(site))
            if (entry.symlink_status().type() != fs::file_type::directory)
                found.push_back(entry);
    } catch (const fs::filesystem_error& error) {
        diagnostics.error({"site", 0}, "não foi possível ler a pasta: " + error.code().message());
        return;
    }
    // Directory iteration has no defined order; sorting makes copies and messages come in the same
    // order on every run.
    std::ranges::sort(found, {}, [](const fs::directory_entry& entry) { return entry.path(); });
    for (const fs::directory_entry& entry : found) {
        // Relative to the input folder, not to site/, so the result keeps its "site/" prefix and
        // can serve as both the destination and the name in messages. It is computed on the text
        // of the path, so a linked file is copied under the link's name.
        const fs::path relative = entry.path().lexically_relative(inputDir);
        const std::string inFolder = relative.generic_string();
        std::string why;
        const auto source = sourceOf(entry, organiser, why);
        if (!source) {
            diagnostics.error({inFolder, 0}, why);
            continue;
        }
        const fs::path copy = outDir / relative;
        std::error_code failed;
        fs::create_directories(copy.parent_path(), failed);
        // Bounded as every input is; the viewer's own limits are warnings below.
        const files::CopiedFile copied = files::copyRegularFile(source->string(), copy.string(), largestInput);
        // Inside this switch `continue` goes on to the next file, while `break` leads to the size
        // and address checks.
        switch (copied.state) {
        case files::CopiedFile::State::Copied:
            break;
        case files::CopiedFile::State::TooLarge:
            diagnostics.error({inFolder, 0}, std::string("o arquivo passa de ") + largestInputText);
            continue;
        case files::CopiedFile::State::Missing:
        case files::CopiedFile::State::Unreadable:
            diagnostics.error({inFolder, 0}, "não foi possível ler o arquivo");
            continue;
        case files::CopiedFile::State::Unwritable:
            diagnostics.error({inFolder, 0}, "não foi possível copiar o arquivo para " + copy.string());
            continue;
        }
        // Chosen by the name the file has in the output, since that is the name it will be opened
        // by, whatever a link's target is called.
        const std::size_t limit = isPage(relative) ? files::pageLimit : files::resourceLimit;
        // Only a warning: the oversized copy stays in the output, but its addresses are not
        // checked.
        if (copied.size > limit) {
            diagnostics.warning({inFolder, 0}, "o arquivo tem " + sizeText(copied.size) + "; o programa não abre "
                                + (isPage(relative) ? "páginas" : "imagens nem estilos") + " de mais de "
                                + sizeText(limit));
            continue;
        }
        if (hasAddresses(relative))
            checkPageLinks(QString::fromStdString(files::readRegularFile(copy.string(), limit).bytes), inFolder,
                           diagnostics);
    }
}

} // namespace

// Matches patterns over the raw text and does not parse the HTML, so an address inside a comment
// or a script is reported too.
void checkPageLinks(const QString& page, const std::string& pageInFolder, Diagnostics& diagnostics)
{
    // An address in an attribute that links or loads, or in a style sheet; quoted or not.
    static const QRegularExpression address(
        QStringLiteral(R"re(\b(?:href|src|background|action|poster|data)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>"']+))|)re"
                       R"re(\burl\(\s*(?:"([^"]*)"|'([^']*)'|([^)\s]*))\s*\)|@import\s+(?:"([^"]*)"|'([^']*)'))re"),
        QRegularExpression::CaseInsensitiveOption);
    // The number of slashes is the number of folders above the page: "site/index.htm" gives 1 and
    // "site/img/a.htm" gives 2.
    const int depth = int(std::ranges::count(pageInFolder, '/'));
    int line = 1;
    qsizetype counted = 0;
    for (const QRegularExpressionMatch& match : address.globalMatch(page)) {
        // Counts only the line breaks since the previous match, so the page is gone through once
        // however many addresses it has. `counted` must move to the same start for the next count
        // to be right.
        line += int(page.sliced(counted, match.capturedStart() - counted).count(QLatin1Char('\n')));
        counted = match.capturedStart();
        QString value;
        // Each alternative of the pattern has its own groups (double-quoted, single-quoted, and
        // bare except for @import), and one of them takes part in a match. The loop finds which,
        // so a new alternative needs no change here.
        for (int group = 1; group <= address.captureCount(); ++group)
            if (match.hasCaptured(group))
                value = match.captured(group).trimmed();
        const std::string reason = outsideReason(value, depth);
        if (!reason.empty())
            diagnostics.warning({pageInFolder, line}, "o endereço \"" + value.toStdString() + "\" " + reason);
    }
}

void writeSitePages(const EventIdentity& identity, const fs::path& inputDir, const fs::path& outDir,
                    Diagnostics& diagnostics)
{
    // Must run before the existence test below, which is how a page supplied by the organiser
    // takes precedence.
    copyOrganisersSite(inputDir, outDir, diagnostics);
    // The pages the start window opens.
    const std::array<std::pair<const char*, QString (*)(const EventIdentity&)>, 4> pages{{
        {"site/index.htm", presidentsMessage},
        {"site/avaliadores.htm", reviewers},
        {"site/comissao.htm", committee},
        {"site/patrocinadores.htm", sponsors},
    }};
    std::error_code failed;
    // Needed even when nothing was copied, since writeText() does not make folders.
    fs::create_directories(outDir / "site", failed);
    // The link's own status is used so that even a link leading nowhere counts as present and is
    // not written through. The relative path doubles as the name shown in messages.
    for (const auto& [file, writer] : pages)
        if (!fs::exists(fs::symlink_status(outDir / file)))
            writeText(writer(identity), outDir / file, file, diagnostics);
}

} // namespace builder
