#!/usr/bin/env python3
"""Self-test of the screen generator: the committed looks and screen tables
pass, a fixture layout's builder makes its calls in the style pattern's
order and broken screen tables are refused with their line; the looks table passes with
its common styles and the message box's looks and key families, a look row
out of order or with an unknown state, colour or font and a member row
without its family stop it with the row's line, labels become ISO 8859-1
bytes, and the bake writes one labelled PNG of the manifest's size per image
name. The layout half: decks, lists, key rows and their faults."""
import collections
import pathlib
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile
import zlib

HERE = pathlib.Path(__file__).resolve().parent
TABLE = HERE / "tables" / "ui_looks_22.tsv"
ALIASES = HERE / "tables" / "ui_look_aliases.tsv"
sys.path.insert(0, str(HERE))
import gen_screens  # noqa: E402
import uifaces  # noqa: E402
import tsvtable  # noqa: E402

HEADER = "\t".join(gen_screens.COLUMNS) + "\n"


def member(look, label, **cells):
    values = {c: "-" for c in gen_screens.COLUMNS}
    values.update({"look": look, "state": "member", "label": label, "source": "test"}, **cells)
    return "\t".join(values[c] for c in gen_screens.COLUMNS) + "\n"


def row(look, state, border="1", fill="-", background="-", key="-", size="-", text_colour="-", label="-",
        label_colour="0 0 0", icon="-"):
    cells = {c: "-" for c in gen_screens.COLUMNS}
    cells.update({"look": look, "state": state, "border": border, "fill": fill, "background": background,
                  "background key": key, "face size": size, "source": "test"})
    if background != "-":
        cells["background alignment"] = "1 0 1 0 0"
    if text_colour != "-":
        cells.update({"text alignment": "1 0 1 0 0", "text colour": text_colour, "text font": "5"})
    if label != "-":
        cells.update({"label": label, "label alignment": "0 4 1 0 1", "label colour": label_colour, "label font": "8"})
    if icon != "-":
        cells.update({"icon": icon, "icon alignment": "1 0 0 85 0"})
    return "\t".join(cells[c] for c in gen_screens.COLUMNS) + "\n"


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


class Generator(unittest.TestCase):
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

    def test_the_committed_table_holds_the_common_styles(self):
        looks, faces, _ = gen_screens.read_looks([str(TABLE)])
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
        looks, faces, members = gen_screens.read_looks([str(TABLE)])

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

    def test_the_manifest_takes_the_largest_size_and_the_bake_one_face_per_name(self):
        rows = (row("a", "0", background="BTN_NORMAL", key="255 255 255", size="120x40")
                + row("a", "2", background="BTN_SELECTED", key="255 255 255", size="120x40")
                + row("b", "0", background="BTN_NORMAL", size="200x30")
                + row("c", "0", background="ICON_1"))
        result, (_, source, manifest) = self.looks(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(manifest, "name\twidth\theight\ttransparent\n"
                                   "BTN_NORMAL\t200\t40\t255 255 255\n"
                                   "BTN_SELECTED\t120\t40\t255 255 255\n"
                                   "ICON_1\t32\t32\t-\n")
        self.assertIn('{"BTN_NORMAL", {true, false, 255, 255, 255, false, 0}, {1, 0, 1, 0, false}}', source)
        archive = self.root / "ui_graphics.zip"
        result = self.run_on("bake", str(archive), rows=rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(archive) as z:
            self.assertEqual(z.namelist(), ["BTN_NORMAL.png", "BTN_SELECTED.png", "ICON_1.png"])
            self.assertEqual(png_size(z.read("BTN_NORMAL.png")), (200, 40))
            self.assertEqual(png_size(z.read("ICON_1.png")), (32, 32))
        first = archive.read_bytes()
        self.run_on("bake", str(archive), rows=rows)
        self.assertEqual(archive.read_bytes(), first)
        # Pictures found by name at run time come from their own table.
        images = self.root / "ui_run_images.tsv"
        images.write_text("image\twidth\theight\tsource\nfoot_1C\t24\t16\ttest\n", encoding="utf-8")
        result = self.run_on("bake", str(images), str(archive), rows=rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(archive) as z:
            self.assertEqual(png_size(z.read("foot_1C.png")), (24, 16))
        # A name that says nothing takes the words of its row: the face
        # differs from the one its name alone gives.
        images.write_text("image\twidth\theight\tsource\twords\nusdf0023\t60\t40\ttest\n", encoding="utf-8")
        self.run_on("bake", str(images), str(archive), rows=rows)
        with zipfile.ZipFile(archive) as z:
            plain = z.read("usdf0023.png")
        images.write_text("image\twidth\theight\tsource\twords\nusdf0023\t60\t40\ttest\tDesign preview\n",
                          encoding="utf-8")
        self.assertEqual(gen_screens.run_image_words([str(images)]), {"usdf0023": ["Design", "preview"]})
        self.run_on("bake", str(images), str(archive), rows=rows)
        with zipfile.ZipFile(archive) as z:
            self.assertNotEqual(z.read("usdf0023.png"), plain)
        images.write_text("image\twidth\theight\tsource\nfoot 1C\t24\t-\ttest\n", encoding="utf-8")
        result = self.run_on("bake", str(images), str(archive), rows=rows)
        self.assertIn("ui_run_images.tsv:2: image 'foot 1C' needs a plain name and a size", result.stderr)

    def test_a_skin_archive_holds_each_image_of_its_table(self):
        images = self.root / "ui_skin_1_images.tsv"
        images.write_text("image\twidth\theight\tsource\nskin_preview\t170\t60\ttest\n"
                          "wallpapertexture01\t80\t48\ttest\n", encoding="utf-8")
        archive = self.root / "ui_skin_1.zip"
        run = [sys.executable, str(HERE / "gen_screens.py"), "skin", str(images), str(archive)]
        result = subprocess.run(run, capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(archive) as z:
            self.assertEqual(z.namelist(), ["skin_preview.png", "wallpapertexture01.png"])
            self.assertEqual(png_size(z.read("wallpapertexture01.png")), (80, 48))
        images.write_text("image\twidth\theight\tsource\nskin preview\t170\t60\ttest\n", encoding="utf-8")
        result = subprocess.run(run, capture_output=True, text=True)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("needs a plain name and a size", result.stderr)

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

    def test_a_placeholder_is_framed_and_worded_in_the_colours_of_its_state(self):
        styles = gen_screens.vocabulary().styles
        fill, frame, text = styles[("button", "normal")]
        rows = gen_screens.placeholder("BTN_OK_NORMAL", 60, 30)
        self.assertEqual((rows[0][5], rows[29][59], rows[15][1]), (frame, frame, fill))
        self.assertIn(text, {px for row in rows for px in row}, "its words")
        self.assertEqual(gen_screens.placeholder("BTN_OK_PRESSED", 60, 30)[15][1], styles[("button", "pressed")][0])
        data = gen_screens.png(rows, [("key", "value")])
        self.assertIn(b"tEXtkey\0value", data)
        idat = data.index(b"IDAT")
        length = struct.unpack(">I", data[idat - 4:idat])[0]
        raw = zlib.decompress(data[idat + 4:idat + 4 + length])
        self.assertEqual(len(raw), 30 * (1 + 60 * 3))

    def test_a_picture_laid_at_a_side_ahead_of_its_looks_text_is_baked_as_an_icon_beside_it(self):
        def aligned(text, alignment):
            return text.replace("1 0 1 0 0", alignment, 1)

        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + aligned(row("lamp", "0", background="LAMP", text_colour="0 0 0"), "0 10 1 0 1")
                         + aligned(row("right", "0", background="LAMP", text_colour="0 0 0"), "2 10 1 0 1")
                         + row("lit", "0", background="LAMP")
                         + aligned(row("banner", "0", background="BANNER"), "0 10 1 0 1")
                         + aligned(row("top", "0", background="HEAD", text_colour="0 0 0"), "1 0 0 5 1")
                         + aligned(row("uncut", "0", background="WIDE", text_colour="0 0 0"), "0 10 1 0 0")
                         + aligned(row("coded", "0", background="AS0-1", text_colour="0 0 0"), "0 10 1 0 1")
                         + aligned(row("named", "0", background="NAMETAG", text_colour="0 0 0"), "0 10 1 0 1"),
                         encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        (screens / "w.tsv").write_text("\t".join(gen_screens.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, "panel", place, "-", "-", "-", "-", look, "-", "test"]) + "\n"
            for n, p, place, look in [("root", "-", "0,0 800x480", "-"), ("signal", "root", "0,0 700x100", "lamp"),
                                      ("other", "root", "0,100 225x51", "right"),
                                      ("lamp", "root", "0,160 360x107", "lit"),
                                      ("banner", "root", "0,270 500x60", "banner"),
                                      ("stack", "root", "0,330 300x120", "top"),
                                      ("wide", "root", "300,330 400x90", "uncut"),
                                      ("line", "root", "0,420 200x50", "coded"),
                                      ("first", "root", "200,420 200x40", "named")]),
            encoding="utf-8")
        entries, usage = gen_screens.baked_faces(gen_screens.read_looks([str(looks)]), [], [str(screens)])
        self.assertEqual({n: (w, h) for n, w, h, _ in entries},
                         {"LAMP": (107, 107), "BANNER": (500, 60), "HEAD": (300, 120), "WIDE": (400, 90),
                          "AS0-1": (50, 50), "NAMETAG": (40, 40)},
                         "a lamp that cuts the room ahead of its text leaves the text the rest of the widget, "
                         "wherever else it is worn; a picture without a text of its look, one above its text and "
                         "one that cuts nothing keep the widget's size")
        self.assertEqual((usage["NAMETAG"], usage["AS0-1"], usage["WIDE"]), ("button", "text", "text"),
                         "an icon beside its look's text says its name's words, unless the name is of codes; a body"
                         " under the text says nothing")

    def test_a_symbol_whose_sibling_writes_only_below_its_middle_says_its_words_above_it_on_its_own_face(self):
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("c", "0", background="BTN_CLOCK") + row("u", "0", text_colour="0 0 0"),
                         encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        (screens / "w.tsv").write_text("\t".join(gen_screens.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, kind, place, "-", "-", "-", "id=1" if n == "moved" else "-", look, "-", "test"]) + "\n"
            for n, p, kind, place, look in [("root", "-", "panel", "0,0 800x480", "-"),
                                            ("clock", "root", "panel", "0,0 50x38", "c"),
                                            ("moved", "root", "panel", "400,0 50x38", "c"),
                                            ("moving", "root", "panel", "400,34 60x19", "u"),
                                            ("time", "root", "panel", "0,34 60x19", "u"),
                                            ("high", "root", "panel", "100,0 50x38", "c"),
                                            ("over", "root", "panel", "100,10 60x40", "u"),
                                            ("key", "root", "action", "200,0 50x38", "c"),
                                            ("label", "root", "panel", "200,34 60x19", "u"),
                                            ("marker", "root", "panel", "300,0 50x38", "c"),
                                            ("handle", "root", "panel", "310,5 30x30", "c"),
                                            ("value", "root", "panel", "300,34 60x19", "u")]),
            encoding="utf-8")
        read = gen_screens.read_looks([str(looks)])
        _, usage = gen_screens.baked_faces(read, [], [str(screens)])
        self.assertEqual(usage["BTN_CLOCK"], "symbol")
        self.assertEqual(gen_screens.above_faces(read, [str(screens / "w.tsv")], usage),
                         {("w", "clock"): {"BTN_CLOCK": None}},
                         "not where the sibling's text reaches above the middle, nor on a clickable, under a"
                         " sibling's picture or on a part its control moves")

    def test_a_bar_graphs_fill_says_nothing_under_its_value(self):
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("gauge", "0", text_colour="0 0 0") + row("gauge", "2", icon="BARFILL",
                                                                             text_colour="255 255 255")
                         + row("knob", "0", icon="BARKNOB", text_colour="0 0 0")
                         + row("trough", "0", background="BARTROUGH"), encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        (screens / "w.tsv").write_text("\t".join(gen_screens.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, kind, place, "-", "-", model, "-", look, "-", "test"]) + "\n"
            for n, p, kind, place, model, look in [("level", "-", "binding", "-", "value", "-"),
                                                   ("root", "-", "panel", "0,0 800x480", "-", "-"),
                                                   ("well", "root", "panel", "0,0 110x40", "-", "trough"),
                                                   ("free", "well", "bargraph", "6,7 98x28", "level", "gauge"),
                                                   ("speed", "root", "bargraph", "0,40 98x28", "level", "knob"),
                                                   ("knob", "root", "action", "0,80 98x28", "-", "knob")]),
            encoding="utf-8")
        read = gen_screens.read_looks([str(looks)])
        _, usage = gen_screens.baked_faces(read, [], [str(screens)])
        self.assertTrue(usage["BARFILL"].endswith("decor"), usage["BARFILL"])
        self.assertEqual(gen_screens.toned_faces(read, [str(screens / "w.tsv")], usage), {},
                         "no bar's own face takes the tone of texts it never draws")
        self.assertFalse(usage["BARKNOB"].endswith("decor"), "a button wears it too: it says what it is")
        # Only the first face's black text is drawn over the fill (the white
        # one of the bar's face never is): the fill stands apart from the
        # trough, and the text stands out on both.
        fill = gen_screens.placeholder("BARFILL", 98, 28, usage=usage["BARFILL"])[14][50]
        trough = gen_screens.placeholder("BARTROUGH", 110, 40, usage=usage["BARTROUGH"])[20][55]
        self.assertGreater(uifaces.contrast(fill, trough), 2.0, (usage["BARFILL"], usage["BARTROUGH"]))
        for ground in (fill, trough):
            self.assertGreaterEqual(uifaces.contrast((0, 0, 0), ground), uifaces.MIN_CONTRAST, ground)

    def test_an_unsized_face_takes_the_size_of_the_largest_widget_that_wears_it(self):
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("a", "0", background="BTN_NORMAL") + row("b", "0", background="BG_PANEL",
                                                                            size="40x20")
                         + row("k", "0", background="BTN_KEY", label="K") + row("t", "0", background="FIELD",
                                                                              text_colour="0 0 0")
                         + row("w", "0", background="BG_POPUP") + row("v", "0", text_colour="255 255 255")
                         + row("m", "0", background="BG_MIXED") + row("u", "0", text_colour="0 0 0")
                         + row("c", "0", background="BTN_CLOCK") + row("bk", "0", background="BG_BACK"),
                         encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        cells = gen_screens.SCREEN_COLUMNS
        (screens / "w.tsv").write_text("\t".join(cells) + "\n" + "".join(
            "\t".join([n, p, "action" if n == "z" else "panel", place, "-", "-", "-", "-", look, "-", "test"]) + "\n"
            for n, p, place, look in [("root", "-", "0,0 800x480", "-"), ("x", "root", "10,10 120x50", "a"),
                                      ("y", "root", "10,70 90x60", "a"), ("z", "root", "700,400 90x60", "b"),
                                      ("popup", "root", "0,0 400x300", "w"), ("note", "popup", "10,10 100x20", "v"),
                                      ("key", "popup", "10,40 70x70", "k"), ("mixed", "root", "0,310 200x100", "m"),
                                      ("white", "mixed", "0,0 90x20", "v"), ("black", "mixed", "0,30 90x20", "u"),
                                      ("clock", "root", "500,0 50x38", "c"), ("time", "root", "495,34 60x19", "u"),
                                      ("back", "root", "600,200 150x100", "bk"),
                                      ("counter", "root", "610,210 60x20", "v")]),
            encoding="utf-8")
        entries, usage = gen_screens.baked_faces(gen_screens.read_looks([str(looks)]), [], [str(screens)])
        self.assertEqual(entries, [("BG_BACK", 150, 100, []), ("BG_MIXED", 200, 100, []), ("BG_PANEL", 40, 20, []),
                                   ("BG_POPUP", 400, 300, []),
                                   ("BTN_CLOCK", 50, 38, []), ("BTN_KEY", 70, 70, []), ("BTN_NORMAL", 120, 60, []),
                                   ("FIELD", 32, 32, [])],
                         "the looks' own size holds where they give one, the default where no widget wears it")
        self.assertEqual(usage, {"BG_PANEL": "button", "BTN_NORMAL": "button", "BTN_KEY": "plain", "FIELD": "text",
                                 "BG_POPUP": "dark decor", "BG_MIXED": "mid decor", "BTN_CLOCK": "symbol",
                                 "BG_BACK": "dark decor"},
                         "a body under a widget's own label is plain, one under its text says nothing (the text does), a"
                         " background no button wears only decorates, dark where a widget inside it writes light text"
                         " (a key's own black label is not on it, a later sibling's white text over it is), mid-grey"
                         " under light and dark text; one whose lower"
                         " half a sibling writes on shows its symbol alone")
        rows = gen_screens.placeholder("BG_POPUP", 60, 30, usage=usage["BG_POPUP"])
        self.assertEqual(len({px for row in rows[2:-2] for px in row[2:-2]}), 1, "a decoration says nothing")
        rows = gen_screens.placeholder("FIELD", 60, 30, usage=usage["FIELD"])
        self.assertEqual(len({px for row in rows[2:-2] for px in row[2:-2]}), 1, "nor a body under its widget's text")
        styles = gen_screens.vocabulary().styles
        for text in ((0, 0, 0), (255, 255, 255)):
            self.assertGreaterEqual(uifaces.contrast(styles[("mid", "normal")][0], text), uifaces.MIN_CONTRAST)

    def test_the_picture_of_a_see_through_panel_is_baked_clear(self):
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("over", "0", background="PANELHELPNORMAL", key="255 255 255", size="800x480")
                         + row("shut", "0", background="PANELSHUTNORMAL", key="255 255 255", size="800x480"),
                         encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        (screens / "w.tsv").write_text("\t".join(gen_screens.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, "panel", "0,0 800x480", "-", "-", "-", settings, look, "-", "test"]) + "\n"
            for n, p, settings, look in [("root", "-", "-", "-"), ("pick", "root", "seethrough", "over"),
                                         ("cover", "root", "-", "shut")]), encoding="utf-8")
        _, usage = gen_screens.baked_faces(gen_screens.read_looks([str(looks)]), [], [str(screens)])
        self.assertEqual(usage.get("PANELHELPNORMAL"), "clear")
        self.assertNotEqual(usage.get("PANELSHUTNORMAL"), "clear", "an unmarked panel of the same kind stays whole")

    def test_a_body_takes_the_tone_its_state_and_every_colour_written_or_drawn_on_it_need(self):
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("p", "0", background="BTN_GO_PRESSED", text_colour="0 0 0")
                         + row("n", "0", background="BTN_NUMBER", label="1", label_colour="34 106 255")
                         + row("g", "0", background="BG_PAGE", icon="PANEL_MATRIX_ALTERNATE")
                         + row("f", "0", background="BTN_FABRIC")
                         + row("i", "0", icon="ICON_FOOT", text_colour="150 150 150"), encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        (screens / "w.tsv").write_text("\t".join(gen_screens.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, klass, place, "-", "-", "-", settings, look, "-", "test"]) + "\n"
            for n, p, klass, place, settings, look in [
                ("root", "-", "panel", "0,0 800x480", "-", "-"), ("go", "root", "action", "10,10 90x60", "-", "p"),
                ("number", "root", "action", "10,80 90x60", "-", "n"),
                ("page", "root", "panel", "200,0 400x300", "-", "g"),
                ("version", "page", "panel", "10,100 200x30", "-", 's0 text "Version" f3 white'),
                ("fabric", "root", "action", "650,10 100x150", "drawn=255 255 255/0 0 0", "f"),
                ("foot", "root", "action", "650,200 70x66", "-", "i")]),
            encoding="utf-8")
        _, usage = gen_screens.baked_faces(gen_screens.read_looks([str(looks)]), [], [str(screens)])
        written = {"BTN_GO_PRESSED": [(0, 0, 0)], "BTN_NUMBER": [(34, 106, 255)], "BG_PAGE": [(255, 255, 255)],
                   "PANEL_MATRIX_ALTERNATE": [(255, 255, 255)], "BTN_FABRIC": [(255, 255, 255), (0, 0, 0)],
                   "ICON_FOOT": [(150, 150, 150)]}
        self.assertEqual({n: usage[n] for n in written},
                         {"BTN_GO_PRESSED": "light text", "BTN_NUMBER": "light plain", "BG_PAGE": "dark decor",
                          "PANEL_MATRIX_ALTERNATE": "dark decor", "BTN_FABRIC": "mid text",
                          "ICON_FOOT": "dark symbol"},
                         "black on a pressed face and the mid blue take a light field, an inline look's white text"
                         " a dark page and the backdrop its look lays as its icon, the stitches a widget's model"
                         " draws white and black a grey one, a look's grey text an icon it lays no background under"
                         " a dark one")
        for name, colours in written.items():
            rows = gen_screens.placeholder(name, 60, 40, usage=usage[name])
            for colour in colours:
                with self.subTest(name=name, colour=colour):
                    self.assertGreaterEqual(uifaces.contrast(rows[20][4], colour), uifaces.MIN_CONTRAST)
        (screens / "w.tsv").write_text((screens / "w.tsv").read_text().replace("255 255 255/0 0 0", "white"))
        with self.assertRaisesRegex(gen_screens.ScreenError, r"w\.tsv:7: colour 'white' is not red green blue"):
            gen_screens.baked_faces(gen_screens.read_looks([str(looks)]), [], [str(screens)])

    def test_a_faces_words_lie_in_the_part_that_every_widget_wearing_it_shows(self):
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("crumb", "0", background="BTN_CRUMB", size="80x40")
                         + row("switch", "0", background="BTN_SWITCH", size="130x70")
                         + row("value", "0", background="BTN_VALUE", size="60x70", text_colour="0 0 0")
                         + row("a", "0", background="BTN_OTHER")
                         + row("page", "0", background="ICONPAGE", size="800x480"), encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        cells = gen_screens.SCREEN_COLUMNS
        (screens / "w.tsv").write_text("\t".join(cells) + "\n" + "".join(
            "\t".join([n, p, kind, place, "-", "-", "-", "-", look, "-", "test"]) + "\n"
            for n, p, kind, place, look in [
                ("root", "-", "panel", "0,0 800x480", "-"),
                # Centred in a narrower widget: its middle 60 columns show.
                ("narrow", "root", "action", "0,0 60x40", "crumb"),
                # Its parent shows its top 30 rows only.
                ("bar", "root", "panel", "100,0 100x30", "-"), ("low", "bar", "action", "0,0 80x40", "crumb"),
                # A button of its own on its right half.
                ("switch", "root", "action", "300,0 130x70", "switch"),
                ("edit", "switch", "action", "65,0 65x70", "a"),
                # Its own text on the middle line.
                ("value", "root", "action", "500,0 60x70", "value"),
                ("page", "root", "panel", "0,0 800x480", "page")]), encoding="utf-8")
        read = gen_screens.read_looks([str(looks)])
        entries, usage = gen_screens.baked_faces(read, [], [str(screens)])
        self.assertTrue(usage["ICONPAGE"].endswith("decor"), "a picture of the whole screen lies under all it holds")
        windows = gen_screens.screen_windows_of(str(screens))
        rooms = gen_screens.face_rooms(gen_screens.face_wearers(read, windows, entries), entries)
        self.assertEqual(rooms, {"BTN_CRUMB": (10, 0, 60, 30), "BTN_SWITCH": (0, 0, 65, 70),
                                 "BTN_VALUE": (0, 0, 60, 24)})
        fill = gen_screens.vocabulary().styles[("button", "normal")][0]
        rows = gen_screens.placeholder("BTN_CRUMB", 80, 40, room=rooms["BTN_CRUMB"])
        inked = [(x, y) for y in range(2, 38) for x in range(2, 78) if rows[y][x] != fill]
        self.assertTrue(inked, "its words")
        self.assertTrue(all(12 <= x < 68 and y < 28 for x, y in inked), "inside the part that shows, less its margin")

    def test_a_faces_words_keep_off_the_texts_laid_on_it_and_an_icon_lies_where_a_cutting_background_leaves_it(self):
        top_label = row("name", "0", border="-", label="Small").replace("0 4 1 0 1", "0 5 0 5 0")
        cut_icon = row("cut", "0", background="BTN_BACK", icon="ICON_CUT", size="70x70").replace(
            "1 0 1 0 0\t", "1 0 1 0 1\t", 1).replace("1 0 0 85 0", "1 0 1 0 0")
        cut_text = row("length", "0", background="BTN_LENGTH", size="72x73", text_colour="0 0 0").replace(
            "1 0 1 0 0\t", "0 0 1 0 1\t", 1)
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("hoop", "0", background="BTN_HOOP", size="70x66")
                         + row("dial", "0", background="BTN_DIAL", size="140x70")
                         + row("shown", "0", border="-", text_colour="0 0 0") + top_label + cut_icon + cut_text,
                         encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        cells = gen_screens.SCREEN_COLUMNS
        (screens / "w.tsv").write_text("\t".join(cells) + "\n" + "".join(
            "\t".join([n, p, kind, place, "-", "-", "own" if kind == "deck" else "-", "card" if p == "deck" else "-",
                       look, "-", "test"]) + "\n"
            for n, p, kind, place, look in [
                ("root", "-", "panel", "0,0 800x480", "-"),
                # A deck's card writes a name along its top.
                ("hoop", "root", "action", "0,0 70x66", "hoop"), ("deck", "hoop", "deck", "0,0 70x66", "-"),
                ("small", "deck", "panel", "0,0 70x66", "name"),
                # A panel writes the dial's value on its right part.
                ("dial", "root", "action", "100,0 140x70", "dial"), ("value", "dial", "panel", "52,8 81x54", "shown"),
                # The icon is centred on what the background leaves: its
                # corner.
                ("cut", "root", "action", "300,0 70x70", "cut"),
                ("length", "root", "action", "400,0 72x73", "length")]), encoding="utf-8")
        read = gen_screens.read_looks([str(looks)])
        entries, _ = gen_screens.baked_faces(read, [], [str(screens)])
        windows = gen_screens.screen_windows_of(str(screens))
        rooms = gen_screens.face_rooms(gen_screens.face_wearers(read, windows, entries), entries)
        self.assertEqual({n: rooms.get(n) for n in ("BTN_HOOP", "BTN_DIAL", "ICON_CUT")},
                         {"BTN_HOOP": (0, 27, 70, 39), "BTN_DIAL": (0, 0, 52, 70), "ICON_CUT": (0, 0, 36, 36)})
        sizes = {n: (w, h) for n, w, h, _ in entries}
        self.assertEqual(sizes["BTN_LENGTH"], (48, 73), "the text after it keeps a third of the widget")

    def test_a_face_named_by_codes_takes_the_words_of_the_widgets_that_wear_it(self):
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + "".join(row(look, "0", background=name) for look, name in [
            ("one", "ICON_12_048_01NORMAL"), ("two", "AS0-1"), ("three", "ICON_99_001_01NORMAL"),
            ("four", "BUTTONPANELSEARCHNORMAL")]) + row("five", "0") + row("five", "2", background="ICON_12_048_01NORMAL"),
            encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        cells = gen_screens.SCREEN_COLUMNS
        (screens / "w.tsv").write_text("\t".join(cells) + "\n" + "".join(
            "\t".join([n, p, "panel", "0,0 100x50", "-", "-", "-", "-", look, "-", source]) + "\n"
            for n, p, look, source in [
                ("root", "-", "-", "-"), ("a", "root", "one", "B15 sewing settings"),
                ("b", "root", "two", '"1": information deck'), ("c", "root", "two", '"1": information menu, again'),
                ("d", "root", "three", "first tool"), ("e", "root", "three", "card 2: the second page"),
                ("f", "root", "four", "B3 something else"), ("g", "root", "five", "lit while on")]),
            encoding="utf-8")
        read = gen_screens.read_looks([str(looks)])
        self.assertEqual(gen_screens.face_words(read, [str(screens / "w.tsv")]),
                         {"ICON_12_048_01NORMAL": ["Sewing", "settings"],
                          "AS0-1": ["Information"], "ICON_99_001_01NORMAL": ["Icon"]},
                         "the words of the widget that shows it at rest, not of one that lights it; the word two"
                         " share; the kind where they share none; a name that says something keeps its own")
        for cell, words in [('"Service Scripts": only in debug mode', ["Service", "Scripts"]),
                            ("B7 embroidery settings", ["Embroidery", "settings"]),
                            ('"7": embroidery deck', ["Embroidery", "deck"]), ("-", [])]:
            self.assertEqual(gen_screens.source_words(cell), words, cell)

    def test_every_help_id_gets_a_page_of_its_screen_words_and_doings_unless_the_language_has_one(self):
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("a", "0", background="BTN_NORMAL"), encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        cells = gen_screens.SCREEN_COLUMNS
        (screens / "w.tsv").write_text("# The test menu, a screen: two buttons\n" + "\t".join(cells) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", h, "own" if k == "deck" else "-", "card" if p == "deck" else "-", look,
                       actions, source]) + "\n"
            for n, p, k, place, h, look, actions, source in [
                ("root", "-", "panel", "0,0 800x480", "-", "-", "-", "root"),
                ("deck", "root", "deck", "0,0 800x480", "-", "-", "-", "the deck"),
                ("first", "deck", "panel", "0,0 800x480", "-", "-", "-", "card 0: the first page"),
                ("second", "deck", "panel", "0,0 800x480", "-", "-", "-", "card 1: sewing settings page"),
                ("go", "first", "action", "10,10 100x50", "w4608", "a", "click:late:select:deck+1",
                 "B15 sewing settings"),
                ("set", "first", "action", "10,70 100x50", "t013", "a", "click:set:param:90=1", '"Monitor": on'),
                ("keep", "first", "action", "10,130 100x50", "w0201", "a", "-", "kept")]), encoding="utf-8")
        help_in = self.root / "help"
        (help_in / "english").mkdir(parents=True)
        (help_in / "english" / "w0201.htm").write_text("<html>own</html>", encoding="latin-1")
        out = self.root / "out"
        read = gen_screens.read_looks([str(looks)])
        gen_screens.write_help(read, [str(screens / "w.tsv")], str(help_in), str(out))
        self.assertEqual(sorted(p.name for p in (out / "english").iterdir()), ["t013.htm", "w0201.htm", "w4608.htm"])
        self.assertEqual((out / "english" / "w0201.htm").read_text(encoding="latin-1"), "<html>own</html>",
                         "the language's own page holds")
        page = (out / "english" / "w4608.htm").read_text(encoding="latin-1")
        for said in ("Sewing settings</font>", 'On the screen "test menu": Sewing settings.',
                     "A press opens the sewing settings page."):
            self.assertIn(said, page)
        self.assertIn("A press sets parameter 90 to 1.", (out / "english" / "t013.htm").read_text(encoding="latin-1"))

    def test_a_help_page_names_a_numbered_cards_own_title_and_says_a_meaning_shared_by_screens_once(self):
        for comment, title in [("View 6 of the view deck: the design edit view, where the designs", "design edit view"),
                               ('Card 0 of the main service deck, "Service - Program": twelve', "Service - Program"),
                               ("Screen 2, the personal pattern delete screen: the machine's", "personal pattern delete"
                                                                                               " screen"),
                               ("Card 5 of the sub-mode deck (sub mode 31): the whole screen black.",
                                "whole screen black"),
                               ("Side panel 1 of the side-panel deck: the hoop screen.", "hoop screen"),
                               ("The home menu: the folder list", "home menu")]:
            self.assertEqual(gen_screens.title_of(comment), title, comment)
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("a", "0", background="BTN_NORMAL"), encoding="utf-8")
        cells = gen_screens.SCREEN_COLUMNS
        paths = []
        for i, (title, source) in enumerate([(f"Screen {n}, the {word} list" + ": a list", f"B1{n} next page")
                                             for n, word in enumerate(("first", "second", "third", "fourth", "fifth"))]
                                            + [("Screen 9, the trace page: a log", "page forward")]):
            path = self.root / f"s{i}.tsv"
            path.write_text(f"# {title}\n" + "\t".join(cells) + "\n" + "".join(
                "\t".join([n, p, k, "0,0 100x50", "-", h, "own" if k == "deck" else "-", "card" if p == "deck" else "-",
                           "a", actions, src]) + "\n"
                for n, p, k, h, actions, src in [
                    ("root", "-", "panel", "-", "-", "root"), ("deck", "root", "deck", "-", "-", "the deck"),
                    ("one", "deck", "panel", "-", "-", "card 0: The list"),
                    ("two", "deck", "panel", "-", "-", "card 1: The edit screen with the tool panel"),
                    ("next", "one", "action", "w5018", "click:late:select:deck+1", source)]), encoding="utf-8")
            paths.append(str(path))
        page = gen_screens.help_pages(gen_screens.read_looks([str(looks)]), paths)["w5018"]
        self.assertIn('<p>On the screens "first list", "second list", "third list" and 2 others: Next page.</p>', page,
                      "five screens of one meaning, told apart only by their rows' references: one paragraph")
        self.assertIn('<p>On the screen "trace page": Page forward.</p>', page)
        self.assertEqual(page.count("A press opens the edit screen with the tool panel."), 2,
                         "once for each meaning, the card's article in lower case")


