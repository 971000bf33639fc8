"""What the whole-process tests share: zelsim started in a temporary folder,
the frames of the serial service protocol on its TCP port, and the texts the
service ports carry.

Everything the process could touch lies in the temporary folder: the data
folder, the registry file and the user's folders. The service port is a free
loopback port chosen here; should another process take it first, the start is
repeated on a new one.

Lines at Info (the windows', the message boxes', the sub-applications' and the
foot's) come only to a PC that raises their areas over the trace link: a test
class names them in INFO_AREAS, the link is attached as soon as the port
answers, and the lines it brings join the output (Simulator.text).
"""
import codecs
import collections
import os
import re
import select
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import screen_snapshot  # noqa: E402

# The heap budget of the machine, in bytes.
HEAP_SIZE = 50176000
# Guards against a hang, not timing goals: the sanitizer builds are slow,
# and slower still on a machine that is busy with other work.
BOOT_GUARD_S = 60
STOP_GUARD_S = 30
ANSWER_GUARD_S = 60


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


# One frame of the serial service protocol, ending its datagram.
frame = screen_snapshot.frame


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


def element(kind, body="", tag="Element"):
    """One command of a script: its element, its type and its body."""
    return f'<{tag} TYPE="{kind}">{body}</{tag}>'


def wait(ms, tag="Element"):
    return element("CCmdWait", f"<TimeoutMs>{ms} </TimeoutMs>", tag)


def announce(name, variant_type, value):
    """A parameter value as if its owner published it (type 2 long, 4 text)."""
    return element("CCmdPARParameterChanged", f'<ParamName>"{name}"</ParamName>'
                   f'<ParamValue TYPE="VARIANT"><VARIANT_TYPE>{variant_type} </VARIANT_TYPE>'
                   f"<VARIANT_VALUE>{value}</VARIANT_VALUE></ParamValue>"
                   '<ParamMinValue TYPE="VARIANT"><VARIANT_TYPE>0 </VARIANT_TYPE></ParamMinValue>'
                   '<ParamMaxValue TYPE="VARIANT"><VARIANT_TYPE>0 </VARIANT_TYPE></ParamMaxValue>')


def to_variable(parameter, variable):
    """The script variable following the parameter from now on."""
    return element("CCmdPARParameterToVariable", f'<ParamName>"{parameter}"</ParamName>'
                   f'<Variable>"{variable}"</Variable><UpdatePermanently>1 </UpdatePermanently>')


def check_parameter(name, variant_type, value, timeout_ms=ANSWER_GUARD_S * 1000):
    """Waits until the parameter holds the value (type 1 bool, 2 long, 4
    text, given as the script writes it: "1 ", '"DEBUG"')."""
    return element("CCmdPARCheckParameter", f'<TimeoutMs>{timeout_ms} </TimeoutMs><ParamName>"{name}"</ParamName>'
                   f'<ParamValue TYPE="VARIANT"><VARIANT_TYPE>{variant_type} </VARIANT_TYPE>'
                   f"<VARIANT_VALUE>{value}</VARIANT_VALUE></ParamValue>")


def shaft_stands(timeout_ms=ANSWER_GUARD_S * 1000):
    """Waits until the drive reports the main shaft standing: a mode change
    is refused while it still runs down."""
    return element("CCmdUMSCheckDriveState", f"<TimeoutMs>{timeout_ms} </TimeoutMs><State>0 </State>")


def commands_of(commands):
    return f'<Commands SIZE="{len(commands)}">' + "".join(commands) + "</Commands>"


def until(commands, guard_ms=ANSWER_GUARD_S * 1000, every_ms=50):
    """Runs the commands (reads into variables, then checks of them) again
    every every_ms until they all succeed; fails once the guard has run
    out. For a state that only a one-time read shows."""
    found = element("CCmdConditional", element("CCmdComposite", commands_of(list(commands)), "CommandCheck")
                    + element("CCmdFail", tag="CommandSuccessful") + wait(every_ms, "CommandFailed"))
    rounds = element("CCmdRepeat", f"<RepeatCount>{max(1, guard_ms // every_ms)} </RepeatCount>"
                     "<AbortOnFailure>1 </AbortOnFailure>" + element("CCmdComposite", commands_of([found]),
                                                                    "CommandRepeat"), "CommandCheck")
    # The rounds end in a failure once the commands succeeded, in a success
    # when the guard ran out.
    return element("CCmdConditional", rounds + element("CCmdFail", tag="CommandSuccessful")
                   + '<CommandFailed TYPE="NULL"></CommandFailed>')


def script(commands):
    return f'<OBJECT><CCmdComposite ID="0" VERSION="0">{commands_of(commands)}</CCmdComposite></OBJECT>'


