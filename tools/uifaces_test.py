#!/usr/bin/env python3
"""Self-test of the default faces the data bake paints: names split into the
words of the words table with their kind and state taken off, the colours of
each state from the styles table and told apart, the largest font that fits
on at most three lines and the first letters where none does, never outside
the face, the pictograms, the forms of icons, backgrounds and plain bodies,
no pixel of a transparent colour, and broken face tables refused with their
line. Needs the build's font folder: $ZEL_FONT_DIR."""
import glob
import os
import pathlib
import re
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import uifaces  # noqa: E402

FONT_FILES = ("face_font_10.bin", "face_font_12.bin", "ui_font_small.bin", "ui_font_default.bin",
              "ui_font_medium.bin")


def inked(rows, colour):
    return [(x, y) for y, row in enumerate(rows) for x, px in enumerate(row) if px == colour]


class Faces(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        folder = os.environ["ZEL_FONT_DIR"]
        cls.fonts = uifaces.load_fonts([os.path.join(folder, f) for f in FONT_FILES])
        cls.words = uifaces.Vocabulary()

    def paint(self, name, w, h, keys=(), usage="button"):
        return uifaces.paint(self.words, self.fonts, name, w, h, keys, usage)

    def test_fonts_are_the_builds_sizes_and_a_bold_face_gives_way_to_the_regular_one(self):
        self.assertEqual([f.height for f in self.fonts], [10, 12, 14, 18, 22])
        folder = os.environ["ZEL_FONT_DIR"]
        both = uifaces.load_fonts(sorted(glob.glob(os.path.join(folder, "ui_font_*.bin"))))
        self.assertEqual([(f.height, f.bold) for f in both], [(14, False), (18, False), (22, False)])
        self.assertGreater(self.fonts[-1].width("Close"), self.fonts[0].width("Close"))
        with tempfile.NamedTemporaryFile(suffix=".bin") as bad:
            bad.write(b"\x12\x34" + bytes(300))
            bad.flush()
            with self.assertRaisesRegex(uifaces.FaceError, "no UI font file"):
                uifaces.Font(bad.name)

    def test_names_become_their_words_form_state_and_pictogram(self):
        cases = {
            "BUTTONPANELCLOSENORMAL": ("button", "normal", "Close", "cross"),
            "BUTTONPANELPAGINGNEXTDISABLED": ("button", "disabled", "Next", "right"),
            "ICONSTATUSBARPRESSERFOOTNORMAL": ("icon", "normal", "Presser foot", None),
            "BUTTONIDIALOGSMALLSEL": ("button", "selected", "Dialog small", None),
            "BUTTONIDIALOGSAANORMAL": ("button", "normal", "Dialog SAA", None),
            "BUTTONSAAMODESWITCHPRESSED": ("button", "pressed", "Mode switch", None),
            "BUTTONPANELHOOPSELECTIONDIMMED": ("button", "dimmed", "Hoop selection", None),
            "BUTTONSAAVSRTOGGLEBARBOTTOMNORMAL": ("button", "normal", "VSR bottom", None),
            "PANELSTATUSBARBACKGROUNDNOBUTTON": ("background", "normal", "No", None),
            "BUTTONSAAACTIONWINDOWBUTTONBG": ("background", "normal", "Action window", None),
            "ICONSTATUSBARTHREADTENSIONALTERNATE05": ("icon", "alternate", "Thread tension 05", None),
            "BUTTONIDIALOGVALUEEDITTOGGLEPRESSEDPLUS": ("button", "pressed", "Plus", "plus"),
            "ICONSTATUSBARICONSALARMNORMAL": ("icon", "normal", "Alarm", "alarm"),
            "presser_foot_big_1C": (None, "normal", "Presser foot 1C", None),
            "ZUDAVAREVHOOPS": (None, "normal", "Zudavarev hoops", None),
            "B2723": (None, "normal", "B 2723", None),
            # A prefix that says where the picture lies, not what it does.
            "COLORSELECTORCOLORSWITCH": (None, "normal", "Color switch", None),
            # A button's number after its state only tells its look's variants
            # apart; a status icon's level stays (above).
            "BUTTONPANELCANCELATIONALTERNATE03NORMAL": ("button", "alternate", "Cancel", "cancel"),
            # The advice window's name only says where its pictures belong.
            "BUTTONPANELSOLVARORECOMMENDEDSITCH": ("button", "normal", "Recommended stitch", None),
            "ICONBREADCRUMBSOLVARONORMAL": ("icon", "normal", "Advice", None),
            # So do the needle page's: a stitch plate's picture shows the plate.
            "ICONNEEDLESELECTIONSTITCH_PLATE_STEP_CUT": ("icon", "normal", "Stitch plate step cut", None),
            # A size is no word: the small "More" is a "More" still.
            "BUTTONPANELMOREMININORMAL": ("button", "normal", "More", None),
            # Crumbs: the words whole, as the table knows them.
            "ICONBREADCRUMBUPDATENORMAL": ("icon", "normal", "Update", None),
            "ICONBREADCRUMBPACKINGPOSITIONNORMAL": ("icon", "normal", "Packing position", None),
            "ICONBREADCRUMBPROGRAMMABLEBUTTONSNORMAL": ("icon", "normal", "Programmable buttons", None),
            "ICONBREADCRUMBMONITORINGNORMAL": ("icon", "normal", "Monitoring", None),
            "ICONBREADCRUMBTHREADCUTTERNORMAL": ("icon", "normal", "Thread cutter", None),
            "ICONBREADCRUMBAUTOMATICSECURINGNORMAL": ("icon", "normal", "Automatic securing", None),
            "ICONBREADCRUMBRESCALEMOTIFPROPORTIONALLYNORMAL": ("icon", "normal", "Rescale motif proportionally", None),
            # The laser switch's two faces say its state in words.
            "ICONLASEROFF": ("icon", "normal", "Laser off", None),
            "ICONLASERON": ("icon", "normal", "Laser on", None),
            "HOURGLASS_SMALL": (None, "normal", "Hourglass", "hourglass"),
            # A slider's default-value marker: a mark, not the initials "DV".
            "BUTTONIDIALOGSLIDERDEFAULTVALUE": ("button", "normal", "Default value", "target"),
        }
        for name, (form, state, words, picto) in cases.items():
            with self.subTest(name):
                f, s, w, p = self.words.describe(name)
                self.assertEqual((f, s, " ".join(w), p), (form, state, words, picto))
        self.assertEqual(" ".join(self.words.full_name("PANELSTATUSBARBACKGROUNDNOBUTTONNORMAL")),
                         "Status bar background no button")

    def test_each_state_of_a_family_has_its_own_fill_and_text_from_the_styles_table(self):
        seen = {}
        # DIMMED: the normal face of a button its model's picture lies on,
        # enabled (its frame and text are the normal ones), not greyed.
        for state in ("NORMAL", "PRESSED", "SEL", "DISABLED", "ALTERNATE", "DIMMED"):
            rows = self.paint("BUTTONPANELSEARCH" + state, 70, 64)
            _, s, _, _ = self.words.describe("BUTTONPANELSEARCH" + state)
            fill, frame, text = self.words.styles[("button", s)]
            self.assertEqual((rows[0][0], rows[32][1]), (frame, fill))
            self.assertGreater(len(inked(rows, text)), 40, "the pictogram and words in the state's text colour")
            seen[state] = (fill, text)
        self.assertEqual(len(set(seen.values())), 6)
        self.assertEqual(len({fill for fill, _ in seen.values()}), 6)
        normal, dimmed, disabled = (self.words.styles[("button", s)] for s in ("normal", "dimmed", "disabled"))
        self.assertEqual(dimmed[1:], normal[1:])
        self.assertNotEqual(dimmed[2], disabled[2])

    def test_every_text_colour_stands_out_against_its_fill_in_every_form_and_state(self):
        self.assertAlmostEqual(uifaces.contrast((255, 255, 255), (0, 0, 0)), 21.0)
        self.assertAlmostEqual(uifaces.contrast((118, 118, 118), (118, 118, 118)), 1.0)
        for (form, state), (fill, _, text) in sorted(self.words.styles.items()):
            with self.subTest(form=form, state=state):
                self.assertGreaterEqual(uifaces.contrast(fill, text), uifaces.MIN_CONTRAST)

    def test_words_take_the_largest_size_that_fits_and_never_leave_the_face(self):
        text = self.words.styles[("button", "normal")][2]
        big = inked(self.paint("BUTTONSAAMODESWITCHNORMAL", 130, 70), text)
        small = inked(self.paint("BUTTONSAAMODESWITCHNORMAL", 50, 50), text)
        self.assertGreater(len(big), len(small))
        found = uifaces.fit(self.fonts, ["Mode", "switch"], 126, 66)
        self.assertEqual((found[0].height, found[1]), (22, ["Mode switch"]))
        found = uifaces.fit(self.fonts, ["Needle", "selection", "stitch", "plate"], 66, 66)
        self.assertLessEqual(len(found[1]), 3)
        self.assertIsNone(uifaces.fit(self.fonts, ["Multidirectional"], 20, 20))
        # Too small for any word: the first letters at the smallest size,
        # inside the frame.
        for w, h in ((20, 14), (12, 30), (5, 5), (1, 1)):
            with self.subTest(size=(w, h)):
                rows = self.paint("ICONBREADCRUMBMULTIDIRECTIONALSEWINGNORMAL", w, h)
                self.assertEqual((len(rows), len(rows[0])), (h, w))
                ink = inked(rows, self.words.styles[("icon", "normal")][2])
                self.assertTrue(all(1 <= x < w - 1 and 1 <= y < h - 1 for x, y in ink), ink[:3])
        self.assertTrue(inked(self.paint("ICONBREADCRUMBMULTIDIRECTIONALSEWINGNORMAL", 20, 14),
                              self.words.styles[("icon", "normal")][2]))

    def test_words_that_do_not_fit_are_set_smaller_then_shortened_to_whole_leading_words_or_broken(self):
        wide = self.fonts[0].width("Needle selection")
        cases = [
            # (words, width, height, lines, whole)
            (["Needle", "selection", "stitch", "plate"], 400, 30, ["Needle selection stitch plate"], True),
            (["Needle", "selection", "stitch", "plate"], wide, self.fonts[0].height, ["Needle selection"], True),
            (["Multidirectional", "sewing"], 20, 14, ["MS"], True),
            (["Multidirectional"], 4, 4, None, False),
        ]
        for words, w, h, lines, whole in cases:
            with self.subTest(words=words, box=(w, h)):
                font, got, ok = uifaces.layout(self.fonts, words, w, h)
                self.assertEqual(ok, whole)
                if lines is not None:
                    self.assertEqual(got, lines)
        # A word too wide for the box at every size is broken where a
        # syllable starts, every letter kept, before it would be an initial;
        # a short one is not broken.
        narrow = self.fonts[0].width("Customization") - 1
        for words, w in [(["Customization"], narrow), (["Ungroup"], self.fonts[0].width("Ungroup") - 1),
                         (["Idle"], self.fonts[0].width("Idle") - 1)]:
            with self.subTest(words=words):
                font, got, ok = uifaces.layout(self.fonts, words, w, 60)
                self.assertTrue(ok)
                self.assertTrue(all(font.width(line) <= w for line in got), got)
                if len(words[0]) < uifaces.SHORTEST_BROKEN:
                    self.assertEqual(got, ["I"])
                    continue
                self.assertGreater(len(got), 1)
                self.assertEqual("".join(line[:-1] if line.endswith("-") else line for line in got), words[0])
                self.assertNotIn((got[0][-2] + got[1][0]).lower(), uifaces.KEPT_PAIRS, "a cluster that starts a syllable")
        report = []
        self.paint_report("ICONBREADCRUMBMULTIDIRECTIONALSEWINGNORMAL", 5, 5, report)
        self.assertEqual(report, [("ICONBREADCRUMBMULTIDIRECTIONALSEWINGNORMAL", "Multidirectional sewing")])

    def paint_report(self, name, w, h, report, usage="button", words=None):
        return uifaces.paint(self.words, self.fonts, name, w, h, (), usage, words, report)

    def test_a_name_of_codes_says_nothing_and_takes_the_words_it_is_given(self):
        for name, says in [("ICON_12_048_01NORMAL", False), ("AS0-1", False), ("B2722", False),
                           ("BUTTONPANELSEARCHNORMAL", True), ("ICONLASERON", True),
                           ("BUTTONPANELKEYBOARD7NORMAL", True)]:
            self.assertEqual(self.words.gives_words(name), says, name)
        self.assertEqual(self.words.describe("BUTTONPANELKEYBOARD7NORMAL")[2], ["7"], "a key writes its character")
        # The trace log's crumb says its picture's name, not its row's "tail".
        self.assertTrue(self.words.gives_words("ICONBREADCRUMBLOGNORMAL"))
        self.assertEqual(self.words.describe("LOGOEMBROIDERYDRIVE")[2], ["Logo", "embroidery", "drive"])
        text = self.words.styles[("icon", "normal")][2]
        plain = inked(self.paint("ICON_12_048_01NORMAL", 230, 170), text)
        worded = inked(self.paint_report("ICON_12_048_01NORMAL", 230, 170, [], "icon", ["Sewing", "settings"]), text)
        self.assertNotEqual(plain, worded)

    def test_a_separator_its_wearers_name_draws_as_a_colon_and_writes_no_word(self):
        # The clock's separator between the hours and the minutes.
        ink = self.words.styles[("button", "normal")][2]
        separator = self.paint_report("ICON_12_061_01NORMAL", 32, 58, [], "button", ["Separator"])
        self.assertEqual(separator, self.paint_report("ICON_12_061_01NORMAL", 32, 58, [], "button", ["Colon"]))
        dots = inked(separator, ink)
        self.assertTrue(dots)
        self.assertTrue(all(10 <= x <= 21 for x, _ in dots), "two dots on the middle line, no letter")
        self.assertEqual({y < 29 for _, y in dots}, {True, False}, "one above the middle, one below")
        self.assertNotEqual(dots, inked(self.paint_report("ICON_12_061_01NORMAL", 32, 58, [], "button", ["Hours"]),
                                        ink))

    def test_an_icon_under_its_looks_own_words_shows_its_symbol_alone(self):
        def said(usage):
            uifaces.Canvas.listening = []
            try:
                self.paint("ICONHOMENORMAL", 50, 50, usage=usage)
                return [(kind, box) for canvas in uifaces.Canvas.listening for kind, box, _ in canvas.said]
            finally:
                uifaces.Canvas.listening = None
        self.assertEqual([kind for kind, _ in said("symbol")], ["pictogram"])
        (_, picture), (kind, words) = said("icon")
        self.assertEqual(kind, "words")
        self.assertGreater(words[1], picture[1] + picture[3], "the words under the pictogram")

    def test_an_icon_without_a_pictogram_writes_its_words_never_their_initials(self):
        import screen_faces
        # (name, size, its words): a card's icon, a crumb's, a crumb's
        # small icon whose words fit only up to its frame.
        cases = [("ICONSTATUSBARPRESSERFOOTNORMAL", (230, 170), "Presser foot"),
                 ("ICONSTATUSBARPRESSERFOOTNORMAL", (60, 51), "Presser foot"),
                 ("ICONBREADCRUMBPATTERNEXTENDNORMAL", (32, 32), "Pattern extend")]
        for name, (w, h), words in cases:
            with self.subTest(name=name, size=(w, h)):
                said = []
                with tempfile.TemporaryDirectory() as folder:
                    screen_faces.bake([(name, w, h, [])], os.path.join(folder, "f.zip"), self.fonts, {name: "icon"},
                                      said=said)
                self.assertNotIn("initials", [kind for _, kind, _, _ in said])
                self.assertEqual(" ".join(text for _, _, _, text in said), words)

    def test_the_default_faces_of_the_run_folder_cut_no_word(self):
        import glob
        import face_artwork
        import screen_builders
        import screen_faces
        import screen_looks
        tables = HERE / "tables"
        read = screen_looks.with_aliases(screen_looks.read_looks(sorted(glob.glob(str(tables / "ui_looks_*.tsv")))),
                                         str(tables / "ui_look_aliases.tsv"))
        windows = screen_builders.screen_windows(str(tables / "ui_screens"))
        entries, usage = screen_faces.baked_faces(read, [str(tables / "ui_run_images.tsv")], windows)
        words = face_artwork.face_words(read, windows)
        report = []
        with tempfile.TemporaryDirectory() as folder:
            screen_faces.bake(entries, os.path.join(folder, "faces.zip"), self.fonts, usage,
                              face_artwork.panel_pictures(*read, windows, self.fonts, report), words, report)
        self.assertEqual(report, [], "faces whose words were cut inside a word")
        # No name's "-ing" word falls apart into "in" and "g".
        split = [e[0] for e in entries if re.search(r"\bin g\b", " ".join(self.words.describe(e[0])[2]).lower())]
        self.assertEqual(split, [], "names whose words split inside a word")
        self.assertEqual(words.get("ICON_12_048_01NORMAL"), ["Sewing", "settings"])

    def test_a_bake_lists_what_each_face_writes_where_its_ink_lies_and_as_what(self):
        import screen_faces
        cases = [
            # name, size, words given: the kinds it writes
            ("BUTTONPANELHOMENORMAL", (80, 80), None, ["pictogram", "name"]),
            ("ICONSTATUSBARPRESSERFOOTNORMAL", (20, 20), None, ["initials"]),
            # The alarm icon is a picture of an alarm clock, which carries no words.
            ("ICONSTATUSBARICONSALARMNORMAL", (20, 20), None, ["pictogram"]),
            ("BUTTONPANELMULTIDIRECTIONALSEWINGNORMAL", (70, 20), None, ["part"]),
            # A card's icon without a pictogram: its words, no frame of initials.
            ("ICON_12_048_01NORMAL", (230, 170), ["Sewing", "settings"], ["words"]),
            ("PANELBLANKNORMAL", (40, 40), None, ["none"]),
            # A direction pad's arrow, a name of codes: its pictogram, alone
            # or above its wearer's words, never its codes.
            ("ICON_06_054_05NORMAL", (83, 88), None, ["pictogram"]),
            ("ICON_06_054_03ALTERNATE", (83, 88), ["Right"], ["pictogram", "words"]),
            # A switch's thumb writes no word, but its grip says it slides.
            ("BUTTONPANELSWITCHSLIDER", (52, 170), None, ["pictogram"]),
            # A slider's thumb: its grip, never the initial of "handle".
            ("BUTTONIDIALOGSLIDERHANDLE", (20, 26), None, ["pictogram"]),
            # A waiting page's hourglass shows though the page only decorates.
            ("HOURGLASS_SMALL", (800, 480), None, ["pictogram"]),
            # The middle of a direction pad, between its arrows, marks the
            # point they move, not the initials of its wearer's words.
            ("ICON_12_055_01NORMAL", (353, 302), ["Arrow", "pad"], ["pictogram"]),
        ]
        entries = sorted((name, w, h, []) for name, (w, h), _, _ in cases)
        usage = {"PANELBLANKNORMAL": "decor", "BUTTONPANELSWITCHSLIDER": "dark thumb", "HOURGLASS_SMALL": "decor",
                 "ICON_12_055_01NORMAL": "symbol"}
        words = {name: given for name, _, given, _ in cases if given}
        said = []
        with tempfile.TemporaryDirectory() as folder:
            screen_faces.bake(entries, os.path.join(folder, "faces.zip"), self.fonts, usage, words=words, said=said)
        for name, (w, h), _, kinds in cases:
            with self.subTest(name):
                rows = [s for s in said if s[0] == name]
                self.assertEqual([kind for _, kind, _, _ in rows], kinds)
                for _, kind, (x, y, bw, bh), text in rows:
                    self.assertTrue(kind == "none" or (0 <= x and x + bw <= w and 0 <= y and y + bh <= h and text))
        self.assertIsNone(uifaces.Canvas.listening, "the bake listens to no canvas after it")

    def test_every_pictogram_draws_inside_its_square(self):
        for kind in uifaces.PICTOGRAMS:
            with self.subTest(kind):
                canvas = uifaces.Canvas(40, 40, (0, 0, 0))
                uifaces.pictogram(canvas, kind, 10, 10, 20, (9, 9, 9), (0, 0, 0), self.fonts)
                ink = inked(canvas.rows, (9, 9, 9))
                self.assertGreater(len(ink), 15)
                self.assertTrue(all(10 <= x < 30 and 10 <= y < 30 for x, y in ink))
        # A face too small for words beside its pictogram shows it alone.
        rows = self.paint("BUTTONPANELCLOSENORMAL", 30, 30)
        self.assertGreater(len(inked(rows, self.words.styles[("button", "normal")][2])), 30)
        # A moving part shows as itself over its whole face, without words:
        # the needle a thin bar down to its point, with its eye open.
        fill, _, text = self.words.styles[("button", "normal")]
        rows = self.paint("NADEL", 36, 105)
        ink = inked(rows, text)
        self.assertLess(min(y for _, y in ink), 8)
        self.assertGreater(max(y for _, y in ink), 95)
        blade = [x for x, y in ink if y == 60]
        self.assertLess(max(blade) - min(blade), 10, "a thin blade, no word across it")
        eye = [x for x, px in enumerate(rows[78]) if px == text]
        self.assertTrue(eye and any(rows[78][x] == fill for x in range(min(eye), max(eye))), "the eye is open")
        # A folder under its widget's own text is outlined round the whole
        # face, its middle, where the text stands, open.
        _, _, (fill, _, text) = uifaces.face_style(self.words, "BUTTONPATTERNFOLDERBIG", "text")
        rows = self.paint("BUTTONPATTERNFOLDERBIG", 130, 130, usage="text")
        ink = inked(rows, text)
        self.assertLess(min(y for _, y in ink), 20)
        self.assertGreater(max(y for _, y in ink), 110)
        self.assertFalse([p for p in ink if 20 < p[0] < 110 and 40 < p[1] < 100], "nothing where the text stands")

    def test_a_corners_arrow_points_there_and_has_nothing_where_a_straight_arrow_points(self):
        side, ink = 60, (9, 9, 9)

        def drawn(kind):
            canvas = uifaces.Canvas(side, side, (0, 0, 0))
            uifaces.pictogram(canvas, kind, 0, 0, side, ink, (0, 0, 0), self.fonts)
            return set(inked(canvas.rows, ink))

        def tip(kind, x, y):
            # The straight arrow's point: its ink farthest that way.
            return max(drawn(kind), key=lambda p: p[0] * x + p[1] * y)

        for kind, (x, y), straight in (("upleft", (-1, -1), ("left", "up")), ("upright", (1, -1), ("right", "up")),
                                       ("downleft", (-1, 1), ("left", "down")),
                                       ("downright", (1, 1), ("right", "down"))):
            with self.subTest(kind):
                corner = drawn(kind)
                # Its ink reaches farthest toward the corner it names.
                far = max(corner, key=lambda p: p[0] * x + p[1] * y)
                self.assertLess(abs(far[0] - (side - 1) * (x > 0)), side // 4)
                self.assertLess(abs(far[1] - (side - 1) * (y > 0)), side // 4)
                # Where the straight arrows of the other way point, across
                # from that corner, it has nothing: it reads as none of them.
                others = {"left": "right", "right": "left", "up": "down", "down": "up"}
                for other, (ox, oy) in ((others[straight[0]], (-x, 0)), (others[straight[1]], (0, -y))):
                    px, py = tip(other, ox, oy)
                    near = [p for p in corner if (p[0] - px) ** 2 + (p[1] - py) ** 2 <= (side // 10) ** 2]
                    self.assertEqual(near, [], f"{kind} has ink where {other} points")

    def test_a_face_whose_lower_half_a_sibling_writes_on_says_its_words_above_it_where_they_fit(self):
        _, _, text = self.words.styles[("icon", "normal")]
        ink = inked(self.paint("ICONSTATUSBARPRESSERFOOTNORMAL", 77, 59, usage="above"), text)
        self.assertTrue(ink)
        self.assertTrue(all(59 // 4 - 2 < y < 59 // 2 for _, y in ink),
                        "just above the middle: the time below is the sibling's, and a smaller wearer shows the"
                        " middle")
        self.assertGreater(max(x for x, _ in ink) - min(x for x, _ in ink), 25, "the word, not its initial")
        # Where the word does not fit, the symbol stands as before.
        self.assertEqual(self.paint("ICONSTATUSBARPRESSERFOOTNORMAL", 20, 40, usage="above"),
                         self.paint("ICONSTATUSBARPRESSERFOOTNORMAL", 20, 40, usage="symbol"))
        # A pictogram says it alone, in the upper half of what shows: the
        # clock's alarm clock over its time.
        for room in (None, (13, 10, 50, 38)):
            ink = inked(uifaces.paint(self.words, self.fonts, "ICONSTATUSBARICONSALARMNORMAL", 77, 59, (), "above",
                                      room=room), text)
            top, height = (0, 59) if room is None else room[1::2]
            self.assertTrue(ink)
            self.assertTrue(all(top <= y < top + height // 2 for _, y in ink), "above the middle of what shows")
            self.assertGreater(max(y for _, y in ink) - min(y for _, y in ink), height // 3, "a pictogram, no word")

    def test_icons_backgrounds_and_plain_bodies_take_their_forms(self):
        _, frame, text = self.words.styles[("icon", "normal")]
        rows = self.paint("ICONHOMENORMAL", 77, 59)
        self.assertGreater(sum(1 for x in range(77) if rows[2][x] == frame), 20, "the pictogram's frame")
        self.assertTrue(inked(rows, text))
        fill, _, text = self.words.styles[("background", "normal")]
        rows = self.paint("PANELSTATUSBARBACKGROUNDNOBUTTON", 80, 480)
        ink = inked(rows, text)
        self.assertTrue(ink)
        self.assertTrue(all(y > 460 for _, y in ink), "its name small in the bottom-left corner")
        self.assertEqual(rows[240][40], fill)
        plain = self.paint("BUTTONPATTERNEMBROIDERYNORMAL", 70, 70, usage="plain")
        self.assertFalse(inked(plain, self.words.styles[("plain", "normal")][2]), "the widget writes its label")
        # Light text written on a body darkens it; a button's words keep theirs.
        for name, usage, style in (("BUTTONPATTERNFOLDERNORMAL", "dark plain", ("dark", "normal")),
                                   ("PANELPOPUPPRESSED", "dark button", ("dark", "pressed")),
                                   ("BUTTONPANELCLOSENORMAL", "dark button", ("button", "normal"))):
            with self.subTest(usage=usage, name=name):
                self.assertEqual(self.paint(name, 70, 70, usage=usage)[35][1], self.words.styles[style][0])

    def test_no_pixel_holds_a_transparent_colour(self):
        for form, state in (("button", "normal"), ("button", "pressed"), ("background", "normal")):
            keys = list(self.words.styles[(form, state)]) + [(255, 255, 255)]
            name = {"button": "BUTTONPANELCLOSE", "background": "PANELPOPUP"}[form] + state.upper()
            with self.subTest(name):
                pixels = {px for row in self.paint(name, 74, 70, keys) for px in row}
                self.assertFalse(pixels & set(keys))
        self.assertEqual(uifaces.avoiding((0, 0, 0), [(0, 0, 0), (1, 0, 0)]), (2, 0, 0))

    def test_a_see_through_face_is_its_key_colour_but_for_its_frame_and_named_tab(self):
        key = (255, 255, 255)
        rows = self.paint("PANELMAINMENUHELPNORMAL", 800, 480, [key], usage="clear")
        _, frame, text = self.words.styles[("background", "normal")]
        self.assertEqual({rows[y][x] for y in (0, 2, 477, 479) for x in (0, 400, 799)}, {frame}, "a thick frame")
        self.assertEqual(rows[3][3], key)
        ink = inked(rows, text)
        self.assertTrue(ink, "its name")
        self.assertTrue(all(y > 450 and 300 < x < 500 for x, y in ink), "on a tab at the bottom centre")
        clear = sum(row.count(key) for row in rows) / (800 * 480)
        self.assertGreater(clear, 0.97, "the screen below shows through")
        self.assertNotEqual(self.paint("PANELMAINMENUHELPNORMAL", 80, 48, usage="clear")[20][40], key,
                            "without a transparent colour the face stays whole")
        # A name strip over its row's text: the row shows through, no tab.
        strip = self.paint("COLORSELECTORNAMEMEGA", 380, 60, [key], usage="clear")
        self.assertFalse(inked(strip, text), "a tab over the row's text")
        self.assertEqual(strip[30][190], key)
        self.assertEqual(strip[0][190], frame)

    def test_broken_face_tables_are_refused_with_their_line(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            good = {"words": "word\trole\tvalue\nCLOSE\tword\t-\n", "pictograms": "word\tpictogram\nCLOSE\tcross\n",
                    "styles": "form\tstate\tfill\tframe\ttext\n" + "".join(
                        f"{f}\t{s}\t1 2 3\t4 5 6\t7 8 9\n" for f in uifaces.FORMS for s in uifaces.STATE_NAMES)}
            cases = [("words", "word\trole\tvalue\nclose\tword\t-\n", "words.tsv:2: word 'close'"),
                     ("words", "word\trole\tvalue\nX\tkind\tround\n", "words.tsv:2: a kind word's form"),
                     ("words", "word\trole\tvalue\nX\tstate\tasleep\n", "words.tsv:2: unknown state"),
                     ("words", "word\trole\tvalue\nX\tnoun\t-\n", "words.tsv:2: role 'noun'"),
                     ("words", "word\trole\tvalue\ttext\nX\tword\t-\tx\n", "words.tsv:2: only a kind word"),
                     ("pictograms", "word\tpictogram\nX\tstar\n", "pictograms.tsv:2: unknown pictogram"),
                     ("styles", good["styles"].replace("1 2 3", "1 2", 1), "styles.tsv:2: colour '1 2'"),
                     ("styles", good["styles"].rsplit("\n", 2)[0] + "\n", f"no colours for {uifaces.FORMS[-1]} {uifaces.STATE_NAMES[-1]}")]
            for table, text, message in cases:
                with self.subTest(message):
                    for name, body in good.items():
                        (root / f"{name}.tsv").write_text(text if name == table else body, encoding="utf-8")
                    with self.assertRaisesRegex(uifaces.FaceError, message):
                        uifaces.Vocabulary(*(str(root / f"{n}.tsv") for n in ("words", "pictograms", "styles")))
            for name, body in good.items():
                (root / f"{name}.tsv").write_text(body, encoding="utf-8")
            uifaces.Vocabulary(*(str(root / f"{n}.tsv") for n in ("words", "pictograms", "styles")))


if __name__ == "__main__":
    unittest.main(verbosity=2)
