#!/usr/bin/env python3
"""The violated-conditions box always lets the user out: in a headless
zelsim in the setup, touches open Machine settings, Service and its top-left
cell, the buttonhole calibration, whose condition check (presser foot down)
the raised foot fails, so the box opens with "PresserFootLowered"; its Close
ends it for good, and so does its Cancel after the cell is touched again.
Nothing is left waiting: a mode asked for afterwards is entered. The box's
opening is read from what the machine publishes: the violated item's
message, copied to port 5.

Usage: zelsim_boxexit_test.py <zelsim> <AppData folder>
"""
import time

from zelsim_process import MODE_CHANGED, UI_INFO_AREAS, CopyingSimulatorTest, element, main, text_strings

SCREEN_X, SCREEN_Y = 138, 8
MACHINE_SETTINGS, SERVICE, BUTTONHOLE = (640, 350), (400, 350), (160, 170)
SERVICE_CRUMB = (161, 35)
BOX_CLOSE, BOX_CANCEL = (692, 34), (630, 420)
# The condition item the box opens with, as its violation is published.
VIOLATED = '<ConditionItemName>"PresserFootLowered"</ConditionItemName>'
FAULTS = ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error")


def touch(point):
    """A touch of the screen, as a click in the window."""
    return element("CCmdPDCClick",
                   f"<PositionX>{point[0] + SCREEN_X} </PositionX><PositionY>{point[1] + SCREEN_Y} </PositionY>")


class BoxExitTest(CopyingSimulatorTest):
    FOLDER_PREFIX = "zel-boxexit-"
    WATCHED = ("CMsgMACSystemModeChanged", "CMsgCCVConditionItemViolated")
    INFO_AREAS = UI_INFO_AREAS
    violations = 0

    def datagram(self, deadline):
        port, payload = super().datagram(deadline)
        if port == 5 and VIOLATED in "".join(text_strings(payload)):
            type(self).violations += 1
        return port, payload

    def violations_after(self, seconds):
        """The violations published so far, read for the seconds."""
        until = time.monotonic() + seconds
        while True:
            try:
                self.datagram(until)
            except TimeoutError:
                return self.violations

    def touch(self, point):
        self.assertEqual(self.run_script([touch(point)]), "onCmdExecuterSuccessful", self.sim.text())

    def touch_to_new_page(self, point):
        self.press_on_new_page([touch(point)])

    def box_opens(self, count):
        self.wait_until(lambda: self.violations_after(0.2) >= count, "the box did not open")

    def test_close_and_cancel_each_end_the_box(self):
        self.close_boot_boxes()
        self.enter(3, 1)
        self.settled_snapshot()
        self.touch_to_new_page(MACHINE_SETTINGS)
        self.touch_to_new_page(SERVICE)
        for count, button in ((1, BOX_CLOSE), (2, BOX_CANCEL)):
            self.touch(BUTTONHOLE)
            self.box_opens(count)
            # Once the screen behind shows again, the box has ended.
            self.touch_to_new_page(button)
            self.assertEqual(self.violations_after(0.5), count, "the box opened again")
            self.touch_to_new_page(SERVICE_CRUMB)
        # Nothing is left in progress: sewing is entered.
        self.enter(0, 0)
        text = self.sim.text()
        for fault in FAULTS:
            self.assertNotIn(fault, text)


if __name__ == "__main__":
    main(__doc__.strip().split("\n\n")[-1])
