#!/usr/bin/env python3
"""A headless zelsim on the default data folder builds the sewing screens
once when the sewing sub-application starts, and SIGTERM ends the process in
order with the tree closed before the end. The alphabet's tiles, paged
through by clicks, show 26 different letters. A stitch sewn by the pedal
enters the history once the machine stands: the History category lists it
and "sewhistory.bin" keeps it, where a stitch only chosen left the list
empty, and its row selects it again. The stitch-length field shows beside
the stitch view, and the second knob's + turns its text from white to the
yellow of a changed setting. A category opened by the strip lights no tile
while the chosen stitch lies in another one. The window's and the
sub-application's Info lines are read over the trace link, attached at the
start with their areas raised as a PC raises them.

Usage: zelsim_sewingwindow_test.py <zelsim> <AppData folder>
"""
import os
import shutil
import struct
import tempfile
import time
import unittest

from zelsim_process import (ANSWER_GUARD_S, BOOT_GUARD_S, STOP_GUARD_S, UI_INFO_AREAS, ScriptedSimulatorTest,
                            ServiceSimulatorTest, check_parameter, element, link_traces, main, shaft_stands, start,
                            trace_level, wait_for_run_mode)

BUILT = "UIWinSewing: tree built"
CLOSED = "UIWinSewing: tree closed"
ENTERED = "UISubAppSewing: run mode 0, sub mode 0 entered"


class SewingWindowTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zel-sewingwindow-")
        self.sim = None

    def tearDown(self):
        if self.sim is not None and self.sim.process.poll() is None:
            self.sim.kill()
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_builds_the_sewing_tree_once_and_closes_it_on_sigterm(self):
        self.sim, connection = start(ScriptedSimulatorTest.zelsim, ScriptedSimulatorTest.appdata, self.folder,
                                     {"ZEL_WINDOW": "headless"})
        with connection:
            reader = link_traces(self.sim, connection, UI_INFO_AREAS)
            self.assertEqual(wait_for_run_mode(connection, reader), (0, 0))
            deadline = time.monotonic() + BOOT_GUARD_S
            while BUILT not in self.sim.text() or ENTERED not in self.sim.text():
                self.assertIsNone(self.sim.process.poll(), self.sim.text())
                self.assertLess(time.monotonic(), deadline, self.sim.text())
                time.sleep(0.05)
            # Stopped with the link attached: the close comes on it.
            started = time.monotonic()
            code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 0, text)
        self.assertLess(time.monotonic() - started, STOP_GUARD_S)
        # Built once, with the five shared models, before the screens show.
        self.assertEqual(text.count(BUILT), 1, text)
        self.assertIn(BUILT, text)
        built = text[text.index(BUILT):].splitlines()[0]
        self.assertTrue(built.endswith("shared models 5"), built)
        self.assertLess(text.index(BUILT), text.index(ENTERED), text)
        # Closed once, before the process ends.
        self.assertEqual(text.count(CLOSED), 1, text)
        self.assertLess(text.index(CLOSED), text.index("zelsim: stopped"), text)
        # Info lines: no Warning the machine owes an explanation for.
        self.assertEqual([trace_level(text, line) for line in (BUILT, CLOSED, ENTERED)], ["Info"] * 3, text)
        for fault in ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error"):
            self.assertNotIn(fault, text)


# In window points: the category strip's alphabets and the pattern list's
# Next. In screen points: the list's tiles, three by four of 70 x 80.
ALPHABETS, NEXT_PAGE = (898, 184), (798, 433)
TILES = [(485 + 70 * column, 80 + 80 * row, 70, 80) for row in range(4) for column in range(3)]
LETTERS = 26


def click(point):
    return element("CCmdPDCClick", f"<PositionX>{point[0]} </PositionX><PositionY>{point[1]} </PositionY>")


