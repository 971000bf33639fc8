#!/usr/bin/env python3
"""Self-test of the default faces: the bake writes one labelled PNG of the
manifest's size per image name, sized, worded and toned by the screens that
wear it, the panel's pictures from its table and the wearers' own faces.
"""
import pathlib
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile
import zlib

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import face_artwork  # noqa: E402
import screen_builders  # noqa: E402
import screen_faces  # noqa: E402
import screen_looks  # noqa: E402
import uifaces  # noqa: E402
from screen_fixtures import (  # noqa: E402
    ALIASES, HEADER, HERE, LOOK_TABLES, SCREEN_HEADER, ScreenTableTest, TableTest, binding, look_row, png_rows,
    png_size, row, widget)


class Bake(TableTest):
    """The faces the bake makes of the looks and the screens."""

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
        self.assertEqual(screen_faces.run_image_words([str(images)]), {"usdf0023": ["Design", "preview"]})
        self.run_on("bake", str(images), str(archive), rows=rows)
        with zipfile.ZipFile(archive) as z:
            self.assertNotEqual(z.read("usdf0023.png"), plain)
        images.write_text("image\twidth\theight\tsource\nfoot 1C\t24\t-\ttest\n", encoding="utf-8")
        result = self.run_on("bake", str(images), str(archive), rows=rows)
        self.assertIn("ui_run_images.tsv:2: image 'foot 1C' needs a plain name and a size", result.stderr)
        # A room keeps the words to its part of the face: the right half,
        # which a widget laid over the wearer hides, stays bare.
        for room, bare in (("", False), ("0,0 60x40", True)):
            images.write_text("image\twidth\theight\tsource\twords\troom\n"
                              f"foot_1C\t120\t40\ttest\tPresser foot\t{room}\n", encoding="utf-8")
            self.assertEqual(self.run_on("bake", str(images), str(archive), rows=rows).returncode, 0)
            with zipfile.ZipFile(archive) as z:
                face = png_rows(z.read("foot_1C.png"))
            right = {face[y][x] for y in range(6, 34) for x in range(64, 114)}
            self.assertEqual(len(right) == 1, bare, room or "no room")
        images.write_text("image\twidth\theight\tsource\twords\troom\nfoot_1C\t24\t16\ttest\t-\t0,0 30x16\n",
                          encoding="utf-8")
        result = self.run_on("bake", str(images), str(archive), rows=rows)
        self.assertIn("ui_run_images.tsv:2: room '0,0 30x16' is no part of the image", result.stderr)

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

    def test_a_placeholder_is_framed_and_worded_in_the_colours_of_its_state(self):
        styles = face_artwork.vocabulary().styles
        fill, frame, text = styles[("button", "normal")]
        rows = face_artwork.placeholder("BTN_OK_NORMAL", 60, 30)
        self.assertEqual((rows[0][5], rows[29][59], rows[15][1]), (frame, frame, fill))
        self.assertIn(text, {px for row in rows for px in row}, "its words")
        self.assertEqual(face_artwork.placeholder("BTN_OK_PRESSED", 60, 30)[15][1], styles[("button", "pressed")][0])
        data = uifaces.png(rows, [("key", "value")])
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
        (screens / "w.tsv").write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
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
        entries, usage = screen_faces.baked_faces(screen_looks.read_looks([str(looks)]), [], [str(screens)])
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
        (screens / "w.tsv").write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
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
        read = screen_looks.read_looks([str(looks)])
        _, usage = screen_faces.baked_faces(read, [], [str(screens)])
        self.assertEqual(usage["BTN_CLOCK"], "symbol")
        self.assertEqual(face_artwork.above_faces(read, [str(screens / "w.tsv")], usage),
                         {("w", "clock"): {"BTN_CLOCK": None}},
                         "not where the sibling's text reaches above the middle, nor on a clickable, under a"
                         " sibling's picture or on a part its control moves")

    def test_a_frames_embossed_edge_no_button_wears_only_decorates(self):
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("frame", "0", background="FRAMEEMBOSSLEFT", icon="FRAMEEMBOSSRIGHT")
                         + row("edge", "0", icon="KEYEMBOSSRIGHT"), encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        (screens / "w.tsv").write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, kind, place, "-", "-", "-", "-", look, "-", "test"]) + "\n"
            for n, p, kind, place, look in [("root", "-", "panel", "0,0 800x480", "-"),
                                            ("frame", "root", "panel", "150,0 380x480", "frame"),
                                            ("key", "root", "action", "600,0 60x60", "edge")]),
            encoding="utf-8")
        _, usage = screen_faces.baked_faces(screen_looks.read_looks([str(looks)]), [], [str(screens)])
        self.assertTrue(usage["FRAMEEMBOSSRIGHT"].endswith("decor"), usage["FRAMEEMBOSSRIGHT"])
        self.assertFalse(usage["KEYEMBOSSRIGHT"].endswith("decor"), "a button wears it: it says what it is")

    def test_a_bar_graphs_fill_says_nothing_under_its_value(self):
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("gauge", "0", text_colour="0 0 0") + row("gauge", "2", icon="BARFILL",
                                                                             text_colour="255 255 255")
                         + row("knob", "0", icon="BARKNOB", text_colour="0 0 0")
                         + row("trough", "0", background="BARTROUGH"), encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        (screens / "w.tsv").write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, kind, place, "-", "-", model, "-", look, "-", "test"]) + "\n"
            for n, p, kind, place, model, look in [("level", "-", "binding", "-", "value", "-"),
                                                   ("root", "-", "panel", "0,0 800x480", "-", "-"),
                                                   ("well", "root", "panel", "0,0 110x40", "-", "trough"),
                                                   ("free", "well", "bargraph", "6,7 98x28", "level", "gauge"),
                                                   ("speed", "root", "bargraph", "0,40 98x28", "level", "knob"),
                                                   ("knob", "root", "action", "0,80 98x28", "-", "knob")]),
            encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        _, usage = screen_faces.baked_faces(read, [], [str(screens)])
        self.assertTrue(usage["BARFILL"].endswith("decor"), usage["BARFILL"])
        self.assertEqual(face_artwork.toned_faces(read, [str(screens / "w.tsv")], usage), {},
                         "no bar's own face takes the tone of texts it never draws")
        self.assertFalse(usage["BARKNOB"].endswith("decor"), "a button wears it too: it says what it is")
        # Only the first face's black text is drawn over the fill (the white
        # one of the bar's face never is): the fill stands apart from the
        # trough, and the text stands out on both.
        fill = face_artwork.placeholder("BARFILL", 98, 28, usage=usage["BARFILL"])[14][50]
        trough = face_artwork.placeholder("BARTROUGH", 110, 40, usage=usage["BARTROUGH"])[20][55]
        self.assertGreater(uifaces.contrast(fill, trough), 2.0, (usage["BARFILL"], usage["BARTROUGH"]))
        for ground in (fill, trough):
            self.assertGreaterEqual(uifaces.contrast((0, 0, 0), ground), uifaces.MIN_CONTRAST, ground)

    def test_a_picture_laid_at_a_spot_of_a_larger_wearer_meets_only_the_siblings_on_that_spot(self):
        # A full-screen leave button with its picture 100 px below the top:
        # the small mode card on the screen's lower half is off the
        # picture, which writes its words; laid in the middle it would meet
        # the card and show its symbol alone.
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("top", "0", background="BTN_LEAVE_TOP", size="200x80", align="1 0 0 100 0")
                         + row("mid", "0", background="BTN_LEAVE_MID", size="200x80")
                         + row("v", "0", text_colour="0 0 0"), encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        cells = screen_builders.SCREEN_COLUMNS
        for screen, look in (("a", "top"), ("b", "mid")):
            (screens / f"{screen}.tsv").write_text("\t".join(cells) + "\n" + "".join(
                "\t".join([n, p, kind, place, "-", "-", "-", "-", look_, "-", "test"]) + "\n"
                for n, p, kind, place, look_ in [("root", "-", "panel", "0,0 800x480", "-"),
                                                 ("mode", "root", "panel", "370,210 60x40", "v"),
                                                 ("leave", "root", "action", "0,0 800x480", look)]),
                encoding="utf-8")
        _, usage = screen_faces.baked_faces(screen_looks.read_looks([str(looks)]), [], [str(screens)])
        self.assertEqual((usage["BTN_LEAVE_TOP"], usage["BTN_LEAVE_MID"]), ("button", "symbol"))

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
        cells = screen_builders.SCREEN_COLUMNS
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
        entries, usage = screen_faces.baked_faces(screen_looks.read_looks([str(looks)]), [], [str(screens)])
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
        rows = face_artwork.placeholder("BG_POPUP", 60, 30, usage=usage["BG_POPUP"])
        self.assertEqual(len({px for row in rows[2:-2] for px in row[2:-2]}), 1, "a decoration says nothing")
        rows = face_artwork.placeholder("FIELD", 60, 30, usage=usage["FIELD"])
        self.assertEqual(len({px for row in rows[2:-2] for px in row[2:-2]}), 1, "nor a body under its widget's text")
        styles = face_artwork.vocabulary().styles
        for text in ((0, 0, 0), (255, 255, 255)):
            self.assertGreaterEqual(uifaces.contrast(styles[("mid", "normal")][0], text), uifaces.MIN_CONTRAST)

    def test_a_body_a_look_lays_its_icon_on_only_while_held_says_its_words_at_rest(self):
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("ok", "0", background="BTN_CONFIRMATION_NORMAL")
                         + row("ok", "2", background="BTN_CONFIRMATION_PRESSED")
                         + row("ok", "6", background="BTN_CONFIRMATION_PRESSED", icon="HOURGLASS")
                         + row("key", "0", background="BTN_KEY_NORMAL", icon="ICON_KEY")
                         + row("key", "2", background="BTN_KEY_PRESSED"), encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        (screens / "w.tsv").write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, klass, place, "-", "-", "-", "-", look, "-", "test"]) + "\n"
            for n, p, klass, place, look in [("root", "-", "panel", "0,0 800x480", "-"),
                                             ("confirm", "root", "action", "10,10 90x60", "ok"),
                                             ("key", "root", "action", "10,80 90x60", "key")]), encoding="utf-8")
        _, usage = screen_faces.baked_faces(screen_looks.read_looks([str(looks)]), [], [str(screens)])
        self.assertEqual((usage["BTN_CONFIRMATION_NORMAL"], usage["BTN_CONFIRMATION_PRESSED"]), ("button", "plain"),
                         "the hourglass shows only on the held face: at rest nothing is laid on the body")
        self.assertEqual((usage["BTN_KEY_NORMAL"], usage["BTN_KEY_PRESSED"]), ("plain", "plain"),
                         "an icon laid at rest leaves its look's bodies plain")

    def test_the_picture_of_a_see_through_panel_is_baked_clear(self):
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("over", "0", background="PANELHELPNORMAL", key="255 255 255", size="800x480")
                         + row("shut", "0", background="PANELSHUTNORMAL", key="255 255 255", size="800x480"),
                         encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        (screens / "w.tsv").write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, "panel", "0,0 800x480", "-", "-", "-", settings, look, "-", "test"]) + "\n"
            for n, p, settings, look in [("root", "-", "-", "-"), ("pick", "root", "seethrough", "over"),
                                         ("cover", "root", "-", "shut")]), encoding="utf-8")
        _, usage = screen_faces.baked_faces(screen_looks.read_looks([str(looks)]), [], [str(screens)])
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
        (screens / "w.tsv").write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, klass, place, "-", "-", "-", settings, look, "-", "test"]) + "\n"
            for n, p, klass, place, settings, look in [
                ("root", "-", "panel", "0,0 800x480", "-", "-"), ("go", "root", "action", "10,10 90x60", "-", "p"),
                ("number", "root", "action", "10,80 90x60", "-", "n"),
                ("page", "root", "panel", "200,0 400x300", "-", "g"),
                ("version", "page", "panel", "10,100 200x30", "-", 's0 text "Version" f3 white'),
                ("fabric", "root", "action", "650,10 100x150", "drawn=255 255 255/0 0 0", "f"),
                ("foot", "root", "action", "650,200 70x66", "-", "i")]),
            encoding="utf-8")
        _, usage = screen_faces.baked_faces(screen_looks.read_looks([str(looks)]), [], [str(screens)])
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
            rows = face_artwork.placeholder(name, 60, 40, usage=usage[name])
            for colour in colours:
                with self.subTest(name=name, colour=colour):
                    self.assertGreaterEqual(uifaces.contrast(rows[20][4], colour), uifaces.MIN_CONTRAST)
        (screens / "w.tsv").write_text((screens / "w.tsv").read_text().replace("255 255 255/0 0 0", "white"))
        with self.assertRaisesRegex(screen_builders.ScreenError, r"w\.tsv:7: colour 'white' is not red green blue"):
            screen_faces.baked_faces(screen_looks.read_looks([str(looks)]), [], [str(screens)])

    def test_a_picture_under_an_inline_text_that_its_model_only_shows_says_its_words(self):
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("plain", "0", background="BTN_PLAIN"), encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        (screens / "w.tsv").write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, "panel", place, "-", "-", model, "-", look, "-", "test"]) + "\n"
            for n, p, place, model, look in [
                ("root", "-", "0,0 800x480", "-", "-"),
                ("shown", "root", "10,10 62x110", "registered:ASL", "s0 bg PIC_SHOWN, text2 f5 black"),
                ("bare", "root", "200,10 62x110", "-", "s0 bg PIC_SHOWN"),
                ("valued", "root", "100,10 62x110", "param:84", "s0 bg PIC_VALUED, text2 f5 black")]),
            encoding="utf-8")
        _, usage = screen_faces.baked_faces(screen_looks.read_looks([str(looks)]), [], [str(screens)])
        self.assertEqual((usage["PIC_SHOWN"], usage["PIC_VALUED"]), ("button", "text"),
                         "a model that only shows one of a picture's panels writes nothing on it; a value's does")

    def test_a_faces_words_lie_in_the_part_that_every_widget_wearing_it_shows(self):
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("crumb", "0", background="BTN_CRUMB", size="80x40")
                         + row("switch", "0", background="BTN_SWITCH", size="130x70")
                         + row("value", "0", background="BTN_VALUE", size="60x70", text_colour="0 0 0")
                         + row("a", "0", background="BTN_OTHER")
                         + row("page", "0", background="ICONPAGE", size="800x480")
                         + row("tile", "0", background="ICONTILE", size="130x140") + row("bare", "0"),
                         encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        cells = screen_builders.SCREEN_COLUMNS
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
                # A button of no picture over most of it hides none of it.
                ("tile", "root", "panel", "600,200 130x140", "tile"),
                ("start", "tile", "action", "10,40 110x90", "bare"),
                ("page", "root", "panel", "0,0 800x480", "page")]), encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        entries, usage = screen_faces.baked_faces(read, [], [str(screens)])
        self.assertTrue(usage["ICONPAGE"].endswith("decor"), "a picture of the whole screen lies under all it holds")
        windows = screen_builders.screen_windows_of(str(screens))
        rooms = face_artwork.face_rooms(face_artwork.face_wearers(read, windows, entries), entries)
        self.assertEqual(rooms, {"BTN_CRUMB": (10, 0, 60, 30), "BTN_SWITCH": (0, 0, 65, 70),
                                 "BTN_VALUE": (0, 0, 60, 24)})
        fill = face_artwork.vocabulary().styles[("button", "normal")][0]
        rows = face_artwork.placeholder("BTN_CRUMB", 80, 40, room=rooms["BTN_CRUMB"])
        inked = [(x, y) for y in range(2, 38) for x in range(2, 78) if rows[y][x] != fill]
        self.assertTrue(inked, "its words")
        self.assertTrue(all(12 <= x < 68 and y < 28 for x, y in inked), "inside the part that shows, less its margin")

    def test_a_grid_item_shows_whole_in_its_cell_and_keeps_clear_of_a_text_written_on_it(self):
        # The clock deck of a status bar: the grid lays its items out in
        # their own cells, whatever their rows' places say (this one lies
        # below the grid's height); its alert writes on the button's face
        # in the state it lays no banderole of its own.
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("alarm", "0", background="BTN_ALARM", size="77x59")
                         + row("alert", "0", text_colour="0 0 0")
                         + row("alert", "4", background="BTN_BANDEROLE", text_colour="0 0 0"), encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        (screens / "w.tsv").write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, kind, place, "-", "-", "-", settings, look, "-", "test"]) + "\n"
            for n, p, kind, place, settings, look in [
                ("root", "-", "panel", "0,0 800x480", "-", "-"),
                ("grid", "root", "grid", "0,0 80x480", "columns=1;cells=77x0;margins=3,0,3,3", "-"),
                ("first", "grid", "panel", "3,0 77x59", "-", "-"),
                ("deck", "grid", "panel", "2,492 77x59", "-", "-"),
                ("clock", "deck", "action", "0,0 77x59", "-", "alarm"),
                ("alert", "clock", "panel", "36,1 41x42", "-", "alert")]), encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        entries, _ = screen_faces.baked_faces(read, [], [str(screens)])
        windows = screen_builders.screen_windows_of(str(screens))
        rooms = face_artwork.face_rooms(face_artwork.face_wearers(read, windows, entries), entries)
        self.assertIn("BTN_ALARM", rooms)
        x, y, w, h = rooms["BTN_ALARM"]
        self.assertLessEqual(x + w, 36, "beside the alert's text")
        self.assertGreaterEqual(min(w, h), 30, "the rest of the face, whole")

    def test_a_faces_words_keep_clear_of_a_widget_drawn_over_part_of_it_later_or_inside_it(self):
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + row("speaker", "0", background="ICON_SPEAKER", size="139x110")
                         + row("switch", "0", background="BTN_SWITCH", size="105x110")
                         + row("picture", "0", background="ICON_SPOOL", size="121x144")
                         + row("info", "0", background="BTN_INFO", size="75x70")
                         + row("card", "0", background="ICON_CARD", size="100x100")
                         + row("saved", "0", background="BTN_SAVED", size="325x80")
                         + row("plate", "0", background="BTN_PLATE", size="77x66"), encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        cells = screen_builders.SCREEN_COLUMNS
        (screens / "w.tsv").write_text("\t".join(cells) + "\n" + "".join(
            "\t".join([n, p, kind, place, "-", "-", "own" if kind == "deck" else "-", "card" if p == "deck" else "-",
                       look, "-", "test"]) + "\n"
            for n, p, kind, place, look in [
                ("root", "-", "panel", "0,0 800x480", "-"),
                # A later switch over the picture's right edge.
                ("speaker", "root", "panel", "44,205 139x110", "speaker"),
                ("switch", "root", "action", "162,208 105x110", "switch"),
                # A later button, in a panel of its own, over its bottom.
                ("picture", "root", "panel", "302,164 121x144", "picture"),
                ("row", "root", "panel", "300,290 200x80", "-"), ("info", "row", "action", "25,0 75x70", "info"),
                # Another card of a deck never shows over it.
                ("deck", "root", "deck", "600,0 200x200", "-"), ("one", "deck", "panel", "0,0 200x200", "-"),
                ("face", "one", "panel", "0,0 100x100", "card"), ("two", "deck", "panel", "0,0 200x200", "-"),
                ("over", "two", "action", "50,50 75x70", "info"),
                # A grid lays out its cells itself: their rows' places
                # meet, the cells do not.
                ("grid", "root", "grid", "400,0 80x200", "-"), ("plate", "grid", "action", "0,50 77x66", "plate"),
                ("dog", "grid", "action", "0,60 70x35", "info"),
                # A stitch view drawing inside a button, in its middle rows.
                ("saved", "root", "action", "0,400 325x80", "saved"),
                ("preview", "saved", "panel", "35,25 270x30", "-")]).replace(
                    "preview\tsaved\tpanel\t35,25 270x30\t-\t-\t-\t-", "preview\tsaved\tpanel\t35,25 270x30\t-\t-\t-\t"
                    "name=SaveView").replace("grid\troot\tgrid\t400,0 80x200\t-\t-\t-\t-",
                                             "grid\troot\tgrid\t400,0 80x200\t-\t-\t-\tcolumns=1;cells=77x0"),
            encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        entries, _ = screen_faces.baked_faces(read, [], [str(screens)])
        windows = screen_builders.screen_windows_of(str(screens))
        rooms = face_artwork.face_rooms(face_artwork.face_wearers(read, windows, entries), entries)
        self.assertEqual({n: rooms.get(n, "whole") for n in ("ICON_SPEAKER", "ICON_SPOOL", "ICON_CARD", "BTN_SAVED",
                                                             "BTN_PLATE")},
                         {"ICON_SPEAKER": (0, 0, 118, 110), "ICON_SPOOL": (0, 0, 121, 126),
                          "ICON_CARD": "whole", "BTN_SAVED": (0, 0, 325, 25), "BTN_PLATE": "whole"})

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
        cells = screen_builders.SCREEN_COLUMNS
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
        read = screen_looks.read_looks([str(looks)])
        entries, _ = screen_faces.baked_faces(read, [], [str(screens)])
        windows = screen_builders.screen_windows_of(str(screens))
        rooms = face_artwork.face_rooms(face_artwork.face_wearers(read, windows, entries), entries)
        self.assertEqual({n: rooms.get(n) for n in ("BTN_HOOP", "BTN_DIAL", "ICON_CUT")},
                         {"BTN_HOOP": (0, 27, 70, 39), "BTN_DIAL": (0, 0, 52, 70), "ICON_CUT": (0, 0, 36, 36)})
        sizes = {n: (w, h) for n, w, h, _ in entries}
        self.assertEqual(sizes["BTN_LENGTH"], (48, 73), "the text after it keeps a third of the widget")

    def test_a_face_named_by_codes_takes_the_words_of_the_widgets_that_wear_it(self):
        looks = self.root / "ui_looks_test.tsv"
        looks.write_text(HEADER + "".join(row(look, "0", background=name) for look, name in [
            ("one", "ICON_12_048_01NORMAL"), ("two", "AS0-1"), ("three", "ICON_99_001_01NORMAL"),
            ("four", "BUTTONPANELSEARCHNORMAL"), ("six", "ICON_06_054_01NORMAL")]) + row("five", "0") + row("five", "2", background="ICON_12_048_01NORMAL"),
            encoding="utf-8")
        screens = self.root / "screens"
        screens.mkdir()
        cells = screen_builders.SCREEN_COLUMNS
        (screens / "w.tsv").write_text("\t".join(cells) + "\n" + "".join(
            "\t".join([n, p, "panel", "0,0 100x50", "-", "-", "-", "-", look, "-", source]) + "\n"
            for n, p, look, source in [
                ("root", "-", "-", "-"), ("a", "root", "one", "B15 sewing settings"),
                ("b", "root", "two", '"1": information deck'), ("c", "root", "two", '"1": information menu, again'),
                ("d", "root", "three", "first tool"), ("e", "root", "three", "card 2: the second page"),
                ("f", "root", "four", "B3 something else"), ("g", "root", "five", "lit while on"),
                ("h", "root", "six", "first arrow"), ("i", "root", "six", "card 3: the third page")]),
            encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        self.assertEqual(face_artwork.face_words(read, [str(screens / "w.tsv")]),
                         {"ICON_12_048_01NORMAL": ["Sewing", "settings"],
                          "AS0-1": ["Information"], "ICON_99_001_01NORMAL": ["Icon"]},
                         "the words of the widget that shows it at rest, not of one that lights it; the word two"
                         " share; the kind where they share none, but for an arrow, whose pictogram says it; a name that"
                         " says something keeps its own")
        for cell, words in [('"Service Scripts": only in debug mode', ["Service", "Scripts"]),
                            ("B7 embroidery settings", ["Embroidery", "settings"]),
                            ('"7": embroidery deck', ["Embroidery", "deck"]), ("-", [])]:
            self.assertEqual(screen_builders.source_words(cell), words, cell)


class RunFolderFaces(unittest.TestCase):
    """The texts the looks write in each state stand out 4.5 : 1 on the
    default face the run folder's bake draws under them, their wearers' own
    face where the others need the shared one in another tone (a look that
    lays no picture gives both colours: they are not ours to change)."""

    def test_every_look_states_text_stands_out_on_its_default_face(self):
        tables = HERE / "tables"
        read = screen_looks.with_aliases(
            screen_looks.read_looks([str(p) for p in sorted(tables.glob("ui_looks_*.tsv"))]), str(ALIASES))
        looks, faces, members = read
        screens = str(tables / "ui_screens")
        _, usage = screen_faces.baked_faces(read, [str(tables / "ui_run_images.tsv")], [screens])
        windows = screen_builders.screen_windows_of(screens)
        toned = face_artwork.toned_looks(read, windows, usage)
        words = face_artwork.vocabulary()
        # A bar graph draws no text of the face that lays its fill.
        bars = face_artwork.bar_inks(read, windows)
        low = set()
        for face in faces + screen_builders.inline_faces(looks, faces, members, windows):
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


    def test_each_languages_pictures_say_its_name(self):
        # The language page lists a language by the pictures in its archive.
        folders = [p for p in sorted((HERE.parent / "data" / "help").iterdir()) if p.is_dir()]
        self.assertTrue(folders)
        for folder in folders:
            for state in ("normal", "pressed"):
                with self.subTest(folder.name, state=state):
                    drawn = uifaces.png(face_artwork.placeholder("LANGUAGE" + state.upper(), 180, 65,
                                                                 words=[folder.name.capitalize()]))
                    self.assertEqual((folder / f"language{state}.png").read_bytes(), drawn)

class SimulatorPanelForms(unittest.TestCase):
    """A window larger than the screen, decimal tags, comparison and offset
    models, a value model's range and default, and the panel's key and knob
    actions."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    run_on = ScreenTableTest.run_on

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
                + widget("grip", "root", "panel", "50,430 35x45", look="s0 frame 1, bg TESTGRIP")
                + widget("foot", "root", "panel", "18,600 36x105")
                + widget("needle", "foot", "panel", "0,0 36x105", look="s0 frame 1, bg NADEL key white"))
        path = self.root / "panel.tsv"
        path.write_text(SCREEN_HEADER + rows, encoding="utf-8")
        looks, faces, members = screen_looks.read_looks([str(t) for t in LOOK_TABLES])
        pictures = face_artwork.panel_pictures(looks, faces, members, [str(path)], face_artwork.default_fonts())
        self.assertEqual(sorted(pictures), ["NADEL", "SIMULATORSCREENHIGHLIGHTBUTTONBIG", "TESTCARD", "TESTFRONT",
                                            "TESTGRIP"])
        front, card = pictures["TESTFRONT"], pictures["TESTCARD"]
        self.assertEqual((len(front[0]), len(front)), (1124, 735))
        self.assertEqual(tuple(front[100][500]), face_artwork.PANEL_SCREEN, "the screen's area")
        self.assertEqual(tuple(front[88][942]), face_artwork.PANEL_OUTLINE, "the key's outline")
        self.assertIn(face_artwork.PANEL_INK, {tuple(px) for row in front[90:134] for px in row[944:997]}, "its legend")
        self.assertEqual(tuple(front[49 + 532][73 + 511]), face_artwork.PANEL_FIELD, "the hoop is the card's")
        self.assertEqual(tuple(card[49][73]), face_artwork.PANEL_OUTLINE)
        self.assertNotIn((255, 255, 255), {tuple(px) for row in front for px in row}, "no transparent white")
        self.assertEqual(tuple(card[150][300]), (255, 255, 255), "a part's picture is clear beside its buttons")
        self.assertEqual(tuple(card[49 + 20][73 + 3]), face_artwork.PANEL_FIELD)
        inked = [y for y in range(632, 668) if face_artwork.PANEL_INK in {tuple(px) for px in front[y][273:368]}]
        self.assertTrue(inked and inked[0] < 649 < inked[-1], "two legends on one spot: one above the other")
        self.assertIn(face_artwork.PANEL_INK, {tuple(px) for row in front[150:162] for px in row[1016:1064]},
                      "a button with its own picture is labelled above it")
        self.assertEqual({tuple(px) for row in card[100:154] for px in row[400:]}, {(255, 255, 255)},
                         "a legend that starts left of the picture is cut there, not drawn at its far end")
        self.assertNotIn(face_artwork.PANEL_INK, {tuple(px) for row in front[430:475] for px in row[50:85]},
                         "no legend under the knob")
        self.assertIn(face_artwork.PANEL_INK, {tuple(px) for row in front[405:425] for px in row[33:98]},
                      "a legend a knob lies on stands beside the spot")
        grip = pictures["TESTGRIP"]
        self.assertEqual({tuple(px) for row in grip[2:10] for px in row[2:-2]}, {face_artwork.PANEL_FIELD},
                         "a knob writes no name")
        # The needle bar moves: the needle itself, down to its point, no
        # caption cut to its initial, clear round it for the foot under it.
        needle = pictures["NADEL"]
        self.assertEqual(tuple(needle[60][2]), (255, 255, 255))
        inked = [(x, y) for y, row in enumerate(needle) for x, px in enumerate(row) if tuple(px) == face_artwork.PANEL_INK]
        self.assertLess(min(y for _, y in inked), 8)
        self.assertGreater(max(y for _, y in inked), 95)
        self.assertLess(max(x for x, y in inked if y == 60) - min(x for x, y in inked if y == 60), 10, "a thin blade")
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
        cells = screen_builders.SCREEN_COLUMNS
        self.screen = self.root / "w.tsv"
        self.screen.write_text("\t".join(cells) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", model, "-", look, actions, source]) + "\n"
            for n, p, k, place, model, look, actions, source in [
                ("root", "-", "panel", "0,0 800x480", "-", "-", "-", "-"),
                ("elong", "root", "action", "0,0 70x70", "-", "tile", "-", "elongation"),
                ("twin", "root", "action", "0,0 70x70", "-", "tile", "-", "elongation, disabled twin"),
                ("greyed", "root", "action", "540,0 70x70", "-", "tile", "-", "B15 thread cut greyed"),
                ("basting", "root", "value", "610,0 70x70", "own", "-", "-", "basting stitches: a long press"),
                ("bastingDeck", "basting", "deck", "0,0 70x70", "own", "-", "-", "basting picture by its value"),
                ("bastingNone", "bastingDeck", "panel", "0,0 70x70", "-", "tile", "-", "value 0: the first picture"),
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
        read = screen_looks.read_looks([str(self.looks)])
        paths = [str(self.screen)]
        usage = screen_faces.baked_faces(read, [], paths)[1]
        own = face_artwork.own_faces(read, paths, usage, face_artwork.face_words(read, paths))
        both = ["ICON_77_001_01NORMAL", "ICON_77_001_01PRESSED"]
        expected = {"elong": ["Elongation"], "twin": ["Elongation"], "dial": ["Elongation", "size", "factor"],
                    "shown": ["Thread", "tension"], "opener": ["4", "Signals"], "greyed": ["Thread", "cut"],
                    "bastingNone": ["Basting", "stitches"]}
        self.assertEqual(own, {("w", name): dict.fromkeys(both, words) for name, words in expected.items()},
                         "its row's words less a twin's form, the parameter a dial shows, those of the cell a picture"
                         " is the face of (not of a page it lies on), the title of the page a press opens, a greyed"
                         " copy's words less that form, the clickable a card of a deck is the face of; a picture"
                         " whose name says something is shared")
        self.assertEqual(face_artwork.labelled_faces(read, paths), {"AS9-4": ["Signals"]},
                         "a chapter's body says its page's title, less the number its label writes")
        self.assertEqual(face_artwork.bare_faces(read, paths), {("w", "blank"): ["First"]},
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
        rows = face_artwork.placeholder("BUTTON", 240, 80, usage="bare", words=["First"])
        self.assertEqual(rows[1][1], (255, 255, 255), "a bare face's field is its key, so the fill shows")
        self.assertGreater(len({px for row in rows for px in row}), 1, "and its words")

    def test_a_picture_whose_wearers_at_rest_name_only_its_form_says_what_it_shows(self):
        # A disabled cell shows a button's greyed picture at rest; a picture
        # panel beside a switch illustrates it, or says in brackets what it
        # shows; one alone on its page shows what the page is for; one whose
        # row says nothing shows what its name says.
        looks = self.root / "ui_looks_pictures.tsv"
        looks.write_text(HEADER + row("skip", "0", background="ICON_77_002_01NORMAL")
                         + row("skip", "1", background="ICON_77_002_01DISABLED")
                         + row("greyedCell", "0", background="ICON_77_002_01DISABLED")
                         + "".join(row(f"pic{n}", "0", background=f"ICON_77_01{n}_01NORMAL") for n in range(7))
                         + row("switch", "0", fill="255 255 255"), encoding="utf-8")
        screen = self.root / "p.tsv"
        screen.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "-", "-", look, "-", said]) + "\n"
            for n, p, k, place, look, said in [
                ("root", "-", "panel", "0,0 800x480", "-", "root"),
                ("skip", "root", "action", "0,0 70x70", "skip", "skip stitches: a long press"),
                ("off", "root", "panel", "70,0 70x70", "greyedCell", "disabled cell"),
                ("cutterPage", "root", "panel", "0,0 800x480", "-", "C1 thread cutter page"),
                ("cutterPicture", "cutterPage", "panel", "45,80 230x120", "pic0", "C3 picture"),
                ("cutterAuto", "cutterPage", "action", "590,100 105x85", "switch", "C5 automatic thread cutter: toggles"),
                ("stopPicture", "cutterPage", "panel", "45,205 230x120", "pic1", "C7 picture"),
                ("stop", "cutterPage", "action", "590,220 105x85", "switch", "C6 stop for a manual cut: toggles"),
                ("tiePicture", "cutterPage", "panel", "300,300 230x170", "pic2", "T2 picture (tie-off)"),
                ("dialog", "root", "panel", "0,0 800x480", "-", "secured-begin dialog"),
                ("dialogPicture", "dialog", "panel", "194,136 408x146", "pic3", "picture"),
                # Rows that say nothing: the names say what the pictures show.
                ("threading", "root", "panel", "0,0 800x480", "-", "-"),
                ("automaticPicture", "threading", "panel", "113,37 574x345", "pic4", "-"),
                ("sewingPicture", "threading", "panel", "113,37 574x345", "pic5", "-"),
                ("regulatorPicture", "threading", "panel", "113,37 574x345", "pic5", "-"),
                ("picture2", "threading", "panel", "2,164 121x144", "pic6", "-")]), encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        said = face_artwork.face_words(read, [str(screen)])
        self.assertEqual({n: " ".join(said.get(n, [])) for n in ["ICON_77_002_01DISABLED"] +
                          [f"ICON_77_01{n}_01NORMAL" for n in range(5)]},
                         {"ICON_77_002_01DISABLED": "Skip stitches", "ICON_77_010_01NORMAL": "Automatic thread cutter",
                          "ICON_77_011_01NORMAL": "Stop for a manual cut", "ICON_77_012_01NORMAL": "Tie-off",
                          "ICON_77_013_01NORMAL": "Secured-begin dialog", "ICON_77_014_01NORMAL": "Automatic"})
        usage = screen_faces.baked_faces(read, [], [str(screen)])[1]
        own = face_artwork.own_faces(read, [str(screen)], usage, said)
        self.assertEqual({key: worn for key, worn in own.items() if "ICON_77_015_01NORMAL" in worn},
                         {("p", "sewingPicture"): {"ICON_77_015_01NORMAL": ["Sewing"]},
                          ("p", "regulatorPicture"): {"ICON_77_015_01NORMAL": ["Regulator"]}},
                         "pictures of one code its rows say nothing of each say their names")
        self.assertEqual(face_artwork.unsaid_pictures(read, [str(screen)], said), {"ICON_77_016_01NORMAL"},
                         "a picture nothing says anything of writes no code")

    def test_a_body_a_stitch_view_draws_on_or_a_picture_of_a_cards_code_writes_no_word(self):
        # A combination's cells: each draws its pattern over the face; a
        # stop layer's type icon beside its name only marks the type's code,
        # a tag at an item's side its state; a button keeps its words.
        looks = self.root / "ui_looks_cells.tsv"
        looks.write_text(HEADER + row("cell", "0", background="BUTTONSAAACTIONWINDOWBUTTONBG")
                         + row("plain", "0", background="BUTTONPANELSEARCHNORMAL")
                         + row("type0", "0", background="ICON_77_020_01") + row("type1", "0", background="ICON_77_021_01")
                         + row("name", "0", text_colour="0 0 0")
                         + row("tag", "0", background="ICONBANDEROLERIGHTRECOMMENDATIONALTERNATE")
                         + row("done", "0", background="ICONBANDEROLERIGHTCONFIRM"), encoding="utf-8")
        (self.root / "views.tsv").write_text("view\tsnapshot\nCellView\tcombination\n", encoding="utf-8")
        screen = self.root / "c.tsv"
        screen.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "own" if k == "deck" else "-", settings, look, "-", said]) + "\n"
            for n, p, k, place, settings, look, said in [
                ("root", "-", "panel", "0,0 800x480", "-", "-", "root"),
                ("views", "-", "views", "-", "-", "-", "the stitch views"),
                ("cell", "root", "action", "0,0 62x62", "name=CellView", "cell", "the stitch view CellView draws here"),
                ("search", "root", "action", "100,0 62x62", "-", "plain", "search"),
                ("layer", "root", "action", "0,100 406x66", "-", "-", "row 1"),
                ("layerName", "layer", "panel", "12,3 340x60", "-", "name", "its layer's name"),
                ("types", "layer", "deck", "0,3 60x60", "select=1", "-", "type icon by the layer's type code"),
                ("type0", "types", "panel", "0,0 60x60", "card;tag=0", "type0", "type 0"),
                ("type1", "types", "panel", "0,0 60x60", "card;tag=1", "type1", "type 1"),
                ("foot", "root", "action", "0,200 114x114", "-", "plain", "a presser foot"),
                ("footTag", "foot", "panel", "76,0 38x49", "-", "tag", "recommended"),
                ("footDone", "foot", "panel", "0,0 60x60", "-", "done", "chosen")]), encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        usage = screen_faces.baked_faces(read, [], [str(screen)])[1]
        self.assertEqual([usage[n].split()[-1] for n in ("BUTTONSAAACTIONWINDOWBUTTONBG", "ICON_77_020_01",
                                                         "ICON_77_021_01", "ICONBANDEROLERIGHTRECOMMENDATIONALTERNATE",
                                                         "ICONBANDEROLERIGHTCONFIRM", "BUTTONPANELSEARCHNORMAL")],
                         ["text", "text", "text", "text", "symbol", "button"],
                         "a side tag is a mark: its pictogram alone, else nothing")
        ink = uifaces.Vocabulary().styles[("button", "normal")][2]
        rows = face_artwork.placeholder("BUTTONSAAACTIONWINDOWBUTTONBG", 62, 62, usage=usage[
            "BUTTONSAAACTIONWINDOWBUTTONBG"])
        self.assertNotIn(ink, {px for r in rows[2:-2] for px in r[2:-2]}, "no word inside its frame")

    def test_a_strip_of_buttons_that_draw_nothing_gives_each_a_face_with_its_words(self):
        # The category strip: a panel of no picture holding see-through
        # buttons alone; beside it one that also holds a label keeps its
        # buttons bare, which another widget's picture may lie under.
        looks = self.root / "ui_looks_strip.tsv"
        looks.write_text(HEADER + row("clear", "0") + row("clear", "2") + row("note", "0", label="4"),
                         encoding="utf-8")
        screen = self.root / "w.tsv"
        screen.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "-", "-", look, "-", said]) + "\n"
            for n, p, k, place, look, said in [
                ("root", "-", "panel", "0,0 800x480", "-", "root"),
                ("strip", "root", "panel", "720,0 80x480", "-", "category strip"),
                ("one", "strip", "action", "0,6 80x74", "clear", "practical stitches (category button 1)"),
                ("two", "strip", "action", "0,80 80x64", "clear", "alphabets (category button 3)"),
                ("mixed", "root", "panel", "0,0 80x480", "-", "another strip"),
                ("three", "mixed", "action", "0,0 80x64", "clear", "quilting"),
                ("four", "mixed", "action", "0,64 80x64", "clear", "history"),
                ("label", "mixed", "panel", "0,200 80x64", "note", "a label")]), encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        paths = [str(screen)]
        self.assertEqual(face_artwork.strip_faces(read, paths),
                         {("w", "one"): ["Practical", "stitches"], ("w", "two"): ["Alphabets"]})
        self.assertEqual(screen_faces.own_face_wearers(read, paths) & {("w", n) for n in ("one", "three")},
                         {("w", "one")}, "the builder points it at its face")
        faces = screen_faces.made(screen_faces.RULES, read, paths, (), face_artwork.default_fonts())
        self.assertEqual(faces.usage["@w.one"], "button", "a button's face: opaque, framed, its words on it")
        rows = face_artwork.placeholder("@w.one", 80, 74, [face_artwork.BARE_KEY], None, "button",
                                        ["Practical", "stitches"])
        self.assertNotIn(face_artwork.BARE_KEY, {px for r in rows for px in r}, "nothing of it is keyed out")

    def test_cards_side_by_side_that_wear_one_named_picture_each_say_what_they_choose(self):
        # The Home page's sewing and embroidery cards, both "More"; two
        # buttons of a picture that says where it leads keep it shared.
        looks = self.root / "ui_looks_cards.tsv"
        looks.write_text(HEADER + row("more", "0", background="BUTTONPANELMORENORMAL")
                         + row("search", "0", background="BUTTONPANELSEARCHNORMAL"), encoding="utf-8")
        screen = self.root / "w.tsv"
        screen.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "-", "-", look, "-", said]) + "\n"
            for n, p, k, place, look, said in [
                ("root", "-", "panel", "0,0 800x480", "-", "root"),
                ("page", "root", "panel", "0,0 800x480", "-", "home page"),
                ("sew", "page", "action", "48,45 342x389", "more", "R17 sewing button"),
                ("emb", "page", "action", "408,45 342x389", "more", "R18 embroidery button"),
                ("small", "root", "action", "0,440 60x40", "search", "search patterns"),
                ("other", "root", "action", "60,440 60x40", "search", "search designs")]), encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        paths = [str(screen)]
        usage = screen_faces.baked_faces(read, [], paths)[1]
        self.assertEqual(face_artwork.twin_faces(read, paths, usage),
                         {("w", "sew"): {"BUTTONPANELMORENORMAL": ["Sewing"]},
                          ("w", "emb"): {"BUTTONPANELMORENORMAL": ["Embroidery"]}})
        self.assertTrue({("w", "sew"), ("w", "emb")} <= screen_faces.own_face_wearers(read, paths))

    def test_a_widget_that_asks_something_of_the_user_says_it_over_a_picture_that_names_its_subject(self):
        # A condition's card shows the status bar's feed-dog picture: it
        # asks to raise the feed dog; a quoted device name asks nothing.
        looks = self.root / "ui_looks_asks.tsv"
        looks.write_text(HEADER + row("dog", "0", background="ICONSTATUSBARFEEDDOGNORMAL", size="530x300")
                         + row("usb", "0", background="BUTTONPANELSOURCEUSBNORMAL"), encoding="utf-8")
        screen = self.root / "w.tsv"
        screen.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "-", "-", look, "-", said]) + "\n"
            for n, p, k, place, look, said in [
                ("root", "-", "panel", "0,0 800x480", "-", "root"),
                ("card", "root", "panel", "0,0 530x300", "dog", 'asks "Raise the feed dog": feed dog raised'),
                ("status", "root", "panel", "600,0 70x66", "dog", "feed dog"),
                ("stick", "root", "action", "600,100 70x70", "usb", '"EBY_PC_CARD": the stick')]), encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        paths = [str(screen)]
        usage = screen_faces.baked_faces(read, [], paths)[1]
        self.assertEqual(face_artwork.asked_faces(read, paths, usage),
                         {("w", "card"): {"ICONSTATUSBARFEEDDOGNORMAL": ["Raise", "the", "feed", "dog"]}})
        self.assertIn(("w", "card"), screen_faces.own_face_wearers(read, paths))
        self.assertEqual(screen_builders.source_words('asks "Raise the feed dog": feed dog raised'),
                         ["Raise", "the", "feed", "dog"], "what it asks is its words")

    def test_a_moving_part_laid_on_its_wholes_picture_leaves_the_words_to_it(self):
        # The lowered presser foot's frame and, on it, the foot that moves:
        # one text, drawn once; the same foot alone keeps its words.
        looks = self.root / "ui_looks_parts.tsv"
        looks.write_text(HEADER + row("frame", "0", background="ICON_07_023_02", size="80x82")
                         + row("foot", "0", background="ICON_07_023_01", size="65x57")
                         + row("other", "0", background="ICON_07_023_03", size="65x57"), encoding="utf-8")
        screen = self.root / "w.tsv"
        said = 'asks "Lower the presser foot": its picture'
        screen.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "-", "-", look, "-", words]) + "\n"
            for n, p, k, place, look, words in [
                ("root", "-", "panel", "0,0 800x480", "-", "root"),
                ("frame", "root", "panel", "0,0 80x82", "frame", said),
                ("foot", "frame", "panel", "0,12 65x57", "foot", said),
                ("alone", "root", "panel", "100,0 80x82", "-", "a panel"),
                ("other", "alone", "panel", "0,0 65x57", "other", "the raised foot")]), encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        self.assertEqual(face_artwork.moving_parts(read, [str(screen)]), {"ICON_07_023_01"})
        self.assertEqual(screen_faces.baked_faces(read, [], [str(screen)])[1]["ICON_07_023_01"], "clear")

    def test_a_body_no_wearer_writes_on_says_its_words_below_what_the_widgets_inside_write(self):
        # The rewind button, shown only away from the pattern's beginning,
        # and the stitch-plate spot under its "9mm": both say their names;
        # a face its parameter writes its value on keeps out of the way.
        looks = self.root / "ui_looks_silent.tsv"
        looks.write_text(HEADER + row("begin", "0", background="ICONSAAPATTERNBEGIN", text_colour="0 0 0")
                         + row("plate", "0", background="ICONSTATUSBARSTITCHPLATENORMAL")
                         + row("mm", "0", label="9mm").replace("0 4 1 0 1", "0 5 0 3 0")
                         + row("value", "0", background="ICONINFOTIME", text_colour="0 0 0"), encoding="utf-8")
        screen = self.root / "w.tsv"
        screen.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", model, "-", look, "-", said]) + "\n"
            for n, p, k, place, model, look, said in [
                ("notAtBegin", "-", "binding", "-", "presentation", "-", "visible once sewing has left the beginning"),
                ("root", "-", "panel", "0,0 800x480", "-", "-", "root"),
                ("rewind", "root", "action", "0,0 62x62", "notAtBegin", "begin", "back to the first stitch"),
                ("spot", "root", "action", "0,100 77x66", "-", "plate", "stitch-plate button"),
                ("name", "spot", "panel", "0,0 77x66", "-", "mm", "9mm"),
                ("time", "root", "action", "0,200 77x66", "param:520", "value", "the time")]), encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        bake = screen_faces.made(screen_faces.RULES, read, [str(screen)], [], face_artwork.default_fonts())
        spot = "ICONSTATUSBARSTITCHPLATENORMAL" + screen_builders.own_face_suffix("w", "spot")
        self.assertEqual((bake.usage["ICONSAAPATTERNBEGIN"], bake.usage[spot]), ("button", "under"))
        self.assertEqual(bake.usage["ICONINFOTIME"].split()[-1], "text")
        self.assertIn(("w", "spot"), face_artwork.wearers_of_own_faces(read, [str(screen)], bake.entries, bake.usage))
        # The spot's words lie in the third under its "9mm", above the part
        # a lower neighbour may cover.
        face = uifaces.paint(face_artwork.vocabulary(), face_artwork.default_fonts(), spot, 77, 66, usage="under")
        inked = [y for y, line in enumerate(face) if len(set(map(tuple, line[3:-3]))) > 1]
        self.assertTrue(inked and min(inked) >= 20 and max(inked) <= 44, inked)

    def test_a_button_that_edits_a_field_another_screen_names_says_that_fields_name(self):
        # The setup's dealer lines edit the parameters the service screen's
        # lines show under "First name" and "Last name": their one edit
        # picture says which line each edits, not "Edit line 1".
        looks = self.root / "ui_looks_fields.tsv"
        looks.write_text(HEADER + row("first", "0", background="DEALERFIRSTNAME", text_colour="0 0 0")
                         + row("last", "0", background="DEALERLASTNAME", text_colour="0 0 0")
                         + row("edit", "0", background="ICON_12_036_01NORMAL"), encoding="utf-8")
        lines = self.root / "lines.tsv"
        setup = self.root / "setup.tsv"
        for path, rows in [(lines, [("line1", "param:284", "first", "click:edit:284", "line 1: parameter 284"),
                                    ("line2", "param:285", "last", "click:edit:285", "line 2: parameter 285")]),
                           (setup, [("edit1", "-", "edit", "click:edit:284", "edit line 1 (284)"),
                                    ("edit2", "-", "edit", "click:edit:285", "edit line 2 (285)")])]:
            path.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n"
                            + "\t".join(["root", "-", "panel", "0,0 800x480", "-", "-", "-", "-", "-", "-", "root"])
                            + "\n" + "".join("\t".join([n, "root", "action", f"0,{i * 90} 778x82", "-", "-", model, "-",
                                                         look, actions, said]) + "\n"
                                             for i, (n, model, look, actions, said) in enumerate(rows)),
                            encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        paths = [str(lines), str(setup)]
        usage = screen_faces.baked_faces(read, [], paths)[1]
        own = face_artwork.own_faces(read, paths, usage, face_artwork.face_words(read, paths))
        self.assertEqual(own, {("setup", "edit1"): {"ICON_12_036_01NORMAL": ["First", "name"]},
                               ("setup", "edit2"): {"ICON_12_036_01NORMAL": ["Last", "name"]}})

    def test_a_crumb_whose_picture_names_something_else_says_the_page_it_leads_to(self):
        # The embroidery settings' tail and crumb wear a hoop: they say the
        # menu tile's "Embroidery settings"; the sewing settings' crumb says
        # its tile's words already. A lone button that opens a page is no
        # menu's tile: the hoop crumb of its page keeps its picture's words.
        looks = self.root / "ui_looks_crumbs.tsv"
        looks.write_text(HEADER + row("hoop", "0", background="BUTTONPANELBREADCRUMBFOLLOW",
                                      icon="ICONBREADCRUMBHOOPNORMAL")
                         + row("sew", "0", background="BUTTONPANELBREADCRUMBFOLLOW",
                               icon="ICONBREADCRUMBSEWINGSETTINGSNORMAL"), encoding="utf-8")
        screen = self.root / "w.tsv"
        screen.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", model, settings, look, actions, said]) + "\n"
            for n, p, k, place, model, settings, look, actions, said in [
                ("root", "-", "panel", "0,0 800x480", "-", "-", "-", "-", "root"),
                ("setupDeck", "root", "deck", "0,0 800x480", "own", "-", "-", "-", "the pages"),
                ("menu", "setupDeck", "panel", "0,0 800x480", "-", "card", "-", "-", "menu"),
                ("embTile", "menu", "action", "45,85 230x170", "-", "-", "-", "click:late:select:setupDeck+1",
                 "embroidery settings"),
                ("sewTile", "menu", "action", "285,85 230x170", "-", "-", "-", "click:late:select:setupDeck+2",
                 "sewing settings"),
                ("soundTile", "menu", "action", "525,85 230x170", "-", "-", "-", "-", "sound"),
                ("embPage", "setupDeck", "panel", "0,0 800x480", "-", "card", "-", "-", "embroidery page"),
                ("embDeck", "embPage", "deck", "0,0 800x480", "own", "-", "-", "-", "embroidery deck"),
                ("embMenu", "embDeck", "panel", "0,0 800x480", "-", "card", "-", "-", "menu page"),
                ("embTail", "embMenu", "panel", "76,10 60x51", "-", "-", "hoop", "-", "tail"),
                ("speedPage", "embDeck", "panel", "0,0 800x480", "-", "card", "-", "-", "speed page"),
                ("speedCrumb", "speedPage", "action", "76,10 60x51", "-", "-", "hoop", "click:late:select:embDeck+0",
                 "category crumb"),
                ("overview", "embMenu", "action", "23,25 127x235", "-", "-", "-", "click:late:select:embDeck+2",
                 "overview inset"),
                ("hoopPage", "embDeck", "panel", "0,0 800x480", "-", "card", "-", "-", "hoop page"),
                ("hoopCrumb", "hoopPage", "action", "76,10 60x51", "-", "-", "hoop", "click:late:select:embDeck+2",
                 "hoop crumb"),
                ("sewPage", "setupDeck", "panel", "0,0 800x480", "-", "card", "-", "-", "sewing page"),
                ("sewCrumb", "sewPage", "action", "76,10 60x51", "-", "-", "sew", "click:late:select:setupDeck+2",
                 "category crumb")]), encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        paths = [str(screen)]
        usage = screen_faces.baked_faces(read, [], paths)[1]
        said = {"ICONBREADCRUMBHOOPNORMAL": ["Embroidery", "settings"]}
        self.assertEqual(face_artwork.crumb_faces(read, paths, usage),
                         {("w", "embTail"): said, ("w", "speedCrumb"): said})

    def test_a_crumb_under_a_see_through_button_or_ending_a_file_page_says_where_it_leads(self):
        # The design browser's root crumb shows a folder, but the button on
        # it opens the design files, as the side bar's button of those
        # words does; the crumb under a button that only steps back keeps
        # its picture. The tail of the page the file menu's "Load
        # combination" opens says so; the trail's first crumb keeps its own.
        looks = self.root / "ui_looks_trail.tsv"
        looks.write_text(HEADER + row("root", "0", background="BUTTONPANELBREADCRUMBFIRST",
                                      icon="ICONBREADCRUMBFOLDERNORMAL")
                         + row("stitch", "0", background="BUTTONPANELBREADCRUMBFOLLOW",
                               icon="ICONBREADCRUMBSTITCHOUTNORMAL")
                         + row("first", "0", background="BUTTONPANELBREADCRUMBFIRST",
                               icon="ICONBREADCRUMBPERSONALPROGRAMNORMAL")
                         + row("op", "0", background="BUTTONPANELBREADCRUMBFOLLOW", icon="ICONBREADCRUMBNEWMOTIFNORMAL")
                         + row("clear", "0"), encoding="utf-8")
        files = "click:escape;click:mode31"
        screen = self.root / "w.tsv"
        screen.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", {"deck": "own", "binding": "action"}.get(k, "-"), settings, look, actions,
                       said]) + "\n"
            for n, p, k, place, settings, look, actions, said in [
                ("escape", "-", "binding", "-", "-", "-", "-", "escape"),
                ("mode31", "-", "binding", "-", "-", "-", "-", "the design files"),
                ("root", "-", "panel", "0,0 800x480", "-", "-", "-", "root"),
                ("screens", "root", "deck", "0,0 800x480", "-", "-", "-", "the screens"),
                ("browser", "screens", "panel", "0,0 800x480", "card", "-", "-", "design browser"),
                ("rootCrumb", "browser", "panel", "20,14 60x43", "-", "root", "-", "root crumb"),
                ("topLeft", "browser", "action", "5,0 76x72", "-", "clear", files, "design files"),
                ("stitchCrumb", "browser", "panel", "90,14 60x43", "-", "stitch", "-", "breadcrumb"),
                ("stepBack", "browser", "action", "88,0 63x63", "-", "clear", "click:escape", "back"),
                ("side", "browser", "panel", "716,0 84x480", "-", "-", "-", "side bar"),
                ("sideFiles", "side", "action", "4,8 75x117", "-", "clear", files, "design files"),
                ("sideBack", "side", "action", "2,354 79x121", "-", "clear", "click:escape", "back"),
                ("menu", "screens", "panel", "0,0 800x480", "card", "-", "-", "file menu"),
                ("open", "menu", "action", "25,85 210x70", "-", "-", "click:late:select:screens+0", "open program"),
                ("load", "menu", "action", "25,155 210x70", "-", "-", "click:late:select:screens+2",
                 "load combination"),
                ("save", "menu", "action", "25,225 210x70", "-", "-", "click:late:select:screens+0", "save program"),
                ("loadPage", "screens", "panel", "0,0 800x480", "card", "-", "-", "combination load screen"),
                ("loadFirst", "loadPage", "panel", "50,14 60x43", "-", "first", "-", "first crumb"),
                ("loadOp", "loadPage", "panel", "107,18 58x36", "-", "op", "-", "operation crumb")]),
            encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        paths = [str(screen)]
        usage = screen_faces.baked_faces(read, [], paths)[1]
        self.assertEqual(face_artwork.crumb_faces(read, paths, usage),
                         {("w", "rootCrumb"): {"ICONBREADCRUMBFOLDERNORMAL": ["Design", "files"]},
                          ("w", "loadOp"): {"ICONBREADCRUMBNEWMOTIFNORMAL": ["Load", "combination"]}})

    def test_a_letter_cell_says_what_its_row_gives_after_its_letter(self):
        # The service chapter's cells "a" and "b": each body its words
        # beside the letter; two cells of other words that share a body
        # each get a face of their own.
        looks = self.root / "ui_looks_letters.tsv"
        looks.write_text(HEADER + row("a", "0", background="AS2-A", label="a")
                         + row("b", "0", background="AS2-B", label="b")
                         + row("c", "0", background="AS2-C", label="c"), encoding="utf-8")
        screen = self.root / "w.tsv"
        screen.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "-", "-", look, actions, said]) + "\n"
            for n, p, k, place, look, actions, said in [
                ("root", "-", "panel", "0,0 800x480", "-", "-", "root"),
                ("itemA", "root", "action", "30,66 138x103", "a", "click:submode:28", '"a": touch-screen adjustment'),
                ("itemB", "root", "action", "180,66 138x103", "b", "click:submode:29", '"b": display adjustment'),
                ("itemC", "root", "action", "330,66 138x103", "c", "click:submode:31", '"c": dark screen'),
                ("otherC", "root", "action", "480,66 138x103", "c", "click:submode:30",
                 '"c": bright screen, only in debug mode')]), encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        bake = screen_faces.made(screen_faces.RULES, read, [str(screen)], [], face_artwork.default_fonts())
        self.assertEqual({n: bake.words.get(n) for n in ("AS2-A", "AS2-B")},
                         {"AS2-A": ["Touch-screen", "adjustment"], "AS2-B": ["Display", "adjustment"]})
        self.assertEqual(bake.usage["AS2-A"].split()[-1], "beside")
        self.assertNotIn("AS2-C", face_artwork.labelled_faces(read, [str(screen)]))
        self.assertEqual({n: bake.words[n] for n in ("AS2-C@w.itemC", "AS2-C@w.otherC")},
                         {"AS2-C@w.itemC": ["Dark", "screen"], "AS2-C@w.otherC": ["Bright", "screen"]})
        self.assertEqual(bake.usage["AS2-C@w.otherC"].split()[-1], "beside")

    def test_a_switchs_thumb_is_half_its_track_so_that_where_it_lies_shows_the_state(self):
        # The slider at the left while off and at the right while on; an
        # icon laid at one side only stays whole.
        def cells(look, state, align, icon="BUTTONPANELSWITCHSLIDER"):
            values = {c: "-" for c in screen_looks.COLUMNS}
            values.update({"look": look, "state": state, "border": "1", "background": "BUTTONPANELSWITCHBACKGROUND",
                           "background alignment": "1 0 1 0 0", "icon": icon, "icon alignment": f"{align} 0 1 0 0",
                           "face size": "105x77", "source": "test"})
            return "\t".join(values[c] for c in screen_looks.COLUMNS) + "\n"
        looks = self.root / "ui_looks_switch.tsv"
        looks.write_text(HEADER + cells("switch", "0", 0) + cells("switch", "2", 2)
                         + cells("side", "0", 0, "ICON_06_017_01NORMAL") + cells("side", "2", 0, "ICON_06_017_01NORMAL"),
                         encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        self.assertEqual(face_artwork.thumbs(read[1]), {"BUTTONPANELSWITCHSLIDER"})
        screen = self.root / "s.tsv"
        screen.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "-", "-", look, "-", n]) + "\n"
            for n, p, k, place, look in [("root", "-", "panel", "0,0 800x480", "-"),
                                         ("tie", "root", "action", "0,0 105x77", "switch")]), encoding="utf-8")
        entries, usage = screen_faces.baked_faces(read, [], [str(screen)])
        self.assertEqual({e[0]: e[1] for e in entries}["BUTTONPANELSWITCHSLIDER"], 52)
        self.assertEqual(usage["BUTTONPANELSWITCHSLIDER"], "dark thumb")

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
        screen.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "-", "-", look, "-", n]) + "\n"
            for n, p, k, place, look in [
                ("root", "-", "panel", "0,0 800x480", "-"),
                ("button", "root", "action", "0,0 70x59", "bobbin"),
                ("level", "root", "panel", "100,0 30x30", "corner"),
                ("blink", "root", "panel", "200,0 30x30", "corner"),
                ("shut", "root", "action", "300,0 70x59", "close"),
                ("tiny", "root", "action", "400,0 30x30", "close")]), encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        paths = [str(screen)]
        entries, usage = screen_faces.baked_faces(read, [], paths)
        bobbin = "ICONSTATUSBARBOBBINNORMAL"
        self.assertEqual(face_artwork.sized_faces(read, paths, entries, usage, face_artwork.default_fonts()),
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
        words = face_artwork.vocabulary().describe(bobbin)[2]
        self.assertEqual(uifaces.whole_words(face_artwork.default_fonts(), words, (0, 0, 30, 30)), 0, "initials")
        self.assertEqual(uifaces.whole_words(face_artwork.default_fonts(), words, (0, 4, 70, 59)), len(words))

    def test_a_wearer_that_shows_none_of_a_pictograms_room_gets_a_face_with_it_where_it_shows(self):
        # The confirm badge: the list items' badges show its top right
        # corner, the saved entry's centred badge its middle, which held no
        # tick (a blank square after a save).
        looks = self.root / "ui_looks_badges.tsv"
        picture = "ICONBANDEROLERIGHTCONFIRM"
        looks.write_text(HEADER + row("corner", "0", background=picture).replace(
            "\t1 0 1 0 0\t", "\t2 0 0 0 0\t", 1) + row("centred", "0", background=picture), encoding="utf-8")
        screen = self.root / "w.tsv"
        screen.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "-", "-", look, "-", n]) + "\n"
            for n, p, k, place, look in [
                ("root", "-", "panel", "0,0 800x480", "-"),
                ("hoop", "root", "panel", "0,0 100x140", "centred"),
                ("chosen", "root", "panel", "200,0 38x49", "corner"),
                ("small", "root", "panel", "250,0 30x40", "corner"),
                ("saved", "root", "panel", "300,0 40x40", "centred")]), encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        paths = [str(screen)]
        entries, usage = screen_faces.baked_faces(read, [], paths)
        self.assertEqual(face_artwork.apart_faces(read, paths, entries, usage),
                         {("w", "saved"): {picture: None}}, "the hoop's part holds the corner, the saved badge's not")
        archive = self.root / "g.zip"
        result = subprocess.run([sys.executable, str(HERE / "gen_screens.py"), "bake", str(looks), "--", str(screen),
                                 str(archive)], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(archive) as z:
            shared, own = (png_rows(z.read(picture + n + ".png")) for n in ("", "@w.saved"))
        width, height = len(own[0]), len(own)
        middle = [line[(width - 40) // 2:(width + 40) // 2] for line in own[(height - 40) // 2:(height + 40) // 2]]
        self.assertGreater(len({tuple(px) for line in middle for px in line}), 1, "its tick in the part it shows")
        self.assertNotEqual(shared, own)

    def test_a_switch_says_each_faceless_part_laid_on_it_at_its_place_and_its_own_words_beside(self):
        # The edit screen's mode switch: its picture's words lie in the half
        # the main screen's narrow button shows, under the combination part,
        # which draws nothing; the guard beside that part is never seen.
        looks = self.root / "ui_looks_switch.tsv"
        picture = "BUTTONSAAMODESWITCHALTERNATE"
        looks.write_text(HEADER + row("switch", "0", background=picture) + row("clear", "0"), encoding="utf-8")
        screen = self.root / "w.tsv"
        screen.write_text(SCREEN_HEADER + "".join(
            widget(n, p, k, place, "own" if k == "deck" else "-", look=look, actions=actions, source=said)
            for n, p, k, place, look, actions, said in [
                ("root", "-", "panel", "0,0 800x480", "-", "-", "root"),
                ("narrow", "root", "action", "0,0 65x70", "switch", "-", "the edit screen"),
                ("edit", "root", "action", "100,0 130x70", "switch", "-", "mode switch"),
                ("modes", "edit", "deck", "0,0 66x70", "-", "-", "mode deck"),
                ("guardCard", "modes", "panel", "0,0 66x70", "-", "-", "guard card"),
                ("guard", "guardCard", "action", "0,0 66x70", "clear", "show:clickself", "single-mode guard"),
                ("partCard", "modes", "panel", "0,0 66x70", "-", "-", "part card"),
                ("part", "partCard", "action", "0,0 66x70", "clear", "-", "combination-mode button"),
                ("whole", "root", "action", "300,0 130x70", "switch", "-", "mode switch"),
                ("cover", "whole", "action", "0,0 130x70", "clear", "-", "combination-mode button")]),
            encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        paths = [str(screen)]
        self.assertEqual(face_artwork.parted_faces(read, paths),
                         {("w", "edit"): {picture: (["Mode", "switch"], (130, 70),
                                                    [((0, 0, 66, 70), ["Combination-mode"])])}},
                         "the part once, though a deck's cards lie at its place; no guard; no part covering it all")
        self.assertIn(("w", "edit"), screen_faces.own_face_wearers(read, paths))
        archive, table = self.root / "faces.zip", self.root / "said.tsv"
        screen_faces.bake_archive(read, [], paths, face_artwork.default_fonts(), str(archive), str(table))
        said = {}
        for line in table.read_text(encoding="utf-8").splitlines()[1:]:
            cells = line.split("\t")
            if cells[5] != "kind":
                said.setdefault(cells[0], []).append((int(cells[1]), " ".join(cells[6:])))
        own = said[picture + "@w.edit"]
        self.assertTrue(own and all(x >= 66 for x, text in own if text in ("Mode", "switch")), own)
        self.assertTrue(any(x < 66 and text.startswith("Combina") for x, text in own), own)
        self.assertEqual({text for _, text in said[picture]}, {"Mode", "switch"},
                         "the narrow wearer's face keeps its words")

    def test_a_grid_that_sizes_its_cells_gives_each_item_its_cell_with_all_items_shown(self):
        # The side bar's nine items, two of them weighted: the heights its
        # own layout gives with every item shown, whatever the rows say.
        screen = self.root / "grid.tsv"
        items = [("tension", "3,7 70x66", "-"), ("needle", "3,74 70x66", "-"), ("foot", "3,140 77x66", "-"),
                 ("pressure", "3,206 70x66", "-"), ("plate", "0,270 77x66", "-"), ("dog", "0,313 70x35", "weight=0.8"),
                 ("switch", "1,365 70x37", "weight=0.8"), ("bobbin", "0,410 70x59", "-"), ("clock", "4,492 77x59", "-")]
        screen.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "-", settings, look, "-", n]) + "\n"
            for n, p, k, place, settings, look in [
                ("root", "-", "panel", "0,0 800x480", "-", "-"),
                ("grid", "root", "grid", "0,0 80x480", "columns=1;cells=77x0;margins=3,0,3,3", "-"),
                ("fixed", "root", "grid", "100,0 80x480", "columns=1;cells=77x40", "-"),
                ("kept", "fixed", "action", "0,0 70x66", "-", "tile")]
            + [(n, "grid", "action", place, settings, "tile") for n, place, settings in items]), encoding="utf-8")
        _, _, widgets = screen_builders.read_screen(str(screen), *screen_looks.read_looks([str(self.looks)]))
        cells = face_artwork.grid_cells(widgets)
        self.assertEqual([cells[n] for n, _, _ in items], [(77, 56)] * 5 + [(77, 41)] * 2 + [(77, 56)] * 2)
        self.assertNotIn("kept", cells, "a grid of fixed cells leaves its items as their rows say")
        entries, _ = screen_faces.baked_faces(screen_looks.read_looks([str(self.looks)]), [], [str(screen)])
        shown = dict(face_artwork.wearer_boxes(screen_looks.read_looks([str(self.looks)]), [str(screen)], entries)
                     ["ICON_77_001_01NORMAL"])
        self.assertEqual(shown[("grid", "pressure")][4:6], (77, 56), "its face shows in the cell the grid gives it")

    def test_a_bar_of_see_through_buttons_writes_each_buttons_words_at_its_place(self):
        # The side bar's picture under four buttons without a picture of
        # their own; the same picture under buttons beside a widget that
        # draws stays as it was. The colour screen's command column: its
        # stitch-out button shows an hourglass only while selected, so at
        # rest the column says what it does.
        looks = self.root / "ui_looks_side.tsv"
        looks.write_text(HEADER + row("side", "0", background="PANELMAINMENUHOMEEMBROIDERYFOLDERNORMAL", size="84x480")
                         + row("other", "0", background="PANELMAINMENUHOMEEMBROIDERYEDITNORMAL", size="84x480")
                         + row("column", "0", background="PANELMAINMENUHOMEEMBROIDERYCOLORNORMAL", size="84x480")
                         + row("busy", "0") + row("busy", "2", background="HOURGLASS_SMALL")
                         + row("clear", "0") + row("knob", "0", background="BUTTONPANELSEARCHNORMAL"), encoding="utf-8")
        screen = self.root / "w.tsv"
        screen.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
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
                ("view", "mixed", "panel", "0,400 84x80", "-", "a drawn view"),
                ("column", "root", "panel", "200,0 84x480", "column", "command column"),
                ("colourFiles", "column", "action", "4,8 75x117", "clear", "design files"),
                ("colourEdit", "column", "action", "1,135 81x95", "clear", "edit"),
                ("colourOut", "column", "action", "4,370 78x95", "busy", "stitch out, then escape")]),
            encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        paths = [str(screen)]
        entries, usage = screen_faces.baked_faces(read, [], paths)
        fronts = face_artwork.front_pictures(read, paths, entries, usage, face_artwork.default_fonts())
        self.assertEqual(list(fronts), ["PANELMAINMENUHOMEEMBROIDERYFOLDERNORMAL",
                                        "PANELMAINMENUHOMEEMBROIDERYCOLORNORMAL"],
                         "a bar with a widget that draws keeps its face")
        column = fronts["PANELMAINMENUHOMEEMBROIDERYCOLORNORMAL"]
        self.assertTrue(any(column[j][i] != column[470][42] for j in range(380, 455) for i in range(10, 70)),
                        "a button whose picture shows only when selected is written on at rest")
        rows = fronts["PANELMAINMENUHOMEEMBROIDERYFOLDERNORMAL"]
        plain = face_artwork.placeholder("PANELMAINMENUHOMEEMBROIDERYFOLDERNORMAL", 84, 480, (), None,
                                         usage.get("PANELMAINMENUHOMEEMBROIDERYFOLDERNORMAL"))
        fill = rows[470][42]

        def inked(x, y, w, h):
            return any(rows[j][i] != fill for j in range(y, y + h) for i in range(x, x + w))

        for box in [(10, 20, 60, 90), (8, 145, 66, 75), (6, 300, 70, 35)]:
            self.assertTrue(inked(*box), f"words in {box}")
        self.assertFalse(inked(6, 255, 70, 40), "the layers button's words keep below its mode")
        self.assertFalse(inked(10, 380, 60, 75), "a button with its own picture is not written on")
        self.assertEqual(rows[470], plain[470], "the face's own body between the buttons")

    def test_a_column_under_a_button_that_covers_it_writes_the_buttons_beneath_it(self):
        # The personal screens' home column: category buttons of no picture
        # and, in front of them, one of no picture over the whole column,
        # which takes its touches; the column shows the categories.
        looks = self.root / "ui_looks_column.tsv"
        looks.write_text(HEADER + row("column", "0", background="PANELMAINMENUHOMESEWINGPERSONALBIG", size="84x480")
                         + row("clear", "0"), encoding="utf-8")
        screen = self.root / "w.tsv"
        screen.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "-", "-", look, "-", said]) + "\n"
            for n, p, k, place, look, said in [
                ("root", "-", "panel", "0,0 800x480", "-", "root"),
                ("home", "root", "panel", "716,0 84x480", "column", "home column"),
                ("practical", "home", "action", "4,10 80x64", "clear", "practical button"),
                ("decorative", "home", "action", "2,70 80x64", "clear", "decorative button"),
                ("alphabets", "home", "action", "3,143 80x64", "clear", "alphabets button"),
                ("buttonholes", "home", "action", "4,204 80x64", "clear", "buttonholes button"),
                ("quilting", "home", "action", "3,276 80x64", "clear", "quilting button"),
                ("history", "home", "action", "3,404 80x74", "clear", "history button"),
                ("whole", "home", "action", "4,0 78x480", "clear", "full-height button over the column")]),
            encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        entries, usage = screen_faces.baked_faces(read, [], [str(screen)])
        fronts = face_artwork.front_pictures(read, [str(screen)], entries, usage, face_artwork.default_fonts())
        rows = fronts["PANELMAINMENUHOMESEWINGPERSONALBIG"]
        fill = rows[200][42]
        for y, h in [(10, 64), (70, 64), (143, 64), (204, 64), (276, 64), (404, 74)]:
            self.assertTrue(any(rows[j][i] != fill for j in range(y + 4, y + h - 4) for i in range(12, 70)),
                            f"the words of the button at {y}")
        self.assertTrue(all(rows[j][i] == fill for j in range(345, 400) for i in range(12, 70)),
                        "the button in front is framed nowhere")

    def test_the_cards_a_deck_picks_by_share_draw_their_level(self):
        # The tension's level deck: three cards over its value's range, the
        # least first; the same kind of picture on a deck that picks by index
        # keeps its words.
        looks = self.root / "ui_looks_level.tsv"
        names = ["ICONSTATUSBARTHREADTENSIONALTERNATE03", "ICONSTATUSBARTHREADTENSIONALTERNATE02",
                 "ICONSTATUSBARTHREADTENSIONALTERNATE", "ICONSTATUSBARTHREADTENSIONALTERNATE04"]
        looks.write_text(HEADER + "".join(row(f"l{i}", "0", background=n, size="50x30") for i, n in enumerate(names)),
                         encoding="utf-8")
        screen = self.root / "w.tsv"
        screen.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "own" if k == "deck" else "-", settings, look, "-", n]) + "\n"
            for n, p, k, place, settings, look in [
                ("root", "-", "panel", "0,0 800x480", "-", "-"),
                ("tension", "root", "deck", "0,0 50x30", "select=3;cardrange", "-"),
                ("low", "tension", "panel", "0,0 50x30", "card", "l0"),
                ("mid", "tension", "panel", "0,0 50x30", "card", "l1"),
                ("high", "tension", "panel", "0,0 50x30", "card", "l2"),
                ("other", "root", "deck", "0,100 50x30", "cardrange", "-"),
                ("only", "other", "panel", "0,0 50x30", "card", "l3")]), encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        self.assertEqual(face_artwork.level_pictures(read, [str(screen)]),
                         {names[0]: (1, 3), names[1]: (2, 3), names[2]: (3, 3)})
        archive, table = self.root / "faces.zip", self.root / "said.tsv"
        screen_faces.bake_archive(read, [], [str(screen)], face_artwork.default_fonts(), str(archive), str(table))
        said = {}
        for line in table.read_text(encoding="utf-8").splitlines()[1:]:
            cells = line.split("\t")
            said.setdefault(cells[0], []).append((cells[5], cells[6]))
        for name in names[:3]:
            self.assertEqual(said[name], [("pictogram", "level")], f"{name}: its level alone, no number")
        self.assertNotIn(("pictogram", "level"), said[names[3]])
        with zipfile.ZipFile(archive) as z:
            faces = [png_rows(z.read(n + ".png")) for n in names[:3]]
        self.assertEqual(len({str(f) for f in faces}), 3, "each level its own face")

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
        screen.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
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
        read = screen_looks.read_looks([str(looks)])
        paths = [str(screen)]
        said = face_artwork.face_words(read, paths)
        self.assertEqual((said.get("BUTTONSAAVSRTOGGLEBARBOTTOMNORMAL"), said.get("BUTTONSAAVSRTOGGLEBARSOUNDNORMAL")),
                         (["VSR", "1"], ["Beep"]))
        self.assertNotIn("BUTTONPANELSEARCHNORMAL", said, "a name that says what its widget does keeps its words")
        entries, _ = screen_faces.baked_faces(read, [], paths)
        shown = dict(face_artwork.wearer_boxes(read, paths, entries)["BUTTONPANELSEARCHNORMAL"])
        self.assertEqual(shown[("w", "low")][:4], (0, 0, 70, 70), "a scrolling grid's cell shows whole")
        self.assertEqual(shown[("w", "cut")][:4], (0, 0, 70, 20), "a panel's child shows what the panel leaves")

    def test_a_state_that_shows_a_corner_of_its_widgets_picture_gets_its_own_face_and_leaves_the_widget_its_room(self):
        # A tile's icon: whole when disabled (state 1), centred on the
        # button's corner past a background laid with the cut flag when
        # disabled and selected (state 3), as the tapering tile's look does.
        def cells(state, cut, face="DISABLED"):
            values = {c: "-" for c in screen_looks.COLUMNS}
            values.update({"look": "tile", "state": state, "border": "1", "background": "BUTTONIDIALOGREGULAR" + face,
                           "background alignment": f"1 0 1 0 {cut}", "icon": "ICON_06_017_01" + face,
                           "icon alignment": "1 0 1 0 0", "face size": "70x70", "source": "test"})
            return "\t".join(values[c] for c in screen_looks.COLUMNS) + "\n"

        looks = self.root / "ui_looks_corner.tsv"
        looks.write_text(HEADER + cells("0", "0", "NORMAL") + cells("1", "0") + cells("2", "0", "NORMAL")
                         + cells("3", "1"), encoding="utf-8")
        screen = self.root / "w.tsv"
        screen.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "-", "-", look, "-", said]) + "\n"
            for n, p, k, place, look, said in [("root", "-", "panel", "0,0 800x480", "-", "root"),
                                               ("taper", "root", "action", "0,0 70x70", "tile", "tapering")]),
            encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        paths = [str(screen)]
        entries, usage = screen_faces.baked_faces(read, [], paths)
        icon = "ICON_06_017_01DISABLED"
        sized = face_artwork.sized_faces(read, paths, entries, usage, face_artwork.default_fonts(),
                                         face_artwork.face_words(read, paths))
        self.assertEqual(sized, {("w", "taper"): {icon: None}})
        self.assertEqual(face_artwork.cornered_faces(read, paths, entries, sized), {("w", "taper"): {(icon, 3): None}})
        own, corner = icon + "@w.taper", icon + "@w.taper.3"
        rooms = face_artwork.face_rooms(face_artwork.face_wearers(read, paths, entries + [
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
        screen.write_text("\t".join(screen_builders.SCREEN_COLUMNS) + "\n" + "".join(
            "\t".join([n, p, k, place, "-", "-", "-", "-", look, "-", n]) + "\n"
            for n, p, k, place, look in [
                ("root", "-", "panel", "0,0 800x480", "-"),
                ("single", "root", "action", "0,0 55x48", "sewing"),
                ("combi", "root", "action", "100,0 55x48", "sewing"),
                ("centre", "root", "action", "200,0 55x48", "regulator")]), encoding="utf-8")
        read = screen_looks.read_looks([str(looks)])
        paths = [str(screen)]
        usage = screen_faces.baked_faces(read, [], paths)[1]
        self.assertEqual(face_artwork.toned_faces(read, paths, usage),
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
        rows = face_artwork.placeholder("AS9-4", 240, 94, usage="beside", words=["Signals"])
        fill = rows[47][20]
        strip = (240 - 2 * uifaces.MARGIN) // uifaces.BESIDE_LABEL
        self.assertEqual({px for row in rows[3:-3] for px in row[3:strip]}, {fill}, "the label's part stays clear")
        self.assertGreater(len({px for row in rows[3:-3] for px in row[strip:-3]}), 1, "the words beside it")


if __name__ == "__main__":
    unittest.main()
