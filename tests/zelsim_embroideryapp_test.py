#!/usr/bin/env python3
"""The embroidery sub-application in a running zelsim: entering the
embroidery run mode from a PC tool on port 6 starts it, which builds its
window's tree once; SIGTERM closes the tree before the process ends, and
the process runs without a fault.

Usage: zelsim_embroideryapp_test.py <zelsim> <AppData folder>
"""
import time

from zelsim_process import ANSWER_GUARD_S, ScriptedSimulatorTest, element, frame, main, text_string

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


class EmbroideryHoopTypeTest(ScriptedSimulatorTest):
    """The hoop type the embroidery screens request has its owner in the
    running process: the embroidery parameter set confirms it."""
    FOLDER_PREFIX = "zel-embroideryhooptype-"
    wait_text = EmbroideryAppTest.wait_text

    def test_the_embroidery_parameter_set_confirms_the_hoop_type(self):
        self.connection.sendall(frame(6, text_string(
            '<Message TYPE="CMsgMACChangeSystemMode"><RunMode>1 </RunMode><SubMode>0 </SubMode></Message>\r\n')))
        self.wait_text(BUILT)
        confirmed = element("CCmdPARChangeParameterConfirmed", '<TimeoutMs>5000 </TimeoutMs>'
                            '<ParamName>"EBY_HOOP_TYPE"</ParamName><ParamValue TYPE="VARIANT">'
                            '<VARIANT_TYPE>2 </VARIANT_TYPE><VARIANT_VALUE>21 </VARIANT_VALUE></ParamValue>')
        self.assertEqual(self.run_script([confirmed]), "onCmdExecuterSuccessful", self.sim.text())
        self.assertNotIn("No Receiver for ParamName: EBY_HOOP_TYPE", self.sim.text())


if __name__ == "__main__":
    main(__doc__)
