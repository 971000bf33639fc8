#!/usr/bin/env python3
"""A headless zelsim boots into sewing: the sewing sub-application is set up,
initialised and started in run mode 0, sub mode 0, with its transition model
at 0 and the sewing control started; SIGTERM then ends the process in order.
The sub-application's Info lines are read over the trace link, attached at
the start with their area raised as a PC raises it.

Usage: zelsim_sewingapp_test.py <zelsim> <AppData folder>
"""
import shutil
import tempfile
import time
import unittest

from zelsim_process import (BOOT_GUARD_S, STOP_GUARD_S, UI_INFO_AREAS, ScriptedSimulatorTest, link_traces, main, start,
                            trace_level, wait_for_run_mode)

ENTERED = "UISubAppSewing: run mode 0, sub mode 0 entered, inactive 0"
CONTROL_STARTED = "CUICSewControl: started"


class SewingAppTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zel-sewingapp-")
        self.sim = None

    def tearDown(self):
        if self.sim is not None and self.sim.process.poll() is None:
            self.sim.kill()
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_boots_into_sewing_and_stops_on_sigterm(self):
        self.sim, connection = start(ScriptedSimulatorTest.zelsim, ScriptedSimulatorTest.appdata, self.folder, {"ZEL_WINDOW": "headless"})
        with connection:
            reader = link_traces(self.sim, connection, UI_INFO_AREAS)
            self.assertEqual(wait_for_run_mode(connection, reader), (0, 0))
            deadline = time.monotonic() + BOOT_GUARD_S
            while ENTERED not in self.sim.text() or CONTROL_STARTED not in self.sim.text():
                self.assertIsNone(self.sim.process.poll(), self.sim.text())
                self.assertLess(time.monotonic(), deadline, self.sim.text())
                time.sleep(0.05)
            started = time.monotonic()
            code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 0, text)
        self.assertLess(time.monotonic() - started, STOP_GUARD_S)
        # Entered once, and only the sewing sub-application's entry.
        self.assertEqual(text.count("UISubAppSewing: run mode"), 1, text)
        self.assertEqual(text.count(CONTROL_STARTED), 1, text)
        for line in (ENTERED, CONTROL_STARTED):
            self.assertLess(text.index(line), text.index("zelsim: stopped"), text)
            self.assertEqual(trace_level(text, line), "Info", text)
        for fault in ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error"):
            self.assertNotIn(fault, text)


if __name__ == "__main__":
    main(__doc__)
