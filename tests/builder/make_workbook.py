#!/usr/bin/env python3
"""Writes a minimal Excel workbook with one sheet per CSV file, every cell an inline string:
make_workbook.py OUT.xlsx SHEET=FILE.csv [SHEET=FILE.csv ...]"""
import csv
import sys
import zipfile
from xml.sax.saxutils import escape, quoteattr


def column(index):
    letters = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        letters = chr(ord("A") + rest) + letters
    return letters


def sheet_xml(rows):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>']
    for r, row in enumerate(rows, start=1):
        cells = "".join(f'<c r="{column(c)}{r}" t="inlineStr"><is><t xml:space="preserve">{escape(v)}</t></is></c>'
                        for c, v in enumerate(row) if v != "")
        out.append(f'<row r="{r}">{cells}</row>')
    out.append("</sheetData></worksheet>")
    return "".join(out)


def main(out, pairs):
    sheets = [pair.split("=", 1) for pair in pairs]
    main_ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    rel_ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as book:
        book.writestr("[Content_Types].xml",
                      '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                      '<Default Extension="xml" ContentType="application/xml"/></Types>')
        listed = "".join(f'<sheet name={quoteattr(name)} sheetId="{i}" r:id="rId{i}"/>'
                         for i, (name, _) in enumerate(sheets, start=1))
        book.writestr("xl/workbook.xml", f'<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="{main_ns}" '
                                         f'xmlns:r="{rel_ns}"><sheets>{listed}</sheets></workbook>')
        relations = "".join(f'<Relationship Id="rId{i}" Type="{rel_ns}/worksheet" Target="worksheets/sheet{i}.xml"/>'
                            for i in range(1, len(sheets) + 1))
        book.writestr("xl/_rels/workbook.xml.rels", '<?xml version="1.0" encoding="UTF-8"?><Relationships '
                      f'xmlns="http://schemas.openxmlformats.org/package/2006/relationships">{relations}</Relationships>')
        for i, (_, path) in enumerate(sheets, start=1):
            with open(path, newline="", encoding="utf-8") as f:
                book.writestr(f"xl/worksheets/sheet{i}.xml", sheet_xml(list(csv.reader(f))))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
