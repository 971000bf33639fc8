#!/usr/bin/env python3
"""The message box of a running zelsim: a show request sent by a script on
the service port opens the information card with its text over the screen,
a close request of box id 0 ends it with 1 and the screen behind shows
again, and the boxes the boot opened itself are closed the same way first.

Usage: zelsim_msgbox_test.py <zelsim> <AppData folder>
"""
import re
import time

from zelsim_process import CLOSE_BOX, element, main, ScriptedSimulatorTest


def message(kind, body):
    return element("CCmdMsg", f'<Message TYPE="{kind}">{body}</Message>')


class MsgBoxTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-msgbox-"

    def wait_for(self, pattern, after=0):
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            found = re.search(pattern, self.sim.text()[after:])
            if found:
                return found
            time.sleep(0.1)
        self.fail(f"no {pattern!r} in:\n{self.sim.text()}")

    def test_a_show_request_opens_the_information_card_and_a_close_request_ends_it(self):
        self.close_boot_boxes()
        # The screen behind is the sewing screen, which a slow build may draw
        # well after the boot's boxes are closed: it has rested a second.
        self.wait_for(r"CUICSewControl: started")
        behind = self.settled_snapshot()
        for _ in range(20):
            time.sleep(1.0)
            again = self.settled_snapshot()
            if self.differing(behind, again) < 0.001:
                break
            behind = again
        mark = len(self.sim.text())
        show = message("CMsgUICMessageBoxShow", '<BoxType>1 </BoxType><Text>"Test"</Text>')
        self.assertEqual(self.run_script([show]), "onCmdExecuterSuccessful", self.sim.text())
        self.wait_for(r'CUIWinMsgBox: shows type 0 "Test"', mark)
        time.sleep(0.5)
        self.assertGreater(self.differing(behind, self.snapshot()), 0.2, "the card covers the screen")
        self.assertEqual(self.run_script([CLOSE_BOX]), "onCmdExecuterSuccessful", self.sim.text())
        self.wait_for(r"CUIWinMsgBox: type 0 answers 1", mark)
        self.assertEqual(self.open_boxes(), 0, self.sim.text())
        self.assertLess(self.differing(behind, self.settled_snapshot()), 0.02, "the screen behind shows again")


if __name__ == "__main__":
    main(__doc__)
