#!/usr/bin/env python3
"""index-size-vs-fts5: the pages of the free search's tables in an event's KAVEL.GDB (their data,
blob and index pages, as fbstat counts them), against the file of SQLite's FTS5 over the same
texts of the same papers (title, authors, keywords, category, abstract of each shown paper,
accents folded), packed with VACUUM.

    index_size.py SPREADSHEETS_FOLDER KAVEL.GDB PAPERS [--figure]
"""
import csv
import os
import re
import sqlite3
import subprocess
import sys
import tempfile

TABLES = ("PALAVRAS", "ORDEM_TITULOS")


def read_rows(folder):
    path = os.path.join(folder, "trabalhos.csv")
    with open(path, "rb") as raw:
        data = raw.read()
    try:
        text = data.decode("utf-8-sig")
    except UnicodeDecodeError:
        text = data.decode("cp1252")
    return list(csv.DictReader(text.splitlines(), delimiter=";" if ";" in text.split("\n", 1)[0] else ","))


def fts5_bytes(rows):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "fts5.db")
        db = sqlite3.connect(path)
        db.execute("create virtual table papers using fts5(titulo, autores, palavras_chave, categoria, resumo,"
                   " tokenize = 'unicode61 remove_diacritics 2')")
        db.executemany("insert into papers values (?, ?, ?, ?, ?)",
                       [(r["titulo"], r["autores"], r.get("palavras_chave", ""), r["categoria"], r["resumo"])
                        for r in rows if (r.get("situacao") or "S").strip().upper() == "S"])
        db.execute("insert into papers(papers) values ('optimize')")
        db.commit()
        db.execute("vacuum")
        db.close()
        return os.path.getsize(path)


def firebird_bytes(database):
    arguments = ["fbstat", "-r", "-i", database, "-user", "SYSDBA"]
    for table in TABLES:
        arguments[1:1] = ["-t", table]
    report = subprocess.run(arguments, check=True, capture_output=True, text=True).stdout
    page = int(re.search(r"Page size\s+(\d+)", report).group(1))
    pages = 0
    for table in TABLES:
        section = re.search(r"^%s \(\d+\)\n(.*?)(?=^\S|\Z)" % table, report, re.M | re.S).group(1)
        pages += sum(int(n) for n in re.findall(r"Data pages: (\d+)", section))
        pages += sum(int(n) for n in re.findall(r"blob pages: (\d+)", section))
        pages += sum(int(n) for n in re.findall(r"Pointer pages: (\d+)", section))
        pages += sum(int(n) for n in re.findall(r"leaf buckets: (\d+)", section))
    return pages * page


def main():
    folder, database = sys.argv[1], sys.argv[2]
    ours = firebird_bytes(database)
    theirs = fts5_bytes(read_rows(folder))
    papers = int(sys.argv[3])
    print("  %-28s at %6d papers: the free search's tables %.1f MB, FTS5 %.1f MB, the whole database %.1f MB"
          % ("index-size-vs-fts5", papers, ours / 1e6, theirs / 1e6, os.path.getsize(database) / 1e6))
    if "--figure" in sys.argv:
        print("index-size-vs-fts5: %.2f (target <= 1.00)" % (ours / theirs))


if __name__ == "__main__":
    main()
