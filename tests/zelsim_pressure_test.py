#!/usr/bin/env python3
"""The presser-foot pressure in a running zelsim: the component boots with
the run folder's configuration, calibrates the presser-foot stepper
"stPresserFoot", publishes its state and moves it on a script's request.

Usage: zelsim_pressure_test.py <zelsim> <AppData folder>
"""
from zelsim_process import element, main, ScriptedSimulatorTest, until


def check(name, value, timeout_ms=0):
    return element("CCmdCheckVariable", f'<TimeoutMs>{timeout_ms} </TimeoutMs><Name>"{name}"</Name>'
                   f"<Value>{value}</Value>")


class PresserFootPressureTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-pfp-"

    def test_the_component_boots_with_its_configuration(self):
        text = self.sim.text()
        for failure in ("PFPNG1/Error", "PCS/Error", "PFPControlNG1/Error", "Fatal Error", "Assertion"):
            self.assertNotIn(failure, text)

    def test_the_calibrated_stepper_reports_its_position_and_moves(self):
        # The calibration leaves the stepper at 0 steps (10.5 mm); 5.0 mm is
        # (5.0 - 10.5) x 39.5 = -217 steps. The first command gives the
        # session its variables; each read is repeated until the calibration
        # or the move has ended.
        read = element("CCmdPFPCurrentPositionToVariable", '<Variable>"foot"</Variable>')
        commands = [element("CCmdTimeToVariable", '<Name>"start"</Name>'),
                    until([read, check("foot", "0")]),
                    read,
                    check("foot", "0"),
                    element("CCmdPFPStepperMoveToPositionMm", "<PositionMm>5.0 </PositionMm>"),
                    until([read, check("foot", "-217")]),
                    read,
                    check("foot", "-217")]
        self.assertEqual(self.run_script(commands), "onCmdExecuterSuccessful", self.sim.text())


if __name__ == "__main__":
    main(__doc__)
