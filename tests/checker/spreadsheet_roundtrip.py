#!/usr/bin/python3
"""Round trips of quenlay-check through spreadsheet programs nobody here
wrote: openpyxl (Debian: python3-openpyxl) and LibreOffice Calc without a
display (Debian: libreoffice-calc-nogui).

    spreadsheet_roundtrip.py openpyxl-in  QUENLAY_CHECK WORK_FOLDER
    spreadsheet_roundtrip.py xlsx-out     QUENLAY_CHECK WORK_FOLDER
    spreadsheet_roundtrip.py libreoffice  xlsx|bom|gbk QUENLAY_CHECK WORK_FOLDER
    spreadsheet_roundtrip.py refused      QUENLAY_CHECK WORK_FOLDER
    spreadsheet_roundtrip.py registers    QUENLAY_CHECK WORK_FOLDER

openpyxl-in: openpyxl writes a workbook as a user's spreadsheet program
would (text and number cells, 18- and 15-digit numbers, dates, formulas,
several sheets, an empty row, a header of Chinese names); the checker reads
it with --sheet and --column by name and by number, and every row it gives
must say what was written: the sheet's row number, the status and hint of
each kind of cell, the user's columns unchanged.

xlsx-out: the checker writes a workbook (--format xlsx) from a CSV file
and from a workbook; openpyxl reads it back. Every cell must equal the field
of the checker's JSON Lines output of the same run (the user's columns
first), every non-empty cell of number18 and input must be a text cell with
all 18 characters, the header frozen and filtered over every row, the rows
that are not ok (or whose date is invalid) shaded, and the summary sheet's
counts those of the rows.

libreoffice: LibreOffice opens what the checker wrote for a spreadsheet
program (the workbook, the CSV with --bom, the CSV with --output-encoding
gbk) and saves it again as UTF-8 CSV; what it saw must be the checker's
rows, names not garbled and all 18 digits there. CSV files are opened as a
user must open them in the import dialog: the right character set, every
column as text (else a spreadsheet program turns 18 digits into a number
and drops the last three). Exits 77 (skipped) when soffice is missing.

refused: an .xls and an .ods saved by LibreOffice and a Gnumeric file are
each named, with what to do, and not read.

registers: registers with a title and a note above the header, a header
cell broken over two lines and the numbers not in the first column, written
by openpyxl and saved again by LibreOffice (as a workbook and as CSV), are
checked without --column: the header and the column are found, and only the
rows below the header are checked.

Exits 1 naming every difference; the files stay in WORK_FOLDER.
"""

import csv
import datetime
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
TODAY = ["--today", "2024-06-30"]

# The hints, by a phrase each is known by (checker/damage_texts.h).
HINTS = {
    "": "",
    "scientific": "科学计数法",
    "apostrophe": "开头多了一个单引号",
    "full_width": "全角数字",
    "separators": "空格或连字符",
    "point_zero": "末尾多了“.0”",
    "zeros": "末三位是 000",
    "empty": "没有号码",
    "fifteen_as_number": "15 位号码在工作簿中存成了数字",
}

faults = []


def fault(text):
    faults.append(text)


def finish(what):
    for text in faults[:60]:
        print("FAIL:", text)
    if len(faults) > 60:
        print(f"FAIL: ... and {len(faults) - 60} more")
    if faults:
        return 1
    print("OK:", what)
    return 0


def run_checker(checker, arguments, cwd):
    """Runs quenlay-check; its exit status, standard output (bytes) and
    standard error (text)."""
    done = subprocess.run([checker] + TODAY + arguments, cwd=cwd, capture_output=True, timeout=300)
    return done.returncode, done.stdout, done.stderr.decode("utf-8", "replace")


def jsonl_rows(checker, arguments, cwd):
    """The checker's rows as JSON objects, in order, field order kept."""
    status, out, err = run_checker(checker, arguments + ["--format", "jsonl"], cwd)
    if status not in (0, 1):
        fault(f"quenlay-check {' '.join(arguments)} --format jsonl: exit {status}: {err}")
    return [json.loads(line) for line in out.decode("utf-8").splitlines()]


def as_text(value):
    """A JSON Lines value as text, as the other formats write it."""
    if value is None:
        return ""
    if value is True:
        return "true"
    if value is False:
        return "false"
    return str(value)


