#!/usr/bin/env python3
"""Faces say what they are, as a user finds them by touches in a headless
zelsim: each row of the table walks from the sewing screen to a screen
(window points, as clicks land) and finds there, at its place, the default
face the project's own painter draws for its picture with the words (or
the pictogram) a user reads there: the presser-foot pressure slider's thumb
its grip, not the initial of "handle"; the trace log's crumb "Log", not the
"Tail" of its row; the theme grid's picture, which is its theme's first
texture, both names; the tie-up switch's track, off, "Off" in the half its
thumb leaves, not "Switch"; the setup cards their words, not their
initials in a frame; the backkick page's greyed securing modes "On the
position" and "In line"; the sound page's greyed fabric-moved button its
words, not its row's place; the hoop reference point's waiting card from
sewing, where no hoop comes, its hourglass. The walk's way out leads back
to the sewing screen. On the hoop reference point's page, reached from
embroidery with a foot on, each arrow shows the way it moves and says it
(the up arrow "Up"), the laser switch "Laser off" and the pad's middle the
point they move. In the service program, the information menu's way back
says "Esc", not a lone sign. What the painter draws there is read off its
canvas: a face that says other words or draws another pictogram fails.

Usage: zelsim_faces_test.py <zelsim> <AppData folder>
(ZEL_FONT_DIR: the build's font folder, whose faces the bake painted with.)
"""
import glob
import os
import sys
import zipfile

from zelsim_process import BOOT_GUARD_S, UI_INFO_AREAS, CopyingSimulatorTest, check_parameter, element, main
from zelsim_sewing_test import BOOL

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import face_artwork  # noqa: E402
import uifaces  # noqa: E402

