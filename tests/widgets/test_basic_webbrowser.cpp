/*
 * Opens pages written to disk in widgets::WebBrowser and checks what it shows, which links it
 * follows and which files it turns down. A Site writes the pages into a temporary folder under the
 * program's own, and a Scene shows one browser; the tests navigate and then read back the text,
 * the location or the painted pixels, mostly through the QTextBrowser inside the widget. The Site
 * is declared before the Scene, so the files outlive the browser that reads them. The macro sends
 * mouse input through the window system layer and has to come before QTest is included.
 */
#define QTEST_QPA_MOUSE_HANDLING

#include "widgets/webbrowser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <sys/stat.h>

using widgets::WebBrowser;

namespace {

const QColor kPictureColor(255, 0, 0);
// Must stay equal to the h1 colour written into estilo.css below.
const QColor kHeadingColor(0, 0, 255);

// A folder of local pages inside the program's folder, the only one the browser reads: a page
// with a style sheet and a picture in a subfolder.
struct Site {
    Site()
    {
        // Made first, because saving a picture does not create the folder it goes into.
        QDir(dir.path()).mkpath(QStringLiteral("img"));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(kPictureColor);
        // PNG keeps colours exactly, so the picture's pixels can be counted by their exact value.
        picture.save(path(QStringLiteral("img/quadro.png")));
        write(QStringLiteral("estilo.css"), "h1 { color: #0000ff; }");
        write(QStringLiteral("trab_1.htm"),
              "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"estilo.css\"></head>"
              "<body><h1>Resumo do trabalho</h1><p><img src=\"img/quadro.png\"></p></body></html>");
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Writes the bytes as given, with no conversion, so a test controls the page's encoding. A
    // failed or short write ends the whole run, since a missing page would look like a fault of
    // the browser.
    void write(const QString& name, const QByteArray& contents) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            qFatal("cannot write the fixture");
    }

    // Ready before the constructor's body writes into it, and removed with the Site. The program's
    // folder must be writable for this.
    QTemporaryDir dir{QCoreApplication::applicationDirPath() + QStringLiteral("/site-XXXXXX")};
};

struct Scene {
    Scene()
    {
        browser.resize(500, 300);
        browser.show();
        if (!QTest::qWaitForWindowExposed(&browser))
            qFatal("window not exposed");
    }

    QTextBrowser* view() const { return browser.findChild<QTextBrowser*>(); }
    QString shownText() const { return view()->toPlainText(); }

    // Counts exact matches only: the blended pixels at the edges of smoothed letters are left out,
    // so a count is exact for a flat picture but not for text.
    int pixelsOf(const QColor& color)
    {
        const QImage pixels = browser.grab().toImage();
        int count = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                count += pixels.pixel(x, y) == color.rgb();
        return count;
    }

    // A real click on the first character of a link's text.
    void clickLink(const QString& text)
    {
        QTextCursor found = view()->document()->find(text);
        // On failure this returns from the helper only; the calling test goes on, but the failure
        // is recorded.
        QVERIFY(!found.isNull());
        // Just after the first character, so the point lies within the link's text and not on its
        // outer edge.
        found.setPosition(found.selectionStart() + 1);
        const QPoint at = view()->cursorRect(found).center();
        // cursorRect() is in the viewport's coordinates, and the viewport is the widget that gets
        // the mouse events.
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at);
    }

    WebBrowser browser;
};

// All the bytes of a literal, NUL characters included.
template <std::size_t size>
QByteArray withNul(const char (&literal)[size])
{
    // The size leaves out only the NUL that ends the literal. Without a size, QByteArray would
    // stop at the first NUL inside.
    return QByteArray(literal, size - 1);
}

// The text the browser shows for a page of these bytes.
QString shownTextOf(const QByteArray& bytes)
{
    Site site;
    site.write(QStringLiteral("pagina.htm"), bytes);
    Scene scene;
    scene.browser.navigate(site.path(QStringLiteral("pagina.htm")));
    return scene.shownText();
}

} // namespace

class TestWebBrowser : public QObject {
    Q_OBJECT

private slots:
    void localPageShowsWithItsStyleAndPicture()
    {
        Site site;
        Scene scene;
        scene.browser.navigate(site.path(QStringLiteral("trab_1.htm")));

        QCOMPARE(scene.browser.location(), site.path(QStringLiteral("trab_1.htm")));
        QVERIFY(scene.shownText().contains(QStringLiteral("Resumo do trabalho")));
        // All 1200 pixels: the picture is shown unscaled and fully in view.
        QCOMPARE(scene.pixelsOf(kPictureColor), 40 * 30);
        QVERIFY(scene.pixelsOf(kHeadingColor) > 0);
    }

