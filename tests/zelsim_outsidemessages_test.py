#!/usr/bin/env python3
"""Publishes every message class the message factory creates on port 6, as a
PC tool could: with an empty body, with a stray attribute, with the
attributes of a new instance, and with every number of those set to -1 and
to the largest 32-bit value. The machine neither asserts nor halts, and
still runs scripts.

Usage: zelsim_outsidemessages_test.py <zelsim> <AppData folder>
"""
import re
import subprocess

from zelsim_process import ScriptedSimulatorTest, frame, main, text_string, text_strings, wait

# A guard against a hang, not a timing goal.
CLASSES_GUARD_S = 60


# Twice what the smallest pools behind these classes hold.
BURST = 20
BURST_CLASSES = ("CMsgASLSew", "CMsgCCVCheckConditionSet", "CMsgEBYRunningIsAllowed", "CMsgUMSDriveState",
                 "CMsgUMSImmediatelyBeforeStart", "CMsgUMSResult", "CMsgMACChangeToPreviousRunMode")

NUMBER = re.compile(r">-?\d+(?:\.\d+)?(?:e[+-]\d+)? <")


def message_classes(zelsim):
    """{class: attribute text of a new instance}, the factory's own list: it
    grows with every message registered."""
    done = subprocess.run([zelsim, "--message-classes"], capture_output=True, text=True,
                          timeout=CLASSES_GUARD_S, check=True)
    return dict(line.split("\t", 1) for line in done.stdout.splitlines() if line)


def bodies(attributes):
    """The bodies each class is published with."""
    yield ""
    yield "<Stray>1 </Stray>"
    if attributes:
        yield attributes
        for number in ("-1", "2147483647"):
            yield NUMBER.sub(f">{number} <", attributes)


# The request the boot's wait for the first run mode repeats.
BOOT_REQUEST = "CMsgMACChangeSystemMode"


class OutsideMessagesTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-outside-"

    def answer_on_port_6(self, name):
        """The texts of the next answer on port 6 to a publication of the
        class: answers to the mode requests of the boot's wait may still
        come after it."""
        while True:
            answer = text_strings(self.reader.next_on(6))
            if name == BOOT_REQUEST or not (answer and f'<MessageName>"{BOOT_REQUEST}"</MessageName>' in answer[0]):
                return answer

    def test_every_registered_message_from_port_6_leaves_the_machine_running(self):
        classes = message_classes(self.zelsim)
        self.assertGreater(len(classes), 100, classes)
        self.assertIn("CMsgMACUnlockAndChangeToPreviousSystemMode", classes)
        for name, attributes in classes.items():
            for body in bodies(attributes):
                self.connection.sendall(frame(6, text_string(f'<Message TYPE="{name}">{body}</Message>\r\n')))
                # Each request is answered; the answer paces the next one.
                self.answer_on_port_6(name)
        # The receivers have had their turn once the last class's trace is
        # there and a script answers.
        self.wait_for_trace("Unlock of the system mode without a lock held ignored")
        self.assertEqual(self.run_script([wait(10)]), "onCmdExecuterSuccessful")
        self.assertIsNone(self.sim.process.poll(), self.sim.text())
        text = self.sim.text()
        self.assertNotIn("Assertion failed!", text)
        self.assertNotIn("Fatal Error", text)
        self.assertIn("Unlock of the system mode without a lock held ignored", text)
        # A size from the message is checked before anything is sized to it,
        # in every build, not only where the heap is counted.
        self.assertIn("CMsgEBYSendData with ResponseSize 2147483647 above 4096 dropped", text)

    def test_a_burst_of_copies_in_one_write_is_taken_in_the_machine_s_own_time(self):
        # Classes whose receivers post on to pools of a few events: a burst
        # published at once emptied them.
        classes = message_classes(self.zelsim)
        for name in BURST_CLASSES:
            body = classes[name]
            self.connection.sendall(b"".join(
                frame(6, text_string(f'<Message TYPE="{name}">{body}</Message>\r\n')) for _ in range(BURST)))
            for _ in range(BURST):
                answer = self.answer_on_port_6(name)
                self.assertIn(f'<MessageName>"{name}"</MessageName>', answer[0])
        self.assertEqual(self.run_script([wait(10)]), "onCmdExecuterSuccessful")
        self.assertIsNone(self.sim.process.poll(), self.sim.text())
        text = self.sim.text()
        self.assertNotIn("MemoryPoolEmpty", text)
        self.assertNotIn("Fatal Error", text)
        self.assertNotIn("Assertion failed!", text)

    def test_a_parameter_message_without_its_parameter_is_refused_with_a_trace(self):
        # A self-closed Parameter element reads as a message without one.
        for name in ("CMsgPARChangeParameter", "CMsgPARParameterChanged"):
            self.connection.sendall(frame(6, text_string(
                f'<Message TYPE="{name}">\r\n  <Parameter TYPE="Parameter"/>\r\n</Message>\r\n')))
            answer = self.answer_on_port_6(name)
            self.assertIn(f'<MessageName>"{name}"</MessageName>', answer[0], "published as read")
            self.wait_for_trace(re.escape(f"{name} without a parameter reaches nobody"))
        self.assertEqual(self.run_script([wait(10)]), "onCmdExecuterSuccessful")
        text = self.sim.text()
        self.assertNotIn("Assertion failed!", text)
        self.assertNotIn("Fatal Error", text)


if __name__ == "__main__":
    main(__doc__)
