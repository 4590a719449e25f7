// Spreadsheets as Excel and LibreOffice save them, read straight from the workbook: the sample's
// spreadsheets saved by LibreOffice as .xlsx and .ods read as their CSV files do, and their
// faults are said at the sheet's cell.

#include "builder/assemble/read_event.h"
#include "builder_run.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace fs = std::filesystem;

namespace {

// Everything the writers take from the event, one line per row.
QStringList describe(const builder::Event& event)
{
    QStringList out;
    const auto q = [](const std::string& text) { return QString::fromStdString(text); };
    for (const auto& c : event.categories)
        out << QStringLiteral("categoria %1 %2").arg(c.id).arg(q(c.name));
    for (const auto& f : event.formats)
        out << QStringLiteral("formato %1 %2").arg(f.id).arg(q(f.name));
    for (const auto& a : event.authors)
        out << QStringLiteral("autor %1 %2 %3").arg(a.id).arg(q(a.name), q(a.storedName));
    // The place a paper was read from (`where`) is left out, since a line of a CSV file and a cell
    // of a workbook need not agree and these lines are compared for equality.
    for (const auto& p : event.papers) {
        QStringList ids;
        for (int id : p.authorIds)
            ids << QString::number(id);
        out << QStringList{QStringLiteral("trabalho"), QString::number(p.id), q(p.title), q(p.storedTitle),
                           ids.join(QLatin1Char(',')), q(p.authorsText), QString::number(p.categoryId),
                           QString::number(p.formatId), QString::number(p.shown), q(p.abstract), q(p.keywords)}
                   .join(QStringLiteral(" | "));
    }
    for (const auto& r : event.rooms)
        out << QStringLiteral("sala %1 %2").arg(r.code).arg(q(r.description));
    for (const auto& s : event.sessions) {
        QStringList papers;
        for (const auto& p : s.papers)
            papers << QStringLiteral("%1@%2").arg(p.paperId).arg(p.position);
        // The arg() that takes several texts fills %2 to %6 in one pass, so a session name that
        // itself holds "%3" does not have the day written into it.
        out << QStringLiteral("sessão %1 %2 | %3 %4 %5-%6 | %7 | %8")
                   .arg(s.id)
                   .arg(q(s.name), q(s.day), q(s.date), q(s.start), q(s.end))
                   .arg(s.roomCode)
                   .arg(papers.join(QLatin1Char(' ')));
    }
    return out;
}

// The CSV files saved by LibreOffice as `format` ("xlsx" or "ods") into `into`, as an organiser
// who opens them in a spreadsheet and saves again would: dates and times become typed cells.
bool saveAs(const QStringList& csvFiles, const QString& format, const QString& into)
{
    // Declared before `office` and so destroyed after it: if the wait below runs out, QProcess's
    // destructor ends the converter before its home folder is removed.
    QTemporaryDir home;
    QProcess office;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path()); // its profile, not the user's
    office.setProcessEnvironment(environment);
    // Semicolons, double quotes, Windows-1252, Brazilian dates, special numbers detected.
    office.start(QStringLiteral("soffice"), QStringList{QStringLiteral("--headless"),
                                                        QStringLiteral("--infilter=CSV:59,34,1,1,,1046,false,true"),
                                                        QStringLiteral("--convert-to"), format,
                                                        QStringLiteral("--outdir"), into}
                                                + csvFiles);
    // Two minutes, where Qt's default is 30 seconds. The wait also gives false when soffice cannot
    // be started, and the exit code is looked at only after a normal exit, as it means nothing
    // after a crash.
    return office.waitForFinished(120000) && office.exitStatus() == QProcess::NormalExit && office.exitCode() == 0;
}

