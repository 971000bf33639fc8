#!/usr/bin/env python3
"""Checks the emulator's network file against its class table.

Every expression's class must be one of the factory's names and described
in the table; its nested roles and its attributes must be the class's (each
attribute of the type its kind asks for); every "ReferencedExpression" must
name a top-level expression; the network must hold no cycle (nesting and
references together); every "PointId" must be unique. With --code, every
IO-point name that the project's production sources look up must be a
point of the network (or one registered outside it), and so must every point
that a stored object of the data folder names in an "IOPoint..." element. Prints the findings;
exit code 1 when there are any.

usage: check_pfe_network.py <classes.tsv> <network.xml> [--code <source root>]
"""
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

from tsvtable import TableError, read_tsv

# Points that register themselves without an attribute, and those that
# others than the network register.
FIXED_POINT_IDS = {"MachinePositionInputPoint": "IO_MachinePosition"}
REGISTERED_ELSEWHERE = {"IO_IicDevice"}
# Points the emulated platform registers none of, as the machine's own
# platform does not; their users look them up only when present.
LEFT_OUT = {"IO_WatchDog"}
# The forms of the system's IO-point names.
POINT_NAME = re.compile(r'"((?:di|do|ai|ao|st|uart)[A-Z][A-Za-z0-9_]*|IO_[A-Za-z][A-Za-z0-9_]*|eDI_[A-Za-z0-9_]+)"')
# A name counts as looked up on a line that speaks of points (a lookup, a
# stepper executor or a UART binding) or defines a constant (the point names
# a module keeps as constants).
LOOKUP_LINE = re.compile(r"Point|Stepper|Uart|Executor|constexpr")
# A stored configuration object of the data folder names its points in
# elements "IOPoint...".
STORED_POINT = re.compile(r'<(IOPoint\w*)>\s*"([^"<]*)"\s*</\1>')
# The registry's own table of legacy names, tests and test support look up
# names of their own.
SKIPPED_PARTS = ("build", "testing", ".git")
SKIPPED_FOLDERS = (("io", "iopmgr"),)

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
        point = attributes["PointId"][1] if "PointId" in attributes else FIXED_POINT_IDS.get(cls)
        if point is not None:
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


def point_ids(text):
    """The names the network registers its points under."""
    ids = set()
    for value in ET.fromstring(text).iter("Value"):
        cls = value.get("v", "")
        if cls in FIXED_POINT_IDS:
            ids.add(FIXED_POINT_IDS[cls])
        holder = value.find("Attributes")
        for e in holder.findall("e") if holder is not None else []:
            if (e.findtext("Key") or "").strip() == "PointId":
                ids.add((e.find("Value").findtext("Value") or "").strip())
    return ids


def looked_up_names(root):
    """{name: first source file} of the IO-point names in production sources."""
    root = pathlib.Path(root)
    names = {}
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        parts = path.relative_to(root).parts
        if any(p in SKIPPED_PARTS or p.startswith("build") for p in parts[:-1]):
            continue
        if any(parts[:len(f)] == f for f in SKIPPED_FOLDERS):
            continue
        if path.stem.endswith("_test") or "testsupport" in path.stem:
            continue
        for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
            if LOOKUP_LINE.search(line):
                for name in POINT_NAME.findall(line):
                    names.setdefault(name, str(path.relative_to(root)))
    for path in sorted((root / "data" / "appdata").glob("*.xml")):
        for _, name in STORED_POINT.findall(path.read_text(encoding="utf-8", errors="replace")):
            names.setdefault(name, str(path.relative_to(root)))
    return names


def check_code(text, root):
    known = point_ids(text) | REGISTERED_ELSEWHERE | LEFT_OUT
    return [f"{where}: looks up the IO point {name!r}, which the network does not hold"
            for name, where in sorted(looked_up_names(root).items()) if name not in known]


def main(argv):
    code_root = None
    if len(argv) == 5 and argv[3] == "--code":
        code_root = argv[4]
        argv = argv[:3]
    if len(argv) != 3:
        sys.stderr.write("usage: check_pfe_network.py <classes.tsv> <network.xml> [--code <source root>]\n")
        return 2
    try:
        classes = read_classes(argv[1])
        with open(argv[2], encoding="utf-8") as f:
            text = f.read()
    except (TableError, NetworkError, OSError) as error:
        print(error)
        return 1
    findings = check(classes, text)
    if not findings and code_root is not None:
        findings = check_code(text, code_root)
    for finding in findings:
        print(finding)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
