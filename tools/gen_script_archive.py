#!/usr/bin/env python3
"""Writes an archive of the run folder (a script archive such as
"embroideryscripts.zip", or a language archive of help pages such as
"ui_language_english.zip") from the files of a source folder, deflated, in
name order and with fixed time stamps, so that the same sources always give
the same archive.

usage: gen_script_archive.py <archive.zip> <source folder>
"""
import os
import sys
import zipfile

FIXED_TIME = (1980, 1, 1, 0, 0, 0)


def write_archive(archive, folder):
    names = sorted(name for name in os.listdir(folder) if os.path.isfile(os.path.join(folder, name)))
    temporary = archive + ".tmp"
    with zipfile.ZipFile(temporary, "w") as target:
        for name in names:
            with open(os.path.join(folder, name), "rb") as source:
                data = source.read()
            info = zipfile.ZipInfo(name, FIXED_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            target.writestr(info, data)
    os.replace(temporary, archive)
    return names


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    write_archive(argv[1], argv[2])


if __name__ == "__main__":
    main(sys.argv)
