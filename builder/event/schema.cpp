/*
 * Holds the SQL that makes the database's tables, keys and indexes and that fills ORDEM_TITULOS
 * and TOTAIS, and hands it out without running it. Statements that several lists share are
 * constants, so the full lists and the partial ones give the same text. Each list is built on its
 * first call and lives until the program ends, and its views are over literals, so callers may
 * keep what they get. The order of use is tables, rows, then keys, with a foreign key only after
 * the primary key it refers to; makeKeys follows it table by table through keysOf.
 */
#include "builder/event/schema.h"

#include "text/fold.h"

namespace builder {

// Checked while compiling, and for equality: changing the column or the folding length alone stops
// the build, even where the column would only become too wide.
static_assert(schema::varcharWidth(schema::kWordIndex, "PALAVRA") == text::kWordLength,
              "PALAVRAS.PALAVRA holds the longest folded word");

namespace {

// The words that begin with a prefix; a trigram's papers; a paper's place in the title order.
constexpr std::string_view kWordIndexByWord = "ALTER TABLE PALAVRAS ADD CONSTRAINT PK_PALAVRAS PRIMARY KEY (PALAVRA)";
// Being a primary key, it also demands one row per trigram: the same trigram written in two rows
// makes this statement fail after the load.
constexpr std::string_view kTrigramsByTrigram =
    "ALTER TABLE TRIGRAMAS ADD CONSTRAINT PK_TRIGRAMAS PRIMARY KEY (TRIGRAMA)";
// ORDEM_TITULOS is looked up both ways: this key goes from a paper to its number, the descending
// index below to the highest number.
constexpr std::string_view kTitleOrderByPaper =
    "ALTER TABLE ORDEM_TITULOS ADD CONSTRAINT PK_ORDEM_TITULOS PRIMARY KEY (ID_TRA)";
// The last number, the title list's length, read at once.
constexpr std::string_view kTitleOrderFromTheEnd =
    "CREATE DESCENDING INDEX IX_ORDEM_TITULOS_ORDEM ON ORDEM_TITULOS (ORDEM)";

// The papers the title list shows, the ones a search may show.
constexpr std::string_view kTitleOrderRows =
    "INSERT INTO ORDEM_TITULOS (ID_TRA, ORDEM)"
    " SELECT P.ID_TRA, ROW_NUMBER() OVER (ORDER BY P.TITULO)"
    " FROM PROC_TRAB_AUTORES P, CAT_TRABALHOS C, FORMA_TRABALHOS FT"
    " WHERE P.ID_CTT = C.ID_CTT AND C.LNG = 'P' AND FT.ID_FMT = P.ID_FMT AND P.STATUS = 'S'";

// The authors list from its last name.
constexpr std::string_view kAuthorsFromTheEnd = "CREATE DESCENDING INDEX IX_AUTORES_NOME_DESC ON AUTORES (NOME)";

// The title list in its order and from its last title: the paper's id orders equal titles, so
// that both ways meet on the same rows.
constexpr std::string_view kTitleList = "CREATE INDEX IX_PROC_TRAB_AUTORES_TITULO ON PROC_TRAB_AUTORES (TITULO, ID_TRA)";
// ID_TRA descends here too, which makes this the exact reverse of kTitleList. Papers 3 and 5
// titled "A" and paper 1 titled "B" read 3, 5, 1 forwards and 1, 5, 3 backwards.
constexpr std::string_view kTitleListFromTheEnd =
    "CREATE DESCENDING INDEX IX_PROC_TRAB_AUTORES_TIT_DESC ON PROC_TRAB_AUTORES (TITULO, ID_TRA)";

// Counts names, not authors: shown papers by two authors stored as ANA LIMA and one stored as RUI
// SÁ give 2. The joins leave out an author without papers, or whose papers all have a STATUS other
// than 'S'.
constexpr std::string_view kAuthorsListLength =
    "INSERT INTO TOTAIS (LISTA, LINHAS)"
    " SELECT 'AUTORES', COUNT(DISTINCT A.NOME) FROM AUTORES A, TRABALHOS T, TRAB_AUTOR TA"
    " WHERE A.ID_AUT = TA.ID_AUT AND T.ID_TRA = TA.ID_TRA AND T.STATUS = 'S'";

// One row per paper, however many of its authors there are: the search groups by the paper's
// id with what its keys give once, so its rows are the papers that have an author, counted
// without sorting every link.
constexpr std::string_view kSearchAllLength =
    "INSERT INTO TOTAIS (LISTA, LINHAS)"
    " SELECT 'BUSCA', COUNT(*)"
    " FROM PROC_TRAB_AUTORES PTA, TRABALHOS T, CAT_TRABALHOS C, FORMA_TRABALHOS FT"
    " WHERE PTA.ID_TRA = T.ID_TRA AND T.ID_FMT = FT.ID_FMT AND C.LNG = 'P' AND T.ID_CTT = C.ID_CTT"
    " AND T.STATUS = 'S'"
    " AND EXISTS (SELECT 1 FROM TRAB_AUTOR TA, AUTORES A WHERE TA.ID_TRA = T.ID_TRA AND A.ID_AUT = TA.ID_AUT)";

} // namespace

// The order of the list is free, since no definition refers to another table: the foreign keys
// come later, from tableKeys().
const std::vector<std::string_view>& tableDefinitions()
{
    static const std::vector<std::string_view> tables = {
        schema::kCategories,    schema::kFormats,           schema::kPapers,
        schema::kAuthors,       schema::kPaperAuthors,      schema::kPapersWithAuthors,
        schema::kRooms,         schema::kSessions,          schema::kSessionPapers,
        schema::kWordIndex,     schema::kTitleOrder,    schema::kWrittenTitles,
        schema::kTrigrams,      schema::kListLengths,
    };
    return tables;
}

// In each entry the primary key must stay first among the keys, because makeKeys calls
// primaryKeyMade() right after that one; with another index in its place, a foreign key waiting
// for this table could run before the key it needs. A foreign key names its table twice, in the
// SQL and beside it, and the two must agree, as makeKeys waits by the name beside it.
const std::vector<TableKeys>& tableKeys()
{
    // Each table comes after the ones it references, so going through the entries one at a time
    // also finds every referenced key made: CAT_TRABALHOS and FORMA_TRABALHOS before TRABALHOS,
    // SALAS_LOCAIS before SESSAO. The two-column keys refuse a repeated link: a paper may be in
    // several sessions, but once in each, and may name an author once.
    static const std::vector<TableKeys> tables = {
        {"CAT_TRABALHOS", {"ALTER TABLE CAT_TRABALHOS ADD CONSTRAINT PK_CAT_TRABALHOS PRIMARY KEY (ID_CTT)"}, {}},
        {"FORMA_TRABALHOS", {"ALTER TABLE FORMA_TRABALHOS ADD CONSTRAINT PK_FORMA_TRABALHOS PRIMARY KEY (ID_FMT)"}, {}},
        {"TRABALHOS",
         {"ALTER TABLE TRABALHOS ADD CONSTRAINT PK_TRABALHOS PRIMARY KEY (ID_TRA)",
          "CREATE INDEX IX_TRABALHOS_STATUS ON TRABALHOS (STATUS)"},
         {{"CAT_TRABALHOS", "ALTER TABLE TRABALHOS ADD CONSTRAINT FK_TRABALHOS_CATEGORIA"
                            " FOREIGN KEY (ID_CTT) REFERENCES CAT_TRABALHOS (ID_CTT)"},
          {"FORMA_TRABALHOS", "ALTER TABLE TRABALHOS ADD CONSTRAINT FK_TRABALHOS_FORMA"
                              " FOREIGN KEY (ID_FMT) REFERENCES FORMA_TRABALHOS (ID_FMT)"}}},
        {"AUTORES",
         {"ALTER TABLE AUTORES ADD CONSTRAINT PK_AUTORES PRIMARY KEY (ID_AUT)",
          "CREATE INDEX IX_AUTORES_NOME ON AUTORES (NOME)", kAuthorsFromTheEnd},
         {}},
        {"TRAB_AUTOR",
         {"ALTER TABLE TRAB_AUTOR ADD CONSTRAINT PK_TRAB_AUTOR PRIMARY KEY (ID_TRA, ID_AUT)"},
         {{"TRABALHOS", "ALTER TABLE TRAB_AUTOR ADD CONSTRAINT FK_TRAB_AUTOR_TRABALHO"
                        " FOREIGN KEY (ID_TRA) REFERENCES TRABALHOS (ID_TRA)"},
          {"AUTORES", "ALTER TABLE TRAB_AUTOR ADD CONSTRAINT FK_TRAB_AUTOR_AUTOR"
                      " FOREIGN KEY (ID_AUT) REFERENCES AUTORES (ID_AUT)"}}},
        {"PROC_TRAB_AUTORES",
         {"ALTER TABLE PROC_TRAB_AUTORES ADD CONSTRAINT PK_PROC_TRAB_AUTORES PRIMARY KEY (ID_TRA)", kTitleList,
          kTitleListFromTheEnd},
         {{"TRABALHOS", "ALTER TABLE PROC_TRAB_AUTORES ADD CONSTRAINT FK_PROC_TRAB_AUTORES_TRABALHO"
                        " FOREIGN KEY (ID_TRA) REFERENCES TRABALHOS (ID_TRA)"},
          {"CAT_TRABALHOS", "ALTER TABLE PROC_TRAB_AUTORES ADD CONSTRAINT FK_PROC_TRAB_AUTORES_CATEGORIA"
                            " FOREIGN KEY (ID_CTT) REFERENCES CAT_TRABALHOS (ID_CTT)"},
          {"FORMA_TRABALHOS", "ALTER TABLE PROC_TRAB_AUTORES ADD CONSTRAINT FK_PROC_TRAB_AUTORES_FORMA"
                              " FOREIGN KEY (ID_FMT) REFERENCES FORMA_TRABALHOS (ID_FMT)"}}},
        {"TITULOS_ESCRITOS",
         {"ALTER TABLE TITULOS_ESCRITOS ADD CONSTRAINT PK_TITULOS_ESCRITOS PRIMARY KEY (ID_TRA)"},
         {{"TRABALHOS", "ALTER TABLE TITULOS_ESCRITOS ADD CONSTRAINT FK_TITULOS_ESCRITOS_TRABALHO"
                        " FOREIGN KEY (ID_TRA) REFERENCES TRABALHOS (ID_TRA)"}}},
        {"SALAS_LOCAIS", {"ALTER TABLE SALAS_LOCAIS ADD CONSTRAINT PK_SALAS_LOCAIS PRIMARY KEY (SSL_CODIGO)"}, {}},
        {"SESSAO",
         {"ALTER TABLE SESSAO ADD CONSTRAINT PK_SESSAO PRIMARY KEY (ID_SES)", "CREATE INDEX IX_SESSAO_DIA ON SESSAO (DIA)"},
         {{"SALAS_LOCAIS", "ALTER TABLE SESSAO ADD CONSTRAINT FK_SESSAO_SALA"
                           " FOREIGN KEY (SSL_CODIGO) REFERENCES SALAS_LOCAIS (SSL_CODIGO)"}}},
        {"TRABALHOS_SESSAO",
         {"ALTER TABLE TRABALHOS_SESSAO ADD CONSTRAINT PK_TRABALHOS_SESSAO PRIMARY KEY (ID_SES, ID_TRA)"},
         {{"TRABALHOS", "ALTER TABLE TRABALHOS_SESSAO ADD CONSTRAINT FK_TRABALHOS_SESSAO_TRABALHO"
                        " FOREIGN KEY (ID_TRA) REFERENCES TRABALHOS (ID_TRA)"},
          {"SESSAO", "ALTER TABLE TRABALHOS_SESSAO ADD CONSTRAINT FK_TRABALHOS_SESSAO_SESSAO"
                     " FOREIGN KEY (ID_SES) REFERENCES SESSAO (ID_SES)"}}},
        {"TRIGRAMAS", {kTrigramsByTrigram}, {}},
        {"ORDEM_TITULOS", {kTitleOrderByPaper, kTitleOrderFromTheEnd}, {}},
        {"PALAVRAS", {kWordIndexByWord}, {}},
    };
    return tables;
}

// Looks the name up byte by byte, so it must be in capitals as in the list. The reference stays
// valid, as the list is never destroyed before the program ends.
const TableKeys& keysOf(std::string_view table)
{
    for (const auto& keys : tableKeys())
        if (keys.table == table)
            return keys;
    // TOTAIS ends here as well, having no entry in the list.
    throw std::logic_error("no such table");
}

// Both tables are in tableDefinitions() too, so a database made from that list must not run these:
// creating a table twice fails.
const std::vector<std::string_view>& wordIndexTables()
{
    static const std::vector<std::string_view> tables = {schema::kWordIndex, schema::kTitleOrder};
    return tables;
}

// Reads PROC_TRAB_AUTORES, CAT_TRABALHOS and FORMA_TRABALHOS, and numbers nothing until all three
// have their rows. Papers are filtered before they are numbered, so the numbers have no gaps:
// shown papers titled C, A and B get 3, 1 and 2, and a paper with STATUS 'N' gets no row.
std::string_view titleOrderRows()
{
    return kTitleOrderRows;
}

// The same statements tableKeys() gives for PALAVRAS and ORDEM_TITULOS: a database takes them from
// one list or the other, as a second primary key is refused.
const std::vector<std::string_view>& wordIndexIndexes()
{
    static const std::vector<std::string_view> indexes = {kWordIndexByWord, kTitleOrderByPaper, kTitleOrderFromTheEnd};
    return indexes;
}

// TRIGRAMAS is not among wordIndexTables(), so a caller working from that list creates it from
// schema::kTrigrams first.
std::string_view trigramKey()
{
    return kTrigramsByTrigram;
}

// Each statement adds one row to TOTAIS, whose primary key is LISTA, so running one twice on a
// database fails.
const std::vector<std::string_view>& listLengthRows()
{
    static const std::vector<std::string_view> statements = {kAuthorsListLength, kSearchAllLength};
    return statements;
}

// The same statement as the first of listLengthRows(): run this one or that list, not both, or the
// AUTORES row is there twice and the key refuses it.
std::string_view authorsListLengthRow()
{
    return kAuthorsListLength;
}

// Also the last of the keys of AUTORES in tableKeys(), so it is only for a database whose AUTORES
// did not go through makeKeys.
std::string_view authorsFromTheEnd()
{
    return kAuthorsFromTheEnd;
}

// Both are on PROC_TRAB_AUTORES and follow its primary key in tableKeys(), under the same index
// names, so they too are run once per database.
const std::vector<std::string_view>& titleListIndexes()
{
    static const std::vector<std::string_view> indexes = {kTitleList, kTitleListFromTheEnd};
    return indexes;
}

} // namespace builder