# The largest payload of a frame on the script port; a longer datagram goes
# in several frames, as the protocol sends it.
LARGEST_PAYLOAD = 1886


def script_request(commands):
    body = script(commands).encode("utf-8")
    payload = b"<CSI_Command>" + b"%10d" % len(body) + body + b"</CSI_Command>"
    pieces = [payload[at:at + LARGEST_PAYLOAD] for at in range(0, len(payload), LARGEST_PAYLOAD)]
    return b"".join(struct.pack("<BBBI", 2, 0, 0, len(piece)) + piece for piece in pieces[:-1]) + frame(2, pieces[-1])


def whole_datagrams(buffer, partial):
    """The (port, payload) of each datagram the frames in the buffer complete,
    and what is left of it; partial holds each port's datagram being put
    together."""
    whole = []
    while len(buffer) >= 7:
        port, _reserved, last, length = struct.unpack("<BBBI", buffer[:7])
        if len(buffer) < 7 + length:
            break
        partial[port] = partial.get(port, b"") + buffer[7:7 + length]
        buffer = buffer[7 + length:]
        if last:
            whole.append((port, partial.pop(port)))
    return whole, buffer


class TunnelReader:
    """The channel's datagrams, with the monitor link's frames that travel
    inside those of the tunnel (port 89) unpacked onto their own ports
    (port 89 itself does not show)."""

    def __init__(self, reader):
        self.reader = reader
        self.buffer = b""
        self.partial = {}
        self.ready = collections.deque()

    def datagram(self, deadline):
        while not self.ready:
            port, payload = self.reader.datagram(deadline)
            if port != 89:
                return port, payload
            whole, self.buffer = whole_datagrams(self.buffer + payload, self.partial)
            self.ready.extend(whole)
        return self.ready.popleft()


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


MODE_CHANGED = re.compile(r'<Message TYPE="CMsgMACSystemModeChanged">\s*<RunMode>(-?\d+) </RunMode>\s*'
                          r'<SubMode>(-?\d+) </SubMode>')


def attach(connection, reader, guard=ANSWER_GUARD_S):
    """Attaches as a PC tool and asks whether the machine is alive: the ports
    the attachment announced as open."""
    connection.sendall(frame(0, struct.pack("<I", 3)) + frame(0, struct.pack("<I", 4)))
    deadline = time.monotonic() + guard
    announced = set()
    while True:
        port, payload = reader.datagram(deadline)
        if port != 0 or len(payload) < 4:
            continue
        (code,) = struct.unpack("<I", payload[:4])
        if code == 1 and len(payload) >= 8:
            announced.add(struct.unpack("<I", payload[4:8])[0])
        if code == 4:
            return announced


def wait_for_run_mode(connection, reader, guard=BOOT_GUARD_S):
    """Until the machine controller has entered its first run mode; its
    (RunMode, SubMode). Attaches as a PC tool until the ports of the scripts
    and of the message controller are open, then registers for the mode
    announcements and refusals on port 5 and asks on port 6 for the mode in
    force (refused until the first mode is entered) until an announcement
    is copied back. Each request is answered once, by an announcement or a
    refusal: it returns only when every request it made has its answer, so
    that none is served after it and undoes the caller's next mode change."""
    deadline = time.monotonic() + guard
    while not {2, 5, 6} <= attach(connection, reader):
        if time.monotonic() > deadline:
            raise AssertionError("the service ports did not open")
        time.sleep(0.1)
    for name in ("CMsgMACSystemModeChanged", "CMsgMACRequestedSystemModeNotSet"):
        connection.sendall(frame(5, text_string(f'<Register>1 </Register>\r\n<MessageName>"{name}"</MessageName>\r\n')))
    ask_at = 0.0
    unanswered = 0
    mode = None
    while True:
        now = time.monotonic()
        if now > deadline:
            if mode is not None:
                return mode
            raise AssertionError("no run mode was entered")
        if mode is None and now >= ask_at:
            # Asked again only after a refusal, or when no answer came for
            # long (the request may have been lost).
            ask_at = now + 5.0
            unanswered += 1
            connection.sendall(frame(6, text_string(
                '<Message TYPE="CMsgMACChangeSystemMode">\r\n  <RunMode>0 </RunMode>\r\n'
                '  <SubMode>0 </SubMode>\r\n</Message>\r\n')))
        if mode is not None and (unanswered <= 0 or now >= ask_at):
            return mode
        try:
            port, payload = reader.datagram(min(deadline, ask_at, time.monotonic() + 0.5))
        except TimeoutError:
            continue
        if port != 5:
            continue
        text = "".join(text_strings(payload))
        found = MODE_CHANGED.search(text)
        if found:
            unanswered -= 1
            if mode is None:
                mode = int(found.group(1)), int(found.group(2))
                # The others' answers come soon once a mode is in force.
                ask_at = time.monotonic() + 5.0
        elif "CMsgMACRequestedSystemModeNotSet" in text:
            unanswered -= 1
            if mode is None:
                ask_at = min(ask_at, time.monotonic() + 0.5)