class AlphabetTest(ServiceSimulatorTest):
    FOLDER_PREFIX = "zel-alphabet-"
    INFO_AREAS = UI_INFO_AREAS

    def test_each_letter_of_the_alphabet_has_a_picture_of_its_own(self):
        self.close_boot_boxes()
        self.sewing_screen_at_rest()
        self.press_on_new_page([click(ALPHABETS)])
        pictures = []
        while True:
            shot = self.settled_snapshot()
            for left, top, width, height in TILES[:LETTERS - len(pictures)]:
                pictures.append(tuple(shot[y * 800 + x] for y in range(top, top + height)
                                      for x in range(left, left + width)))
            if len(pictures) == LETTERS:
                break
            self.press_on_new_page([click(NEXT_PAGE)])
        alike = [(chr(65 + a), chr(65 + b)) for a in range(LETTERS) for b in range(a + 1, LETTERS)
                 if pictures[a] == pictures[b]]
        self.assertEqual(alike, [], "letters with one picture")


# In window points: the category strip's history and practical spots, the
# zig-zag's tile, the panel's first foot type, the speed slider's plus and
# the pedal (a click presses it, the next lets go), the history list's first
# row. In screen points: that row, 105 x 80.
HISTORY, PRACTICAL, STRAIGHT_TILE, ZIGZAG_TILE = (898, 448), (898, 51), (658, 128), (728, 128)
FOOT_TYPE_1, FASTER, PEDAL = (321, 600), (118, 450), (200, 650)
FIRST_ROW = (485, 80, 105, 80)
FIRST_ROW_POINT = (138 + 485 + 52, 8 + 80 + 40)
HISTORY_FILE = "sewhistory.bin"
SEW_COMBINATION_NUMBER = 43
FAULTS = ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error")


def drive_reaches(state):
    return element("CCmdUMSCheckDriveState", f"<TimeoutMs>{ANSWER_GUARD_S * 1000} </TimeoutMs><State>{state} </State>")


def history_items(folder):
    """(count, the integer properties of the newest item) of the history
    file: "Version" 1, the number of items, then each item's property list,
    an int32 count of records of int16 id, uint16 type and the value."""
    with open(os.path.join(folder, HISTORY_FILE), "rb") as f:
        data = f.read()
    version, count = struct.unpack_from("<ii", data, 0)
    assert version == 1, version
    if count == 0:
        return 0, {}
    records, = struct.unpack_from("<i", data, 8)
    at, newest = 12, {}
    for _ in range(records):
        key, kind = struct.unpack_from("<hH", data, at)
        at += 4
        if kind == 1:
            at += 2
        elif kind in (2, 3):
            if kind == 2:
                newest[key] = struct.unpack_from("<i", data, at)[0]
            at += 4
        elif kind == 8:
            at += 8 + struct.unpack_from("<I", data, at + 4)[0]
        else:
            assert kind == 0, f"record {key} of type {kind}"
    return count, newest


class HistoryTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-sewhistory-"
    INFO_AREAS = UI_INFO_AREAS

    def clicks(self, *points):
        for point in points:
            self.assertEqual(self.run_script([click(point)]), "onCmdExecuterSuccessful", self.sim.text()[-3000:])
            self.settled_snapshot()

    def first_row(self):
        left, top, width, height = FIRST_ROW
        shot = self.settled_snapshot()
        return [shot[y * 800 + left:y * 800 + left + width] for y in range(top, top + height)]

    def test_a_stitch_sewn_by_the_pedal_enters_the_history(self):
        self.close_boot_boxes()
        self.sewing_screen_at_rest()
        # The zig-zag chosen, not sewn: the history lists nothing.
        self.clicks(ZIGZAG_TILE)
        self.assertEqual(self.run_script([check_parameter("SEW_COMBINATION_NUMBER", 2, "2 ")]),
                         "onCmdExecuterSuccessful")
        self.clicks(HISTORY)
        empty = self.first_row()
        self.assertEqual(len({pixel for row in empty for pixel in row}), 1, "the history lists a row unsewn")
        self.assertFalse(os.path.exists(os.path.join(self.sim.data, HISTORY_FILE)))

        # Sewn with the standard foot and let go: once the machine stands
        # the zig-zag is the history's first row.
        self.clicks(PRACTICAL, ZIGZAG_TILE, FOOT_TYPE_1, *[FASTER] * 5)
        self.assertEqual(self.run_script([click(PEDAL), drive_reaches(1)]), "onCmdExecuterSuccessful",
                         f"the pedal does not start the machine:\n{self.sim.text()[-3000:]}")
        self.assertEqual(self.run_script([click(PEDAL), shaft_stands()]), "onCmdExecuterSuccessful",
                         f"the machine does not stop:\n{self.sim.text()[-3000:]}")
        self.wait_until(lambda: os.path.exists(os.path.join(self.sim.data, HISTORY_FILE)),
                        f"no {HISTORY_FILE} after sewing")
        self.clicks(HISTORY)
        self.assertNotEqual(self.first_row(), empty, "the history lists no row after sewing")
        count, newest = history_items(self.sim.data)
        self.assertEqual((count, newest.get(SEW_COMBINATION_NUMBER)), (1, 2))
        # The row chosen after another stitch selects the zig-zag again.
        self.clicks(PRACTICAL, STRAIGHT_TILE)
        self.assertEqual(self.run_script([check_parameter("SEW_COMBINATION_NUMBER", 2, "1 ")]),
                         "onCmdExecuterSuccessful")
        self.clicks(HISTORY, FIRST_ROW_POINT)
        self.assertEqual(self.run_script([check_parameter("SEW_COMBINATION_NUMBER", 2, "2 ")]),
                         "onCmdExecuterSuccessful", "the history's row does not select its stitch")
        for fault in FAULTS:
            self.assertNotIn(fault, self.sim.text())


