#!/usr/bin/env python3
"""Checks that a built run folder holds every name its readers will ask for,
where they look:

- pictures: each face the looks and the screen tables' inline looks name,
  each picture the program finds by name (the run images table, and the
  names the sources hand to CUIFLoadableBitmapProvider::getByName), as
  "<name>.png" in "ui_graphics.zip" or a skin archive;
- help pages: each help id of the screen tables and of the stored objects
  ("<HelpText>"), and each page the sources open as "htm://<page>", in
  every language archive ("ui_language_*.zip");
- scripts: each "command:<archive>|<member>" action of the screen tables,
  the sub-mode script ("servicescriptsstandard.zip|<sub mode>.xml") of each
  service card that starts its test, each "<archive>.zip|<member>" the
  sources name, and each file those scripts include (CCmdFromFile);
- stored objects: each entry of the embroidery catalogue as a file under its
  folders, each entry of the sewing catalogue as the stored object it names
  (property 201 or its folder's name, and object id 45), and each layer
  parameter set the sources load by name ("EBY_LAYER_SET_<kind>") as a
  class of the class catalogue with its object "<name>1.xml", and each
  stored object the run folder brings as "<class><id>.xml" as the import
  file of a class record (the persistence finds an object only through its
  class's record).

A name listed in the gaps table (name, why) is reported but does not fail;
one listed that is no longer missing is reported too, so the line can go.
Prints the findings; exit code 1 when a name is missing.

usage: check_run_folder.py --source <source tree> [--gaps <gaps.tsv>] <run folder>
"""
import glob
import os
import re
import sys
import zipfile

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)

import screen_builders  # noqa: E402
import screen_faces  # noqa: E402
import screen_looks  # noqa: E402
from tsvtable import read_tsv  # noqa: E402

SUBMODE_ARCHIVE = "servicescriptsstandard.zip"
# The test models of the service frame: a card that uses one starts its
# sub mode's script.
TEST_MODELS = ("startStop", "startStep")
# A whole literal: one that a name is put in front of is no name.
ARCHIVE_MEMBER = re.compile(r"(?<![+\s])\s*\"([A-Za-z0-9_]+\.zip)\|([A-Za-z0-9_.]+)\"")
HTM_PAGE = re.compile(r"\"htm://([A-Za-z0-9_]+\.htm)\"")
BY_NAME_LITERAL = re.compile(r"getByName\(\"([A-Za-z0-9_]+)\"\)")
BY_NAME_CONSTANT = re.compile(r"getByName\((k[A-Za-z0-9_]*)\)")
INCLUDED_FILE = re.compile(r"<Element TYPE=\"CCmdFromFile\">\s*<FileName>\"([^\"]+)\"</FileName>")
CATALOGUE_ELEMENT = re.compile(r"<Element v=\"(CatalogFolder|CatalogEntry)\">(.*?)</Element>\s*"
                               r"(?=<Element v=\"Catalog|</FolderEntries>)", re.S)
LAYER_SET = re.compile(r"\"(EBY_LAYER_SET_[A-Z_]+)\"")
IMPORT_NAME = re.compile(r"<ImportFileName>([^<]+)</ImportFileName>")
# A stored object at the top of its file: its class and object id.
STORED_OBJECT = re.compile(r"\A\s*(?:<root>\s*)?<([A-Za-z0-9_:]+) ID=\"\s*(\d+)\s*\"")
HELP_TEXT = re.compile(r"<HelpText>\"([A-Za-z0-9_]+)\"</HelpText>")
SOURCE_TYPES = (".cpp", ".h")


class Need:
    """What one reader asks for: a name, where it must be, who asks."""

    def __init__(self, kind, name, where):
        self.kind, self.name, self.where = kind, name, where


def submode_names(header):
    """The sub-mode names in id order, from the name list of the run modes'
    header."""
    with open(header, encoding="utf-8") as f:
        text = f.read()
    start = text.index("#define ZEL_SYMI_SUBMODES(X)")
    end = text.index("\n\n", start)
    return re.findall(r"X\(([A-Za-z0-9_]+)\)", text[start:end])


def table_files(folder):
    return sorted(glob.glob(os.path.join(folder, "**", "*.tsv"), recursive=True))


