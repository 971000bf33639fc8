#!/usr/bin/env python3
"""The help-archive check's own test: a missing page, a link or a picture
that leads nowhere is reported; a link completed as the help panel completes
it, a script link and a picture of another type are not."""
import os
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_help_archive  # noqa: E402


class HelpArchiveCheckTest(unittest.TestCase):
    def findings(self, members, pages):
        with tempfile.TemporaryDirectory() as folder:
            archive = os.path.join(folder, "ui_language_english.zip")
            with zipfile.ZipFile(archive, "w") as z:
                for name, text in members.items():
                    z.writestr(name, text)
            return check_help_archive.findings(archive, pages)

    def test_what_leads_nowhere_is_reported(self):
        members = {
            "t1.htm": '<p><a href="t2">on</a> <a href="help/t1.htm">self</a> <a href="script://x.zip|a.xml">run</a>'
                      '<img src="pics/dog.gif"></p>',
            "t2.htm": '<a href="t9.htm">gone</a><img src="cat.png">',
            "dog.png": "",
        }
        self.assertEqual(self.findings(members, ["t1.htm", "t3.htm"]), [
            "t3.htm: not in the archive",
            "t2.htm: link 't9.htm' leads to no page",
            "t2.htm: picture 'cat.png' is not in the archive",
        ])

    def test_a_whole_archive_passes(self):
        self.assertEqual(self.findings({"a.htm": '<a href="b.htm">b</a>', "b.htm": '<a href="a">a</a>'}, ["a.htm"]),
                         [])

    def test_the_help_ids_of_the_screen_tables_are_pages_to_check(self):
        with tempfile.TemporaryDirectory() as folder:
            os.makedirs(os.path.join(folder, "setup"))
            with open(os.path.join(folder, "setup", "menu.tsv"), "w", encoding="utf-8") as f:
                f.write("# a screen\nwidget\tparent\thelp\tsource\nroot\t-\t-\tw0001 in a source\n"
                        "a\troot\tw4608\tx\nb\troot\tt013\tx\nc\troot\tW5035\tx\nd\troot\tneedle_x\tx\n")
            with open(os.path.join(folder, "notes.txt"), "w", encoding="utf-8") as f:
                f.write("help\nw9999\n")
            self.assertEqual(check_help_archive.screen_help_ids(folder), ["W5035", "t013", "w4608"])


if __name__ == "__main__":
    unittest.main()
