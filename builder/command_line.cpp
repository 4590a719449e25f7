/*
 * Turns the command line into Arguments, reads the event, builds the program folder from it and
 * reports the outcome as an exit status. parse and its helpers leave by throwing UsageError, while
 * build returns 0 or 1 and lets exceptions through; runCommandLine is the one place where these
 * become statuses. Problems go to stderr, and the one-line summary of a finished build goes to
 * stdout.
 */
#include "builder/command_line.h"

#include "builder/write/program_folder.h"
#include "builder/write/progress.h"
#include "builder/assemble/read_event.h"

#include "dataset/client_library.h"
#include "dataset/error.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace builder {
namespace {

constexpr const char* usage =
    "uso: verdalia-build [--force] [--portable] [--windows PASTA] [--session-gap MIN] [--abstract-format FORMATO]\n"
    "                      [--max-pdf-mb MB] --out PASTA ENTRADA\n"
    "  ENTRADA: schedule.xml, schedule.json, uma exportação do Indico (do evento ou do horário), ou uma\n"
    "      pasta com trabalhos, programa (.csv, .xlsx ou .ods) e evento.conf, ou com as tabelas do EasyChair\n"
    "  --out PASTA: a pasta dos anais a criar\n"
    "  --force: substitui PASTA se ela já existe\n"
    "  --portable: a pasta leva o Qt, o Firebird e a fonte, e abre num Linux que não os tem\n"
    "  --windows PASTA: junta à pasta portátil o programa do Windows da PASTA que scripts/windows faz\n"
    "  --session-gap MIN: minutos entre dois eventos de uma mesma sessão (30)\n"
    "  --abstract-format auto|text|html|markdown: como os resumos estão escritos (auto: HTML ou\n"
    "      Markdown numa programação, conforme o que a maioria traz; texto simples nas planilhas)\n"
    "  --max-pdf-mb MB: o maior trabalho completo (pdf/ID.pdf) aceito, em MB (50; até 200)\n"
    "  --help: mostra este texto\n";

struct Arguments {
    bool help = false;
    bool force = false;
    bool portable = false;
    // Empty when the option was not given; build tests for that before it looks at the folder.
    std::filesystem::path windows;
    ReadOptions read;
    std::filesystem::path out;
    std::filesystem::path input;
};

// Not derived from std::exception, so the general handler in runCommandLine cannot take it: a
// usage error gives status 2 with the usage text, not status 1.
struct UsageError {
    std::string message;
};

// A whole number from `least` to `most`, or the usage error `complaint` with the text.
int number(std::string_view text, int least, int most, const std::string& complaint)
{
    int value = -1;
    // from_chars skips no spaces and accepts no plus sign, and it reports a number too large for
    // int as an error. It also stops quietly at the first character that does not belong: "30m"
    // gives 30 with `end` at the "m", which is why `end` is compared with the end of the text.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least || value > most)
        throw UsageError{complaint + ": " + std::string(text)};
    return value;
}

AbstractFormat abstractFormat(std::string_view text)
{
    static const std::map<std::string_view, AbstractFormat> formats = {
        {"auto", AbstractFormat::Auto}, {"text", AbstractFormat::Text},
        {"html", AbstractFormat::Html}, {"markdown", AbstractFormat::Markdown}};
    const auto format = formats.find(text);
    if (format == formats.end())
        throw UsageError{"--abstract-format espera auto, text, html ou markdown: " + std::string(text)};
    return format->second;
}

Arguments parse(int argc, char* argv[])
{
    Arguments arguments;
    // Optional, so that "not given" can be told from any path. A repeated --out replaces the
    // earlier one, while a second input is refused.
    std::optional<std::filesystem::path> out, input;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Takes the next argument as the option's value and moves `i` onto it, so the loop does
        // not read it again as an option or the input. Call it once per option: each call uses up
        // one more argument. `argument` still holds the option's name for the message.
        const auto value = [&]() -> std::string_view {
            if (i + 1 >= argc)
                throw UsageError{std::string(argument) + " espera um valor"};
            return argv[++i];
        };
        // Returns at once, so help works without --out or an input, and nothing after it is looked
        // at. A mistake earlier on the line still throws first.
        if (argument == "--help" || argument == "-h") {
            arguments.help = true;
            return arguments;
        }
        // The chain's order matters towards its end: the test for a leading "-" comes after every
        // known option, or it would reject them as unknown. A lone "-" passes it and counts as the
        // input. The size in MB becomes size_t before it is multiplied into bytes: 50 gives 50 *
        // 1024 * 1024 = 52428800.
        if (argument == "--force")
            arguments.force = true;
        else if (argument == "--portable")
            arguments.portable = true;
        else if (argument == "--windows")
            arguments.windows = value();
        else if (argument == "--session-gap")
            arguments.read.sessionGapMinutes = number(value(), 0, std::numeric_limits<int>::max(),
                                                      "--session-gap espera um número de minutos");
        else if (argument == "--max-pdf-mb")
            arguments.read.maxFullPaperBytes =
                std::size_t(number(value(), 1, int(kLargestFullPaperMegabytes),
                                   "--max-pdf-mb espera um número de 1 a " + std::to_string(kLargestFullPaperMegabytes)))
                * 1024 * 1024;
        else if (argument == "--abstract-format")
            arguments.read.abstractFormat = abstractFormat(value());
        else if (argument == "--out")
            out = value();
        else if (argument.starts_with("-") && argument != "-")
            throw UsageError{"opção desconhecida: " + std::string(argument)};
        else if (input)
            throw UsageError{"uma só ENTRADA, por favor: " + std::string(argument)};
        else
            input = argument;
    }
    if (!out)
        throw UsageError{"falta --out PASTA"};
    if (!input)
        throw UsageError{"falta a ENTRADA"};
    // The Windows program shares the portable folder's engine configuration, Qt's and the font.
    if (!arguments.windows.empty())
        arguments.portable = true;
    arguments.out = *out;
    arguments.input = *input;
    return arguments;
}

