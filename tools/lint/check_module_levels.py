#!/usr/bin/env python3
"""Keeps the module graph levelled.

Every module has a level in the module table (tools/tables/modules.tsv). The
check fails when
- a module folder has no row in the table, or a row no folder;
- production code includes a module of its own level or higher, a test
  support folder or the test framework, or opens a namespace ...::test;
- a test reaches, directly or through the test support it includes, a module
  of its own level or higher (a test uses its own module and lower ones);
- two modules include each other, directly or round a cycle (tests included);
- a module's DEPS or TEST_DEPS disagree with what its files include;
- a test sits in a testing folder instead of beside its module;
- code under platform/ includes a module of the system;
- production code other than the start-up routine (module root) includes the
  header of another module's manager (column manager of the table).

Test support lives in the folder "testing" of a group (library <group>_testing)
and in platform/testing and platform/oxf/testing; it has no level of its own:
a test counts what its support includes.

A module without a row is named with the row to add: its group, the lowest
level its includes allow and its namespace, the other cells empty (-).

usage: check_module_levels.py [--fix] [--levels] [<root>]
--fix writes each module's DEPS and TEST_DEPS from its includes.
--levels prints, for a tree without cycles, the lowest level each module's
includes (and its tests') allow, one "module level" a line.
"""
import pathlib
import re
import sys

TABLE = "tools/tables/modules.tsv"
SOURCES = (".cpp", ".h")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
MODULE_CALL = re.compile(r"zel_module\s*\(([^)]*)\)", re.S)
TEST_NAMESPACE = re.compile(r"^\s*namespace\s+\w+(::\w+)*::test\b", re.M)
GROUP_CALL = re.compile(r"^\s*set\s*\(\s*ZEL_GROUP\s", re.M)
TEST_FRAMEWORK = ("gtest/", "gmock/")
# Libraries of platform/: include root, prefix of the include, library.
PLATFORM = [
    ("platform/oxf/testing/include", "oxf/", "platform_oxf_testing"),
    ("platform/oxf/include", "oxf/", "platform_oxf"),
    ("platform/os/include", "platform/os/", "platform_os"),
    ("platform/gui/include", "peg/", "platform_gui"),
    ("platform/window/include", "platform/window/", "platform_window"),
    ("platform/testing/include", "platform/testing/Screenshot", "platform_screenshots"),
    ("platform/testing/include", "platform/testing/", "platform_testing"),
]
TEST_SUPPORT = {"platform_oxf_testing", "platform_testing", "platform_screenshots"}
STARTUP = "root"
# Every group test binary links these; tests need not list them.
ALWAYS_LINKED = {"platform_testing"}