def short(value):
    text = repr(value)
    return text if len(text) < 90 else text[:70] + f"...({len(value)})"


# ------------------------------------------------------------------ openpyxl-in

def make_register(path):
    """A staff register as a spreadsheet program keeps it; returns, for each
    sheet, its rows as written (None for an empty row) and what the
    checker must say of each row's number: (status, hint, input)."""
    import openpyxl

    workbook = openpyxl.Workbook()
    staff = workbook.active
    staff.title = "员工"
    header = ["序号", "姓名", "身份证号码", "部门", "工资"]
    # (name, number cell, department, pay), then what the checker says.
    cases = [
        (("张三", "110101199003070011", "财务部", 5000.5), ("ok", "", "110101199003070011")),
        (("李四", "110105194912310021", "销售部", 4200), ("wrong_check", "", "110105194912310021")),
        # Typed into a cell of the General format: a number of 15
        # significant digits; openpyxl stores it as 1.1010119900307e+17.
        (("王五", 110101199003070011, "研发部", None), ("stored_as_number", "", None)),
        (("赵六", 110101900307001, "研发部", None), ("stored_as_number", "fifteen_as_number", "110101900307001")),
        (("钱七", datetime.date(1990, 3, 7), "人事部", None), ("stored_as_date", "", None)),
        (("孙八", '="110101"&"199003070011"', "人事部", None), ("formula", "", None)),
        None,  # an empty row: not stored, its number skipped
        (("周九", "１１０１０１１９９００３０７００１１", "后勤部", None), ("wrong_length", "full_width", None)),
        (("吴十", "'110101199003070011", "后勤部", None), ("wrong_length", "apostrophe", None)),
        (("郑一", None, "后勤部", None), ("wrong_length", "empty", "")),
        (("冯二", "110101900307001", "后勤部", None), ("ok", "", "110101900307001")),
        (("陈三", "110101 19900307 0011", "后勤部", None), ("wrong_length", "separators", None)),
    ]
    staff.append(header)
    rows = []
    for number, case in enumerate(cases, start=1):
        if case is None:
            staff.append([])
            rows.append(None)
            continue
        (name, cell, department, pay), expected = case
        staff.append([number, name, cell, department, pay])
        rows.append(([number, name, cell, department, pay], expected))

    # A second sheet, the number in its first column, with other headers.
    temps = workbook.create_sheet("临时工")
    temps.append(["号码", "姓名", "备注"])
    temp_rows = [
        (["11010519491231002X", "甲", "x 大写"], ("ok", "", "11010519491231002X")),
        (["11010519491231002x", "乙", "x 小写"], ("ok", "", "11010519491231002x")),
        (["110101199003070000", "丙", None], ("wrong_check", "zeros", "110101199003070000")),
    ]
    for values, _ in temp_rows:
        temps.append(values)
    # A third sheet, never read: a checker reading it would show its rows.
    other = workbook.create_sheet("说明")
    other.append(["号码"])
    other.append(["不应读到"])
    workbook.save(path)
    return {"员工": (header, rows), "临时工": (["号码", "姓名", "备注"], temp_rows)}


def pass_through_text(value):
    """What the checker must show of a cell of the user's own columns."""
    if value is None:
        return ""
    if isinstance(value, float) and value.is_integer():
        return str(int(value))
    return str(value)


def compare_register_rows(what, got, header, rows, column_index):
    """The checker's JSON rows `got` against the rows written."""
    expected = [(line, row) for line, row in enumerate(rows, start=2) if row is not None]
    if len(got) != len(expected):
        fault(f"{what}: {len(got)} rows, expected {len(expected)}")
    for result, (line, (values, (status, hint, number_input))) in zip(got, expected):
        where = f"{what} row {line}"
        keys = list(result.keys())
        if keys[: len(header)] != header:
            fault(f"{where}: the user's columns {keys[:len(header)]}, expected {header}")
        if result.get("line") != line:
            fault(f"{where}: line {result.get('line')}, expected {line} (the sheet's row number)")
        if result.get("status") != status:
            fault(f"{where}: status {result.get('status')}, expected {status} for {short(values[column_index])}")
        want_hint = HINTS[hint]
        got_hint = result.get("hint", "")
        if (want_hint == "" and got_hint != "") or (want_hint and want_hint not in got_hint):
            fault(f"{where}: hint {short(got_hint)}, expected {'none' if not want_hint else short(want_hint)}")
        if number_input is not None and result.get("input") != number_input:
            fault(f"{where}: input {short(result.get('input'))}, expected {short(number_input)}")
        for name, value in zip(header, values):
            if name == header[column_index]:
                if result.get(name) != result.get("input"):
                    fault(f"{where}: column {name} {short(result.get(name))} is not the input "
                          f"{short(result.get('input'))}")
                continue
            if result.get(name) != pass_through_text(value):
                fault(f"{where}: column {name} {short(result.get(name))}, expected {short(pass_through_text(value))}")
        if status == "ok" and len(result.get("number18", "")) != 18:
            fault(f"{where}: number18 {short(result.get('number18'))}")
        if status in ("stored_as_number", "stored_as_date", "formula") and result.get("number18"):
            fault(f"{where}: a {status} row with number18 {result['number18']}")


