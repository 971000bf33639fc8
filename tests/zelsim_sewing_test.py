#!/usr/bin/env python3
"""Sews the run folder's stored combination in a running zelsim, driven only
through the service port: in the combination mode the script loads it from the
sewing card, the emulated foot control starts the machine, the sewing
controller moves the needle and the feed stitch by stitch through the straight
stitch and the zig-zag, and the break at the zig-zag's end stops the shaft at
the needle's top position with the pedal still pressed. The length measurement
reports once a stitch while a length-control mode is set.

Until the operator inputs that publish them exist, the script announces the
machine state the condition checks of the sewing mode read: the feed dog up,
threadless stitching off, a sewing presser foot attached, and the needle stop
preselected up.

Usage: zelsim_sewing_test.py <zelsim> <AppData folder>
"""
import re
import time

from zelsim_process import (ANSWER_GUARD_S, ScriptedSimulatorTest, element, frame, main, script_request,
                            text_string, text_strings)

CARD = "SEW_PC_CARD"
BOOL, INT, STRING = 1, 2, 4

NEEDLE = re.compile(r'<Message TYPE="CMsgNPXMoveToPositionMm">\s*<Mm>(\S+) </Mm>\s*<Behavior>(-?\d+) </Behavior>')
FEED_Y = re.compile(r'<Message TYPE="CMsgFFYSetWorkFeedMm">\s*<FeedMm>(\S+) </FeedMm>\s*<Behavior>(-?\d+) </Behavior>')
FEED_X = re.compile(r'<Message TYPE="CMsgFFXSetWorkFeedMm">')
WINDOW = re.compile(r'<Message TYPE="CMsgUMSMoveToWindow">\s*<WindowName>"([^"]*)"</WindowName>\s*'
                    r'<SoftStop>(\d) </SoftStop>\s*<Direction>(-?\d+) </Direction>\s*<Rotations>(-?\d+) </Rotations>\s*'
                    r'<Speed>(-?\d+) </Speed>\s*</Message>\s*<MessageId>(\d+) </MessageId>')
RESULT = re.compile(r'<Message TYPE="CMsgUMSResult">\s*<Id>(\d+) </Id>\s*<State>(-?\d+) </State>\s*'
                    r'<Left>(-?\d+) </Left>\s*<Reason>(-?\d+) </Reason>')
DRIVE = re.compile(r'<Message TYPE="CMsgUMSDriveState">\s*<State>(-?\d+) </State>')
SHAFT = re.compile(r'<Message TYPE="CMsgUSCState">\s*<Started>(\d) </Started>\s*<SoftStop>(\d) </SoftStop>')
SPEED = re.compile(r'<Message TYPE="CMsgMSSResult">\s*<Id>\d+ </Id>\s*<State>(-?\d+) </State>')
ARMED = re.compile(r'<Message TYPE="CMsgUSSState">\s*<Active>(\d) </Active>')
SECURITY = re.compile(r'<Message TYPE="CMsgUSSSet">\s*<Activate>(\d) </Activate>')
LENGTH = re.compile(r'<Message TYPE="CMsgLMSValueChanged">\s*<Delta>(-?\d+) </Delta>')
WATCHED = ("CMsgNPXMoveToPositionMm", "CMsgFFYSetWorkFeedMm", "CMsgFFXSetWorkFeedMm", "CMsgUMSMoveToWindow",
           "CMsgUMSResult", "CMsgUMSDriveState", "CMsgUSCState", "CMsgUSSSet", "CMsgMSSResult", "CMsgUSSState",
           "CMsgLMSValueChanged")
KINDS = (("NPX", NEEDLE), ("FFY", FEED_Y), ("FFX", FEED_X), ("window", WINDOW), ("result", RESULT), ("drive", DRIVE),
         ("started", SHAFT), ("security", SECURITY), ("speed", SPEED), ("armed", ARMED), ("length", LENGTH))
# The answer of a move without an end: it runs until it is replaced.
ENDLESS = "2147483647"
# The zig-zag's needle positions, one stitch each.
ZIGZAG_MM = [-2.0, 2.0, -2.0, 2.0, -2.0, 2.0]


