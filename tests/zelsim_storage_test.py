#!/usr/bin/env python3
"""Boots zelsim on its freshly laid data folder, whose first boot imports the
stored objects, then a second time from the archives; a data folder without
the serial number's configuration ends the boot in the fatal error. A
registry store or a stored file that does not read, a data folder that
cannot be written, or a disk that takes no more, neither hangs the start nor
loses what reads.

Usage: zelsim_storage_test.py <zelsim> <AppData folder>
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

from zelsim_process import (BOOT_GUARD_S, STOP_GUARD_S, FrameReader, Simulator, frame, free_port, text_strings,
                            wait_for_run_mode)

ZELSIM = None
APPDATA = None
FATAL = "******* Fatal Error ******** in "
IMPORTS = ("BTIT_CBasicTypesandInterface1.xml", "CSerialNumberControl1.xml", "ModeChangeWhiteList1.xml",
           "StartupModeInvestigator1.xml", "MACHistory1.xml", "MAC1.xml", "MAC_CMachineObserver1.xml",
           "MAC_CMaintenanceWatchDog1.xml")
SPEED_LIMIT, FEED_DOG_BALANCE = 307, 161
# Where the EEPROM image holds the length of its compressed parameter list,
# and where the list begins; a length of all ones marks a write under way.
PARAM_LENGTH_AT, PARAM_DATA_AT, SERVICE_DATA_AT = 256, 260, 2496


def mirrored_values(image, ids):
    """The values the EEPROM image's parameter list holds for the ids (None
    for an id it does not hold), or None while the image holds no whole list."""
    (length,) = struct.unpack_from("<I", image, PARAM_LENGTH_AT)
    if length == 0 or length > SERVICE_DATA_AT - PARAM_DATA_AT:
        return None
    inflated = zlib.decompress(image[PARAM_DATA_AT:PARAM_DATA_AT + length])
    (size,) = struct.unpack_from("<H", inflated)
    values = inflated[2:2 + size]
    (count,) = struct.unpack_from("<i", values)
    at, found = 4, {}
    widths = {0: 0, 1: 2, 2: 4, 3: 4}
    for _ in range(count):
        pid, kind = struct.unpack_from("<hH", values, at)
        at += 4
        if kind == 2:
            found[pid] = struct.unpack_from("<i", values, at)[0]
        if kind == 4:
            at += 2 + struct.unpack_from("<H", values, at)[0]
        elif kind in widths:
            at += widths[kind]
        else:
            break
    return tuple(found.get(pid) for pid in ids)


def save_settings(connection, speed_limit, feed_dog_balance):
    """Port 1: both values changed, then the settings saved."""
    connection.sendall(frame(1, struct.pack("<Iii", 3, SPEED_LIMIT, speed_limit))
                       + frame(1, struct.pack("<Iii", 3, FEED_DOG_BALANCE, feed_dog_balance))
                       + frame(1, struct.pack("<Ii", 5, SPEED_LIMIT)))


class StorageTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zel-storage-")
        self.run_folder = os.path.join(self.folder, "run")
        os.makedirs(self.run_folder)
        shutil.copytree(APPDATA, os.path.join(self.run_folder, "AppData"))
        self.sim = None
        self.mounts = []

    def tearDown(self):
        if self.sim is not None and self.sim.process.poll() is None:
            self.sim.kill()
        for mount in reversed(self.mounts):
            subprocess.run(["umount", mount], check=False)
        shutil.rmtree(self.folder, ignore_errors=True)

    def boot(self, env=None, while_running=None):
        """A boot until the first run mode is entered, then SIGTERM: the
        output."""
        home = os.path.join(self.run_folder, "home")
        shutil.rmtree(home, ignore_errors=True)
        self.sim = Simulator(ZELSIM, self.run_folder, free_port(), env)
        connection = self.sim.connect()
        self.assertIsNotNone(connection, "the service port was lost:\n" + self.sim.text())
        with connection:
            wait_for_run_mode(connection, FrameReader(connection))
            if while_running is not None:
                while_running(connection)
        code = self.sim.stop()
        return code, self.sim.text()

    def refused(self, env=None):
        """The one line of a start refused with exit code 2."""
        shutil.rmtree(os.path.join(self.run_folder, "home"), ignore_errors=True)
        self.sim = Simulator(ZELSIM, self.run_folder, free_port(), env)
        try:
            self.sim.process.wait(STOP_GUARD_S)
        except subprocess.TimeoutExpired:
            self.fail("the start neither ran nor ended:\n" + self.sim.text())
        code = self.sim.stop()
        text = self.sim.text()
        self.assertEqual(code, 2, text)
        self.assertEqual(text.count("\n"), 1, text)
        return text

    def read_only(self, folder):
        """Mounts the folder read-only over itself (root only), undone at the end."""
        if os.geteuid() != 0:
            self.skipTest("needs root to mount a folder read-only")
        subprocess.run(["mount", "--bind", folder, folder], check=True)
        self.mounts.append(folder)
        subprocess.run(["mount", "-o", "remount,ro,bind", folder, folder], check=True)

    def output_after(self, wanted, start=0):
        deadline = time.monotonic() + BOOT_GUARD_S
        while wanted not in self.sim.text()[start:]:
            self.assertLess(time.monotonic(), deadline, f"no {wanted!r}:\n" + self.sim.text()[-3000:])
            time.sleep(0.05)

    def registry(self):
        return os.path.join(self.run_folder, "registry.txt")

    def data(self, name):
        return os.path.join(self.run_folder, "AppData", name)

    def test_the_first_boot_imports_and_the_second_reads_the_archives(self):
        for name in IMPORTS:
            self.assertTrue(os.path.exists(self.data(name)), name)
        code, text = self.boot()
        self.assertEqual(code, 0, text)
        self.assertNotIn(FATAL, text)
        self.assertNotIn("Assertion", text)
        for name in IMPORTS:
            self.assertFalse(os.path.exists(self.data(name)), name + " was not consumed")
        self.assertTrue(os.path.exists(self.data("ClassCatalog.oba")))

        code, text = self.boot()
        self.assertEqual(code, 0, text)
        self.assertNotIn(FATAL, text)
        self.assertIn("zelsim: stopped", text)

    def test_without_the_serial_numbers_configuration_the_boot_fails(self):
        os.remove(self.data("CSerialNumberControl1.xml"))
        self.sim = Simulator(ZELSIM, self.run_folder, free_port())
        deadline = time.monotonic() + BOOT_GUARD_S
        while FATAL not in self.sim.text():
            self.assertLess(time.monotonic(), deadline, "no fatal error:\n" + self.sim.text())
            if self.sim.process.poll() is not None:
                break
            time.sleep(0.05)
        self.sim.stop()
        self.assertIn(FATAL, self.sim.text())


    def test_a_registry_line_that_does_not_parse_is_dropped_and_the_rest_kept(self):
        kept = '[Software\\Velmora\\Zel\\UIMRX\\Service]\n"AccessCode"=sz:"135790"\n'
        with open(self.registry(), "wb") as out:
            out.write(b"# registry store 1\n" + kept.encode() + b'"Broken"=dword:zz\n\x00\xff\x01\n'
                      b'[Software\\Velmora\\Zel\\Other]\n"Cut"=sz:"13')
        code, text = self.boot()
        self.assertEqual(code, 0, text)
        self.assertIn(f"registry store {self.registry()}: line 4 does not parse and is dropped", text)
        self.assertIn(f"registry store {self.registry()}: line 7 does not parse and is dropped", text)
        self.assertNotIn("starting empty", text)
        with open(self.registry(), encoding="utf-8") as store:
            self.assertIn(kept, store.read())
        self.assertEqual([name for name in os.listdir(self.run_folder) if ".corrupt" in name], [])

    def test_a_registry_store_that_cannot_be_used_refuses_the_start(self):
        os.makedirs(self.registry())
        self.assertEqual(self.refused(), f"zelsim: the registry store {self.registry()} is not a file\n")
        os.rmdir(self.registry())
        os.mkfifo(self.registry())
        self.assertEqual(self.refused(), f"zelsim: the registry store {self.registry()} is not a file\n")
        os.remove(self.registry())
        folder = os.path.join(self.folder, "registry")
        os.makedirs(folder)
        self.read_only(folder)
        store = os.path.join(folder, "registry.txt")
        self.assertEqual(self.refused({"ZEL_REGISTRY_FILE": store}),
                         f"zelsim: the registry store {store} is in a folder that cannot be written\n")

    def test_a_read_only_data_folder_runs_on_a_whole_copy_that_goes_with_the_run(self):
        data = os.path.join(self.run_folder, "AppData")
        self.read_only(data)
        copy = os.path.join(self.run_folder, "home", "zelsim")

        def copied(_):
            for name in (os.path.join("PFE", "ExpressionNamespace1.xml"), os.path.join("SEW_PC_CARD", "TwoPatterns.usd"),
                         os.path.join("PC_CARD", "Backup")):
                self.assertTrue(os.path.exists(os.path.join(copy, name)), name)

        code, text = self.boot(while_running=copied)
        self.assertEqual(code, 0, text)
        self.assertIn(f"zelsim: running in {copy},", text)
        self.assertNotIn(FATAL, text)
        self.assertNotIn("has no digital input", text)
        self.assertFalse(os.path.exists(copy), "the copy stays behind")

    def test_a_stored_file_that_does_not_read_refuses_the_start_and_is_kept(self):
        code, text = self.boot()
        self.assertEqual(code, 0, text)
        path = self.data("Configuration.oba")
        with open(path, "rb") as archive:
            data = bytearray(archive.read())
        # A byte inside the first live object's stored bytes.
        at = 0
        while at + 8 <= len(data):
            class_id, object_id, size = struct.unpack_from("<hHi", data, at)
            if class_id != 0 and object_id != 0 and size > 32:
                break
            at += max(size, 16)
        data[at + 12] ^= 0x01
        with open(path, "wb") as archive:
            archive.write(data)
        self.assertEqual(self.refused(), f"zelsim: the data folder {os.path.join(self.run_folder, 'AppData')} "
                         "holds what the start cannot do without, but it does not read: the stored objects "
                         '"Configuration.oba"\n')
        with open(path, "rb") as archive:
            self.assertEqual(archive.read(), bytes(data))


    def test_a_save_on_a_full_disk_fails_with_a_line_and_keeps_the_image(self):
        if os.geteuid() != 0:
            self.skipTest("needs root to mount a small file system")
        data = os.path.join(self.run_folder, "AppData")
        shutil.rmtree(data)
        os.makedirs(data)
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16m", "tmpfs", data], check=True)
        self.mounts.append(data)
        shutil.copytree(APPDATA, data, dirs_exist_ok=True)
        code, text = self.boot()
        self.assertEqual(code, 0, text)
        filler = os.path.join(data, "filler")
        image = {}

        def save_on_a_full_disk(connection):
            with open(self.data("EEPROM"), "rb") as eeprom:
                image["before"] = eeprom.read()
            with open(filler, "wb") as out:
                try:
                    while True:
                        out.write(b"\0" * 65536)
                        out.flush()
                except OSError:
                    pass
            start = len(self.sim.text())
            # The speed limit and the feed-dog balance changed and the
            # settings saved.
            connection.sendall(struct.pack("<BBBIIii", 1, 0, 1, 12, 3, 307, 700)
                               + struct.pack("<BBBIIii", 1, 0, 1, 12, 3, 161, 4)
                               + struct.pack("<BBBIIi", 1, 0, 1, 8, 5, 307))
            # The device's failed transfer, tried three times, is the hardware
            # error an EEPROM that does not take a write raises.
            self.output_after("CEepromDevice::writeRaw failed in EEProm", start)
            self.output_after("Exception: ZEL_HwError Info: Failed to write to EEProm", start)

        code, text = self.boot(while_running=save_on_a_full_disk)
        with open(self.data("EEPROM"), "rb") as eeprom:
            self.assertEqual(eeprom.read(), image["before"], "the image was changed")
        os.remove(filler)
        code, text = self.boot()
        self.assertEqual(code, 0, text)
        self.assertNotIn("failed to inflate data", text)

    def test_one_save_is_written_whole_or_not_at_all_when_the_machine_is_killed(self):
        # The speed limit and the feed-dog balance belong to two parameter
        # sets, each storing a save on its own thread; both are mirrored in
        # the EEPROM, whose values win at the next start.
        ids = (SPEED_LIMIT, FEED_DOG_BALANCE)
        first, second = (700, 4), (800, 2)
        self.sim = Simulator(ZELSIM, self.run_folder, free_port())
        connection = self.sim.connect()
        self.assertIsNotNone(connection, "the service port was lost:\n" + self.sim.text())
        with connection:
            wait_for_run_mode(connection, FrameReader(connection))
            save_settings(connection, *first)
            self.assertEqual(self.eeprom_values_once(lambda values: values == first, ids), first)
            save_settings(connection, *second)
            # Killed at the first whole image the second save writes.
            taken = self.eeprom_values_once(lambda values: values not in (None, first), ids)
            self.sim.kill()
        self.assertEqual(taken, second, "the EEPROM took a part of the save")
        shutil.rmtree(os.path.join(self.run_folder, "home"), ignore_errors=True)
        self.sim = Simulator(ZELSIM, self.run_folder, free_port())
        connection = self.sim.connect()
        self.assertIsNotNone(connection, "the service port was lost:\n" + self.sim.text())
        with connection:
            reader = FrameReader(connection)
            wait_for_run_mode(connection, reader)
            brought_back = []
            for pid in ids:
                connection.sendall(frame(1, struct.pack("<Ii", 1, pid)))
                (answer,) = text_strings(reader.next_on(1))
                brought_back.append(int(answer.split()[2]))
        self.assertEqual(tuple(brought_back), second)
        self.assertEqual(self.sim.stop(), 0, self.sim.text())

    def eeprom_values_once(self, wanted, ids):
        """Polls the EEPROM image until its mirrored values of the ids are
        wanted: those values."""
        deadline = time.monotonic() + BOOT_GUARD_S
        while time.monotonic() < deadline:
            with open(self.data("EEPROM"), "rb") as eeprom:
                values = mirrored_values(eeprom.read(), ids)
            if wanted(values):
                return values
        self.fail(f"the EEPROM image holds {values}:\n" + self.sim.text()[-3000:])


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    ZELSIM, APPDATA = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1] + sys.argv[3:], verbosity=2)