def openpyxl_in(checker, work):
    path = os.path.join(work, "花名册.xlsx")
    sheets = make_register(path)
    header, rows = sheets["员工"]
    # The first sheet by default, its column by name and by number.
    for arguments in (["--column", "身份证号码"], ["--column", "3"], ["--sheet", "员工", "--column", "3"],
                      ["--sheet", "1", "--column", "身份证号码"]):
        got = jsonl_rows(checker, arguments + [path], work)
        compare_register_rows(f"员工 with {' '.join(arguments)}", got, header, rows, 2)
    temp_header, temp_rows = sheets["临时工"]
    for arguments in (["--sheet", "临时工", "--column", "号码"], ["--sheet", "2", "--column", "1"]):
        got = jsonl_rows(checker, arguments + [path], work)
        compare_register_rows(f"临时工 with {' '.join(arguments)}", got, temp_header, temp_rows, 0)
    # A lower-case x is read as the window reads it.
    got = jsonl_rows(checker, ["--sheet", "2", "--column", "1", path], work)
    if len(got) == 3 and got[1].get("number18") != "11010519491231002X":
        fault(f"临时工 row 3: number18 {got[1].get('number18')}, expected 11010519491231002X")
    # A sheet that is not there is named, and the run fails.
    status, out, err = run_checker(checker, ["--sheet", "工资", "--column", "1", path], work)
    if status != 2 or "工资" not in err:
        fault(f"--sheet 工资 (none such): exit {status}, standard error {short(err)}")
    # The rows' exit status: not every row ok.
    status, _, err = run_checker(checker, ["--column", "3", path], work)
    if status != 1:
        fault(f"--column 3: exit {status}, expected 1: {err}")
    return finish("openpyxl's workbook read by quenlay-check, row for row")


# ------------------------------------------------------------------ xlsx-out

# A register saved as UTF-8 CSV: Chinese names, a name a spreadsheet would
# run as a formula, a note over two lines, damaged numbers, an invalid date.
REGISTER_CSV = (
    "姓名,身份证号码,部门,备注\n"
    "张三,110101199003070011,财务部,\n"
    "李四,110105194912310021,销售部,\"调入\n2019年\"\n"
    "=1+1,110101199003070011,研发部,名字像公式\n"
    "王五,440301850229002,研发部,15 位，日期不存在\n"
    "赵六,1.10101E+17,人事部,科学计数法\n"
    "钱七,,人事部,空号码\n"
    "孙八,11010119900307001X,后勤部,18 位大写 X\n"
    "周九,１１０１０１１９９００３０７００１１,后勤部,全角\n"
)


def write_register_csv(work):
    path = os.path.join(work, "花名册.csv")
    with open(path, "w", encoding="utf-8", newline="") as file:
        file.write(REGISTER_CSV)
    return path