SCREEN_X, SCREEN_Y = 138, 8
WHITE = (255, 255, 255)
SETUP_KEY, SETUP_CLOSE = (970, 111), (903, 42)
PRESSURE, PAGE_CLOSE = (176, 168), (900, 42)  # the side bar's presser-foot pressure, its page's close
MACHINE_SETTINGS, MACHINE_INFORMATION, TRACE_LOG = (777, 355), (777, 355), (777, 178)
CUSTOMIZATION, SEWING_SETTINGS = (777, 178), (297, 178)
EMBROIDERY_SETTINGS, HOOP_REFERENCE_POINT = (538, 178), (298, 267)
FOOT_TYPE_1, EMBROIDERY_KEY = (320, 599), (970, 311)
SOUND, AUDIO_SWITCH, BACKKICK = (528, 358), (352, 271), (358, 388)
# What a row finds: (what, touches there, touches back, archive, picture,
# its size, transparent colours, how the bake paints it, its words (None:
# its name's; a list of (words, box): a plain body that writes each in its
# box), the part of it the widget shows (the bake's room), where the
# picture's top left lies on the screen, what the painter draws on it
# there (Canvas.said: kind, text)).
FACES = (
    ("slider thumb", [PRESSURE], [PAGE_CLOSE], "ui_graphics.zip", "BUTTONIDIALOGSLIDERHANDLE", (308, 308), [WHITE],
     "symbol", None, (124, 124, 60, 60), (298, 117), [("pictogram", "grip")]),
    ("trace log crumb", [SETUP_KEY, MACHINE_SETTINGS, MACHINE_INFORMATION, TRACE_LOG], [SETUP_CLOSE],
     "ui_graphics.zip", "ICONBREADCRUMBLOGNORMAL", (60, 51), [WHITE], "icon", None, (0, 0, 52, 51), (194, 10), None),
    ("theme picture", [SETUP_KEY, CUSTOMIZATION], [SETUP_CLOSE], "ui_skin_1.zip", "WallpaperTextureSmall01",
     (170, 60), [], "button", ["Theme", "1,", "texture", "1"], (0, 0, 139, 60), (50, 155), None),
    ("switch track", [SETUP_KEY, SEWING_SETTINGS], [SETUP_CLOSE], "ui_graphics.zip", "BUTTONPANELSWITCHBACKGROUND",
     (105, 170), [(0, 0, 0), WHITE], "plain", [("Off", (56, 59, 45, 52))], (52, 55, 53, 60), (270, 175), None),
    # From sewing no hoop comes: the page waits, and only the Setup key leaves it.
    ("hoop reference point's hourglass", [SETUP_KEY, EMBROIDERY_SETTINGS, HOOP_REFERENCE_POINT], [SETUP_KEY],
     "ui_graphics.zip", "HOURGLASS_SMALL", (800, 480), [WHITE], "decor", None, (0, 0, 800, 480), (0, 0),
     [("pictogram", "hourglass")]),
    # A card's picture of numbers: its words, not their initials in a frame.
    ("setup card", [SETUP_KEY], [SETUP_CLOSE], "ui_graphics.zip", "ICON_12_048_01NORMAL", (230, 170), [WHITE], "icon",
     ["Sewing", "settings"], (0, 0, 230, 170), (45, 85), None),
    # The greyed securing modes differ as their live buttons do.
    ("backkick greyed on the position", [SETUP_KEY, SEWING_SETTINGS, BACKKICK], [SETUP_CLOSE], "ui_graphics.zip",
     "ICON_12_016_01DISABLED", (70, 70), [WHITE], "icon", ["On", "the", "position"], (0, 0, 70, 70), (380, 224),
     None),
    ("backkick greyed in line", [SETUP_KEY, SEWING_SETTINGS, BACKKICK], [SETUP_CLOSE], "ui_graphics.zip",
     "ICON_12_017_01DISABLED", (70, 70), [WHITE], "icon", ["In", "line"], (0, 0, 70, 70), (450, 224), None),
    # The audio off: the greyed fabric-moved button, not its row's place.
    ("greyed fabric-moved beep", [SETUP_KEY, SOUND, AUDIO_SWITCH], [AUDIO_SWITCH, SETUP_CLOSE], "ui_graphics.zip",
     "ICON_12_051_01DISABLED@setup.soundGreyFabric", (70, 70), [WHITE], "icon", ["Fabric-moved", "no-sound"],
     (0, 0, 70, 70), (655, 344), None),
)
# The hoop reference point's page from embroidery, as FACES but on the one
# page: (what, picture (a wearer's own face: "<picture>@<window>.<widget>"),
# its size, how the bake paints it, its words (None: its name's), its room
# (None: the whole face), the part of it compared (None: its room), where
# its top left lies, what it draws).
HOOP_PAGE = (
    ("up-left arrow", "ICON_06_054_05NORMAL@setup.hoopArrowUpLeft", (83, 88), "icon", ["Up-left"], None, None,
     (272, 75), [("pictogram", "upleft"), ("words", "Up-left")]),
    ("up arrow", "ICON_06_054_01NORMAL@setup.hoopArrowUp", (83, 88), "icon", ["Up"], None, None, (365, 75),
     [("pictogram", "up"), ("words", "Up")]),
    ("up-right arrow", "ICON_06_054_06NORMAL@setup.hoopArrowUpRight", (83, 88), "icon", ["Up-right"], None, None,
     (458, 75), [("pictogram", "upright"), ("words", "Up-right")]),
    ("down-left arrow", "ICON_06_054_08NORMAL@setup.hoopArrowDownLeft", (83, 88), "icon", ["Down-left"], None, None,
     (272, 255), [("pictogram", "downleft"), ("words", "Down-left")]),
    ("down-right arrow", "ICON_06_054_07NORMAL@setup.hoopArrowDownRight", (83, 88), "icon", ["Down-right"], None,
     None, (458, 255), [("pictogram", "downright"), ("words", "Down-right")]),
    ("laser switch", "ICONLASEROFF", (70, 66), "icon", None, None, None, (162, 237),
     [("words", "Laser off")]),
    # The pad's middle, between its arrows.
    ("arrow pad", "ICON_12_055_01NORMAL", (353, 302), "symbol", ["Arrow", "pad"], (3, 0, 350, 302),
     (130, 108, 95, 84), (229, 59), [("pictogram", "target")]),
)
# The service program's, reached from its main menu.
SERVICE_INFORMATION = (288, 129)
SERVICE_FACES = (
    # The information menu's way back says it, not a lone sign.
    ("service esc", [SERVICE_INFORMATION], [], "ui_graphics.zip", "ESC", (100, 72), [WHITE], "button", ["Esc"],
     (0, 4, 100, 20), (683, 402), None),
)


def painted_face(name, width, height, keys, fonts, usage, words, room):
    """(RGB rows, [(kind, text)] of what it draws) of the face the project's
    painter draws for a picture with the words given."""
    uifaces.Canvas.listening = []
    try:
        rows = painted_rows(name, width, height, keys, fonts, usage, words, room)
        return rows, [(kind, text) for kind, _, text in uifaces.said_by_rows(uifaces.Canvas.listening, rows)]
    finally:
        uifaces.Canvas.listening = None


def painted_rows(name, width, height, keys, fonts, usage, words, room):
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


