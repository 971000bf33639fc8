#!/usr/bin/env python3
"""Ways into and out of the run modes, as a user takes them. In a real SDL
window under a virtual display (Xvfb), the Ctrl key held in the window while
the machine starts up starts the service program rather than sewing. By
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
import shutil
import subprocess
import tempfile
import time

from zelsim_process import BOOT_GUARD_S, ScriptedSimulatorTest, check_parameter, element, end_class_simulator, main, \
    start
from zelsim_sewing_test import BOOL

WIDTH, HEIGHT = 1124, 735
# The X libraries under SDL keep what their modules allocate to the end of
# the process; the headless runs check for leaks.
NO_LEAK_CHECK = "detect_leaks=0"
SERVICE_ENTERED = "UISubAppService: run mode 2, sub mode 1 entered"
SEWING_ENTERED = "UISubAppSewing: run mode 0"
# Window points: the keys right of the screen, the Home screen's sewing card.
HOME_KEY, EMBROIDERY_KEY = (970, 45), (970, 311)
SEWING_CARD = (356, 250)
SETUP_KEY, FOOT_TYPE_1 = (970, 112), (320, 599)
EMBROIDERY_SETTINGS, HOOP_REFERENCE_POINT, REFERENCE_CONFIRM = (538, 178), (298, 267), (768, 427)


def click(point):
    return element("CCmdPDCClick", f"<PositionX>{point[0]} </PositionX><PositionY>{point[1]} </PositionY>")


class ControlKeyStartTest(ScriptedSimulatorTest):
    """Only the window: the first run mode is the one the start chooses, so
    no port asks for one."""
    FOLDER_PREFIX = "zel-leavewalk-ctrl-"

    @classmethod
    def setUpClass(cls):
        missing = [tool for tool in ("Xvfb", "xdotool") if shutil.which(tool) is None]
        if missing:
            raise AssertionError(f"needs {', '.join(missing)}: scripts/setup installs them")
        cls.folder = tempfile.mkdtemp(prefix=cls.FOLDER_PREFIX)
        read, write = os.pipe()
        cls.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1200x800x24", "-nolisten",
                                     "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as numbers:
            cls.display = ":" + numbers.readline().strip()
        cls.env = dict(os.environ, DISPLAY=cls.display)
        cls.held = False
        try:
            cls.sim, cls.connection = start(cls.zelsim, cls.appdata, cls.folder,
                                            {"DISPLAY": cls.display, "ZEL_WINDOW": "sdl",
                                             "LSAN_OPTIONS": NO_LEAK_CHECK})
            # Held as soon as the window shows, before the start decides.
            window = cls.find_window()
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

    @classmethod
    def find_window(cls):
        """The simulator's window of the size of the control panel, looked
        for often: the start decides soon after it opens."""
        deadline = time.monotonic() + BOOT_GUARD_S
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(cls.sim.process.pid)],
                                   env=cls.env, capture_output=True, text=True).stdout.split()
            for window in found:
                shape = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=cls.env,
                                       capture_output=True, text=True).stdout
                size = dict(line.split("=", 1) for line in shape.split() if "=" in line)
                if (int(size.get("WIDTH", 0)), int(size.get("HEIGHT", 0))) == (WIDTH, HEIGHT):
                    return window
            time.sleep(0.02)
        raise AssertionError(f"no {WIDTH} x {HEIGHT} window of zelsim on {cls.display}:\n{cls.sim.text()[-3000:]}")

    def test_ctrl_held_in_the_window_at_the_start_starts_the_service_program(self):
        self.wait_until(lambda: SERVICE_ENTERED in self.sim.text() or SEWING_ENTERED in self.sim.text(),
                        "no run mode was entered", BOOT_GUARD_S)
        self.assertIn(SERVICE_ENTERED, self.sim.text())
        self.assertNotIn(SEWING_ENTERED, self.sim.text())


class ClickWalk(ScriptedSimulatorTest):
    def click_until(self, point, line):
        """Clicks the point, then waits for the line to be written after it."""
        mark = len(self.sim.text())
        self.assertEqual(self.run_script([click(point)]), "onCmdExecuterSuccessful", self.sim.text()[-3000:])
        self.wait_for_trace(line, mark, BOOT_GUARD_S)


class HomeCardTest(ClickWalk):
    FOLDER_PREFIX = "zel-leavewalk-home-"

    def test_embroidery_left_by_the_home_cards_sewing_card_leaves_the_widget_pools_full(self):
        self.wait_for_trace("CUICSewControl: started")
        self.click_until(EMBROIDERY_KEY, "UIWinEmbroidery: tree built")
        self.click_until(HOME_KEY, "UIWinSetup: tree built")
        mark = len(self.sim.text())
        self.click_until(SEWING_CARD, SEWING_ENTERED)
        after = self.sim.text()[mark:]
        self.assertIn("UIWinEmbroidery: tree closed", after)
        self.assertNotIn("MemoryPoolLow", after)



class HoopReferencePointTest(ClickWalk):
    FOLDER_PREFIX = "zel-leavewalk-hoop-"

    def plain(self):
        """Whether the screen is one colour: the page's hourglass, a
        background drawn plain."""
        return len(set(self.snapshot())) == 1

    def test_the_hoop_reference_point_adjusts_and_confirm_goes_back_to_the_menu(self):
        self.wait_for_trace("CUICSewControl: started")
        self.assertEqual(self.run_script([click(FOOT_TYPE_1), check_parameter("ZEL_PRESSER_FOOT_RECOGNIZED", BOOL, "1 ")]),
                         "onCmdExecuterSuccessful", self.sim.text()[-3000:])
        self.click_until(EMBROIDERY_KEY, "UIWinEmbroidery: tree built")
        self.click_until(SETUP_KEY, "UIWinSetup: tree built")
        self.press_on_new_page([click(EMBROIDERY_SETTINGS)])
        menu = self.settled_snapshot()
        self.assertEqual(self.run_script([click(HOOP_REFERENCE_POINT)]), "onCmdExecuterSuccessful")
        # The hourglass while the hoop is found and moved, then the arrows.
        self.wait_until(lambda: not self.plain() and self.differing(menu, self.settled_snapshot()) > 0.01,
                        "the adjustment page did not show")
        self.assertEqual(self.run_script([click(REFERENCE_CONFIRM)]), "onCmdExecuterSuccessful")
        self.wait_until(lambda: self.differing(menu, self.settled_snapshot()) < 0.001,
                        "Confirm did not go back to the embroidery settings menu")


if __name__ == "__main__":
    main(__doc__.split("Usage: ")[1].split("\n")[0])
