#!/usr/bin/env python3
"""Self-test of the Warning-line lint: a listed line passes, an unlisted one
and a row without its line fail; a folder's functions that write at Warning
make their calls Warning lines; areas, level tests and the writers'
prefixes are passed over; the committed tree passes."""
import pathlib
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import linttree  # noqa: E402
import check_warning_lines as lint  # noqa: E402


class Lint(linttree.TreeCase):
    def check(self, rows):
        table = self.root / "lines.tsv"
        table.write_text("file\ttext\n" + "".join("\t".join(row) + "\n" for row in rows))
        return lint.check(self.root, table)

    def test_a_listed_line_passes_and_an_unlisted_one_fails(self):
        self.write("swc/s/ca.cpp", 'void f() {\n    traceText(TCSI::eTraceWarning,\n'
                   '        "CA: no answer " + name);\n    traceText(TCSI::eTraceError, "CA: gone");\n'
                   '    traceText(TCSI::eTraceWarning, kText);\n}\n')
        self.assertEqual(self.check([("swc/s/ca.cpp", "CA: no answer "), ("swc/s/ca.cpp", "kText")]), [])
        failures = self.check([("swc/s/ca.cpp", "CA: no answer ")])
        self.assertEqual(failures, ["swc/s/ca.cpp:5: a Warning line that warning_lines.tsv does not list"])

    def test_a_row_without_its_line_fails(self):
        self.write("ui/u/cb.cpp", 'void f() { traceText(TCSI::eTraceInfo, "CB: moved"); }\n')
        failures = self.check([("ui/u/cb.cpp", "CB: moved"), ("ui/u/gone.cpp", "x")])
        self.assertEqual(len(failures), 2, failures)
        self.assertIn('writes no Warning line holding "CB: moved"', failures[0])
        self.assertIn("does not exist", failures[1])

    def test_calls_of_a_folders_warning_functions_are_warning_lines(self):
        self.write("drive/d/dtrace.cpp", "void traceWarning(const std::string& text) { trace(TCSI::eTraceWarning, text); }\n")
        self.write("drive/d/dtrace.h", "void traceWarning(const std::string& text);\n")
        self.write("drive/d/cd.cpp", 'void g() { traceWarning("could not start"); }\n')
        self.write("embroidery/e/cb.cpp", 'void CB::warn(const std::string& text) const\n{\n'
                   '    traceText(TCSI::eTraceWarning, std::string(mReader) + ": " + text);\n}\n'
                   'void CB::read() { warn("position out of range"); }\n')
        self.write("usp/p/cc.cpp", 'void CC::f() { warn(USPI::eWarningDefaultAdded, id, info); }\n')
        rows = [("drive/d/cd.cpp", "could not start"), ("embroidery/e/cb.cpp", "std::string(mReader)"),
                ("embroidery/e/cb.cpp", "position out of range")]
        self.assertEqual(self.check(rows), [])
        self.assertEqual(self.check(rows[1:]), ["drive/d/cd.cpp:1: a Warning line that warning_lines.tsv does not list"])

    def test_areas_level_tests_and_prefixes_are_passed_over(self):
        self.write("io/i/ci.cpp", 'static TCSI::CTraceArea area("IO", TCSI::eTraceWarning);\n'
                   'TCSI::CTraceArea mArea { "CCmd", TCSI::eTraceWarning };\n'
                   'C::C() : mTraceArea(mName, TCSI::eTraceWarning) {}\n'
                   'void f() {\n    if (area.isEnabled(TCSI::eTraceWarning))\n        return;\n'
                   '    switch (t) {\n    case TCSI::eTraceWarning:\n        return "!Warning: ";\n    }\n'
                   '    area.setLevel(TCSI::eTraceWarning);\n    ok = type == TCSI::eTraceWarning;\n}\n')
        self.assertEqual(self.check([]), [])

    def test_the_committed_tree_passes(self):
        self.assertEqual(lint.check(HERE.parent.parent), [])


if __name__ == "__main__":
    unittest.main()
