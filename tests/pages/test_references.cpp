// Copying a paper's reference: the names and formats as a table, and the clipboard after each
// menu entry and Ctrl+C on the real lists and abstract page.

#include "main_window.h"

#include "data/program_folder.h"
#include "pages/PaperList.h"
#include "pages/Programme.h"
#include "pages/citation.h"
#include "support/recording_reporter.h"
#include "widgets/pagetools.h"
#include "widgets/webbrowser.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <functional>

using namespace pagestest;

namespace {

// The order is name, edition, city, year and ISBN, the last left empty, so a test that cites the
// ISBN copies the event and sets it there. Name, edition, city and year must agree with
// kIdentityFile: the tables built from this constant and the clipboard tests that go through the
// file expect the same wording.
const pages::CitedEvent kEvent{utf8("Congresso Brasileiro de Agroecologia e Ambiente"), utf8("7"), utf8("Santa Aurora"),
                               utf8("2011"), QString()};

// The file has no year of its own, only the start date 2011-10-18, while the references copied in
// the clipboard tests say 2011. Changing a value here means changing kPaper12Abnt and the other
// expected references too.
const QByteArray kIdentityFile = "# Who the event is\n"
                                 "nome=Congresso Brasileiro de Agroecologia e Ambiente\n"
                                 "edicao=7\n"
                                 "cidade=Santa Aurora\n"
                                 "inicio=2011-10-18\n"
                                 "isbn=978-85-7000-000-1\n";

// Paper 12 of the fixture, first on the title list.
const char* const kPaper12Abnt = "D'ÁVILA, João; LIMA, Maria Souza. A vida no mangue. In: CONGRESSO BRASILEIRO DE "
                                 "AGROECOLOGIA E AMBIENTE, 7., 2011, Santa Aurora. Anais [...]. Santa Aurora: 2011.";

// The file name is appended without a separator, so the folder's text has to end in one.
QString identityPath()
{
    return QString::fromStdString(programFolder()) + QStringLiteral("evento.conf");
}

// Opening with WriteOnly truncates, so whatever a previous test left is replaced in full.
void writeIdentity()
{
    QFile file(identityPath());
    // qFatal ends the whole run. A QVERIFY would only return from this helper and let the tests go
    // on without the file, where they would fail far from the cause.
    if (!file.open(QIODevice::WriteOnly) || file.write(kIdentityFile) != kIdentityFile.size())
        qFatal("cannot write evento.conf");
}

// Null when no popup is open, and also when the open popup is not a menu, so callers check the
// result before they use it.
QMenu* openMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Compares the whole caption, so an ampersand for a mnemonic in the action's text would count as a
// difference. Returns null when no entry matches.
QAction* entry(QMenu* menu, const QString& caption)
{
    const auto actions = menu->actions();
    for (QAction* action : actions)
        if (action->text() == caption)
            return action;
    return nullptr;
}

// Chooses the menu's entry with the keyboard, as a visitor would.
void choose(QMenu* menu, const QString& caption)
{
    QAction* action = entry(menu, caption);
    // A failed QVERIFY2 in a helper records the failure but returns only from the helper. The
    // calling test carries on, and its clipboard check then fails as well.
    QVERIFY2(action, qPrintable(caption));
    menu->setActiveAction(action);
    QTest::keyClick(menu, Qt::Key_Return);
}

// The position is in the widget's own coordinates, and the global one that the event also carries
// is worked out from it.
void askForMenu(QWidget* widget, QPoint position, QContextMenuEvent::Reason reason = QContextMenuEvent::Mouse)
{
    QContextMenuEvent event(reason, position, widget->mapToGlobal(position));
    // sendEvent delivers before it returns, so the event can live on the stack and the callers can
    // look for the open menu on their next line. This needs a menu that pops up without a loop of
    // its own: one run with exec() would hold the test here until it closed.
    QApplication::sendEvent(widget, &event);
}


// A style that has bibtex write out each field as it read it, and each author's surname and given
// names: a part read as a "Jr." would be missing.
const char* const kFieldsStyle = R"(ENTRY { author title booktitle address year isbn } {} {}
INTEGERS { n i }
FUNCTION {field} { "=" * swap$ * write$ newline$ }
FUNCTION {inproceedings}
{ author num.names$ 'n :=
  #1 'i :=
  { n i < #0 = }
  { author i "{vv{ } }{ll{ }}{, ff{ }}" format.name$ "AU" field
    i #1 + 'i := }
  while$
  title "TI" field
  booktitle "T2" field
  address "CY" field
  year "PY" field
  isbn "SN" field
}
READ
ITERATE {call.type$}
)";

// What LaTeX prints for a field's text: the commands and braces of the entry undone, a bare tilde
// a tie, a bare circumflex an error.
QString printed(const QString& text)
{
    // These have to be tried before the general backslash rule, which would turn \textbraceleft{}
    // into "textbraceleft". No command is the beginning of another, so their order among
    // themselves does not matter.
    static const QList<std::pair<QString, QString>> commands{
        {QStringLiteral("\\textbraceleft{}"), QStringLiteral("{")},
        {QStringLiteral("\\textbraceright{}"), QStringLiteral("}")},
        {QStringLiteral("\\textbackslash{}"), QStringLiteral("\\")},
        {QStringLiteral("\\textasciicircum{}"), QStringLiteral("^")},
        {QStringLiteral("\\textasciitilde{}"), QStringLiteral("~")}};
    QString result;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const auto command = std::find_if(commands.begin(), commands.end(), [&](const auto& each) {
            return QStringView(text).mid(at).startsWith(each.first);
        });
        if (command != commands.end()) {
            result += command->second;
            // One less than the command's length, because the loop adds one itself.
            // \textbraceleft{} has 16 characters: found at 0, it moves the index to 15, and the
            // next round starts at 16.
            at += command->first.size() - 1;
        } else if (text.at(at) == QLatin1Char('\\') && at + 1 < text.size()) {
            // An escaped character stands for itself: from "50\% da" comes "50% da". Taking it
            // here also keeps an escaped brace from being dropped further down. A backslash that
            // ends the text has nothing to escape and reaches the last branch, which keeps it.
            result += text.at(++at);
        } else if (text.at(at) == QLatin1Char('~')) {
            // A no-break space differs from the plain tilde in the RIS record, so a tilde the
            // entry failed to escape shows up as a difference in the comparison.
            result += QChar(0x00A0);
        } else if (text.at(at) == QLatin1Char('^')) {
            // Works like the tie above: the replacement character cannot equal the circumflex the
            // record has, so an unescaped one fails the test.
            result += QChar::ReplacementCharacter;
        } else if (text.at(at) != QLatin1Char('{') && text.at(at) != QLatin1Char('}')) {
            // Bare braces only group, so they vanish: "{U}so" gives "Uso".
            result += text.at(at);
        }
    }
    return result;
}

// What bibtex read from the entry, each field as "TAG  - text" as the RIS record has it (an
// author's name "Surname, Given names"), the text as LaTeX prints it; empty when bibtex failed,
// and `log` says why.
QStringList readByBibtex(const QString& entry, QString& log)
{
    // The folder and all that bibtex writes into it go when this object does, on the early returns
    // too.
    QTemporaryDir folder;
    // The QFile is local to the lambda, so each file is closed and flushed by the time the lambda
    // returns, well before bibtex starts. A short write counts as a failure.
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(QLatin1String(name)));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // The .aux file is what LaTeX would have left for bibtex: \citation{*} asks for every entry of
    // refs.bib, so the citation key need not be known here.
    if (!write("refs.bib", entry.toUtf8()) || !write("fields.bst", kFieldsStyle)
        || !write("run.aux", "\\citation{*}\n\\bibdata{refs}\n\\bibstyle{fields}\n"))
        return {};
    QProcess bibtex;
    bibtex.setWorkingDirectory(folder.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With both search paths set to the working folder alone, bibtex reads the two files just
    // written and no others of the same name installed elsewhere.
    environment.insert(QStringLiteral("BIBINPUTS"), QStringLiteral("."));
    environment.insert(QStringLiteral("BSTINPUTS"), QStringLiteral("."));
    bibtex.setProcessEnvironment(environment);
    bibtex.setProcessChannelMode(QProcess::MergedChannels);
    bibtex.start(QStringLiteral("bibtex"), {QStringLiteral("run")});
    // False when bibtex could not be started as well as when it takes more than 30 seconds. The
    // log is still empty then, so a failure without any text points to one of these.
    if (!bibtex.waitForFinished(30000))
        return {};
    // Read before the exit code is looked at, so that the caller has bibtex's own message when the
    // run failed.
    log = QString::fromUtf8(bibtex.readAll());
    QFile output(folder.filePath(QStringLiteral("run.bbl")));
    if (bibtex.exitCode() != 0 || !output.open(QIODevice::ReadOnly))
        return {};
    QStringList fields;
    // The result keeps the order in which the style writes its fields. bibtex breaks output lines
    // longer than 79 characters, and a continued line would become an item of its own here, so the
    // texts in the table have to stay short enough for one line.
    for (const QString& line : QString::fromUtf8(output.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The style writes the tag first, so the first equals sign is the separator and later ones
        // belong to the text. "PY=2011" becomes "PY  - 2011".
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        fields << line.left(equals) + QStringLiteral("  - ") + printed(line.mid(equals + 1));
    }
    return fields;
}

} // namespace

// The first tests call the formatting functions directly with values made up here. The clipboard
// tests go through a real main window on a fixture database, where the event comes from the file
// that init() writes.
class ReferencesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setUpTestCase(); }
    // Qt Test calls this before each row of a data table as well as before each plain test, so a
    // test may delete or change the file without affecting the next.
    void init() { writeIdentity(); }
    // The result of remove() is ignored, since withoutTheIdentityNothingIsCopied() has already
    // deleted the file.
    void cleanup() { QFile::remove(identityPath()); }

    void abntNames_data();
    void abntNames();
    void abntReferences_data();
    void abntReferences();
    void bibtexAndRis();
    void bibtexReadsEveryFieldBackAsWritten_data();
    void bibtexReadsEveryFieldBackAsWritten();
    void anIdentityNotInUtf8CitesNothing();
    void clipboardAfterEachEntry_data();
    void clipboardAfterEachEntry();
    void ctrlCOnAListCopiesTheAbntReference();
    void withoutTheIdentityNothingIsCopied();
};

