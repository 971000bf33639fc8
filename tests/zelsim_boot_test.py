#!/usr/bin/env python3
"""Boots zelsim on a copy of its data folder, talks to its service port and
stops it with SIGTERM.

Usage: zelsim_boot_test.py <zelsim> <AppData folder>
"""
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import unittest

from zelsim_process import (ANSWER_GUARD_S, BOOT_GUARD_S, STOP_GUARD_S, FrameReader, Simulator, element, frame,
                            free_port, script_request, start as start_simulator, text_string, text_strings,
                            wait_for_run_mode)

# The sewing controller's stored objects, import files of the run folder.
SWC_CONFIGURATION = "SWC_CSwcConfiguration1.xml"
SWC_PARAMETERS = "SWC1.xml"

SCREENSHOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "screenshot")
ZELSIM = None
APPDATA = None
# What the libraries under SDL keep to the end of the process.
SDL_LEAKS = "print_suppressions=0:suppressions=" + os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform", "window",
                                           "tests", "lsan.supp")


def connect(port):
    """A connection to the service port once it listens."""
    deadline = time.monotonic() + BOOT_GUARD_S
    while True:
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=1)
        except OSError:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.05)


class BootTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zel-boot-")
        self.sim = None

    def tearDown(self):
        if self.sim is not None and self.sim.process.poll() is None:
            self.sim.kill()
        shutil.rmtree(self.folder, ignore_errors=True)

    def start(self, extra_env=None):
        self.sim, connection = start_simulator(ZELSIM, APPDATA, self.folder, extra_env)
        return connection

    def wait_for_output(self, wanted):
        """Until the simulator, still running, has printed the text."""
        deadline = time.monotonic() + BOOT_GUARD_S
        while wanted not in self.sim.text():
            self.assertIsNone(self.sim.process.poll(), self.sim.text())
            self.assertLess(time.monotonic(), deadline, self.sim.text())
            time.sleep(0.01)

    def test_boots_answers_on_its_port_and_stops_on_sigterm(self):
        # The screen window opens on the UI thread without a window system.
        connection = self.start({"ZEL_WINDOW": "headless"})
        with connection:
            # The machine controller is the mode master: after the welcome
            # screen it enters the run mode the run folder names, and the
            # announcement reaches a PC client on port 5, so messages flow.
            reader = FrameReader(connection)
            self.assertEqual(wait_for_run_mode(connection, reader), (0, 0))
            # The trace ports open in the trace manager's boot step: attach
            # once more now that the boot is through, then ask whether the
            # machine is alive.
            connection.sendall(frame(0, struct.pack("<I", 3)) + frame(0, struct.pack("<I", 4)))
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
            # The control port, the parameter remote control, the scripts'
            # ports, the message controller's ports, the trace ports and the
            # tunnel that carries the trace link.
            self.assertTrue({0, 1, 2, 5, 6, 22, 80, 81, 89} <= announced,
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

            # Message timers tick: a script that only waits 300 ms answers
            # after about that long.
            script = (b'<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="1">'
                      b'<Element TYPE="CCmdWait"><TimeoutMs>300</TimeoutMs></Element>'
                      b'</Commands></CCmdComposite></OBJECT>')
            request = b"<CSI_Command>" + b"%10d" % len(script) + script + b"</CSI_Command>"
            sent = time.monotonic()
            connection.sendall(frame(2, request))
            payload = reader.next_on(2)
            waited = time.monotonic() - sent
            self.assertIn(b"onCmdExecuterSuccessful", payload)
            self.assertGreaterEqual(waited, 0.28)
            self.assertLess(waited, ANSWER_GUARD_S)

        started = time.monotonic()
        code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 0, text)
        self.assertLess(time.monotonic() - started, STOP_GUARD_S)
        self.assertIn("zelsim: running", text)
        self.assertIn("Starting Application", text)
        self.assertIn("zelsim: stopped", text)
        self.assertNotIn("Assertion", text)
        self.assertNotIn("Fatal Error", text)
        self.assertNotIn("No Modemaster set", text)
        self.assertNotIn("Multiple modemasters", text)
        self.assertNotIn("ZEL_WINDOW auto", text)
        # The UI manager and its main application went through every step on
        # the UI thread without a refused step or a warning of their own.
        for area in ("UIC/", "UICI/", "UICUtil/Error"):
            self.assertNotIn(area, text)
        # The emulator found its network where the catalogue record says.
        self.assertNotIn("expression network", text)
        self.assertNotIn("ExpressionNamespace", text)
        # Every point the components look up is in the network (the
        # accessory link's UART among them).
        self.assertNotIn("Failed to find IOPoint", text)
        self.assertNotRegex(text, r"Unregistred IO-Point '(?!comHostViaUsb')")
        # The console flag was created in the test's registry, not the user's.
        with open(os.path.join(self.sim.folder, "registry.txt"), encoding="utf-8") as registry:
            self.assertIn('"DisplayItems"=dword:00000000', registry.read())

    def test_the_sewing_controller_reads_its_configuration_and_publishes_its_parameters(self):
        with self.start({"ZEL_WINDOW": "headless"}) as connection:
            reader = FrameReader(connection)
            self.assertEqual(wait_for_run_mode(connection, reader), (0, 0))
            # The read-configuration step published the set "SWC".
            connection.sendall(script_request([element(
                "CCmdPARParameterToVariable",
                '<ParamName>"SEW_STITCH_IN_STITCH_RADIUS"</ParamName><Variable>"radius"</Variable>'
                '<UpdatePermanently>0 </UpdatePermanently>')]))
            answer = reader.next_on(2).decode("utf-8")
            self.assertIn("onCmdExecuterSuccessful", answer)
            radius = re.search(r'<Key>"radius"</Key>\s*<Value TYPE="CVariable">\s*<VariableValue>([-+.e0-9]+)', answer)
            self.assertIsNotNone(radius, answer)
            self.assertAlmostEqual(float(radius.group(1)), 0.1, places=6)
        code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 0, text)
        # Both records were loaded: the store took their import files in.
        for name in (SWC_CONFIGURATION, SWC_PARAMETERS):
            self.assertFalse(os.path.exists(os.path.join(self.sim.data, name)), name)
        for failure in ("Fatal Error", "Assertion", "SWC/Error", "SWCI/Error", "the stored record lacks",
                        "Failed to load: startupscripts.zip"):
            self.assertNotIn(failure, text)
        # The controller went through its boot into sewing and out again;
        # there it took the upper-shaft control, which loaded its scripts.
        self.assertIn("CSwcModeChanger -----> readyForTerminate entered", text)

    def test_the_length_measurement_boots_on_its_thread_with_its_records(self):
        with self.start({"ZEL_WINDOW": "headless"}) as connection:
            reader = FrameReader(connection)
            self.assertEqual(wait_for_run_mode(connection, reader), (0, 0))
            # The calibration set was published; the measurement started off.
            for name, wanted in (("SRC_CALIBRATION_LMS_SENSITIVITY_A", 128.0), ("ZEL_LMS_REQUIRED", 0.0)):
                connection.sendall(script_request([element(
                    "CCmdPARParameterToVariable",
                    '<ParamName>"%s"</ParamName><Variable>"v"</Variable>'
                    '<UpdatePermanently>0 </UpdatePermanently>' % name)]))
                answer = reader.next_on(2).decode("utf-8")
                self.assertIn("onCmdExecuterSuccessful", answer)
                value = re.search(r'<Key>"v"</Key>\s*<Value TYPE="CVariable">\s*<VariableValue>([-+.e0-9]+)', answer)
                self.assertIsNotNone(value, answer)
                self.assertAlmostEqual(float(value.group(1)), wanted, places=6)
        code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 0, text)
        for name in ("LMSFum_CLMSFumConfiguration1.xml", "SRC_CALIBRATION_LMS1.xml"):
            self.assertFalse(os.path.exists(os.path.join(self.sim.data, name)), name)
        for failure in ("Fatal Error", "Assertion", "LMS/Error", "not loaded"):
            self.assertNotIn(failure, text)

    def test_the_lower_thread_observer_boots_on_its_thread_with_its_records(self):
        with self.start({"ZEL_WINDOW": "headless"}) as connection:
            reader = FrameReader(connection)
            self.assertEqual(wait_for_run_mode(connection, reader), (0, 0))
            # The set "LTO" was published with the bobbin's default.
            connection.sendall(script_request([element(
                "CCmdPARParameterToVariable",
                '<ParamName>"ZEL_LOWER_THREAD_BOBBIN_DETECTED"</ParamName><Variable>"v"</Variable>'
                '<UpdatePermanently>0 </UpdatePermanently>')]))
            answer = reader.next_on(2).decode("utf-8")
            self.assertIn("onCmdExecuterSuccessful", answer)
            value = re.search(r'<Key>"v"</Key>\s*<Value TYPE="CVariable">\s*<VariableValue>([-+.e0-9]+)', answer)
            self.assertIsNotNone(value, answer)
            self.assertAlmostEqual(float(value.group(1)), 1.0, places=6)
        code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 0, text)
        for name in ("LowerThreadObserver1.xml", "LTO1.xml"):
            self.assertFalse(os.path.exists(os.path.join(self.sim.data, name)), name)
        for failure in ("Fatal Error", "Assertion", "LTONG1/Error", "not loaded"):
            self.assertNotIn(failure, text)

    def test_without_the_sewing_controllers_configuration_the_boot_fails(self):
        run = os.path.join(self.folder, "lacking")
        os.makedirs(run)
        shutil.copytree(APPDATA, os.path.join(run, "AppData"))
        os.remove(os.path.join(run, "AppData", SWC_CONFIGURATION))
        self.sim = Simulator(ZELSIM, run, free_port(), {"ZEL_WINDOW": "headless"})
        self.wait_for_output("Fatal Error")
        code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 0, text)
        self.assertIn("class SWC::CSwcConfiguration could not be selected", text)
        self.assertIn("******* Fatal Error ******** in Sewing", text)
        self.assertNotIn("Assertion", text)

    def test_a_fault_inside_the_emulators_network_file_refuses_the_start_without_an_assertion(self):
        run = os.path.join(self.folder, "faulty")
        os.makedirs(run)
        shutil.copytree(APPDATA, os.path.join(run, "AppData"))
        network = os.path.join(run, "AppData", "PFE", "ExpressionNamespace1.xml")
        with open(network, encoding="utf-8") as source:
            text = source.read()
        # An operand under a role its expression does not know: the file
        # still reads, the network has a fault, which the emulator's boot
        # step would fail on.
        self.assertIn("<Key>SummandA</Key>", text)
        with open(network, "w", encoding="utf-8") as target:
            target.write(text.replace("<Key>SummandA</Key>", "<Key>SummandZ</Key>", 1))
        self.sim = Simulator(ZELSIM, run, free_port(), {"ZEL_WINDOW": "headless"})
        self.sim.process.wait(STOP_GUARD_S)
        code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 2, text)
        self.assertEqual(text, f"zelsim: the data folder {self.sim.data} holds what the start cannot do without, "
                         'but it does not read: the machine\'s network "PFE/ExpressionNamespace1.xml", which holds '
                         "1 fault(s), the first: unknown expression 'SummandA' requested!\n")

    def test_the_power_down_input_runs_the_power_down_script(self):
        with self.start({"ZEL_WINDOW": "headless"}) as connection:
            reader = FrameReader(connection)
            wait_for_run_mode(connection, reader)
            # The parallel command starts its first command, which registers
            # with the power-down observer as it starts, before its second:
            # "ready" is set once the command is registered.
            script = (b'<OBJECT><CCmdComposite ID="0" VERSION="0"><Commands SIZE="1">'
                      b'<Element TYPE="CCmdParallel">'
                      b'<Command1 TYPE="CCmdPDOPowerDown"><Priority>1</Priority><Commands TYPE="CCmdSetVariable">'
                      b'<Name>"saved"</Name><Value>1</Value></Commands></Command1>'
                      b'<Command2 TYPE="CCmdSetVariable"><Name>"ready"</Name><Value>1</Value></Command2>'
                      b'</Element></Commands></CCmdComposite></OBJECT>')
            connection.sendall(frame(2, b"<CSI_Command>" + b"%10d" % len(script) + script + b"</CSI_Command>"))
            deadline = time.monotonic() + ANSWER_GUARD_S
            while True:
                connection.sendall(frame(22, text_string("ready ?")))
                if text_strings(reader.next_on(22)) == ["ready 1.000000"]:
                    break
                self.assertLess(time.monotonic(), deadline, "the script did not start")
                time.sleep(0.05)
            connection.sendall(frame(6, text_string(
                '<Message TYPE="CMsgPFEChangeItemValue">\r\n  <itemId>"PowerDownDetection"</itemId>\r\n'
                '  <value>1.000000e+00 </value>\r\n</Message>\r\n')))
            answer = reader.next_on(2).decode("utf-8")
            self.assertIn('<Successful>"onCmdExecuterSuccessful"</Successful>', answer)
            self.assertRegex(answer, r'<Key>"saved"</Key>\s*<Value TYPE="CVariable">\s*<VariableValue>1\.0')
        code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 0, text)
        self.assertNotIn("Assertion", text)

    def test_auto_without_a_display_opens_the_headless_window(self):
        env = {"ZEL_WINDOW": "auto", "DISPLAY": None, "WAYLAND_DISPLAY": None}
        with self.start(env) as connection:
            wait_for_run_mode(connection, FrameReader(connection))
            self.wait_for_output("the screen window is headless")
        code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 0, text)
        self.assertIn("zelsim: stopped", text)
        self.assertNotIn("Fatal Error", text)

    def test_sigterm_while_booting_stops_in_order(self):
        run = os.path.join(self.folder, "early")
        os.makedirs(run)
        shutil.copytree(APPDATA, os.path.join(run, "AppData"))
        self.sim = Simulator(ZELSIM, run, free_port())
        self.wait_for_output("zelsim: running")
        code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 0, text)
        self.assertIn("zelsim: stopped", text)

    def test_an_unknown_screen_window_stops_before_the_boot(self):
        run = os.path.join(self.folder, "window")
        os.makedirs(run)
        shutil.copytree(APPDATA, os.path.join(run, "AppData"))
        self.sim = Simulator(ZELSIM, run, free_port(), {"ZEL_WINDOW": "x11"})
        self.sim.process.wait(STOP_GUARD_S)
        code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 2, text)
        self.assertEqual(text, 'zelsim: ZEL_WINDOW "x11" names no screen window: use auto, sdl or headless\n')
        # Nothing had started: not even the registry was touched.
        self.assertFalse(os.path.exists(os.path.join(run, "registry.txt")))

    def test_the_start_line_comes_first_and_names_the_port_the_system_chose(self):
        run = os.path.join(self.folder, "chosen")
        os.makedirs(run)
        shutil.copytree(APPDATA, os.path.join(run, "AppData"))
        self.sim = Simulator(ZELSIM, run, 0, {"ZEL_WINDOW": "headless"})
        self.wait_for_output("\n")
        first = self.sim.text().splitlines()[0]
        line = re.fullmatch(r"zelsim: running in (.*), service port (\d+) on 127\.0\.0\.1; Ctrl\+C or SIGTERM ends it",
                            first)
        self.assertIsNotNone(line, self.sim.text())
        self.assertEqual(line.group(1), self.sim.data)
        port = int(line.group(2))
        self.assertNotEqual(port, 0)
        # The port stays the service's after a client has gone: the channel
        # listens on it again.
        for _ in range(2):
            with connect(port) as connection:
                wait_for_run_mode(connection, FrameReader(connection))
        code = self.sim.stop()
        self.assertEqual(code, 0, self.sim.text())

    def test_screenshot_tells_a_busy_port_from_a_missing_simulator(self):
        picture = os.path.join(self.folder, "screen.png")

        def screenshot():
            return subprocess.run([sys.executable, SCREENSHOT, picture, str(self.sim.port)], capture_output=True,
                                  text=True, timeout=BOOT_GUARD_S)

        with self.start({"ZEL_WINDOW": "headless"}) as connection:
            wait_for_run_mode(connection, FrameReader(connection))
            # The port serves one client at a time: this one is attached.
            busy = screenshot()
            self.assertEqual(busy.returncode, 1, busy.stderr)
            self.assertEqual(busy.stderr, f"screenshot: port {self.sim.port} took the connection but did not answer "
                                          "within 10 s: it serves one client at a time and is busy with another one\n")
        # Free again once the channel listens anew; the question the busy
        # one left behind holds nothing up.
        deadline = time.monotonic() + ANSWER_GUARD_S
        while (taken := screenshot()).returncode != 0:
            self.assertLess(time.monotonic(), deadline, taken.stderr)
            time.sleep(0.1)
        with open(picture, "rb") as png:
            self.assertEqual(png.read(8), b"\x89PNG\r\n\x1a\n")
        self.assertEqual(self.sim.stop(), 0, self.sim.text())
        gone = screenshot()
        self.assertEqual(gone.returncode, 1)
        self.assertTrue(gone.stderr.startswith(f"screenshot: no simulator on port {self.sim.port}: "), gone.stderr)


