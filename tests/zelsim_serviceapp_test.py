#!/usr/bin/env python3
"""The service sub-application in a running zelsim, driven by a PC tool that
publishes messages by name on port 6 and reads their copies on port 5.

Usage: zelsim_serviceapp_test.py <zelsim> <AppData folder>
"""
import re
import time

from zelsim_process import ANSWER_GUARD_S, UI_INFO_AREAS, ServiceSimulatorTest, frame, main, text_string, trace_level

CHANGE_REQUEST = re.compile(r'<Message TYPE="CMsgMACChangeSystemMode">\s*<RunMode>(-?\d+) </RunMode>\s*'
                            r'<SubMode>(-?\d+) </SubMode>')
RESPONSE = re.compile(r'<Message TYPE="CMsgSRCTestResponse">')
# A quiet time in which nothing may arrive, not a timing goal.
QUIET_S = 1.0
FAILED_LOAD = "Failed to load: servicescriptsstandard.zip|TestMainMotor.xml"


class ServiceAppTest(ServiceSimulatorTest):
    FOLDER_PREFIX = "zel-serviceapp-"
    INFO_AREAS = UI_INFO_AREAS

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        for name in ("CMsgMACChangeSystemMode", "CMsgSRCTestResponse"):
            cls.connection.sendall(frame(5, text_string(
                f'<Register>1 </Register>\r\n<MessageName>"{name}"</MessageName>\r\n')))

    def wait_text(self, text):
        deadline = time.monotonic() + ANSWER_GUARD_S
        while text not in self.sim.text():
            self.assertLess(time.monotonic(), deadline, f"{text!r} not traced")
            time.sleep(0.05)

    def test_the_service_application_serves_and_returns_to_idle_after_a_confirmation(self):
        self.enter(2, 1)
        self.wait_text("UISubAppService: run mode 2, sub mode 1 entered")
        self.assertEqual([trace_level(self.sim.text(), line) for line in
                          ("UISubAppService: run mode 2, sub mode 1 entered", "UIWinService: tree built")],
                         ["Info"] * 2)
        self.publish("CMsgSRCTestUserConfirmed", "<Confirmation>0 </Confirmation>")
        texts = self.copies(ANSWER_GUARD_S, lambda text: CHANGE_REQUEST.search(text) is not None)
        requests = [(int(r), int(s)) for text in texts for r, s in CHANGE_REQUEST.findall(text)]
        self.assertEqual(requests[-1:], [(2, 1)], texts)

    def test_a_start_runs_the_sub_modes_script_only_in_its_own_mode(self):
        # From the service menu: a test of the sewing screen would keep that
        # screen in front.
        self.enter(2, 1)
        self.enter(2, 95)
        self.publish("CMsgSRCTestCommand", "<Command>0 </Command>")
        self.wait_text(FAILED_LOAD)
        self.assertFalse(any(RESPONSE.search(t) for t in self.copies(QUIET_S)))
        failed = self.sim.text().count(FAILED_LOAD)
        self.enter(0, 0)
        self.publish("CMsgSRCTestCommand", "<Command>0 </Command>")
        self.copies(QUIET_S)
        self.assertEqual(self.sim.text().count(FAILED_LOAD), failed, "a start outside the service ran nothing")
        self.assertNotIn("Assertion failed!", self.sim.text())


if __name__ == "__main__":
    main(__doc__)
