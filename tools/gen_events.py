#!/usr/bin/env python3
"""Generates the event classes of a module from its event table.

Reads a table of events (name, id, pool, payload, users; see
tables/uicutil_events.tsv) and writes one C++ header with a class per row in
the tree's event form (MMU::CTypedEvent with ZEL_EVENT). The ids of a table
are one block without gaps, in the order of the rows; a row named - with
pool and payload - reserves its id for no class. Each payload field
names how the event holds it, and its type must fit: a counted field is a
counted handle (a type ending in Ptr), a copied one a std::string, a borrowed
one a pointer. The header is included by a hand-written header of the
module that brings the payload types in.

usage: gen_events.py <events.tsv> <namespace> <out.h>
"""
import re
import sys

from tsvtable import TableError, read_tsv, write_if_changed

COLUMNS = ["name", "id", "pool", "payload", "users"]
NAME = re.compile(r"ev[A-Z][A-Za-z0-9]*\Z")
MEMBER = re.compile(r"m[A-Z][A-Za-z0-9]*\Z")
NAMESPACE = re.compile(r"[A-Z][A-Za-z0-9]*\Z")
HOLDINGS = ("counted", "copied", "borrowed", "plain")
MAX_POOL = 65533
RESERVED = "-"


def parse_field(where, text):
    """Answers (holding, type, member) of one payload field."""
    words = text.split()
    if len(words) < 3:
        raise TableError(f"{where}: field {text!r} is not 'holding type member'")
    holding, member, cpp_type = words[0], words[-1], " ".join(words[1:-1])
    if holding not in HOLDINGS:
        raise TableError(f"{where}: holding {holding!r} is none of {', '.join(HOLDINGS)}")
    if not MEMBER.match(member):
        raise TableError(f"{where}: member {member!r} is not a member name")
    if holding == "counted" and not (cpp_type.endswith("Ptr") or cpp_type.startswith("MMU::CRcPtr<")):
        raise TableError(f"{where}: counted field {member} of type {cpp_type} is no counted handle")
    if holding == "copied" and cpp_type != "std::string":
        raise TableError(f"{where}: copied field {member} is no std::string")
    if holding == "borrowed" and not cpp_type.endswith("*"):
        raise TableError(f"{where}: borrowed field {member} is no pointer")
    if holding == "plain" and (cpp_type.endswith("*") or cpp_type.endswith("Ptr")):
        raise TableError(f"{where}: plain field {member} is a pointer or handle")
    return holding, cpp_type, member


def check_id(where, text, last):
    """Answers the row's id, which follows the last one."""
    if not text.isdigit():
        raise TableError(f"{where}: id {text!r} is not a number")
    ident = int(text)
    if last is not None and ident != last + 1:
        raise TableError(f"{where}: id {ident} does not follow {last}")
    if not 0 < ident < 31000:
        raise TableError(f"{where}: id {ident} is no system-wide event id")
    return ident


def check(path, rows):
    """Answers [(name, id, pool, [(holding, type, member)], users)]."""
    events = []
    names = set()
    last = None
    for number, row in rows:
        where = f"{path}:{number}"
        name = row["name"]
        if name == RESERVED:
            if row["pool"] != "-" or row["payload"] != "-":
                raise TableError(f"{where}: a reserved id has neither pool nor payload")
            last = check_id(where, row["id"], last)
            continue
        if not NAME.match(name):
            raise TableError(f"{where}: {name!r} is not an event name")
        if name in names:
            raise TableError(f"{where}: {name} twice")
        names.add(name)
        ident = last = check_id(where, row["id"], last)
        pool = row["pool"]
        if pool == "heap":
            size = 0
        elif pool.isdigit() and 0 < int(pool) <= MAX_POOL:
            size = int(pool)
        else:
            raise TableError(f"{where}: pool {pool!r} is neither heap nor a block count")
        fields = []
        if row["payload"] != "-":
            fields = [parse_field(where, part) for part in row["payload"].split(", ")]
            members = [member for _h, _t, member in fields]
            if len(set(members)) != len(members):
                raise TableError(f"{where}: a member twice")
        events.append((name, ident, size, fields, row["users"]))
    if not events:
        raise TableError(f"{path}: no events")
    return events


def event_class(name, ident, size, fields, users):
    lines = [f"// {users[0].upper()}{users[1:]}."] if users else []
    lines.append(f"class {name} : public MMU::CTypedEvent<{name}, {ident}, {size}> {{")
    lines.append("public:")
    lines.append(f"    ZEL_EVENT({name})")
    if fields:
        params = ", ".join(f"{cpp_type} {member[1].lower()}{member[2:]}" for _h, cpp_type, member in fields)
        inits = ", ".join(f"{member}(std::move({member[1].lower()}{member[2:]}))" for _h, _t, member in fields)
        explicit = "explicit " if len(fields) == 1 else ""
        lines.append(f"    {explicit}{name}({params})")
        lines.append(f"        : {inits}")
        lines.append("    {")
        lines.append("    }")
        lines.append(f"    {name}(const {name}&) = delete;")
        lines.append(f"    {name}& operator=(const {name}&) = delete;")
        for holding, cpp_type, member in fields:
            lines.append(f"    {cpp_type} {member}; // {holding}")
    lines.append("};")
    return "\n".join(lines)


def generate(events, namespace, source):
    parts = [
        f"// Generated by tools/gen_events.py from {source}. Do not edit.",
        "#pragma once",
        "",
        "#include <utility>",
        "",
        f"namespace {namespace} {{",
        "",
    ]
    parts += [event_class(*event) + "\n" for event in events]
    parts.append(f"}} // namespace {namespace}")
    return "\n".join(parts) + "\n"


def main(argv):
    if len(argv) != 4:
        sys.stderr.write("usage: gen_events.py <events.tsv> <namespace> <out.h>\n")
        return 1
    path, namespace, out = argv[1:]
    try:
        if not NAMESPACE.match(namespace):
            raise TableError(f"namespace {namespace!r} is not a module namespace")
        events = check(path, read_tsv(path, COLUMNS))
    except TableError as error:
        sys.stderr.write(f"gen_events.py: {error}\n")
        return 1
    source = "tools/tables/" + path.replace("\\", "/").rsplit("/", 1)[-1]
    write_if_changed(out, generate(events, namespace, source))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
