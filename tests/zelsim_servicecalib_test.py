#!/usr/bin/env python3
"""The adjustment steps of the service screens in a running headless zelsim,
reached by clicks from the service menu: the thread-tension calibration runs
against the emulated force gauge and its OK marks the steps done; the
buttonhole calibration's shipped script starts the calibration, which moves
the emulated feed and, without the foot's signals, fails and offers no OK; the tension reset's two OKs bring the tension offset back to its
default; the thread-cutter counter is reset after its question; the
stitch-width knob drives the balance only while its step is shown.

Usage: zelsim_servicecalib_test.py <zelsim> <AppData folder>
"""
import re
import time

from zelsim_process import (ANSWER_GUARD_S, MODE_CHANGED, UI_INFO_AREAS, CopyingSimulatorTest, announce, element,
                            frame, main, text_string, to_variable, wait)

BUILT = "UIWinService: tree built"
# Where the 800 x 480 screen sits in the machine's front.
SCREEN_X, SCREEN_Y = 138, 8
RESPONSE = re.compile(r'<Message TYPE="CMsgSRCTestResponse">\s*<Response>(-?\d+) </Response>')
# A published parameter's id and value.
PUBLISHED = re.compile(r'<Message TYPE="CMsgPARParameterChanged">\s*<Parameter TYPE="Parameter">\s*'
                       r'<PARAM_ID>(\d+) </PARAM_ID>.*?<VALUE TYPE="VARIANT">\s*<VARIANT_TYPE>\d+ </VARIANT_TYPE>\s*'
                       r'<VARIANT_VALUE>(-?[0-9.e+-]+) ?</VARIANT_VALUE>', re.DOTALL)
# The regulation's whole run in the sanitizer build, with room to spare;
# not a timing goal.
CALIBRATION_GUARD_S = 150
BOOL, INT, FLOAT = 1, 2, 3

# The buttons' middles on the screen.
MENU_6, MENU_1 = (650, 219), (150, 121)
ADJUST_B, ADJUST_C, ADJUST_F = (249, 117), (399, 117), (99, 226)
ADJUST_NEXT, ADJUST_PREVIOUS, ADJUST_S, ADJUST_ESC = (470, 439), (318, 439), (399, 117), (733, 439)
INFO_K, INFO_ESC = (99, 334), (733, 438)
STEP_OK, STEP_ESC = (608, 438), (733, 438)
RESET_ASK_OK = (606, 438)
COUNTER_RESET, COUNTER_OK, COUNTER_STEP_OK = (289, 316), (383, 318), (720, 438)
# The result deck of the tension calibration (the reset's question too) and
# the OK beside it.
RESULT_AREA = (0, 398, 545, 82)
OK_AREA = (558, 402, 100, 72)


def click(x, y):
    """A touch at the screen's point."""
    return element("CCmdPDCClick", f"<PositionX>{SCREEN_X + x} </PositionX><PositionY>{SCREEN_Y + y} </PositionY>")


def change(name, variant_type, value):
    """A change request to the parameter's owner."""
    return element("CCmdPARChangeParameter", f'<ParamName>"{name}"</ParamName>'
                   f'<ParamValue TYPE="VARIANT"><VARIANT_TYPE>{variant_type} </VARIANT_TYPE>'
                   f"<VARIANT_VALUE>{value}</VARIANT_VALUE></ParamValue>")


def follow(parameter, variable):
    """The variable, made first, following the parameter."""
    return [element("CCmdSetVariable", f'<Name>"{variable}"</Name><Value>-99</Value>'), to_variable(parameter, variable)]


def check(variable, value, timeout_ms=ANSWER_GUARD_S * 1000):
    return element("CCmdCheckVariable", f'<TimeoutMs>{timeout_ms} </TimeoutMs><Name>"{variable}"</Name>'
                   f"<Value>{float(value):e} </Value>")


def knob_turn(delta):
    """A turn of the stitch-width knob, as the panel publishes it."""
    return frame(6, text_string('<Message TYPE="CMsgMIEEncoderValueChanged">\r\n  <EncoderCode>1 </EncoderCode>\r\n'
                                f'  <Delta>{delta} </Delta>\r\n  <TicksPerRotation>96 </TicksPerRotation>\r\n'
                                '</Message>\r\n'))


def area(pixels, box, width=800):
    x, y, w, h = box
    return [pixels[row * width + x:row * width + x + w] for row in range(y, y + h)]


