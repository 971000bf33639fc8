#!/usr/bin/env python3
"""Faces say what they are, as a user finds them by touches in a headless
zelsim: each row of the table walks from the sewing screen to a screen
(window points, as clicks land) and finds there, at its place, the default
face the project's own painter draws for its picture with the words (or
the pictogram) a user reads there: the presser-foot pressure slider's thumb
its grip, not the initial of "handle"; the trace log's crumb "Log", not the
"Tail" of its row; the theme grid's picture, which is its theme's first
texture, both names; the tie-up switch's track, off, "Off" in the half its
thumb leaves, not "Switch". The walk's way out leads back to the sewing
screen.

Usage: zelsim_faces_test.py <zelsim> <AppData folder>
(ZEL_FONT_DIR: the build's font folder, whose faces the bake painted with.)
"""
import glob
import os
import sys
import zipfile

from zelsim_process import UI_INFO_AREAS, CopyingSimulatorTest, element, main

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import face_artwork  # noqa: E402
import uifaces  # noqa: E402

SCREEN_X, SCREEN_Y = 138, 8
WHITE = (255, 255, 255)
SETUP_KEY, SETUP_CLOSE = (970, 111), (903, 42)
PRESSURE, PAGE_CLOSE = (176, 168), (900, 42)  # the side bar's presser-foot pressure, its page's close
MACHINE_SETTINGS, MACHINE_INFORMATION, TRACE_LOG = (777, 355), (777, 355), (777, 178)
CUSTOMIZATION, SEWING_SETTINGS = (777, 178), (297, 178)
# What a row finds: (what, touches there, touches back, archive, picture,
# its size, transparent colours, how the bake paints it, its words (None:
# its name's; a list of (words, box): a plain body that writes each in its
# box), the part of it the widget shows (the bake's room), where the
# picture's top left lies on the screen).
FACES = (
    ("slider thumb", [PRESSURE], [PAGE_CLOSE], "ui_graphics.zip", "BUTTONIDIALOGSLIDERHANDLE", (308, 308), [WHITE],
     "symbol", None, (124, 124, 60, 60), (298, 117)),
    ("trace log crumb", [SETUP_KEY, MACHINE_SETTINGS, MACHINE_INFORMATION, TRACE_LOG], [SETUP_CLOSE],
     "ui_graphics.zip", "ICONBREADCRUMBLOGNORMAL", (60, 51), [WHITE], "icon", None, (0, 0, 52, 51), (194, 10)),
    ("theme picture", [SETUP_KEY, CUSTOMIZATION], [SETUP_CLOSE], "ui_skin_1.zip", "WallpaperTextureSmall01",
     (170, 60), [], "button", ["Theme", "1,", "texture", "1"], (0, 0, 139, 60), (50, 155)),
    ("switch track", [SETUP_KEY, SEWING_SETTINGS], [SETUP_CLOSE], "ui_graphics.zip", "BUTTONPANELSWITCHBACKGROUND",
     (105, 170), [(0, 0, 0), WHITE], "plain", [("Off", (56, 59, 45, 52))], (52, 55, 53, 60), (270, 175)),
)


def painted_face(name, width, height, keys, fonts, usage, words, room):
    """RGB rows of the face the project's painter draws for a picture with
    the words given."""
    if words and isinstance(words[0], tuple):
        rows = face_artwork.placeholder(name, width, height, keys, fonts, usage, ["-"], None, (0, 0, 0, 0))
        canvas = uifaces.Canvas(width, height, (0, 0, 0))
        canvas.rows = rows
        _, _, (_, _, ink) = uifaces.face_style(face_artwork.vocabulary(), name, usage, keys)
        for said, box in words:
            uifaces.words_in(canvas, fonts, said.split(), box, ink)
        return canvas.rows
    return face_artwork.placeholder(name, width, height, keys, fonts, usage, words, None, room)


def click(x, y):
    return element("CCmdPDCClick", f"<PositionX>{x} </PositionX><PositionY>{y} </PositionY>")


def bake_fonts():
    """The fonts the bake paints with: the UI's regular faces and the two
    small face fonts."""
    folder = os.environ["ZEL_FONT_DIR"]
    return uifaces.load_fonts(sorted(p for p in glob.glob(os.path.join(folder, "*.bin"))
                                     if not p.endswith("ui_font_bold.bin")))


class FacesTest(CopyingSimulatorTest):
    FOLDER_PREFIX = "zel-faces-"
    INFO_AREAS = UI_INFO_AREAS

    def test_each_face_says_what_a_user_reads_there(self):
        fonts = bake_fonts()
        self.close_boot_boxes()
        sewing = self.sewing_screen_at_rest()
        for what, there, back, archive, name, (width, height), keys, usage, words, room, place in FACES:
            with self.subTest(face=what):
                for point in there:
                    self.press_on_new_page([click(*point)])
                shown = self.settled_snapshot()
                painted = painted_face(name, width, height, keys, fonts, usage, words, room)
                # The archive the run reads holds that face.
                with zipfile.ZipFile(os.path.join(self.appdata, archive)) as z:
                    self.assertIn(name + ".png", z.namelist())
                x0, y0, w, h = room
                differing = [(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)
                             if tuple(painted[y][x]) not in keys
                             and shown[(place[1] + y) * 800 + place[0] + x] != (
                                 painted[y][x][0] << 16 | painted[y][x][1] << 8 | painted[y][x][2])]
                self.assertEqual(differing[:5], [], f"{len(differing)} pixels of {name} differ from its words' face")
                for point in back:
                    self.press_on_new_page([click(*point)])
                self.assertLess(self.differing(sewing, self.settled_snapshot()), 0.05, "not back on the sewing screen")


if __name__ == "__main__":
    main(__doc__)
