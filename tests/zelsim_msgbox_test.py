#!/usr/bin/env python3
"""The message box of a running zelsim: a show request sent by a script on
the service port opens the information card with its text over the screen,
a close request of box id 0 ends it with 1 and the screen behind shows
again, and the boxes the boot opened itself are closed the same way first.
The box the stitch regulator's run mode opens while its window builds
stays on top of that window until it is answered. The boxes' and windows'
Info lines are read over the trace link, their areas raised as a PC raises
them.

Usage: zelsim_msgbox_test.py <zelsim> <AppData folder>
"""
import re

from zelsim_process import CLOSE_BOX, UI_INFO_AREAS, ServiceSimulatorTest, element, main, trace_level

CHECK_FOOT = "Please check the stitch regulator foot."
# The information card's text area on the screen.
TEXT_AREA = (120, 63, 561, 316)


def message(kind, body):
    return element("CCmdMsg", f'<Message TYPE="{kind}">{body}</Message>')


class MsgBoxTest(ServiceSimulatorTest):
    FOLDER_PREFIX = "zel-msgbox-"
    INFO_AREAS = UI_INFO_AREAS

    def test_a_show_request_opens_the_information_card_and_a_close_request_ends_it(self):
        self.close_boot_boxes()
        # The screen behind is the sewing screen, which a slow build may draw
        # well after the boot's boxes are closed.
        behind = self.sewing_screen_at_rest()
        mark = len(self.sim.text())
        show = message("CMsgUICMessageBoxShow", '<BoxType>1 </BoxType><Text>"Test"</Text>')
        self.assertEqual(self.run_script([show]), "onCmdExecuterSuccessful", self.sim.text())
        self.wait_for_trace(r'CUIWinMsgBox: shows type 0 "Test"', mark)
        self.wait_until(lambda: self.differing(behind, self.snapshot()) > 0.2, "the card does not cover the screen")
        self.assertEqual(self.run_script([CLOSE_BOX]), "onCmdExecuterSuccessful", self.sim.text())
        self.wait_for_trace(r"CUIWinMsgBox: type 0 answers 1", mark)
        self.assertEqual(self.open_boxes(), 0, self.sim.text())
        text = self.sim.text()[mark:]
        self.assertEqual([trace_level(text, 'CUIWinMsgBox: shows type 0 "Test"'),
                          trace_level(text, "CUIWinMsgBox: type 0 answers 1")], ["Info"] * 2, text)
        self.wait_until(lambda: self.differing(behind, self.snapshot()) < 0.02, "the screen behind does not show again")


def area(pixels, box, width=800):
    x, y, w, h = box
    return [p for row in range(y, y + h) for p in pixels[row * width + x:row * width + x + w]]


class BoxOverARunModesWindowTest(ServiceSimulatorTest):
    FOLDER_PREFIX = "zel-msgbox-vsr-"
    INFO_AREAS = UI_INFO_AREAS

    def text_area(self):
        return area(self.snapshot(), TEXT_AREA)

    def close_box(self):
        mark = len(self.sim.text())
        self.assertEqual(self.run_script([CLOSE_BOX]), "onCmdExecuterSuccessful", self.sim.text())
        self.wait_for_trace(r"CUIWinMsgBox: type 0 answers 1", mark)
        self.assertEqual(self.open_boxes(), 0, self.sim.text())

    def test_the_box_shown_while_the_stitch_regulators_window_builds_stays_on_top_until_answered(self):
        self.close_boot_boxes()
        self.wait_for_start_stitch()
        shown = r'CUIWinMsgBox: shows type 0 "' + re.escape(CHECK_FOOT) + '"'
        # The foot check's card over the sewing screen, as it looks.
        sewing = area(self.settled_snapshot(), TEXT_AREA)
        mark = len(self.sim.text())
        show = message("CMsgUICMessageBoxShow", f'<BoxType>1 </BoxType><Text>"{CHECK_FOOT}"</Text>')
        self.assertEqual(self.run_script([show]), "onCmdExecuterSuccessful", self.sim.text())
        self.wait_for_trace(shown, mark)
        self.wait_until(lambda: self.differing(self.text_area(), sewing) > 0.2, "the card does not show")
        card = area(self.settled_snapshot(), TEXT_AREA)
        self.close_box()

        # Free-hand sewing without a foot: the foot check's box opens while
        # the sewing window goes and the stitch regulator's is built.
        mark = len(self.sim.text())
        self.enter(6, 5)
        self.wait_for_trace(shown, mark)
        self.wait_for_trace(r"UIWinVSR: tree built", mark)
        self.wait_for_trace(r"run mode 6, sub mode 5 entered", mark)
        self.wait_until(lambda: self.differing(self.text_area(), card) < 0.01, "the box is not on top")
        self.close_box()
        self.wait_until(lambda: self.differing(self.text_area(), card) > 0.2, "the box still shows")


if __name__ == "__main__":
    main(__doc__)
