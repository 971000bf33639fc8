#!/usr/bin/env python3
"""The run folder's own designs in a running zelsim, opened by taps as a user
does: in embroidery the alphabet folder of the machine shows its design with
its preview and a tap opens it in the hoop; the PC card's design opens the
same way from the card's source button.

Usage: zelsim_embroiderydesigns_test.py <zelsim> <AppData folder>
"""

from zelsim_embroideryapp_test import ATTACH_MODULE, BUILT, EMBROIDERY_MODE, ENTERED
from zelsim_process import ScriptedSimulatorTest, display_snapshot, element, main

SCREEN_X, SCREEN_Y = 138, 8
# The browser's second cell (its first folder or design) and the card's
# source button.
SECOND_CELL, SOURCE_CARD = (235, 150), (462, 35)
# The hoop of the edit view, white, with the design drawn in it.
HOOP = (265, 20, 550, 460)
WHITE = 0xFFFFFF


def tap(point):
    return element("CCmdPDCClick", f"<PositionX>{SCREEN_X + point[0]} </PositionX>"
                   f"<PositionY>{SCREEN_Y + point[1]} </PositionY>")


class DesignsTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-embroiderydesigns-"
    TAPS = ()

    def hoop(self):
        """(white, inked) pixel counts of the hoop's area: inked is neither
        white nor grey, the design's thread."""
        width, _, pixels = display_snapshot(self.connection, self.reader)
        left, top, right, bottom = HOOP
        area = [pixels[y * width + x] for y in range(top, bottom) for x in range(left, right)]
        grey = [p for p in area if p >> 16 == (p >> 8) & 0xFF == p & 0xFF]
        return sum(1 for p in area if p == WHITE), len(area) - len(grey)

    def test_taps_open_the_design_in_the_hoop(self):
        self.close_boot_boxes()
        self.assertEqual(self.run_script([ATTACH_MODULE, EMBROIDERY_MODE]), "onCmdExecuterSuccessful")
        self.wait_for_trace(ENTERED)
        self.wait_for_trace(BUILT)
        self.close_boot_boxes()
        self.settled_snapshot()
        area = (HOOP[2] - HOOP[0]) * (HOOP[3] - HOOP[1])
        self.assertLess(self.hoop()[0], area // 2, "the browser shows no hoop")
        for point in self.TAPS:
            self.press_on_new_page([tap(point)])
        self.wait_until(lambda: self.hoop()[0] > area // 2 and self.hoop()[1] > 100, "the design does not open")
        for fault in ("Assertion", "AddressSanitizer", "runtime error"):
            self.assertNotIn(fault, self.sim.text())


class MachineDesignTest(DesignsTest):
    # The alphabet folder, then its design "A.exp".
    TAPS = (SECOND_CELL, SECOND_CELL)


class CardDesignTest(DesignsTest):
    # The card, then its design "Spiral.exp".
    TAPS = (SOURCE_CARD, SECOND_CELL)


del DesignsTest

if __name__ == "__main__":
    main(__doc__)
