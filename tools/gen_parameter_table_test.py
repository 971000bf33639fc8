#!/usr/bin/env python3
"""Self-test of the parameter table generator: the committed table passes and
sorts as the lookups need, and every kind of transcription fault stops it
with the line that holds it."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import gen_parameter_table as gen  # noqa: E402

DEFINITIONS = HERE / "tables" / "parameter_definitions.tsv"
SECRETS = HERE / "tables" / "parameter_secrets.tsv"


class Generator(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)
        self.lines = DEFINITIONS.read_text(encoding="utf-8").splitlines()

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, lines, secrets=None):
        definitions = self.root / "definitions.tsv"
        definitions.write_text("\n".join(lines) + "\n", encoding="utf-8")
        secret_path = self.root / "secrets.tsv"
        secret_path.write_text(secrets if secrets is not None else SECRETS.read_text(encoding="utf-8"),
                               encoding="utf-8")
        return str(definitions), str(secret_path)

    def row_index(self, name):
        for index, line in enumerate(self.lines):
            if line.split("\t")[1:2] == [name]:
                return index
        raise KeyError(name)

    def fails(self, lines, text, secrets=None):
        with self.assertRaises(gen.TableError) as caught:
            gen.generate(*self.write(lines, secrets))
        self.assertIn(text, str(caught.exception))

    def test_committed_table_gives_sorted_rows_index_and_constants(self):
        ids, table = gen.generate(str(DEFINITIONS), str(SECRETS))
        self.assertIn("inline constexpr PARAM_ID SEW_MAX_SPEED = 1;", ids)
        self.assertIn("inline constexpr PARAM_ID unused5 = 1041;", ids)
        rows = [line for line in table.splitlines() if line.startswith("    {") and '"' in line]
        names = [row.split('"')[1] for row in rows]
        self.assertEqual(len(names), 1086)
        self.assertEqual(names, sorted(names, key=lambda n: n.encode()))
        self.assertEqual(names[-5:], ["unused1", "unused2", "unused3", "unused4", "unused5"])
        index = [line for line in table.splitlines() if line.startswith("    {") and '"' not in line]
        index_ids = [int(line.strip(" {},").split(",")[0]) for line in index]
        self.assertEqual(index_ids, sorted(index_ids))
        self.assertNotIn(820, index_ids)
        self.assertIn("    968,", table)

    def test_duplicates_are_refused_with_both_lines(self):
        first = self.row_index("EBY_MAX_SPEED")
        same_id = list(self.lines)
        same_id[first] = same_id[first].replace("2\tEBY_MAX_SPEED", "1\tEBY_MAX_SPEED")
        self.fails(same_id, f"definitions.tsv:{first + 1}: id 1 twice (first in line {first})")
        same_name = list(self.lines)
        same_name[first] = same_name[first].replace("EBY_MAX_SPEED", "SEW_MAX_SPEED")
        self.fails(same_name, f"definitions.tsv:{first + 1}: name SEW_MAX_SPEED twice")

    def test_counts_that_are_off_are_refused(self):
        missing = list(self.lines)
        del missing[self.row_index("unused3")]
        self.fails(missing, "1085 definitions, 1086 expected")
        retyped = list(self.lines)
        retyped[self.row_index("unused3")] = retyped[self.row_index("unused3")].replace("\tint\t", "\tbool\t")
        self.fails(retyped, "282 definitions of type bool, 281 expected")
        flagged = list(self.lines)
        flagged[self.row_index("unused3")] += "1"
        self.fails(flagged, "580 definitions without flags, 581 expected")

    def test_malformed_cells_name_their_line(self):
        at = self.row_index("SEW_MAX_SPEED")
        cases = [
            ("1\tSEW_MAX_SPEED\tlong\tb", "unknown type 'long'"),
            ("1\tSEW_MAX_SPEED\tint\t80", "flags '80' are not hexadecimal bits 0 to 6"),
            ("1\tSEW_MAX_SPEED\tint\tB", "flags 'B'"),
            ("0\tSEW_MAX_SPEED\tint\tb", "id '0' is not a number from 1 to 1092"),
            ("1093\tSEW_MAX_SPEED\tint\tb", "id '1093'"),
            ("1\tSEW-MAX\tint\tb", "name 'SEW-MAX' is not an identifier"),
            ("1\tSEW_MAX_SPEED\tint", "3 cells, 4 expected"),
        ]
        for line, text in cases:
            with self.subTest(line=line):
                lines = list(self.lines)
                lines[at] = line
                self.fails(lines, f"definitions.tsv:{at + 1}: {text}")
        self.fails(["id\tname\ttype"] + self.lines[self.lines.index("id\tname\ttype\tflags") + 1:],
                   "header must be")

    def test_secrets_must_name_parameters_once(self):
        self.fails(self.lines, "secrets.tsv:2: 'NO_SUCH_PARAMETER' is no parameter",
                   secrets="name\nNO_SUCH_PARAMETER\n")
        self.fails(self.lines, "secrets.tsv:3: WIF_KNOWN_PWDS twice",
                   secrets="name\nWIF_KNOWN_PWDS\nWIF_KNOWN_PWDS\n")

    def test_command_line_reports_the_fault_and_writes_nothing(self):
        missing = list(self.lines)
        del missing[self.row_index("unused3")]
        definitions, secrets = self.write(missing)
        ids = self.root / "ids.h"
        table = self.root / "table.h"
        result = subprocess.run([sys.executable, str(HERE / "gen_parameter_table.py"), definitions, secrets,
                                 str(ids), str(table)], capture_output=True, text=True)
        self.assertEqual(result.returncode, 1)
        self.assertIn("gen_parameter_table: ", result.stderr)
        self.assertFalse(ids.exists() or table.exists())


if __name__ == "__main__":
    unittest.main()
