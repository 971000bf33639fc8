#!/usr/bin/env python3
"""Self-test of the event class generator: the committed table of the shared
UI models makes its one id block, and transcription faults stop it with the
row's line."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
TABLE = HERE / "tables" / "uicutil_events.tsv"
EBY_TABLE = HERE / "tables" / "uiceby_events.tsv"
HEADER = "name\tid\tpool\tpayload\tusers\n"


class Generator(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def run_on(self, table, namespace="UICUtil"):
        out = self.root / "out.h"
        result = subprocess.run([sys.executable, str(HERE / "gen_events.py"), str(table), namespace, str(out)],
                                capture_output=True, text=True)
        return result, out.read_text(encoding="utf-8") if out.exists() else ""

    def run_rows(self, rows):
        path = self.root / "events.tsv"
        path.write_text(HEADER + rows, encoding="utf-8")
        return self.run_on(path)

    def test_the_committed_table_is_one_block_with_one_pool(self):
        result, text = self.run_on(TABLE)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(text.count("ZEL_EVENT("), 33)
        for ident in (13001, 13012, 13033):
            self.assertIn(f", {ident}, ", text)
        self.assertIn("MMU::CTypedEvent<evUICUtilMIEValueChanged, 13012, 30>", text)
        self.assertEqual(text.count(", 0> {"), 32)
        self.assertIn("    std::string mName; // copied\n", text)
        self.assertIn("evUICUtilSDChangeCatalogEntry(PCC::CCatalogNodePtr entry, TPropertySetPtr properties, "
                      "bool discardContent)", text)

    def test_the_embroidery_table_reserves_its_one_gap(self):
        result, text = self.run_on(EBY_TABLE, "UICEby")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(text.count("ZEL_EVENT("), 56)
        self.assertIn("MMU::CTypedEvent<evUICEbyDesignChanged, 11215, 8>", text)
        self.assertIn("MMU::CTypedEvent<evUICEbyEndlessEbyFillHoop, 11248, 0>", text)
        self.assertIn("MMU::CTypedEvent<evUICEbyCheckDesignCenter, 11250, 0>", text)
        self.assertNotIn(", 11249, ", text)

    def test_a_reserved_row_fills_a_gap_and_makes_no_class(self):
        result, text = self.run_rows("evA\t1\theap\t-\tx\n-\t2\t-\t-\tnone\nevB\t3\theap\t-\tx\n")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(text.count("ZEL_EVENT("), 2)
        self.assertNotIn(", 2, ", text)

    def test_faults_stop_it_with_their_line(self):
        cases = [
            ("evA\t1\theap\t-\tx\nevB\t3\theap\t-\tx\n", "id 3 does not follow 1"),
            ("evA\t1\theap\t-\tx\n-\t3\t-\t-\tx\n", "id 3 does not follow 1"),
            ("evA\t1\theap\t-\tx\n-\t2\theap\t-\tx\n", "a reserved id has neither"),
            ("evA\t1\theap\tcounted Foo* mFoo\tx\n", "is no counted handle"),
            ("evA\t1\theap\tcopied const char* mText\tx\n", "is no std::string"),
            ("evA\t1\theap\tborrowed std::string mText\tx\n", "is no pointer"),
            ("evA\t1\theap\tkept PCC::CCatalogNodePtr mNode\tx\n", "holding 'kept'"),
            ("evA\t1\t70000\t-\tx\n", "neither heap nor a block count"),
            ("evA\t1\theap\t-\tx\nevA\t2\theap\t-\tx\n", "evA twice"),
            ("CNoEvent\t1\theap\t-\tx\n", "is not an event name"),
        ]
        for rows, message in cases:
            result, _ = self.run_rows(rows)
            self.assertNotEqual(result.returncode, 0, rows)
            self.assertIn(message, result.stderr)
            self.assertIn("events.tsv:", result.stderr)


if __name__ == "__main__":
    unittest.main()