class RefusedStartTest(unittest.TestCase):
    """A start that cannot have what it was asked for says so in one line and
    ends with exit code 2 before anything has started."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zel-refused-")
        self.runs = []

    def tearDown(self):
        for sim in self.runs:
            sim.kill()
        shutil.rmtree(self.folder, ignore_errors=True)

    def launch(self, name, port, env):
        run = os.path.join(self.folder, name)
        os.makedirs(run)
        shutil.copytree(APPDATA, os.path.join(run, "AppData"))
        sim = Simulator(ZELSIM, run, port, env)
        self.runs.append(sim)
        return sim

    def refused(self, name, env, port=None):
        """The one line a refused start printed."""
        sim = self.launch(name, port if port is not None else free_port(), env)
        sim.process.wait(STOP_GUARD_S)
        code = sim.stop()
        text = sim.text()
        self.assertEqual(code, 2, text)
        self.assertEqual(text.count("\n"), 1, text)
        self.assertTrue(text.startswith("zelsim: "), text)
        # Nothing had started: not even the registry was touched.
        self.assertFalse(os.path.exists(os.path.join(sim.folder, "registry.txt")), text)
        return text

    def test_each_start_that_cannot_be_had(self):
        no_display = {"DISPLAY": None, "WAYLAND_DISPLAY": None, "SDL_VIDEODRIVER": None}
        cases = [
            ("an SDL window without a display", dict(no_display, ZEL_WINDOW="sdl"),
             "zelsim: ZEL_WINDOW sdl: SDL cannot open a window (no display: "),
            ("an SDL window on a display that is not there",
             dict(no_display, ZEL_WINDOW="sdl", SDL_VIDEODRIVER="x11", DISPLAY=":97", LSAN_OPTIONS=SDL_LEAKS),
             "zelsim: ZEL_WINDOW sdl: SDL cannot open a window ("),
            ("a service port that is not a number", {"ZEL_WINDOW": "headless", "ZEL_SERVICE_PORT": "abc"},
             'zelsim: ZEL_SERVICE_PORT "abc" is not a port: use 0 to 65535\n'),
            ("a service port out of range", {"ZEL_WINDOW": "headless", "ZEL_SERVICE_PORT": "70000"},
             'zelsim: ZEL_SERVICE_PORT "70000" is not a port: use 0 to 65535\n'),
        ]
        for number, (what, env, line) in enumerate(cases):
            with self.subTest(what):
                self.assertTrue(self.refused(f"case{number}", env).startswith(line))

    def test_a_second_simulator_on_a_port_in_use_stops(self):
        port = free_port()
        first = self.launch("first", port, {"ZEL_WINDOW": "headless"})
        connection = first.connect()
        self.assertIsNotNone(connection, first.text())
        with connection:  # booted, so that its stop is an ordinary one
            wait_for_run_mode(connection, FrameReader(connection))
        text = self.refused("second", {"ZEL_WINDOW": "headless"}, port)
        self.assertEqual(text, f"zelsim: the service port {port} on 127.0.0.1 cannot be had: Address already in use\n")
        self.assertIsNone(first.process.poll(), "the first one goes on")
        self.assertEqual(first.stop(), 0, first.text())

    def test_a_data_folder_that_is_missing_or_lacks_what_the_boot_needs(self):
        missing = os.path.join(self.folder, "nowhere")
        empty = os.path.join(self.folder, "empty")
        os.makedirs(empty)
        cases = [
            ("a missing folder", missing, f"zelsim: the data folder {missing} does not exist\n"),
            ("an empty folder", empty,
             f"zelsim: the data folder {empty} lacks what the start cannot do without: the class catalogue "
             '("ClassCatalog.oba" or its import file "Zel_'),
        ]
        for number, (what, data, line) in enumerate(cases):
            with self.subTest(what):
                text = self.refused(f"data{number}", {"ZEL_WINDOW": "headless", "ZEL_APPDATA": data})
                self.assertTrue(text.startswith(line), text)
        self.assertEqual(os.listdir(empty), [], "nothing was written into it")

    def test_a_catalogue_archive_or_network_that_does_not_read_refuses_the_start(self):
        # The first boot moves the catalogue's import file into its archive.
        first = self.launch("first", free_port(), {"ZEL_WINDOW": "headless"})
        connection = first.connect()
        self.assertIsNotNone(connection, first.text())
        with connection:
            wait_for_run_mode(connection, FrameReader(connection))
        self.assertEqual(first.stop(), 0, first.text())
        shared = {"ZEL_WINDOW": "headless", "ZEL_APPDATA": first.data}
        for name, unreadable in (("ClassCatalog.oba", 'the class catalogue ("ClassCatalog.oba" or its import file '
                                  '"Zel_V39.09.14_1.xml")'),
                                 ("PFE/ExpressionNamespace1.xml",
                                  'the machine\'s network "PFE/ExpressionNamespace1.xml"')):
            with self.subTest(name):
                path = os.path.join(first.data, name)
                with open(path, "rb") as whole:
                    kept = whole.read()
                # Cut as by a power loss while it was written.
                with open(path, "wb") as cut:
                    cut.write(kept[:len(kept) // 2])
                text = self.refused(name.replace("/", "-"), shared)
                self.assertEqual(text, f"zelsim: the data folder {first.data} holds what the start cannot do "
                                 f"without, but it does not read: {unreadable}\n")
                with open(path, "wb") as whole:
                    whole.write(kept)

    def test_a_network_without_a_point_it_names_refuses_the_start_and_one_only_a_component_names_boots(self):
        network = os.path.join("PFE", "ExpressionNamespace1.xml")
        with open(os.path.join(APPDATA, network), encoding="utf-8") as laid:
            whole = laid.read()

        def without(key):
            """The network as a tool leaves it that takes out a top-level point."""
            start = whole.index(f"<e>      <Key>{key}</Key>")
            depth, at = 0, start
            while True:
                opening, closing = whole.find("<e>", at), whole.find("</e>", at)
                if 0 <= opening < closing:
                    depth, at = depth + 1, opening + 3
                else:
                    depth, at = depth - 1, closing + 4
                    if depth == 0:
                        return whole[:start] + whole[at:]

        def edited(name, key):
            data = os.path.join(self.folder, name)
            shutil.copytree(APPDATA, data)
            with open(os.path.join(data, network), "w", encoding="utf-8") as out:
                out.write(without(key))
            return {"ZEL_WINDOW": "headless", "ZEL_APPDATA": data}

        # The panel's readouts name the fabric feed's stepper: the network
        # cannot be linked, as at the boot, where the emulator would fail.
        shared = edited("feed", "stFabricFeedY")
        text = self.refused("feed-run", shared)
        self.assertEqual(text, f"zelsim: the data folder {shared['ZEL_APPDATA']} holds what the start cannot do "
                         'without, but it does not read: the machine\'s network "PFE/ExpressionNamespace1.xml", '
                         "which holds 2 fault(s), the first: unknown expression 'stFabricFeedY' requested!\n")

        # Only the lower-thread observer names its sensor: it says so and
        # the machine boots without it.
        sim = self.launch("sensor-run", free_port(), edited("sensor", "diLtoAbSignal"))
        connection = sim.connect()
        self.assertIsNotNone(connection, sim.text())
        with connection:
            self.assertEqual(wait_for_run_mode(connection, FrameReader(connection)), (0, 0))
        self.assertEqual(sim.stop(), 0, sim.text())
        self.assertIn('LTONG1/Error/Default> CLowerThreadObserver: the machine\'s network '
                      '"PFE/ExpressionNamespace1.xml" has no digital input "diLtoAbSignal"', sim.text())
        self.assertNotIn("ABORT", sim.text())
        self.assertNotIn("Fatal Error", sim.text())

    def test_a_data_folder_in_use_refuses_a_second_start_and_a_killed_run_holds_it_no_longer(self):
        first = self.launch("first", free_port(), {"ZEL_WINDOW": "headless"})
        connection = first.connect()
        self.assertIsNotNone(connection, first.text())
        with connection:
            wait_for_run_mode(connection, FrameReader(connection))
        shared = {"ZEL_WINDOW": "headless", "ZEL_APPDATA": first.data}
        text = self.refused("second", shared)
        self.assertEqual(text, f"zelsim: the data folder {first.data} is in use by another run\n")
        self.assertIsNone(first.process.poll(), "the first one goes on")
        # Killed without its shutdown: the next start on the folder boots.
        first.kill()
        third = self.launch("third", free_port(), shared)
        connection = third.connect()
        self.assertIsNotNone(connection, third.text())
        with connection:
            self.assertEqual(wait_for_run_mode(connection, FrameReader(connection)), (0, 0))
        self.assertEqual(third.stop(), 0, third.text())
        self.assertTrue(third.text().startswith(f"zelsim: running in {first.data}, "), third.text())
        self.assertNotIn("Fatal Error", third.text())

    def test_sdl_on_the_dummy_driver_starts(self):
        sim = self.launch("dummy", free_port(), {"ZEL_WINDOW": "sdl", "SDL_VIDEODRIVER": "dummy"})
        connection = sim.connect()
        self.assertIsNotNone(connection, sim.text())
        with connection:
            wait_for_run_mode(connection, FrameReader(connection))
        code = sim.stop()
        self.assertEqual(code, 0, sim.text())
        self.assertNotIn("Fatal Error", sim.text())


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ZELSIM, APPDATA = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
