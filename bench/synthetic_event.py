#!/usr/bin/env python3
"""A large synthetic event with the sample event's schema, for the benchmarks.

    synthetic_event.py OUTPUT.sql [PAPERS]

writes a UTF-8 script for isql-fb (after its CREATE DATABASE, as proceedings/build_database.cmake
runs it). The script is small: Python writes the vocabulary and a pool of paper texts, and
EXECUTE BLOCK loops inside the engine make the rows, which is far faster than one INSERT
statement per row. Keys and indexes are the sample's, added after the load.
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "proceedings"))
import generate  # noqa: E402  (the sample event: schema, vocabulary, paper templates)

# The size: 100 000 papers unless the command line gives another number; the rest keeps the
# proportions of that event.
PAPERS = int(sys.argv[2]) if __name__ == "__main__" and len(sys.argv) == 3 else 100_000
AUTHORS = 3 * PAPERS
LINKS = 4 * PAPERS
SESSIONS = PAPERS // 50
PLACEMENTS = PAPERS

DAYS = 8
TIME_SLOTS = [("08:30", "10:15"), ("10:30", "12:15"), ("14:00", "15:45"), ("16:00", "18:00")]
ROOMS_PER_SLOT = -(-SESSIONS // (DAYS * len(TIME_SLOTS)))
SESSIONS_PER_DAY = SESSIONS // DAYS
PAPERS_PER_SESSION = PLACEMENTS // SESSIONS

# Each paper text of the pool is told in several ways, so that every title is distinct.
TITLE_ENDINGS = [
    "", ": RESULTADOS PRELIMINARES", " - SAFRA 2007/2008", " - SAFRA 2008/2009",
    " EM CONDIÇÕES DE CAMPO", " EM CASA DE VEGETAÇÃO", ": ESTUDO DE CASO", " - SEGUNDO ANO",
    " EM PROPRIEDADES FAMILIARES", " EM ÁREA EXPERIMENTAL", ": ANÁLISE MULTIVARIADA",
    " - ENSAIO REGIONAL", " EM SISTEMA ORGÂNICO", " SOB SEQUEIRO", " SOB IRRIGAÇÃO",
    ": AVALIAÇÃO ECONÔMICA", " EM DUAS ÉPOCAS DE SEMEADURA", " - REDE DE ENSAIOS",
    ": PROPOSTA METODOLÓGICA", " EM LONGO PRAZO", " - TERCEIRO ANO", ": SÍNTESE DE RESULTADOS",
    " EM ESCALA DE LABORATÓRIO", " EM UNIDADES DEMONSTRATIVAS", " - VALIDAÇÃO",
]
TEXT_POOL = -(-PAPERS // len(TITLE_ENDINGS))

ROOM_NAMES = ["Ipê", "Jatobá", "Aroeira", "Buriti", "Jacarandá", "Peroba", "Cedro", "Angico",
              "Sucupira", "Copaíba", "Pequi", "Baru", "Jequitibá", "Embaúba", "Canela",
              "Araucária"]
SECOND_SURNAMES = [s for s in generate.SURNAMES if not s.startswith("D")]


def roman(number):
    digits = [(100, "C"), (90, "XC"), (50, "L"), (40, "XL"), (10, "X"), (9, "IX"), (5, "V"),
              (4, "IV"), (1, "I")]
    out = ""
    for value, letters in digits:
        while number >= value:
            out += letters
            number -= value
    return out


def word_list(words):
    """A PSQL text holding the words in fixed-width slots, and that width."""
    width = max(len(w) for w in words) + 1
    return generate.sql_text("".join(w.ljust(width) for w in words)), width


def pick(words, index_sql):
    """A PSQL expression for words[index_sql mod len(words)]."""
    text, width = word_list(words)
    return (f"TRIM(TRAILING FROM SUBSTRING({text} FROM MOD({index_sql}, {len(words)}) * {width} + 1"
            f" FOR {width}))")


# A 32-bit integer hash in PSQL (x ^= x >> 16; x *= 0x45d9f3b, twice): every choice below is a
# function of a row number, so an author's name can be made again wherever it is needed.
def mix(x):
    shift = f"    {x} = BIN_XOR({x}, BIN_SHR({x}, 16));"
    multiply = f"    {x} = MOD({x} * 73244475, 4294967296);"
    return "\n".join([shift, multiply, shift, multiply, shift])


SUBROUTINES = f"""\
  DECLARE FUNCTION MIX(X BIGINT) RETURNS BIGINT
  AS
  BEGIN
{mix("X")}
    RETURN X;
  END

  -- An author's name, made from the author's identifier as generate.py makes a random name.
  DECLARE FUNCTION AUTHOR_NAME(ID INTEGER) RETURNS VARCHAR(150)
  AS
    DECLARE U BIGINT;
    DECLARE V BIGINT;
    DECLARE FIRST_NAME VARCHAR(20);
    DECLARE MIDDLE VARCHAR(20);
    DECLARE SURNAME VARCHAR(20);
    DECLARE SECOND_SURNAME VARCHAR(20);
    DECLARE NAME VARCHAR(150);
  BEGIN
    -- A subroutine cannot call another one: the hash is written out again.
    U = ID;
{mix("U")}
    V = U + ID;
{mix("V")}
    IF (MOD(U, 2) = 0) THEN
    BEGIN
      FIRST_NAME = {pick(generate.FEMALE, "U / 2")};
      MIDDLE = {pick(generate.FEMALE_MIDDLE, "U / 256")};
    END
    ELSE
    BEGIN
      FIRST_NAME = {pick(generate.MALE, "U / 2")};
      MIDDLE = {pick(generate.MALE_MIDDLE, "U / 256")};
    END
    NAME = FIRST_NAME;
    IF (MOD(U / 4096, 100) < 35 AND MIDDLE <> FIRST_NAME) THEN
      NAME = NAME || ' ' || MIDDLE;
    SURNAME = {pick(generate.SURNAMES, "V")};
    NAME = NAME || ' ' || SURNAME;
    IF (MOD(V / 128, 100) < 65) THEN
    BEGIN
      SECOND_SURNAME = {pick(SECOND_SURNAMES, "V / 16384")};
      IF (SECOND_SURNAME <> SURNAME) THEN
        NAME = NAME || ' ' || SECOND_SURNAME;
    END
    RETURN NAME;
  END