# A results workbook is for people: the names of the check fields, and the
# values programs read as keys, in their words (checker/result_words.h).
PEOPLE_NAMES = {
    "file": "文件", "line": "行号", "input": "原文", "status": "状态", "message": "说明", "hint": "提示",
    "normalized": "修正", "number18": "18位号码", "check": "校验码", "kind": "号码种类", "nationality": "国籍",
    "province": "省级", "city": "地级", "county": "县级", "county_source": "县级名称来源", "sex": "性别",
    "birth_date": "出生日期", "date_valid": "出生日期有效",
}
STATUS_WORDS = {
    "ok": "正确", "wrong_check": "校验码不符", "wrong_length": "位数不对", "not_digits": "含非数字",
    "bad_encoding": "编码无效", "stored_as_number": "存成了数字", "stored_as_date": "存成了日期", "formula": "是公式",
}
KIND_WORDS = {
    "resident": "居民身份证号码", "hk_macao_permit": "港澳居民居住证号码", "taiwan_permit": "台湾居民居住证号码",
    "foreign_permanent": "外国人永久居留身份证号码",
}


def people_name(name):
    return PEOPLE_NAMES.get(name, name)


def people_value(name, value):
    """A JSON Lines value as a results workbook shows it: text, but the line
    a number."""
    if name == "line":
        return value
    if name == "status":
        return STATUS_WORDS[value]
    if name == "kind":
        return KIND_WORDS.get(value, value)
    if name == "date_valid":
        return {True: "是", False: "否", None: ""}[value]
    if name == "county_source" and value.startswith("history:"):
        return "历史 " + value[len("history:"):]
    return as_text(value)


def check_workbook(what, path, rows, every_row):
    """The workbook at `path` against the JSON rows of the same run; its
    summary against `every_row`, the rows read (more than those written
    with --invalid-only)."""
    import openpyxl
    from openpyxl.utils import get_column_letter

    workbook = openpyxl.load_workbook(path)
    if workbook.sheetnames != ["检查结果", "汇总"]:
        fault(f"{what}: sheets {workbook.sheetnames}, expected ['检查结果', '汇总']")
        return
    sheet = workbook["检查结果"]
    header = list(rows[0].keys())
    width = len(header)
    if sheet.freeze_panes != "A2":
        fault(f"{what}: frozen at {sheet.freeze_panes}, expected A2")
    want_filter = f"A1:{get_column_letter(width)}{len(rows) + 1}"
    if sheet.auto_filter.ref != want_filter:
        fault(f"{what}: filter over {sheet.auto_filter.ref}, expected {want_filter}")
    if sheet.max_row != len(rows) + 1 or sheet.max_column != width:
        fault(f"{what}: {sheet.max_row} rows of {sheet.max_column} cells, expected {len(rows) + 1} of {width}")
    for c, name in enumerate(header, start=1):
        cell = sheet.cell(row=1, column=c)
        if cell.value != people_name(name) or cell.data_type != "s":
            fault(f"{what}!{cell.coordinate}: header {short(cell.value)}, expected {people_name(name)}")
    for r, row in enumerate(rows, start=2):
        status = row["status"]
        shaded = status != "ok" or row["date_valid"] is False
        for c, name in enumerate(header, start=1):
            cell = sheet.cell(row=r, column=c)
            want = people_value(name, row[name])
            where = f"{what}!{cell.coordinate} ({name})"
            if name == "line":
                if cell.data_type != "n" or cell.value != want:
                    fault(f"{where}: type {cell.data_type} {short(cell.value)}, expected the number {want}")
            elif want == "":
                if cell.value is not None:
                    fault(f"{where}: {short(cell.value)}, expected no value")
            elif cell.data_type != "s" or cell.value != want:
                fault(f"{where}: type {cell.data_type} {short(cell.value)}, expected text {short(want)}")
            # Every text cell keeps its text when a number is typed into it.
            if name != "line" and cell.value is not None and cell.number_format != "@":
                fault(f"{where}: number format {cell.number_format}, expected @ (text)")
    # And so do the empty cells of text columns, by the column's format.
    for c, name in enumerate(header, start=1):
        column_format = sheet.column_dimensions[get_column_letter(c)].number_format
        if (column_format == "@") != (name != "line"):
            fault(f"{what}: column {get_column_letter(c)} ({name}) has the number format {column_format}")
            if name in ("number18", "input") and want and len(want) == 18 and len(str(cell.value)) != 18:
                fault(f"{where}: {short(cell.value)} does not hold all 18 characters")
            if (cell.fill.fill_type == "solid") != shaded:
                fault(f"{where}: fill {cell.fill.fill_type}, the row is {status}, date_valid {row['date_valid']}")
    # number18 of every row that has one: a text cell of 18 characters.
    column = header.index("number18") + 1
    for r, row in enumerate(rows, start=2):
        if row["number18"]:
            cell = sheet.cell(row=r, column=column)
            if cell.data_type != "s" or len(cell.value or "") != 18:
                fault(f"{what}!{cell.coordinate}: number18 {cell.data_type} {short(cell.value)}")

    counts = {}
    for row in every_row:
        counts[row["status"]] = counts.get(row["status"], 0) + 1
    summary = {}
    for label, count in workbook["汇总"].iter_rows(min_row=2, values_only=True):
        summary[label] = count
    for status in ("ok", "wrong_check", "wrong_length", "not_digits", "bad_encoding"):
        if summary.get(STATUS_WORDS[status]) != counts.get(status, 0):
            fault(f"{what}: summary {status} {summary.get(STATUS_WORDS[status])}, the rows hold {counts.get(status, 0)}")
    for status, count in counts.items():
        if summary.get(STATUS_WORDS[status]) != count:
            fault(f"{what}: summary {status} {summary.get(STATUS_WORDS[status])}, the rows hold {count}")
    if summary.get("共计") != len(every_row):
        fault(f"{what}: summary 共计 {summary.get('共计')}, the rows read are {len(every_row)}")
    bad_dates = sum(1 for row in every_row if row["status"] == "ok" and row["date_valid"] is False)
    if summary.get("正确中出生日期无效") != bad_dates:
        fault(f"{what}: summary of invalid dates {summary.get('正确中出生日期无效')}, the rows hold {bad_dates}")


