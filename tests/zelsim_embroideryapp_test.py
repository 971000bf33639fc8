#!/usr/bin/env python3
"""The embroidery sub-application in a running zelsim: a script over the
service port attaches the emulated embroidery module and changes the system
mode to the embroidery run mode, which starts the sub-application and builds
its window's tree once; the display snapshot on port 85 then shows the face
of the view card the embroidery control has entered; SIGTERM closes the tree
before the process ends, and the process runs without a fault. The
sub-application's and the window's Info lines are read over the trace link,
their areas raised as a PC raises them.

Usage: zelsim_embroideryapp_test.py <zelsim> <AppData folder>
"""
import os
import re
import struct
import time
import zipfile
import zlib

from zelsim_process import (ANSWER_GUARD_S, UI_INFO_AREAS, ScriptedSimulatorTest, display_snapshot, element, frame,
                            main, script_request, text_string, text_strings, trace_level)

ENTERED = "UISubAppEmbroidery: run mode 1, sub mode 0 entered"
BUILT = "UIWinEmbroidery: tree built"
CLOSED = "UIWinEmbroidery: tree closed"
# The view the control enters on a fresh run folder (no design to resume):
# the design selection, view 0, whose card shows its face at the left edge,
# centred from top to bottom. Its key colour lets the main card show through.
VIEW_FACE = "PANELMAINMENUHOMEEMBROIDERYFOLDERBIG"
KEY = 0xFFFFFF

ATTACH_MODULE = element("CCmdMsg", '<Message TYPE="CMsgPFEChangeItemValue"><itemId>"EmbroideryModule"</itemId>'
                        "<value>1.000000e+00 </value></Message>")
EMBROIDERY_MODE = element("CCmdMsg", '<Message TYPE="CMsgMACChangeSystemMode"><RunMode>1 </RunMode>'
                          "<SubMode>0 </SubMode></Message>")


def face(appdata, name):
    """(width, height, [0xRRGGBB]) of a baked face of "ui_graphics.zip" (8-bit
    RGB rows without filters, as the bake writes them)."""
    with zipfile.ZipFile(os.path.join(appdata, "ui_graphics.zip")) as z:
        data = z.read(name + ".png")
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = 3 * width + 1
    pixels = []
    for y in range(height):
        line = raw[y * stride:(y + 1) * stride]
        assert line[0] == 0, "a filtered row"
        pixels += [line[1 + 3 * x] << 16 | line[2 + 3 * x] << 8 | line[3 + 3 * x] for x in range(width)]
    return width, height, pixels


def enter_embroidery(test):
    """Attaches the module and enters run mode 1 until the tree is built;
    a box the mode change may open over the screen is closed."""
    test.close_boot_boxes()
    test.assertEqual(test.run_script([ATTACH_MODULE, EMBROIDERY_MODE]), "onCmdExecuterSuccessful", test.sim.text())
    test.wait_text(ENTERED)
    test.wait_text(BUILT)
    test.close_boot_boxes()

class EmbroideryAppTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-embroideryapp-"
    INFO_AREAS = UI_INFO_AREAS

    def wait_text(self, text):
        deadline = time.monotonic() + ANSWER_GUARD_S
        while text not in self.sim.text():
            self.assertIsNone(self.sim.process.poll(), self.sim.text())
            self.assertLess(time.monotonic(), deadline, f"{text!r} not traced")
            time.sleep(0.05)

    def screen(self):
        """The 800 x 480 pixels of the screen, once they rest."""
        self.settled_snapshot()
        width, height, pixels = display_snapshot(self.connection, self.reader)
        self.assertGreaterEqual((width, height), (800, 480))
        return [p for y in range(480) for p in pixels[y * width:y * width + 800]]

    def test_the_embroidery_run_mode_builds_the_tree_and_shows_the_controls_view(self):
        enter_embroidery(self)
        width, height, pixels = face(self.appdata, VIEW_FACE)
        top = (480 - height) // 2
        inked = [(x, y) for y in range(height) for x in range(min(width, 800)) if pixels[y * width + x] != KEY]
        self.assertGreater(len(inked), 1000, "the face has ink")

        def wrong():
            shot = self.screen()
            return [(x, top + y) for x, y in inked
                    if 0 <= top + y < 480 and shot[(top + y) * 800 + x] != pixels[y * width + x]]

        # The view's own widgets (the browser's items and buttons) cover part
        # of its face; the rest shows it once the built tree is drawn.
        self.wait_until(lambda: len(wrong()) < len(inked) // 2, "the controls view's face does not show")

        self.assertEqual(self.sim.stop(), 0, self.sim.text())
        text = self.sim.text()
        self.assertEqual(text.count("UISubAppEmbroidery: run mode"), 1, text)
        self.assertEqual(text.count(BUILT), 1, text)
        self.assertEqual(text.count(CLOSED), 1, text)
        self.assertLess(text.index(CLOSED), text.index("zelsim: stopped"), text)
        self.assertEqual([trace_level(text, line) for line in (ENTERED, BUILT, CLOSED)], ["Info"] * 3, text)
        for fault in ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error"):
            self.assertNotIn(fault, text)
        # The run folder's stored advice reads whole.
        self.assertNotIn("EbySolvaro", text)
        self.assertNotIn("Failed to read", text)


class EmbroideryHoopTypeTest(ScriptedSimulatorTest):
    """The hoop type the embroidery screens request has its owner in the
    running process: the embroidery parameter set confirms it."""
    FOLDER_PREFIX = "zel-embroideryhooptype-"
    INFO_AREAS = UI_INFO_AREAS
    wait_text = EmbroideryAppTest.wait_text

    def test_the_embroidery_parameter_set_confirms_the_hoop_type(self):
        self.connection.sendall(frame(6, text_string(
            '<Message TYPE="CMsgMACChangeSystemMode"><RunMode>1 </RunMode><SubMode>0 </SubMode></Message>\r\n')))
        self.wait_text(BUILT)
        confirmed = element("CCmdPARChangeParameterConfirmed", f'<TimeoutMs>{ANSWER_GUARD_S * 1000} </TimeoutMs>'
                            '<ParamName>"EBY_HOOP_TYPE"</ParamName><ParamValue TYPE="VARIANT">'
                            '<VARIANT_TYPE>2 </VARIANT_TYPE><VARIANT_VALUE>21 </VARIANT_VALUE></ParamValue>')
        self.assertEqual(self.run_script([confirmed]), "onCmdExecuterSuccessful", self.sim.text())
        self.assertNotIn("No Receiver for ParamName: EBY_HOOP_TYPE", self.sim.text())
        # The design lists' blank first item is stored nowhere: no preview is read for it.
        self.assertNotIn("doLoadSerializable", self.sim.text())


def change_requests(text):
    """(parameter id, value text or None) of each change request in the text."""
    requests = []
    for message in text.split('<Message TYPE="')[1:]:
        if not message.startswith('CMsgPARChangeParameter"'):
            continue
        parameter = re.search(r"<PARAM_ID>(\d+) </PARAM_ID>", message)
        value = re.search(r"<VARIANT_VALUE>([^<]*)</VARIANT_VALUE>", message)
        if parameter:
            requests.append((int(parameter.group(1)), value.group(1).strip() if value else None))
    return requests


class EmbroideryRequestsTest(ScriptedSimulatorTest):
    """What the running embroidery sub-application asks of the parameters,
    as a PC client registered on port 5 sees it: a loaded design and an
    attached hoop."""
    FOLDER_PREFIX = "zel-embroideryrequests-"
    INFO_AREAS = UI_INFO_AREAS
    wait_text = EmbroideryAppTest.wait_text

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.connection.sendall(frame(5, text_string(
            '<Register>1 </Register>\r\n<MessageName>"CMsgPARChangeParameter"</MessageName>\r\n')))
        cls.requests = []

    def setUp(self):
        if BUILT in self.sim.text():
            return
        enter_embroidery(self)

    def copies(self):
        """Reads the port-5 copies until the port is quiet for a moment."""
        while True:
            try:
                port, payload = self.reader.datagram(time.monotonic() + 1.0)
            except TimeoutError:
                return
            if port == 5:
                self.requests += change_requests("".join(text_strings(payload)))

    def requested(self, wanted):
        """Waits until every (id, value) of wanted was requested."""
        deadline = time.monotonic() + ANSWER_GUARD_S
        while not set(wanted) <= set(self.requests):
            self.assertIsNone(self.sim.process.poll(), self.sim.text())
            self.assertLess(time.monotonic(), deadline, f"{self.requests} lack {wanted}\n{self.sim.text()[-3000:]}")
            self.copies()

    def run_collecting(self, commands):
        """A script's result; the port-5 copies before its answer are kept."""
        self.connection.sendall(script_request(commands))
        deadline = time.monotonic() + ANSWER_GUARD_S
        while True:
            port, payload = self.reader.datagram(deadline)
            if port == 5:
                self.requests += change_requests("".join(text_strings(payload)))
            elif port == 2:
                result = re.search(r'<Successful>"(\w+)"</Successful>', payload.decode("utf-8"))
                self.assertIsNotNone(result, payload)
                return result.group(1)

    def test_a_loaded_design_requests_colour_stitching_and_no_basting(self):
        self.copies()
        self.requests.clear()
        load = element("CCmdEBYLoadDesign", '<Path>"EmbroideryTestDesigns/TestDesign.exp"</Path>')
        self.assertEqual(self.run_collecting([load]), "onCmdExecuterSuccessful", self.sim.text()[-3000:])
        # EBY_MONOCHROME_STITCHING_IS_ACTIVATED false, EBY_INSERT_BASTING_STITCHES 0.
        self.requested([(135, "0"), (366, "0")])
        self.assertNotIn("No Receiver for ParamName", self.sim.text())

    def test_an_attached_hoop_21_requests_its_hoop_type(self):
        self.copies()
        self.requests.clear()
        self.connection.sendall(frame(6, text_string(
            '<Message TYPE="CMsgEBYHoopStatus"><HoopType>21 </HoopType><MovingStatus>1 </MovingStatus>'
            '<PosInHoopX>0 </PosInHoopX><PosInHoopY>0 </PosInHoopY></Message>\r\n')))
        # EBY_HOOP_TYPE of the hoop "Medium".
        self.requested([(522, "21")])
        for fault in ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error"):
            self.assertNotIn(fault, self.sim.text())


# The device buttons of view 0: the machine memory's at (365, 5), the USB
# stick's beside it; each shows its pressed face while its device is open.
MACHINE_BUTTON = (365, 5, 65, 60)
USB_BUTTON = (430, 5, 65, 60)
# The click command takes the simulator window's coordinates.
SCREEN_X, SCREEN_Y = 138, 8


def click(x, y):
    return element("CCmdPDCClick", f"<PositionX>{x + SCREEN_X} </PositionX><PositionY>{y + SCREEN_Y} </PositionY>")


class EmbroideryDevicesTest(ScriptedSimulatorTest):
    """View 0's device buttons in the running process: the first snapshot
    shows the machine memory the run-mode start opened, a click on either
    button opens its device, and the next snapshot shows that button pressed
    and the other not."""
    FOLDER_PREFIX = "zel-embroiderydevices-"
    INFO_AREAS = UI_INFO_AREAS
    wait_text = EmbroideryAppTest.wait_text
    screen = EmbroideryAppTest.screen

    def shows(self, shot, box, name):
        """How many of the face's inked pixels the box of the shot shows."""
        x0, y0, width, height = box
        w, h, pixels = face(self.appdata, name)
        self.assertEqual((w, h), (width, height), name)
        inked = [(x, y) for y in range(h) for x in range(w) if pixels[y * w + x] != KEY]
        same = sum(1 for x, y in inked if shot[(y0 + y) * 800 + x0 + x] == pixels[y * w + x])
        return same / max(1, len(inked))

    def test_the_machine_memory_shows_open_and_a_click_opens_the_other_device(self):
        enter_embroidery(self)
        # Once the built tree is drawn.
        self.wait_until(lambda: self.shows(self.screen(), MACHINE_BUTTON, "BUTTONPANELSOURCEMACHINEPRESSED") > 0.9,
                        "the machine memory does not show open")
        shot = self.screen()
        self.assertGreater(self.shows(shot, USB_BUTTON, "BUTTONPANELSOURCEUSBNORMAL"), 0.9)
        for point, pressed, normal in (((462, 35), (USB_BUTTON, "BUTTONPANELSOURCEUSBPRESSED"),
                                        (MACHINE_BUTTON, "BUTTONPANELSOURCEMACHINENORMAL")),
                                       ((397, 35), (MACHINE_BUTTON, "BUTTONPANELSOURCEMACHINEPRESSED"),
                                        (USB_BUTTON, "BUTTONPANELSOURCEUSBNORMAL"))):
            self.assertEqual(self.run_script([click(*point)]), "onCmdExecuterSuccessful", self.sim.text())

            def switched():
                shot = self.screen()
                return self.shows(shot, *pressed) > 0.9 and self.shows(shot, *normal) > 0.9

            self.wait_until(switched, f"the click at {point} did not switch the devices")
        for fault in ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error"):
            self.assertNotIn(fault, self.sim.text())


# The edit view's design view (view 6, the small pair card) and the thread
# colour of the test design's stitches.
DESIGN_VIEW = (226, 19, 365, 442)
TEST_DESIGN_THREAD = 0xFF1E96


def thread_shade(pixel):
    """The thread's colour, plain or in the artistic form, whose shading and
    smoothing keep its full red and a blue above its green."""
    red, green, blue = pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF
    return red == 0xFF and blue >= green + 0x0F


class EmbroideryDesignViewTest(ScriptedSimulatorTest):
    """A loaded design shows in the edit view's design view: the hoop of the
    run folder as a white area framed by its black outline, and the design's
    stitches in their thread colour inside the view and not around it."""
    FOLDER_PREFIX = "zel-embroiderydesignview-"
    INFO_AREAS = UI_INFO_AREAS
    wait_text = EmbroideryAppTest.wait_text
    screen = EmbroideryAppTest.screen

    def test_a_loaded_design_shows_in_the_hoop_of_the_design_view(self):
        enter_embroidery(self)
        load = element("CCmdEBYLoadDesign", '<Path>"EmbroideryTestDesigns/TestDesign.exp"</Path>')
        self.assertEqual(self.run_script([load]), "onCmdExecuterSuccessful", self.sim.text()[-3000:])
        x0, y0, width, height = DESIGN_VIEW

        def view(shot):
            return [shot[y * 800 + x] for y in range(y0, y0 + height) for x in range(x0, x0 + width)]

        def with_design():
            shot = self.screen()
            return shot if sum(map(thread_shade, view(shot))) > 1000 else None

        # Until the loaded design has come into the view.
        shot = self.wait_until(with_design, "the design's stitches do not show")
        inside = view(shot)
        band = [shot[y * 800 + x] for y in range(y0 - 4, y0 + height + 4) for x in range(x0 - 4, x0 + width + 4)
                if not (x0 <= x < x0 + width and y0 <= y < y0 + height)]
        self.assertGreater(inside.count(0xFFFFFF), width * height // 4, "the hoop's white area")
        self.assertGreater(inside.count(0x000000), 500, "the hoop's outline")
        self.assertGreater(sum(map(thread_shade, inside)), 1000, "the design's stitches")
        self.assertEqual(sum(map(thread_shade, band)), 0, "stitches around the view")
        for fault in ("Assertion", "Fatal Error", "AddressSanitizer", "runtime error"):
            self.assertNotIn(fault, self.sim.text())


if __name__ == "__main__":
    main(__doc__)