"""

AUTHORS_BLOCK = f"""\
EXECUTE BLOCK
AS
{SUBROUTINES}
  DECLARE I INTEGER = 1;
BEGIN
  WHILE (I <= {AUTHORS}) DO
  BEGIN
    INSERT INTO AUTORES (ID_AUT, NOME) VALUES (:I, AUTHOR_NAME(:I));
    I = I + 1;
  END
END^
"""

# Paper number T (0 to PAPERS - 1) tells text T mod TEXT_POOL with ending T / TEXT_POOL, and
# gets the identifier 1 + T * 7919 mod PAPERS (a permutation: ids do not follow titles).
# Authorship slot J names author 1 + J * 7919 mod AUTHORS (every author once, then a third of
# them again). Papers come in pairs whose author counts add up to 8, so the links add up to
# exactly LINKS; an author whose name would push the text past 250 characters is skipped.
PAPERS_BLOCK = f"""\
EXECUTE BLOCK
AS
{SUBROUTINES}
  DECLARE N INTEGER;
  DECLARE STEM VARCHAR(200);
  DECLARE ABSTRACT VARCHAR(4000);
  DECLARE CATEGORY INTEGER;
  DECLARE ENDING INTEGER;
  DECLARE T INTEGER;
  DECLARE P INTEGER;
  DECLARE H BIGINT;
  DECLARE TITLE VARCHAR(250);
  DECLARE FMT INTEGER;
  DECLARE STATUS CHAR(1);
  DECLARE PAIRED BOOLEAN = FALSE;
  DECLARE SPREAD INTEGER = 0;
  DECLARE WANTED INTEGER;
  DECLARE WRITTEN INTEGER;
  DECLARE J BIGINT = 0;
  DECLARE A INTEGER;
  DECLARE NAME VARCHAR(150);
  DECLARE AUTHORS_TEXT VARCHAR(250);