def read_table(root):
    """Module table: {module: (group, level)}, {manager header: module} and the problems found in it."""
    path = root / TABLE
    modules, managers, problems, columns = {}, {}, [], None
    if not path.is_file():
        return modules, managers, [f"{TABLE}: missing"]
    for number, line in enumerate(path.read_text().splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        cells = line.split("\t")
        if columns is None:
            columns = cells
            missing = {"module", "group", "level"} - set(columns)
            if missing:
                return modules, managers, [f"{TABLE}:{number}: header lacks {', '.join(sorted(missing))}"]
            continue
        if len(cells) != len(columns):
            problems.append(f"{TABLE}:{number}: {len(cells)} cells, {len(columns)} expected")
            continue
        row = dict(zip(columns, cells))
        if row["module"] in modules:
            problems.append(f"{TABLE}:{number}: module {row['module']} listed twice")
        elif not row["level"].isdigit():
            problems.append(f"{TABLE}:{number}: level of {row['module']} is not a number")
        else:
            modules[row["module"]] = (row["group"], int(row["level"]))
            if row.get("manager", "-") != "-":
                header = f"{row['group']}/{row['module']}/{row['manager'].split('::')[-1].lower()}.h"
                managers[header] = row["module"]
    return modules, managers, problems


def table_columns(root):
    """The header cells of the module table, or None."""
    path = root / TABLE
    if not path.is_file():
        return None
    for line in path.read_text().splitlines():
        if line.strip() and not line.startswith("#"):
            return line.split("\t")
    return None


def lowest_levels(edges, fixed=None):
    """The lowest level each module can have: one above everything it
    includes (its tests' reach included); modules of fixed keep theirs.
    None when the graph has a cycle."""
    if cycles(edges):
        return None
    fixed = fixed or {}
    found = {}

    def visit(node):
        if node not in found:
            below = [visit(other) for other in edges.get(node, ()) if other != node]
            found[node] = fixed.get(node, 1 + max(below, default=0))
        return found[node]

    for node in sorted(edges):
        visit(node)
    return found


def row_to_add(root, name, group, level):
    """The row a module without one needs, as the table's tab-separated line."""
    columns = table_columns(root) or ["module", "group", "level"]
    cells = {"module": name, "group": group, "level": str(level), "namespace": name.upper()}
    return "\t".join(cells.get(column, "-") for column in columns)


class Tree:
    def __init__(self, root, modules):
        self.root = root
        self.modules = modules
        # The table's groups and every folder that declares itself a group.
        self.groups = {group for group, _ in modules.values()}
        self.groups |= {path.parent.name for path in root.glob("*/CMakeLists.txt")
                        if GROUP_CALL.search(path.read_text(errors="replace"))}

    def unit_of(self, rel):
        """(library, kind) of a file of the tree: kind is prod, test or support."""
        parts = rel.split("/")
        if parts[0] in self.groups and len(parts) >= 3:
            if parts[1] == "testing":
                return f"{parts[0]}_testing", "support"
            return parts[1], "test" if parts[-1].endswith("_test.cpp") else "prod"
        for base, _, library in PLATFORM:
            if rel.startswith(base.split("/include")[0] + "/"):
                return library, "support" if library in TEST_SUPPORT else "platform"
        return None, None

    def library_of_include(self, name):
        """Library an include names, or None for the system's and the compiler's headers."""
        parts = name.split("/")
        if parts[0] in self.groups and len(parts) >= 3:
            return f"{parts[0]}_testing" if parts[1] == "testing" else parts[1]
        for base, prefix, library in PLATFORM:
            if name.startswith(prefix) and (self.root / base / name).is_file():
                return library
        return None

    def file_of_include(self, name):
        for base in [""] + [base for base, _, _ in PLATFORM]:
            path = self.root / base / name
            if path.is_file():
                return path.relative_to(self.root).as_posix()
        return None


def includes(path):
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if match:
            yield number, match.group(1), match.group(2)


def read_deps(path):
    """(name, DEPS, TEST_DEPS) of the zel_module call of a CMakeLists.txt, or None."""
    match = MODULE_CALL.search(re.sub(r"#.*", "", path.read_text()))
    if not match:
        return None
    words = match.group(1).split()
    lists = {"DEPS": set(), "TEST_DEPS": set()}
    current = None
    for word in words[1:]:
        if word in lists:
            current = word
        elif current and not kept_as_written(word):
            lists[current].add(word)
    return words[0], lists["DEPS"], lists["TEST_DEPS"]


def cycles(edges):
    """Strongly connected parts of more than one module, each sorted."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for other in sorted(edges.get(node, ())):
            if other not in index:
                visit(other)
                low[node] = min(low[node], low[other])
            elif other in on_stack:
                low[node] = min(low[node], index[other])
        if low[node] == index[node]:
            part = []
            while True:
                other = stack.pop()
                on_stack.discard(other)
                part.append(other)
                if other == node:
                    break
            if len(part) > 1:
                found.append(sorted(part))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return found


def kept_as_written(word):
    """Entries the includes do not decide: variables (${...}) and the
    libraries of packages (ZLIB::ZLIB)."""
    return word.startswith("${") or "::" in word


def write_deps(path, deps, test_deps):
    """Rewrites the DEPS and TEST_DEPS of the zel_module call, keeping in each
    the entries the includes do not decide."""
    text = path.read_text()
    match = MODULE_CALL.search(text)
    words = match.group(1).split()
    kept, current = {"DEPS": [], "TEST_DEPS": []}, None
    for word in words[1:]:
        if word in kept:
            current = word
        elif current and kept_as_written(word):
            kept[current].append(word)
    call = words[0]
    if deps or kept["DEPS"]:
        call += " DEPS " + " ".join(sorted(deps) + kept["DEPS"])
    if test_deps or kept["TEST_DEPS"]:
        call += " TEST_DEPS " + " ".join(sorted(test_deps) + kept["TEST_DEPS"])
    path.write_text(text[:match.start(1)] + call + text[match.end(1):])


def check(root, fix=False, levels_out=None):
    root = pathlib.Path(root)
    modules, managers, problems = read_table(root)
    if not modules:
        return problems
    tree = Tree(root, modules)
    level = {name: lvl for name, (_, lvl) in modules.items()}

    # Folders against the table.
    folders = {}
    for group in sorted(tree.groups):
        base = root / group
        if not base.is_dir():
            continue
        for folder in sorted(p for p in base.iterdir() if p.is_dir()):
            if (folder / "CMakeLists.txt").is_file():
                folders[folder.name if folder.name != "testing" else f"{group}_testing"] = folder
    for name, (group, _) in sorted(modules.items()):
        if name not in folders or folders[name].parent.name != group:
            problems.append(f"{TABLE}: module {name} has no folder {group}/{name}")
    unlisted = {name: folder for name, folder in sorted(folders.items())
                if name not in modules and not name.endswith("_testing")}

    # Every include of every file, by library.
    files = {}
    for path in sorted(root.rglob("*")):
        rel = path.relative_to(root).as_posix()
        if path.suffix not in SOURCES or not path.is_file() or rel.startswith(("build", ".")):
            continue
        library, kind = tree.unit_of(rel)
        if library is not None:
            files[rel] = (library, kind, list(includes(path)))

    support_reach = {}

    def reach_of_support(rel, seen):
        """Modules and platform libraries a test support file reaches, with the file naming each."""
        if rel in support_reach:
            return support_reach[rel]
        if rel in seen or rel not in files:
            return {}
        seen.add(rel)
        found = {}
        for _, _, name in files[rel][2]:
            library = tree.library_of_include(name)
            if library is None:
                continue
            target = tree.file_of_include(name)
            if target in files and files[target][1] == "support":
                for lib, via in reach_of_support(target, seen).items():
                    found.setdefault(lib, via)
            elif library in modules:
                found.setdefault(library, rel)
        support_reach[rel] = found
        return found

    edges = {name: set() for name in modules}
    direct = {}  # library -> kind -> libraries its files include
    for rel, (library, kind, incs) in files.items():
        uses = direct.setdefault(library, {}).setdefault(kind, set())
        if kind == "prod" and library in modules and TEST_NAMESPACE.search(root.joinpath(rel).read_text(errors="replace")):
            problems.append(f"{rel}: production code opens a test namespace; "
                            "test support belongs in a testing folder")
        if kind == "support" and rel.endswith("_test.cpp"):
            problems.append(f"{rel}: a test in a testing folder; tests live beside the module they test")
        for number, bracket, name in incs:
            where = f"{rel}:{number}"
            if rel.startswith("platform/"):
                if tree.library_of_include(name) in modules:
                    problems.append(f"{where}: platform code includes the system's {name}")
                continue
            if kind == "prod" and name.startswith(TEST_FRAMEWORK):
                problems.append(f"{where}: production code includes the test framework ({name}); "
                                "test support belongs in a testing folder")
                continue
            target = tree.library_of_include(name)
            if target is None or target == library:
                continue
            uses.add(target)
            if kind == "support" or library not in modules:
                continue
            is_support = target.endswith("_testing") or target in TEST_SUPPORT
            if kind == "prod":
                if is_support:
                    problems.append(f"{where}: production code includes test support {name}")
                elif target in modules and level[target] >= level[library]:
                    problems.append(f"{where}: {library} (level {level[library]}) includes {name} "
                                    f"of {target} (level {level[target]}); a module includes only lower levels")
                elif name in managers and library != STARTUP:
                    problems.append(f"{where}: {library} includes the manager {name}; "
                                    "only the start-up routine includes another module's manager")
                if target in modules:
                    edges[library].add(target)
                continue
            # A test: what it includes, and what its support reaches.
            reached = {}
            if target in modules:
                reached[target] = None
            file = tree.file_of_include(name)
            if is_support and file in files:
                for lib, via in reach_of_support(file, set()).items():
                    reached.setdefault(lib, via)
            for lib, via in sorted(reached.items(), key=lambda item: item[0]):
                if lib == library:
                    continue
                edges[library].add(lib)
                if level[lib] >= level[library]:
                    through = f" through {via}" if via else ""
                    problems.append(f"{where}: test of {library} (level {level[library]}) reaches {lib} "
                                    f"(level {level[lib]}){through}; a test uses its own module and lower ones")

    for part in cycles(edges):
        problems.append("cycle between modules: " + " <-> ".join(part))
    if levels_out is not None:
        levels_out.update(lowest_levels(edges) or {})

    # A module without a row: the row to add, levelled above what it includes.
    for name, folder in unlisted.items():
        used = set()
        for path in folder.iterdir():
            if path.suffix in SOURCES and not path.name.endswith("_test.cpp"):
                for _, _, include in includes(path):
                    used.add(tree.library_of_include(include))
        low = 1 + max((level[m] for m in used if m in level), default=0)
        problems.append(f"{folder.relative_to(root).as_posix()}: module {name} has no row in {TABLE}; "
                        f"add (after the rows of level {low - 1}, then fill in its manager, routines and "
                        f"static registration):\n{row_to_add(root, name, folder.parent.name, low)}")

    # DEPS against the includes.
    for name, folder in sorted(folders.items()):
        cmake = folder / "CMakeLists.txt"
        declared = read_deps(cmake)
        rel = cmake.relative_to(root).as_posix()
        if declared is None:
            problems.append(f"{rel}: no zel_module call")
            continue
        target, deps, test_deps = declared
        if target != name:
            problems.append(f"{rel}: zel_module({target}) in the folder of {name}")
        uses = direct.get(name, {})
        needed = (uses.get("prod", set()) | uses.get("support", set())) - {name}
        test_needed = uses.get("test", set()) - needed - {name} - ALWAYS_LINKED
        if fix and (deps, test_deps) != (needed, test_needed):
            write_deps(cmake, needed, test_needed)
            continue
        for label, have, want in (("DEPS", deps, needed), ("TEST_DEPS", test_deps, test_needed)):
            if have != want:
                parts = []
                if want - have:
                    parts.append("lack " + " ".join(sorted(want - have)))
                if have - want:
                    parts.append("list " + " ".join(sorted(have - want)) + " that no include needs")
                problems.append(f"{rel}: {label} of {name} " + "; ".join(parts))
    return problems


def main():
    args = [a for a in sys.argv[1:] if a not in ("--fix", "--levels")]
    root = pathlib.Path(args[0] if args else ".").resolve()
    if "--levels" in sys.argv[1:]:
        levels = {}
        check(root, levels_out=levels)
        if not levels:
            print("the modules include one another round a cycle: no levels")
            return 1
        for name, lvl in sorted(levels.items(), key=lambda item: (item[1], item[0])):
            print(f"{name} {lvl}")
        return 0
    problems = check(root, fix="--fix" in sys.argv[1:])
    for line in problems:
        print(line)
    print(f"{len(problems)} problem(s) with the module levels")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
