#!/usr/bin/env python3
"""Lists the functions of the simulator that nothing reaches from main.

The reach build (ZEL_REACH) compiles at -O0 with one section per function
and links zelsim with --gc-sections and a link map. A function is unreached
when every out-of-line copy of it (constructor and destructor variants
count as one) was dropped by the linker, or its object file was never
pulled in. Inline and template functions are left out: a header's copy is
emitted only where something uses it. Virtual functions of a class whose
vtable is kept count as reached, as do the callees of generated code.

usage: check_unreached.py BUILD_DIR SOURCE_DIR KNOWN_TSV [--write]

Fails on an unreached function that KNOWN_TSV does not list with its reason,
and on a listed one that is reached now. --write rewrites KNOWN_TSV with the
current list, keeping the reasons it had (new rows get "?").
"""
import json
import os
import re
import subprocess
import sys

HEADER = "function\tsource\twhy"


def read_map(path):
    """(discarded text sections, archive members pulled in) of a link map."""
    discarded = {}
    included = set()
    member = re.compile(r"^(\S+\.a)\((\S+?)\)")
    with open(path, encoding="utf-8", errors="replace") as f:
        part = "archives"
        pending = None
        for line in f:
            if line.startswith("Discarded input sections"):
                part = "discarded"
                continue
            if line.startswith("Memory Configuration"):
                break
            if part == "archives":
                m = member.match(line)
                if m:
                    included.add((m.group(1), m.group(2)))
                continue
            if line.startswith(" .text."):
                fields = line.split()
                pending = fields[0][len(".text."):]
                if len(fields) < 4:
                    continue
                where = fields[3]
            elif pending is not None and line.startswith("  "):
                fields = line.split()
                if len(fields) < 3:
                    pending = None
                    continue
                where = fields[2]
            else:
                pending = None
                continue
            m = member.match(where)
            if m:
                discarded.setdefault((m.group(1), m.group(2)), set()).add(pending)
            pending = None
    return discarded, included


def strong_symbols(build_dir, archives):
    """{(archive, member): [(symbol, its section)]} of the functions defined
    out of line: global, not weak. Aliases (a constructor's complete and base
    variants) share one section, which the map names after one of them."""
    out = {}
    for archive in sorted(archives):
        text = subprocess.run(["objdump", "-t", os.path.join(build_dir, archive)],
                              check=True, capture_output=True, text=True).stdout
        member = None
        for line in text.splitlines():
            if "file format" in line:
                member = line.split(":")[0].strip()
                continue
            # "<address> g     F .text.<name>\t<size> <symbol>"
            head, tab, tail = line.partition("\t")
            if not tab or member is None:
                continue
            flags = head[17:25]
            section = head[25:].strip()
            if "g" not in flags or "F" not in flags or not section.startswith(".text"):
                continue
            symbol = tail.split()[-1]
            out.setdefault((archive, member), []).append((symbol, section[len(".text."):]))
    return out


def demangle(symbols):
    if not symbols:
        return {}
    text = subprocess.run(["c++filt"], input="\n".join(symbols) + "\n", check=True,
                          capture_output=True, text=True).stdout
    return dict(zip(symbols, text.splitlines()))


def object_sources(build_dir, source_dir):
    """{object file name inside its target folder: source path} of the
    project's own (not generated) sources, from compile_commands.json."""
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    sources = {}
    src_root = os.path.realpath(source_dir) + os.sep
    build_root = os.path.realpath(build_dir) + os.sep
    for entry in commands:
        path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        if not path.startswith(src_root) or path.startswith(build_root) or "_test." in path:
            continue
        output = entry.get("output") or re.search(r"-o (\S+)", entry["command"]).group(1)
        folder = output.split("/CMakeFiles/")[0] if "/CMakeFiles/" in output else ""
        sources[(folder, os.path.basename(output))] = os.path.relpath(path, src_root[:-1])
    return sources


def unreached(build_dir, source_dir):
    discarded, included = read_map(os.path.join(build_dir, "zelsim.map"))
    sources = object_sources(build_dir, source_dir)
    archives = {archive for archive, _ in included}
    strong = strong_symbols(build_dir, archives)
    names = demangle(sorted({symbol for syms in strong.values() for symbol, _ in syms}))
    reached = set()
    candidates = {}
    for (archive, member), symbols in strong.items():
        source = sources.get((os.path.dirname(archive), member))
        if source is None:
            continue  # generated code, the platform stand-ins' C files
        dropped = discarded.get((archive, member), set())
        pulled_in = (archive, member) in included
        for symbol, section in symbols:
            name = names[symbol]
            if "thunk to " in name:
                continue
            if pulled_in and section not in dropped:
                reached.add(name)
            else:
                candidates.setdefault(name, source)
    return {name: src for name, src in candidates.items() if name not in reached}


def read_known(path):
    known = {}
    if not os.path.exists(path):
        return known
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#") or line == HEADER:
                continue
            fields = line.split("\t")
            known[fields[0]] = (fields[1] if len(fields) > 1 else "",
                                fields[2] if len(fields) > 2 else "?")
    return known


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    build_dir, source_dir, known_path = argv[1:4]
    found = unreached(build_dir, source_dir)
    known = read_known(known_path)
    if "--write" in argv[4:]:
        with open(known_path, "w", encoding="utf-8") as f:
            f.write("# Functions nothing reaches from main, each with why it stays "
                    "(tools/lint/check_unreached.py).\n" + HEADER + "\n")
            for name in sorted(found, key=lambda n: (found[n], n)):
                f.write(f"{name}\t{found[name]}\t{known.get(name, ('', '?'))[1]}\n")
        print(f"{len(found)} unreached functions written to {known_path}")
        return 0
    new = sorted(n for n in found if n not in known)
    stale = sorted(n for n in known if n not in found)
    unexplained = sorted(n for n in found if n in known and known[n][1] in ("", "?"))
    for name in new:
        print(f"{found[name]}: {name}: nothing reaches it from main; call it where it "
              f"belongs, remove it, or list it with its reason in {known_path}")
    for name in stale:
        print(f"{known[name][0]}: {name}: reached now (or gone); take its row out of {known_path}")
    for name in unexplained:
        print(f"{found[name]}: {name}: listed without a reason in {known_path}")
    print(f"{len(found)} unreached functions, {len(new)} new, {len(stale)} stale, "
          f"{len(unexplained)} without a reason")
    return 1 if new or stale or unexplained else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
