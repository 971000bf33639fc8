#!/usr/bin/env python3
"""SIGTERM ends zelsim while a modal box is open (the serial-number box the
boot opens when the machine has no serial number, and a box a script opens)
and while it is still booting; a plain boot and stop raise no alarms, nor a
stop in the stitch regulator's sewing mode. A window whose display goes away
(a virtual display, Xvfb, ended under it) ends the program as the panel's
Close does. What the boxes show and when the
sewing screen is built are Info lines, read over the trace link attached at
the start with the UI's areas raised.

Usage: zelsim_shutdown_test.py <zelsim> <AppData folder>
"""
import os
import re
import shutil
import sys
import tempfile
import time
import unittest

from zelsim_process import (BOOT_GUARD_S, GL_DRIVER, MODE_CHANGED, NO_LEAK_CHECK, REFUSED, UI_INFO_AREAS, FrameReader,
                            Simulator, check_parameter, element, find_window, frame, free_port, link_traces,
                            script_request, text_string, text_strings, virtual_display, wait_for_run_mode)

# The box must not hold the stop up. A stop takes about a second in the
# sanitizer build (half of it the final pause) and over five seconds in the
# thread sanitizer build on a busy machine.
STOP_WITHIN_S = 15

ZELSIM = None
APPDATA = None

BOX_SHOWN = re.compile(r'CUIWinMsgBox: shows type \d+ "([^"]*)"')


class ShutdownTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zel-shutdown-")
        self.sim = None
        self.connection = None

    def tearDown(self):
        if self.sim is not None:
            self.sim.kill()
        if self.connection is not None:
            self.connection.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_a_lost_display_ends_the_program_as_the_close_does(self):
        xvfb, display = virtual_display()
        try:
            run = tempfile.mkdtemp(dir=self.folder)
            shutil.copytree(APPDATA, os.path.join(run, "AppData"))
            env = {"DISPLAY": display, "ZEL_WINDOW": "sdl", "LSAN_OPTIONS": NO_LEAK_CHECK, "TSAN_OPTIONS": GL_DRIVER}
            self.sim = Simulator(ZELSIM, run, free_port(), env)
            connection = self.sim.connect()
            self.assertIsNotNone(connection, self.sim.text())
            with connection:
                reader = link_traces(self.sim, connection, UI_INFO_AREAS)
                wait_for_run_mode(connection, reader)
                find_window(self.sim, dict(os.environ, DISPLAY=display), BOOT_GUARD_S)
                # The sewing screen is up once the controller holds the stitch
                # it chose at the start.
                connection.sendall(script_request([check_parameter("SEW_COMBINATION_NUMBER", 2, "1 ", 45000)]))
                self.assertIn(b"onCmdExecuterSuccessful", reader.next_on(2, BOOT_GUARD_S), self.sim.text())
                xvfb.terminate()
                xvfb.wait()
                self.sim.follow_to_the_end(BOOT_GUARD_S)
                code = self.sim.process.wait(1)
        finally:
            if xvfb.poll() is None:
                xvfb.terminate()
                xvfb.wait()
        text = self.sim.text()
        self.assertEqual(code, 0, text[-3000:])
        order = [text.find(line) for line in ("zelsim: stopping", "UIWinSewing: tree closed", "zelsim: stopped")]
        self.assertTrue(all(i >= 0 for i in order) and order == sorted(order), text[-3000:])
        for fault in ("ABORT handler", "FatalError", "Fatal Error", "Assertion", "AddressSanitizer"):
            self.assertNotIn(fault, text)

    def start(self, serial=None):
        """A simulator on a copy of the data folder, its stored serial
        number replaced when one is given; each in a folder of its own."""
        run = tempfile.mkdtemp(dir=self.folder)
        data = os.path.join(run, "AppData")
        shutil.copytree(APPDATA, data)
        if serial is not None:
            path = os.path.join(data, "CSerialNumberControl1.xml")
            with open(path, encoding="utf-8") as stored:
                text = re.sub(r"<Serial>\s*\d+\s*</Serial>", f"<Serial>{serial} </Serial>", stored.read())
            with open(path, "w", encoding="utf-8") as stored:
                stored.write(text)
        self.sim = Simulator(ZELSIM, run, free_port(), {"ZEL_WINDOW": "headless"})

    def link(self):
        """The trace link with the UI's areas at Info, attached at once: the
        boxes and windows say at Info what they show."""
        self.connection = self.sim.connect()
        self.assertIsNotNone(self.connection, self.sim.text())
        return link_traces(self.sim, self.connection, UI_INFO_AREAS)

    def wait_for_box(self, title):
        deadline = time.monotonic() + BOOT_GUARD_S
        while title not in BOX_SHOWN.findall(self.sim.text()):
            self.assertIsNone(self.sim.process.poll(), self.sim.text())
            self.assertLess(time.monotonic(), deadline, self.sim.text())
            time.sleep(0.05)

    def assert_stops_at_once(self):
        started = time.monotonic()
        code = self.sim.stop()
        took = time.monotonic() - started
        text = self.sim.text()
        self.assertEqual(code, 0, text)
        self.assertLess(took, STOP_WITHIN_S, text)
        self.assertIn("zelsim: stopped", text)
        self.assertNotIn("Assertion", text)

    def wait_for_line(self, text):
        deadline = time.monotonic() + BOOT_GUARD_S
        while text not in self.sim.text():
            self.assertIsNone(self.sim.process.poll(), self.sim.text())
            self.assertLess(time.monotonic(), deadline, self.sim.text())
            time.sleep(0.005)

    def test_sigterm_during_the_boot_ends_it_cleanly(self):
        # Until messaging starts the components' messages wait for it; a
        # stop there must not fill a pool with them as the components leave.
        # The lines: the start of the relations step, the sewing controller's
        # initialise step (the window receivers are there, messaging is not
        # started yet), the sewing screen built late in the boot.
        markers = ("+++++++ Starting Application +++++++", "CSwcFadeAndBreakController::cancelFading()",
                   "UIWinSewing: tree built")
        for marker in markers:
            with self.subTest(stopped_at=marker):
                self.start()
                if marker.startswith("UIWin"):
                    self.link()
                self.wait_for_line(marker)
                self.assert_stops_at_once()
                self.assertNotIn("MemoryPoolEmpty", self.sim.text())

    def test_sigterm_ends_the_boots_serial_number_box(self):
        self.start(serial=0)
        self.link()
        self.wait_for_box("Enter Serial Number")
        self.assert_stops_at_once()

    def test_sigterm_ends_a_box_a_script_opened(self):
        self.start()
        reader = self.link()
        with self.connection as connection:
            wait_for_run_mode(connection, reader)
            show = element("CCmdMsg", '<Message TYPE="CMsgUICMessageBoxShow"><BoxType>1 </BoxType>'
                                      '<Text>"Held"</Text></Message>')
            connection.sendall(script_request([show]))
            self.wait_for_box("Held")
            self.assert_stops_at_once()

    def test_a_fresh_boot_and_the_next_on_its_folder_stop_without_false_alarms(self):
        # The first boot formats the EEPROM, which then holds no parameter
        # data, and the stop detaches every storage device at once: neither
        # is a fault, on this boot or on the next one from the same folder.
        run = tempfile.mkdtemp(dir=self.folder)
        shutil.copytree(APPDATA, os.path.join(run, "AppData"))
        for boot in ("fresh", "again"):
            with self.subTest(boot=boot):
                shutil.rmtree(os.path.join(run, "home"), ignore_errors=True)
                self.sim = Simulator(ZELSIM, run, free_port(), {"ZEL_WINDOW": "headless"})
                connection = self.sim.connect()
                self.assertIsNotNone(connection, self.sim.text())
                with connection:
                    wait_for_run_mode(connection, FrameReader(connection))
                self.assert_stops_at_once()
                text = self.sim.text()
                self.assertEqual(boot == "fresh", "EEPROM will be formatted" in text, text)
                for alarm in ("may be dirty", "MemoryPoolLow", "Memory Pool low"):
                    self.assertNotIn(alarm, text)

    def enter(self, connection, reader, run_mode, sub_mode):
        """Asks on port 6 for the system mode until its announcement comes
        on port 5 (wait_for_run_mode registered for it); a request refused
        while another change runs is made again."""
        deadline = time.monotonic() + BOOT_GUARD_S
        while True:
            mark = len(self.sim.text())
            connection.sendall(frame(6, text_string(
                f'<Message TYPE="CMsgMACChangeSystemMode"><RunMode>{run_mode} </RunMode>'
                f'<SubMode>{sub_mode} </SubMode></Message>\r\n')))
            while REFUSED not in self.sim.text()[mark:]:
                self.assertLess(time.monotonic(), deadline, self.sim.text())
                try:
                    port, payload = reader.datagram(min(deadline, time.monotonic() + 0.5))
                except TimeoutError:
                    continue
                found = MODE_CHANGED.search("".join(text_strings(payload))) if port == 5 else None
                if found and (int(found.group(1)), int(found.group(2))) == (run_mode, sub_mode):
                    return

    def test_sigterm_while_the_stitch_regulator_sews_raises_no_pool_alarm(self):
        # The stop hands its request on to every part of the foot component
        # at once while the foot is in sewing use (run mode 6, sub mode 6).
        self.start()
        connection = self.sim.connect()
        self.assertIsNotNone(connection, self.sim.text())
        with connection:
            reader = FrameReader(connection)
            wait_for_run_mode(connection, reader)
            self.enter(connection, reader, 6, 6)
            self.assert_stops_at_once()
        text = self.sim.text()
        for alarm in ("MemoryPoolEmpty", "MemoryPoolLow", "Memory Pool low", "Fatal Error"):
            self.assertNotIn(alarm, text)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ZELSIM, APPDATA = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
