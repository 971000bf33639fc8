#!/usr/bin/env python3
"""The system popups of a running zelsim: an exception sent by a script on
the service port opens the exceptions popup with its row, and the boot
leaves no assertion and the popups closed. The popup's Info line is read as
a PC reads it: over the trace link, with its area raised to Info.

Usage: zelsim_popups_test.py <zelsim> <AppData folder>
"""
from zelsim_process import INFO, element, main
from zelsim_systempopups_test import PopupLinesTest


def message(kind, body):
    return element("CCmdMsg", f'<Message TYPE="{kind}">{body}</Message>')


class PopupsTest(PopupLinesTest):
    FOLDER_PREFIX = "zel-popups-"

    def test_a_boot_leaves_no_assertion_and_the_popups_closed(self):
        text = self.sim.text()
        self.assertNotIn("assert", text.lower())
        # The exception manager traces every exception it hands to the
        # popup: the boot raised none.
        self.assertNotRegex(text, r"EXM/\w+/\w+> Exception: ")

    def test_an_exception_from_a_script_opens_the_exceptions_popup(self):
        commands = [message("CMsgEXMThrowException", '<ID>4 </ID><Severity>1 </Severity><Info>"Test"</Info>')]
        self.assertEqual(self.run_script(commands), "onCmdExecuterSuccessful", self.sim.text())
        self.traced(rb'CUIWinExceptions: opens with 1 exception\(s\), first "Test"')
        self.assertEqual(self.level_of("CUIWinExceptions: opens"), INFO)


if __name__ == "__main__":
    main(__doc__)
