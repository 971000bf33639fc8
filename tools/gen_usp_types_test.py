#!/usr/bin/env python3
"""Self-test of the element-model type generator: the committed tables pass,
and transcription faults stop it with the line that holds them."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import gen_usp_types as gen  # noqa: E402

OPERANDS = HERE / "tables" / "usp_operand_types.tsv"
COMMANDS = HERE / "tables" / "usp_command_types.tsv"


class Generator(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)
        self.operands = OPERANDS.read_text(encoding="utf-8").splitlines()
        self.commands = COMMANDS.read_text(encoding="utf-8").splitlines()

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, operands, commands):
        paths = self.root / "operands.tsv", self.root / "commands.tsv"
        for path, lines in zip(paths, (operands, commands)):
            path.write_text("\n".join(lines) + "\n", encoding="utf-8")
        return [str(p) for p in paths]

    @staticmethod
    def at(lines, first_cell):
        return next(i for i, line in enumerate(lines) if line.split("\t")[0] == first_cell)

    def fails(self, text, operands=None, commands=None):
        with self.assertRaises(gen.TableError) as caught:
            gen.generate(*self.write(operands or self.operands, commands or self.commands))
        self.assertIn(text, str(caught.exception))

    def test_committed_tables_give_the_enumerations_and_rows(self):
        text = gen.generate(str(OPERANDS), str(COMMANDS))
        for line in ("    eProperty = 8,", "    eSmallerOrEqual = 25,", "    eMoveDualLayered = 11,",
                     "    eAlsoInvalidCommandType = 999,",
                     '    {eMachineControl, "CMachineControlLink", "MachineControlOperation", 0},',
                     '    {eConditional, "CConditionalOperation", "ConditionalOperation", 3},',
                     '    {eInvalidCommandType, "eInvalidCommandType"},'):
            self.assertIn(line, text)
        self.assertIn("kOperationTypeCount = 19;", text)
        self.assertIn("kCommandTypeCount = 13;", text)

    def test_faults_name_their_line(self):
        sum_row = self.at(self.operands, "15")
        cases = [
            ("15\tCSumOperation\tSumOperation\t2\teSum\tx", "6 cells, 5 expected"),
            ("26\tCSumOperation\tSumOperation\t2\teSum", "code '26' is not a number from 1 to 25"),
            ("15\tSumOperation\tSumOperation\t2\teSum", "class 'SumOperation' is not a class name"),
            ("15\tCSumOperation\tSumOperation\t4\teSum", "operands '4'"),
            ("15\tCSumOperation\tSumOperation\t2\tSum", "kind 'Sum' is not an enumerator"),
        ]
        for line, text in cases:
            with self.subTest(line=line):
                lines = list(self.operands)
                lines[sum_row] = line
                self.fails(f"operands.tsv:{sum_row + 1}: {text}", operands=lines)
        sew_row = self.at(self.commands, "4")
        for line, text in [("4\tSew\tx", "name 'Sew' is not an enumerator"),
                           ("-4\teSew\tx", "value '-4' is not a number")]:
            with self.subTest(line=line):
                lines = list(self.commands)
                lines[sew_row] = line
                self.fails(f"commands.tsv:{sew_row + 1}: {text}", commands=lines)

    def test_duplicates_name_both_lines(self):
        sum_row = self.at(self.operands, "15")
        for line, text in [("16\tCSumOperation\tSumOperation\t2\teSum", "code 16 twice"),
                           ("15\tCSumOperation\tProductOperation\t2\teSum", "typename ProductOperation twice")]:
            with self.subTest(line=line):
                lines = list(self.operands)
                lines[sum_row] = line
                self.fails(f"{text} (first in line {sum_row + 1})", operands=lines)
        lines = list(self.commands)
        lines[self.at(lines, "4")] = "5\teSew\tx"
        self.fails(f"value 5 twice (first in line {self.at(lines, '5') + 1})", commands=lines)

    def test_counts_and_order_that_are_off_are_refused(self):
        missing = list(self.operands)
        del missing[self.at(missing, "25")]
        self.fails("18 operand types, 19 expected", operands=missing)
        swapped = list(self.operands)
        a, b = self.at(swapped, "1"), self.at(swapped, "2")
        swapped[a], swapped[b] = swapped[b], swapped[a]
        self.fails("the codes are not in ascending order", operands=swapped)
        without_invalid = list(self.commands)
        without_invalid.append(without_invalid.pop(self.at(without_invalid, "0")))
        self.fails("the first row must be value 0", commands=without_invalid)
        extra = self.commands + ["12\teExtra\tx"]
        self.fails("14 command types, 13 expected", commands=extra)

    def test_command_line_reports_the_fault_and_writes_nothing(self):
        missing = list(self.operands)
        del missing[self.at(missing, "25")]
        operands, commands = self.write(missing, self.commands)
        out = self.root / "out.h"
        result = subprocess.run([sys.executable, str(HERE / "gen_usp_types.py"), operands, commands, str(out)],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 1)
        self.assertIn("gen_usp_types: ", result.stderr)
        self.assertFalse(out.exists())


if __name__ == "__main__":
    unittest.main()
