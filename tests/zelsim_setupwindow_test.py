#!/usr/bin/env python3
"""A headless zelsim entering the setup run mode 3 builds the setup screens
once; clicks through the six-button main menu into the embroidery settings
change the tension, the thread cutter, the trim distance, the fabric
thickness, the tie-on stitches and the unit; the close button returns to
sewing with the settings saved, and a second boot on that folder reads them
back (the fabric thickness, which is not persistent, at its default).

Usage: zelsim_setupwindow_test.py <zelsim> <AppData folder>
"""
import os
import re
import shutil
import tempfile
import time
import unittest

from zelsim_process import (BOOT_GUARD_S, CLOSE_BOX, MODE_CHANGED, STOP_GUARD_S, UI_INFO_AREAS, ScriptedSimulatorTest,
                            Simulator, element, frame, free_port, link_traces, main, screen_snapshot, script_request,
                            start, text_string, text_strings, trace_level, wait_for_run_mode)

BUILT = "UIWinSetup: tree built"
CLOSED = "UIWinSetup: tree closed"
FAULTS = ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error")


def change_mode(run_mode, sub_mode):
    return frame(6, text_string(f'<Message TYPE="CMsgMACChangeSystemMode">\r\n  <RunMode>{run_mode} </RunMode>\r\n'
                                f'  <SubMode>{sub_mode} </SubMode>\r\n</Message>\r\n'))


# Clicks are given in the front's window, where the screen sits at (138, 8).
SCREEN_X, SCREEN_Y = 138, 8


def click(x, y):
    """A click at a point of the screen."""
    return element("CCmdPDCClick", f"<PositionX>{x + SCREEN_X} </PositionX><PositionY>{y + SCREEN_Y} </PositionY>")


def to_variable(parameter, variable):
    return element("CCmdPARParameterToVariable", f'<ParamName>"{parameter}"</ParamName>'
                   f'<Variable>"{variable}"</Variable><UpdatePermanently>0 </UpdatePermanently>')


# The settings the clicks change, by name.
SETTINGS = ("EBY_THREAD_TENSION_OFFSET", "EBY_AUTO_THREAD_CUTTER_IS_ON", "EBY_MIN_TRIM_DISTANCE",
            "EBY_FABRIC_THICKNESS", "EBY_INSERT_TIE_ON", "EBY_SCALE_UNIT")

# Screen points of the pages' widgets (their centres).
EMBROIDERY_SIX = (400, 170)
CATEGORY_CRUMB = (106, 35)
TENSION_MENU, TENSION_PLUS = (160, 139), (405, 295)
CUTTER_MENU, CUTTER_SWITCH, TRIM_PLUS = (400, 379), (642, 142), (645, 380)
FABRIC_MENU, FABRIC_MEDIUM = (400, 259), (405, 260)
TIE_MENU, TIE_ON_SWITCH = (160, 379), (642, 169)
UNIT_MENU, UNIT_INCHES = (640, 379), (652, 271)
CLOSE = (766, 34)


class SetupWindowTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zel-setupwindow-")
        self.sim = None
        # The run and sub modes announced while the scripts ran.
        self.modes = []

    def tearDown(self):
        if self.sim is not None and self.sim.process.poll() is None:
            self.sim.kill()
        shutil.rmtree(self.folder, ignore_errors=True)

    def wait_for(self, text, count=1):
        deadline = time.monotonic() + BOOT_GUARD_S
        while self.sim.text().count(text) < count:
            self.assertIsNone(self.sim.process.poll(), self.sim.text())
            self.assertLess(time.monotonic(), deadline, self.sim.text())
            time.sleep(0.05)

    def datagram(self, reader, deadline):
        """The next datagram; the mode announcements among them are kept."""
        port, payload = reader.datagram(deadline)
        if port == 5:
            found = MODE_CHANGED.search("".join(text_strings(payload)))
            if found:
                self.modes.append((int(found.group(1)), int(found.group(2))))
        return port, payload

    def run_script(self, connection, reader, commands):
        connection.sendall(script_request(commands))
        try:
            while True:
                port, payload = self.datagram(reader, time.monotonic() + BOOT_GUARD_S)
                if port == 2:
                    answer = payload.decode("utf-8")
                    break
        except ConnectionError as error:
            raise AssertionError(f"{error}:\n{self.sim.text()}")
        self.assertIn("onCmdExecuterSuccessful", answer, self.sim.text())
        return answer

    def snapshot(self, connection, reader):
        """The screen's pixels; the announcements read meanwhile are kept."""
        connection.sendall(screen_snapshot.request())
        deadline = time.monotonic() + BOOT_GUARD_S
        return screen_snapshot.read_picture(lambda: self.datagram(reader, deadline))[2]

    def settled(self, connection, reader):
        """The screen once it has come to rest (the same twice, a moment
        apart)."""
        deadline = time.monotonic() + BOOT_GUARD_S
        last = self.snapshot(connection, reader)
        while True:
            time.sleep(0.3)
            now = self.snapshot(connection, reader)
            if now == last:
                return now
            self.assertLess(time.monotonic(), deadline, "the screen does not come to rest")
            last = now

    def click_to_new_page(self, connection, reader, x, y):
        """A click that opens a page: until the page has changed and come to
        rest."""
        before = self.settled(connection, reader)
        self.run_script(connection, reader, [click(x, y)])
        deadline = time.monotonic() + BOOT_GUARD_S
        while self.snapshot(connection, reader) == before:
            self.assertLess(time.monotonic(), deadline, f"the click at {(x, y)} changed nothing:\n{self.sim.text()}")
            time.sleep(0.05)
        self.settled(connection, reader)

    def wait_for_mode(self, connection, reader, mode, count):
        """Until mode has been announced count times: the mode controller
        takes the next request only once its change is done."""
        deadline = time.monotonic() + BOOT_GUARD_S
        while self.modes.count(mode) < count:
            try:
                self.datagram(reader, deadline)
            except (ConnectionError, TimeoutError) as error:
                raise AssertionError(f"{error}, waiting for {mode} ({self.modes}):\n{self.sim.text()}")

    def enter_setup(self, connection, reader):
        """Enters the setup and waits for its main menu's (Setup, Idle)."""
        idle = self.modes.count((3, 1))
        connection.sendall(change_mode(3, 0))
        self.wait_for(BUILT)
        self.wait_for_mode(connection, reader, (3, 1), idle + 1)

    def value_of(self, connection, reader, name):
        answer = self.run_script(connection, reader, [to_variable(name, "v")])
        found = re.search(r'<Key>"v"</Key>\s*<Value TYPE="CVariable">\s*<VariableValue>([-+.e0-9]+)', answer)
        self.assertIsNotNone(found, answer)
        return float(found.group(1))

    def click_at_rest(self, connection, reader, x, y):
        """A click once the screen rests; until it rests again."""
        self.settled(connection, reader)
        self.run_script(connection, reader, [click(x, y)])
        self.settled(connection, reader)

    def click_through(self, connection, reader, steps, pages=False):
        """Clicks (x, y, then): each change is answered before the next press
        reads the value, and a page that asks for a mode has it before the
        next click. A then that names a parameter: the click changes it, and
        the next click waits until it has; a (parameter, value): until it
        holds the value. The others wait for the screen to rest, with pages
        also for it to change first."""
        for x, y, then in steps:
            if isinstance(then, str):
                old = self.value_of(connection, reader, then)
                self.run_script(connection, reader, [click(x, y)])
                deadline = time.monotonic() + BOOT_GUARD_S
                while self.value_of(connection, reader, then) == old:
                    self.assertLess(time.monotonic(), deadline, f"{then} did not change:\n{self.sim.text()}")
                    time.sleep(0.05)
                continue
            if isinstance(then, tuple) and isinstance(then[0], str):
                name, value = then
                self.run_script(connection, reader, [click(x, y)])
                deadline = time.monotonic() + BOOT_GUARD_S
                while abs(self.value_of(connection, reader, name) - value) > 1e-4:
                    self.assertLess(time.monotonic(), deadline, f"{name} did not become {value}:\n{self.sim.text()}")
                    time.sleep(0.05)
                continue
            before = self.modes.count(then)
            if pages:
                self.click_to_new_page(connection, reader, x, y)
            else:
                self.click_at_rest(connection, reader, x, y)
            if then is not None:
                self.wait_for_mode(connection, reader, then, before + 1)

    def settings(self, connection, reader):
        answer = self.run_script(connection, reader, [to_variable(name, f"v{i}") for i, name in enumerate(SETTINGS)])
        values = {}
        for i, name in enumerate(SETTINGS):
            found = re.search(rf'<Key>"v{i}"</Key>\s*<Value TYPE="CVariable">\s*<VariableValue>([-+.e0-9]+)', answer)
            self.assertIsNotNone(found, answer)
            values[name] = float(found.group(1))
        return values

    def close_boot_boxes(self, connection, reader):
        for _ in range(5):
            text = self.sim.text()
            shown = len(re.findall(r"CUIWinMsgBox: shows type", text))
            answered = len(re.findall(r"CUIWinMsgBox: type \d+ answers", text))
            if shown <= answered:
                return
            self.run_script(connection, reader, [CLOSE_BOX])
            self.wait_for("CUIWinMsgBox: type", answered + 1)

    def test_the_embroidery_settings_change_by_clicks_and_survive_a_second_boot(self):
        self.sim, connection = start(ScriptedSimulatorTest.zelsim, ScriptedSimulatorTest.appdata, self.folder,
                                     {"ZEL_WINDOW": "headless"})
        with connection:
            reader = link_traces(self.sim, connection, UI_INFO_AREAS)
            wait_for_run_mode(connection, reader)
            self.close_boot_boxes(connection, reader)
            before = self.settings(connection, reader)
            self.enter_setup(connection, reader)
            # The presses that change a value wait until it has changed.
            tension, cutter, trim = ((*point, name) for point, name in ((TENSION_PLUS, SETTINGS[0]),
                                                                         (CUTTER_SWITCH, SETTINGS[1]),
                                                                         (TRIM_PLUS, SETTINGS[2])))
            # Those that set a value wait until it has that value.
            fabric, tie, unit = ((*point, (name, value)) for point, name, value in (
                (FABRIC_MEDIUM, "EBY_FABRIC_THICKNESS", 7.5), (TIE_ON_SWITCH, "EBY_INSERT_TIE_ON", 1.0),
                (UNIT_INCHES, "EBY_SCALE_UNIT", 1.0)))
            # The others open a page: until it has come to rest.
            steps = [EMBROIDERY_SIX, TENSION_MENU, tension, tension, CATEGORY_CRUMB,
                     CUTTER_MENU, cutter, trim, CATEGORY_CRUMB,
                     FABRIC_MENU, fabric, CATEGORY_CRUMB,
                     TIE_MENU, tie, CATEGORY_CRUMB,
                     UNIT_MENU, unit]
            self.click_through(connection, reader, [step if len(step) == 3 else (*step, None) for step in steps],
                               pages=True)
            changed = self.settings(connection, reader)
            sewing = self.modes.count((0, 0))
            self.run_script(connection, reader, [click(*CLOSE)])
            self.wait_for(CLOSED)
            # Back to sewing: announced, maybe after the tree closed.
            self.wait_for_mode(connection, reader, (0, 0), sewing + 1)
            self.assertIn((3, 167), self.modes)
            self.assertEqual(self.modes[-1], (0, 0), self.modes)
        code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 0, text)
        self.assertEqual(text.count(BUILT), 1, text)
        self.assertEqual([trace_level(text, line) for line in (BUILT, CLOSED)], ["Info"] * 2, text)
        for fault in FAULTS:
            self.assertNotIn(fault, text)
        expected = dict(before)
        expected.update({
            "EBY_THREAD_TENSION_OFFSET": before["EBY_THREAD_TENSION_OFFSET"] + 0.05,
            "EBY_AUTO_THREAD_CUTTER_IS_ON": 1.0 - before["EBY_AUTO_THREAD_CUTTER_IS_ON"],
            "EBY_MIN_TRIM_DISTANCE": before["EBY_MIN_TRIM_DISTANCE"] + 1.0,
            "EBY_FABRIC_THICKNESS": 7.5,
            "EBY_INSERT_TIE_ON": 1.0,
            "EBY_SCALE_UNIT": 1.0,
        })
        for name in SETTINGS:
            self.assertAlmostEqual(changed[name], expected[name], places=4, msg=name)

        # The second boot on the same folder.
        run = self.sim.folder
        shutil.rmtree(os.path.join(run, "home"), ignore_errors=True)
        os.remove(os.path.join(run, "output.txt"))
        self.sim = Simulator(ScriptedSimulatorTest.zelsim, run, free_port(), {"ZEL_WINDOW": "headless"})
        connection = self.sim.connect()
        self.assertIsNotNone(connection, self.sim.text())
        with connection:
            reader = link_traces(self.sim, connection, UI_INFO_AREAS)
            wait_for_run_mode(connection, reader)
            again = self.settings(connection, reader)
        started = time.monotonic()
        self.assertEqual(self.sim.stop(), 0, self.sim.text())
        self.assertLess(time.monotonic() - started, STOP_GUARD_S)
        expected["EBY_FABRIC_THICKNESS"] = before["EBY_FABRIC_THICKNESS"]
        for name in SETTINGS:
            self.assertAlmostEqual(again[name], expected[name], places=4, msg=name)


if __name__ == "__main__":
    main(__doc__)