void ReferencesTest::abntNames_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("cited");
    QTest::newRow("given names and a surname") << utf8("ANA LUÍZA NOGUEIRA") << utf8("NOGUEIRA, Ana Luíza");
    // A particle in front of the surname does not move with it: "DOS" stays behind the given
    // names, in lower case, and only "SANTOS" comes to the front.
    QTest::newRow("particles in lower case") << utf8("MARIA DA CONCEIÇÃO DOS SANTOS")
                                             << utf8("SANTOS, Maria da Conceição dos");
    // Here the last word alone is not the surname: the suffix takes the word before it along, and
    // the particle "da" still goes to the end.
    QTest::newRow("a suffix kept with the surname") << utf8("MARCOS ANTÔNIO DA ROCHA FILHO")
                                                    << utf8("ROCHA FILHO, Marcos Antônio da");
    QTest::newRow("Júnior") << utf8("PAULO CÉSAR LIMA JÚNIOR") << utf8("LIMA JÚNIOR, Paulo César");
    QTest::newRow("Neto") << utf8("LUIZ COSTA NETO") << utf8("COSTA NETO, Luiz");
    QTest::newRow("an apostrophe in the surname") << utf8("ANA LUÍZA D'ÁVILA") << utf8("D'ÁVILA, Ana Luíza");
    QTest::newRow("an apostrophe in a given name") << utf8("JOANA D'ARC SILVA") << utf8("SILVA, Joana D'Arc");
    QTest::newRow("accents and a cedilla") << utf8("CÉLIA CONCEIÇÃO ÍRIS GONÇALVES")
                                           << utf8("GONÇALVES, Célia Conceição Íris");
    QTest::newRow("a hyphen") << utf8("ANA-MARIA COSTA") << utf8("COSTA, Ana-Maria");
    QTest::newRow("an initial") << utf8("CARLOS E. PIRES") << utf8("PIRES, Carlos E.");
    QTest::newRow("one name only") << utf8("PELÉ") << utf8("PELÉ");
    // The limit of the suffix rule. "LUIZ COSTA NETO" has a word to spare between given name and
    // suffix, but "JOSÉ FILHO" would be left with no given name, so the suffix serves as the
    // surname.
    QTest::newRow("a suffix after one name is the surname") << utf8("JOSÉ FILHO") << utf8("FILHO, José");
    QTest::newRow("extra blanks") << utf8("  ANA   SOUZA ") << utf8("SOUZA, Ana");
    // These rows need case rules beyond the Portuguese letters: "ΕΛΈΝΗ" has to become "Ελένη",
    // accent included. A name of a single word gets no comma, whatever its script.
    QTest::newRow("Polish") << utf8("ŁUKASZ WÓJCIK") << utf8("WÓJCIK, Łukasz");
    QTest::newRow("Cyrillic") << utf8("БОРИС БОГОМОЛОВ") << utf8("БОГОМОЛОВ, Борис");
    QTest::newRow("Greek") << utf8("ΕΛΈΝΗ ΠΑΠΑΔΟΠΟΎΛΟΥ") << utf8("ΠΑΠΑΔΟΠΟΎΛΟΥ, Ελένη");
    QTest::newRow("Chinese, one name as written") << utf8("胡玮文") << utf8("胡玮文");
}

