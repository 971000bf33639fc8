#!/usr/bin/env python3
"""Self-test of the module-table generator: a table gives the groups' module
lists, the managers in slot order with their headers, the registration calls;
a malformed row stops the generator with its line."""
import contextlib
import io
import os
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import gen_modules as gen  # noqa: E402

HEADER = "\t".join(gen.COLUMNS)
ROWS = [
    # module group level namespace slot manager thread store registers inventory static area areas headers
    "low	base	1	LOW	-	-	-	-	registerMessages	general	yes	own	-	-",
    "lowi	base	2	LOWI	-	-	-	-	-	-	area CLowMsg	-	 Low Pos	-",
    "top	upper	3	TOP	7	TOP::CTopMGR	TOPS	LOWI::ITopMGR::registerInstance	registerCommands registerMessages	TOP general PAR:message	-	-	-	-",
    "mid	base	3	MID	2	MID::CMidMGR	MID	MID::CMidMGR::setInstance	-	-	yes	MID::area()	-	base/mid/mid.h",
]


class Generator(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = pathlib.Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def run_on(self, rows):
        table = self.dir / "modules.tsv"
        table.write_text("# a table\n" + HEADER + "\n" + "\n".join(rows) + "\n")
        argv = ["gen_modules.py", str(table), str(self.dir / "m.cmake"), str(self.dir / "s.h")]
        gen.main(argv)
        return (self.dir / "m.cmake").read_text(), (self.dir / "s.h").read_text()

    def fails(self, rows, text):
        err = io.StringIO()
        with contextlib.redirect_stderr(err), self.assertRaises(SystemExit):
            self.run_on(rows)
        self.assertIn(text, err.getvalue())

    def test_the_wiring_and_the_start_up_tables_come_from_the_rows(self):
        cmake, startup = self.run_on(ROWS)
        self.assertIn("set(ZEL_GROUPS base upper)", cmake)
        self.assertIn("set(ZEL_GROUP_MODULES_base low lowi mid)", cmake)
        self.assertIn("set(ZEL_STATIC_MODULES low lowi mid)", cmake)
        self.assertIn("set(ZEL_STARTUP_MODULES low top mid)", cmake)
        for include in ("base/mid/cmidmgr.h", "upper/top/ctopmgr.h", "base/lowi/itopmgr.h",
                        "base/low/lowregistration.h", "upper/top/topregistration.h"):
            self.assertIn(f'#include "{include}"', startup)
        self.assertIn("    auto* manager = new TOP::CTopMGR();\n    THM::registerThreadOwner(manager);\n"
                      "    LOWI::ITopMGR::registerInstance(manager);", startup)
        # slot order, not table order
        self.assertIn('{"MID", &createMid},\n    {"TOPS", &createTop},', startup)
        self.assertIn('{"general"},\n    {"TOP"},\n    {"PAR", EFactory::eMessage},\n};', startup)
        self.assertEqual(gen.further_areas(gen.read_modules(self.dir / "modules.tsv")[1]), [" Low Pos"])
        self.assertIn("    LOW::registerMessages();\n    TOP::registerCommands();\n    TOP::registerMessages();",
                      startup)

    def test_unchanged_output_is_not_rewritten(self):
        self.run_on(ROWS)
        for name in ("m.cmake", "s.h"):
            os.utime(self.dir / name, (0, 0))
        self.run_on(ROWS)
        for name in ("m.cmake", "s.h"):
            self.assertEqual((self.dir / name).stat().st_mtime, 0, name)

    def test_malformed_rows_stop_it_with_their_line(self):
        cases = [
            (ROWS + [ROWS[0]], "modules.tsv:7: module 'low' malformed or listed twice"),
            (ROWS + ["x	base	high	X	-	-	-	-	-	-	-	-	-	-"], "modules.tsv:7: group, level or namespace"),
            (ROWS + ["x	base	4	X	3	X::CXMGR	-	-	-	-	-	-	-	-"], "a manager needs its slot"),
            (ROWS + ["x	base	4	X	7	X::CXMGR	X	X::CXMGR::registerInstance	-	-	-	-	-	-"],
             "slot '7' malformed or taken by top"),
            (ROWS + ["x	base	4	X	-	-	-	-	-	X	-	-	-	-"],
             "inventory codes without registration routines"),
            (ROWS + ["x	base	4	X	-	-	-	-	registerMessages	X:widgets	-	-	-	-"],
             "inventory code 'X:widgets'"),
            (ROWS + ["x	base	4	X	-	-	-	-	-	-	C-Msg	-	-	-"], "static is yes, - or the kinds"),
            (ROWS + ["x	base	4	X	-	-	-	-	-	-	-	-	Pos	-"], "further areas need static"),
            (ROWS + ["x	base	4"], "modules.tsv:7: 3 cells, 14 expected"),
            (["y	base	1	Y	1	Y::CYMGR	Y	Z::IY::registerInstance	-	-	-	-	-	-"],
             "no module has the namespace of Z::IY"),
        ]
        for rows, text in cases:
            with self.subTest(text=text):
                self.fails(rows, text)


if __name__ == "__main__":
    unittest.main()