def screen_rows(path):
    """The rows of a screen table as {column: cell}, comments left out."""
    head, out = None, []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cells = line.rstrip("\n").split("\t")
            if head is None:
                head = cells
                continue
            out.append(dict(zip(head, cells)))
    return out


def screen_needs(folder, submodes):
    """Scripts the screen tables run: command actions, and the script of
    each sub-mode card that starts its test."""
    needs = []
    for path in table_files(folder):
        rel = os.path.relpath(path, folder)
        rows = [r for r in screen_rows(path) if "widget" in r]
        for row in rows:
            for action in row.get("actions", "").split(";"):
                script = action.split("command:", 1)[1] if "command:" in action else ""
                # A script written out in the cell needs nothing of the folder.
                if script and not script.lstrip().startswith("<"):
                    archive, _, member = script.partition("|")
                    needs.append(Need("script", (archive, member), f"{rel}: {row['widget']}"))
        parents = {r["widget"]: r.get("parent", "-") for r in rows}
        cards = {}
        for r in rows:
            tag = re.search(r"(?:^|;)tag=(\d+)", r.get("settings", ""))
            if r.get("parent") == "subModeDeck" and "card" in r.get("settings", "").split(";") and tag:
                cards[r["widget"]] = int(tag.group(1))
        starting = set()
        for r in rows:
            uses = r.get("model") in TEST_MODELS or any(m + "=" in r.get("actions", "") for m in TEST_MODELS)
            node, seen = r["widget"], set()
            while uses and node in parents and node not in seen:
                seen.add(node)
                if node in cards:
                    starting.add(node)
                    break
                node = parents[node]
        for card in sorted(starting):
            sub = cards[card]
            if sub < len(submodes):
                needs.append(Need("script", (SUBMODE_ARCHIVE, submodes[sub] + ".xml"),
                                  f"{rel}: {card} (sub mode {sub}) starts its test"))
    return needs


def source_files(root):
    for top, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in ("build", "fuzz", "testing", "tests", ".git") and not d.startswith(".")]
        for name in files:
            if name.endswith(SOURCE_TYPES) and "_test" not in name:
                yield os.path.join(top, name)


def without_comments(text):
    """C++ text with its comments blanked, string literals kept."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == '"' or c == "'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def source_needs(root):
    """What the program's sources ask for by literal name."""
    needs = []
    texts = {}
    for path in source_files(root):
        with open(path, encoding="utf-8", errors="replace") as f:
            texts[path] = without_comments(f.read())
    for path, text in sorted(texts.items()):
        rel = os.path.relpath(path, root)
        for archive, member in ARCHIVE_MEMBER.findall(text):
            needs.append(Need("script" if member.endswith(".xml") else "member", (archive, member), rel))
        for page in HTM_PAGE.findall(text):
            needs.append(Need("help", page, rel))
        for name in BY_NAME_LITERAL.findall(text):
            needs.append(Need("picture", name, rel))
        for name in LAYER_SET.findall(text):
            needs.append(Need("stored", name, rel))
        for constant in BY_NAME_CONSTANT.findall(text):
            # The constant is defined in the file or its header.
            stem = os.path.splitext(path)[0]
            for defining in (path, stem + ".h"):
                found = re.search(constant + r"\s*=\s*\"([A-Za-z0-9_]+)\"", texts.get(defining, ""))
                if found:
                    needs.append(Need("picture", found.group(1), f"{rel}: {constant}"))
                    break
    return needs


def look_needs(source):
    """The faces the looks and the screens' inline looks name, and the
    pictures of the run images table."""
    tables = os.path.join(source, "tools", "tables")
    looks = sorted(glob.glob(os.path.join(tables, "ui_looks_*.tsv")))
    read = screen_looks.with_aliases(screen_looks.read_looks(looks), os.path.join(tables, "ui_look_aliases.tsv"))
    windows = screen_builders.screen_windows(os.path.join(tables, "ui_screens"))
    looks_, faces, members = read
    shown = faces + screen_builders.inline_faces(looks_, faces, members, windows)
    needs = [Need("picture", name, "the looks") for name, _, _, _ in screen_looks.manifest(shown)]
    for name, _, _, _ in screen_faces.run_images([os.path.join(tables, "ui_run_images.tsv")]):
        needs.append(Need("picture", name, "ui_run_images.tsv"))
    return needs


