#!/usr/bin/env python3
"""The stitch-regulator foot in a running zelsim: the foot manager polls the
emulated foot on "uartVsr", initialises it once it is attached (from its
bootloader into its application) and announces it as
VSR_PRESSER_FOOT_INSTALLED; detached, it is announced absent and the polling
goes on.

Usage: zelsim_vsr_test.py <zelsim> <AppData folder>
"""
import os
import re
import sys
import tempfile
import unittest

from zelsim_process import FrameReader, end_class_simulator, start as start_simulator, wait_for_run_mode
from zelsim_service_test import script_request

ZELSIM = None
APPDATA = None


def element(kind, body=""):
    return f'<Element TYPE="{kind}">{body}</Element>'


def attach_foot(attached):
    """The control panel's presser-foot type: 3 is the stitch-regulator foot."""
    return element("CCmdMsg", '<Message TYPE="CMsgPFEChangeItemValue"><itemId>"AttachedPresserFootType"</itemId>'
                   f'<value>{3.0 if attached else 0.0:e} </value></Message>')


def installed_to_variable():
    return element("CCmdPARParameterToVariable", '<ParamName>"VSR_PRESSER_FOOT_INSTALLED"</ParamName>'
                   '<Variable>"installed"</Variable><UpdatePermanently>1 </UpdatePermanently>')


def check_installed(value, timeout_ms):
    return element("CCmdCheckVariable", f'<TimeoutMs>{timeout_ms} </TimeoutMs><Name>"installed"</Name>'
                   f"<Value>{float(value):e} </Value>")


def wait(ms):
    return element("CCmdWait", f"<TimeoutMs>{ms} </TimeoutMs>")


class StitchRegulatorFootTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="zel-vsr-")
        try:
            cls.sim, cls.connection = start_simulator(ZELSIM, APPDATA, cls.folder)
            cls.reader = FrameReader(cls.connection)
            wait_for_run_mode(cls.connection, cls.reader)
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        end_class_simulator(cls)

    def run_script(self, commands):
        self.connection.sendall(script_request(commands))
        answer = self.reader.next_on(2, 30).decode("utf-8")
        result = re.search(r'<Successful>"(\w+)"</Successful>', answer)
        self.assertIsNotNone(result, answer)
        return result.group(1)

    def test_an_attached_foot_is_initialised_and_announced_and_a_detached_one_is_polled(self):
        # Detached at the start: polled every second without an answer.
        self.assertEqual(self.run_script([wait(2500)]), "onCmdExecuterSuccessful")
        # Announced once the foot has answered; the variable follows it from then on.
        commands = [attach_foot(True), wait(6000), installed_to_variable(), check_installed(1, 0),
                    attach_foot(False), check_installed(0, 10000), wait(1500)]
        self.assertEqual(self.run_script(commands), "onCmdExecuterSuccessful", self.sim.text())
        text = self.sim.text()
        self.assertNotIn("Assertion", text)
        self.assertNotIn("Fatal Error", text)
        # The range came from the stored configuration, which has every value.
        self.assertNotIn("has no range for VSR_MODE", text)
        self.assertNotIn("without VSR_RESOLUTION_RETRY_MAX", text)
        # The first identification succeeds: the line's resets leave no stale bytes.
        self.assertNotIn("VSR-Command execution command", text)
        self.assertNotIn("Unknown Window: ASL_", text)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ZELSIM, APPDATA = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