# The levels of trace lines and areas.
ERROR, WARNING, INFO = 2, 3, 4
TRACE_TYPES = {1: "FatalError", 2: "Error", 3: "Warning", 4: "Info"}
TRACE_KINDS = {1: "Default", 2: "In", 4: "Out", 8: "Processing", 16: "Master", 32: "Slave", 64: "Manual",
               128: "Hardware"}
# The areas of the UI's Info lines that the tests wait for: the shared
# models' (windows, message boxes), the sub-applications' and the
# stitch-regulator foot's.
UI_INFO_AREAS = ("UICUtil", "UICSew", "UICEby", "UICSrc", "ASL")
MONITOR_PORT, TRACE_PORT, TUNNEL_PORT = 81, 80, 89


def trace_area_list(payload):
    """[(name, hash, level)] of the monitor's list of trace areas: a code,
    the version text, then each area's hash, name and level."""
    areas = []
    at = 4
    (length,) = struct.unpack("<H", payload[at:at + 2])
    at += 2 + length
    while at + 4 <= len(payload):
        (hash_value,) = struct.unpack("<I", payload[at:at + 4])
        (length,) = struct.unpack("<H", payload[at + 4:at + 6])
        name = payload[at + 6:at + 6 + length].decode("utf-8", "replace")
        (level,) = struct.unpack("<I", payload[at + 6 + length:at + 10 + length])
        areas.append((name, hash_value, level))
        at += 10 + length
    return areas


def trace_line(record, names):
    """The line a trace record of the trace port stands for, as the output
    writes it without a PC ("UICUtil/Info/Default> text"): the header (area
    hash, type, kind, thread), then tagged items, the first of them the time
    stamp. None for what is not a record (the log dump)."""
    if len(record) < 11:
        return None
    hash_value, kind_type, kind, _thread = struct.unpack("<IBBI", record[:10])
    if hash_value not in names or kind_type not in TRACE_TYPES:
        return None
    items, at = [], 10
    try:
        while at < len(record):
            tag = record[at]
            at += 1
            if tag == 11:
                break
            if tag == 4:
                (length,) = struct.unpack("<H", record[at:at + 2])
                items.append(record[at + 2:at + 2 + length].decode("utf-8", "replace"))
                at += 2 + length
            elif tag == 1:
                if record[at:at + 4] == b"\xff\xff\xaa\xaa":
                    (length,) = struct.unpack("<I", record[at + 4:at + 8])
                    at += 8
                else:
                    (length,) = struct.unpack("<i", record[at:at + 4])
                    at += 4
                items.append(record[at:at + length].decode("utf-8", "replace"))
                at += length
            else:
                form = {0: "<H", 2: "<c", 3: "<B", 5: "<d", 6: "<f", 7: "<i", 8: "<h", 9: "<I", 10: "<H"}[tag]
                (value,) = struct.unpack(form, record[at:at + struct.calcsize(form)])
                at += struct.calcsize(form)
                items.append(value.decode("latin-1") if tag == 2 else f"{value:g}" if tag in (5, 6) else str(value))
    except (KeyError, struct.error):
        return None
    return (f"{names[hash_value]}/{TRACE_TYPES[kind_type]}/{TRACE_KINDS.get(kind, 'Undefined')}> "
            + "".join(items[1:]))


def trace_level(text, line):
    """The level word ("Info", "Warning" ...) of the first output line that
    holds the text, None without one."""
    found = re.search(r"^\w+/(\w+)/\w+> .*" + re.escape(line), text, re.M)
    return found.group(1) if found else None


