#!/usr/bin/env python3
"""Generates the looks of the UI's widgets, the builders of its windows, the
default faces of their pictures and the help pages the screens lack.

The looks (screen_looks.py) become the face table, applyLook and the image
manifest; the screens (screen_builders.py) one builder per window; the bake
(screen_faces.py, with the stand-in artwork of face_artwork.py drawn by
uifaces.py) one default face per picture, a face its looks give no size
that of the largest widget of the screen tables that wears it; the help
pages (screen_help.py) a page for each help id of the screens a language
lacks.

usage: gen_screens.py looks <table.tsv>... <out.h> <out.cpp> <manifest.tsv>
       gen_screens.py bake <table.tsv>... [<font.bin>...] [-- <screen.tsv or folder>...] <archive.zip>
         (the screens size the unsized faces; their inline looks get placeholders too)
       gen_screens.py skin <images.tsv> [<font.bin>...] <archive.zip>
         (a skin archive: each image of the table as its labelled placeholder)
       gen_screens.py screens <looks.tsv>... -- <screen.tsv or folder>... <out.h> <out.cpp>
         (a folder's window also gets <out>_<window>1.cpp ... <out>_<window>4.cpp)
       gen_screens.py help <looks.tsv>... -- <screen.tsv or folder>... <help folder> <out folder>
         (each language folder of the help folder, with a page for every help id of the screens it lacks)
       each may take --aliases <ui_look_aliases.tsv> before its tables; bake also
       --said <table.tsv>: what each face writes, where (a check of the screens reads it)
"""
import sys

import uifaces
from face_artwork import default_fonts
from screen_builders import ScreenError, read_screen, screen_windows_of, write_screens
from screen_faces import IMAGES_SUFFIX, bake_archive, bake_skin, own_face_wearers
from screen_help import write_help
from screen_looks import LookError, read_looks, with_aliases, write_looks
from tsvtable import TableError

ALIASES_OPTION = "--aliases"
SAID_OPTION = "--said"


def take_aliases(argv, option=ALIASES_OPTION):
    """argv without "<option> <table>", and the table (or none)."""
    if option not in argv:
        return argv, None
    i = argv.index(option)
    if i + 1 >= len(argv):
        fail(f"{option} needs its table")
    return argv[:i] + argv[i + 2:], argv[i + 1]


def fail(message):
    sys.stderr.write("gen_screens: " + message + "\n")
    sys.exit(1)


def main(argv):
    argv, alias_table = take_aliases(argv)
    argv, said_table = take_aliases(argv, SAID_OPTION)
    if len(argv) >= 6 and argv[1] == "screens" and "--" in argv:
        split = argv.index("--")
        look_tables, screen_tables, out_h, out_cpp = argv[2:split], argv[split + 1:-2], argv[-2], argv[-1]
        try:
            read = with_aliases(read_looks(look_tables), alias_table)
            screens = [read_screen(path, *read) for path in screen_tables]
            # The widgets the bake gives faces of their own.
            own = own_face_wearers(read, screen_tables)
        except (LookError, ScreenError, TableError, uifaces.FaceError) as error:
            fail(str(error))
        write_screens(screens, own, screen_tables, out_h, out_cpp)
        return
    if len(argv) >= 6 and argv[1] == "help" and "--" in argv:
        split = argv.index("--")
        look_tables, screen_paths, help_folder, out_folder = argv[2:split], argv[split + 1:-2], argv[-2], argv[-1]
        try:
            read = with_aliases(read_looks(look_tables), alias_table)
            windows = [w for p in screen_paths for w in screen_windows_of(p)]
            write_help(read, windows, help_folder, out_folder)
        except (LookError, ScreenError, TableError, OSError) as error:
            fail(str(error))
        return
    if len(argv) >= 4 and argv[1] == "skin":
        images, font_files, archive = argv[2], argv[3:-1], argv[-1]
        try:
            bake_skin(images, uifaces.load_fonts(font_files) if font_files else default_fonts(), archive)
        except (TableError, OSError, uifaces.FaceError) as error:
            fail(str(error))
        return
    if len(argv) >= 6 and argv[1] == "looks":
        tables, out_h, out_cpp, out_manifest = argv[2:-3], argv[-3], argv[-2], argv[-1]
    elif len(argv) >= 4 and argv[1] == "bake":
        tables, archive = argv[2:-1], argv[-1]
        # The screens after "--": the unsized faces take their widgets'
        # sizes, their inline looks are baked too.
        screen_paths = tables[tables.index("--") + 1:] if "--" in tables else []
        tables = tables[:tables.index("--")] if "--" in tables else tables
        # The UI's font files the words are written in.
        font_files = [t for t in tables if t.endswith(".bin")]
        tables = [t for t in tables if t not in font_files]
        # Images the program looks up by name at run time, beside the looks'.
        named = [t for t in tables if t.endswith(IMAGES_SUFFIX)]
        tables = [t for t in tables if not t.endswith(IMAGES_SUFFIX)]
    else:
        fail(__doc__.strip().split("\n\n")[-1])
    try:
        read = with_aliases(read_looks(tables), alias_table)
    except LookError as error:
        fail(str(error))
    if argv[1] == "bake":
        try:
            fonts = uifaces.load_fonts(font_files) if font_files else default_fonts()
            bake_archive(read, named, screen_paths, fonts, archive, said_table)
        except (TableError, OSError, ScreenError, uifaces.FaceError) as error:
            fail(str(error))
        return
    write_looks(read, tables, out_h, out_cpp, out_manifest)


if __name__ == "__main__":
    main(sys.argv)
