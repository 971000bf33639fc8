#!/usr/bin/env python3
"""Generates the C++ table of the start-up registration inventory.

Reads tools/tables/registration_inventory.tsv and fails when the counts per
factory are not those of the system or a name occurs twice in one factory.
"""
import sys

from tsvtable import TableError, read_tsv, write_if_changed

EXPECTED = {"message": 180, "command": 245, "class": 40}
KINDS = {"message": "eMessage", "command": "eCommand", "class": "eClass"}


def read(path):
    try:
        table = read_tsv(path, ["factory", "module", "name"])
    except (TableError, OSError) as error:
        sys.exit(str(error))
    rows = []
    for number, row in table:
        if row["factory"] not in KINDS or not row["name"].isidentifier():
            sys.exit(f"{path}:{number}: malformed row: {row!r}")
        rows.append((number, row["factory"], row["module"], row["name"]))
    return rows


def check(path, rows):
    counts = {kind: 0 for kind in EXPECTED}
    seen = set()
    for number, kind, _module, name in rows:
        counts[kind] += 1
        if (kind, name) in seen:
            sys.exit(f"{path}:{number}: {name} twice in the {kind} factory")
        seen.add((kind, name))
    for kind, expected in EXPECTED.items():
        if counts[kind] != expected:
            sys.exit(f"{path}: {counts[kind]} {kind} entries, expected {expected}")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: gen_registration_inventory.py <table.tsv> <output.h>")
    table, output = sys.argv[1], sys.argv[2]
    rows = read(table)
    check(table, rows)
    lines = [
        "// Generated from tools/tables/registration_inventory.tsv; do not edit.",
        "#pragma once",
        "",
        '#include "frame/root/registrationinventory.h"',
        "",
        "namespace ROOT::generated {",
        "",
        "inline constexpr CInventoryEntry kInventory[] = {",
    ]
    for _number, kind, module, name in rows:
        lines.append(f'    {{EFactory::{KINDS[kind]}, "{module}", "{name}"}},')
    lines += ["};", "", "} // namespace ROOT::generated", ""]
    write_if_changed(output, "\n".join(lines))


if __name__ == "__main__":
    main()
