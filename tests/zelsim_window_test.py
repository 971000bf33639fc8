#!/usr/bin/env python3
"""The whole window a user sees: zelsim on a copy of the built data folder in
a real SDL window under a virtual display (Xvfb). Once the boot's boxes are
closed, the picture of the whole window (the control panel and the machine
screen, less the side bar's clock) is the reference picture; the pointer on
each panel widget that has a help page shows that page inside the help frame,
its text ending above the frame's bottom edge; the window with the help of
key 508 is a second reference. A zig-zag sewn by clicks on the window shows
its needle holes in the panel's fabric view on both sides of the seam's
centre. The setup's reset box and the box of the pedal pressed with the feed
dog lowered are reference pictures too (each says what it asks), and the
tie-up switch looks different in each state. The pictures taken are left in
the build's screenshot folder.

Usage: zelsim_window_test.py <zelsim> <AppData folder>
(ZEL_FONT_DIR: the build's font folder; ZEL_SCREENSHOT_OUTPUT_DIR: where the
pictures go; ZEL_UPDATE_REFERENCES=1 writes them over differing references.
Needs Xvfb, xdotool and ImageMagick's import, which scripts/setup installs.)
"""
import os
import shutil
import subprocess
import tempfile
import time

from zelsim_process import (ANSWER_GUARD_S, BOOT_GUARD_S, GL_DRIVER, NO_LEAK_CHECK, UI_INFO_AREAS, WINDOW_HEIGHT,
                            WINDOW_WIDTH, ScriptedSimulatorTest, check_parameter, element, end_class_simulator,
                            find_window, main, service_reader, start, virtual_display, wait_for_run_mode)
import zelsim_screen_test as screen

