#!/usr/bin/env python3
"""Generates the built-in defaults of the stitch-pattern processor.

Reads the default properties of the four element levels
(usp_element_defaults.tsv), the machine control links
(usp_machine_defaults.tsv) and the blocks of the property help texts
(usp_property_help.tsv), checks every id and name against the parameter
definitions (parameter_definitions.tsv), and writes one C++ header with
their constant rows.

usage: gen_usp_defaults.py <element_defaults.tsv> <machine_defaults.tsv>
                           <property_help.tsv> <parameter_definitions.tsv> <out.h>
"""
import re
import sys

from tsvtable import TableError, c_string, read_tsv, write_if_changed

# Figures the tables must hold; a change that breaks one is a transcription
# fault.
EXPECTED_ELEMENT = {"combination": 18, "pattern": 97, "segment": 35, "action": 12}
EXPECTED_MACHINE = {"input": 24, "output": 5}
EXPECTED_HELP_TEXTS = 57
# The regular blocks of the help texts, and the irregular ones beside them.
EXPECTED_HELP_BLOCKS = 83
EXPECTED_IRREGULAR_BLOCKS = 4
# The most names a block lists in one part.
MAX_ITEMS = 3

TYPES = {"bool": "eDefaultBool", "integer": "eDefaultInteger", "float": "eDefaultFloat", "text": "eDefaultText"}
LEVELS = ("Combination", "Pattern", "Segment", "Action")
FORMS = {"": "eHelpBlockWhole", "without-links": "eHelpBlockWithoutLinks", "activation-only": "eHelpBlockActivationOnly"}
CODE = re.compile(r"(FAB|RPT|OFG|OFS|OFI|MSR|INF)-[0-9]{4}\Z")
# The one block whose code is not of the form above.
ODD_CODE = "??todo??"
CONSTANT = re.compile(r"@(k[A-Za-z0-9]+)\Z")
INT32 = (-2**31, 2**31 - 1)
ITEM = re.compile(r"([A-Z][A-Z0-9_]*) \((required|optional)\)\Z")
NAME = re.compile(r"[A-Z][A-Z0-9_]*\Z")


def read_definitions(path):
    """Answers {id: name} of the parameter definitions."""
    names = {}
    for number, row in read_tsv(path, ["id", "name", "type", "flags"]):
        names[int(row["id"])] = row["name"]
    return names


def parse_value(where, kind, text, what):
    """Answers (C++ initialiser of the value, number for range checks or
    None) of one cell; "none" answers None."""
    if text == "none":
        return None
    if kind == "bool":
        if text not in ("false", "true"):
            raise TableError(f"{where}: {what} {text!r} is not false or true")
        return ("{" + ("1" if text == "true" else "0") + ", 0.0f, nullptr}", int(text == "true"))
    if kind == "integer":
        if not re.match(r"-?[0-9]+\Z", text) or not INT32[0] <= int(text) <= INT32[1]:
            raise TableError(f"{where}: {what} {text!r} is not a 32-bit integer")
        return ("{" + text + ", 0.0f, nullptr}", int(text))
    if kind == "float":
        if not re.match(r"-?[0-9]+\.[0-9]+\Z", text):
            raise TableError(f"{where}: {what} {text!r} is not a float with a decimal point")
        return ("{0, " + text + "f, nullptr}", float(text))
    constant = CONSTANT.match(text)
    if constant:
        return ("{0, 0.0f, " + constant.group(1) + "}", None)
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise TableError(f"{where}: {what} {text!r} is neither a quoted text nor @name")
    return ("{0, 0.0f, " + c_string(text[1:-1]) + "}", None)


def check_defaults(path, rows, expected, definitions):
    """Answers {set: [(id, name, type, default, minimum, maximum)]}, each
    value a C++ initialiser or None."""
    result = {name: [] for name in expected}
    for number, row in rows:
        where = f"{path}:{number}"
        if row["set"] not in result:
            raise TableError(f"{where}: set {row['set']!r} is not one of {', '.join(expected)}")
        if not row["id"].isdigit():
            raise TableError(f"{where}: id {row['id']!r} is not a number")
        pid = int(row["id"])
        if definitions.get(pid) != row["name"]:
            raise TableError(f"{where}: id {pid} is {definitions.get(pid, 'no parameter')}, not {row['name']}")
        kind = row["type"]
        if kind not in TYPES:
            raise TableError(f"{where}: type {kind!r} is not one of {', '.join(TYPES)}")
        values = [parse_value(where, kind, row[c], c) for c in ("default", "minimum", "maximum")]
        if values[0] is None:
            raise TableError(f"{where}: the default is missing")
        if kind != "text" and None not in values and not values[1][1] <= values[0][1] <= values[2][1]:
            raise TableError(f"{where}: default {row['default']} outside {row['minimum']} to {row['maximum']}")
        level = result[row["set"]]
        if any(entry[0] == pid for entry in level):
            raise TableError(f"{where}: id {pid} twice in set {row['set']}")
        level.append((pid, row["name"], TYPES[kind]) + tuple(v[0] if v else None for v in values))
    for name, count in expected.items():
        if len(result[name]) != count:
            raise TableError(f"{path}: {len(result[name])} rows of set {name}, {count} expected")
    return result


