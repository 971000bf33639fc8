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


if __name__ == "__main__":
    unittest.main()
