#include "builder/event/schema.h"

#include "text/fold.h"

namespace builder {

static_assert(schema::varcharWidth(schema::kWordIndex, "PALAVRA") == text::kWordLength,
              "PALAVRAS.PALAVRA holds the longest folded word");

namespace {

// The words that begin with a prefix; a paper's place in the title order.
constexpr std::string_view kWordIndexByWord = "ALTER TABLE PALAVRAS ADD CONSTRAINT PK_PALAVRAS PRIMARY KEY (PALAVRA)";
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

} // namespace

const std::vector<std::string_view>& tableDefinitions()
{
    static const std::vector<std::string_view> tables = {
        schema::kCategories,    schema::kFormats,           schema::kPapers,
        schema::kAuthors,       schema::kPaperAuthors,      schema::kPapersWithAuthors,
        schema::kRooms,         schema::kSessions,          schema::kSessionPapers,
        schema::kWordIndex,     schema::kTitleOrder,    schema::kWrittenTitles,
    };
    return tables;
}

const std::vector<std::string_view>& keysAndIndexes()
{
    static const std::vector<std::string_view> statements = {
        "ALTER TABLE CAT_TRABALHOS ADD CONSTRAINT PK_CAT_TRABALHOS PRIMARY KEY (ID_CTT)",
        "ALTER TABLE FORMA_TRABALHOS ADD CONSTRAINT PK_FORMA_TRABALHOS PRIMARY KEY (ID_FMT)",
        "ALTER TABLE TRABALHOS ADD CONSTRAINT PK_TRABALHOS PRIMARY KEY (ID_TRA)",
        "ALTER TABLE AUTORES ADD CONSTRAINT PK_AUTORES PRIMARY KEY (ID_AUT)",
        "ALTER TABLE TRAB_AUTOR ADD CONSTRAINT PK_TRAB_AUTOR PRIMARY KEY (ID_TRA, ID_AUT)",
        "ALTER TABLE PROC_TRAB_AUTORES ADD CONSTRAINT PK_PROC_TRAB_AUTORES PRIMARY KEY (ID_TRA)",
        "ALTER TABLE TITULOS_ESCRITOS ADD CONSTRAINT PK_TITULOS_ESCRITOS PRIMARY KEY (ID_TRA)",
        "ALTER TABLE SALAS_LOCAIS ADD CONSTRAINT PK_SALAS_LOCAIS PRIMARY KEY (SSL_CODIGO)",
        "ALTER TABLE SESSAO ADD CONSTRAINT PK_SESSAO PRIMARY KEY (ID_SES)",
        "ALTER TABLE TRABALHOS_SESSAO ADD CONSTRAINT PK_TRABALHOS_SESSAO PRIMARY KEY (ID_SES, ID_TRA)",

        "ALTER TABLE TRABALHOS ADD CONSTRAINT FK_TRABALHOS_CATEGORIA"
        " FOREIGN KEY (ID_CTT) REFERENCES CAT_TRABALHOS (ID_CTT)",
        "ALTER TABLE TRABALHOS ADD CONSTRAINT FK_TRABALHOS_FORMA"
        " FOREIGN KEY (ID_FMT) REFERENCES FORMA_TRABALHOS (ID_FMT)",
        "ALTER TABLE TRAB_AUTOR ADD CONSTRAINT FK_TRAB_AUTOR_TRABALHO"
        " FOREIGN KEY (ID_TRA) REFERENCES TRABALHOS (ID_TRA)",
        "ALTER TABLE TRAB_AUTOR ADD CONSTRAINT FK_TRAB_AUTOR_AUTOR"
        " FOREIGN KEY (ID_AUT) REFERENCES AUTORES (ID_AUT)",
        "ALTER TABLE PROC_TRAB_AUTORES ADD CONSTRAINT FK_PROC_TRAB_AUTORES_TRABALHO"
        " FOREIGN KEY (ID_TRA) REFERENCES TRABALHOS (ID_TRA)",
        "ALTER TABLE PROC_TRAB_AUTORES ADD CONSTRAINT FK_PROC_TRAB_AUTORES_CATEGORIA"
        " FOREIGN KEY (ID_CTT) REFERENCES CAT_TRABALHOS (ID_CTT)",
        "ALTER TABLE PROC_TRAB_AUTORES ADD CONSTRAINT FK_PROC_TRAB_AUTORES_FORMA"
        " FOREIGN KEY (ID_FMT) REFERENCES FORMA_TRABALHOS (ID_FMT)",
        "ALTER TABLE TITULOS_ESCRITOS ADD CONSTRAINT FK_TITULOS_ESCRITOS_TRABALHO"
        " FOREIGN KEY (ID_TRA) REFERENCES TRABALHOS (ID_TRA)",
        "ALTER TABLE SESSAO ADD CONSTRAINT FK_SESSAO_SALA"
        " FOREIGN KEY (SSL_CODIGO) REFERENCES SALAS_LOCAIS (SSL_CODIGO)",
        "ALTER TABLE TRABALHOS_SESSAO ADD CONSTRAINT FK_TRABALHOS_SESSAO_TRABALHO"
        " FOREIGN KEY (ID_TRA) REFERENCES TRABALHOS (ID_TRA)",
        "ALTER TABLE TRABALHOS_SESSAO ADD CONSTRAINT FK_TRABALHOS_SESSAO_SESSAO"
        " FOREIGN KEY (ID_SES) REFERENCES SESSAO (ID_SES)",

        "CREATE INDEX IX_AUTORES_NOME ON AUTORES (NOME)",
        "CREATE INDEX IX_SESSAO_DIA ON SESSAO (DIA)",
        "CREATE INDEX IX_PROC_TRAB_AUTORES_TITULO ON PROC_TRAB_AUTORES (TITULO)",
        "CREATE INDEX IX_TRABALHOS_STATUS ON TRABALHOS (STATUS)",
        kWordIndexByWord,
        kTitleOrderByPaper,
        kTitleOrderFromTheEnd,
    };
    return statements;
}

const std::vector<std::string_view>& wordIndexTables()
{
    static const std::vector<std::string_view> tables = {schema::kWordIndex, schema::kTitleOrder};
    return tables;
}

std::string_view titleOrderRows()
{
    return kTitleOrderRows;
}

const std::vector<std::string_view>& wordIndexIndexes()
{
    static const std::vector<std::string_view> indexes = {kWordIndexByWord, kTitleOrderByPaper, kTitleOrderFromTheEnd};
    return indexes;
}

} // namespace builder
