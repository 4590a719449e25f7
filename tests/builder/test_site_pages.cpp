// The builder's site pages: written from the identity with every text escaped, or the
// organiser's own, whose addresses out of the folder are warnings.

#include "builder/write/site_pages.h"
#include "fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

namespace {

// The order is relied on below: the first test pairs each page with its expected texts by index,
// and the second skips the first entry because the organiser supplies that page.
const QStringList sitePages{QStringLiteral("site/index.htm"), QStringLiteral("site/avaliadores.htm"),
                            QStringLiteral("site/comissao.htm"), QStringLiteral("site/patrocinadores.htm")};

// A file that cannot be opened gives an empty array, so a page that was not written fails the
// comparisons of its content.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first, as opening a file for writing does not. The file is closed on
// return, so the builder reads it complete.
void place(const QTemporaryDir& folder, const QString& relative, const QByteArray& contents)
{
    QVERIFY(QDir(folder.path()).mkpath(QFileInfo(relative).path()));
    QFile file(folder.filePath(relative));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// What a visitor reads of a page.
QString shownText(const QString& path)
{
    // Parsing is what makes the test tell escaped from raw: an escaped <b> is decoded and shows as
    // those characters, while a raw one would be taken as formatting and vanish from the text.
    QTextDocument document;
    document.setHtml(QString::fromUtf8(contentsOf(path)));
    return document.toPlainText();
}

} // namespace

// The first two tests run writeSitePages() on real folders and read back what it wrote; the third
// gives checkPageLinks() contents from memory and looks only at the messages.
class SitePagesTest : public QObject {
    Q_OBJECT

private slots:
    void markupInTheIdentityShowsAsText();
    void organisersOwnPagesAreKeptAndTheMissingWritten();
    void addressesOutOfTheFolder_data();
    void addressesOutOfTheFolder();
};

void SitePagesTest::markupInTheIdentityShowsAsText()
{
    // Only the name and the further entries are replaced. The edition, place and dates in the
    // expected heading come from the made-up identity, so changing that fixture changes the
    // heading here.
    builder::EventIdentity identity = testbuilder::madeUpIdentity();
    identity.name = "Encontro de <script>alert(1)</script> & Cia";
    // The short name stands before " - " and is expected after the full one, in parentheses: "A&B
    // - X" shows as "X (A&B)".
    identity.more["organizadores"] = "A&B - <b>Negrito</b> \"Ltda\"";
    identity.more["patrocinadores"] = "<i>Itálico</i>";
    identity.more["presidente"] = "<img src=\"http://x/y.png\">";
    identity.more["avaliadores"] = "Ana <u>Souza</u>; Bruno Lima";
    // Semicolons separate the members and a colon separates the role from the name, so four pieces
    // are expected from this value.
    identity.more["comissao"] = "Presidente: Carla <em>Dias</em>; Tesouraria: Davi Reis";
    // The input folder stays empty, so none of the four pages is the organiser's and all have to
    // be written.
    QTemporaryDir input;
    QTemporaryDir output;
    builder::Diagnostics diagnostics;
    builder::writeSitePages(identity, input.path().toStdString(), output.path().toStdString(), diagnostics);
    // No message may appear even though one value holds an image with a web address: once escaped
    // it is text and not a link.
    QCOMPARE(testbuilder::messagesOf(diagnostics), QStringList());

    const QString heading = QStringLiteral("XII Encontro de <script>alert(1)</script> & Cia — Porto Claro (SC), 30 de "
                                           "setembro a 2 de outubro de 2025");
    // One list per page, in the order of sitePages. The pieces are sought one by one, so the
    // layout between them may change without breaking the test.
    const QList<QStringList> shown{
        {heading, QStringLiteral("Palavra do Presidente"), QStringLiteral("<img src=\"http://x/y.png\">")},
        {heading, QStringLiteral("Avaliadores"), QStringLiteral("Ana <u>Souza</u>"), QStringLiteral("Bruno Lima")},
        {heading, QStringLiteral("Comissão"), QStringLiteral("Presidente"), QStringLiteral("Carla <em>Dias</em>"),
         QStringLiteral("Tesouraria"), QStringLiteral("<b>Negrito</b> \"Ltda\" (A&B)")},
        {heading, QStringLiteral("Patrocinadores"), QStringLiteral("Realização"), QStringLiteral("<b>Negrito</b> \"Ltda\" (A&B)"),
         QStringLiteral("Patrocínio"), QStringLiteral("<i>Itálico</i>")},
    };
    for (qsizetype i = 0; i < sitePages.size(); ++i) {
        const QString text = shownText(output.filePath(sitePages[i]));
        // The message carries the whole text of the page, so a missing piece can be compared with
        // what was shown in its place.
        for (const QString& expected : shown[i])
            QVERIFY2(text.contains(expected), qPrintable(sitePages[i] + QStringLiteral(" lacks ") + expected + u'\n' + text));
    }
}

void SitePagesTest::organisersOwnPagesAreKeptAndTheMissingWritten()
{
    QTemporaryDir input;
    QTemporaryDir output;
    // The web link is on the fourth line, which is the number the expected warning carries; the
    // image on the third is relative and draws none.
    const QByteArray ownIndex = "<html><body>\n<p>Nossa mensagem</p>\n<img src=\"img/logo.png\">\n"
                                "<a href=\"https://exemplo.org\">site</a>\n</body></html>\n";
    place(input, QStringLiteral("site/index.htm"), ownIndex);
    // The first byte is not valid UTF-8 on its own, so a copy that went through text would not
    // come back equal.
    place(input, QStringLiteral("site/img/logo.png"), "\x89PNG not really");
    builder::Diagnostics diagnostics;
    builder::writeSitePages(testbuilder::madeUpIdentity(), input.path().toStdString(), output.path().toStdString(),
                            diagnostics);

    // The comparison is with the full list, so exactly one warning is allowed, and the checks
    // below show that the page is kept all the same.
    QCOMPARE(testbuilder::messagesOf(diagnostics),
             QStringList{QStringLiteral("site/index.htm:4: o endereço \"https://exemplo.org\" leva à rede ou a outro "
                                        "programa; as páginas só podem usar arquivos da pasta dos anais")});
    // Compared byte for byte: the organiser's page is copied with its offending link and nothing
    // is added to it.
    QCOMPARE(contentsOf(output.filePath(QStringLiteral("site/index.htm"))), ownIndex);
    QCOMPARE(contentsOf(output.filePath(QStringLiteral("site/img/logo.png"))), QByteArray("\x89PNG not really"));
    // The remaining three pages were not supplied, so they have to be written from the identity,
    // recognised here by the event's name.
    for (const QString& page : sitePages.sliced(1))
        QVERIFY2(shownText(output.filePath(page)).contains(QStringLiteral("XII Simpósio Nacional de Ciência do Solo")),
                 qPrintable(page));
}

void SitePagesTest::addressesOutOfTheFolder_data()
{
    // `page` is the content to check and `pageInFolder` its path within the proceedings, from
    // which relative addresses are resolved.
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("pageInFolder");
    QTest::addColumn<QStringList>("warnings");

    // Each ending begins with the quote that closes the address; the lambda below supplies the
    // opening one.
    const QString network = QStringLiteral(
        "\" leva à rede ou a outro programa; as páginas só podem usar arquivos da pasta dos anais");
    const QString absolute = QStringLiteral("\" é um caminho absoluto; use um caminho relativo à página");
    const QString leaves = QStringLiteral("\" sai da pasta dos anais");
    const QString index = QStringLiteral("site/index.htm:");
    const auto warning = [](const QString& at, const char* address, const QString& why) {
        return at + QStringLiteral(" o endereço \"") + QString::fromUtf8(address) + why;
    };

    QTest::newRow("a web link") << "<a href=\"http://exemplo.org/\">x</a>" << "site/index.htm"
                                << QStringList{warning(index + u'1' + u':', "http://exemplo.org/", network)};
    QTest::newRow("a web picture on line 3, single quotes") << "<p>\n\n<img src='https://x.org/y.png'>" << "site/index.htm"
                                                            << QStringList{warning(index + u'3' + u':', "https://x.org/y.png", network)};
    // The address is reported as typed, in upper case, although the scheme is recognised
    // regardless of case.
    QTest::newRow("unquoted, upper case") << "<A HREF=HTTP://X.ORG>x</A>" << "site/index.htm"
                                          << QStringList{warning(index + u'1' + u':', "HTTP://X.ORG", network)};
    QTest::newRow("mail") << "<a href=\"mailto:secretaria@exemplo.org\">" << "site/index.htm"
                          << QStringList{warning(index + u'1' + u':', "mailto:secretaria@exemplo.org", network)};
    QTest::newRow("an absolute path") << "<a href=\"/etc/passwd\">" << "site/index.htm"
                                      << QStringList{warning(index + u'1' + u':', "/etc/passwd", absolute)};
    // An address beginning with two slashes counts as an absolute path and not as a network
    // address, so the other message is expected.
    QTest::newRow("protocol-relative") << "<script src=\"//cdn.exemplo.org/a.js\"></script>" << "site/index.htm"
                                       << QStringList{warning(index + u'1' + u':', "//cdn.exemplo.org/a.js", absolute)};
    // The drive letter and its colon look like a scheme, but the expected message is the one for
    // absolute paths.
    QTest::newRow("a Windows drive") << "<a href=\"C:\\anais\\a.htm\">" << "site/index.htm"
                                     << QStringList{warning(index + u'1' + u':', "C:\\anais\\a.htm", absolute)};
    // From site/ the first step up reaches the root of the folder, which is still allowed, and the
    // second leaves it.
    QTest::newRow("up out of the folder") << "<a href=\"../../outro/a.htm\">" << "site/index.htm"
                                          << QStringList{warning(index + u'1' + u':', "../../outro/a.htm", leaves)};
    // The steps up count after decoding, while the warning repeats the address in its encoded
    // form.
    QTest::newRow("percent-encoded up") << "<a href=\"%2e%2e/%2E%2E/a.htm\">" << "site/index.htm"
                                        << QStringList{warning(index + u'1' + u':', "%2e%2e/%2E%2E/a.htm", leaves)};
    // The second address goes site/img, site, root and back into site, never above the root. The
    // query and the fragment are no part of the path.
    QTest::newRow("up and down again, within") << "<a href=\"../conteudo/res/trab_1.htm\">"
                                                  "<a href=\"img/../../site/./a.htm?x=1#y\">" << "site/index.htm"
                                               << QStringList();
    QTest::newRow("relative, fragment, empty") << "<a href=\"avaliadores.htm#topo\"><a href=\"#topo\"><a href=\"\">"
                                               << "site/index.htm" << QStringList();
    // Style sheets are checked for @import and url(), with or without quotes and inner spaces. The
    // third rule stays inside site/ and gives no warning.
    QTest::newRow("a style sheet's url and import")
        << "@import \"http://x.org/a.css\";\nbody { background: url( '../../fundo.png' ) }\nh1 { background: url(img/a.png) }"
        << "site/estilo.css"
        << QStringList{warning(QStringLiteral("site/estilo.css:1:"), "http://x.org/a.css", network),
                       warning(QStringLiteral("site/estilo.css:2:"), "../../fundo.png", leaves)};
    // From site/fotos/ two steps up still end at the root, so only the second image, with three,
    // is reported.
    QTest::newRow("a deeper page") << "<img src=\"../../KAVEL.GDB\">\n<img src=\"../../../x.png\">" << "site/fotos/a.htm"
                                   << QStringList{warning(QStringLiteral("site/fotos/a.htm:2:"), "../../../x.png", leaves)};
    // The attribute names in running text are not inside a tag, so they must not be taken for
    // links.
    QTest::newRow("the words in the text") << "<p>Use href = e src para links.</p>" << "site/index.htm" << QStringList();
}

void SitePagesTest::addressesOutOfTheFolder()
{
    QFETCH(QString, page);
    QFETCH(QString, pageInFolder);
    QFETCH(QStringList, warnings);
    builder::Diagnostics diagnostics;
    builder::checkPageLinks(page, pageInFolder.toStdString(), diagnostics);
    QCOMPARE(testbuilder::messagesOf(diagnostics), warnings);
    // Addresses out of the folder are reported as warnings only; none of them may count as an
    // error.
    QVERIFY(!diagnostics.hasErrors());
}

QTEST_MAIN(SitePagesTest)
#include "test_site_pages.moc"
