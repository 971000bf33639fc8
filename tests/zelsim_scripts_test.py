#!/usr/bin/env python3
"""Scripts on port 2 of a running zelsim that cannot run: a datagram without
its "<CSI_Command>" envelope and a script that does not load (invalid XML,
an unknown command) get no answer, as on the machine, and the log says why;
the next script is served as usual.

Usage: zelsim_scripts_test.py <zelsim> <AppData folder>
"""
import time

from zelsim_process import ANSWER_GUARD_S, element, frame, main, script, ScriptedSimulatorTest


def request(body):
    return frame(2, b"<CSI_Command>" + b"%10d" % len(body) + body + b"</CSI_Command>")


def set_variable(name, value):
    return element("CCmdSetVariable", f'<Name>"{name}"</Name><Value>{value}</Value>')


class ScriptsTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-scripts-"

    def answer(self):
        """The body of the next answer on port 2."""
        return self.reader.next_on(2, self.SCRIPT_GUARD_S).decode("utf-8", "replace")

    def wait_logged(self, text, after, times=1):
        """Until the log holds the text the times after the mark."""
        deadline = time.monotonic() + ANSWER_GUARD_S
        while self.sim.text().count(text, after) < times:
            if time.monotonic() > deadline:
                self.fail(f"not {times} times {text!r} in:\n{self.sim.text()[after:]}")
            time.sleep(0.1)

    def test_scripts_that_cannot_run_are_dropped_and_logged_and_the_next_one_answers(self):
        mark = len(self.sim.text())
        good = script([set_variable("a", 1)]).encode()
        self.connection.sendall(frame(2, b"no request here at all"))
        self.connection.sendall(request(good[:len(good) // 2] + b"</OBJECT>"))
        self.connection.sendall(request(script([element("CCmdNoSuchCommand"), set_variable("a", 1)]).encode()))
        # Requests are served in order: the first answer is the next script's.
        self.connection.sendall(request(script([set_variable("served", 1)]).encode()))
        answer = self.answer()
        self.assertIn("onCmdExecuterSuccessful", answer)
        self.assertIn('"served"', answer)
        self.wait_logged('CSI: datagram without "<CSI_Command>" dropped', mark)
        self.wait_logged("Failed to load in ScriptString", mark, 2)


if __name__ == "__main__":
    main(__doc__)
