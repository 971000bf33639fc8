#!/usr/bin/env python3
"""The start/stop key held from the window, in a headless zelsim with the
panel's foot control plugged in: the mouse held down on the key for two
seconds starts the machine (the standard foot on, the start stitch chosen),
a short press starts nothing, and a press while it sews stops it.

Usage: zelsim_startstopkey_test.py <zelsim> <AppData folder>
"""
from zelsim_process import TraceLinkTest, check_parameter, element, frame, main, script_request, text_string, wait
import zelsim_sewing_test as sewing
from zelsim_sewing_test import STRING, WATCHED
from zelsim_windowwalk_test import FOOT_TYPE_1, SLIDER

START_STOP_KEY = (59, 579)  # window point of key 0
STARTED, STOPPED = ("started", ("1", "0")), ("started", ("0", "0"))
# How long the key is held (ms) and whether the machine starts.
HOLDS = ((300, False), (2600, True))
FAULTS = ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error")


def pointer(action, point):
    """The window's pointer going down (1) or up (0) at a window point."""
    return element("CCmdMsg", f'<Message TYPE="CMsgPDCPointingStateChanged"><Action>{action} </Action>'
                   f"<Button>1 </Button><PositionX>{point[0]} </PositionX><PositionY>{point[1]} </PositionY>"
                   "</Message>")


def click(point):
    return element("CCmdPDCClick", f"<PositionX>{point[0]} </PositionX><PositionY>{point[1]} </PositionY>")


class StartStopKeyTest(TraceLinkTest):
    FOLDER_PREFIX = "zel-startstopkey-"
    events = sewing.SewingTest.events

    def hold(self, ms):
        """The watched messages from the press to four quiet seconds after
        the release."""
        self.connection.sendall(script_request([pointer(1, START_STOP_KEY), wait(ms), pointer(0, START_STOP_KEY)]))
        seen = self.events(lambda s: any(kind == "script" for kind, _ in s))
        return seen + self.events(lambda s: False, guard=4, quiet=True)

    def test_a_key_held_two_seconds_starts_the_machine_and_a_press_stops_it(self):
        self.raise_info_areas(sewing.INFO_AREAS)
        self.wait_for_start_stitch()
        for name in WATCHED:
            self.connection.sendall(frame(5, text_string(
                f'<Register>1 </Register>\r\n<MessageName>"{name}"</MessageName>\r\n')))
        self.assertEqual(self.run_script([click(FOOT_TYPE_1), click(SLIDER)]), "onCmdExecuterSuccessful")
        self.assertEqual(self.run_script([check_parameter("ZEL_PRESSER_FOOT_NAME", STRING, '"STANDARD"')]),
                         "onCmdExecuterSuccessful", self.sim.text()[-3000:])
        for ms, starts in HOLDS:
            with self.subTest(held_ms=ms):
                seen = self.hold(ms)
                self.assertEqual(STARTED in seen, starts, seen)
                if starts:
                    self.assertTrue(any(kind == "NPX" for kind, _ in seen), "the needle does not move")
                    self.assertIn(STOPPED, self.hold(200), "a press does not stop it")
        text = self.sim.text()
        for fault in FAULTS:
            self.assertNotIn(fault, text)


if __name__ == "__main__":
    main(__doc__)
