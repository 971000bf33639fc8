#!/usr/bin/env python3
"""Self-test of the assertion-record lint: a record is found as a literal or
a constant of its file, in a call or a counted object's initialiser; a
record at another line, a missing file and a source with an extension fail;
the committed tree passes."""
import pathlib
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import linttree  # noqa: E402
import check_assertion_records as lint  # noqa: E402


class Lint(linttree.TreeCase):
    def check(self, rows):
        table = self.root / "records.tsv"
        table.write_text("file\tsource\tline\n" + "".join("\t".join(map(str, row)) + "\n" for row in rows))
        return lint.check(self.root, table)

    def test_records_are_found_as_literals_constants_and_counted_sources(self):
        self.write("ui/a/ca.cpp", 'namespace { constexpr const char* kSource = "ca"; }\n'
                   'void f() { ZEL_ASSERT_AT(kSource, 12, x); TCSI::assertFailed("emm\\\\cb", 7); }\n')
        self.write("usp/u/ic.h", 'static constexpr CCountSource kCountSource { "usp/ic", 49, 68, __LINE__ };\n')
        self.assertEqual(self.check([("ui/a/ca.cpp", "ca", 12), ("ui/a/ca.cpp", "emm\\cb", 7),
                                     ("usp/u/ic.h", "usp/ic", 68)]), [])

    def test_records_are_found_with_line_constants_and_behind_other_arguments(self):
        self.write("usp/u/cf.cpp", 'namespace { constexpr const char* kSource = "cf";\n'
                   'constexpr std::int32_t kNoneLine = 170; }\n'
                   'void f() { TCSI::assertFailed(kSource, kNoneLine); checked(made, kSource, 56);\n'
                   'misuse("text", "usp/cm", 66); }\n'
                   'struct P { static constexpr const char* kPoolFile = "cp";\n'
                   '    static constexpr std::int32_t kPoolLine = 95; };\n')
        self.assertEqual(self.check([("usp/u/cf.cpp", "cf", 170), ("usp/u/cf.cpp", "cf", 56),
                                     ("usp/u/cf.cpp", "usp/cm", 66), ("usp/u/cf.cpp", "cp", 95)]), [])
        self.assertEqual(len(self.check([("usp/u/cf.cpp", "cf", 171)])), 1)

    def test_records_are_found_as_choices_and_as_lines_passed_to_a_report(self):
        self.write("messaging/m/ct.cpp", 'void CT::start(int ms, int assertLine) { reportAssertion("ct", assertLine); }\n'
                   'void CT::once(int ms) { start(ms, 394); }\n'
                   'void CT::end(bool ok) { reportAssertion("ce", ok ? 743 : 718); }\n')
        self.assertEqual(self.check([("messaging/m/ct.cpp", "ct", 394), ("messaging/m/ct.cpp", "ce", 743),
                                     ("messaging/m/ct.cpp", "ce", 718)]), [])
        self.assertEqual(len(self.check([("messaging/m/ct.cpp", "ct", 395)])), 1)

    def test_another_line_a_missing_file_and_an_extension_fail(self):
        self.write("ui/a/ca.cpp", 'void f() { ZEL_ASSERT_AT("ca", 13, x); OSSI::assertFailed("ca.cpp", 2); }\n')
        failures = self.check([("ui/a/ca.cpp", "ca", 12), ("ui/a/gone.cpp", "gone", 1)])
        self.assertEqual(len(failures), 3, failures)
        self.assertIn('reports no assertion "ca" line 12', failures[0])
        self.assertIn("does not exist", failures[1])
        self.assertIn("ui/a/ca.cpp:1: an assertion source with an extension", failures[2])

    def test_the_committed_tree_passes(self):
        self.assertEqual(lint.check(HERE.parent.parent), [])


if __name__ == "__main__":
    unittest.main()
