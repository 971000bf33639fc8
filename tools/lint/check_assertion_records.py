#!/usr/bin/env python3
"""Fails when an assertion does not report its fixed record.

tools/tables/assertion_records.tsv names, per file, the source and line an
assertion there reports. A record is reported by a call or initialiser
whose arguments are the source (a literal or a constant of the file)
followed by the line (a number or an integer constant of the file):
ZEL_ASSERT_AT(source, line, ...), assertFailed(source, line), a counted
object's CCountSource { source, line, ... }, a helper's (text, source,
line), a choice (source, flag ? line : line), a source constant declared
right before a line constant (kPoolFile, kPoolLine: a pool's record). A report whose line is a
variable, reportAssertion(source, assertLine) or a helper's (..., source,
assertLine), reports each number the file passes as the last argument of a
call.
Every other assertion reports its file's name without the extension, so no
call may name a source that ends in ".cpp" or ".h".

usage: check_assertion_records.py [root]
"""
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
from tsvtable import TableError, read_tsv  # noqa: E402
import linttree  # noqa: E402

TABLE = HERE.parent / "tables" / "assertion_records.tsv"
FOLDERS = ("frame", "trace", "messaging", "parameters", "persistence", "io", "usp", "swc", "drive", "machine",
           "axes", "thread", "asl", "embroidery", "links", "ui")
STRING = r'"((?:\\.|[^"\\])*)"'
CONSTANT = re.compile(r'constexpr\s+const\s+char\s*\*\s*(\w+)\s*=\s*' + STRING)
LINE_CONSTANT = re.compile(r'constexpr\s+(?:std::)?u?int(?:\d+_t)?\s+(\w+)\s*=\s*(\d+)\s*;')
# An argument list with a source and the lines after it.
# (A look-ahead, so that a source that follows a constant is seen too.)
RECORD = re.compile(r'(?=[({,]\s*(' + STRING + r'|\w+)\s*,\s*((?:\d+|k\w+)(?:\s*,\s*(?:\d+|k\w+))*)\b)')
DECLARED = re.compile(r'constexpr\s+const\s+char\s*\*\s*\w+\s*=\s*' + STRING
                      + r'\s*;\s*(?:static\s+)?constexpr\s+(?:std::)?u?int(?:\d+_t)?\s+\w+\s*=\s*(\d+)\s*;')
CHOICE = re.compile(r'[(,]\s*(' + STRING + r'|\w+)\s*,\s*[\w.]+\s*\?\s*(\d+)\s*:\s*(\d+)')
PASSED = re.compile(r'[(,]\s*(' + STRING + r'|\w+)\s*,\s*([a-z]\w*)\s*\)')
LAST_ARGUMENT = re.compile(r'[(,]\s*(\d+)\s*\)')
FILE_SOURCE = re.compile(r'(?:ZEL_ASSERT_AS|assertFailed)\s*\(\s*"[^"]*\.(?:cpp|h)"')


def unescape(text):
    return text.encode().decode("unicode_escape")


def records(text):
    """Answers the (source, line) pairs the text reports."""
    constants = {name: unescape(value) for name, value in CONSTANT.findall(text)}
    lines = {name: int(value) for name, value in LINE_CONSTANT.findall(text)}
    found = set()
    for match in RECORD.finditer(text):
        word, literal, numbers = match.group(1), match.group(2), match.group(3)
        source = unescape(literal) if word.startswith('"') else constants.get(word)
        if source is None:
            continue
        for item in re.findall(r"\w+", numbers):
            number = int(item) if item.isdigit() else lines.get(item)
            if number is not None:
                found.add((source, number))
    for literal, number in DECLARED.findall(text):
        found.add((unescape(literal), int(number)))
    for word, literal, first, second in CHOICE.findall(text):
        source = unescape(literal) if word.startswith('"') else constants.get(word)
        if source is not None:
            found.update({(source, int(first)), (source, int(second))})
    passed = set()
    for word, literal, _ in PASSED.findall(text):
        source = unescape(literal) if word.startswith('"') else constants.get(word)
        if source is not None:
            passed.add(source)
    for number in LAST_ARGUMENT.findall(text) if passed else []:
        found.update((source, int(number)) for source in passed)
    return found


def check(root, table=TABLE):
    """Answers the failures as lines."""
    root = pathlib.Path(root)
    failures = []
    try:
        rows = read_tsv(str(table), ["file", "source", "line"])
    except TableError as error:
        return [str(error)]
    cache = {}
    for number, row in rows:
        path = root / row["file"]
        if not path.is_file():
            failures.append(f"{table.name}:{number}: {row['file']} does not exist")
            continue
        if path not in cache:
            cache[path] = records(path.read_text(encoding="utf-8"))
        if (row["source"], int(row["line"])) not in cache[path]:
            failures.append(f"{row['file']}: reports no assertion \"{row['source']}\" line {row['line']}")
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h") or path.name.endswith("_test.cpp"):
                continue
            for line_number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                if FILE_SOURCE.search(line):
                    failures.append(f"{path.relative_to(root)}:{line_number}: an assertion source with an extension")
    return failures


if __name__ == "__main__":
    sys.exit(linttree.run(check, sys.argv))