void ReferencesTest::abntNames()
{
    QFETCH(QString, stored);
    QFETCH(QString, cited);
    QCOMPARE(pages::abntName(stored), cited);
}

void ReferencesTest::abntReferences_data()
{
    QTest::addColumn<QString>("authors");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("event"); // name, edition, city, year
    QTest::addColumn<QString>("reference");
    const QStringList event{kEvent.name, kEvent.edition, kEvent.city, kEvent.year};
    // Starts with a blank because the mark that ends the title belongs to the part before it. The
    // edition "7" is cited as "7.", the name in capitals, and the city twice, as the place of the
    // event and of publication.
    const QString tail = utf8(" In: CONGRESSO BRASILEIRO DE AGROECOLOGIA E AMBIENTE, 7., 2011, Santa Aurora. Anais [...]. "
                              "Santa Aurora: 2011.");
    QTest::newRow("two authors") << utf8("ANA LUÍZA D'ÁVILA; CARLOS EDUARDO NOGUEIRA") << utf8("TÍTULO DO TRABALHO")
                                 << event << utf8("D'ÁVILA, Ana Luíza; NOGUEIRA, Carlos Eduardo. Título do trabalho.") + tail;
    QTest::newRow("one author") << utf8("MARCOS ANTÔNIO DA ROCHA FILHO") << utf8("ÁGUA E SOLO") << event
                                << utf8("ROCHA FILHO, Marcos Antônio da. Água e solo.") + tail;
    QTest::newRow("three authors, all named") << utf8("ANA SOUZA; JOÃO PIRES; LIA MOTA") << utf8("SOLOS") << event
                                              << utf8("SOUZA, Ana; PIRES, João; MOTA, Lia. Solos.") + tail;
    // With the row above this fixes the boundary: three authors are all named, four leave only the
    // first.
    QTest::newRow("four authors: the first and et al.") << utf8("ANA SOUZA; JOÃO PIRES; LIA MOTA; RUI DIAS")
                                                        << utf8("SOLOS") << event
                                                        << utf8("SOUZA, Ana et al. Solos.") + tail;
    // Two names are listed, fewer than the limit, yet the "et al." in the stored text has the same
    // effect as a fourth author: only the first is cited.
    QTest::newRow("an authors text cut short with et al.") << utf8("ANA SOUZA; JOÃO PIRES et al.") << utf8("SOLOS")
                                                           << event << utf8("SOUZA, Ana et al. Solos.") + tail;
    // The question mark takes the place of the full stop, so none follows it.
    QTest::newRow("a title that ends a sentence") << utf8("ANA SOUZA") << utf8("O QUE É AGROECOLOGIA?") << event
                                                  << utf8("SOUZA, Ana. O que é agroecologia?") + tail;
    QTest::newRow("no authors: the title's first word in capitals") << QString() << utf8("ÁGUA E SOLO") << event
                                                                    << utf8("ÁGUA e solo.") + tail;
    // A missing edition leaves out its number and comma. A missing city also goes from the event's
    // part, but as the place of publication it is replaced by "[S. l.]".
    QTest::newRow("no edition, no city") << utf8("ANA SOUZA") << utf8("SOLOS")
                                         << QStringList{utf8("Encontro de Solos"), QString(), QString(), utf8("2024")}
                                         << utf8("SOUZA, Ana. Solos. In: ENCONTRO DE SOLOS, 2024. Anais [...]. [S. l.]: 2024.");
}