class LinkReader:
    """The service port's datagrams, as FrameReader reads them, for a
    simulator whose trace lines come over the trace link: what travels on
    the trace port inside the tunnel is written into the simulator's output
    as the line it stands for, whoever reads the datagram. The tunnel's
    datagrams still reach the reader whole. A wait that ends before a
    datagram is whole loses nothing of it."""

    def __init__(self, connection, simulator):
        self.connection = connection
        self.simulator = simulator
        self.buffer = b""
        self.partial = {}
        self.ready = collections.deque()
        self.tunnel = b""
        self.inner = {}
        self.names = {}
        self.pending = collections.deque()
        self.closed = False

    def _take(self, chunk):
        whole, self.buffer = whole_datagrams(self.buffer + chunk, self.partial)
        for port, payload in whole:
            if port == TUNNEL_PORT:
                self._unpack(payload)
            self.ready.append((port, payload))

    def _unpack(self, payload):
        whole, self.tunnel = whole_datagrams(self.tunnel + payload, self.inner)
        for port, inner in whole:
            if port == TRACE_PORT:
                self.pending.append(inner)
            elif port == MONITOR_PORT and inner[:4] == struct.pack("<I", 1):
                self.names.update({h: name for name, h, _level in trace_area_list(inner)})
            elif port == MONITOR_PORT and inner[:4] == struct.pack("<I", 5) and len(inner) >= 10:
                # An assertion the monitor reports: thread, source, line.
                (length,) = struct.unpack("<H", inner[8:10])
                source = inner[10:10 + length].decode("utf-8", "replace")
                line = struct.unpack("<i", inner[10 + length:14 + length])[0] if len(inner) >= 14 + length else -1
                self.simulator.add_line(f"TCS/FatalError/Default> Assertion failed! ({source}, {line})")
            # The lines wait for the names of their areas, which the
            # first list of areas brings.
            while self.names and self.pending:
                line = trace_line(self.pending.popleft(), self.names)
                if line is not None:
                    self.simulator.add_line(line)

    def _receive(self, timeout):
        try:
            readable, _, _ = select.select([self.connection], [], [], max(0.0, timeout))
            chunk = self.connection.recv(65536) if readable else None
        except (OSError, ValueError):
            chunk = b""
        if chunk is None:
            return False
        if not chunk:
            self.closed = True
            return False
        self._take(chunk)
        return True

    def pump(self):
        """Takes what has arrived, without waiting."""
        while not self.closed and self._receive(0):
            pass

    def datagram(self, deadline):
        """(port, payload) of the next whole datagram."""
        while not self.ready:
            if self.closed:
                raise ConnectionError("the simulator closed the connection")
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no answer from the service port")
            self._receive(left)
        return self.ready.popleft()

    def next_on(self, wanted, guard=ANSWER_GUARD_S):
        deadline = time.monotonic() + guard
        while True:
            port, payload = self.datagram(deadline)
            if port == wanted:
                return payload


def monitor_request(code, form="", *fields):
    """A request to the trace monitor (port 81), through the tunnel: a code
    and its fields in the struct form."""
    return frame(TUNNEL_PORT, frame(MONITOR_PORT, struct.pack("<I" + form, code, *fields)))


def trace_monitor_areas(connection, reader, guard=ANSWER_GUARD_S, every=None):
    """{name: (hash, level)} of the trace monitor's next list of areas; with
    every, the request is made again each every seconds until a list comes
    (the link may not be up yet)."""
    deadline = time.monotonic() + guard
    ask_at = 0.0
    tunnel = TunnelReader(reader)
    while True:
        now = time.monotonic()
        if now > deadline:
            raise AssertionError("the trace monitor did not answer")
        if now >= ask_at:
            connection.sendall(monitor_request(0))
            ask_at = now + every if every is not None else deadline
        try:
            port, payload = tunnel.datagram(min(deadline, ask_at))
        except TimeoutError:
            continue
        if port == MONITOR_PORT and len(payload) >= 4 and struct.unpack("<I", payload[:4])[0] == 1:
            return {name: (hash_value, level) for name, hash_value, level in trace_area_list(payload)}


def service_reader(sim, connection, info_areas=()):
    """The reader of a started simulator's service port: with areas to
    raise to Info, over the trace link (link_traces)."""
    return link_traces(sim, connection, info_areas) if info_areas else FrameReader(connection)


def link_traces(sim, connection, names, guard=BOOT_GUARD_S):
    """Attaches the trace link as a PC does and raises the named areas to
    Info; the reader that writes the link's lines into the simulator's
    output. Made at once after the start, so that the boot's lines come at
    Info as well."""
    reader = LinkReader(connection, sim)
    sim.link = reader
    areas = trace_monitor_areas(connection, reader, guard, every=0.02)
    missing = [name for name in names if name not in areas]
    if missing:
        raise AssertionError(f"no trace areas {missing}")
    connection.sendall(b"".join(monitor_request(3, "Ii", areas[name][0], INFO) for name in names))
    # Requests are taken in order: a list after the levels shows them.
    deadline = time.monotonic() + guard
    while True:
        levels = trace_monitor_areas(connection, reader, max(0.1, deadline - time.monotonic()))
        if all(levels[name][1] == INFO for name in names):
            return reader


