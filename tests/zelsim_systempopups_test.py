#!/usr/bin/env python3
"""The system windows of a running zelsim: the welcome window closes once the
start run mode is entered, key code 600 sent by a script on the service port
opens the machine-state view and a second one closes it, exception 19
opens the violated-conditions popup on the upper-thread item (34), and the
maintenance popup that a lubrication due opens closes once its counter is
reset. The popups' Info lines are read as a PC reads them: over the trace link, with
their area raised to Info.

Usage: zelsim_systempopups_test.py <zelsim> <AppData folder>
"""
import time

from zelsim_process import (ANSWER_GUARD_S, INFO, UI_INFO_AREAS, ScriptedSimulatorTest, TraceLinkTest, announce, element,
                            main, trace_level)


def message(kind, body):
    return element("CCmdMsg", f'<Message TYPE="{kind}">{body}</Message>')


def key(pressed):
    return message("CMsgKICKeyStateChanged", f"<KeyCode>600</KeyCode><KeyPressed>{pressed}</KeyPressed>")


class SystemPopupsTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-syspopups-"
    # The welcome window says at Info that it closes.
    INFO_AREAS = UI_INFO_AREAS

    def wait_for(self, text, count=1):
        deadline = time.monotonic() + ANSWER_GUARD_S
        while time.monotonic() < deadline and self.sim.text().count(text) < count:
            time.sleep(0.1)
        return self.sim.text().count(text)

    def test_the_maintenance_popup_closes_once_its_counter_is_reset(self):
        self.close_boot_boxes()
        behind = self.sewing_screen_at_rest()
        due = announce("ZEL_STITCHES_OVER_LUBRICATION", 2, "5 ")
        self.assertEqual(self.run_script([due]), "onCmdExecuterSuccessful", self.sim.text())
        self.wait_until(lambda: self.differing(behind, self.snapshot()) > 0.2, "the maintenance popup does not open")
        # The popup runs modally inside the model's notification: the reset
        # reaches the model all the same.
        reset = announce("ZEL_STITCHES_OVER_LUBRICATION", 2, "0 ")
        self.assertEqual(self.run_script([reset]), "onCmdExecuterSuccessful", self.sim.text())
        self.wait_until(lambda: self.differing(behind, self.snapshot()) < 0.02, "the popup stays after the reset")

    def test_the_welcome_window_is_gone_once_the_run_mode_starts(self):
        self.assertEqual(self.wait_for("CUIWinWelcome: closes"), 1, self.sim.text())
        self.assertEqual(trace_level(self.sim.text(), "CUIWinWelcome: closes"), "Info")


class PopupLinesTest(TraceLinkTest):
    """Reads the popups' lines, which are Info lines of UICUtil, on the trace
    link, with the area raised to Info as a PC raises it."""

    def setUp(self):
        self.records = []
        self.raise_info_areas(("UICUtil",))

    def traffic(self, deadline):
        port, payload = super().traffic(deadline)
        if port == 80:
            self.records.append(payload)
        return port, payload

    datagram = traffic

    def level_of(self, text):
        """The trace type of the first record that holds the text."""
        return next(record[4] for record in self.records if text.encode() in record)


class SystemPopupsLinkTest(PopupLinesTest):
    FOLDER_PREFIX = "zel-syspopups-link-"

    def wait_for(self, text, count=1):
        """The number of the text's lines on the trace link, once there are
        count of them."""
        pattern = text.encode()
        deadline = time.monotonic() + ANSWER_GUARD_S
        while time.monotonic() < deadline and self.traces.count(pattern) < count:
            try:
                self.traffic(deadline)
            except TimeoutError:
                break
        return self.traces.count(pattern)

    def test_key_600_toggles_the_machine_state_view(self):
        before = self.traces.count(b"CUIWinSystemMode: opens on sub mode 216")
        self.assertEqual(self.run_script([key(1), key(0)]), "onCmdExecuterSuccessful", self.sim.text())
        self.assertEqual(self.wait_for("CUIWinSystemMode: opens on sub mode 216", before + 1), before + 1)
        self.assertEqual(self.level_of("CUIWinSystemMode: opens"), INFO)
        # The second press closes it: a third opens a new tree.
        self.assertEqual(self.run_script([key(1), key(0), key(1), key(0)]), "onCmdExecuterSuccessful")
        self.assertEqual(self.wait_for("CUIWinSystemMode: opens on sub mode 216", before + 2), before + 2)
        self.run_script([key(1), key(0)])

    def test_exception_19_opens_the_violated_conditions_on_the_upper_thread(self):
        commands = [message("CMsgEXMThrowException", '<ID>19 </ID><Severity>1 </Severity><Info>"thread"</Info>')]
        self.assertEqual(self.run_script(commands), "onCmdExecuterSuccessful", self.sim.text())
        self.assertGreaterEqual(self.wait_for("CUIWinViolatedConditions: opens with 1 condition(s), first item 34"), 1,
                                self.sim.text())
        self.assertEqual(self.level_of("CUIWinViolatedConditions: opens"), INFO)


if __name__ == "__main__":
    main(__doc__)
