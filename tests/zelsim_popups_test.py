#!/usr/bin/env python3
"""The system popups of a running zelsim: an exception sent by a script on
the service port opens the exceptions popup with its row, and the boot
leaves no assertion and the popups closed.

Usage: zelsim_popups_test.py <zelsim> <AppData folder>
"""
import time

from zelsim_process import ANSWER_GUARD_S, element, main, ScriptedSimulatorTest


def message(kind, body):
    return element("CCmdMsg", f'<Message TYPE="{kind}">{body}</Message>')


class PopupsTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-popups-"

    def test_a_boot_leaves_no_assertion_and_the_popups_closed(self):
        text = self.sim.text()
        self.assertNotIn("assert", text.lower())
        self.assertNotIn("CUIWinExceptions: opens", text)

    def test_an_exception_from_a_script_opens_the_exceptions_popup(self):
        commands = [message("CMsgEXMThrowException", '<ID>4 </ID><Severity>1 </Severity><Info>"Test"</Info>')]
        self.assertEqual(self.run_script(commands), "onCmdExecuterSuccessful", self.sim.text())
        deadline = time.monotonic() + ANSWER_GUARD_S
        while time.monotonic() < deadline and "CUIWinExceptions: opens" not in self.sim.text():
            time.sleep(0.1)
        self.assertIn('CUIWinExceptions: opens with 1 exception(s), first "Test"', self.sim.text())


if __name__ == "__main__":
    main(__doc__)
