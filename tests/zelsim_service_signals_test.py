#!/usr/bin/env python3
"""The service screens of the signals, motors and adjustments menus in a
running headless zelsim, worked by clicks: the motor menu shows only the
motors the machine has and its stitch-width step drives the emulated needle
stepper to its verdict; the foot-control step reads the pedal, the speaker
step repeats its sound, the stitch-regulator sensor step answers with the
foot attached, and the thread-tension adjustment opens only to its access
code typed on the digit pad.

Usage: zelsim_service_signals_test.py <zelsim> <AppData folder>
"""
import re
import time

from zelsim_process import (ANSWER_GUARD_S, FOOT_READY, MODE_CHANGED, UI_INFO_AREAS, CopyingSimulatorTest, element,
                            main, wait)

BUILT = "UIWinService: tree built"
# Where the 800 x 480 screen sits in the machine's front.
SCREEN_X, SCREEN_Y = 138, 8
# The whole script's moves, with room to spare; not a timing goal.
STEP_GUARD_S = 60.0

CHANGE_REQUEST = re.compile(r'<Message TYPE="CMsgMACChangeSystemMode">\s*<RunMode>(-?\d+) </RunMode>\s*'
                            r'<SubMode>(-?\d+) </SubMode>')
RESPONSE = re.compile(r'<Message TYPE="CMsgSRCTestResponse">\s*<Response>(-?\d+) </Response>')
ITEM = re.compile(r'<Message TYPE="CMsgPFEItemValueChanged">\s*<itemId>"(\w+)"</itemId>\s*<value>(\S+) </value>')
PUBLISHED = re.compile(r'<Message TYPE="CMsgPARParameterChanged">\s*<Parameter TYPE="Parameter">\s*'
                       r'<PARAM_ID>(\d+) </PARAM_ID>.*?<VALUE TYPE="VARIANT">\s*<VARIANT_TYPE>\d+ </VARIANT_TYPE>\s*'
                       r'<VARIANT_VALUE>([^<]*)</VARIANT_VALUE>', re.S)
WAVE = re.compile(r'<Message TYPE="CMsgAODStartPlayingWaveFile">')
NEEDLE_MOVE = re.compile(r'<Message TYPE="CMsgNPXMoveToPositionMm">\s*<Mm>(\S+) </Mm>')
WATCHED = ("CMsgMACChangeSystemMode", "CMsgSRCTestResponse", "CMsgPFEItemValueChanged", "CMsgPARParameterChanged",
           "CMsgAODStartPlayingWaveFile", "CMsgNPXMoveToPositionMm")

# The buttons' middles on the screen.
MENU_4, MENU_5, MENU_6 = (150, 219), (400, 219), (650, 219)
MOTOR_A, MOTOR_D, MOTOR_G, MOTOR_I = (89, 103), (536, 103), (536, 304), (536, 406)
STEP_BUTTON, STEP_OK, STEP_ESC = (399, 135), (608, 438), (733, 438)
SIGNALS_D, SIGNALS_G, SIGNALS_I, SIGNALS_ESC = (547, 117), (249, 226), (547, 226), (733, 439)
SPEAKER_BUTTON = (393, 267)
ADJUST_NEXT, ADJUST_T = (470, 439), (549, 117)
# The digit pad of box type 6.
DIGITS = {1: (329, 184), 2: (399, 184), 3: (469, 184), 4: (329, 244), 5: (399, 244), 6: (469, 244),
          7: (329, 304), 8: (399, 304), 9: (469, 304), 0: (399, 364)}
PAD_CONFIRM, PAD_CANCEL = (469, 364), (329, 364)


def click(x, y):
    """A touch at the screen's point."""
    return element("CCmdPDCClick", f"<PositionX>{SCREEN_X + x} </PositionX><PositionY>{SCREEN_Y + y} </PositionY>")


def item(name, value):
    """A control-panel item's new value, as the panel sends it."""
    return element("CCmdMsg", f'<Message TYPE="CMsgPFEChangeItemValue"><itemId>"{name}"</itemId>'
                   f'<value>{float(value):e} </value></Message>')


