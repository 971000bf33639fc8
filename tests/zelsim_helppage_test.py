#!/usr/bin/env python3
"""A help page opens from the sewing screen by touches alone: in a headless
zelsim the panel's help key (key 509) lays the help overlay over the screen,
which shows through it, a touch on a widget opens that widget's help page, whose text the page's
frame shows; the page's close button ends the help, and the same walk over
another widget shows another page. The side bar's help buttons (feed dog,
bobbin) open their own help pages, each with its text, which their close
buttons end. The tutorial key (key 523) lays the tutorial over the screen,
which its close button or the key again ends. From the setup key, Machine
settings and Service, the hook oiling, packing and cleaning guides each show
their text; the close button gives the sewing screen back. In the advice
window (the advice key, key 520) the more buttons of a technique's needle,
thread, presser foot, reinforcement yarn and fleece each show their page,
which the fabric crumb leaves. A page opened from a widget of the screen
the machine starts on begins with that widget's title and a first sentence
of what it does there (where it is, not its words again): its top draws as
a page of only those words does; a part without a page of its own (a stitch
tile, the "Sewing settings" crumb) shows the page that says how to go on.

Usage: zelsim_helppage_test.py <zelsim> <AppData folder>
"""
import os
import shutil
import tempfile
import zipfile

from zelsim_process import (UI_INFO_AREAS, CopyingSimulatorTest, element, end_class_simulator, link_traces, main,
                            start, wait_for_run_mode)

SCREEN_X, SCREEN_Y = 138, 8
HELP_KEY = (970, 178)  # window point of key 509
SEARCH, FIRST_TILE = (679, 37), (150, 150)  # screen points
PAGE_CLOSE = (766, 34)
PAGE_FRAME = (37, 39, 650, 400)
# The side bar's help buttons as the bar lays them out at the start (screen
# points), their pages' text area and close button.
HELP_BUTTONS = (("feed dog", (35, 267)), ("bobbin", (35, 375)))
SIDE_PAGE = (97, 28, 600, 425)
SIDE_CLOSE = (763, 35)
TUTORIAL_KEY = (970, 377)  # window point of key 523
TUTORIAL_PAGE, TUTORIAL_CLOSE = (37, 28, 655, 425), (763, 35)
SETUP_KEY = (970, 112)  # window point of key 508
MACHINE_SETTINGS, SERVICE, SERVICE_CRUMB, SETUP_CLOSE = (640, 350), (400, 350), (161, 35), (766, 34)
# Each guide by the touches from the service menu (six cells) that open it.
GUIDES = (("hook oiling", [(160, 350)]), ("packing position", [(400, 350)]),
          ("computer cleaning", [(640, 170), (220, 260)]), ("feed-dog cleaning", [(640, 170), (580, 260)]))
GUIDE_PAGE = (25, 70, 675, 385)
ADVICE_KEY = (970, 244)  # window point of key 520
LIGHT_KNIT = (140, 250)  # the fabric list's fifth fabric (screen point)
SEAM, NEATEN, BLIND_HEM = (100, 145), (200, 145), (300, 145)  # its techniques
# Each more button by the technique that advises its row and its place.
MORE_BUTTONS = (("needle", SEAM, (400, 180)), ("thread", SEAM, (400, 235)), ("presser foot", SEAM, (400, 290)),
                ("reinforcement yarn", BLIND_HEM, (400, 345)), ("fleece", NEATEN, (400, 400)))
ADVICE_PAGE, FABRIC_CRUMB, ADVICE_CLOSE = (24, 72, 675, 385), (106, 35), (766, 34)
FAULTS = ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error", "Failed to load HTM-Page")


def click(x, y):
    return element("CCmdPDCClick", f"<PositionX>{x} </PositionX><PositionY>{y} </PositionY>")


def area(pixels, box):
    x0, y0, width, height = box
    return [pixels[y * 800 + x] for y in range(y0, y0 + height) for x in range(x0, x0 + width)]


