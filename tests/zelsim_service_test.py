#!/usr/bin/env python3
"""Runs command scripts and sends messages through the service port of a
running zelsim, as a PC tool does.

Usage: zelsim_service_test.py <zelsim> <AppData folder>

Nothing in the running process switches messaging on yet: the machine
controller does that once the system is initialised, and it is not built.
Until then message timers do not count and every published message is held,
so what is checked here is what works without them; the checks of timed
scripts and of messages read back on port 5 take their place when messaging
is switched on.
"""
import os
import re
import shutil
import struct
import sys
import tempfile
import time
import unittest

from zelsim_process import (ANSWER_GUARD_S, FrameReader, frame, start as start_simulator, text_string,
                            text_strings)

ZELSIM = None
APPDATA = None


def element(kind, body=""):
    return f'<Element TYPE="{kind}">{body}</Element>'


def commands_of(commands):
    return f'<Commands SIZE="{len(commands)}">' + "".join(commands) + "</Commands>"


def composite(commands):
    """A composite as one command of a script."""
    return element("CCmdComposite", commands_of(commands))


def script(commands):
    return f'<OBJECT><CCmdComposite ID="0" VERSION="0">{commands_of(commands)}</CCmdComposite></OBJECT>'


def script_request(commands):
    body = script(commands).encode("utf-8")
    return frame(2, b"<CSI_Command>" + b"%10d" % len(body) + body + b"</CSI_Command>")


def set_variable(name, value):
    return element("CCmdSetVariable", f'<Name>"{name}"</Name><Value>{value}</Value>')


def calculate(result, first, operator, second):
    return element("CCmdCalculateVariable", f'<NameResult>"{result}"</NameResult><Name1>"{first}"</Name1>'
                   f'<Calculation>"{operator}"</Calculation><Name2>"{second}"</Name2>')


def value_message(name, value):
    return f'<Message TYPE="CMsgValue">\r\n  <Name>"{name}"</Name>\r\n  <Value>{value:e} </Value>\r\n</Message>\r\n'


class ServicePortTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="zel-service-")
        try:
            cls.sim, cls.connection = start_simulator(ZELSIM, APPDATA, cls.folder)
            cls.sim.wait_for_boot()
            cls.reader = FrameReader(cls.connection)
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
        connection = getattr(cls, "connection", None)
        if connection is not None:
            connection.close()
        sim = getattr(cls, "sim", None)
        try:
            if sim is not None:
                code = sim.stop()
                text = sim.text()
                if code != 0 or "Assertion" in text:
                    raise AssertionError(f"zelsim ended with {code}:\n{text}")
        finally:
            shutil.rmtree(cls.folder, ignore_errors=True)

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

    def test_a_timed_command_waits_until_the_script_is_aborted(self):
        # Message timers count once messaging is switched on: until then a
        # wait of 10 ms never ends, and the script is still there to be
        # asked and aborted on port 22.
        self.connection.sendall(script_request([set_variable("x", 1), element("CCmdWait", "<TimeoutMs>10</TimeoutMs>")]))
        self.variable_request("x ?")
        self.assertEqual(text_strings(self.reader.next_on(22)), ["x 1.000000"])
        self.variable_request("$abort 1")
        result, variables = self.script_answer()
        self.assertEqual(result, "onCmdExecuterFailed")
        self.assertEqual(variables.get("x"), 1.0)
        # No script runs any more.
        self.variable_request("x ?")
        self.assertEqual(text_strings(self.reader.next_on(22)), ["x", " ---"])

    def test_a_message_sent_on_port_6_is_published_and_held(self):
        self.connection.sendall(frame(5, text_string('<Register>1 </Register>\r\n<MessageName>"CMsgValue"</MessageName>\r\n')))
        self.connection.sendall(frame(6, text_string(value_message("abc", 1.5))))
        first = text_strings(self.reader.next_on(6))
        self.assertEqual(len(first), 1)
        sent = re.fullmatch(re.escape(value_message("abc", 1.5)) + r'<MessageId>(\d+) </MessageId>\r\n'
                            r'<MessageName>"CMsgValue"</MessageName>\r\n', first[0])
        self.assertIsNotNone(sent, first[0])

        # Published, the message would be copied to port 5 by a receive event
        # queued on the message controller's thread ahead of the next
        # request. Held until messaging is switched on, nothing comes.
        self.connection.sendall(frame(6, text_string(value_message("def", 2.0))))
        deadline = time.monotonic() + ANSWER_GUARD_S
        while True:
            port, payload = self.reader.datagram(deadline)
            self.assertNotEqual(port, 5, "a message reached port 5, so messaging is on: check the copy instead")
            if port == 6:
                break
        second = re.search(r"<MessageId>(\d+) </MessageId>", text_strings(payload)[0])
        self.assertGreater(int(second.group(1)), int(sent.group(1)))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ZELSIM, APPDATA = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
