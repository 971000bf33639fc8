#!/usr/bin/env python3
"""Checks the emulator's network file against its class table.

Every expression's class must be one of the factory's names and described
in the table; its nested roles and its attributes must be the class's (each
attribute of the type its kind asks for); every "ReferencedExpression" must
name a top-level expression; the network must hold no cycle (nesting and
references together); every "PointId" must be unique. Prints the findings;
exit code 1 when there are any.

usage: check_pfe_network.py <classes.tsv> <network.xml>
"""
import sys
import xml.etree.ElementTree as ET

from tsvtable import TableError, read_tsv

KINDS = {"float": ("Float",), "string": ("String", "Text", "Reference"), "unsigned": ("UnsignedInteger",)}


class NetworkError(Exception):
    pass


def read_classes(path):
    """{class: (roles or None, {attribute: kind} or None)} in table order; None: not described yet."""
    classes = {}
    for number, row in read_tsv(path, ["number", "class", "operands", "attributes"]):
        if int(row["number"]) != len(classes) + 1:
            raise NetworkError(f"{path}:{number}: numbers must run from 1 in order")
        roles = None if row["operands"] == "?" else ([] if row["operands"] == "-" else row["operands"].split())
        attributes = None
        if row["attributes"] != "?":
            attributes = {}
            for item in ([] if row["attributes"] == "-" else row["attributes"].split()):
                name, _, kind = item.partition(":")
                if kind not in KINDS:
                    raise NetworkError(f"{path}:{number}: attribute {item!r} has no known kind")
                attributes[name] = kind
        classes[row["class"]] = (roles, attributes)
    if len(classes) != 46:
        raise NetworkError(f"{path}: {len(classes)} classes, 46 expected")
    return classes


def entries(element, name):
    """The (key, value element) pairs of the map child called name."""
    holder = element.find(name)
    if holder is None:
        raise NetworkError(f"an expression has no map {name!r}")
    pairs = []
    for e in holder.findall("e"):
        key, value = e.find("Key"), e.find("Value")
        if key is None or value is None:
            raise NetworkError(f"an entry of {name!r} has no Key or no Value")
        pairs.append(((key.text or "").strip(), value))
    return pairs


def check(classes, text):
    try:
        root = ET.fromstring(text)
    except ET.ParseError as error:
        return [f"the file is not XML: {error}"]
    names = root.find("ExpressionNamespace")
    if names is None:
        return ["the file holds no ExpressionNamespace"]
    findings = []
    nodes = {}       # path -> [paths it reads]
    references = []  # (path, referenced name)
    point_ids = {}

    def visit(path, value):
        cls = value.get("v", "")
        reads = []
        nodes[path] = reads
        if cls not in classes or cls == "Attribute":
            findings.append(f"{path}: unknown class {cls!r}")
            return
        roles, kinds = classes[cls]
        if roles is None or kinds is None:
            findings.append(f"{path}: class {cls} is not described yet")
            return
        attributes = {}
        for name, attribute in entries(value, "Attributes"):
            if attribute.get("v") != "Attribute":
                findings.append(f"{path}: attribute {name} is not an Attribute object")
                continue
            attributes[name] = ((attribute.findtext("Type") or "").strip(), attribute.findtext("Value") or "")
        for name, kind in kinds.items():
            if name not in attributes:
                findings.append(f"{path}: {cls} needs the attribute {name}")
            elif attributes[name][0] not in KINDS[kind]:
                findings.append(f"{path}: attribute {name} must be of type {' or '.join(KINDS[kind])}")
        for name in attributes:
            if name not in kinds:
                findings.append(f"{path}: {cls} has no attribute {name}")
        if "ReferencedExpression" in attributes:
            references.append((path, attributes["ReferencedExpression"][1]))
        if "PointId" in attributes:
            point = attributes["PointId"][1]
            if point in point_ids:
                findings.append(f"{path}: point id {point!r} is used by {point_ids[point]} already")
            else:
                point_ids[point] = path
        nested = dict(entries(value, "Expressions"))
        for role in roles:
            if role not in nested:
                findings.append(f"{path}: {cls} needs the operand {role}")
        for role, child in nested.items():
            if role not in roles:
                findings.append(f"{path}: {cls} has no operand {role}")
            reads.append(f"{path}.{role}")
            visit(f"{path}.{role}", child)

    try:
        top = entries(names, "Expressions")
        for name, value in top:
            visit(name, value)
    except NetworkError as error:
        return findings + [str(error)]
    top_names = {name for name, _ in top}
    for path, target in references:
        if target not in top_names:
            findings.append(f"{path}: the referenced expression {target!r} does not exist")
        else:
            nodes[path].append(target)

    # Depth first, colouring: a node met again while it is open is a cycle.
    state = {}
    for start in nodes:
        if start in state:
            continue
        stack = [(start, iter(nodes[start]))]
        state[start] = "open"
        while stack:
            node, children = stack[-1]
            child = next(children, None)
            if child is None:
                state[node] = "done"
                stack.pop()
                continue
            if state.get(child) == "open":
                findings.append(f"{child}: the network holds a cycle through {node}")
            elif child not in state:
                state[child] = "open"
                stack.append((child, iter(nodes.get(child, []))))
    return findings


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: check_pfe_network.py <classes.tsv> <network.xml>\n")
        return 2
    try:
        classes = read_classes(argv[1])
        with open(argv[2], encoding="utf-8") as f:
            text = f.read()
    except (TableError, NetworkError, OSError) as error:
        print(error)
        return 1
    findings = check(classes, text)
    for finding in findings:
        print(finding)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
