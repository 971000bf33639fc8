#!/usr/bin/env python3
"""Runs every command class the command factory creates as a script of one
command on port 2, as a PC tool could: with the attributes of a new
instance, and with every number of those set to 0, to -1 and to the largest
32-bit value. The machine neither asserts nor halts, and still runs scripts.

A script that waits (for a key, a box, a long timeout) is aborted by the
next script, which does not run, as on the machine, and is refused with an
answer; such scripts are sent until one runs.

Usage: zelsim_outsidescripts_test.py <zelsim> <AppData folder>
"""
import os
import re
import subprocess
import time

from zelsim_process import ANSWER_GUARD_S, UI_INFO_AREAS, ScriptedSimulatorTest, element, main, script_request, wait

# Guards against a hang, not timing goals.
CLASSES_GUARD_S = 60
# How long a script is given before the next one aborts it.
SETTLE_S = 0.5

# Set by the script that aborts a waiting one, to tell its answer.
MARK = element("CCmdSetVariable", '<Name>"marked"</Name><Value>1</Value>')

NUMBER = re.compile(r">-?\d+(?:\.\d+)?(?:e[+-]\d+)? <")


def command_classes(zelsim):
    """{class: attribute text of a new instance}, the factory's own list."""
    done = subprocess.run([zelsim, "--command-classes"], capture_output=True, text=True,
                          timeout=CLASSES_GUARD_S, check=True)
    return dict(line.split("\t", 1) for line in done.stdout.splitlines() if line)


def bodies(attributes):
    """The bodies each class runs with, each once."""
    seen = set()
    for number in (None, "0", "-1", "2147483647"):
        body = attributes if number is None else NUMBER.sub(f">{number} <", attributes)
        if body not in seen:
            seen.add(body)
            yield body


class OutsideScriptsTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-outside-scripts-"
    INFO_AREAS = UI_INFO_AREAS

    def answered(self, until):
        """Whether a script answered on port 2 before the time."""
        while True:
            try:
                port, _ = self.datagram(until)
            except TimeoutError:
                return False
            if port == 2:
                return True

    def abort_running(self, what):
        """Sends a marked script until it runs: while another runs it is
        refused and aborts that one (a script that did not load runs none).
        Every answer before the marked one's is read."""
        deadline = time.monotonic() + ANSWER_GUARD_S
        while True:
            self.assertLess(time.monotonic(), deadline, f"{what} did not end when aborted:\n{self.sim.text()[-4000:]}")
            self.connection.sendall(script_request([MARK, wait(10)]))
            while True:
                try:
                    port, payload = self.datagram(time.monotonic() + SETTLE_S)
                except TimeoutError:
                    break
                if port == 2 and b'"marked"' in payload:
                    return

    def assert_running(self, what):
        self.assertIsNone(self.sim.process.poll(), f"{what}:\n{self.sim.text()[-4000:]}")
        text = self.sim.text()
        for sign in ("Fatal Error", "ABORT handler called"):
            self.assertNotIn(sign, text, f"{what}:\n{text[-4000:]}")

    def test_every_command_class_from_port_2_leaves_the_machine_running(self):
        self.close_boot_boxes()
        classes = command_classes(self.zelsim)
        self.assertGreater(len(classes), 200, classes)
        self.assertIn("CCmdEMMMoveModuleToHoopPosition", classes)
        for name, attributes in classes.items():
            for body in bodies(attributes):
                self.connection.sendall(script_request([element(name, body)]))
                if not self.answered(time.monotonic() + SETTLE_S):
                    self.abort_running(f"{name} {body!r}")
                self.assert_running(f"after {name} {body!r}")
        self.assertEqual(self.run_script([wait(10)]), "onCmdExecuterSuccessful")
        self.assert_running("at the end")
        with open(os.path.join(self.sim.data, "logData.log"), "rb") as log:
            self.assertNotIn(b"Assertion failed! (", log.read())


if __name__ == "__main__":
    main(__doc__)