void ReferencesTest::abntReferences()
{
    QFETCH(QString, authors);
    QFETCH(QString, title);
    QFETCH(QStringList, event);
    QFETCH(QString, reference);
    // The indexes follow the order noted at the "event" column. The ISBN is left empty because the
    // table has no column for it.
    const pages::CitedEvent cited{event[0], event[1], event[2], event[3], QString()};
    QCOMPARE(pages::abntReference({utf8("12"), title, authors, QString()}, cited), reference);
}

void ReferencesTest::bibtexAndRis()
{
    pages::CitedEvent event = kEvent;
    event.isbn = utf8("978-85-7000-000-1");
    // One paper for both formats, chosen for what they treat differently: "%" and "&" are escaped
    // in BibTeX and plain in RIS, and the "et al." becomes "and others" in BibTeX but leaves no
    // trace in RIS.
    const pages::CitedPaper paper{utf8("12"), utf8("USO DE 50% DA ÁGUA & SOLO"),
                                  utf8("JOÃO D'ÁVILA; MARCOS ANTÔNIO DA ROCHA FILHO et al."), QString()};
    // The key is the first surname without accent or apostrophe in lower case, then the year and
    // the paper's number: davila, 2011, 12. The inner braces keep their capitals in bibliography
    // styles that put titles in lower case.
    QCOMPARE(pages::bibtexReference(paper, event),
             utf8("@inproceedings{davila2011-12,\n"
                  "  author = {D'Ávila, João and Rocha Filho, Marcos Antônio da and others},\n"
                  "  title = {{U}so de 50\\% da água \\& solo},\n"
                  "  booktitle = {{A}nais do 7º {C}ongresso {B}rasileiro de {A}groecologia e {A}mbiente},\n"
                  "  address = {Santa Aurora},\n"
                  "  year = {2011},\n"
                  "  isbn = {978-85-7000-000-1},\n"
                  "}\n"));
    // Each line ends in CR LF, and the closing "ER  - " keeps its trailing blank although nothing
    // follows it.
    QCOMPARE(pages::risReference(paper, event),
             utf8("TY  - CPAPER\r\n"
                  "AU  - D'Ávila, João\r\n"
                  "AU  - Rocha Filho, Marcos Antônio da\r\n"
                  "TI  - Uso de 50% da água & solo\r\n"
                  "T2  - Anais do 7º Congresso Brasileiro de Agroecologia e Ambiente\r\n"
                  "CY  - Santa Aurora\r\n"
                  "PY  - 2011\r\n"
                  "SN  - 978-85-7000-000-1\r\n"
                  "ER  - \r\n"));
}