def xlsx_out(checker, work):
    sources = [
        ("CSV", write_register_csv(work), ["--column", "身份证号码"]),
        ("CSV --normalize", os.path.join(work, "花名册.csv"), ["--column", "2", "--normalize"]),
        ("workbook", os.path.join(work, "花名册.xlsx"), ["--column", "身份证号码"]),
        ("workbook --invalid-only", os.path.join(work, "花名册.xlsx"), ["--column", "3", "--invalid-only"]),
    ]
    make_register(sources[2][1])
    for what, source, arguments in sources:
        rows = jsonl_rows(checker, arguments + [source], work)
        if not rows:
            fault(f"{what}: no rows")
            continue
        out = os.path.join(work, f"结果 {what}.xlsx")
        status, _, err = run_checker(checker, arguments + ["--format", "xlsx", "-o", out, source], work)
        if status != 1:
            fault(f"{what}: --format xlsx exit {status}, expected 1: {err}")
        every_row = rows
        if "--invalid-only" in arguments:
            every_row = jsonl_rows(checker, [a for a in arguments if a != "--invalid-only"] + [source], work)
            if any(row["status"] == "ok" and row["date_valid"] is not False for row in rows):
                fault(f"{what}: a row that is ok written")
        check_workbook(what, out, rows, every_row)
    # The name that looks like a formula is text in the workbook, never a
    # formula, and its CSV field carries the guard.
    rows = jsonl_rows(checker, ["--column", "2", sources[0][1]], work)
    if len(rows) > 2 and rows[2]["姓名"] != "=1+1":
        fault(f"JSON Lines: 姓名 {short(rows[2]['姓名'])}, expected =1+1 without a guard")
    status, out, _ = run_checker(checker, ["--column", "2", sources[0][1]], work)
    if "\n'=1+1,110101199003070011," not in out.decode("utf-8"):
        fault("CSV: the name =1+1 is not written '=1+1")
    return finish("quenlay-check's workbooks read back by openpyxl, cell for cell")


# ------------------------------------------------------------------ libreoffice

