#!/usr/bin/env python3
"""The stitch-regulator foot in a running zelsim: the foot manager polls the
emulated foot on "uartVsr", initialises it once it is attached (from its
bootloader into its application) and announces it as
VSR_PRESSER_FOOT_INSTALLED; detached, it is announced absent and the polling
goes on.

Usage: zelsim_vsr_test.py <zelsim> <AppData folder>
"""
import time

from zelsim_process import (ANSWER_GUARD_S, element, frame, main, MODE_CHANGED, script_request, ScriptedSimulatorTest,
                            text_string, text_strings, wait)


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


class StitchRegulatorFootTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-vsr-"
    SCRIPT_GUARD_S = ANSWER_GUARD_S + 10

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

    def test_a_forced_update_flashes_the_firmware_file_page_by_page(self):
        # The update's outcome and the system's sub modes, copied to port 5.
        for name in ("CMsgASLUpdateSuccessful", "CMsgASLUpdateFailed"):
            self.connection.sendall(frame(5, text_string(
                f'<Register>1 </Register>\r\n<MessageName>"{name}"</MessageName>\r\n')))
        commands = [attach_foot(True), wait(6000), installed_to_variable(), check_installed(1, 0),
                    element("CCmdMsg", '<Message TYPE="CMsgASLForceUpdate"></Message>'), wait(12000),
                    check_installed(1, 0)]
        self.connection.sendall(script_request(commands))
        copies = []
        deadline = time.monotonic() + 60
        while True:
            port, payload = self.reader.datagram(deadline)
            text = "".join(text_strings(payload))
            if port == 5:
                copies.append(text)
            elif port == 2 and "<Successful>" in text:
                break
        self.assertIn('<Successful>"onCmdExecuterSuccessful"</Successful>', text, self.sim.text())
        sub_modes = [int(found.group(2)) for found in map(MODE_CHANGED.search, copies) if found]
        self.assertIn(121, sub_modes, copies)
        self.assertNotEqual(sub_modes[-1], 121, "back from the update's sub mode")
        self.assertTrue(any("CMsgASLUpdateSuccessful" in copy for copy in copies), copies)
        self.assertFalse(any("CMsgASLUpdateFailed" in copy for copy in copies), copies)
        text = self.sim.text()
        self.assertNotIn("CDownload failed", text)
        self.assertNotIn("Assertion", text)

if __name__ == "__main__":
    main(__doc__)
