// The builder's start picture and banner: drawn from the event's identity, or the organiser's own.

#include "assets/assets.h"
#include "builder/write/pictures.h"
#include "fixtures.h"
#include "support/start_menu.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

namespace fs = std::filesystem;

// One run of writePictures with folders of its own, which QTemporaryDir deletes when the object
// goes, so no test or data row sees another's files. Pictures go into input before build is
// called; messages and out are worth asking only after it.
struct Built {
    QTemporaryDir input;
    QTemporaryDir output;
    builder::Diagnostics diagnostics;

    QString out(const char* file) const { return output.filePath(QString::fromLatin1(file)); }
    QStringList messages() const { return testbuilder::messagesOf(diagnostics); }
    void build(const builder::EventIdentity& identity)
    {
        builder::writePictures(identity, input.path().toStdString(), output.path().toStdString(), diagnostics);
    }
};

// The bits per pixel a BMP file's header gives.
int bmpBitsPerPixel(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // A BMP starts with a 14-byte file header, and the bit count lies 14 bytes into the header
    // after it: bytes 28 and 29, low byte first. Bytes 18 and 00 in hex give 24. The casts to
    // quint8 keep a byte above 127 from turning negative. A short or unreadable file gives 0,
    // which no expected depth equals.
    const QByteArray header = file.read(30);
    return header.size() < 30 ? 0 : quint8(header[28]) | quint8(header[29]) << 8;
}

// Within what JPEG does to a plain colour.
bool near(const QColor& a, const QColor& b)
{
    // Each channel may drift by 8 either way: a red of 201 still matches 193 or 209, but not 210.
    // Alpha is not compared.
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
}

// An invalid size asks for a file that has a picture's name but plain text inside. A QVERIFY that
// fails here marks the test as failed but returns from this helper only, so the caller goes on.
void placePicture(const QTemporaryDir& input, const QString& name, QSize size, const QColor& colour)
{
    QDir(input.path()).mkpath(QStringLiteral("imagens"));
    const QString path = input.filePath(QStringLiteral("imagens/") + name);
    if (!size.isValid()) {
        QFile garbage(path);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a picture at all");
        return;
    }
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    // The suffix in the name decides the format written, in either case of letters: Abertura.JPG
    // becomes a real JPEG.
    QVERIFY(picture.save(path));
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, ahead of the two tests that load pictures from
    // :/images/.
    void initTestCase() { assets::init(); }

    void drawnFromAMadeUpIdentity();
    void drawnFromTheSampleIdentityAreTheCompiledInPictures();
    void organisersOwn_data();
    void organisersOwn();
    void textsTooLongAreCutWithAWarning();
};

void PicturesTest::drawnFromAMadeUpIdentity()
{
    Built built;
    built.build(testbuilder::madeUpIdentity());
    QCOMPARE(built.messages(), QStringList());

    const QImage start(built.out(builder::startPictureFile));
    QCOMPARE(start.size(), QSize(727, 499));
    QCOMPARE(bmpBitsPerPixel(built.out(builder::startPictureFile)), 24);
    for (const auto& [entry, hotspot] : testsupport::startMenuHotspots) {
        testsupport::verifyMenuEntryUnderHotspot(start, hotspot);
        // A failed check inside the helper ends only the helper. Asking here stops the loop at the
        // first bad entry and adds its name to the report.
        if (QTest::currentTestFailed())
            QFAIL(entry);
    }
    const QImage banner(built.out(builder::bannerFile));
    QCOMPARE(banner.size(), QSize(450, 80));
    // This asks about the image's format, not its pixels: a fully opaque picture stored with an
    // alpha channel would fail too.
    QVERIFY(!banner.hasAlphaChannel());

    // The event's own texts, not the sample's.
    QVERIFY(start != QImage(QStringLiteral(":/images/start.bmp")).convertToFormat(start.format()));
    QVERIFY(banner != QImage(QStringLiteral(":/images/banner.png")).convertToFormat(banner.format()));
}

// The sample event's folder shows the same pictures as the program's own.
void PicturesTest::drawnFromTheSampleIdentityAreTheCompiledInPictures()
{
    Built built;
    built.build(testbuilder::sampleIdentity());
    QCOMPARE(built.messages(), QStringList());
    const QImage start(built.out(builder::startPictureFile));
    const QImage banner(built.out(builder::bannerFile));
    // Here the conversion works the other way: a mere difference of format would fail the test
    // though every pixel agreed.
    QCOMPARE(start, QImage(QStringLiteral(":/images/start.bmp")).convertToFormat(start.format()));
    QCOMPARE(banner, QImage(QStringLiteral(":/images/banner.png")).convertToFormat(banner.format()));
}

