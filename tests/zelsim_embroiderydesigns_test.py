#!/usr/bin/env python3
"""The run folder's own designs in a running zelsim, opened by taps as a user
does: in embroidery the machine's folders and designs show their labels,
the alphabet folder of the machine shows its design with its preview and a
tap opens it in the hoop; the PC card's design opens the same way from the
card's source button. Its "Embroidery start" begins the stitch-out with the
hoop detection, which the module answers, and the stitch-stopped screen
waits for the start. With the feed dog lowered and a
foot put on from the panel, the pedal stitches the design out stitch by
stitch; let go, it stops, pressed again it goes on to the design's end. A
design of two colours stops at the end of the first; the colour screen gives
the second another thread before the pedal carries it on. A design on the
card past what the heap can give is neither previewed nor opened.

Usage: zelsim_embroiderydesigns_test.py <zelsim> <AppData folder>
"""

import os
import re
import time
import unittest

from zelsim_embroideryapp_test import ATTACH_MODULE, BUILT, EMBROIDERY_MODE, ENTERED
from zelsim_process import ANSWER_GUARD_S, UI_INFO_AREAS, CopyingSimulatorTest, ScriptedSimulatorTest, element, main

SCREEN_X, SCREEN_Y = 138, 8
SCREEN_WIDTH = 800
# The browser's second cell (its first folder or design) and the card's
# source button.
SECOND_CELL, SOURCE_CARD = (235, 150), (462, 35)
# The hoop of the edit view, white, with the design drawn in it.
HOOP = (265, 20, 550, 460)
WHITE = 0xFFFFFF
# The edit view's "Embroidery start" in its command column.
STITCH_OUT = (760, 417)
# A stretch of the stitch-out screen's design view right of the edit view's
# hoop.
STITCH_VIEW_ROW = (565, 625, 100)
# The edit view's tools button, the tool grid's "Resize" tile, and the
# resize page's two dials (dark grey) on the tool panel.
TOOLS, RESIZE_TILE, RESIZE_DIALS = (559, 59), (667, 172), (640, 75, 770, 250)
# The panel, in window coordinates: the feed dog, the first foot type (the
# standard foot), the speed slider and the pedal (a click presses it, the
# next lets go).
FEED_DOG, STANDARD_FOOT, SLIDER, PEDAL = (1050, 700), (321, 600), (65, 449), (200, 650)
LAYER_FINISHED, DESIGN_FINISHED, STOPPED_BY_USER = 0, 1, 3
# The machine's folder "Motifs" and its third design, the two-colour cherry.
MOTIFS, CHERRY = (365, 150), (495, 150)
# The stitch-stopped screen: a pixel of the colour strip beside the current
# colour layer, and the side bar's colour-layer button; the colour screen:
# the second layer's colour switch, the thread chart's third thread (its
# colour strip) and the command column's return to the stitch-out.
LAYER_STRIP, LAYERS = (557, 425), (757, 295)
SECOND_LAYER_SWITCH, THIRD_THREAD, THIRD_THREAD_STRIP, BACK_TO_STITCH_OUT = (674, 169), (505, 295), (308, 295), (759, 410)
# The middle of the third thread's row and where it writes its name.
THIRD_THREAD_MIDDLE, THIRD_THREAD_NAME = (600, 295), (330, 284, 420, 306)
# The design-finished screen's OK and the stitch-stopped screen's edit button
# and next colour layer.
FINISHED_OK, STOPPED_EDIT, NEXT_LAYER = (350, 422), (759, 180), (595, 426)
# The machine memory's three folder cells after the browser's placeholder
# cell: the band across their middle where a folder's label is written,
# black on the folder face.
FOLDER_LABELS = [(180 + 130 * i, 140, 110, 20) for i in range(3)]
LABEL_INK = 0x000000
# Inside the motifs folder (the second folder): its designs' cells, the
# band along their top where a design's label is written, dark grey.
DESIGN_LABELS = [(180 + 130 * i, 90, 110, 20) for i in range(3)]
DESIGN_LABEL_INK = 0x3F3F3F


def tap(point):
    return click((SCREEN_X + point[0], SCREEN_Y + point[1]))


def click(point):
    """A click at the point of the window."""
    return element("CCmdPDCClick", f"<PositionX>{point[0]} </PositionX><PositionY>{point[1]} </PositionY>")


class DesignsTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-embroiderydesigns-"
    TAPS = ()
    INFO_AREAS = UI_INFO_AREAS

    def hoop(self):
        """(white, inked) pixel counts of the hoop's area: inked is neither
        white nor grey, the design's thread."""
        width, pixels = SCREEN_WIDTH, self.snapshot()
        left, top, right, bottom = HOOP
        area = [pixels[y * width + x] for y in range(top, bottom) for x in range(left, right)]
        grey = [p for p in area if p >> 16 == (p >> 8) & 0xFF == p & 0xFF]
        return sum(1 for p in area if p == WHITE), len(area) - len(grey)

    def enter_browser(self):
        self.close_boot_boxes()
        self.assertEqual(self.run_script([ATTACH_MODULE, EMBROIDERY_MODE]), "onCmdExecuterSuccessful")
        self.wait_for_trace(ENTERED)
        self.wait_for_trace(BUILT)
        self.close_boot_boxes()
        self.settled_snapshot()

    def open_design(self):
        self.enter_browser()
        area = (HOOP[2] - HOOP[0]) * (HOOP[3] - HOOP[1])
        self.assertLess(self.hoop()[0], area // 2, "the browser shows no hoop")
        for point in self.TAPS:
            self.press_on_new_page([tap(point)])
        self.wait_until(lambda: self.hoop()[0] > area // 2 and self.hoop()[1] > 100, "the design does not open")
        for fault in ("Assertion", "AddressSanitizer", "runtime error"):
            self.assertNotIn(fault, self.sim.text())


class MachineFoldersTest(DesignsTest):
    def labels(self, bands, colour):
        pixels = self.snapshot()
        return [sum(1 for y in range(top, top + height) for x in range(left, left + width)
                    if pixels[y * SCREEN_WIDTH + x] == colour) for left, top, width, height in bands]

    def test_the_machine_memorys_folders_and_designs_show_their_labels(self):
        self.enter_browser()
        for ink in self.labels(FOLDER_LABELS, LABEL_INK):
            self.assertGreater(ink, 20, "a folder cell shows no label")
        self.press_on_new_page([tap(MOTIFS)])
        for ink in self.labels(DESIGN_LABELS, DESIGN_LABEL_INK):
            self.assertGreater(ink, 10, "a design cell shows no label")


class OpensDesignTest(DesignsTest):
    def test_taps_open_the_design_in_the_hoop(self):
        self.open_design()


class StitchOutTest(DesignsTest):
    TAPS = (SECOND_CELL, SECOND_CELL)

    def shot(self):
        pixels = self.snapshot()
        return lambda x, y: pixels[y * SCREEN_WIDTH + x]

    def stitch_view(self):
        pixel = self.shot()
        left, right, y = STITCH_VIEW_ROW
        return sum(1 for x in range(left, right) if pixel(x, y) == WHITE)

    def test_embroidery_start_detects_the_hoop_on_the_module_and_then_waits_for_the_start(self):
        self.open_design()
        self.assertLess(self.stitch_view(), 10, "the edit view's hoop reaches into the stitch-out view's row")
        self.press_on_new_page([tap(STITCH_OUT)])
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


class StitchOutWalkTest(CopyingSimulatorTest, StitchOutTest):
    """The design stitched out as a user does it, by clicks only; what the
    embroidery side tells the screens is read on port 5."""
    FOLDER_PREFIX = "zel-embroiderystitchout-"
    WATCHED = ("CMsgEBYStitchingStarted", "CMsgEBYStitchingStatus", "CMsgEBYStitchingStopped",
               "CMsgCCVConditionItemStateChanged")
    TOOLS_FIT = re.compile(r'"EmbroideryToolsClearance"</ConditionItemName>\s*<FulFilled>1 ')
    test_embroidery_start_detects_the_hoop_on_the_module_and_then_waits_for_the_start = None

    def stitching(self, stop):
        """(started, stitch indexes, stop reason) of the messages until
        stop(indexes) holds or the stitching stops."""
        started, indexes, reason = False, [], None
        deadline = time.monotonic() + ANSWER_GUARD_S
        while reason is None and not stop(indexes):
            texts = self.copies(min(0.5, max(0.0, deadline - time.monotonic())))
            self.assertLess(time.monotonic(), deadline, f"stitches {indexes[-5:]}: {self.sim.text()[-3000:]}")
            for text in texts:
                started = started or "CMsgEBYStitchingStarted" in text
                index = re.search(r"<StitchIndex>(\d+) </StitchIndex>", text)
                if index:
                    indexes.append(int(index.group(1)))
                stopped = re.search(r"<StopReason>(-?\d+) </StopReason>", text)
                if stopped:
                    reason = int(stopped.group(1))
        return started, indexes, reason

    def start_with_the_pedal(self, before=lambda: None):
        """Opens the design, goes to the stitch-out, calls before and presses
        the pedal; the screen's picture before the start."""
        self.open_design()
        self.press_on_new_page([tap(STITCH_OUT)])
        self.wait_until(lambda: self.stitch_view() > 50, "the stitch-out screen does not show")
        waiting = self.settled_snapshot()
        before()
        self.copies(0.2)
        # Embroidery wants the feed dog down and a foot the design allows.
        self.assertEqual(self.run_script([click(FEED_DOG), click(STANDARD_FOOT)]), "onCmdExecuterSuccessful")
        self.assertTrue(self.copies(ANSWER_GUARD_S, self.TOOLS_FIT.search), "the standard foot does not fit")
        self.assertEqual(self.run_script([click(SLIDER), click(PEDAL)]), "onCmdExecuterSuccessful")
        return waiting

    def test_a_design_opened_started_stopped_and_stitched_to_its_end(self):
        waiting = self.start_with_the_pedal()
        started, first, reason = self.stitching(lambda indexes: len(indexes) >= 20)
        self.assertTrue(started, self.sim.text()[-3000:])
        self.assertIsNone(reason, first)
        self.assertGreater(self.differing(waiting, self.snapshot()), 0.01, "the screen does not follow the stitching")
        # Let go, the pedal stops the machine between two stitches.
        self.assertEqual(self.run_script([click(PEDAL)]), "onCmdExecuterSuccessful")
        _, more, reason = self.stitching(lambda indexes: False)
        self.assertEqual(reason, STOPPED_BY_USER, more)
        done = (first + more)[-1]
        # Pressed again, it goes on from there to the design's end.
        self.assertEqual(self.run_script([click(PEDAL)]), "onCmdExecuterSuccessful")
        started, rest, reason = self.stitching(lambda indexes: False)
        self.assertTrue(started)
        self.assertEqual(reason, DESIGN_FINISHED, rest[-5:])
        self.assertGreaterEqual(rest[0], done)
        stitches = first + more + rest
        self.assertEqual(stitches, sorted(stitches), "the stitch index went back")
        self.assertGreater(len(set(stitches)), 100, "A.exp has more than a hundred stitches")
        self.assertEqual(self.run_script([click(PEDAL)]), "onCmdExecuterSuccessful")
        for fault in ("Assertion", "runtime error", "exceeds stitch-count", "Move module failed"):
            self.assertNotIn(fault, self.sim.text())


class ColourLayersWalkTest(StitchOutWalkTest):
    """The two-colour cherry: the stitch-out stops at the end of its first
    colour and the stitch-stopped screen shows the second; the colour screen
    gives that layer another thread, on the screen and in the design, and the
    pedal carries the design on to its end."""
    FOLDER_PREFIX = "zel-embroiderycolours-"
    TAPS = (MOTIFS, CHERRY)
    test_a_design_opened_started_stopped_and_stitched_to_its_end = None

    def layer_strip(self):
        return self.shot()(*LAYER_STRIP)

    def colour_near(self, colour, area):
        """Pixels of the area within a small distance of the colour."""
        pixel = self.shot()
        left, top, right, bottom = area
        shifts = (16, 8, 0)
        return sum(1 for y in range(top, bottom) for x in range(left, right)
                   if all(abs((pixel(x, y) >> s & 0xFF) - (colour >> s & 0xFF)) < 40 for s in shifts))

    def test_the_first_colour_stops_the_stitch_out_and_the_second_takes_another_thread(self):
        design_view = (236, 71, 634, 384)
        first_colour = self.start_with_the_pedal()[LAYER_STRIP[1] * SCREEN_WIDTH + LAYER_STRIP[0]]
        started, first, reason = self.stitching(lambda indexes: False)
        self.assertTrue(started)
        self.assertEqual(reason, LAYER_FINISHED, first[-5:])
        self.assertEqual(self.run_script([click(PEDAL)]), "onCmdExecuterSuccessful")
        # The stitch-stopped screen shows the second colour layer.
        self.wait_until(lambda: self.layer_strip() != first_colour, "the screen does not show the next colour")
        self.settled_snapshot()
        second_colour = self.layer_strip()
        self.assertGreater(self.colour_near(second_colour, design_view), 20, "the second layer is not drawn")
        # Its colour switch on the colour screen, then a thread of the chart.
        self.press_on_new_page([tap(LAYERS)])
        self.press_on_new_page([tap(SECOND_LAYER_SWITCH)])
        thread = self.shot()(*THIRD_THREAD_STRIP)
        self.assertNotIn(thread, (first_colour, second_colour))
        # The row's name panel lets the row show through: its colour and its
        # thread's code and name.
        self.assertEqual(self.shot()(*THIRD_THREAD_MIDDLE), thread, "the name panel covers the thread row")
        left, top, right, bottom = THIRD_THREAD_NAME
        self.assertLess(self.colour_near(thread, THIRD_THREAD_NAME), (right - left) * (bottom - top) - 30,
                        "the thread row shows no name")
        self.assertEqual(self.run_script([tap(THIRD_THREAD)]), "onCmdExecuterSuccessful")
        self.press_on_new_page([tap(BACK_TO_STITCH_OUT)])
        self.wait_until(lambda: self.layer_strip() == thread, "the layer does not show the chosen thread")
        self.assertGreater(self.colour_near(thread, design_view), 20, "the design does not draw the layer in its thread")
        self.assertLess(self.colour_near(second_colour, design_view), 5, "the layer's old colour is still drawn")
        # The pedal again: the second colour to the design's end.
        self.assertEqual(self.run_script([click(PEDAL)]), "onCmdExecuterSuccessful")
        started, rest, reason = self.stitching(lambda indexes: False)
        self.assertTrue(started)
        self.assertEqual(reason, DESIGN_FINISHED, rest[-5:])
        # The last stitch's status may come after the stop's (copies of two
        # classes need not keep their order).
        self.assertGreaterEqual(rest[0], first[-1], "the second colour starts again in the first")
        stitches = first + rest
        self.assertEqual(stitches, sorted(stitches), "the stitch index went back")
        self.assertEqual(self.run_script([click(PEDAL)]), "onCmdExecuterSuccessful")
        # OK, then edit: the stitch-out ends, and its emptied stitch data
        # clears the layer settings with their stored set.
        self.press_on_new_page([tap(FINISHED_OK)])
        self.press_on_new_page([tap(STOPPED_EDIT)])
        self.wait_until(lambda: self.hoop()[0] > 10000, "the edit view does not come back")
        for fault in ("Assertion", "runtime error", "exceeds stitch-count", "Move module failed", "not in class catalog"):
            self.assertNotIn(fault, self.sim.text())


class NextLayerWalkTest(ColourLayersWalkTest):
    """The cherry's second colour chosen on the stitch-stopped screen before
    the start: the stitch-out begins there."""
    FOLDER_PREFIX = "zel-embroiderynextlayer-"
    test_the_first_colour_stops_the_stitch_out_and_the_second_takes_another_thread = None

    def test_the_next_layer_chosen_before_the_start_is_where_the_stitch_out_begins(self):
        def next_layer():
            first_colour = self.layer_strip()
            self.assertEqual(self.run_script([tap(NEXT_LAYER)]), "onCmdExecuterSuccessful")
            self.wait_until(lambda: self.layer_strip() != first_colour, "the screen does not show the next colour")

        self.start_with_the_pedal(next_layer)
        started, stitches, reason = self.stitching(lambda indexes: False)
        self.assertTrue(started)
        # Begun in the first colour, it would stop at that colour's end.
        self.assertEqual(reason, DESIGN_FINISHED, stitches[:5])
        self.assertGreater(stitches[0], 20, "the stitch-out begins in the first colour")
        self.assertEqual(stitches, sorted(stitches), "the stitch index went back")
        self.assertEqual(self.run_script([click(PEDAL)]), "onCmdExecuterSuccessful")
        for fault in ("Assertion", "runtime error", "exceeds stitch-count", "Move module failed"):
            self.assertNotIn(fault, self.sim.text())


class PedalAgainWalkTest(ColourLayersWalkTest):
    """The cherry's first colour ends while the pedal is held; the user lets
    it go only once the shaft stands and the speed sensor has its answer,
    then presses it again: the second colour follows, with no thread
    change."""
    FOLDER_PREFIX = "zel-embroiderypedalagain-"
    WATCHED = StitchOutWalkTest.WATCHED + ("CMsgMSSResult",)
    SHAFT_STANDS = re.compile(r'"CMsgMSSResult">\s*<Id>\d+ </Id>\s*<State>0 </State>')
    test_the_first_colour_stops_the_stitch_out_and_the_second_takes_another_thread = None
    shaft_stands = False

    def _next_copy(self, until):
        text = super()._next_copy(until)
        if text is not None and self.SHAFT_STANDS.search(text):
            self.shaft_stands = True
        return text

    def test_the_pedal_let_go_after_the_layers_end_and_pressed_again_stitches_the_next_colour(self):
        self.start_with_the_pedal()
        self.shaft_stands = False
        started, first, reason = self.stitching(lambda indexes: False)
        self.assertTrue(started)
        self.assertEqual(reason, LAYER_FINISHED, first[-5:])
        # The answer may come before the stop report or after it.
        deadline = time.monotonic() + ANSWER_GUARD_S
        while not self.shaft_stands and time.monotonic() < deadline:
            self.copies(0.5)
        self.assertTrue(self.shaft_stands, "the shaft's stop is not answered")
        # Let go and pressed again as a hand does, once the foot control
        # has read it let go.
        self.assertEqual(self.run_script([click(PEDAL)]), "onCmdExecuterSuccessful")
        self.wait_for_the_pedal_at_rest()
        self.assertEqual(self.run_script([click(PEDAL)]), "onCmdExecuterSuccessful")
        started, rest, reason = self.stitching(lambda indexes: False)
        self.assertTrue(started, self.sim.text()[-3000:])
        self.assertEqual(reason, DESIGN_FINISHED, rest[-5:])
        # The last stitch's status may come after the stop's (copies of two
        # classes need not keep their order).
        self.assertGreaterEqual(rest[0], first[-1], "the second colour starts again in the first")
        self.assertEqual(self.run_script([click(PEDAL)]), "onCmdExecuterSuccessful")


class MachineDesignTest(OpensDesignTest):
    # The alphabet folder, then its design "A.exp".
    TAPS = (SECOND_CELL, SECOND_CELL)


class CardDesignTest(OpensDesignTest):
    # The card, then its design "Spiral.exp".
    TAPS = (SOURCE_CARD, SECOND_CELL)


def zigzag_exp(stitches):
    """An EXP design of that many stitches back and forth, then its end."""
    return bytes([10, 10, 246, 246]) * (stitches // 2) + bytes([0x80, 0x10])


class OversizedCardDesignTest(DesignsTest):
    # Sorted after the card's own design: the card's third cell.
    NAME = "Zigzag.exp"
    THIRD_CELL = (365, 150)

    def test_a_design_past_what_the_heap_can_give_is_neither_previewed_nor_opened(self):
        self.skip_unless_the_heap_is_counted()
        # 150,000 stitches in 300 kB: reading and drawing them would take
        # more than the heap left to the machine in embroidery.
        with open(os.path.join(self.sim.data, "EBY_PC_CARD", self.NAME), "wb") as out:
            out.write(zigzag_exp(150000))
        refused = f"the design {self.NAME} of 300002 bytes needs more than the heap can give it, not read"
        self.enter_browser()
        mark = len(self.sim.text())
        self.press_on_new_page([tap(SOURCE_CARD)])
        self.wait_for_trace(re.escape(refused), mark)
        # Opened, it is refused before the document loses anything, with the
        # low-memory notice.
        mark = len(self.sim.text())
        self.assertEqual(self.run_script([tap(self.THIRD_CELL)]), "onCmdExecuterSuccessful")
        self.wait_for_trace(re.escape(refused), mark)
        self.wait_for_trace("Exception: ZEL_LowMemory", mark)
        self.close_boot_boxes()
        for fault in ("ZEL_OutOfMemory", "Fatal Error"):
            self.assertNotIn(fault, self.sim.text())
        # The card's own design still opens.
        area = (HOOP[2] - HOOP[0]) * (HOOP[3] - HOOP[1])
        self.press_on_new_page([tap(SECOND_CELL)])
        self.wait_until(lambda: self.hoop()[0] > area // 2 and self.hoop()[1] > 100, "the design does not open")


del DesignsTest, OpensDesignTest

if __name__ == "__main__":
    main(__doc__)
