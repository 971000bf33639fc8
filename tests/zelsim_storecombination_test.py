#!/usr/bin/env python3
"""Combinations stored from the sewing screen and loaded again from it, by
clicks in window coordinates only (CCmdPDCClick). The mode switch starts an
empty combination, the zig-zag and triple-straight tiles add two patterns,
the personal program's Save with its Confirm stores them, the blind-hem tile
changes the combination, and Load with the stored entry brings the two
patterns back, drawn one a cell in the combination column. An empty
combination stored the same way fails to load and the combination the user
had stays: with the debug welcome text the processor's reason shows in an
information box, without it the screen stays as it is. The saved stitch snapshots and the
parameter checks only watch; the welcome text is set by a change request.

Usage: zelsim_storecombination_test.py <zelsim> <AppData folder>
"""
import os
import re

from zelsim_process import UI_INFO_AREAS, ScriptedSimulatorTest, check_parameter, element, main
from zelsim_sewing_test import BOOL, STRING, change

# Window points (the screen starts at 138, 8).
MODE_SWITCH = (380, 448)
TILE_2, TILE_3, TILE_4 = (728, 128), (798, 128), (658, 208)
CATEGORY_PRACTICAL, CATEGORY_PERSONAL = (898, 51), (898, 380)
FILE_LOAD, FILE_SAVE = (728, 198), (728, 268)
SAVE_CONFIRM = (768, 433)
FIRST_STORED = (360, 128)
# The combination column's cells on the screen: 62 x 62 from (384, 67) down.
COLUMN_LEFT, COLUMN_TOP, CELL = 384, 67, 62
PATTERN = re.compile(r'<Element v="CSewPatternStitches">.*?<PatternIndex>(\d+) .*?<Title>([^<]*)</Title>', re.S)
LOAD_FAILED = "the combination could not be loaded"
BOX_SHOWN = "CUIWinMsgBox: shows type"
# The information box (layout 0) with the processor's error text.
REASON_BOX = r'CUIWinMsgBox: shows type 0 "ErrorLevel\s+Info: \w'
FAULTS = ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error")


def click(point):
    return element("CCmdPDCClick", f"<PositionX>{point[0]} </PositionX><PositionY>{point[1]} </PositionY>")


class CombinationWalk(ScriptedSimulatorTest):
    """A simulator of its own, its sewing screen at rest."""
    INFO_AREAS = UI_INFO_AREAS

    def setUp(self):
        # The sewing screen at rest before the first click.
        self.sewing_screen_at_rest()

    def clicks(self, *points):
        """Each click once the screen has come to rest after the last."""
        for point in points:
            self.assertEqual(self.run_script([click(point)]), "onCmdExecuterSuccessful", self.sim.text()[-3000:])
            self.settled_snapshot()

    def holds(self, name, variant_type, value):
        self.assertEqual(self.run_script([check_parameter(name, variant_type, value)]), "onCmdExecuterSuccessful",
                         f"{name} did not become {value}:\n{self.sim.text()[-3000:]}")

    def patterns(self):
        """(index, title) of each pattern of the last stitch snapshot."""
        name = "combination.xml"
        script = element("CCmdSWCSaveStitchSnapshot", f'<Filename>"{name}"</Filename>')
        self.assertEqual(self.run_script([script]), "onCmdExecuterSuccessful", self.sim.text()[-3000:])
        with open(os.path.join(self.sim.data, name), encoding="utf-8", errors="replace") as written:
            return PATTERN.findall(written.read())

    def combination_becomes(self, wanted):
        seen = []

        def equal():
            seen[:] = self.patterns()
            return seen == wanted

        try:
            self.wait_until(equal, f"the combination is not {wanted}")
        except AssertionError as failure:
            raise AssertionError(f"{failure}\nthe last snapshot holds {seen}") from None

    def combination_mode(self):
        self.clicks(MODE_SWITCH)
        self.holds("SEW_MODE_IS_COMBINATION", BOOL, "1 ")

    def from_file_menu(self, *points):
        """Clicks the personal program's file menu and then the points on
        the full-screen card it opens, until the main screen with the file
        menu is back (the saved card rests 600 ms before it clicks itself)."""
        self.clicks(CATEGORY_PERSONAL)
        main_screen = self.snapshot()
        self.clicks(*points)
        self.wait_until(lambda: self.differing(main_screen, self.settled_snapshot()) < 0.1,
                        "the main sewing screen did not come back")

    def save(self):
        """Stores the combination as a new entry."""
        self.from_file_menu(FILE_SAVE, SAVE_CONFIRM)

    def load_first(self):
        self.from_file_menu(FILE_LOAD, FIRST_STORED)

    @staticmethod
    def column_cell(picture, index):
        """The pixels of a cell of the combination column, row by row."""
        top = COLUMN_TOP + index * CELL
        return [picture[y * 800 + COLUMN_LEFT:y * 800 + COLUMN_LEFT + CELL] for y in range(top, top + CELL)]

    def assert_column_draws_each_pattern_once(self, count):
        """Each of the first cells draws a pattern of its own and the cells
        after them stay as empty as the last full one."""
        picture = self.settled_snapshot()
        cells = [self.column_cell(picture, k) for k in range(count + 1)]
        empty = self.column_cell(picture, 4)
        for k in range(count):
            self.assertTrue(cells[k] != empty, f"cell {k} draws no pattern")
            for j in range(k):
                self.assertTrue(cells[k] != cells[j], f"cells {j} and {k} draw the same")
        self.assertTrue(cells[count] == empty, f"cell {count} draws a pattern past the last")

    def assert_no_fault(self):
        text = self.sim.text()
        for fault in FAULTS:
            self.assertNotIn(fault, text)


