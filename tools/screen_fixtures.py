#!/usr/bin/env python3
"""The tables the screen generator's self-tests write: look rows, screen
rows, the generator run on them, and the PNGs the bake writes.
"""
import pathlib
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

HERE = pathlib.Path(__file__).resolve().parent
TABLE = HERE / "tables" / "ui_looks_22.tsv"
ALIASES = HERE / "tables" / "ui_look_aliases.tsv"
sys.path.insert(0, str(HERE))
import screen_builders  # noqa: E402
import screen_looks  # noqa: E402


HEADER = "\t".join(screen_looks.COLUMNS) + "\n"


def member(look, label, **cells):
    values = {c: "-" for c in screen_looks.COLUMNS}
    values.update({"look": look, "state": "member", "label": label, "source": "test"}, **cells)
    return "\t".join(values[c] for c in screen_looks.COLUMNS) + "\n"


def row(look, state, border="1", fill="-", background="-", key="-", size="-", text_colour="-", label="-",
        label_colour="0 0 0", icon="-", align="1 0 1 0 0"):
    cells = {c: "-" for c in screen_looks.COLUMNS}
    cells.update({"look": look, "state": state, "border": border, "fill": fill, "background": background,
                  "background key": key, "face size": size, "source": "test"})
    if background != "-":
        cells["background alignment"] = align
    if text_colour != "-":
        cells.update({"text alignment": "1 0 1 0 0", "text colour": text_colour, "text font": "5"})
    if label != "-":
        cells.update({"label": label, "label alignment": "0 4 1 0 1", "label colour": label_colour, "label font": "8"})
    if icon != "-":
        cells.update({"icon": icon, "icon alignment": "1 0 0 85 0"})
    return "\t".join(cells[c] for c in screen_looks.COLUMNS) + "\n"


def png_size(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    return struct.unpack(">II", data[16:24])


def png_rows(data):
    """The RGB rows of a PNG the bake wrote (no filters)."""
    width, height = png_size(data)
    idat = data.index(b"IDAT")
    raw = zlib.decompress(data[idat + 4:idat + 4 + struct.unpack(">I", data[idat - 4:idat])[0]])
    line = 1 + 3 * width
    return [[tuple(raw[y * line + 1 + 3 * x:y * line + 4 + 3 * x]) for x in range(width)] for y in range(height)]


SCREEN_HEADER = "\t".join(screen_builders.SCREEN_COLUMNS + screen_builders.SCREEN_OPTIONAL) + "\n"


def widget(name, parent, klass, place, model="-", settings="-", look="styleFrame1", actions="-", status="-",
           source="test"):
    cells = [name, parent, klass, place, status, "-", model, settings, look, actions, source]
    return "\t".join(cells) + "\n"


def binding(name, kind):
    return "\t".join([name, "-", "binding", "-", "-", "-", kind, "-", "-", "-", "test"]) + "\n"


# Every looks table of the tree.

LOOK_TABLES = sorted((HERE / "tables").glob("ui_looks_*.tsv"))


# The window-level and main-menu looks of the setup.
SETUP_WINDOW = [
    "s0 bg SWGBACKGROUND, text2 f5 black",
    "s0 bg HOURGLASS_SMALL",
    "s0 bg ANIMATION_100",
    "s0 bg ICON_12_057_01PRESSED",
    "s0 bg PANELMAINMENUHOMEMERGED; s2 bg _RASTER",
    "s0 bg BUTTONPANELMORENORMAL align(2,0,2,0,0); s2 empty; s6 bg BUTTONPANELMOREPRESSED align(2,0,2,0,0)",
    "s0 frame 2, bg PANELMAINMENUSETUPNORMAL, icon PANELMAINMENUSETUPMATRIXALTERNATE06 align(1,0,0,85,0)",
    "s0 frame 2, bg PANELMAINMENUSETUPNORMAL, icon PANELMAINMENUSETUPMATRIX align(1,0,0,85,0)",
    "s0 bg BUTTONPANELBREADCRUMBFIRST align(0,0,1,0,0), icon ICONBREADCRUMBSETUPNORMAL align(0,8,1,0,0)",
    "s0 bg BUTTONPANELCLOSENORMAL; s2 empty; s4 bg BACK align(1,0,0,0,1), icon I_SMALL_ALERT; "
    "s6 bg BUTTONPANELCLOSEPRESSED",
]


MENU_ICONS = ["ICON_12_001_01NORMAL", "ICON_12_002_01NORMAL", "ICON_12_003_01NORMAL", "ICON_12_004_01NORMAL",
              "ICON_12_005_01NORMAL", "ICON_12_048_01NORMAL"]


def menu_look(icon):
    return (f"s0 bg BUTTONPANELMORENORMAL align(2,5,2,5,0), icon {icon}; s2 empty; "
            f"s6 bg BUTTONPANELMOREPRESSED align(2,5,2,5,0), icon {icon}")


def look_row(name, cell):
    return widget(name, "-", "look", "-", look=cell)



class TableTest(unittest.TestCase):
    """A test with a folder of its own and the generator run on look rows."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def run_on(self, *args, rows=None):
        tables = [str(TABLE)]
        if rows is not None:
            path = self.root / "ui_looks_test.tsv"
            path.write_text(HEADER + rows, encoding="utf-8")
            tables = [str(path)]
        return subprocess.run([sys.executable, str(HERE / "gen_screens.py"), args[0], *tables, *args[1:]],
                              capture_output=True, text=True)

    def looks(self, rows=None):
        out = [str(self.root / n) for n in ("looks.h", "looks.cpp", "manifest.tsv")]
        result = self.run_on("looks", *out, rows=rows)
        texts = [pathlib.Path(p).read_text(encoding="utf-8") if pathlib.Path(p).exists() else "" for p in out]
        return result, texts


class ScreenTableTest(unittest.TestCase):
    """A test with a folder of its own and the generator run on screen rows."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def run_on(self, rows, name="fixture", tables=(TABLE,)):
        path = self.root / f"{name}.tsv"
        path.write_text(SCREEN_HEADER + rows, encoding="utf-8")
        out = [str(self.root / "s.h"), str(self.root / "s.cpp")]
        result = subprocess.run([sys.executable, str(HERE / "gen_screens.py"), "screens", *map(str, tables), "--",
                                 str(path), *out], capture_output=True, text=True)
        texts = [pathlib.Path(p).read_text(encoding="utf-8") if pathlib.Path(p).exists() else "" for p in out]
        return result, texts
