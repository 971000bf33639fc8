#!/usr/bin/env python3
"""A headless zelsim in the setup: clicks on the monitoring, sound and
display pages switch the lower-thread and thread-tension monitors, choose
the function beep 3, switch the audio, raise the display brightness twice,
switch the sewing light on and raise its brightness once; the close button
saves them and a second boot on that folder reads them back. The reset of
the embroidery settings then brings every one of them back to its default.
A SIGTERM on the monitoring page, without leaving the setup, keeps the
switch just tapped.

Usage: zelsim_setupmachine_test.py <zelsim> <AppData folder>
"""
import os
import shutil

import zelsim_setupwindow_test as setupwindow
from zelsim_process import (UI_INFO_AREAS, ScriptedSimulatorTest, Simulator, free_port, link_traces, main, start, wait,
                            wait_for_run_mode)
from zelsim_setupwindow_test import CLOSED, FAULTS, click

# The settings the clicks change, by name.
SETTINGS = ("ZEL_LOWER_THREAD_MONITOR_IS_ON", "ZEL_THREAD_TENSION_MONITOR_IS_ON", "ZEL_AUDIO_SELECT_FUNCTION_BEEP_TYPE",
            "ZEL_AUDIO_OUTPUT_IS_ON", "ZEL_DISPLAY_BRIGHTNESS", "ZEL_SEWING_LIGHT_IS_ON", "ZEL_SEWING_LIGHT_BRIGHTNESS")

# The modes the pages ask for when shown.
IDLE, AUDIO, RESET = (3, 1), (3, 169), (3, 119)

# Clicks: the screen points of the widgets (their centres), menus in the
# six-button layout, and the mode the page shown asks for or the parameter
# the click changes.
CRUMB = (50, 35, IDLE)
MONITORING_MENU = (160, 350, None)
LOWER_SWITCH, TENSION_SWITCH = (642, 260, SETTINGS[0]), (642, 380, SETTINGS[1])
SOUND_MENU, FUNCTION_3, AUDIO_SWITCH = (400, 350, AUDIO), (550, 260, None), (214, 263, SETTINGS[3])
MACHINE_MENU, DISPLAY_MENU, DISPLAY_PLUS = (640, 350, IDLE), (400, 170, None), (405, 205, SETTINGS[4])
LIGHT_SWITCH, LIGHT_PLUS = (211, 350, None), (405, 385, SETTINGS[6])
RESET_MENU, RESET_EMBROIDERY, CONFIRM = (160, 350, RESET), (580, 260, None), (635, 370, RESET)
CLOSE = (766, 34)


