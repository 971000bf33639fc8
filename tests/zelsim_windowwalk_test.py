#!/usr/bin/env python3
"""A new user's walk through the front window of a headless zelsim, made by
clicks in window coordinates only (CCmdPDCClick), as the README's "Using it"
gives it: the search by number chooses the machine's own zig-zag, the knobs
widen and lengthen it, a presser foot is put on from the panel, the pedal
with the feed dog lowered from the panel opens the violated-conditions box,
raising the feed dog clears it, and the pedal pressed again sews the
zig-zag; the pattern-end key stops the machine at the zig-zag's end with the
pedal held, and the pedal's second click lets go; the securing key secures
the next seam with the machine's own securing patterns. Then every run mode a
user reaches is visited (the stitch regulator by putting its foot on), and
the log holds no Error line but those of the machine's own conditions. The
port-5 copies of the machine's messages and the parameter checks only watch.

Usage: zelsim_windowwalk_test.py <zelsim> <AppData folder>
"""
import os
import re
import struct
import time

from zelsim_process import (BOOT_GUARD_S, MODE_CHANGED, REFUSED, TraceLinkTest, check_parameter, element, frame, main,
                            script_request, text_string, text_strings)
import zelsim_sewing_test as sewing
from zelsim_sewing_test import BOOL, INT, STRING, WATCHED as SEWING_WATCHED

SCREEN_X, SCREEN_Y = 138, 8
# Window points of the controls the walk uses.
SEARCH, DIGIT_2, CONFIRM = (817 + 0, 45), (729, 178), (799, 357)
FEED_DOG, SLIDER, PEDAL = (1050, 700), (65, 449), (200, 650)
KNOB_1_PLUS, KNOB_2_PLUS = (1092, 202), (1092, 328)
FOOT_TYPE_1 = (321, 600)
PATTERN_END = (97, 302)
BOX = re.compile(rb"CUIWinViolatedConditions: opens with (\d+) condition\(s\), first item (\d+)")
SECURING_KEY = (36, 302)
FOOT_READY_LINE = "CASL: the foot's service information is read"
FAULTS = ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error")
# An Error or FatalError line, on the output and on the trace link.
ERROR_LINE = re.compile(r"^.*/(?:Fatal)?Error/.*$", re.M)
ERROR = 2
# The encoding of each item's value in a trace record, by its tag; texts (4)
# and raw blocks (1) carry their length.
ITEM_FORMAT = {0: "<H", 2: "<b", 3: "<B", 5: "<d", 6: "<f", 7: "<i", 8: "<h", 9: "<I", 10: "<H"}
# The Error lines a normal run writes for a condition a real machine is in.
MACHINES_OWN = (
    # The machine starts in sewing, so no embroidery module is attached: a
    # machine with one starts in embroidery. The boot's connection check
    # gets no answer from the module.
    "Embroidery is not possible: embroideryscripts.zip will not be loaded",
    # A fresh run folder's EEPROM was never written: the serial number is
    # taken from the configuration into it, and the next start is calm.
    "Ivalid Serial Number",
    "Write valid Serial Number",
    # The stitch-regulator foot taken off answers no more: its absence is
    # found by the command that times out.
    "VSR-Command execution:  Uart Timeout",
)
# (run mode, sub mode) of the modes a user reaches from sewing.
SEWING, EMBROIDERY, SERVICE, SETUP, STITCH_REGULATOR = (0, 0), (1, 0), (2, 1), (3, 1), (6, 6)


def click(point):
    return element("CCmdPDCClick", f"<PositionX>{point[0]} </PositionX><PositionY>{point[1]} </PositionY>")


def record_line(record):
    """(trace type, the record's texts after its time stamp) of one trace
    record of the trace link."""
    level, at, texts = record[4], 10, []
    while at < len(record) and record[at] != 11:
        tag, at = record[at], at + 1
        if tag == 4:
            (length,) = struct.unpack_from("<H", record, at)
            texts.append(record[at + 2:at + 2 + length].decode("utf-8", "replace"))
            at += 2 + length
        elif tag == 1:
            (length,) = struct.unpack_from("<i", record, at)
            at += 4 + length
        else:
            texts.append(str(struct.unpack_from(ITEM_FORMAT[tag], record, at)[0]))
            at += struct.calcsize(ITEM_FORMAT[tag])
    return level, "".join(texts[1:])


def put_foot_on(foot_type):
    """The panel's presser-foot type: 1 the standard foot, 3 the
    stitch-regulator foot."""
    return element("CCmdMsg", '<Message TYPE="CMsgPFEChangeItemValue"><itemId>"AttachedPresserFootType"</itemId>'
                   f"<value>{float(foot_type):e} </value></Message>")


