#!/usr/bin/env python3
"""Writes the workbooks the tests of quenlay-check's workbook reader read.

    make_workbooks.py OUTPUT_FOLDER

openpyxl.xlsx is written by openpyxl (Debian: python3-openpyxl), a writer
nobody here wrote, as a user's spreadsheet program would: text and number
cells, dates, a formula, several sheets, an empty row. It is left out, with
a note on standard error, when openpyxl is missing; the tests that need it
then say so and are skipped.

The others are put together by hand with zipfile, for what openpyxl never
writes (cached formula values, rich text, inline strings, prefixed element
names, cells without a position) and for damage: each is a small workbook
with one thing wrong.
"""

import datetime
import os
import sys
import zipfile

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
RELS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PACKAGE_RELS = "http://schemas.openxmlformats.org/package/2006/relationships"


def content_types():
    return (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        "</Types>"
    )


def package_rels(workbook="xl/workbook.xml"):
    return (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        f'<Relationships xmlns="{PACKAGE_RELS}">'
        f'<Relationship Id="rId1" Type="{RELS}/officeDocument" Target="{workbook}"/>'
        "</Relationships>"
    )


def workbook_xml(names, prefix=""):
    p = prefix + ":" if prefix else ""
    xmlns = f'xmlns:{prefix}="{MAIN}"' if prefix else f'xmlns="{MAIN}"'
    sheets = "".join(
        f'<{p}sheet name="{name}" sheetId="{i + 1}" r:id="rId{i + 1}"/>' for i, name in enumerate(names)
    )
    return (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        f'<{p}workbook {xmlns} xmlns:r="{RELS}"><{p}sheets>{sheets}</{p}sheets></{p}workbook>'
    )


def workbook_rels(targets, extra=""):
    rels = "".join(
        f'<Relationship Id="rId{i + 1}" Type="{RELS}/worksheet" Target="{target}"/>' for i, target in enumerate(targets)
    )
    return (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        f'<Relationships xmlns="{PACKAGE_RELS}">{rels}{extra}</Relationships>'
    )


def sheet_xml(rows, prefix="", head=""):
    p = prefix + ":" if prefix else ""
    xmlns = f'xmlns:{prefix}="{MAIN}"' if prefix else f'xmlns="{MAIN}"'
    return (
        f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n{head}'
        f"<{p}worksheet {xmlns}><{p}sheetData>{rows}</{p}sheetData></{p}worksheet>"
    )


