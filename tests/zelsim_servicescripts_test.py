#!/usr/bin/env python3
"""The service scripts of the run folder in a running zelsim: every script a
service screen starts loads from its archive and ends with a verdict, passed
where the emulated machine has what the test is for and failed, saying what
is missing, where it has not; the threader switch's screen, reached by
clicks, shows the switch as the machine gives it and passes on OK; "11
Check-Out" moves every stepper and shows its result in a box.

Usage: zelsim_servicescripts_test.py <zelsim> <AppData folder>
"""
import os
import re
import sys
import zipfile

from zelsim_process import (ANSWER_GUARD_S, UI_INFO_AREAS, CopyingSimulatorTest, check_parameter, element, main,
                            to_variable, until)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import check_run_folder  # noqa: E402

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
RESPONSE = re.compile(r'<Message TYPE="CMsgSRCTestResponse">\s*<Response>(-?\d+) </Response>')
OUTPUT = re.compile(r'<Message TYPE="CMsgCMDOutput">.*?<Text>"([^"]*)"', re.S)
# A script's trace command, which puts its text out.
TRACE_TEXT = re.compile(r'TYPE="CCmdTrace">\s*<Level>"\w+"</Level>\s*<Text>"([^"]*)"</Text>')
BOX_SHOWN = re.compile(r'<Message TYPE="CMsgUICMessageBoxShow">.*?<Text>"([^"]*)"', re.S)
# Each script's moves and waits, with room to spare; not a timing goal.
VERDICT_GUARD_S = 60.0
SCREEN_X, SCREEN_Y = 138, 8
BUILT = "UIWinService: tree built"
THREADER_FIRST = "Threader switch: lower the threader lever, the field turns green"
# The parts the emulated machine lacks: their tests fail and say so.
NOT_FITTED = {"SensorKneeLever": "Knee lever", "TestBastingSolenoid": "Basting solenoid",
              "TestThreadClampMagnet": "Thread clamp magnet", "TestThreadCutting": "Thread cutter",
              "TestSteppingMotorUFY": "Dual feed stepper", "TestSteppingMotorFFX": "Sideways motion stepper",
              "TestBobbinWinderMotor": "Bobbin winder motor"}
# The foot's firmware update, which waits for the foot.
FIRMWARE = "VSRFirmwareUpdate"
# Those that need the embroidery module attached.
EMBROIDERY = {"InterfaceEmbroidery", "SensorEbyXAxis", "SensorEbyYAxis", "TestEbyStepperMotors", "EbyPositionTestX",
              "EbyPositionTestY", "EbyAdjustBeltXTension", "EbyAdjustBeltYTension"}
# The screens' buttons: main menu "3", the sensor menu's "a", the step's OK,
# main menu "11".
MENU_3, SENSOR_A, STEP_OK, MENU_11 = (650, 121), (67, 208), (608, 438), (400, 416)


def click(point):
    return element("CCmdPDCClick", f"<PositionX>{SCREEN_X + point[0]} </PositionX>"
                   f"<PositionY>{SCREEN_Y + point[1]} </PositionY>")


def item(name, value):
    """The emulated machine's control-panel item set to the value."""
    return element("CCmdMsg", f'<Message TYPE="CMsgPFEChangeItemValue"><itemId>"{name}"</itemId>'
                   f"<value>{float(value):e} </value></Message>")


def screen_scripts():
    """(sub mode, name) of every card of the service screens that starts its
    sub mode's script."""
    names = check_run_folder.submode_names(os.path.join(SOURCE, "frame", "symi", "erunmodes.h"))
    needs = check_run_folder.screen_needs(os.path.join(SOURCE, "tools", "tables", "ui_screens"), names)
    found = {int(re.search(r"sub mode (\d+)", n.where).group(1)): n.name[1][:-4]
             for n in needs if "sub mode" in n.where}
    return sorted(found.items())


