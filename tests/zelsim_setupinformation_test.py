#!/usr/bin/env python3
"""A headless zelsim in the setup: the first dealer line, typed "AB" through
the entry box's keys and confirmed, is saved once when the setup is left and
shown again after a second boot; the version page draws the serial number
and the storage figures the machine controller published; the save page
sends its test command Start half a second after it shows and waits on its
busy picture until a test response 3 from the PC shows the banner, and
1200 ms later the update page is back.

Usage: zelsim_setupinformation_test.py <zelsim> <AppData folder>
"""
import os
import re
import shutil
import time

import zelsim_setupwindow_test as setupwindow
from zelsim_process import (BOOT_GUARD_S, UI_INFO_AREAS, ScriptedSimulatorTest, Simulator, element, frame, free_port,
                            link_traces, main, start, text_string, text_strings, wait_for_run_mode)
from zelsim_setupwindow_test import CLOSED, FAULTS, click

# Screen points (centres), the setup's menus in the six-button layout.
MACHINE_MENU = (640, 350)
INFORMATION_MENU, SERVICE_MENU = (640, 350), (400, 350)
VERSION_MENU, DEALER_MENU = (160, 170), (400, 170)
MACHINE_CRUMB = (106, 35)
DEALER_EDIT_1 = (90, 126)
CLOSE = (766, 34)
# The entry box's field (a click clears it), its keys A and B, its OK.
BOX_FIELD, KEY_A, KEY_B, BOX_OK = (342, 56), (120, 120), (190, 120), (662, 405)
# The service menu's update cell, then the update page's save button.
UPDATE_SIX, UPDATE_SAVE = (400, 170), (577, 275)

# Value cells: the dealer's first line; serial number, RAM and flash.
DEALER_LINE_1 = (135, 90, 610, 70)
VERSION_CELLS = {"serial number": (280, 305, 380, 30), "RAM": (280, 185, 380, 30), "flash": (280, 215, 244, 30)}

WATCHED = ("CMsgPARSaveParameterSettings", "CMsgSRCTestCommand")


def register(name):
    return frame(5, text_string(f'<Register>1 </Register>\r\n<MessageName>"{name}"</MessageName>\r\n'))


def test_response(value):
    """A test response published by name, as a PC does on port 6."""
    return frame(6, text_string(f'<Message TYPE="CMsgSRCTestResponse"><Response>{value} </Response></Message>\r\n'))


def colours(picture, box):
    width, _, pixels = picture
    x, y, w, h = box
    return {pixels[j * width + i] for j in range(y, y + h) for i in range(x, x + w)}


