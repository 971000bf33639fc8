#!/usr/bin/env python3
"""Runs the thread-tension calibration of a running zelsim against its
emulated force gauge: the service sub mode CalibrateThreadTension starts the
regulation script of the run folder, the regulation calibrates its points to
"Regulation Successful!" and appends its records to "Apparatus.xml". The sub
mode CalibrationButtonhole makes the sensor calibration.

Usage: zelsim_calibration_test.py <zelsim> <AppData folder>
"""
import os
import re
import time

from zelsim_process import (ANSWER_GUARD_S, element, frame, main, script_request, ScriptedSimulatorTest,
                            text_string, text_strings)

RUN_GUARD_S = 120


def mode(run_mode, sub_mode):
    return element("CCmdMACChangeSystemMode", f'<RunMode>"{run_mode}"</RunMode><SubMode>"{sub_mode}"</SubMode>')


def test_command(command):
    """A service test command; the script fails when nothing receives it."""
    return element("CCmdMsg", f'<Message TYPE="CMsgSRCTestCommand"><Command>{command} </Command></Message>')


class CalibrationTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-calibration-"

    def wait_for(self, text):
        deadline = time.monotonic() + RUN_GUARD_S
        while time.monotonic() < deadline:
            output = self.sim.text()
            if text in output or "FAILED!" in output:
                return output
            time.sleep(0.2)
        return self.sim.text()

    def test_the_tension_calibration_runs_to_success(self):
        self.assertEqual(self.run_script([mode("Service", "CalibrateThreadTension")]), "onCmdExecuterSuccessful")
        output = self.wait_for("Regulation Successful!")
        self.assertIn("Regulation Successful!", output)
        self.assertNotIn("FAILED!", output)
        # The result record follows once the script has ended.
        deadline = time.monotonic() + RUN_GUARD_S
        path = os.path.join(self.sim.data, "Apparatus.xml")
        log = ""
        while time.monotonic() < deadline and "</measurement>" not in log:
            time.sleep(0.2)
            if os.path.exists(path):
                with open(path, "rb") as data:
                    log = data.read().decode("utf-8")
        for fragment in ("<measurement>\r\n", '<point description="SRC_TTA_LOWER_TENSION_STEPS">\r\n',
                         '<point description="SRC_TTA_HIGHER_TENSION_STEPS">\r\n',
                         '<point description="BurnIn">\r\n', "  <testresult>1.0000</testresult>\r\n",
                         "</measurement>\r\n"):
            self.assertIn(fragment, log)
        self.assertEqual(self.run_script([mode("Service", "Idle")]), "onCmdExecuterSuccessful")

    def script_and_copies(self, commands, linger_s=1.0):
        """(result, texts of the port-5 copies) of a script and of what
        follows it for a while."""
        self.connection.sendall(script_request(commands))
        copies = []
        answer = None
        deadline = time.monotonic() + ANSWER_GUARD_S
        while answer is None:
            port, payload = self.reader.datagram(deadline)
            if port == 2:
                answer = payload.decode("utf-8")
            elif port == 5:
                copies.append("".join(text_strings(payload)))
        end = time.monotonic() + linger_s
        try:
            while True:
                port, payload = self.reader.datagram(end)
                if port == 5:
                    copies.append("".join(text_strings(payload)))
        except TimeoutError:
            pass
        result = re.search(r'<Successful>"(\w+)"</Successful>', answer)
        self.assertIsNotNone(result, answer)
        return result.group(1), copies

    def test_the_buttonhole_sub_mode_makes_the_sensor_calibration(self):
        self.connection.sendall(frame(5, text_string(
            '<Register>1 </Register>\r\n<MessageName>"CMsgCCVCheckConditionSet"</MessageName>\r\n')))
        checks = [c for c in self.script_and_copies([mode("Service", "CalibrationButtonhole"), test_command(0)])[1]
                  if "LMS_ButtonHoleCalibration" in c]
        # The start command checks the calibration's condition set.
        self.assertEqual(len(checks), 1, checks)
        self.assertEqual(self.run_script([mode("Service", "Idle")]), "onCmdExecuterSuccessful")
        # The mode change ended the calibration: a start reaches none.
        checks = [c for c in self.script_and_copies([test_command(0)])[1] if "LMS_ButtonHoleCalibration" in c]
        self.assertEqual(checks, [])
        self.assertNotIn("Fatal Error", self.sim.text())


if __name__ == "__main__":
    main(__doc__)