    // A picture named a hundred ways (a query after each) is read and decoded once; past the
    // page's bound on pixels, a picture shows as nothing.
    void picturesAreDecodedOncePerFileWithinThePagesBound()
    {
        Site site;
        // Each picture holds 16 million pixels. The test expects two of them, 32 million, to fit
        // the page's bound and a third, 48 million, to go past it.
        QImage large(4000, 4000, QImage::Format_RGB32);
        large.fill(kPictureColor);
        for (const char* name : {"grande.png", "outra.png", "terceira.png"})
            QVERIFY(large.save(site.path(QLatin1String(name))));
        QByteArray page;
        // Each query makes another address of the same file, so the document's own store of
        // resources cannot merge them. Counted per name, the hundred pictures would leave no room
        // for outra.png.
        for (int i = 0; i < 100; ++i)
            page += "<img src=\"grande.png?vez=" + QByteArray::number(i) + "\" width=\"4\" height=\"4\">";
        page += "<img src=\"outra.png\" width=\"4\" height=\"4\"><img src=\"terceira.png\" width=\"4\" height=\"4\">";
        site.write(QStringLiteral("fotos.htm"), page);
        Scene scene;
        scene.browser.navigate(site.path(QStringLiteral("fotos.htm")));
        scene.browser.grab(); // lays out and paints: every picture is asked for
        // Asks the document for a picture by the name the page uses, and so gets the image the
        // page was given.
        const auto picture = [&](const char* name) {
            return scene.view()->document()->resource(QTextDocument::ImageResource, QUrl(QLatin1String(name))).value<QImage>();
        };
        const QImage first = picture("grande.png?vez=0");
        QCOMPARE(first.size(), QSize(4000, 4000));
        // Copies of a QImage that share their pixels have the same cacheKey(); a second decoding
        // would have a new one.
        for (const char* other : {"grande.png?vez=1", "grande.png?vez=99"})
            QCOMPARE(picture(other).cacheKey(), first.cacheKey());
        QCOMPARE(picture("outra.png").size(), QSize(4000, 4000));
        // A refused picture comes back as a single pixel, not as a null image.
        QCOMPARE(picture("terceira.png").size(), QSize(1, 1));

        scene.browser.navigate(site.path(QStringLiteral("fotos.htm"))); // a page anew: a bound anew
        scene.browser.grab();
        QCOMPARE(picture("outra.png").size(), QSize(4000, 4000));
    }

    void missingPageShowsAMessageAndTheNextPageStillOpens()
    {
        Site site;
        Scene scene;
        const QString page = site.path(QStringLiteral("trab_1.htm"));
        const QString missing = site.path(QStringLiteral("trab_2.htm"));

        scene.browser.navigate(page);
        scene.browser.navigate(missing);
        QCOMPARE(scene.shownText(), QStringLiteral("Página não encontrada: ") + missing);
        // The location follows the page asked for, even though it could not be opened.
        QCOMPARE(scene.browser.location(), missing);

        scene.browser.navigate(page);
        QVERIFY(scene.shownText().contains(QStringLiteral("Resumo do trabalho")));
    }

    void remoteResourcesAreNotFetched()
    {
        QTcpServer server;
        // With no port given the system picks a free one, so the test cannot clash with another
        // program.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QByteArray remote = "http://127.0.0.1:" + QByteArray::number(server.serverPort());
        Site site;
        site.write(QStringLiteral("remoto.htm"),
                   "<html><head><link rel=\"stylesheet\" href=\"" + remote + "/estilo.css\"></head>"
                   "<body><p>Logotipo</p><img src=\"" + remote + "/logo.png\"></body></html>");
        Scene scene;

        scene.browser.navigate(site.path(QStringLiteral("remoto.htm")));
        scene.browser.grab(); // lays out and paints: every picture is asked for
        QVERIFY(scene.shownText().contains(QStringLiteral("Logotipo")));
        // The server never answers; a wait of 0 only looks whether a connection has come in by
        // now.
        QVERIFY(!server.waitForNewConnection(0));
    }

