#!/usr/bin/env python3
"""Boots zelsim on its freshly laid data folder, whose first boot imports the
stored objects, then a second time from the archives; a data folder without
the serial number's configuration ends the boot in the fatal error.

Usage: zelsim_storage_test.py <zelsim> <AppData folder>
"""
import os
import shutil
import sys
import tempfile
import time
import unittest

from zelsim_process import BOOT_GUARD_S, FrameReader, Simulator, free_port, wait_for_run_mode

ZELSIM = None
APPDATA = None
FATAL = "******* Fatal Error ******** in "
IMPORTS = ("BTIT_CBasicTypesandInterface1.xml", "CSerialNumberControl1.xml", "ModeChangeWhiteList1.xml",
           "StartupModeInvestigator1.xml", "MACHistory1.xml", "MAC1.xml", "MAC_CMachineObserver1.xml",
           "MAC_CMaintenanceWatchDog1.xml")


class StorageTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zel-storage-")
        self.run_folder = os.path.join(self.folder, "run")
        os.makedirs(self.run_folder)
        shutil.copytree(APPDATA, os.path.join(self.run_folder, "AppData"))
        self.sim = None

    def tearDown(self):
        if self.sim is not None and self.sim.process.poll() is None:
            self.sim.kill()
        shutil.rmtree(self.folder, ignore_errors=True)

    def boot(self):
        """A boot until the first run mode is entered, then SIGTERM: the
        output."""
        home = os.path.join(self.run_folder, "home")
        shutil.rmtree(home, ignore_errors=True)
        self.sim = Simulator(ZELSIM, self.run_folder, free_port())
        connection = self.sim.connect()
        self.assertIsNotNone(connection, "the service port was lost:\n" + self.sim.text())
        with connection:
            wait_for_run_mode(connection, FrameReader(connection))
        code = self.sim.stop()
        return code, self.sim.text()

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


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ZELSIM, APPDATA = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