def soffice_convert(source, out_folder, profile, import_filter=None, wait=600,
                    export="csv:Text - txt - csv (StarCalc):44,34,76,1"):
    """LibreOffice, without a display, opens `source` and saves its first
    sheet as UTF-8 CSV (or as `export` says) in `out_folder`; the path of
    what it saved."""
    soffice = shutil.which("soffice") or shutil.which("libreoffice")
    command = [soffice, f"-env:UserInstallation=file://{profile}", "--headless", "--norestore"]
    if import_filter:
        command += ["--infilter=" + import_filter]
    # Export: comma, double quotes, UTF-8 (76), from the first line.
    command += ["--convert-to", export, "--outdir", out_folder, source]
    extension = export.split(":")[0]
    result = os.path.join(out_folder, os.path.splitext(os.path.basename(source))[0] + "." + extension)
    if os.path.exists(result):
        os.remove(result)  # of an earlier run
    started = time.monotonic()
    # In a process group of its own: soffice starts soffice.bin, and both
    # go when it takes too long.
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, start_new_session=True)
    try:
        output, _ = process.communicate(timeout=wait)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        fault(f"LibreOffice did not finish converting {source} to CSV within {wait} s "
              f"(waited for: {' '.join(command)})")
        return None
    seconds = time.monotonic() - started
    print(f"LibreOffice converted {os.path.basename(source)} in {seconds:.1f} s")
    if process.returncode != 0 or not os.path.exists(result):
        fault(f"LibreOffice made no {result} (exit {process.returncode}):\n{output.decode('utf-8', 'replace')}")
        return None
    return result


def read_csv(path, encoding):
    with open(path, encoding=encoding, newline="") as file:
        return list(csv.reader(file))


def compare_tables(what, seen, written):
    """What LibreOffice saw against what the checker wrote, cell for cell."""
    if len(seen) != len(written):
        fault(f"{what}: LibreOffice saw {len(seen)} rows, the checker wrote {len(written)}")
    header = written[0] if written else []
    for r, (got, want) in enumerate(zip(seen, written), start=1):
        # LibreOffice writes every row as wide as the sheet.
        got = got + [""] * (len(want) - len(got))
        if got != want:
            for c, (a, b) in enumerate(zip(got, want)):
                if a != b:
                    name = header[c] if c < len(header) else c + 1
                    fault(f"{what} row {r} {name}: LibreOffice saw {short(a)}, the checker wrote {short(b)}")
            if len(got) != len(want):
                fault(f"{what} row {r}: LibreOffice saw {len(got)} fields, the checker wrote {len(want)}")
    # What the users of these files care for most, said plainly.
    if header:
        for name in ("number18", "input"):
            if name in header:
                c = header.index(name)
                for r, row in enumerate(seen[1:], start=2):
                    value = row[c] if c < len(row) else ""
                    want = written[r - 1][c] if r - 1 < len(written) else ""
                    if len(want) == 18 and value != want:
                        fault(f"{what} row {r}: LibreOffice shows {name} {short(value)}, not all 18 digits {want}")


def libreoffice(kind, checker, work):
    if not (shutil.which("soffice") or shutil.which("libreoffice")):
        print("SKIP: no soffice (Debian: libreoffice-calc-nogui); the round trips through LibreOffice are not run")
        return SKIPPED
    source = write_register_csv(work)
    arguments = ["--column", "身份证号码", source]
    profile = tempfile.mkdtemp(prefix="lo-profile-", dir=work)
    seen_folder = os.path.join(work, "libreoffice")
    os.makedirs(seen_folder, exist_ok=True)
    try:
        if kind == "xlsx":
            rows = jsonl_rows(checker, arguments, work)
            out = os.path.join(work, "结果.xlsx")
            run_checker(checker, ["--format", "xlsx", "-o", out] + arguments, work)
            written = [[people_name(name) for name in rows[0].keys()]] + [
                [str(people_value(name, value)) for name, value in row.items()] for row in rows]
            seen = soffice_convert(out, seen_folder, profile)
            if seen:
                compare_tables("the workbook", read_csv(seen, "utf-8"), written)
        else:
            # The checker's plain UTF-8 CSV, read here, is what the file means.
            _, plain, _ = run_checker(checker, arguments, work)
            written = list(csv.reader(plain.decode("utf-8").splitlines(keepends=True)))
            width = max(len(row) for row in written)
            # Token 5: every column as text (2), as the import dialog must be
            # set; token 3: the character set, UTF-8 (76) or Windows' code
            # page 936, GBK (61); token 7: a quoted field is text as well.
            formats = "/".join(f"{column}/2" for column in range(1, width + 1))
            if kind == "bom":
                option, charset, what = "--bom", 76, "the CSV with --bom"
            else:
                option, charset, what = "--output-encoding", 61, "the CSV with --output-encoding gbk"
            out = os.path.join(work, f"结果-{kind}.csv")
            extra = [option] if kind == "bom" else [option, "gbk"]
            status, _, err = run_checker(checker, extra + ["-o", out] + arguments, work)
            if status != 1:
                fault(f"{what}: exit {status}, expected 1: {err}")
            with open(out, "rb") as file:
                start = file.read(3)
            if (start == b"\xef\xbb\xbf") != (kind == "bom"):
                fault(f"{what}: starts with {start!r}")
            seen = soffice_convert(out, seen_folder, profile,
                                   f"Text - txt - csv (StarCalc):44,34,{charset},1,{formats},0,true")
            if seen:
                compare_tables(what, read_csv(seen, "utf-8"), written)
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    return finish(f"LibreOffice sees in {kind} what quenlay-check wrote")


