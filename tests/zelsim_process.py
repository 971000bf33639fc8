"""What the whole-process tests share: zelsim started in a temporary folder,
the frames of the serial service protocol on its TCP port, and the texts the
service ports carry.

Everything the process could touch lies in the temporary folder: the data
folder, the registry file and the user's folders. The service port is a free
loopback port chosen here; should another process take it first, the start is
repeated on a new one.
"""
import os
import shutil
import signal
import socket
import struct
import subprocess
import time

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


def text_string(text):
    """A standard text string of a datagram: 16-bit length, then the bytes."""
    data = text.encode("utf-8")
    return struct.pack("<H", len(data)) + data


def text_strings(payload):
    """The standard text strings of a datagram's payload."""
    texts = []
    while len(payload) >= 2:
        (length,) = struct.unpack("<H", payload[:2])
        texts.append(payload[2:2 + length].decode("utf-8", "replace"))
        payload = payload[2 + length:]
    return texts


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

    def next_on(self, wanted, guard=ANSWER_GUARD_S):
        """The payload of the next datagram on the port; those of other ports
        in between go by."""
        deadline = time.monotonic() + guard
        while True:
            port, payload = self.datagram(deadline)
            if port == wanted:
                return payload


class Simulator:
    def __init__(self, zelsim, folder, port, extra_env=None):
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
        # None takes a variable out of the environment.
        for name, value in (extra_env or {}).items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        self.output = open(self.output_path, "wb")
        self.process = subprocess.Popen([zelsim], cwd=self.data, env=env,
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

    def wait_for_boot(self):
        """Until the boot is through: the trace ports open in the trace
        manager's boot step, and the last boot line says there is no mode
        master yet."""
        deadline = time.monotonic() + ANSWER_GUARD_S
        while "No Modemaster set" not in self.text():
            if time.monotonic() > deadline:
                raise AssertionError("zelsim did not finish its boot:\n" + self.text())
            time.sleep(0.05)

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

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.output.close()


def start(zelsim, appdata, folder, extra_env=None):
    """(simulator, connection) of a zelsim on a copy of the data folder."""
    simulator = None
    for attempt in range(3):
        run = os.path.join(folder, f"run{attempt}")
        os.makedirs(run)
        shutil.copytree(appdata, os.path.join(run, "AppData"))
        simulator = Simulator(zelsim, run, free_port(), extra_env)
        connection = simulator.connect()
        if connection is not None:
            return simulator, connection
        simulator.stop()
    raise AssertionError("zelsim could not get a service port:\n" + simulator.text())