    void onlyLocalLinksAreFollowed_data()
    {
        QTest::addColumn<QByteArray>("href");
        // Where the browser should be after the click: index.htm means that the link changed
        // nothing.
        QTest::addColumn<QString>("expectedPage");
        QTest::newRow("relative local page opens") << QByteArray("trab_1.htm") << QStringLiteral("trab_1.htm");
        QTest::newRow("remote page is ignored") << QByteArray("http://127.0.0.1:9/trab_1.htm") << QStringLiteral("index.htm");
        QTest::newRow("mail link is ignored") << QByteArray("mailto:comissao@example.org") << QStringLiteral("index.htm");
        QTest::newRow("file outside the folder is ignored") << QByteArray("file:///etc/passwd") << QStringLiteral("index.htm");
        QTest::newRow("absolute path outside the folder is ignored") << QByteArray("/etc/passwd") << QStringLiteral("index.htm");
        // More steps up than the folder is likely to be deep; at the root, a further step up stays
        // at the root.
        QTest::newRow("path up and out of the folder is ignored") << QByteArray("../../../../../../../../etc/passwd")
                                                                 << QStringLiteral("index.htm");
    }

    void onlyLocalLinksAreFollowed()
    {
        QFETCH(QByteArray, href);
        QFETCH(QString, expectedPage);
        Site site;
        // The link's text is UTF-8 with no charset declared, so clickLink() finds it only if the
        // browser recognises the encoding.
        site.write(QStringLiteral("index.htm"), "<html><body><p><a href=\"" + href + "\">ligação</a></p></body></html>");
        Scene scene;
        scene.browser.navigate(site.path(QStringLiteral("index.htm")));

        scene.clickLink(QStringLiteral("ligação"));
        QCOMPARE(scene.browser.location(), site.path(expectedPage));
    }

