#!/usr/bin/env python3
"""Sews the run folder's stored combination in a running zelsim, driven only
through the service port: in the combination mode the script loads it from the
sewing card, the emulated foot control starts the machine, the sewing
controller moves the needle and the feed stitch by stitch through the straight
stitch and the zig-zag, and the break at the zig-zag's end stops the shaft at
the needle's top position with the pedal still pressed. The length measurement
reports once a stitch while a length-control mode is set. The trace link,
attached through the service port's tunnel, raises the sewing controller's and
the start handshake's trace areas to Info, whose lines the check reads.

Until the operator inputs that publish them exist, the script announces the
machine state the condition checks of the sewing mode read: the feed dog up,
threadless stitching off, a sewing presser foot attached, and the needle stop
preselected up.

Usage: zelsim_sewing_test.py <zelsim> <AppData folder>
"""
import os
import re
import struct
import time

from zelsim_process import (ANSWER_GUARD_S, ERROR, WARNING, ScriptedSimulatorTest, TraceLinkTest, announce, element,
                            frame, main, script_request, text_string, text_strings, wait)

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
NEEDLE_STATE = re.compile(r'<Message TYPE="CMsgNPXStateChanged">\s*<PositionSteps TYPE="NullableValue">\s*'
                          r'<IsNull>0 </IsNull>\s*<Value>(-?\d+) </Value>\s*</PositionSteps>\s*<MinSteps>(-?\d+) </MinSteps>\s*'
                          r'<MaxSteps>(-?\d+) </MaxSteps>\s*<MinMm>(\S+) </MinMm>\s*<MaxMm>(\S+) </MaxMm>\s*'
                          r'<MappingStepOrg>(-?\d+) </MappingStepOrg>\s*<MappingMmOrg>(\S+) </MappingMmOrg>')
FEED_STATE = re.compile(r'<Message TYPE="CMsgFFYWorkFeedStateChanged">\s*<WorkFeedSteps TYPE="NullableValue">\s*'
                        r'<IsNull>0 </IsNull>\s*<Value>-?\d+ </Value>\s*</WorkFeedSteps>\s*'
                        r'<WorkFeedMm TYPE="NullableValue">\s*<IsNull>0 </IsNull>\s*<Value>(\S+) </Value>')
FEED_RANGE = re.compile(r'<Message TYPE="CMsgFFYSetMaxTraversingRangeMm">')
OUTPUT = re.compile(r'<Message TYPE="CMsgCMDOutput">.*?"([^"]*)"', re.S)
WATCHED = ("CMsgNPXMoveToPositionMm", "CMsgFFYSetWorkFeedMm", "CMsgFFXSetWorkFeedMm", "CMsgUMSMoveToWindow",
           "CMsgUMSResult", "CMsgUMSDriveState", "CMsgUSCState", "CMsgUSSSet", "CMsgMSSResult", "CMsgUSSState",
           "CMsgLMSValueChanged", "CMsgNPXStateChanged", "CMsgFFYWorkFeedStateChanged",
           "CMsgFFYSetMaxTraversingRangeMm", "CMsgCMDOutput")
KINDS = (("NPX", NEEDLE), ("FFY", FEED_Y), ("FFX", FEED_X), ("window", WINDOW), ("result", RESULT), ("drive", DRIVE),
         ("started", SHAFT), ("security", SECURITY), ("speed", SPEED), ("armed", ARMED), ("length", LENGTH),
         ("NPX state", NEEDLE_STATE), ("FFY state", FEED_STATE), ("FFY range", FEED_RANGE), ("output", OUTPUT))
# The trace areas whose Info lines the check reads: the sewing controller's
# and the start handshake's.
INFO_AREAS = ("SWC", "CMsgUMSImmediatelyBeforeStart")
# The answer of a move without an end: it runs until it is replaced.
ENDLESS = "2147483647"
# The zig-zag's needle positions, one stitch each.
ZIGZAG_MM = [-2.0, 2.0, -2.0, 2.0, -2.0, 2.0]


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