def write_zip(path, parts, compression=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(path, "w", compression) as z:
        for name, text in parts.items():
            z.writestr(name, text.encode("utf-8") if isinstance(text, str) else text)


def simple_workbook(path, sheet, extra_parts=None, compression=zipfile.ZIP_DEFLATED):
    """A workbook of one sheet, Sheet1, whose XML is `sheet`."""
    parts = {
        "[Content_Types].xml": content_types(),
        "_rels/.rels": package_rels(),
        "xl/workbook.xml": workbook_xml(["Sheet1"]),
        "xl/_rels/workbook.xml.rels": workbook_rels(["worksheets/sheet1.xml"]),
        "xl/worksheets/sheet1.xml": sheet,
    }
    parts.update(extra_parts or {})
    write_zip(path, parts, compression)


def handmade(folder):
    """Every kind of cell, the way Excel writes them, with the prefix x: on
    every element (as some writers do), an absolute target, rows and cells
    without a position, rich text and the phonetic guide."""
    x = "x:"
    strings = [
        "<x:si><x:t>plain</x:t></x:si>",
        # Rich text: the runs joined; the phonetic guide left out.
        '<x:si><x:r><x:t>11010119</x:t></x:r><x:r><x:rPr><x:b/></x:rPr><x:t xml:space="preserve">9003070011</x:t>'
        "</x:r><x:rPh sb=\"0\" eb=\"1\"><x:t>ふりがな</x:t></x:rPh></x:si>",
        "<x:si><x:t>_x000D_line</x:t></x:si>",
        "<x:si><x:t>_x005F_x0041_</x:t></x:si>",
        "<x:si><x:t>姓名</x:t></x:si>",
    ]
    shared = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        f'<x:sst xmlns:x="{MAIN}" count="{len(strings)}" uniqueCount="{len(strings)}">{"".join(strings)}</x:sst>'
    )
    # Style 1 shows a date (built-in format 14); the cell style formats
    # before the cell formats must not shift their numbers.
    styles = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        f'<x:styleSheet xmlns:x="{MAIN}">'
        '<x:cellStyleXfs count="1"><x:xf numFmtId="14"/></x:cellStyleXfs>'
        '<x:cellXfs count="3"><x:xf numFmtId="0" xfId="0"/><x:xf numFmtId="14" xfId="0"/>'
        '<x:xf numFmtId="0" xfId="0"/></x:cellXfs></x:styleSheet>'
    )
    long_text = "a" + "中" * 40000
    rows = (
        # A1 shared, B1 shared without a position, C1 missing, D1 inline.
        '<x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c><x:c t="s"><x:v>1</x:v></x:c>'
        '<x:c r="D1" t="inlineStr"><x:is><x:t>inline</x:t></x:is></x:c></x:row>'
        # Row 2 without its number: formulas with cached values, a boolean,
        # an error, an ISO date.
        '<x:row><x:c r="A2" t="str"><x:f>A1&amp;"x"</x:f><x:v>plainx</x:v></x:c>'
        '<x:c r="B2"><x:f>1+1</x:f><x:v>2</x:v></x:c><x:c r="C2" t="b"><x:v>1</x:v></x:c>'
        '<x:c r="D2" t="e"><x:v>#N/A</x:v></x:c><x:c r="E2" t="d"><x:v>2024-06-30T00:00:00</x:v></x:c>'
        '<x:c r="F2" t="b"><x:f>TRUE()</x:f><x:v>0</x:v></x:c><x:c r="G2"><x:f t="shared" si="0"/></x:c></x:row>'
        # Row 5: a date by its style, a number in scientific notation, text
        # without a formula, then a formatted cell without a value.
        '<x:row r="5"><x:c r="A5" s="1"><x:v>45473</x:v></x:c><x:c r="B5" s="2"><x:v>1.10101E+17</x:v></x:c>'
        '<x:c r="C5" t="str"><x:v>text only</x:v></x:c><x:c r="E5" s="1"/></x:row>'
        # Row 6: escapes of characters XML cannot hold; inline rich text.
        '<x:row r="6"><x:c r="A6" t="s"><x:v>2</x:v></x:c><x:c r="B6" t="s"><x:v>3</x:v></x:c>'
        '<x:c r="C6" t="inlineStr"><x:is><x:r><x:t>ab</x:t></x:r><x:r><x:t>cd</x:t></x:r>'
        "<x:rPh><x:t>x</x:t></x:rPh></x:is></x:c></x:row>"
        # Row 7: a text longer than a cell keeps.
        f'<x:row r="7"><x:c r="A7" t="inlineStr"><x:is><x:t>{long_text}</x:t></x:is></x:c></x:row>'
        # Row 8: numbers as stored, lowercase position, no type.
        '<x:row r="8"><x:c r="a8" t="n"><x:v>110101199003070011</x:v></x:c><x:c r="B8"><x:v>110101900307001</x:v>'
        '</x:c><x:c r="C8" t="s"><x:v>4</x:v></x:c></x:row>'
        # Row 9: stored, but with nothing in it.
        '<x:row r="9"/>'
    )
    parts = {
        "[Content_Types].xml": content_types(),
        "_rels/.rels": package_rels("/xl/workbook.xml"),
        "xl/workbook.xml": workbook_xml(["手工"], prefix="x"),
        "xl/_rels/workbook.xml.rels": workbook_rels(
            ["/xl/worksheets/sheet1.xml"],
            f'<Relationship Id="rId8" Type="{RELS}/sharedStrings" Target="sharedStrings.xml"/>'
            f'<Relationship Id="rId9" Type="{RELS}/styles" Target="./styles.xml"/>',
        ),
        "xl/worksheets/sheet1.xml": sheet_xml(rows, prefix="x"),
        "xl/sharedStrings.xml": shared,
        "xl/styles.xml": styles,
    }
    write_zip(os.path.join(folder, "handmade.xlsx"), parts)


def many_strings(folder):
    """20,000 shared strings, looked up backwards, then out of order: more
    than one block of each temporary file of the reader."""
    count = 20000
    strings = "".join(f"<si><t>s{i:05d}{'长' * (i % 7)}</t></si>" for i in range(count))
    shared = f'<?xml version="1.0" encoding="UTF-8"?>\n<sst xmlns="{MAIN}">{strings}</sst>'
    order = list(range(count - 1, -1, -1)) + [(i * 7919) % count for i in range(2000)]
    rows = "".join(f'<row r="{n + 1}"><c r="A{n + 1}" t="s"><v>{i}</v></c></row>' for n, i in enumerate(order))
    simple_workbook(os.path.join(folder, "many_strings.xlsx"), sheet_xml(rows), {"xl/sharedStrings.xml": shared})


