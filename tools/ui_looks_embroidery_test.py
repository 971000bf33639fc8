#!/usr/bin/env python3
"""Check of the embroidery screens' looks table (ui_looks_28.tsv) as the
generator reads it: the looks styleEby001 to styleEby437, the grey
filled panel and the status bar's own looks, the looks and faces of each
group with their face sets, faces in order with their derived faces,
fonts, no two looks alike, one key per image name, rows quoted from the
screens' design, and the manifest's names, sizes and keys over every
window's looks."""
import collections
import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
EMBROIDERY = HERE / "tables" / "ui_looks_28.tsv"
TABLES = sorted((HERE / "tables").glob("ui_looks_*.tsv"))
sys.path.insert(0, str(HERE))
import face_artwork  # noqa: E402
import screen_looks  # noqa: E402

WHITE, BLACK = (255, 255, 255), (0, 0, 0)
C = (1, 0, 1, 0, 0)
GROUPS = ["backgrounds and breadcrumbs", "dialog buttons and dials", "list items, keypad and tools",
          "advice, indicators and labels", "dialog buttons, keypad and value editors",
          "status bar, breadcrumbs, view tools and main panels", "colours, needles and thread tension"]
FIELDS = ("state", "border", "fill", "border colour", "background", "icon", "label", "text")
# Names the embroidery looks key otherwise than other windows' looks do:
# the shared provider keeps the key of the look applied last.
SHARED_KEYS = ["BUTTONPANELSOLVAROJOBNORMAL", "BUTTONPANELSOLVAROJOBSELECTED", "BUTTONPANELSOLVARONORMAL",
               "BUTTONPANELSOLVAROPRESSED"]
# Keyed black here as in every other window's looks.
BLACK_KEYED = ["ICONSTATUSBARBOBBINNORMAL"]


def states(faces):
    return tuple(f["state"] for f in faces)


def rgb(colour):
    """The colour a cell gives, with its alpha when it has one; None when unwritten."""
    if not colour[0]:
        return None
    if colour[1]:
        return "unset"
    return colour[2:5] + ((colour[6],) if colour[5] else ())


def bitmap(face, part):
    b = face[part]
    return None if b is None else (b[0], rgb(b[1]), b[2])


def by_look(faces):
    looks = collections.OrderedDict()
    for face in faces:
        looks.setdefault(face["look"], []).append(face)
    return looks


