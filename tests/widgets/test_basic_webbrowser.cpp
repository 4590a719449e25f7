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

using widgets::WebBrowser;

namespace {

const QColor kPictureColor(255, 0, 0);
const QColor kHeadingColor(0, 0, 255);

// A folder of local pages inside the program's folder, the only one the browser reads: a page
// with a style sheet and a picture in a subfolder.
struct Site {
    Site()
    {
        QDir(dir.path()).mkpath(QStringLiteral("img"));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(kPictureColor);
        picture.save(path(QStringLiteral("img/quadro.png")));
        write(QStringLiteral("estilo.css"), "h1 { color: #0000ff; }");
        write(QStringLiteral("trab_1.htm"),
              "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"estilo.css\"></head>"
              "<body><h1>Resumo do trabalho</h1><p><img src=\"img/quadro.png\"></p></body></html>");
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    void write(const QString& name, const QByteArray& contents) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
            qFatal("cannot write the fixture");
    }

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
        QVERIFY(!found.isNull());
        found.setPosition(found.selectionStart() + 1);
        const QPoint at = view()->cursorRect(found).center();
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, at);
    }

    WebBrowser browser;
};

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
        QCOMPARE(scene.pixelsOf(kPictureColor), 40 * 30);
        QVERIFY(scene.pixelsOf(kHeadingColor) > 0);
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
        QCOMPARE(scene.browser.location(), missing);

        scene.browser.navigate(page);
        QVERIFY(scene.shownText().contains(QStringLiteral("Resumo do trabalho")));
    }

    void remoteResourcesAreNotFetched()
    {
        QTcpServer server;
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
        QVERIFY(!server.waitForNewConnection(0));
    }

    void onlyLocalLinksAreFollowed_data()
    {
        QTest::addColumn<QByteArray>("href");
        QTest::addColumn<QString>("expectedPage");
        QTest::newRow("relative local page opens") << QByteArray("trab_1.htm") << QStringLiteral("trab_1.htm");
        QTest::newRow("remote page is ignored") << QByteArray("http://127.0.0.1:9/trab_1.htm") << QStringLiteral("index.htm");
        QTest::newRow("mail link is ignored") << QByteArray("mailto:comissao@example.org") << QStringLiteral("index.htm");
    }

    void onlyLocalLinksAreFollowed()
    {
        QFETCH(QByteArray, href);
        QFETCH(QString, expectedPage);
        Site site;
        site.write(QStringLiteral("index.htm"), "<html><body><p><a href=\"" + href + "\">ligação</a></p></body></html>");
        Scene scene;
        scene.browser.navigate(site.path(QStringLiteral("index.htm")));

        scene.clickLink(QStringLiteral("ligação"));
        QCOMPARE(scene.browser.location(), site.path(expectedPage));
    }
};

QTEST_MAIN(TestWebBrowser)
#include "test_basic_webbrowser.moc"