# What an attached stitch-regulator foot traces once it is identified and
# its service information read: an Info line of ASL (INFO_AREAS).
FOOT_READY = re.escape("CASL: the foot's service information is read")

# What the machine controller traces of a mode request it refuses.
REFUSED = "is not possible while a mode-change is in progress"

# Closes the message box on top (box id 0).
CLOSE_BOX = element("CCmdMsg", '<Message TYPE="CMsgUICMessageBoxClose"><BoxId>0 </BoxId></Message>')


def display_snapshot(connection, reader, guard=ANSWER_GUARD_S):
    """(width, height, pixels) of the screen, from the display snapshot on
    port 85: one 0x00RRGGBB value a pixel, row by row."""
    connection.sendall(screen_snapshot.request())
    deadline = time.monotonic() + guard
    return screen_snapshot.read_picture(lambda: reader.datagram(deadline))


def environment(folder, port, extra_env=None):
    """The environment of a zelsim whose data folder is folder/AppData:
    its registry, its user's folders and its service port in the folder."""
    env = dict(os.environ)
    home = os.path.join(folder, "home")
    os.makedirs(home)
    env.update({
        "HOME": home,
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_DATA_HOME": os.path.join(home, "data"),
        "XDG_RUNTIME_DIR": home,
        "TMPDIR": home,
        "ZEL_APPDATA": os.path.join(folder, "AppData"),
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
    return env


class Simulator:
    def __init__(self, zelsim, folder, port, extra_env=None):
        self.folder = folder
        self.port = port
        self.data = os.path.join(folder, "AppData")
        self.output_path = os.path.join(folder, "output.txt")
        env = environment(folder, port, extra_env)
        self.output = open(self.output_path, "wb")
        self.process = subprocess.Popen([zelsim], cwd=self.data, env=env,
                                        stdout=self.output, stderr=subprocess.STDOUT)
        # The output read so far, with the lines the trace link brought (a
        # LinkReader) in the order they were read.
        self.transcript = ""
        self.read_up_to = 0
        self.decoder = codecs.getincrementaldecoder("utf-8")("replace")
        self.link = None

    def _read_output(self):
        with open(self.output_path, "rb") as out:
            out.seek(self.read_up_to)
            data = out.read()
        self.read_up_to += len(data)
        self.transcript += self.decoder.decode(data)

    def add_line(self, line):
        """A line the trace link brought, behind the output written so far."""
        self._read_output()
        self.transcript += line + "\n"

    def text(self):
        """What the simulator wrote and, once its trace link is attached,
        the lines the link brought."""
        if self.link is not None:
            self.link.pump()
        self._read_output()
        return self.transcript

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

    def follow_to_the_end(self, guard):
        """Until the process has ended or the guard has run out; the lines
        of the shutdown come on the trace link, when one is attached, until
        it closes, each read as it comes."""
        deadline = time.monotonic() + guard
        while self.process.poll() is None and time.monotonic() < deadline:
            if self.link is not None and not self.link.closed:
                self.link._receive(0.05)
            else:
                time.sleep(0.05)
        self.text()

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        try:
            self.follow_to_the_end(STOP_GUARD_S)
            return self.process.wait(1)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"zelsim did not end within {STOP_GUARD_S} s of SIGTERM:\n{self.text()[-4000:]}")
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


# The simulator's window: the control panel's size.
WINDOW_WIDTH, WINDOW_HEIGHT = 1124, 735
# The X libraries under SDL keep what their modules allocate to the end of
# the process; the headless runs check for leaks.
NO_LEAK_CHECK = "detect_leaks=0"
# The thread sanitizer's options for a simulator with an SDL window: the
# virtual display's GL driver, under SDL's renderer, locks in ways the thread
# sanitizer cannot follow.
GL_DRIVER = " ".join(filter(None, [os.environ.get("TSAN_OPTIONS", ""), "suppressions=" + os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "platform", "window", "tests", "tsan.supp")]))


def virtual_display():
    """A virtual X display (Xvfb) on a number it picks itself: (its process,
    ":N")."""
    missing = [tool for tool in ("Xvfb", "xdotool") if shutil.which(tool) is None]
    if missing:
        raise AssertionError(f"needs {', '.join(missing)}: scripts/setup installs them")
    read, write = os.pipe()
    process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1200x800x24", "-nolisten", "tcp"],
                               pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as numbers:
        return process, ":" + numbers.readline().strip()


