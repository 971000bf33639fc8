#!/usr/bin/env python3
"""Writes the emulator's network file from its readable sources.

The sources are the point table (points.tsv) and the wiring fragments
(wiring/*.tsv, in name order) of a folder; the file is the compact XML form
of the namespace object "ExpressionNamespace": the map "Expressions" of
"Key"/"Value" by name, each expression with its "Attributes" (Attribute
objects with "Type" and "Value") and its nested "Expressions" by role. The
network is checked (tools/check_pfe_network.py) before it is written.

usage: gen_pfe_network.py <classes.tsv> <source folder> <out.xml>
"""
import pathlib
import sys

from check_pfe_network import NetworkError, check, read_classes
from tsvtable import TableError, read_tsv

TYPES = ("Float", "String", "Text", "Reference", "UnsignedInteger")


def fail(message):
    sys.stderr.write("gen_pfe_network: " + message + "\n")
    sys.exit(1)


def parse_attributes(where, text):
    attributes = {}
    if text.strip() in ("", "-"):
        return attributes
    for item in text.split(" | "):
        name, sep, rest = item.partition("=")
        kind, sep2, value = rest.partition(":")
        if not sep or not sep2 or not name.strip():
            raise NetworkError(f"{where}: attribute {item!r} is not Name=Type:Value")
        if kind not in TYPES:
            raise NetworkError(f"{where}: attribute {name} has the unknown type {kind!r}")
        if any(c in value for c in "<>&\r\n\t"):
            raise NetworkError(f"{where}: attribute {name} holds a character the file cannot carry")
        if name in attributes:
            raise NetworkError(f"{where}: attribute {name} given twice")
        attributes[name.strip()] = (kind, value)
    return attributes


def read_sources(folder):
    """The network as {name: expression}; an expression is a dict with
    "class", "attributes" {name: (type, value)} and "expressions" {role: expression}."""
    folder = pathlib.Path(folder)
    network = {}
    for number, row in read_tsv(folder / "points.tsv", ["name", "class", "attributes"]):
        where = f"points.tsv:{number}"
        if not row["name"] or "." in row["name"]:
            raise NetworkError(f"{where}: a point's name must be given and hold no dot")
        if row["name"] in network:
            raise NetworkError(f"{where}: {row['name']} defined twice")
        network[row["name"]] = {"class": row["class"], "attributes": parse_attributes(where, row["attributes"]),
                                "expressions": {}, "where": where}
    for fragment in sorted((folder / "wiring").glob("*.tsv")):
        for number, row in read_tsv(fragment, ["path", "class", "attributes"]):
            where = f"wiring/{fragment.name}:{number}"
            parts = row["path"].split(".")
            if any(not p for p in parts):
                raise NetworkError(f"{where}: path {row['path']!r} has an empty part")
            expression = {"class": row["class"], "attributes": parse_attributes(where, row["attributes"]),
                          "expressions": {}, "where": where}
            if len(parts) == 1:
                if parts[0] in network:
                    raise NetworkError(f"{where}: {parts[0]} defined twice")
                network[parts[0]] = expression
                continue
            parent = network.get(parts[0])
            for role in parts[1:-1]:
                parent = parent["expressions"].get(role) if parent is not None else None
            if parent is None:
                raise NetworkError(f"{where}: {'.'.join(parts[:-1])} is not defined before {row['path']}")
            if parts[-1] in parent["expressions"]:
                raise NetworkError(f"{where}: {row['path']} defined twice")
            parent["expressions"][parts[-1]] = expression
    return network


def key_order(mapping):
    # The system's maps are ordered by byte-wise comparison of the keys.
    return sorted(mapping, key=lambda k: k.encode("utf-8"))


def write_expression(lines, expression, depth):
    pad = "  " * depth
    lines.append(f'{pad}<Value v="{expression["class"]}">')
    lines.append(f"{pad}  <Attributes>")
    for name in key_order(expression["attributes"]):
        kind, value = expression["attributes"][name]
        lines.append(f"<e>{pad}    <Key>{name}</Key>")
        lines.append(f'{pad}    <Value v="Attribute">')
        lines.append(f"{pad}      <Type>{kind}</Type>")
        lines.append(f"{pad}      <Value>{value}</Value>")
        lines.append(f"{pad}    </Value>")
        lines.append("</e>")
    lines.append(f"{pad}  </Attributes>")
    lines.append(f"{pad}  <Expressions>")
    for role in key_order(expression["expressions"]):
        lines.append(f"<e>{pad}    <Key>{role}</Key>")
        write_expression(lines, expression["expressions"][role], depth + 2)
        lines.append("</e>")
    lines.append(f"{pad}  </Expressions>")
    lines.append(f"{pad}</Value>")


def render(network):
    lines = ["<root>", '  <ExpressionNamespace ID="1" VERSION="0">', "    <Expressions>"]
    for name in key_order(network):
        lines.append(f"<e>      <Key>{name}</Key>")
        write_expression(lines, network[name], 3)
        lines.append("</e>")
    lines += ["    </Expressions>", "</ExpressionNamespace>", "</root>", ""]
    return "\r\n".join(lines)


def main(argv):
    if len(argv) != 4:
        fail("usage: gen_pfe_network.py <classes.tsv> <source folder> <out.xml>")
    try:
        classes = read_classes(argv[1])
        network = read_sources(argv[2])
        text = render(network)
        findings = check(classes, text)
    except (TableError, NetworkError, OSError) as error:
        fail(str(error))
    if findings:
        fail("\n".join(findings))
    out = pathlib.Path(argv[3])
    out.parent.mkdir(parents=True, exist_ok=True)
    with open(out, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