class ServiceScreensTest(CopyingSimulatorTest):
    """A simulator in (Service, Idle) on the main service menu, its copies of
    the watched classes read from port 5."""
    FOLDER_PREFIX = "zel-service-signals-"
    SCRIPT_GUARD_S = ANSWER_GUARD_S + 10
    WATCHED = WATCHED
    INFO_AREAS = UI_INFO_AREAS

    def script(self, *commands):
        self.assertEqual(self.run_script(list(commands)), "onCmdExecuterSuccessful", self.sim.text()[-3000:])

    def press(self, *points):
        """Clicks each point once the screen has changed after the click
        before and come to rest: a slow build draws a new card late."""
        for point in points:
            before = self.snapshot()
            self.script(click(*point))
            deadline = time.monotonic() + ANSWER_GUARD_S
            while self.differing(before, self.snapshot()) < 0.01:
                self.assertLess(time.monotonic(), deadline, f"nothing changed after the click at {point}")
                time.sleep(0.1)
            self.settled_snapshot()

    def enter_service_menu(self):
        self.close_boot_boxes()
        # On port 6, behind the boot's own mode requests: one of those still
        # queued would otherwise take the machine back to sewing after it.
        self.enter(2, 1)
        deadline = time.monotonic() + ANSWER_GUARD_S
        while BUILT not in self.sim.text():
            self.assertLess(time.monotonic(), deadline, self.sim.text()[-3000:])
            time.sleep(0.05)
        self.copies(1.0)


def requests(texts):
    return [(int(r), int(s)) for text in texts for r, s in CHANGE_REQUEST.findall(text)]


def announcements(texts):
    return [(int(r), int(s)) for text in texts for r, s in MODE_CHANGED.findall(text)]


def responses(texts):
    return [int(r) for text in texts for r in RESPONSE.findall(text)]


def published(texts):
    """(id, value text) of the parameters announced."""
    return [(int(i), v) for text in texts for i, v in PUBLISHED.findall(text)]


class MotorsTest(ServiceScreensTest):
    FOLDER_PREFIX = "zel-service-motors-"

    def test_the_motor_menu_shows_the_machines_motors_and_the_stitch_width_step_runs_to_its_verdict(self):
        self.enter_service_menu()
        # Neither dual feed nor sideways motion: "d" and "i" are not there
        # to be pressed; the stitch length is.
        self.press(MENU_5)
        self.script(click(*MOTOR_D), wait(300), click(*MOTOR_I), wait(300))
        self.press(MOTOR_G)
        texts = self.copies(ANSWER_GUARD_S, lambda text: (2, 77) in announcements([text]))
        self.assertEqual(requests(texts), [(2, 77)], texts)
        # Its ESC returns to (Service, Idle) and the motors.
        self.press(STEP_ESC, MOTOR_A)
        texts = self.copies(ANSWER_GUARD_S, lambda text: (2, 78) in announcements([text]))
        self.assertEqual(requests(texts), [(2, 1), (2, 78)], texts)

        self.script(click(*STEP_BUTTON))
        texts = self.copies(STEP_GUARD_S, lambda text: any(r in (3, 4) for r in responses([text])))
        self.assertEqual(responses(texts), [1, 3], self.sim.text()[-3000:])
        # The stepper was sent to both ends of its range and back to the
        # middle (the emulated needle follows at its own pace, from wherever
        # the start's first stitch left it).
        targets = [float(mm) for text in texts for mm in NEEDLE_MOVE.findall(text)]
        self.assertLessEqual(min(targets), -2.5, targets)
        self.assertGreaterEqual(max(targets), 2.5, targets)
        self.assertEqual(targets[-1], 0.0, targets)

        # The verdict shows OK, which returns to (Service, Idle).
        self.script(click(*STEP_OK))
        texts = self.copies(ANSWER_GUARD_S, lambda text: CHANGE_REQUEST.search(text) is not None)
        self.assertEqual(requests(texts), [(2, 1)], texts)


