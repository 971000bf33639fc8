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
import screen_builders  # noqa: E402
import screen_looks  # noqa: E402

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
# The function-button card's records.
FUNCTION_CARD = ([44, 87, 88, 89] + list(range(113, 139)) + [163, 164, 165, 166, 167, 168, 177, 178]
                 + list(range(186, 194)) + [196])


def rgb(colour):
    return colour[2:5] if colour[0] else None


def bitmap(face, part):
    b = face[part]
    return None if b is None else (b[0], rgb(b[1]), b[2])


class CommittedRecords(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        _, faces, _ = screen_looks.read_looks([str(t) for t in TABLES])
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
        # The frame's, the navigation bar's, the main screen's and the size
        # cards' records, and the two of the tutorial pages the help card uses.
        numbers = ([4, 8, 9, 11, 12, 14, 25] + list(range(27, 32)) + [37, 38, 39, 45, 53, 54, 56, 57]
                   + list(range(58, 72)) + [73, 78, 81, 82, 85] + list(range(90, 96)) + [97, 99]
                   + list(range(105, 111)) + [141] + list(range(156, 163)) + [185, 194, 195, 199, 200]
                   + list(range(201, 214)))
        # The function-button card's.
        numbers += FUNCTION_CARD
        # The thread-tension, pressure, needle, alarm-clock and tutorial
        # screens' records.
        numbers += ([214, 32, 33, 34, 35, 36, 46, 48, 49, 50, 51, 52, 72, 74, 75, 76, 77, 79, 80]
                    + [5, 6, 7, 13] + [1, 2, 3, 10] + list(range(15, 25)) + [42, 43]
                    + [40, 41, 55, 83, 84, 86, 96, 98, 111, 112, 175, 176] + [215])
        # The main screen's centre panel.
        numbers += ([100, 101, 102, 103, 104, 140] + list(range(142, 151)) + [152, 153, 154]
                    + list(range(169, 175)) + list(range(179, 185)) + [197, 198])
        self.assertEqual(sorted(k for k in self.by_look if k.startswith("styleVsr")),
                         sorted(f"styleVsr{n:03d}" for n in numbers))

    def test_the_function_button_records(self):
        self.assertEqual(len(FUNCTION_CARD), 47)
        for look in (f"styleVsr{n:03d}" for n in FUNCTION_CARD):
            for f in self.by_look[look]:
                with self.subTest(look=look, state=f["state"]):
                    self.assertEqual((rgb(f["fill"]), rgb(f["border colour"])), (None, None), "no colours")
                    for part in ("background", "icon"):
                        if f[part] is not None:
                            self.assertEqual(rgb(f[part][1]), WHITE, part)
        none = None
        unset = (True, True, 0, 0, 0, False, 0)
        black = (True, False, 0, 0, 0, False, 0)
        # (look, state, (background, alignment), (icon, alignment), label or none, text or none)
        cases = [
            ("styleVsr129", 0, ("BUTTONIDIALOGREGULARNORMAL", CENTRED), ("ICON_06_001_01DISABLED", (1, 100, 1, 0, 0)),
             none, none),
            ("styleVsr129", 1, ("BUTTONIDIALOGREGULARDISABLED", CENTRED), ("ICON_06_001_01DISABLED", CENTRED),
             none, none),
            ("styleVsr129", 2, ("BUTTONIDIALOGREGULARSEL", CENTRED), none, none, none),
            ("styleVsr129", 6, ("BUTTONIDIALOGREGULARPRESSED", CENTRED), none, none, none),
            ("styleVsr117", 4, ("BUTTONIDIALOGTOGGLEBARMIDDLEPRESSED", CENTRED), ("ICON_06_013_02NORMAL", CENTRED),
             none, none),
            ("styleVsr089", 2, ("BUTTONIDIALOGREGULARNORMAL", CENTRED), ("ICON_06_017_01NORMAL", CENTRED), none, none),
            ("styleVsr089", 3, ("BUTTONIDIALOGREGULARDISABLED", (1, 0, 1, 0, 1)), ("ICON_06_017_01DISABLED", CENTRED),
             none, none),
            ("styleVsr118", 3, ("BUTTONIDIALOGREGULARDISABLED", (1, 0, 1, 0, 1)), ("ICON_06_012_01DISABLED", CENTRED),
             none, none),
            ("styleVsr167", 0, ("BUTTONIDIALOGREGULARNORMAL", CENTRED), ("ICON_06_006_01NORMAL", CENTRED),
             ("x", (2, 20, 1, 0, 1), black, 3), none),
            ("styleVsr167", 1, ("BUTTONIDIALOGREGULARDISABLED", CENTRED), ("ICON_06_012_01DISABLED", CENTRED),
             none, none),
            ("styleVsr167", 2, ("BUTTONIDIALOGREGULARSEL", CENTRED), ("ICON_06_006_01NORMAL", CENTRED),
             ("x", (2, 1, 1, 0, 1), unset, 5), none),
            ("styleVsr167", 6, ("BUTTONIDIALOGREGULARPRESSED", CENTRED), ("ICON_06_006_01NORMAL", CENTRED),
             ("x", (2, 8, 1, 0, 1), unset, 5), none),
            ("styleVsr163", 0, ("BUTTONIDIALOGTOGGLEBARMIDDLENORMAL", CENTRED), ("ICON_06_051_02NORMAL", (1, 0, 2, 2, 0)),
             none, none),
            ("styleVsr163", 1, ("BUTTONIDIALOGTOGGLEBARMIDDLEDISABLED", (1, 0, 1, 0, 1)),
             ("ICON_06_051_02DISABLED", CENTRED), none, none),
            ("styleVsr186", 0, ("BUTTONIDIALOGTOGGLEBARMIDDLENORMAL", CENTRED), ("ICON_06_005_01NORMAL", (0, 6, 1, 0, 0)),
             none, none),
            ("styleVsr119", 6, ("BUTTONIDIALOGREGULARPRESSED", CENTRED), ("ICON_06_002_01PRESSED", CENTRED), none, none),
            ("styleVsr120", 0, ("BUTTONIDIALOGREGULARNORMAL", CENTRED), ("ICON_06_044_02NORMAL", CENTRED), none,
             ((1, 0, 0, 5, 1), black, 3)),
            ("styleVsr127", 2, ("BUTTONIDIALOGREGULARSEL", CENTRED), ("ICON_06_014_01NORMAL", CENTRED), none,
             ((2, 10, 1, 0, 0), black, 5)),
            ("styleVsr113", 0, ("BUTTONIDIALOGTOGGLEBARTOPDISABLED", CENTRED), ("ICON_06_012_01DISABLED", CENTRED),
             none, none),
            ("styleVsr044", 2, ("BUTTONPANELBREADCRUMBFOLLOW", (0, 0, 1, 0, 0)),
             ("ICONBREADCRUMBIDIALOGCHANGED", (0, 8, 1, 0, 0)), none, (CENTRED, black, 5)),
            ("styleVsr165", 0, none, none, ("x", (1, 1, 1, -1, 0), black, 3), none),
            ("styleVsr178", 0, none, none, none, none),
            ("styleVsr178", 2, none, none, none, ((1, 0, 1, 0, 1), black, 3)),
            ("styleVsr193", 0, ("ICON_06_050_03NORMAL", CENTRED), none, none, none),
        ]
        for look, state, background, icon, label, text in cases:
            with self.subTest(look=look, state=state):
                f = self.face(look, state)
                self.assertEqual(None if f["background"] is None else (f["background"][0], f["background"][2]),
                                 background)
                self.assertEqual(None if f["icon"] is None else (f["icon"][0], f["icon"][2]), icon)
                self.assertEqual(f["label"], label)
                self.assertEqual(f["text"], text)
        # The states each record writes, and which leave the frame as derived.
        self.assertEqual([(f["state"], f["border"]) for f in self.by_look["styleVsr167"]],
                         [(0, 1), (1, -1), (2, 1), (3, -1), (6, 1)])
        self.assertEqual([f["state"] for f in self.by_look["styleVsr123"]], [0, 1])
        self.assertEqual([f["state"] for f in self.by_look["styleVsr117"]], [0, 1, 2, 4, 6])

    def test_the_stitch_regulator_keys_are_each_defined_once_and_used(self):
        keys = {f"styleVsr{n:03d}" for n in range(1, 216)} - {f"styleVsr{n:03d}" for n in (26, 47, 139, 151, 155)}
        self.assertEqual(len(keys), 210)
        tables = collections.defaultdict(set)
        for table in TABLES:
            for face in screen_looks.read_looks([str(table)])[1]:
                tables[face["look"]].add(table.name)
        defined = {k for k in tables if k.startswith("styleVsr")}
        self.assertLessEqual(defined, keys, "no other stitch-regulator key")
        for key in defined:
            self.assertEqual(len(tables[key]), 1, f"{key} in {sorted(tables[key])}")
        looks, faces, members = screen_looks.with_aliases(
            screen_looks.read_looks([str(t) for t in TABLES]), str(HERE / "tables" / "ui_look_aliases.tsv"))
        _, _, widgets = screen_builders.read_screen(str(HERE / "tables" / "ui_screens" / "vsr"), looks, faces, members)
        used = {w["look"] for w in widgets if w["look"].startswith("styleVsr")}
        self.assertEqual(used, defined, "each key defined is used, each used is defined")
        self.assertEqual(defined, keys)

    def test_the_tension_slider_twins_its_shared_look(self):
        # styleVsr046 has the faces of styleFrame2SelectedWhiteActiveText:
        # as that look's notation writes it, and as its rows once it stands.
        twin = [screen_looks.face_key(f) for f in self.by_look["styleVsr046"]]
        shared = "styleFrame2SelectedWhiteActiveText"
        self.assertEqual(twin, [screen_looks.face_key(f)
                                for f in screen_looks.inline_look(EMBROIDERY_SHARED[shared], shared)])
        if shared in self.by_look:
            self.assertEqual(twin, [screen_looks.face_key(f) for f in self.by_look[shared]])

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
                self.assertEqual([screen_looks.face_key(f) for f in screen_looks.inline_look(cell, look)],
                                 [screen_looks.face_key(f) for f in self.by_look[look]], look)


if __name__ == "__main__":
    unittest.main()
