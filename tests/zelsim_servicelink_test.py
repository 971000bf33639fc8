#!/usr/bin/env python3
"""A careless or hostile PC on the service port: a datagram larger than the
heap can hold, a client that leaves half a frame in the monitor tunnel, an
empty last fragment, broken script envelopes, scripts pipelined on port 2
and SIGTERM while a client streams display snapshots. Each is refused with a
line or answered, harms only its own connection and the machine goes on.

Usage: zelsim_servicelink_test.py <zelsim> <AppData folder>
"""
import re
import struct
import tempfile
import threading
import time
import unittest

from zelsim_process import ANSWER_GUARD_S, STOP_GUARD_S, FrameReader, ServiceSimulatorTest, attach, \
    display_snapshot, element, end_class_simulator, frame, main, script, script_request, start, \
    wait_for_run_mode
import screen_snapshot  # noqa: E402

LARGEST_PAYLOAD = 1886
# Past the largest datagram (16 MiB) whatever the heap: a PC that sends it
# meets a limit in any build.
PAST_ANY_LIMIT = 17 * 1024 * 1024
# A picture is some hundred frames: a guard against a lost answer.
SNAPSHOT_GUARD_S = 30

SUCCESSFUL = re.compile(r'<Successful>"(\w+)"</Successful>')


def set_variable(name, value):
    return element("CCmdSetVariable", f'<Name>"{name}"</Name><Value>{value}</Value>')


def envelope(body, length=None, end=b"</CSI_Command>"):
    return b"<CSI_Command>" + b"%10d" % (len(body) if length is None else length) + body + end


def fragments(port, payload, empty_last=False):
    """The payload in frames of the largest payload; the last frame ends it,
    or an empty frame after them does."""
    pieces = [payload[at:at + LARGEST_PAYLOAD] for at in range(0, len(payload), LARGEST_PAYLOAD)]
    if empty_last:
        pieces.append(b"")
    return b"".join(struct.pack("<BBBI", port, 0, 1 if i == len(pieces) - 1 else 0, len(piece)) + piece
                    for i, piece in enumerate(pieces))


