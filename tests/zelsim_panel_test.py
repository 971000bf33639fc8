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

from zelsim_process import (ANSWER_GUARD_S, BOOT_GUARD_S, UI_INFO_AREAS, ScriptedSimulatorTest, TraceLinkTest,
                            check_parameter,
                            display_snapshot, element, frame, main, text_string, text_strings)
import zelsim_sewing_test as sewing
from zelsim_sewing_test import BOOL, INT, STRING, WATCHED as SEWING_WATCHED, announce, change, load

KEY = re.compile(r'<Message TYPE="CMsgKICKeyStateChanged">\s*<KeyCode>(\d+) </KeyCode>\s*'
                 r'<KeyPressed>(\d+) </KeyPressed>')
ENCODER = re.compile(r'<Message TYPE="CMsgMIEEncoderValueChanged">\s*<EncoderCode>(\d+) </EncoderCode>\s*'
                     r'<Delta>(-?\d+) </Delta>\s*<TicksPerRotation>(\d+) </TicksPerRotation>')
POINTING = re.compile(r'<Message TYPE="CMsgPDCPointingStateChanged">\s*<Action>(-?\d+) </Action>\s*'
                      r'<Button>(-?\d+) </Button>\s*<PositionX>(-?\d+) </PositionX>\s*<PositionY>(-?\d+) </PositionY>')
PATTERNS = (KEY, ENCODER, POINTING)
WATCHED = ("CMsgKICKeyStateChanged", "CMsgMIEEncoderValueChanged", "CMsgPDCPointingStateChanged")
KEY_507 = (970, 444)  # clear stitch settings in the run folder's key-code map
KNOB_1_PLUS = (1092, 202)
CLOSE = (1097, 27)
SLIDER = (97, 449)
PEDAL = (200, 650)


def click(x, y, tag="Element"):
    return element("CCmdPDCClick", f"<PositionX>{x} </PositionX><PositionY>{y} </PositionY>", tag)


def check_function(code, timeout_ms, tag="Element"):
    return element("CCmdVFMCheckFunction", f"<TimeoutMs>{timeout_ms} </TimeoutMs><FunctionId>{code} </FunctionId>", tag)


class PanelTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-panel-"
    received = []

    def datagram(self, deadline):
        """The next datagram; the watched copies among them are kept, for
        they may come before the answer of the script that caused them."""
        port, payload = self.reader.datagram(deadline)
        if port == 5:
            text = "".join(text_strings(payload))
            found = sorted((m.start(), kind, m.groups()) for kind in PATTERNS for m in kind.finditer(text))
            self.received.extend((kind, groups) for _, kind, groups in found)
        return port, payload

    def messages(self, pattern, count, guard=ANSWER_GUARD_S):
        """The first count matches of pattern in the watched messages; the
        others are kept for the next call."""
        deadline = time.monotonic() + guard
        while True:
            seen = [groups for kind, groups in self.received if kind is pattern]
            if len(seen) >= count:
                taken = 0
                for i, (kind, _) in enumerate(list(self.received)):
                    if kind is pattern and taken < count:
                        self.received[i] = (None, None)
                        taken += 1
                return seen[:count]
            self.assertLess(time.monotonic(), deadline, f"{seen}\n{self.sim.text()[-3000:]}")
            try:
                self.datagram(min(deadline, time.monotonic() + 0.5))
            except TimeoutError:
                continue

    def register_watched(self):
        """Registers the watched messages on port 5, then moves the pointer
        from port 6 (a move presses nothing) until its copy comes back: the
        registrations are taken in order, the pointer's last."""
        for name in WATCHED:
            self.connection.sendall(frame(5, text_string(
                f'<Register>1 </Register>\r\n<MessageName>"{name}"</MessageName>\r\n')))
        deadline = time.monotonic() + ANSWER_GUARD_S
        while True:
            self.connection.sendall(frame(6, text_string(
                '<Message TYPE="CMsgPDCPointingStateChanged"><Action>2 </Action><Button>0 </Button>'
                '<PositionX>0 </PositionX><PositionY>0 </PositionY></Message>\r\n')))
            try:
                self.messages(POINTING, 1, guard=1.0)
                return
            except self.failureException:
                self.assertLess(time.monotonic(), deadline, self.sim.text()[-3000:])

    def test_a_key_click_presses_and_releases_and_a_knob_click_turns(self):
        self.register_watched()
        self.assertEqual(self.run_script([click(*KEY_507)]), "onCmdExecuterSuccessful")
        self.assertEqual(self.messages(KEY, 2), [("507", "1"), ("507", "0")])
        self.assertEqual(self.run_script([click(*KNOB_1_PLUS)]), "onCmdExecuterSuccessful")
        self.assertEqual(self.messages(ENCODER, 1), [("1", "5", "96")])

    def test_a_key_click_reaches_the_machine_as_its_function(self):
        # The check waits for function 17 (key 507) of the run folder's key-code map
        # (it is registered before the second command starts) while the
        # click presses and releases its key.
        parallel = element("CCmdParallel", check_function(17, ANSWER_GUARD_S * 1000, "Command1")
                           + click(*KEY_507, "Command2"))
        self.assertEqual(self.run_script([parallel]), "onCmdExecuterSuccessful", self.sim.text()[-3000:])
        # Without the click the wait ends unanswered.
        self.assertEqual(self.run_script([check_function(17, 300)]), "onCmdExecuterFailed")

    def test_the_snapshot_is_the_machine_screen_and_its_clicks_land_in_it(self):
        for name in WATCHED:
            self.connection.sendall(frame(5, text_string(
                f'<Register>1 </Register>\r\n<MessageName>"{name}"</MessageName>\r\n')))
        width, height, _ = display_snapshot(self.connection, self.reader)
        self.assertEqual((width, height), (800, 480))
        # A click on the snapshot, through the monitor tunnel.
        self.connection.sendall(frame(89, frame(85, struct.pack("<iiii", 1, 1, 100, 50))))
        positions = []
        while ("238", "58") not in positions:
            positions.extend((x, y) for _, _, x, y in self.messages(POINTING, 1))
        self.assertNotIn(("100", "50"), positions, "the snapshot's own coordinates")