class SewingTest(TraceLinkTest):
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
                port, payload = self.traffic(deadline)
            except TimeoutError:
                continue
            if port == 2:
                answer = re.search(r'<Successful>"(\w+)"</Successful>', payload.decode("utf-8", "replace"))
                seen.append(("script", (answer.group(1) if answer else payload,)))
                continue
            if port != 5:
                continue
            text = "".join(text_strings(payload))
            for kind, pattern in KINDS:
                for found in pattern.finditer(text):
                    seen.append((kind, found.groups()))
        return seen

    def test_the_stored_combination_is_sewn_to_its_break(self):
        self.raise_info_areas(INFO_AREAS)
        self.wait_for_start_stitch()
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
        loading = len(self.traces)
        self.assertEqual(self.run_script([load("TwoPatterns.usd")]), "onCmdExecuterSuccessful")
        # The load sends the stitch snapshot whole and publishes the queued
        # parameters of the new combination.
        snapshot = self.traced(rb" ====> sent snapshot as complete one ", loading)
        queue = self.traced(rb"parameter queue published with (\d+) elements", loading + snapshot.end())
        self.assertGreater(int(queue.group(1)), 0)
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

        # The reference speed of the run: a script sent ahead waits for it
        # and reports it; its first output says it waits, before the pedal
        # is pressed.
        self.connection.sendall(script_request([
            element("CCmdSetVariable", '<Name>"reference"</Name><Value>0</Value>'),
            element("CCmdSetVariable", '<Name>"zero"</Name><Value>0</Value>'),
            element("CCmdPARParameterToVariable", '<ParamName>"ZEL_REFERENCE_SPEED"</ParamName>'
                    '<Variable>"reference"</Variable><UpdatePermanently>1 </UpdatePermanently>'),
            element("CCmdTrace", '<Level>"Info"</Level><Text>"reference speed watched"</Text>'),
            element("CCmdCompareVariable", f'<TimeoutMs>{ANSWER_GUARD_S * 1000} </TimeoutMs><Name1>"reference"</Name1>'
                    '<Comparison>">"</Comparison><Name2>"zero"</Name2>'),
            element("CCmdTraceVariable", '<Level>"Info"</Level><Text>"reference speed "</Text>'
                    '<Variable>"reference"</Variable><TextAfter>""</TextAfter>')]))
        self.events(lambda seen: ("output", ("reference speed watched",)) in seen)

        # Pressed and held: the break at the end stops the machine.
        pressed = len(self.traces)
        self.connection.sendall(item("FootControlSensor", 0.8))
        seen = self.events(lambda seen: ("armed", ("0",)) in seen and ("started", ("0", "0")) in seen
                           and "script" in [kind for kind, _ in seen])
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
        # stitch's 2.5 mm, then the zig-zag's 0.5 mm, with no stitch without
        # feed between; the straight stitch's five stitches take the needle
        # move of each.
        feeds = [float(values[0]) for kind, values in moves if kind == "FFY"]
        self.assertEqual(feeds, [2.5, 0.5], feeds)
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
        # The feed: at most one range before the run (none when the
        # machine's first stitch, loaded at the start, already set it), and
        # each sent feed is reported reached by a state carrying it (counted
        # by value: the two classes' copies need not come in sending order).
        self.assertLessEqual([kind for kind, _ in seen + after].count("FFY range"), 1, seen)
        feed_states = [float(values[0]) for kind, values in seen + after if kind == "FFY state"]
        self.assertEqual(sorted(feed_states), sorted(feeds), seen)
        # The needle: a state reports a reached zig-zag position (within
        # half a step of the mapping); the straight stitch's target 0, which
        # the handler already holds from its calibration, builds no move and
        # so no state. A move still queued takes the next one's target when
        # the stepper lags behind the stitches, and the last one waits for a
        # release window the stopped shaft does not pass: at most one state
        # per zig-zag stitch.
        targets = []
        for kind, values in seen + after:
            if kind == "NPX state":
                steps, min_steps, max_steps, min_mm, max_mm, step_org, mm_org = (float(v) for v in values)
                mm_per_step = (max_mm - min_mm) / (max_steps - min_steps)
                mm = mm_org + (steps - step_org) * mm_per_step
                target = min(set(ZIGZAG_MM), key=lambda value: abs(value - mm))
                self.assertLessEqual(abs(target - mm), mm_per_step / 2, values)
                targets.append(target)
        self.assertTrue(0 < len(targets) <= len(ZIGZAG_MM), seen)

        # The start: the sewing controller confirms the handshake before the
        # start, and the drive publishes the speed it runs at, not above the
        # start move's.
        confirmed = self.traced(rb"Confirmed by SWC::", pressed)
        self.assertIn(("script", ("onCmdExecuterSuccessful",)), seen, seen)
        reference = [re.fullmatch(r"reference speed\s+(-?\d+)\s*", values[0]) for kind, values in seen
                     if kind == "output"]
        reference = [int(found.group(1)) for found in reference if found]
        self.assertEqual(len(reference), 1, seen)
        self.assertTrue(0 < reference[0] <= int(start[4]), (reference, start))
        # The stop: the break controller is back in regular sewing (one
        # trace stream, so in order), and the security circuit ends released
        # and reported inactive.
        self.traced(rb" -----> regularSewing entered ", pressed + confirmed.end())
        self.assertEqual([values for kind, values in seen + after if kind == "security"][-1], ("0",), seen)
        self.assertEqual([values for kind, values in seen + after if kind == "armed"][-1], ("0",), seen)

        text = self.sim.text()
        for unwanted in ("delayed:", "There are more Messages Pending", "Fatal Error"):
            self.assertNotIn(unwanted, text)
            # Since the trace link is attached the lines come on the trace port.
            self.assertNotIn(unwanted.encode(), self.traces)
        self.assertNotIn(b"Assertion", self.traces)


