// verdalia-build run where a slip of the organiser's could harm their files: output folders that
// are, hold or lie inside the input, folders the builder did not make, signals and killed runs.
// Each case proves that nothing outside the output folder changed and no half folder is left.

#include "builder_run.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using testbuilder::entries;
using testbuilder::Run;
using testbuilder::runBuilder;
using testbuilder::treeState;

namespace {

// The macro has to expand to a string literal, because it is joined to "/" at compile time. `name`
// may be a file, a folder, or a folder with a trailing slash to which the caller adds a file name,
// as in input("planilhas/") + "programa.csv".
QString input(const char* name)
{
    return QStringLiteral(VERDALIA_BUILDER_TEST_INPUTS "/") + QString::fromUtf8(name);
}

// Replaces a file that already exists, since WriteOnly truncates it. A failed open ends only this
// helper: QVERIFY2 records the failure and returns from here, and the calling test goes on to its
// next statement.
void writeFile(const QString& path, const QByteArray& bytes)
{
    // Callers name files in folders that do not exist yet, such as agenda/site/index.htm, and
    // QFile::open creates no folders.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

// The organiser's spreadsheets with `papers` papers, each in a session of its own room: a build
// that lasts long enough to be interrupted halfway.
void writeLargeEvent(const QString& folder, int papers)
{
    // The two tables are joined by the paper's number: for i = 2 the rows are "2,Trabalho 2,Autora
    // 2,Solos,Pôster" and "2024-08-20,Solos,101,Auditório,08:00,10:00,2". Day, session, room and
    // hours are the same in every programme row; only the paper changes.
    QByteArray trabalhos = "id,titulo,autores,categoria,formato\n";
    QByteArray programa = "dia,sessao,sala,local,inicio,fim,trabalho\n";
    for (int i = 1; i <= papers; ++i) {
        trabalhos += QByteArray::number(i) + ",Trabalho " + QByteArray::number(i) + ",Autora " + QByteArray::number(i)
                     + ",Solos,Pôster\n";
        programa += "2024-08-20,Solos,101,Auditório,08:00,10:00," + QByteArray::number(i) + "\n";
    }
    writeFile(folder + QStringLiteral("/trabalhos.csv"), trabalhos);
    writeFile(folder + QStringLiteral("/programa.csv"), programa);
    writeFile(folder + QStringLiteral("/evento.conf"), "nome=Congresso\n");
}

// The organiser's partial folders beside `out`.
QStringList partials(const QString& out)
{
    // For /tmp/x/anais this lists the entries of /tmp/x that match ".anais.parcial-*". The dot
    // after the name keeps out the folders of a longer name such as anais2. `out` must not end in
    // a slash, or fileName() would be empty. Without QDir::Hidden the names, which begin with a
    // dot, would not be listed.
    const QFileInfo info(out);
    return QDir(info.path()).entryList({QLatin1Char('.') + info.fileName() + QStringLiteral(".parcial-*")},
                                       QDir::AllEntries | QDir::Hidden);
}

// Starts the builder and waits until its partial folder exists: it is building.
bool startBuilding(QProcess& builder, const QStringList& arguments, const QString& out)
{
    // False means that the builder did not start or that no partial folder was seen in time.
    // Callers must check the result, because a signal sent after a false return would not land in
    // the middle of a build. `out` has to be the folder named in `arguments`, as it is the one
    // watched.
    builder.start(QStringLiteral(VERDALIA_BUILDER), arguments);
    if (!builder.waitForStarted())
        return false;
    // At most 6000 looks with 5 ms between them, so about 30 seconds; the short pause catches the
    // partial folder soon after it appears, while most of the build is still to come.
    for (int waited = 0; waited < 30000 && builder.state() == QProcess::Running; waited += 5) {
        if (!partials(out).isEmpty())
            return true;
        QTest::qSleep(5);
    }
    return false;
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data. Every test
// makes its own QTemporaryDir, removed when the function returns, so rows and tests share no files
// and may run in any order. The usual pattern is to prepare the tree, record treeState, run the
// builder, and compare treeState again.
class HostileRunsTest : public QObject {
    Q_OBJECT

private slots:
    // ROOT stands for a folder that holds the organiser's spreadsheets (entrada/), a schedule with
    // its own site/ (agenda/), a folder of the user's own (alheia/), a file, and a link to entrada/.
    void destinationsThatTouchTheInputAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // The arguments are split at spaces while they still say ROOT; the test puts the real path
        // in afterwards. A temporary path that contains a space therefore stays one argument.
        const auto row = [](const char* name, const char* arguments, const char* message) {
            QTest::newRow(name) << QString::fromUtf8(arguments).split(QLatin1Char(' ')) << QString::fromUtf8(message);
        };
        // --force is given in the rows whose destination already exists, apart from the root, to
        // show that it does not override the refusal. The rows for a new folder inside the input
        // go without it.
        row("the input folder itself", "--force --out ROOT/entrada ROOT/entrada",
            "--out ROOT/entrada é a própria entrada; escolha uma pasta fora dela");
        // The message repeats the destination as it was typed, slash included, while the
        // comparison with the input has to ignore that slash.
        row("the input folder with a trailing slash", "--force --out ROOT/entrada/ ROOT/entrada",
            "--out ROOT/entrada/ é a própria entrada; escolha uma pasta fora dela");
        row("the input's parent", "--force --out ROOT ROOT/entrada",
            "--out ROOT contém a entrada ROOT/entrada; escolha uma pasta fora dela");
        row("a folder inside the input", "--out ROOT/entrada/anais ROOT/entrada",
            "--out ROOT/entrada/anais fica dentro da entrada ROOT/entrada; escolha uma pasta fora dela");
        // As text, ROOT/atalho and ROOT/entrada differ; they are the same folder only once the
        // link is followed.
        row("a link to the input", "--force --out ROOT/atalho ROOT/entrada",
            "--out ROOT/atalho é a própria entrada; escolha uma pasta fora dela");
        row("the schedule itself", "--force --out ROOT/agenda/schedule.xml ROOT/agenda/schedule.xml",
            "--out ROOT/agenda/schedule.xml é a própria entrada; escolha uma pasta fora dela");
        row("the schedule's folder", "--force --out ROOT/agenda ROOT/agenda/schedule.xml",
            "--out ROOT/agenda contém a entrada ROOT/agenda/schedule.xml; escolha uma pasta fora dela");
        // Only schedule.xml is named on the command line, yet the site/ folder beside it counts as
        // input too. The destination is therefore refused as the input itself, and in the next row
        // as lying inside it.
        row("the site pages beside a schedule", "--force --out ROOT/agenda/site ROOT/agenda/schedule.xml",
            "--out ROOT/agenda/site é a própria entrada; escolha uma pasta fora dela");
        row("a folder inside the site pages beside a schedule", "--out ROOT/agenda/site/anais ROOT/agenda/schedule.xml",
            "--out ROOT/agenda/site/anais fica dentro da entrada ROOT/agenda/site; escolha uma pasta fora dela");
        // alheia/ neither touches the input nor holds the .verdalia-build marker, so this row
        // reaches the check on who made the folder. The next row expects the same answer for a
        // plain file.
        row("a folder the builder did not make", "--force --out ROOT/alheia ROOT/entrada",
            "ROOT/alheia não é uma pasta de anais feita pelo verdalia-build (falta o arquivo .verdalia-build); --force "
            "só substitui essas: apague-a você mesmo ou escolha outra pasta");
        row("a file", "--force --out ROOT/notas.txt ROOT/entrada",
            "ROOT/notas.txt não é uma pasta de anais feita pelo verdalia-build (falta o arquivo .verdalia-build); "
            "--force só substitui essas: apague-a você mesmo ou escolha outra pasta");
        row("the root", "--out / ROOT/entrada", "/ não é uma pasta que se possa criar");
    }

    // Builds the whole ROOT tree for each row, though a row uses only part of it, so that
    // treeState can also show damage to the parts a row does not name.
    void destinationsThatTouchTheInputAreRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const QTemporaryDir folder;
        const QString root = folder.path();
        QVERIFY(QDir().mkpath(root + QStringLiteral("/entrada")) && QDir().mkpath(root + QStringLiteral("/agenda")));
        for (const char* file : {"trabalhos.csv", "programa.csv", "evento.conf"})
            QVERIFY(QFile::copy(input("planilhas/") + QLatin1String(file), root + QStringLiteral("/entrada/") + QLatin1String(file)));
        QVERIFY(QFile::copy(input("schedule.xml"), root + QStringLiteral("/agenda/schedule.xml")));
        writeFile(root + QStringLiteral("/agenda/site/index.htm"), "<p>Nossa mensagem.</p>\n");
        writeFile(root + QStringLiteral("/alheia/tese.txt"), "anos de trabalho\n");
        writeFile(root + QStringLiteral("/notas.txt"), "notas\n");
        // QFile::link takes the existing path first and the name of the new link second.
        QVERIFY(QFile::link(root + QStringLiteral("/entrada"), root + QStringLiteral("/atalho")));
        arguments.replaceInStrings(QStringLiteral("ROOT"), root);
        const QStringList before = treeState(root);

        const Run run = runBuilder(arguments);
        // The whole of standard error is compared, so an extra warning fails the row too. The
        // message is copied first because QString::replace changes the string it is called on.
        QCOMPARE(run.err, QStringLiteral("verdalia-build: ") + QString(message).replace(QStringLiteral("ROOT"), root)
                              + QLatin1Char('\n'));
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QCOMPARE(treeState(root), before);
    }

    // ROOT/entrada holds the spreadsheets, payload/notes.txt and assets/logo.png; ROOT/vitima.txt
    // and ROOT/fora/index.htm lie outside it. Each row adds one entry: a link to `target`, or a
    // file of `size` bytes.
    void siteFilesAreCopiedToTheirOwnPlaces_data()
    {
        // `entry` is relative to the input folder. An empty `target` makes the test write a file
        // of `size` bytes; otherwise it makes a link and `size` is not used.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message"); // a line of standard error
        QTest::addColumn<QByteArray>("copied"); // what the entry's place in the program folder holds
        // A relative target counts from the folder that holds the link: from site/,
        // "../payload/notes.txt" is entrada/payload/notes.txt, still inside the input, while
        // "../../vitima.txt" is ROOT/vitima.txt, outside it.
        const auto link = [](const char* name, const char* entry, const char* target, int status, const char* message,
                             const QByteArray& copied) {
            QTest::newRow(name) << QString::fromUtf8(entry) << QString::fromUtf8(target) << 0 << status
                                << QString::fromUtf8(message) << copied;
        };
        // Oversized files give a warning, not an error: the status is 0 and the copy must hold all
        // `size` bytes.
        const auto file = [](const char* name, const char* entry, int size, const char* message) {
            QTest::newRow(name) << QString::fromUtf8(entry) << QString() << size << 0 << QString::fromUtf8(message)
                                << QByteArray(size, 'p');
        };
        link("a link to a file of the input elsewhere", "site/notes.txt", "../payload/notes.txt", 0, "", "notas\n");
        link("a link to a picture beside site/", "site/logo.png", "../assets/logo.png", 0, "", "logo\n");
        link("a link out of the input", "site/notes.txt", "../../vitima.txt", 1,
             "site/notes.txt: é um link para fora da pasta de entrada (ROOT/vitima.txt); ponha em site/ o próprio arquivo", {});
        link("an absolute link to a file of the system", "site/senhas.txt", "/etc/passwd", 1,
             "site/senhas.txt: é um link para fora da pasta de entrada (/etc/passwd); ponha em site/ o próprio arquivo", {});
        link("a link to a folder", "site/fotos", "../assets", 1,
             "site/fotos: é um link para uma pasta ou para algo que não é um arquivo; ponha em site/ os próprios arquivos", {});
        // From site/sub, ".." is site/, which contains sub/ again. A copy that followed the link
        // would go round through sub/volta/sub/volta without end.
        link("a link to the folder that holds it", "site/sub/volta", "..", 1,
             "site/sub/volta: é um link para uma pasta ou para algo que não é um arquivo; ponha em site/ os próprios "
             "arquivos", {});
        link("a link to nothing", "site/x.htm", "../nada.htm", 1, "site/x.htm: é um link que não leva a nenhum arquivo", {});
        link("site/ itself a link out of the input", "site", "../fora", 1,
             "site: é um link para fora da pasta de entrada; ponha lá a própria pasta", {});
        // 300 * 1024 bytes are reported as 300 KB, over the limit of 256 KB for pages; the picture
        // in the next row has 9 MB against a limit of 8 MB.
        file("a page larger than the program opens", "site/grande.htm", 300 * 1024,
             "site/grande.htm: aviso: o arquivo tem 300 KB; o programa não abre páginas de mais de 256 KB");
        file("a picture larger than the program loads", "site/foto.jpg", 9 * 1024 * 1024,
             "site/foto.jpg: aviso: o arquivo tem 9 MB; o programa não abre imagens nem estilos de mais de 8 MB");
    }

    void siteFilesAreCopiedToTheirOwnPlaces()
    {
        QFETCH(QString, entry);
        QFETCH(QString, target);
        QFETCH(int, size);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QByteArray, copied);
        const QTemporaryDir folder;
        const QString root = folder.path();
        const QString organiser = root + QStringLiteral("/entrada");
        // site/sub must exist before the entry is added, because symlink() does not create the
        // folders on the way to the link.
        QVERIFY(QDir().mkpath(organiser + QStringLiteral("/site/sub")));
        for (const char* file : {"trabalhos.csv", "programa.csv", "evento.conf"})
            QVERIFY(QFile::copy(input("planilhas/") + QLatin1String(file), organiser + u'/' + QLatin1String(file)));
        writeFile(organiser + QStringLiteral("/payload/notes.txt"), "notas\n");
        writeFile(organiser + QStringLiteral("/assets/logo.png"), "logo\n");
        writeFile(root + QStringLiteral("/vitima.txt"), "vítima\n");
        writeFile(root + QStringLiteral("/fora/index.htm"), "<p>fora</p>\n");
        const QString place = organiser + u'/' + entry;
        if (target.isEmpty()) {
            writeFile(place, QByteArray(size, 'p'));
        } else {
            // symlink() fails when the name is taken, so the site/ folder made above has to give
            // way when site itself is to be the link.
            if (entry == QLatin1String("site"))
                QVERIFY(QDir(place).removeRecursively());
            // The target is stored as the text given, so it may be relative and may lead to
            // nothing, as the row for ../nada.htm needs.
            QVERIFY(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(place).constData()) == 0);
        }
        const QStringList before = treeState(root);

