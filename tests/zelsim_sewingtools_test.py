#!/usr/bin/env python3
"""The needle and stitch-plate page offers the run folder's tools: in a
headless zelsim the side bar's needle button opens the page, whose needle
and stitch-plate lists each show the standard tool; a touch on one fits it
(its name parameter takes the name) and the tool's stored set is loaded.

Usage: zelsim_sewingtools_test.py <zelsim> <AppData folder>
"""
from zelsim_process import UI_INFO_AREAS, CopyingSimulatorTest, check_parameter, element, main

SCREEN_X, SCREEN_Y = 138, 8
NEEDLE_BUTTON, PAGE_CLOSE = (38, 225), (763, 35)  # screen points
STRING = 4
# Each list by the screen box of its first entry, the entry's touch point and
# the parameter that names the fitted tool.
TOOLS = (("needle", (100, 80, 85, 95), (143, 150), "ZEL_NEEDLE_NAME"),
         ("stitch plate", (110, 350, 100, 90), (140, 420), "ZEL_STITCH_PLATE_NAME"))
FAULTS = ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error", "Failed to load")


def click(x, y):
    return element("CCmdPDCClick", f"<PositionX>{x + SCREEN_X} </PositionX><PositionY>{y + SCREEN_Y} </PositionY>")


def area(pixels, box):
    x0, y0, width, height = box
    return [pixels[y * 800 + x] for y in range(y0, y0 + height) for x in range(x0, x0 + width)]


class SewingToolsTest(CopyingSimulatorTest):
    FOLDER_PREFIX = "zel-sewingtools-"
    INFO_AREAS = UI_INFO_AREAS

    def test_the_page_lists_the_standard_needle_and_plate_and_a_touch_fits_one(self):
        self.close_boot_boxes()
        self.press_on_new_page([click(*NEEDLE_BUTTON)])
        page = self.settled_snapshot()
        for name, box, point, parameter in TOOLS:
            with self.subTest(tool=name):
                # An entry draws its button and its name on the page's ground.
                self.assertGreater(len(set(area(page, box))), 2, "the list shows no entry")
                self.assertEqual(self.run_script([click(*point)]), "onCmdExecuterSuccessful")
                self.assertEqual(self.run_script([check_parameter(parameter, STRING, '"STANDARD"')]),
                                 "onCmdExecuterSuccessful", self.sim.text()[-3000:])
        self.press_on_new_page([click(*PAGE_CLOSE)])
        text = self.sim.text()
        for fault in FAULTS:
            self.assertNotIn(fault, text)


if __name__ == "__main__":
    main(__doc__)
