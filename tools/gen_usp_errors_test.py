#!/usr/bin/env python3
"""Self-test of the processor's error code generator: the committed table
passes, and transcription faults stop it with the line that holds them."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import gen_usp_errors as gen  # noqa: E402

ERRORS = HERE / "tables" / "usp_errors.tsv"


class Generator(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.path = pathlib.Path(self.tmp.name) / "errors.tsv"
        self.lines = ERRORS.read_text(encoding="utf-8").splitlines()

    def tearDown(self):
        self.tmp.cleanup()

    def at(self, kind, code):
        return next(i for i, line in enumerate(self.lines) if line.split("\t")[:2] == [kind, code])

    def fails(self, text, lines):
        self.path.write_text("\n".join(lines) + "\n", encoding="utf-8")
        with self.assertRaises(gen.TableError) as caught:
            gen.generate(str(self.path))
        self.assertIn(text, str(caught.exception))

    def test_committed_table_gives_the_enumerations_and_texts(self):
        text = gen.generate(str(ERRORS))
        for line in ("    eErrorNotSetUp = 24,", "    eWarningDefaultAdded = 4,",
                     '    {19, "Invalid constellation-range (from presser-foot, needle and stitchplate) '
                     'in x-direction."},',
                     '    {3, "A missing read only default property was added. It\'s not modifiable."},',
                     "inline constexpr std::int32_t kErrorTextCount = 57;",
                     "inline constexpr std::int32_t kWarningTextCount = 20;"):
            self.assertIn(line, text)

    def test_faults_name_their_line(self):
        row = self.at("error", "24")
        cases = [
            ("fault\t24\teErrorNotSetUp\tx", "kind 'fault' is neither error nor warning"),
            ("error\t12\teErrorNotSetUp\tx", "error 12 has no row"),
            ("error\t2\teErrorNotSetUp\tx", "error 2 is not above the row before it"),
            ("error\t24\teWarningNotSetUp\tx", "name 'eWarningNotSetUp' is not an enumerator starting with eError"),
            ("error\t24\teErrorFileLoad\tx", "name eErrorFileLoad twice"),
            ("error\t24\teErrorNotSetUp\t ", "the text is empty"),
            ("error\t24x\teErrorNotSetUp\tx", "code '24x' is not a positive number"),
        ]
        for line, text in cases:
            with self.subTest(line=line):
                lines = list(self.lines)
                lines[row] = line
                self.fails(f"errors.tsv:{row + 1}: {text}", lines)

    def test_counts_that_are_off_are_refused(self):
        lines = list(self.lines)
        del lines[self.at("warning", "21")]
        self.fails("19 warning rows, 20 expected", lines)
        self.fails("58 error rows, 57 expected", self.lines + ["error\t99\teErrorExtra\tx"])

    def test_command_line_reports_the_fault_and_writes_nothing(self):
        lines = list(self.lines)
        del lines[self.at("error", "1")]
        self.path.write_text("\n".join(lines) + "\n", encoding="utf-8")
        out = pathlib.Path(self.tmp.name) / "out.h"
        result = subprocess.run([sys.executable, str(HERE / "gen_usp_errors.py"), str(self.path), str(out)],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 1)
        self.assertIn("gen_usp_errors: ", result.stderr)
        self.assertFalse(out.exists())


if __name__ == "__main__":
    unittest.main()
