#!/usr/bin/env python3
"""Drives the thread-tension stepper of a running zelsim from scripts on the
service port: the manager boots on its thread "TTA" with the run folder's
configuration, references "stThreadTension" and answers the tension
commands with the emulated stepper's positions.

Usage: zelsim_tension_test.py <zelsim> <AppData folder>
"""
from zelsim_process import element, main, ScriptedSimulatorTest


def check(name, value):
    return element("CCmdCheckVariable", f'<TimeoutMs>0 </TimeoutMs><Name>"{name}"</Name><Value>{value}</Value>')


def set_variable(name, value):
    return element("CCmdSetVariable", f'<Name>"{name}"</Name><Value>{value}</Value>')


def tension(code, timeout_ms):
    return element("CCmdTTASetThreadTension",
                   f"<ThreadTension>{code} </ThreadTension><TimeOut>{timeout_ms} </TimeOut>")


def move(steps):
    return element("CCmdTTAStepperMoveToPosition", f"<PositionSteps>{steps} </PositionSteps>")


class TensionTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-tension-"

    def test_the_handler_read_its_configuration(self):
        text = self.sim.text()
        for area in ("TTANG1/Error", "Fatal Error"):
            self.assertNotIn(area, text)

    def test_tension_codes_and_positions_move_the_stepper(self):
        # No tension is the run folder's position 10; 10 is the maximum
        # tension's 40 steps.
        commands = [tension(0, 2000),
                    tension(10, 2000),
                    element("CCmdTTAStepperPushPosition"),
                    move(200),
                    set_variable("target", "120.0"),
                    element("CCmdTTAStepperMoveToVariable", '<PositionSteps>"target"</PositionSteps>'),
                    check("target", "120"),
                    element("CCmdTTAStepperPopPosition"),
                    tension(-1, 2000)]
        self.assertEqual(self.run_script(commands), "onCmdExecuterSuccessful", self.sim.text())

    def test_a_pop_without_a_push_fails(self):
        self.assertEqual(self.run_script([element("CCmdTTAStepperPopPosition")]), "onCmdExecuterFailed")


if __name__ == "__main__":
    main(__doc__)
