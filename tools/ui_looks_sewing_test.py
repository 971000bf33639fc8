#!/usr/bin/env python3
"""Check of the sewing screens' looks table (ui_looks_25.tsv) as the
generator reads it: the number of looks of each kind and their face sets,
no face 5, keys unique and numbered without gaps, only the fonts and text
colours the text looks may use, one transparent colour per bitmap name in
the sewing looks, the borrowed shared looks as their owners define them;
a look key becomes a stable C++ name and the manifest carries the odd image
names with every transparent colour that any look gives them; faults of a
sewing row stop the generator with the row's line; a screen row marked
"(regular family)" takes the look of that family."""
import collections
import pathlib
import re
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
COMMON = HERE / "tables" / "ui_looks_22.tsv"
SEWING = HERE / "tables" / "ui_looks_25.tsv"
# The embroidery table owns a shared look the sewing screens borrow.
EMBROIDERY = HERE / "tables" / "ui_looks_28.tsv"
sys.path.insert(0, str(HERE))
import face_artwork  # noqa: E402
import screen_builders  # noqa: E402
import screen_looks  # noqa: E402
import tsvtable  # noqa: E402

SINGLE, SELECTED, BUTTONS, TEXTS = ("sewing single-face", "sewing selected and active", "sewing buttons",
                                    "sewing texts and colours")
WHITE, BLACK = (255, 255, 255), (0, 0, 0)


def states(faces):
    return tuple(f["state"] for f in faces)


