// Snippets of real conference exports (inputs/exports/), built by verdalia-build as they are and
// read back: the programme's days and times through the real main window, and the abstract pages'
// rendered text with nothing active left in them.

#include "../pages/main_window.h"
#include "builder_run.h"

#include "pages/Programme.h"
#include "support/recording_reporter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

#include <optional>

using pagestest::column;
using pagestest::utf8;
using testbuilder::Run;
using testbuilder::runBuilder;

namespace {

// The macro is a string literal, so it joins "/exports/" at compile time, and the row's input name
// is appended unchanged.
QString snippet(const QString& name)
{
    return QStringLiteral(VERDALIA_BUILDER_TEST_INPUTS "/exports/") + name;
}

// Returns an empty string when the file cannot be opened, so a caller that needs the page has to
// test for emptiness.
QString fileText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Each data row runs the builder afresh on one snippet. programmeAsLived() opens the resulting
// database in the main window, while pagesReadRightAndRunNothing() reads a generated page straight
// from disk and needs no window.
class RealExportsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pagestest::setUpTestCase(); }

    // Qt Test calls this after each data row, also after one that failed, so no window outlives
    // the row that opened it.
    void cleanup()
    {
        // The window closes before the messages are checked, so that anything reported while it
        // closes counts too.
        m_window.reset();
        QVERIFY2(m_errors.messages.isEmpty(), qPrintable(m_errors.messages.join(QLatin1Char('\n'))));
    }

    // Each day's sessions as "start - end name", in the programme's order.
    void programmeAsLived_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QStringList>("sessions"); // "DAY | Horario | NOME_SESSAO", sorted
        // A session belongs to the day on which it starts: 23:55 - 00:35 stays under 27/12, while
        // one starting at 00:15 comes under 28/12. An end exactly at midnight is expected as
        // 24:00, not 00:00.
        QTest::newRow("38C3: a talk until midnight, talks after it on the next day, an empty track")
            << QStringLiteral("38c3.xml")
            << QStringList{utf8("27/12/2024 - SEXTA-FEIRA"), utf8("28/12/2024 - SÁBADO"), utf8("29/12/2024 - DOMINGO")}
            << QStringList{utf8("27/12/2024 - SEXTA-FEIRA | 10:30 - 11:00 | CCC"),
                           utf8("27/12/2024 - SEXTA-FEIRA | 14:45 - 15:45 | Security"),
                           utf8("27/12/2024 - SEXTA-FEIRA | 15:30 - 16:30 | YOC - Alles, was in einem Forum stattfinden soll…"),
                           utf8("27/12/2024 - SEXTA-FEIRA | 23:00 - 24:00 | Hardware & Making"),
                           utf8("27/12/2024 - SEXTA-FEIRA | 23:55 - 00:35 | Talk 40 (30min +10 Q&A)"),
                           utf8("28/12/2024 - SÁBADO | 00:15 - 02:40 | Entertainment"),
                           utf8("29/12/2024 - DOMINGO | 21:10 - 21:50 | Art & Beauty")};
        QTest::newRow("FOSDEM 2018: an end for a duration, a long track")
            << QStringLiteral("fosdem-2018.xml")
            << QStringList{utf8("03/02/2018 - SÁBADO"), utf8("04/02/2018 - DOMINGO")}
            << QStringList{utf8("03/02/2018 - SÁBADO | 10:00 - 10:50 | Keynotes"),
                           utf8("03/02/2018 - SÁBADO | 12:00 - 12:50 | History"),
                           utf8("03/02/2018 - SÁBADO | 13:00 - 13:45 | Security and Encryption devroom, hosted by the…"),
                           utf8("04/02/2018 - DOMINGO | 09:30 - 09:55 | Community")};
        // The Hardware & Making session runs 00:15 - 01:40, although its first paper, checked in
        // the pages test below, ends at 00:55: a session's end is not simply that of its first
        // talk.
        QTest::newRow("the hub's newer JSON: events apart from the days, rooms and tracks by reference")
            << QStringLiteral("hub-2024.json")
            << QStringList{utf8("27/12/2024 - SEXTA-FEIRA"), utf8("28/12/2024 - SÁBADO")}
            << QStringList{utf8("27/12/2024 - SEXTA-FEIRA | 10:30 - 11:00 | Opening & Closing"),
                           utf8("28/12/2024 - SÁBADO | 00:15 - 01:40 | Hardware & Making"),
                           utf8("28/12/2024 - SÁBADO | 11:00 - 11:40 | TALK")};
        // Both late cases side by side: 23:30 - 00:30 runs past midnight and remains on 20/08, and
        // 17:00 - 24:00 ends with its day.
        QTest::newRow("LibreOffice in English: 12-hour times, a session past midnight, until 24:00")
            << QStringLiteral("libreoffice-en-us")
            << QStringList{utf8("20/08/2024 - TERÇA-FEIRA"), utf8("21/08/2024 - QUARTA-FEIRA")}
            << QStringList{utf8("20/08/2024 - TERÇA-FEIRA | 08:30 - 10:00 | Hidrologia e Manejo Integrado de Bacias…"),
                           utf8("20/08/2024 - TERÇA-FEIRA | 10:30 - 12:00 | Solos do mundo"),
                           utf8("20/08/2024 - TERÇA-FEIRA | 23:30 - 00:30 | Irrigação"),
                           utf8("21/08/2024 - QUARTA-FEIRA | 17:00 - 24:00 | Encerramento")};
    }

    void programmeAsLived()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, days);
        QFETCH(QStringList, sessions);
        build(input);
        auto& programme = *m_window->main->programme;
        programme.openDays();
        // The days are compared unsorted, so their order in the grid is part of what is tested.
        QCOMPARE(column(m_window->data.IBqryDiaSessao, "DIA"), days);
        QStringList found;
        for (const QString& day : days) {
            // Pressing a day's row makes the session query hold that day's sessions, so the
            // columns have to be read inside the loop, after the press.
            pagestest::pressRowWith(programme.dbctgTodos, m_window->data.IBqryDiaSessao, "DIA", day);
            const QStringList times = column(m_window->data.IBqrySessao, "Horario");
            const QStringList names = column(m_window->data.IBqrySessao, "NOME_SESSAO");
            // Both columns come from the same query rows, so one index pairs a time with its name.
            // The day put in front keeps equal sessions of different days apart.
            for (qsizetype i = 0; i < times.size(); ++i)
                found << day + QStringLiteral(" | ") + times[i] + QStringLiteral(" | ") + names[i];
        }
        // Both lists are sorted as text, so the order of sessions within a day is not compared,
        // but a missing, extra or duplicated session still makes the lists differ.
        std::sort(found.begin(), found.end());
        std::sort(sessions.begin(), sessions.end());
        QCOMPARE(found, sessions);
    }

    void pagesReadRightAndRunNothing_data()
    {
        QTest::addColumn<QString>("input");
        // The number in the page's file name: 248 stands for trab_248.htm.
        QTest::addColumn<int>("paper");
        QTest::addColumn<QStringList>("shown"); // parts of the page's text as the browser lays it out
        // The talk's own time, 00:15 - 00:55, and its session's longer span, 00:15 - 02:40, both
        // have to appear, each with its own end.
        QTest::newRow("38C3: a talk after midnight, on its own day and time")
            << QStringLiteral("38c3.xml") << 248
            << QStringList{utf8("28/12/2024 - SÁBADO, 00:15 - 00:55, Saal 1"),
                           utf8("Sessão Entertainment (00:15 - 02:40), posição 1")};
        QTest::newRow("38C3: Markdown rendered")
            << QStringLiteral("38c3.xml") << 135
            << QStringList{utf8("27/12/2024 - SEXTA-FEIRA, 14:45 - 15:45, Saal 1")};
        // A part that ends in a newline also asserts that the line ends there, so nothing may
        // follow the joined title and subtitle on their line.
        QTest::newRow("the hub's newer JSON: numbered in the file's order, the subtitle after the title")
            << QStringLiteral("hub-2024.json") << 2
            << QStringList{utf8("Racing Against Ghosts: Training a Time-Trial Agent\n"), utf8("Jiří Dvořák"),
                           utf8("28/12/2024 - SÁBADO, 00:15 - 00:55, Saal Zickzack"),
                           utf8("Sessão Hardware & Making (00:15 - 01:40), posição 1")};
        QTest::newRow("the hub's newer JSON: Markdown rendered, every participant an author")
            << QStringLiteral("hub-2024.json") << 1
            << QStringList{utf8("Opening Ceremony\n"), utf8("Zofia Wróblewska; Ngô Bảo Châu"), utf8("Four days begin here."),
                           utf8("Where the rooms are")};
        QTest::newRow("FOSDEM 2018: a subtitle joins its title")
            << QStringLiteral("fosdem-2018.xml") << 6245
            << QStringList{utf8("Consensus as a Service: Twenty Years of OSI Stewardship\n")};
        // The web link is expected as its words followed by the address in parentheses, whereas
        // "demo" is followed by no address at all.
        QTest::newRow("FOSDEM: HTML with a script, an image and a javascript: link")
            << QStringLiteral("fosdem-2018.xml") << 6301
            << QStringList{utf8("Why every page matters."), utf8("See the demo and the site (https://fosdem.org/2018/)."),
                           utf8("sandboxes"), utf8("Ana Beatriz Souza\n"), utf8("03/02/2018 - SÁBADO, 13:00 - 13:45, Janson")};
    }

    void pagesReadRightAndRunNothing()
    {
        QFETCH(QString, input);
        QFETCH(int, paper);
        QFETCH(QStringList, shown);
        // The folder lives only as long as this row, which is enough because the page is read into
        // memory here.
        const QTemporaryDir folder;
        const QString out = folder.filePath(QStringLiteral("anais"));
        const Run run = runBuilder({QStringLiteral("--out"), out, snippet(input)});
        QCOMPARE(run.status, 0);
        const QString html = fileText(out + QStringLiteral("/conteudo/res/trab_%1.htm").arg(paper));
        // fileText() gives an empty string for a page that was not written, so a wrong paper
        // number stops here and not at a less telling check below.
        QVERIFY(!html.isEmpty());
        QTextDocument document;
        // Parsing drops the tags and decodes the entities, and toPlainText() puts a newline
        // between blocks, which the parts ending in a newline rely on.
        document.setHtml(html);
        const QString text = document.toPlainText();
        for (const QString& part : shown)
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral("\n---\n") + text));
        // Markdown's marks are gone, and nothing that runs or loads is left in the page's body.
        QVERIFY2(!text.contains(QStringLiteral("**")) && !text.contains(QStringLiteral("](")), qPrintable(text));
        // Only what follows the body tag is searched, as a style or meta element in the head would
        // match the pattern. The tag must stay exactly "<body>": without that separator section()
        // returns an empty string, in which nothing can match.
        const QString body = html.section(QStringLiteral("<body>"), 1);
        // The word boundary lets "<a " match but not "<abbr". The second alternative finds handler
        // attributes such as onclick=, and the third finds the scheme anywhere. Escaped markup
        // does not match the first, since it has no real "<".
        static const QRegularExpression active(
            QStringLiteral("<(script|style|img|iframe|object|embed|form|input|a|link|meta)\\b|\\son\\w+\\s*=|javascript:"),
            QRegularExpression::CaseInsensitiveOption);
        const auto match = active.match(body);
        QVERIFY2(!match.hasMatch(), qPrintable(match.captured(0)));
    }

private:
    void build(const QString& input)
    {
        // This deletes the previous row's folder together with its database, which cleanup() has
        // already released by closing the window.
        m_folder.emplace();
        const QString out = m_folder->filePath(QStringLiteral("anais"));
        const Run run = runBuilder({QStringLiteral("--out"), out, snippet(input)});
        // The builder's error output becomes the failure message, so a refused snippet explains
        // itself.
        QVERIFY2(run.status == 0, qPrintable(run.err));
        m_window.reset();
        m_window.emplace((out + QStringLiteral("/KAVEL.GDB")).toStdString());
    }

    // Members are destroyed in reverse order: the window goes first, then the folder holding its
    // open database, and the reporter last. Keep this order when adding members.
    RecordingReporter m_errors;
    std::optional<QTemporaryDir> m_folder;
    std::optional<pagestest::MainWindow> m_window;
};

// The test class is declared in this .cpp, so the moc output has to be included after it.
QTEST_MAIN(RealExportsTest)
#include "test_real_exports.moc"