BEGIN
  FOR SELECT N, TITULO, RESUMO, ID_CTT FROM BENCH_TEXTOS ORDER BY N
      INTO :N, :STEM, :ABSTRACT, :CATEGORY DO
  BEGIN
    ENDING = 0;
    WHILE (ENDING < {len(TITLE_ENDINGS)}) DO
    BEGIN
      T = ENDING * {TEXT_POOL} + N;
      IF (T < {PAPERS}) THEN
      BEGIN
        P = 1 + MOD(T * 7919, {PAPERS});
        H = MIX(P);
        TITLE = STEM || {pick(TITLE_ENDINGS, "ENDING")};
        FMT = 1 + MOD(H, 2);
        STATUS = CASE MOD(H / 2, 100) WHEN 0 THEN 'N' WHEN 1 THEN 'N' WHEN 2 THEN 'C' ELSE 'S' END;
        IF (PAIRED) THEN
          SPREAD = -SPREAD;
        ELSE
          SPREAD = MOD(H / 256, 7) - 3;
        PAIRED = NOT PAIRED;
        WANTED = 4 + SPREAD;
        WRITTEN = 0;
        AUTHORS_TEXT = '';
        WHILE (WRITTEN < WANTED) DO
        BEGIN
          A = 1 + MOD(J * 7919, {AUTHORS});
          J = J + 1;
          NAME = AUTHOR_NAME(A);
          IF (WRITTEN = 0) THEN
          BEGIN
            AUTHORS_TEXT = NAME;
            WRITTEN = 1;
            INSERT INTO TRAB_AUTOR (ID_TRA, ID_AUT) VALUES (:P, :A);
          END
          ELSE IF (CHAR_LENGTH(AUTHORS_TEXT) + 2 + CHAR_LENGTH(NAME) <= 250) THEN
          BEGIN
            AUTHORS_TEXT = AUTHORS_TEXT || '{generate.AUTHOR_SEPARATOR}' || NAME;
            WRITTEN = WRITTEN + 1;
            INSERT INTO TRAB_AUTOR (ID_TRA, ID_AUT) VALUES (:P, :A);
          END
        END
        INSERT INTO TRABALHOS (ID_TRA, TITULO, ID_CTT, ID_FMT, STATUS)
          VALUES (:P, :TITLE, :CATEGORY, :FMT, :STATUS);
        INSERT INTO PROC_TRAB_AUTORES (ID_TRA, TITULO, ID_CTT, ID_FMT, STATUS, AUTORES, RESUMO)
          VALUES (:P, :TITLE, :CATEGORY, :FMT, :STATUS, :AUTHORS_TEXT, :ABSTRACT);
      END
      ENDING = ENDING + 1;
    END
  END
END^
"""

THEME_NAMES = list(generate.THEMES)
DAY_TEXTS = [generate.day_text(d) for d in range(DAYS)]
STARTS = [start for start, _ in TIME_SLOTS]
ENDS = [end for _, end in TIME_SLOTS]
SESSION_NUMBERS = [roman(n) for n in range(1, -(-SESSIONS // len(THEME_NAMES)) + 1)]

# Session I is on day I / SESSIONS_PER_DAY, in time slot and room by its place in that day; its
# name is a theme and a number. Placement I puts paper 1 + I * 9973 mod PAPERS (a permutation
# again, unrelated to the one of the ids) in session 1 + I / PAPERS_PER_SESSION.
SESSIONS_BLOCK = f"""\
EXECUTE BLOCK
AS
  DECLARE I INTEGER = 0;
  DECLARE R INTEGER;
