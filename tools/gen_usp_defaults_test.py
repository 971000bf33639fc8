#!/usr/bin/env python3
"""Self-test of the generator of the element and machine defaults and the
property help texts: the committed tables pass, and transcription faults
stop it with the line that holds them."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import gen_usp_defaults as gen  # noqa: E402

TABLES = HERE / "tables"
NAMES = ("usp_element_defaults.tsv", "usp_machine_defaults.tsv", "usp_property_help.tsv")
DEFINITIONS = TABLES / "parameter_definitions.tsv"


class Generator(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)
        self.tables = {name: (TABLES / name).read_text(encoding="utf-8").splitlines() for name in NAMES}

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, **changed):
        paths = []
        for name in NAMES:
            lines = changed.get(name.split("_")[1], self.tables[name])
            path = self.root / name
            path.write_text("\n".join(lines) + "\n", encoding="utf-8")
            paths.append(str(path))
        return paths + [str(DEFINITIONS)]

    def at(self, name, *cells):
        return next(i for i, line in enumerate(self.tables[name])
                    if line.split("\t")[:len(cells)] == list(cells))

    def replaced(self, name, row, line):
        lines = list(self.tables[name])
        lines[row] = line
        return lines

    def fails(self, text, **changed):
        with self.assertRaises(gen.TableError) as caught:
            gen.generate(*self.write(**changed))
        self.assertIn(text, str(caught.exception))

    def test_committed_tables_give_the_rows(self):
        text = gen.generate(*self.write())
        for line in ("    {634, eDefaultText, {0, 0.0f, kCombinationReleaseInfoDefault}, false, {}, false, {}},",
                     "    {303, eDefaultFloat, {0, 45.0f, nullptr}, true, {0, 0.0f, nullptr}, true, "
                     "{0, 90.0f, nullptr}},",
                     '    {864, eDefaultText, {0, 0.0f, "(...)"}, true, {0, 0.0f, ""}, true, {0, 0.0f, ""}},',
                     "    {605, eDefaultInteger, {0, 0.0f, nullptr}, true, {0, 0.0f, nullptr}, true, "
                     "{1, 0.0f, nullptr}},",
                     "    {68, eDefaultInteger, {-1, 0.0f, nullptr}, true, {-1, 0.0f, nullptr}, true, "
                     "{9999, 0.0f, nullptr}},",
                     '    {391, "OFI-0530", "set thread-tension strategy for a segment", "Segment", "Combination", '
                     "eHelpBlockActivationOnly,",
                     "inline constexpr std::int32_t kHelpTextCount = 57;"):
            self.assertIn(line, text)

    def test_default_faults_name_their_line(self):
        name = "usp_element_defaults.tsv"
        row = self.at(name, "pattern", "303")
        cases = [
            ("pattern\t303\tSEW_PATTERN_TAPERING_LENGTH\tfloat\t45.0\t0.0\t90.0",
             "id 303 is SEW_PATTERN_TAPERING_ANGLE, not SEW_PATTERN_TAPERING_LENGTH"),
            ("pattern\t303\tSEW_PATTERN_TAPERING_ANGLE\tdouble\t45.0\t0.0\t90.0", "type 'double'"),
            ("pattern\t303\tSEW_PATTERN_TAPERING_ANGLE\tfloat\t45\t0.0\t90.0",
             "default '45' is not a float with a decimal point"),
            ("pattern\t303\tSEW_PATTERN_TAPERING_ANGLE\tfloat\t95.0\t0.0\t90.0", "default 95.0 outside 0.0 to 90.0"),
            ("pattern\t303\tSEW_PATTERN_TAPERING_ANGLE\tbool\tyes\tfalse\ttrue", "default 'yes' is not false or true"),
            ("pattern\t303\tSEW_PATTERN_TAPERING_ANGLE\tinteger\t2147483648\t0\t1", "default '2147483648' is not a 32-bit integer"),
            ("pattern\t303\tSEW_PATTERN_TAPERING_ANGLE\ttext\t(...)\tnone\tnone", "default '(...)' is neither a quoted text"),
            ("pattern\t303\tSEW_PATTERN_TAPERING_ANGLE\tfloat\tnone\t0.0\t90.0", "the default is missing"),
            ("patterns\t303\tSEW_PATTERN_TAPERING_ANGLE\tfloat\t45.0\t0.0\t90.0", "set 'patterns'"),
            ("pattern\t302\tSEW_PATTERN_TAPERING_CENTER_LINE_POSITION\tfloat\t-1.0\t-1.0\t1.0", "id 302 twice"),
        ]
        for line, text in cases:
            with self.subTest(line=line):
                self.fails(f"{name}:{row + 1}: {text}", element=self.replaced(name, row, line))

    def test_counts_that_are_off_are_refused(self):
        element = list(self.tables["usp_element_defaults.tsv"])
        del element[self.at("usp_element_defaults.tsv", "action", "809")]
        self.fails("11 rows of set action, 12 expected", element=element)
        machine = self.tables["usp_machine_defaults.tsv"] + ["output\t25\tSEW_COMBINATION_REPEAT_REMAINDER\t"
                                                             "integer\t0\t0\t10"]
        self.fails("6 rows of set output, 5 expected", machine=machine)
        help_ = list(self.tables["usp_property_help.tsv"])
        del help_[self.at("usp_property_help.tsv", "20", "MSR-0360")]
        self.fails("82 regular and 4 irregular blocks, 83 and 4 expected", property=help_)
        help_ = list(self.tables["usp_property_help.tsv"])
        del help_[self.at("usp_property_help.tsv", "251")]
        self.fails("56 help texts, 57 expected", property=help_)

    def test_help_faults_name_their_line(self):
        name = "usp_property_help.tsv"
        row = self.at(name, "22")
        regular = "\tcounted repetition of the combination\tCombination\tSEW_COMBINATION_REPEAT_COUNT (required)\t"
        cases = [
            ("22\tRPT-01" + regular + "SEW_COMBINATION_REPEAT_COUNT\t(none)", "code 'RPT-01' is not a feature code"),
            ("22\tRPT-0100\tx\tLevel\tSEW_COMBINATION_REPEAT_COUNT (required)\t(none)\t(none)",
             "level 'Level' is not one of"),
            ("22\tRPT-0100\tx\tCombination\tSEW_COMBINATION_REPEAT_COUNT (needed)\t(none)\t(none)",
             "activation 'SEW_COMBINATION_REPEAT_COUNT (needed)'"),
            ("22\tRPT-0100" + regular + "SEW_NO_SUCH_PARAMETER\t(none)",
             "control link 'SEW_NO_SUCH_PARAMETER' is not a parameter name"),
            ("22\tRPT-0100" + regular + "(none)\tSEW_MAX_SPEED\tactivation-only",
             "a block of form activation-only lists what it does not show"),
            ("22\tRPT-0100" + regular + "(none)\t(none)\tsome-form", "form 'some-form'"),
        ]
        for line, text in cases:
            with self.subTest(line=line):
                self.fails(f"{name}:{row + 1}: {text}", property=self.replaced(name, row, line))
        apart = self.at(name, "23")
        self.fails(f"{name}:{apart + 1}: the blocks of id 98 are not together",
                   property=self.replaced(name, apart, "98\tRPT-0110" + regular + "(none)\t(none)"))

    def test_command_line_reports_the_fault_and_writes_nothing(self):
        element = list(self.tables["usp_element_defaults.tsv"])
        del element[self.at("usp_element_defaults.tsv", "combination", "634")]
        out = self.root / "out.h"
        result = subprocess.run([sys.executable, str(HERE / "gen_usp_defaults.py")] + self.write(element=element)
                                + [str(out)], capture_output=True, text=True)
        self.assertEqual(result.returncode, 1)
        self.assertIn("gen_usp_defaults: ", result.stderr)
        self.assertFalse(out.exists())


if __name__ == "__main__":
    unittest.main()