SCREEN_HEADER = "\t".join(gen_screens.SCREEN_COLUMNS + gen_screens.SCREEN_OPTIONAL) + "\n"


def widget(name, parent, klass, place, model="-", settings="-", look="styleFrame1", actions="-", status="-"):
    cells = [name, parent, klass, place, status, "-", model, settings, look, actions, "test"]
    return "\t".join(cells) + "\n"


def binding(name, kind):
    return "\t".join([name, "-", "binding", "-", "-", "-", kind, "-", "-", "-", "test"]) + "\n"


class Screens(unittest.TestCase):
    """The layout half: one builder per window, widgets created in table
    order, each added to its parent once its children are in, and broken
    tables refused with the table's line."""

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

    def test_popup_cards_and_freed_bitmaps(self):
        rows = (widget("root", "-", "panel", "0,0 800x480")
                + widget("deck", "root", "deck", "0,0 800x480", model="own", settings="cardrange")
                + widget("page", "deck", "panel", "0,0 800x480", settings="card", actions="hide:free:1")
                + widget("pop", "deck", "popup", "0,0 800x480", settings="card")
                + widget("tip", "pop", "panel", "10,10 50x50"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                "auto* wPop = new UIF::CUIFPopupPanel(0, 0, 800, 480);", "wPop->addChild(wTip, true);",
                "wDeck->addCard(wPop);", "wPage->addHideCB(wPage->createFreeResourcesAction(1));"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        root = widget("root", "-", "panel", "0,0 800x480")
        for rows, message in [
                (widget("a", "root", "panel", "0,0 9x9", actions="show:free:x"), "unknown binding 'free:x'")]:
            with self.subTest(message=message):
                result, _ = self.run_on(root + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_list_ranges_self_clicks_and_cleared_status(self):
        rows = (widget("root", "-", "panel", "0,0 800x480")
                + widget("card", "root", "panel", "0,0 800x480", status="status", settings="unstatus")
                + widget("ok", "card", "action", "0,0 50x50", settings="selfclick=300", actions="click:close")
                + widget("list", "root", "list", "0,9 90x9", model="own", settings="range=3")
                + widget("screens", "root", "deck", "0,0 800x480", model="fader", settings="cardrange")
                + widget("saved", "screens", "action", "0,0 9x9", settings="card;selfclick=600;leaving=screens")
                + widget("strip", "root", "panel", "0,0 800x61", settings="notouch"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                "wCard->addStatus(0x8000);\n    applyLook(wCard, styleFrame1);\n    wCard->clearStatus(0x8000);",
                "wStrip->setTakesTouches(false);",
                # Started with each show, stopped with each hide, after the
                # button's own actions are in.
                "wOk->addActionCB(binder.getBoundCloseAction());\n"
                "    wOk->addShowCB(wOk->startTimedAction(300, 0, wOk->createClickAction()));\n"
                "    wOk->addHideCB(wOk->createStopTimedAction());",
                "if (UIF::CUIFValueModel* range = wList->getValueModel()) range->setMax(range->getMin() + 3);",
                "wSaved->addShowCB(wSaved->startTimedAction(600, 0, "
                "new CActionClickUnlessLeaving(wSaved->createClickAction(), wScreens->getValueModel())));"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        root = widget("root", "-", "panel", "0,0 800x480")
        for rows, message in [
                (root + widget("a", "root", "panel", "0,0 9x9", settings="selfclick=300"), "not one of a panel"),
                (root + widget("a", "root", "action", "0,0 9x9", settings="selfclick"), "no whole number"),
                (root + widget("a", "root", "panel", "0,0 9x9", settings="unstatus=1"), "takes no value"),
                (root + widget("a", "root", "action", "0,0 9x9", settings="notouch"), "not one of a action"),
                (root + widget("a", "root", "action", "0,0 9x9", settings="selfclick=9;leaving=root"),
                 "leaving='root' names no deck above"),
                (root + widget("d", "root", "deck", "0,0 9x9", model="own")
                 + widget("a", "root", "action", "0,0 9x9", settings="leaving=d"), "has no selfclick")]:
            with self.subTest(message=message):
                result, _ = self.run_on(rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_a_widget_gets_its_calls_in_the_order_of_the_style_pattern(self):
        rows = (binding("done", "action") + binding("mode", "value")
                + widget("root", "-", "panel", "0,0 800x480", status="status")
                + widget("deck", "root", "deck", "0,0 800x480", model="mode", settings="range=1;select=1")
                + widget("card", "deck", "panel", "0,0 800x480", settings="tag=1")
                + widget("ok", "card", "action", "10,20 30x40", settings="noframe;repeat",
                         actions="click:done;click:close")
                + widget("tail", "root", "panel", "1,2 3x4", model="mode"))
        result, (header, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("UIF::CUIFWidget* buildFixture(IScreenBinder& binder);", header)
        self.assertIn("eDone = 0,", header)
        body = source[source.index("buildFixture(IScreenBinder& binder)\n{"):]
        body = body[:body.index("return wRoot;") + len("return wRoot;")]
        calls = [line.strip() for line in body.splitlines()[2:] if line.strip()]
        self.assertEqual(calls, [
            "auto* wRoot = new UIF::CUIFPanel(0, 0, 800, 480);",
            "wRoot->addStatus(0x8000);",
            "applyLook(wRoot, styleFrame1);",
            "auto* wDeck = new UIF::CUIFCardDeck(0, 0, 800, 480, binder.getBoundValueModel(fixture::eMode));",
            "applyLook(wDeck, styleFrame1);",
            "wDeck->setSelectionMode(1);",
            "if (UIF::CUIFValueModel* range = wDeck->getValueModel()) range->setMax(range->getMin() + 1);",
            "auto* wCard = new UIF::CUIFPanel(0, 0, 800, 480);",
            "wCard->setTagFromInt(1);",
            "applyLook(wCard, styleFrame1);",
            "auto* wOk = new UIF::CUIFActionButton(10, 20, 30, 40);",
            "applyLook(wOk, styleFrame1);",
            "wOk->addActionCB(binder.getBoundAction(fixture::eDone));",
            "wOk->addActionCB(binder.getBoundCloseAction());",
            "wOk->setRepeatMode(UIF::CUIFClickable::eRepeatAuto);",
            "wOk->clearFrameStyleFlag();",
            "wCard->addChild(wOk, true);",
            "wDeck->addCard(wCard);",
            "wRoot->addChild(wDeck, true);",
            # A value binding on a panel is still asked as a value model.
            "auto* wTail = new UIF::CUIFPanel(1, 2, 3, 4, binder.getBoundValueModel(fixture::eMode));",
            "applyLook(wTail, styleFrame1);",
            "wRoot->addChild(wTail, true);",
            # The index of the built widgets, in table order.
            'binder.onBuilt("root", wRoot);',
            'binder.onBuilt("deck", wDeck);',
            'binder.onBuilt("card", wCard);',
            'binder.onBuilt("ok", wOk);',
            'binder.onBuilt("tail", wTail);',
            "return wRoot;",
        ])

    def test_a_look_named_by_its_key_is_applied_by_its_identifier(self):
        rows = (widget("root", "-", "panel", "0,0 800x480")
                + widget("key", "root", "action", "0,0 10x10", look="BUTTONIDIALOGREGULAR+ICON_06_002_01#2")
                + widget("label", "root", "panel", "0,0 10x10", look='"X: "'))
        result, (_, source) = self.run_on(rows, tables=(TABLE, HERE / "tables" / "ui_looks_25.tsv"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("applyLook(wKey, BUTTONIDIALOGREGULAR_with_ICON_06_002_01_no2);", source)
        self.assertIn("applyLook(wLabel, look_X_x3a_x20);", source)

    def test_a_card_installs_pattern_type_icons_as_it_shows(self):
        rows = (widget("root", "-", "panel", "0,0 800x480")
                + widget("card", "root", "panel", "0,0 380x480", look="-", actions="show:typeicon:31;show:typeicon:44"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("wCard->addShowCB(binder.getBoundPatternTypeIconAction(31));\n"
                      "    wCard->addShowCB(binder.getBoundPatternTypeIconAction(44));", source)

    def test_broken_tables_are_refused_with_their_line(self):
        root = widget("root", "-", "panel", "0,0 800x480")
        cases = [
            (root + widget("a", "root", "panel", "0,0 10x10", look="styleNoSuch"), "fixture.tsv:3: unknown look"),
            (root + widget("a", "root", "panel", "790,0 20x10"), "fixture.tsv:3: place"),
            (root + widget("a", "root", "panel", "0 0 10 10"), "fixture.tsv:3: place"),
            (root + widget("a", "root", "panel", "0,0 10x10", model="nothing"), "unknown binding 'nothing'"),
            (root + widget("a", "root", "action", "0,0 10x10", actions="click:nothing"), "unknown binding"),
            (root + widget("a", "nowhere", "panel", "0,0 10x10"), "parent 'nowhere'"),
            (root + widget("a", "root", "value", "0,0 10x10"), "needs its value model"),
            (root + widget("a", "root", "panel", "0,0 10x10", settings="step=1"), "not one of a panel"),
            (binding("m", "presentation") + root + widget("a", "root", "deck", "0,0 10x10", model="m"),
             "a deck takes a value model"),
            (root + widget("a", "root", "list", "0,0 10x10", model="own", settings="back=root"),
             "is no button"),
        ]
        for rows, message in cases:
            with self.subTest(message=message):
                result, _ = self.run_on(rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_the_committed_screen_tables_pass(self):
        # The build reads every looks table.
        looks, faces, members = gen_screens.with_aliases(
            gen_screens.read_looks([str(p) for p in sorted((HERE / "tables").glob("ui_looks_*.tsv"))]), str(ALIASES))
        tables = sorted((HERE / "tables" / "ui_screens").glob("*.tsv"))
        tables += sorted(p for p in (HERE / "tables" / "ui_screens").iterdir() if p.is_dir())
        self.assertTrue(tables)
        for path in tables:
            with self.subTest(table=path.name):
                name, bindings, widgets = gen_screens.read_screen(str(path), looks, faces, members)
                self.assertIsNone(widgets[0]["parent"])

    def test_decks_lists_and_key_rows(self):
        rows = (binding("type", "value") + binding("done", "action")
                + widget("root", "-", "panel", "0,0 800x480", status="status")
                + widget("deck", "root", "deck", "0,0 800x480", model="type", settings="select=1;cardrange",
                         status="status")
                + widget("card", "deck", "panel", "0,0 800x480", settings="card;tag=5", status="status")
                + widget("pages", "card", "deck", "0,85 800x280", model="own", settings="cardrange;back=prev",
                         status="status")
                + widget("page", "pages", "panel", "0,0 800x280", settings="card", status="status")
                + "\t".join(["row", "page", "keys", "-", "-", "-", "-", "row=1;column=7", "styleKeyboardKey",
                              "-", "test", "A &#8364;"]) + "\n"
                + widget("prev", "card", "action", "-5,-5 70x60", settings="repeat",
                         actions="show:fader:0,-64,0,1,500;click:addtext:space")
                + widget("list", "card", "list", "0,0 561x316", model="own",
                         settings="left=126;top=88;gap=30;rowgap=1;clonefirst")
                + widget("item", "list", "action", "0,0 85x140", settings="item")
                + widget("pos", "card", "panel", "0,0 68x32", model="position:list"))
        result, (header, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                # The range of a deck right after it is made, from its cards.
                "auto* wDeck = new UIF::CUIFCardDeck(0, 0, 800, 480, binder.getBoundValueModel(fixture::eType));\n"
                "    wDeck->addStatus(0x8000);\n"
                "    if (UIF::CUIFValueModel* range = wDeck->getValueModel()) range->setMax(range->getMin() + 0);",
                "wCard->setTagFromInt(5);",
                # Keys of a row from its column at 85 + 70 c, 70 r.
                "auto* wRow_7 = new UIF::CUIFActionButton(575, 70, 70, 70);\n"
                "    applyLook(wRow_7, styleKeyboardKey, \"A\");\n    bindKey(binder, wRow_7, true);",
                "auto* wRow_8 = new UIF::CUIFActionButton(645, 70, 70, 70);",
                'applyLook(wRow_8, styleKeyboardKey, "&#8364;");',
                "wPage->addChild(wRow_8, true);",
                "auto* wPrev = new UIF::CUIFActionButton(-5, -5, 70, 60);",
                "wPrev->addShowCB(new UIF::CUIFFader(wPrev, 0, -64, 0, 1, 500, nullptr));",
                'wPrev->addActionCB(binder.getBoundTextAction(" "));',
                "wList->setLeftMargin(126);\n    wList->setTopMargin(88);\n    wList->setColumnGap(30);\n"
                "    wList->setRowGap(1);\n    wList->setTemplateMode(true);",
                "wList->addItem(wItem);",
                "new UIF::CUIFPanel(0, 0, 68, 32, wList->getPositionTextModel());",
                "wPages->setPreviousButton(wPrev);",
                'binder.onBuilt("row_8", wRow_8);']:
            with self.subTest(call=call):
                self.assertIn(call, source)

    def test_broken_layouts_are_refused_with_their_message_and_line(self):
        root = widget("root", "-", "panel", "0,0 800x480", status="status")
        deck = binding("type", "value") + root + widget("deck", "root", "deck", "0,0 800x480", model="type",
                                                        settings="select=1")

        def keys(labels, look="styleKeyboardKey", settings="row=0"):
            return "\t".join(["keys", "root", "keys", "-", "-", "-", "-", settings, look, "-", "test", labels]) + "\n"

        def help_row(ident):
            return root + "\t".join(["a", "root", "panel", "0,0 10x10", "-", ident, "-", "-", "styleFrame1", "-",
                                     "test"]) + "\n"

        cases = [
            (deck + widget("a", "deck", "panel", "0,0 10x10", settings="card;tag=3")
             + widget("b", "deck", "panel", "0,0 10x10", settings="card;tag=3"),
             "fixture.tsv:6: two cards of tag 3"),
            (help_row("x0315"), "fixture.tsv:3: help id 'x0315' is neither"),
            (help_row("t98"), "fixture.tsv:3: help id 't98'"),
            (root + keys("A", look="styleFrame1"), "fixture.tsv:3: the look 'styleFrame1' of a key has no text"),
            (root + widget("a", "root", "panel", "0,0 10x10", settings="card"), "fixture.tsv:3: a card under a non-deck"),
            (root + widget("a", "root", "action", "0,0 10x10", settings="item"),
             "fixture.tsv:3: an item under a non-list"),
            (root + keys("A B C D E F G H I J"), "fixture.tsv:3: a key row holds at most nine keys"),
            (root + keys("A B", settings="row=0;column=8"), "fixture.tsv:3: a key row holds at most nine keys"),
            (root + keys("Q&"), "fixture.tsv:3: key 'Q&' is no member of styleKeyboardKey"),
        ]
        for rows, message in cases:
            with self.subTest(message=message):
                result, _ = self.run_on(rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)
        # The forms the help pages use pass.
        for ident in ("w0315", "W4687", "t098"):
            with self.subTest(ident=ident):
                result, _ = self.run_on(help_row(ident))
                self.assertEqual(result.returncode, 0, result.stderr)


    # A frame of ten widgets: an outer deck whose tutorial card holds a help
    # panel with its history buttons, a screen deck whose card holds a list
    # with its scroll buttons, and two buttons that select late, one on a
    # deck made after it.
    LATE = (binding("outer", "value")
            + widget("root", "-", "panel", "0,0 800x480")
            + widget("deck", "root", "deck", "0,0 800x480", model="outer", settings="cardrange")
            + widget("tour", "deck", "panel", "0,0 800x480", settings="card")
            + widget("close", "tour", "action", "0,0 10x10", actions="click:late:select:deck+1;click:close")
            + widget("help", "tour", "html", "0,0 400x400", settings="back=back;forward=fwd")
            + widget("back", "tour", "action", "0,0 10x10")
            + widget("fwd", "tour", "action", "0,0 10x10")
            + widget("sew", "deck", "panel", "0,0 800x480", settings="card")
            + widget("go", "sew", "action", "0,0 10x10", actions="click:late:select:screens+2")
            + widget("list", "sew", "list", "0,0 400x400", model="own", settings="back=up")
            + widget("up", "sew", "action", "0,0 10x10")
            + widget("screens", "sew", "deck", "0,0 400x400", model="own", settings="cardrange")
            + widget("s0", "screens", "panel", "0,0 10x10", settings="card")
            + widget("s1", "screens", "panel", "0,0 10x10", settings="card")
            + widget("s2", "screens", "panel", "0,0 10x10", settings="card"))

    def test_late_bindings_follow_the_complete_tree_in_construction_order(self):
        result, (header, source) = self.run_on(self.LATE)
        self.assertEqual(result.returncode, 0, result.stderr)
        body = source[source.index("buildFixture(IScreenBinder& binder)\n{"):]
        calls = [line.strip() for line in body[:body.index("binder.onBuilt")].splitlines()[2:] if line.strip()]
        # The close button's own actions stay at its construction.
        at = calls.index("auto* wClose = new UIF::CUIFActionButton(0, 0, 10, 10);")
        self.assertEqual(calls[at + 2], "wClose->addActionCB(binder.getBoundCloseAction());")
        last_add = calls.index("wRoot->addChild(wDeck, true);")
        self.assertEqual(calls[last_add + 1:], [
            "wClose->addActionCB(selectValue(wDeck->getValueModel(), 1));",
            "wHelp->setHistoryBackButton(wBack);",
            "wHelp->setHistoryForwardButton(wFwd);",
            "wGo->addActionCB(selectValue(wScreens->getValueModel(), 2));",
            "wList->setScrollBackButton(wUp);",
        ])
        self.assertIn('"close selects deck+1",\n        "help history back back",\n'
                      '        "help history forward fwd",\n        "go selects screens+2",\n'
                      '        "list scroll back up",', header)
        self.assertIn("std::array<const char*, 5> kLateBindings", header)

    def test_broken_late_selections_are_refused(self):
        cases = [
            ("late:select:nowhere+0", "fixture.tsv:11: late selection of 'nowhere', no widget of the window"),
            ("late:select:list+0", "fixture.tsv:11: late selection of 'list', a list and no deck"),
            ("late:select:screens+3", "fixture.tsv:11: late selection of card 3 of 'screens', which has 3 cards"),
        ]
        for action, message in cases:
            with self.subTest(action=action):
                result, _ = self.run_on(self.LATE.replace("click:late:select:screens+2", "click:" + action))
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)
        result, _ = self.run_on(self.LATE.replace("click:late:select:screens+2", "show:late:select:screens+2"))
        self.assertIn("a late selection is a click action", result.stderr)

    def test_a_window_folder_reads_its_frame_and_the_files_it_includes(self):
        folder = self.root / "split"
        folder.mkdir()
        include = "\t".join(["card0", "-", "include", "-", "-", "-", "-", "-", "-", "-", "test"]) + "\n"
        (folder / "frame.tsv").write_text(SCREEN_HEADER + widget("root", "-", "panel", "0,0 800x480")
                                          + widget("deck", "root", "deck", "0,0 800x480", model="own",
                                                   settings="cardrange")
                                          + include + widget("tail", "root", "panel", "0,0 10x10"), encoding="utf-8")
        (folder / "card0.tsv").write_text(SCREEN_HEADER + widget("screen", "deck", "panel", "0,0 800x480",
                                                                 settings="card"), encoding="utf-8")
        looks, faces, members = gen_screens.read_looks([str(TABLE)])
        name, _, widgets = gen_screens.read_screen(str(folder), looks, faces, members)
        self.assertEqual(name, "split")
        self.assertEqual([w["name"] for w in widgets], ["root", "deck", "screen", "tail"])
        self.assertTrue(widgets[2]["where"].endswith("card0.tsv:2"))
        # A fault in an included file names that file; a file including
        # itself is refused.
        (folder / "card0.tsv").write_text(SCREEN_HEADER + widget("screen", "nowhere", "panel", "0,0 800x480"),
                                          encoding="utf-8")
        with self.assertRaisesRegex(gen_screens.ScreenError, r"card0\.tsv:2: parent 'nowhere'"):
            gen_screens.read_screen(str(folder), looks, faces, members)
        (folder / "card0.tsv").write_text(SCREEN_HEADER + include, encoding="utf-8")
        with self.assertRaisesRegex(gen_screens.ScreenError, "includes itself"):
            gen_screens.read_screen(str(folder), looks, faces, members)

    def test_a_repeated_include_names_each_copy_by_its_prefix(self):
        folder = self.root / "repeated"
        folder.mkdir()

        def include(parent, settings):
            return "\t".join(["bar", parent, "include", "-", "-", "-", "-", settings, "-", "-", "test"]) + "\n"
        (folder / "frame.tsv").write_text(
            SCREEN_HEADER + widget("root", "-", "panel", "0,0 800x480")
            + widget("screens", "root", "deck", "0,0 800x480", model="own", settings="cardrange")
            + widget("one", "screens", "panel", "0,0 800x480", settings="card") + include("one", "prefix=one")
            + widget("two", "screens", "panel", "0,0 800x480", settings="card") + include("two", "prefix=two"),
            encoding="utf-8")
        (folder / "bar.tsv").write_text(
            SCREEN_HEADER + binding("level", "value")
            + widget("bar", "^", "panel", "0,0 80x480")
            + widget("deck", "bar", "deck", "0,0 80x80", model="level", settings="cardrange;back=up")
            + widget("card", "deck", "panel", "0,0 80x80", settings="card")
            + widget("up", "bar", "action", "0,0 9x9", actions="click:select:deck+0;click:late:select:screens+1")
            + widget("shown", "bar", "panel", "0,0 9x9", model="of:deck",
                     actions="show:exitfader:deck:1,80,0,11,500;hide:exitfader:deck"), encoding="utf-8")
        looks, faces, members = gen_screens.read_looks([str(TABLE)])
        _, bindings, widgets = gen_screens.read_screen(str(folder), looks, faces, members)
        by_name = {w["name"]: w for w in widgets}
        # Its bindings once; every widget of each copy its own, under its
        # include row's parent; names outside the file (the screen deck) kept.
        self.assertEqual(list(bindings), ["level"])
        self.assertEqual([w["name"] for w in widgets],
                         ["root", "screens", "one", "oneBar", "oneDeck", "oneCard", "oneUp", "oneShown",
                          "two", "twoBar", "twoDeck", "twoCard", "twoUp", "twoShown"])
        self.assertEqual(by_name["twoBar"]["parent"], "two")
        self.assertEqual(by_name["twoCard"]["parent"], "twoDeck")
        self.assertEqual(by_name["twoShown"]["model"], ("of", "twoDeck"))
        self.assertEqual(by_name["twoDeck"]["settings"]["back"], "twoUp")
        self.assertEqual(by_name["twoUp"]["actions"],
                         [("click", ("select", "twoDeck", 0)), ("click", ("lateselect", "screens", 1))])
        self.assertEqual(by_name["twoShown"]["actions"],
                         [("show", ("exitfader", "twoDeck", 1, 80, 0, 11, 500, 2)), ("hide", ("noexitfader", "twoDeck"))])
        # A placeholder parent needs the include row's parent; an include
        # takes no other setting; two copies of one prefix clash.
        for frame_include, message in [(include("-", "prefix=two"), r"parent \^ without a parent"),
                                       (include("two", "prefix=Two"), "takes prefix=<name> and <key>=<value>"),
                                       (include("two", "tag=1"), r"has no \{tag\} for tag= to fill"),
                                       (include("two", "prefix=one"), "'oneBar' is no name or given twice")]:
            with self.subTest(message=message):
                text = (folder / "frame.tsv").read_text(encoding="utf-8")
                (folder / "frame.tsv").write_text(text.replace(include("two", "prefix=two"), frame_include),
                                                  encoding="utf-8")
                with self.assertRaisesRegex(gen_screens.ScreenError, message):
                    gen_screens.read_screen(str(folder), looks, faces, members)
                (folder / "frame.tsv").write_text(text, encoding="utf-8")

    def test_an_include_fills_its_files_placeholders(self):
        folder = self.root / "placeholders"
        folder.mkdir()

        def include(parent, settings):
            return "\t".join(["bar", parent, "include", "-", "-", "-", "-", settings, "-", "-", "test"]) + "\n"
        frame = (SCREEN_HEADER + widget("root", "-", "panel", "0,0 800x480")
                 + widget("screens", "root", "deck", "0,0 800x480", model="own", settings="cardrange")
                 + widget("one", "screens", "panel", "0,0 800x480", settings="card") + include("one", "prefix=one")
                 + widget("two", "screens", "panel", "0,0 800x480", settings="card")
                 + include("two", "prefix=two;hoophelp=w4724;tag=7"))
        (folder / "frame.tsv").write_text(frame, encoding="utf-8")
        helped = "\t".join(["card", "bar", "panel", "0,0 10x10", "-", "{hoophelp}", "-", "tag={tag}", "styleFrame1",
                            "-", "test"]) + "\n"
        items = "\t".join(["item", "bar", "panel", "0,10i 10x10", "-", "{hoophelp}", "-", "items=2;tag={i}",
                           "styleFrame1", "-", "test"]) + "\n"
        (folder / "bar.tsv").write_text(SCREEN_HEADER + widget("bar", "^", "panel", "0,0 80x480") + helped + items,
                                        encoding="utf-8")
        looks, faces, members = gen_screens.read_looks([str(TABLE)])
        _, _, widgets = gen_screens.read_screen(str(folder), looks, faces, members)
        by_name = {w["name"]: w for w in widgets}
        # The copy given the values takes them; the other reads "-" (no help,
        # no setting), and {i} stays the items' own.
        self.assertEqual((by_name["twoCard"]["help"], by_name["twoCard"]["settings"]), ("w4724", {"tag": "7"}))
        self.assertEqual((by_name["oneCard"]["help"], by_name["oneCard"]["settings"]), ("-", {}))
        self.assertEqual([(by_name[f"twoItem_{i}"]["help"], by_name[f"twoItem_{i}"]["settings"]["tag"])
                          for i in range(2)], [("w4724", "0"), ("w4724", "1")])
        self.assertEqual(by_name["oneItem_1"]["help"], "-")
        for settings, message in [("prefix=two;i=3", r"\{i\} belongs to items="),
                                  ("prefix=two;hoophelp", "not 'hoophelp'"),
                                  ("prefix=two;hoophelp=w1;hoophelp=w2", "not 'hoophelp=w2'"),
                                  ("prefix=two;colour=red", r"has no \{colour\} for colour= to fill")]:
            with self.subTest(settings=settings):
                (folder / "frame.tsv").write_text(frame.replace("prefix=two;hoophelp=w4724;tag=7", settings),
                                                  encoding="utf-8")
                with self.assertRaisesRegex(gen_screens.ScreenError, r"frame\.tsv:7: .*" + message):
                    gen_screens.read_screen(str(folder), looks, faces, members)

    def test_a_clipped_widget_may_reach_past_the_screen(self):
        rows = widget("root", "-", "panel", "0,0 800x480") + widget("low", "root", "panel", "0,400 10x100", settings="{}")
        result, _ = self.run_on(rows.format("-"))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("leaves the 800 x 480 screen", result.stderr)
        result, (_, source) = self.run_on(rows.format("clipped"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("new UIF::CUIFPanel(0, 400, 10, 100)", source)

    def test_a_scroller_holds_its_content_inside_its_viewport(self):
        rows = (widget("root", "-", "panel", "0,0 800x480")
                + widget("holder", "root", "panel", "530,70 173x391")
                + widget("scroller", "holder", "scroller", "0,0 173x391")
                + widget("content", "scroller", "panel", "0,0 173x391"))
        result, (header, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in ["auto* wScroller = new UIF::CUIFScrollablePanel(0, 0, 173, 391);",
                     "wHolder->addChild(wScroller, true);", "wScroller->addChild(wContent, true);"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        self.assertIn('#include "ui/uif/cuifscrollablepanel.h"', header + source)

    def test_a_grid_lays_out_its_items_by_weight_and_a_button_takes_an_enabled_model(self):
        rows = (binding("ready", "presentation") + binding("level", "value")
                + widget("root", "-", "panel", "0,0 800x480")
                + widget("grid", "root", "grid", "0,0 80x480", settings="columns=1;cells=77x0;margins=3,0,3,3")
                + widget("a", "grid", "action", "0,313 70x35", settings="weight=0.8;enabled=ready")
                # A grid's item may sit outside the screen: the grid places it.
                + widget("b", "grid", "value", "4,492 77x59", model="level"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in ["auto* wGrid = new UIF::CUIFGridPanel(0, 0, 80, 480);\n    applyLook(wGrid, styleFrame1);\n"
                     "    wGrid->setColumns(1);\n    wGrid->setCellSize(77, 0);\n    wGrid->setMargins(3, 0, 3, 3);",
                     "wA->setTag(0.8F);\n    wA->setEnabledModel(binder.getBoundModel(fixture::eReady));",
                     "wGrid->addChild(wA, true);", "new UIF::CUIFValueButton(4, 492, 77, 59,"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        root = binding("level", "value") + widget("root", "-", "panel", "0,0 800x480")
        for rows, message in [
                (widget("g", "root", "grid", "0,0 80x480", settings="cells=77"), "cells '77' is not width x height"),
                (widget("g", "root", "grid", "0,0 80x480", settings="margins=3,0"), "is not left,right,top,bottom"),
                (widget("g", "root", "panel", "0,0 80x80", settings="columns=1"), "is not one of a panel"),
                (widget("g", "root", "panel", "4,492 77x59"), "leaves the 800 x 480 screen")]:
            with self.subTest(message=message):
                result, _ = self.run_on(root + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_an_exit_fader_without_a_slide_clears_the_registration(self):
        rows = (widget("root", "-", "panel", "0,0 800x480")
                + widget("deck", "root", "deck", "0,0 800x480", model="fader", settings="cardrange")
                + widget("card", "deck", "panel", "0,0 800x480", settings="card",
                         actions="show:exitfader:deck:1,350,0,1,400;hide:exitfader:deck"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("if (auto* exitModel = dynamic_cast<UIF::CUIFFader::CModel*>(wDeck->getValueModel()))\n"
                      "        wCard->addHideCB(new UIF::CUIFFader::CModel::CActionRegisterExitValueFader(exitModel, "
                      "nullptr));", source)
        result, _ = self.run_on(widget("root", "-", "panel", "0,0 800x480", actions="hide:exitfader:root"))
        self.assertIn("names no deck above", result.stderr)

    def test_gesture_callbacks_and_the_capture_mode_of_faders(self):
        rows = (binding("pinch", "gesture") + widget("root", "-", "panel", "0,0 800x480")
                + widget("deck", "root", "deck", "0,0 800x480", model="fader", settings="cardrange")
                + widget("card", "deck", "panel", "0,0 800x480", settings="card",
                         actions="show:fader:0,96,0,1,500,1;show:exitfader:deck:1,96,0,1,500,1;"
                                 "hide:fader:0,-64,0,1,500,2")
                + widget("view", "card", "action", "0,0 400x480", actions="gesture:pinch"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                "wView->addGestureCB(binder.getBoundGestureAction(fixture::ePinch));",
                "wCard->addShowCB(new UIF::CUIFFader(wCard, 0, 96, 0, 1, 500, nullptr, 1));",
                "exitModel, new UIF::CUIFFader(wCard, 1, 96, 0, 1, 500, nullptr, 1)));",
                # Mode 2 is the fader's own default.
                "wCard->addHideCB(new UIF::CUIFFader(wCard, 0, -64, 0, 1, 500, nullptr));"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        root = binding("pinch", "gesture") + binding("act", "action") + widget("root", "-", "panel", "0,0 800x480")
        for rows, message in [
                (widget("a", "root", "action", "0,0 9x9", actions="gesture:act"), "takes a gesture binding"),
                (widget("a", "root", "action", "0,0 9x9", model="pinch"), "is a gesture binding"),
                (widget("a", "root", "action", "0,0 9x9", actions="click:pinch"), "unknown binding"),
                (widget("a", "root", "panel", "0,0 9x9", actions="show:fader:0,1,0,1,500,12"), "unknown binding")]:
            with self.subTest(message=message):
                result, _ = self.run_on(root + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_a_knob_pop_of_a_widget_that_pushes_it_pops_that_push(self):
        rows = (binding("knob", "action") + widget("root", "-", "panel", "0,0 800x480")
                + widget("a", "root", "panel", "0,0 9x9",
                         actions="show:push:1:knob;hide:pop:1;show:push:2:knob;hide:pop:2")
                + widget("b", "root", "panel", "0,0 9x9", actions="hide:pop:1"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("auto* wAPush1 = binder.getBoundEncoderPush(1, fixture::eKnob);\n"
                      "    auto* wAPush2 = binder.getBoundEncoderPush(2, fixture::eKnob);\n"
                      "    wA->addShowCB(wAPush1);\n    wA->addHideCB(binder.getBoundEncoderPopOf(1, wAPush1));\n"
                      "    wA->addShowCB(wAPush2);\n    wA->addHideCB(binder.getBoundEncoderPopOf(2, wAPush2));", source)
        # Every hide pop of a pushing widget is paired; another's stays plain.
        self.assertNotIn("wA->addHideCB(binder.getBoundEncoderPop(", source)
        self.assertIn("wB->addHideCB(binder.getBoundEncoderPop(1));", source)

    def test_a_repeated_tag_needs_its_mark(self):
        deck = (binding("mode", "value") + widget("root", "-", "panel", "0,0 800x480")
                + widget("deck", "root", "deck", "0,0 800x480", model="mode", settings="select=2")
                + widget("a", "deck", "panel", "0,0 10x10", settings="card;tag=6"))
        cases = [
            (widget("b", "deck", "panel", "0,0 10x10", settings="card;tag=6"), "fixture.tsv:6: two cards of tag 6"),
            (widget("b", "deck", "panel", "0,0 10x10", settings="card;tag=7;retag"),
             "fixture.tsv:6: retag on a card whose tag 7 no earlier card has"),
            (widget("b", "root", "panel", "0,0 10x10", settings="retag"), "retag on a widget that is no card"),
        ]
        for rows, message in cases:
            with self.subTest(message=message):
                result, _ = self.run_on(deck + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)
        result, (_, source) = self.run_on(deck + widget("b", "deck", "panel", "0,0 10x10", settings="card;tag=6;retag"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("wDeck->setSelectionMode(2);", source)
        self.assertIn("wB->setTagFromInt(6);", source)
        self.assertIn("wDeck->addCard(wB);", source)

    def test_auto_advance_action_lists_and_item_rows(self):
        rows = (binding("scroll", "action") + widget("root", "-", "panel", "0,0 800x480")
                + widget("spin", "root", "deck", "0,0 80x80", model="own", settings="advance=2")
                + widget("once", "root", "deck", "0,0 80x80", model="own", settings="advancenowrap=3")
                + widget("card", "root", "panel", "0,0 800x480", settings="id=322", actions=(
                    'show:send:CMsgUICInput=<Text>"Manual"</Text>;show:command:<CCmdReset/>;show:save:259,322;'
                    "show:push:1:scroll;show:push:2:scroll;hide:pop:1;hide:pop:2;hide:restore;"
                    "show:select:spin+1"))
                + widget("list", "root", "list", "0,0 784x400", model="own", settings="scroll=6")
                + widget("row", "list", "action", "0,64i 784x64", settings="item;items=6;tag={i}")
                + widget("col", "list", "action", "10+20i,-5 20x20", settings="item;items=2"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                "wSpin->setAutoAdvance(2);", "wOnce->setAutoAdvanceNoWrap(3);",
                "new UIF::CUIFPanel(0, 0, 800, 480, std::uint16_t { 322 });",
                # Several actions of one event, in table order.
                'wCard->addShowCB(new UICUtil::CUIActionSendMsg("CMsgUICInput", "<Text>\\"Manual\\"</Text>"));\n'
                '    wCard->addShowCB(new UICUtil::CUIActionExecuteCmd("<CCmdReset/>", false));\n'
                "    wCard->addShowCB(binder.getBoundSaveAction(259, 322));\n"
                "    wCard->addShowCB(wCardPush1);\n"
                "    wCard->addShowCB(wCardPush2);\n"
                "    wCard->addHideCB(binder.getBoundEncoderPopOf(1, wCardPush1));\n"
                "    wCard->addHideCB(binder.getBoundEncoderPopOf(2, wCardPush2));\n"
                "    wCard->addHideCB(binder.getBoundRestoreAction());\n"
                "    wCard->addShowCB(selectValue(wSpin->getValueModel(), 1));",
                # Item rows by their formula, each its own widget.
                "auto* wRow_0 = new UIF::CUIFActionButton(0, 0, 784, 64);",
                "auto* wRow_5 = new UIF::CUIFActionButton(0, 320, 784, 64);\n"
                "    wRow_5->setTagFromInt(5);",
                "wList->addItem(wRow_5);", 'binder.onBuilt("row_5", wRow_5);',
                "auto* wCol_1 = new UIF::CUIFActionButton(30, -5, 20, 20);"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        self.assertNotIn("wRow_6", source)
        root = widget("root", "-", "panel", "0,0 800x480") + widget("list", "root", "list", "0,0 784x400", model="own")
        for rows, message in [
                (widget("row", "list", "action", "0,64i 784x64", settings="item;items=8"), "place '0,448 784x64'"),
                (widget("row", "list", "action", "0,64j 784x64", settings="item;items=2"), "coordinate '64j'"),
                (widget("row", "list", "action", "0,0 784x64", settings="item;items=0"), "items=0"),
                (widget("a", "root", "action", "0,0 9x9", actions="click:push:1:nothing"), "pushes no action binding"),
                (widget("a", "root", "action", "0,0 9x9", actions="click:command:"), "runs no command")]:
            with self.subTest(message=message):
                result, _ = self.run_on(root + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_fader_decks_pointer_callbacks_fixed_values_and_clickable_settings(self):
        rows = (binding("pick", "position") + binding("zoom", "value") + binding("type", "value")
                + widget("root", "-", "panel", "0,0 800x480")
                + widget("deck", "root", "deck", "0,0 800x480", model="fader", settings="cardrange;toggle=0")
                + widget("card", "deck", "panel", "0,0 800x480", settings="card",
                         actions="show:exitfader:deck:1,200,0,1,400;show:set:zoom=0.8;hide:set:param:81=0")
                + widget("stage", "card", "action", "0,0 400x480", settings="style=0x20A0;press=2;option=1;enabled=type",
                         actions="touchdown:pick;touchup:pick;touchmove:pick;show:clickself;click:set:deck=0")
                + widget("list", "card", "list", "0,0 62x344", model="own", settings="style=16384;option=2"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                "auto* wDeckModel = new UIF::CUIFFader::CModel();\n"
                "    wDeckModel->setExitValue(0.0F);\n"
                "    auto* wDeck = new UIF::CUIFCardDeck(0, 0, 800, 480, wDeckModel);",
                "if (auto* exitModel = dynamic_cast<UIF::CUIFFader::CModel*>(wDeck->getValueModel()))\n"
                "        wCard->addShowCB(new UIF::CUIFFader::CModel::CActionRegisterExitValueFader(exitModel, "
                "new UIF::CUIFFader(wCard, 1, 200, 0, 1, 400, nullptr)));",
                "wCard->addShowCB(new UIF::CUIFActionSelectValue(binder.getBoundValueModel(fixture::eZoom), 0.8F));",
                "wCard->addHideCB(new UIF::CUIFActionSelectValue(binder.getBoundParamAdapter(81), 0.0F));",
                "wStage->addPointerDownCB(binder.getBoundPositionAction(fixture::ePick));",
                "wStage->addPointerUpCB(binder.getBoundPositionAction(fixture::ePick));",
                "wStage->addPointerMoveCB(binder.getBoundPositionAction(fixture::ePick));",
                "wStage->addShowCB(wStage->createClickAction());",
                "wStage->addActionCB(new UIF::CUIFActionSelectValue(wDeck->getValueModel(), 0.0F));",
                # A clickable keeps its fire-on-press bit, a list takes the word.
                "wStage->setStyle(static_cast<std::uint16_t>(0x20A0 | "
                "(wStage->getStyle() & UIF::CUIFClickable::kStyleFireOnPress)));", "wStage->setRepeatMode(2);", "wStage->setOptionFlags(1, true);",
                "wStage->setEnabledModel(binder.getBoundValueModel(fixture::eType));",
                "wList->setStyle(0x4000);", "wList->setOption(2, true);"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        root = binding("pick", "position") + widget("root", "-", "panel", "0,0 800x480")
        for rows, message in [
                (widget("a", "root", "action", "0,0 9x9", actions="touchdown:nothing"), "takes a position binding"),
                (widget("a", "root", "panel", "0,0 9x9", actions="show:clickself"), "no click of its own"),
                (widget("a", "root", "panel", "0,0 9x9", actions="show:set:nothing=1"), "sets no parameter"),
                (widget("a", "root", "panel", "0,0 9x9", actions="show:exitfader:root:1,0,0,1,400"), "names no deck"),
                (widget("a", "root", "panel", "0,0 9x9", model="pick"), "is a position binding"),
                (widget("a", "root", "action", "0,0 9x9", settings="style=0x10000"), "no 16-bit word"),
                (widget("a", "root", "panel", "0,0 9x9", settings="press=1"), "not one of a panel"),
                (widget("a", "root", "deck", "0,0 9x9", model="own", settings="toggle=0"), "needs the deck's fader"),
                (widget("a", "root", "panel", "0,0 9x9", settings="toggle=0"), "not one of a panel")]:
            with self.subTest(message=message):
                result, _ = self.run_on(root + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_click_of_a_clickable_above(self):
        # A row's button fires the row's click first (the list's item action),
        # then its own next action.
        rows = (widget("root", "-", "panel", "0,0 800x480")
                + widget("deck", "root", "deck", "0,0 800x480", model="own")
                + widget("list", "root", "list", "0,0 400x200", model="own", settings="option=4;scroll=5")
                + widget("row", "list", "action", "0,0 400x66", settings="item")
                + widget("switch", "row", "action", "340,3 60x60", actions="click:clickof:row;click:select:deck+1"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("    wSwitch->addActionCB(wRow->createClickAction());\n"
                      "    wSwitch->addActionCB(selectValue(wDeck->getValueModel(), 1));", source)
        root = widget("root", "-", "panel", "0,0 800x480") + widget("plain", "root", "panel", "0,0 9x9")
        for actions, message in [("click:clickof:plain", "names no clickable above"),
                                 ("click:clickof:later", "names no clickable above")]:
            with self.subTest(actions=actions):
                result, _ = self.run_on(root + widget("a", "root", "action", "0,0 9x9", actions=actions)
                                        + widget("later", "root", "action", "0,0 9x9"))
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def write_window(self, files):
        folder = self.root / "win"
        folder.mkdir(exist_ok=True)
        for name, text in files.items():
            (folder / name).write_text(text if name.endswith(".views") else SCREEN_HEADER + text, encoding="utf-8")
        return folder

    VIEW_HEADER = "view\tsnapshot\tlineColour\thighlightColour\tmappingMode\tscale\tzoom\tgridColour\tbalanced\n"

    def run_window(self, files, views=None):
        folder = self.write_window(files)
        if views is not None:
            (folder / "views.tsv").write_text(views, encoding="utf-8")
        out = [str(self.root / "s.h"), str(self.root / "s.cpp")]
        result = subprocess.run([sys.executable, str(HERE / "gen_screens.py"), "screens", str(TABLE), "--",
                                 str(folder), *out], capture_output=True, text=True)
        source = pathlib.Path(out[1]).read_text(encoding="utf-8") if result.returncode == 0 else ""
        # The window's parts beside the source.
        self.parts = [pathlib.Path(str(self.root / f"s_win{i}.cpp")) for i in range(1, gen_screens.SHARDS + 1)]
        self.parts = [p.read_text(encoding="utf-8") if p.exists() else None for p in self.parts]
        return result, source

    def test_the_prologue_makes_the_root_then_the_shared_models_then_the_views(self):
        frame = (binding("open", "value").replace("\tvalue\t-\t", "\tvalue\tshared\t")
                 + binding("twin", "value").replace("\tvalue\t-\t", "\tvalue\tshared;disabled\t")
                 + binding("plain", "value")
                 + widget("root", "-", "panel", "0,0 800x480", status="status")
                 + "\t".join(["views", "-", "views", "-", "-", "-", "-", "-", "-", "-", "test"]) + "\n"
                 + widget("deck", "root", "deck", "0,0 800x480", model="plain", settings="cardrange")
                 + widget("card", "deck", "panel", "0,0 800x480", settings="card;view=Plain"))
        views = (self.VIEW_HEADER
                 + "Plain\tcombination\t240 240 240\t20 20 255 50\t5\t54/9000\t-\t-\t1\n"
                 + "Edit\tnone\t0 0 0 200\t-\t-\t-\t0.8\t255 255 255 220\t0\n")
        result, source = self.run_window({"frame.tsv": frame}, views)
        self.assertEqual(result.returncode, 0, result.stderr)
        body = source[source.index("buildWin(IScreenBinder& binder)\n{"):]
        calls = [line.strip() for line in body.splitlines()[2:] if line.strip()]
        self.assertEqual(calls[:10], [
            "auto* wRoot = new UIF::CUIFPanel(0, 0, 800, 480);",
            "wRoot->addStatus(0x8000);",
            "applyLook(wRoot, styleFrame1);",
            "auto* sOpen = new UIF::CUIFDefaultValueModel();",
            "binder.onSharedModel(win::eOpen, sOpen);",
            "auto* sTwin = new UIF::CUIFDefaultValueModel();",
            "sTwin->setEnabled(false);",
            "binder.onSharedModel(win::eTwin, sTwin);",
            "buildWinViews(binder);",
            "auto* wDeck = new UIF::CUIFCardDeck(0, 0, 800, 480, binder.getBoundValueModel(win::ePlain));",
        ])
        self.assertIn('wCard->setName("Plain");', source)
        # Each set cell once, in column order; a dash leaves the member.
        views_body = source[source.index("void buildWinViews(IScreenBinder& binder)\n{"):]
        views_body = views_body[:views_body.index("\n}\n")]
        self.assertEqual([line.strip() for line in views_body.splitlines()[4:]], [
            'v = UICSew::CUICSewStitchView::getOrCreateView("Plain");',
            "v->snapshot = source;",
            "v->lineColour = UICSew::rgb(240, 240, 240);",
            "v->highlightColour = UICSew::rgb(20, 20, 255, 50);",
            "v->mappingMode = 5;",
            "v->mapping.setScale(54, 9000);",
            "v->balanced = true;",
            'v = UICSew::CUICSewStitchView::getOrCreateView("Edit");',
            "v->snapshot = nullptr;",
            "v->lineColour = UICSew::rgb(0, 0, 0, 200);",
            "v->mapping.setZoom(0.8F);",
            "v->gridColour = UICSew::rgb(255, 255, 255, 220);",
            "v->balanced = false;",
        ])

    def test_broken_view_tables_and_prologues_are_refused(self):
        views_row = "\t".join(["views", "-", "views", "-", "-", "-", "-", "-", "-", "-", "test"]) + "\n"
        root = widget("root", "-", "panel", "0,0 800x480")
        good = self.VIEW_HEADER + "Plain\tcombination\t1 2 3\t-\t0\t-\t-\t-\t-\n"
        cases = [
            (root + views_row, "view\tsnapshot\tzoomFactor\n", "views.tsv:1: unknown view column 'zoomFactor'"),
            (root + views_row, "snapshot\tview\n", "starts with its view column"),
            (root + views_row, good + "Plain\tnone\t-\t-\t-\t-\t-\t-\t-\n", "views.tsv:3: view 'Plain' is given twice"),
            (root + views_row, self.VIEW_HEADER + "A\tpreview\t-\t-\t-\t-\t-\t-\t-\n", "snapshot 'preview' is no"),
            (root + views_row, self.VIEW_HEADER + "A\t-\t1 2 300\t-\t-\t-\t-\t-\t-\n", "lineColour '1 2 300'"),
            (root + views_row, self.VIEW_HEADER + "A\t-\t-\t-\t-\t54/0\t-\t-\t-\n", "scale '54/0'"),
            (root + views_row, self.VIEW_HEADER + "A\t-\t-\t-\t-\t-\t-\t-\tset\n", "balanced 'set'"),
            (root + views_row + widget("a", "root", "panel", "0,0 10x10", settings="view=Nothing"), good,
             "frame.tsv:4: view 'Nothing' is none of the window's view table"),
            (root + widget("a", "root", "panel", "0,0 10x10") + views_row, good, "their row follows the root"),
            (binding("m", "action").replace("\taction\t-\t", "\taction\tshared\t") + root, good,
             "a shared model is a value binding"),
            (binding("m", "value").replace("\tvalue\t-\t", "\tvalue\tdisabled\t") + root, good,
             "takes shared or shared;disabled"),
        ]
        for frame, views, message in cases:
            with self.subTest(message=message):
                result, _ = self.run_window({"frame.tsv": frame}, views)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_each_file_of_a_window_gets_its_builder_function(self):
        include = lambda name: "\t".join([name, "-", "include", "-", "-", "-", "-", "-", "-", "-", "test"]) + "\n"
        frame = (widget("root", "-", "panel", "0,0 800x480")
                 + widget("deck", "root", "deck", "0,0 800x480", model="own", settings="cardrange")
                 + include("one") + include("two")
                 + widget("tail", "root", "action", "0,0 10x10", actions="click:late:select:inner+1"))
        one = (widget("first", "deck", "panel", "0,0 800x480", settings="card")
               + widget("inner", "first", "deck", "0,0 10x10", model="own", settings="cardrange")
               + include("leaf")
               + widget("after", "first", "panel", "0,0 10x10"))
        leaf = widget("l0", "inner", "panel", "0,0 10x10", settings="card") + widget(
            "l1", "inner", "panel", "0,0 10x10", settings="card")
        two = widget("second", "deck", "panel", "0,0 800x480", settings="card")
        result, main = self.run_window({"frame.tsv": frame, "one.tsv": one, "leaf.tsv": leaf, "two.tsv": two})
        self.assertEqual(result.returncode, 0, result.stderr)
        # The public builder asks the frame's function; the functions are
        # spread over the window's parts, each of which declares them all.
        self.assertIn("UIF::CUIFWidget* buildWin(IScreenBinder& binder)\n{\n    return win::buildWinFrame(binder);\n}",
                      main)
        self.assertNotIn("buildWinOne(IScreenBinder& binder, SWinTree& t)\n{", main)
        self.assertTrue(all(part is not None and "void buildWinLeaf(IScreenBinder& binder, SWinTree& t);" in part
                            for part in self.parts))
        source = "".join(self.parts)
        for name in ("buildWinOne", "buildWinTwo", "buildWinLeaf", "buildWinFrame"):
            self.assertEqual(source.count(f"{name}(IScreenBinder& binder"), gen_screens.SHARDS + 1, name)

        def body(signature):
            text = source[source.index(signature + "\n{"):]
            return [line.strip() for line in text[:text.index("\n}\n")].splitlines()[2:] if line.strip()]

        tree = source[source.index("struct SWinTree {"):]
        self.assertEqual(tree[:tree.index("};")].splitlines()[1:],
                         ["    UIF::CUIFCardDeck* wDeck = nullptr;", "    UIF::CUIFCardDeck* wInner = nullptr;"])
        self.assertEqual(body("void buildWinOne(IScreenBinder& binder, SWinTree& t)"), [
            "auto* wFirst = new UIF::CUIFPanel(0, 0, 800, 480);",
            "applyLook(wFirst, styleFrame1);",
            "auto* wInnerModel = new UIF::CUIFDefaultValueModel();",
            "auto* wInner = new UIF::CUIFCardDeck(0, 0, 10, 10, wInnerModel);",
            "t.wInner = wInner;",
            "if (UIF::CUIFValueModel* range = wInner->getValueModel()) range->setMax(range->getMin() + 1);",
            "applyLook(wInner, styleFrame1);",
            "buildWinLeaf(binder, t);",
            "wFirst->addChild(wInner, true);",
            "auto* wAfter = new UIF::CUIFPanel(0, 0, 10, 10);",
            "applyLook(wAfter, styleFrame1);",
            "wFirst->addChild(wAfter, true);",
            "t.wDeck->addCard(wFirst);",
            'binder.onBuilt("first", wFirst);',
            'binder.onBuilt("inner", wInner);',
            'binder.onBuilt("after", wAfter);',
        ])
        # The deck of the includer gets its cards through the tree.
        leaf_calls = body("void buildWinLeaf(IScreenBinder& binder, SWinTree& t)")
        self.assertEqual([c for c in leaf_calls if "addCard" in c],
                         ["t.wInner->addCard(wL0);", "t.wInner->addCard(wL1);"])
        frame_calls = body("UIF::CUIFWidget* buildWinFrame(IScreenBinder& binder)")
        self.assertEqual(frame_calls[0], "SWinTree t;")
        at = frame_calls.index("buildWinOne(binder, t);")
        self.assertEqual(frame_calls[at + 1], "buildWinTwo(binder, t);")
        self.assertIn("wTail->addActionCB(selectValue(t.wInner->getValueModel(), 1));", frame_calls)
        self.assertEqual(frame_calls[-1], "return wRoot;")
        # A window of one file has empty parts.
        self.run_window({"frame.tsv": widget("root", "-", "panel", "0,0 800x480")})
        self.assertTrue(all(part is not None and "buildWin" not in part for part in self.parts))
        # A later row may not hang under a file that has ended.
        result, _ = self.run_window({"frame.tsv": frame + widget("late", "first", "panel", "0,0 10x10")})
        self.assertIn("frame.tsv:7: parent 'first' belongs to an included file whose rows have ended", result.stderr)

    def test_the_navigation_rows_hold_for_every_built_screen(self):
        folder = HERE / "tables" / "ui_screens" / "sewing"
        looks, faces, members = gen_screens.with_aliases(
            gen_screens.read_looks([str(p) for p in sorted((HERE / "tables").glob("ui_looks_*.tsv"))]), str(ALIASES))
        _, _, widgets = gen_screens.read_screen(str(folder), looks, faces, members)
        rows = tsvtable.read_tsv(str(folder / "navigation.tsv"), ["screen", "kind", "target", "count", "source"])
        self.assertEqual(sum(int(r["count"]) for _, r in rows if r["kind"] == "items"), 141)
        # Each status screen has the close buttons its own screen builds (one
        # on the bobbin screen), not the twelve of the navigation summary.
        self.assertEqual(sum(int(r["count"]) for _, r in rows if r["kind"] == "close" and r["screen"] != "overlay"), 11)
        checked = []
        for screen in sorted({r["screen"] for _, r in rows}):
            mine = screen_widgets(widgets, screen)
            wanted = {}
            for _, r in rows:
                if r["screen"] == screen:
                    wanted.setdefault((r["kind"], r["target"]), []).append(int(r["count"]))
            for (kind, target), counts in wanted.items():
                # A kind's rows hold once the screen makes a widget of it.
                if not any(of_kind(w, kind) for w in mine):
                    continue
                checked.append((screen, kind))
                with self.subTest(screen=screen, kind=kind):
                    found = navigation_counts(mine, widgets, kind, target)
                    if kind == "items":
                        # The rows count buttons by kind of pattern; the
                        # lists that hold them are cut otherwise.
                        found, counts = [sum(found)], [sum(counts)]
                    self.assertEqual(found, counts, f"{kind} {target}")
        self.assertIn(("overlay", "history"), checked)
        self.assertIn(("overlay", "close"), checked)
        self.assertIn(("card13", "close"), checked)


class EmbroideryTree(unittest.TestCase):
    """Facts of the whole embroidery tree as its tables make it: the
    navigation rows (each selection, each button that selects nothing and
    each list's and help panel's stepping buttons, as often as the rows
    count them, and no deferred selection or registration left out), its
    literal help ids and the embroidery looks it leaves unused."""

    FOLDER = HERE / "tables" / "ui_screens" / "embroidery"

    @classmethod
    def setUpClass(cls):
        looks, faces, members = gen_screens.read_looks([str(p) for p in sorted((HERE / "tables").glob("ui_looks_*.tsv"))])
        _, _, cls.widgets = gen_screens.read_screen(str(cls.FOLDER), looks, faces, members)
        cls.rows = tsvtable.read_tsv(str(cls.FOLDER / "navigation.tsv"),
                                     ["screen", "kind", "place", "look", "help", "target", "count", "source"])

    @staticmethod
    def own_file(w):
        return pathlib.Path(w["unit"][-1][0][-1]).stem

    @staticmethod
    def place(w):
        x, y, width, height = w["place"]
        return f"{x},{y} {width}x{height}"

    @staticmethod
    def selections(w):
        return [f"{t[1]}+{t[2]}" for _, t in w["actions"] if t[0] in ("select", "lateselect")]

    def test_every_row_holds_as_often_as_it_counts(self):
        by_name = {w["name"]: w for w in self.widgets}
        for line, r in self.rows:
            with self.subTest(line=line, source=r["source"]):
                buttons = [w for w in self.widgets if w["class"] != "deck" and self.own_file(w) == r["screen"]
                           and self.place(w) == r["place"] and w["look"] == r["look"] and w["help"] == r["help"]]
                if r["kind"] == "select":
                    found = [w for w in buttons if self.selections(w)[-1:] == [r["target"]]]
                elif r["kind"] == "none":
                    found = [w for w in buttons if not self.selections(w)]
                else:
                    self.assertIn(r["kind"], ("back", "forward"))
                    stepped = [w for w in self.widgets if w["class"] in ("list", "html") and r["kind"] in w["settings"]
                               and f"{w['class']}@{self.place(w)}" == r["target"]]
                    names = {w["settings"][r["kind"]] for w in stepped}
                    found = [w for w in buttons if w["name"] in names]
                    self.assertTrue(all(n in by_name for n in names))
                self.assertEqual(len(found), int(r["count"]))

    def test_the_rows_leave_out_no_deferred_selection_or_registration(self):
        listed = {(r["screen"], r["place"], r["look"], r["help"], r["target"]) for _, r in self.rows}
        # The status bar's buttons are the bar's own; its rows live with it.
        for w in self.widgets:
            late = [f"{t[1]}+{t[2]}" for _, t in w["actions"] if t[0] == "lateselect"]
            if late and self.own_file(w) != "statusbar":
                self.assertTrue((self.own_file(w), self.place(w), w["look"], w["help"], late[-1]) in listed, w["name"])
        by_name = {w["name"]: w for w in self.widgets}
        registered = 0
        for w in self.widgets:
            for key in ("back", "forward"):
                if w["class"] in ("list", "html") and key in w["settings"]:
                    registered += 1
                    b = by_name[w["settings"][key]]
                    row = (self.own_file(b), self.place(b), b["look"], b["help"], f"{w['class']}@{self.place(w)}")
                    self.assertTrue(row in listed, b["name"])
        # Ten lists and four help panels, each with both buttons.
        self.assertEqual(registered, 28)


    def test_the_literal_help_ids_are_the_committed_list(self):
        rows = tsvtable.read_tsv(str(self.FOLDER / "help_ids.tsv"), ["help", "screen"])
        listed = [r["help"] for _, r in rows]
        self.assertEqual(len(listed), len(set(listed)), "an id listed twice")
        self.assertEqual(sorted(i for i in listed if not re.fullmatch(r"w\d{4}", i)), ["W5035", "t098", "t129"])
        carried = {w["help"] for w in self.widgets if w["help"] != "-"}
        self.assertEqual(sorted(carried - set(listed)), [], "carried, not listed")
        self.assertEqual(sorted(set(listed) - carried), [], "listed, carried by no widget")
        for line, r in rows:
            with self.subTest(help=r["help"], line=line):
                self.assertTrue(any(w["help"] == r["help"] and r["screen"] in SewingTree.files(w) for w in self.widgets),
                                f"no widget of {r['screen']} carries it")

    def test_every_embroidery_look_is_used_or_listed_with_its_reason(self):
        looks, _, _ = gen_screens.read_looks([str(p) for p in sorted((HERE / "tables").glob("ui_looks_*.tsv"))])
        used = {w["look"] for w in self.widgets}
        self.assertEqual(sorted(used - set(looks) - {"-"}), [], "used, in no look table")
        rows = tsvtable.read_tsv(str(self.FOLDER / "unused_looks.tsv"), ["look", "reason"])
        listed = {r["look"] for _, r in rows if r["reason"].strip()}
        self.assertEqual(len(listed), len(rows), "a look without its reason")
        unused = {n for n in looks if n.startswith("styleEby") and n not in used}
        self.assertEqual(sorted(unused), sorted(listed))


def screen_widgets(widgets, screen):
    """The widgets a screen's file makes, with those of the files it includes."""
    def file_of(w):
        unit = w.get("unit") or ()
        return pathlib.Path(unit[1][0][1]).stem if len(unit) > 1 else None
    return [w for w in widgets if file_of(w) == screen]


def of_kind(w, kind):
    """A widget of the kind a navigation row counts."""
    return {"items": w["class"] == "list", "scroll": w["class"] == "list", "history": w["class"] == "html",
            "close": is_close(w), "mode": w["help"] in ("w5026", "w5027")}[kind]


def is_close(w):
    """A close button: the close look, alone or with its alert icon."""
    return w["look"].split("+")[0] == "BUTTONPANELCLOSE"


def navigation_counts(mine, widgets, kind, target):
    def selects(w):
        return any(t[0] == "lateselect" and f"{t[1]}+{t[2]}" == target for _, t in w["actions"])
    if kind == "items":
        lists = [w for w in mine if w["class"] == "list"]
        counts = [sum(1 for w in widgets if w["parent"] == lst["name"] and "item" in w["settings"] and selects(w))
                  for lst in lists]
        return [c for c in counts if c]
    if kind == "close":
        return [sum(1 for w in mine if is_close(w) and selects(w))]
    if kind == "mode":
        return [sum(1 for w in mine if w["help"] in ("w5026", "w5027") and selects(w))]
    klass = "list" if kind == "scroll" else "html"
    return [sum(1 for w in mine if w["class"] == klass and ("back" in w["settings"] or "forward" in w["settings"]))]


class SettingsForms(unittest.TestCase):
    """Scrollable grids, bar graph ranges, knob maps given back on hide,
    parameter steps and text-model keys."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    run_on = Screens.run_on

    def test_the_forms_emit_their_calls_and_refuse_what_is_broken(self):
        rows = (binding("typed", "presentation")
                + widget("root", "-", "panel", "0,0 800x480")
                + widget("page", "root", "panel", "0,0 350x480", actions=(
                    "show:knob:1,null;show:knob:2,334,0,0.5;hide:knobpop:2;hide:knobpop:1"))
                + widget("grid", "page", "grid", "87,0 220x370", settings="columns=3;margins=0,8,0,0;scrollable")
                + widget("bar", "page", "bargraph", "0,0 200x200", model="param:167", settings="barrange=0,40;fromdefault")
                + widget("keys", "page", "action", "0,0 70x60", actions=(
                    "click:stepparam:303,5;click:text:typed:add:7;click:text:typed:back;click:text:typed:finish")))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                # Each hide pop takes the mapping its own show pushed.
                "auto* wPageKnob1 = knobPushNull(1);\n"
                "    auto* wPageKnob2 = knobPushParam(2, binder.getBoundParamAdapter(334), 0.0F, 0.5F);",
                "wPage->addShowCB(wPageKnob1);\n    wPage->addShowCB(wPageKnob2);",
                "wPage->addHideCB(knobPopOf(2, wPageKnob2));\n    wPage->addHideCB(knobPopOf(1, wPageKnob1));",
                "wGrid->makeScrollable();",
                "wBar->setRange(0.0F, 40.0F);\n    wBar->setRangeFromDefault(true);",
                "wKeys->addActionCB(new UIF::CUIFActionSelectValueFromModel(binder.getBoundParamAdapter(303), "
                "new UIF::CUIFIncrementedValueModel(binder.getBoundParamAdapter(303), 5.0F)));",
                'wKeys->addActionCB(textAction(binder.getBoundModel(fixture::eTyped), ETextKey::eAdd, "7"));',
                'wKeys->addActionCB(textAction(binder.getBoundModel(fixture::eTyped), ETextKey::eBack, ""));',
                'wKeys->addActionCB(textAction(binder.getBoundModel(fixture::eTyped), ETextKey::eFinish, ""));']:
            with self.subTest(call=call):
                self.assertIn(call, source)
        # A knob handed to an action binding with its value per full turn,
        # given back by the widget's own pop.
        rows = (binding("moveX", "action") + widget("root", "-", "panel", "0,0 800x480")
                + widget("card", "root", "panel", "0,0 800x480", actions=(
                    "show:knob:1,moveX,100;hide:knobpop:1")))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("auto* wCardKnob1 = knobPushAction(1, binder.getBoundAction(fixture::eMoveX), 100.0F);", source)
        self.assertIn("wCard->addHideCB(knobPopOf(1, wCardKnob1));", source)
        base = binding("act", "action") + widget("root", "-", "panel", "0,0 800x480")
        for rows, message in [
                (widget("g", "root", "panel", "0,0 9x9", settings="scrollable"), "not one of a panel"),
                (widget("a", "root", "action", "0,0 9x9", actions="show:knob:3,null"), "unknown binding"),
                (widget("b", "root", "bargraph", "0,0 9x9", model="param:1", settings="barrange=4"), "bar range '4'"),
                (widget("a", "root", "action", "0,0 9x9", actions="click:text:act:back"), "acts on no presentation"),
                # Every knob a widget maps when shown goes back when it hides.
                (widget("p", "root", "panel", "0,0 9x9", actions="show:knob:1,12,0,0.01;show:knob:2,null;hide:knobpop:2"),
                 "maps knob 1 1 times when shown and gives it back 0 times"),
                (widget("a", "root", "action", "0,0 9x9", actions="show:knob:2,null;click:knobpop:2"),
                 "maps knob 2 1 times")]:
            with self.subTest(message=message):
                result, _ = self.run_on(base + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)


class SetupForms(unittest.TestCase):
    """Timed actions on show, and the parameter increment and change
    actions of the setup pages."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    run_on = Screens.run_on

    def test_the_forms_emit_their_calls_and_refuse_what_is_broken(self):
        rows = (binding("handOver", "action")
                + widget("root", "-", "panel", "0,0 800x480")
                + widget("card", "root", "panel", "0,0 800x480", settings="timed=10,handOver")
                + widget("arrow", "root", "action", "0,0 80x80", settings="repeat",
                         actions="click:increment:134,5,133,-5;click:increment:133,5,-1,0")
                + widget("centre", "root", "action", "0,0 60x60", actions="click:alter:134=0;click:alter:133=0.5"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                # Started with each show, stopped with each hide; nothing
                # without the binding's action.
                "if (UIF::IUIFActionCB* timed = binder.getBoundAction(fixture::eHandOver)) {\n"
                "        wCard->addShowCB(wCard->startTimedAction(10, 0, timed));\n"
                "        wCard->addHideCB(wCard->createStopTimedAction());\n    }",
                "wArrow->addActionCB(binder.getBoundIncrementAction(134, 5.0F, 133, -5.0F));\n"
                "    wArrow->addActionCB(binder.getBoundIncrementAction(133, 5.0F, -1, 0.0F));",
                "wCentre->addActionCB(binder.getBoundChangeAction(134, 0.0F));\n"
                "    wCentre->addActionCB(binder.getBoundChangeAction(133, 0.5F));"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        base = (binding("value", "value") + binding("act", "action")
                + widget("root", "-", "panel", "0,0 800x480"))
        for rows, message in [
                (widget("a", "root", "panel", "0,0 9x9", settings="timed=10"), "is not <ms>,<action binding>"),
                (widget("a", "root", "panel", "0,0 9x9", settings="timed=10,value"), "runs no action binding"),
                (widget("a", "root", "panel", "0,0 9x9", settings="timed=x,act"), "is not <ms>,<action binding>"),
                (widget("a", "root", "action", "0,0 9x9", actions="click:increment:134,5"), "unknown binding"),
                (widget("a", "root", "action", "0,0 9x9", actions="click:increment:134,5,-2,0"), "unknown binding"),
                (widget("a", "root", "action", "0,0 9x9", actions="click:alter:134"), "unknown binding")]:
            with self.subTest(message=message):
                result, _ = self.run_on(base + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)


class ServiceForms(unittest.TestCase):
    """Sub-mode requests, registered-component and debug models, parameter
    edits and the 803-wide cards of a deck."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    run_on = Screens.run_on

    def test_the_forms_emit_their_calls_and_refuse_what_is_broken(self):
        rows = (widget("root", "-", "panel", "0,0 800x480")
                + widget("deck", "root", "deck", "0,0 800x480", model="registered:ASL")
                + widget("card", "deck", "panel", "0,0 803x480", actions="show:submode:1;show:set:param:90=1")
                + widget("wfc", "card", "action", "280,271 240x94", model="registered:WFC")
                + widget("dbg", "card", "action", "530,369 240x94", model="debug", actions="click:submode:24")
                + widget("row", "card", "action", "10,74 778x49", actions="click:edit:458")
                + widget("shown", "card", "value", "0,0 9x9", model="debug"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                # A deck takes the visibility as its value.
                "new UIF::CUIFCardDeck(0, 0, 800, 480, new UIF::CUIFPresentationToValueModel("
                'binder.getBoundRegisteredModel("ASL")));',
                "new UIF::CUIFPanel(0, 0, 803, 480);",
                "wCard->addShowCB(binder.getBoundServiceModeAction(1));\n"
                "    wCard->addShowCB(new UIF::CUIFActionSelectValue(binder.getBoundParamAdapter(90), 1.0F));",
                'new UIF::CUIFActionButton(280, 271, 240, 94, binder.getBoundRegisteredModel("WFC"));',
                "new UIF::CUIFActionButton(530, 369, 240, 94, binder.getBoundDebugVisibleModel());",
                "wDbg->addActionCB(binder.getBoundServiceModeAction(24));",
                "wRow->addActionCB(binder.getBoundEditParameterAction(458));",
                "new UIF::CUIFValueButton(0, 0, 9, 9, new UIF::CUIFPresentationToValueModel("
                "binder.getBoundDebugVisibleModel()));"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        base = widget("root", "-", "panel", "0,0 800x480")
        for rows, message in [
                (widget("a", "root", "action", "0,0 9x9", model="registered:wfc"), "unknown binding 'registered:wfc'"),
                (widget("a", "root", "action", "0,0 9x9", actions="click:submode:x"), "unknown binding 'submode:x'"),
                (widget("a", "root", "action", "0,0 9x9", actions="click:edit:"), "unknown binding 'edit:'"),
                # Only a deck's card overhangs the edge, and by three pixels.
                (widget("p", "root", "panel", "0,0 803x480"), "leaves the 800 x 480 screen"),
                (widget("d", "root", "deck", "0,0 800x480", model="own")
                 + widget("c", "d", "panel", "0,0 804x480"), "leaves the 803 x 480 screen")]:
            with self.subTest(message=message):
                result, _ = self.run_on(base + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)


    def test_key_lamps_sounds_and_a_bar_with_its_own_knob(self):
        rows = (widget("root", "-", "panel", "0,0 800x480")
                + widget("lamp", "root", "panel", "0,0 88x72", model="keystate:30")
                + widget("start", "root", "action", "0,0 500x82", actions="click:sound:10;hide:sound:11")
                + widget("bar", "root", "bargraph", "120,191 63x283", model="own",
                         actions="hide:knobpop:2;show:set:bar=0;show:knob:2,bar,160,0"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                "new UIF::CUIFPanel(0, 0, 88, 72, binder.getBoundKeyStateModel(30));",
                "wStart->addActionCB(binder.getBoundSoundAction(10));\n"
                "    wStart->addHideCB(binder.getBoundSoundAction(11));",
                # The push made once, popped by its own pop, after the value is 0.
                "auto* wBarKnob2 = knobPushValue(2, wBar->getValueModel(), 160.0F, 0.0F);\n"
                "    wBar->addHideCB(knobPopOf(2, wBarKnob2));\n"
                "    wBar->addShowCB(new UIF::CUIFActionSelectValue(wBar->getValueModel(), 0.0F));\n"
                "    wBar->addShowCB(wBarKnob2);"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        base = widget("root", "-", "panel", "0,0 800x480")
        for rows, message in [
                (widget("v", "root", "value", "0,0 9x9", model="keystate:30"), "is a presentation model"),
                (widget("a", "root", "action", "0,0 9x9", actions="click:sound:"), "unknown binding 'sound:'"),
                # A panel has no value model of its own to map or set.
                (widget("p", "root", "panel", "0,0 9x9", actions="show:knob:1,p,160,0"), "maps the knob onto no"),
                (widget("p", "root", "panel", "0,0 9x9", actions="show:knob:1,p,100"), "hands the knob to no action"),
                (widget("p", "root", "panel", "0,0 9x9", actions="show:set:p=0"), "sets no parameter")]:
            with self.subTest(message=message):
                result, _ = self.run_on(base + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)


class ServiceTree(unittest.TestCase):
    """The service window's closing bindings are the committed list: each
    button's target, the selections and list scrolls in their order."""

    FOLDER = HERE / "tables" / "ui_screens" / "service"

    def test_the_closing_bindings_are_the_committed_list(self):
        looks, faces, members = gen_screens.with_aliases(
            gen_screens.read_looks([str(p) for p in sorted((HERE / "tables").glob("ui_looks_*.tsv"))]), str(ALIASES))
        _, _, widgets = gen_screens.read_screen(str(self.FOLDER), looks, faces, members)
        made = []
        for binding in gen_screens.late_bindings(widgets):
            if binding[0] == "select":
                made.append((binding[1], f"{binding[2]}+{binding[3]}"))
            else:
                made.append((binding[3], f"{binding[2].lower()}:{binding[1]}"))
        for w in widgets:
            for key, kind in (("back", "previous"), ("forward", "next")):
                if w["class"] == "deck" and key in w["settings"]:
                    made.extend((b, f"{kind}:{w['name']}") for b in w["settings"][key].split(","))
        rows = tsvtable.read_tsv(str(self.FOLDER / "closing.tsv"), ["ordinal", "screen", "button", "target"])
        ordinals = [int(r["ordinal"]) for _, r in rows]
        self.assertEqual(ordinals, sorted(set(ordinals)), "ordinals rise, each once")
        listed = [(r["button"], r["target"]) for _, r in rows]
        self.assertEqual(sorted(made), sorted(listed), "made and listed alike")
        # The builder binds the decks' page buttons last; everything else in
        # the list's order.
        def paging(b):
            return b[1].startswith(("previous:", "next:"))
        self.assertEqual([b for b in made if not paging(b)], [b for b in listed if not paging(b)])


class RunFolderFaces(unittest.TestCase):
    """The texts the looks write in each state stand out 4.5 : 1 on the
    default face the run folder's bake draws under them, their wearers' own
    face where the others need the shared one in another tone (a look that
    lays no picture gives both colours: they are not ours to change)."""

    def test_every_look_states_text_stands_out_on_its_default_face(self):
        tables = HERE / "tables"
        read = gen_screens.with_aliases(gen_screens.read_looks([str(p) for p in sorted(tables.glob("ui_looks_*.tsv"))]),
                                        str(ALIASES))
        looks, faces, members = read
        screens = str(tables / "ui_screens")
        _, usage = gen_screens.baked_faces(read, [str(tables / "ui_run_images.tsv")], [screens])
        windows = gen_screens.screen_windows_of(screens)
        toned = gen_screens.toned_looks(read, windows, usage)
        words = gen_screens.vocabulary()
        # A bar graph draws no text of the face that lays its fill.
        bars = gen_screens.bar_inks(read, windows)
        low = set()
        for face in faces + gen_screens.inline_faces(looks, faces, members, windows):
            # A look's text stands on its picture: its background, else its icon.
            part = face["background"] or face["icon"]
            name = part[0] if part else None
            if not name or name in bars:
                continue
            tone = toned.get((face["look"], face["state"]), (name, usage.get(name, "button")))[1]
            fill = uifaces.face_style(words, name, tone)[2][0]
            inks = ([face["text"][1]] if face["text"] else []) + ([face["label"][2]] if face["label"] else [])
            for ink in inks:
                if ink[0] and not ink[1] and uifaces.contrast(tuple(ink[2:5]), fill) < uifaces.MIN_CONTRAST:
                    low.add((face["look"], face["state"]))
        self.assertEqual(low, set())


class SewingTree(unittest.TestCase):
    """Facts of the whole sewing tree as its tables make it (the side bar
    once per screen that carries it): its literal help ids, how often it
    uses each look it borrows from the other windows and the buttons whose
    frame bit the builder clears."""

    FOLDER = HERE / "tables" / "ui_screens" / "sewing"

    @classmethod
    def setUpClass(cls):
        looks, faces, members = gen_screens.read_looks([str(p) for p in sorted((HERE / "tables").glob("ui_looks_*.tsv"))])
        _, _, cls.widgets = gen_screens.read_screen(str(cls.FOLDER), looks, faces, members)

    @staticmethod
    def files(w):
        """The table files a widget's row stands in, outermost first."""
        return [pathlib.Path(f).stem for f in w["unit"][-1][0]]

    def test_the_literal_help_ids_are_the_committed_list(self):
        rows = tsvtable.read_tsv(str(self.FOLDER / "help_ids.tsv"), ["help", "screen"])
        listed = [r["help"] for _, r in rows]
        self.assertEqual(len(listed), len(set(listed)), "an id listed twice")
        self.assertEqual([i for i in listed if not re.fullmatch(r"[wW]\d{4}", i)], ["t098"])
        self.assertEqual(len(listed), 164)
        carried = {w["help"] for w in self.widgets if w["help"] != "-"}
        self.assertEqual(sorted(carried - set(listed)), [], "carried, not listed")
        self.assertEqual(sorted(set(listed) - carried), [], "listed, carried by no widget")
        for line, r in rows:
            with self.subTest(help=r["help"], line=line):
                self.assertTrue(any(w["help"] == r["help"] and r["screen"] in self.files(w) for w in self.widgets),
                                f"no widget of {r['screen']} carries it")

    def test_the_borrowed_looks_are_used_as_often_as_counted(self):
        # The looks of the message-box, embroidery, stitch-regulator and
        # service windows that the sewing screens use, with the number of
        # sewing widgets their owners count for each.
        counted = {
            "styleFrame1": 979, "styleFrame1States02": 135, "styleFrame2": 62, "styleFrame2TextBlackCentred": 37,
            "styleFrame1TextWhiteSmallCentred": 35, "styleFrame1TextBlackWhiteState4": 20,
            "styleFrame2WhiteFillState2": 16, "styleFrame1TextBlackCentredStates02": 14,
            "styleFrame1TextBlackCentredState4": 8,
            "styleFrame2GreyFillGreyBorder": 2, "styleFrame2LightGreyBorder": 4, "styleFrame1TextWhiteMediumCentred": 2,
            "styleFrame2TextWhiteCentred": 7,
            "styleFrame1TextGreySmallMargins": 8, "styleFrame1ModelIconShiftedStates02": 8, "styleFrame7GreyBorder": 2,
            "styleFrame1TextBlackLeftStates02": 2, "styleFrame1States024": 8, "styleFrame1ModelIconTop": 2,
            "styleFrame1DarkGreyBorder": 1, "styleFrame2TextGreySmallTopLeft": 8, "styleFrame1TextBlackMediumCentred": 2,
            "styleFrame1TextBlackMediumState2": 2, "styleFrame1TextBlackMediumCentredFlagged": 3,
            "styleFrame2TextBlackTopLeft": 15, "styleFrame1TextBlackCentred": 1,
        }
        # Where the screens describe a widget by its faces and give it no
        # look, a look of its own or another borrowed one, the tree's count
        # stands: those descriptions and these counts disagree.
        described = {
            "styleFrame1": 484, "styleFrame1States02": 114, "styleFrame2": 19, "styleFrame2TextBlackCentred": 0,
            "styleFrame1TextBlackWhiteState4": 10, "styleFrame2WhiteFillState2": 6,
            "styleFrame1TextBlackCentredStates02": 7, "styleFrame1TextBlackCentredState4": 6,
            "styleFrame1States024": 0, "styleFrame1ModelIconTop": 0, "styleFrame1DarkGreyBorder": 0,
            "styleFrame1TextBlackMediumCentred": 6, "styleFrame1TextBlackMediumState2": 0,
            "styleFrame1TextBlackMediumCentredFlagged": 0, "styleFrame2TextBlackTopLeft": 1,
            "styleFrame1TextBlackCentred": 17,
        }
        wanted = {**counted, **described}
        used = collections.Counter(w["look"] for w in self.widgets)
        self.assertEqual({look: used[look] for look in wanted}, wanted)

    def test_the_buttons_acting_on_release_by_a_cleared_frame_bit(self):
        # The close buttons (style word 0) are not among them.
        cleared = collections.Counter((self.files(w)[1], w["class"]) for w in self.widgets
                                      if "noframe" in w["settings"])
        self.assertEqual(dict(cleared), {("card00", "value"): 1, ("card00", "action"): 3, ("card03", "action"): 2,
                                         ("card15", "value"): 18, ("card15", "action"): 2})
        self.assertEqual(sum(cleared.values()), 26)

# ---- Inline looks: the state notation of a look cell. ----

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


def bitmap_of(face, part):
    b = face[part]
    return None if b is None else (b[0], b[1][2:5] if b[1][0] else None, b[2])


def look_row(name, cell):
    return widget(name, "-", "look", "-", look=cell)


class StateNotation(unittest.TestCase):
    def test_the_defaults_and_the_forms(self):
        menu = gen_screens.inline_look(menu_look("ICON_12_001_01NORMAL"), "t")
        self.assertEqual([(f["state"], f["border"]) for f in menu], [(0, 1), (2, 1), (6, 1)])
        self.assertEqual([bitmap_of(f, "background") for f in menu],
                         [("BUTTONPANELMORENORMAL", (255, 255, 255), (2, 5, 2, 5, 0)), None,
                          ("BUTTONPANELMOREPRESSED", (255, 255, 255), (2, 5, 2, 5, 0))])
        self.assertEqual([bitmap_of(f, "icon") for f in menu],
                         [("ICON_12_001_01NORMAL", (255, 255, 255), (1, 0, 1, 0, 0)), None, ("ICON_12_001_01NORMAL", (255, 255, 255), (1, 0, 1, 0, 0))])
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
                                 *[str(t) for t in LOOK_TABLES], "--", str(path), *out], capture_output=True, text=True)
        source = pathlib.Path(out[1]).read_text(encoding="utf-8") if result.returncode == 0 else ""
        return result, source, path

    def test_equal_looks_share_one_array_and_the_bake_sizes_them(self):
        rows = (widget("root", "-", "panel", "0,0 800x480")
                + "".join(widget(f"menu{i}", "root", "action", f"{45 + 240 * (i % 3)},85 230x170",
                                 look=menu_look(icon))
                          for i, icon in enumerate(MENU_ICONS))
                + look_row("closeLook", SETUP_WINDOW[-1])
                + widget("close", "root", "action", "733,0 67x69", look="closeLook")
                + widget("close2", "root", "action", "0,400 74x70", look="closeLook")
                + widget("again", "root", "action", "300,300 240x180", look=menu_look(MENU_ICONS[0])))
        result, source, path = self.generate(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(source.count("inline constexpr SFace kWinLook"), 7, "six menu looks and the close look")
        self.assertIn("applyFaces(wMenu0, kWinLook0, 3);", source)
        self.assertIn("applyFaces(wAgain, kWinLook0, 3);", source)
        self.assertIn("applyFaces(wClose, kWinLook6, 4);", source)
        self.assertIn("applyFaces(wClose2, kWinLook6, 4);", source)
        looks, faces, members = gen_screens.read_looks([str(t) for t in LOOK_TABLES])
        sizes = {name: (w, h) for name, w, h, _ in
                 gen_screens.manifest(gen_screens.inline_faces(looks, faces, members, [str(path)]))}
        self.assertEqual(sizes["BUTTONPANELMORENORMAL"], (240, 180))
        self.assertEqual(sizes["ICON_12_002_01NORMAL"], (230, 170))
        self.assertEqual(sizes["BUTTONPANELCLOSENORMAL"], (74, 70))
        archive = self.root / "ui_graphics.zip"
        result = subprocess.run([sys.executable, str(HERE / "gen_screens.py"), "bake", *[str(t) for t in LOOK_TABLES],
                                 "--", str(path), str(archive)], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(archive) as z:
            width, height = png_size(z.read("BUTTONPANELMORENORMAL.png"))
            self.assertGreaterEqual((width, height), (240, 180))
            self.assertGreaterEqual(height, 180)
            self.assertIn("SWGBACKGROUND.png", z.namelist(), "the looks tables' faces as before")

    def test_refused_rows_name_their_line(self):
        root = widget("root", "-", "panel", "0,0 800x480")
        for rows, message in [
                (look_row("a", "s0 empty") + look_row("a", "s0 frame 2"),
                 "named twice"),
                (look_row("styleFrame1", "s0 empty"), "named twice"),
                (look_row("a", "styleFrame1"), "state notation"),
                (widget("b", "root", "panel", "0,0 9x9", look="noSuchLook"), "unknown look"),
                (widget("b", "root", "panel", "0,0 9x9", look="s0 frame 9"), "no border style")]:
            with self.subTest(message):
                result, _, _ = self.generate(root + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("win.tsv:", result.stderr)
                self.assertIn(message, result.stderr)


class LooksDefinedOnce(unittest.TestCase):
    """A look's name is one definition among all looks tables: a later table
    may repeat it with the same rows, never with others."""

    def test_a_repeated_look_is_one_definition_checked_equal(self):
        with tempfile.TemporaryDirectory() as folder:
            first, second = pathlib.Path(folder) / "ui_looks_a.tsv", pathlib.Path(folder) / "ui_looks_b.tsv"
            first.write_text(HEADER + row("styleA", "0", fill="1 2 3") + row("styleA", "2"), encoding="utf-8")
            second.write_text(HEADER + row("styleB", "0") + row("styleA", "0", fill="1 2 3", size="9x9")
                              + row("styleA", "2"), encoding="utf-8")
            looks, faces, _ = gen_screens.read_looks([str(first), str(second)])
            self.assertEqual(looks, ["styleA", "styleB"])
            self.assertEqual([f["line"] for f in faces if f["look"] == "styleA"], [2, 3], "the first definition's")
            second.write_text(HEADER + row("styleB", "0") + row("styleA", "0", fill="1 2 4") + row("styleA", "2"),
                              encoding="utf-8")
            with self.assertRaisesRegex(gen_screens.LookError, r"ui_looks_b.tsv:3: look 'styleA' is defined already "
                                                               r"\(.*ui_looks_a.tsv:2\), with other faces"):
                gen_screens.read_looks([str(first), str(second)])
            second.write_text(HEADER + row("styleA", "0", fill="1 2 3"), encoding="utf-8")
            with self.assertRaisesRegex(gen_screens.LookError, "ui_looks_b.tsv:2: .* with other faces"):
                gen_screens.read_looks([str(first), str(second)])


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
        looks, _, _ = gen_screens.with_aliases(
            gen_screens.read_looks([str(p) for p in sorted((HERE / "tables").glob("ui_looks_*.tsv"))]), str(ALIASES))
        self.assertTrue(looks.aliases)
        self.assertTrue(set(looks.aliases.values()) <= set(looks))


class SimulatorPanelForms(unittest.TestCase):
    """A window larger than the screen, decimal tags, comparison and offset
    models, a value model's range and default, and the panel's key and knob
    actions."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    run_on = Screens.run_on

    def test_the_forms_emit_their_calls_and_refuse_what_is_broken(self):
        rows = (binding("pedal", "value") + binding("act", "action")
                + widget("root", "-", "panel", "0,0 1124x735", settings="screen=1124x735")
                + widget("deck", "root", "deck", "0,0 1124x735", model="compare:param:256=48", settings="range=1")
                + widget("plain", "deck", "panel", "0,0 1124x735", settings="tag=0.17")
                + widget("whole", "deck", "panel", "900,600 10x10", settings="tag=2")
                + widget("foot", "root", "value", "0,0 90x50", model="pedal",
                         settings="step=0.8;min=0;max=0.8;default=0;legend=FOOT CONTROL")
                + widget("window", "root", "panel", "0,0 47x75")
                + widget("needle", "window", "panel", "7,-9 36x105", settings="offset=pedal*55")
                + widget("key", "root", "action", "942,88 57x48", actions="touchdown:key:508;touchup:key:508")
                + widget("knob", "root", "action", "1068,163 49x79", settings="repeat", actions="click:encoder:1,-5"))
        result, (_, source) = self.run_on(rows)
        self.assertEqual(result.returncode, 0, result.stderr)
        for call in [
                "new UIF::CUIFCardDeck(0, 0, 1124, 735, new UIF::CUIFValueModelComparison("
                "binder.getBoundParamAdapter(256), 1, 48.0F, 3));",
                "wPlain->setTag(0.17F);", "wWhole->setTagFromInt(2);",
                "if (UIF::CUIFValueModel* range = wFoot->getValueModel()) {\n        range->setMin(0.0F);\n"
                "        range->setMax(0.8F);\n        range->setDefault(0.0F);\n    }",
                "if (UIF::CUIFValueModel* offset = binder.getBoundValueModel(fixture::ePedal))\n"
                "        wNeedle->setOffsetModel(new UIF::CUIFMultipliedValueModel(offset, 55.0F));",
                "wKey->addPointerDownCB(binder.getBoundKeyAction(508, true));\n"
                "    wKey->addPointerUpCB(binder.getBoundKeyAction(508, false));",
                "wKnob->addActionCB(binder.getBoundEncoderAction(1, -5));"]:
            with self.subTest(call=call):
                self.assertIn(call, source)
        # A legend is the bake's: the builder writes nothing of it.
        self.assertNotIn("FOOT CONTROL", source)
        base = binding("pedal", "value") + binding("act", "action")
        for rows, message in [
                (widget("root", "-", "panel", "0,0 1124x735"), "leaves the 800 x 480 screen"),
                (widget("root", "-", "panel", "0,0 900x500", settings="screen=800x480"), "leaves the 800 x 480"),
                (widget("root", "-", "panel", "0,0 9x9", settings="screen=big"), "is not width x height"),
                (widget("root", "-", "panel", "0,0 9x9") + widget("p", "root", "panel", "0,0 9x9",
                                                                   settings="screen=9x9"), "belongs to the root"),
                (widget("root", "-", "deck", "0,0 9x9", model="compare:param:x=1"), "is not compare:param:N=V"),
                (widget("root", "-", "panel", "0,0 9x9", settings="offset=act*2"), "<value binding>*factor"),
                (widget("root", "-", "panel", "0,0 9x9", settings="offset=pedal"), "<value binding>*factor"),
                (widget("root", "-", "panel", "0,0 9x9", settings="min=0"), "not one of a panel"),
                (widget("root", "-", "action", "0,0 9x9", actions="click:key:5"), "pressed on touchdown"),
                (widget("root", "-", "panel", "0,0 9x9", actions="show:encoder:1,5"), "turns on a button's click")]:
            with self.subTest(message=message):
                result, _ = self.run_on(base + rows)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(message, result.stderr)

    def test_a_panel_windows_pictures_are_baked_from_its_table(self):
        rows = (widget("root", "-", "panel", "0,0 1124x735", settings="screen=1124x735")
                + look_row("front", "s0 frame 2, bg TESTFRONT align(0,0,0,0,0)")
                + look_row("card", "s0 frame 1, bg TESTCARD")
                + widget("picture", "root", "panel", "0,0 1124x735", look="front")
                + widget("screen", "root", "panel", "138,8 800x480", settings="legend=SCREEN")
                + widget("key", "root", "action", "942,88 57x48", settings="legend=KEY 508",
                         actions="touchdown:key:508;touchup:key:508")
                + widget("hoops", "root", "panel", "511,532 480x190", look="card")
                + widget("hoop", "hoops", "action", "73,49 67x40", settings="legend=HOOP 13")
                + widget("light", "root", "action", "270,630 100x40", settings="legend=FOOT LIGHT",
                         look="s0 frame 1; s2 frame 1, bg SIMULATORSCREENHIGHLIGHTBUTTONBIG align(1,0,1,0,0)")
                + widget("type", "root", "action", "271,630 100x40", settings="legend=FOOT TYPE")
                + widget("knob", "root", "action", "1016,163 48x89", settings="legend=KNOB",
                         look="s0 frame 1, bg TESTKNOB")
                + widget("edge", "hoops", "action", "-18,100 171x54", settings="legend=FOOT CONTROL")
                + widget("slider", "root", "bargraph", "33,425 65x48", model="own", settings="legend=SPEED")
                + widget("grip", "root", "panel", "50,430 35x45", look="s0 frame 1, bg TESTGRIP"))
        path = self.root / "panel.tsv"
        path.write_text(SCREEN_HEADER + rows, encoding="utf-8")
        looks, faces, members = gen_screens.read_looks([str(t) for t in LOOK_TABLES])
        pictures = gen_screens.panel_pictures(looks, faces, members, [str(path)], gen_screens.default_fonts())
        self.assertEqual(sorted(pictures), ["SIMULATORSCREENHIGHLIGHTBUTTONBIG", "TESTCARD", "TESTFRONT", "TESTGRIP"])
        front, card = pictures["TESTFRONT"], pictures["TESTCARD"]
        self.assertEqual((len(front[0]), len(front)), (1124, 735))
        self.assertEqual(tuple(front[100][500]), gen_screens.PANEL_SCREEN, "the screen's area")
        self.assertEqual(tuple(front[88][942]), gen_screens.PANEL_OUTLINE, "the key's outline")
        self.assertIn(gen_screens.PANEL_INK, {tuple(px) for row in front[90:134] for px in row[944:997]}, "its legend")
        self.assertEqual(tuple(front[49 + 532][73 + 511]), gen_screens.PANEL_FIELD, "the hoop is the card's")
        self.assertEqual(tuple(card[49][73]), gen_screens.PANEL_OUTLINE)
        self.assertNotIn((255, 255, 255), {tuple(px) for row in front for px in row}, "no transparent white")
        self.assertEqual(tuple(card[150][300]), (255, 255, 255), "a part's picture is clear beside its buttons")
        self.assertEqual(tuple(card[49 + 20][73 + 3]), gen_screens.PANEL_FIELD)
        inked = [y for y in range(632, 668) if gen_screens.PANEL_INK in {tuple(px) for px in front[y][273:368]}]
        self.assertTrue(inked and inked[0] < 649 < inked[-1], "two legends on one spot: one above the other")
        self.assertIn(gen_screens.PANEL_INK, {tuple(px) for row in front[150:162] for px in row[1016:1064]},
                      "a button with its own picture is labelled above it")
        self.assertEqual({tuple(px) for row in card[100:154] for px in row[400:]}, {(255, 255, 255)},
                         "a legend that starts left of the picture is cut there, not drawn at its far end")
        self.assertNotIn(gen_screens.PANEL_INK, {tuple(px) for row in front[430:475] for px in row[50:85]},
                         "no legend under the knob")
        self.assertIn(gen_screens.PANEL_INK, {tuple(px) for row in front[405:425] for px in row[33:98]},
                      "a legend a knob lies on stands beside the spot")
        grip = pictures["TESTGRIP"]
        self.assertEqual({tuple(px) for row in grip[2:10] for px in row[2:-2]}, {gen_screens.PANEL_FIELD},
                         "a knob writes no name")
        ring = pictures["SIMULATORSCREENHIGHLIGHTBUTTONBIG"]
        self.assertEqual((len(ring[0]), len(ring)), (100, 40))
        self.assertEqual(tuple(ring[20][50]), (255, 255, 255), "clear inside, so the legend shows through")
        self.assertNotEqual(tuple(ring[0][0]), (255, 255, 255))


class OwnFaces(unittest.TestCase):
    """Widgets of different words that wear one picture of codes each get a
    face of their own with their words; the builder points them at it."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)
        self.looks = self.root / "ui_looks_test.tsv"
        self.looks.write_text(HEADER + row("tile", "0", background="ICON_77_001_01NORMAL")
                              + row("tile", "2", background="ICON_77_001_01PRESSED")
                              + row("chapter", "0", background="AS9-4", label="4")
                              + row("named", "0", background="BUTTONPANELSEARCHNORMAL")
                              + row("yellow", "0", fill="255 255 0"), encoding="utf-8")
        cells = gen_screens.SCREEN_COLUMNS
        self.screen = self.root / "w.tsv"
        self.screen.write_text("\t".join(cells) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", model, "-", look, actions, source]) + "\n"
            for n, p, k, place, model, look, actions, source in [
                ("root", "-", "panel", "0,0 800x480", "-", "-", "-", "-"),
                ("elong", "root", "action", "0,0 70x70", "-", "tile", "-", "elongation"),
                ("twin", "root", "action", "0,0 70x70", "-", "tile", "-", "elongation, disabled twin"),
                ("dial", "root", "value", "70,0 140x70", "param:520", "tile", "-", "dial param:520"),
                ("cell", "root", "panel", "0,100 70x70", "-", "-", "-", "thread tension cell"),
                ("shown", "cell", "panel", "0,0 70x70", "-", "tile", "-", "picture"),
                ("page", "root", "panel", "0,200 300x200", "-", "-", "-", "thread tension page"),
                ("lost", "page", "panel", "0,0 70x70", "-", "tile", "-", "picture"),
                ("opener", "root", "action", "300,0 70x70", "-", "tile", "click:late:select:deck+1", "dialog closed"),
                ("search", "root", "action", "400,0 70x70", "-", "named", "-", "search"),
                ("again", "root", "action", "470,0 70x70", "-", "named", "-", "another search"),
                ("chapter", "root", "action", "0,300 240x94", "-", "chapter", "click:late:select:deck+1", '"4": menu'),
                ("blank", "root", "action", "0,400 240x80", "-", "yellow", "click:late:select:deck+0", "blank"),
                ("idle", "root", "action", "240,400 240x80", "-", "yellow", "-", "blank: nothing"),
                ("deck", "root", "deck", "400,100 300x300", "own", "-", "-", "the pages"),
                ("first", "deck", "panel", "0,0 300x300", "-", "-", "-", "first page"),
                ("second", "deck", "panel", "0,0 300x300", "-", "-", "-", "second page"),
                ("title", "second", "panel", "0,0 300x40", "-", "-", "-", 'title "4 Signals"')]),
            encoding="utf-8")

    def tearDown(self):
        self.tmp.cleanup()

    def test_each_wearer_of_a_shared_face_of_codes_says_its_own_words(self):
        read = gen_screens.read_looks([str(self.looks)])
        paths = [str(self.screen)]
        usage = gen_screens.baked_faces(read, [], paths)[1]
        own = gen_screens.own_faces(read, paths, usage, gen_screens.face_words(read, paths))
        both = ["ICON_77_001_01NORMAL", "ICON_77_001_01PRESSED"]
        expected = {"elong": ["Elongation"], "twin": ["Elongation"], "dial": ["Elongation", "size", "factor"],
                    "shown": ["Thread", "tension"], "opener": ["4", "Signals"]}
        self.assertEqual(own, {("w", name): dict.fromkeys(both, words) for name, words in expected.items()},
                         "its row's words less a twin's form, the parameter a dial shows, those of the cell a picture"
                         " is the face of (not of a page it lies on), the title of the page a press opens; a picture"
                         " whose name says something is shared")
        self.assertEqual(gen_screens.labelled_faces(read, paths), {"AS9-4": ["Signals"]},
                         "a chapter's body says its page's title, less the number its label writes")
        self.assertEqual(gen_screens.bare_faces(read, paths), {("w", "blank"): ["First"]},
                         "a button of a fill alone that opens a page says the page; one that opens none stays bare")

        result = subprocess.run([sys.executable, str(HERE / "gen_screens.py"), "screens", str(self.looks), "--",
                                 str(self.screen), str(self.root / "s.h"), str(self.root / "s.cpp")],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        source = (self.root / "s.cpp").read_text(encoding="utf-8")
        self.assertIn('applyOwnFaces(wDial, "@w.dial");', source)
        self.assertIn('applyOwnFaces(wBlank, "@w.blank");', source)
        self.assertNotIn('applyOwnFaces(wSearch', source)

        archive = self.root / "g.zip"
        result = subprocess.run([sys.executable, str(HERE / "gen_screens.py"), "bake", str(self.looks), "--",
                                 str(self.screen), str(archive)], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(archive) as z:
            names = set(z.namelist())
            self.assertTrue({f"{n}@w.{w}.png" for n in both for w in expected} <= names)
            self.assertEqual(png_size(z.read("ICON_77_001_01NORMAL@w.dial.png")),
                             png_size(z.read("ICON_77_001_01NORMAL.png")), "the size of the picture it stands for")
            self.assertNotEqual(z.read("ICON_77_001_01NORMAL@w.dial.png"), z.read("ICON_77_001_01NORMAL@w.elong.png"))
            self.assertEqual(z.read("ICON_77_001_01NORMAL@w.elong.png"), z.read("ICON_77_001_01NORMAL@w.twin.png"))
            self.assertEqual(png_size(z.read("@w.blank.png")), (240, 80))
        rows = gen_screens.placeholder("BUTTON", 240, 80, usage="bare", words=["First"])
        self.assertEqual(rows[1][1], (255, 255, 255), "a bare face's field is its key, so the fill shows")
        self.assertGreater(len({px for row in rows for px in row}), 1, "and its words")

    def test_a_wearer_with_more_room_than_the_others_gets_a_face_whose_words_fill_it(self):
        # The bobbin picture on a 70 x 59 button and, top-left, in 30 x 30
        # cells (all its wearers share 30 x 30: its initials); the close
        # picture's pictogram needs no words.
        looks = self.root / "ui_looks_sized.tsv"
        looks.write_text(HEADER + row("bobbin", "0", background="ICONSTATUSBARBOBBINNORMAL", size="70x66")
                         + row("corner", "0", background="ICONSTATUSBARBOBBINNORMAL").replace("\t1 0 1 0 0\t",
                                                                                              "\t0 0 0 0 0\t", 1)
                         + row("close", "0", background="BUTTONPANELCLOSENORMAL", size="70x66"), encoding="utf-8")
        screen = self.root / "w.tsv"
        screen.write_text("\t".join(gen_screens.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "-", "-", look, "-", n]) + "\n"
            for n, p, k, place, look in [
                ("root", "-", "panel", "0,0 800x480", "-"),
                ("button", "root", "action", "0,0 70x59", "bobbin"),
                ("level", "root", "panel", "100,0 30x30", "corner"),
                ("blink", "root", "panel", "200,0 30x30", "corner"),
                ("shut", "root", "action", "300,0 70x59", "close"),
                ("tiny", "root", "action", "400,0 30x30", "close")]), encoding="utf-8")
        read = gen_screens.read_looks([str(looks)])
        paths = [str(screen)]
        entries, usage = gen_screens.baked_faces(read, [], paths)
        bobbin = "ICONSTATUSBARBOBBINNORMAL"
        self.assertEqual(gen_screens.sized_faces(read, paths, entries, usage, gen_screens.default_fonts()),
                         {("w", "button"): {bobbin: None}}, "not the cells that make the shared room, not a pictogram")

        result = subprocess.run([sys.executable, str(HERE / "gen_screens.py"), "screens", str(looks), "--",
                                 str(screen), str(self.root / "s.h"), str(self.root / "s.cpp")],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        source = (self.root / "s.cpp").read_text(encoding="utf-8")
        self.assertIn('applyOwnFaces(wButton, "@w.button");', source)
        self.assertNotIn("applyOwnFaces(wLevel", source)

        archive = self.root / "g.zip"
        result = subprocess.run([sys.executable, str(HERE / "gen_screens.py"), "bake", str(looks), "--", str(screen),
                                 str(archive)], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(archive) as z:
            self.assertEqual({n for n in z.namelist() if "@" in n}, {bobbin + "@w.button.png"})
            shared, own = (png_rows(z.read(bobbin + n + ".png")) for n in ("", "@w.button"))
        fill = shared[33][33]

        def inked(rows):
            return {(x, y) for y, line in enumerate(rows[3:-3], 3) for x, px in enumerate(line[3:-3], 3)
                    if px != fill}

        self.assertTrue(inked(shared) and all(x < 30 and y < 30 for x, y in inked(shared)),
                        "the shared face writes in the part every wearer shows")
        self.assertTrue(any(y >= 30 for _, y in inked(own)), "the button's own face writes below the cells' part")
        words = gen_screens.vocabulary().describe(bobbin)[2]
        self.assertEqual(uifaces.whole_words(gen_screens.default_fonts(), words, (0, 0, 30, 30)), 0, "initials")
        self.assertEqual(uifaces.whole_words(gen_screens.default_fonts(), words, (0, 4, 70, 59)), len(words))

    def test_a_grid_that_sizes_its_cells_gives_each_item_its_cell_with_all_items_shown(self):
        # The side bar's nine items, two of them weighted: the heights its
        # own layout gives with every item shown, whatever the rows say.
        screen = self.root / "grid.tsv"
        items = [("tension", "3,7 70x66", "-"), ("needle", "3,74 70x66", "-"), ("foot", "3,140 77x66", "-"),
                 ("pressure", "3,206 70x66", "-"), ("plate", "0,270 77x66", "-"), ("dog", "0,313 70x35", "weight=0.8"),
                 ("switch", "1,365 70x37", "weight=0.8"), ("bobbin", "0,410 70x59", "-"), ("clock", "4,492 77x59", "-")]
        screen.write_text("\t".join(gen_screens.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "-", settings, look, "-", n]) + "\n"
            for n, p, k, place, settings, look in [
                ("root", "-", "panel", "0,0 800x480", "-", "-"),
                ("grid", "root", "grid", "0,0 80x480", "columns=1;cells=77x0;margins=3,0,3,3", "-"),
                ("fixed", "root", "grid", "100,0 80x480", "columns=1;cells=77x40", "-"),
                ("kept", "fixed", "action", "0,0 70x66", "-", "tile")]
            + [(n, "grid", "action", place, settings, "tile") for n, place, settings in items]), encoding="utf-8")
        _, _, widgets = gen_screens.read_screen(str(screen), *gen_screens.read_looks([str(self.looks)]))
        cells = gen_screens.grid_cells(widgets)
        self.assertEqual([cells[n] for n, _, _ in items], [(77, 56)] * 5 + [(77, 41)] * 2 + [(77, 56)] * 2)
        self.assertNotIn("kept", cells, "a grid of fixed cells leaves its items as their rows say")
        entries, _ = gen_screens.baked_faces(gen_screens.read_looks([str(self.looks)]), [], [str(screen)])
        shown = dict(gen_screens.wearer_boxes(gen_screens.read_looks([str(self.looks)]), [str(screen)], entries)
                     ["ICON_77_001_01NORMAL"])
        self.assertEqual(shown[("grid", "pressure")][4:6], (77, 56), "its face shows in the cell the grid gives it")

    def test_a_bar_of_see_through_buttons_writes_each_buttons_words_at_its_place(self):
        # The side bar's picture under four buttons without a picture of
        # their own; the same picture under buttons beside a widget that
        # draws stays as it was.
        looks = self.root / "ui_looks_side.tsv"
        looks.write_text(HEADER + row("side", "0", background="PANELMAINMENUHOMEEMBROIDERYFOLDERNORMAL", size="84x480")
                         + row("other", "0", background="PANELMAINMENUHOMEEMBROIDERYEDITNORMAL", size="84x480")
                         + row("clear", "0") + row("knob", "0", background="BUTTONPANELSEARCHNORMAL"), encoding="utf-8")
        screen = self.root / "w.tsv"
        screen.write_text("\t".join(gen_screens.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "-", "-", look, "-", said]) + "\n"
            for n, p, k, place, look, said in [
                ("root", "-", "panel", "0,0 800x480", "-", "root"),
                ("bar", "root", "panel", "716,0 84x480", "side", "side bar"),
                ("files", "bar", "action", "4,8 75x117", "clear", "design files"),
                ("edit", "bar", "action", "1,135 81x95", "clear", "edit"),
                ("layers", "bar", "action", "0,247 83x95", "clear", "layers"),
                ("mode", "layers", "panel", "24,25 37x20", "-", "stop-layer mode"),
                ("out", "bar", "action", "4,370 78x95", "knob", "stitch out"),
                ("mixed", "root", "panel", "0,0 84x480", "other", "side bar"),
                ("a", "mixed", "action", "0,0 84x200", "clear", "design files"),
                ("b", "mixed", "action", "0,200 84x200", "clear", "edit"),
                ("view", "mixed", "panel", "0,400 84x80", "-", "a drawn view")]), encoding="utf-8")
        read = gen_screens.read_looks([str(looks)])
        paths = [str(screen)]
        entries, usage = gen_screens.baked_faces(read, [], paths)
        fronts = gen_screens.front_pictures(read, paths, entries, usage, gen_screens.default_fonts())
        self.assertEqual(list(fronts), ["PANELMAINMENUHOMEEMBROIDERYFOLDERNORMAL"],
                         "a bar with a widget that draws keeps its face")
        rows = fronts["PANELMAINMENUHOMEEMBROIDERYFOLDERNORMAL"]
        plain = gen_screens.placeholder("PANELMAINMENUHOMEEMBROIDERYFOLDERNORMAL", 84, 480, (), None,
                                        usage.get("PANELMAINMENUHOMEEMBROIDERYFOLDERNORMAL"))
        fill = rows[470][42]

        def inked(x, y, w, h):
            return any(rows[j][i] != fill for j in range(y, y + h) for i in range(x, x + w))

        for box in [(10, 20, 60, 90), (8, 145, 66, 75), (6, 300, 70, 35)]:
            self.assertTrue(inked(*box), f"words in {box}")
        self.assertFalse(inked(6, 255, 70, 40), "the layers button's words keep below its mode")
        self.assertFalse(inked(10, 380, 60, 75), "a button with its own picture is not written on")
        self.assertEqual(rows[470], plain[470], "the face's own body between the buttons")

    def test_a_bars_segments_say_what_their_widgets_select_and_a_scrolling_grids_cells_show_whole(self):
        # A toggle bar's bottom segment (its name says where it lies) and
        # its sound segment (the same bar, the same width) beside a named
        # picture that says what its widget does; the same named picture in
        # a cell a scrolling grid lays lower than the grid's panel shows.
        looks = self.root / "ui_looks_bar.tsv"
        looks.write_text(HEADER + row("bottom", "0", background="BUTTONSAAVSRTOGGLEBARBOTTOMNORMAL", size="70x50")
                         + row("sound", "0", background="BUTTONSAAVSRTOGGLEBARSOUNDNORMAL", size="70x50")
                         + row("search", "0", background="BUTTONPANELSEARCHNORMAL", size="70x70"), encoding="utf-8")
        screen = self.root / "w.tsv"
        screen.write_text("\t".join(gen_screens.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "-", settings, look, "-", said]) + "\n"
            for n, p, k, place, settings, look, said in [
                ("root", "-", "panel", "0,0 800x480", "-", "-", "root"),
                ("one", "root", "action", "0,0 70x50", "-", "bottom", '"VSR 1": mode 1'),
                ("beep", "root", "action", "0,50 70x50", "-", "sound", '"Beep": the sound toggle'),
                ("find", "root", "action", "100,0 70x70", "-", "search", "pattern search"),
                ("grid", "root", "grid", "200,0 220x100", "columns=3;scrollable", "-", "grid"),
                ("low", "grid", "action", "0,80 70x70", "-", "search", "pattern search"),
                ("box", "root", "panel", "500,0 220x100", "-", "-", "box"),
                ("cut", "box", "action", "0,80 70x70", "-", "search", "pattern search")]), encoding="utf-8")
        read = gen_screens.read_looks([str(looks)])
        paths = [str(screen)]
        said = gen_screens.face_words(read, paths)
        self.assertEqual((said.get("BUTTONSAAVSRTOGGLEBARBOTTOMNORMAL"), said.get("BUTTONSAAVSRTOGGLEBARSOUNDNORMAL")),
                         (["VSR", "1"], ["Beep"]))
        self.assertNotIn("BUTTONPANELSEARCHNORMAL", said, "a name that says what its widget does keeps its words")
        entries, _ = gen_screens.baked_faces(read, [], paths)
        shown = dict(gen_screens.wearer_boxes(read, paths, entries)["BUTTONPANELSEARCHNORMAL"])
        self.assertEqual(shown[("w", "low")][:4], (0, 0, 70, 70), "a scrolling grid's cell shows whole")
        self.assertEqual(shown[("w", "cut")][:4], (0, 0, 70, 20), "a panel's child shows what the panel leaves")

    def test_a_state_that_shows_a_corner_of_its_widgets_picture_gets_its_own_face_and_leaves_the_widget_its_room(self):
        # A tile's icon: whole when disabled (state 1), centred on the
        # button's corner past a background laid with the cut flag when
        # disabled and selected (state 3), as the tapering tile's look does.
        def cells(state, cut, face="DISABLED"):
            values = {c: "-" for c in gen_screens.COLUMNS}
            values.update({"look": "tile", "state": state, "border": "1", "background": "BUTTONIDIALOGREGULAR" + face,
                           "background alignment": f"1 0 1 0 {cut}", "icon": "ICON_06_017_01" + face,
                           "icon alignment": "1 0 1 0 0", "face size": "70x70", "source": "test"})
            return "\t".join(values[c] for c in gen_screens.COLUMNS) + "\n"

        looks = self.root / "ui_looks_corner.tsv"
        looks.write_text(HEADER + cells("0", "0", "NORMAL") + cells("1", "0") + cells("2", "0", "NORMAL")
                         + cells("3", "1"), encoding="utf-8")
        screen = self.root / "w.tsv"
        screen.write_text("\t".join(gen_screens.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "-", "-", look, "-", said]) + "\n"
            for n, p, k, place, look, said in [("root", "-", "panel", "0,0 800x480", "-", "root"),
                                               ("taper", "root", "action", "0,0 70x70", "tile", "tapering")]),
            encoding="utf-8")
        read = gen_screens.read_looks([str(looks)])
        paths = [str(screen)]
        entries, usage = gen_screens.baked_faces(read, [], paths)
        icon = "ICON_06_017_01DISABLED"
        sized = gen_screens.sized_faces(read, paths, entries, usage, gen_screens.default_fonts(),
                                        gen_screens.face_words(read, paths))
        self.assertEqual(sized, {("w", "taper"): {icon: None}})
        self.assertEqual(gen_screens.cornered_faces(read, paths, entries, sized), {("w", "taper"): {(icon, 3): None}})
        own, corner = icon + "@w.taper", icon + "@w.taper.3"
        rooms = gen_screens.face_rooms(gen_screens.face_wearers(read, paths, entries + [
            (own, 70, 70, []), (corner, 70, 70, [])]), entries + [(own, 70, 70, []), (corner, 70, 70, [])])
        self.assertNotIn(own, rooms, "the widget's own face shows whole: its symbol and words")
        self.assertLess(rooms[corner][2], 40, "the corner's face writes in the corner")
        self.assertEqual(rooms[icon][:2], rooms[corner][:2], "and so does the shared one")

        archive = self.root / "g.zip"
        result = subprocess.run([sys.executable, str(HERE / "gen_screens.py"), "bake", str(looks), "--", str(screen),
                                 str(archive)], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(archive) as z:
            self.assertEqual({n for n in z.namelist() if "@" in n}, {own + ".png", corner + ".png"})

    def test_a_look_state_whose_text_needs_another_tone_gets_its_own_face_in_that_tone(self):
        # Yellow and white on the sewing look, yellow and black on the
        # regulator's: the shared face is dark, black needs it light.
        looks = self.root / "ui_looks_toned.tsv"
        looks.write_text(HEADER + "".join(row(look, state, background="NEEDLEFIELD", text_colour=colour)
                                          for look, state, colour in [
                                              ("sewing", "2", "255 255 0"), ("sewing", "4", "255 255 255"),
                                              ("regulator", "2", "255 255 0"), ("regulator", "4", "0 0 0")]),
                         encoding="utf-8")
        screen = self.root / "w.tsv"
        screen.write_text("\t".join(gen_screens.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "-", "-", look, "-", n]) + "\n"
            for n, p, k, place, look in [
                ("root", "-", "panel", "0,0 800x480", "-"),
                ("single", "root", "action", "0,0 55x48", "sewing"),
                ("combi", "root", "action", "100,0 55x48", "sewing"),
                ("centre", "root", "action", "200,0 55x48", "regulator")]), encoding="utf-8")
        read = gen_screens.read_looks([str(looks)])
        paths = [str(screen)]
        usage = gen_screens.baked_faces(read, [], paths)[1]
        self.assertEqual(gen_screens.toned_faces(read, paths, usage),
                         {("w", "centre"): {("NEEDLEFIELD", 4): "light text"}}, "only the state that needs it")

        result = subprocess.run([sys.executable, str(HERE / "gen_screens.py"), "screens", str(looks), "--",
                                 str(screen), str(self.root / "s.h"), str(self.root / "s.cpp")],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        source = (self.root / "s.cpp").read_text(encoding="utf-8")
        self.assertIn('applyOwnFaces(wCentre, "@w.centre");', source)
        self.assertNotIn("applyOwnFaces(wSingle", source)

        archive = self.root / "g.zip"
        result = subprocess.run([sys.executable, str(HERE / "gen_screens.py"), "bake", str(looks), "--", str(screen),
                                 str(archive)], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(archive) as z:
            self.assertEqual({n for n in z.namelist() if "@" in n}, {"NEEDLEFIELD@w.centre.4.png"})
            shared, own = (png_rows(z.read(n)) for n in ("NEEDLEFIELD.png", "NEEDLEFIELD@w.centre.4.png"))
        for colour in ((255, 255, 0), (255, 255, 255)):
            self.assertGreaterEqual(uifaces.contrast(colour, shared[5][5]), uifaces.MIN_CONTRAST)
        self.assertGreaterEqual(uifaces.contrast((0, 0, 0), own[5][5]), uifaces.MIN_CONTRAST)

    def test_a_chapter_body_leaves_its_label_the_left_of_the_face(self):
        rows = gen_screens.placeholder("AS9-4", 240, 94, usage="beside", words=["Signals"])
        fill = rows[47][20]
        strip = (240 - 2 * uifaces.MARGIN) // uifaces.BESIDE_LABEL
        self.assertEqual({px for row in rows[3:-3] for px in row[3:strip]}, {fill}, "the label's part stays clear")
        self.assertGreater(len({px for row in rows[3:-3] for px in row[strip:-3]}), 1, "the words beside it")


if __name__ == "__main__":
    unittest.main()
