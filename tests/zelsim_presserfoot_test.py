#!/usr/bin/env python3
"""The presser-foot recognition in a running zelsim: the control panel's
attached presser-foot type is the optical code that the emulated sensor
"diLmsAbSignal" gives two bits at a time under the select outputs; the
recognition reads it, publishes the foot's id and loads the foot's set.

Usage: zelsim_presserfoot_test.py <zelsim> <AppData folder>
"""
from zelsim_process import element, frame, main, ScriptedSimulatorTest, text_string, to_variable


def attach_foot(code):
    """The panel item, sent by class name on port 6 as a PC tool would."""
    return frame(6, text_string(
        '<Message TYPE="CMsgPFEChangeItemValue">\r\n  <itemId>"AttachedPresserFootType"</itemId>\r\n'
        f'  <value>{float(code):e} </value>\r\n</Message>\r\n'))


def check(variable, value, timeout_ms=0):
    return element("CCmdCheckVariable", f'<TimeoutMs>{timeout_ms} </TimeoutMs><Name>"{variable}"</Name>'
                   f"<Value>{float(value):e} </Value>")


class PresserFootRecognitionTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-pfr-"

    def test_the_recognition_boots_with_its_configuration(self):
        text = self.sim.text()
        for failure in ("PFROstra2/Error", "Fatal Error", "Assertion"):
            self.assertNotIn(failure, text)

    def test_the_attached_foots_code_publishes_the_foot_and_loads_its_set(self):
        # The standard foot carries the code 1; a full code takes four ticks.
        self.connection.sendall(attach_foot(1))
        # Asked again until the foot and its set are both published.
        commands = [to_variable("ZEL_PRESSER_FOOT_OPTIC_RECOGNIZED", "foot"), check("foot", 1),
                    to_variable("ZEL_PRESSER_FOOT_RECOGNIZED", "recognized"), check("recognized", 1)]
        self.wait_until(lambda: self.run_script(commands) == "onCmdExecuterSuccessful", "the foot was not recognised")
        text = self.sim.text()
        self.assertNotIn("PFROstra2/Error", text)
        self.assertNotIn("Assertion", text)


if __name__ == "__main__":
    main(__doc__)
