#include "builder/event/schema.h"

#include "text/fold.h"

namespace builder {

static_assert(schema::varcharWidth(schema::kWordIndex, "PALAVRA") == text::kWordLength,
              "PALAVRAS_TRABALHO.PALAVRA holds the longest folded word");

namespace {

// A word's papers by prefix; a paper's words by prefix.
constexpr std::string_view kWordIndexByWord = "CREATE INDEX IX_PALAVRAS_TRABALHO_PALAVRA ON PALAVRAS_TRABALHO (PALAVRA)";
constexpr std::string_view kWordIndexByPaper =
    "CREATE INDEX IX_PALAVRAS_TRABALHO_ID_TRA ON PALAVRAS_TRABALHO (ID_TRA, PALAVRA)";

} // namespace

const std::vector<std::string_view>& tableDefinitions()
{
    static const std::vector<std::string_view> tables = {
        schema::kCategories,    schema::kFormats,           schema::kPapers,
        schema::kAuthors,       schema::kPaperAuthors,      schema::kPapersWithAuthors,
        schema::kRooms,         schema::kSessions,          schema::kSessionPapers,
        schema::kWordIndex,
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
        kWordIndexByPaper,
    };
    return statements;
}

std::string_view wordIndexTable()
{
    return schema::kWordIndex;
}

const std::vector<std::string_view>& wordIndexIndexes()
{
    static const std::vector<std::string_view> indexes = {kWordIndexByWord, kWordIndexByPaper};
    return indexes;
}

} // namespace builder