def find_window(sim, env, guard, pause=0.2, visible_only=False):
    """The simulator's window of the control panel's size on env's display."""
    search = ["xdotool", "search"] + (["--onlyvisible"] if visible_only else []) + ["--pid", str(sim.process.pid)]
    deadline = time.monotonic() + guard
    while time.monotonic() < deadline:
        for window in subprocess.run(search, env=env, capture_output=True, text=True).stdout.split():
            shape = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env,
                                   capture_output=True, text=True).stdout
            size = dict(line.split("=", 1) for line in shape.split() if "=" in line)
            if (int(size.get("WIDTH", 0)), int(size.get("HEIGHT", 0))) == (WINDOW_WIDTH, WINDOW_HEIGHT):
                return window
        time.sleep(pause)
    raise AssertionError(f"no {WINDOW_WIDTH} x {WINDOW_HEIGHT} window of zelsim on {env.get('DISPLAY')}:\n"
                         f"{sim.text()[-3000:]}")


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


def end_class_simulator(cls):
    """A test class's tearDownClass: closes its connection, stops its
    simulator (an exit code other than 0 or an assertion fails the class) and
    removes its folder."""
    connection = getattr(cls, "connection", None)
    sim = getattr(cls, "sim", None)
    if sim is not None and sim.link is not None:
        # What the link brought up to here; the shutdown's lines come on
        # the output once it is gone.
        sim.text()
        sim.link.closed = True
    if connection is not None:
        connection.close()
    try:
        if sim is not None:
            code = sim.stop()
            text = sim.text()
            if code != 0 or "Assertion" in text:
                raise AssertionError(f"zelsim ended with {code}:\n{text}")
    finally:
        shutil.rmtree(cls.folder, ignore_errors=True)


