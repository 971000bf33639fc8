#!/usr/bin/env python3
"""The embroidery side of a running zelsim: the embroidery manager and the
module link boot from the default data folder, the connection check of
"embroideryscripts.zip" asks the emulated module for its firmware version
through the link, a script's hoop detection waits for a published hoop
status, a service script writes a firmware file into the emulated
module's flash through its bootloader and reads it back, and the module's
serial number chooses the generation that embroiders a published design. A
machine started with the module attached passes the check, starts in
embroidery and runs the archive's other scripts.

Usage: zelsim_embroidery_test.py <zelsim> <AppData folder>
"""
import base64
import os
import re
import shutil
import struct
import time

from zelsim_process import (ANSWER_GUARD_S, BOOT_GUARD_S, UI_INFO_AREAS, ScriptedSimulatorTest, ServiceSimulatorTest,
                            announce, commands_of, element, main, script_request, service_reader, start, until, wait,
                            wait_for_run_mode)


def module_attached(on):
    """The control panel's embroidery-module switch."""
    return element("CCmdMsg", '<Message TYPE="CMsgPFEChangeItemValue"><itemId>"EmbroideryModule"</itemId>'
                   f'<value>{1.0 if on else 0.0:e} </value></Message>')


# The control panel's items kept for the next start, as a PC tool asks.
SAVE_ITEMS = element("CCmdMsg", '<Message TYPE="CMsgPFESaveItemValues"></Message>')

# Until the switched-on module answers on its link.
MODULE_ANSWERS = until([element("CCmdEMMGetFirmwareVersion")])


def hoop_status(moving_status, tag="Element"):
    return element("CCmdMsg", '<Message TYPE="CMsgEBYHoopStatus"><HoopType>21 </HoopType>'
                   f"<MovingStatus>{moving_status} </MovingStatus><PosInHoopX>0 </PosInHoopX>"
                   "<PosInHoopY>0 </PosInHoopY></Message>", tag)


def move_module(x, y, ramp_set=None, tag="Element"):
    """A move in module coordinates: "M" with a ramp set, "D" without."""
    name = "CCmdEMMExtMoveModuleToReferencePosition" if ramp_set is not None else "CCmdEMMMoveModuleToReferencePosition"
    ramp = f"<RampSetId>{ramp_set} </RampSetId>" if ramp_set is not None else ""
    return element(name, f"<PositionX>{x} </PositionX><PositionY>{y} </PositionY><IsHoopMove>0 </IsHoopMove>"
                   f"{ramp}<TimeoutMs>3000 </TimeoutMs>", tag)


def drive_running_move(x, y, ramp_set=3):
    """A stitch's move while the drive runs, from machine coordinates."""
    return element("CCmdEMMExtMoveModuleDriveRunning", f"<PositionX>{x} </PositionX><PositionY>{y} </PositionY>"
                   f'<RampSetId>{ramp_set} </RampSetId><Variable>"DriveRunning"</Variable>')


def detect_hoop(tag="Element"):
    return element("CCmdEBYDetectHoop", "", tag)


def firmware_text(version, image, line=32):
    """A module firmware file: the version text, then the image as
    hexadecimal lines ended by CR LF."""
    lines = [image[i:i + line].hex().upper() for i in range(0, len(image), line)]
    return (version + "".join(f"{text}\r\n" for text in lines)).encode("ascii")


def bootloader(code, timeout_ms=1000):
    return element("CCmdEMMBootloaderCmd", f"<Cmd>{code}</Cmd><TimeoutMs>{timeout_ms}</TimeoutMs>")


def flash(kind, file_name, block_size=64):
    return element(kind, f'<FileName>"{file_name}"</FileName><BlockSize>{block_size}</BlockSize>'
                   "<TimeoutMs>1000</TimeoutMs>")


# 0x7F starts the module's bootloader, which acknowledges with 0x79.
ENTER_BOOTLOADER = element("CCmdEMMSendData", '<Data SIZE="2">127 121 </Data><TimeoutMs>500</TimeoutMs>')


def module_serial(serial):
    """The serial number the module reported: it chooses the module generation."""
    return announce("EBY_MODULE_SERIAL_NUMBER", 4, f'"{serial}"')


SERIAL_FIRST_GENERATION = "0117000301"
SERIAL_OTHER = "0000000000"