class ServiceLinkTest(ServiceSimulatorTest):
    FOLDER_PREFIX = "zel-servicelink-"

    def reconnect(self):
        """A new client in place of the test's own."""
        cls = type(self)
        cls.connection.close()
        cls.connection = self.sim.connect()
        cls.reader = FrameReader(cls.connection)
        attach(cls.connection, cls.reader)

    def answer(self, guard=ANSWER_GUARD_S):
        """The text of the next answer on port 2."""
        deadline = time.monotonic() + guard
        while True:
            port, payload = self.reader.datagram(deadline)
            if port == 2:
                return payload.decode("utf-8", "replace")

    def assert_machine_goes_on(self):
        text = self.sim.text()
        for sign in ("LowMemory", "OutOfMemory", "Fatal Error", "Assertion"):
            self.assertNotIn(sign, text, text[-4000:])
        self.assertIsNone(self.sim.process.poll())
        self.assertEqual(self.run_script([set_variable("alive", 1)]), "onCmdExecuterSuccessful")

    def test_a_datagram_past_what_the_heap_can_give_is_refused_and_its_link_closed(self):
        zeros = bytes(LARGEST_PAYLOAD)
        fragment = struct.pack("<BBBI", 0, 0, 0, LARGEST_PAYLOAD) + zeros
        for port in (0, 1, 2, 4, 5, 6, 89):
            with self.subTest(port=port):
                mark = len(self.sim.text())
                head = bytearray(fragment)
                head[0] = port
                chunk = bytes(head) * 64
                sent = 0
                try:
                    while sent < PAST_ANY_LIMIT:
                        self.connection.sendall(chunk)
                        sent += len(chunk)
                    self.connection.sendall(struct.pack("<BBBI", port, 0, 1, 1) + b"\0")
                except OSError:
                    pass
                # The machine closes the link: its answer is the end of the stream.
                with self.assertRaises(ConnectionError, msg=self.sim.text()[mark:][-3000:]):
                    while True:
                        self.reader.datagram(time.monotonic() + ANSWER_GUARD_S)
                text = self.sim.text()[mark:]
                self.assertRegex(text, rf"SPDS/Error\S*> Datagram on port {port} exceeds \d+ bytes", text[-3000:])
                self.assertIn(f"Datagram for port {port} too large; link dropped", text)
                self.reconnect()
                self.assert_machine_goes_on()

    def test_a_client_that_leaves_half_a_tunnel_frame_leaves_the_next_one_its_pictures(self):
        cases = {
            "a stray byte": frame(89, b"\x55"),
            "a header without its payload": frame(89, struct.pack("<BBBI", 85, 0, 1, 4)),
            "half a header": frame(89, struct.pack("<BBBI", 85, 0, 1, 4)[:3]),
        }
        for what, leftover in cases.items():
            with self.subTest(what):
                self.connection.sendall(leftover)
                self.reconnect()
                for _ in range(2):
                    width, height, pixels = display_snapshot(self.connection, self.reader, SNAPSHOT_GUARD_S)
                    self.assertEqual(len(pixels), width * height)
        self.assertNotIn("exceeds the largest payload", self.sim.text())

    def test_an_empty_last_fragment_ends_its_datagram(self):
        first = envelope(script([set_variable("first", 1)]).encode())
        self.connection.sendall(fragments(2, first, empty_last=True))
        answer = self.answer()
        self.assertIn('"onCmdExecuterSuccessful"', answer)
        self.assertIn('<Key>"first"</Key>', answer)
        self.connection.sendall(script_request([set_variable("second", 2)]))
        answer = self.answer()
        self.assertIn('<Key>"second"</Key>', answer)
        self.assertNotIn('<Key>"first"</Key>', answer)

    def test_a_broken_envelope_is_refused_with_a_failure(self):
        body = script([set_variable("broken", 1)]).encode()
        cases = {
            "a length beyond the body": envelope(body, len(body) + 20),
            "a length short of the body": envelope(body, len(body) - 20),
            "no end marker": envelope(body, end=b""),
            "a wrong end marker": envelope(body, end=b"</CSI_Commanx>"),
        }
        for what, request in cases.items():
            with self.subTest(what):
                mark = len(self.sim.text())
                self.connection.sendall(fragments(2, request))
                answer = self.answer()
                self.assertIn('"onCmdExecuterFailed"', answer)
                self.assertNotIn('"broken"', answer)
                self.assertIn("CSI: request refused", self.sim.text()[mark:])
        self.assertEqual(self.run_script([set_variable("whole", 1)]), "onCmdExecuterSuccessful")

    def test_each_pipelined_script_gets_its_answer_or_a_refusal(self):
        count = 200
        self.connection.sendall(b"".join(script_request([set_variable("n", i)]) for i in range(count)))
        results = []
        for _ in range(count):
            found = SUCCESSFUL.search(self.answer())
            self.assertIsNotNone(found)
            results.append(found.group(1))
        # Each one ran, was aborted by the next or refused while another ran.
        self.assertEqual(set(results) - {"onCmdExecuterSuccessful", "onCmdExecuterFailed"}, set())
        self.assertEqual(self.run_script([set_variable("after", 1)]), "onCmdExecuterSuccessful")


class ShutdownWhileSnapshotsStreamTest(unittest.TestCase):
    """SIGTERM while a client asks for one picture after the other."""
    @classmethod
    def setUpClass(cls):
        cls.zelsim, cls.appdata = ServiceSimulatorTest.zelsim, ServiceSimulatorTest.appdata
        cls.folder = tempfile.mkdtemp(prefix="zel-servicelink-stop-")
        try:
            cls.sim, cls.connection = start(cls.zelsim, cls.appdata, cls.folder)
            cls.reader = FrameReader(cls.connection)
            wait_for_run_mode(cls.connection, cls.reader)
        except BaseException:
            end_class_simulator(cls)
            raise

    @classmethod
    def tearDownClass(cls):
        end_class_simulator(cls)

    def test_sigterm_ends_the_program_while_pictures_are_asked_for(self):
        # The client asks on without waiting for the pictures, and reads
        # what comes.
        asked = []
        stop = threading.Event()

        def ask():
            try:
                while not stop.is_set():
                    self.connection.sendall(screen_snapshot.request())
                    asked.append(1)
                    time.sleep(0.002)
            except OSError:
                pass

        def drain():
            try:
                while self.connection.recv(65536):
                    pass
            except OSError:
                pass

        self.connection.settimeout(None)
        clients = [threading.Thread(target=work, daemon=True) for work in (ask, drain)]
        for client in clients:
            client.start()
        deadline = time.monotonic() + ANSWER_GUARD_S
        while len(asked) < 300 and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertGreaterEqual(len(asked), 300)
        try:
            code = self.sim.stop()
        finally:
            stop.set()
            self.connection.close()
            for client in clients:
                client.join(STOP_GUARD_S)
            type(self).connection = None
        self.assertEqual(code, 0, self.sim.text()[-3000:])
        self.assertIn("zelsim: stopped", self.sim.text())
        type(self).sim = None


if __name__ == "__main__":
    main(__doc__)
