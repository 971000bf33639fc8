#!/usr/bin/env python3
"""Moves the needle position X and the fabric feed Y of a running zelsim
from scripts on the service port and reads their positions back: the
handlers boot with the run folder's configurations, move the emulated
steppers and publish their states, also for requests on the message port,
where a repeated target builds and reports nothing.

Usage: zelsim_axes_test.py <zelsim> <AppData folder>
"""
import re
import time

from zelsim_process import ANSWER_GUARD_S, element, frame, main, ScriptedSimulatorTest, text_string, text_strings, until

NEEDLE_STATE = re.compile(r'<Message TYPE="CMsgNPXStateChanged">\s*<PositionSteps TYPE="NullableValue">'
                          r'\s*<IsNull>0 </IsNull>\s*<Value>(-?\d+) </Value>')
FEED_STATE = re.compile(r'<Message TYPE="CMsgFFYWorkFeedStateChanged">\s*<WorkFeedSteps TYPE="NullableValue">'
                        r'\s*<IsNull>0 </IsNull>\s*<Value>(-?\d+) </Value>\s*</WorkFeedSteps>'
                        r'\s*<WorkFeedMm TYPE="NullableValue">\s*<IsNull>0 </IsNull>\s*<Value>([-0-9.e+]+) </Value>')


def check(name, value):
    return element("CCmdCheckVariable", f'<TimeoutMs>0 </TimeoutMs><Name>"{name}"</Name><Value>{value}</Value>')


def message(kind, body):
    return element("CCmdMsg", f'<Message TYPE="{kind}">{body}</Message>')


def publish(kind, body):
    """A message that nobody in the simulator receives (the send reports it)."""
    return element("CCmdTryCatch", element("CCmdMsg", f'<Message TYPE="{kind}">{body}</Message>', "CommandTry")
                   + '<CommandCatch TYPE="NULL"></CommandCatch>')


FEED_TO_VARIABLE = element("CCmdFFYWorkFeedMmToVariable", '<WorkFeedMm>"feed"</WorkFeedMm>')
NEEDLE_TO_VARIABLE = element("CCmdNPXPositionMmToVariable", '<Variable>"needle"</Variable>')


class AxesTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-axes-"
    started = False

    def setUp(self):
        # The stitch the sewing screen chooses at the start moves both axes:
        # the moves here come after it.
        if not AxesTest.started:
            self.wait_for_start_stitch()
            AxesTest.started = True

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
        def reached(mm):
            # Until the move has ended there.
            return until([FEED_TO_VARIABLE, check("feed", mm)])

        commands = [element("CCmdFFYMoveToVariableMm", '<PositionMm>"2.5"</PositionMm>'),
                    reached("2.5"),
                    FEED_TO_VARIABLE,
                    check("feed", "2.5"),
                    element("CCmdFFYPushPosition"),
                    message("CMsgFFYSetWorkFeedMm", "<FeedMm>-0.5 </FeedMm><Behavior>1 </Behavior>"),
                    reached("-0.5"),
                    FEED_TO_VARIABLE,
                    check("feed", "-0.5"),
                    element("CCmdFFYIsReverseFeed"),
                    element("CCmdFFYPopPosition", "<Behavior>1 </Behavior>"),
                    reached("2.5"),
                    FEED_TO_VARIABLE,
                    check("feed", "2.5")]
        self.assertEqual(self.run_script(commands), "onCmdExecuterSuccessful", self.sim.text())

    def test_scripts_answer_for_the_drives_the_simulator_lacks(self):
        # The script publishes the states a fabric-feed-X drive and a clutch
        # drive would: 40 steps are 1 mm of the mapping.
        feed_state = ('<WorkFeedSteps TYPE="NullableValue"><IsNull>0 </IsNull><Value>40 </Value></WorkFeedSteps>'
                      "<WorkFeedMinSteps>0 </WorkFeedMinSteps><WorkFeedMaxSteps>400 </WorkFeedMaxSteps>"
                      "<WorkFeedMinMm>0.0 </WorkFeedMinMm><WorkFeedMaxMm>10.0 </WorkFeedMaxMm>"
                      "<WorkFeedMappingStepOrg>0 </WorkFeedMappingStepOrg>"
                      "<WorkFeedMappingMmOrg>0.0 </WorkFeedMappingMmOrg>")
        to_variable = ('<Name>"Test"</Name><Variable>"limit"</Variable><Max>1 </Max>'
                       "<Permanent>0 </Permanent>")
        commands = [publish("CMsgFFXWorkFeedStateChanged", feed_state),
                    publish("CMsgNBCStateChanged", "<NeedleBarClutchStateClutched>0 </NeedleBarClutchStateClutched>"),
                    element("CCmdFFXSetWorkFeedMm", "<Mm>1.0 </Mm>"),
                    element("CCmdFFXPushPositionMm"),
                    element("CCmdFFXPopPositionMm"),
                    element("CCmdNBCState", f"<Clutched>0 </Clutched><TimeoutMs>{ANSWER_GUARD_S * 1000} </TimeoutMs>"),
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
        # -4.5 mm, so a move of the needle to 0 mm is a move (200 steps);
        # the machine's first stitch, chosen at the start, may already have
        # taken its place (the needle at 0 mm, its feed 2.5 mm).
        def at(feed, needle):
            return self.run_script([FEED_TO_VARIABLE, check("feed", feed), NEEDLE_TO_VARIABLE,
                                    check("needle", needle)]) == "onCmdExecuterSuccessful"

        self.wait_until(lambda: at("0", "-4.5") or at("2.5", "0"),
                        "the boot calibrations do not end at 0 mm and -4.5 mm")
        commands = [element("CCmdNPXMoveToPositionMm", "<Mm>0.0 </Mm><Behavior>0 </Behavior>"),
                    element("CCmdNPXPositionMmToVariable", '<Variable>"needle"</Variable>'),
                    check("needle", "0")]
        self.assertEqual(self.run_script(commands), "onCmdExecuterSuccessful", self.sim.text())


class MessagePortTest(ScriptedSimulatorTest):
    """Requests sent on the message port as the sewing axes send them, and
    the states the handlers publish, registered on port 5."""
    FOLDER_PREFIX = "zel-axes-ports-"
    # After the expected states: how long no further one may come.
    QUIET_S = 0.5

    def send(self, kind, body):
        self.connection.sendall(frame(6, text_string(f'<Message TYPE="{kind}">\r\n{body}</Message>\r\n')))

    def states(self, count, quiet_s=QUIET_S):
        """(needle steps, (feed steps, feed mm)) of the states published until
        count of them have come (or the guard ends) and for a quiet while
        after."""
        needle, feed = [], []
        guard = time.monotonic() + ANSWER_GUARD_S
        quiet = None
        while True:
            if quiet is None and len(needle) + len(feed) >= count:
                quiet = time.monotonic() + quiet_s
            try:
                port, payload = self.reader.datagram(quiet if quiet is not None else guard)
            except TimeoutError:
                return needle, feed
            if port == 5:
                text = "".join(text_strings(payload))
                needle += [int(steps) for steps in NEEDLE_STATE.findall(text)]
                feed += [(int(steps), float(mm)) for steps, mm in FEED_STATE.findall(text)]

    def test_a_request_for_the_accepted_target_is_neither_moved_nor_reported(self):
        for name in ("CMsgNPXStateChanged", "CMsgFFYWorkFeedStateChanged"):
            self.connection.sendall(frame(5, text_string(
                f'<Register>1 </Register>\r\n<MessageName>"{name}"</MessageName>\r\n')))
        # Only a late report of the boot calibrations, or of the machine's
        # first stitch taking its place (the needle at 0 mm, the feed at its
        # 2.5 mm), may still come.
        # A loaded machine (the thread sanitizer) may send those late: a
        # longer quiet while lets them all come before the cases.
        needle, feed = self.states(0, 3.0)
        self.assertTrue(set(needle) <= {0, 200} and set(feed) <= {(0, 0.0), (100, 2.5)}, (needle, feed))
        # The run folder's needle: -4.5 .. 4.5 mm on 0 .. 400 steps, 0 mm at
        # 200. The feed: 40 steps a mm, calibrated to 0. Each axis first
        # leaves where the start put it.
        needle = ("CMsgNPXMoveToPositionMm", "<Mm>{} </Mm><Behavior>1 </Behavior>")
        feed = ("CMsgFFYSetWorkFeedMm", "<FeedMm>{} </FeedMm><Behavior>1 </Behavior>")
        cases = [(needle, [-2.0], ([111], [])),
                 (needle, [0.0] * 5, ([200], [])),
                 (needle, [2.0, 2.0], ([289], [])),
                 (feed, [0.5] * 2, ([], [(20, 0.5)])),
                 (feed, [2.5] * 3, ([], [(100, 2.5)]))]
        for (kind, body), values, published in cases:
            with self.subTest(kind=kind, values=values):
                for value in values:
                    self.send(kind, body.format(value))
                self.assertEqual(self.states(len(published[0]) + len(published[1])), published, self.sim.text())


if __name__ == "__main__":
    main(__doc__)
