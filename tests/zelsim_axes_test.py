#!/usr/bin/env python3
"""Moves the needle position X and the fabric feed Y of a running zelsim
from scripts on the service port and reads their positions back: the
handlers boot with the run folder's configurations, move the emulated
steppers and publish their states.

Usage: zelsim_axes_test.py <zelsim> <AppData folder>
"""
from zelsim_process import element, main, ScriptedSimulatorTest, wait


def check(name, value):
    return element("CCmdCheckVariable", f'<TimeoutMs>0 </TimeoutMs><Name>"{name}"</Name><Value>{value}</Value>')


def message(kind, body):
    return element("CCmdMsg", f'<Message TYPE="{kind}">{body}</Message>')


def publish(kind, body):
    """A message that nobody in the simulator receives (the send reports it)."""
    return element("CCmdTryCatch", element("CCmdMsg", f'<Message TYPE="{kind}">{body}</Message>', "CommandTry")
                   + '<CommandCatch TYPE="NULL"></CommandCatch>')


class AxesTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-axes-"

    def test_both_handlers_read_their_configuration(self):
        text = self.sim.text()
        for area in ("FFYOM2/Error", "NPXOM2/Error", "Fatal Error"):
            self.assertNotIn(area, text)

    def test_the_needle_moves_and_reports_its_position(self):
        # 2.25 mm is 300 steps of the run folder's mapping and back exactly;
        # the shaft stands in the window of the first move.
        commands = [element("CCmdNPXMoveToPositionMm", "<Mm>2.25 </Mm><Behavior>0 </Behavior>"),
                    element("CCmdNPXPositionMmToVariable", '<Variable>"needle"</Variable>'),
                    check("needle", "2.25"),
                    element("CCmdNPXPushPositionMm"),
                    element("CCmdNPXMoveToPositionMm", "<Mm>-1.125 </Mm><Behavior>1 </Behavior>"),
                    element("CCmdNPXPopPositionMm", "<Behavior>1 </Behavior>"),
                    element("CCmdNPXPositionMmToVariable", '<Variable>"needle"</Variable>'),
                    check("needle", "2.25")]
        self.assertEqual(self.run_script(commands), "onCmdExecuterSuccessful", self.sim.text())

    def test_the_feed_moves_and_reports_its_position(self):
        # The first move waits for the feed's window, which the shaft stands in.
        commands = [element("CCmdFFYMoveToVariableMm", '<PositionMm>"2.5"</PositionMm>'),
                    wait(500),
                    element("CCmdFFYWorkFeedMmToVariable", '<WorkFeedMm>"feed"</WorkFeedMm>'),
                    check("feed", "2.5"),
                    element("CCmdFFYPushPosition"),
                    message("CMsgFFYSetWorkFeedMm", "<FeedMm>-0.5 </FeedMm><Behavior>1 </Behavior>"),
                    wait(500),
                    element("CCmdFFYWorkFeedMmToVariable", '<WorkFeedMm>"feed"</WorkFeedMm>'),
                    check("feed", "-0.5"),
                    element("CCmdFFYIsReverseFeed"),
                    element("CCmdFFYPopPosition", "<Behavior>1 </Behavior>"),
                    wait(500),
                    element("CCmdFFYWorkFeedMmToVariable", '<WorkFeedMm>"feed"</WorkFeedMm>'),
                    check("feed", "2.5")]
        self.assertEqual(self.run_script(commands), "onCmdExecuterSuccessful", self.sim.text())

    def test_scripts_answer_for_the_drives_the_simulator_lacks(self):
        # The script publishes the states a fabric-feed-X drive and a clutch
        # drive would: 40 steps are 1 mm of the mapping.
        feed_state = ('<WorkFeedSteps TYPE="CNullableValue"><Value>40 </Value></WorkFeedSteps>'
                      "<WorkFeedMinSteps>0 </WorkFeedMinSteps><WorkFeedMaxSteps>400 </WorkFeedMaxSteps>"
                      "<WorkFeedMinMm>0.0 </WorkFeedMinMm><WorkFeedMaxMm>10.0 </WorkFeedMaxMm>"
                      "<WorkFeedMappingStepOrg>0 </WorkFeedMappingStepOrg>"
                      "<WorkFeedMappingMmOrg>0.0 </WorkFeedMappingMmOrg>")
        to_variable = ('<Name>"Test"</Name><Variable>"limit"</Variable><Max>1 </Max>'
                       "<Permanent>0 </Permanent>")
        commands = [publish("CMsgFFXWorkFeedStateChanged", feed_state),
                    publish("CMsgNBCStateChanged", "<NeedleBarClutchStateClutched>0 </NeedleBarClutchStateClutched>"),
                    wait(100),
                    element("CCmdFFXSetWorkFeedMm", "<Mm>1.0 </Mm>"),
                    element("CCmdFFXPushPositionMm"),
                    element("CCmdFFXPopPositionMm"),
                    element("CCmdNBCState", "<Clutched>0 </Clutched><TimeoutMs>0 </TimeoutMs>"),
                    element("CCmdHSCStart"),
                    element("CCmdCCVLimit", '<Name>"Test"</Name><Value>300.0 </Value><Max>1 </Max>'
                            + element("CCmdCCVLimitToVariable", to_variable, "CommandLimit")),
                    check("limit", "300")]
        self.assertEqual(self.run_script(commands), "onCmdExecuterSuccessful", self.sim.text())


class BootStateTest(ScriptedSimulatorTest):
    """A simulator of its own that nothing has moved: what the handlers
    published after their boot calibrations."""
    FOLDER_PREFIX = "zel-axes-boot-"

    def test_the_boot_calibrations_end_at_the_target_0_and_publish_it(self):
        # The shaft stands in both calibration windows at boot. The runs end
        # at the step 0: the feed's 0 mm and the needle's end of travel,
        # -4.5 mm, so a move of the needle to 0 mm is a move (200 steps).
        commands = [wait(500),
                    element("CCmdFFYWorkFeedMmToVariable", '<WorkFeedMm>"feed"</WorkFeedMm>'),
                    check("feed", "0"),
                    element("CCmdNPXPositionMmToVariable", '<Variable>"needle"</Variable>'),
                    check("needle", "-4.5"),
                    element("CCmdNPXMoveToPositionMm", "<Mm>0.0 </Mm><Behavior>0 </Behavior>"),
                    element("CCmdNPXPositionMmToVariable", '<Variable>"needle"</Variable>'),
                    check("needle", "0")]
        self.assertEqual(self.run_script(commands), "onCmdExecuterSuccessful", self.sim.text())


if __name__ == "__main__":
    main(__doc__)