def split_names(where, text, what, definitions):
    if text == "(none)":
        return []
    names = text.split(", ")
    for name in names:
        if not NAME.match(name) or name not in definitions.values():
            raise TableError(f"{where}: {what} {name!r} is not a parameter name")
    if len(names) > MAX_ITEMS:
        raise TableError(f"{where}: more than {MAX_ITEMS} {what} names")
    return names


def check_help(path, rows, definitions):
    """Answers the blocks as dicts, ids in the order stored and each id's
    blocks together."""
    blocks = []
    finished = set()
    regular = irregular = 0
    for number, row in rows:
        where = f"{path}:{number}"
        if not row["id"].isdigit() or int(row["id"]) not in definitions:
            raise TableError(f"{where}: id {row['id']!r} is not a parameter id")
        pid = int(row["id"])
        if blocks and blocks[-1]["id"] != pid:
            finished.add(blocks[-1]["id"])
        if pid in finished:
            raise TableError(f"{where}: the blocks of id {pid} are not together")
        if not CODE.match(row["code"]) and row["code"] != ODD_CODE:
            raise TableError(f"{where}: code {row['code']!r} is not a feature code")
        if not row["title"]:
            raise TableError(f"{where}: no title")
        for column in ("level", "itemlevel"):
            if row[column] and row[column] not in LEVELS:
                raise TableError(f"{where}: {column} {row[column]!r} is not one of {', '.join(LEVELS)}")
        if not row["level"]:
            raise TableError(f"{where}: no level")
        if row["form"] not in FORMS:
            raise TableError(f"{where}: form {row['form']!r} is not one of {', '.join(f for f in FORMS if f)}")
        activation = []
        for item in row["activation"].split(", "):
            match = ITEM.match(item)
            if not match or match.group(1) not in definitions.values():
                raise TableError(f"{where}: activation {item!r} is not NAME (required) or NAME (optional)")
            activation.append((match.group(1), match.group(2) == "required"))
        if len(activation) > MAX_ITEMS:
            raise TableError(f"{where}: more than {MAX_ITEMS} activating properties")
        links = split_names(where, row["links"], "control link", definitions)
        outputs = split_names(where, row["outputs"], "state output", definitions)
        if row["form"] == "without-links" and links or row["form"] == "activation-only" and (links or outputs):
            raise TableError(f"{where}: a block of form {row['form']} lists what it does not show")
        if row["form"] or row["itemlevel"]:
            irregular += 1
        else:
            regular += 1
        blocks.append({"id": pid, "code": row["code"], "title": row["title"], "level": row["level"],
                       "itemlevel": row["itemlevel"] or row["level"], "form": FORMS[row["form"]],
                       "activation": activation, "links": links, "outputs": outputs})
    texts = len({b["id"] for b in blocks})
    if texts != EXPECTED_HELP_TEXTS:
        raise TableError(f"{path}: {texts} help texts, {EXPECTED_HELP_TEXTS} expected")
    if regular != EXPECTED_HELP_BLOCKS or irregular != EXPECTED_IRREGULAR_BLOCKS:
        raise TableError(f"{path}: {regular} regular and {irregular} irregular blocks, "
                         f"{EXPECTED_HELP_BLOCKS} and {EXPECTED_IRREGULAR_BLOCKS} expected")
    return blocks


def render_rows(out, array, rows):
    out.append(f"inline constexpr CDefaultPropertyRow {array}[] = {{")
    for pid, name, kind, default, minimum, maximum in rows:
        out.append(f"    // {name}")
        out.append(f"    {{{pid}, {kind}, {default}, {minimum is not None and 'true' or 'false'}, "
                   f"{minimum or '{}'}, {maximum is not None and 'true' or 'false'}, {maximum or '{}'}}},")
    out += ["};", ""]


def render_names(names):
    return "{" + ", ".join(c_string(n) for n in names) + "}"


