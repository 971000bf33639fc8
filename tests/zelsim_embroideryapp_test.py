#!/usr/bin/env python3
"""The embroidery sub-application in a running zelsim: entering the
embroidery run mode from a PC tool on port 6 starts it, which builds its
window's tree once; SIGTERM closes the tree before the process ends, and
the process runs without a fault.

Usage: zelsim_embroideryapp_test.py <zelsim> <AppData folder>
"""
import time

from zelsim_process import ANSWER_GUARD_S, ScriptedSimulatorTest, frame, main, text_string

ENTERED = "UISubAppEmbroidery: run mode 1, sub mode 0 entered"
BUILT = "UIWinEmbroidery: tree built"
CLOSED = "UIWinEmbroidery: tree closed"


class EmbroideryAppTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-embroideryapp-"

    def publish(self, name, body=""):
        self.connection.sendall(frame(6, text_string(f'<Message TYPE="{name}">{body}</Message>\r\n')))

    def wait_text(self, text):
        deadline = time.monotonic() + ANSWER_GUARD_S
        while text not in self.sim.text():
            self.assertIsNone(self.sim.process.poll(), self.sim.text())
            self.assertLess(time.monotonic(), deadline, f"{text!r} not traced")
            time.sleep(0.05)

    def test_the_embroidery_run_mode_starts_the_embroidery_application(self):
        self.publish("CMsgMACChangeSystemMode", "<RunMode>1 </RunMode><SubMode>0 </SubMode>")
        self.wait_text(ENTERED)
        self.wait_text(BUILT)
        self.assertEqual(self.sim.stop(), 0, self.sim.text())
        text = self.sim.text()
        self.assertEqual(text.count("UISubAppEmbroidery: run mode"), 1, text)
        self.assertEqual(text.count(BUILT), 1, text)
        self.assertEqual(text.count(CLOSED), 1, text)
        self.assertLess(text.index(CLOSED), text.index("zelsim: stopped"), text)
        for fault in ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error"):
            self.assertNotIn(fault, text)
        # The run folder's stored advice reads whole.
        self.assertNotIn("EbySolvaro", text)
        self.assertNotIn("Failed to read", text)


if __name__ == "__main__":
    main(__doc__)
