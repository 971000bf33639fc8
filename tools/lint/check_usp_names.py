#!/usr/bin/env python3
"""Fails when the code of usp/ spells an element-model operation by a name
that was replaced.

The element model's operations are known by two sets of names; the naming
tables of the canonical headers fix the one in use, and
tools/tables/usp_replaced_names.tsv lists the replaced spellings. Comments
and string literals may name them (the naming tables do); code may not.

usage: check_usp_names.py [root]
"""
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
from tsvtable import TableError, read_tsv  # noqa: E402

TABLE = HERE.parent / "tables" / "usp_replaced_names.tsv"
SCOPE = "usp"
SOURCES = (".cpp", ".h")
# String and character literals, then comments: what is left is code.
LITERAL = re.compile(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'')
LINE_COMMENT = re.compile(r"//.*$")
BLOCK_COMMENT = re.compile(r"/\*.*?\*/", re.S)


def load(table=TABLE):
    """Answers {replaced name: name used}."""
    return {row["replaced"]: row["used"] for _, row in read_tsv(str(table), ["replaced", "used"])}


def code_lines(text):
    """The lines of the text with comments and literals blanked, so that
    line numbers stay."""
    text = BLOCK_COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), text)
    lines = []
    for line in text.splitlines():
        lines.append(LINE_COMMENT.sub("", LITERAL.sub('""', line)))
    return lines


def check(root, names):
    if not names:
        return []
    pattern = re.compile(r"\b(" + "|".join(re.escape(n) for n in sorted(names)) + r")\b")
    found = []
    base = root / SCOPE
    if not base.is_dir():
        return found
    for path in sorted(base.rglob("*")):
        if not path.is_file() or path.suffix not in SOURCES:
            continue
        rel = path.relative_to(root)
        for number, line in enumerate(code_lines(path.read_text(errors="replace")), 1):
            for match in pattern.finditer(line):
                name = match.group(1)
                found.append(f"{rel}:{number}: {name} is a replaced name; use {names[name]}")
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    try:
        names = load()
    except (TableError, OSError) as error:
        print(f"check_usp_names: {error}")
        return 1
    found = check(root, names)
    for line in found:
        print(line)
    print(f"{len(found)} replaced element-model name(s) in the code of usp/")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