def catalogue_objects(folder, catalogue):
    """{object id: [(kind, name, properties)]} of a catalogue's stored
    objects ("<catalogue><id>.xml") in the run folder."""
    out = {}
    for path in glob.glob(os.path.join(folder, catalogue + "*.xml")):
        number = os.path.basename(path)[len(catalogue):-4]
        if not number.isdigit():
            continue
        with open(path, encoding="latin-1") as f:
            text = f.read()
        entries = []
        for kind, body in CATALOGUE_ELEMENT.findall(text):
            name = re.search(r"<Name>(.*?)</Name>", body, re.S).group(1).strip()
            props = {int(i): d.strip() for i, d in re.findall(r"<ID>\s*(\d+)\s*</ID>\s*<Def>(.*?)</Def>", body, re.S)}
            folder_id = re.search(r"<FolderId>\s*(\d+)\s*</FolderId>", body)
            entries.append((kind, name, props, int(folder_id.group(1)) if folder_id else None))
        out[int(number)] = entries
    return out


def catalogue_needs(folder):
    """Where the devices read the catalogue entries from."""
    needs = []
    eby = catalogue_objects(folder, "INTERN_EBY_DESIGNS")

    def walk_eby(object_id, path):
        for kind, name, _, child in eby.get(object_id, []):
            if kind == "CatalogFolder" and child is not None:
                walk_eby(child, path + [name])
            elif kind == "CatalogEntry":
                needs.append(Need("file", "/".join(["EBY_DATA"] + path + [name]), f"INTERN_EBY_DESIGNS{object_id}.xml"))

    for _, name, _, child in eby.get(1, []):
        walk_eby(child, [name]) if child is not None else None
    sew = catalogue_objects(folder, "INTERN_SEW_STITCHES")
    parents = {}
    for object_id, entries in sew.items():
        for kind, name, _, child in entries:
            if kind == "CatalogFolder" and child is not None:
                parents[child] = name
    for object_id, entries in sorted(sew.items()):
        for kind, name, props, _ in entries:
            if kind == "CatalogEntry" and 45 in props:
                # The device's reader imports an entry from its class's
                # folder by the entry's name.
                klass = props.get(201, parents.get(object_id, "")).strip('"')
                needs.append(Need("file", f"{klass}/{name}", f"INTERN_SEW_STITCHES{object_id}.xml: {name!r}"))
    for path in sorted(glob.glob(os.path.join(folder, "*.xml"))):
        with open(path, encoding="latin-1") as f:
            for page in HELP_TEXT.findall(f.read()):
                needs.append(Need("help", page + ".htm", os.path.basename(path)))
    return needs


def import_needs(folder):
    """The class records the run folder's stored objects need: a file named
    after the object it holds ("<class><id>.xml", "::" written "_") is the
    import file of its class."""
    needs = []
    for path in sorted(glob.glob(os.path.join(folder, "*.xml"))):
        with open(path, encoding="latin-1") as f:
            found = STORED_OBJECT.match(f.read(1000))
        stem = os.path.basename(path)[:-4]
        if found and found.group(1).replace("::", "_") + found.group(2) == stem:
            needs.append(Need("import", stem[:-len(found.group(2))], os.path.basename(path)))
    return needs


