#!/usr/bin/env python3
"""A large synthetic event, for the benchmarks, as the proceedings builder's input.

    synthetic_event.py FOLDER [PAPERS]

writes FOLDER/trabalhos.csv, FOLDER/programa.csv and FOLDER/evento.conf, as the sample event's
generator does, for an event of PAPERS papers (100 000 unless given; the benchmarks also build
1 000 and 10 000), three authors and four authorships per paper, sessions of 50 papers over
eight days, and in FOLDER/pdf/ the full papers of one shown paper in FULL_PAPER_EVERY, laid out as
the sample's are, paper 1's of LONG_PAPER_PAGES pages. Every choice is a function of a row
number, so a run always writes the same files.
"""

import datetime
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "proceedings"))
import generate  # noqa: E402  (the sample event: vocabulary, paper templates, CSV files)

DAYS = 8
TIME_SLOTS = [("08:30", "10:15"), ("10:30", "12:15"), ("14:00", "15:45"), ("16:00", "18:00")]
PAPERS_PER_SESSION = 50

# Each paper text of the pool is told in several ways, so that every title is distinct.
TITLE_ENDINGS = [
    "", ": resultados preliminares", " - safra 2007/2008", " - safra 2008/2009",
    " em condições de campo", " em casa de vegetação", ": estudo de caso", " - segundo ano",
    " em propriedades familiares", " em área experimental", ": análise multivariada",
    " - ensaio regional", " em sistema orgânico", " sob sequeiro", " sob irrigação",
    ": avaliação econômica", " em duas épocas de semeadura", " - rede de ensaios",
    ": proposta metodológica", " em longo prazo", " - terceiro ano", ": síntese de resultados",
    " em escala de laboratório", " em unidades demonstrativas", " - validação",
]

ROOM_NAMES = ["Ipê", "Jatobá", "Aroeira", "Buriti", "Jacarandá", "Peroba", "Cedro", "Angico",
              "Sucupira", "Copaíba", "Pequi", "Baru", "Jequitibá", "Embaúba", "Canela",
              "Araucária"]
SECOND_SURNAMES = [s for s in generate.SURNAMES if not s.startswith("D")]
STATUS = {0: "N", 1: "N", 2: "C"}
FULL_PAPER_EVERY = 20
LONG_PAPER = 1
LONG_PAPER_PAGES = 30


def roman(number):
    digits = [(1000, "M"), (900, "CM"), (500, "D"), (400, "CD"), (100, "C"), (90, "XC"),
              (50, "L"), (40, "XL"), (10, "X"), (9, "IX"), (5, "V"), (4, "IV"), (1, "I")]
    out = ""
    for value, letters in digits:
        while number >= value:
            out += letters
            number -= value
    return out


def mix(x):
    """A 32-bit integer hash (x ^= x >> 16; x *= 0x45d9f3b, twice)."""
    for _ in range(2):
        x ^= x >> 16
        x = (x * 73244475) % 4294967296
    return x ^ (x >> 16)


