#!/usr/bin/env python3
"""The run folder's own designs in a running zelsim, opened by taps as a user
does: in embroidery the alphabet folder of the machine shows its design with
its preview and a tap opens it in the hoop; the PC card's design opens the
same way from the card's source button. Its "Embroidery start" begins the
stitch-out with the hoop detection, not the browser; the hoop status the
module's side publishes then leads to the stitch-stopped screen, which waits
for the start.

Usage: zelsim_embroiderydesigns_test.py <zelsim> <AppData folder>
"""

from zelsim_embroideryapp_test import ATTACH_MODULE, BUILT, EMBROIDERY_MODE, ENTERED, KEY, face
from zelsim_process import ScriptedSimulatorTest, display_snapshot, element, frame, main, text_string

SCREEN_X, SCREEN_Y = 138, 8
# The browser's second cell (its first folder or design) and the card's
# source button.
SECOND_CELL, SOURCE_CARD = (235, 150), (462, 35)
# The hoop of the edit view, white, with the design drawn in it.
HOOP = (265, 20, 550, 460)
WHITE = 0xFFFFFF
# The edit view's "Embroidery start" in its command column.
STITCH_OUT = (760, 417)
# The hoop detection screen's picture (its deck turns it every few seconds,
# two of its three cards show it here), and a stretch of the stitch-out
# screen's design view right of the edit view's hoop.
DETECTION_PICTURE, DETECTION_FACE = (295, 15), "BUTTONPANELHOMEEMBROIDERY"
STITCH_VIEW_ROW = (565, 625, 100)
# The edit view's tools button, the tool grid's "Resize" tile, and the
# resize page's two dials (dark grey) on the tool panel.
TOOLS, RESIZE_TILE, RESIZE_DIALS = (559, 59), (667, 172), (640, 75, 770, 250)
HOOP_ATTACHED = ("<HoopType>21 </HoopType><MovingStatus>1 </MovingStatus>"
                 "<PosInHoopX>0 </PosInHoopX><PosInHoopY>0 </PosInHoopY>")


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

    def open_design(self):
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


class OpensDesignTest(DesignsTest):
    def test_taps_open_the_design_in_the_hoop(self):
        self.open_design()


class StitchOutTest(DesignsTest):
    TAPS = (SECOND_CELL, SECOND_CELL)

    def shot(self):
        width, _, pixels = display_snapshot(self.connection, self.reader)
        return lambda x, y: pixels[y * width + x]

    def detecting(self):
        """The share of the detection picture's inked pixels the screen shows."""
        pixel = self.shot()
        w, h, pixels = face(self.appdata, DETECTION_FACE)
        x0, y0 = DETECTION_PICTURE
        inked = [(x, y) for y in range(h) for x in range(w) if pixels[y * w + x] != KEY and y0 + y < 480]
        return sum(1 for x, y in inked if pixel(x0 + x, y0 + y) == pixels[y * w + x]) / max(1, len(inked))

    def stitch_view(self):
        pixel = self.shot()
        left, right, y = STITCH_VIEW_ROW
        return sum(1 for x in range(left, right) if pixel(x, y) == WHITE)

    def test_embroidery_start_detects_the_hoop_and_then_waits_for_the_start(self):
        self.open_design()
        self.assertLess(self.stitch_view(), 10, "the edit view's hoop reaches into the stitch-out view's row")
        self.press_on_new_page([tap(STITCH_OUT)])
        self.wait_until(lambda: self.detecting() > 0.6, "Embroidery start does not detect the hoop")
        self.connection.sendall(frame(6, text_string(f'<Message TYPE="CMsgEBYHoopStatus">{HOOP_ATTACHED}</Message>\r\n')))
        self.wait_until(lambda: self.stitch_view() > 50, "the stitch-out screen does not show")
        for fault in ("Assertion", "AddressSanitizer", "runtime error"):
            self.assertNotIn(fault, self.sim.text())


class ResizeTest(DesignsTest):
    TAPS = (SECOND_CELL, SECOND_CELL)

    def dials(self):
        pixel = StitchOutTest.shot(self)
        left, top, right, bottom = RESIZE_DIALS
        return sum(1 for y in range(top, bottom) for x in range(left, right)
                   if pixel(x, y) >> 16 == (pixel(x, y) >> 8) & 0xFF == pixel(x, y) & 0xFF and pixel(x, y) >> 16 < 0x90)

    def test_the_resize_page_shows_its_dials(self):
        self.open_design()
        self.press_on_new_page([tap(TOOLS)])
        self.press_on_new_page([tap(RESIZE_TILE)])
        self.wait_until(lambda: self.dials() > 5000, "the resize page shows no dials")


class MachineDesignTest(OpensDesignTest):
    # The alphabet folder, then its design "A.exp".
    TAPS = (SECOND_CELL, SECOND_CELL)


class CardDesignTest(OpensDesignTest):
    # The card, then its design "Spiral.exp".
    TAPS = (SOURCE_CARD, SECOND_CELL)


del DesignsTest, OpensDesignTest

if __name__ == "__main__":
    main(__doc__)