class SetupMachineTest(setupwindow.SetupWindowTest):
    # The embroidery settings' own test runs in its own file.
    test_the_embroidery_settings_change_by_clicks_and_survive_a_second_boot = None

    def settings(self, connection, reader):
        saved = setupwindow.SETTINGS
        setupwindow.SETTINGS = SETTINGS
        try:
            return super().settings(connection, reader)
        finally:
            setupwindow.SETTINGS = saved

    def boot_again(self):
        run = self.sim.folder
        shutil.rmtree(os.path.join(run, "home"), ignore_errors=True)
        os.remove(os.path.join(run, "output.txt"))
        self.sim = Simulator(ScriptedSimulatorTest.zelsim, run, free_port(), {"ZEL_WINDOW": "headless"})
        connection = self.sim.connect()
        self.assertIsNotNone(connection, self.sim.text())
        return connection

    def test_the_machine_settings_change_by_clicks_survive_a_second_boot_and_reset_to_their_defaults(self):
        self.sim, connection = start(ScriptedSimulatorTest.zelsim, ScriptedSimulatorTest.appdata, self.folder,
                                     {"ZEL_WINDOW": "headless"})
        with connection:
            reader = link_traces(self.sim, connection, UI_INFO_AREAS)
            wait_for_run_mode(connection, reader)
            self.close_boot_boxes(connection, reader)
            before = self.settings(connection, reader)
            self.enter_setup(connection, reader)
            self.click_through(connection, reader, [MONITORING_MENU, LOWER_SWITCH, TENSION_SWITCH, CRUMB,
                                                    SOUND_MENU, FUNCTION_3, AUDIO_SWITCH, CRUMB,
                                                    MACHINE_MENU, DISPLAY_MENU, DISPLAY_PLUS, DISPLAY_PLUS,
                                                    LIGHT_SWITCH, LIGHT_PLUS])
            changed = self.settings(connection, reader)
            self.run_script(connection, reader, [click(*CLOSE), wait(800)])
            self.wait_for(CLOSED)
            self.assertIn((3, 169), self.modes)
        code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 0, text)
        for fault in FAULTS:
            self.assertNotIn(fault, text)
        expected = dict(before)
        expected.update({
            "ZEL_LOWER_THREAD_MONITOR_IS_ON": 1.0 - before["ZEL_LOWER_THREAD_MONITOR_IS_ON"],
            "ZEL_THREAD_TENSION_MONITOR_IS_ON": 1.0 - before["ZEL_THREAD_TENSION_MONITOR_IS_ON"],
            "ZEL_AUDIO_SELECT_FUNCTION_BEEP_TYPE": 3.0,
            "ZEL_AUDIO_OUTPUT_IS_ON": 1.0 - before["ZEL_AUDIO_OUTPUT_IS_ON"],
            "ZEL_DISPLAY_BRIGHTNESS": before["ZEL_DISPLAY_BRIGHTNESS"] + 10.0,
            "ZEL_SEWING_LIGHT_IS_ON": 1.0,
            "ZEL_SEWING_LIGHT_BRIGHTNESS": before["ZEL_SEWING_LIGHT_BRIGHTNESS"] + 5.0,
        })
        for name in SETTINGS:
            self.assertAlmostEqual(changed[name], expected[name], places=4, msg=name)

        connection = self.boot_again()
        with connection:
            reader = link_traces(self.sim, connection, UI_INFO_AREAS)
            wait_for_run_mode(connection, reader)
            again = self.settings(connection, reader)
            for name in SETTINGS:
                self.assertAlmostEqual(again[name], expected[name], places=4, msg=name)
            # The embroidery settings' reset: every value above carries the
            # embroidery scope.
            self.close_boot_boxes(connection, reader)
            self.enter_setup(connection, reader)
            self.click_through(connection, reader, [MACHINE_MENU, RESET_MENU, RESET_EMBROIDERY, CONFIRM])
            reset = self.settings(connection, reader)
            self.run_script(connection, reader, [click(*CLOSE), wait(800)])
            self.wait_for(CLOSED)
        self.assertEqual(self.sim.stop(), 0, self.sim.text())
        for name in SETTINGS:
            self.assertAlmostEqual(reset[name], before[name], places=4, msg=name)

    def test_a_sigterm_on_the_page_without_leaving_the_setup_keeps_the_value(self):
        self.sim, connection = start(ScriptedSimulatorTest.zelsim, ScriptedSimulatorTest.appdata, self.folder,
                                     {"ZEL_WINDOW": "headless"})
        name = "ZEL_LOWER_THREAD_MONITOR_IS_ON"
        with connection:
            reader = link_traces(self.sim, connection, UI_INFO_AREAS)
            wait_for_run_mode(connection, reader)
            self.close_boot_boxes(connection, reader)
            before = self.settings(connection, reader)[name]
            self.enter_setup(connection, reader)
            self.click_through(connection, reader, [MONITORING_MENU, LOWER_SWITCH])
            self.assertAlmostEqual(self.settings(connection, reader)[name], 1.0 - before, places=4)
        code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 0, text)
        for fault in FAULTS:
            self.assertNotIn(fault, text)

        connection = self.boot_again()
        with connection:
            reader = link_traces(self.sim, connection, UI_INFO_AREAS)
            wait_for_run_mode(connection, reader)
            again = self.settings(connection, reader)[name]
        self.assertEqual(self.sim.stop(), 0, self.sim.text())
        self.assertAlmostEqual(again, 1.0 - before, places=4)


if __name__ == "__main__":
    main(__doc__)
