// An event whose people write Polish, Czech, Vietnamese, Greek, Cyrillic and Chinese, built by
// verdalia-build from spreadsheets and read through the real data module and pages: every name
// comes back byte for byte, the lists in dictionary order, and both searches find them.

#include "../pages/main_window.h"

#include "builder_run.h"
#include "pages/Authors.h"
#include "pages/FreeSearch.h"
#include "pages/PaperList.h"
#include "pages/Programme.h"
#include "pages/Search.h"
#include "support/recording_reporter.h"
#include "widgets/dbgrid.h"
#include "widgets/edit.h"
#include "widgets/label.h"
#include "widgets/panellist.h"
#include "widgets/textline.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace pagestest;
using testbuilder::runBuilder;

namespace {

// Each paper: id, title, authors. Byte order would put every accented or non-Latin initial
// after Z, and ZULEICA before ZÉLIA.
constexpr const char* kPapers = R"(id,titulo,autores,categoria,formato
1,Zinco no solo,Zuleica Dias,Solos,Pôster
2,Água de reúso,Álvaro Souza; Zélia Ramos,Solos,Pôster
3,Ervas daninhas,Alves Pinto; Jose Silva,Solos,Pôster
4,Łąki i pastwiska,Łukasz Wójcik; Luiz Costa,Solos,Pôster
5,Půda a voda,Řehoř Novák,Solos,Pôster
6,Lúa gạo ở đồng bằng,Nguyễn Đức Thắng,Solos,Pôster
7,Έδαφος και νερό,Ελένη Παπαδοπούλου,Solos,Pôster
8,Почва и вода,Борис Богомолов,Solos,Pôster
9,水稻灌溉,胡玮文,Solos,Pôster
10,Érica e a chuva,José Silva,Solos,Pôster
)";

// The last column ties each row to an id of kPapers. All ten papers share one session, so the
// programme adds no order of its own to the lists.
constexpr const char* kProgramme = "dia,sessao,sala,local,inicio,fim,trabalho\n"
                                   "2024-08-20,Solos,1,Sala Ipê,08:00,10:00,1\n"
                                   "2024-08-20,Solos,1,Sala Ipê,08:00,10:00,2\n"
                                   "2024-08-20,Solos,1,Sala Ipê,08:00,10:00,3\n"
                                   "2024-08-20,Solos,1,Sala Ipê,08:00,10:00,4\n"
                                   "2024-08-20,Solos,1,Sala Ipê,08:00,10:00,5\n"
                                   "2024-08-20,Solos,1,Sala Ipê,08:00,10:00,6\n"
                                   "2024-08-20,Solos,1,Sala Ipê,08:00,10:00,7\n"
                                   "2024-08-20,Solos,1,Sala Ipê,08:00,10:00,8\n"
                                   "2024-08-20,Solos,1,Sala Ipê,08:00,10:00,9\n"
                                   "2024-08-20,Solos,1,Sala Ipê,08:00,10:00,10\n";

// Latin with marks, Cyrillic and Chinese stand in one line. The identity test looks for the whole
// of it, line end included, in the built evento.conf.
constexpr const char* kIdentity = "nome=Congresso Internacional de Solos — Łódź, Київ, 北京\n";

// A failed check returns from this function only, but it is still recorded against the test that
// called it.
void write(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// Every value of `field` as the bytes the query hands out.
QList<QByteArray> bytesOf(dataset::Query& query, const char* field)
{
    // The limit of 1048576 rows is far above the ten papers and their authors, so the loop below
    // sees the whole result.
    query.fetchUpTo(1 << 20);
    QList<QByteArray> values;
    const int index = query.fieldIndex(field);
    for (int row = 0; row < query.recordCount(); ++row)
        values << QByteArray::fromStdString(query.text(row, index));
    return values;
}

// Comparing bytes rather than QString makes the check strict: a letter stored as base plus
// combining mark would differ from the same letter in one code point.
QList<QByteArray> utf8List(std::initializer_list<const char*> texts)
{
    QList<QByteArray> list;
    for (const char* text : texts)
        list << QByteArray(text);
    return list;
}

// One character drawn alone, black on white, as the lists draw a line.
QImage drawn(const QString& character, const QFont& font)
{
    // The canvas has a fixed size and format, so two drawings can be compared pixel by pixel. The
    // character starts near the left, which leaves the bottom right corner white for ink().
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    widgets::TextLine(character, font).draw(painter, QPointF(8, 40));
    return image;
}

// Pixels darker than the background.
int ink(const QImage& image)
{
    // The bottom right pixel stands for the background, so this works on a coloured list row as
    // well as on white. That corner must hold no text.
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    int dark = 0;
    // A pixel counts when it is more than 64 grey levels darker than the background: on white,
    // 255, a grey of 190 counts and 191 does not. Faint smoothing at the edges is ignored.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) + 64 < qGray(background);
    return dark;
}

} // namespace

