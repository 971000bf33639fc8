#!/usr/bin/env python3
"""The stitch-regulator foot in a running zelsim: the foot manager polls the
emulated foot on "uartVsr", initialises it once it is attached (from its
bootloader into its application) and announces it as
VSR_PRESSER_FOOT_INSTALLED; detached, it is announced absent and the polling
goes on. The panel's selector of foot type 3 puts it on by a click, foot
type 0 takes it off again.

Usage: zelsim_vsr_test.py <zelsim> <AppData folder>
"""
import re
import time

from zelsim_process import (ANSWER_GUARD_S, FOOT_READY, MODE_CHANGED, UI_INFO_AREAS, ScriptedSimulatorTest, element,
                            frame, main, text_string, text_strings, trace_level, wait)


def attach_foot(attached):
    """The control panel's presser-foot type: 3 is the stitch-regulator foot."""
    return element("CCmdMsg", '<Message TYPE="CMsgPFEChangeItemValue"><itemId>"AttachedPresserFootType"</itemId>'
                   f'<value>{3.0 if attached else 0.0:e} </value></Message>')


def installed_to_variable():
    return element("CCmdPARParameterToVariable", '<ParamName>"VSR_PRESSER_FOOT_INSTALLED"</ParamName>'
                   '<Variable>"installed"</Variable><UpdatePermanently>1 </UpdatePermanently>')


def check_installed(value, timeout_ms):
    return element("CCmdCheckVariable", f'<TimeoutMs>{timeout_ms} </TimeoutMs><Name>"installed"</Name>'
                   f"<Value>{float(value):e} </Value>")


def click(point):
    """A click of the window's pointer at a window point, through the hit test."""
    return element("CCmdPDCClick", f"<PositionX>{point[0]} </PositionX><PositionY>{point[1]} </PositionY>")


# The panel's foot selectors, in window points: foot type 0 and foot type 3,
# the stitch-regulator foot.
FOOT_TYPE_0, REGULATOR_FOOT = (321, 550), (321, 650)

# The stitch regulator's run mode with the foot's sewing, which the machine
# enters once a foot is announced in sewing; the update's sub mode.
VSR_SEWING = (6, 6)
SEWING = (0, 0)
UPDATE_SUB_MODE = 121


class StitchRegulatorFootTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-vsr-"
    SCRIPT_GUARD_S = ANSWER_GUARD_S + 10
    INFO_AREAS = UI_INFO_AREAS

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # Every copy to port 5 (the mode announcements among them), in order.
        cls.copies = []

    def datagram(self, deadline):
        port, payload = self.reader.datagram(deadline)
        if port == 5:
            self.copies.append("".join(text_strings(payload)))
        return port, payload

    def modes(self, after=0):
        """The modes announced in the copies behind the mark."""
        return [(int(r), int(s)) for text in self.copies[after:] for r, s in MODE_CHANGED.findall(text)]

    def wait_for(self, condition, what):
        """Reads the copies until condition() holds; the guard is against a
        hang."""
        deadline = time.monotonic() + ANSWER_GUARD_S
        while not condition():
            if time.monotonic() > deadline:
                self.fail(f"{what}: {self.modes()}\n{self.sim.text()[-4000:]}")
            try:
                self.datagram(time.monotonic() + 0.1)
            except TimeoutError:
                pass

    def foot_read(self, mark):
        return re.search(FOOT_READY, self.sim.text()[mark:]) is not None

    def detach_foot(self):
        """Detaches the foot: announced absent, and back in sewing once the
        change that the announcement asked for has ended."""
        seen = len(self.copies)
        self.assertEqual(self.run_script([installed_to_variable(), attach_foot(False),
                                          check_installed(0, ANSWER_GUARD_S * 1000)]),
                         "onCmdExecuterSuccessful", self.sim.text())
        self.wait_for(lambda: self.modes(seen)[-1:] == [SEWING], "not back in sewing without the foot")

    def test_an_attached_foot_is_initialised_and_announced_and_a_detached_one_is_polled(self):
        # Detached at the start (each test detaches the foot it attached), the
        # foot is polled every second without an answer. Nothing outside
        # shows a poll that is not answered: the hold is the time for a few,
        # not a state.
        self.assertEqual(self.run_script([wait(2500)]), "onCmdExecuterSuccessful")
        mark = len(self.sim.text())
        # Announced once the foot has answered; the variable, made first,
        # follows it from then on.
        commands = [element("CCmdSetVariable", '<Name>"installed"</Name><Value>-1</Value>'), installed_to_variable(),
                    attach_foot(True), check_installed(1, ANSWER_GUARD_S * 1000)]
        self.assertEqual(self.run_script(commands), "onCmdExecuterSuccessful", self.sim.text())
        # The foot is read, and the change into its mode that its
        # announcement asked for has ended (a detachment during the change
        # would find the change refused).
        self.wait_for(lambda: self.foot_read(mark) and self.modes()[-1:] == [VSR_SEWING], "the foot was not taken")
        self.assertEqual(trace_level(self.sim.text()[mark:], "CASL: the foot's service information is read"), "Info")
        self.detach_foot()
        # Detached, the foot is polled again for a while without a fault;
        # nothing outside shows those polls either.
        self.assertEqual(self.run_script([wait(1500)]), "onCmdExecuterSuccessful")
        text = self.sim.text()
        self.assertNotIn("Assertion", text)
        self.assertNotIn("Fatal Error", text)
        # The range came from the stored configuration, which has every value.
        self.assertNotIn("has no range for VSR_MODE", text)
        self.assertNotIn("without VSR_RESOLUTION_RETRY_MAX", text)
        # The first identification succeeds: the line's resets leave no stale
        # bytes. (The polls of a detached foot fail at Info.)
        self.assertNotRegex(text, r"(?m)^ASL/(?!Info/)\w+/\w+> VSR-Command execution command")
        self.assertNotIn("Unknown Window: ASL_", text)

    def test_the_panels_regulator_foot_selector_puts_the_foot_on_and_foot_type_0_takes_it_off(self):
        mark, seen = len(self.sim.text()), len(self.copies)
        self.assertEqual(self.run_script([installed_to_variable(), click(REGULATOR_FOOT),
                                          check_installed(1, ANSWER_GUARD_S * 1000)]),
                         "onCmdExecuterSuccessful", self.sim.text())
        self.wait_for(lambda: self.foot_read(mark) and self.modes(seen)[-1:] == [VSR_SEWING],
                      "the clicked foot was not taken")
        seen = len(self.copies)
        self.assertEqual(self.run_script([installed_to_variable(), click(FOOT_TYPE_0),
                                          check_installed(0, ANSWER_GUARD_S * 1000)]),
                         "onCmdExecuterSuccessful", self.sim.text())
        self.wait_for(lambda: self.modes(seen)[-1:] == [SEWING], "not back in sewing once the foot is off")

    def test_a_forced_update_flashes_the_firmware_file_page_by_page(self):
        # The update's outcome, copied to port 5 besides the system's modes.
        for name in ("CMsgASLUpdateSuccessful", "CMsgASLUpdateFailed"):
            self.connection.sendall(frame(5, text_string(
                f'<Register>1 </Register>\r\n<MessageName>"{name}"</MessageName>\r\n')))
        mark, seen = len(self.sim.text()), len(self.copies)
        self.assertEqual(self.run_script([attach_foot(True)]), "onCmdExecuterSuccessful", self.sim.text())
        # The update is asked for once the foot is read and the change into
        # the foot's mode has ended: during a change the update's own mode
        # change is refused.
        self.wait_for(lambda: self.foot_read(mark) and VSR_SEWING in self.modes(seen), "the foot was not taken")
        mark, seen = len(self.sim.text()), len(self.copies)
        commands = [installed_to_variable(), check_installed(1, 0),
                    element("CCmdMsg", '<Message TYPE="CMsgASLForceUpdate"></Message>')]
        self.assertEqual(self.run_script(commands), "onCmdExecuterSuccessful", self.sim.text())

        def back_from_update():
            sub_modes = [sub for _run, sub in self.modes(seen)]
            return UPDATE_SUB_MODE in sub_modes and sub_modes[-1] != UPDATE_SUB_MODE

        self.wait_for(lambda: any("CMsgASLUpdate" in copy for copy in self.copies[seen:]) and back_from_update(),
                      "the update did not end")
        copies = self.copies[seen:]
        self.assertTrue(any("CMsgASLUpdateSuccessful" in copy for copy in copies), copies)
        self.assertFalse(any("CMsgASLUpdateFailed" in copy for copy in copies), copies)
        # The flashed foot starts its application and is read once more, in
        # the foot's mode again.
        self.wait_for(lambda: self.foot_read(mark) and self.modes(seen)[-1:] == [VSR_SEWING],
                      "the flashed foot was not read again")
        self.assertEqual(self.run_script([installed_to_variable(), check_installed(1, 0)]), "onCmdExecuterSuccessful",
                         self.sim.text())
        self.detach_foot()
        text = self.sim.text()
        self.assertNotIn("CDownload failed", text)
        self.assertNotIn("Assertion", text)


if __name__ == "__main__":
    main(__doc__)
