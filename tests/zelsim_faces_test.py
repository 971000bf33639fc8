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
words, not its row's place. The walk's way out leads back to the sewing
screen. Then in the service program: the information menu's way back
"Esc", not a lone sign.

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
SOUND, AUDIO_SWITCH, BACKKICK = (528, 358), (352, 271), (358, 388)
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
    # A card's picture of numbers: its words, not their initials in a frame.
    ("setup card", [SETUP_KEY], [SETUP_CLOSE], "ui_graphics.zip", "ICON_12_048_01NORMAL", (230, 170), [WHITE], "icon",
     ["Sewing", "settings"], (0, 0, 230, 170), (45, 85)),
    # The greyed securing modes differ as their live buttons do.
    ("backkick greyed on the position", [SETUP_KEY, SEWING_SETTINGS, BACKKICK], [SETUP_CLOSE], "ui_graphics.zip",
     "ICON_12_016_01DISABLED", (70, 70), [WHITE], "icon", ["On", "the", "position"], (0, 0, 70, 70), (380, 224)),
    ("backkick greyed in line", [SETUP_KEY, SEWING_SETTINGS, BACKKICK], [SETUP_CLOSE], "ui_graphics.zip",
     "ICON_12_017_01DISABLED", (70, 70), [WHITE], "icon", ["In", "line"], (0, 0, 70, 70), (450, 224)),
    # The audio off: the greyed fabric-moved button, not its row's place.
    ("greyed fabric-moved beep", [SETUP_KEY, SOUND, AUDIO_SWITCH], [AUDIO_SWITCH, SETUP_CLOSE], "ui_graphics.zip",
     "ICON_12_051_01DISABLED@setup.soundGreyFabric", (70, 70), [WHITE], "icon", ["Fabric-moved", "no-sound"],
     (0, 0, 70, 70), (655, 344)),
)
# The service program's, reached from its main menu.
SERVICE_INFORMATION = (288, 129)
SERVICE_FACES = (
    # The information menu's way back says it, not a lone sign.
    ("service esc", [SERVICE_INFORMATION], [], "ui_graphics.zip", "ESC", (100, 72), [WHITE], "button", ["Esc"],
     (0, 4, 100, 20), (683, 402)),
)


def painted_face(name, width, height, keys, fonts, usage, words, room):
    """(RGB rows, what it writes as (kind, text)) of the face the project's
    painter draws for a picture with the words given."""
    uifaces.Canvas.listening = []
    try:
        rows = painted_rows(name, width, height, keys, fonts, usage, words, room)
        return rows, [(kind, text) for canvas in uifaces.Canvas.listening for kind, _, text in canvas.said]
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


class FacesTest(CopyingSimulatorTest):
    FOLDER_PREFIX = "zel-faces-"
    INFO_AREAS = UI_INFO_AREAS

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

    def face_shown(self, what, there, back, archive, name, size, keys, usage, words, room, place):
        """Touches there, finds the face the painter draws at its place, then
        touches back."""
        if not hasattr(type(self), "fonts"):
            type(self).fonts = bake_fonts()
        for point in there:
            self.press_on_new_page([click(*point)])
        shown = self.settled_snapshot()
        # A wearer's own face is drawn as the picture it stands for.
        painted, said = painted_face(name.split("@")[0], *size, keys, self.fonts, usage, words, room)
        # Words a user reads, never a symbol of their initials.
        self.assertNotIn("initials", [kind for kind, _ in said], said)
        if words and not isinstance(words[0], tuple):
            self.assertEqual(" ".join(text for kind, text in said if kind == "words"), " ".join(words), said)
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


if __name__ == "__main__":
    main(__doc__)