void ReferencesTest::bibtexReadsEveryFieldBackAsWritten_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("authors");
    // bibtex counts braces even behind a backslash, so "\}" would still close the field early. A
    // lone brace therefore has to be written as a command, which printed() turns back.
    QTest::newRow("a closing brace alone") << utf8("O SOLO } E A ÁGUA") << utf8("ANA SOUZA");
    QTest::newRow("an opening brace alone") << utf8("O SOLO { E A ÁGUA") << utf8("ANA SOUZA");
    // The number of braces is balanced here, only their order is not, so counting them is not
    // enough to tell that they need escaping.
    QTest::newRow("braces the wrong way round") << utf8("}{ SOLO") << utf8("ANA SOUZA");
    QTest::newRow("a backslash") << utf8("DADOS EM C:\\SOLOS\\") << utf8("ANA SOUZA");
    QTest::newRow("a circumflex and a tilde") << utf8("ÁREA DE 10^4 M² ~ 1 HA") << utf8("ANA SOUZA");
    QTest::newRow("& % $ # _") << utf8("50% DE R$ 10 & #1 DO ITEM_A") << utf8("ANA SOUZA");
    // bibtex splits the author field at the word "and" in either case. Left bare, this name would
    // come back as two authors and the entry would have three instead of two.
    QTest::newRow("And inside a name") << utf8("SOLOS") << utf8("ROSA AND LIMA; JOÃO PIRES");
    QTest::newRow("and in lower case inside a name") << utf8("SOLOS") << utf8("ROSA and LIMA; JOÃO PIRES");
    // In bibtex a second comma makes the middle part a "Jr.", which the style does not write, so
    // that part of the name would be missing from the result.
    QTest::newRow("a comma inside a name") << utf8("SOLOS") << utf8("ANA SOUZA, NETA; JOÃO PIRES");
    QTest::newRow("a brace inside a name") << utf8("SOLOS") << utf8("ANA {SOUZA");
}