def formats(folder):
    """Number formats of every sort on the number 45473: which show dates."""
    codes = [
        ('yyyy"年"m"月"d"日"', True),
        ('"day"0', False),
        ("[Red]0.00", False),
        ("[h]:mm", True),
        ("General", False),
        ("0.00E+00", False),
        ("hh:mm:ss", True),
        ('\\d0', False),
        ("[$-804]yyyy/m/d", True),
        ('[$¥-804]#,##0.00;[Red]-[$¥-804]#,##0.00', False),
        ('#,##0_);(#,##0)', False),
        ("@", False),
    ]
    builtin = [(14, True), (22, True), (31, True), (57, True), (0, False), (1, False), (49, False), (37, False)]
    numfmts = "".join(
        f'<numFmt numFmtId="{164 + i}" formatCode="{code.replace("&", "&amp;").replace(chr(34), "&quot;")}"/>'
        for i, (code, _) in enumerate(codes)
    )
    ids = [164 + i for i in range(len(codes))] + [number for number, _ in builtin]
    xfs = "".join(f'<xf numFmtId="{i}"/>' for i in ids)
    styles = (
        f'<?xml version="1.0" encoding="UTF-8"?>\n<styleSheet xmlns="{MAIN}"><numFmts>{numfmts}</numFmts>'
        f"<cellXfs>{xfs}</cellXfs></styleSheet>"
    )
    rows = "".join(f'<row r="{s + 1}"><c r="A{s + 1}" s="{s}"><v>45473</v></c></row>' for s in range(len(ids)))
    simple_workbook(os.path.join(folder, "formats.xlsx"), sheet_xml(rows), {"xl/styles.xml": styles})


