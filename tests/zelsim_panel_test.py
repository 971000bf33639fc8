#!/usr/bin/env python3
"""The simulator's control panel around the machine screen, in a headless
zelsim driven through the service port: clicks in window coordinates press
the panel's keys and turn its knobs, the display snapshot stays the 800 x 480
machine screen and its clicks land inside it, and the close button ends the
process through the ordinary shutdown (the one SIGTERM starts).

Usage: zelsim_panel_test.py <zelsim> <AppData folder>
"""
import re
import struct
import time

from zelsim_process import (ANSWER_GUARD_S, BOOT_GUARD_S, ScriptedSimulatorTest, display_snapshot, element, frame,
                            main, text_string, text_strings)

KEY = re.compile(r'<Message TYPE="CMsgKICKeyStateChanged">\s*<KeyCode>(\d+) </KeyCode>\s*'
                 r'<KeyPressed>(\d+) </KeyPressed>')
ENCODER = re.compile(r'<Message TYPE="CMsgMIEEncoderValueChanged">\s*<EncoderCode>(\d+) </EncoderCode>\s*'
                     r'<Delta>(-?\d+) </Delta>\s*<TicksPerRotation>(\d+) </TicksPerRotation>')
POINTING = re.compile(r'<Message TYPE="CMsgPDCPointingStateChanged">\s*<Action>(-?\d+) </Action>\s*'
                      r'<Button>(-?\d+) </Button>\s*<PositionX>(-?\d+) </PositionX>\s*<PositionY>(-?\d+) </PositionY>')
WATCHED = ("CMsgKICKeyStateChanged", "CMsgMIEEncoderValueChanged", "CMsgPDCPointingStateChanged")
KEY_508 = (970, 112)
KNOB_1_PLUS = (1092, 202)
CLOSE = (1097, 27)


def click(x, y):
    return element("CCmdPDCClick", f"<PositionX>{x} </PositionX><PositionY>{y} </PositionY>")


class PanelTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-panel-"

    def messages(self, pattern, count, guard=ANSWER_GUARD_S):
        """The first count matches of pattern in the watched messages."""
        deadline = time.monotonic() + guard
        seen = []
        while len(seen) < count:
            self.assertLess(time.monotonic(), deadline, f"{seen}\n{self.sim.text()[-3000:]}")
            try:
                payload = self.reader.next_on(5, max(0.1, deadline - time.monotonic()))
            except TimeoutError:
                continue
            seen.extend(m.groups() for m in pattern.finditer("".join(text_strings(payload))))
        return seen[:count]

    def test_a_key_click_presses_and_releases_and_a_knob_click_turns(self):
        for name in WATCHED:
            self.connection.sendall(frame(5, text_string(
                f'<Register>1 </Register>\r\n<MessageName>"{name}"</MessageName>\r\n')))
        time.sleep(0.5)
        self.assertEqual(self.run_script([click(*KEY_508)]), "onCmdExecuterSuccessful")
        self.assertEqual(self.messages(KEY, 2), [("508", "1"), ("508", "0")])
        self.assertEqual(self.run_script([click(*KNOB_1_PLUS)]), "onCmdExecuterSuccessful")
        self.assertEqual(self.messages(ENCODER, 1), [("1", "5", "96")])

    def test_the_snapshot_is_the_machine_screen_and_its_clicks_land_in_it(self):
        for name in WATCHED:
            self.connection.sendall(frame(5, text_string(
                f'<Register>1 </Register>\r\n<MessageName>"{name}"</MessageName>\r\n')))
        width, height, _ = display_snapshot(self.connection, self.reader)
        self.assertEqual((width, height), (800, 480))
        # A click on the snapshot, through the monitor tunnel.
        self.connection.sendall(frame(89, frame(85, struct.pack("<iiii", 1, 1, 100, 50))))
        self.assertEqual({(x, y) for _, _, x, y in self.messages(POINTING, 2)}, {("238", "58")})


class CloseButtonTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-panel-close-"

    def test_the_close_button_shuts_the_process_down(self):
        self.assertEqual(self.run_script([click(*CLOSE)]), "onCmdExecuterSuccessful")
        deadline = time.monotonic() + BOOT_GUARD_S
        while self.sim.process.poll() is None:
            self.assertLess(time.monotonic(), deadline, self.sim.text()[-3000:])
            time.sleep(0.1)
        self.assertEqual(self.sim.process.returncode, 0, self.sim.text()[-3000:])
        # The ordinary shutdown, as SIGTERM starts it: the components end first.
        text = self.sim.text()
        order = [text.find(line) for line in ("zelsim: stopping", "UIWinSewing: tree closed", "zelsim: stopped")]
        self.assertTrue(all(i >= 0 for i in order) and order == sorted(order), text[-3000:])
        type(self).connection.close()
        type(self).connection = None


if __name__ == "__main__":
    main(__doc__.strip().split("\n\n")[-1])