class ServiceCalibTest(CopyingSimulatorTest):
    FOLDER_PREFIX = "zel-servicecalib-"
    SCRIPT_GUARD_S = ANSWER_GUARD_S + 10
    WATCHED = ("CMsgMACSystemModeChanged", "CMsgSRCTestResponse")
    INFO_AREAS = UI_INFO_AREAS

    @classmethod
    def register(cls, name, on):
        """Copies of the message to port 5 from now on, or no more."""
        cls.connection.sendall(frame(5, text_string(
            f'<Register>{int(on)} </Register>\r\n<MessageName>"{name}"</MessageName>\r\n')))

    def setUp(self):
        if BUILT not in self.sim.text():
            self.close_boot_boxes()
            self.script([element("CCmdMsg", '<Message TYPE="CMsgMACChangeSystemMode"><RunMode>2 </RunMode>'
                                            '<SubMode>1 </SubMode></Message>')])
            self.announced(2, 1)
            deadline = time.monotonic() + ANSWER_GUARD_S
            while BUILT not in self.sim.text():
                self.assertLess(time.monotonic(), deadline, self.sim.text()[-3000:])
                time.sleep(0.05)
            self.settled_snapshot()

    @staticmethod
    def flat(commands):
        return [c for item in commands for c in (item if isinstance(item, list) else [item])]

    def script(self, commands):
        self.assertEqual(self.run_script(self.flat(commands)), "onCmdExecuterSuccessful", self.sim.text()[-3000:])

    def to_page(self, commands):
        """Runs the script (a click on the current page), then waits until
        the page it opens has come to rest."""
        self.press_on_new_page(self.flat(commands))

    def to_text(self, commands, box):
        """Runs the script, then waits until the text in the box has
        changed."""
        before = area(self.settled_snapshot(), box)
        self.script(commands)
        self.wait_until(lambda: area(self.snapshot(), box) != before, f"nothing changed in {box}")

    def announced(self, run_mode, sub_mode, guard=ANSWER_GUARD_S):
        """Waits for the mode's announcement on port 5."""
        def entered(text):
            return any((int(r), int(s)) == (run_mode, sub_mode) for r, s in MODE_CHANGED.findall(text))

        texts = self.copies(guard, entered)
        self.assertTrue(texts and entered(texts[-1]),
                        f"({run_mode}, {sub_mode}) not announced:\n{self.sim.text()[-3000:]}")

    def value(self, parameter):
        """The parameter's value, read by a script."""
        answer = self.run_script_answer(follow(parameter, "v"))
        found = re.search(r'<Key>"v"</Key>\s*<Value TYPE="CVariable">\s*<VariableValue>([^<]*)</VariableValue>',
                          answer)
        self.assertIsNotNone(found, answer)
        return float(found.group(1))

    def to_main_menu(self):
        """Back on the service menu, in (Service, Idle)."""
        self.script([element("CCmdMsg", '<Message TYPE="CMsgMACChangeSystemMode"><RunMode>2 </RunMode>'
                                        '<SubMode>1 </SubMode></Message>'),
                     element("CCmdMACCheckSystemMode", f'<TimeoutMs>{ANSWER_GUARD_S * 1000} </TimeoutMs>'
                             '<RunMode>"Service"</RunMode><SubMode>"Idle"</SubMode>')])
        self.settled_snapshot()

    def test_the_tension_calibration_succeeds_and_its_ok_marks_the_steps_done(self):
        self.to_main_menu()
        self.script([change("SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE", BOOL, "0 ")])
        self.register("CMsgPARParameterChanged", True)
        try:
            self.to_page([click(*MENU_6)])
            self.to_page([click(*ADJUST_NEXT)])
            self.script([click(*ADJUST_S)])
            self.announced(2, 127)
            running = self.snapshot()
            published, passed = {}, []

            def ended(text):
                for parameter, value in PUBLISHED.findall(text):
                    published.setdefault(int(parameter), []).append(float(value))
                passed.extend(int(r) for r in RESPONSE.findall(text))
                return published.get(506, [])[-1:] == [1] and 3 in passed

            self.copies(CALIBRATION_GUARD_S, ended)
        finally:
            self.register("CMsgPARParameterChanged", False)
        states = published.get(506, [])
        self.assertEqual(states[-1:], [1], self.sim.text()[-3000:])
        # "Please wait..." comes before the result.
        self.assertIn(6, states)
        self.assertLess(states.index(6), len(states) - 1)
        self.assertIn(3, passed, "the regulation reports its pass")
        self.assertIn("Regulation Successful!", self.sim.text())
        done = self.settled_snapshot()
        self.assertTrue(area(running, RESULT_AREA) != area(done, RESULT_AREA), "the result card changed")
        self.assertTrue(area(running, OK_AREA) != area(done, OK_AREA), "OK appeared")
        # The regulation published the step counts the screen shows (the
        # stored value is the position of the last readings, one correction
        # away).
        for parameter in (427, 428):
            self.assertTrue(published.get(parameter), parameter)
        self.script([follow("SRC_TTA_LOWER_HIGHER_TENSION_STEPS_DONE", "done"), click(*STEP_OK),
                     check("done", 1)])
        self.announced(2, 1)
        self.to_page([click(*ADJUST_PREVIOUS)])
        self.to_page([click(*ADJUST_ESC)])

    def test_a_failed_buttonhole_calibration_offers_no_ok(self):
        self.to_main_menu()
        # The calibration's conditions: the presser foot down, the feed dog up.
        self.script([announce("ZEL_FEED_DOG_IS_UP", BOOL, "1 "), announce("ZEL_PRESSER_FOOT_IS_UP", BOOL, "0 ")])
        before = self.value("SRC_CALIBRATION_LMS_DONE")
        self.register("CMsgFFYMoveToPositionSteps", True)
        try:
            self.to_page([click(*MENU_6)])
            self.script([click(*ADJUST_C)])
            self.announced(2, 110)
            texts = self.copies(ANSWER_GUARD_S, lambda text: any(int(r) in (3, 4) for r in RESPONSE.findall(text)))
        finally:
            self.register("CMsgFFYMoveToPositionSteps", False)
        responses = [int(r) for text in texts for r in RESPONSE.findall(text)]
        self.assertEqual(responses[-1:], [4], self.sim.text()[-3000:])
        # The calibration moved the emulated feed before it failed.
        self.assertTrue(any("CMsgFFYMoveToPositionSteps" in text for text in texts), texts)
        self.assertIn("no LMS Signal detected", self.sim.text())
        shown = self.settled_snapshot()
        # No OK: a touch where it would be changes nothing. A touch that
        # changes nothing shows nothing to wait for: the hold is the time in
        # which a wrong OK would have changed the screen.
        self.script([click(*STEP_OK), wait(400)])
        self.assertLess(self.differing(shown, self.settled_snapshot()), 0.001)
        self.script([click(*STEP_ESC)])
        self.announced(2, 1)
        # The touches are taken in turn: once ESC is, so was the touch before.
        self.assertEqual(self.value("SRC_CALIBRATION_LMS_DONE"), before)
        self.to_page([click(*ADJUST_ESC)])

    def test_the_tension_reset_asks_and_brings_the_offset_back(self):
        self.to_main_menu()
        # The variable follows before the change, so that none is missed.
        self.script([follow("SEW_THREAD_TENSION_OFFSET", "o"), change("SEW_THREAD_TENSION_OFFSET", FLOAT, "0.5 "),
                     check("o", 0.5)])
        self.to_page([click(*MENU_6)])
        self.script([click(*ADJUST_F)])
        self.announced(2, 116)
        # The first OK asks once more, in the deck's text.
        self.to_text([click(*RESET_ASK_OK)], RESULT_AREA)
        self.assertEqual(self.value("SEW_THREAD_TENSION_OFFSET"), 0.5, "the question alone resets nothing")
        self.script([follow("SEW_THREAD_TENSION_OFFSET", "o"), click(*RESET_ASK_OK), check("o", 0)])
        self.announced(2, 1)
        self.to_page([click(*ADJUST_ESC)])

    def test_the_cutter_counter_is_reset_after_its_question(self):
        self.to_main_menu()
        self.script([follow("ZEL_THREAD_CUT_CYCLES_TOTAL", "n"), change("ZEL_THREAD_CUT_CYCLES_TOTAL", INT, "5 "),
                     check("n", 5)])
        self.to_page([click(*MENU_1)])
        self.script([click(*INFO_K)])
        self.announced(2, 27)
        self.to_page([click(*COUNTER_RESET)])
        self.assertEqual(self.value("ZEL_THREAD_CUT_CYCLES_TOTAL"), 5, "the question alone resets nothing")
        # The question closes before the step's OK is touched.
        self.to_page([follow("ZEL_THREAD_CUT_CYCLES_TOTAL", "n"), click(*COUNTER_OK), check("n", 0)])
        self.script([click(*COUNTER_STEP_OK)])
        self.announced(2, 1)
        self.to_page([click(*INFO_ESC)])

    def test_the_stitch_width_knob_drives_the_balance_only_while_its_step_is_shown(self):
        self.to_main_menu()
        self.to_page([click(*MENU_6)])
        self.script([click(*ADJUST_B)])
        self.announced(2, 109)
        before = self.value("SEW_FEED_DOG_BALANCE_ADJUSTMENT")
        self.connection.sendall(knob_turn(5))
        self.wait_until(lambda: self.value("SEW_FEED_DOG_BALANCE_ADJUSTMENT") != before, "the knob turned nothing")
        self.script([click(*STEP_ESC)])
        self.announced(2, 1)
        # ESC dropped the unsaved value; what stays is not turned any more.
        self.wait_until(lambda: self.value("SEW_FEED_DOG_BALANCE_ADJUSTMENT") == before,
                        "ESC kept the unsaved value")
        left = before
        self.connection.sendall(knob_turn(5))
        # Time for a turn that would wrongly be taken.
        self.script([wait(1000)])
        self.assertEqual(self.value("SEW_FEED_DOG_BALANCE_ADJUSTMENT"), left)
        self.to_page([click(*ADJUST_ESC)])


if __name__ == "__main__":
    main(__doc__)
