#!/usr/bin/env python3
"""Renames data members to the project's one form, mName.

The tree names its data members three ways: mName (most modules), m_name
(the serialisation, the persistence archives, the element model and a few
more) and name_ (platform/ and a few frame and messaging modules). This
script rewrites the other two as mName, token by token, in the files
tools/format-tree formats (the project's own C++ files): m_name and m_Name
become mName, m_first_second and firstSecond_ become mFirstSecond. String and
character literals are left alone (they hold the system's own texts), and
so are quoted texts in comments; the comments' other names follow the code.

A name is renamed everywhere or nowhere: it stays when, in a file it stands
in, its new form is already a name (a member of a base class or a parameter
of that name, say) or another old name would become the same; such names are
listed with the file.

usage: rename_members.py [--dry-run] [<root>]
--dry-run changes nothing and prints what it would do.
Prints the number of names renamed and of files changed.
"""
import pathlib
import re
import subprocess
import sys

SOURCES = (".c", ".cc", ".cpp", ".h", ".hpp", ".inl")
THIRD_PARTY = re.compile(r"(^|/)(third_party|thirdparty|vendor|external)/")
IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# m_name, m_Name, m_first_second.
PREFIXED = re.compile(r"^m_([A-Za-z][A-Za-z0-9]*(?:_[A-Za-z0-9]+)*)$")
# name_, firstSecond_ (one word in camel case, then the underscore).
SUFFIXED = re.compile(r"^([a-z][A-Za-z0-9]*)_$")


def new_name(name):
    """The mName form of a member name in one of the other forms, or None."""
    match = PREFIXED.match(name)
    if match:
        parts = match.group(1).split("_")
    else:
        match = SUFFIXED.match(name)
        if not match or name == "m_":
            return None
        parts = [match.group(1)]
    head = parts[0][:1].upper() + parts[0][1:]
    rest = "".join(p[:1].upper() + p[1:] for p in parts[1:])
    return "m" + head + rest


def tokens(text):
    """The text as (kind, piece) pairs: kind "code" for identifiers, "text"
    for everything else; literals are single "text" pieces."""
    out, i, n = [], 0, len(text)
    start = 0

    def flush(end):
        if end > start:
            out.append(("text", text[start:end]))

    while i < n:
        c = text[i]
        if c == "/" and text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            # Comments: their identifiers follow the code.
            flush(i)
            out.extend(split_identifiers(text[i:j]))
            i = start = j
            continue
        if c == "/" and text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            flush(i)
            out.extend(split_identifiers(text[i:j]))
            i = start = j
            continue
        if c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            paren = text.find("(", i + 2)
            if paren > 0:
                delimiter = ")" + text[i + 2:paren] + '"'
                j = text.find(delimiter, paren)
                j = n if j < 0 else j + len(delimiter)
                i = j
                continue
        if c in "\"'":
            # A digit separator (1'000) is no literal.
            if c == "'" and i > 0 and text[i - 1].isalnum():
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = min(j + 1, n)
            continue
        if c.isalpha() or c == "_":
            match = IDENT.match(text, i)
            if i > 0 and (text[i - 1].isdigit() or text[i - 1] == "."):
                # A suffix of a number (1.5f, 0x1Fu) is no name.
                if text[i - 1].isdigit():
                    i = match.end()
                    continue
            flush(i)
            out.append(("code", match.group(0)))
            i = start = match.end()
            continue
        i += 1
    flush(n)
    return out


def split_identifiers(comment):
    """A comment's pieces: its names as "code", quoted texts left alone."""
    out, last = [], 0
    quoted = [m.span() for m in re.finditer(r'"[^"\n]*"', comment)]
    for match in IDENT.finditer(comment):
        if any(a <= match.start() < b for a, b in quoted):
            continue
        if match.start() > last:
            out.append(("text", comment[last:match.start()]))
        out.append(("code", match.group(0)))
        last = match.end()
    if last < len(comment):
        out.append(("text", comment[last:]))
    return out


def project_files(root):
    listed = subprocess.run(["git", "-C", str(root), "ls-files"], check=True, capture_output=True, text=True).stdout
    for rel in listed.splitlines():
        path = root / rel
        if not rel.endswith(SOURCES) or THIRD_PARTY.search(rel) or not path.is_file():
            continue
        text = path.read_text(encoding="utf-8", errors="surrogateescape")
        if text.split("\n", 1)[0].find("Generated by") >= 0:
            continue
        yield rel, text


def plan(files):
    """{old: new} for the names to rename, and the names left as they are
    with the reason."""
    names_of = {rel: {piece for kind, piece in tokens(text) if kind == "code"} for rel, text in files.items()}
    wanted = {}
    for names in names_of.values():
        for name in names:
            target = new_name(name)
            if target is not None:
                wanted.setdefault(name, target)
    renames, kept = {}, {}
    for old, target in sorted(wanted.items()):
        # Two old names of one new name in one file, or the new name there
        # already: the lookups of that file would change.
        for rel, names in sorted(names_of.items()):
            if old not in names:
                continue
            others = sorted(n for n in names if n != old and wanted.get(n) == target)
            if others:
                kept[old] = f"{old} and {others[0]} would both become {target} in {rel}"
                break
            if target in names:
                kept[old] = f"{target} is already a name in {rel}"
                break
        else:
            renames[old] = target
    return renames, kept


def rewrite(text, renames):
    return "".join(renames.get(piece, piece) if kind == "code" else piece for kind, piece in tokens(text))


def main(argv):
    dry = "--dry-run" in argv
    args = [a for a in argv if a != "--dry-run"]
    root = pathlib.Path(args[0] if args else ".").resolve()
    files = dict(project_files(root))
    renames, kept = plan(files)
    changed = 0
    for rel, text in files.items():
        result = rewrite(text, renames)
        if result != text:
            changed += 1
            if not dry:
                (root / rel).write_text(result, encoding="utf-8", errors="surrogateescape")
    for old, reason in sorted(kept.items()):
        print(f"kept {old}: {reason}")
    if dry:
        for old, target in sorted(renames.items()):
            print(f"{old} -> {target}")
    print(f"{len(renames)} names renamed in {changed} files" + (" (dry run)" if dry else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