class SignalsTest(ServiceScreensTest):
    FOLDER_PREFIX = "zel-service-signals-"

    def signals_step(self, button, sub_mode):
        """From the main menu: the signals menu, then the step's button."""
        self.press(MENU_4, button)
        texts = self.copies(ANSWER_GUARD_S, lambda text: (2, sub_mode) in announcements([text]))
        self.assertIn((2, sub_mode), announcements(texts), texts)
        return texts

    def leave_step(self):
        """ESC, then the signals menu's ESC: the main menu."""
        self.press(STEP_ESC, SIGNALS_ESC)
        self.copies(0.5)

    def test_c_the_speaker_repeats_its_sound_from_start_to_stop(self):
        self.enter_service_menu()
        self.signals_step(SIGNALS_I, 33)
        self.assertEqual([t for t in self.copies(1.0) if WAVE.search(t)], [], "silent until started")
        self.press(SPEAKER_BUTTON)
        # One every 200 ms: it repeats.
        waves = []

        def repeated(text):
            if WAVE.search(text):
                waves.append(text)
            return len(waves) >= 4
        self.copies(ANSWER_GUARD_S, repeated)
        self.assertGreaterEqual(len(waves), 4, self.sim.text()[-3000:])
        self.press(SPEAKER_BUTTON)
        self.copies(0.5)
        self.assertEqual([t for t in self.copies(1.5) if WAVE.search(t)], [])
        self.leave_step()

    def test_a_the_foot_control_step_takes_the_pedal_and_gives_it_back(self):
        self.enter_service_menu()
        texts = self.signals_step(SIGNALS_D, 42)
        # Its show starts the step, whose script takes the pedal over.
        texts += self.copies(ANSWER_GUARD_S, lambda text: 1 in responses([text]))
        self.assertIn(1, responses(texts), self.sim.text()[-3000:])
        # The pedal is pressed once its connection is announced.
        self.script(item("FootControlConnected", 1))
        texts = self.copies(ANSWER_GUARD_S, lambda text: (765, "1 ") in published([text]))
        self.assertIn((765, "1 "), published(texts), self.sim.text()[-3000:])
        self.script(item("FootControlSensor", 0.8))
        texts += self.copies(ANSWER_GUARD_S, lambda text: any(i == 141 and int(v) > 0 for i, v in published([text])))
        self.assertTrue(any(i == 141 and int(v) > 0 for i, v in published(texts)), published(texts))
        # ESC ends the script, which gives the pedal back.
        self.script(item("FootControlSensor", 0.0))
        self.press(STEP_ESC)
        texts = self.copies(ANSWER_GUARD_S, lambda text: any(r in (3, 4) for r in responses([text])))
        self.assertEqual(responses(texts)[-1:], [3], self.sim.text()[-3000:])
        if (765, "0 ") not in published(texts):
            texts += self.copies(ANSWER_GUARD_S, lambda text: (765, "0 ") in published([text]))
        self.assertIn((765, "0 "), published(texts))
        self.press(SIGNALS_ESC)

    def test_b_with_the_foot_attached_the_sensor_step_answers_and_publishes_the_foot_readings(self):
        self.enter_service_menu()
        mark = len(self.sim.text())
        self.script(item("AttachedPresserFootType", 3))
        self.wait_for_trace(FOOT_READY, mark)
        self.signals_step(SIGNALS_G, 50)
        self.script(click(*STEP_BUTTON))
        texts = []

        def answered(text):
            texts.append(text)
            return 1 in responses(texts) and {245, 246, 247} <= {i for i, _ in published(texts)}

        self.copies(ANSWER_GUARD_S, answered)
        self.assertIn(1, responses(texts), self.sim.text()[-3000:])
        self.assertLessEqual({245, 246, 247}, {i for i, _ in published(texts)}, self.sim.text()[-3000:])
        self.leave_step()



class AccessCodeTest(ServiceScreensTest):
    """Page 1 of the adjustments, "t": the digit pad asks for the access code;
    only the code itself, confirmed, enters 124."""
    FOLDER_PREFIX = "zel-service-pin-"

    def boxes_shown(self):
        return self.sim.text().count("CUIWinMsgBox: shows type")

    def enter_code(self, digits, close):
        shown = self.boxes_shown()
        self.press(ADJUST_T)
        self.assertEqual(self.boxes_shown(), shown + 1, self.sim.text()[-3000:])
        self.assertIn('CUIWinMsgBox: shows type 6 "PIN"', self.sim.text())
        # A digit's touch is let go before the next one comes down.
        self.script(*[c for digit in digits for c in (click(*DIGITS[int(digit)]), wait(100))], click(*close))
        self.wait_until(lambda: self.open_boxes() == 0, "the PIN box did not answer")
        self.assertEqual(self.boxes_shown(), shown + 1, "no box beyond the PIN box")

    def test_only_the_confirmed_code_enters_the_thread_tension_adjustment(self):
        self.enter_service_menu()
        self.press(MENU_6, ADJUST_NEXT)
        texts = self.copies(1.0)
        for digits, close in (("72935", PAD_CONFIRM), ("7293580", PAD_CONFIRM), ("729359", PAD_CONFIRM),
                              ("", PAD_CONFIRM), ("729358", PAD_CANCEL)):
            with self.subTest(digits=digits, confirmed=close == PAD_CONFIRM):
                self.enter_code(digits, close)
                later = self.copies(1.0)
                self.assertEqual(requests(later), [], later)
                texts += later
        self.enter_code("729358", PAD_CONFIRM)
        later = self.copies(ANSWER_GUARD_S, lambda text: (2, 124) in announcements([text]))
        self.assertEqual(requests(later), [(2, 124)], later)
        self.assertIn((2, 124), announcements(later))
        # Neither the code nor a wrong entry is traced or published.
        for digits in ("729358", "72935", "729359"):
            self.assertNotIn(digits, self.sim.text())
            self.assertEqual([t for t in texts + later if digits in t], [])


if __name__ == "__main__":
    main(__doc__)
