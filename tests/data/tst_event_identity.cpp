// The event's identity as the citations take it from evento.conf: what is read, and the files
// that are not taken (missing, not a regular file, too large, naming no event).

#include "data/event_identity.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// The sample event's file, as the proceedings builder writes it.
const QByteArray kSample = "# The sample event's identity, UTF-8, one key=value a line.\n"
                           "nome=Congresso Brasileiro de Agroecologia e Ambiente\n"
                           "edicao=7\n"
                           "sigla=VII CBAA\n"
                           "cidade=Santa Aurora\n"
                           "local=Santa Aurora (RS)\n"
                           "inicio=2011-10-18\n"
                           "fim=2011-10-21\n";

} // namespace

// Both tests put something named evento.conf into a fresh temporary folder and pass that folder to
// readEventIdentity(), whose result converts to false when the file is not taken.
class TestEventIdentity : public QObject {
    Q_OBJECT

private slots:
    void readsTheIdentity_data();
    void readsTheIdentity();
    void filesThatAreNotTaken_data();
    void filesThatAreNotTaken();
};

void TestEventIdentity::readsTheIdentity_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("identity"); // name, edition, city, year, isbn
    // The year is taken from inicio, so 2011-10-18 gives "2011". The sample has no isbn, which is
    // expected as an empty string.
    const QStringList sample{QStringLiteral("Congresso Brasileiro de Agroecologia e Ambiente"), QStringLiteral("7"),
                             QStringLiteral("Santa Aurora"), QStringLiteral("2011"), QString()};
    QTest::newRow("the sample event") << kSample << sample;
    // Blanks around the key and value are trimmed, so "nome = Congresso X  " gives "Congresso X".
    // An indented # still starts a comment, and the first of two cidade lines wins, giving "Rio
    // Claro". With no edicao the edition stays empty.
    QTest::newRow("Windows line ends, blanks and a repeated key")
        << QByteArray("nome = Congresso X  \r\n  # cidade=Comentada\r\ncidade=Rio Claro\r\ncidade=Outra\r\n"
                      "isbn=978-85-7000-000-1\r\ninicio=2024-08-20\r\n")
        << QStringList{QStringLiteral("Congresso X"), QString(), QStringLiteral("Rio Claro"), QStringLiteral("2024"),
                       QStringLiteral("978-85-7000-000-1")};
    // A bad date costs just the year: the file is still taken, because it names an event.
    QTest::newRow("a start that is no date gives no year")
        << QByteArray("nome=Encontro\ninicio=agosto\n")
        << QStringList{QStringLiteral("Encontro"), QString(), QString(), QString(), QString()};
}

void TestEventIdentity::readsTheIdentity()
{
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, identity);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("evento.conf")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
    // Closed before reading, so the buffered contents have reached the file that is about to be
    // opened by path.
    file.close();

    const auto read = readEventIdentity(folder.path().toStdString() + "/");
    QVERIFY(read);
    // Compared as one list in the column order given above. QString treats null and empty as
    // equal, so an absent value matches QString().
    QCOMPARE((QStringList{QString::fromStdString(read->name), QString::fromStdString(read->edition),
                          QString::fromStdString(read->city), QString::fromStdString(read->year),
                          QString::fromStdString(read->isbn)}),
             identity);
}

// Each kind selects what is created in place of a usable file; "missing" matches no branch below,
// so the folder stays empty.
void TestEventIdentity::filesThatAreNotTaken_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("no file") << "missing";
    QTest::newRow("a folder in its place") << "folder";
    QTest::newRow("a FIFO in its place, which must not block") << "fifo";
    QTest::newRow("larger than an identity file") << "large";
    QTest::newRow("no event name") << "unnamed";
}

void TestEventIdentity::filesThatAreNotTaken()
{
    QFETCH(QString, kind);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("evento.conf"));
    QFile file(path);
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("evento.conf")));
    } else if (kind == QLatin1String("fifo")) {
        // Opening a FIFO for reading normally waits for a writer, and there is none here, so a
        // plain blocking open would hang the test instead of failing it.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    } else if (kind == QLatin1String("large")) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kSample);
        // The valid sample comes first and the filler is one long comment line, so size is the
        // sole reason to refuse the file: it exceeds the limit by the length of the sample.
        file.write(QByteArray(kMaxIdentityFileSize, '#'));
        file.close();
    } else if (kind == QLatin1String("unnamed")) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The nome key is present but empty, which must count the same as no name even though the
        // other keys are good.
        file.write("edicao=7\ncidade=Santa Aurora\nnome=\n");
        file.close();
    }
    QVERIFY(!readEventIdentity(folder.path().toStdString() + "/"));
}

QTEST_MAIN(TestEventIdentity)
#include "tst_event_identity.moc"
