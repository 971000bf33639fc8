#!/usr/bin/env python3
"""The event-id check's own test.

Builds small trees of module headers in a temporary folder, lets
gen_event_id_check.py list them and compiles the listed translation unit
with the project's template (frame/mmu/ctypedevent.h): planted clashes must
fail to compile, ids kept apart by their spaces must not.

usage: gen_event_id_check_test.py <c++ compiler> <source root>
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gen_event_id_check  # noqa: E402


def event(name, event_id, pool=8, space=None):
    args = f"{name}, {event_id}, {pool}" + (f", {space}" if space else "")
    return f"class {name} : public MMU::CTypedEvent<{args}> {{\npublic:\n    ZEL_EVENT({name})\n}};\n"


def header(namespace, *events, forward=()):
    body = "".join(f"class {name};\n" for name in forward) + "".join(events)
    return f'#pragma once\n#include "frame/mmu/ctypedevent.h"\nnamespace {namespace} {{\n{body}}}\n'


def compile_tree(compiler, source_root, files, main_text=None):
    """Lists the tree's event headers and compiles them in one unit (or
    main_text, when given); returns (ok, compiler output, listed headers)."""
    with tempfile.TemporaryDirectory() as tree:
        for path, text in files.items():
            full = os.path.join(tree, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        unit = os.path.join(tree, "check.cpp")
        gen_event_id_check.main(["gen", tree, unit])
        if main_text is not None:
            with open(unit, "w", encoding="utf-8") as f:
                f.write(main_text)
        result = subprocess.run(
            [compiler, "-std=c++20", "-fsyntax-only", "-Wall", "-Wextra", "-Wpedantic", "-Werror",
             "-I", tree, "-I", source_root, "-I", os.path.join(source_root, "platform/oxf/include"), unit],
            capture_output=True, text=True)
        listed = [line.split('"')[1] for line in open(unit, encoding="utf-8") if line.startswith("#include")]
        return result.returncode == 0, result.stdout + result.stderr, listed


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: gen_event_id_check_test.py <c++ compiler> <source root>\n")
        return 1
    compiler, root = argv[1], argv[2]
    failures = []

    def expect(label, files, ok, text=None, main_text=None, listed=None):
        compiled, output, found = compile_tree(compiler, root, files, main_text)
        if compiled != ok:
            failures.append(f"{label}: {'compiled' if compiled else 'failed'}\n{output}")
        elif text is not None and text not in output:
            failures.append(f"{label}: no '{text}' in\n{output}")
        if listed is not None and found != listed:
            failures.append(f"{label}: listed {found}, expected {listed}")

    # Distinct ids; a chart's own ids may repeat system ids and other
    # charts' ids; a header without events and the folders of the platform
    # and the build are not listed.
    expect("distinct ids", {
        "grp/aaa/aaaevents.h": header("AAA", event("evAAAOne", 7201), event("evAAATwo", 7202, 0)),
        "grp/bbb/bbbevents.h": header("BBB", event("evBBBOne", 7301, 64),
                                      event("toOne_CChart_Event", 31000, 0, "CChart"),
                                      event("toOne_COther_Event", 31000, 0, "COther"),
                                      event("evGroupOne", 7201, 8, "CChart"), forward=("CChart", "COther")),
        "grp/bbb/cother.h": "#pragma once\nnamespace BBB { class COther {}; }\n",
        "platform/oxf/x.h": header("X", event("evX", 7201)),
        "build/gen/y.h": header("Y", event("evY", 7201)),
    }, True, listed=["grp/aaa/aaaevents.h", "grp/bbb/bbbevents.h"])

    # Two modules, one system id: the build fails.
    expect("clash between modules", {
        "grp/aaa/aaaevents.h": header("AAA", event("evAAAOne", 7201)),
        "grp/bbb/bbbevents.h": header("BBB", event("evBBBOne", 7201, 16)),
    }, False, "oneClassPerEventId")

    # Classes generated from a table into the build folder are checked
    # through the module header that includes them.
    expect("clash with generated events", {
        "grp/aaa/aaaevents.h": header("AAA", event("evAAAOne", 7201)),
        "grp/ccc/cccevents.h": '#pragma once\n#include "build/ccc/cccevents_gen.h"\n',
        "build/ccc/cccevents_gen.h": header("CCC", event("evCCCOne", 7201, 0)),
    }, False, "oneClassPerEventId")

    # A heap event and a pooled one clash as well, and so do two events of
    # one chart.
    expect("clash in one space", {
        "grp/aaa/aaaevents.h": header("AAA", event("toA_CChart_Event", 31000, 0, "CChart"),
                                      event("toB_CChart_Event", 31000, 0, "CChart"), forward=("CChart",)),
    }, False, "oneClassPerEventId")

    expect("system id in the charts' range", {
        "grp/aaa/aaaevents.h": header("AAA", event("evAAAOne", 31000)),
    }, False, "name the chart as the id space")

    expect("framework id", {
        "grp/aaa/aaaevents.h": header("AAA", event("evAAAOne", 0)),
    }, False, "framework")

    expect("pool too large", {
        "grp/aaa/aaaevents.h": header("AAA", event("evAAAOne", 7201, 65534)),
    }, False, "65533")

    # A system-wide id in a source file would escape the check; a chart's
    # own event may live there.
    source = '#include "frame/mmu/ctypedevent.h"\n'
    expect("system id in a source file", {}, False, "declared in a header",
           main_text=source + header("AAA", event("evAAAOne", 7201)).replace("#pragma once\n", ""))
    expect("chart id in a source file", {}, True,
           main_text=source + header("AAA", event("evProbe", 1, 0, "CProbe"), forward=("CProbe",))
           .replace("#pragma once\n", ""))

    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