// bibtex itself reads the entry with a style that writes every field out: each field, and each
// author, is the RIS record's, as written.
void ReferencesTest::bibtexReadsEveryFieldBackAsWritten()
{
    QFETCH(QString, title);
    QFETCH(QString, authors);
    pages::CitedEvent event = kEvent;
    event.isbn = utf8("978-85-7000-000-1");
    const pages::CitedPaper paper{utf8("12"), title, authors, QString()};
    QString log;
    const QStringList read = readByBibtex(pages::bibtexReference(paper, event), log);
    QVERIFY2(!read.isEmpty(), qPrintable(log));
    // Looked for separately, because readByBibtex() only gives up on a failed exit code.
    QVERIFY2(!log.contains(QStringLiteral("Warning")), qPrintable(log));
    QStringList record = pages::risReference(paper, event).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // TY and ER frame the record and have no counterpart in the style. What remains is in the
    // order the style writes, authors first and ISBN last, so the two lists can be compared item
    // by item.
    record.removeIf([](const QString& line) { return line.startsWith(QLatin1String("TY")) || line.startsWith(QLatin1String("ER")); });
    QCOMPARE(read, record);
}

void ReferencesTest::anIdentityNotInUtf8CitesNothing()
{
    // The empty last member, the ISBN, does not stop the event from being cited. This first check
    // shows that the two refusals below come from the city's bytes alone.
    EventIdentity identity{"Congresso", "7", "Santa Aurora", "2011", ""};
    QVERIFY(pages::citedEvent(identity));
    // The escape ends at "l", which is no hexadecimal digit. In UTF-8 the byte ED has to be
    // followed by continuation bytes, and "l" is not one.
    identity.city = "Bras\xedlia"; // Windows-1252
    QVERIFY(!pages::citedEvent(identity));
    identity.city = "Santa Aurora\xc3"; // a character cut short at the end
    QVERIFY(!pages::citedEvent(identity));
}