class RunFolder:
    def __init__(self, folder):
        self.folder = folder
        self.archives = {}
        self.classes = None

    def class_names(self):
        """The import names of the class catalogue's records."""
        if self.classes is None:
            self.classes = set()
            for path in glob.glob(os.path.join(self.folder, "*.xml")):
                with open(path, encoding="latin-1") as f:
                    self.classes.update(IMPORT_NAME.findall(f.read()))
        return self.classes

    def members(self, archive):
        if archive not in self.archives:
            path = os.path.join(self.folder, archive)
            try:
                # The containers find their members whatever the case.
                with zipfile.ZipFile(path) as z:
                    self.archives[archive] = {n.lower() for n in z.namelist()}
            except (OSError, zipfile.BadZipFile):
                self.archives[archive] = None
        return self.archives[archive]

    def has(self, archive, member):
        members = self.members(archive)
        return members is not None and member.lower() in members

    def picture_archives(self):
        skins = glob.glob(os.path.join(self.folder, "ui_skin_*.zip"))
        return ["ui_graphics.zip"] + sorted(os.path.basename(p) for p in skins)

    def languages(self):
        return sorted(os.path.basename(p) for p in glob.glob(os.path.join(self.folder, "ui_language_*.zip")))

    def missing(self, need):
        """Where the need is not met, as texts; none when it is."""
        if need.kind == "picture":
            stem = need.name
            if any(self.has(a, stem + t) for a in self.picture_archives() for t in (".png", ".bmp", ".gif")):
                return []
            return [f"picture {stem!r} is in no picture archive"]
        if need.kind == "help":
            return [f"help page {need.name!r} is not in {a}" for a in self.languages() if not self.has(a, need.name)]
        if need.kind in ("script", "member"):
            archive, member = need.name
            return [] if self.has(archive, member) else [f"{member!r} is not in {archive}"]
        if need.kind == "stored":
            out = [] if need.name in self.class_names() else [f"class {need.name!r} is not in the class catalogue"]
            if not os.path.isfile(os.path.join(self.folder, need.name + "1.xml")):
                out.append(f"stored object {need.name + '1.xml'!r} is missing")
            return out
        if need.kind == "import":
            return [] if need.name in self.class_names() else [f"no class record imports {need.name!r}"]
        if need.kind == "file":
            return [] if os.path.isfile(os.path.join(self.folder, need.name)) else [f"file {need.name!r} is missing"]
        raise ValueError(need.kind)


def included_needs(run, needs):
    """The files the scripts of the needs include, followed through."""
    out, seen = [], set()
    todo = [n.name for n in needs if n.kind == "script"]
    while todo:
        archive, member = todo.pop()
        if (archive, member) in seen or not run.has(archive, member):
            continue
        seen.add((archive, member))
        with zipfile.ZipFile(os.path.join(run.folder, archive)) as z:
            real = next(n for n in z.namelist() if n.lower() == member.lower())
            text = z.read(real).decode("latin-1")
        for name in INCLUDED_FILE.findall(text):
            inner = name.partition("|") if "|" in name else (archive, "|", name)
            need = Need("script", (inner[0], inner[2]), f"{archive}|{member} includes it")
            out.append(need)
            todo.append(need.name)
    return out


def read_gaps(path):
    if not path:
        return {}
    return {row["name"]: row["why"] for _, row in read_tsv(path, ["name", "why"])}


def need_key(need):
    return "|".join(need.name) if isinstance(need.name, tuple) else need.name


def judged(run, needs, gaps):
    """(failures, notes): the needs the run folder misses, a listed gap a
    note, and a gap no longer missing a note that its line can go."""
    failures, notes, missing_keys, seen = [], [], set(), set()
    for need in needs:
        key = need_key(need)
        for text in run.missing(need):
            line = f"{need.where}: {text}"
            if line in seen:
                continue
            seen.add(line)
            missing_keys.add(key)
            (notes if key in gaps else failures).append(line + (f" (known gap: {gaps[key]})" if key in gaps else ""))
    for key in sorted(set(gaps) - missing_keys):
        notes.append(f"{key}: listed as a gap but no longer missing; its line can go")
    return failures, notes


def findings(source, folder, gaps=None):
    """(failures, notes) of the run folder against the source tree."""
    submodes = submode_names(os.path.join(source, "frame", "symi", "erunmodes.h"))
    run = RunFolder(folder)
    needs = look_needs(source) + screen_needs(os.path.join(source, "tools", "tables", "ui_screens"), submodes)
    needs += source_needs(source) + catalogue_needs(folder) + import_needs(folder)
    needs += included_needs(run, needs)
    return judged(run, needs, gaps or {})


def main(argv):
    args = argv[1:]
    source = gaps = None
    while len(args) > 1 and args[0].startswith("--"):
        if args[0] == "--source":
            source = args[1]
        elif args[0] == "--gaps":
            gaps = args[1]
        else:
            sys.exit(__doc__)
        args = args[2:]
    if source is None or len(args) != 1:
        sys.exit(__doc__)
    failures, notes = findings(source, args[0], read_gaps(gaps))
    for line in notes:
        print("note: " + line)
    for line in failures:
        print(line)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main(sys.argv)