class SewingLooks(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.looks, cls.faces, _ = screen_looks.read_looks([str(COMMON), str(SEWING), str(EMBROIDERY)])
        cls.by_look = collections.OrderedDict()
        for face in cls.faces:
            cls.by_look.setdefault(face["look"], []).append(face)
        cls.kind = {look: faces[0]["source"] for look, faces in cls.by_look.items()}
        cls.sewing = {k: v for k, v in cls.by_look.items() if cls.kind[k] in (SINGLE, SELECTED, BUTTONS, TEXTS)}

    def of(self, kind):
        return {k: v for k, v in self.sewing.items() if self.kind[k] == kind}

    def test_each_table_holds_its_looks_with_their_face_sets(self):
        self.assertEqual([len(self.of(k)) for k in (SINGLE, SELECTED, BUTTONS, TEXTS)], [161, 52, 149, 88])
        single = self.of(SINGLE)
        self.assertEqual({states(f) for f in single.values()}, {(0,)})
        layers = collections.Counter((f[0]["background"] is not None, f[0]["icon"] is not None)
                                     for f in single.values())
        self.assertEqual(layers, {(True, False): 97, (True, True): 61, (False, True): 3})
        expected = {
            SELECTED: {(0, 2): 45, (0, 4): 4, (0, 2, 4): 3},
            BUTTONS: {(0, 1, 2, 6): 44, (0, 1, 2, 3, 6): 31, (0, 2, 6): 29, (0, 1): 9, (0, 1, 2): 8, (0, 1, 6): 6,
                      (0, 1, 2, 3): 6, (0, 1, 2, 4, 6): 5, (0, 1, 2, 3, 4, 6): 5, (0, 2, 3): 3, (0, 2, 4, 6): 2,
                      (0, 6): 1},
        }
        for kind, sets in expected.items():
            with self.subTest(kind):
                self.assertEqual(collections.Counter(states(f) for f in self.of(kind).values()), sets)
        texts = collections.Counter(states(f) for f in self.of(TEXTS).values())
        self.assertEqual((texts[(0,)], texts[(0, 2)], texts[(0, 2, 4)]), (26, 21, 14))
        self.assertEqual(sum(texts.values()) - 61, 27)

    def test_faces_ascend_without_face_5_and_derived_faces_keep_their_border(self):
        for look, faces in self.sewing.items():
            self.assertEqual(list(states(faces)), sorted(set(states(faces))), look)
            for face in faces:
                self.assertNotEqual(face["state"], 5, look)
                self.assertEqual(face["border"] == -1, face["state"] in (1, 3), look)

    def test_keys_are_unique_and_numbered_from_one_without_gaps(self):
        numbers = collections.defaultdict(set)
        for look in self.sewing:
            base, _, n = look.partition("#")
            numbers[base].add(int(n) if n else 1)
        for base, found in numbers.items():
            self.assertEqual(found, set(range(1, max(found) + 1)), base)
        self.assertEqual(len(self.looks), len(set(self.looks)))
        self.assertEqual(len(self.looks), len({screen_looks.look_ident(k) for k in self.looks}))

    def test_text_looks_use_only_their_fonts_and_colours(self):
        colours = {BLACK, WHITE, (255, 255, 0), (30, 30, 30), (77, 77, 77), (128, 128, 128), (150, 150, 150),
                   (192, 192, 192), (207, 207, 207), "none"}
        fonts, used = set(), set()
        for faces in self.of(TEXTS).values():
            for face in faces:
                texts = [face["text"]] + ([face["label"][1:]] if face["label"] else [])
                for text in texts:
                    if text is None:
                        continue
                    _, colour, font = text
                    fonts.add(font)
                    used.add("none" if colour[1] else tuple(colour[2:5]))
        self.assertEqual(fonts, {1, 3, 5, 8})
        self.assertLessEqual(used, colours)
        for kind in (SINGLE, SELECTED, BUTTONS):
            for look, faces in self.of(kind).items():
                for face in faces:
                    self.assertIsNone(face["label"] or face["text"], look)
                    self.assertFalse(face["fill"][0] or face["border colour"][0], look)

    def test_no_bitmap_name_gets_two_transparent_colours_in_the_sewing_looks(self):
        keys = collections.defaultdict(set)
        for faces in self.sewing.values():
            for face in faces:
                for part in ("background", "icon"):
                    if face[part] and face[part][0]:
                        key = face[part][1]
                        keys[face[part][0]].add(tuple(key[2:5]) if key[0] else None)
        self.assertEqual({n: k for n, k in keys.items() if len(k - {None}) > 1}, {})
        self.assertEqual(keys["ICONSTATUSBARBOBBINNORMAL"], {BLACK})

    def test_the_manifest_holds_the_odd_names_with_every_key(self):
        entries = {name: keys for name, _, _, keys in screen_looks.manifest(self.faces)}
        for name in ("_RASTER", "_RASTER3", "BC_FOLDER", "MIRRORLEFT-RIGHT", "INPUTFIELDACTIONBAR_NEXTDISABLED",
                     "LOWER_THREAD", "OK", "BACK", "PANELIDIALOGNORMAL"):
            self.assertIn(name, entries)
        self.assertEqual(entries["BUTTONIDIALOGREGULARDISABLED"], [BLACK, WHITE])
        names = {face[part][0] for faces in self.sewing.values() for face in faces
                 for part in ("background", "icon") if face[part] and face[part][0]}
        self.assertLessEqual(names, set(entries))

    def test_placeholders_hold_no_pixel_of_their_keys(self):
        for name, w, h, keys in screen_looks.manifest(self.faces):
            if len(keys) > 1:
                with self.subTest(name):
                    pixels = {px for row in face_artwork.placeholder(name, w, h, keys) for px in row}
                    self.assertFalse(pixels & set(keys), keys)
        self.assertEqual(face_artwork.avoiding(BLACK, [BLACK, WHITE, (1, 0, 0)]), (2, 0, 0))

    def test_borrowed_looks_are_those_their_owners_define(self):
        def text(alignment, colour, font):
            return (alignment, (True, False, *colour, False, 0), font)

        def plain(state, border, **cells):
            face = {"state": state, "border": border, "fill": screen_looks.colour("-", ""),
                    "border colour": screen_looks.colour("-", ""), "background": None, "icon": None,
                    "label": None, "text": None}
            face.update(cells)
            return face

        centred, flagged = (1, 0, 1, 0, 0), (1, 0, 1, 0, 1)
        grey = screen_looks.colour("128 128 128", "")
        expected = {
            "styleFrame1": [plain(0, 1)],
            "styleFrame1States02": [plain(0, 1), plain(2, 1)],
            "styleFrame2": [plain(0, 2)],
            "styleFrame2TextBlackCentred": [plain(0, 2, text=text(centred, BLACK, 5))],
            "styleFrame1TextWhiteSmallCentred": [plain(0, 1, text=text(flagged, WHITE, 1))],
            "styleFrame1TextBlackWhiteState4": [plain(0, 1, text=text(centred, BLACK, 5)),
                                                plain(2, 1, text=text(centred, BLACK, 5)),
                                                plain(4, 1, text=text(flagged, WHITE, 5))],
            "styleFrame1TextBlackCentredStates02": [plain(0, 1, text=text(centred, BLACK, 5)),
                                                    plain(2, 1, text=text(centred, BLACK, 5))],
            "styleFrame1TextBlackCentredState4": [plain(0, 1), plain(2, 1), plain(4, 1, text=text(centred, BLACK, 5))],
            "styleFrame1TextBlackCentred": [plain(0, 1, text=text(centred, BLACK, 5))],
            "styleFrame2TextBlackTopLeft": [plain(0, 2, text=text((0, 0, 0, 0, 0), BLACK, 5))],
            "styleFrame2GreyFillGreyBorder": [plain(0, 2, fill=screen_looks.colour("192 192 192", ""),
                                                    **{"border colour": grey})],
            "styleFrame1TextGreySmallMargins": [
                plain(0, 1, text=text((0, 5, 0, 5, 1), (150, 150, 150), 1)),
                plain(2, 1, text=text((0, 5, 0, 5, 1), (255, 255, 0), 1)),
                plain(6, 1, text=text((0, 5, 0, 5, 1), (150, 150, 150), 1))],
            "styleFrame1ModelIconShiftedStates02": [
                plain(s, 1, icon=(None, screen_looks.colour("-", ""), (1, -4, 1, 0, 0))) for s in (0, 2)],
        }
        fields = ("state", "border", "fill", "border colour", "background", "icon", "label", "text")
        for look, faces in expected.items():
            with self.subTest(look):
                got = [{k: f[k] for k in fields} for f in self.by_look[look]]
                self.assertEqual(got, [{k: f[k] for k in fields} for f in faces])
        alias = [{k: f[k] for k in fields} for f in self.by_look["styleFrame2WhiteFillState2"]]
        self.assertEqual(alias, [{k: f[k] for k in fields} for f in self.by_look["styleFrame2SelectedWhite"]])
        owners = collections.Counter(self.kind[k] for k in self.by_look
                                     if self.kind[k] in ("embroidery screens", "stitch-regulator screens",
                                                         "service screens"))
        self.assertEqual(owners, {"embroidery screens": 3, "stitch-regulator screens": 11, "service screens": 1})

    def test_the_lookup_names_the_looks_of_an_image(self):
        sys.path.insert(0, str(HERE / "tables"))
        import find_look
        found = find_look.find(["MIRRORLEFT-RIGHT", "ICONSTATUSBARBOBBINNORMAL", "NOSUCH"],
                               [str(COMMON), str(SEWING)])
        self.assertEqual(found["MIRRORLEFT-RIGHT"], ["BUTTONIDIALOGREGULAR+ICON_06_002_01#2"])
        self.assertEqual(found["ICONSTATUSBARBOBBINNORMAL"], ["ICONSTATUSBARBOBBIN", "ICONSTATUSBARBOBBIN#2",
                                                             "ICONSTATUSBARBOBBIN#3", "ICONSTATUSBARBOBBIN#4"])
        self.assertEqual(found["NOSUCH"], [])

    def test_keys_become_stable_cpp_names(self):
        cases = [
            ("styleFrame1", "styleFrame1"),
            ("HOURGLASS_SMALL", "HOURGLASS_SMALL"),
            ("BUTTONIDIALOGREGULAR+ICON_06_002_01#2", "BUTTONIDIALOGREGULAR_with_ICON_06_002_01_no2"),
            ('"X: "', "look_X_x3a_x20"),
            ('"\u00b0"', "look_xb0"),
            ('"5.5mm"', "look_5_x2e_5mm"),
            ('"0mm"#2', "look_0mm_no2"),
            ("_RASTER+PANELSTATUSBARPRESSERFOOT", "look_x5fRASTER_with_PANELSTATUSBARPRESSERFOOT"),
        ]
        for key, name in cases:
            with self.subTest(key):
                self.assertEqual(screen_looks.look_ident(key), name)
                self.assertTrue(re.fullmatch(r"[A-Za-z][A-Za-z0-9_]*", name) and "__" not in name)


class SewingTableFamilies(unittest.TestCase):
    """A widget whose table row says "(regular family)" takes the dialog
    button look of its icon: the NORMAL icon on the NORMAL, SEL and PRESSED
    backgrounds, the DISABLED icon on the DISABLED one."""
    REGULAR = {0: ("NORMAL", "NORMAL"), 1: ("DISABLED", "DISABLED"), 2: ("SEL", "NORMAL"),
               3: ("DISABLED", "DISABLED"), 6: ("PRESSED", "NORMAL")}

    @classmethod
    def setUpClass(cls):
        _, faces, _ = screen_looks.read_looks([str(COMMON), str(SEWING)])
        cls.by_look = collections.defaultdict(list)
        for face in faces:
            cls.by_look[face["look"]].append(face)

    def regular_faults(self, look):
        background, _, icon = look.partition("#")[0].partition("+")
        faces = self.by_look.get(look, [])
        if background != "BUTTONIDIALOGREGULAR" or not icon or 2 not in states(faces):
            return [f"{look}: no dialog button look with a selected face"]
        faults = []
        for face in faces:
            want = self.REGULAR.get(face["state"])
            got = tuple((face[part] or (None,))[0] for part in ("background", "icon"))
            if want and got != (background + want[0], icon + want[1]):
                faults.append(f"{look} state {face['state']}: {got}")
        return faults

    def test_regular_family_rows_take_the_regular_family(self):
        marked = 0
        for path in sorted((HERE / "tables" / "ui_screens" / "sewing").glob("card*.tsv")):
            columns = screen_builders.SCREEN_COLUMNS
            for number, row in tsvtable.read_tsv(str(path), columns, screen_builders.SCREEN_OPTIONAL):
                if "(regular family)" in row["source"]:
                    marked += 1
                    with self.subTest(f"{path.name}:{number}"):
                        self.assertEqual(self.regular_faults(row["look"]), [])
        self.assertGreater(marked, 0)

    def test_the_check_sees_a_look_of_another_family(self):
        # The Pirelform mode popup's look shows the pressed face when selected.
        self.assertEqual(self.regular_faults("BUTTONIDIALOGREGULAR+ICON_06_021_02"),
                         ["BUTTONIDIALOGREGULAR+ICON_06_021_02 state 2: "
                          "('BUTTONIDIALOGREGULARPRESSED', 'ICON_06_021_02PRESSED')"])
        self.assertEqual(self.regular_faults("BUTTONIDIALOGREGULAR+ICON_06_021_02#2"), [])


class SewingRowFaults(unittest.TestCase):
    def refused(self, rows):
        with tempfile.TemporaryDirectory() as tmp:
            path = pathlib.Path(tmp) / "ui_looks_test.tsv"
            path.write_text("\t".join(screen_looks.COLUMNS) + "\n" + rows, encoding="utf-8")
            out = [str(pathlib.Path(tmp) / n) for n in ("l.h", "l.cpp", "m.tsv")]
            result = subprocess.run([sys.executable, str(HERE / "gen_screens.py"), "looks", str(path), *out],
                                    capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        return result.stderr

    def test_faults_of_a_keyed_row_stop_the_generator_with_its_line(self):
        def row(look, state, key="255 255 255", name="BUTTONPANELCLOSENORMAL"):
            cells = [look, state, "1", "-", "-", name, key, "1 0 1 0 0"] + ["-"] * 10 + ["-", "test"]
            return "\t".join(cells) + "\n"

        cases = [
            ("key colour", row("BUTTONPANELCLOSE", "0", key="white"), ":2: colour 'white'"),
            ("key with alpha", row("BUTTONPANELCLOSE", "0", key="0 0 0 0"), ":2: colour '0 0 0 0'"),
            ("face 5", row("BUTTONPANELCLOSE", "0") + row("BUTTONPANELCLOSE", "5"), ":3: unknown state '5'"),
            ("out of order", row('"Normal"', "2") + row('"Normal"', "0"), ":3: state 0 of look '\"Normal\"'"
             .replace("'\"Normal\"'", '"Normal"')),
            ("bad key", row("BUTTON PANEL", "0"), ":2: look name 'BUTTON PANEL'"),
            ("number 1", row("BUTTONPANELCLOSE#1", "0"), ":2: look name 'BUTTONPANELCLOSE#1'"),
            ("same C++ name", row("A+B", "0") + row("A_with_B", "0"), ":3: look 'A_with_B' has the C++ name"),
        ]
        for what, rows, message in cases:
            with self.subTest(what):
                self.assertIn("ui_looks_test.tsv" + message, self.refused(rows))


if __name__ == "__main__":
    unittest.main()