std::string counted(std::size_t count, const char* one, const char* many)
{
    // Only 1 takes the singular: "1 dia", but "0 dias" and "2 dias".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "190 trabalhos, 343 autores, 33 sessões, 4 dias, 2 avisos[, 12 com o trabalho completo]"
std::string summary(const ReadResult& result)
{
    const auto& event = result.event;
    // A set, so sessions that share a date count as one day: three sessions on two dates give 2.
    std::set<std::string> days;
    for (const auto& session : event.sessions)
        days.insert(session.date);
    std::string line = counted(event.papers.size(), "trabalho", "trabalhos") + ", "
                       + counted(event.authors.size(), "autor", "autores") + ", "
                       + counted(event.sessions.size(), "sessão", "sessões") + ", "
                       + counted(days.size(), "dia", "dias") + ", "
                       + counted(result.warnings.size(), "aviso", "avisos");
    const auto fullPapers = std::count_if(event.papers.begin(), event.papers.end(),
                                          [](const Paper& paper) { return paper.fullPaper.has_value(); });
    if (fullPapers > 0)
        line += ", " + std::to_string(fullPapers) + " com o trabalho completo";
    return line;
}

void print(const std::vector<std::string>& lines)
{
    for (const auto& line : lines)
        std::fprintf(stderr, "%s\n", line.c_str());
}

// Returns 0 when the folder was built and 1 when the input has errors or the building failed. The
// destination and the Windows folder are checked before readEvent, so that a problem there shows
// up before the long reading starts.
int build(const Arguments& arguments)
{
    // For a file, the organiser's folder is the one that holds it. The path is made absolute first
    // because a bare "schedule.xml" has an empty parent_path.
    FolderOptions folder{.out = arguments.out, .force = arguments.force, .input = arguments.input,
                         .runtime = installedRuntime(arguments.portable), .windows = {},
                         .organiser = std::filesystem::is_directory(arguments.input)
                                          ? arguments.input
                                          : std::filesystem::absolute(arguments.input).parent_path()};
    if (!arguments.windows.empty()) {
        checkWindowsRuntime(arguments.windows);
        folder.windows = arguments.windows;
    }
    checkDestination(folder);
    ReadResult result = readEvent(arguments.input, arguments.read);
    // An event with errors is incomplete, so this return must stay ahead of buildProgramFolder.
    if (!result.ok()) {
        print(result.report());
        return 1;
    }
    dataset::ClientLibrary::useOwnLockFolder();
    const auto library = std::make_shared<const dataset::ClientLibrary>();
    Diagnostics folderProblems;
    const bool built = buildProgramFolder(result.event, folder, library, folderProblems);
    // The reading left no errors, or the function would have returned above, so this assignment
    // loses nothing. The reading's warnings are kept and the folder's are added after them, so one
    // report, and the count in the summary, covers both steps.
    result.errors = folderProblems.errors();
    for (auto& warning : folderProblems.warnings())
        result.warnings.push_back(std::move(warning));
    print(result.report());
    // Tested after the report is printed, so the reasons for a failed build are still shown.
    if (!built)
        return 1;
    std::printf("%s: %s\n", arguments.out.string().c_str(), summary(result).c_str());
    return 0;
}

} // namespace

int runCommandLine(int argc, char* argv[])
{
    try {
        const Arguments arguments = parse(argc, argv);
        if (arguments.help) {
            std::printf("%s", usage);
            return 0;
        }
        return build(arguments);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "verdalia-build: %s\n%s", error.message.c_str(), usage);
        return 2;
    } catch (const Interrupted& interrupted) {
        std::fprintf(stderr, "verdalia-build: interrompido; nada foi escrito\n");
        // The shell's convention for a program ended by a signal: SIGINT (2) gives 130, SIGTERM
        // (15) gives 143.
        return 128 + interrupted.signal;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "verdalia-build: %s\n", error.what());
        return 1;
    }
}

} // namespace builder
