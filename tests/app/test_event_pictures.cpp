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

QTEST_MAIN(EventPicturesTest)
#include "test_event_pictures.moc"
