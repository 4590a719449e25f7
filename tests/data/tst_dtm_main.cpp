/*
 * Exercises the data module through its life: creation, declared fields and SQL, connecting,
 * reading and teardown. One read-only sample database is built up front and shared. Around each
 * data row, init() clears the environment variables and cleanup() destroys the module before
 * deleting the files placed beside the program. In between, a test usually calls createModule(),
 * then either useEvent() to point the connection at the sample or attach() to use a copy beside
 * the program. Errors handed to the module's callback collect in m_reports, which some tests
 * require to be empty.
 */
#include "data/UdtmMain.h"
#include "data/program_folder.h"

#include "dataset/error.h"
#include "support/test_support.h"

#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <optional>


namespace {

// File names are appended to this without a separator, so the folder must already end in one.
const std::string beside = programFolder();

void writeConf(const std::string& content)
{
    // The temporary stream closes at the end of the statement, so the content is written out
    // before a module can read it. Earlier content is replaced, and an empty string still leaves
    // an empty file.
    std::ofstream(beside + "verdalia.conf") << content;
}

// Keeps the text as raw bytes, so accented names are compared in the encoding the query delivered,
// with no decoding in between.
QByteArray bytes(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

// Condenses the declarations into one string, in declared order, so a single comparison covers
// names, kinds, sizes and flags. A required text field NOME_CAT of size 100 becomes "NOME_CAT text
// 100 req.".
QString fieldSummary(const dataset::Query& query)
{
    // Indexed by the numeric value of field.kind, so the order must follow the enumerators, and a
    // new kind needs an entry here before a field uses it.
    static const char* const kinds[] = {"integer", "text", "blob", "calculated"};
    QStringList fields;
    for (const auto& field : query.fields()) {
        auto summary = QString::fromStdString(field.name) + " " + kinds[int(field.kind)];
        // A size of zero is left out, which is why integers and blobs appear without a number.
        if (field.size > 0)
            summary += " " + QString::number(field.size);
        if (field.required)
            summary += " req.";
        if (field.readOnly)
            summary += " read-only";
        fields << summary;
    }
    return fields.join(u"; ");
}

// Reads every row of one field, the way the pages loop over a query.
QList<QByteArray> column(dataset::Query& query, const char* field)
{
    QList<QByteArray> values;
    query.open();
    query.first();
    while (!query.eof()) {
        values << bytes(query.fieldText(field));
        query.next();
    }
    return values;
}

} // namespace

// The private slots run as tests, apart from the reserved names initTestCase, init and cleanup; a
// slot ending in _data supplies the rows for the test it is named after.
class TestDtmMain : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        testsupport::setUpTestEnvironment();
        // Built once for the whole run. Since the tests share this file, those that need a
        // database beside the program copy it instead of moving or changing it.
        m_event.emplace(testsupport::sampleFixtureSql(), FixtureOptions{.readOnly = true});
    }

    void init()
    {
        // Variables set by one row stay in the process, so they are cleared before the next;
        // otherwise a password or library name would leak into tests that expect none.
        qunsetenv("VERDALIA_DB_PASSWORD");
        qunsetenv("VERDALIA_CLIENT_LIBRARY");
    }

    void cleanup()
    {
        // The module goes first because it may still be connected to KAVEL.GDB. Removing a file
        // that was not created just returns false, so tests that write neither file need no
        // special case.
        m_module.reset();
        std::filesystem::remove(beside + "KAVEL.GDB");
        std::filesystem::remove(beside + "verdalia.conf");
    }

    void creationLeavesEverythingClosed()
    {
        createModule();
        // Creating the module must also set the global pointer to that same object.
        QCOMPARE(dtmMain, &*m_module);
        QVERIFY(!m_module->IBdbMain.connected());
        QVERIFY(!m_module->IBtrsMain.active());
        for (const auto* query : queries())
            QVERIFY2(!query->active(), query->name().c_str());
        QVERIFY(m_reports.isEmpty());
    }

    void creationUsesALockFolderOfTheUsersOwn()
    {
        const QTemporaryDir runtime;
        const auto lock = qgetenv("FIREBIRD_LOCK");
        const auto xdg = qgetenv("XDG_RUNTIME_DIR");
        // Cleared so that the value read back after creation can only have been set while the
        // module was being created.
        qunsetenv("FIREBIRD_LOCK");
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());

        createModule();
        const auto chosen = qgetenv("FIREBIRD_LOCK");
        // The saved values go back before the comparison, because a failing QCOMPARE returns from
        // the function and would skip anything after it.
        qputenv("FIREBIRD_LOCK", lock);
        qputenv("XDG_RUNTIME_DIR", xdg);

        QCOMPARE(chosen, runtime.path().toLocal8Bit() + "/verdalia-firebird");
    }

    // An empty variable means the environment is left alone, so the second row can get the library
    // name only from verdalia.conf.
    void missingClientLibrary_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("conf");
        QTest::newRow("named by the environment") << QByteArray("nonexistent.so") << QByteArray();
        QTest::newRow("named in verdalia.conf") << QByteArray() << QByteArray("client_library=nonexistent.so\n");
    }
    void missingClientLibrary()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, conf);
        if (!variable.isEmpty())
            qputenv("VERDALIA_CLIENT_LIBRARY", variable);
        writeConf(conf.toStdString());
        try {
            // Built as a local instead of through createModule(), because the constructor is
            // expected to throw; reaching QFAIL means it did not.
            TdtmMain module([](const std::exception&) {});
            QFAIL("the data module was created without its library");
        } catch (const dataset::Error& error) {
            QCOMPARE(QString::fromStdString(error.what()),
                     "InterBase library nonexistent.so not found in the path. Please install InterBase to use this functionality");
        }
        // The destructor does not normally run for an object whose constructor threw, so creation
        // itself must not leave the global pointing at the failed module.
        QCOMPARE(dtmMain, nullptr);
    }

    // The expected strings use the format of fieldSummary(), and field order counts. "Horario
    // calculated 20" is a calculated field of size 20 that is neither required nor read-only.
    void declaredFields_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("fields");
        QTest::newRow("IBqryPesquisa") << "IBqryPesquisa"
                                       << "ID_TRA integer; TITULO text 250; AUTORES text 250; NOME_CAT text 100 req.; "
                                          "NOME text 40 req.";
        QTest::newRow("IBqryCategoria") << "IBqryCategoria" << "ID_CTT integer; NOME_CAT text 100";
        QTest::newRow("IBqryAgenda") << "IBqryAgenda"
                                     << "SSL_CODIGO integer req.; SSL_DESCRICAO text 50; ID_SES integer req.; "
                                        "NOME_SESSAO text 50; ID_TRA integer req.; DIA text 100; HINICIAL text 5; "
                                        "HFINAL text 5; TITULO text 250 read-only; AUTORES text 250; ID_POS integer; "
                                        "RESUMO blob; NOME_CAT text 100 req.; NOME text 40 req.";
        QTest::newRow("IBqryAutores") << "IBqryAutores" << "NOME text 150";
        QTest::newRow("IBqryDiaSessao") << "IBqryDiaSessao" << "DIA text 100";
        QTest::newRow("IBqrySessao") << "IBqrySessao"
                                     << "NOME_SESSAO text 50; SSL_CODIGO integer req.; ID_SES integer req.; "
                                        "HINICIAL text 5; HFINAL text 5; Horario calculated 20; SSL_DESCRICAO text 50";
    }
    void declaredFields()
    {
        QFETCH(QString, query);
        createModule();
        // No connection has been set up here, so the summary reflects what the module declares,
        // not what a database reports.
        QTEST(fieldSummary(queryNamed(query)), "fields");
    }

    // Lines are compared exactly, including trailing blanks such as the one in "SELECT ". The
    // three queries with an empty list start without text; other tests here supply it with
    // addSql().
    void fixedSqlTexts_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("IBqryCategoria") << "IBqryCategoria" << QStringList{"select ID_CTT, NOME_CAT from CAT_TRABALHOS"};
        QTest::newRow("IBqryAutores") << "IBqryAutores"
                                      << QStringList{"select DISTINCT(NOME) from AUTORES A, TRABALHOS T, TRAB_AUTOR TA",
                                                     "WHERE", "  A.ID_AUT = TA.ID_AUT", "AND", "  T.ID_TRA = TA.ID_TRA",
                                                     "AND", "  T.STATUS = 'S'", "order by nome"};
        QTest::newRow("IBqryDiaSessao") << "IBqryDiaSessao" << QStringList{"SELECT ", "    DISTINCT(DIA) ", "FROM ", "    SESSAO"};
        QTest::newRow("IBqryPesquisa") << "IBqryPesquisa" << QStringList{};
        QTest::newRow("IBqryAgenda") << "IBqryAgenda" << QStringList{};
        QTest::newRow("IBqrySessao") << "IBqrySessao" << QStringList{};
    }
    void fixedSqlTexts()
    {
        QFETCH(QString, query);
        createModule();
        // Where the module runs a faster form of a text, the text as written is its fallback.
        const auto& module = queryNamed(query);
        QStringList lines;
        for (const auto& line : module.fallbackSql().empty() ? module.sql() : module.fallbackSql())
            lines << QString::fromStdString(line);
        QTEST(lines, "lines");
    }

    void fixedQueriesReadTheEvent()
    {
        createModule();
        useEvent();
        // The order matters as well as the names: the query sorts by nome, and DISTINCT lists an
        // author of several papers once.
        QCOMPARE(column(m_module->IBqryAutores, "NOME"),
                 (QList<QByteArray>{"ANA PAULA SOUZA", "CARLOS EDUARDO PIRES", QByteArray("CÉLIA MONTEIRO"),
                                    QByteArray("FERNANDO GONÇALVES"), QByteArray("JOÃO D'ÁVILA"), "LUIZ COSTA",
                                    "LUIZ COSTA NETO", "MARIA SOUZA LIMA", "PEDRO ALMEIDA"}));
        QCOMPARE(column(m_module->IBqryDiaSessao, "DIA").size(), 5);
        QCOMPARE(column(m_module->IBqryCategoria, "NOME_CAT").size(), 6);
    }

    // The separator stays when one end is missing: session 106 has no start and gives " - 17:00",
    // while 107 has no end and gives "18:00 - ".
    void horario_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("horario");
        QTest::newRow("start and end") << "101" << "08:30 - 10:00";
        QTest::newRow("no start") << "106" << " - 17:00";
        QTest::newRow("no end") << "107" << "18:00 - ";
    }
    void horario()
    {
        QFETCH(QString, session);
        createModule();
        useEvent();
        auto& query = m_module->IBqrySessao;
        // The module leaves this query's text empty, so these two lines make up the whole
        // statement. The parameter is set after the text that names it and before open().
        query.addSql("select NOME_SESSAO, SSL.SSL_CODIGO, SSL_DESCRICAO, ID_SES, HINICIAL, HFINAL");
        query.addSql("from SESSAO S, SALAS_LOCAIS SSL where S.SSL_CODIGO = SSL.SSL_CODIGO and ID_SES = :sessao");
        query.setParam("sessao", session.toStdString());
        query.open();
        // Horario is not in the select list; it is calculated from the row's HINICIAL and HFINAL,
        // so 08:30 and 10:00 read as "08:30 - 10:00".
        QTEST(QString::fromStdString(query.fieldText("Horario")), "horario");
    }

    // Opens the two queries with select lists that name each declared field, but in another order
    // than declared. RESUMO, for instance, is declared twelfth and selected eighth, so fields have
    // to be matched by name.
    void declaredFieldsFitTheSchema()
    {
        createModule();
        useEvent();
        auto& agenda = m_module->IBqryAgenda;
        agenda.addSql("select S.SSL_CODIGO, SSL_DESCRICAO, S.ID_SES, S.NOME_SESSAO, T.ID_TRA, T.AUTORES, T.TITULO,");
        agenda.addSql("T.RESUMO, S.DIA, S.HINICIAL, S.HFINAL, TS.ID_POS, C.NOME_CAT, FT.NOME");
        agenda.addSql("from PROC_TRAB_AUTORES T, SESSAO S, SALAS_LOCAIS SSL, TRABALHOS_SESSAO TS, CAT_TRABALHOS C,");
        agenda.addSql("FORMA_TRABALHOS FT where T.ID_TRA = TS.ID_TRA and T.ID_FMT = FT.ID_FMT and S.ID_SES = TS.ID_SES");
        agenda.addSql("and T.ID_CTT = C.ID_CTT and C.LNG = 'P' and S.SSL_CODIGO = SSL.SSL_CODIGO and T.STATUS = 'S'");
        agenda.addSql("and S.DIA = :dia and S.ID_SES = :sessao order by TS.ID_POS");
        // The day contains an apostrophe, which would end a quoted SQL literal; passing it as a
        // parameter keeps it out of the statement text.
        agenda.setParam("dia", std::string("28/07/2007 - SÁBADO - PAU D'ARCO"));
        agenda.setParam("sessao", "109");
        agenda.open();
        // Moves to the end before counting, since a count taken straight after open() may cover
        // just the rows fetched so far. It also means RESUMO below comes from the row with the
        // highest ID_POS.
        agenda.last();
        QCOMPARE(agenda.recordCount(), 2);
        QCOMPARE(bytes(agenda.fieldText("RESUMO")), QByteArray("A nascente d'água como patrimônio da comunidade."));

        auto& papers = m_module->IBqryPesquisa;
        papers.addSql("select P.TITULO, P.ID_TRA, C.NOME_CAT, P.AUTORES, FT.NOME");
        papers.addSql("from PROC_TRAB_AUTORES P, CAT_TRABALHOS C, FORMA_TRABALHOS FT");
        papers.addSql("where P.ID_CTT = C.ID_CTT and C.LNG = 'P' and FT.ID_FMT = P.ID_FMT and STATUS = 'S'");
        papers.addSql("order by TITULO");
        papers.open();
        papers.last();
        QCOMPARE(papers.recordCount(), 12);
    }

    void attachTheFileBesideTheProgram()
    {
        createModule();
        try {
            m_module->attach();
            QFAIL("attached a database that is not there");
        } catch (const dataset::Error& error) {
            QCOMPARE(error.engineLines().front(), "I/O error during \"open\" operation for file \"" + beside + "KAVEL.GDB\"");
        }
        // The path must survive the failed attach, because the later open() connects with it and
        // no second attach() is made.
        QCOMPARE(m_module->IBdbMain.databaseName(), beside + "KAVEL.GDB");
        QVERIFY(!m_module->IBdbMain.connected());

        // Every later open tries again.
        std::filesystem::copy_file(m_event->path(), beside + "KAVEL.GDB");
        m_module->IBqryDiaSessao.open();
        QVERIFY(m_module->IBdbMain.connected());
        // The first ten characters are the date; the stored day text goes on with the weekday and
        // more.
        QCOMPARE(bytes(m_module->IBqryDiaSessao.fieldText("DIA")).left(10), QByteArray("24/07/2007"));
    }

    // The "\r\n" row shows that the line ending is dropped while the blank before it is kept as
    // part of the password, and that the comment line is ignored. The last row sets both sources,
    // and the environment wins.
    void password_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("conf");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << QByteArray() << QByteArray() << "password=";
        QTest::newRow("from the environment") << QByteArray("s3cret") << QByteArray() << "password=s3cret";
        QTest::newRow("from verdalia.conf") << QByteArray() << QByteArray("# deployment\r\npassword=from conf \r\n")
                                            << "password=from conf ";
        QTest::newRow("the environment first") << QByteArray("s3cret") << QByteArray("password=from conf\n")
                                               << "password=s3cret";
    }
    void password()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, conf);
        if (!variable.isEmpty())
            qputenv("VERDALIA_DB_PASSWORD", variable);
        // Written before the module exists, so the file is in place whether creation or attach()
        // reads it.
        writeConf(conf.toStdString());
        std::filesystem::copy_file(m_event->path(), beside + "KAVEL.GDB");
        createModule();
        m_module->attach();
        const auto& params = m_module->IBdbMain.params();
        QCOMPARE(params.size(), std::size_t(2));
        QCOMPARE(QString::fromStdString(params[0]), "user_name=SYSDBA");
        QTEST(QString::fromStdString(params[1]), "line");
    }

    void destructionRollsBackAndClearsTheGlobal()
    {
        createModule();
        useEvent();
        m_module->IBqryAutores.open();
        m_module->IBqryPesquisa.addSql("select ID_TRA, TITULO, AUTORES, NOME_CAT, NOME from PROC_TRAB_AUTORES, CAT_TRABALHOS, FORMA_TRABALHOS");
        m_module->IBqryPesquisa.open();

        // Called directly so that the closed queries and ended transaction can be inspected while
        // the module still exists; after reset() there would be nothing left to ask.
        m_module->DataModuleDestroy();
        QVERIFY(!m_module->IBqryPesquisa.active());
        QVERIFY(!m_module->IBtrsMain.active());
        QVERIFY(!m_module->IBqryAutores.active());

        m_module.reset();
        QCOMPARE(dtmMain, nullptr);
        QVERIFY(m_reports.isEmpty());
    }

    void wholeSessionLeavesTheDatabaseByteIdentical()
    {
        const auto before = testsupport::readFile(m_event->path());
        createModule();
        useEvent();
        for (auto* query : {&m_module->IBqryAutores, &m_module->IBqryDiaSessao, &m_module->IBqryCategoria}) {
            query->open();
            query->last();
            query->first();
        }
        // One query is closed by hand and the other two are left open, so destroying the module
        // has to cope with both states.
        m_module->IBqryCategoria.close();
        // The module must be gone before the file is read again, so that anything written on
        // disconnecting would show up in the comparison.
        m_module.reset();
        QVERIFY(testsupport::readFile(m_event->path()) == before);
    }

