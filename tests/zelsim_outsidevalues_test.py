#!/usr/bin/env python3
"""Publishes and requests on port 6, as a PC tool could, every parameter the
machine defines as a number or a bool, each with a text, an empty text, an
empty value, NaN, the infinities, numbers beyond a float, the ends of the
32-bit range and a vector; after each of these, asks for every run mode in
turn. Then, at full speed on one simulator, every bool, number and text
parameter in every one of these forms and as a bool, first all published,
then all requested, form after form, and after them every run mode in turn.
The machine neither asserts nor enters its fatal state, and still runs
scripts.

Usage: zelsim_outsidevalues_test.py <zelsim> <AppData folder>

ZEL_OUTSIDE_FORM=<index> runs one form of VALUES alone, on a simulator of
its own, and ZEL_OUTSIDE_FORM=burst the run at full speed alone; without it
everything runs, one after the other.
"""
import os
import re
import threading
import time
import unittest

from zelsim_process import (ANSWER_GUARD_S, MODE_CHANGED, REFUSED, ServiceSimulatorTest, frame, main, text_string,
                            wait)

DEFINITIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "tables",
                           "parameter_definitions.tsv")

# The definition types a PC may send any other value for.
NUMBER_TYPES = ("bool", "int", "float")
# Those of the run at full speed.
BURST_TYPES = NUMBER_TYPES + ("string",)

# (VARIANT_TYPE, VARIANT_VALUE): of another type, empty, and beyond range.
VALUES = (
    (4, '"abc"'), (4, '""'), (0, None), (3, "nan "), (3, "inf "), (3, "-inf "), (3, "1.000000e+300 "),
    (3, "-1.000000e+300 "), (3, "3.000000e+09 "), (3, "-3.000000e+09 "), (2, "2147483647 "), (2, "-2147483648 "),
    (6, '<VARIANT_VALUE SIZE="1 ">1.000000e+00 </VARIANT_VALUE>'))

# The forms of the run at full speed: a bool is of another type for all
# but the bool parameters.
BURST_VALUES = VALUES + ((1, "1 "),)

# Sewing, Embroidery, Service, Setup, ProductionTest, UICalibration,
# StitchRegulator, TarvoLenzia, Zumrix, Home.
RUN_MODES = range(10)

# A guard against a hang, not a timing goal.
MODE_GUARD_S = 30

NOT_SET = re.compile(r'<Message TYPE="CMsgMACRequestedSystemModeNotSet">\s*<RunMode>(-?\d+) </RunMode>')

BROKEN = ("Assertion failed!", "Fatal Error", "ABORT handler called", "Error! Please restart machine.")


