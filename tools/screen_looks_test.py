#!/usr/bin/env python3
"""Self-test of the looks: the committed looks table passes with its common
styles and the message box's looks and key families, a look row out of
order or with an unknown state, colour or font and a member row without its
family stop it with the row's line, labels become ISO 8859-1 bytes; the
state notation of inline looks, looks defined once and their aliases.
"""
import pathlib
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import screen_looks  # noqa: E402
from screen_fixtures import (  # noqa: E402
    ALIASES, HEADER, HERE, MENU_ICONS, SCREEN_HEADER, SETUP_WINDOW, TABLE, TableTest, member, menu_look, row, widget)


class LooksTable(TableTest):
    """The looks table and the C++ it becomes."""

    def test_the_committed_table_holds_the_common_styles(self):
        looks, faces, _ = screen_looks.read_looks([str(TABLE)])
        self.assertEqual(looks[:5], ["styleFrame1TextBlackCentredStates02", "styleFrame2TextBlackCentred",
                                     "styleFrame1TextBlackCentredState4", "styleFrame1TextBlackWhiteState4",
                                     "styleFrame2SelectedWhite"])
        states = {look: [(f["state"], f["border"]) for f in faces if f["look"] == look] for look in looks}
        self.assertEqual(states["styleFrame2SelectedWhite"], [(0, 2), (2, 2), (4, 2)])
        self.assertEqual(states["styleFrame1TextBlackCentredState4"], [(0, 1), (2, 1), (4, 1)])
        white = [f for f in faces if f["look"] == "styleFrame1TextBlackWhiteState4" and f["state"] == 4][0]
        self.assertEqual(white["text"], ((1, 0, 1, 0, 1), (True, False, 255, 255, 255, False, 0), 5))
        selected = [f for f in faces if f["look"] == "styleFrame2SelectedWhite" and f["state"] == 2][0]
        self.assertEqual(selected["fill"][2:5], (255, 255, 255))
        self.assertEqual(selected["border colour"][2:5], (255, 255, 255))
        result, (header, source, manifest) = self.looks()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("styleFrame2SelectedWhite = 4,", header)
        self.assertIn(f"kFaceCount = {len(faces)};", header)
        self.assertIn('{"styleFrame2SelectedWhite", 9, 3, false},', source)
        self.assertTrue(manifest.startswith("name\twidth\theight\ttransparent\n"))

    def test_the_message_box_keys_and_frames(self):
        looks, faces, members = screen_looks.read_looks([str(TABLE)])

        def labels(family, source):
            return [label for look, label, where in members if look == family and where == source]

        def face(look, state):
            return [f for f in faces if f["look"] == look and f["state"] == state][0]

        # The keyboard keys and page controls: six families.
        families = sorted({f["look"] for f in faces if f["source"] == "message box keys"})
        self.assertEqual(families, ["styleKeyboardKey", "styleKeyboardKeyNoDisabledFace", "styleKeyboardSpaceKey",
                                    "stylePageIndicator", "stylePagingNextKey", "stylePagingPrevKey"])
        keys = labels("styleKeyboardKey", "message box keys")
        cyrillic = [k for k in keys if k.startswith("&#")] + labels("styleKeyboardKeyNoDisabledFace",
                                                                     "message box keys")
        self.assertEqual(len(cyrillic), 46)
        self.assertEqual(keys[keys.index("&#1040;") + 6], "&#1025;", "Ё at row 1, column 7")
        self.assertEqual(labels("styleKeyboardKeyNoDisabledFace", "message box keys"), ["&#1065;"])
        self.assertIn("\u00a1", keys)
        self.assertIn("\u00bf", keys)
        self.assertEqual(labels("stylePageIndicator", "message box keys"), ["1 / 1", "1 / 2"])
        key = [(f["state"], f["border"], f["background"][0], f["background"][1][2:5]) for f in faces
               if f["look"] == "styleKeyboardKey"]
        self.assertEqual(key, [(0, 1, "BUTTONIDIALOGREGULARNORMAL", (255, 255, 255)),
                               (1, -1, "BUTTONIDIALOGREGULARDISABLED", (0, 0, 0)),
                               (2, 1, "BUTTONIDIALOGREGULARPRESSED", (255, 255, 255))])
        self.assertEqual(face("styleKeyboardKey", 2)["label"][1:], ((1, 0, 1, 0, 1), (True, False, 255, 255, 255,
                                                                                      False, 0), 5))
        self.assertEqual([f["state"] for f in faces if f["look"] == "styleKeyboardKeyNoDisabledFace"], [0, 2])
        self.assertEqual(face("stylePagingNextKey", 6)["icon"][0], "BUTTONPANELPAGINGNEXTPRESSED")
        self.assertEqual(face("stylePageIndicator", 0)["label"][3], 1, "the small font")

        # The frames, buttons and entry fields.
        keys = labels("styleKeyboardKey", "message box")
        self.assertEqual(len(keys), 71)
        self.assertEqual((keys[0], keys[-1]), ("A", "\\"))
        self.assertEqual(keys[keys.index("\u00a5") + 1:keys.index("\u00a5") + 3], ["\u00ff", "\u00a2"])
        self.assertIn("&#8364;", keys)
        self.assertIn("-", keys)
        self.assertEqual([f["background"][0] for f in faces if f["look"] == "styleSelectorCyrillicCapitals"],
                         ["BUTTONPANELKEYBOARDUPPERCYRIILIC" + s for s in ("NORMAL", "DISABLED", "PRESSED",
                                                                            "DISABLED", "PRESSED")])
        digits = [f["background"][0] for f in faces if f["look"].startswith("styleDigitPadKey")]
        self.assertEqual((len(digits), digits[0], digits[-1]), (30, "BUTTONPANELKEYBOARD1NORMAL",
                                                                "BUTTONPANELKEYBOARD0PRESSED"))
        close = face("styleCloseButton", 2)
        self.assertEqual((close["border"], close["background"], close["icon"], close["fill"][0]), (1, None, None, False))
        active = face("styleCloseButton", 4)
        self.assertEqual(active["background"][::2], ("BACK", (1, 0, 0, 0, 1)))
        self.assertEqual(active["icon"][::2], ("I_SMALL_ALERT", (1, 0, 1, 0, 0)))
        self.assertFalse(face("styleMsgBoxRoot", 0)["background"][1][0], "no transparent colour")
        self.assertEqual(face("styleMessageTextWithModelIcon", 0)["icon"][0], None, "the model's picture")

        # The letter pages and marks: 95 + 3 keys, one indicator, two marks.
        self.assertEqual(len(labels("styleKeyboardKey", "message box letters")), 95)
        self.assertEqual(labels("styleKeyboardKeyNoDisabledFace", "message box letters"), ["&#1097;", "/", "&"])
        self.assertEqual(labels("stylePageIndicator", "message box letters"), ["2 / 2"])
        marks = {f["look"]: f["background"] for f in faces if f["source"] == "message box letters"}
        self.assertEqual(marks, {"styleConfirmBanderole": ("ICONBANDEROLERIGHTCONFIRM", (True, False, 255, 255, 255,
                                                                                        False, 0), (0, 0, 0, 0, 0)),
                                 "styleConfirmBanderoleAtRight": ("ICONBANDEROLERIGHTCONFIRM", (True, False, 255, 255,
                                                                                               255, False, 0),
                                                                  (2, 0, 0, 0, 0))})

        # Every label stands once per family, and becomes its bytes.
        self.assertEqual(len(members), len(set((look, label) for look, label, _ in members)))
        _, (_, source, _) = self.looks()
        self.assertIn('{styleKeyboardKey, "\\377"},', source)
        self.assertIn('{styleKeyboardKey, "&#8364;"},', source)
        self.assertIn('{styleKeyboardKey, "\\\\"},', source)

    def test_faults_stop_the_generator_with_their_line(self):
        cases = [
            ("state 1 before 0", row("a", "0") + row("b", "1") + row("b", "0"), ":3: state 1 of look b"),
            ("state 3 before 2", row("a", "3") + row("a", "2"), ":2: state 3 of look a before its base"),
            ("state 0 twice", row("a", "0") + row("a", "0"), ":3: state 0 of look a after state 0"),
            ("state 5", row("a", "5"), ":2: unknown state '5'"),
            ("state word", row("a", "x"), ":2: unknown state 'x'"),
            ("colour", row("a", "0", fill="256 0 0"), ":2: '256' is no value"),
            ("colour cells", row("a", "0", fill="1 2"), ":2: colour '1 2'"),
            ("text colour", row("a", "0", text_colour="red"), ":2: colour 'red'"),
            ("border", row("a", "0", border="9"), ":2: unknown border style"),
            ("rows apart", row("a", "0") + row("b", "0") + row("a", "2"), ":4: the rows of look a"),
            ("two labels", row("a", "0", label="OK") + row("a", "2", label="No"), ":3: look a has a second label"),
            ("member of no family", row("a", "0", label="OK") + member("a", "B"), ":3: a is no family"),
            ("member before its family", member("k", "B") + row("k", "0", label="<member>"), ":2: k is no family"),
            ("member twice", row("k", "0", label="<member>") + member("k", "B") + member("k", "B"),
             ":4: k has a member 'B' already"),
            ("member with a face", row("k", "0", label="<member>") + member("k", "B", background="X"),
             ":3: a member of k gives its label and source only"),
            ("member without label", row("k", "0", label="<member>") + member("k", "-"), ":3: a member of k needs"),
            ("beyond latin-1", row("k", "0", label="<member>") + member("k", "\u0416"), ":3: label 'Ж' is not ISO"),
        ]
        for what, rows, message in cases:
            with self.subTest(what):
                result, _ = self.looks(rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("ui_looks_test.tsv" + message, result.stderr)

    def test_an_image_name_may_hold_single_blanks_between_its_words(self):
        result, (_, source, manifest) = self.looks(row("a", "0", background="ICON JEANS NORMAL", size="60x51"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('"ICON JEANS NORMAL"', source)
        self.assertIn("ICON JEANS NORMAL\t60\t51", manifest)
        for name in (" ICON", "ICON ", "ICON  JEANS"):
            with self.subTest(name=name):
                result, _ = self.looks(row("a", "0", background=name))
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("image name", result.stderr)

    def test_members_get_the_family_label_and_their_bytes(self):
        rows = (row("k", "0", label="<member>") + row("k", "2", border="-", label="<member>")
                + member("k", '"-"') + member("k", "\u00c47") + row("m", "0", background="model"))
        result, (header, source, manifest) = self.looks(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("kLookMemberCount = 2;", header)
        self.assertIn('{k, "-"},', source)
        self.assertIn('{k, "\\3047"},', source, "an octal escape, so that the 7 stays a digit")
        self.assertIn('{"k", 0, 2, true},', source)
        self.assertIn('{"m", 2, 1, false},', source)
        self.assertIn("{0, 2, -1, ", source, "border - is left as it is")
        self.assertIn('{"", {false, false, 0, 0, 0, false, 0}, {1, 0, 1, 0, false}}', source)
        self.assertEqual(manifest, "name\twidth\theight\ttransparent\n", "the model's picture is no image")


def bitmap_of(face, part):
    b = face[part]
    return None if b is None else (b[0], b[1][2:5] if b[1][0] else None, b[2])


class StateNotation(unittest.TestCase):
    def test_the_defaults_and_the_forms(self):
        menu = screen_looks.inline_look(menu_look("ICON_12_001_01NORMAL"), "t")
        self.assertEqual([(f["state"], f["border"]) for f in menu], [(0, 1), (2, 1), (6, 1)])
        self.assertEqual([bitmap_of(f, "background") for f in menu],
                         [("BUTTONPANELMORENORMAL", (255, 255, 255), (2, 5, 2, 5, 0)), None,
                          ("BUTTONPANELMOREPRESSED", (255, 255, 255), (2, 5, 2, 5, 0))])
        self.assertEqual([bitmap_of(f, "icon") for f in menu],
                         [("ICON_12_001_01NORMAL", (255, 255, 255), (1, 0, 1, 0, 0)), None, ("ICON_12_001_01NORMAL", (255, 255, 255), (1, 0, 1, 0, 0))])
        self.assertEqual([menu[1][k] for k in ("fill", "border colour", "background", "icon", "label", "text")],
                         [(False, False, 0, 0, 0, False, 0)] * 2 + [None] * 4, "s2 empty: the border alone")
        page = screen_looks.inline_look(SETUP_WINDOW[7], "t")
        self.assertEqual(page[0]["border"], 2)
        same = screen_looks.inline_look("s0 bg A; s1 bg B align(1,0,1,0,1); s2 as s0; s3 as s1", "t")
        self.assertEqual([f["border"] for f in same], [1, -1, 1, -1], "odd states keep the derived border")
        self.assertEqual(screen_looks.face_key(same[3])[1:], screen_looks.face_key(same[1])[1:])
        self.assertEqual(screen_looks.face_key(same[2])[1:], screen_looks.face_key(same[0])[1:])
        fill = screen_looks.inline_look("s0 fill rgb(0,174,0) alpha 76", "t")[0]
        self.assertEqual(fill["fill"], (True, False, 0, 174, 0, True, 76))
        texts = screen_looks.inline_look('s0 text "ok" f8 white align(0,4,1,0,1), text2 f5 black; '
                                         's1 icon model align(0,0,0,0,0) , bg X key rgb(1,2,3)', "t")
        self.assertEqual(texts[0]["label"], ("ok", (0, 4, 1, 0, 1), (True, False, 255, 255, 255, False, 0), 8))
        self.assertEqual(texts[1]["icon"][0], None)
        self.assertEqual(texts[1]["background"][1][2:5], (1, 2, 3))
        for cell in SETUP_WINDOW + [menu_look(icon) for icon in MENU_ICONS]:
            with self.subTest(cell):
                self.assertTrue(screen_looks.inline_look(cell, "t"))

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
                with self.assertRaises(screen_looks.LookError) as caught:
                    screen_looks.inline_look(cell, "t.tsv:3")
                self.assertIn("t.tsv:3", str(caught.exception))
                self.assertIn(message, str(caught.exception))


class LooksDefinedOnce(unittest.TestCase):
    """A look's name is one definition among all looks tables: a later table
    may repeat it with the same rows, never with others."""

    def test_a_repeated_look_is_one_definition_checked_equal(self):
        with tempfile.TemporaryDirectory() as folder:
            first, second = pathlib.Path(folder) / "ui_looks_a.tsv", pathlib.Path(folder) / "ui_looks_b.tsv"
            first.write_text(HEADER + row("styleA", "0", fill="1 2 3") + row("styleA", "2"), encoding="utf-8")
            second.write_text(HEADER + row("styleB", "0") + row("styleA", "0", fill="1 2 3", size="9x9")
                              + row("styleA", "2"), encoding="utf-8")
            looks, faces, _ = screen_looks.read_looks([str(first), str(second)])
            self.assertEqual(looks, ["styleA", "styleB"])
            self.assertEqual([f["line"] for f in faces if f["look"] == "styleA"], [2, 3], "the first definition's")
            second.write_text(HEADER + row("styleB", "0") + row("styleA", "0", fill="1 2 4") + row("styleA", "2"),
                              encoding="utf-8")
            with self.assertRaisesRegex(screen_looks.LookError, r"ui_looks_b.tsv:3: look 'styleA' is defined already "
                                                                r"\(.*ui_looks_a.tsv:2\), with other faces"):
                screen_looks.read_looks([str(first), str(second)])
            second.write_text(HEADER + row("styleA", "0", fill="1 2 3"), encoding="utf-8")
            with self.assertRaisesRegex(screen_looks.LookError, "ui_looks_b.tsv:2: .* with other faces"):
                screen_looks.read_looks([str(first), str(second)])


class LookAliases(unittest.TestCase):
    """Second names of looks: a screen cell takes either name, the header
    gives each alias its look's value, and a broken alias table stops every
    half with its line."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)
        self.looks = self.root / "ui_looks_test.tsv"
        self.looks.write_text(HEADER + row("styleA", "0") + row("styleB", "0", label="<member>")
                              + member("styleB", "x"), encoding="utf-8")

    def tearDown(self):
        self.tmp.cleanup()

    def aliases(self, rows):
        path = self.root / "aliases.tsv"
        path.write_text("alias\tlook\n" + rows, encoding="utf-8")
        return path

    def run_gen(self, *args):
        return subprocess.run([sys.executable, str(HERE / "gen_screens.py"), *map(str, args)],
                              capture_output=True, text=True)

    def test_both_halves_take_either_name(self):
        aliases = self.aliases("styleDescriptive\tstyleA\n")
        out = [self.root / n for n in ("looks.h", "looks.cpp", "manifest.tsv")]
        result = self.run_gen("looks", "--aliases", aliases, self.looks, *out)
        self.assertEqual(result.returncode, 0, result.stderr)
        header = out[0].read_text(encoding="utf-8")
        self.assertIn("    eLookCount,\n    styleDescriptive = styleA\n};", header)
        screen = self.root / "win.tsv"
        screen.write_text(SCREEN_HEADER + widget("root", "-", "panel", "0,0 800x480", look="styleDescriptive")
                          + widget("a", "root", "panel", "0,0 10x10", look="styleA"), encoding="utf-8")
        source = self.root / "s.cpp"
        result = self.run_gen("screens", self.looks, "--aliases", aliases, "--", screen, self.root / "s.h", source)
        self.assertEqual(result.returncode, 0, result.stderr)
        text = source.read_text(encoding="utf-8")
        self.assertIn("applyLook(wRoot, styleA);", text)
        self.assertIn("applyLook(wA, styleA);", text)
        result = self.run_gen("screens", self.looks, "--", screen, self.root / "s.h", source)
        self.assertIn("win.tsv:2: unknown look 'styleDescriptive'", result.stderr, "no alias without its table")

    def test_broken_alias_tables_are_refused_with_their_line(self):
        for rows, message in [
                ("styleC\tstyleNone\n", "aliases.tsv:2: alias 'styleC' names no look"),
                ("styleA\tstyleA\n", "aliases.tsv:2: alias 'styleA' is the name of a look"),
                ("styleC\tstyleA\nstyleC\tstyleA\n", "aliases.tsv:3: alias 'styleC' given twice"),
                ("style-c\tstyleA\n", "aliases.tsv:2: alias 'style-c' is no C++ name"),
                ("styleC\tstyleB\n", "aliases.tsv:2: alias 'styleC' names the family styleB"),
                ("styleC\n", "aliases.tsv:2: 1 cells"),
        ]:
            with self.subTest(message):
                aliases = self.aliases(rows)
                out = [self.root / n for n in ("looks.h", "looks.cpp", "manifest.tsv")]
                for args in (("looks", "--aliases", aliases, self.looks, *out),
                             ("bake", "--aliases", aliases, self.looks, self.root / "g.zip")):
                    result = self.run_gen(*args)
                    self.assertNotEqual(result.returncode, 0)
                    self.assertIn(message, result.stderr)

    def test_the_committed_aliases_name_looks_of_the_committed_tables(self):
        looks, _, _ = screen_looks.with_aliases(
            screen_looks.read_looks([str(p) for p in sorted((HERE / "tables").glob("ui_looks_*.tsv"))]), str(ALIASES))
        self.assertTrue(looks.aliases)
        self.assertTrue(set(looks.aliases.values()) <= set(looks))


if __name__ == "__main__":
    unittest.main()
