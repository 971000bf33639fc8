#!/usr/bin/env python3
"""A headless zelsim entering the stitch-regulator run mode 6 builds the
stitch-regulator screens once, and SIGTERM ends the process in order with the
tree closed before the end. Its pattern list shows the run folder's
stitch-regulator stitches, the first one selected. With the regulator's foot
put on by the panel, "VSR 3" loads its straight stitch: the list shows it and
the stitch view draws it. The window's Info lines
are read over the trace link, its area raised as a PC raises it.

Usage: zelsim_vsrwindow_test.py <zelsim> <AppData folder>
"""
import shutil
import tempfile
import time
import unittest

from zelsim_process import (BOOT_GUARD_S, MODE_CHANGED, STOP_GUARD_S, UI_INFO_AREAS, ScriptedSimulatorTest,
                            ServiceSimulatorTest, element, frame, link_traces, main, start, text_string, text_strings,
                            trace_level, wait_for_run_mode)

BUILT = "UIWinVSR: tree built"
CLOSED = "UIWinVSR: tree closed"


def change_mode(run_mode, sub_mode):
    return frame(6, text_string(f'<Message TYPE="CMsgMACChangeSystemMode">\r\n  <RunMode>{run_mode} </RunMode>\r\n'
                                f'  <SubMode>{sub_mode} </SubMode>\r\n</Message>\r\n'))


class StitchRegulatorWindowTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zel-vsrwindow-")
        self.sim = None

    def tearDown(self):
        if self.sim is not None and self.sim.process.poll() is None:
            self.sim.kill()
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_builds_the_stitch_regulator_tree_once_and_closes_it_on_sigterm(self):
        self.sim, connection = start(ScriptedSimulatorTest.zelsim, ScriptedSimulatorTest.appdata, self.folder,
                                     {"ZEL_WINDOW": "headless"})
        with connection:
            reader = link_traces(self.sim, connection, UI_INFO_AREAS)
            wait_for_run_mode(connection, reader)
            # The stitch regulator's run mode, free-hand sewing: announced
            # once its change is done, the window's part in it too.
            connection.sendall(change_mode(6, 5))
            deadline = time.monotonic() + BOOT_GUARD_S
            while True:
                found = MODE_CHANGED.search("".join(text_strings(reader.next_on(5, deadline - time.monotonic()))))
                if found is not None and (found.group(1), found.group(2)) == ("6", "5"):
                    break
            while BUILT not in self.sim.text():
                self.assertIsNone(self.sim.process.poll(), self.sim.text())
                self.assertLess(time.monotonic(), deadline, self.sim.text())
                time.sleep(0.05)
            # Stopped with the link attached: the close comes on it.
            started = time.monotonic()
            code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 0, text)
        self.assertLess(time.monotonic() - started, STOP_GUARD_S)
        self.assertEqual(text.count(BUILT), 1, text)
        self.assertEqual(text.count(CLOSED), 1, text)
        self.assertLess(text.index(BUILT), text.index(CLOSED), text)
        self.assertLess(text.index(CLOSED), text.index("zelsim: stopped"), text)
        self.assertEqual([trace_level(text, line) for line in (BUILT, CLOSED)], ["Info"] * 2, text)
        for fault in ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error"):
            self.assertNotIn(fault, text)


# The pattern list's first three buttons (70 x 80, the first row) and a
# point of the menu picture beside the list, which shows where no button
# does.
PATTERN_CELLS = [(485 + 70 * i, 80, 70, 80) for i in range(3)]
BESIDE_LIST = (760, 300)


class StitchRegulatorPatternsTest(ServiceSimulatorTest):
    FOLDER_PREFIX = "zel-vsrpatterns-"
    INFO_AREAS = UI_INFO_AREAS

    def test_the_pattern_list_shows_the_stitch_regulators_stitches_the_first_selected(self):
        self.close_boot_boxes()
        self.enter(6, 5)
        self.wait_for_trace(BUILT)
        # The foot check the free-hand mode asks for.
        self.wait_until(lambda: self.open_boxes() > 0, "no foot check")
        self.close_boot_boxes()
        self.settled_snapshot()
        shot = self.snapshot()
        menu = shot[BESIDE_LIST[1] * 800 + BESIDE_LIST[0]]

        def cell(box):
            x0, y0, w, h = box
            return [shot[y * 800 + x] for y in range(y0, y0 + h) for x in range(x0, x0 + w)]

        def menu_share(box):
            return sum(1 for p in cell(box) if p == menu) / (box[2] * box[3])

        first, second, third = PATTERN_CELLS
        self.assertLess(menu_share(first), 0.5, "the first stitch shows no button")
        self.assertLess(menu_share(second), 0.5, "the second stitch shows no button")
        self.assertGreater(menu_share(third), 0.95, "the folder holds two stitches")
        self.assertNotEqual(cell(first), cell(second), "only the first is selected")
        for fault in ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error"):
            self.assertNotIn(fault, self.sim.text())


# The panel's stitch-regulator foot and the centre panel's "VSR 3", in
# window points; the stitch view, in screen points, where a stitch is drawn
# red.
REGULATOR_FOOT, VSR_3 = (321, 650), (551, 350)
STITCH_VIEW = (122, 67, 238, 238)


def click(point):
    return element("CCmdPDCClick", f"<PositionX>{point[0]} </PositionX><PositionY>{point[1]} </PositionY>")


def red(pixel):
    return pixel >> 16 > 0x80 and (pixel >> 8) & 0xFF < 0x40 and pixel & 0xFF < 0x40


class StitchRegulatorThirdModeTest(ServiceSimulatorTest):
    FOLDER_PREFIX = "zel-vsrthird-"
    INFO_AREAS = UI_INFO_AREAS

    def test_vsr_3_loads_its_straight_stitch(self):
        self.close_boot_boxes()
        self.assertEqual(self.run_script([click(REGULATOR_FOOT)]), "onCmdExecuterSuccessful")
        self.wait_for_trace("UISubAppSewing: run mode 6, sub mode 6 entered")
        self.close_boot_boxes()
        self.assertEqual(self.run_script([click(VSR_3)]), "onCmdExecuterSuccessful")
        first = PATTERN_CELLS[0]
        left, top, width, height = STITCH_VIEW

        def shown():
            shot = self.settled_snapshot()
            listed = [shot[y * 800 + x] for y in range(first[1], first[1] + first[3])
                      for x in range(first[0], first[0] + first[2])]
            drawn = sum(1 for y in range(top, top + height) for x in range(left, left + width) if red(shot[y * 800 + x]))
            return len(set(listed)) > 2 and drawn > 10
        self.wait_until(shown, "VSR 3 shows no stitch")
        text = self.sim.text()
        for fault in ("could not be selected", "could not be loaded", "Assertion", "Fatal Error"):
            self.assertNotIn(fault, text)


if __name__ == "__main__":
    main(__doc__)