def announce(name, variant_type, value):
    """A parameter value as if its owner published it."""
    return element("CCmdPARParameterChanged", f'<ParamName>"{name}"</ParamName>'
                   f'<ParamValue TYPE="VARIANT"><VARIANT_TYPE>{variant_type} </VARIANT_TYPE>'
                   f"<VARIANT_VALUE>{value}</VARIANT_VALUE></ParamValue>"
                   '<ParamMinValue TYPE="VARIANT"><VARIANT_TYPE>0 </VARIANT_TYPE></ParamMinValue>'
                   '<ParamMaxValue TYPE="VARIANT"><VARIANT_TYPE>0 </VARIANT_TYPE></ParamMaxValue>')


def load(name):
    return element("CCmdSWCLoadNewCombination",
                   f'<DeviceName>"{CARD}"</DeviceName><ParamName>"ZEL_CATALOG_NODE_NAME"</ParamName>'
                   f'<ParamValue TYPE="VARIANT"><VARIANT_TYPE>{STRING}</VARIANT_TYPE>'
                   f'<VARIANT_VALUE>"{name}"</VARIANT_VALUE></ParamValue>')


def change(name, variant_type, value):
    """A change request to the parameter's owner."""
    return element("CCmdPARChangeParameter", f'<ParamName>"{name}"</ParamName>'
                   f'<ParamValue TYPE="VARIANT"><VARIANT_TYPE>{variant_type} </VARIANT_TYPE>'
                   f"<VARIANT_VALUE>{value}</VARIANT_VALUE></ParamValue>")


def item(name, value):
    """A control-panel item of the emulated machine."""
    return frame(6, text_string('<Message TYPE="CMsgPFEChangeItemValue">\r\n'
                                f'  <itemId>"{name}"</itemId>\r\n  <value>{value} </value>\r\n</Message>\r\n'))


class SewingTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-sewing-"

    def events(self, until, guard=ANSWER_GUARD_S, quiet=False):
        """The watched messages in arrival order as (kind, values), until
        until(events) holds; with quiet, those of the whole guard time."""
        deadline = time.monotonic() + guard
        seen = []
        while not until(seen):
            if quiet and time.monotonic() >= deadline:
                return seen
            self.assertLess(time.monotonic(), deadline, f"{seen}\n{self.sim.text()}")
            try:
                port, payload = self.reader.datagram(deadline)
            except TimeoutError:
                continue
            if port != 5:
                continue
            text = "".join(text_strings(payload))
            for kind, pattern in KINDS:
                for found in pattern.finditer(text):
                    seen.append((kind, found.groups()))
        return seen

    def test_the_stored_combination_is_sewn_to_its_break(self):
        for name in WATCHED:
            self.connection.sendall(frame(5, text_string(
                f'<Register>1 </Register>\r\n<MessageName>"{name}"</MessageName>\r\n')))
        self.assertEqual(self.run_script([
            announce("ZEL_FEED_DOG_IS_UP", BOOL, "1 "), announce("ZEL_THREADLESS_STITCHING", BOOL, "0 "),
            announce("ZEL_PRESSER_FOOT_NAME", STRING, '"1A"'), announce("SEW_NEEDLE_STOP_POSITION_IS_UP", BOOL, "1 ")]),
            "onCmdExecuterSuccessful")
        # The combination mode first: entering it takes the combination
        # supplier's combination, so a load before it would be left behind.
        self.assertEqual(self.run_script([change("SEW_MODE_IS_COMBINATION", BOOL, "1 ")]), "onCmdExecuterSuccessful")
        self.assertEqual(self.run_script([load("TwoPatterns.usd")]), "onCmdExecuterSuccessful")
        # A length-control mode makes the length measurement read at each
        # pass of its window.
        self.assertEqual(self.run_script([announce("SEW_LENGTH_CONTROL_MODE", INT, "0 ")]),
                         "onCmdExecuterSuccessful")
        # The foot control is taken once plugged in and at rest.
        self.connection.sendall(item("StartStopUnitSensor", 0.85) + item("FootControlConnected", 1))
        self.assertEqual(self.run_script([
            element("CCmdSetVariable", '<Name>"connected"</Name><Value>0</Value>'),
            element("CCmdPARParameterToVariable", '<ParamName>"MSS_FC_CONNECTED"</ParamName>'
                    '<Variable>"connected"</Variable><UpdatePermanently>1 </UpdatePermanently>'),
            element("CCmdCheckVariable", f'<TimeoutMs>{ANSWER_GUARD_S * 1000} </TimeoutMs>'
                    '<Name>"connected"</Name><Value>1.000000e+00 </Value>')]), "onCmdExecuterSuccessful")

        # Pressed and held: the break at the end stops the machine.
        self.connection.sendall(item("FootControlSensor", 0.8))
        seen = self.events(lambda seen: ("armed", ("0",)) in seen and ("started", ("0", "0")) in seen)
        self.connection.sendall(item("FootControlSensor", 0))
        after = self.events(lambda seen: False, guard=1.0, quiet=True)

        self.assertIn(("security", ("1",)), seen, "the security circuit is armed for the run")
        self.assertIn(("started", ("1", "0")), seen)
        moves = [(kind, values) for kind, values in seen if kind in ("NPX", "FFY", "FFX")]
        self.assertNotIn("FFX", [kind for kind, _ in moves], "the X feed never changes")
        for kind, (mm, behavior) in moves:
            self.assertEqual(behavior, "0", moves)
        # The needle stays at 0 through the straight stitch and the joint to
        # the zig-zag, then follows the zig-zag stitch by stitch; each feed
        # comes between two needle moves.
        needle = [float(mm) for kind, (mm, _) in moves if kind == "NPX"]
        zigzag = needle.index(ZIGZAG_MM[0])
        self.assertTrue(zigzag > 0 and all(abs(mm) < 0.001 for mm in needle[:zigzag]), needle)
        self.assertEqual(needle[zigzag:], ZIGZAG_MM, needle)
        kinds = [kind for kind, _ in moves]
        self.assertEqual(kinds[0], "NPX", moves)
        for before, after_kind in zip(kinds, kinds[1:]):
            self.assertFalse(before == after_kind == "FFY", moves)
        # A feed equal to the last one is not sent again: the straight
        # stitch's 2.5 mm, the joint's none and the zig-zag's 0.5 mm; the
        # straight stitch's five stitches take the needle move of each.
        feeds = [float(values[0]) for kind, values in moves if kind == "FFY"]
        self.assertEqual(feeds, [2.5, 0.0, 0.5], feeds)
        straight = kinds.index("FFY")
        self.assertEqual(kinds[straight + 1:kinds.index("FFY", straight + 1)], ["NPX"] * 5, moves)

        # The start moves the shaft on at the start speed without an end.
        windows = [values for kind, values in seen if kind == "window"]
        results = [values for kind, values in seen if kind == "result"]
        start = windows[0]
        self.assertEqual(start[:4], ("", "0", "1", "1"), windows)
        self.assertGreater(int(start[4]), 0)
        self.assertIn((start[5], "1", ENDLESS, "0"), results)

        # The break of the last stitch replaces the speed move by the stop at
        # the needle's top, which ends there; the run ends, the speed request
        # is answered Stop and the security circuit is released (the PC's
        # copies of different message classes need not come in sending order).
        stops = [values for values in windows if values[0] == "USC_NeedleStopTop"]
        self.assertEqual(len(stops), 1, windows)
        self.assertEqual(stops[0][1:5], ("0", "1", "1", "25"))
        replaced = windows[windows.index(stops[0]) - 1]
        self.assertTrue(any(r[0] == replaced[5] and r[1] == "-1" and r[3] == "3" for r in results), results)
        self.assertIn((stops[0][5], "0", "0", "0"), results)
        stop = seen.index(("window", stops[0]))
        for then in (("started", ("0", "0")), ("security", ("0",)), ("drive", ("0",)), ("speed", ("0",)),
                     ("armed", ("0",))):
            self.assertIn(then, seen[stop:])
        self.assertNotIn("NPX", [kind for kind, _ in seen[stop + 1:] + after], "no needle move after the break")
        # The length measurement reads once at each pass of its window, i.e.
        # once a stitch, and once more after the stop: as many reports as
        # needle moves, give or take the first and the last (the PC's copies
        # of two message classes need not come in sending order, so they are
        # counted, not paired).
        lengths = [values for kind, values in seen + after if kind == "length"]
        needles = kinds.count("NPX")
        self.assertGreaterEqual(len(lengths), needles - 1, seen)
        self.assertLessEqual(len(lengths), needles + 1, seen)
        text = self.sim.text()
        for unwanted in ("delayed:", "There are more Messages Pending", "Fatal Error"):
            self.assertNotIn(unwanted, text)


if __name__ == "__main__":
    main("usage: zelsim_sewing_test.py <zelsim> <AppData>")
