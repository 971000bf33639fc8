#!/usr/bin/env python3
"""Boots zelsim on a copy of its data folder, talks to its service port and
stops it with SIGTERM.

Usage: zelsim_boot_test.py <zelsim> <AppData folder>

Everything the process could touch lies in a temporary folder: the data
folder, the registry file and the user's folders. The service port is a free
loopback port chosen here; should another process take it first, the run is
repeated on a new one.
"""
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest

ZELSIM = None
APPDATA = None

# Guards against a hang, not timing goals: the sanitizer build is slow.
BOOT_GUARD_S = 60
STOP_GUARD_S = 30
ANSWER_GUARD_S = 20


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def frame(port, payload):
    """One frame of the serial service protocol, ending its datagram."""
    return struct.pack("<BBBI", port, 0, 1, len(payload)) + payload


class FrameReader:
    def __init__(self, connection):
        self.connection = connection
        self.buffer = b""

    def _fill(self, count, deadline):
        while len(self.buffer) < count:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no answer from the service port")
            self.connection.settimeout(left)
            chunk = self.connection.recv(4096)
            if not chunk:
                raise ConnectionError("the simulator closed the connection")
            self.buffer += chunk

    def datagram(self, deadline):
        """(port, payload) of the next whole datagram."""
        payload = b""
        while True:
            self._fill(7, deadline)
            port, _reserved, last, length = struct.unpack("<BBBI", self.buffer[:7])
            self._fill(7 + length, deadline)
            payload += self.buffer[7:7 + length]
            self.buffer = self.buffer[7 + length:]
            if last:
                return port, payload


class Simulator:
    def __init__(self, folder, port):
        self.folder = folder
        self.port = port
        self.data = os.path.join(folder, "AppData")
        self.output_path = os.path.join(folder, "output.txt")
        env = dict(os.environ)
        home = os.path.join(folder, "home")
        os.makedirs(home)
        env.update({
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_DATA_HOME": os.path.join(home, "data"),
            "XDG_RUNTIME_DIR": home,
            "TMPDIR": home,
            "ZEL_APPDATA": self.data,
            "ZEL_REGISTRY_FILE": os.path.join(folder, "registry.txt"),
            "ZEL_SERVICE_PORT": str(port),
            "ZEL_SERVICE_BIND_ADDRESS": "127.0.0.1",
            "ZEL_FILE_BROWSER": "",
        })
        self.output = open(self.output_path, "wb")
        self.process = subprocess.Popen([ZELSIM], cwd=self.data, env=env,
                                        stdout=self.output, stderr=subprocess.STDOUT)

    def text(self):
        with open(self.output_path, "rb") as out:
            return out.read().decode("utf-8", "replace")

    def connect(self):
        """A connection to the service port, or None when the port was lost."""
        deadline = time.monotonic() + BOOT_GUARD_S
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                return None
            if "Listening on the service port failed" in self.text():
                return None
            try:
                return socket.create_connection(("127.0.0.1", self.port), timeout=1)
            except OSError:
                time.sleep(0.05)
        raise AssertionError("zelsim did not open its service port:\n" + self.text())

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        try:
            return self.process.wait(STOP_GUARD_S)
        finally:
            if self.process.poll() is None:
                self.process.kill()
                self.process.wait()
            self.output.close()


class BootTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zel-boot-")
        self.sim = None

    def tearDown(self):
        if self.sim is not None and self.sim.process.poll() is None:
            self.sim.process.kill()
            self.sim.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def start(self):
        for attempt in range(3):
            run = os.path.join(self.folder, f"run{attempt}")
            os.makedirs(run)
            shutil.copytree(APPDATA, os.path.join(run, "AppData"))
            self.sim = Simulator(run, free_port())
            connection = self.sim.connect()
            if connection is not None:
                return connection
            self.sim.stop()
        self.fail("zelsim could not get a service port:\n" + self.sim.text())

    def test_boots_answers_on_its_port_and_stops_on_sigterm(self):
        connection = self.start()
        with connection:
            # The trace ports open in the trace manager's boot step: attach
            # once the boot is through.
            booted = time.monotonic() + ANSWER_GUARD_S
            while "No Modemaster set" not in self.sim.text() and time.monotonic() < booted:
                time.sleep(0.05)
            # Attach as a PC tool, then ask whether the machine is alive.
            connection.sendall(frame(0, struct.pack("<I", 3)) + frame(0, struct.pack("<I", 4)))
            reader = FrameReader(connection)
            deadline = time.monotonic() + ANSWER_GUARD_S
            announced = set()
            while True:
                port, payload = reader.datagram(deadline)
                if port != 0 or len(payload) < 4:
                    continue
                (code,) = struct.unpack("<I", payload[:4])
                if code == 1 and len(payload) >= 8:
                    announced.add(struct.unpack("<I", payload[4:8])[0])
                if code == 4:
                    break
            # The control port, the scripts' ports, the message controller's
            # ports, the trace ports and the tunnel that carries the trace link.
            self.assertTrue({0, 2, 5, 6, 22, 80, 81, 89} <= announced,
                            f"open ports announced: {sorted(announced)}")

            # A command script on port 2 runs and answers.
            script = (b'<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="1">'
                      b'<Element TYPE="CCmdXXXYYY"><MyArgument>7</MyArgument></Element>'
                      b'</Commands></CCmdComposite></OBJECT>')
            request = b"<CSI_Command>" + b"%10d" % len(script) + script + b"</CSI_Command>"
            connection.sendall(frame(2, request))
            deadline = time.monotonic() + ANSWER_GUARD_S
            while True:
                port, payload = reader.datagram(deadline)
                if port == 2:
                    break
            self.assertTrue(payload.startswith(b"<Response_CSI>"), payload)
            self.assertTrue(payload.endswith(b"</Response_CSI>"), payload)
            self.assertIn(b"onCmdExecuterSuccessful", payload)

        started = time.monotonic()
        code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 0, text)
        self.assertLess(time.monotonic() - started, STOP_GUARD_S)
        self.assertIn("zelsim: running", text)
        self.assertIn("Starting Application", text)
        self.assertIn("zelsim: stopped", text)
        self.assertNotIn("Assertion", text)
        # The console flag was created in the test's registry, not the user's.
        with open(os.path.join(self.sim.folder, "registry.txt"), encoding="utf-8") as registry:
            self.assertIn('"DisplayItems"=dword:00000000', registry.read())

    def test_sigterm_while_booting_stops_in_order(self):
        run = os.path.join(self.folder, "early")
        os.makedirs(run)
        shutil.copytree(APPDATA, os.path.join(run, "AppData"))
        self.sim = Simulator(run, free_port())
        deadline = time.monotonic() + BOOT_GUARD_S
        while "zelsim: running" not in self.sim.text():
            self.assertIsNone(self.sim.process.poll(), self.sim.text())
            self.assertLess(time.monotonic(), deadline, "zelsim did not start")
            time.sleep(0.01)
        code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 0, text)
        self.assertIn("zelsim: stopped", text)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ZELSIM, APPDATA = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
