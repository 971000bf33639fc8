#!/usr/bin/env python3
"""The securing key (the panel's key 6) by window clicks, in a real SDL
window under a virtual display (Xvfb): with the machine's own securing mode
it asks for a stop at the end of the pattern, which the sewing screen shows
as "Status stop". The pedal then sews the zig-zag to its end and stops; let
go, the status goes off and the pedal sews on. Pressed again before
the stop, the key takes the stop back, and the pedal sews on as well.

Usage: zelsim_securingkey_test.py <zelsim> <AppData folder>
(ZEL_FONT_DIR and ZEL_SCREENSHOT_OUTPUT_DIR as for zelsim_window_test.py;
needs Xvfb, xdotool and ImageMagick's import, which scripts/setup installs.)
"""
from zelsim_process import BOOT_GUARD_S, main
import zelsim_securingwindow_test as securing
import zelsim_window_test as window
from zelsim_window_test import PEDAL

INT, STRING = 2, 4
SECURING_KEY = (73, 551)
# The sewing screen's stop-at-end status, drawn only while the stop is asked.
STATUS_STOP = (345, 338, 70, 70)


class SecuringKeyTest(securing.SecuringWindowTest):
    FOLDER_PREFIX = "zel-securingkey-"

    def status(self):
        return self.area(*STATUS_STOP)

    def ready(self):
        """A fresh machine with the zig-zag, the standard foot and some
        speed: the status as it looks with no stop asked."""
        self.zigzag_with_the_standard_foot()
        return self.status()

    def stop_asked(self, off):
        self.click(*SECURING_KEY)
        self.holds("SEW_PATTERN_TEMPORARY_BREAK_AT_END", INT, "1 ")
        self.wait_until(lambda: self.status() != off, "the sewing screen shows no stop status")

    def stop_gone(self, off):
        self.holds("SEW_PATTERN_TEMPORARY_BREAK_AT_END", INT, "0 ")
        self.wait_until(lambda: self.status() == off, "the stop status stays on the screen", guard=BOOT_GUARD_S)

    def sews_on_and_rests(self, off):
        """The pedal sews stitch after stitch, and let go the machine rests
        with the stop status off."""
        strip = self.region(self.resting_picture(), *securing.STRIP)
        self.click(*PEDAL)
        self.sews_on("the pedal sews no seam after the stop")
        self.let_go(strip)
        self.assertEqual(self.status(), off, "the stop status came back")

    def test_the_stop_at_the_end_is_sewn_once_and_the_seam_goes_on(self):
        off = self.ready()
        self.stop_asked(off)
        # The pedal sews to the pattern's end, where the machine stops; let
        # go, the stop is done with.
        fabric = self.area(*window.FABRIC)
        self.click(*PEDAL)
        self.wait_until(lambda: self.area(*window.FABRIC) != fabric, "the pedal sews nothing", guard=BOOT_GUARD_S)
        self.wait_for_the_shaft_to_stand()
        self.click(*PEDAL)
        self.wait_for_the_pedal_at_rest()
        self.stop_gone(off)
        self.sews_on_and_rests(off)
        # Asked again and taken back by the key before the stop.
        self.stop_asked(off)
        self.click(*SECURING_KEY)
        self.stop_gone(off)
        self.sews_on_and_rests(off)
        text = self.sim.text()
        for fault in securing.FAULTS:
            self.assertNotIn(fault, text)


# Only the walk above runs on this simulator.
for name in [name for name in vars(securing.SecuringWindowTest) if name.startswith("test_")]:
    setattr(SecuringKeyTest, name, None)
for name in [name for name in vars(window.WindowTest) if name.startswith("test_")]:
    setattr(SecuringKeyTest, name, None)

if __name__ == "__main__":
    main(__doc__.strip().split("\n\n")[-1])
