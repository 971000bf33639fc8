#!/usr/bin/env python3
"""Checks a language archive of the run folder (such as
"ui_language_english.zip"): every page named on the command line is a member,
and so is every page a member page links to (a link without "." gets ".htm",
a folder part is dropped, as the help panel reads it; "script://" links run
scripts and are left alone) and every picture a page shows (its stem as
.png, .gif or .bmp). Prints the findings; exit code 1 when there are any.

usage: check_help_archive.py <archive.zip> <page>...
"""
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
    if len(argv) < 3:
        sys.exit(__doc__)
    found = findings(argv[1], argv[2:])
    for line in found:
        print(line)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main(sys.argv)