def stop_for_manual_cut(value):
    """A change request of a parameter the embroidery manager's own set owns,
    confirmed once its owner has published the value."""
    return element("CCmdPARChangeParameterConfirmed", f"<TimeoutMs>{ANSWER_GUARD_S * 1000} </TimeoutMs>"
                   '<ParamName>"EBY_STOP_FOR_MANUAL_CUT"</ParamName><ParamValue TYPE="VARIANT">'
                   f"<VARIANT_TYPE>1 </VARIANT_TYPE><VARIANT_VALUE>{value} </VARIANT_VALUE></ParamValue>")


# The serial number and the design reach the module's driver on the embroidery
# manager's thread, and the commands after them read the driver from the
# script's thread. A change request to that thread's own parameter set follows
# them into its queue, and its confirmation comes once the thread has come to
# it, so by then it has taken them. The parameter is set and then set back to
# its default, since a value it already holds is confirmed at once.
DRIVER_TAKEN = element("CCmdComposite", commands_of([stop_for_manual_cut(1), stop_for_manual_cut(0)]))


def stitch_data(points, mode=0):
    """A one-layer design of needle stitches at the points, ended by an end of
    design, as the embroidery screens publish it."""
    records = bytearray()
    for x, y in points:
        records += struct.pack("<BBhh", 0, 0, x, y)
    x, y = points[-1]
    records += struct.pack("<BBhh", 3, 0, x, y)
    layer = ('<Element TYPE="CLayer"><DesignTimeS>0 </DesignTimeS><LayerTimeS>0 </LayerTimeS>'
             f"<Mode>{mode} </Mode><StitchIdxFirst>0 </StitchIdxFirst>"
             f"<StitchIdxLast>{len(points)} </StitchIdxLast>"
             '<ParamSet TYPE="ParameterSet"><Content SIZE="0 "></Content></ParamSet></Element>')
    return element("CCmdMsg", '<Message TYPE="CMsgEBYStitchData"><StitchData TYPE="CEBYStitches">'
                   f'<Layers SIZE="1 ">{layer}</Layers>'
                   f'<Stitches>"{base64.b64encode(bytes(records)).decode()}"</Stitches>'
                   "</StitchData></Message>")


def buffer(setting):
    """Fills (1) or moves on (2) the design driver's queue of items."""
    return element("CCmdEMMInitialiseStitchDataBuffer", f"<Setting>{setting} </Setting>")


def front_item_move():
    """The front item's move parameters, then its move with its ramp set."""
    parameters = element("CCmdEMMModuleMoveParametersToVariable", '<DriveSpeed>"speed"</DriveSpeed>'
                         '<EfRelease>"release"</EfRelease><EfStop>"stop"</EfStop>'
                         '<UseExtMoveCmd>"ext"</UseExtMoveCmd><RampSetId>"ramp"</RampSetId>')
    move = element("CCmdEMMExtMoveModuleDriveRunning", "<PositionX>0 </PositionX><PositionY>0 </PositionY>"
                   '<RampSetId ALIAS="ramp">0 </RampSetId><Variable>"DriveRunning"</Variable>')
    return [parameters, move]


class EmbroideryTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-embroidery-"

    def test_the_boot_has_the_connection_check_and_goes_on_without_a_module(self):
        text = self.sim.text()
        self.assertNotIn("could not load script _check_module_connection.xml", text)
        self.assertNotIn("could not load ParamSet", text)
        # No module is attached at start: the check fails, says so for the
        # start-up mode, and the boot goes on into sewing.
        self.assertIn("Embroidery is not possible: embroideryscripts.zip will not be loaded", text)
        self.assertEqual(self.run_mode, (0, 0))

    def test_the_connection_check_reaches_an_attached_module_through_the_link(self):
        check = element("CCmdFromFile", '<FileName>"embroideryscripts.zip|_check_module_connection.xml"</FileName>')
        try:
            # The check asks once within 250 ms; a loaded machine may miss
            # that, so it is asked again until it passes.
            self.assertEqual(self.run_script([module_attached(True), MODULE_ANSWERS, until([check], 20000, 100)]),
                             "onCmdExecuterSuccessful", self.sim.text())
        finally:
            self.run_script([module_attached(False)])
        self.assertEqual(self.run_script([check]), "onCmdExecuterFailed")

    def test_hoop_detection_succeeds_on_a_finished_status_and_fails_without_one(self):
        answered = element("CCmdComposite", commands_of([wait(200), hoop_status(1)]), "Command2")
        self.assertEqual(self.run_script([element("CCmdParallel", detect_hoop("Command1") + answered)]),
                         "onCmdExecuterSuccessful", self.sim.text())
        failed = element("CCmdComposite", commands_of([wait(200), hoop_status(2)]), "Command2")
        self.assertEqual(self.run_script([element("CCmdParallel", detect_hoop("Command1") + failed)]),
                         "onCmdExecuterFailed")
        self.assertEqual(self.run_script([detect_hoop()]), "onCmdExecuterFailed")

    def test_the_module_generation_reads_its_configuration_and_moves_by_its_frames(self):
        self.assertNotIn("doReadConfiguration() failed", self.sim.text())
        try:
            self.assertEqual(self.run_script([module_attached(True), MODULE_ANSWERS, move_module(1000, 2000, 3),
                                              move_module(1200, 2100)]),
                             "onCmdExecuterSuccessful", self.sim.text())
        finally:
            self.run_script([module_attached(False)])
        # A small square stitch by stitch: every "M" frame is answered and
        # its final answer checked before the next one goes.
        square = [(0, 0), (100, 0), (100, 100), (0, 100), (0, 0)]
        try:
            self.assertEqual(self.run_script([module_attached(True), MODULE_ANSWERS, module_serial(SERIAL_OTHER),
                                              DRIVER_TAKEN] + [drive_running_move(x, y) for x, y in square]),
                             "onCmdExecuterSuccessful", self.sim.text())
        finally:
            self.run_script([module_attached(False)])
        self.assertNotIn("module-move failed", self.sim.text())
        # Without a module the frame is refused or unanswered: the move fails.
        self.assertEqual(self.run_script([move_module(1300, 2200)]), "onCmdExecuterFailed")


    def test_a_service_script_writes_firmware_into_the_module_flash_and_reads_it_back(self):
        image = bytes((i * 7 + 3) & 0xFF for i in range(300))
        with open(os.path.join(self.sim.data, "zel_firmware.txt"), "wb") as out:
            out.write(firmware_text("V01.02.04", image))
        spoilt = bytearray(image)
        spoilt[250] ^= 0x01
        with open(os.path.join(self.sim.data, "zel_spoilt.txt"), "wb") as out:
            out.write(firmware_text("V01.02.04", bytes(spoilt)))
        version = element("CCmdEMMGetFirmwareVersion")
        try:
            self.assertEqual(self.run_script([module_attached(True), MODULE_ANSWERS, version,
                                              element("CCmdEMMCheckMinFWVersion", "<VersionNr>1</VersionNr>"),
                                              ENTER_BOOTLOADER, bootloader(0), bootloader(68),
                                              flash("CCmdEMMWriteToFlashMemory", "zel_firmware.txt"),
                                              flash("CCmdEMMReadFromFlashMemory", "zel_firmware.txt"),
                                              bootloader(33), version]),
                             "onCmdExecuterSuccessful", self.sim.text())
            # The module's version begins with FF: the update check keeps
            # the firmware; a higher minimum is not met.
            self.assertEqual(self.run_script([element("CCmdEMMUpdateFirmwareVersion",
                                                      '<FileName>"zel_firmware.txt"</FileName>')]),
                             "onCmdExecuterFailed")
            self.assertEqual(self.run_script([element("CCmdEMMCheckMinFWVersion", "<VersionNr>2</VersionNr>")]),
                             "onCmdExecuterFailed")
            # A file that differs in one byte does not verify; a block size
            # the count byte cannot carry and a missing file send nothing.
            self.assertEqual(self.run_script([ENTER_BOOTLOADER,
                                              flash("CCmdEMMReadFromFlashMemory", "zel_spoilt.txt")]),
                             "onCmdExecuterFailed")
            for command in (flash("CCmdEMMWriteToFlashMemory", "zel_firmware.txt", 514),
                            flash("CCmdEMMWriteToFlashMemory", "zel_missing.txt")):
                self.assertEqual(self.run_script([command]), "onCmdExecuterFailed")
            self.assertEqual(self.run_script([bootloader(33), version]), "onCmdExecuterSuccessful", self.sim.text())
        finally:
            self.run_script([module_attached(False)])
        text = self.sim.text()
        self.assertIn("BlockSize not possible: 514", text)
        self.assertIn("Firmware file not readable: zel_missing.txt", text)


