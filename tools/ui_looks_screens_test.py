#!/usr/bin/env python3
"""Check of the embroidery, stitch-regulator and service looks tables
(ui_looks_28.tsv, ui_looks_30.tsv, ui_looks_32.tsv) as the generator reads
them, of the shared looks as the setup's state notation writes them (each
equal to its committed rows), and of the state notation itself: its
defaults, "as" and "empty" states, equal looks shared in a window, and the
cells it refuses with file and line."""
import collections
import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
TABLES = sorted((HERE / "tables").glob("ui_looks_*.tsv"))
sys.path.insert(0, str(HERE))
import gen_screens  # noqa: E402

WHITE, BLACK = (255, 255, 255), (0, 0, 0)
CENTRED, TOP_LEFT = (1, 0, 1, 0, 0), (0, 0, 0, 0, 0)

# The shared looks as the setup notation writes them, and the embroidery's
# shared looks written in it from their descriptions.
SHARED = {
    "styleFrame1": "s0 empty",
    "styleFrame2": "s0 frame 2",
    "styleFrame7": "s0 frame 7",
    "styleFrame1States02": "s0 empty; s2 empty",
    "styleFrame1States026": "s0 empty; s2 empty; s6 empty",
    "styleFrame1TextBlackCentred": "s0 text2 f5 black",
    "styleFrame2TextBlackCentred": "s0 frame 2, text2 f5 black",
    "styleFrame2TextBlackTopLeft": "s0 frame 2, text2 f5 black align(0,0,0,0,0)",
    "styleFrame1TextBlackCentredStates02": "s0 text2 f5 black; s2 text2 f5 black",
    "styleFrame1TextBlackCentredState4": "s0 empty; s2 empty; s4 text2 f5 black",
    "styleFrame1TextBlackWhiteState4": "s0 text2 f5 black; s2 text2 f5 black; s4 text2 f5 white align(1,0,1,0,1)",
    "styleFrame1TextWhiteSmallCentred": "s0 text2 f1 white align(1,0,1,0,1)",
}
EMBROIDERY_SHARED = {
    "styleFrame1BlackBorder": "s0 frame colour black",
    "styleFrame1TextGreySmallMargins": "s0 text2 f1 rgb(150,150,150) align(0,5,0,5,1); "
                                       "s2 text2 f1 rgb(255,255,0) align(0,5,0,5,1); "
                                       "s6 text2 f1 rgb(150,150,150) align(0,5,0,5,1)",
    "styleFrame2SelectedWhiteActiveText": "s0 frame 2; s2 frame 2, fill white, frame colour white; "
                                          "s4 frame 2, text2 f5 black align(0,0,0,0,0)",
    "styleFrame7GreyBorder": "s0 frame 7, frame colour rgb(128,128,128)",
    "styleFrame1TextBlackLeftStates02": "s0 text2 f5 black align(0,2,1,0,1); s2 text2 f5 black align(0,2,1,0,1)",
}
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


def rgb(colour):
    return colour[2:5] if colour[0] else None


def bitmap(face, part):
    b = face[part]
    return None if b is None else (b[0], rgb(b[1]), b[2])