    void pageIsReadInItsCharacterSet_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expectedText");
        // Not valid UTF-8: the byte C7 opens a sequence, but C3 cannot continue it. The same
        // letters in UTF-8, in the next row, are C3 87 and C3 83.
        QTest::newRow("Windows-1252 without a charset") << QByteArray("<p>A\xc7\xc3O CORA\xc7\xc3O</p>")
                                                        << QStringLiteral("AÇÃO CORAÇÃO");
        QTest::newRow("UTF-8 without a charset") << QByteArray("<p>A\xc3\x87\xc3\x83O</p>") << QStringLiteral("AÇÃO");
        // In true ISO-8859-1 the bytes 93 and 94 are control characters; in Windows-1252 they are
        // the curly quotes expected here. The literal is split after \x93 because the C of the
        // next word would be read as one more hex digit.
        QTest::newRow("ISO-8859-1 declared, read as browsers do")
            << QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">"
                          "</head><body><p>\x93" "Cora\xe7\xe3o\x94</p></body></html>")
            << QStringLiteral("“Coração”");
        QTest::newRow("UTF-8 declared") << QByteArray("<meta charset=\"utf-8\"><p>Cora\xc3\xa7\xc3\xa3o</p>")
                                        << QStringLiteral("Coração");
        // Only the NUL goes; the space after it stays and keeps the two words apart.
        QTest::newRow("a NUL byte inside") << withNul("<p>antes\0 depois</p>") << QStringLiteral("antes depois");
    }

    void pageIsReadInItsCharacterSet()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expectedText);
        QCOMPARE(shownTextOf(bytes), expectedText);
    }

    void pageTooComplexToLayOutShowsItsText_data()
    {
        // The same text sits at the innermost level in both outcomes, and its &amp; shows whether
        // character references are decoded. An empty close leaves all the tags open.
        const auto nested = [](const QByteArray& open, const QByteArray& close, int depth) {
            return open.repeated(depth) + "texto &amp; fim" + close.repeated(depth);
        };
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("asText");
        QTest::newRow("tables nested 4 deep, as pages have them")
            << nested("<table><tr><td>", "</td></tr></table>", 4) << false;
        // A thousand tags without an end, yet still laid out: a new list item ends the one before,
        // so the depth does not grow.
        QTest::newRow("paragraphs and list items without their end tags")
            << QByteArray("<ul>") + QByteArray("<li><p>item").repeated(500) + "texto &amp; fim</ul>" << false;
        QTest::newRow("tables nested 30 deep") << nested("<table><tr><td>", "</td></tr></table>", 30) << true;
        QTest::newRow("tables nested 3 000 deep") << nested("<table><tr><td>", "</td></tr></table>", 3000) << true;
        QTest::newRow("20 000 nested lists, left open") << nested("<ul><li>", "", 20000) << true;
        // Hardly nested at all, so sheer number must be enough to fall back to the text.
        QTest::newRow("20 000 paragraphs") << QByteArray("<p>linha").repeated(20000) + "texto &amp; fim" << true;
        // As Qt reads them, whatever a browser would make of them.
        QTest::newRow("tables nested 30 deep, a space after each <")
            << nested("< table>< tr>< td>", "</td></tr></table>", 30) << true;
        QTest::newRow("tables nested 30 deep after a title left open")
            << "<title>Trabalho" + nested("<table><tr><td>", "</td></tr></table>", 30) << true;
        QTest::newRow("tables nested 30 deep inside a script")
            << "<script>" + QByteArray("<table><tr><td>").repeated(30) + "</script>texto &amp; fim" << true;
        // The references &#97; and &#x72; stand for a and r, so the names read table and tr.
        QTest::newRow("tables nested 30 deep, named by character references")
            << nested("<t&#97;ble><t&#x72;><td>", "</td></tr></table>", 30) << true;
        // As nothing is closed, each table lies inside the one before: a row of 30 becomes a nest
        // of 30.
        QTest::newRow("30 tables in a row, each closed with a space after </, which closes nothing")
            << QByteArray("<table><tr><td>a</ td></ tr></ table>").repeated(30) + "texto &amp; fim" << true;
        // The counterpart of the rows above: 30 levels without a table round them are still laid
        // out, and the lone table at the end must not change that.
        QTest::newRow("rows and cells without their table, 30 deep")
            << nested("<b><tr><td>", "</td></tr></b>", 30) + "<table>" << false;
        QTest::newRow("2 000 tags that Qt never closes, such as input")
            << QByteArray("<input>").repeated(2000) + "texto &amp; fim" << true;
        // Only one table deep, but with 6000 cells.
        QTest::newRow("a table of 3 000 rows")
            << "<table>" + QByteArray("<tr><td>a</td><td>b</td></tr>").repeated(3000) + "</table>texto &amp; fim"
            << true;
    }

    void pageTooComplexToLayOutShowsItsText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, asText);
        const QString shown = shownTextOf(bytes);
        const QString message = QStringLiteral("Esta página é complexa demais para ser mostrada com a sua formatação; "
                                               "segue apenas o seu texto.");
        // Tests both ways: the notice must open a page that is too complex and must not open one
        // that is laid out.
        QCOMPARE(shown.startsWith(message), asText);
        // Whichever way the page is shown, its text must survive, with &amp; turned into &.
        QVERIFY(shown.contains(QStringLiteral("texto & fim")));
    }

    void pageThatCannotBeReadShowsAMessage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expectedMessage");
        QTest::newRow("a named pipe") << QStringLiteral("pipe") << QStringLiteral("Página não encontrada: ");
        QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("Página não encontrada: ");
        QTest::newRow("a link to a page outside the folder")
            << QStringLiteral("outside") << QStringLiteral("Página não encontrada: ");
        // The fixture is 256 * 1024 + 1 = 262145 bytes, one past the limit.
        QTest::newRow("a page beyond 256 KB")
            << QStringLiteral("large") << QStringLiteral("Página grande demais para ser mostrada: ");
    }

    void pageThatCannotBeReadShowsAMessage()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expectedMessage);
        Site site;
        // Made in the system's temporary folder, not under the program's, so a link to it leads
        // out of what the browser may read.
        QTemporaryDir outside;
        const QString page = site.path(QStringLiteral("pagina.htm"));
        // Opening a pipe for reading can wait for a writer, and none ever comes here; a browser
        // that simply opened it would hang the test.
        if (kind == QLatin1String("pipe"))
            QCOMPARE(mkfifo(QFile::encodeName(page).constData(), 0644), 0);
        else if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(page));
        else if (kind == QLatin1String("large"))
            site.write(QStringLiteral("pagina.htm"), QByteArray(256 * 1024 + 1, 'x'));
        else {
            // Opening for writing creates the file, and the temporary QFile closes it at once. The
            // link therefore has an existing target, and the refusal cannot come from a dangling
            // link.
            QFile(outside.filePath(QStringLiteral("fora.htm"))).open(QIODevice::WriteOnly);
            QVERIFY(QFile::link(outside.filePath(QStringLiteral("fora.htm")), page));
        }
        Scene scene;
        scene.browser.navigate(page);
        // The message names the path that was asked for, not the target of the link.
        QCOMPARE(scene.shownText(), expectedMessage + page);
    }
};

QTEST_MAIN(TestWebBrowser)
#include "test_basic_webbrowser.moc"