class FirstGenerationTest(ScriptedSimulatorTest):
    """The first-generation manager is the one installed; the module's serial
    number chooses the generation that drives it."""
    FOLDER_PREFIX = "zel-embroidery-first-"

    def test_a_first_generation_module_embroiders_a_published_design_stitch_by_stitch(self):
        self.assertNotIn("doReadConfiguration() failed", self.sim.text())
        points = [(100, 100), (130, 110), (160, 120), (190, 130), (220, 140), (250, 150)]
        try:
            # Without a design the first generation has no item to move.
            self.assertEqual(self.run_script([module_attached(True), MODULE_ANSWERS,
                                              module_serial(SERIAL_FIRST_GENERATION), DRIVER_TAKEN,
                                              drive_running_move(0, 0)]),
                             "onCmdExecuterFailed")
            self.assertIn("EMMCmdTansel/Error/Default> Not correct item", self.sim.text())
            # The stitch index needs no wait of its own: its publication sets
            # the value the buffer reads before the next command runs; the
            # wait is for the design.
            self.assertEqual(self.run_script([stitch_data(points), announce("EBY_STITCH_INDEX", 2, "0 "),
                                              DRIVER_TAKEN, buffer(1)]),
                             "onCmdExecuterSuccessful", self.sim.text())
            # Stitch by stitch: the front item's "A" frame, answered, then the next item.
            for index, _ in enumerate(points):
                self.assertEqual(self.run_script(front_item_move() + [buffer(2)]), "onCmdExecuterSuccessful",
                                 f"stitch {index}: {self.sim.text()}")
            self.assertNotIn("module-move failed", self.sim.text())
            # Another module: the next generation moves without a design item.
            self.assertEqual(self.run_script([module_serial(SERIAL_OTHER), DRIVER_TAKEN,
                                              drive_running_move(100, 100)]),
                             "onCmdExecuterSuccessful", self.sim.text())
        finally:
            self.run_script([module_attached(False)])


# The run mode a screen's sub-application entered.
FIRST_MODE = re.compile(r"UISubApp\w+: run mode (-?\d+), sub mode (-?\d+) entered")


class AttachedAtStartTest(ServiceSimulatorTest):
    """A machine that starts with its module attached: a first start switches
    the module on and saves the panel's items, and the class's simulator then
    starts on that registry."""
    FOLDER_PREFIX = "zel-embroidery-attached-"
    INFO_AREAS = UI_INFO_AREAS

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        try:
            cls.connection.sendall(script_request([module_attached(True), SAVE_ITEMS]))
            deadline = time.monotonic() + ANSWER_GUARD_S
            while cls.reader.datagram(deadline)[0] != 2:
                pass
            saved = os.path.join(cls.sim.folder, "registry.txt")
            deadline = time.monotonic() + BOOT_GUARD_S
            while not os.path.exists(saved) or "panelEmbroideryModuleIn" not in open(saved, encoding="utf-8").read():
                if time.monotonic() > deadline:
                    raise AssertionError("the panel's items were not saved")
                time.sleep(0.05)
            cls.connection.close()
            cls.connection = None
            if cls.sim.stop() != 0:
                raise AssertionError(cls.sim.text())
            registry = os.path.join(cls.folder, "registry.txt")
            shutil.copy(saved, registry)
            cls.sim, cls.connection = start(cls.zelsim, cls.appdata, os.path.join(cls.folder, "attached"),
                                            {"ZEL_REGISTRY_FILE": registry})
            cls.reader = service_reader(cls.sim, cls.connection, cls.INFO_AREAS)
            cls.run_mode = wait_for_run_mode(cls.connection, cls.reader)
        except BaseException:
            cls.tearDownClass()
            raise

    def test_the_connection_check_passes_at_the_start_and_the_embroidery_scripts_run(self):
        text = self.sim.text()
        self.assertIsNone(re.search(r"^EBY/(Error|FatalError)/", text, re.M), text)
        # The passed check reports the module attached, so the machine
        # starts in embroidery. The first mode is read from the screen's
        # trace: the start's own mode request on port 6 (sewing) is served
        # once that mode is in force, and may come before the PC hears its
        # announcement. A request behind it keeps the machine in embroidery
        # for the detection. The trace is an Info line, read over the trace
        # link raised from the start.
        first = self.wait_for_trace(FIRST_MODE)
        self.assertEqual((int(first.group(1)), int(first.group(2))), (1, 0), text)
        self.enter(1, 0)
        # The archive's hoop detection runs: it answers a detection alone.
        # The entry's connection check loads the archive on its own time (on
        # a loaded machine after the entry is announced): a detection before
        # that fails, and is asked again.
        self.wait_until(lambda: self.run_script([detect_hoop()]) == "onCmdExecuterSuccessful",
                        "the hoop detection never succeeds", guard=BOOT_GUARD_S)


if __name__ == "__main__":
    main(__doc__)