# ------------------------------------------------------------------ registers

def make_titled_registers(path):
    """Registers as clerks keep them, in one workbook: a merged title and a
    merged note above the header, a header cell broken over two lines, the
    numbers in the third column (sheet 花名册); and a register whose column
    of numbers has a name of its own (sheet 名单). For each sheet: the
    header, the header's row, the column of numbers and the rows below it
    with their statuses."""
    import openpyxl

    workbook = openpyxl.Workbook()
    titled = workbook.active
    titled.title = "花名册"
    titled.append(["2024年度职工花名册"])
    titled.merge_cells("A1:D1")
    titled.append(["填表说明：号码请按身份证填写 18 位"])
    titled.merge_cells("A2:D2")
    header = ["序号", "姓名", "公民身份\n号码", "部门"]
    titled.append(header)
    rows = [
        ([1, "张三", "110101199003070011", "财务部"], "ok"),
        ([2, "李四", "110105194912310021", "销售部"], "wrong_check"),
        ([3, "王五", "830000199201300022", "研发部"], "ok"),
        ([4, "赵六", "11010119900307", "人事部"], "wrong_length"),
    ]
    for values, _ in rows:
        titled.append(values)
    own = workbook.create_sheet("名单")
    own_header = ["编号", "姓名", "证件"]
    own.append(own_header)
    own_rows = [
        ([1, "甲", "11010519491231002X"], "ok"),
        ([2, "乙", "110101199003070011"], "ok"),
        ([3, "丙", ""], "wrong_length"),
    ]
    for values, _ in own_rows:
        own.append(values)
    workbook.save(path)
    return {"花名册": (header, 3, 2, rows), "名单": (own_header, 1, 2, own_rows)}


def check_found(what, checker, arguments, expected, work):
    """The checker, without --column, finds the header and the column of
    `expected` (header, header row, column, rows) and checks the rows below
    it, and nothing above it."""
    header, header_row, column, rows = expected
    status, out, err = run_checker(checker, arguments + ["--format", "jsonl"], work)
    if status not in (0, 1):
        fault(f"{what}: exit {status}: {err}")
        return
    got = [json.loads(line) for line in out.decode("utf-8").splitlines()]
    if [row.get("line") for row in got] != list(range(header_row + 1, header_row + 1 + len(rows))):
        fault(f"{what}: lines {[row.get('line') for row in got]}, expected the rows below row {header_row}")
    for result, (values, want) in zip(got, rows):
        keys = list(result.keys())[: len(header)]
        if keys != header:
            fault(f"{what} row {result.get('line')}: the register's columns {keys}, expected {header}")
        if result.get("status") != want or result.get("input") != str(values[column]):
            fault(f"{what} row {result.get('line')}: {result.get('status')} {short(result.get('input'))}, "
                  f"expected {want} {short(values[column])}")
    if header_row > 1 and f"以第 {header_row} 行为标题行" not in err:
        fault(f"{what}: standard error does not name the header row: {err}")
    if f"号码取自第 {column + 1} 列" not in err:
        fault(f"{what}: standard error does not name the column: {err}")