QStringList lines(const std::vector<builder::Diagnostic>& diagnostics)
{
    QStringList out;
    for (const auto& d : diagnostics)
        out << QString::fromStdString(d.text());
    return out;
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // QVERIFY2 fails by returning from the function it stands in, so this helper has to return
    // void; control then goes back to the calling test, already marked as failed.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

// A zip of one part, `name`, whose directory claims it unpacks to `claimed` bytes, as a zip
// bomb's does; the few bytes stored are never unpacked.
QByteArray zipClaiming(const QByteArray& name, quint32 claimed)
{
    // Method 8 of a zip holds a bare deflate stream, so what qCompress puts around it has to go: 4
    // bytes of size and 2 of header in front, 4 of checksum behind.
    QByteArray deflated = qCompress(QByteArray(1000, ' ')).mid(6); // past qCompress's size and zlib's header
    deflated.chop(4);                                               // and its checksum
    QByteArray zip;
    // Zip numbers are little-endian, low byte first and, in u32, low half first: 0x04034b50 comes
    // out as 50 4B 03 04, the "PK" signature of a part.
    const auto u16 = [&zip](quint16 value) { zip.append(char(value & 0xff)).append(char(value >> 8)); };
    const auto u32 = [&u16](quint32 value) { u16(value & 0xffff), u16(value >> 16); };
    // The local header and the directory entry both hold these three fields in this order:
    // checksum, packed size, unpacked size. Only the last is untrue; the packed size must be right
    // for the part to end where the directory begins.
    const auto sizes = [&] { u32(0), u32(quint32(deflated.size())), u32(claimed); }; // the CRC is never checked
    // The part's own header. The comma operator runs its calls from left to right, so the fields
    // land in the order written; passed as the arguments of one function they would have no set
    // order.
    u32(0x04034b50), u16(20), u16(0), u16(8), u16(0), u16(0), sizes(), u16(quint16(name.size())), u16(0);
    zip += name + deflated;
    const auto directory = quint32(zip.size());
    // The part's entry in the directory, its name appended below. The last zero of the next line
    // is the offset of the part's header, which is the very start of the zip.
    u32(0x02014b50), u16(20), u16(20), u16(0), u16(8), u16(0), u16(0), sizes(), u16(quint16(name.size()));
    u16(0), u16(0), u16(0), u16(0), u32(0), u32(0);
    zip += name;
    const auto directorySize = quint32(zip.size()) - directory;
    // The end record, by which a reader finds the rest: one entry, then the directory's size and
    // its offset, both measured above while the bytes were laid down.
    u32(0x06054b50), u16(0), u16(0), u16(1), u16(1), u32(directorySize), u32(directory), u16(0);
    return zip;
}

} // namespace

// Each test fills a temporary folder, reads it with builder::readEvent and checks the event or the
// wording of the messages. Qt Test runs the private slots, and a slot named with _data gives the
// rows for the slot it is named after.
class TestWorkbooks : public QObject {
    Q_OBJECT

private slots:
    void sampleSavedAsWorkbookReadsAsItsCsv_data()
    {
        // The value serves twice: as the format soffice is asked for and as the extension of the
        // files it must leave.
        QTest::addColumn<QString>("format");
        QTest::newRow("Excel") << QStringLiteral("xlsx");
        QTest::newRow("LibreOffice") << QStringLiteral("ods");
    }

    void sampleSavedAsWorkbookReadsAsItsCsv()
    {
        QFETCH(QString, format);
        // The build has to define this macro as a string literal, as QStringLiteral takes no
        // variable.
        const QString sample = QStringLiteral(VERDALIA_SAMPLE_INPUT);
        QTemporaryDir folder;
        QVERIFY(saveAs({sample + QStringLiteral("/trabalhos.csv"), sample + QStringLiteral("/programa.csv")}, format,
                       folder.path()));
        QVERIFY(QFile::copy(sample + QStringLiteral("/evento.conf"), folder.filePath(QStringLiteral("evento.conf"))));
        // Shows that the folder holds the two workbooks and no CSV file, so the second reading
        // below cannot pass by reading CSV again.
        QCOMPARE(testbuilder::entries(folder.path()),
                 (QStringList{QStringLiteral("evento.conf"), QStringLiteral("programa.") + format,
                              QStringLiteral("trabalhos.") + format}));

        const builder::ReadResult fromCsv = builder::readEvent(sample.toStdString(), {});
        const builder::ReadResult fromWorkbook = builder::readEvent(folder.path().toStdString(), {});
        QVERIFY2(fromCsv.ok() && fromWorkbook.ok(), qPrintable(lines(fromWorkbook.errors).join(QLatin1Char('\n'))));
        QCOMPARE(describe(fromWorkbook.event), describe(fromCsv.event));
        // The same warnings, said at the sheet's cells instead of the file's lines.
        QCOMPARE(lines(fromWorkbook.warnings).size(), lines(fromCsv.warnings).size());
        // A sheet's place is written file:sheet!cell. The row is left open, but first() needs a
        // warning to be there, so the sample must keep one about column A of its papers.
        QVERIFY2(lines(fromWorkbook.warnings).first().startsWith(QStringLiteral("trabalhos.") + format
                                                                 + QStringLiteral(":trabalhos!A")),
                 qPrintable(lines(fromWorkbook.warnings).first()));

        // And the builder makes the folder from them.
        QTemporaryDir out;
        const auto run = testbuilder::runBuilder({QStringLiteral("--out"), out.filePath(QStringLiteral("anais")), folder.path()});
        QVERIFY2(run.status == 0, qPrintable(run.err));
    }

