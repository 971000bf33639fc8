#!/usr/bin/env python3
"""Securing by window clicks, as a new user does it, in a real SDL window
under a virtual display (Xvfb): the machine's zig-zag with the standard foot
sewn by the pedal, then "Secure now" (the panel's key 7) and the pedal again.
The securing stitches are sewn and the seam goes on in the fabric view; let
go, the machine rests with the category strip live, the pedal sews on (and
on after "Secure now" while it sews), and a tile chosen then shows its stitch
in the stitch view.

Usage: zelsim_securingwindow_test.py <zelsim> <AppData folder>
(ZEL_FONT_DIR and ZEL_SCREENSHOT_OUTPUT_DIR as for zelsim_window_test.py;
needs Xvfb, xdotool and ImageMagick's import, which scripts/setup installs.)
"""
from zelsim_process import BOOT_GUARD_S, check_parameter, main
import zelsim_window_test as window
from zelsim_window_test import FABRIC, FASTER, FOOT_TYPE_1, PEDAL, ZIGZAG_TILE

INT, STRING = 2, 4
SECURE_NOW = (36, 301)
STRAIGHT_TILE = (658, 128)
# The category strip below its first spot, which shows the chosen category;
# its spots are grey while the machine sews.
STRIP = (858, 90, 80, 395)
# The stitch view in the middle of the sewing screen; a stitch is drawn red.
STITCH_VIEW = (262, 76, 236, 236)
# Pictures of the fabric view that a growing seam passes through.
SEAM_CHANGES = 8
FAULTS = ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error", "zweimal Inwindow!")


def red(pixel):
    return pixel >> 16 > 0x80 and (pixel >> 8) & 0xFF < 0x40 and pixel & 0xFF < 0x40


class SecuringWindowTest(window.WindowTest):
    FOLDER_PREFIX = "zel-securingwindow-"

    def holds(self, name, variant_type, value):
        self.assertEqual(self.run_script([check_parameter(name, variant_type, value)]), "onCmdExecuterSuccessful",
                         f"{name} did not become {value}:\n{self.sim.text()[-3000:]}")

    def area(self, left, top, width, height):
        return self.region(self.picture(), left, top, width, height)

    def sews_on(self, what):
        """Until the fabric view has changed again and again: stitch after
        stitch reaches it and the fabric moves on (stitches on the spot make
        the same holes once more)."""
        seen = [self.area(*FABRIC)]

        def moved_on():
            now = self.area(*FABRIC)
            if now not in seen:
                seen.append(now)
            return len(seen) > SEAM_CHANGES
        self.wait_until(moved_on, what, guard=BOOT_GUARD_S)

    def let_go(self, strip):
        """The pedal let go: until the machine rests with the category strip
        as it was before sewing."""
        self.click(*PEDAL)
        self.wait_until(lambda: self.area(*STRIP) == strip, "the category strip stays greyed", guard=BOOT_GUARD_S)

    def zigzag_with_the_standard_foot(self):
        """A fresh machine with the zig-zag, the standard foot and some speed."""
        self.close_boot_boxes()
        self.wait_for_start_stitch()
        self.click(*ZIGZAG_TILE)
        self.holds("SEW_COMBINATION_NUMBER", INT, "2 ")
        self.click(*FOOT_TYPE_1)
        self.holds("ZEL_PRESSER_FOOT_NAME", STRING, '"STANDARD"')
        for _ in range(5):
            self.click(*FASTER)

    def test_secure_now_secures_and_the_machine_sews_on(self):
        self.zigzag_with_the_standard_foot()
        strip = self.region(self.resting_picture(), *STRIP)

        # The seam grows while the pedal is pressed.
        self.click(*PEDAL)
        self.wait_until(lambda: (lambda c: c and c[0] < window.FABRIC_CENTRE < c[-1])(self.hole_columns()),
                        "the fabric view shows no zig-zag", guard=BOOT_GUARD_S)
        self.let_go(strip)

        # Secure now, the pedal: the securing stitches are sewn, then the seam
        # goes on.
        self.click(*SECURE_NOW)
        self.holds("ZEL_INSERT_SECURING_STITCHES_IS_ACTIVE", INT, "1 ")
        self.click(*PEDAL)
        self.holds("ZEL_INSERT_SECURING_STITCHES_IS_ACTIVE", INT, "0 ")
        self.sews_on("no stitch after the securing reaches the fabric view")
        self.let_go(strip)

        # Pressed again, the pedal sews on; Secure now while it sews secures
        # the seam there, and the seam goes on.
        self.click(*PEDAL)
        self.sews_on("the pedal pressed again sews nothing")
        self.click(*SECURE_NOW)
        self.sews_on("no stitch after the securing while sewing reaches the fabric view")
        self.let_go(strip)

        # A stitch chosen shows in the stitch view.
        self.click(*STRAIGHT_TILE)
        self.holds("SEW_COMBINATION_NUMBER", INT, "1 ")
        self.wait_until(lambda: sum(red(p) for row in self.area(*STITCH_VIEW) for p in row) > 10,
                        "the stitch view shows no stitch")
        text = self.sim.text()
        for fault in FAULTS:
            self.assertNotIn(fault, text)


# Only the walk above runs on this simulator.
for name in [name for name in vars(window.WindowTest) if name.startswith("test_")]:
    setattr(SecuringWindowTest, name, None)

if __name__ == "__main__":
    main(__doc__.strip().split("\n\n")[-1])