BEGIN
  WHILE (I < {SESSIONS}) DO
  BEGIN
    R = MOD(I, {SESSIONS_PER_DAY});
    INSERT INTO SESSAO (ID_SES, NOME_SESSAO, DIA, HINICIAL, HFINAL, SSL_CODIGO)
      VALUES (:I + 1,
              {pick(THEME_NAMES, ":I")} || ' ' || {pick(SESSION_NUMBERS, f":I / {len(THEME_NAMES)}")},
              {pick(DAY_TEXTS, f":I / {SESSIONS_PER_DAY}")},
              {pick(STARTS, f":R / {ROOMS_PER_SLOT}")},
              {pick(ENDS, f":R / {ROOMS_PER_SLOT}")},
              1 + MOD(:R, {ROOMS_PER_SLOT}));
    I = I + 1;
  END
  I = 0;
  WHILE (I < {PLACEMENTS}) DO
  BEGIN
    INSERT INTO TRABALHOS_SESSAO (ID_TRA, ID_SES, ID_POS)
      VALUES (1 + MOD(:I * 9973, {PAPERS}), 1 + :I / {PAPERS_PER_SESSION},
              1 + MOD(:I, {PAPERS_PER_SESSION}));
    I = I + 1;
  END
END^
"""


def paper_texts():
    """TEXT_POOL distinct (title, abstract, category id) from the sample event's templates."""
    rng = generate.Rng(20090817)
    themes = [(theme, template) for theme, templates in generate.THEMES.items()
              for template in templates]
    category = {theme: i + 1 for i, (_, _, names) in enumerate(generate.CATEGORIES)
                for theme in names}
    titles = set()
    texts = []
    while len(texts) < TEXT_POOL:
        theme, template = rng.choice(themes)
        title, abstract, _ = template.fill(rng)
        title = title.upper()
        if title not in titles:
            titles.add(title)
            texts.append((title, abstract, category[theme]))
    return texts


def rooms():
    for i in range(ROOMS_PER_SLOT):
        name = ROOM_NAMES[i % len(ROOM_NAMES)]
        block = "ABCDEFGH"[i // len(ROOM_NAMES)]
        yield i + 1, f"Sala {name} - Bloco {block}"


def script():
    out = ["/* A synthetic event of "
           f"{PAPERS} papers, {AUTHORS} authors, {SESSIONS} sessions: written by "
           "synthetic_event.py. */", "", generate.SCHEMA,
           "CREATE GLOBAL TEMPORARY TABLE BENCH_TEXTOS (",
           "  N INTEGER NOT NULL PRIMARY KEY, TITULO VARCHAR(200) NOT NULL,",
           "  RESUMO VARCHAR(4000) NOT NULL, ID_CTT INTEGER NOT NULL",
           ") ON COMMIT PRESERVE ROWS;", "COMMIT;", ""]
    for offset, language, column in [(0, "P", 0), (generate.ENGLISH_ID_OFFSET, "E", 1)]:
        for i, names in enumerate(generate.CATEGORIES, 1):
            out.append(generate.insert("CAT_TRABALHOS", ["ID_CTT", "NOME_CAT", "LNG"],
                                       i + offset, names[column], language))
    for fmt, name in generate.FORMATS.items():
        out.append(generate.insert("FORMA_TRABALHOS", ["ID_FMT", "NOME"], fmt, name))
    for code, description in rooms():
        out.append(generate.insert("SALAS_LOCAIS", ["SSL_CODIGO", "SSL_DESCRICAO"], code, description))
    for n, (title, abstract, category) in enumerate(paper_texts()):
        out.append(generate.insert("BENCH_TEXTOS", ["N", "TITULO", "RESUMO", "ID_CTT"],
                                   n, title, abstract, category))
    out += ["", "SET TERM ^;", AUTHORS_BLOCK, PAPERS_BLOCK, SESSIONS_BLOCK, "SET TERM ;^", "",
            "COMMIT;", "DROP TABLE BENCH_TEXTOS;", "COMMIT;", "", generate.CONSTRAINTS,
            "COMMIT;", ""]
    return "\n".join(out)


def main(argv):
    if len(argv) not in (2, 3) or (len(argv) == 3 and not argv[2].isdigit()):
        sys.exit(__doc__)
    pathlib.Path(argv[1]).write_text(script(), encoding="utf-8", newline="\n")


if __name__ == "__main__":
    main(sys.argv)