        const QString out = root + QStringLiteral("/anais");
        const Run run = runBuilder({QStringLiteral("--out"), out, organiser});
        QCOMPARE(run.status, status);
        // One line of standard error must equal the message in full; other lines may stand beside
        // it. Rows with an empty message leave standard error unchecked.
        if (!message.isEmpty())
            QVERIFY2(run.err.split(QLatin1Char('\n')).contains(QString(message).replace(QStringLiteral("ROOT"), root)),
                     qPrintable(run.err));
        // A refused run must leave the tree as it was, which also means that no anais folder
        // appeared. There is no copy to look at, so the row ends here.
        if (status != 0) {
            QCOMPARE(treeState(root), before);
            return;
        }
        QFile copy(out + u'/' + entry);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QVERIFY(copy.readAll() == copied);
        // With the output removed, the tree must equal the one recorded before the run: the build
        // changed neither the input nor the files beside it.
        QVERIFY(QDir(out).removeRecursively());
        QCOMPARE(treeState(root), before);
    }

    // The page is written as it is, and the organiser learns that the viewer will not open it.
    void anAbstractPageLargerThanTheProgramOpensIsAWarning()
    {
        const QTemporaryDir folder;
        const QString organiser = folder.filePath(QStringLiteral("entrada"));
        QByteArray abstract;
        // Each round adds 9 bytes, "palavra", a digit and a space, so the text has 270,000 bytes
        // and passes 256 * 1024 = 262,144 by itself. It holds no comma or quote, so the cell needs
        // no quoting in the CSV.
        for (int i = 0; i < 30000; ++i)
            abstract += "palavra" + QByteArray::number(i % 10) + " ";
        writeFile(organiser + QStringLiteral("/trabalhos.csv"),
                  "id,titulo,autores,categoria,formato,resumo\n12,Longo,Ana,Solos,Pôster," + abstract + "\n");
        writeFile(organiser + QStringLiteral("/programa.csv"),
                  "dia,sessao,sala,local,inicio,fim,trabalho\n2024-08-20,Solos,101,Auditório,08:00,10:00,12\n");
        writeFile(organiser + QStringLiteral("/evento.conf"), "nome=Congresso\n");
        const QString out = folder.filePath(QStringLiteral("anais"));
        const Run run = runBuilder({QStringLiteral("--out"), out, organiser});
        QCOMPARE(run.status, 0);
        const QString page = out + QStringLiteral("/conteudo/res/trab_12.htm");
        QVERIFY(QFileInfo(page).size() > 256 * 1024);
        // The size is rounded up to whole KB: a page of 262,145 bytes counts as 257, where
        // rounding down would give "256 KB" in a warning about more than 256. The 2 after the file
        // name is the line of paper 12, just below the header.
        QCOMPARE(run.err, QStringLiteral("trabalhos.csv:2: aviso: a página do resumo do trabalho 12 tem %1 KB; o programa "
                                         "não abre páginas de mais de 256 KB: encurte o resumo\n")
                              .arg((QFileInfo(page).size() + 1023) / 1024));
    }

    // A cell's text nested a hundred thousand levels deep, which Qt's own reading follows down
    // the stack: a clear error, no crash.
    void aWorkbookNestedWithoutEndIsAnError()
    {
        const QTemporaryDir folder;
        const QString organiser = folder.filePath(QStringLiteral("entrada"));
        QVERIFY(QDir().mkpath(organiser));
        // trabalhos.csv is left out because the papers come from the trabalhos.xlsx written below.
        for (const char* file : {"programa.csv", "evento.conf"})
            QVERIFY(QFile::copy(input("planilhas/") + QLatin1String(file), organiser + u'/' + QLatin1String(file)));
        QProcess python;
        // The script writes the three parts that lead to the cell: the workbook names the sheet by
        // rId1, the relationships turn rId1 into worksheets/sheet1.xml, and that sheet opens
        // 100,000 <r> elements inside one cell without closing them. The path after the script
        // reaches it as sys.argv[1].
        python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(
            "import sys, zipfile\n"
            "main = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'\n"
            "rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'\n"
            "with zipfile.ZipFile(sys.argv[1], 'w') as book:\n"
            "    book.writestr('xl/workbook.xml', f'<workbook xmlns=\"{main}\" xmlns:r=\"{rel}\"><sheets>"
            "<sheet name=\"Trabalhos\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>')\n"
            "    book.writestr('xl/_rels/workbook.xml.rels', '<Relationships xmlns=\"http://schemas.openxmlformats.org/"
            "package/2006/relationships\"><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\" Type=\"x\"/>"
            "</Relationships>')\n"
            "    book.writestr('xl/worksheets/sheet1.xml', f'<worksheet xmlns=\"{main}\"><sheetData><row r=\"1\">"
            "<c r=\"A1\" t=\"inlineStr\"><is>' + '<r>' * 100000 + '</is></c></row></sheetData></worksheet>')\n"), organiser + QStringLiteral("/trabalhos.xlsx")});
        QVERIFY(python.waitForFinished(60000) && python.exitCode() == 0);
        const QStringList before = treeState(folder.path());

        const Run run = runBuilder({QStringLiteral("--out"), folder.filePath(QStringLiteral("anais")), organiser});
        QCOMPARE(run.status, 1);
        // Only the start of the message is fixed here; what follows may vary.
        QVERIFY2(run.err.startsWith(QStringLiteral("trabalhos.xlsx: não é uma planilha")), qPrintable(run.err));
        QCOMPARE(treeState(folder.path()), before);
    }

    // A start picture of the right size whose file holds less than its header says: Qt would
    // read it as black where the bytes are missing, hiding the menu entries printed on it.
    void damagedStartPicturesAreRefused_data()
    {
        QTest::addColumn<int>("keep");      // bytes kept of the file; 0: all
        QTest::addColumn<int>("field");     // offset of a 32-bit header field to change, or -1
        QTest::addColumn<quint32>("value"); // what it is set to
        // The undamaged file has 54 + 2184 * 499 = 1,089,870 bytes. This row keeps 500,000 of them
        // and the next one 1,086,192, so in both the header asks for more than is there.
        QTest::newRow("cut in half") << 500000 << -1 << 0u;
        QTest::newRow("its last row missing") << 54 + 727 * 3 * 498 << -1 << 0u;
        // Offset 2 of a BMP holds the file size and offset 10 the place where the pixels start.
        // Both values set here lie beyond the real 1,089,870 bytes.
        QTest::newRow("a file size larger than the file") << 0 << 2 << 2000000u;
        QTest::newRow("pixels said to start past the end") << 0 << 10 << 1500000u;
        // Offset 28 holds the bits per pixel. At 32 bits the picture would need 727 * 4 * 499 =
        // 1,451,092 bytes of pixels, more than the whole file.
        QTest::newRow("rows of 32 bits said to be there") << 0 << 28 << 32u;
    }

    void damagedStartPicturesAreRefused()
    {
        QFETCH(int, keep);
        QFETCH(int, field);
        QFETCH(quint32, value);
        const QTemporaryDir folder;
        const QString organiser = folder.filePath(QStringLiteral("entrada"));
        QVERIFY(QDir().mkpath(organiser + QStringLiteral("/imagens")));
        for (const char* file : {"trabalhos.csv", "programa.csv", "evento.conf"})
            QVERIFY(QFile::copy(input("planilhas/") + QLatin1String(file), organiser + u'/' + QLatin1String(file)));
        const QString picture = organiser + QStringLiteral("/imagens/abertura.bmp");
        QImage white(727, 499, QImage::Format_RGB888);
        white.fill(Qt::white);
        QVERIFY(white.save(picture, "BMP"));
        QFile file(picture);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // The offsets and lengths in the rows hold only for this layout: a header of 54 bytes,
        // then 499 rows of 2181 bytes, each padded to 2184. If Qt wrote the picture otherwise, the
        // test would stop here instead of damaging the wrong bytes.
        QCOMPARE(bytes.size(), 54 + (727 * 3 + 3) * 499); // rows padded to four bytes
        if (keep > 0)
            bytes.truncate(keep);
        // Bits per pixel is a two-byte field, so only two bytes are replaced and the field after
        // it stays. The bytes are taken from `value` as it lies in memory, which matches the
        // low-byte-first order of BMP on a little-endian machine.
        if (field == 28)
            bytes.replace(field, 2, QByteArray::fromRawData(reinterpret_cast<const char*>(&value), 2));
        else if (field >= 0)
            bytes.replace(field, 4, QByteArray::fromRawData(reinterpret_cast<const char*>(&value), 4));
        // readAll left the position at the end of the file, and resize(0) does not promise to move
        // it back; without the seek the bytes could land after a gap.
        QVERIFY(file.resize(0) && file.seek(0) && file.write(bytes) == bytes.size());
        file.close();
        const QStringList before = treeState(folder.path());

        const Run run = runBuilder({QStringLiteral("--out"), folder.filePath(QStringLiteral("anais")), organiser});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.startsWith(QStringLiteral("imagens/abertura.bmp: a imagem BMP está incompleta: o cabeçalho pede ")),
                 qPrintable(run.err));
        QCOMPARE(treeState(folder.path()), before);
    }

    // A folder the builder made is replaced whole, in one exchange with the new one: the path
    // names a complete folder at every moment.
    void forceReplacesAFolderItMadeInOneExchange()
    {
        const QTemporaryDir folder;
        const QString out = folder.filePath(QStringLiteral("anais"));
        // The first build makes the folder that --force may replace. The trailing slash checks as
        // well that the result and its marker land in anais itself.
        QCOMPARE(runBuilder({QStringLiteral("--out"), out + QLatin1Char('/'), input("planilhas")}).status, 0);
        QVERIFY(QFile::exists(out + QStringLiteral("/.verdalia-build")));
        // A file that no build writes: it would survive if the new build were merged into the old
        // folder, and must be gone after a full replacement.
        writeFile(out + QStringLiteral("/antigo.txt"), "antigo");

        QProcess traced;
        // The leak check of a sanitizer build refuses to run under a tracer.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The setting is added after the options already in the environment, separated by a colon,
        // so that those stay in force.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
        traced.setProcessEnvironment(environment);
        const QString trace = folder.filePath(QStringLiteral("renames"));
        // -f follows child processes and threads too, and -o sends the trace to a file, apart from
        // the builder's own output. Only the rename calls are recorded.
        traced.start(QStringLiteral("strace"), {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
                                                QStringLiteral("trace=rename,renameat,renameat2"), QStringLiteral("-o"),
                                                trace, QStringLiteral(VERDALIA_BUILDER), QStringLiteral("--force"),
                                                QStringLiteral("--out"), out, input("planilhas")});
        QVERIFY(traced.waitForFinished(60000));
        // Without a trace file strace never got as far as tracing, so the test is skipped. If the
        // file exists, a status other than 0 counts as a failure, since strace passes on the
        // status of the program it ran.
        if (traced.exitCode() != 0 && !QFile::exists(trace))
            QSKIP("strace cannot trace here");
        QCOMPARE(traced.exitCode(), 0);
        QFile renames(trace);
        QVERIFY(renames.open(QIODevice::ReadOnly));
        QStringList ofOut;
        // strace prints paths in quotes. Looking for the path with its closing quote finds calls
        // that name the output folder itself and leaves out paths inside it. The process number at
        // the start of the line is cut off.
        for (const QByteArray& line : renames.readAll().split('\n'))
            if (line.contains(QFile::encodeName(out) + '"'))
                ofOut << QString::fromUtf8(line.mid(line.indexOf(' ') + 1));
        // Moving the old folder away and then the new one in would take two calls, with no folder
        // at the path between them. The single call must carry RENAME_EXCHANGE and have returned
        // 0.
        QCOMPARE(ofOut.size(), 1);
        QVERIFY2(ofOut.front().contains(QStringLiteral("RENAME_EXCHANGE) = 0")), qPrintable(ofOut.front()));

        QVERIFY(!QFile::exists(out + QStringLiteral("/antigo.txt")));
        QVERIFY(QFile::exists(out + QStringLiteral("/KAVEL.GDB")));
        // Neither the old folder nor a partial one may remain; `renames` is the trace this test
        // wrote.
        QCOMPARE(entries(folder.path()), (QStringList{QStringLiteral("anais"), QStringLiteral("renames")}));
    }

    void signalsEndTheBuildAndLeaveNothing_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("Ctrl+C") << SIGINT;
        QTest::newRow("kill") << SIGTERM;
        QTest::newRow("the terminal closed") << SIGHUP;
        QTest::newRow("Ctrl+\\") << SIGQUIT;
    }

    void signalsEndTheBuildAndLeaveNothing()
    {
        QFETCH(int, signal);
        const QTemporaryDir folder;
        const QString organiser = folder.filePath(QStringLiteral("entrada"));
        // 8000 papers keep the builder busy long enough for the signal to arrive before it
        // finishes.
        writeLargeEvent(organiser, 8000);
        const QString out = folder.filePath(QStringLiteral("anais"));
        const QStringList before = treeState(folder.path());

        QProcess builder;
        QVERIFY(startBuilding(builder, {QStringLiteral("--out"), out, organiser}, out));
        ::kill(pid_t(builder.processId()), signal);
        QVERIFY(builder.waitForFinished(60000));
        // QProcess reports CrashExit for a process that dies of a signal. NormalExit shows that
        // the builder caught it and ended by itself, with the status a shell would give: 128 + 2 =
        // 130 for SIGINT, 143 for SIGTERM.
        QCOMPARE(builder.exitStatus(), QProcess::NormalExit);
        QCOMPARE(builder.exitCode(), 128 + signal);
        QCOMPARE(QString::fromUtf8(builder.readAllStandardError()),
                 QStringLiteral("verdalia-build: interrompido; nada foi escrito\n"));
        QCOMPARE(treeState(folder.path()), before);
    }

    // A build killed outright leaves its partial folder; the next build of the same folder removes
    // it, but not the one of a build still running (which holds its lock).
    void theNextBuildRemovesWhatAKilledOneLeft()
    {
        const QTemporaryDir folder;
        const QString organiser = folder.filePath(QStringLiteral("entrada"));
        writeLargeEvent(organiser, 8000);
        const QString out = folder.filePath(QStringLiteral("anais"));
        QProcess killed;
        QVERIFY(startBuilding(killed, {QStringLiteral("--out"), out, organiser}, out));
        // kill() sends SIGKILL, which a process cannot catch, so the builder has no chance to
        // clean up.
        killed.kill();
        QVERIFY(killed.waitForFinished(60000));
        const QStringList left = partials(out);
        QCOMPARE(left.size(), 1);

        // Stands in for a build still at work: the name fits the pattern for `out`, and the lock
        // taken on it is the only thing that tells it from the folder left by the killed build.
        const QString running = folder.filePath(QStringLiteral(".anais.parcial-vivo01"));
        QVERIFY(QDir().mkpath(running));
        // flock needs an open descriptor, and a folder can be opened only for reading. The lock
        // lasts as long as the descriptor, so it is closed only after the builder has run.
        const int lock = ::open(QFile::encodeName(running).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(lock >= 0 && ::flock(lock, LOCK_EX) == 0);
        // Belongs to another output folder, anais2, and has no lock. It must survive, which it
        // would not if leftovers were matched by the bare beginning ".anais".
        const QString another = folder.filePath(QStringLiteral(".anais2.parcial-abcdef"));
        QVERIFY(QDir().mkpath(another));

        const Run run = runBuilder({QStringLiteral("--out"), out, input("planilhas")});
        ::close(lock);
        QCOMPARE(run.status, 0);
        // The exact list shows three things at once: the killed build's folder is gone, the locked
        // one was spared, and this run left no partial folder of its own.
        QCOMPARE(partials(out), QStringList{QStringLiteral(".anais.parcial-vivo01")});
        QVERIFY(QFileInfo(another).isDir());
        QVERIFY(QFile::exists(out + QStringLiteral("/KAVEL.GDB")));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed; QImage works without one.
QTEST_GUILESS_MAIN(HostileRunsTest)
#include "test_hostile_runs.moc"