    void faultIsSaidAtItsCell_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("Excel") << QStringLiteral("xlsx");
        QTest::newRow("LibreOffice") << QStringLiteral("ods");
    }

    void faultIsSaidAtItsCell()
    {
        QFETCH(QString, format);
        QTemporaryDir csv, folder;
        // The header is row 1, so "dois" stands in A3. In the programme `inicio` is the fifth
        // column, which puts "cedo" in E2.
        write(csv.filePath(QStringLiteral("trabalhos.csv")),
              "id;titulo;autores;categoria;formato\n"
              "1;Solo vivo;Ana Souza;Solos;Pôster\n"
              "dois;Água;Rui Prado;Água;Pôster\n");
        write(csv.filePath(QStringLiteral("programa.csv")),
              "dia;sessao;sala;local;inicio;fim;trabalho\n"
              "18/10/2011;Solos I;1;Auditório;cedo;10:00;1\n");
        QVERIFY(saveAs({csv.filePath(QStringLiteral("trabalhos.csv")), csv.filePath(QStringLiteral("programa.csv"))},
                       format, folder.path()));
        write(folder.filePath(QStringLiteral("evento.conf")), "nome=Congresso de Solos\n");

        const builder::ReadResult result = builder::readEvent(folder.path().toStdString(), {});
        QVERIFY(!result.ok());
        const QStringList errors = lines(result.errors);
        const QString papers = QStringLiteral("trabalhos.") + format + QStringLiteral(":trabalhos!A3: id: ");
        const QString programme = QStringLiteral("programa.") + format + QStringLiteral(":programa!E2: inicio: ");
        // Only the start of each message is compared: the place and the column are what this test
        // is about. Both faults must come out of one reading, the second not hidden by the first.
        QVERIFY2(std::any_of(errors.begin(), errors.end(), [&](const QString& e) { return e.startsWith(papers); }),
                 qPrintable(errors.join(QLatin1Char('\n'))));
        QVERIFY2(std::any_of(errors.begin(), errors.end(), [&](const QString& e) { return e.startsWith(programme); }),
                 qPrintable(errors.join(QLatin1Char('\n'))));
    }

    void damagedWorkbookIsNamedNotRead()
    {
        QTemporaryDir folder;
        // This one opens with the zip signature and goes on as plain text, while the next has no
        // signature at all; both must end in the same message.
        write(folder.filePath(QStringLiteral("trabalhos.xlsx")), "PK\x03\x04 not really a workbook");
        write(folder.filePath(QStringLiteral("programa.ods")), QByteArray(64, '\0'));
        write(folder.filePath(QStringLiteral("evento.conf")), "nome=Congresso de Solos\n");
        const builder::ReadResult result = builder::readEvent(folder.path().toStdString(), {});
        QVERIFY(!result.ok());
        // Compared as a whole list: a workbook that cannot be read gives one error and no others
        // about papers that would then be missing.
        QCOMPARE(lines(result.errors),
                 (QStringList{QStringLiteral("trabalhos.xlsx: não é uma planilha do Excel (.xlsx) nem do LibreOffice (.ods) legível"),
                              QStringLiteral("programa.ods: não é uma planilha do Excel (.xlsx) nem do LibreOffice (.ods) legível")}));
    }

    // A zip bomb's directory claims far more than any event's sheet: the workbook is refused
    // unread, saying why.
    void workbookPartTooLargeIsRefusedSayingSo()
    {
        QTemporaryDir folder;
        // 300u << 20 is 314,572,800 bytes, or 300 MB, over the 256 MB named in the message, while
        // the zip itself stays tiny.
        write(folder.filePath(QStringLiteral("trabalhos.xlsx")), zipClaiming("xl/workbook.xml", 300u << 20));
        write(folder.filePath(QStringLiteral("evento.conf")), "nome=Congresso de Solos\n");
        const builder::ReadResult result = builder::readEvent(folder.path().toStdString(), {});
        QVERIFY(!result.ok());
        const QStringList errors = lines(result.errors);
        // Looked for among the errors, not compared with the whole list, because this folder has
        // no programme either.
        QVERIFY2(errors.contains(QStringLiteral("trabalhos.xlsx: a parte \"xl/workbook.xml\" tem mais de 256 MB "
                                                "descompactada: grande demais para uma planilha")),
                 qPrintable(errors.join(QLatin1Char('\n'))));
    }

    void oldExcelWorkbookSaysHowToSaveIt()
    {
        QTemporaryDir folder;
        // The name is in capitals and lower case on purpose: the file must be recognised all the
        // same and named in the message as it is spelt on disk.
        write(folder.filePath(QStringLiteral("Trabalhos.xls")), QByteArray("\xD0\xCF\x11\xE0", 4));
        write(folder.filePath(QStringLiteral("evento.conf")), "nome=Congresso de Solos\n");
        const builder::ReadResult result = builder::readEvent(folder.path().toStdString(), {});
        QVERIFY(lines(result.errors).contains(
            QStringLiteral("Trabalhos.xls: planilhas .xls (Excel 97-2003) não são lidas: abra-a no Excel ou no "
                           "LibreOffice Calc e salve-a como .xlsx, .ods ou CSV")));
    }
};

// The guiless main makes a QCoreApplication, so the tests need no display. The .moc has to be
// included below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestWorkbooks)
#include "test_workbooks.moc"
