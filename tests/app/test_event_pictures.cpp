// The start picture and the banner: the event's own from the program folder, where the builder
// puts them, else the compiled-in ones.

#include "app/Program.h"
#include "app/UfrmMain.h"
#include "app/UfrmSplash.h"
#include "data/program_folder.h"
#include "support/recording_reporter.h"
#include "support/test_support.h"
#include "widgets/picture.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace {

const QString folder = QString::fromStdString(programFolder());

// A plain picture of one colour in the program folder's imagens/.
void placePicture(const QString& name, QSize size, const QColor& colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    QDir(folder).mkpath(QStringLiteral("imagens"));
    QVERIFY(picture.save(folder + QStringLiteral("imagens/") + name));
}

} // namespace

class EventPicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testsupport::setUpTestEnvironment(); }
    // Also before each case, should an earlier run have stopped halfway.
    void init() { QDir(folder + QStringLiteral("imagens")).removeRecursively(); }
    void cleanupTestCase() { init(); }

    void pictures_data();
    void pictures();
    void aPipeInPlaceOfThePictureDoesNotStopTheStart();
    void aDamagedBitmapShowsTheCompiledInPicture_data();
    void aDamagedBitmapShowsTheCompiledInPicture();
};

void EventPicturesTest::pictures_data()
{
    QTest::addColumn<QSize>("startSize");
    QTest::addColumn<QSize>("bannerSize");
    QTest::addColumn<bool>("own");
    QTest::newRow("the folder's own") << QSize(727, 499) << QSize(450, 80) << true;
    QTest::newRow("none in the folder") << QSize() << QSize() << false;
    // The hotspots lie over the compiled-in picture's menu; a picture of another size would not fit them.
    QTest::newRow("the folder's of another size") << QSize(728, 498) << QSize(452, 80) << false;
}

void EventPicturesTest::pictures()
{
    QFETCH(QSize, startSize);
    QFETCH(QSize, bannerSize);
    QFETCH(bool, own);
    const QColor startColour(201, 13, 177);
    const QColor bannerColour(17, 203, 221);
    if (startSize.isValid()) {
        placePicture(QStringLiteral("abertura.bmp"), startSize, startColour);
        placePicture(QStringLiteral("banner.png"), bannerSize, bannerColour);
    }

    RecordingReporter reporter; // the test program has no database beside it
    app::Program program;
    frmMain->buildPages();
    const QImage start = frmSplash->Image1->image();
    const QImage banner = frmMain->Image2->image();
    QCOMPARE(start.size(), QSize(727, 499));
    QCOMPARE(banner.size(), QSize(450, 80));
    if (own) {
        QCOMPARE(frmSplash->grab().toImage().pixelColor(300, 200), startColour);
        QCOMPARE(frmMain->Image2->grab().toImage().pixelColor(200, 40), bannerColour);
    } else {
        QCOMPARE(start, QImage(QStringLiteral(":/images/start.bmp")));
        QCOMPARE(banner, QImage(QStringLiteral(":/images/banner.png")));
    }
}

// A named pipe is not even opened: reading it would wait for a writer that never comes.
void EventPicturesTest::aPipeInPlaceOfThePictureDoesNotStopTheStart()
{
    QDir(folder).mkpath(QStringLiteral("imagens"));
    QCOMPARE(mkfifo(qPrintable(folder + QStringLiteral("imagens/abertura.bmp")), 0600), 0);
    RecordingReporter reporter;
    app::Program program;
    QCOMPARE(frmSplash->Image1->image(), QImage(QStringLiteral(":/images/start.bmp")));
}

void EventPicturesTest::aDamagedBitmapShowsTheCompiledInPicture_data()
{
    QTest::addColumn<int>("keptBytes"); // of the bitmap's own; negative: from its end
    QTest::addColumn<int>("claimedHeight"); // 0: as saved
    QTest::addColumn<bool>("own");
    QTest::newRow("whole, as saved") << 0 << 0 << true;
    QTest::newRow("cut after half its rows") << -(499 / 2) * 727 * 3 << 0 << false;
    QTest::newRow("cut by one byte") << -1 << 0 << false;
    QTest::newRow("its headers alone") << 54 << 0 << false;
    QTest::newRow("cut inside its headers") << 30 << 0 << false;
    QTest::newRow("a header claiming twice its rows") << 0 << 998 << false;
}

// A bitmap decodes without an error even where its bytes end, into a black picture on which
// the menu's entries cannot be read.
void EventPicturesTest::aDamagedBitmapShowsTheCompiledInPicture()
{
    QFETCH(int, keptBytes);
    QFETCH(int, claimedHeight);
    QFETCH(bool, own);
    const QColor colour(201, 13, 177);
    placePicture(QStringLiteral("abertura.bmp"), QSize(727, 499), colour);
    QFile file(folder + QStringLiteral("imagens/abertura.bmp"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    if (keptBytes != 0)
        bytes.truncate(keptBytes > 0 ? keptBytes : bytes.size() + keptBytes);
    if (claimedHeight != 0) {
        // Top-down rows keep the reader's size check, which reads the height's magnitude, passing.
        const qint32 topDown = -claimedHeight;
        bytes.replace(22, 4, QByteArray(reinterpret_cast<const char*>(&topDown), 4));
        bytes.replace(2, 4, QByteArray(4, '\0'));
    }
    QVERIFY(file.resize(0) && file.write(bytes) == bytes.size());
    file.close();

    RecordingReporter reporter;
    app::Program program;
    if (own)
        QCOMPARE(frmSplash->grab().toImage().pixelColor(300, 200), colour);
    else
        QCOMPARE(frmSplash->Image1->image(), QImage(QStringLiteral(":/images/start.bmp")));
}

QTEST_MAIN(EventPicturesTest)
#include "test_event_pictures.moc"