def author_name(author):
    """A name made from the author's number as generate.py makes a random name."""
    u = mix(author)
    v = mix(u + author)
    female = u % 2 == 0
    firsts = generate.FEMALE if female else generate.MALE
    first = firsts[(u // 2) % len(firsts)]
    middles = generate.FEMALE_MIDDLE if female else generate.MALE_MIDDLE
    middle = middles[(u // 256) % len(middles)]
    parts = [first]
    if (u // 4096) % 100 < 35 and middle != first:
        parts.append(middle)
    surname = generate.SURNAMES[v % len(generate.SURNAMES)]
    parts.append(surname)
    if (v // 128) % 100 < 65:
        second = SECOND_SURNAMES[(v // 16384) % len(SECOND_SURNAMES)]
        if second != surname:
            parts.append(second)
    return " ".join(parts)


def author_names(count):
    """count distinct names: the builder matches authors by name, so a name made twice gets a
    number after it."""
    seen = {}
    names = []
    for author in range(1, count + 1):
        name = author_name(author)
        seen[name] = seen.get(name, 0) + 1
        names.append(name if seen[name] == 1 else f"{name} {roman(seen[name])}")
    return names


def paper_texts(count):
    """count distinct (title, abstract, category index) from the sample event's templates."""
    rng = generate.Rng(20090817)
    themes = [(theme, template) for theme, templates in generate.THEMES.items()
              for template in templates]
    category = {theme: i for i, (_, _, names) in enumerate(generate.CATEGORIES)
                for theme in names}
    titles = set()
    texts = []
    while len(texts) < count:
        theme, template = rng.choice(themes)
        title, abstract, _ = template.fill(rng)
        if title not in titles:
            titles.add(title)
            texts.append((title, abstract, category[theme]))
    return texts


def rooms(count):
    for i in range(count):
        name = ROOM_NAMES[i % len(ROOM_NAMES)]
        block = "ABCDEFGHIJKLMNOP"[i // len(ROOM_NAMES)]
        yield i + 1, f"Sala {name} - Bloco {block}"


def event(papers):
    """The rows of trabalhos.csv and programa.csv.

    Paper number T (0 to papers - 1) tells text T mod the pool with ending T / the pool, and gets
    the identifier 1 + T * 7919 mod papers (a permutation: ids do not follow titles). Authorship
    slot J names author 1 + J * 7919 mod authors (every author once, then a third of them
    again). Papers come in pairs whose author counts add up to 8; an author whose name would
    push the authors' text past 250 characters is skipped. Placement I puts paper
    1 + I * 9973 mod papers in session 1 + I / 50, on day and in time slot and room by its
    place in that day."""
    authors = papers * 3
    pool = -(-papers // len(TITLE_ENDINGS))
    texts = paper_texts(pool)
    names = author_names(authors)
    paper_rows = []
    slot = 0
    spread = 0
    for t in range(papers):
        title, abstract, category = texts[t % pool]
        paper = 1 + (t * 7919) % papers
        h = mix(paper)
        spread = -spread if t % 2 else (h // 256) % 7 - 3
        written = []
        while len(written) < 4 + spread:
            name = names[(slot * 7919) % authors]
            slot += 1
            if not written or len(generate.AUTHOR_SEPARATOR.join(written + [name])) <= 250:
                written.append(name)
        paper_rows.append([paper, title + TITLE_ENDINGS[t // pool], generate.AUTHOR_SEPARATOR.join(written),
                           generate.CATEGORIES[category][0], generate.FORMATS[1 + h % 2],
                           STATUS.get((h // 2) % 100, "S"), abstract, ""])
    paper_rows.sort()

    sessions = -(-papers // PAPERS_PER_SESSION)
    per_day = -(-sessions // DAYS)
    rooms_per_slot = -(-per_day // len(TIME_SLOTS))
    room_names = dict(rooms(rooms_per_slot))
    themes = list(generate.THEMES)
    programme_rows = []
    for placement in range(papers):
        session = placement // PAPERS_PER_SESSION
        day, place = divmod(session, per_day)
        start, end = TIME_SLOTS[place // rooms_per_slot]
        room = 1 + place % rooms_per_slot
        name = f"{themes[session % len(themes)]} {roman(1 + session // len(themes))}"
        date = f"{generate.FIRST_DAY + datetime.timedelta(days=day):%d/%m/%Y}"
        programme_rows.append([date, name, room, room_names[room], start, end,
                               1 + (placement * 9973) % papers, 1 + placement % PAPERS_PER_SESSION])
    return paper_rows, programme_rows


def full_paper(row):
    """The PDF of a paper row; the long paper's sections come round again, numbered, until its
    pages are filled."""
    paper, title, authors, _, _, _, abstract, _ = row
    lines = generate.full_paper_lines(title, authors, abstract)
    if paper == LONG_PAPER:
        wanted = LONG_PAPER_PAGES * generate.FULL_PAPER_LINES_PER_PAGE
        part = 1
        while len(lines) < wanted:
            part += 1
            lines += generate.section_lines([(f"{heading} ({roman(part)})", text)
                                             for heading, text in generate.FULL_PAPER_SECTIONS])
        lines = lines[:wanted]
    return generate.paged_document(lines)


def full_papers(paper_rows):
    """pdf/<id>.pdf of the shown papers that have one, by id."""
    shown = [row for row in paper_rows if row[5] == "S"]
    if not shown or shown[0][0] != LONG_PAPER:
        sys.exit(f"paper {LONG_PAPER}, which has the long full paper, is not shown")
    return {f"{row[0]}.pdf": full_paper(row) for row in shown
            if row[0] == LONG_PAPER or row[0] % FULL_PAPER_EVERY == 0}


def write_full_papers(folder, papers):
    folder.mkdir(exist_ok=True)
    for stale in folder.iterdir():
        if stale.name not in papers:
            stale.unlink()
    for name, content in papers.items():
        generate.write_if_changed(folder / name, content)


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit(__doc__)
    folder = pathlib.Path(argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    papers, programme = event(int(argv[2]) if len(argv) == 3 else 100_000)
    generate.write_if_changed(folder / "trabalhos.csv", generate.spreadsheet(generate.PAPER_COLUMNS, papers))
    generate.write_if_changed(folder / "programa.csv", generate.spreadsheet(generate.PROGRAMME_COLUMNS, programme))
    generate.write_if_changed(folder / "evento.conf", generate.IDENTITY.encode("utf-8"))
    write_full_papers(folder / "pdf", full_papers(papers))


if __name__ == "__main__":
    main(sys.argv)