HERE = os.path.dirname(os.path.abspath(__file__))
PANEL = os.path.join(screen.TABLES, "ui_screens", "simulationPanel.tsv")
WIDTH, HEIGHT = WINDOW_WIDTH, WINDOW_HEIGHT
# Where the window was last moved to, as the registry keeps it; away from the
# middle of the virtual display, where it opens the first time.
STORED_PLACE = (60, 45)
# The machine screen's place in the window, and its side bar's clock there.
SCREEN = (138, 8)
CLOCK = (SCREEN[0] + screen.CLOCK[0], SCREEN[1] + screen.CLOCK[1], screen.CLOCK[2], screen.CLOCK[3])
# The help page's frame (the lower deck's help card at 511,532, its frame at
# 8,3 in it) and the rows at its bottom that a page's text must leave blank.
HELP_FRAME = (519, 535, 462, 180)
BOTTOM_BAND = 4
WHITE = 0xFFFFFF
KEY_508 = "key508"
KEY_509 = "key509"
# The lower area's selectors (help, hoops) and, on the hoop card, the
# embroidery module's toggle.
SHOW_HELP, SHOW_HOOPS, MODULE_TOGGLE = (1048, 549), (1048, 649), (551, 559)
# The window points of the walk that sews the machine's zig-zag: the
# standard foot, the zig-zag's tile on the sewing screen, the speed slider's
# plus, the pedal.
FOOT_TYPE_1, ZIGZAG_TILE, FASTER, PEDAL = (321, 600), (728, 128), (118, 450), (200, 650)
FEED_DOG = (1050, 700)
# The setup's window points: its key right of the screen, the menu's tiles,
# the reset box's Cancel, the setup's Close; the tie-up switch's place.
SETUP_KEY, SETUP_CLOSE = (970, 111), (903, 42)
MACHINE_SETTINGS, RESET_TILE, RESET_SEWING, RESET_CANCEL = (777, 355), (297, 355), (717, 148), (642, 377)
SEWING_SETTINGS = (297, 175)
MOTOR_RUNS = "Can't switch mode (main motor is running)"
TIE_UP_SWITCH = (410, 215, 100, 105)
# The fabric view (its place in the panel table), its centre line and the
# rows of the needle's square (around a third of its height from the
# bottom); its hole marks are black.
FABRIC = (385, 530, 116, 190)
FABRIC_CENTRE = FABRIC[0] + (FABRIC[2] - 1) / 2
NEEDLE_ROWS = range(FABRIC[1] + FABRIC[3] - 1 - FABRIC[3] // 3 - 5, FABRIC[1] + FABRIC[3] - 1 - FABRIC[3] // 3 + 6)
BLACK = 0x000000
# A 4 mm zig-zag at the view's 4 pixels a mm.
ZIGZAG_SWING = 12


def in_mode(run_mode):
    """Waits until the machine is in the run mode."""
    return element("CCmdMACCheckSystemMode", f'<TimeoutMs>{ANSWER_GUARD_S * 1000} </TimeoutMs>'
                   f'<RunMode>"{run_mode}"</RunMode><SubMode>""</SubMode>')


def run(*command, env=None, **kwargs):
    return subprocess.run(command, env=env, check=True, capture_output=True, **kwargs).stdout


class WindowTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-window-"
    INFO_AREAS = UI_INFO_AREAS

    @classmethod
    def setUpClass(cls):
        if shutil.which("import") is None:
            raise AssertionError("needs ImageMagick's import: scripts/setup installs it")
        cls.fonts_dir = os.environ["ZEL_FONT_DIR"]
        cls.out = os.environ["ZEL_SCREENSHOT_OUTPUT_DIR"]
        cls.folder = tempfile.mkdtemp(prefix=cls.FOLDER_PREFIX)
        cls.xvfb, cls.display = virtual_display()
        cls.env = dict(os.environ, DISPLAY=cls.display)
        registry = os.path.join(cls.folder, "registry.txt")
        with open(registry, "w") as out:
            out.write("# registry store 1\n[Software\\Velmora\\Zel\\UUIWin32\\MainWindow]\n"
                      f'"xTopLeft"=dword:{STORED_PLACE[0]:08x}\n"yTopLeft"=dword:{STORED_PLACE[1]:08x}\n')
        try:
            cls.sim, cls.connection = start(cls.zelsim, cls.appdata, cls.folder,
                                            {"DISPLAY": cls.display, "ZEL_WINDOW": "sdl", "LSAN_OPTIONS": NO_LEAK_CHECK,
                                             "TSAN_OPTIONS": GL_DRIVER, "ZEL_REGISTRY_FILE": registry})
            cls.reader = service_reader(cls.sim, cls.connection, cls.INFO_AREAS)
            cls.run_mode = wait_for_run_mode(cls.connection, cls.reader)
            cls.window = find_window(cls.sim, cls.env, ANSWER_GUARD_S)
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            end_class_simulator(cls)
        finally:
            if getattr(cls, "xvfb", None) is not None:
                cls.xvfb.terminate()
                cls.xvfb.wait()

    def test_the_window_opens_where_it_was_last_moved(self):
        shape = run("xdotool", "getwindowgeometry", "--shell", self.window, env=self.env, text=True)
        place = dict(line.split("=", 1) for line in shape.split())
        self.assertEqual((int(place["X"]), int(place["Y"])), STORED_PLACE)

    def point(self, x, y):
        """The pointer on a point of the window."""
        run("xdotool", "mousemove", "--window", self.window, str(x), str(y), env=self.env)

    def click(self, x, y):
        run("xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1", env=self.env)

    def away(self):
        """The pointer off the window, in the display's far corner."""
        run("xdotool", "mousemove", "1199", "799", env=self.env)

    def taken_picture(self):
        """The window's pixels (0xRRGGBB, row by row) as they are."""
        raw = run("import", "-window", self.window, "-depth", "8", "rgb:-", env=self.env)
        self.assertEqual(len(raw), WIDTH * HEIGHT * 3)
        return [raw[i] << 16 | raw[i + 1] << 8 | raw[i + 2] for i in range(0, len(raw), 3)]

    def picture(self):
        """The window's pixels, the clock masked: what a change is seen by."""
        return screen.without(self.taken_picture(), WIDTH, CLOCK)

    def resting_picture(self, changed_from=None):
        """The picture as taken once two in a row are alike, the clock left
        out (and, given a masked picture, once it differs from that one)."""
        last = self.picture()
        deadline = time.monotonic() + ANSWER_GUARD_S
        while time.monotonic() < deadline:
            time.sleep(0.4)
            taken = self.taken_picture()
            now = screen.without(taken, WIDTH, CLOCK)
            if now == last and (changed_from is None or now != screen.without(changed_from, WIDTH, CLOCK)):
                return taken
            last = now
        self.fail(f"the window did not come to rest:\n{self.sim.text()[-3000:]}")

    def matches_reference(self, name, pixels, width=WIDTH, height=HEIGHT):
        """The pixels as taken, compared with the reference less the clock
        (of the window, or of the machine screen alone)."""
        os.makedirs(self.out, exist_ok=True)
        screen.write_png(os.path.join(self.out, name + ".png"), width, pixels)
        path = os.path.join(HERE, "reference", name + ".png")
        digest = screen.font_digest(self.fonts_dir)
        reference = screen.read_png(path)
        clock = CLOCK if width == WIDTH else screen.CLOCK
        compared = screen.without(pixels, width, clock)
        same = reference is not None and reference[:2] == (width, height) and \
            screen.without(reference[2], width, clock) == compared and reference[3].get(screen.DIGEST_KEY) == digest
        if os.environ.get("ZEL_UPDATE_REFERENCES") == "1":
            if not same:
                screen.write_png(path, width, pixels, [(screen.DIGEST_KEY, digest)])
                print("reference updated:", path)
            return
        if same:
            return
        actual = os.path.join(self.out, name + ".actual.png")
        screen.write_png(actual, width, pixels, [(screen.DIGEST_KEY, digest)])
        self.assertIsNotNone(reference, f"no reference {path} (the picture is in {actual}; "
                                        "scripts/update-references makes it)")
        self.assertEqual(reference[3].get(screen.DIGEST_KEY), digest, "the fonts changed: scripts/update-references")
        expected = screen.without(reference[2], width, clock)
        diff = [0xFF0000 if a != b else 0xFFFFFF - ((0xFFFFFF - a) >> 2 & 0x3F3F3F) for a, b in zip(compared, expected)]
        screen.write_png(os.path.join(self.out, name + ".diff.png"), width, diff)
        differing = sum(1 for a, b in zip(compared, expected) if a != b)
        self.fail(f"{differing} pixels differ from {path} (see {actual} and the .diff.png beside it)")

    def panel_widgets_with_help(self):
        """{widget: (x, y) of its centre in the window} of the panel's widgets
        with a help page."""
        looks, faces, members = screen.screen_looks.with_aliases(
            screen.screen_looks.read_looks(sorted(screen.glob.glob(os.path.join(screen.TABLES, "ui_looks_*.tsv")))),
            os.path.join(screen.TABLES, "ui_look_aliases.tsv"))
        _, _, widgets = screen.screen_builders.read_screen(PANEL, looks, faces, members)
        by_name = {w["name"]: w for w in widgets}
        out = {}
        for w in widgets:
            if w["help"] in (None, "", "-") or not w["place"]:
                continue
            x, y, width, height = w["place"]
            parent = by_name.get(w["parent"])
            while parent is not None:
                x, y = x + parent["place"][0], y + parent["place"][1]
                parent = by_name.get(parent["parent"])
            out[w["name"]] = (x + width // 2, y + height // 2)
        return out

    def test_the_window_shows_the_panel_and_the_screen_and_each_help_fits_its_frame(self):
        self.away()
        self.close_boot_boxes()
        self.matches_reference("simulator_window", self.resting_picture())

        widgets = self.panel_widgets_with_help()
        self.assertIn(KEY_508, widgets)
        left, top, width, height = HELP_FRAME
        shown = {}
        for name, (x, y) in sorted(widgets.items(), key=lambda item: item[0] == KEY_508):
            with self.subTest(name):
                before = self.picture()
                self.point(x, y)
                pixels = self.resting_picture(changed_from=before)
                page = [pixels[row * WIDTH + left:row * WIDTH + left + width] for row in range(top, top + height)]
                inked = [i for i, row in enumerate(page) if any(p != WHITE for p in row)]
                self.assertTrue(inked, "the help frame shows the page")
                self.assertLess(inked[-1], height - BOTTOM_BAND,
                                f"the page's text runs to the frame's bottom edge (row {inked[-1]} of {height})")
                shown[name] = page
        self.assertEqual(len({tuple(map(tuple, page)) for page in shown.values()}), len(shown),
                         "each widget shows a page of its own")
        self.matches_reference("simulator_window_help", pixels)

    def help_frame(self):
        return self.region(self.picture(), *HELP_FRAME)

    # Named to run after the walk above, whose reference pictures show the
    # help as a fresh start leaves it.
    def test_the_window_then_swaps_help_and_hoops_by_their_selectors(self):
        """HELP is no switch: the help shows until HOOPS covers it, and HELP
        brings back the page of the last widget pointed at."""
        self.close_boot_boxes()
        widgets = self.panel_widgets_with_help()

        def page_of(name):
            # A page rests at its top for 8 s after the pointer settled
            # (600 ms) on its widget; seen in that time.
            before = self.help_frame()
            self.point(*widgets[name])
            self.wait_until(lambda: self.help_frame() != before, f"pointing at {name} shows no other page")
            return self.region(self.resting_picture(), *HELP_FRAME)
        other = page_of(KEY_509)
        page = page_of(KEY_508)
        self.assertNotEqual(page, other)
        self.click(*SHOW_HELP)
        self.assertEqual(self.region(self.resting_picture(), *HELP_FRAME), page,
                         "HELP while the help shows changes nothing")
        self.click(*SHOW_HOOPS)
        self.wait_until(lambda: self.help_frame() != page, "HOOPS leaves the help shown")
        # The hoop card attaches the embroidery module: off again.
        self.click(*MODULE_TOGGLE)
        self.click(*SHOW_HELP)
        self.wait_until(lambda: self.help_frame() == page, "HELP does not bring back the page of key 508")

    def hole_columns(self):
        """The window columns of the fabric view's hole marks, the needle's
        square left out."""
        pixels = self.picture()
        left, top, width, height = FABRIC
        return sorted({x for y in range(top, top + height) if y not in NEEDLE_ROWS
                       for x in range(left, left + width) if pixels[y * WIDTH + x] == BLACK})

    def test_the_zigzag_sewn_by_clicks_shows_its_holes_on_both_sides(self):
        self.close_boot_boxes()
        self.click(*FOOT_TYPE_1)
        self.assertEqual(self.run_script([check_parameter("ZEL_PRESSER_FOOT_NAME", 4, '"STANDARD"')]),
                         "onCmdExecuterSuccessful", self.sim.text()[-3000:])
        self.click(*ZIGZAG_TILE)
        self.assertEqual(self.run_script([check_parameter("SEW_COMBINATION_NUMBER", 2, "2 ")]),
                         "onCmdExecuterSuccessful", self.sim.text()[-3000:])
        for _ in range(3):
            self.click(*FASTER)
        self.click(*PEDAL)
        columns = self.wait_until(lambda: (lambda c: c if c and c[0] < FABRIC_CENTRE < c[-1]
                                           and c[-1] - c[0] >= ZIGZAG_SWING else None)(self.hole_columns()),
                                  "the fabric view shows no zig-zag's holes on both sides", guard=BOOT_GUARD_S)
        self.click(*PEDAL)
        self.wait_for_the_shaft_to_stand()
        self.assertLess(columns[-1] - columns[0], 2 * ZIGZAG_SWING, f"a needle swing wider than the zig-zag: {columns}")

    def region(self, pixels, left, top, width, height):
        return [pixels[y * WIDTH + left:y * WIDTH + left + width] for y in range(top, top + height)]

    def machine_screen(self):
        return self.region(self.picture(), *SCREEN, 800, 480)

    def screen_pixels(self):
        """The machine screen's pixels alone as taken, row by row."""
        return [p for row in self.region(self.taken_picture(), *SCREEN, 800, 480) for p in row]

    def press_to_new_screen(self, point):
        """Clicks the point once and waits until the machine screen changes
        (the panel's help changes at every click), then for the window to
        rest."""
        before = self.machine_screen()
        self.click(*point)
        self.wait_until(lambda: self.machine_screen() != before, f"{point} changes nothing")
        return self.resting_picture()

    def press_into(self, point, run_mode):
        """Clicks the point and waits until the machine is in the run mode
        and its screen shows, then for the window to rest."""
        mark = len(self.sim.text())
        before = self.machine_screen()
        self.click(*point)
        self.assertEqual(self.run_script([in_mode(run_mode)]), "onCmdExecuterSuccessful",
                         f"{point} does not enter {run_mode}:\n{self.sim.text()[mark:][-3000:]}")
        self.assertNotIn(MOTOR_RUNS, self.sim.text()[mark:])
        self.wait_until(lambda: self.machine_screen() != before, f"{run_mode} shows no screen of its own")
        return self.resting_picture()

    # Runs after the other walks (the name sorts last), which leave the
    # window on the sewing screen.
    def test_what_each_box_asks_and_each_switch_shows(self):
        self.close_boot_boxes()
        self.away()
        # The setup does not open while the main motor still runs down from
        # an earlier walk.
        self.wait_for_the_shaft_to_stand()
        self.press_into(SETUP_KEY, "Setup")
        # Machine settings, Reset, Sewing settings: the box says what Confirm
        # resets.
        for point in (MACHINE_SETTINGS, RESET_TILE):
            self.press_to_new_screen(point)
        self.press_to_new_screen(RESET_SEWING)
        self.matches_reference("reset_box", self.screen_pixels(), 800, 480)
        self.press_to_new_screen(RESET_CANCEL)
        self.press_into(SETUP_CLOSE, "Sewing")

        # Setup, Sewing settings: the tie-up switch shows each of its states.
        self.press_into(SETUP_KEY, "Setup")
        first = self.region(self.press_to_new_screen(SEWING_SETTINGS), *TIE_UP_SWITCH)
        second = self.region(self.press_to_new_screen(TIE_UP_SWITCH[:2]), *TIE_UP_SWITCH)
        self.assertNotEqual(first, second)
        self.assertEqual(self.region(self.press_to_new_screen(TIE_UP_SWITCH[:2]),
                                     *TIE_UP_SWITCH), first, "the switch pressed again does not look as before")
        self.press_into(SETUP_CLOSE, "Sewing")

        # The pedal with the feed dog lowered: the box says what to do.
        self.click(*FOOT_TYPE_1)
        self.assertEqual(self.run_script([check_parameter("ZEL_PRESSER_FOOT_NAME", 4, '"STANDARD"')]),
                         "onCmdExecuterSuccessful", self.sim.text()[-3000:])
        self.click(*FEED_DOG)
        self.assertEqual(self.run_script([check_parameter("ZEL_FEED_DOG_IS_UP", 1, "0 ")]),
                         "onCmdExecuterSuccessful", self.sim.text()[-3000:])
        self.press_to_new_screen(PEDAL)
        self.click(*PEDAL)
        self.resting_picture()
        self.matches_reference("feed_dog_box", self.screen_pixels(), 800, 480)
        self.click(*FEED_DOG)
        self.wait_until(lambda: self.open_boxes() == 0, "raising the feed dog did not close the box")

if __name__ == "__main__":
    main(__doc__)