class EmbroideryLooks(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        _, faces, _ = screen_looks.read_looks([str(EMBROIDERY)])
        cls.looks = by_look(faces)
        cls.group = {look: f[0]["source"].removeprefix("embroidery ") for look, f in cls.looks.items()}
        _, cls.all_faces, _ = screen_looks.read_looks([str(t) for t in TABLES])

    def face(self, look, state):
        return next(f for f in self.looks[look] if f["state"] == state)

    def test_the_looks_and_their_faces_per_group(self):
        names = [f"styleEby{n:03}" for n in range(1, 438) if n != 282] + ["styleFrame2GreyFillGreyBorder"]
        # The thread-tension slider's value line, a shared look's rows.
        names += ["styleFrame2SelectedWhiteActiveText"]
        # The status bar's own looks.
        names += ["styleEbyBarPlate", "styleEbyBarFeedDog", "styleEbyBarBobbin", "styleEbyBarBlink", "styleEbyBarWinder",
                  "styleEbyBarAlarm"]
        self.assertEqual(sorted(self.looks), sorted(names))
        self.assertEqual(sum(len(f) for f in self.looks.values()), 935)
        self.assertEqual(set(self.group.values()), set(GROUPS))
        counts = [(sum(1 for k in self.looks if self.group[k] == g),
                   sum(len(f) for k, f in self.looks.items() if self.group[k] == g)) for g in GROUPS]
        self.assertEqual(counts, [(87, 104), (51, 188), (43, 124), (48, 58), (64, 218), (91, 155), (60, 88)])
        expected = [
            {(0,): 70, (0, 2): 17},
            {(0, 1, 2, 6): 19, (0, 2, 6): 18, (0, 1, 2, 3, 6): 9, (0, 1): 2, (0, 2): 1, (0, 1, 2, 3, 4, 6): 1,
             (0,): 1},
            {(0, 2): 13, (0, 2, 6): 13, (0, 1, 2, 4, 6): 5, (0, 1, 2, 6): 2, (0, 6): 2, (0,): 2, (0, 1, 2): 2,
             (0, 2, 4): 1, (0, 2, 4, 6): 1, (0, 1, 6): 1, (0, 1, 2, 3): 1},
            {(0,): 40, (0, 2): 5, (0, 2, 6): 1, (0, 4): 1, (0, 2, 4): 1},
            {(0, 1, 2, 6): 33, (0,): 8, (0, 1, 2, 3, 6): 6, (0, 2): 5, (0, 2, 6): 4, (0, 2, 4): 2, (0, 1, 6): 2,
             (0, 1, 2): 2, (0, 1, 2, 3, 4, 6): 1, (0, 1): 1},
            {(0,): 56, (0, 2): 11, (0, 1, 2, 6): 7, (0, 2, 6): 4, (0, 4): 5, (0, 2, 4): 3, (0, 1, 6): 3,
             (0, 1, 2, 3, 6): 1, (0, 2, 4, 6): 1},
            {(0,): 37, (0, 2): 18, (0, 8): 1, (0, 2, 6): 1, (0, 2, 4): 2, (0, 1, 2, 6): 1},
        ]
        for group, sets in zip(GROUPS, expected):
            with self.subTest(group):
                self.assertEqual(collections.Counter(states(f) for k, f in self.looks.items()
                                                     if self.group[k] == group), sets)

    def test_faces_ascend_derived_faces_keep_their_border_and_fonts_are_few(self):
        fonts = set()
        for look, faces in self.looks.items():
            self.assertEqual(list(states(faces)), sorted(set(states(faces))), look)
            for face in faces:
                self.assertNotEqual(face["state"], 5, look)
                self.assertEqual(face["border"] == -1, face["state"] in (1, 3), look)
                fonts |= {t[-1] for t in (face["label"], face["text"]) if t}
        self.assertEqual(fonts, {1, 3, 5, 8})

    def test_no_two_looks_are_alike_and_no_name_has_two_keys(self):
        alike = collections.defaultdict(list)
        for look, faces in self.looks.items():
            alike[repr([[f[k] for k in FIELDS] for f in faces])].append(look)
        self.assertEqual([v for v in alike.values() if len(v) > 1], [])
        keys = collections.defaultdict(set)
        for faces in self.looks.values():
            for face in faces:
                for part in ("background", "icon"):
                    if face[part] and face[part][0]:
                        keys[face[part][0]].add(rgb(face[part][1]))
        self.assertEqual({n: k for n, k in keys.items() if len(k) > 1}, {})
        self.assertEqual(len(keys), 497)
        for name in SHARED_KEYS + BLACK_KEYED:
            self.assertEqual(keys[name], {BLACK}, name)
        for name in ("ICONSTATUSBARFEEDDOGNORMAL", "PANELMAINMENUSOLVARONORMAL"):
            self.assertEqual(keys[name], {None}, name)

    def test_rows_quoted_from_the_design(self):
        t = lambda align, colour, font: (align, colour, font)  # noqa: E731
        icon = lambda look, state: bitmap(self.face(look, state), "icon")  # noqa: E731
        back = lambda look, state: bitmap(self.face(look, state), "background")  # noqa: E731

        def label(look, state):
            lab = self.face(look, state)["label"]
            return None if lab is None else (lab[0], lab[1], rgb(lab[2]), lab[3])

        def text(look, state):
            txt = self.face(look, state)["text"]
            return None if txt is None else (txt[0], rgb(txt[1]), txt[2])

        def bare(look, state, border):
            f = self.face(look, state)
            return (f["border"], rgb(f["fill"]), rgb(f["border colour"]), f["background"], f["icon"], f["label"],
                    f["text"]) == (border, None, None, None, None, None, None)

        cases = [
            ("006 key none", back("styleEby006", 0), ("PANELMAINMENUTUTORIALLIGHTNORMAL", None, C)),
            ("074 presser foot", icon("styleEby074", 2), ("PANELSTATUSBARPRESSERFOOT", WHITE, (0, 0, 1, 0, 0))),
            ("122 blank in the name", back("styleEby122", 0)[0], "ICONBREADCRUMBJEANS NORMAL"),
            ("011", label("styleEby011", 0)[0], "Depricated. Wird direkt ueber Statusbar aufgerufen"),
            ("012", label("styleEby012", 0)[0], "Same as StitchOutStopped"),
            ("037", label("styleEby037", 0)[0], "Wird ueber eDeleteDesignPersonal abgehandelt"),
            ("040", label("styleEby040", 0), ("Ready to start. Press start-button at head-panel", C, BLACK, 8)),
            ("045", label("styleEby045", 0)[0], "Depricated. Not used anymore"),
            ("046", label("styleEby046", 0)[0], "Handled in eEbyThreadChart"),
            ("084 normal", (self.face("styleEby084", 0)["border"], rgb(self.face("styleEby084", 0)["fill"]),
                            label("styleEby084", 0)), (4, (192, 192, 192), ("Endurance Test", C, BLACK, 5))),
            ("084 selected", (self.face("styleEby084", 2)["border"], rgb(self.face("styleEby084", 2)["fill"]),
                              label("styleEby084", 2)),
             (6, (128, 255, 255), ("Endurance Test", (1, 0, 1, 0, 1), BLACK, 8))),
            ("073 alpha", rgb(self.face("styleEby073", 0)["fill"]), (0, 0, 0, 127)),
            ("096 alpha", rgb(self.face("styleEby096", 0)["fill"]), (0, 0, 0, 76)),
            ("121", label("styleEby121", 0), ("AUTO", (1, 0, 1, 0, 1), BLACK, 1)),
            ("144 degree sign", label("styleEby144", 0)[0], "+90\u00b0"),
            ("165 its odd grey", text("styleEby165", 6), t((2, 10, 0, 8, 1), (63, 63, 62), 1)),
            ("177 image", icon("styleEby177", 4), (None, None, (1, -6, 0, 3, 0))),
            ("205 key black on face 6 only", [back("styleEby205", s)[1] for s in (0, 2, 6)], [WHITE, WHITE, BLACK]),
            ("205 face 6 name", back("styleEby205", 6)[0], "BUTTONPANELHOOPSELECTIONSELECTED"),
            ("147 disabled connect", back("styleEby147", 1), ("BUTTONPANELCONNECTDISABLED", BLACK, C)),
            ("188, 189 key black", [back(k, 0)[1] for k in ("styleEby188", "styleEby189")], [BLACK, BLACK]),
            ("267 face 8 handle", icon("styleEby267", 8), ("BUTTONIDIALOGSLIDERHANDLE", WHITE, C)),
            ("268 selected", (self.face("styleEby268", 2)["border"], rgb(self.face("styleEby268", 2)["fill"]),
                              back("styleEby268", 2), icon("styleEby268", 2)), (8, (0, 0, 0, 51), None, None)),
            ("287 literal in colour none", [label("styleEby287", s) for s in (0, 2)],
             [("IconStatusBarFeedDogNormal.png", (1, 0, 1, 0, 1), "unset", 5)] * 2),
            ("346 active text", text("styleEby346", 4), t(C, (199, 56, 68), 5)),
            ("355 to 359 selected fill", [rgb(self.face(f"styleEby{n}", 2)["fill"]) for n in range(355, 360)],
             [(128, 255, 255)] * 5),
            ("410 next-page disabled face", back("styleEby410", 1)[0], "BUTTONPANELPAGINGBIGNEXTDISABLED"),
            ("410 previous page", back("styleEby410", 0)[0], "BUTTONPANELPAGINGBIGPREVNORMAL"),
            ("424", [back("styleEby424", s)[0] for s in (0, 2)],
             ["BUTTONPANELCONNECTPRESSED", "BUTTONPANELCONNECTNORMAL"]),
            ("432 active", (back("styleEby432", 4), icon("styleEby432", 4)),
             (("BACK", WHITE, (1, 0, 0, 0, 1)), ("I_SMALL_ALERT", WHITE, C))),
            ("079 face 6", icon("styleEby079", 6)[0], "BUTTONPANELPAGINGPREVNORMAL"),
            ("082 face 6", icon("styleEby082", 6)[0], "BUTTONPANELPAGINGNEXTPRESSED"),
            ("105 previous layer on next faces", [icon("styleEby105", s)[0] for s in (0, 1, 2, 6)],
             ["BUTTONPANELPAGINGBIGNEXTNORMAL", "BUTTONPANELPAGINGBIGNEXTDISABLED",
              "BUTTONPANELPAGINGBIGNEXTPRESSED", "BUTTONPANELPAGINGBIGNEXTPRESSED"]),
            ("106 selected arrow as background", (back("styleEby106", 2), icon("styleEby106", 2)),
             (("BUTTONPANELPAGINGBIGPREVPRESSED", WHITE, C), None)),
            ("001 job faces", [(back("styleEby001", s), text("styleEby001", s)) for s in (0, 2, 6)],
             [(("BUTTONPANELSOLVAROJOBNORMAL", BLACK, C), t(C, WHITE, 5)),
              (("BUTTONPANELSOLVAROJOBSELECTED", BLACK, C), t(C, BLACK, 5)),
              (("BUTTONPANELSOLVAROJOBSELECTED", BLACK, C), t(C, BLACK, 5))]),
            ("001 face 6", (self.face("styleEby001", 6)["border"], icon("styleEby001", 6)), (2, None)),
            ("221", (self.face("styleEby221", 0)["border"], rgb(self.face("styleEby221", 0)["fill"]),
                     rgb(self.face("styleEby221", 0)["border colour"])), (7, WHITE, (128, 128, 128))),
            ("179 selected", (self.face("styleEby179", 2)["border"], rgb(self.face("styleEby179", 2)["fill"])),
             (6, (128, 255, 255))),
            ("340 the disabled zoom-out face", [back("styleEby340", s)[0] for s in (0, 1, 6)],
             ["BUTTONSAAMAGNIFICATIONZOOMOUTDISABLED"] * 3),
            ("344", [back("styleEby344", s)[0] for s in (0, 2)],
             ["BUTTONSAAMAGNIFICATIONEMBROIDERYMOVEPRESSED", "BUTTONSAAMAGNIFICATIONEMBROIDERYMOVENORMAL"]),
            ("grey filled panel", [[f[k] for k in FIELDS] for f in self.looks["styleFrame2GreyFillGreyBorder"]],
             [[0, 2, screen_looks.colour("192 192 192", ""), screen_looks.colour("128 128 128", ""), None, None,
               None, None]]),
        ]
        for what, got, expected in cases:
            with self.subTest(what):
                self.assertEqual(got, expected)
        for look in ("styleEby074", "styleEby134"):
            with self.subTest(look):
                self.assertTrue(bare(look, 0, 1))
                self.assertEqual(back(look, 2), ("_RASTER", WHITE, (2, 0, 1, 0, 0)))
        self.assertIsNone(icon("styleEby134", 2))
        for look in ("styleEby148", "styleEby169", "styleEby182", "styleEby215"):
            with self.subTest(look):
                f = self.face(look, 2)
                self.assertEqual((f["background"], icon(look, 2)), (None, ("BC_FOLDER", WHITE, C)))
        for look in ("styleEby009", "styleEby010", "styleEby036", "styleEby219", "styleEby220"):
            with self.subTest(look):
                self.assertEqual([self.face(look, 2)[k] for k in FIELDS[1:]],
                                 [self.face(look, 0)[k] for k in FIELDS[1:]])
        self.assertTrue(bare("styleEby181", 0, 1))
        self.assertTrue(bare("styleEby432", 2, 1))

    def test_the_manifest_holds_every_name_with_its_largest_size_and_every_key(self):
        entries = {name: (w, h, keys) for name, w, h, keys in screen_looks.manifest(self.all_faces)}
        sizes, keys = {}, collections.defaultdict(set)
        for face in self.all_faces:
            for part in ("background", "icon"):
                if face[part] and face[part][0]:
                    name = face[part][0]
                    w, h = face["size"] or screen_looks.DEFAULT_FACE
                    old = sizes.get(name, (0, 0))
                    sizes[name] = (max(old[0], w), max(old[1], h))
                    if face[part][1][0]:
                        keys[name].add(tuple(face[part][1][2:5]))
        names = {face[part][0] for faces in self.looks.values() for face in faces
                 for part in ("background", "icon") if face[part] and face[part][0]}
        for name in names:
            self.assertEqual((entries[name][:2], set(entries[name][2])), (sizes[name], keys[name]), name)
        for name in ("ICONBREADCRUMBJEANS NORMAL", "ICON-18_015_02NORMAL", "AS6-H3", "AS6-H5", "AS6-H7", "AS6-H9",
                     "BC_FOLDER", "_RASTER", "LOWER_THREAD", "I_SMALL_ALERT", "BACK", "EXCLAMATION"):
            self.assertIn(name, names)
        self.assertEqual(entries["BUTTONPANELCLOSENORMAL"][:2], (74, 70), "the largest width and height")
        for name in SHARED_KEYS + ["ICONSTATUSBARFEEDDOGNORMAL", "PANELMAINMENUSOLVARONORMAL"]:
            w, h, k = entries[name]
            with self.subTest(name):
                pixels = {px for row in face_artwork.placeholder(name, w, h, k) for px in row}
                self.assertFalse(pixels & set(k))
                if name in SHARED_KEYS:
                    self.assertEqual(set(k), {WHITE, BLACK})
                    self.assertFalse(pixels & {WHITE, BLACK})
        for name, w, h, k in screen_looks.manifest(self.all_faces):
            if name in names:
                pixels = {px for row in face_artwork.placeholder(name, w, h, k) for px in row}
                self.assertFalse(pixels & set(k), name)

    def test_a_label_outside_iso_8859_1_is_refused_with_its_line(self):
        row = ["styleEby999", "0", "1", "-", "-", "-", "-", "-", "-", "-", "-", "\u2192", "1 0 1 0 0", "0 0 0", "5",
               "-", "-", "-", "66x69", "embroidery test"]
        with tempfile.TemporaryDirectory() as tmp:
            path = pathlib.Path(tmp) / "ui_looks_test.tsv"
            path.write_text("\t".join(screen_looks.COLUMNS) + "\n" + "\t".join(row) + "\n", encoding="utf-8")
            out = [str(pathlib.Path(tmp) / n) for n in ("l.h", "l.cpp", "m.tsv")]
            result = subprocess.run([sys.executable, str(HERE / "gen_screens.py"), "looks", str(path), *out],
                                    capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("ui_looks_test.tsv:2: label", result.stderr)


if __name__ == "__main__":
    unittest.main()
