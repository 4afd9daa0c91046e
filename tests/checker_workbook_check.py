#!/usr/bin/python3
"""Reads a workbook quenlay-check wrote with openpyxl, which nobody here
wrote, and compares it with what the test that wrote it expects (JSON):

  {"sheets": [{"name": ..., "rows": [[header...], [field...]...],
               "shaded": [bool per row after the header]}...],
   "widths": {"header name": [least, most]},
   "summary": {"name": ..., "lines": [[label, count]...]}}

Every non-empty cell of the rows must be a text cell holding the field, an
empty field no cell value; the header is bold, frozen and filtered, the filter
covers every row of its sheet, shaded rows are filled in every cell and the
others not at all. Counts given as JSON numbers must be number cells.
Exits 1 naming every difference."""

import json
import re
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def shown(value):
    """The text a spreadsheet program shows for a cell's stored text: it reads
    _xHHHH_ as the character of code HHHH (openpyxl leaves it as stored)."""
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), value)


def short(value):
    text = repr(value)
    return text if len(text) < 80 else text[:60] + "...(" + str(len(value)) + ")"


def main(workbook_path, expected_path):
    with open(expected_path, encoding="utf-8") as file:
        expected = json.load(file)
    workbook = openpyxl.load_workbook(workbook_path)
    faults = []
    names = [sheet["name"] for sheet in expected["sheets"]]
    if "summary" in expected:
        names.append(expected["summary"]["name"])
    if workbook.sheetnames != names:
        faults.append(f"sheets {workbook.sheetnames}, expected {names}")

    for sheet in expected["sheets"]:
        if sheet["name"] not in workbook.sheetnames:
            continue
        ws = workbook[sheet["name"]]
        rows = sheet["rows"]
        width = len(rows[0])
        where = sheet["name"]
        if ws.freeze_panes != "A2":
            faults.append(f"{where}: frozen at {ws.freeze_panes}, expected A2")
        want_filter = f"A1:{get_column_letter(width)}{len(rows)}"
        if ws.auto_filter.ref != want_filter:
            faults.append(f"{where}: filter over {ws.auto_filter.ref}, expected {want_filter}")
        if ws.max_row != len(rows):
            faults.append(f"{where}: {ws.max_row} rows, expected {len(rows)}")
        for r, row in enumerate(rows, start=1):
            shaded = r > 1 and sheet["shaded"][r - 2]
            for c in range(1, width + 1):
                cell = ws.cell(row=r, column=c)
                want = row[c - 1] if c - 1 < len(row) else ""
                if want:
                    if cell.data_type != "s" or not isinstance(cell.value, str):
                        faults.append(f"{where}!{cell.coordinate}: type {cell.data_type} {short(cell.value)}, "
                                      f"expected text {short(want)}")
                    elif shown(cell.value) != want:
                        faults.append(f"{where}!{cell.coordinate}: {short(shown(cell.value))}, expected {short(want)}")
                elif cell.value is not None:
                    faults.append(f"{where}!{cell.coordinate}: {short(cell.value)}, expected no value")
                if r == 1 and not cell.font.b:
                    faults.append(f"{where}!{cell.coordinate}: header not bold")
                if (cell.fill.fill_type == "solid") != shaded:
                    faults.append(f"{where}!{cell.coordinate}: fill {cell.fill.fill_type}, expected "
                                  f"{'solid' if shaded else 'none'}")
        for name, (least, most) in expected.get("widths", {}).items():
            letter = get_column_letter(rows[0].index(name) + 1)
            got = ws.column_dimensions[letter].width
            if not least <= got <= most:
                faults.append(f"{where}: column {name} {got} wide, expected {least} to {most}")

    summary = expected.get("summary")
    if summary and summary["name"] in workbook.sheetnames:
        ws = workbook[summary["name"]]
        if ws.max_row != len(summary["lines"]):
            faults.append(f"summary: {ws.max_row} rows, expected {len(summary['lines'])}")
        for r, (label, count) in enumerate(summary["lines"], start=1):
            got_label = ws.cell(row=r, column=1)
            got_count = ws.cell(row=r, column=2)
            if got_label.data_type != "s" or shown(got_label.value) != label:
                faults.append(f"summary!A{r}: {short(got_label.value)}, expected {short(label)}")
            if isinstance(count, int):
                if got_count.data_type != "n" or got_count.value != count:
                    faults.append(f"summary!B{r}: type {got_count.data_type} {short(got_count.value)}, "
                                  f"expected the number {count}")
            elif got_count.data_type != "s" or shown(got_count.value) != count:
                faults.append(f"summary!B{r}: {short(got_count.value)}, expected text {short(count)}")
            if r == 1 and not (got_label.font.b and got_count.font.b):
                faults.append("summary: header not bold")

    for fault in faults[:40]:
        print(fault)
    if len(faults) > 40:
        print(f"... and {len(faults) - 40} more")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
