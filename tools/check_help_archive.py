#!/usr/bin/env python3
"""Checks a language archive of the run folder (such as
"ui_language_english.zip"): every page named on the command line is a member,
and so is every page a member page links to (a link without "." gets ".htm",
a folder part is dropped, as the help panel reads it; "script://" links run
scripts and are left alone) and every picture a page shows (its stem as
.png, .gif or .bmp). With --screens, every help id the help column of a
screen table there names (w or W and four digits, t and three) is a page
too. Prints the findings; exit code 1 when there are any.

usage: check_help_archive.py [--screens <ui_screens folder>] <archive.zip> [<page>...]
"""
import os
import re
import sys
import zipfile

LINK = re.compile(r"<a\s[^>]*href=\"([^\"]*)\"", re.IGNORECASE)
PICTURE = re.compile(r"<img\s[^>]*src=\"([^\"]*)\"", re.IGNORECASE)
PICTURE_TYPES = (".png", ".gif", ".bmp")


def page_name(link):
    """The member a link loads, as the help panel completes it."""
    name = link.rsplit("/", 1)[-1]
    return name if "." in link else name + ".htm"


HELP_ID = re.compile(r"[wW]\d{4}|t\d{3}")


def screen_help_ids(folder):
    """The help ids the help columns of the screen tables under a folder
    name, sorted."""
    ids = set()
    for top, _, files in os.walk(folder):
        for name in files:
            if not name.endswith(".tsv"):
                continue
            column = None
            with open(os.path.join(top, name), encoding="utf-8") as f:
                for line in f:
                    if line.startswith("#") or not line.strip():
                        continue
                    cells = line.rstrip("\n").split("\t")
                    if column is None:
                        column = cells.index("help") if "help" in cells else -1
                    elif 0 <= column < len(cells) and HELP_ID.fullmatch(cells[column]):
                        ids.add(cells[column])
    return sorted(ids)


def findings(archive, pages):
    with zipfile.ZipFile(archive) as z:
        members = set(z.namelist())
        out = [f"{page}: not in the archive" for page in pages if page not in members]
        for member in sorted(m for m in members if m.endswith(".htm")):
            text = z.read(member).decode("latin-1")
            for link in LINK.findall(text):
                if "script://" not in link and page_name(link) not in members:
                    out.append(f"{member}: link {link!r} leads to no page")
            for source in PICTURE.findall(text):
                stem = source.rsplit("/", 1)[-1]
                stem = stem[:-4] if len(stem) > 4 and stem[-4] == "." else stem
                if not any(stem + kind in members for kind in PICTURE_TYPES):
                    out.append(f"{member}: picture {source!r} is not in the archive")
    return out


def main(argv):
    pages = []
    if len(argv) > 2 and argv[1] == "--screens":
        pages = [i + ".htm" for i in screen_help_ids(argv[2])]
        argv = argv[:1] + argv[3:]
    if len(argv) < 2 or len(argv) < 3 and not pages:
        sys.exit(__doc__)
    found = findings(argv[1], sorted(set(pages + argv[2:])))
    for line in found:
        print(line)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main(sys.argv)
