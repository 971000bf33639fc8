#!/usr/bin/env python3
"""Generates the static registration of pools, channels and trace areas.

Reads the table of every module's static objects (static_registration.tsv)
and the module table (modules.tsv), whose rows say which modules register
statically, and writes one C++ header: the whole table as constant rows, and the function that
brings the objects of the built modules into existence in table order. A
built class states its pool size itself (MMU::CTypedEvent, MSGI::CTypedMessage):
its row takes the figure from the class, and a static_assert fails the build
when the table's figure differs.

usage: gen_static_registration.py <table.tsv> <modules.tsv> <out.h>
"""
import sys

from gen_modules import folder, further_areas, read_modules, words
from tsvtable import TableError, c_string, read_tsv, write_if_changed

KINDS = {"area": "Area", "pool": "Pool", "channel": "Channel", "paged": "Paged"}
# Figures the table must hold; a change to the table that breaks one is a
# transcription fault.
EXPECTED = {"area": 76, "pool": 504, "channel": 199, "paged": 23}


def fail(message):
    sys.stderr.write("gen_static_registration: " + message + "\n")
    sys.exit(1)


def main(argv):
    if len(argv) != 4:
        fail("usage: gen_static_registration.py <table.tsv> <modules.tsv> <out.h>")
    try:
        table = read_tsv(argv[1], ["kind", "run", "module", "name", "value"])
        rows = read_modules(argv[2])
    except (TableError, OSError) as error:
        fail(str(error))

    counts = {k: 0 for k in KINDS}
    for number, row in table:
        if row["kind"] not in KINDS:
            fail(f"{argv[1]}:{number}: unknown kind {row['kind']!r}")
        counts[row["kind"]] += 1
        if row["kind"] in ("area", "pool"):
            if not row["value"].isdigit():
                fail(f"{argv[1]}:{number}: {row['kind']} needs a number")
            if row["kind"] == "pool" and not 0 < int(row["value"]) <= 65533:
                fail(f"{argv[1]}:{number}: pool size out of range")
        if row["kind"] == "channel" and row["value"] not in ("pool", "heap"):
            fail(f"{argv[1]}:{number}: channel value must be pool or heap")
        if row["kind"] == "channel" and row["value"] == "pool":
            previous = table[table.index((number, row)) - 1][1]
            if previous["kind"] != "pool" or previous["name"] != row["name"]:
                fail(f"{argv[1]}:{number}: a pooled channel follows its pool")
    for kind, expected in EXPECTED.items():
        if counts[kind] != expected:
            fail(f"{argv[1]}: {counts[kind]} rows of kind {kind}, {expected} expected")

    # The table names a module by its namespace; a module's further areas go
    # by their own names. Each binding: namespace, area, headers and the rows
    # bound so far (none listed: every row).
    built = {}
    namespaces = {folder(row): row["namespace"] for row in rows}
    for row in (r for r in rows if r["static"] != "-"):
        where = f"{argv[2]}:{row['number']}"
        only = [token for token in words(row["static"]) if token != "yes"]
        bindings = [(row["namespace"], dict(row, only=only))]
        bindings += [(name, {"namespace": "-", "area": "own", "headers": "-", "only": ["area"]})
                     for name in further_areas(row)]
        for code, binding in bindings:
            mine = [r for _, r in table if r["module"] == code]
            if not mine:
                fail(f"{where}: module {code!r} has no rows in {argv[1]}")
            for token in binding["only"]:
                if token not in KINDS and token not in {r["name"] for r in mine}:
                    fail(f"{where}: module {code} has no rows {token!r}")
            built[code] = binding

    def binds(row):
        """The binding of the row's module when the row is among those it binds."""
        module = built.get(row["module"])
        if module is None:
            return None
        only = module["only"]
        return module if not only or row["kind"] in only or row["name"] in only else None

    def class_name(name):
        """A row named in words ("CUIStitchEditor::point node") stands for the
        class of those words in its scope (CUIStitchEditor::CPointNode)."""
        scope, _, last = name.rpartition("::")
        if " " not in last:
            return name
        words_of = "C" + "".join(word[:1].upper() + word[1:] for word in last.split())
        return f"{scope}::{words_of}" if scope else words_of

    def qualified(row):
        """The class of a row: in the namespace of the module whose header of the
        class's name the binding lists, else in the binding's own."""
        for header in words(binds(row)["headers"]):
            where, _, name = header.rpartition("/")
            if name == row["name"].lower() + ".h" and where in namespaces:
                return f"{namespaces[where]}::{class_name(row['name'])}"
        return f"{binds(row)['namespace']}::{class_name(row['name'])}"

    out = []
    out.append("// Generated by tools/gen_static_registration.py from")
    out.append("// tools/tables/static_registration.tsv and modules.tsv.")
    out.append("// Do not edit.")
    out.append("#pragma once")
    out.append("")
    out.append('#include "frame/sreg/cstaticregistration.h"')
    headers = []
    for row in built.values():
        for header in words(row["headers"]):
            if header not in headers:
                headers.append(header)
    for header in headers:
        out.append(f'#include "{header}"')
    out.append("")
    out.append("namespace SREG::generated {")
    out.append("")
    # A built class states its own pool size; the table's figure is checked
    # against it here, so that a difference fails the build.
    checks = []
    for _, row in table:
        module = binds(row)
        if module is None or row["kind"] not in ("pool", "channel"):
            continue
        cls = qualified(row)
        if row["kind"] == "pool":
            checks.append(f"static_assert(poolSizeOf<{cls}>() == {row['value']},")
            checks.append(f'              "{cls} states another pool size than the table\'s {row["value"]}");')
        elif row["value"] == "heap":
            checks.append(f"static_assert(poolSizeOf<{cls}>() == 0,")
            checks.append(f'              "{cls} has a pool, the table puts it on the heap");')
    out.extend(checks)
    if checks:
        out.append("")

    out.append("inline constexpr CStaticRow kRows[] = {")
    for _, row in table:
        run = int(row["run"]) if row["run"].isdigit() else 0
        value = int(row["value"]) if row["value"].isdigit() else (1 if row["value"] == "heap" else 0)
        if row["kind"] == "pool" and binds(row):
            # the figure of the class itself
            value = f"poolSizeOf<{qualified(row)}>()"
        out.append(
            f"    {{EKind::{KINDS[row['kind']]}, {run}, {c_string(row['module'])}, "
            f"{c_string(row['name'])}, {value}, {'true' if binds(row) else 'false'}}},"
        )
    out.append("};")
    out.append("")
    out.append(f"inline constexpr std::size_t kBuiltModuleCount = {len(built)};")
    out.append("inline constexpr const char* kBuiltModules[] = {")
    for name in built:
        out.append(f"    {c_string(name)},")
    out.append("    nullptr,")
    out.append("};")
    out.append("")

    # One function-local static per area the registration owns, so that it is
    # destroyed at exit in the same reverse order as the modules' own statics.
    bodies = []
    for index, (_, row) in enumerate(table):
        module = binds(row)
        if module is None:
            continue
        kind = row["kind"]
        if kind == "area":
            if module["area"] == "own":
                out.append(f"inline TCSI::CTraceArea& ownArea{index}()")
                out.append("{")
                out.append(f"    static TCSI::CTraceArea area({c_string(row['name'])}, {row['value']});")
                out.append("    return area;")
                out.append("}")
                out.append("")
                bodies.append(f"    registration.addArea({index}, ownArea{index}());")
            elif module["area"] == "-":
                fail(f"module {row['module']} has an area row but no area binding")
            else:
                bodies.append(f"    registration.addArea({index}, {module['area']});")
            continue
        cls = qualified(row)
        if kind == "pool":
            bodies.append(f"    registration.addPool({index}, poolOf<{cls}>());")
        elif kind == "channel":
            bodies.append(f"    registration.addChannel({index}, channelOf<{cls}>(), poolOf<{cls}>());")
        elif kind == "paged":
            bodies.append(f"    registration.addPagedPool({index}, pagedPoolOf<{cls}>());")

    out.append("inline void registerBuiltModules(CStaticRegistration& registration)")
    out.append("{")
    if not bodies:
        out.append("    (void)registration;")
    out.extend(bodies)
    out.append("}")
    out.append("")
    out.append("} // namespace SREG::generated")
    text = "\n".join(out) + "\n"

    write_if_changed(argv[3], text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
