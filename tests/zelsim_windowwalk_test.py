#!/usr/bin/env python3
"""A new user's walk through the front window of a headless zelsim, made by
clicks in window coordinates only (CCmdPDCClick), as the README's "Using it"
gives it: the search by number chooses the machine's own zig-zag, the knobs
widen and lengthen it, a presser foot is put on from the panel, the pedal
with the feed dog lowered from the panel opens the violated-conditions box,
raising the feed dog clears it, and the pedal pressed again sews the
zig-zag; the pattern-end key stops the machine at the zig-zag's end with the
pedal held, and the pedal's second click lets go. The port-5 copies of the
machine's messages and the parameter checks only watch.

Usage: zelsim_windowwalk_test.py <zelsim> <AppData folder>
"""
import re
import time

from zelsim_process import BOOT_GUARD_S, check_parameter, element, frame, main, script_request, text_string
import zelsim_sewing_test as sewing
from zelsim_sewing_test import BOOL, INT, STRING, WATCHED as SEWING_WATCHED, TraceLinkTest

SCREEN_X, SCREEN_Y = 138, 8
# Window points of the controls the walk uses.
SEARCH, DIGIT_2, CONFIRM = (817 + 0, 45), (729, 178), (799, 357)
FEED_DOG, SLIDER, PEDAL = (1050, 700), (65, 449), (200, 650)
KNOB_1_PLUS, KNOB_2_PLUS = (1092, 202), (1092, 328)
FOOT_TYPE_1 = (321, 600)
PATTERN_END = (97, 302)
BOX = re.compile(rb"CUIWinViolatedConditions: opens with (\d+) condition\(s\), first item (\d+)")
FAULTS = ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error")


def click(point):
    return element("CCmdPDCClick", f"<PositionX>{point[0]} </PositionX><PositionY>{point[1]} </PositionY>")


class WindowWalkTest(TraceLinkTest):
    FOLDER_PREFIX = "zel-windowwalk-"
    events = sewing.SewingTest.events

    def clicks(self, *points):
        self.assertEqual(self.run_script([click(p) for p in points]), "onCmdExecuterSuccessful", self.sim.text())

    def holds(self, name, variant_type, value):
        self.assertEqual(self.run_script([check_parameter(name, variant_type, value)]), "onCmdExecuterSuccessful",
                         f"{name} did not become {value}:\n{self.sim.text()[-3000:]}")

    def value_of(self, name):
        """The parameter's value, once it has one."""
        request = script_request([element(
            "CCmdPARParameterToVariable", f'<ParamName>"{name}"</ParamName><Variable>"v"</Variable>'
            "<UpdatePermanently>0 </UpdatePermanently>")])
        deadline = time.monotonic() + BOOT_GUARD_S
        while True:
            self.connection.sendall(request)
            while True:
                port, payload = self.datagram(deadline)
                if port == 2:
                    break
            found = re.search(r'<Key>"v"</Key>\s*<Value TYPE="CVariable">\s*<VariableValue>([-+.e0-9]+)',
                              payload.decode())
            if found:
                return float(found.group(1))
            self.assertLess(time.monotonic(), deadline, f"{name} has no value: {payload}")
            time.sleep(0.1)

    def wait_for_output(self, pattern, after=0):
        deadline = time.monotonic() + BOOT_GUARD_S
        while True:
            found = re.search(pattern, self.sim.text()[after:])
            if found:
                return found
            self.assertLess(time.monotonic(), deadline, f"no {pattern}:\n{self.sim.text()[-3000:]}")
            time.sleep(0.05)

    def test_a_user_chooses_sews_and_stops_by_clicks(self):
        self.wait_for_output("CUICSewControl: started")
        self.raise_info_areas()
        for name in SEWING_WATCHED:
            self.connection.sendall(frame(5, text_string(
                f'<Register>1 </Register>\r\n<MessageName>"{name}"</MessageName>\r\n')))
        # The sewing screen starts on the first practical stitch.
        self.holds("SEW_COMBINATION_NUMBER", INT, "1 ")
        # A sewing foot put on from the panel is recognised.
        self.clicks(FOOT_TYPE_1)
        self.holds("ZEL_PRESSER_FOOT_NAME", STRING, '"STANDARD"')
        # The machine's zig-zag by its number.
        self.clicks(SEARCH)
        time.sleep(0.5)
        self.clicks(DIGIT_2, CONFIRM)
        self.holds("SEW_COMBINATION_NUMBER", INT, "2 ")
        # Loaded once the zig-zag's width is there (the straight stitch has
        # none) and the screen has come to rest.
        deadline = time.monotonic() + BOOT_GUARD_S
        while self.value_of("SEW_SCALE_X") <= 0.0:
            self.assertLess(time.monotonic(), deadline, "the zig-zag has no width")
            time.sleep(0.05)
        self.settled_snapshot()
        # The knobs change the stitch: the first its width, the second its
        # length.
        for knob, name in ((KNOB_2_PLUS, "SEW_SCALE_Y"), (KNOB_1_PLUS, "SEW_SCALE_X")):
            before = self.value_of(name)
            self.clicks(knob)
            deadline = time.monotonic() + BOOT_GUARD_S
            while self.value_of(name) <= before:
                self.assertLess(time.monotonic(), deadline, f"{name} stayed {before}")
                time.sleep(0.05)
        # The feed dog lowered from the panel: the pedal opens the box.
        self.clicks(FEED_DOG)
        self.holds("ZEL_FEED_DOG_IS_UP", BOOL, "0 ")
        mark = len(self.traces)
        self.clicks(SLIDER, PEDAL)
        box = self.traced(BOX, mark, guard=BOOT_GUARD_S)
        self.assertEqual(box.group(2), b"20", self.traces[mark:])
        # Raised again, the box goes; the pedal let go and pressed again
        # sews the zig-zag.
        self.clicks(FEED_DOG)
        self.holds("ZEL_FEED_DOG_IS_UP", BOOL, "1 ")
        self.clicks(PEDAL)
        time.sleep(0.5)
        self.clicks(PEDAL)

        def zigzag(seen):
            needle = [float(values[0]) for kind, values in seen if kind == "NPX"]
            # The needle swings sideways, stitch after stitch.
            return sum(1 for a, b in zip(needle, needle[1:]) if abs(b - a) >= 1.9) >= 4

        seen = self.events(zigzag, guard=BOOT_GUARD_S)
        self.assertIn(("started", ("1", "0")), seen)
        # The pattern-end key stops the machine at the zig-zag's end, the
        # pedal still held; let go, the pedal ends the seam.
        self.clicks(PATTERN_END)
        stopped = self.events(lambda later: ("started", ("0", "0")) in later, guard=BOOT_GUARD_S)
        self.assertIn(("window", ("USC_NeedleStopTop",)), [(k, v[:1]) for k, v in stopped])
        self.clicks(PEDAL)
        text = self.sim.text()
        for fault in FAULTS:
            self.assertNotIn(fault, text)


if __name__ == "__main__":
    main(__doc__.strip().split("\n\n")[-1])
