#!/usr/bin/env python3
"""Boots zelsim and works its emulated foot control from the service port:
plugged in, at rest and then pressed forward, the pedal asks for a start at
the speed of pedal and slider, and upper-shaft control answers it. Nothing
stands in for the machine: upper-shaft control of the sewing mode activates
the foot control, and the pressed pedal closes the security circuit
"diScActivationFootControl" that the upper-shaft security reports.

Usage: zelsim_speed_test.py <zelsim> <AppData folder>
"""
import re
import shutil
import sys
import tempfile
import time
import unittest

from zelsim_process import (ANSWER_GUARD_S, FrameReader, element, frame, script_request, start as start_simulator,
                            text_string, text_strings, wait_for_run_mode)

ZELSIM = None
APPDATA = None

SPEED_REQUEST = re.compile(r'<Message TYPE="CMsgMSSSet">\s*<State>(-?\d+) </State>\s*<Value>(\d+) </Value>\s*'
                           r'</Message>\s*<MessageId>(\d+) </MessageId>')
SPEED_RESULT = re.compile(r'<Message TYPE="CMsgMSSResult">\s*<Id>(\d+) </Id>\s*<State>(-?\d+) </State>')
SECURITY = re.compile(r'<Message TYPE="CMsgUSSState">\s*<Active>(\d) </Active>')
START_FC = 1


def message(name, body):
    return frame(6, text_string(f'<Message TYPE="{name}">\r\n{body}</Message>\r\n'))


def item(name, value):
    return message("CMsgPFEChangeItemValue", f'  <itemId>"{name}"</itemId>\r\n  <value>{value} </value>\r\n')


class SpeedTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zel-speed-")
        self.sim = None

    def tearDown(self):
        if self.sim is not None and self.sim.process.poll() is None:
            self.sim.kill()
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_the_pedal_asks_for_a_start_and_upper_shaft_control_answers(self):
        self.sim, connection = start_simulator(ZELSIM, APPDATA, self.folder)
        with connection:
            reader = FrameReader(connection)
            wait_for_run_mode(connection, reader)
            for name in ("CMsgMSSSet", "CMsgMSSResult", "CMsgUSSState"):
                connection.sendall(frame(5, text_string(
                    f'<Register>1 </Register>\r\n<MessageName>"{name}"</MessageName>\r\n')))
            connection.sendall(item("StartStopUnitSensor", 0.85))
            connection.sendall(item("FootControlConnected", 1))
            # Polled every 200 ms and at rest for 500 ms once the sensor is
            # active, the foot control is taken: it says so in MSS_FC_CONNECTED.
            connection.sendall(script_request([
                element("CCmdSetVariable", '<Name>"connected"</Name><Value>0</Value>'),
                element("CCmdPARParameterToVariable", '<ParamName>"MSS_FC_CONNECTED"</ParamName>'
                        '<Variable>"connected"</Variable><UpdatePermanently>1 </UpdatePermanently>'),
                element("CCmdCheckVariable", f'<TimeoutMs>{ANSWER_GUARD_S * 1000} </TimeoutMs>'
                        '<Name>"connected"</Name><Value>1.000000e+00 </Value>')]))
            answer = reader.next_on(2, ANSWER_GUARD_S + 5).decode("utf-8")
            self.assertIn("onCmdExecuterSuccessful", answer, self.sim.text())
            connection.sendall(item("FootControlSensor", 0.8))
            deadline = time.monotonic() + ANSWER_GUARD_S
            secured = False
            started = None
            # By request: the states upper-shaft control answered. The PC's
            # copies of two message classes need not come in sending order.
            answers = {}
            while not secured or started is None or START_FC not in answers.get(started[1], []):
                self.assertLess(time.monotonic(), deadline, self.sim.text())
                try:
                    port, payload = reader.datagram(deadline)
                except TimeoutError:
                    continue
                if port != 5:
                    continue
                text = "".join(text_strings(payload))
                secured = secured or any(active == "1" for active in SECURITY.findall(text))
                for state, value, sequence in SPEED_REQUEST.findall(text):
                    if int(state) == START_FC and started is None:
                        started = (int(value), int(sequence))
                for request, state in SPEED_RESULT.findall(text):
                    answers.setdefault(int(request), []).append(int(state))
            # Slider 869 of 1023, pedal 157 of 200.
            self.assertEqual(started[0], 66)
        self.assertEqual(self.sim.stop(), 0, self.sim.text())
        self.assertNotIn("Fatal Error", self.sim.text())
        self.assertNotIn("Assertion", self.sim.text())


if __name__ == "__main__":
    ZELSIM, APPDATA = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
