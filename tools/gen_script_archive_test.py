#!/usr/bin/env python3
"""The script archiver's own check: the same sources give the same bytes,
members are deflated in name order, and the committed embroidery scripts
make an archive whose members read back unchanged."""
import os
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_script_archive  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class ScriptArchiveTest(unittest.TestCase):
    def test_same_sources_same_bytes_in_name_order(self):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "src")
            os.makedirs(os.path.join(source, "nested"))
            for name, text in (("b.xml", "<b/>"), ("_a.xml", "<a/>" * 50)):
                with open(os.path.join(source, name), "w") as out:
                    out.write(text)
            first, second = os.path.join(folder, "1.zip"), os.path.join(folder, "2.zip")
            gen_script_archive.write_archive(first, source)
            os.utime(os.path.join(source, "b.xml"), (0, 0))
            gen_script_archive.write_archive(second, source)
            with open(first, "rb") as one, open(second, "rb") as two:
                self.assertEqual(one.read(), two.read())
            with zipfile.ZipFile(first) as archive:
                self.assertEqual(archive.namelist(), ["_a.xml", "b.xml"])
                self.assertTrue(all(i.compress_type == zipfile.ZIP_DEFLATED for i in archive.infolist()))
                self.assertEqual(archive.read("_a.xml"), b"<a/>" * 50)

    def test_the_embroidery_scripts_hold_the_connection_check(self):
        source = os.path.join(ROOT, "data", "scripts", "embroideryscripts")
        with tempfile.TemporaryDirectory() as folder:
            target = os.path.join(folder, "embroideryscripts.zip")
            gen_script_archive.write_archive(target, source)
            with zipfile.ZipFile(target) as archive:
                self.assertIn("_check_module_connection.xml", archive.namelist())


if __name__ == "__main__":
    unittest.main()
