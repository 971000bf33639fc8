#!/usr/bin/env python3
"""The service window in a running headless zelsim: entering the service
mode builds its screens once, and clicks on them reach the machine: the
service check's sub mode, the lubrication reset, the step's confirmation,
the dealer file and the trace log's file on the card; the upper-thread
monitor and the dealer lines are read back as the machine publishes them.

Usage: zelsim_servicewindow_test.py <zelsim> <AppData folder>
"""
import os
import re
import time

from zelsim_process import (ANSWER_GUARD_S, MODE_CHANGED, UI_INFO_AREAS, ScriptedSimulatorTest, element, frame, main,
                            text_string, text_strings)

BUILT = "UIWinService: tree built"
ENTERED = re.compile(r"UISubAppService: run mode (\d+), sub mode (\d+) entered")
# Where the 800 x 480 screen sits in the machine's front.
SCREEN_X, SCREEN_Y = 138, 8


def click(x, y):
    """A touch at the screen's point."""
    return element("CCmdPDCClick", f"<PositionX>{SCREEN_X + x} </PositionX><PositionY>{SCREEN_Y + y} </PositionY>")


def to_variable(parameter, variable):
    """The variable, made first, following the parameter."""
    return [element("CCmdSetVariable", f'<Name>"{variable}"</Name><Value>-1</Value>'),
            element("CCmdPARParameterToVariable", f'<ParamName>"{parameter}"</ParamName>'
                    f'<Variable>"{variable}"</Variable><UpdatePermanently>1 </UpdatePermanently>')]


def check_text(parameter, text, timeout_ms=ANSWER_GUARD_S * 1000):
    """Waits until the string parameter reads the text."""
    return element("CCmdPARCheckParameter", f'<TimeoutMs>{timeout_ms} </TimeoutMs><ParamName>"{parameter}"</ParamName>'
                   f'<ParamValue TYPE="VARIANT"><VARIANT_TYPE>4 </VARIANT_TYPE>'
                   f'<VARIANT_VALUE>"{text}"</VARIANT_VALUE></ParamValue>')


def check(variable, value, timeout_ms=ANSWER_GUARD_S * 1000):
    return element("CCmdCheckVariable", f'<TimeoutMs>{timeout_ms} </TimeoutMs><Name>"{variable}"</Name>'
                   f"<Value>{float(value):e} </Value>")


# The buttons' middles on the screen.
MENU_1 = (150, 121)
INFO_F, INFO_I, INFO_J = (99, 225), (552, 227), (699, 225)
RESET_LUBRICATION, RESET_OK, STEP_OK = (399, 182), (605, 182), (733, 438)
DEALER_FILE, ESC, TRACE_USB = (247, 438), (733, 438), (127, 438)


class ServiceWindowTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-servicewindow-"
    SCRIPT_GUARD_S = ANSWER_GUARD_S + 10
    INFO_AREAS = UI_INFO_AREAS

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # The announcements read so far and not yet waited for.
        cls.modes = []
        cls.connection.sendall(frame(5, text_string(
            '<Register>1 </Register>\r\n<MessageName>"CMsgMACSystemModeChanged"</MessageName>\r\n')))

    def datagram(self, deadline):
        """The next datagram; the mode announcements among them are kept, for
        one may come before the answer of the click's script."""
        port, payload = self.reader.datagram(deadline)
        if port == 5:
            found = MODE_CHANGED.search("".join(text_strings(payload)))
            if found is not None:
                type(self).modes.append((int(found.group(1)), int(found.group(2))))
        return port, payload

    def announced(self, run_mode, sub_mode):
        """Waits for the mode's announcement on port 5, or takes the one a
        script's answer came after."""
        deadline = time.monotonic() + ANSWER_GUARD_S
        while time.monotonic() < deadline:
            modes, type(self).modes = self.modes, []
            if (run_mode, sub_mode) in modes:
                # The service screens take clicks once they have entered it.
                self.wait_until(lambda: ENTERED.findall(self.sim.text())[-1:] == [(str(run_mode), str(sub_mode))],
                                f"the service screens did not enter ({run_mode}, {sub_mode})")
                return
            try:
                self.datagram(deadline)
            except TimeoutError:
                break
        self.fail(f"({run_mode}, {sub_mode}) not announced:\n{self.sim.text()[-3000:]}")

    def script(self, commands):
        commands = [c for item in commands for c in (item if isinstance(item, list) else [item])]
        self.assertEqual(self.run_script(commands), "onCmdExecuterSuccessful", self.sim.text()[-3000:])

    def test_the_service_screens_reach_the_machine(self):
        self.close_boot_boxes()
        self.script([element("CCmdMsg", '<Message TYPE="CMsgMACChangeSystemMode"><RunMode>2 </RunMode>'
                                        '<SubMode>1 </SubMode></Message>')])
        self.announced(2, 1)
        deadline = time.monotonic() + ANSWER_GUARD_S
        while BUILT not in self.sim.text():
            self.assertLess(time.monotonic(), deadline, self.sim.text()[-3000:])
            time.sleep(0.05)
        self.assertEqual(self.sim.text().count(BUILT), 1, self.sim.text()[-3000:])
        # The main menu's show switches the upper-thread monitor on.
        self.script([to_variable("ZEL_UPPER_THREAD_MONITOR_IS_ON", "monitor"), check("monitor", 1)])

        # "1", then "f": the service check.
        self.press_on_new_page([click(*MENU_1)])
        self.script([click(*INFO_F)])
        self.announced(2, 24)
        self.press_on_new_page([click(*RESET_LUBRICATION)])
        self.script([click(*RESET_OK)])
        # The request of 254 = 0 restarts the lubrication count.
        self.script([to_variable("ZEL_STITCHES_SINCE_LAST_LUBRICATION", "since"), check("since", 0)])
        # The step's OK: back to the service menu.
        self.script([click(*STEP_OK)])
        self.announced(2, 1)

        # The dealer file of the card, then the trace log's file, which lists
        # the dealer lines among the parameters.
        card = os.path.join(self.sim.data, "PC_CARD")
        os.makedirs(card, exist_ok=True)
        with open(os.path.join(card, "dealerdata.txt"), "wb") as out:
            out.write(b"Anna\r\nDealer\r\n\r\n+41 52\r\nmobile\r\nignored\r\n")
        log = os.path.join(card, "log.txt")
        if os.path.exists(log):
            os.remove(log)
        # Back on the information menu, where "f" left it.
        self.press_on_new_page([click(*INFO_I)])
        self.script([click(*DEALER_FILE)])
        # The file was found: no box says it is missing; its first lines
        # are the dealer lines, the empty one skipped.
        self.script([check_text("ZEL_DEALER_DATA_1", "Anna"), check_text("ZEL_DEALER_DATA_2", "Dealer"),
                     check_text("ZEL_DEALER_DATA_3", "+41 52"), check_text("ZEL_DEALER_DATA_4", "mobile")])
        self.press_on_new_page([click(*ESC)])
        self.press_on_new_page([click(*INFO_J)])
        self.script([click(*TRACE_USB)])
        self.assertNotIn("not found!", self.sim.text())
        self.assertEqual(self.open_boxes(), 0, self.sim.text()[-3000:])
        deadline = time.monotonic() + ANSWER_GUARD_S
        while not os.path.exists(log):
            self.assertLess(time.monotonic(), deadline, self.sim.text()[-3000:])
            time.sleep(0.1)
        with open(log, "rb") as f:
            written = f.read().decode("latin-1")
        self.assertTrue(written.startswith("*** Params Begin ***\r\n"), written[:200])
        self.assertIn("*** Params End ***\r\n", written)
        self.assertTrue(written.endswith("\r\n"))
        self.assertFalse(os.path.exists(log + ".tmp"))
        self.assertNotIn("Assertion", self.sim.text())


if __name__ == "__main__":
    main(__doc__)