def damaged(folder):
    """One thing wrong in each."""
    one = '<row r="1"><c r="A1" t="inlineStr"><is><t>ok</t></is></c></row>'
    # A document type with an entity that grows a billion times.
    laughs = '<!DOCTYPE worksheet [<!ENTITY a "aaaaaaaaaa">' + "".join(
        f'<!ENTITY {chr(98 + i)} "{("&" + chr(97 + i) + ";") * 10}">' for i in range(9)
    ) + "]>"
    simple_workbook(
        os.path.join(folder, "doctype.xlsx"),
        sheet_xml('<row r="1"><c r="A1" t="inlineStr"><is><t>&j;</t></is></c></row>', head=laughs),
    )
    # Malformed: the cell on the fourth line is never closed.
    simple_workbook(
        os.path.join(folder, "bad_xml.xlsx"),
        f'<?xml version="1.0"?>\n<worksheet xmlns="{MAIN}"><sheetData>\n'
        '<row r="1"><c r="A1"><v>1</v></c></row>\n<row r="2"><c r="A2"><v>2</v></row>\n</sheetData></worksheet>',
    )
    # Stored without compression, then a digit changed: the checksum no
    # longer fits.
    path = os.path.join(folder, "bad_checksum.xlsx")
    simple_workbook(path, sheet_xml('<row r="1"><c r="A1"><v>1234567</v></c></row>'), compression=zipfile.ZIP_STORED)
    data = bytearray(open(path, "rb").read())
    at = data.find(b"1234567")
    data[at] = ord("9")
    open(path, "wb").write(bytes(data))
    # Cut in half: no central directory.
    whole = open(os.path.join(folder, "handmade.xlsx"), "rb").read()
    open(os.path.join(folder, "truncated.xlsx"), "wb").write(whole[: len(whole) // 2])
    open(os.path.join(folder, "not_zip.xlsx"), "wb").write("姓名,身份证号码\n张三,110101199003070011\n".encode())
    write_zip(os.path.join(folder, "not_workbook.zip"), {"readme.txt": "hello"})
    # A header and rows of 169 cells of one shared string of 98,301 bytes:
    # 16.6 MB of text a row, within the reader's limits, from 2 KB; more than
    # a small memory holds, for the message when memory runs out.
    simple_workbook(
        os.path.join(folder, "long_rows.xlsx"),
        sheet_xml(
            "".join(
                f'<row><c t="inlineStr"><is><t>{first}</t></is></c>' + '<c t="s"><v>0</v></c>' * 169 + "</row>"
                for first in ["身份证号码", "110101199003070011", "110101199003070011"]
            )
        ),
        {
            "xl/_rels/workbook.xml.rels": workbook_rels(
                ["worksheets/sheet1.xml"], f'<Relationship Id="rId9" Type="{RELS}/sharedStrings" Target="sharedStrings.xml"/>'
            ),
            "xl/sharedStrings.xml": f'<sst xmlns="{MAIN}"><si><t>' + "x" * 98301 + "</t></si></sst>",
        },
    )
    # An OpenDocument spreadsheet whose type is not its zip's first entry.
    write_zip(
        os.path.join(folder, "late_mimetype.ods"),
        {"content.xml": "<office:document-content/>", "mimetype": "application/vnd.oasis.opendocument.spreadsheet"},
    )
    simple_workbook(os.path.join(folder, "beyond_xfd.xlsx"), sheet_xml('<row r="1"><c r="XFE1"><v>1</v></c></row>'))
    simple_workbook(
        os.path.join(folder, "beyond_xfd_next.xlsx"),
        sheet_xml('<row r="1"><c r="XFD1"><v>1</v></c><c><v>2</v></c></row>'),
    )
    simple_workbook(
        os.path.join(folder, "cells_backwards.xlsx"),
        sheet_xml('<row r="1"><c r="B1"><v>1</v></c><c r="A1"><v>2</v></c></row>'),
    )
    simple_workbook(
        os.path.join(folder, "rows_backwards.xlsx"),
        sheet_xml('<row r="3"><c r="A3"><v>1</v></c></row><row r="2"><c r="A2"><v>2</v></c></row>'),
    )
    # A row inside a row, whose cells would be lost.
    simple_workbook(
        os.path.join(folder, "row_in_row.xlsx"),
        sheet_xml('<row r="1"><c r="A1"><v>1</v></c><row r="2"><c r="A2"><v>2</v></c></row></row>'),
    )
    simple_workbook(os.path.join(folder, "bad_position.xlsx"), sheet_xml('<row r="1"><c r="1A"><v>1</v></c></row>'))
    simple_workbook(os.path.join(folder, "bad_type.xlsx"), sheet_xml('<row r="1"><c r="A1" t="q"><v>1</v></c></row>'))
    simple_workbook(
        os.path.join(folder, "bad_string_index.xlsx"),
        sheet_xml('<row r="1"><c r="A1" t="s"><v>5</v></c></row>'),
        {"xl/sharedStrings.xml": f'<sst xmlns="{MAIN}"><si><t>only</t></si></sst>'},
    )
    simple_workbook(
        os.path.join(folder, "no_strings_part.xlsx"), sheet_xml('<row r="1"><c r="A1" t="s"><v>0</v></c></row>')
    )
    # The workbook names a sheet part the zip does not have, and a sheet
    # without a relationship.
    write_zip(
        os.path.join(folder, "missing_sheet.xlsx"),
        {
            "_rels/.rels": package_rels(),
            "xl/workbook.xml": workbook_xml(["有", "缺"]).replace('r:id="rId2"', 'r:id="rId7"'),
            "xl/_rels/workbook.xml.rels": workbook_rels(["worksheets/gone.xml", "worksheets/sheet2.xml"]),
        },
    )
    write_zip(
        os.path.join(folder, "no_rels.xlsx"),
        {"xl/workbook.xml": workbook_xml(["Sheet1"]), "xl/worksheets/sheet1.xml": sheet_xml(one)},
    )


def with_openpyxl(folder):
    try:
        import openpyxl
        from openpyxl.styles import numbers  # noqa: F401
    except ImportError:
        print("make_workbooks.py: openpyxl is missing (Debian: python3-openpyxl); openpyxl.xlsx not written",
              file=sys.stderr)
        return
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "名单"
    sheet.append(["姓名", "身份证号码", "备注"])
    sheet.append(["张三", "110101199003070011", "文本"])
    sheet.append(["李四", 110101199003070011, "18 位数字"])
    sheet.append(["王五", 110101900307001, "15 位数字"])
    sheet.append(["赵六", 1.10101e17, "科学记数"])
    sheet.append(["孙七", datetime.date(2024, 6, 30), "日期"])
    sheet.append(["周八", "=1+1", "公式"])
    # Row 8 stays empty.
    sheet["A9"] = "吴九"
    sheet["B9"] = True
    sheet["C9"] = 3.5
    sheet["C9"].number_format = "0.00"
    sheet["D9"] = 45473
    sheet["D9"].number_format = 'yyyy"年"m"月"d"日"'
    far = book.create_sheet("Sheet2")
    far["A1"] = "left"
    far["Z1"] = "right"
    book.create_sheet("空表")
    book.save(os.path.join(folder, "openpyxl.xlsx"))


def main():
    if len(sys.argv) != 2:
        print("usage: make_workbooks.py OUTPUT_FOLDER", file=sys.stderr)
        return 2
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    handmade(folder)
    many_strings(folder)
    formats(folder)
    damaged(folder)
    with_openpyxl(folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
