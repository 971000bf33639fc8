#!/usr/bin/env python3
"""Self-test of the drive-speed table generator: the committed table gives
2737 values in the kernel's layout, the header and the stored object carry
the same values, and faults stop it with the line that holds them."""
import pathlib
import re
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import gen_embs_ramp_strategy as gen  # noqa: E402

TABLE = HERE / "tables" / "embs_ramp_strategy.tsv"


class Generator(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.path = pathlib.Path(self.tmp.name) / "table.tsv"
        self.lines = TABLE.read_text(encoding="utf-8").splitlines()

    def tearDown(self):
        self.tmp.cleanup()

    def fails(self, text, lines):
        self.path.write_text("\n".join(lines) + "\n", encoding="utf-8")
        with self.assertRaises(gen.TableError) as caught:
            gen.read_table(str(self.path))
        self.assertIn(text, str(caught.exception))

    def test_committed_table_has_the_kernels_layout(self):
        values = [n for _, n in gen.read_table(str(TABLE))]
        self.assertEqual(len(values), 2737)
        # Set 0: hoop 21 at (3075, 4130), then nine empty entries.
        self.assertEqual(values[0:5], [21, 3075, 4130, 0, 0])
        self.assertEqual(values[5:50], [0] * 45)
        offsets, used = gen.layout()
        self.assertEqual(used, 676)
        x = offsets["x.position_x"]
        self.assertEqual(values[x:x + 3], [400, 2700, 2701])
        y = offsets["x.position_y"]
        self.assertEqual(values[y:y + 3], [300, 2000, 3700])
        for start in (1, 683, 1365):
            d = start - 1 + offsets["y.distance"]
            self.assertEqual(values[d:d + 25], list(range(80, 1041, 40)))
        self.assertEqual(values[2046 + offsets["x.position_x"]:2046 + offsets["x.position_x"] + 3], [1, 2, 3])
        self.assertEqual(values[2727:], [25, 88, 320, 350, 100, 1000, 0.005, 0.003, 60, 50])

    def test_header_and_stored_object_hold_the_same_values(self):
        header = gen.header(str(TABLE))
        xml = gen.xml(str(TABLE))
        body = header.split("kRampDefaultTable[kRampTableSize] = {")[1].split("};")[0]
        from_header = [float(v) for v in re.findall(r"[-0-9.e+]+", body)]
        data = xml.split('<Data SIZE="2737 ">')[1].split("</Data>")[0]
        from_xml = [float(v) for v in data.split()]
        self.assertEqual(len(from_header), 2737)
        self.assertEqual(from_header, from_xml)
        self.assertIn("inline constexpr std::int32_t kRampSetStarts[kRampSetCount] = { 1, 683, 1365, 2047 };", header)

    def test_faults_name_their_line(self):
        at = next(i for i, line in enumerate(self.lines) if line.startswith("1\tx.jerk\t"))
        short = list(self.lines)
        short[at] = "1\tx.jerk\t1500000000*224"
        self.fails(f"{at + 1}: 224 values in x.jerk, 225 expected", short)
        unknown = list(self.lines)
        unknown[at] = "1\tx.jerks\t1500000000*225"
        self.fails("unknown block 'x.jerks'", unknown)
        missing = [line for i, line in enumerate(self.lines) if i != at]
        self.fails("set 1 lacks x.jerk", missing)
        word = list(self.lines)
        word[at] = "1\tx.jerk\tfast*225"
        self.fails("'fast*225' is no number", word)
        common = [line for line in self.lines if not line.startswith("common\t")]
        self.fails("no common row", common)


if __name__ == "__main__":
    unittest.main()