class ScriptedSimulatorTest(unittest.TestCase):
    """A test class with a simulator of its own, booted into its run mode,
    that runs command scripts on port 2."""
    zelsim = None
    appdata = None
    FOLDER_PREFIX = "zel-"
    SCRIPT_GUARD_S = ANSWER_GUARD_S
    # The areas raised to Info over the trace link from the start on, as a
    # PC raises them; their lines then show in the output as well.
    INFO_AREAS = ()

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix=cls.FOLDER_PREFIX)
        try:
            cls.sim, cls.connection = start(cls.zelsim, cls.appdata, cls.folder)
            cls.reader = service_reader(cls.sim, cls.connection, cls.INFO_AREAS)
            cls.run_mode = wait_for_run_mode(cls.connection, cls.reader)
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        end_class_simulator(cls)

    def datagram(self, deadline):
        """(port, payload) of the next datagram; a test class that keeps what
        passes by on the way to an answer reads here."""
        return self.reader.datagram(deadline)

    def run_script(self, commands):
        """The executer's result ("onCmdExecuterSuccessful" ...) of a script."""
        answer = self.run_script_answer(commands)
        result = re.search(r'<Successful>"(\w+)"</Successful>', answer)
        self.assertIsNotNone(result, answer)
        return result.group(1)

    def snapshot(self):
        return display_snapshot(self.connection, self.reader)[2]

    @staticmethod
    def differing(a, b):
        return sum(1 for x, y in zip(a, b) if x != y) / max(1, len(a))

    def settled_snapshot(self):
        """The screen once it rests: it may still slide or count up."""
        last = [self.snapshot()]

        def rests():
            time.sleep(0.3)
            now = self.snapshot()
            if self.differing(last[0], now) < 0.001:
                return now
            last[0] = now
            return None
        return self.wait_until(rests, "the screen does not come to rest")

    def press_on_new_page(self, commands):
        """Runs the script (a touch of a menu button), then waits until the
        page it opens has come to rest."""
        before = self.settled_snapshot()
        self.assertEqual(self.run_script(commands), "onCmdExecuterSuccessful", self.sim.text()[-3000:])
        self.wait_until(lambda: self.differing(before, self.snapshot()) > 0.01, "the page did not change")
        self.settled_snapshot()

    def open_boxes(self):
        """The boxes shown and not yet answered: the message boxes' Info
        lines, which need UICUtil raised from the start (INFO_AREAS)."""
        self.assertIn("UICUtil", self.INFO_AREAS, "the boxes' lines come only with UICUtil at Info")
        text = self.sim.text()
        return len(re.findall(r"CUIWinMsgBox: shows type", text)) - len(re.findall(r"CUIWinMsgBox: type \d+ answers",
                                                                                     text))

    def wait_until(self, condition, what, guard=ANSWER_GUARD_S):
        """Until condition() holds, polled; its last value. The guard is
        against a hang, not a timing goal."""
        deadline = time.monotonic() + guard
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                self.fail(f"{what}:\n{self.sim.text()[-4000:]}")
            time.sleep(0.05)

    def wait_for_start_stitch(self):
        """Until the sewing controller holds the stitch the sewing screen
        chose at the start (the machine's first practical stitch): a
        combination loaded before it would be replaced by it."""
        self.assertEqual(self.run_script([check_parameter("SEW_COMBINATION_NUMBER", 2, "1 ", 45000)]),
                         "onCmdExecuterSuccessful", self.sim.text()[-3000:])

    def wait_for_the_shaft_to_stand(self):
        self.assertEqual(self.run_script([shaft_stands()]), "onCmdExecuterSuccessful",
                         f"the main shaft does not stop:\n{self.sim.text()[-3000:]}")

    def wait_for_the_pedal_at_rest(self):
        """Until the foot control's reading has seen the pedal let go: a
        press it never saw let go starts nothing."""
        self.assertEqual(self.run_script([check_parameter("SRC_FOOT_CONTROL_POSITION", 2, "0 ")]),
                         "onCmdExecuterSuccessful", f"the pedal is not seen let go:\n{self.sim.text()[-3000:]}")

    def sewing_screen_at_rest(self):
        """The sewing screen once it holds the stitch its control chose at
        the start (the first time in the class) and it has rested a second: a
        slow build draws it well after its control has started."""
        if not getattr(type(self), "start_stitch_held", False):
            self.wait_for_start_stitch()
            type(self).start_stitch_held = True
        shown = [self.settled_snapshot()]

        def rested():
            time.sleep(1.0)
            again = self.settled_snapshot()
            if self.differing(shown[0], again) < 0.001:
                return again
            shown[0] = again
            return None
        return self.wait_until(rested, "the sewing screen does not come to rest")

    def wait_for_trace(self, pattern, after=0, guard=ANSWER_GUARD_S):
        """The match of the pattern in the output behind the mark, once it
        is there."""
        return self.wait_until(lambda: re.search(pattern, self.sim.text()[after:]), f"no {pattern!r}", guard)

    def skip_unless_the_heap_is_counted(self):
        """Skips a test of the heap budget on a build that does not count the
        heap (the sanitizer builds keep their own allocator): there the whole
        heap stays free."""
        answer = self.run_script_answer([element("CCmdGetFreeMemSize",
                                                 '<BlockSize>1 </BlockSize><Result>"free"</Result>')])
        free = re.search(r'<Key>"free"</Key>\s*<Value[^>]*>\s*<VariableValue>([-0-9.e+]+) ', answer)
        self.assertIsNotNone(free, answer)
        if float(free.group(1)) >= HEAP_SIZE:
            self.skipTest("this build does not count the heap against its budget")

    def run_script_answer(self, commands):
        """The whole answer to a script."""
        self.connection.sendall(script_request(commands))
        deadline = time.monotonic() + self.SCRIPT_GUARD_S
        while True:
            port, payload = self.datagram(deadline)
            if port == 2:
                return payload.decode("utf-8")

    def close_boot_boxes(self):
        """Closes the boxes the boot opened (language setup, serial number),
        each once its answer is traced."""
        for _ in range(5):
            count = self.open_boxes()
            if count <= 0:
                break
            self.assertEqual(self.run_script([CLOSE_BOX]), "onCmdExecuterSuccessful", self.sim.text())
            self.wait_until(lambda: self.open_boxes() < count, "the box on top did not answer")
        self.assertEqual(self.open_boxes(), 0, self.sim.text())