void ReferencesTest::clipboardAfterEachEntry_data()
{
    using Steps = std::function<QWidget*(TfrmMain&)>; // shows the paper, returns where the menu opens
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("start"); // how the copied text starts
    // Each of these gets the window to where the paper is shown and leaves the menu to the test,
    // which picks the spot by the widget returned.
    const Steps paperRow = [](TfrmMain& main) -> QWidget* {
        clickOn(main.SpeedButton2);
        return main.paperList->DBCtrlGrid2;
    };
    const Steps abstract = [](TfrmMain& main) -> QWidget* {
        clickOn(main.SpeedButton2);
        main.paperList->DBCtrlGrid2->pressRow(0);
        // The viewport and not the view itself: in a scroll area the pointer's events arrive at
        // the viewport.
        return main.paperList->wbResumo->view()->viewport();
    };
    const Steps agendaRow = [](TfrmMain& main) -> QWidget* {
        clickOn(main.SpeedButton4);
        main.programme->dbctgTodos->pressRow(0);
        // "Pôsteres I" of papers 4 and 13, one of two sessions of that name and time
        pressRowWith(main.programme->DBCtrlGrid1, dtmMain->IBqrySessao, "ID_SES", QStringLiteral("102"));
        return main.programme->dbctgAgenda;
    };
    // The ABNT rows give the whole reference. For BibTeX and RIS the beginning is enough to tell
    // the format, as bibtexAndRis() compares their full text.
    QTest::newRow("paper row, ABNT") << paperRow << utf8("Copiar referência (ABNT)") << utf8(kPaper12Abnt);
    QTest::newRow("paper row, BibTeX") << paperRow << utf8("Copiar BibTeX") << utf8("@inproceedings{davila2011-12,");
    QTest::newRow("paper row, RIS") << paperRow << utf8("Copiar RIS") << utf8("TY  - CPAPER");
    QTest::newRow("abstract page, ABNT") << abstract << utf8("Copiar referência (ABNT)") << utf8(kPaper12Abnt);
    QTest::newRow("abstract page, RIS") << abstract << utf8("Copiar RIS") << utf8("TY  - CPAPER");
    // A different paper from the rows above, and not the first of its agenda: copying the row that
    // was current before the press would give another text.
    QTest::newRow("agenda row, ABNT") << agendaRow << utf8("Copiar referência (ABNT)")
                                      << utf8("SOUZA, Ana Paula. Pesca artesanal e renda. In: CONGRESSO BRASILEIRO DE "
                                              "AGROECOLOGIA E AMBIENTE, 7., 2011, Santa Aurora. Anais [...]. Santa Aurora: 2011.");
}

