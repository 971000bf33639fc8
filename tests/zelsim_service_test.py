#!/usr/bin/env python3
"""Runs command scripts and sends messages through the service port of a
running zelsim, as a PC tool does.

Usage: zelsim_service_test.py <zelsim> <AppData folder>

The machine controller switches messaging on once the system is
initialised: message timers count and published messages reach their
receivers, PC clients on port 5 among them.
"""
import os
import re
import struct
import sys
import tempfile
import time
import unittest
import zlib

from zelsim_process import (ANSWER_GUARD_S, MODE_CHANGED, FrameReader, TunnelReader, commands_of, element,
                            end_class_simulator, frame, script_request, start as start_simulator, text_string,
                            text_strings, trace_area_list, wait_for_run_mode)

ZELSIM = None
APPDATA = None


def composite(commands):
    """A composite as one command of a script."""
    return element("CCmdComposite", commands_of(commands))


def set_variable(name, value):
    return element("CCmdSetVariable", f'<Name>"{name}"</Name><Value>{value}</Value>')


def calculate(result, first, operator, second):
    return element("CCmdCalculateVariable", f'<NameResult>"{result}"</NameResult><Name1>"{first}"</Name1>'
                   f'<Calculation>"{operator}"</Calculation><Name2>"{second}"</Name2>')


def parameter_command(code, *fields):
    """One command of the parameter remote control: code, id, value."""
    return frame(1, struct.pack("<I" + "i" * len(fields), code, *fields))


def trace_areas(payload):
    """{name: hash} of the monitor's list of trace areas."""
    return {name: hash_value for name, hash_value, _level in trace_area_list(payload)}


def trace_levels(payload):
    """{name: level} of the monitor's list of trace areas."""
    return {name: level for name, _hash, level in trace_area_list(payload)}


def value_message(name, value):
    return f'<Message TYPE="CMsgValue">\r\n  <Name>"{name}"</Name>\r\n  <Value>{value:e} </Value>\r\n</Message>\r\n'


class ServicePortTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="zel-service-")
        try:
            cls.sim, cls.connection = start_simulator(ZELSIM, APPDATA, cls.folder)
            cls.reader = FrameReader(cls.connection)
            wait_for_run_mode(cls.connection, cls.reader)
            cls.tunnel = TunnelReader(cls.reader)
            # Attach as a PC tool; the answer to "alive?" comes after the
            # attachment has opened the ports.
            cls.connection.sendall(frame(0, struct.pack("<I", 3)) + frame(0, struct.pack("<I", 4)))
            while True:
                payload = cls.reader.next_on(0)
                if len(payload) >= 4 and struct.unpack("<I", payload[:4])[0] == 4:
                    break
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        end_class_simulator(cls)

    def run_script(self, commands):
        """(result, variables) of the script's answer on port 2."""
        self.connection.sendall(script_request(commands))
        return self.script_answer()

    def script_answer(self):
        answer = self.reader.next_on(2).decode("utf-8")
        self.assertTrue(answer.startswith("<Response_CSI>") and answer.endswith("</Response_CSI>"), answer)
        self.assertEqual(int(answer[14:24]), len(answer) - 24 - len("</Response_CSI>"), answer)
        result = re.search(r'<Successful>"(\w+)"</Successful>', answer)
        self.assertIsNotNone(result, answer)
        variables = {name: float(value) for name, value in re.findall(
            r'<Key>"([^"]*)"</Key>\s*<Value TYPE="CVariable">\s*<VariableValue>([^<]*)</VariableValue>', answer)}
        return result.group(1), variables

    def variable_request(self, text):
        self.connection.sendall(frame(22, text_string(text)))

    def test_scripts_answer_with_their_result_and_variables(self):
        cases = [
            ("composite, variables and calculation",
             [set_variable("a", 2), composite([set_variable("b", 3), calculate("c", "a", "*", "b")]),
              calculate("d", "c", "-", "1")],
             "onCmdExecuterSuccessful", {"a": 2.0, "b": 3.0, "c": 6.0, "d": 5.0}),
            ("a failing command ends the script",
             [set_variable("a", 1), element("CCmdFail"), set_variable("z", 1)],
             "onCmdExecuterFailed", {"a": 1.0}),
            ("a calculation over a variable that does not exist fails",
             [set_variable("a", 2), calculate("c", "a", "+", "missing")],
             "onCmdExecuterFailed", {"a": 2.0}),
        ]
        for name, commands, result, variables in cases:
            with self.subTest(name):
                self.assertEqual(self.run_script(commands), (result, variables))

    def test_the_condition_checks_answer_scripts(self):
        check = element("CCmdCCVCheckAndAssertConditionSet", '<ConditionSetName>"SWC_SewingMode"</ConditionSetName>'
                        '<TimeoutMs>2000</TimeoutMs><Result>1</Result>')
        # The set holds items that the simulator does not sense yet: the
        # answer comes either way, by the result or by the timeout.
        result, _variables = self.run_script([check])
        self.assertIn(result, ("onCmdExecuterSuccessful", "onCmdExecuterFailed"))
        # A set nobody configured is empty, so fulfilled; an item that nobody
        # ever published counts as fulfilled; a name that is no item fails.
        self.assertEqual(self.run_script([element("CCmdCCVCheckConditionSet",
                                                  '<ConditionSetName>"NoSuchSet"</ConditionSetName>')]),
                         ("onCmdExecuterSuccessful", {}))
        self.assertEqual(self.run_script([element("CCmdCCVConditionItemIsFulfilled",
                                                  '<ConditionItemName>"OpticalFilterSet"</ConditionItemName>')]),
                         ("onCmdExecuterSuccessful", {}))
        self.assertEqual(self.run_script([element("CCmdCCVConditionItemIsFulfilled",
                                                  '<ConditionItemName>"UNDEFINED"</ConditionItemName>')]),
                         ("onCmdExecuterFailed", {}))
        # The run folder's sets were loaded: only the unknown one is traced.
        deadline = time.monotonic() + ANSWER_GUARD_S
        while "Conditionset NoSuchSet is not configured!!!" not in self.sim.text():
            self.assertLess(time.monotonic(), deadline, "the unconfigured set was not traced")
            time.sleep(0.05)
        self.assertNotIn("Conditionset SWC_SewingMode is not configured", self.sim.text())

    def test_a_waiting_script_can_be_asked_and_aborted(self):
        # A wait of a minute: the script is still there to be asked and
        # aborted on port 22.
        self.connection.sendall(script_request([set_variable("x", 1), element("CCmdWait", "<TimeoutMs>60000</TimeoutMs>")]))
        # Messages flow now: the question may overtake the script's start.
        deadline = time.monotonic() + ANSWER_GUARD_S
        while True:
            self.variable_request("x ?")
            answer = text_strings(self.reader.next_on(22))
            if answer == ["x 1.000000"]:
                break
            self.assertEqual(answer, ["x", " ---"])
            self.assertLess(time.monotonic(), deadline, "the script never set its variable")
            time.sleep(0.05)
        self.variable_request("$abort 1")
        result, variables = self.script_answer()
        self.assertEqual(result, "onCmdExecuterFailed")
        self.assertEqual(variables.get("x"), 1.0)
        # No script runs any more.
        self.variable_request("x ?")
        self.assertEqual(text_strings(self.reader.next_on(22)), ["x", " ---"])

    def test_mode_commands_check_and_change_the_system_mode(self):
        def mode(kind, run_mode, sub_mode, timeout=None):
            body = f'<RunMode>"{run_mode}"</RunMode><SubMode>"{sub_mode}"</SubMode>'
            if timeout is not None:
                body = f"<TimeoutMs>{timeout}</TimeoutMs>" + body
            return element(kind, body)

        self.assertEqual(self.run_script([mode("CCmdMACCheckSystemMode", "Sewing", "", 0)]),
                         ("onCmdExecuterSuccessful", {}))
        # The boot registered this client for the mode announcements.
        self.connection.sendall(script_request([
            mode("CCmdMACChangeSystemMode", "Service", "Idle"),
            mode("CCmdMACCheckSystemMode", "Service", "Idle", 0),
            mode("CCmdMACChangeSystemMode", "Sewing", "Default")]))
        announced = []
        answer = None
        deadline = time.monotonic() + ANSWER_GUARD_S
        # The copies on port 5 may come after the script's answer. A request
        # for the mode in force is answered with its announcement once more:
        # a repeat of the mode just announced is no change.
        while answer is None or len(announced) < 2:
            port, payload = self.reader.datagram(deadline)
            if port == 5:
                for r, s in MODE_CHANGED.findall("".join(text_strings(payload))):
                    if announced[-1:] != [(int(r), int(s))]:
                        announced.append((int(r), int(s)))
            elif port == 2:
                answer = payload.decode("utf-8")
        self.assertIn('<Successful>"onCmdExecuterSuccessful"</Successful>', answer)
        self.assertEqual(announced, [(2, 1), (0, 0)])

    def test_a_message_sent_on_port_6_is_published_and_copied_to_port_5(self):
        self.connection.sendall(frame(5, text_string('<Register>1 </Register>\r\n<MessageName>"CMsgValue"</MessageName>\r\n')))
        self.connection.sendall(frame(6, text_string(value_message("abc", 1.5))))
        # Echoes of the boot wait's mode requests may still be on their way.
        first = text_strings(self.reader.next_on(6))
        while len(first) == 1 and "CMsgMACChangeSystemMode" in first[0]:
            first = text_strings(self.reader.next_on(6))
        self.assertEqual(len(first), 1)
        sent = re.fullmatch(re.escape(value_message("abc", 1.5)) + r'<MessageId>(\d+) </MessageId>\r\n'
                            r'<MessageName>"CMsgValue"</MessageName>\r\n', first[0])
        self.assertIsNotNone(sent, first[0])
        # So may the announcements that answer them.
        copy = "".join(text_strings(self.reader.next_on(5)))
        while MODE_CHANGED.search(copy) and "CMsgValue" not in copy:
            copy = "".join(text_strings(self.reader.next_on(5)))
        self.assertTrue(copy.startswith(value_message("abc", 1.5)), copy)
        self.assertIn(f"<MessageId>{sent.group(1)} </MessageId>", copy)

    def traffic(self, deadline):
        """(port, payload) of the next datagram, of the channel or of the
        monitor link."""
        return self.tunnel.datagram(deadline)

    def monitor_areas(self):
        """The payload of the monitor port's next list of trace areas (code 1)."""
        deadline = time.monotonic() + ANSWER_GUARD_S
        while True:
            port, payload = self.traffic(deadline)
            if port == 81 and len(payload) >= 4 and struct.unpack("<I", payload[:4])[0] == 1:
                return payload

    def test_the_parameter_remote_control_takes_its_commands_on_port_1(self):
        # The remote control's Info lines show once the monitor port, inside
        # the tunnel, sets its area's level.
        self.connection.sendall(frame(89, frame(81, struct.pack("<I", 0))))
        areas = trace_areas(self.monitor_areas())
        self.assertIn("PAC", areas)
        self.connection.sendall(frame(89, frame(81, struct.pack("<IIi", 3, areas["PAC"], 4))))
        # Requests are taken in order: once the list comes again, so has the
        # level; the list shows it.
        self.connection.sendall(frame(89, frame(81, struct.pack("<I", 0))))
        self.assertEqual(trace_levels(self.monitor_areas()).get("PAC"), 4)

        # The trace lines now reach the PC on the trace port 80. A parameter
        # nobody has published is answered with nothing.
        self.connection.sendall(parameter_command(1, 180) + parameter_command(3, 180, 700) +
                                parameter_command(5, 180) + parameter_command(4) +
                                parameter_command(1, 5000) + parameter_command(2, 180))
        expected = [b"Start listen Parameter 180", b"Change Parameter 180 to Value 700", b"Save Parameter 180",
                    b"unknown command 4", b"Parameter 5000 cannot be listened to", b"Stop listen Parameter 180"]
        traces = b""
        deadline = time.monotonic() + ANSWER_GUARD_S
        while not all(text in traces for text in expected):
            port, payload = self.traffic(deadline)
            self.assertNotEqual(port, 1, "port 1 answered a parameter that has no value")
            if port == 80:
                traces += payload


    def test_the_display_snapshot_answers_on_port_85(self):
        """Port 85 is on the monitor link, inside the tunnel."""
        def ask(*fields):
            self.connection.sendall(frame(89, frame(85, struct.pack("<" + "i" * len(fields), *fields))))

        def answer():
            deadline = time.monotonic() + ANSWER_GUARD_S
            while True:
                port, payload = self.traffic(deadline)
                if port == 85:
                    return payload

        # An unknown command and a click too short are dropped; what follows
        # is answered.
        ask(7)
        ask(1, 1, 10)
        ask(2)
        self.assertEqual(struct.unpack("<i", answer()), (256,))
        ask(1, 1, 1, 1)
        self.assertEqual(struct.unpack("<i", answer()), (0,))
        for text in ("unknown command 7", "datagram too short for command 1"):
            deadline = time.monotonic() + ANSWER_GUARD_S
            while text not in self.sim.text():
                self.assertLess(time.monotonic(), deadline, text + " was not traced")
                time.sleep(0.05)

        # The screen window's screen object (the headless window has one),
        # deflated.
        ask(0)
        reply = answer()
        flags, bits, width, height, _transparent = struct.unpack("<BBHHI", reply[:10])
        pixels = zlib.decompress(reply[10:])
        self.assertEqual((flags & 0x80, bits), (0, 32))
        self.assertGreater(width * height, 0)
        self.assertEqual(len(pixels), (width * height * bits + 7) // 8)

if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ZELSIM, APPDATA = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