class StoredCombinationTest(TraceLinkTest):
    FOLDER_PREFIX = "zel-storedcombination-"

    def test_the_run_folders_combination_loads_without_a_report(self):
        """A fresh simulator loads its own combination in single and in
        combination mode: the processor reports nothing (each report is an
        Info line of "SWC"), no "SWC" or "USP" line is a warning or an error,
        and no message pool runs low."""
        self.raise_info_areas(("SWC", "USP"))
        for combination in ("0 ", "1 "):
            since = len(self.traces)
            self.assertEqual(self.run_script([change("SEW_MODE_IS_COMBINATION", BOOL, combination)]),
                             "onCmdExecuterSuccessful")
            self.assertEqual(self.run_script([load("TwoPatterns.usd")]), "onCmdExecuterSuccessful")
            loaded = self.traced(rb" USD loaded ", since)
            # The load's reports come while it is processed, before the
            # snapshot is sent and the queued parameters are published.
            snapshot = self.traced(rb" ====> sent snapshot as complete one ", since + loaded.end())
            self.traced(rb"parameter queue published with \d+ elements", since + loaded.end() + snapshot.end())
            lines = self.traces[since:]
            self.assertNotIn(b"CSwcErrorHandler: ", lines, combination)
            self.assertNotIn(b"USD isNull", lines, combination)
            # A trace record starts with its area's hash and its level.
            for name in ("SWC", "USP"):
                for level in (ERROR, WARNING):
                    self.assertNotIn(struct.pack("<IB", self.areas[name][0], level), lines, (name, level, combination))
        for unwanted in (b"MemoryPoolEmpty", b" is full, msg is ignored"):
            self.assertNotIn(unwanted, self.traces)
            self.assertNotIn(unwanted.decode(), self.sim.text())
        # A load forbids and allows the motor start three times within a few
        # milliseconds; on a busy machine those six wait for the drive's
        # thread, and their pool still stays above its low mark, as every
        # other does.
        alarms = [found.group() for found in re.finditer(rb"MemoryPoolLow.{0,40}", self.traces + self.sim.text().encode(),
                                                          re.S)]
        self.assertEqual(alarms, [])


class SecuringPatternsTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-securing-"
    # The panel's key 7, in the window.
    KEY_7 = (36, 302)
    # The "Utility" device's securing and tie-up patterns the stitch manager
    # loads together; the securing data stays for its own request.
    LOADED = ("Tie-up 1", "Tie-up 2", "Tie-up 3", "Tie-up 4", "Tie-up data", "Securing in line",
              "Securing on position", "Basic securing")

    def test_the_securing_patterns_load_from_a_fresh_run_folder(self):
        """Key 7 has the stitch manager load its securing patterns from the
        "Utility" device: each is read from the run folder once, taken into
        the class's archive, and none is missing."""
        folder = os.path.join(self.sim.data, "Utility")
        self.assertEqual(sorted(os.listdir(folder)), sorted(self.LOADED + ("Securing data",)))
        x, y = self.KEY_7
        click = element("CCmdPDCClick", f"<PositionX>{x} </PositionX><PositionY>{y} </PositionY>")
        self.assertEqual(self.run_script([click]), "onCmdExecuterSuccessful")
        self.wait_until(lambda: os.listdir(folder) == ["Securing data"], "the securing patterns were not taken in")
        self.assertTrue(os.path.exists(os.path.join(self.sim.data, "Utility.oba")))
        text = self.sim.text()
        self.assertNotIn("could not be selected", text)
        self.assertNotIn("Securing Stitch not found", text)
        # The patterns are read on the storage handler's thread and counted
        # on the sewing controller's: no thread-binding report stops it.
        self.assertNotIn("ABORT handler", text)


if __name__ == "__main__":
    main("usage: zelsim_sewing_test.py <zelsim> <AppData>")