def render(element, machine, blocks):
    out = [
        "// Generated by tools/gen_usp_defaults.py from tools/tables/usp_element_defaults.tsv,",
        "// usp_machine_defaults.tsv and usp_property_help.tsv. Do not edit.",
        "#pragma once",
        "",
        "#include \"usp/usp/usptexts.h\"",
        "",
        "#include <cstdint>",
        "",
        "namespace USP {",
        "",
        "// The type of the variants a default row builds.",
        "enum EDefaultType : std::uint8_t { eDefaultBool, eDefaultInteger, eDefaultFloat, eDefaultText };",
        "",
        "// One value of a row; the field of the row's type counts (a bool as 0 or 1).",
        "struct CDefaultValue {",
        "    std::int32_t integer;",
        "    float real;",
        "    const char* text;",
        "};",
        "",
        "// One built-in parameter: id, type, Default and the limits it has.",
        "struct CDefaultPropertyRow {",
        "    std::int16_t id;",
        "    EDefaultType type;",
        "    CDefaultValue defaultValue;",
        "    bool hasMinimum;",
        "    CDefaultValue minimum;",
        "    bool hasMaximum;",
        "    CDefaultValue maximum;",
        "};",
        "",
        "// Which parts a help block shows: all, all but the control links, or the",
        "// activation followed by \"(none)\" alone.",
        "enum EHelpBlockForm : std::uint8_t { eHelpBlockWhole, eHelpBlockWithoutLinks, eHelpBlockActivationOnly };",
        "",
        "struct CHelpActivation {",
        "    const char* name;",
        "    bool required;",
        "};",
        "",
        f"inline constexpr std::int32_t kHelpItemsMax = {MAX_ITEMS};",
        "",
        "// One block of a help text. The property lines name itemLevel, the heading",
        "// level.",
        "struct CHelpBlockRow {",
        "    std::int16_t id;",
        "    const char* code;",
        "    const char* title;",
        "    const char* level;",
        "    const char* itemLevel;",
        "    EHelpBlockForm form;",
        "    std::int32_t activationCount;",
        "    CHelpActivation activation[kHelpItemsMax];",
        "    std::int32_t linkCount;",
        "    const char* links[kHelpItemsMax];",
        "    std::int32_t outputCount;",
        "    const char* outputs[kHelpItemsMax];",
        "};",
        "",
        "namespace generated {",
        "",
        "// In the order they are built.",
    ]
    for level in ("combination", "pattern", "segment", "action"):
        render_rows(out, f"k{level.capitalize()}Defaults", element[level])
    out.append("// The machine control links, in the order they are built.")
    render_rows(out, "kControlInputDefaults", machine["input"])
    render_rows(out, "kStateOutputDefaults", machine["output"])
    out += [
        f"inline constexpr std::int32_t kHelpTextCount = {len({b['id'] for b in blocks})};",
        "// The ids in the order their texts are stored, each id's blocks in text order.",
        "inline constexpr CHelpBlockRow kHelpBlocks[] = {",
    ]
    for b in blocks:
        activation = "{" + ", ".join("{" + c_string(n) + ", " + ("true" if r else "false") + "}"
                                     for n, r in b["activation"]) + "}"
        out.append(f"    {{{b['id']}, {c_string(b['code'])}, {c_string(b['title'])}, {c_string(b['level'])}, "
                   f"{c_string(b['itemlevel'])}, {b['form']},")
        out.append(f"     {len(b['activation'])}, {activation}, {len(b['links'])}, {render_names(b['links'])}, "
                   f"{len(b['outputs'])}, {render_names(b['outputs'])}}},")
    out += ["};", "", "} // namespace generated", "", "} // namespace USP", ""]
    return "\n".join(out)


DEFAULT_COLUMNS = ["set", "id", "name", "type", "default", "minimum", "maximum"]
HELP_COLUMNS = ["id", "code", "title", "level", "activation", "links", "outputs"]


def generate(element_path, machine_path, help_path, definitions_path):
    """Answers the text of the header; raises TableError on bad input."""
    definitions = read_definitions(definitions_path)
    element = check_defaults(element_path, read_tsv(element_path, DEFAULT_COLUMNS), EXPECTED_ELEMENT,
                             definitions)
    machine = check_defaults(machine_path, read_tsv(machine_path, DEFAULT_COLUMNS), EXPECTED_MACHINE,
                             definitions)
    blocks = check_help(help_path, read_tsv(help_path, HELP_COLUMNS, ["form", "itemlevel"]), definitions)
    return render(element, machine, blocks)


def main(argv):
    if len(argv) != 6:
        sys.stderr.write("usage: gen_usp_defaults.py <element_defaults.tsv> <machine_defaults.tsv> "
                         "<property_help.tsv> <parameter_definitions.tsv> <out.h>\n")
        return 1
    try:
        text = generate(*argv[1:5])
    except (TableError, OSError, ValueError) as error:
        sys.stderr.write(f"gen_usp_defaults: {error}\n")
        return 1
    write_if_changed(argv[5], text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
