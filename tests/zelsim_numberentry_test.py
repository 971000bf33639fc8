#!/usr/bin/env python3
"""The sewing screen's search by number, by touches in a headless zelsim:
Search opens the keypad, a digit and Confirm choose the machine's stitch of
that number, and the keypad stays up with its field cleared for the next
number, as the number entry is an overlay that only its leave button (the
search spot) or Cancel ends; each gives the pattern list back.

Usage: zelsim_numberentry_test.py <zelsim> <AppData folder>
"""
from zelsim_process import UI_INFO_AREAS, CopyingSimulatorTest, check_parameter, element, main

SCREEN_X, SCREEN_Y = 138, 8
SEARCH, CONFIRM, CANCEL = (679, 37), (661, 349), (521, 349)  # screen points
DIGITS = {2: (591, 170), 3: (661, 170)}
SELECTION = (450, 0, 350, 480)  # the home menu's list or keypad
INT = 2
FAULTS = ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error")


def touch(point):
    return element("CCmdPDCClick",
                   f"<PositionX>{point[0] + SCREEN_X} </PositionX><PositionY>{point[1] + SCREEN_Y} </PositionY>")


def area(pixels, box):
    x0, y0, width, height = box
    return [pixels[y * 800 + x] for y in range(y0, y0 + height) for x in range(x0, x0 + width)]


class NumberEntryTest(CopyingSimulatorTest):
    FOLDER_PREFIX = "zel-numberentry-"
    INFO_AREAS = UI_INFO_AREAS

    def selection(self):
        return area(self.settled_snapshot(), SELECTION)

    def test_confirm_chooses_the_stitch_and_the_keypad_waits_until_left(self):
        self.close_boot_boxes()
        self.wait_for_start_stitch()
        for number, leave in ((2, SEARCH), (3, CANCEL)):
            with self.subTest(number=number, leave=leave):
                listed = self.selection()
                self.press_on_new_page([touch(SEARCH)])
                keypad = self.selection()
                self.assertGreater(self.differing(listed, keypad), 0.2, "no keypad")
                self.assertEqual(self.run_script([touch(DIGITS[number]), touch(CONFIRM)]), "onCmdExecuterSuccessful")
                self.assertEqual(self.run_script([check_parameter("SEW_COMBINATION_NUMBER", INT, f"{number} ")]),
                                 "onCmdExecuterSuccessful", self.sim.text()[-3000:])
                # The keypad is up again with an empty field.
                self.wait_until(lambda: self.differing(keypad, self.selection()) < 0.01, "the keypad went")
                self.press_on_new_page([touch(leave)])
                self.assertGreater(self.differing(keypad, self.selection()), 0.2, "the keypad stays")
        text = self.sim.text()
        for fault in FAULTS:
            self.assertNotIn(fault, text)


if __name__ == "__main__":
    main(__doc__)
