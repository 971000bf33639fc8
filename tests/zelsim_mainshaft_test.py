#!/usr/bin/env python3
"""Turns the main shaft of a running zelsim from a script on the service
port: a key press arms the upper-shaft security, and a move to a window then
turns the emulated motor until the shaft stands in it.

Usage: zelsim_mainshaft_test.py <zelsim> <AppData folder>
"""
from zelsim_process import ANSWER_GUARD_S, commands_of, element, main, ScriptedSimulatorTest, wait


def key(pressed):
    """The safety circuit's key line, as the control panel sets it."""
    return element("CCmdMsg", '<Message TYPE="CMsgPFEChangeItemValue"><itemId>"SCKeySenseActive"</itemId>'
                   f'<value>{1.0 if pressed else 0.0:e} </value></Message>')


def check_state(active, timeout_ms, tag="Element"):
    return element("CCmdUSSCheckState", f"<TimeoutMs>{timeout_ms} </TimeoutMs><Active>{int(active)} </Active>", tag)


def move(window, timeout_ms, tag="Element"):
    return element("CCmdUMSMoveToWindow", f'<WindowName>"{window}"</WindowName><SoftStop>0 </SoftStop>'
                   f"<Direction>1 </Direction><Rotations>1 </Rotations><Speed>300 </Speed>"
                   f"<TimeoutMs>{timeout_ms} </TimeoutMs>", tag)


class MainShaftTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-mainshaft-"

    def test_the_boot_has_both_managers(self):
        text = self.sim.text()
        self.assertNotIn("Main Motor Blocked", text)
        self.assertNotIn("not found", text)

    def test_an_armed_security_lets_the_shaft_turn_to_the_window(self):
        # Without a press the security is off and the start is refused.
        self.assertEqual(self.run_script([check_state(False, 0), move("USC_NeedleStopTop", 3000)]), "onCmdExecuterFailed")
        turning = element("CCmdComposite", commands_of([wait(100), check_state(True, 0)]), "Command2")
        # The key is let go once the press has armed the security.
        commands = [key(True), check_state(True, ANSWER_GUARD_S * 1000), key(False), check_state(True, 500),
                    element("CCmdParallel", move("USC_NeedleStopTop", 3000, "Command1") + turning),
                    # Released after the stop, it goes off once the retrigger time is over.
                    check_state(False, 2000)]
        self.assertEqual(self.run_script(commands), "onCmdExecuterSuccessful", self.sim.text())


if __name__ == "__main__":
    main(__doc__)