// The event is built once and one window serves all the tests, so each test first goes to the page
// or list it needs and does not rely on what the one before it left there. Most end by checking
// that nothing was reported to m_errors.
class EveryScriptTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setUpTestCase();
        const QString input = m_input.path();
        write(input + QStringLiteral("/trabalhos.csv"), kPapers);
        write(input + QStringLiteral("/programa.csv"), kProgramme);
        write(input + QStringLiteral("/evento.conf"), kIdentity);
        const QString out = m_folder.filePath(QStringLiteral("anais"));
        m_out = out;
        const testbuilder::Run run = runBuilder({QStringLiteral("--out"), out, input});
        // The builder's own error text becomes the failure message, as its exit status alone would
        // not tell which input was refused.
        QVERIFY2(run.status == 0, qPrintable(run.err));
        // The window can only be made here, once the build has written the database it opens. That
        // is why it is held in an optional.
        m_window.emplace((out + QStringLiteral("/KAVEL.GDB")).toStdString());
        m_window->splash.show();
        // The way in is the visitor's: the splash is shown and its button pressed before any test
        // uses the main window.
        clickOn(m_window->splash.SpeedButton7);
    }

    void titleListInDictionaryOrder()
    {
        m_window->main->paperList->listAllByTitle();
        QCOMPARE(bytesOf(m_window->data.IBqryPesquisa, "TITULO"),
                 utf8List({"ÁGUA DE REÚSO", "ÉRICA E A CHUVA", "ERVAS DANINHAS", "ŁĄKI I PASTWISKA", "LÚA GẠO Ở ĐỒNG BẰNG",
                           "PŮDA A VODA", "ZINCO NO SOLO", "ΈΔΑΦΟΣ ΚΑΙ ΝΕΡΌ", "ПОЧВА И ВОДА", "水稻灌溉"}));
        // Rows 3 and 4, counted from zero, are the ŁĄKI and LÚA papers. A paper's authors keep the
        // spreadsheet's order: ŁUKASZ stays before LUIZ, though the list of authors sorts them the
        // other way.
        QCOMPARE(bytesOf(m_window->data.IBqryPesquisa, "AUTORES").mid(3, 2),
                 utf8List({"ŁUKASZ WÓJCIK; LUIZ COSTA", "NGUYỄN ĐỨC THẮNG"}));
        QCOMPARE(m_errors.messages, QStringList());
    }

    // The pages and the identity keep every character as written.
    void pagesAndIdentityKeepEveryCharacter_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("written");
        // A paper's page carries its id in its name, so trab_9 is the Chinese paper of kPapers.
        QTest::newRow("a Chinese paper's page") << QStringLiteral("conteudo/res/trab_9.htm") << QByteArray("水稻灌溉");
        QTest::newRow("its author") << QStringLiteral("conteudo/res/trab_9.htm") << QByteArray("胡玮文");
        // The page keeps the mixed case of the spreadsheet, where the database answers in
        // capitals.
        QTest::newRow("a Vietnamese title as written") << QStringLiteral("conteudo/res/trab_6.htm")
                                                       << QByteArray("Lúa gạo ở đồng bằng");
        QTest::newRow("a Greek name as written") << QStringLiteral("conteudo/res/trab_7.htm")
                                                 << QByteArray("Ελένη Παπαδοπούλου");
        QTest::newRow("the identity") << QStringLiteral("evento.conf") << QByteArray(kIdentity);
        QTest::newRow("the president's page") << QStringLiteral("site/index.htm") << QByteArray("Łódź, Київ, 北京");
    }

    void pagesAndIdentityKeepEveryCharacter()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, written);
        QFile page(m_out + QLatin1Char('/') + file);
        // Opened without text mode, so the bytes are compared as they lie on disk.
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY(page.readAll().contains(written));
    }

    // The program's font has neither Cyrillic nor Chinese: the machine's fonts draw them
    // (fontconfig's fallback), where a missing glyph would leave an empty box.
    void namesAreDrawnWithoutEmptyBoxes_data()
    {
        // The field name serves twice: to find the row in the query and to find the item that
        // draws that field in the list.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("a Cyrillic title") << QStringLiteral("TITULO") << utf8("ПОЧВА И ВОДА");
        QTest::newRow("a Cyrillic name") << QStringLiteral("AUTORES") << utf8("БОРИС БОГОМОЛОВ");
        QTest::newRow("a Chinese title") << QStringLiteral("TITULO") << utf8("水稻灌溉");
        QTest::newRow("a Chinese name") << QStringLiteral("AUTORES") << utf8("胡玮文");
    }

    void namesAreDrawnWithoutEmptyBoxes()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        // Lists every paper again, since a search run earlier in the shared window would leave
        // only its hits in this query.
        m_window->main->paperList->listAllByTitle();
        auto& papers = m_window->data.IBqryPesquisa;
        // Moving the query's current row takes the list along, which brings the wanted paper onto
        // a visible panel.
        papers.moveTo(static_cast<int>(column(papers, field.toLatin1().constData()).indexOf(text)));
        widgets::PanelList& list = *m_window->main->paperList->DBCtrlGrid2;
        const int slot = list.currentSlot();
        // The slot is used as a panel index below, so a row without a panel has to stop the test
        // here.
        QVERIFY(slot >= 0);
        const auto item = std::find_if(list.items().begin(), list.items().end(),
                                       [&](const widgets::RowItem& row) { return row.field == field.toStdString(); });
        QVERIFY(item != list.items().end());
        QVERIFY(list.panelTexts(slot).contains(text));

        // A character no font has shows what an empty box looks like in this font.
        const QImage box = drawn(QString(QChar(0x0378)), item->look.font);
        // The loop goes by UTF-16 unit. The texts of the table have one unit for each character;
        // one needing a surrogate pair would be cut in two.
        for (const QChar character : text) {
            // A space leaves no ink and would fail the check below.
            if (character.isSpace())
                continue;
            const QImage glyph = drawn(QString(character), item->look.font);
            // Both halves are needed: a glyph may come out blank, or as the same box that the
            // unassigned character gives.
            QVERIFY2(ink(glyph) > 0 && glyph != box, qPrintable(QString(character)));
        }
        // The item's rectangle is relative to its panel, so it is moved by the panel's corner
        // before that part of the list is grabbed. This shows that the list itself draws something
        // there, not only TextLine.
        const QRect where = item->rect.translated(list.slotRect(slot).topLeft());
        QVERIFY(ink(list.grab(where).toImage()) > 0);
        QCOMPARE(m_errors.messages, QStringList());
    }

    // JOSÉ SILVA and JOSE SILVA are two people, and stay two.
    void authorsInDictionaryOrder()
    {
        clickOn(m_window->main->SpeedButton1);
        QCOMPARE(bytesOf(m_window->data.IBqryAutores, "NOME"),
                 utf8List({"ÁLVARO SOUZA", "ALVES PINTO", "JOSE SILVA", "JOSÉ SILVA", "LUIZ COSTA", "ŁUKASZ WÓJCIK",
                           "NGUYỄN ĐỨC THẮNG", "ŘEHOŘ NOVÁK", "ZÉLIA RAMOS", "ZULEICA DIAS", "ΕΛΈΝΗ ΠΑΠΑΔΟΠΟΎΛΟΥ",
                           "БОРИС БОГОМОЛОВ", "胡玮文"}));
        QCOMPARE(m_errors.messages, QStringList());
    }

    void authorsPapers_data()
    {
        QTest::addColumn<QString>("author");
        QTest::addColumn<QByteArray>("title");
        // These authors have one paper each, so the expected result is a list of exactly one
        // title.
        QTest::newRow("Chinese") << utf8("胡玮文") << QByteArray("水稻灌溉");
        QTest::newRow("Cyrillic") << utf8("БОРИС БОГОМОЛОВ") << QByteArray("ПОЧВА И ВОДА");
        QTest::newRow("Greek") << utf8("ΕΛΈΝΗ ΠΑΠΑΔΟΠΟΎΛΟΥ") << QByteArray("ΈΔΑΦΟΣ ΚΑΙ ΝΕΡΌ");
        QTest::newRow("Vietnamese") << utf8("NGUYỄN ĐỨC THẮNG") << QByteArray("LÚA GẠO Ở ĐỒNG BẰNG");
        QTest::newRow("Czech") << utf8("ŘEHOŘ NOVÁK") << QByteArray("PŮDA A VODA");
    }

    void authorsPapers()
    {
        QFETCH(QString, author);
        QFETCH(QByteArray, title);
        clickOn(m_window->main->SpeedButton1);
        auto& authors = m_window->data.IBqryAutores;
        const int row = static_cast<int>(column(authors, "NOME").indexOf(author));
        // A name that is not found gives -1, which must not reach moveTo().
        QVERIFY(row >= 0);
        authors.moveTo(row);
        // Calls the grid's double-click handler directly for the current row. The author's papers
        // arrive in IBqryAgenda, not in the query that the title list and searches fill.
        m_window->main->authors->DBGrid1DblClick();
        QCOMPARE(bytesOf(m_window->data.IBqryAgenda, "TITULO"), QList<QByteArray>{title});
        QCOMPARE(m_errors.messages, QStringList());
    }

    // What the visitor types in lower case becomes the stored capitals.
    void searchByAuthor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("papers");
        QTest::newRow("a Polish name in lower case") << utf8("łukasz") << QStringList{QStringLiteral("4")};
        QTest::newRow("Cyrillic in lower case") << utf8("богомолов") << QStringList{QStringLiteral("8")};
        QTest::newRow("Greek with its accent") << utf8("ελένη") << QStringList{QStringLiteral("7")};
        // Unlike the free search, this one tells accents apart: "josé" finds paper 10 and not
        // paper 3, and "jose" the reverse.
        QTest::newRow("an accent typed is an accent sought") << utf8("josé") << QStringList{QStringLiteral("10")};
        QTest::newRow("and none typed, none") << utf8("jose") << QStringList{QStringLiteral("3")};
    }

    void searchByAuthor()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, papers);
        clickOn(m_window->main->SpeedButton3);
        auto& search = *m_window->main->search;
        // The window is shared, so the name typed for the previous row may still be in the field.
        search.edtAutor->clear();
        for (const QChar c : typed) // as an input method delivers what no key has
            QTest::sendKeyEvent(QTest::Click, search.edtAutor, Qt::Key_unknown, QString(c), Qt::NoModifier);
        // Typing must tick the author's box by itself; the test never sets it.
        QVERIFY(search.ckautor->isChecked());
        clickOn(search.SpeedButton6);
        QCOMPARE(column(m_window->data.IBqryPesquisa, "ID_TRA"), papers);
        QCOMPARE(m_errors.messages, QStringList());
    }

    void freeSearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("papers");
        // The start of a word is enough: "почв" finds ПОЧВА.
        QTest::newRow("a Cyrillic word, its start") << utf8("почв") << QStringList{QStringLiteral("8")};
        QTest::newRow("a Chinese name") << utf8("胡玮文") << QStringList{QStringLiteral("9")};
        // Chinese is written without spaces, so the last two characters of a three-character name
        // must be found without the first.
        QTest::newRow("part of a Chinese name") << utf8("玮文") << QStringList{QStringLiteral("9")};
        QTest::newRow("Greek without its accents") << utf8("εδαφος") << QStringList{QStringLiteral("7")};
        // The two words come from different fields of paper 4, the author and the title. Ł and ą
        // match plain l and a.
        QTest::newRow("Polish without its marks") << utf8("lukasz laki") << QStringList{QStringLiteral("4")};
        QTest::newRow("Vietnamese without its marks") << utf8("dong bang") << QStringList{QStringLiteral("6")};
    }

    void freeSearch()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, papers);
        auto& bar = *m_window->main->freeSearch;
        bar.open();
        bar.edtBuscaLivre->setText(typed);
        // The handler of the Return key is called directly, and the hits replace the rows of the
        // query that the title list uses.
        bar.edtBuscaLivreReturn();
        QCOMPARE(column(m_window->data.IBqryPesquisa, "ID_TRA"), papers);
        QCOMPARE(m_errors.messages, QStringList());
    }

private:
    const QTemporaryDir m_input;
    // Inside the test's own folder, as the browser reads pages from the program's folder only.
    QTemporaryDir m_folder{QCoreApplication::applicationDirPath() + QStringLiteral("/anais-XXXXXX")};
    QString m_out;
    RecordingReporter m_errors;
    // Declared last so that it is destroyed first: the window closes while the reporter still
    // exists and before the temporary folders are deleted.
    std::optional<MainWindow> m_window;
};

QTEST_MAIN(EveryScriptTest)
#include "test_every_script.moc"