class HelpPageTest(CopyingSimulatorTest):
    FOLDER_PREFIX = "zel-helppage-"
    INFO_AREAS = UI_INFO_AREAS

    def page_of(self, point):
        """The page frame's pixels after the help key and a touch on point."""
        screen = self.settled_snapshot()
        self.press_on_new_page([click(*HELP_KEY)])
        # The overlay lies over the screen, which shows through it while
        # the user picks a widget.
        self.assertLess(self.differing(screen, self.settled_snapshot()), 0.1, "the overlay hides the screen")
        self.press_on_new_page([click(point[0] + SCREEN_X, point[1] + SCREEN_Y)])
        return area(self.settled_snapshot(), PAGE_FRAME)

    def assert_text(self, page):
        # Dark letters on the page's light ground.
        colours = {}
        for pixel in page:
            colours[pixel] = colours.get(pixel, 0) + 1
        ground = max(colours, key=colours.get)
        self.assertGreater(colours[ground] / len(page), 0.6, "no page ground")
        inked = sum(count for pixel, count in colours.items()
                    if (pixel >> 16 & 255) + (pixel >> 8 & 255) + (pixel & 255) < 200)
        self.assertGreater(inked / len(page), 0.002, "no text on the page")

    def test_the_side_bars_help_buttons_open_their_pages(self):
        self.close_boot_boxes()
        screen = self.sewing_screen_at_rest()
        pages = []
        for name, point in HELP_BUTTONS:
            with self.subTest(button=name):
                spot = area(screen, (point[0] - 25, point[1] - 15, 50, 30))
                # A face draws more than its fill where the button stands.
                self.assertGreater(len(set(spot)), 1, "the button draws nothing")
                self.press_on_new_page([click(point[0] + SCREEN_X, point[1] + SCREEN_Y)])
                page = area(self.settled_snapshot(), SIDE_PAGE)
                self.assert_text(page)
                self.assertTrue(all(self.differing(page, other) > 0.01 for other in pages), "the same page again")
                pages.append(page)
                self.press_on_new_page([click(SIDE_CLOSE[0] + SCREEN_X, SIDE_CLOSE[1] + SCREEN_Y)])
                self.assertLess(self.differing(screen, self.settled_snapshot()), 0.05, "the page did not close")

    def touch(self, point):
        self.press_on_new_page([click(point[0] + SCREEN_X, point[1] + SCREEN_Y)])

    def assert_sewing_screen(self, screen, what):
        self.assertLess(self.differing(screen, self.settled_snapshot()), 0.05, what)

    def test_the_tutorial_key_lays_the_tutorial_over_the_screen_until_closed(self):
        self.close_boot_boxes()
        screen = self.sewing_screen_at_rest()
        # Its close button ends it, and the key toggles it.
        for close in (lambda: self.touch(TUTORIAL_CLOSE), lambda: self.press_on_new_page([click(*TUTORIAL_KEY)])):
            self.press_on_new_page([click(*TUTORIAL_KEY)])
            tutorial = self.settled_snapshot()
            self.assertGreater(self.differing(screen, tutorial), 0.5, "the tutorial does not cover the screen")
            self.assert_text(area(tutorial, TUTORIAL_PAGE))
            close()
            self.assert_sewing_screen(screen, "the tutorial did not end")

    def test_the_setups_guides_show_their_text(self):
        self.close_boot_boxes()
        screen = self.sewing_screen_at_rest()
        self.press_on_new_page([click(*SETUP_KEY)])
        self.touch(MACHINE_SETTINGS)
        self.touch(SERVICE)
        menu = self.settled_snapshot()
        pages = []
        for name, touches in GUIDES:
            with self.subTest(guide=name):
                for point in touches:
                    self.touch(point)
                page = area(self.settled_snapshot(), GUIDE_PAGE)
                self.assert_text(page)
                self.assertTrue(all(self.differing(page, other) > 0.01 for other in pages), "the same page again")
                pages.append(page)
                self.touch(SERVICE_CRUMB)
                self.assertLess(self.differing(menu, self.settled_snapshot()), 0.05, "not back on the service menu")
        self.touch(SETUP_CLOSE)
        self.assert_sewing_screen(screen, "setup's close did not give sewing back")
        text = self.sim.text()
        for fault in FAULTS:
            self.assertNotIn(fault, text)

    def test_the_advices_more_buttons_show_their_pages(self):
        self.close_boot_boxes()
        screen = self.sewing_screen_at_rest()
        self.press_on_new_page([click(*ADVICE_KEY)])
        self.touch(LIGHT_KNIT)
        pages = []
        for name, technique, more in MORE_BUTTONS:
            with self.subTest(row=name):
                # The technique may be the one chosen already.
                self.assertEqual(self.run_script([click(technique[0] + SCREEN_X, technique[1] + SCREEN_Y)]),
                                 "onCmdExecuterSuccessful")
                self.settled_snapshot()
                self.touch(more)
                page = area(self.settled_snapshot(), ADVICE_PAGE)
                self.assert_text(page)
                self.assertTrue(all(self.differing(page, other) > 0.01 for other in pages), "the same page again")
                pages.append(page)
                self.touch(FABRIC_CRUMB)
        self.touch(ADVICE_CLOSE)
        self.assert_sewing_screen(screen, "the advice window did not close")
        text = self.sim.text()
        for fault in FAULTS:
            self.assertNotIn(fault, text)
        # The advice came from the persistence, not from its file's fallback.
        self.assertNotIn("SewSolvaro) not in class catalog", text)
        self.assertNotIn("Failed to load: SewSolvaro1.xml", text)

    def test_the_help_key_and_a_touch_open_the_touched_widgets_page(self):
        self.close_boot_boxes()
        screen = area(self.sewing_screen_at_rest(), PAGE_FRAME)
        search = self.page_of(SEARCH)
        self.assertGreater(self.differing(screen, search), 0.2, "no help page")
        self.assert_text(search)
        self.press_on_new_page([click(PAGE_CLOSE[0] + SCREEN_X, PAGE_CLOSE[1] + SCREEN_Y)])
        self.assertLess(self.differing(screen, area(self.settled_snapshot(), PAGE_FRAME)), 0.05,
                        "the help did not close")
        tile = self.page_of(FIRST_TILE)
        self.assert_text(tile)
        self.assertGreater(self.differing(search, tile), 0.01, "the same page for two widgets")
        self.press_on_new_page([click(PAGE_CLOSE[0] + SCREEN_X, PAGE_CLOSE[1] + SCREEN_Y)])
        text = self.sim.text()
        for fault in FAULTS:
            self.assertNotIn(fault, text)