// The rows vary the start picture alone. A message together with written = true stands for a
// warning, since organisersOwn expects errors exactly when the picture is not written.
void PicturesTest::organisersOwn_data()
{
    QTest::addColumn<QStringList>("files");  // placed in imagens/
    QTest::addColumn<QSize>("size");         // of each; invalid: not a picture
    QTest::addColumn<QString>("message");    // the one expected, or empty
    QTest::addColumn<bool>("written");       // the start picture

    const QSize start(727, 499);
    QTest::newRow("PNG") << QStringList{QStringLiteral("abertura.png")} << start << QString() << true;
    QTest::newRow("JPEG, upper-case name") << QStringList{QStringLiteral("Abertura.JPG")} << start << QString() << true;
    // One pixel wider and one lower than 727 × 499, so only an exact comparison of both sides
    // turns it away.
    QTest::newRow("the window's size") << QStringList{QStringLiteral("abertura.png")} << QSize(728, 498)
                                       << QStringLiteral("imagens/abertura.png: a imagem tem 728 × 498 pixels; a "
                                                         "imagem de abertura deve ter exatamente 727 × 499 (as "
                                                         "imagens não são redimensionadas)")
                                       << false;
    QTest::newRow("not a picture") << QStringList{QStringLiteral("abertura.png")} << QSize()
                                   << QStringLiteral("imagens/abertura.png: não é uma imagem PNG, BMP ou JPEG legível")
                                   << false;
    QTest::newRow("two of them") << QStringList{QStringLiteral("abertura.bmp"), QStringLiteral("abertura.png")} << start
                                 << QStringLiteral("imagens: há mais de um arquivo para a imagem de abertura "
                                                   "(abertura.bmp, abertura.png); deixe só um")
                                 << false;
    QTest::newRow("an unknown name") << QStringList{QStringLiteral("inicio.png")} << start
                                     << QStringLiteral("imagens/inicio.png: arquivo ignorado: as imagens reconhecidas "
                                                       "são abertura e banner (PNG, BMP ou JPEG)")
                                     << true;
}

void PicturesTest::organisersOwn()
{
    QFETCH(QStringList, files);
    QFETCH(QSize, size);
    QFETCH(QString, message);
    QFETCH(bool, written);
    const QColor own(201, 13, 177);
    Built built;
    for (const QString& file : files)
        placePicture(built.input, file, size, own);
    // A good banner accompanies every row, so the rows with a refused start picture also show that
    // the banner is still written.
    placePicture(built.input, QStringLiteral("banner.bmp"), QSize(450, 80), own);
    built.build(testbuilder::madeUpIdentity());

    const QStringList messages = built.messages();
    if (message.isEmpty())
        QCOMPARE(messages, QStringList());
    else
        QVERIFY2(messages.size() == 1 && messages[0].startsWith(message), qPrintable(messages.join(u'\n')));
    QCOMPARE(built.diagnostics.hasErrors(), !written);
    QCOMPARE(QFile::exists(built.out(builder::startPictureFile)), written);
    // In the inicio.png row a start picture is written, but drawn from the identity, so its pixel
    // must not be near the organiser's colour. The first file is enough to tell, as the rows that
    // write a picture place one file each.
    const bool ownStart = written && !files[0].startsWith(QLatin1String("inicio"));
    if (written)
        QCOMPARE(near(QImage(built.out(builder::startPictureFile)).pixelColor(300, 200), own), ownStart);
    // No tolerance here: the banner is placed as a BMP, which keeps the colour exactly, unlike the
    // JPEG start picture.
    QCOMPARE(QImage(built.out(builder::bannerFile)).pixelColor(200, 40), own);
}

// An organiser's long names still give a picture, and the builder says which texts it cut.
void PicturesTest::textsTooLongAreCutWithAWarning()
{
    builder::EventIdentity identity = testbuilder::madeUpIdentity();
    const std::string longName = "Associação dos Produtores Orgânicos Familiares do Vale do Rio Comprido e Adjacências";
    identity.more["patrocinadores"] = "APOF - " + longName + "; B; C; D; E; F; G; H";
    Built built;
    built.build(identity);
    QVERIFY(!built.diagnostics.hasErrors());
    const QStringList messages = built.messages();
    // Equal counts mean that every message names the start picture; the check for an empty list
    // comes first because 0 would equal 0.
    QVERIFY2(!messages.isEmpty() && messages.filter(QStringLiteral("imagens/abertura.bmp: o texto \"")).size() == messages.size(),
             qPrintable(messages.join(u'\n')));
    QVERIFY2(messages.filter(QStringLiteral("não coube e foi abreviado")).size() == messages.size(),
             qPrintable(messages.join(u'\n')));
    QCOMPARE(QImage(built.out(builder::startPictureFile)).size(), QSize(727, 499));
}

QTEST_MAIN(PicturesTest)
#include "test_pictures.moc"