class ServiceScriptsTest(CopyingSimulatorTest):
    FOLDER_PREFIX = "zel-servicescripts-"
    SCRIPT_GUARD_S = ANSWER_GUARD_S + 10
    WATCHED = ("CMsgSRCTestResponse", "CMsgUICMessageBoxShow", "CMsgCMDOutput")
    INFO_AREAS = UI_INFO_AREAS

    def service_menu(self):
        """(Service, Idle), its main menu at rest; entered once the boot has
        started sewing and its boxes are closed, so that neither comes after."""
        self.wait_for_start_stitch()
        self.close_boot_boxes()
        self.enter(2, 1)
        self.wait_for_trace(BUILT)
        self.settled_snapshot()

    def waits_for_operator(self, name):
        """When the script runs until the operator's OK or ESC: the text it
        puts out last before it waits for them; else None."""
        with zipfile.ZipFile(os.path.join(self.appdata, "servicescriptsstandard.zip")) as z:
            text = z.read(name + ".xml").decode("latin-1")
        waits = [at for at in (text.find("<RepeatCount>0</RepeatCount>"), text.find("<TimeoutMs>-1</TimeoutMs>"))
                 if at >= 0]
        if not waits:
            return None
        return TRACE_TEXT.findall(text[:min(waits)])[-1]

    def attach_module(self, attached):
        """The embroidery module attached or taken off; attached, once it
        answers through its link."""
        self.run_script([item("EmbroideryModule", 1 if attached else 0)])
        if attached:
            check = element("CCmdFromFile", '<FileName>"embroideryscripts.zip|_check_module_connection.xml"</FileName>')
            self.wait_until(lambda: self.run_script([check]) == "onCmdExecuterSuccessful", "the module does not answer")

    def verdict(self, waiting=None):
        """The test responses up to the verdict, and the script's output
        texts; given the text a test that runs until the operator confirms
        puts out before it waits, the test gets the confirmation once it
        has put that out (a confirmation before would be taken for an abort
        of its moves)."""
        def ended(text):
            return any(r in ("3", "4") for r in RESPONSE.findall(text))
        texts = self.copies(VERDICT_GUARD_S, lambda t: ended(t) or (waiting is not None
                                                                    and waiting in OUTPUT.findall(t)))
        responses = [int(r) for t in texts for r in RESPONSE.findall(t)]
        if waiting is not None and not set(responses) & {3, 4}:
            self.publish("CMsgSRCTestUserConfirmed", "<Confirmation>0 </Confirmation>")
            more = self.copies(VERDICT_GUARD_S, lambda t: any(r in ("3", "4") for r in RESPONSE.findall(t)))
            responses += [int(r) for t in more for r in RESPONSE.findall(t)]
            texts += more
        return responses, [o for t in texts for o in OUTPUT.findall(t)]

    def test_each_script_a_service_screen_starts_loads_and_gives_its_verdict(self):
        self.service_menu()
        scripts = screen_scripts()
        self.assertGreater(len(scripts), 30)
        # The module's tests last, with the module attached.
        scripts.sort(key=lambda s: (s[1] in EMBROIDERY or "Eby" in s[1], s[0]))
        attached = False
        for sub_mode, name in scripts:
            with self.subTest(name=name):
                if not attached and (name in EMBROIDERY or "Eby" in name):
                    self.attach_module(True)
                    attached = True
                mark = len(self.sim.text())
                self.enter(2, 1)
                self.enter(2, sub_mode)
                self.publish("CMsgSRCTestCommand", "<Command>0 </Command>")
                if name == FIRMWARE:
                    # Its verdict waits for the stitch-regulator foot: it is
                    # stopped once it runs.
                    texts = self.copies(VERDICT_GUARD_S, lambda t: "1" in RESPONSE.findall(t))
                    responses, outputs = [int(r) for t in texts for r in RESPONSE.findall(t)], []
                else:
                    responses, outputs = self.verdict(self.waits_for_operator(name))
                log = self.sim.text()[mark:]
                self.assertNotIn("Failed to load", log)
                self.assertNotIn("Invalid Comparison", log)
                if name == FIRMWARE:
                    self.assertEqual(responses[:1], [1], log[-3000:])
                    self.publish("CMsgSRCTestCommand", "<Command>2 </Command>")
                elif name in NOT_FITTED:
                    self.assertEqual(responses[-1:], [4], (outputs, log[-3000:]))
                    self.assertIn(NOT_FITTED[name] + ": not fitted on this machine", outputs)
                else:
                    self.assertEqual(responses[-1:], [3], (outputs, log[-3000:]))
        self.attach_module(False)
        self.enter(2, 1)

    def test_by_clicks_the_threader_screen_shows_the_switch_and_passes_on_ok(self):
        self.service_menu()
        mark = len(self.sim.text())
        self.press_on_new_page([click(MENU_3)])
        self.assertEqual(self.run_script([click(SENSOR_A)]), "onCmdExecuterSuccessful")
        self.wait_for_trace(r"run mode 2, sub mode 43 entered", mark)
        # The step's script reads the switch once it has told what to do.
        told = self.copies(VERDICT_GUARD_S, lambda t: THREADER_FIRST in OUTPUT.findall(t))
        for lowered in (1, 0, 1):
            self.assertEqual(self.run_script([item("ThreaderSwitch", lowered),
                                              check_parameter("ZEL_THREADER_IS_ACTIVATED", 1, f"{lowered} ")]),
                             "onCmdExecuterSuccessful", self.sim.text()[mark:][-3000:])
        self.assertEqual(self.run_script([click(STEP_OK)]), "onCmdExecuterSuccessful")
        responses, outputs = self.verdict()
        outputs = [o for t in told for o in OUTPUT.findall(t)] + outputs
        self.assertEqual(responses[-1:], [3], self.sim.text()[mark:][-3000:])
        self.assertEqual(outputs[:1] + outputs[-1:], [THREADER_FIRST, "Threader switch: checked"])
        self.assertNotIn("Failed to load", self.sim.text()[mark:])
        self.run_script([item("ThreaderSwitch", 0)])

    def test_by_clicks_check_out_moves_every_stepper_and_shows_its_result(self):
        self.service_menu()
        mark = len(self.sim.text())
        self.assertEqual(self.run_script([click(MENU_11)]), "onCmdExecuterSuccessful")
        texts = self.copies(VERDICT_GUARD_S, lambda t: any(m.startswith("Check-Out") for m in BOX_SHOWN.findall(t)))
        shown = [m for t in texts for m in BOX_SHOWN.findall(t)]
        log = self.sim.text()[mark:]
        self.assertNotIn("Failed to load", log)
        self.assertEqual(shown[-1:], ["Check-Out passed: stitch width, feed, presser foot and tension steppers "
                                      "reached every position."], log[-3000:])
        # The box's message is copied to port 5 before its line comes on the
        # trace link.
        self.wait_until(lambda: self.open_boxes() > 0, "the verdict box's line does not come")
        self.close_boot_boxes()


if __name__ == "__main__":
    main(__doc__)
