#!/usr/bin/env python3
"""Fails when a trace line at level Warning is not listed.

tools/tables/warning_lines.tsv names, per file, the Warning lines the
system writes: a row's text is a piece of the statement that writes the
line (its text as written in the source, or the expression that gives the
level). A statement writes at Warning when it names TCSI::eTraceWarning
(or a constant of its file that holds it) or calls a function of its
folder whose own body writes at Warning (a file's traceWarning or warn).
The statement runs from that line to its ";". An area's default level, a
test of whether an area admits Warning and the writers' prefixes per level
write no line and are passed over.
Every such statement needs a row of its file whose text it holds, and
every row a statement, so that a new Warning line is listed on purpose and
a line moved to another level leaves the table with it.

usage: check_warning_lines.py [root]
"""
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
from tsvtable import TableError, read_tsv  # noqa: E402
import linttree  # noqa: E402

TABLE = HERE.parent / "tables" / "warning_lines.tsv"
FOLDERS = ("frame", "trace", "messaging", "parameters", "persistence", "io", "usp", "swc", "drive", "machine",
           "axes", "thread", "asl", "embroidery", "links", "ui", "platform")
LEVEL = re.compile(r"\bTCSI::eTraceWarning\b")
LEVEL_CONSTANT = re.compile(r"constexpr\s+(?:std::)?int32_t\s+(\w+)\s*=\s*TCSI::eTraceWarning\s*;")
# A function whose body, on its own line or the few after its head, writes at Warning.
WRAPPER = re.compile(r"\b(?:void|auto)\s+(?:\w+::)?(\w+)\s*\(\s*const\s+std::string&\s*\w+\s*\)\s*(?:const\s*)?"
                     r"\{[^{}]*\bTCSI::eTraceWarning\b[^{}]*\}")
DECLARATION = re.compile(r"^\s*void\s+\w+\s*\([^)]*\)\s*(?:const\s*)?;")
GUARD = re.compile(r"\bisEnabled\(\s*TCSI::eTraceWarning\s*\)")
# Lines that name the level but write nothing.
PASSED_OVER = (
    re.compile(r"\bCTraceArea\b"),                                     # an area and its default level
    re.compile(r"\bm\w*Area\s*[({]\s*(?:\"[^\"]*\"|\w+)\s*,\s*TCSI::eTraceWarning\s*[)}]"),
    re.compile(r"^\s*case\s+TCSI::eTraceWarning\s*:"),                # the writers' prefixes per level
    re.compile(r"\bsetLevel\(\s*TCSI::eTraceWarning\s*\)"),
    re.compile(r"==\s*TCSI::eTraceWarning\b"),
    re.compile(r"\beTraceWarning\s*=\s*3\b"),
)


def statements(text, wrappers):
    """Answers (line number, statement) for every statement of the text that
    writes at Warning."""
    lines = text.splitlines()
    constants = set(LEVEL_CONSTANT.findall(text))
    names = [re.escape(name) for name in sorted(constants)]
    level = re.compile(r"\bTCSI::eTraceWarning\b" + "".join(r"|\b" + n + r"\b" for n in names))
    calls = re.compile(r"(?<![\w.:>])(?:" + "|".join(re.escape(w) for w in sorted(wrappers)) + r")\s*\(\s*(?!USPI::)") \
        if wrappers else None
    found = []
    for index, line in enumerate(lines):
        code = line.split("//", 1)[0]
        if LEVEL_CONSTANT.search(code) or WRAPPER.search(code) or DECLARATION.search(code):
            continue
        # Whether the area admits the level is asked, not written.
        code = GUARD.sub("", code)
        names_level = level.search(code) is not None
        if names_level and any(p.search(code) for p in PASSED_OVER):
            continue
        if not names_level and (calls is None or not calls.search(code)):
            continue
        statement = code
        end = index
        while ";" not in statement and end + 1 < len(lines) and end < index + 8:
            end += 1
            statement += " " + lines[end].split("//", 1)[0].strip()
        # A line opened at Warning is written by the statements after it.
        if "openLine(" in statement:
            for more in lines[end + 1:end + 6]:
                statement += " " + more.strip()
                if "writeText" in more or "writeString" in more or "<<" in more:
                    break
        found.append((index + 1, statement))
    return found


def wrappers_of(paths):
    """The names of the folder's functions that write at Warning."""
    names = set()
    for path in paths:
        text = path.read_text(encoding="utf-8")
        names.update(WRAPPER.findall(text))
        # A member defined over several lines: its head, then a body that writes at Warning.
        for match in re.finditer(r"\bvoid\s+\w+::(\w+)\s*\(\s*const\s+std::string&\s*\w+\s*\)\s*(?:const\s*)?\n\{\n"
                                 r"([^{}]*)\n\}", text):
            if LEVEL.search(match.group(2)) and match.group(2).count(";") == 1:
                names.add(match.group(1))
    return names


def sources(root):
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h") or path.name.endswith("_test.cpp") or "testing" in path.parts:
                continue
            yield path


def check(root, table=TABLE):
    """Answers the failures as lines."""
    root = pathlib.Path(root)
    try:
        rows = read_tsv(str(table), ["file", "text"])
    except TableError as error:
        return [str(error)]
    by_file = {}
    for number, row in rows:
        by_file.setdefault(row["file"], []).append((number, row["text"]))
    paths = list(sources(root))
    folders = {}
    for path in paths:
        folders.setdefault(path.parent, []).append(path)
    wrappers = {folder: wrappers_of(files) for folder, files in folders.items()}
    failures = []
    used = set()
    for path in paths:
        relative = str(path.relative_to(root))
        listed = by_file.get(relative, [])
        for line_number, statement in statements(path.read_text(encoding="utf-8"), wrappers[path.parent]):
            matches = [number for number, text in listed if text in statement]
            if not matches:
                failures.append(f"{relative}:{line_number}: a Warning line that warning_lines.tsv does not list")
            used.update(matches)
    for number, row in rows:
        if not (root / row["file"]).is_file():
            failures.append(f"{table.name}:{number}: {row['file']} does not exist")
        elif number not in used:
            failures.append(f"{table.name}:{number}: {row['file']} writes no Warning line holding \"{row['text']}\"")
    return failures


if __name__ == "__main__":
    sys.exit(linttree.run(check, sys.argv))
