#!/usr/bin/env python3
"""The main sewing screen of a fresh headless zelsim, taken over the display
snapshot on port 85 once the boot's boxes are closed: three named buttons
and the side bar's bobbin button show the words of their faces exactly as
the data bake renders them, whole, in the text colour of their state, and
the whole screen (less the side bar's clock) is the reference picture; the
pattern grid's first cells draw the pictures of the machine's own stitches.
The picture taken is left in the build's
screenshot folder.

Usage: zelsim_screen_test.py <zelsim> <AppData folder>
(ZEL_FONT_DIR: the build's font folder; ZEL_SCREENSHOT_OUTPUT_DIR: where the
picture goes; ZEL_UPDATE_REFERENCES=1 writes it over a differing reference.)
"""
import glob
import os
import struct
import sys
import zipfile
import zlib

from zelsim_process import UI_INFO_AREAS, ScriptedSimulatorTest, display_snapshot, element, main

HERE = os.path.dirname(os.path.abspath(__file__))
TABLES = os.path.join(HERE, "..", "tools", "tables")
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
import face_artwork  # noqa: E402
import screen_builders  # noqa: E402
import screen_faces  # noqa: E402
import screen_looks  # noqa: E402
import screen_snapshot  # noqa: E402
import uifaces  # noqa: E402

REFERENCE = os.path.join(HERE, "reference", "sewing_main_screen.png")
DIGEST_KEY = "Font digest"
# (widget of the sewing window, the face it shows on screen 0). The bobbin
# button shares its picture with smaller fill-level cells: it shows its own.
BUTTONS = [("listPatternsNumber", "BUTTONPANELSEARCHNORMAL", "Search"),
           ("singleModeSwitch", "BUTTONSAAMODESWITCHNORMAL", "Mode switch"),
           ("listPatternsNext", "BUTTONPANELPAGINGNEXTDISABLED", "Next"),
           ("mainSideBobbinPlain", "ICONSTATUSBARBOBBINNORMAL", "Bobbin")]
# The screen places of widgets a grid lays out at run time (the side bar's).
LAID_OUT = {"mainSideBobbinPlain": (3, 349, 70, 59)}
# The side bar's clock cell, the column's width below the bobbin button,
# shows the time of day: the references keep it as it was taken, the
# comparisons leave it out.
CLOCK = (0, 408, 80, 60)
MASK = 0xFF00FF
# The top left corners of the pattern grid's first two cells (70 x 80) and
# the shades of thread and needle hole the machine's stitch pictures draw.
CELL_1, CELL_2 = (486, 81), (556, 81)
THREAD = {0x505050, 0x282828, 0x000000}
# The way to the stick's files, in window points: the enlarged home menu's
# arrow, the personal program, Open, Source USB. The first file's tile on
# the screen and the seam colour of the pictures drawn from stitch lists.
TO_THE_STICK = ((602, 248), (898, 380), (527, 128), (599, 43))
STICK_TILE = (55, 85, 130, 130)
SEAM = 0x323232


def read_png(path):
    """(width, height, [0xRRGGBB], {key: text}) of a PNG of 8-bit RGB rows
    without filters, as this test writes them; None when there is none."""
    if not os.path.exists(path):
        return None
    data = open(path, "rb").read()
    at, idat, text = 8, b"", {}
    width = height = 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        elif kind == b"tEXt":
            key, _, value = body.partition(b"\0")
            text[key.decode("latin-1")] = value.decode("latin-1")
        at += 12 + length
    raw = zlib.decompress(idat)
    pixels = []
    for y in range(height):
        line = raw[y * (3 * width + 1):(y + 1) * (3 * width + 1)]
        if line[0] != 0:
            return None
        pixels += [line[1 + 3 * x] << 16 | line[2 + 3 * x] << 8 | line[3 + 3 * x] for x in range(width)]
    return width, height, pixels, text


def without(pixels, width, box):
    """A copy of the pixels with the box painted over, to compare the rest."""
    left, top, w, h = box
    out = list(pixels)
    for y in range(top, top + h):
        out[y * width + left:y * width + left + w] = [MASK] * w
    return out


def write_png(path, width, pixels, text=()):
    with open(path, "wb") as f:
        f.write(screen_snapshot.png(width, pixels, text))


def font_digest(folder):
    lines = [line for line in open(os.path.join(folder, "fonts.digest")).read().splitlines() if line.strip()]
    return lines[-1].split()[0] if lines else "unknown"


class SewingScreenTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-screen-"
    INFO_AREAS = UI_INFO_AREAS

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.fonts_dir = os.environ["ZEL_FONT_DIR"]
        cls.out = os.environ["ZEL_SCREENSHOT_OUTPUT_DIR"]
        looks_tables = sorted(glob.glob(os.path.join(TABLES, "ui_looks_*.tsv")))
        cls.read = screen_looks.with_aliases(screen_looks.read_looks(looks_tables),
                                             os.path.join(TABLES, "ui_look_aliases.tsv"))
        entries, cls.usage = screen_faces.baked_faces(cls.read, [os.path.join(TABLES, "ui_run_images.tsv")],
                                                      [os.path.join(TABLES, "ui_screens")])
        cls.entries = {name: (w, h, keys) for name, w, h, keys in entries}
        windows = screen_builders.screen_windows_of(os.path.join(TABLES, "ui_screens"))
        cls.rooms = face_artwork.face_rooms(face_artwork.face_wearers(cls.read, windows, entries), entries)
        cls.wearers = face_artwork.wearer_boxes(cls.read, windows, entries)
        with zipfile.ZipFile(os.path.join(cls.appdata, "ui_graphics.zip")) as archive:
            cls.archived = set(archive.namelist())
        cls.fonts = uifaces.load_fonts(sorted(glob.glob(os.path.join(cls.fonts_dir, "*.bin"))))
        looks, faces, members = cls.read
        _, _, widgets = screen_builders.read_screen(os.path.join(TABLES, "ui_screens", "sewing"), looks, faces, members)
        cls.widgets = {w["name"]: w for w in widgets}

    def place(self, name):
        """(x, y, width, height) of a widget on the screen: its place within
        its parents'."""
        if name in LAID_OUT:
            return LAID_OUT[name]
        w = self.widgets[name]
        x, y, width, height = w["place"]
        parent = self.widgets.get(w["parent"])
        while parent is not None:
            x, y = x + parent["place"][0], y + parent["place"][1]
            parent = self.widgets.get(parent["parent"])
        return x, y, width, height

    def room(self, widget, face):
        """The part of a face its words lie in on a widget: the part every
        wearer shows, or the widget's own where the run folder holds its own
        face."""
        if face + screen_builders.own_face_suffix("sewing", widget) + ".png" not in self.archived:
            return self.rooms.get(face)
        boxes = [box for key, box in self.wearers[face] if key == ("sewing", widget)]
        return face_artwork.face_rooms({face: boxes}, [(face, *self.entries[face])]).get(face)

    def screen(self):
        """The 800 x 480 pixels of the screen, once they rest. The snapshot
        copies the screen object, which may reach a row further."""
        self.settled_snapshot()
        width, height, pixels = display_snapshot(self.connection, self.reader)
        self.assertGreaterEqual((width, height), (800, 480))
        return [p for y in range(480) for p in pixels[y * width:y * width + 800]]

    def test_the_pattern_grid_shows_each_stitchs_own_picture(self):
        """The home menu's first cells, the practical stitches 1 and 2, draw
        the pictures their catalogue entries carry, not the placeholder: a
        straight stitch's seam is one upright line, a zig-zag's swings."""
        self.close_boot_boxes()
        shot = self.screen()
        for (left, top), narrowest, widest in ((CELL_1, 0, 3), (CELL_2, 25, 64)):
            with self.subTest(cell=(left, top)):
                # The picture's room: below the number, inside the cell.
                seam = [(x, y) for y in range(top + 20, top + 80) for x in range(left, left + 70)
                        if shot[y * 800 + x] in THREAD]
                self.assertGreater(len(seam), 20, "the cell draws a stitch's seam")
                xs, ys = [x for x, _ in seam], [y for _, y in seam]
                self.assertTrue(narrowest <= max(xs) - min(xs) <= widest, (min(xs), max(xs)))
                self.assertGreater(max(ys) - min(ys), 30, "the seam runs up the picture")

    def test_the_usb_sticks_tile_shows_its_combinations_picture(self):
        """The stick's TwoPatterns.usd, reached by touches, draws the picture
        made from its stitches (its first pattern, a straight seam), not only
        its name. Runs last: it leaves the main sewing screen."""
        self.close_boot_boxes()
        for x, y in TO_THE_STICK:
            self.press_on_new_page([element("CCmdPDCClick", f"<PositionX>{x} </PositionX><PositionY>{y} </PositionY>")])
        shot = self.screen()
        left, top, width, height = STICK_TILE
        seam = [(x, y) for y in range(top, top + height) for x in range(left, left + width)
                if shot[y * 800 + x] == SEAM]
        self.assertGreater(len(seam), 20, "the tile draws the combination's seam")
        xs, ys = [x for x, _ in seam], [y for _, y in seam]
        self.assertGreater(max(ys) - min(ys), 30, "the straight seam runs up the picture")
        self.assertLessEqual(max(xs) - min(xs), 6, "and stays one line")

    def test_the_main_sewing_screen_shows_the_words_of_its_faces(self):
        self.close_boot_boxes()
        shot = self.screen()
        os.makedirs(self.out, exist_ok=True)
        write_png(os.path.join(self.out, "sewing_main_screen.png"), 800, shot)
        vocabulary = face_artwork.vocabulary()
        normal_ink = set()
        for widget, face, words in BUTTONS:
            with self.subTest(widget):
                form, state, written, _ = vocabulary.describe(face)
                self.assertEqual(" ".join(written), words)
                fw, fh, keys = self.entries[face]
                room = self.room(widget, face)
                self.assertEqual(uifaces.whole_words(self.fonts, written, room or (0, 0, fw, fh)), len(written),
                                 "its words fit whole")
                rows = face_artwork.placeholder(face, fw, fh, keys, self.fonts, self.usage.get(face, "button"),
                                                room=room)
                ink = uifaces.avoiding(vocabulary.styles[(form, state)][2], keys)
                if state == "normal":
                    normal_ink.add(ink)
                else:
                    self.assertNotIn(ink, normal_ink, "a disabled face writes in another colour")
                wx, wy, w, h = self.place(widget)
                # Centred as the kit centres (its division truncates, also when
                # the face is larger than the widget), and clipped to the widget.
                x, y = wx + int((w - fw) / 2), wy + int((h - fh) / 2)
                text = [(dx, dy) for dy, row in enumerate(rows) for dx, px in enumerate(row)
                        if px == ink and wx <= x + dx < wx + w and wy <= y + dy < wy + h]
                self.assertGreater(len(text), 30, "the face carries its words")
                colour = ink[0] << 16 | ink[1] << 8 | ink[2]
                wrong = [(x + dx, y + dy) for dx, dy in text if shot[(y + dy) * 800 + x + dx] != colour]
                self.assertEqual(wrong[:5], [], f"{len(wrong)} of {len(text)} text pixels of {face} differ")
        # The clock's box hides none of the cells whose words are checked.
        left, top, width, height = CLOCK
        for widget, _, _ in BUTTONS:
            wx, wy, w, h = self.place(widget)
            self.assertFalse(wx < left + width and left < wx + w and wy < top + height and top < wy + h,
                             f"the clock's box {CLOCK} covers {widget}")
        # The reference, less the clock.
        digest = font_digest(self.fonts_dir)
        reference = read_png(REFERENCE)
        compared = without(shot, 800, CLOCK)
        same = reference is not None and reference[:2] == (800, 480) and \
            without(reference[2], 800, CLOCK) == compared and reference[3].get(DIGEST_KEY) == digest
        if os.environ.get("ZEL_UPDATE_REFERENCES") == "1":
            if not same:
                write_png(REFERENCE, 800, shot, [(DIGEST_KEY, digest)])
                print("reference updated:", REFERENCE)
            return
        if same:
            return
        actual = os.path.join(self.out, "sewing_main_screen.actual.png")
        write_png(actual, 800, shot, [(DIGEST_KEY, digest)])
        self.assertIsNotNone(reference, f"no reference {REFERENCE} (the picture is in {actual}; "
                                        "scripts/update-references makes it)")
        self.assertEqual(reference[3].get(DIGEST_KEY), digest, "the fonts changed: scripts/update-references")
        expected = without(reference[2], 800, CLOCK)
        diff = [0xFF0000 if a != b else 0xFFFFFF - ((0xFFFFFF - a) >> 2 & 0x3F3F3F) for a, b in zip(compared, expected)]
        write_png(os.path.join(self.out, "sewing_main_screen.diff.png"), 800, diff)
        differing = sum(1 for a, b in zip(compared, expected) if a != b)
        self.fail(f"{differing} pixels differ from {REFERENCE} (see {actual} and the .diff.png beside it)")


if __name__ == "__main__":
    main(__doc__)