class FaceCheck(CopyingSimulatorTest):
    INFO_AREAS = UI_INFO_AREAS

    def shows_face(self, shown, archive, name, size, keys, usage, words, room, place, draws, seen=None):
        """The screen shows, at its place, the face the painter draws for the
        picture (a wearer's own face as the picture it stands for), which
        draws what a user is to read there; seen: the part compared, where
        not all of the room shows."""
        if not hasattr(type(self), "fonts"):
            type(self).fonts = bake_fonts()
        painted, said = painted_face(name.split("@", 1)[0], *size, keys, self.fonts, usage, words, room)
        if draws is not None:
            self.assertEqual(said, draws, f"what the painter draws on {name}")
        # The archive the run reads holds that face.
        with zipfile.ZipFile(os.path.join(self.appdata, archive)) as z:
            self.assertTrue(name + ".png" in z.namelist(), f"{archive} holds no {name}")
        x0, y0, w, h = seen or room or (0, 0, *size)
        differing = [(x, y) for y in range(y0, y0 + h) for x in range(x0, x0 + w)
                     if tuple(painted[y][x]) not in keys
                     and shown[(place[1] + y) * 800 + place[0] + x] != (
                         painted[y][x][0] << 16 | painted[y][x][1] << 8 | painted[y][x][2])]
        self.assertEqual(differing[:5], [], f"{len(differing)} pixels of {name} differ from its words' face")
        return said


class FacesTest(FaceCheck):
    FOLDER_PREFIX = "zel-faces-"

    def test_each_face_says_what_a_user_reads_there(self):
        self.close_boot_boxes()
        sewing = self.sewing_screen_at_rest()
        for row in FACES:
            with self.subTest(face=row[0]):
                self.face_shown(*row)
                self.assertLess(self.differing(sewing, self.settled_snapshot()), 0.05, "not back on the sewing screen")

    def test_the_service_programs_faces_say_what_a_user_reads_there(self):
        # After the sewing faces: the service program has no way back.
        self.close_boot_boxes()
        self.sewing_screen_at_rest()
        self.assertEqual(self.run_script([element(
            "CCmdMsg", '<Message TYPE="CMsgMACChangeSystemMode"><RunMode>2 </RunMode><SubMode>1 </SubMode></Message>')]),
            "onCmdExecuterSuccessful")
        self.wait_until(lambda: "UIWinService: tree built" in self.sim.text(), "the service screens were not built")
        self.settled_snapshot()
        for row in SERVICE_FACES:
            with self.subTest(face=row[0]):
                self.face_shown(*row)

    def face_shown(self, what, there, back, archive, name, size, keys, usage, words, room, place, draws):
        """Touches there, finds the face the painter draws at its place, which
        writes words a user reads, never their initials, then touches back."""
        for point in there:
            self.press_on_new_page([click(*point)])
        said = self.shows_face(self.settled_snapshot(), archive, name, size, keys, usage, words, room, place, draws)
        self.assertNotIn("initials", [kind for kind, _ in said], said)
        if words and not isinstance(words[0], tuple):
            self.assertEqual(" ".join(text for kind, text in said if kind == "words"), " ".join(words), said)
        for point in back:
            self.press_on_new_page([click(*point)])


class HoopPageFacesTest(FaceCheck):
    FOLDER_PREFIX = "zel-faces-hoop-"

    def test_each_face_of_the_hoop_reference_point_page_says_what_it_does(self):
        self.close_boot_boxes()
        self.wait_for_start_stitch()
        self.assertEqual(self.run_script([click(*FOOT_TYPE_1), check_parameter("ZEL_PRESSER_FOOT_RECOGNIZED", BOOL,
                                                                               "1 ")]),
                         "onCmdExecuterSuccessful", self.sim.text()[-3000:])
        for point, line in ((EMBROIDERY_KEY, "UIWinEmbroidery: tree built"), (SETUP_KEY, "UIWinSetup: tree built")):
            mark = len(self.sim.text())
            self.assertEqual(self.run_script([click(*point)]), "onCmdExecuterSuccessful")
            self.wait_for_trace(line, mark, BOOT_GUARD_S)
        self.press_on_new_page([click(*EMBROIDERY_SETTINGS)])
        menu = self.settled_snapshot()
        self.assertEqual(self.run_script([click(*HOOP_REFERENCE_POINT)]), "onCmdExecuterSuccessful")
        # The hourglass while the hoop is found and moved (a few colours),
        # then the arrows' page.
        self.wait_until(lambda: (lambda now: self.differing(menu, now) > 0.01 and len(set(now)) > 4)(self.snapshot()),
                        "the adjustment page did not show", BOOT_GUARD_S)
        shown = self.settled_snapshot()
        for what, name, size, usage, words, room, seen, place, draws in HOOP_PAGE:
            with self.subTest(face=what):
                self.shows_face(shown, "ui_graphics.zip", name, size, [WHITE], usage, words, room, place, draws, seen)


if __name__ == "__main__":
    main(__doc__)
