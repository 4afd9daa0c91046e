#!/usr/bin/env python3
"""Writes a big workbook for measuring quenlay-check's workbook reader, the
way a spreadsheet program stores a staff register: a name (one of 1,000,
shared), an ID number typed as text (a shared string of its own) and the
same number stored as a number.

    make_workbook.py ROWS OUTPUT.xlsx

The sheet is written into the zip as a stream, so memory stays small for
any number of rows.
"""

import sys
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PACKAGE = "http://schemas.openxmlformats.org/package/2006/relationships"
NAMES = 1000
CHUNK = 10000


def id_number(n):
    body = "110101%08d%03d" % (19000101 + n % 1000000, n % 1000)
    weights = [7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2]
    return body + "10X98765432"[sum(int(d) * w for d, w in zip(body, weights)) % 11]


def main():
    rows, path = int(sys.argv[1]), sys.argv[2]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, allowZip64=True, compresslevel=1) as z:
        z.writestr("[Content_Types].xml", '<Types xmlns="http://schemas.openxmlformats.org/package/2006/'
                   'content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
                   'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-'
                   'officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" '
                   'ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
                   '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-'
                   'officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
        z.writestr("_rels/.rels", f'<Relationships xmlns="{PACKAGE}"><Relationship Id="rId1" '
                   f'Type="{RELS}/officeDocument" Target="xl/workbook.xml"/></Relationships>')
        z.writestr("xl/workbook.xml", f'<workbook xmlns="{MAIN}" xmlns:r="{RELS}"><sheets>'
                   '<sheet name="名单" sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels", f'<Relationships xmlns="{PACKAGE}">'
                   f'<Relationship Id="rId1" Type="{RELS}/worksheet" Target="worksheets/sheet1.xml"/>'
                   f'<Relationship Id="rId2" Type="{RELS}/sharedStrings" Target="sharedStrings.xml"/>'
                   "</Relationships>")
        with z.open("xl/sharedStrings.xml", "w", force_zip64=True) as out:
            out.write(f'<?xml version="1.0" encoding="UTF-8"?>\n<sst xmlns="{MAIN}">'.encode())
            out.write("".join(f"<si><t>员工{i:04d}</t></si>" for i in range(NAMES)).encode())
            for start in range(0, rows, CHUNK):
                out.write("".join(f"<si><t>{id_number(n)}</t></si>"
                                  for n in range(start, min(rows, start + CHUNK))).encode())
            out.write(b"</sst>")
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as out:
            out.write(f'<?xml version="1.0" encoding="UTF-8"?>\n<worksheet xmlns="{MAIN}"><sheetData>'.encode())
            for start in range(0, rows, CHUNK):
                out.write("".join(
                    f'<row r="{n + 1}"><c r="A{n + 1}" t="s"><v>{n % NAMES}</v></c>'
                    f'<c r="B{n + 1}" t="s"><v>{NAMES + n}</v></c><c r="C{n + 1}"><v>{id_number(n)[:15]}</v></c></row>'
                    for n in range(start, min(rows, start + CHUNK))).encode())
            out.write(b"</sheetData></worksheet>")


if __name__ == "__main__":
    main()