class CommittedRecords(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        _, faces, _ = gen_screens.read_looks([str(t) for t in TABLES])
        cls.by_look = collections.defaultdict(list)
        for face in faces:
            cls.by_look[face["look"]].append(face)

    def face(self, look, state):
        return next(f for f in self.by_look[look] if f["state"] == state)

    def test_the_stitch_regulator_records(self):
        v201 = self.face("styleVsr201", 0)
        self.assertEqual(v201["border"], 1)
        self.assertEqual(bitmap(v201, "background"), ("SWGBACKGROUND", WHITE, CENTRED))
        self.assertEqual(v201["text"], (CENTRED, (True, False, 0, 0, 0, False, 0), 5))
        v202 = self.face("styleVsr202", 0)
        self.assertEqual(rgb(v202["border colour"]), BLACK)
        self.assertEqual(v202["text"][0], TOP_LEFT)
        self.assertEqual(bitmap(self.face("styleVsr204", 0), "background")[1], None, "no key")
        cases = [
            ("styleVsr205", [(0, "BUTTONEXITNORMAL"), (2, "BUTTONEXITPRESSED"), (6, "BUTTONEXITPRESSED")],
             (1, 0, 0, 100, 0), None),
            ("styleVsr206", [(0, "BUTTONPANELCLOSENORMAL"), (2, "BUTTONPANELCLOSENORMAL"),
                             (6, "BUTTONPANELCLOSEPRESSED")], CENTRED, WHITE),
        ]
        for look, states, align, key in cases:
            with self.subTest(look):
                self.assertEqual([(f["state"], f["border"], bitmap(f, "background")) for f in self.by_look[look]],
                                 [(s, 1, (name, key, align)) for s, name in states])
        for look, border, name in [("styleVsr208", 2, "BACKGROUND_KICKSTART_START"),
                                   ("styleVsr209", 2, "BACKGROUND_KICKSTART_STOP"),
                                   ("styleVsr210", 1, "ICON_16_001_01NORMAL"),
                                   ("styleVsr211", 1, "ICON_16_002_01NORMAL"),
                                   ("styleVsr212", 1, "ICON_16_003_01NORMAL"),
                                   ("styleVsr213", 1, "ICON_16_004_01NORMAL")]:
            with self.subTest(look):
                self.assertEqual([(f["state"], f["border"], bitmap(f, "background")) for f in self.by_look[look]],
                                 [(0, border, (name, BLACK, CENTRED))])
        self.assertEqual(sorted(k for k in self.by_look if k.startswith("styleVsr")),
                         [f"styleVsr{n}" for n in list(range(201, 207)) + list(range(208, 214))])

    def test_the_embroidery_records(self):
        self.assertEqual(bitmap(self.face("styleEby006", 0), "background"),
                         ("PANELMAINMENUTUTORIALLIGHTNORMAL", None, CENTRED))
        for look, border in [("styleEby430", 1), ("styleEby431", 2)]:
            with self.subTest(look):
                face = self.face(look, 0)
                self.assertEqual(face["border"], border)
                self.assertEqual(bitmap(face, "background"), ("PANELMAINMENUSOLVARONORMAL", None, TOP_LEFT))
        self.assertEqual(bitmap(self.face("styleEby431", 0), "icon"),
                         ("PANELMAINMENUSOLVAROMATRIX", None, (1, 0, 0, 85, 0)))
        self.assertEqual(self.face("styleEby429", 0)["text"], (CENTRED, (True, False, 0, 0, 0, False, 0), 5))
        self.assertEqual(bitmap(self.face("styleEby435", 0), "background"),
                         ("PANELMAINMENUSOLVAROALTERNATE", WHITE, CENTRED))
        self.assertEqual({f["size"] for k in ("styleEby006", "styleEby053", "styleEby429", "styleEby430",
                                              "styleEby431", "styleEby435") for f in self.by_look[k]}, {(800, 480)})

    def test_the_shared_looks_agree_with_their_notation(self):
        for look, cell in list(SHARED.items()) + list(EMBROIDERY_SHARED.items()):
            if look not in self.by_look:
                # A shared look comes with the screens that first use it.
                self.assertIn(look, EMBROIDERY_SHARED)
                continue
            with self.subTest(look):
                self.assertEqual([gen_screens.face_key(f) for f in gen_screens.inline_look(cell, look)],
                                 [gen_screens.face_key(f) for f in self.by_look[look]], look)


SCREEN_HEADER = "\t".join(gen_screens.SCREEN_COLUMNS) + "\n"


def screen_row(widget, parent, klass, place, look="-", settings="-"):
    cells = {c: "-" for c in gen_screens.SCREEN_COLUMNS}
    cells.update({"widget": widget, "parent": parent, "class": klass, "place": place, "look": look,
                  "settings": settings, "source": "test"})
    return "\t".join(cells[c] for c in gen_screens.SCREEN_COLUMNS) + "\n"


class StateNotation(unittest.TestCase):
    def faces(self, cell):
        return [gen_screens.face_key(f) for f in gen_screens.inline_look(cell, "t.tsv:3")]

    def test_the_defaults_and_the_forms(self):
        menu = gen_screens.inline_look(menu_look("ICON_12_001_01NORMAL"), "t")
        self.assertEqual([(f["state"], f["border"]) for f in menu], [(0, 1), (2, 1), (6, 1)])
        self.assertEqual([bitmap(f, "background") for f in menu],
                         [("BUTTONPANELMORENORMAL", WHITE, (2, 5, 2, 5, 0)), None,
                          ("BUTTONPANELMOREPRESSED", WHITE, (2, 5, 2, 5, 0))])
        self.assertEqual([bitmap(f, "icon") for f in menu],
                         [("ICON_12_001_01NORMAL", WHITE, CENTRED), None, ("ICON_12_001_01NORMAL", WHITE, CENTRED)])
        self.assertEqual([menu[1][k] for k in ("fill", "border colour", "background", "icon", "label", "text")],
                         [(False, False, 0, 0, 0, False, 0)] * 2 + [None] * 4, "s2 empty: the border alone")
        page = gen_screens.inline_look(SETUP_WINDOW[7], "t")
        self.assertEqual(page[0]["border"], 2)
        same = gen_screens.inline_look("s0 bg A; s1 bg B align(1,0,1,0,1); s2 as s0; s3 as s1", "t")
        self.assertEqual([f["border"] for f in same], [1, -1, 1, -1], "odd states keep the derived border")
        self.assertEqual(gen_screens.face_key(same[3])[1:], gen_screens.face_key(same[1])[1:])
        self.assertEqual(gen_screens.face_key(same[2])[1:], gen_screens.face_key(same[0])[1:])
        fill = gen_screens.inline_look("s0 fill rgb(0,174,0) alpha 76", "t")[0]
        self.assertEqual(fill["fill"], (True, False, 0, 174, 0, True, 76))
        texts = gen_screens.inline_look('s0 text "ok" f8 white align(0,4,1,0,1), text2 f5 black; '
                                        's1 icon model align(0,0,0,0,0) , bg X key rgb(1,2,3)', "t")
        self.assertEqual(texts[0]["label"], ("ok", (0, 4, 1, 0, 1), (True, False, 255, 255, 255, False, 0), 8))
        self.assertEqual(texts[1]["icon"][0], None)
        self.assertEqual(texts[1]["background"][1][2:5], (1, 2, 3))
        for cell in SETUP_WINDOW + [menu_look(icon) for icon in MENU_ICONS]:
            with self.subTest(cell):
                self.assertTrue(gen_screens.inline_look(cell, "t"))

    def test_refused_cells_name_their_line(self):
        for cell, message in [
                ("s5 empty", "s5 is no state"),
                ("s0 empty; s0 frame 2", "s0 twice"),
                ("s2 as s4; s4 empty", "not written before"),
                ("s0 glow 3", "unknown word 'glow'"),
                ("s0 fill rgb(256,0,0)", "rgb(r,g,b) of 0 to 255"),
                ("s0 bg A align(1,0,1,0)", "alignment"),
                ('s0 text "ok" white', "without its font"),
                ('s0 text "ok" f8 white; s2 text "no" f8 white', "second literal"),
                ('s0 text "\u0416" f8 white', "not ISO 8859-1"),
                ("s2 empty; s0 empty", "states ascend"),
                ("s3 empty", "before its base"),
                ("s0", "without elements")]:
            with self.subTest(cell):
                with self.assertRaises(gen_screens.LookError) as caught:
                    gen_screens.inline_look(cell, "t.tsv:3")
                self.assertIn("t.tsv:3", str(caught.exception))
                self.assertIn(message, str(caught.exception))


class InlineLooksOfAWindow(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def generate(self, rows):
        path = self.root / "win.tsv"
        path.write_text(SCREEN_HEADER + rows, encoding="utf-8")
        out = [str(self.root / "s.h"), str(self.root / "s.cpp")]
        result = subprocess.run([sys.executable, str(HERE / "gen_screens.py"), "screens",
                                 *[str(t) for t in TABLES], "--", str(path), *out], capture_output=True, text=True)
        source = pathlib.Path(out[1]).read_text(encoding="utf-8") if result.returncode == 0 else ""
        return result, source, path

    def test_equal_looks_share_one_array_and_the_bake_sizes_them(self):
        rows = (screen_row("root", "-", "panel", "0,0 800x480", "styleFrame1")
                + "".join(screen_row(f"menu{i}", "root", "action", f"{45 + 240 * (i % 3)},85 230x170", menu_look(icon))
                          for i, icon in enumerate(MENU_ICONS))
                + screen_row("closeLook", "-", "look", "-", SETUP_WINDOW[-1])
                + screen_row("close", "root", "action", "733,0 67x69", "closeLook")
                + screen_row("close2", "root", "action", "0,400 74x70", "closeLook")
                + screen_row("again", "root", "action", "300,300 240x180", menu_look(MENU_ICONS[0])))
        result, source, path = self.generate(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(source.count("inline constexpr SFace kWinLook"), 7, "six menu looks and the close look")
        self.assertIn("applyFaces(wMenu0, kWinLook0, 3);", source)
        self.assertIn("applyFaces(wAgain, kWinLook0, 3);", source)
        self.assertIn("applyFaces(wClose, kWinLook6, 4);", source)
        self.assertIn("applyFaces(wClose2, kWinLook6, 4);", source)
        looks, faces, members = gen_screens.read_looks([str(t) for t in TABLES])
        sizes = {name: (w, h) for name, w, h, _ in
                 gen_screens.manifest(gen_screens.inline_faces(looks, faces, members, [str(path)]))}
        self.assertEqual(sizes["BUTTONPANELMORENORMAL"], (240, 180))
        self.assertEqual(sizes["ICON_12_002_01NORMAL"], (230, 170))
        self.assertEqual(sizes["BUTTONPANELCLOSENORMAL"], (74, 70))

    def test_refused_rows_name_their_line(self):
        root = screen_row("root", "-", "panel", "0,0 800x480", "styleFrame1")
        for rows, message in [
                (screen_row("a", "-", "look", "-", "s0 empty") + screen_row("a", "-", "look", "-", "s0 frame 2"),
                 "named twice"),
                (screen_row("styleFrame1", "-", "look", "-", "s0 empty"), "named twice"),
                (screen_row("a", "-", "look", "-", "styleFrame1"), "state notation"),
                (screen_row("b", "root", "panel", "0,0 9x9", "noSuchLook"), "unknown look"),
                (screen_row("b", "root", "panel", "0,0 9x9", "s0 frame 9"), "no border style")]:
            with self.subTest(message):
                result, _, _ = self.generate(root + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("win.tsv:", result.stderr)
                self.assertIn(message, result.stderr)


if __name__ == "__main__":
    unittest.main()