class WindowWalkTest(TraceLinkTest):
    FOLDER_PREFIX = "zel-windowwalk-"
    events = sewing.SewingTest.events

    def traffic(self, deadline):
        """Keeps each trace record of the trace link as (type, line)."""
        port, payload = super().traffic(deadline)
        if port == 80:
            self.records.append(record_line(payload))
        return port, payload

    datagram = traffic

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

    def test_a_user_chooses_sews_and_stops_by_clicks(self):
        self.wait_for_start_stitch()
        self.records = []
        # The violated-conditions box tells what it opens with at Info, and
        # the stitch-regulator foot when it has been read.
        self.raise_info_areas(sewing.INFO_AREAS + ("UICUtil", "ASL"))
        for name in SEWING_WATCHED:
            self.connection.sendall(frame(5, text_string(
                f'<Register>1 </Register>\r\n<MessageName>"{name}"</MessageName>\r\n')))
        # The sewing screen starts on the first practical stitch.
        self.holds("SEW_COMBINATION_NUMBER", INT, "1 ")
        # A sewing foot put on from the panel is recognised.
        self.clicks(FOOT_TYPE_1)
        self.holds("ZEL_PRESSER_FOOT_NAME", STRING, '"STANDARD"')
        # The machine's zig-zag by its number.
        self.press_on_new_page([click(SEARCH)])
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
        self.pedal_at_rest()
        self.clicks(PEDAL)

        def zigzag(seen):
            needle = [float(values[0]) for kind, values in seen if kind == "NPX"]
            # The needle swings sideways, stitch after stitch, to both sides
            # of the centre.
            return (sum(1 for a, b in zip(needle, needle[1:]) if abs(b - a) >= 1.9) >= 4
                    and min(needle) < -0.5 < 0.5 < max(needle))

        seen = self.events(zigzag, guard=BOOT_GUARD_S)
        self.assertIn(("started", ("1", "0")), seen)
        # The pattern-end key stops the machine at the zig-zag's end, the
        # pedal still held; let go, the pedal ends the seam.
        self.clicks(PATTERN_END)
        stopped = self.events(lambda later: ("started", ("0", "0")) in later, guard=BOOT_GUARD_S)
        self.assertIn(("window", ("USC_NeedleStopTop",)), [(k, v[:1]) for k, v in stopped])
        self.clicks(PEDAL)
        self.pedal_at_rest()
        self.secure()
        self.visit_run_modes()
        text = self.sim.text()
        for fault in FAULTS:
            self.assertNotIn(fault, text)
        errors = ERROR_LINE.findall(text) + [line for level, line in self.records if level <= ERROR]
        self.assertEqual([line for line in errors if not any(own in line for own in MACHINES_OWN)], [])
        # The stitch regulator's range has steps: the emulated foot's sensor
        # resolution is a real foot's.
        self.assertEqual([line for _level, line in self.records if "invalid Ranges" in line], [])

    def pedal_at_rest(self):
        """Until the machine has seen the pedal let go: a press the foot
        control's reading never saw let go starts nothing."""
        self.events(lambda later: ("armed", ("0",)) in later, guard=BOOT_GUARD_S)

    def secure(self):
        """The securing key secures the next seam: the machine's securing
        patterns are taken in and the securing stitch is found."""
        folder = os.path.join(self.sim.data, "Utility")
        mark = len(self.traces)
        self.clicks(SECURING_KEY)
        deadline = time.monotonic() + BOOT_GUARD_S
        while os.listdir(folder) != ["Securing data"]:
            self.assertLess(time.monotonic(), deadline, f"the securing patterns stayed: {os.listdir(folder)}")
            time.sleep(0.05)
        self.clicks(PEDAL)
        self.events(lambda seen: ("started", ("1", "0")) in seen, guard=BOOT_GUARD_S)
        self.clicks(PEDAL)
        self.events(lambda seen: ("started", ("0", "0")) in seen, guard=BOOT_GUARD_S)
        log = self.sim.text() + self.traces[mark:].decode("utf-8", "replace")
        self.assertNotIn("Securing Stitch not found", log)
        self.assertNotIn("could not be selected", log)

    def mode_entered(self, mode, publish):
        """Publishes (again while a change refuses it) until the mode is
        announced."""
        deadline = time.monotonic() + BOOT_GUARD_S
        while True:
            mark = len(self.sim.text()), len(self.traces)
            publish()
            while True:
                self.assertLess(time.monotonic(), deadline, f"{mode} was not entered:\n{self.sim.text()[-3000:]}")
                try:
                    port, payload = self.datagram(time.monotonic() + 0.2)
                except TimeoutError:
                    port, payload = None, b""
                if port == 5:
                    found = MODE_CHANGED.search("".join(text_strings(payload)))
                    if found and (int(found.group(1)), int(found.group(2))) == mode:
                        return
                refused = self.sim.text()[mark[0]:] + self.traces[mark[1]:].decode("utf-8", "replace")
                if REFUSED in refused:
                    time.sleep(0.2)
                    break

    def enter(self, mode):
        body = f"<RunMode>{mode[0]} </RunMode><SubMode>{mode[1]} </SubMode>"
        self.mode_entered(mode, lambda: self.connection.sendall(
            frame(6, text_string(f'<Message TYPE="CMsgMACChangeSystemMode">{body}</Message>\r\n'))))

    def visit_run_modes(self):
        # The stitch regulator is entered by putting its foot on, and left
        # by putting the standard foot on again.
        self.mode_entered(STITCH_REGULATOR, lambda: self.run_script([put_foot_on(3)]))
        # Taken off once it is read, as a user does.
        deadline = time.monotonic() + BOOT_GUARD_S
        while not any(FOOT_READY_LINE in line for _level, line in self.records):
            self.assertLess(time.monotonic(), deadline, "the stitch-regulator foot was not read")
            try:
                self.datagram(time.monotonic() + 0.1)
            except TimeoutError:
                pass
        self.mode_entered(SEWING, lambda: self.run_script([put_foot_on(1)]))
        for mode in (EMBROIDERY, SETUP, SERVICE):
            self.enter_shown(mode)
            self.enter_shown(SEWING)

    def enter_shown(self, mode):
        """Enters the mode and waits until its screen shows and rests, as a
        user looks at it before going on."""
        before = self.settled_snapshot()
        self.enter(mode)
        self.wait_until(lambda: self.differing(before, self.snapshot()) > 0.01, f"{mode} shows no screen of its own")
        self.settled_snapshot()


if __name__ == "__main__":
    main(__doc__.strip().split("\n\n")[-1])