# Widgets of the sewing screen the machine starts on and of the stitch
# regulator's (after the panel's stitch-regulator foot, a window point), by
# screen point, their pages, and the title and first sentence each page
# gives its widget: where the first widget a user reaches is and what it
# does, then what it does in another window where it does something else.
STITCH_REGULATOR_FOOT = (320, 650)
SEWING_DIALOG = ("On the centre panel of the main sewing screen, a press opens the stitch-settings dialog. In the"
                 " stitch-regulator window, on the centre panel of the main screen: Function. A press opens the"
                 " function-button card. In the embroidery window, on the design edit view: Editing tools. A press"
                 " opens the edit screen with the tool panel.")
# The page of every part without one of its own (a stitch tile, the
# "Sewing settings" crumb): how to go on, on whichever screen it opens.
DEFAULT_PAGE = ("w4724", "Help", "This part of the screen has no help page of its own.")
LEADS = (((), (38, 44), "w0230", "Thread-tension button",
          "On the side bar, a press opens the thread-tension screen."),
         ((), (415, 149), "w4860", "Stitch-settings dialog", SEWING_DIALOG),
         ((), (38, 432), "w5124", "Clock button",
          "On the side bar, a press opens the clock screen. In the stitch-regulator window, on the"
          " navigation bar: Clock button. A press opens the alarm-clock screen."),
         ((), (520, 120), *DEFAULT_PAGE),
         ((), (500, 36), *DEFAULT_PAGE),
         ((STITCH_REGULATOR_FOOT,), (413, 148), "w4860", "Stitch-settings dialog", SEWING_DIALOG))
LANGUAGE_ARCHIVE = "ui_language_english.zip"


