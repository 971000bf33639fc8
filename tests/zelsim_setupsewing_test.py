#!/usr/bin/env python3
"""A headless zelsim in the setup run mode: clicks through the sewing
settings switch the tie-up stitches, raise the tension, lower the speed
limit, switch the thread cutter's securing and the pattern end's securing on,
toggle the thread cut after securing, choose the quick reverse's second mode,
raise the hover offset and choose texture 2 of the run folder's skin. The
close button saves them; a second boot on that folder reads them back.

Usage: zelsim_setupsewing_test.py <zelsim> <AppData folder>
"""
import os
import re
import shutil
import time

import zelsim_setupwindow_test as setup
from zelsim_process import (STOP_GUARD_S, UI_INFO_AREAS, ScriptedSimulatorTest, Simulator, free_port, link_traces,
                            main, start, wait, wait_for_run_mode)

# The settings the clicks change, by name.
SETTINGS = ("ZEL_TIE_UP_STITCHES_ENABLED", "SEW_THREAD_TENSION_OFFSET", "SEW_SPEED_LIMIT",
            "SEW_SECURING_STITCH_MODE_ON_TC", "SEW_HEAD_FRAME_BUTTON_MODE", "SEW_SECURING_STITCH_MODE",
            "SEW_THREAD_CUTTER_AFTER_SECURING_ACTIVE", "ZEL_PFP_LEVITATION_OFFSET_MM", "ZEL_GUI_STYLE")

# Clicks: the screen points of the pages' widgets (their centres), and the
# mode the page shown asks for.
IDLE, SEWING = (3, 1), (3, 166)
SEWING_SIX, CUSTOMIZATION_SIX = (160, 170, SEWING), (640, 170, None)
SETUP_CRUMB, CATEGORY_CRUMB, BUTTONS_CRUMB = (50, 35, IDLE), (106, 35, None), (161, 35, None)
TIE_SWITCH = (322, 260, None)
TENSION_MENU, TENSION_PLUS = (220, 140, None), (405, 295, None)
SPEED_MENU, SPEED_MINUS = (580, 140, None), (335, 295, None)
BUTTONS_MENU = (580, 260, None)
CUTTER_MENU, REVERSE_MENU, END_MENU, HOVER_MENU = (685, 260, None), (115, 380, None), (115, 140, None), \
    (115, 260, None)
ROW_ON_OFF, REVERSE_SECOND, END_CUT, HOVER_PLUS = (330, 259, None), (405, 255, None), (330, 340, None), \
    (705, 260, None)
TEXTURE_2 = (665, 185, None)
CLOSE = (766, 34)


class SetupSewingTest(setup.SetupWindowTest):
    # The embroidery settings' own check runs in its own file.
    test_the_embroidery_settings_change_by_clicks_and_survive_a_second_boot = None

    def values(self, connection, reader, settings=SETTINGS):
        answer = self.run_script(connection, reader,
                                 [setup.to_variable(name, f"v{i}") for i, name in enumerate(settings)])
        values = {}
        for i, name in enumerate(settings):
            found = re.search(rf'<Key>"v{i}"</Key>\s*<Value TYPE="CVariable">\s*<VariableValue>([-+.e0-9]+)', answer)
            self.assertIsNotNone(found, answer)
            values[name] = float(found.group(1))
        return values

    def clicks_survive_a_second_boot(self, settings, steps, changes, after_close=None):
        """From the setup main menu the clicks of steps (x, y, the mode the
        page shown asks for), then the close button; changes(before) gives the changed settings, which the
        second boot reads again. after_close(connection, reader), when given, runs once the tree has closed."""
        self.sim, connection = start(ScriptedSimulatorTest.zelsim, ScriptedSimulatorTest.appdata, self.folder,
                                     {"ZEL_WINDOW": "headless"})
        with connection:
            reader = link_traces(self.sim, connection, UI_INFO_AREAS)
            wait_for_run_mode(connection, reader)
            self.close_boot_boxes(connection, reader)
            before = self.values(connection, reader, settings)
            self.enter_setup(connection, reader)
            self.click_through(connection, reader, steps)
            changed = self.values(connection, reader, settings)
            sewing = self.modes.count((0, 0))
            self.run_script(connection, reader, [setup.click(*CLOSE), wait(800)])
            self.wait_for(setup.CLOSED)
            if after_close is not None:
                after_close(connection, reader)
            self.assertIn((3, 166), self.modes)
            # Back to sewing: announced, maybe after the tree closed.
            self.wait_for_mode(connection, reader, (0, 0), sewing + 1)
            self.assertEqual(self.modes[-1], (0, 0), self.modes)
        code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 0, text)
        for fault in setup.FAULTS:
            self.assertNotIn(fault, text)
        expected = dict(before)
        expected.update(changes(before))
        for name in settings:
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
            again = self.values(connection, reader, settings)
        started = time.monotonic()
        self.assertEqual(self.sim.stop(), 0, self.sim.text())
        self.assertLess(time.monotonic() - started, STOP_GUARD_S)
        for name in settings:
            self.assertAlmostEqual(again[name], expected[name], places=4, msg=name)

    def test_the_sewing_settings_change_by_clicks_and_survive_a_second_boot(self):
        steps = [SEWING_SIX, TIE_SWITCH,
                 TENSION_MENU, TENSION_PLUS, CATEGORY_CRUMB,
                 SPEED_MENU, SPEED_MINUS, CATEGORY_CRUMB,
                 BUTTONS_MENU, CUTTER_MENU, ROW_ON_OFF, BUTTONS_CRUMB,
                 REVERSE_MENU, REVERSE_SECOND, BUTTONS_CRUMB,
                 END_MENU, ROW_ON_OFF, END_CUT, BUTTONS_CRUMB,
                 HOVER_MENU, HOVER_PLUS, SETUP_CRUMB,
                 CUSTOMIZATION_SIX, TEXTURE_2]

        def changes(before):
            return {
                "ZEL_TIE_UP_STITCHES_ENABLED": 1.0 - before["ZEL_TIE_UP_STITCHES_ENABLED"],
                "SEW_THREAD_TENSION_OFFSET": before["SEW_THREAD_TENSION_OFFSET"] + 0.025,
                "SEW_SPEED_LIMIT": before["SEW_SPEED_LIMIT"] - 10.0,
                "SEW_SECURING_STITCH_MODE_ON_TC": 2.0,
                "SEW_HEAD_FRAME_BUTTON_MODE": 1.0,
                "SEW_SECURING_STITCH_MODE": 4.0,
                "SEW_THREAD_CUTTER_AFTER_SECURING_ACTIVE": 1.0 - before["SEW_THREAD_CUTTER_AFTER_SECURING_ACTIVE"],
                "ZEL_PFP_LEVITATION_OFFSET_MM": before["ZEL_PFP_LEVITATION_OFFSET_MM"] + 0.1,
                "ZEL_GUI_STYLE": 102.0,
            }

        self.clicks_survive_a_second_boot(SETTINGS, steps, changes)


if __name__ == "__main__":
    main(__doc__)
