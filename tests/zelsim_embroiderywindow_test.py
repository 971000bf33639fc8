#!/usr/bin/env python3
"""Embroidery by window clicks, as a new user does it, in a real SDL window
under a virtual display (Xvfb): the embroidery module attached on the
panel's hoop card, the Embroidery key, the two-colour cherry of the Motifs
folder, its stitch-out started with the feed dog lowered, the standard foot
and the pedal. The panel's fabric view follows the stitches as the hoop
moves them under the needle: their holes spread over the view. A SIGTERM
while the cherry still stitches ends the program cleanly.

Usage: zelsim_embroiderywindow_test.py <zelsim> <AppData folder>
(ZEL_FONT_DIR and ZEL_SCREENSHOT_OUTPUT_DIR as for zelsim_window_test.py;
needs Xvfb, xdotool and ImageMagick's import, which scripts/setup installs.)
"""
import os

from zelsim_process import BOOT_GUARD_S, main
import zelsim_screen_test as screen
import zelsim_window_test as window
from zelsim_window_test import FABRIC, FASTER, FEED_DOG, FOOT_TYPE_1, MODULE_TOGGLE, NEEDLE_ROWS, PEDAL, SCREEN, \
    SHOW_HOOPS, WIDTH

EMBROIDERY_KEY = (970, 311)
# The machine memory's "Motifs" folder and its third design, the cherry, and
# the edit view's "Embroidery start" (screen points of the embroidery walk).
MOTIFS, CHERRY, STITCH_OUT = (365, 150), (495, 150), (760, 417)
# The holes of a few stitches of the cherry lie this many pixels apart at
# least, across or along the view.
SPREAD = 12
BLACK = 0x000000


def on_window(point):
    return (SCREEN[0] + point[0], SCREEN[1] + point[1])


class EmbroideryWindowTest(window.WindowTest):
    FOLDER_PREFIX = "zel-embroiderywindow-"

    def holes(self):
        """(columns, rows) of the fabric view's hole marks, the needle's
        square left out."""
        pixels = self.picture()
        left, top, width, height = FABRIC
        marks = [(x, y) for y in range(top, top + height) if y not in NEEDLE_ROWS
                 for x in range(left, left + width) if pixels[y * WIDTH + x] == BLACK]
        return sorted({x for x, _ in marks}), sorted({y for _, y in marks})

    def spread(self):
        columns, rows = self.holes()
        return columns and rows and max(columns[-1] - columns[0], rows[-1] - rows[0]) >= SPREAD

    def start_the_cherry(self):
        """The cherry's stitch-out under the pedal, pressed down."""
        self.close_boot_boxes()
        self.wait_for_start_stitch()
        self.click(*SHOW_HOOPS)
        self.click(*MODULE_TOGGLE)
        self.press_into(EMBROIDERY_KEY, "Embroidery")
        self.close_boot_boxes()
        for point in (MOTIFS, CHERRY, STITCH_OUT):
            self.press_to_new_screen(on_window(point))
        self.click(*FEED_DOG)
        self.click(*FOOT_TYPE_1)
        for _ in range(5):
            self.click(*FASTER)
        self.click(*PEDAL)

    def test_the_fabric_view_follows_the_design_as_it_stitches(self):
        self.start_the_cherry()
        try:
            self.wait_until(self.spread, "the fabric view shows the stitches' holes in one spot", guard=BOOT_GUARD_S)
        finally:
            os.makedirs(self.out, exist_ok=True)
            screen.write_png(os.path.join(self.out, "embroiderywindow_fabric.png"), WIDTH, self.picture())
            # Let go, the machine stops after the stitch in hand.
            self.click(*PEDAL)
            self.wait_for_the_shaft_to_stand()
        for fault in ("Assertion", "AddressSanitizer", "runtime error"):
            self.assertNotIn(fault, self.sim.text())


class StopWhileStitchingTest(EmbroideryWindowTest):
    """SIGTERM while the hoop still moves stitch by stitch: the module link
    goes while one of its answers is held for the needle to leave the
    fabric."""
    FOLDER_PREFIX = "zel-embroiderywindow-stop-"
    test_the_fabric_view_follows_the_design_as_it_stitches = None

    def test_a_stop_while_the_design_stitches_ends_the_program_cleanly(self):
        self.start_the_cherry()
        self.wait_until(self.spread, "the fabric view shows the stitches' holes in one spot", guard=BOOT_GUARD_S)
        code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 0, text[-6000:])
        self.assertIn("zelsim: stopped", text)
        for fault in ("Assertion", "AddressSanitizer", "runtime error"):
            self.assertNotIn(fault, text)


# Only the walks above run on these simulators.
for name in [name for name in vars(window.WindowTest) if name.startswith("test_")]:
    setattr(EmbroideryWindowTest, name, None)

if __name__ == "__main__":
    main(__doc__.strip().split("\n\n")[-1])