class PedalTest(TraceLinkTest):
    """The stored combination sewn from the panel: the speed slider and the
    pedal, with the foot control plugged in as the run folder starts it."""
    FOLDER_PREFIX = "zel-panel-pedal-"
    events = sewing.SewingTest.events

    def test_the_slider_and_a_pedal_click_sew_and_a_second_click_releases(self):
        self.raise_info_areas(sewing.INFO_AREAS)
        self.wait_for_start_stitch()
        for name in SEWING_WATCHED:
            self.connection.sendall(frame(5, text_string(
                f'<Register>1 </Register>\r\n<MessageName>"{name}"</MessageName>\r\n')))
        self.assertEqual(self.run_script([
            announce("ZEL_FEED_DOG_IS_UP", BOOL, "1 "), announce("ZEL_THREADLESS_STITCHING", BOOL, "0 "),
            announce("ZEL_PRESSER_FOOT_NAME", STRING, '"1A"'), announce("SEW_NEEDLE_STOP_POSITION_IS_UP", BOOL, "1 ")]),
            "onCmdExecuterSuccessful")
        self.assertEqual(self.run_script([change("SEW_MODE_IS_COMBINATION", BOOL, "1 ")]), "onCmdExecuterSuccessful")
        loading = len(self.traces)
        self.assertEqual(self.run_script([load("TwoPatterns.usd")]), "onCmdExecuterSuccessful")
        snapshot = self.traced(rb" ====> sent snapshot as complete one ", loading)
        self.traced(rb"parameter queue published with (\d+) elements", loading + snapshot.end())
        self.assertEqual(self.run_script([announce("SEW_LENGTH_CONTROL_MODE", INT, "0 ")]), "onCmdExecuterSuccessful")
        # Plugged in from the start: nobody sends "FootControlConnected".
        self.assertEqual(self.run_script([
            element("CCmdSetVariable", '<Name>"connected"</Name><Value>0</Value>'),
            element("CCmdPARParameterToVariable", '<ParamName>"MSS_FC_CONNECTED"</ParamName>'
                    '<Variable>"connected"</Variable><UpdatePermanently>1 </UpdatePermanently>'),
            element("CCmdCheckVariable", f'<TimeoutMs>{ANSWER_GUARD_S * 1000} </TimeoutMs>'
                    '<Name>"connected"</Name><Value>1.000000e+00 </Value>')]), "onCmdExecuterSuccessful")
        self.assertEqual(self.run_script([click(*SLIDER)]), "onCmdExecuterSuccessful")
        self.assertEqual(self.run_script([click(*PEDAL)]), "onCmdExecuterSuccessful")

        def zigzag(seen):
            needle = [float(values[0]) for kind, values in seen if kind == "NPX"]
            return any(abs(a + 2.0) < 0.001 and abs(b - 2.0) < 0.001 for a, b in zip(needle, needle[1:]))

        seen = self.events(zigzag, guard=BOOT_GUARD_S)
        self.assertIn(("started", ("1", "0")), seen)
        self.assertEqual(self.run_script([click(*PEDAL)]), "onCmdExecuterSuccessful")
        self.events(lambda later: ("started", ("0", "0")) in seen + later, guard=BOOT_GUARD_S)


