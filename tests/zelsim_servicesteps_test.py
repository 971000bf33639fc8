#!/usr/bin/env python3
"""The display, embroidery, firmware-update and script screens of the
service program in a running headless zelsim: lamp 4 of the key-light step
lights while it is held; the shipped module stepper scripts move the
attached module and back; the reference point asks for the hoop, and an
arrow and cancel change the Y offset and send it back; the firmware-update
step's button runs its shipped script, which flashes the attached foot and
ends on "Updated successfully", and with a corrupted firmware file ends on
"Update failed!" with the foot's application kept; the run list's shipped
script moves the needle-position stepper and a second press stops it.

Usage: zelsim_servicesteps_test.py <zelsim> <AppData folder>
"""
import os
import re
import time

from zelsim_process import (ANSWER_GUARD_S, FOOT_READY, MODE_CHANGED, UI_INFO_AREAS, ServiceSimulatorTest,
                            check_parameter, element, frame, main, script_request, text_string, text_strings,
                            to_variable)

BUILT = "UIWinService: tree built"
# Where the 800 x 480 screen sits in the machine's front.
SCREEN_X, SCREEN_Y = 138, 8
RESPONSE = re.compile(r'<Message TYPE="CMsgSRCTestResponse">\s*<Response>(-?\d+) </Response>')
VARIABLE = re.compile(r'<Key>"([^"]+)"</Key>\s*<Value TYPE="CVariable">\s*<VariableValue>([-0-9.e+]+) ?</VariableValue>')
# An update writes and verifies the whole image: room to spare, no timing goal.
UPDATE_GUARD_S = 90.0
# The foot has read its service information and takes requests.
# The service screens' entry of a system mode.
ENTERED = re.compile(r"UISubAppService: run mode (\d+), sub mode (\d+) entered")
LAMP_4_OFF = re.compile(r'<Message TYPE="CMsgKICActivateLED">\s*<LEDID>4 </LEDID>\s*<Activate>0 </Activate>')
# The run folder's check that the module answers through its link.
MODULE_CONNECTION_CHECK = element("CCmdFromFile",
                                  '<FileName>"embroideryscripts.zip|_check_module_connection.xml"</FileName>')
# The buttons' middles on the screen.
LAMP_4 = (510, 277)
UPDATE_BUTTON = (399, 172)
MENU_SCRIPTS = (650, 416)
RUN_ROW_1 = (398, 53)
# A point of the first row's fill, and the points of its status text (after
# the script's name).
ROW_FILL = (700, 20)
ROW_STATUS = [(x, y) for x in range(245, 780) for y in range(35, 71)]
MENU_7, EBY_H = (150, 318), (399, 225)
ARROW_UP, REF_CANCEL, ESC = (229 + 136 + 41, 59 + 16 + 44), (495, 420), (733, 438)


def click(x, y):
    """A touch at the screen's point."""
    return element("CCmdPDCClick", f"<PositionX>{SCREEN_X + x} </PositionX><PositionY>{SCREEN_Y + y} </PositionY>")


def panel_item(name, value):
    return element("CCmdMsg", f'<Message TYPE="CMsgPFEChangeItemValue"><itemId>"{name}"</itemId>'
                   f'<value>{float(value):e} </value></Message>')


def led_is(led, on, timeout_ms=ANSWER_GUARD_S * 1000):
    return element("CCmdKICCheckLEDState", f"<TimeoutMs>{timeout_ms} </TimeoutMs><LEDID>{led} </LEDID>"
                   f"<Activated>{1 if on else 0} </Activated>")


def needle_to(variable):
    return element("CCmdNPXPositionMmToVariable", f'<Variable>"{variable}"</Variable>')


def check(variable, value, timeout_ms=0):
    return element("CCmdCheckVariable", f'<TimeoutMs>{timeout_ms} </TimeoutMs><Name>"{variable}"</Name>'
                   f"<Value>{float(value):e} </Value>")


