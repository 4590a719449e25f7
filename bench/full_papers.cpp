// build-fulltext-1k: verdalia-build making the program folder of the synthetic event of 1 000
// papers, each with a full paper of 10 pages, against reading the text of those PDFs alone
// (opening each and taking every page's text, as the builder must), in as many processes at
// once as the builder's workers: the figure is what the builder adds to the one task that grows
// with the full papers.
//
//   bench_full_papers                 the figure
//   bench_full_papers --read PDF...   one reading process: prints the characters read

#include "child.h"
#include "measure.h"
#include "scratch.h"

#include "builder/assemble/read_event.h"
#include "pdf/pdf_file.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double target = 1.50;
constexpr int kPagesPerPaper = 10;
namespace fs = std::filesystem;

// A paper of `pages` pages of running text, as a word processor lays one out: lines as wide as
// the page, in 10 points.
QByteArray drawnPaper(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(25, 25, 25, 25), QPageLayout::Millimeter);
    QPainter painter(&writer);
    QFont font = painter.font();
    font.setPointSize(10);
    painter.setFont(font);
    const QStringList words = QStringLiteral("O delineamento experimental foi em blocos casualizados, com quatro "
                                             "repetições; as médias foram comparadas pelo teste de Tukey a 5 %.")
                                  .split(QLatin1Char(' '));
    const QFontMetrics metrics = painter.fontMetrics();
    qsizetype next = 0;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        for (int y = metrics.ascent(); y < writer.height(); y += metrics.height()) {
            QString line = words[next++ % words.size()];
            while (metrics.horizontalAdvance(line + QLatin1Char(' ') + words[next % words.size()]) < writer.width())
                line += QLatin1Char(' ') + words[next++ % words.size()];
            painter.drawText(0, y, line);
        }
    }
    painter.end();
    return bytes;
}

void copyInput(const fs::path& from, const fs::path& to)
{
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), to / entry.path().filename());
}

// Every page's text of each PDF, the characters counted.
std::size_t textCharacters(const std::vector<std::string>& paths)
{
    std::size_t characters = 0;
    for (const auto& path : paths) {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read " + path);
        const pdf::PdfFile pdf(file.readAll());
        for (int page = 0; page < pdf.pageCount(); ++page)
            characters += static_cast<std::size_t>(pdf.pageText(page).size());
    }
    return characters;
}

// The papers dealt to one process for each core, as the builder deals them to its workers,
// each reading its share at the same time.
std::size_t textCharactersInProcesses(const std::vector<fs::path>& papers, const std::vector<std::string>& environment)
{
    const unsigned processes = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::future<bench::ChildReport>> readers;
    for (unsigned part = 0; part < processes && part < papers.size(); ++part) {
        std::vector<std::string> arguments{"--read"};
        for (std::size_t paper = part; paper < papers.size(); paper += processes)
            arguments.push_back(papers[paper].string());
        readers.push_back(std::async(std::launch::async, [arguments = std::move(arguments), &environment] {
            return bench::runChild("/proc/self/exe", arguments, environment, STDOUT_FILENO);
        }));
    }
    std::size_t characters = 0;
    for (auto& reader : readers)
        characters += std::stoull(reader.get().text);
    return characters;
}

} // namespace

int main(int argc, char* argv[])
{
    try {
        QGuiApplication application(argc, argv);
        if (argc > 1 && std::strcmp(argv[1], "--read") == 0) {
            std::printf("%zu\n", textCharacters(std::vector<std::string>(argv + 2, argv + argc)));
            return 0;
        }
        const fs::path event = VERDALIA_BENCH_EVENT_INPUT_1K;
        const auto result = builder::readEvent(event, {});
        if (!result.ok())
            throw std::runtime_error("the synthetic event does not read: " + result.errors.front().text());
        const bench::Scratch folder;
        const fs::path input = folder.path() / "entrada";
        copyInput(event, input);
        fs::create_directories(input / "pdf");
        const QByteArray paper = drawnPaper(kPagesPerPaper);
        std::vector<fs::path> papers;
        for (const auto& each : result.event.papers) {
            if (!each.shown)
                continue;
            papers.push_back(input / "pdf" / (std::to_string(each.id) + ".pdf"));
            QFile file(QString::fromStdString(papers.back().string()));
            if (!file.open(QIODevice::WriteOnly) || file.write(paper) != paper.size())
                throw std::runtime_error("cannot write " + papers.back().string());
        }

        const auto environment = bench::currentEnvironment();
        const auto comparison = bench::compare(
            bench::repetitionsFromEnvironment(3),
            [&] {
                const fs::path out = folder.path() / "anais";
                fs::remove_all(out);
                return bench::timed(
                    [&] { bench::runChild(VERDALIA_BUILDER, {"--out", out.string(), input.string()}, environment, 1); });
            },
            [&] {
                return bench::timed([&] {
                    if (textCharactersInProcesses(papers, environment) == 0)
                        throw std::runtime_error("the drawn papers hold no text");
                });
            });
        std::printf("builder %.2f s, the full papers' text alone %.2f s (%zu papers of %d pages)\n", comparison.measured,
                    comparison.baseline, papers.size(), kPagesPerPaper);
        bench::printFigure("build-fulltext-1k", comparison.ratio, target);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_full_papers: %s\n", error.what());
        return 1;
    }
}
