#!/usr/bin/env python3
"""The motor steps of the service screens in a running zelsim: a Start in the
stitch-width step runs its shipped script against the emulated stepper, which
ends passed, and the operator's OK returns to (Service, Idle).

Usage: zelsim_servicechecks_test.py <zelsim> <AppData folder>
"""
import re

from zelsim_process import ANSWER_GUARD_S, FOOT_READY, UI_INFO_AREAS, CopyingSimulatorTest, element, main

CHANGE_REQUEST = re.compile(r'<Message TYPE="CMsgMACChangeSystemMode">\s*<RunMode>(-?\d+) </RunMode>\s*'
                            r'<SubMode>(-?\d+) </SubMode>')
RESPONSE = re.compile(r'<Message TYPE="CMsgSRCTestResponse">\s*<Response>(-?\d+) </Response>')
# The whole script's moves, with room to spare; not a timing goal.
STEP_GUARD_S = 60.0


def attach_foot():
    """The control panel's presser-foot type 3: the stitch-regulator foot."""
    return element("CCmdMsg", '<Message TYPE="CMsgPFEChangeItemValue"><itemId>"AttachedPresserFootType"</itemId>'
                   f'<value>{3.0:e} </value></Message>')


class ServiceChecksTest(CopyingSimulatorTest):
    FOLDER_PREFIX = "zel-servicechecks-"
    SCRIPT_GUARD_S = ANSWER_GUARD_S + 10
    WATCHED = ("CMsgMACChangeSystemMode", "CMsgSRCTestResponse")
    INFO_AREAS = UI_INFO_AREAS

    def run_step(self, sub_mode):
        """The test responses of a Start in the step, up to its verdict."""
        self.enter(2, 1)
        self.enter(2, sub_mode)
        self.publish("CMsgSRCTestCommand", "<Command>0 </Command>")
        texts = self.copies(STEP_GUARD_S,
                            lambda text: any(r in ("3", "4") for r in RESPONSE.findall(text)))
        return [int(r) for text in texts for r in RESPONSE.findall(text)]

    def test_each_shipped_stepper_script_passes_against_its_emulated_stepper(self):
        for sub_mode, name in ((78, "TestSteppingMotorNPX"), (77, "TestSteppingMotorFFY"),
                               (83, "TestSteppingMotorPFP"), (81, "TestSteppingMotorTTA")):
            with self.subTest(name=name):
                responses = self.run_step(sub_mode)
                self.assertEqual(responses[:1], [1])
                self.assertEqual(responses[-1:], [3], self.sim.text()[-4000:])

    def test_the_stitch_width_step_runs_its_script_to_passed_and_ok_returns_to_idle(self):
        responses = self.run_step(78)
        self.assertEqual(responses[-1:], [3], self.sim.text()[-4000:])
        self.publish("CMsgSRCTestUserConfirmed", "<Confirmation>0 </Confirmation>")
        texts = self.copies(ANSWER_GUARD_S, lambda text: CHANGE_REQUEST.search(text) is not None)
        requests = [(int(r), int(s)) for text in texts for r, s in CHANGE_REQUEST.findall(text)]
        self.assertEqual(requests[-1:], [(2, 1)], texts)
        self.assertNotIn("Assertion failed!", self.sim.text())

    def test_with_the_foot_attached_the_motor_step_keeps_its_own_verdict_and_the_sensor_step_answers(self):
        mark = len(self.sim.text())
        self.assertEqual(self.run_script([attach_foot()]), "onCmdExecuterSuccessful", self.sim.text())
        self.wait_for_trace(FOOT_READY, mark)
        # The motor step's verdict is its own script's: no sensor test answers.
        self.assertEqual(self.run_step(78), [1, 3], self.sim.text()[-4000:])
        # The sensor step has no script: what answers is the sensor test.
        self.enter(2, 1)
        self.enter(2, 50)
        self.publish("CMsgSRCTestCommand", "<Command>0 </Command>")
        texts = self.copies(ANSWER_GUARD_S, lambda text: RESPONSE.search(text) is not None)
        self.assertIn(1, [int(r) for text in texts for r in RESPONSE.findall(text)], self.sim.text()[-4000:])


if __name__ == "__main__":
    main(__doc__)