def number_parameters(types=NUMBER_TYPES):
    """{name: id} of the parameters defined as one of the types (a number or
    a bool unless told)."""
    ids = {}
    with open(DEFINITIONS, encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.rstrip("\n").split("\t")
            if fields[0].isdigit() and fields[2] in types:
                ids[fields[1]] = int(fields[0])
    return ids


def variant(tag, variant_type, value):
    if value is None:
        return f'<{tag} TYPE="VARIANT"><VARIANT_TYPE>{variant_type} </VARIANT_TYPE></{tag}>'
    if value.startswith("<"):
        return f'<{tag} TYPE="VARIANT"><VARIANT_TYPE>{variant_type} </VARIANT_TYPE>{value}</{tag}>'
    return (f'<{tag} TYPE="VARIANT"><VARIANT_TYPE>{variant_type} </VARIANT_TYPE>'
            f"<VARIANT_VALUE>{value}</VARIANT_VALUE></{tag}>")


def parameter(id_, variant_type, value):
    return (f'<Parameter TYPE="Parameter"><PARAM_ID>{id_} </PARAM_ID>' + variant("MIN_VALUE", 0, None)
            + variant("VALUE", variant_type, value) + variant("MAX_VALUE", 0, None) + "</Parameter>")


def message(name, body):
    return frame(6, text_string(f'<Message TYPE="{name}">{body}</Message>\r\n'))


class OutsideValuesTest(ServiceSimulatorTest):
    FOLDER_PREFIX = "zel-outsidevalues-"

    def publish_all(self, frames):
        """Sends the port-6 messages one after the other, each once the one
        before has its answer on port 6 (a burst is the service test's)."""
        for message_frame in frames:
            self.connection.sendall(message_frame)
            self.reader.next_on(6)

    def send_at_full_speed(self, frames):
        """Sends the port-6 messages without a pause, reading their answers
        on port 6 while they go, as a PC tool must."""
        def send():
            # Frame by frame: the socket's timeout bounds one whole sendall.
            for message_frame in frames:
                self.connection.sendall(message_frame)

        sender = threading.Thread(target=send, daemon=True)
        sender.start()
        answered = 0
        while answered < len(frames):
            try:
                # A guard against a hang between two answers, not a timing goal.
                port, _payload = self.reader.datagram(time.monotonic() + ANSWER_GUARD_S)
            except (TimeoutError, ConnectionError) as error:
                self.fail(f"{error} after {answered} of {len(frames)} answers:\n" + self.sim.text()[-6000:])
            if port == 6:
                answered += 1
        sender.join()

    def ask_for_mode(self, run_mode):
        """Whether the machine entered the run mode: the request is answered
        by the mode's announcement or by a refusal of it; one refused while
        another change runs is made again, as a busy controller refuses
        one."""
        def answer(text):
            found = MODE_CHANGED.search(text) or NOT_SET.search(text)
            return found is not None and int(found.group(1)) == run_mode

        deadline = time.monotonic() + MODE_GUARD_S
        while time.monotonic() < deadline:
            mark = len(self.sim.text())
            self.publish("CMsgMACChangeSystemMode", f"<RunMode>{run_mode} </RunMode><SubMode>0 </SubMode>")
            texts = self.copies(max(0.0, deadline - time.monotonic()), answer)
            if not texts or not answer(texts[-1]):
                return False
            if MODE_CHANGED.search(texts[-1]):
                return True
            # The refusal is traced before it is sent.
            if REFUSED not in self.sim.text()[mark:]:
                return False
        return False

    def assert_running(self, after):
        self.assertEqual(self.run_script([wait(10)]), "onCmdExecuterSuccessful", self.sim.text()[-3000:])
        self.assertIsNone(self.sim.process.poll(), self.sim.text()[-3000:])
        text = self.sim.text()
        for broken in BROKEN:
            self.assertNotIn(broken, text, f"after {after}:\n" + text[-6000:])

    def test_values_of_another_type_or_beyond_range_halt_no_run_mode(self):
        ids = number_parameters()
        entered = set()
        chosen = os.environ.get("ZEL_OUTSIDE_FORM")
        if chosen == "burst":
            raise unittest.SkipTest("the run at full speed alone")
        for variant_type, value in VALUES if chosen is None else (VALUES[int(chosen)],):
            form = f"type {variant_type} value {value!r}"
            frames = []
            for id_ in ids.values():
                body = parameter(id_, variant_type, value)
                frames += [message("CMsgPARParameterChanged", body), message("CMsgPARChangeParameter", body)]
            self.publish_all(frames)
            self.assert_running(form)
            # Every mode is entered with the values of this form in place.
            for run_mode in RUN_MODES:
                if self.ask_for_mode(run_mode):
                    entered.add(run_mode)
                self.assert_running(f"{form}, run mode {run_mode}")
        self.assertTrue({0, 1, 6} <= entered, f"{entered}:\n" + self.sim.text()[-3000:])
        # Embroidery reads the tension on its way in: a value of another
        # type is told, not taken.
        if chosen is None or int(chosen) == 0:
            text = self.sim.text()
            self.assertTrue(re.search(r"EBY_THREAD_TENSION holds no finite number", text), text[-3000:])

    def test_every_type_in_every_form_at_full_speed_halts_no_run_mode(self):
        chosen = os.environ.get("ZEL_OUTSIDE_FORM")
        if chosen not in (None, "burst"):
            raise unittest.SkipTest("one paced form alone")
        ids = number_parameters(BURST_TYPES)
        frames = []
        for variant_type, value in BURST_VALUES:
            bodies = [parameter(id_, variant_type, value) for id_ in ids.values()]
            frames += [message("CMsgPARParameterChanged", body) for body in bodies]
            frames += [message("CMsgPARChangeParameter", body) for body in bodies]
        self.send_at_full_speed(frames)
        self.assert_running("every form at full speed")
        # The burst makes care steps due: the maintenance popup waits for
        # the operator, modally, while every mode is asked for.
        entered = set()
        for run_mode in RUN_MODES:
            if self.ask_for_mode(run_mode):
                entered.add(run_mode)
            self.assert_running(f"every form at full speed, run mode {run_mode}")
        # ProductionTest and UICalibration are not entered from Setup, nor
        # the modes above StitchRegulator by a request: the others are.
        self.assertEqual(entered, {0, 1, 2, 3, 6}, self.sim.text()[-3000:])


if __name__ == "__main__":
    main(__doc__)
