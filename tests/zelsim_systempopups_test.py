#!/usr/bin/env python3
"""The system windows of a running zelsim: the welcome window closes once the
start run mode is entered, key code 600 sent by a script on the service port
opens the machine-state view and a second one closes it, and exception 19
opens the violated-conditions popup on the upper-thread item (34).

Usage: zelsim_systempopups_test.py <zelsim> <AppData folder>
"""
import time

from zelsim_process import ANSWER_GUARD_S, element, main, ScriptedSimulatorTest


def message(kind, body):
    return element("CCmdMsg", f'<Message TYPE="{kind}">{body}</Message>')


def key(pressed):
    return message("CMsgKICKeyStateChanged", f"<KeyCode>600</KeyCode><KeyPressed>{pressed}</KeyPressed>")


class SystemPopupsTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-syspopups-"

    def wait_for(self, text, count=1):
        deadline = time.monotonic() + ANSWER_GUARD_S
        while time.monotonic() < deadline and self.sim.text().count(text) < count:
            time.sleep(0.1)
        return self.sim.text().count(text)

    def test_the_welcome_window_is_gone_once_the_run_mode_starts(self):
        self.assertEqual(self.wait_for("CUIWinWelcome: closes"), 1, self.sim.text())

    def test_key_600_toggles_the_machine_state_view(self):
        before = self.sim.text().count("CUIWinSystemMode: opens on sub mode 216")
        self.assertEqual(self.run_script([key(1), key(0)]), "onCmdExecuterSuccessful", self.sim.text())
        self.assertEqual(self.wait_for("CUIWinSystemMode: opens on sub mode 216", before + 1), before + 1)
        # The second press closes it: a third opens a new tree.
        self.assertEqual(self.run_script([key(1), key(0), key(1), key(0)]), "onCmdExecuterSuccessful")
        self.assertEqual(self.wait_for("CUIWinSystemMode: opens on sub mode 216", before + 2), before + 2)
        self.run_script([key(1), key(0)])

    def test_exception_19_opens_the_violated_conditions_on_the_upper_thread(self):
        commands = [message("CMsgEXMThrowException", '<ID>19 </ID><Severity>1 </Severity><Info>"thread"</Info>')]
        self.assertEqual(self.run_script(commands), "onCmdExecuterSuccessful", self.sim.text())
        self.assertGreaterEqual(self.wait_for("CUIWinViolatedConditions: opens with 1 condition(s), first item 34"), 1,
                                self.sim.text())


if __name__ == "__main__":
    main(__doc__)