class SetupInformationTest(setupwindow.SetupWindowTest):
    test_the_embroidery_settings_change_by_clicks_and_survive_a_second_boot = None

    def setUp(self):
        super().setUp()
        # The watched messages copied to the PC, by type, in order.
        self.copies = []

    def datagram(self, reader, deadline):
        port, payload = super().datagram(reader, deadline)
        if port == 5:
            text = "".join(text_strings(payload))
            for name in WATCHED:
                if f'TYPE="{name}"' in text:
                    self.copies.append((name, text, time.monotonic()))
        return port, payload

    def clicks(self, connection, reader, steps):
        """Clicks that each open a page, each once the last has come to rest."""
        for x, y in steps:
            self.click_to_new_page(connection, reader, x, y)

    def presses(self, connection, reader, steps):
        """Clicks on a page that stays, each once the screen rests."""
        for x, y in steps:
            self.settled(connection, reader)
            self.run_script(connection, reader, [click(x, y)])
        self.settled(connection, reader)

    def copy_of(self, connection, reader, name, count):
        """The time the count-th copy of the watched message came, once it has."""
        deadline = time.monotonic() + BOOT_GUARD_S
        while len(self.copies_of(name)) < count:
            try:
                self.datagram(reader, deadline)
            except TimeoutError:
                self.fail(f"{count} copies of {name} did not come: {self.copies}\n{self.sim.text()[-3000:]}")
        return self.copies_of(name)[count - 1][2]

    def copies_of(self, name):
        return [copy for copy in self.copies if copy[0] == name]

    def enter_setup(self, connection, reader):
        for name in WATCHED:
            connection.sendall(register(name))
        self.close_boot_boxes(connection, reader)
        super().enter_setup(connection, reader)

    def dealer_line_is(self, connection, reader, text):
        """Whether the first dealer line holds the text."""
        check = element("CCmdPARCheckParameterToVariable",
                        '<ParamName>"ZEL_DEALER_DATA_1"</ParamName><Variable>"d"</Variable>'
                        f'<ParamValue TYPE="VARIANT"><VARIANT_TYPE>4</VARIANT_TYPE><VARIANT_VALUE>"{text}"'
                        '</VARIANT_VALUE></ParamValue>')
        answer = self.run_script(connection, reader, [check])
        found = re.search(r'<Key>"d"</Key>\s*<Value TYPE="CVariable">\s*<VariableValue>([-+.e0-9]+)', answer)
        self.assertIsNotNone(found, answer)
        return float(found.group(1)) == 1.0

    def boot(self, again=False):
        """(connection, reader) of a zelsim in its first run mode: on a new
        copy of the run folder, or again on the last one."""
        if again:
            run = self.sim.folder
            shutil.rmtree(os.path.join(run, "home"), ignore_errors=True)
            os.remove(os.path.join(run, "output.txt"))
            self.sim = Simulator(ScriptedSimulatorTest.zelsim, run, free_port(), {"ZEL_WINDOW": "headless"})
            connection = self.sim.connect()
            self.assertIsNotNone(connection, self.sim.text())
        else:
            self.sim, connection = start(ScriptedSimulatorTest.zelsim, ScriptedSimulatorTest.appdata, self.folder,
                                         {"ZEL_WINDOW": "headless"})
        reader = link_traces(self.sim, connection, UI_INFO_AREAS)
        wait_for_run_mode(connection, reader)
        return connection, reader

    def stop(self):
        code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 0, text)
        for fault in FAULTS:
            self.assertNotIn(fault, text)

    def saves(self):
        return len(self.copies_of("CMsgPARSaveParameterSettings"))

    def test_a_dealer_line_typed_in_the_box_survives_a_second_boot(self):
        connection, reader = self.boot()
        with connection:
            self.enter_setup(connection, reader)
            self.clicks(connection, reader, [MACHINE_MENU, INFORMATION_MENU, DEALER_MENU])
            self.assertEqual(len(colours((800, 480, self.snapshot(connection, reader)), DEALER_LINE_1)), 1, "an empty line")
            # Each touch once the last has shown: the box, the field
            # cleared, each letter in it, the box gone.
            self.clicks(connection, reader, [DEALER_EDIT_1])
            self.wait_for("CUIWinMsgBox: shows type 5")
            self.presses(connection, reader, [BOX_FIELD])
            self.clicks(connection, reader, [KEY_A, KEY_B, BOX_OK])
            self.wait_for("CUIWinMsgBox: type 5 answers 0")
            self.assertTrue(self.dealer_line_is(connection, reader, "AB"))
            # The menus' mode requests may save on their way: leaving adds one.
            saved = self.saves()
            self.run_script(connection, reader, [click(*CLOSE)])
            self.wait_for(CLOSED)
            self.copy_of(connection, reader, "CMsgPARSaveParameterSettings", saved + 1)
            self.assertEqual(self.saves(), saved + 1, self.copies)
        self.stop()

        connection, reader = self.boot(again=True)
        with connection:
            self.assertTrue(self.dealer_line_is(connection, reader, "AB"))
            self.enter_setup(connection, reader)
            self.clicks(connection, reader, [MACHINE_MENU, INFORMATION_MENU, DEALER_MENU])
            self.assertGreater(len(colours((800, 480, self.snapshot(connection, reader)), DEALER_LINE_1)), 1,
                               "the line draws its text again")
            # Left before the end: a SIGTERM on an open setup is another matter.
            self.run_script(connection, reader, [click(*CLOSE)])
            self.wait_for(CLOSED)
        self.stop()

    def test_the_version_page_and_a_save_answered_by_the_pc(self):
        connection, reader = self.boot()
        with connection:
            self.enter_setup(connection, reader)
            self.clicks(connection, reader, [MACHINE_MENU, INFORMATION_MENU, VERSION_MENU])
            picture = (800, 480, self.snapshot(connection, reader))
            for name, cell in VERSION_CELLS.items():
                self.assertGreater(len(colours(picture, cell)), 1, f"the {name} is drawn")
            self.clicks(connection, reader, [MACHINE_CRUMB, SERVICE_MENU, UPDATE_SIX])
            # Shown, then its Start half a second later (the page shows
            # after the click is sent, so never sooner here), and nothing
            # more until the PC answers.
            clicked = time.monotonic()
            self.run_script(connection, reader, [click(*UPDATE_SAVE)])
            started = self.copy_of(connection, reader, "CMsgSRCTestCommand", 1)
            self.assertGreaterEqual(started - clicked, 0.45)
            commands = [text for _, text, _ in self.copies_of("CMsgSRCTestCommand")]
            self.assertEqual(len(commands), 1, self.copies)
            self.assertRegex(commands[0], r"<Command>0 </Command>")
            self.wait_for_mode(connection, reader, (3, 20), 1)
            # The test response 3 shows the banner; 1200 ms after it the
            # update page is back.
            back = self.modes.count((3, 1))
            answered = time.monotonic()
            connection.sendall(test_response(3))
            self.wait_for_mode(connection, reader, (3, 1), back + 1)
            self.assertGreaterEqual(time.monotonic() - answered, 1.1, "the banner stands")
            self.assertEqual(len(self.copies_of("CMsgSRCTestCommand")), 1, self.copies)
            self.run_script(connection, reader, [click(*CLOSE)])
            self.wait_for(CLOSED)
        self.stop()


if __name__ == "__main__":
    main(__doc__)
