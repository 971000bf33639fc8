#!/usr/bin/env python3
"""A headless zelsim on the default data folder: clicks on the screen open
the Pirelform screen, place two points and confirm; the drawing is stored
as "pirelform.usd" in the run folder.

Usage: zelsim_pirelform_test.py <zelsim> <AppData folder>
"""
import os
import shutil
import struct
import tempfile
import time
import unittest

from zelsim_process import (ANSWER_GUARD_S, BOOT_GUARD_S, FrameReader, ScriptedSimulatorTest, TunnelReader,
                            check_parameter, frame, main, screen_snapshot, script_request, start, wait_for_run_mode)

# The main screen's Pirelform button, two points of the drawing area and
# the editor's confirm button, in screen pixels.
PIRELFORM_BUTTON = (414, 440)
POINTS = ((300, 120), (360, 260))
CONFIRM = (750, 445)


class PirelformTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zel-pirelform-")
        self.sim = None

    def tearDown(self):
        if self.sim is not None and self.sim.process.poll() is None:
            self.sim.kill()
        shutil.rmtree(self.folder, ignore_errors=True)

    def click(self, connection, tunnel, x, y):
        connection.sendall(frame(89, frame(85, struct.pack("<iiii", 1, 1, x, y))))
        deadline = time.monotonic() + ANSWER_GUARD_S
        while True:
            port, _payload = tunnel.datagram(deadline)
            if port == 85:
                return

    def snapshot(self, connection, tunnel):
        """The screen's pixels, through the tunnel the clicks take."""
        connection.sendall(screen_snapshot.request())
        deadline = time.monotonic() + ANSWER_GUARD_S

        def picture_datagram():
            while True:
                port, payload = tunnel.datagram(deadline)
                if port == 85:
                    return 89, frame(85, payload)

        return screen_snapshot.read_picture(picture_datagram)[2]

    def settled(self, connection, tunnel):
        """The screen once it has come to rest (the same twice, a moment
        apart)."""
        deadline = time.monotonic() + ANSWER_GUARD_S
        last = self.snapshot(connection, tunnel)
        while True:
            time.sleep(0.3)
            now = self.snapshot(connection, tunnel)
            if now == last:
                return now
            self.assertLess(time.monotonic(), deadline, "the screen does not come to rest")
            last = now

    def test_two_points_drawn_and_confirmed_become_the_stored_pattern(self):
        self.sim, connection = start(ScriptedSimulatorTest.zelsim, ScriptedSimulatorTest.appdata, self.folder,
                                     {"ZEL_WINDOW": "headless"})
        with connection:
            reader = FrameReader(connection)
            self.assertEqual(wait_for_run_mode(connection, reader), (0, 0))
            # The sewing screen has started once the stitch it chooses at the
            # start is loaded, which comes before the drawing begins.
            connection.sendall(script_request([check_parameter("SEW_COMBINATION_NUMBER", 2, "1 ", 45000)]))
            self.assertIn(b"onCmdExecuterSuccessful", reader.next_on(2), self.sim.text()[-3000:])
            tunnel = TunnelReader(reader)
            # Attached as a PC tool: the monitor link carries the clicks.
            connection.sendall(frame(0, struct.pack("<I", 3)) + frame(0, struct.pack("<I", 4)))
            while True:
                payload = reader.next_on(0)
                if len(payload) >= 4 and struct.unpack("<I", payload[:4])[0] == 4:
                    break
            # The run folder the simulator works in.
            stored = os.path.join(self.folder, "run0", "AppData", "pirelform.usd")
            # The main screen slides in before it takes touches; the Pirelform
            # screen slides in likewise: each click once the screen rests.
            main_screen = self.settled(connection, tunnel)
            self.click(connection, tunnel, *PIRELFORM_BUTTON)
            deadline = time.monotonic() + ANSWER_GUARD_S
            while self.snapshot(connection, tunnel) == main_screen:
                self.assertLess(time.monotonic(), deadline, "the Pirelform screen did not open")
                time.sleep(0.05)
            for x, y in POINTS:
                self.settled(connection, tunnel)
                self.click(connection, tunnel, x, y)
            self.settled(connection, tunnel)
            self.click(connection, tunnel, *CONFIRM)
            deadline = time.monotonic() + BOOT_GUARD_S
            while not os.path.exists(stored):
                self.assertIsNone(self.sim.process.poll(), self.sim.text())
                self.assertLess(time.monotonic(), deadline, self.sim.text()[-4000:])
                time.sleep(0.05)
            with open(stored, encoding="latin-1") as f:
                text = f.read()
            self.assertIn("<ElementTreePacker ID='1' VERSION='2'>", text)
            self.assertIn("<Pattern ID='1'>", text)
        self.assertEqual(self.sim.stop(), 0, self.sim.text()[-4000:])
        for fault in ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error"):
            self.assertNotIn(fault, self.sim.text())


if __name__ == "__main__":
    main(__doc__)
