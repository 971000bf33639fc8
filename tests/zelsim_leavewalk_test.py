#!/usr/bin/env python3
"""Ways into and out of the run modes, as a user takes them. In a real SDL
window under a virtual display (Xvfb), the Ctrl key held in the window while
the machine starts up starts the service program rather than sewing, as the
machine controller answers a script that checks the run mode. By
clicks in window coordinates (CCmdPDCClick), embroidery left through the
Home key's sewing card builds the sewing screen without draining the GUI
kit's widget pools: the log says nothing of a low pool. The setup's hoop
reference point, reached from embroidery with the standard foot on, shows
its adjustment page once the hoop is found, and its Confirm goes back to the
embroidery settings menu.

Usage: zelsim_leavewalk_test.py <zelsim> <AppData folder>
(Needs Xvfb and xdotool, which scripts/setup installs.)
"""
import os
import subprocess
import tempfile

from zelsim_process import (BOOT_GUARD_S, GL_DRIVER, NO_LEAK_CHECK, UI_INFO_AREAS, FrameReader, ScriptedSimulatorTest,
                            attach, check_parameter, element, end_class_simulator, find_window, main, start,
                            virtual_display)
from zelsim_sewing_test import BOOL

SEWING_ENTERED = "UISubAppSewing: run mode 0"
# Window points: the keys right of the screen, the Home screen's sewing card.
HOME_KEY, EMBROIDERY_KEY = (970, 45), (970, 311)
SEWING_CARD = (356, 250)
SETUP_KEY, FOOT_TYPE_1 = (970, 112), (320, 599)
EMBROIDERY_SETTINGS, HOOP_REFERENCE_POINT, REFERENCE_CONFIRM = (538, 178), (298, 267), (768, 427)


def check_mode(run_mode, sub_mode, timeout_ms):
    """Waits until the machine is in the mode (any sub mode for "")."""
    return element("CCmdMACCheckSystemMode", f"<TimeoutMs>{timeout_ms}</TimeoutMs><RunMode>\"{run_mode}\"</RunMode>"
                   f"<SubMode>\"{sub_mode}\"</SubMode>")


def click(point):
    return element("CCmdPDCClick", f"<PositionX>{point[0]} </PositionX><PositionY>{point[1]} </PositionY>")


class ControlKeyStartTest(ScriptedSimulatorTest):
    """Only the window: the first run mode is the one the start chooses, so
    no port asks for one."""
    FOLDER_PREFIX = "zel-leavewalk-ctrl-"

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix=cls.FOLDER_PREFIX)
        cls.xvfb, cls.display = virtual_display()
        cls.env = dict(os.environ, DISPLAY=cls.display)
        cls.held = False
        try:
            cls.sim, cls.connection = start(cls.zelsim, cls.appdata, cls.folder,
                                            {"DISPLAY": cls.display, "ZEL_WINDOW": "sdl",
                                             "LSAN_OPTIONS": NO_LEAK_CHECK, "TSAN_OPTIONS": GL_DRIVER})
            # Held as soon as the window shows, before the start decides.
            # Looked for often: the start decides soon after the window opens.
            window = find_window(cls.sim, cls.env, BOOT_GUARD_S, pause=0.02, visible_only=True)
            subprocess.run(["xdotool", "mousemove", "--window", window, "500", "300", "keydown", "ctrl"],
                           env=cls.env, check=True)
            cls.held = True
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        try:
            if getattr(cls, "held", False):
                subprocess.run(["xdotool", "keyup", "ctrl"], env=cls.env, check=False)
            end_class_simulator(cls)
        finally:
            if getattr(cls, "xvfb", None) is not None:
                cls.xvfb.terminate()
                cls.xvfb.wait()

    def test_ctrl_held_in_the_window_at_the_start_starts_the_service_program(self):
        # The machine controller's answer: the run mode it entered.
        type(self).reader = FrameReader(self.connection)
        self.wait_until(lambda: 2 in attach(self.connection, self.reader), "the script port did not open")
        def in_mode(run_mode, sub_mode):
            return self.run_script([check_mode(run_mode, sub_mode, 0)]) == "onCmdExecuterSuccessful"

        self.wait_until(lambda: in_mode("Service", "Idle") or in_mode("Sewing", ""), "no run mode was entered",
                        BOOT_GUARD_S)
        self.assertTrue(in_mode("Service", "Idle"), self.sim.text()[-3000:])
        self.assertFalse(in_mode("Sewing", ""))


class ClickWalk(ScriptedSimulatorTest):
    INFO_AREAS = UI_INFO_AREAS

    def click_until(self, point, line):
        """Clicks the point, then waits for the line to be written after it."""
        mark = len(self.sim.text())
        self.assertEqual(self.run_script([click(point)]), "onCmdExecuterSuccessful", self.sim.text()[-3000:])
        self.wait_for_trace(line, mark, BOOT_GUARD_S)


class HomeCardTest(ClickWalk):
    FOLDER_PREFIX = "zel-leavewalk-home-"

    def test_embroidery_left_by_the_home_cards_sewing_card_leaves_the_widget_pools_full(self):
        self.wait_for_start_stitch()
        self.click_until(EMBROIDERY_KEY, "UIWinEmbroidery: tree built")
        self.click_until(HOME_KEY, "UIWinSetup: tree built")
        # The Home page takes touches once it has slid in and rests.
        self.settled_snapshot()
        mark = len(self.sim.text())
        self.click_until(SEWING_CARD, SEWING_ENTERED)
        after = self.sim.text()[mark:]
        self.assertIn("UIWinEmbroidery: tree closed", after)
        self.assertNotIn("MemoryPoolLow", after)



class HoopReferencePointTest(ClickWalk):
    FOLDER_PREFIX = "zel-leavewalk-hoop-"

    def waiting(self):
        """Whether the screen is the page's hourglass: its field, frame and
        the hourglass drawn on it, a few colours where the arrows' page has
        many."""
        return len(set(self.snapshot())) <= 4

    def test_the_hoop_reference_point_adjusts_and_confirm_goes_back_to_the_menu(self):
        self.wait_for_start_stitch()
        self.assertEqual(self.run_script([click(FOOT_TYPE_1), check_parameter("ZEL_PRESSER_FOOT_RECOGNIZED", BOOL, "1 ")]),
                         "onCmdExecuterSuccessful", self.sim.text()[-3000:])
        self.click_until(EMBROIDERY_KEY, "UIWinEmbroidery: tree built")
        self.click_until(SETUP_KEY, "UIWinSetup: tree built")
        self.press_on_new_page([click(EMBROIDERY_SETTINGS)])
        menu = self.settled_snapshot()
        self.assertEqual(self.run_script([click(HOOP_REFERENCE_POINT)]), "onCmdExecuterSuccessful")
        # The hourglass while the hoop is found and moved, then the arrows.
        self.wait_until(lambda: not self.waiting() and self.differing(menu, self.settled_snapshot()) > 0.01,
                        "the adjustment page did not show")
        self.assertEqual(self.run_script([click(REFERENCE_CONFIRM)]), "onCmdExecuterSuccessful")
        self.wait_until(lambda: self.differing(menu, self.settled_snapshot()) < 0.001,
                        "Confirm did not go back to the embroidery settings menu")


if __name__ == "__main__":
    main(__doc__.split("Usage: ")[1].split("\n")[0])