# In window points: the strip's decorative stitches. In screen points: a
# point of the first tile's field, off its picture and number (the next
# tile's lies 70 to the right).
DECORATIVE = (898, 118)
FIRST_TILE_FIELD = (490, 150)


class CategoryLightTest(ServiceSimulatorTest):
    FOLDER_PREFIX = "zel-categorylight-"
    INFO_AREAS = UI_INFO_AREAS

    def test_a_category_without_the_chosen_stitch_lights_no_tile(self):
        self.close_boot_boxes()
        x, y = FIRST_TILE_FIELD
        # The straight stitch, chosen at the start, is lit in its category;
        # the zig-zag beside it is not.
        shot = self.sewing_screen_at_rest()
        lit, plain = shot[y * 800 + x], shot[y * 800 + x + 70]
        self.assertNotEqual(lit, plain, "the chosen straight stitch shows no light")
        for name, category in (("decorative", DECORATIVE), ("alphabet", ALPHABETS)):
            self.press_on_new_page([click(category)])
            self.assertEqual(self.settled_snapshot()[y * 800 + x], plain, f"the first {name} tile is lit, not chosen")


# In window points: the second knob's +. In screen points: the part of the
# stitch-length field that the side bar leaves in view.
KNOB_2_PLUS = (1092, 350)
LENGTH_FIELD = (80, 80, 72, 88)


def dark(pixel):
    return all((pixel >> shift) & 0xFF < 0x60 for shift in (16, 8, 0))


def yellow(pixel):
    return pixel >> 16 > 200 and (pixel >> 8) & 0xFF > 200 and pixel & 0xFF < 80


class StitchLengthTest(ServiceSimulatorTest):
    FOLDER_PREFIX = "zel-stitchlength-"
    INFO_AREAS = UI_INFO_AREAS

    def field(self, shot):
        left, top, width, height = LENGTH_FIELD
        return [shot[y * 800 + x] for y in range(top, top + height) for x in range(left, left + width)]

    def test_the_length_field_shows_and_the_second_knob_changes_it(self):
        self.close_boot_boxes()
        shown = self.field(self.sewing_screen_at_rest())
        self.assertGreater(sum(map(dark, shown)) / len(shown), 0.8, "no stitch-length field beside the stitch view")
        self.assertFalse(any(map(yellow, shown)), "the straight stitch's own length shows white")
        for _ in range(3):
            self.assertEqual(self.run_script([click(KNOB_2_PLUS)]), "onCmdExecuterSuccessful")
        self.wait_until(lambda: any(map(yellow, self.field(self.settled_snapshot()))),
                        "the second knob leaves the length field as it was")


if __name__ == "__main__":
    main(__doc__)
