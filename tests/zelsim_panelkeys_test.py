#!/usr/bin/env python3
"""The panel keys right of the machine screen, clicked in a headless zelsim
from the sewing screen: each click reaches the machine as its function of
the run folder's key-code map and does what the sewing screens bind to it:
Home (key 800) and Setup (key 508) enter setup, where the same key goes back
to the run mode before; Embroidery (key 521) enters embroidery; Advice
(key 520) opens the advice window, which its close button ends.

Usage: zelsim_panelkeys_test.py <zelsim> <AppData folder>
"""
import time

from zelsim_process import (ANSWER_GUARD_S, BOOT_GUARD_S, MODE_CHANGED, UI_INFO_AREAS, CopyingSimulatorTest, element,
                            main)

SCREEN_X, SCREEN_Y = 138, 8
ADVICE_CLOSE = (766, 34)  # screen point of the advice window's close button
SETUP, SEWING, EMBROIDERY = 3, 0, 1
FAULTS = ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error")


def click(x, y, tag="Element"):
    return element("CCmdPDCClick", f"<PositionX>{x} </PositionX><PositionY>{y} </PositionY>", tag)


def check_function(code, timeout_ms, tag="Element"):
    return element("CCmdVFMCheckFunction", f"<TimeoutMs>{timeout_ms} </TimeoutMs><FunctionId>{code} </FunctionId>", tag)


# key, its window point, its function, the system mode its click enters
# from sewing (None: it stays) and whether a second click goes back.
KEYS = [
    ("Home", 800, (970, 45), 46, (SETUP, 187), True),
    ("Setup", 508, (970, 112), 18, (SETUP, 1), True),
    ("Embroidery", 521, (970, 311), 22, (EMBROIDERY, 0), False),
    ("Advice", 520, (970, 244), 38, None, False),
]


class PanelKeysTest(CopyingSimulatorTest):
    FOLDER_PREFIX = "zel-panelkeys-"
    INFO_AREAS = UI_INFO_AREAS

    def press(self, point, function):
        """Clicks the key while the machine waits for its function."""
        parallel = element("CCmdParallel", check_function(function, ANSWER_GUARD_S * 1000, "Command1")
                           + click(*point, "Command2"))
        self.assertEqual(self.run_script([parallel]), "onCmdExecuterSuccessful", self.sim.text()[-3000:])

    def next_mode(self, run_mode=None):
        """The system mode the machine announces next (of the run mode
        given: a page of setup may ask for setup's idle mode on its way)."""
        deadline = time.monotonic() + BOOT_GUARD_S
        while time.monotonic() < deadline:
            for text in self.copies(0.5, lambda t: MODE_CHANGED.search(t)):
                found = MODE_CHANGED.search(text)
                if found and run_mode in (None, int(found.group(1))):
                    return int(found.group(1)), int(found.group(2))
        self.fail(f"no system mode was announced:\n{self.sim.text()[-3000:]}")

    def shows(self, screen, what, alike=True):
        """Until the screen is (or is no longer) the one given, at rest: a
        user sees it before the next key."""
        self.wait_until(lambda: (self.differing(screen, self.snapshot()) < 0.05) == alike, what)
        return self.settled_snapshot()

    def test_each_key_gives_its_function_and_what_the_sewing_screens_bind_to_it(self):
        self.close_boot_boxes()
        sewing = self.run_mode
        self.assertEqual(sewing[0], SEWING)
        home = self.settled_snapshot()
        for name, code, point, function, mode, back in KEYS:
            with self.subTest(key=name, code=code):
                self.shows(home, "the sewing screen did not come back")
                self.pending.clear()
                self.press(point, function)
                if mode is None:
                    # The advice window covers the sewing screen until closed.
                    self.shows(home, "no advice window", alike=False)
                    self.run_script([click(ADVICE_CLOSE[0] + SCREEN_X, ADVICE_CLOSE[1] + SCREEN_Y)])
                    self.shows(home, "the advice window did not close")
                    continue
                self.assertEqual(self.next_mode(), mode)
                self.shows(home, f"no screen of {name}", alike=False)
                if back:
                    self.press(point, function)
                    self.next_mode(sewing[0])
                else:
                    self.enter(*sewing)
        text = self.sim.text()
        for fault in FAULTS:
            self.assertNotIn(fault, text)


if __name__ == "__main__":
    main(__doc__)