private:
    using FixtureOptions = testsupport::FixtureOptions;

    void createModule()
    {
        // Cleared before construction, so that errors reported by the constructor itself are kept.
        m_reports.clear();
        m_module.emplace([this](const std::exception& error) { m_reports << QString::fromStdString(error.what()); });
    }

    // Points the connection at the sample event, as attach() would at the file beside the program.
    void useEvent()
    {
        m_module->IBdbMain.setDatabaseName(m_event->path());
        // Replaces the whole parameter list with the two lines attach() produces when no password
        // is configured. Nothing connects yet; that is left to the first open().
        m_module->IBdbMain.params() = {"user_name=SYSDBA", "password="};
    }

    // Kept by hand: a query missing from this list is not checked for being closed and cannot be
    // found by queryNamed(). The pointers lead into m_module and end with it.
    std::vector<dataset::Query*> queries()
    {
        return {&m_module->IBqryPesquisa, &m_module->IBqryCategoria, &m_module->IBqryAgenda,
                &m_module->IBqryAutores, &m_module->IBqryDiaSessao, &m_module->IBqrySessao};
    }

    dataset::Query& queryNamed(const QString& name)
    {
        for (auto* query : queries())
            if (QString::fromStdString(query->name()) == name)
                return *query;
        // A misspelt name in a data row ends here instead of quietly testing another query.
        throw std::logic_error("no such query");
    }

    std::optional<testsupport::FixtureDatabase> m_event;
    // Declared after m_event so that it is destroyed first, ending the connection before the
    // sample database goes away.
    std::optional<TdtmMain> m_module;
    // Filled by the callback createModule() passes in, which captures this object; cleanup()
    // destroys the module while the list still exists.
    QStringList m_reports;
};

QTEST_GUILESS_MAIN(TestDtmMain)
#include "tst_dtm_main.moc"