// The menu of the first row of the title list (paper 12) and of the second row of the first
// session's agenda (paper 13), which the right press makes current.
void ReferencesTest::clipboardAfterEachEntry()
{
    using Steps = std::function<QWidget*(TfrmMain&)>;
    // The alias has to name the same type as in the data function, since QFETCH checks the type of
    // the column.
    QFETCH(Steps, steps);
    QFETCH(QString, caption);
    QFETCH(QString, start);
    // Destroyed in reverse order: first the window, then the database it works on, and the
    // reporter last, so it is there for messages during the closing too.
    RecordingReporter reporter;
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true});
    MainWindow window(database);
    window.main->show();
    QWidget* where = steps(*window.main);
    // Noted after the steps, which change pages themselves, so the later comparison is about the
    // menu only.
    const int page = window.page();
    // Null for the abstract page, whose viewport is no PanelList. That case takes the last branch
    // below, a fixed point near the page's corner.
    auto* list = qobject_cast<widgets::PanelList*>(where);
    if (list && list == window.main->programme->dbctgAgenda)
        askForMenu(list, list->slotRect(1).center()); // a right press makes the row current
    else if (list)
        askForMenu(list, list->slotRect(0).center());
    else
        askForMenu(where, {20, 20});
    // Emptied right before the choice, so a text left by an earlier row cannot pass for this
    // one's.
    QGuiApplication::clipboard()->clear();

    QMenu* menu = openMenu();
    QVERIFY(menu);
    QVERIFY(entry(menu, caption)->isEnabled());
    choose(menu, caption);
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(copied.startsWith(start), qPrintable(copied));
    QCOMPARE(window.page(), page); // the menu opens nothing
    QCOMPARE(reporter.messages, QStringList());
}

void ReferencesTest::ctrlCOnAListCopiesTheAbntReference()
{
    RecordingReporter reporter;
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true});
    MainWindow window(database);
    QVERIFY(window.showActive());
    clickOn(window.main->SpeedButton2);
    widgets::PanelList* list = window.main->paperList->DBCtrlGrid2;
    list->setFocus();
    // Moving off the first row shows that the shortcut follows the current row rather than the top
    // of the list.
    QTest::keyClick(list, Qt::Key_Down); // paper 2
    QGuiApplication::clipboard()->clear();

    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             utf8("D'ÁVILA, João. A água no semiárido nordestino. In: CONGRESSO BRASILEIRO DE AGROECOLOGIA E "
                  "AMBIENTE, 7., 2011, Santa Aurora. Anais [...]. Santa Aurora: 2011."));
    QCOMPARE(window.page(), 0);

    // From the keyboard (Shift+F10, or the Menu key, which the window system sends as a request for
    // the menu) it opens beside the current row.
    for (const bool menuKey : {false, true}) {
        if (menuKey)
            askForMenu(list, {}, QContextMenuEvent::Keyboard);
        else
            QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
        QMenu* menu = openMenu();
        QVERIFY2(menu, menuKey ? "Menu" : "Shift+F10");
        // A menu is a window of its own, so its position is global and has to be brought into the
        // list's coordinates before the comparison.
        QVERIFY(list->slotRect(list->currentSlot()).contains(list->mapFromGlobal(menu->pos())));
        // Closed in each round, or the second one could find the first one's menu and pass without
        // opening any.
        menu->close();
    }
    QCOMPARE(reporter.messages, QStringList());
}

void ReferencesTest::withoutTheIdentityNothingIsCopied()
{
    // Undoes what init() has just written, and before the window is built, so no part of it can
    // have seen the file.
    QFile::remove(identityPath());
    RecordingReporter reporter;
    testsupport::FixtureDatabase database(testsupport::sampleFixtureSql(), {.readOnly = true});
    MainWindow window(database);
    QVERIFY(window.showActive());
    clickOn(window.main->SpeedButton2);
    widgets::PanelList* list = window.main->paperList->DBCtrlGrid2;
    askForMenu(list, list->slotRect(0).center());
    QMenu* menu = openMenu();
    QVERIFY(menu);
    for (const char* caption : {"Copiar referência (ABNT)", "Copiar BibTeX", "Copiar RIS"})
        QVERIFY2(!entry(menu, utf8(caption))->isEnabled(), caption);
    menu->close();

    // A known text rather than an empty clipboard, so a shortcut that copied an empty reference
    // would be noticed as well.
    QGuiApplication::clipboard()->setText(QStringLiteral("unchanged"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("unchanged"));
    QCOMPARE(reporter.messages, QStringList());
}

QTEST_MAIN(ReferencesTest)
#include "test_references.moc"