class StoredCombinationTest(CombinationWalk):
    FOLDER_PREFIX = "zel-storecombination-"

    def test_a_stored_combination_of_two_stitches_loads_again_with_its_patterns(self):
        self.combination_mode()
        self.combination_becomes([])
        self.clicks(TILE_2, TILE_3)
        built = [("0", "Zig-zag"), ("1", "Triple straight stitch")]
        self.combination_becomes(built)
        self.save()
        self.clicks(CATEGORY_PRACTICAL, TILE_4)
        self.combination_becomes(built + [("2", "Blind hem")])
        self.load_first()
        self.combination_becomes(built)
        self.assertNotIn(LOAD_FAILED, self.sim.text())
        # The first pattern is selected now: the column still draws the
        # patterns in their order, one a cell.
        self.assert_column_draws_each_pattern_once(2)
        self.assert_no_fault()


class EmptyCombinationTest(CombinationWalk):
    FOLDER_PREFIX = "zel-emptycombination-"

    def test_an_empty_stored_combination_fails_to_load_with_its_reason_in_debug_mode(self):
        self.combination_mode()
        self.combination_becomes([])
        self.save()
        self.clicks(CATEGORY_PRACTICAL, TILE_4)
        self.combination_becomes([("0", "Blind hem")])
        # Without the debug welcome text the failed load shows nothing.
        mark = len(self.sim.text())
        self.load_first()
        self.wait_for_trace(LOAD_FAILED, mark)
        self.settled_snapshot()
        self.assertNotIn(BOX_SHOWN, self.sim.text()[mark:])
        # The combination the user had stays.
        self.combination_becomes([("0", "Blind hem")])
        # With it, the processor's reason shows in the information box.
        self.assertEqual(self.run_script([change("ZEL_WELCOME_TEXT", STRING, '"DEBUG"'),
                                          check_parameter("ZEL_WELCOME_TEXT", STRING, '"DEBUG"')]),
                         "onCmdExecuterSuccessful")
        mark = len(self.sim.text())
        # The box stays over the main screen.
        self.clicks(CATEGORY_PERSONAL, FILE_LOAD, FIRST_STORED)
        self.wait_for_trace(LOAD_FAILED, mark)
        self.wait_for_trace(REASON_BOX, mark)
        self.combination_becomes([("0", "Blind hem")])
        self.assert_no_fault()


if __name__ == "__main__":
    main(__doc__.strip().split("\n\n")[-1])
