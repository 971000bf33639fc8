#!/usr/bin/env python3
"""The embroidery data check's own test: a sound folder passes; a short
chart, a row of six fields, an outline without stitches or without a face,
and a test design without a colour change are reported."""
import os
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_eby_archives  # noqa: E402

PNG = b"\x89PNG\r\n\x1a\nrest"
STITCHED = b"\x00\x00\x0a\x0a\x80\x01\x00\x00\x0a\x00"
ROW = "0001,Generic,White,x,255,255,255"


def sound():
    return {
        "charts": {"Generic.tch": "\n".join([ROW] * 12), "Generic.sch": ROW + "\r\n" + ROW,
                   "Generic.pch": ROW + "\n" + ROW},
        "shapes": {member: data for name in ("a", "b", "c")
                   for member, data in ((name + ".exp", STITCHED), (name + "normal.png", PNG),
                                        (name + "pressed.png", PNG))},
        "design": STITCHED,
    }


class EbyArchivesCheckTest(unittest.TestCase):
    def findings(self, data):
        with tempfile.TemporaryDirectory() as folder:
            for archive, members in (("EmbroideryThreadCharts.zip", data["charts"]),
                                     ("eby_shapes.zip", data["shapes"])):
                with zipfile.ZipFile(os.path.join(folder, archive), "w") as z:
                    for name, content in members.items():
                        z.writestr(name, content)
            designs = os.path.join(folder, "EBY_DATA", "INTERN_EBY_DESIGNS", "EmbroideryTestDesigns")
            os.makedirs(designs)
            with open(os.path.join(designs, "TestDesign.exp"), "wb") as file:
                file.write(data["design"])
            return check_eby_archives.problems(folder)

    def test_a_sound_folder_passes(self):
        self.assertEqual(self.findings(sound()), [])

    def test_faults_are_reported(self):
        def chart_short(d): d["charts"]["Generic.tch"] = "\n".join([ROW] * 11)
        def six_fields(d): d["charts"]["Generic.sch"] = ROW + "\n" + ROW.rsplit(",", 1)[0]
        def no_stitches(d): d["shapes"]["b.exp"] = b"\x00\x00\x00\x00"
        def no_face(d): del d["shapes"]["c" + "pressed.png"]
        def one_colour(d): d["design"] = b"\x00\x00\x0a\x0a"
        for fault, wanted in ((chart_short, "Generic.tch"), (six_fields, "Generic.sch"), (no_stitches, "b.exp"),
                              (no_face, "cpressed.png"), (one_colour, "TestDesign.exp")):
            with self.subTest(fault.__name__):
                data = sound()
                fault(data)
                found = self.findings(data)
                self.assertEqual(len(found), 1, found)
                self.assertIn(wanted, found[0])


if __name__ == "__main__":
    unittest.main()