class ServiceStepsTest(ServiceSimulatorTest):
    FOLDER_PREFIX = "zel-servicesteps-"
    SCRIPT_GUARD_S = ANSWER_GUARD_S + 10
    INFO_AREAS = UI_INFO_AREAS

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.pending = []
        for name in ("CMsgMACSystemModeChanged", "CMsgSRCTestResponse", "CMsgUICMessageBoxShow", "CMsgKICActivateLED",
                     "CMsgEBYMoveHoopToDefinedPosition"):
            cls.connection.sendall(frame(5, text_string(
                f'<Register>1 </Register>\r\n<MessageName>"{name}"</MessageName>\r\n')))

    def datagram(self, deadline):
        """The next datagram; the copies on port 5 among them are kept for
        the copies that follow, for a click's own copies may come before its
        script's answer."""
        port, payload = self.reader.datagram(deadline)
        if port == 5:
            self.pending.append("".join(text_strings(payload)))
        return port, payload

    def _next_copy(self, until):
        if self.pending:
            return self.pending.pop(0)
        return super()._next_copy(until)

    def script(self, commands):
        self.assertEqual(self.run_script(commands), "onCmdExecuterSuccessful", self.sim.text()[-4000:])

    def variables(self, commands):
        """The variables a script ends with, by name."""
        self.connection.sendall(script_request(commands))
        answer = self.reader.next_on(2, self.SCRIPT_GUARD_S).decode("utf-8")
        self.assertIn('"onCmdExecuterSuccessful"', answer, answer)
        return {name: float(value) for name, value in VARIABLE.findall(answer)}

    def service(self, sub_mode, shown=None):
        """The service tree built, then the step entered by the service
        screens; with shown, also until a copy on port 5 says the step's
        screen shows."""
        if not getattr(type(self), "boxes_closed", False):
            self.close_boot_boxes()
            type(self).boxes_closed = True
        # What came before the step's request is not of the step.
        self.pending.clear()
        texts = self.enter(2, 1)
        self.wait_for_trace(BUILT)
        if sub_mode != 1:
            texts = self.enter(2, sub_mode)
        self.wait_until(lambda: ENTERED.findall(self.sim.text())[-1:] == [("2", str(sub_mode))],
                        f"the service screens did not enter sub mode {sub_mode}")
        if shown is not None and not any(shown.search(text) for text in texts):
            copies = self.copies(ANSWER_GUARD_S, lambda text: shown.search(text) is not None)
            self.assertTrue(copies and shown.search(copies[-1]), self.sim.text()[-3000:])

    def wait_for_copies(self, *patterns):
        """Until each pattern was found in a copy on port 5, in any order."""
        left = [re.compile(p) for p in patterns]

        def seen(text):
            left[:] = [p for p in left if not p.search(text)]
            return not left

        self.copies(ANSWER_GUARD_S, seen)
        self.assertFalse(left, self.sim.text()[-3000:])

    def verdict(self, guard_s, boxes=False, early=()):
        """The test responses up to the verdict, from the copies that came
        early and then from those that come; an update-failed box on the way
        is answered."""
        def ends(text):
            return any(r in ("3", "4") for r in RESPONSE.findall(text)) or (boxes and "CMsgUICMessageBoxShow" in text)

        texts = list(early)
        done = [i for i, text in enumerate(texts) if ends(text)]
        texts = texts[:done[0] + 1] if done else texts + self.copies(guard_s, ends)
        responses = []
        for text in texts:
            responses += [int(r) for r in RESPONSE.findall(text)]
            if boxes and "CMsgUICMessageBoxShow" in text:
                self.wait_until(lambda: self.open_boxes() > 0, "the box was not shown")
                self.close_boot_boxes()
                return responses + self.verdict(guard_s)
        return responses

    def script_keeping_copies(self, commands):
        """Runs the script; the copies on port 5 that come before its answer
        (a step's first responses may)."""
        self.connection.sendall(script_request(commands))
        deadline = time.monotonic() + self.SCRIPT_GUARD_S
        kept = []
        while True:
            port, payload = self.reader.datagram(deadline)
            if port == 5:
                kept.append("".join(text_strings(payload)))
            elif port == 2:
                self.assertIn('"onCmdExecuterSuccessful"', payload.decode("utf-8"), self.sim.text()[-3000:])
                return kept

    def test_lamp_four_lights_while_held(self):
        # The lamp's button switches its lamp off as it shows.
        self.service(34, shown=LAMP_4_OFF)
        self.script([led_is(4, False)])
        x, y = SCREEN_X + LAMP_4[0], SCREEN_Y + LAMP_4[1]
        self.publish("CMsgPDCPointingStateChanged", f"<Action>1 </Action><Button>1 </Button>"
                     f"<PositionX>{x} </PositionX><PositionY>{y} </PositionY>")
        self.script([led_is(4, True)])
        self.publish("CMsgPDCPointingStateChanged", f"<Action>0 </Action><Button>1 </Button>"
                     f"<PositionX>{x} </PositionX><PositionY>{y} </PositionY>")
        self.script([led_is(4, False)])

    def test_the_module_stepper_scripts_move_the_attached_module_and_back(self):
        self.attach_module()
        for sub_mode, axis in ((149, "X"), (150, "Y")):
            with self.subTest(axis=axis):
                self.service(sub_mode)
                self.publish("CMsgSRCTestCommand", "<Command>0 </Command>")
                responses = self.verdict(ANSWER_GUARD_S * 2)
                self.assertEqual(responses[:1], [1])
                self.assertEqual(responses[-1:], [3], self.sim.text()[-4000:])

    def test_the_reference_point_moves_the_hoop_to_its_centre_and_cancel_restores_the_offset(self):
        self.attach_module()
        self.service(1)
        # "7", then "h": the calibration asks the module for its hoop, which
        # answers with hoop 5 at rest.
        self.press_on_new_page([click(*MENU_7)])
        self.script([click(*EBY_H)])
        self.wait_for_copies(r"<SubMode>152 </SubMode>")
        # The calibration takes the hoop's status once it has entered its
        # mode, and then moves the hoop to its centre: the status is told
        # again until it does.
        deadline = time.monotonic() + ANSWER_GUARD_S
        moved = []
        while not moved and time.monotonic() < deadline:
            self.publish("CMsgEBYHoopStatus", "<HoopType>5 </HoopType><MovingStatus>1 </MovingStatus>"
                         "<PosInHoopX>0 </PosInHoopX><PosInHoopY>0 </PosInHoopY>")
            moved = [t for t in self.copies(1.0, lambda t: "CMsgEBYMoveHoopToDefinedPosition" in t)
                     if "CMsgEBYMoveHoopToDefinedPosition" in t]
        self.assertTrue(moved, self.sim.text()[-3000:])
        before = self.variables([to_variable("EBY_MODULE_CORRECTION_OFFSET_Y", "y")])["y"]
        # The up arrow raises Y by 5; cancel sends the offset of the panel's show back.
        self.script([to_variable("EBY_MODULE_CORRECTION_OFFSET_Y", "y"), click(*ARROW_UP),
                     check("y", before + 5, ANSWER_GUARD_S * 1000)])
        self.script([to_variable("EBY_MODULE_CORRECTION_OFFSET_Y", "y"), click(*REF_CANCEL),
                     check("y", before, ANSWER_GUARD_S * 1000)])
        texts = self.copies(ANSWER_GUARD_S,
                            lambda text: (found := MODE_CHANGED.search(text)) is not None and found.group(2) != "152")
        self.assertTrue(texts, self.sim.text()[-3000:])
        # Back on the embroidery menu; its ESC leads to the main menu again.
        back = MODE_CHANGED.search(texts[-1]).group(2)
        self.wait_until(lambda: ENTERED.findall(self.sim.text())[-1:] == [("2", back)], "the menu did not come back")
        self.script([click(*ESC)])
        self.assertNotIn("Assertion", self.sim.text())

    def update(self, guard_s):
        self.service(120)
        return self.verdict(guard_s, boxes=True, early=self.script_keeping_copies([click(*UPDATE_BUTTON)]))

    def test_the_update_flashes_the_attached_foot_and_a_corrupted_file_is_refused(self):
        # The foot reads its service information after it is announced and
        # takes no update before: the end of that reading is traced.
        mark = len(self.sim.text())
        self.script([panel_item("AttachedPresserFootType", 3)])
        self.wait_for_trace(FOOT_READY, mark, UPDATE_GUARD_S)
        self.assertTrue(self.foot_installed(), self.sim.text()[-3000:])
        mark = len(self.sim.text())
        responses = self.update(UPDATE_GUARD_S)
        self.assertEqual(responses[:1], [1])
        self.assertEqual(responses[-1:], [3], self.sim.text()[-4000:])
        # The flashed foot starts its application and is read once more.
        self.wait_for_trace(FOOT_READY, mark, UPDATE_GUARD_S)

        image = os.path.join(self.sim.data, "VSRApplication0033.hex")
        with open(image, "rb") as f:
            good = f.read()
        lines = good.split(b"\n")
        # One digit of a data record changed: its checksum no longer holds.
        line = lines[1]
        lines[1] = line[:9] + (b"0" if line[9:10] != b"0" else b"1") + line[10:]
        try:
            with open(image, "wb") as f:
                f.write(b"\n".join(lines))
            mark = len(self.sim.text())
            responses = self.update(UPDATE_GUARD_S)
            self.assertEqual(responses[-1:], [4], self.sim.text()[-4000:])
            # The foot runs its application: it is read once more.
            self.wait_for_trace(FOOT_READY, mark, UPDATE_GUARD_S)
            self.assertTrue(self.foot_installed(), self.sim.text()[-3000:])
        finally:
            with open(image, "wb") as f:
                f.write(good)
        self.assertNotIn("Assertion", self.sim.text())

    def test_the_run_lists_shipped_script_moves_the_needle_stepper_and_a_second_press_stops_it(self):
        # The run list's button shows only with the debug word.
        self.script([element("CCmdPARChangeParameter", '<ParamName>"ZEL_WELCOME_TEXT"</ParamName>'
                             '<ParamValue TYPE="VARIANT"><VARIANT_TYPE>4 </VARIANT_TYPE>'
                             '<VARIANT_VALUE>"DEBUG"</VARIANT_VALUE></ParamValue>'),
                     check_parameter("ZEL_WELCOME_TEXT", 4, '"DEBUG"')])
        self.service(1)
        self.press_on_new_page([click(*MENU_SCRIPTS)])
        # The row runs the script: the needle on its left side a second.
        self.script([click(*RUN_ROW_1)])
        self.wait_until(lambda: abs(self.needle() + 2.5) <= 0.01, "the needle did not reach its left side")
        left = self.needle()
        # The running row is filled in its own colour and shows the script's
        # output after its name.
        running = self.snapshot()[ROW_FILL[1] * 800 + ROW_FILL[0]]
        # A second press stops it there, before its next step: once the row
        # shows neither, the script has ended, and the needle never went on
        # to the middle.
        self.script([click(*RUN_ROW_1)])

        def ended():
            picture = self.snapshot()
            colours = {picture[y * 800 + x] for x, y in ROW_STATUS}
            return len(colours) == 1 and running not in colours

        self.wait_until(ended, "the row does not show its script ended")
        self.assertEqual(self.needle(), left)
        self.assertNotIn("Assertion", self.sim.text())

    def attach_module(self):
        """Attaches the embroidery module and waits until it answers through
        its link."""
        self.script([panel_item("EmbroideryModule", 1)])
        self.wait_until(lambda: self.run_script([MODULE_CONNECTION_CHECK]) == "onCmdExecuterSuccessful",
                        "the module does not answer")

    def foot_installed(self):
        """Whether the foot is announced installed (the parameter has no
        value before the first announcement)."""
        return self.run_script([to_variable("VSR_PRESSER_FOOT_INSTALLED", "installed"),
                                check("installed", 1)]) == "onCmdExecuterSuccessful"

    def needle(self):
        """The needle's position in mm."""
        return self.variables([needle_to("needle")])["needle"]


if __name__ == "__main__":
    main(__doc__)
