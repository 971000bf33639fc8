#!/usr/bin/env python3
"""Writes the class catalogue's one-time import file from the class table.

The file is the compact XML form of the catalogue object "CLASS_CATALOG"
(object id 1): one "Element" per class record, in table order, each a
CClassClass or a CZIPClassClass with its attributes. A new CClassClass hands
out object ids from its "next id" (1 when the cell is empty or missing), so
that objects the run folder brings as import files keep theirs.

usage: gen_class_catalogue.py <classes.tsv> <out.xml>
"""
import sys

from tsvtable import TableError, read_tsv

COLUMNS = ["name", "kind", "class id", "archive", "import name", "import ext", "directory", "compressed"]
OPTIONAL = ["next id"]
KINDS = ("CClassClass", "CZIPClassClass")


def fail(message):
    sys.stderr.write("gen_class_catalogue: " + message + "\n")
    sys.exit(1)


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def cell(row, column):
    return "" if row[column] == "-" else row[column]


def element(row):
    lines = [f'      <Element v="{row["kind"]}">']

    def add(tag, value):
        lines.append(f"        <{tag}>{escape(value)}</{tag}>")

    if row["kind"] == "CClassClass":
        lines.append(f'        <ClsId>{row["class id"]} </ClsId>')
        add("Name", row["name"])
        add("ArchiveName", cell(row, "archive"))
        add("ImportFileName", cell(row, "import name"))
        add("ImportFileExt", cell(row, "import ext"))
        lines.append("        <nextObjIds>")
        lines.append(f"<e>{row['next id'] or '1'} </e>")
        lines.append("        </nextObjIds>")
        lines.append(f'        <StoreCompressed>{1 if row["compressed"] == "true" else 0} </StoreCompressed>')
    else:
        add("Name", row["name"])
        add("Directory", cell(row, "directory"))
        add("ArchiveName", cell(row, "archive"))
        add("ImportFileName", cell(row, "import name"))
        add("FileExt", cell(row, "import ext"))
    lines.append("      </Element>")
    return lines


def import_name_ok(name):
    """A name, or folders and a name separated by backslashes, below v:\\."""
    if name == "":
        return True
    if "/" in name or ":" in name:
        return False
    parts = name.split("\\")
    return all(part not in ("", ".", "..") for part in parts)


def check(path, rows):
    names, ids = set(), set()
    for number, row in rows:
        where = f"{path}:{number}"
        if not row["name"] or row["name"] != row["name"].upper():
            fail(f"{where}: the name must be upper case")
        if row["name"] in names:
            fail(f"{where}: class {row['name']} listed twice")
        names.add(row["name"])
        if row["kind"] not in KINDS:
            fail(f"{where}: kind must be one of {', '.join(KINDS)}")
        if not import_name_ok(row["import name"]):
            fail(f"{where}: the import name may name folders below v:\\ only, separated by backslashes")
        if row["kind"] == "CClassClass":
            if not row["class id"].isdigit() or not 2 <= int(row["class id"]) <= 65535:
                fail(f"{where}: class id must be 2 to 65535")
            if int(row["class id"]) in ids:
                fail(f"{where}: class id {row['class id']} given twice")
            ids.add(int(row["class id"]))
            if row["next id"] and not (row["next id"].isdigit() and 1 <= int(row["next id"]) <= 65534):
                fail(f"{where}: next id must be 1 to 65534")
            if row["compressed"] not in ("true", "false"):
                fail(f"{where}: compressed must be true or false")
        elif row["class id"] != "-" or row["compressed"] != "-" or row["next id"] not in ("", "-"):
            fail(f"{where}: a CZIPClassClass has no class id and no compressed setting")


def main(argv):
    if len(argv) != 3:
        fail("usage: gen_class_catalogue.py <classes.tsv> <out.xml>")
    try:
        rows = read_tsv(argv[1], COLUMNS, OPTIONAL)
    except (TableError, OSError) as error:
        fail(str(error))
    check(argv[1], rows)
    lines = ["<root>", '  <CLASS_CATALOG ID="1" VERSION="0">', "    <CLASS_CATALOG>"]
    for _, row in rows:
        lines.extend(element(row))
    lines += ["    </CLASS_CATALOG>", "</CLASS_CATALOG>", "</root>", ""]
    with open(argv[2], "w", encoding="utf-8", newline="") as out:
        out.write("\r\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