def with_lead_pages(archive):
    """Rewrites a language archive so that each lead's page holds only its
    title and first sentence."""
    with zipfile.ZipFile(archive) as old:
        members = [(info, old.read(info)) for info in old.infolist()]
    pages = {f"{page}.htm": (f'<html><body>\n<p><b><font size="4">{title}</font></b></p>\n<p>{first}</p>\n'
                             "</body></html>\n").encode("latin-1") for _, _, page, title, first in LEADS}
    with zipfile.ZipFile(archive, "w") as new:
        for info, data in members:
            new.writestr(info, pages.get(info.filename, data))


def inked_rows(pixels, box):
    """The rows of a box with dark (text) pixels in them."""
    x0, y0, width, height = box
    return [y for y in range(height) if any(
        (p >> 16 & 255) + (p >> 8 & 255) + (p & 255) < 200 for p in pixels[(y0 + y) * 800 + x0:(y0 + y) * 800 + x0 + width])]


class HelpLeadTest(CopyingSimulatorTest):
    """The run folder's simulator, and a second one on a copy whose lead
    pages hold only the words the page must begin with."""
    FOLDER_PREFIX = "zel-helplead-"
    INFO_AREAS = UI_INFO_AREAS

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.own = (cls.sim, cls.connection, cls.reader)
        cls.words_folder = tempfile.mkdtemp(prefix="zel-helpwords-")
        cls.words = None
        try:
            appdata = os.path.join(cls.words_folder, "AppData")
            shutil.copytree(cls.appdata, appdata)
            with_lead_pages(os.path.join(appdata, LANGUAGE_ARCHIVE))
            sim, connection = start(cls.zelsim, appdata, os.path.join(cls.words_folder, "runs"))
            cls.words = (sim, connection, link_traces(sim, connection, cls.INFO_AREAS))
            wait_for_run_mode(connection, cls.words[2])
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.sim, cls.connection, cls.reader = cls.own
        try:
            if cls.words is not None:
                second = type("Words", (), {"sim": cls.words[0], "connection": cls.words[1],
                                            "folder": cls.words_folder})
                end_class_simulator(second)
            else:
                shutil.rmtree(cls.words_folder, ignore_errors=True)
        finally:
            super().tearDownClass()

    def use(self, simulator):
        type(self).sim, type(self).connection, type(self).reader = simulator
        self.pending = []

    def pages(self):
        """The page frame's pixels of each lead, from the help key and a
        touch on its widget, each closed again."""
        self.close_boot_boxes()
        screen = area(self.sewing_screen_at_rest(), PAGE_FRAME)
        shown = []
        for before, point, _, _, _ in LEADS:
            for window_point in before:
                self.press_on_new_page([click(*window_point)])
                screen = area(self.settled_snapshot(), PAGE_FRAME)
            self.press_on_new_page([click(*HELP_KEY)])
            self.press_on_new_page([click(point[0] + SCREEN_X, point[1] + SCREEN_Y)])
            shown.append(self.settled_snapshot())
            self.assertGreater(self.differing(screen, area(shown[-1], PAGE_FRAME)), 0.2, "no help page")
            self.press_on_new_page([click(PAGE_CLOSE[0] + SCREEN_X, PAGE_CLOSE[1] + SCREEN_Y)])
        return shown

    def test_a_page_begins_with_its_widgets_title_and_what_it_does_on_this_screen(self):
        try:
            self.use(self.own)
            pages = self.pages()
            self.use(self.words)
            leads = self.pages()
        finally:
            self.use(self.own)
        for (before, _, page, title, _), shown, lead in zip(LEADS, pages, leads):
            with self.subTest(page=page, title=title, after=before):
                rows = inked_rows(lead, PAGE_FRAME)
                self.assertTrue(rows, "the words draw nothing")
                # The title and the first sentence, down to the gap before
                # what follows them.
                top = (PAGE_FRAME[0], PAGE_FRAME[1], PAGE_FRAME[2], rows[-1] + 2)
                self.assertEqual(self.differing(area(shown, top), area(lead, top)), 0,
                                 "the page does not begin with its widget's words")


if __name__ == "__main__":
    main(__doc__)