class QuickPedalTest(ScriptedSimulatorTest):
    """The zig-zag with the standard foot, the pedal pressed and let go
    again and again, each press as soon as the sensor has seen the pedal let
    go: a press while the needle is still positioning runs on at the pedal's
    speed, and each let go stops the machine."""
    FOLDER_PREFIX = "zel-panel-quickpedal-"
    INFO_AREAS = ("UICUtil", "CMsgMSSSet")
    ZIGZAG_TILE, FOOT_TYPE_1, FASTER = (728, 128), (321, 600), (118, 450)
    REQUEST = re.compile(r"CMsgMSSSet State=(\w+)")

    def holds(self, name, variant_type, value, timeout_ms=ANSWER_GUARD_S * 1000):
        return self.run_script([check_parameter(name, variant_type, value, timeout_ms)]) == "onCmdExecuterSuccessful"

    def pedal(self, pressed):
        """A click on the pedal, then until the sensor has seen it: the panel
        toggles the pedal from the value it was last told, so a second click
        before that would not toggle it back."""
        self.assertEqual(self.run_script([click(*PEDAL)]), "onCmdExecuterSuccessful")
        if pressed:
            self.wait_until(lambda: not self.holds("SRC_FOOT_CONTROL_POSITION", INT, "0 ", 0),
                            "the pedal is not seen pressed")
        else:
            self.wait_for_the_pedal_at_rest()

    def test_each_quick_let_go_stops_the_machine(self):
        self.close_boot_boxes()
        self.wait_for_start_stitch()
        self.assertEqual(self.run_script([click(*self.ZIGZAG_TILE)]), "onCmdExecuterSuccessful")
        self.assertTrue(self.holds("SEW_COMBINATION_NUMBER", INT, "2 "), self.sim.text()[-3000:])
        self.assertEqual(self.run_script([click(*self.FOOT_TYPE_1)]), "onCmdExecuterSuccessful")
        self.assertTrue(self.holds("ZEL_PRESSER_FOOT_NAME", STRING, '"STANDARD"'), self.sim.text()[-3000:])
        # Some speed: a press while positioning then asks for a change.
        for _ in range(5):
            self.assertEqual(self.run_script([click(*self.FASTER)]), "onCmdExecuterSuccessful")
        mark = len(self.sim.text())
        for _ in range(3):
            # Let go, the needle positions; pressed again meanwhile, the
            # machine runs on; let go again, it stops.
            for _ in range(2):
                self.pedal(True)
                self.pedal(False)
            self.wait_for_the_shaft_to_stand()
        requests = self.REQUEST.findall(self.sim.text()[mark:])
        self.assertIn("Change", requests, "no press came while the needle was positioning")
        self.assertEqual(requests[-1], "Stop", requests)
        self.assertTrue(self.holds("SRC_FOOT_CONTROL_POSITION", INT, "0 ", 0), "the pedal came back pressed")


class CloseButtonTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-panel-close-"
    # The sewing window says at Info that its tree closes.
    INFO_AREAS = UI_INFO_AREAS

    def test_the_close_button_shuts_the_process_down(self):
        self.assertEqual(self.run_script([click(*CLOSE)]), "onCmdExecuterSuccessful")
        self.sim.follow_to_the_end(BOOT_GUARD_S)
        self.assertIsNotNone(self.sim.process.poll(), self.sim.text()[-3000:])
        self.assertEqual(self.sim.process.returncode, 0, self.sim.text()[-3000:])
        # The ordinary shutdown, as SIGTERM starts it: the components end first.
        text = self.sim.text()
        order = [text.find(line) for line in ("zelsim: stopping", "UIWinSewing: tree closed", "zelsim: stopped")]
        self.assertTrue(all(i >= 0 for i in order) and order == sorted(order), text[-3000:])
        type(self).connection.close()
        type(self).connection = None


if __name__ == "__main__":
    main(__doc__.strip().split("\n\n")[-1])