class TraceLinkTest(ScriptedSimulatorTest):
    """A simulator whose trace lines come over the trace link once the test
    attaches it (raise_info_areas), its records kept as they come."""

    def traffic(self, deadline):
        """(port, payload) of the next datagram, the trace link's unpacked;
        the trace port's lines (80) are kept in self.traces as well. Before
        the link is attached, the plain datagrams."""
        if getattr(self, "tunnel", None) is None:
            return self.reader.datagram(deadline)
        port, payload = self.tunnel.datagram(deadline)
        if port == 80:
            self.traces += payload
        return port, payload

    # Scripts read the trace link's datagrams in between.
    datagram = traffic

    def snapshot(self):
        """The screen's pixels; once the trace link is attached they come
        unpacked from the tunnel they share with it."""
        if getattr(self, "tunnel", None) is None:
            return super().snapshot()
        self.connection.sendall(screen_snapshot.request())
        deadline = time.monotonic() + ANSWER_GUARD_S

        def picture_datagram():
            while True:
                port, payload = self.traffic(deadline)
                if port == 85:
                    return 89, frame(85, payload)

        return screen_snapshot.read_picture(picture_datagram)[2]

    def monitor_areas(self):
        """{name: (hash, level)} of the trace monitor's next list of areas."""
        self.connection.sendall(monitor_request(0))
        deadline = time.monotonic() + ANSWER_GUARD_S
        while True:
            port, payload = self.traffic(deadline)
            if port == 81 and len(payload) >= 4 and struct.unpack("<I", payload[:4])[0] == 1:
                return {name: (hash_value, level) for name, hash_value, level in trace_area_list(payload)}

    def raise_info_areas(self, names):
        """Attaches the trace link and raises the named areas to Info; from
        here the trace lines come on the trace port, not on the output."""
        self.tunnel, self.traces = TunnelReader(self.reader), b""
        areas = self.areas = self.monitor_areas()
        for name in names:
            self.assertIn(name, areas)
            self.connection.sendall(monitor_request(3, "Ii", areas[name][0], INFO))
        # Requests are taken in order: the next list shows the levels.
        levels = self.monitor_areas()
        self.assertEqual([levels[name][1] for name in names], [INFO] * len(names))

    def traced(self, pattern, since=0, guard=ANSWER_GUARD_S):
        """The match of pattern (bytes) in the trace lines from since on,
        waited for."""
        deadline = time.monotonic() + guard
        while True:
            found = re.search(pattern, self.traces[since:])
            if found:
                return found
            self.assertLess(time.monotonic(), deadline, pattern)
            try:
                self.traffic(deadline)
            except TimeoutError:
                pass


class ServiceSimulatorTest(ScriptedSimulatorTest):
    """A scripted test that publishes messages on port 6 as a PC tool does,
    reads the copies of its registered messages on port 5 and enters system
    modes through them."""

    def publish(self, name, body=""):
        self.connection.sendall(frame(6, text_string(f'<Message TYPE="{name}">{body}</Message>\r\n')))

    def _next_copy(self, until):
        """The next text copied to port 5 before the time, or None."""
        while True:
            try:
                port, payload = self.reader.datagram(until)
            except TimeoutError:
                return None
            if port == 5:
                return "".join(text_strings(payload))

    def copies(self, seconds, stop=None):
        """The texts copied to port 5 for the seconds, or until stop says so
        of one."""
        until = time.monotonic() + seconds
        texts = []
        while (text := self._next_copy(until)) is not None:
            texts.append(text)
            if stop is not None and stop(text):
                break
        return texts

    def enter(self, run_mode, sub_mode):
        """Asks for the system mode and waits for its announcement; the
        texts copied up to it."""
        def entered(text):
            found = MODE_CHANGED.search(text)
            return found is not None and (int(found.group(1)), int(found.group(2))) == (run_mode, sub_mode)

        # A request that comes while another change runs is refused: it is
        # made again.
        deadline = time.monotonic() + ANSWER_GUARD_S
        texts = []
        while not (texts and entered(texts[-1])) and time.monotonic() < deadline:
            mark = len(self.sim.text())
            self.publish("CMsgMACChangeSystemMode", f"<RunMode>{run_mode} </RunMode><SubMode>{sub_mode} </SubMode>")
            while time.monotonic() < deadline:
                texts += self.copies(min(0.5, max(0.0, deadline - time.monotonic())), entered)
                if (texts and entered(texts[-1])) or REFUSED in self.sim.text()[mark:]:
                    break
        self.assertTrue(texts and entered(texts[-1]), texts)
        return texts


class CopyingSimulatorTest(ServiceSimulatorTest):
    """A scripted simulator whose copies on port 5 are kept while scripts
    run and snapshots are taken, for copies to hand out in their order."""
    WATCHED = ()

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.pending = []
        for name in cls.WATCHED:
            cls.connection.sendall(frame(5, text_string(
                f'<Register>1 </Register>\r\n<MessageName>"{name}"</MessageName>\r\n')))

    def datagram(self, deadline):
        port, payload = self.reader.datagram(deadline)
        if port == 5:
            self.pending.append("".join(text_strings(payload)))
        return port, payload

    def snapshot(self):
        self.connection.sendall(screen_snapshot.request())
        deadline = time.monotonic() + ANSWER_GUARD_S
        return screen_snapshot.read_picture(lambda: self.datagram(deadline))[2]

    def _next_copy(self, until):
        if self.pending:
            return self.pending.pop(0)
        return super()._next_copy(until)


def main(usage):
    """Runs the calling test module's classes on the zelsim and data folder
    its command line names."""
    if len(sys.argv) != 3:
        sys.exit(usage)
    ScriptedSimulatorTest.zelsim, ScriptedSimulatorTest.appdata = (os.path.abspath(a) for a in sys.argv[1:])
    unittest.main(module="__main__", argv=sys.argv[:1], verbosity=2)
