#!/usr/bin/env python3
"""The message box of a running zelsim: a show request sent by a script on
the service port opens the information card with its text over the screen,
a close request of box id 0 ends it with 1 and the screen behind shows
again, and the boxes the boot opened itself are closed the same way first.

Usage: zelsim_msgbox_test.py <zelsim> <AppData folder>
"""
import re
import struct
import time
import zlib

from zelsim_process import ANSWER_GUARD_S, element, frame, main, ScriptedSimulatorTest


def message(kind, body):
    return element("CCmdMsg", f'<Message TYPE="{kind}">{body}</Message>')


CLOSE = message("CMsgUICMessageBoxClose", "<BoxId>0 </BoxId>")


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

    def snapshot(self):
        """The screen's pixels, from the display snapshot on port 85 (inside
        the tunnel's port 89)."""
        self.connection.sendall(frame(89, frame(85, struct.pack("<i", 0))))
        deadline = time.monotonic() + ANSWER_GUARD_S
        tunnel, partial = b"", b""
        while True:
            port, payload = self.reader.datagram(deadline)
            if port != 89:
                continue
            tunnel += payload
            while len(tunnel) >= 7:
                inner, _reserved, last, length = struct.unpack("<BBBI", tunnel[:7])
                if len(tunnel) < 7 + length:
                    break
                chunk, tunnel = tunnel[7:7 + length], tunnel[7 + length:]
                if inner != 85:
                    continue
                partial += chunk
                if last:
                    _flags, bits, width, height, _key = struct.unpack("<BBHHI", partial[:10])
                    pixels = zlib.decompress(partial[10:])
                    return [pixels[i:i + 4] for i in range(0, width * height * bits // 8, 4)]

    @staticmethod
    def differing(a, b):
        return sum(1 for x, y in zip(a, b) if x != y) / max(1, len(a))

    def settled_snapshot(self):
        # The screen behind may still slide or count up: wait until it rests.
        last = self.snapshot()
        for _ in range(20):
            time.sleep(0.3)
            now = self.snapshot()
            if self.differing(last, now) < 0.001:
                return now
            last = now
        return last

    def open_boxes(self):
        text = self.sim.text()
        return len(re.findall(r"CUIWinMsgBox: shows type", text)) - len(re.findall(r"CUIWinMsgBox: type \d+ answers",
                                                                                     text))

    def test_a_show_request_opens_the_information_card_and_a_close_request_ends_it(self):
        # The boot's own boxes (language setup, serial number) go first.
        for _ in range(5):
            if self.open_boxes() <= 0:
                break
            self.assertEqual(self.run_script([CLOSE]), "onCmdExecuterSuccessful", self.sim.text())
            time.sleep(0.5)
        self.assertEqual(self.open_boxes(), 0, self.sim.text())
        behind = self.settled_snapshot()
        mark = len(self.sim.text())
        show = message("CMsgUICMessageBoxShow", '<BoxType>1 </BoxType><Text>"Test"</Text>')
        self.assertEqual(self.run_script([show]), "onCmdExecuterSuccessful", self.sim.text())
        self.wait_for(r'CUIWinMsgBox: shows type 0 "Test"', mark)
        time.sleep(0.5)
        self.assertGreater(self.differing(behind, self.snapshot()), 0.2, "the card covers the screen")
        self.assertEqual(self.run_script([CLOSE]), "onCmdExecuterSuccessful", self.sim.text())
        self.wait_for(r"CUIWinMsgBox: type 0 answers 1", mark)
        self.assertEqual(self.open_boxes(), 0, self.sim.text())
        self.assertLess(self.differing(behind, self.settled_snapshot()), 0.02, "the screen behind shows again")


if __name__ == "__main__":
    main(__doc__)