def registers(checker, work):
    """Registers with a title above the header, a header cell holding a line
    break and the numbers not in the first column, checked without
    --column: written by openpyxl, and saved again by LibreOffice as a
    workbook and as CSV, as a clerk's own program would."""
    path = os.path.join(work, "花名册.xlsx")
    sheets = make_titled_registers(path)
    for sheet, expected in sheets.items():
        check_found(f"openpyxl {sheet}", checker, ["--sheet", sheet, path], expected, work)
    if not (shutil.which("soffice") or shutil.which("libreoffice")):
        print("no soffice (Debian: libreoffice-calc-nogui): the registers saved by LibreOffice are not tried")
        return finish("registers with a title row, found without --column")
    profile = tempfile.mkdtemp(prefix="lo-profile-", dir=work)
    saved = os.path.join(work, "libreoffice")
    os.makedirs(saved, exist_ok=True)
    try:
        workbook = soffice_convert(path, saved, profile, export="xlsx:Calc MS Excel 2007 XML")
        if workbook:
            for sheet, expected in sheets.items():
                check_found(f"LibreOffice's workbook {sheet}", checker, ["--sheet", sheet, workbook], expected, work)
        # Its CSV holds the first sheet; the header's cell in quotes, its
        # line break inside.
        text = soffice_convert(path, saved, profile)
        if text:
            check_found("LibreOffice's CSV", checker, [text], sheets["花名册"], work)
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    return finish("registers with a title row, found without --column, as openpyxl and LibreOffice save them")


# ------------------------------------------------------------------ refused

# What the checker says of each file it does not read (checker/checker_texts.h).
REFUSED = {
    "xls": "旧版 Excel 工作簿（.xls），请在表格程序中另存为 .xlsx 后再检查",
    "ods": "OpenDocument 电子表格（.ods），请在表格程序中另存为 .xlsx 后再检查",
    "gnumeric": "Gnumeric 工作簿（.gnumeric）",
}


def refused(checker, work):
    """Workbooks in the formats a clerk may have and the checker does not
    read: LibreOffice saves the register as .xls and .ods, and a Gnumeric
    file is its gzip-compressed XML. Each must end in its own message and
    exit 2, never in rows of garbage. (No program here encrypts a workbook:
    the encrypted container is tested on its own, checker_readers_test.)"""
    files = {}
    source = write_register_csv(work)
    if shutil.which("soffice") or shutil.which("libreoffice"):
        profile = tempfile.mkdtemp(prefix="lo-profile-", dir=work)
        try:
            for kind in ("xls", "ods"):
                made = soffice_convert(source, work, profile,
                                       "Text - txt - csv (StarCalc):44,34,76,1", export=kind)
                if made:
                    files[kind] = made
        finally:
            shutil.rmtree(profile, ignore_errors=True)
    else:
        print("no soffice (Debian: libreoffice-calc-nogui): no .xls or .ods is tried")
    import gzip
    gnumeric = os.path.join(work, "名单.gnumeric")
    with gzip.open(gnumeric, "wb") as file:
        file.write(b'<?xml version="1.0" encoding="UTF-8"?>\n<gnm:Workbook xmlns:gnm="http://www.gnumeric.org/v10.dtd">'
                   b'<gnm:Sheets/></gnm:Workbook>\n')
    files["gnumeric"] = gnumeric
    for kind, path in files.items():
        for arguments in ([path], ["--column", "身份证号码", path]):
            status, out, err = run_checker(checker, arguments, work)
            if status != 2 or REFUSED[kind] not in err or b"\n1," in out:
                fault(f"{kind} ({' '.join(arguments)}): exit {status}, standard error {short(err)}, "
                      f"output {short(out[:200])}")
        print(f"{kind}: {err.strip().splitlines()[0]}")
    return finish("files in formats the checker does not read are named, not read")


def main(argv):
    if len(argv) >= 4 and argv[1] == "registers":
        os.makedirs(argv[3], exist_ok=True)
        return registers(os.path.abspath(argv[2]), os.path.abspath(argv[3]))
    if len(argv) >= 4 and argv[1] == "refused":
        os.makedirs(argv[3], exist_ok=True)
        return refused(os.path.abspath(argv[2]), os.path.abspath(argv[3]))
    if len(argv) >= 4 and argv[1] in ("openpyxl-in", "xlsx-out"):
        checker, work = argv[2], argv[3]
        os.makedirs(work, exist_ok=True)
        return (openpyxl_in if argv[1] == "openpyxl-in" else xlsx_out)(os.path.abspath(checker),
                                                                        os.path.abspath(work))
    if len(argv) >= 5 and argv[1] == "libreoffice" and argv[2] in ("xlsx", "bom", "gbk"):
        checker, work = argv[3], argv[4]
        os.makedirs(work, exist_ok=True)
        return libreoffice(argv[2], os.path.abspath(checker), os.path.abspath(work))
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
