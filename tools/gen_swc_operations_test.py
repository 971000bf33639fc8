#!/usr/bin/env python3
"""Self-test of the operation table generator: the committed table passes,
and transcription faults stop it with the line that holds them."""
import pathlib
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import gen_swc_operations as gen  # noqa: E402

TABLE = HERE / "tables" / "swc_operations.tsv"
DEFINITIONS = HERE / "tables" / "parameter_definitions.tsv"


class Generator(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.path = pathlib.Path(self.tmp.name) / "operations.tsv"
        self.lines = TABLE.read_text(encoding="utf-8").splitlines()

    def tearDown(self):
        self.tmp.cleanup()

    def at(self, text):
        return next(i for i, line in enumerate(self.lines) if line == text)

    def fails(self, text, lines):
        self.path.write_text("\n".join(lines) + "\n", encoding="utf-8")
        with self.assertRaises(gen.TableError) as caught:
            gen.generate(str(self.path), str(DEFINITIONS))
        self.assertIn(text, str(caught.exception))

    def test_committed_table_gives_the_sequences_in_order(self):
        text, makers = gen.generate(str(TABLE), str(DEFINITIONS))
        self.assertIn("        return new CInOpLMSSensor(controller);", makers)
        for line in ("inline constexpr CSwcBindingRow kRequestBindings[79] = {",
                     "inline constexpr CSwcBindingRow kNoticeBindings[21] = {",
                     "inline constexpr CSwcBindingRow kOutputBindings[94] = {",
                     "inline constexpr std::int32_t kOperationCount = 105;"):
            self.assertIn(line, text)
        # Where one id has two observers, the specific one is bound first.
        for first, second in (("InOpThreadTension, 14,", "InOperation, 14,"),
                              ("InOpInsertSecuringStitchesInSingleMode, 56,", "InOpFunctionChainSecuring, 56,"),
                              ("InOpPatternCuttingSpaceWidth, 128,", "InOperation, 128,")):
            self.assertLess(text.index(first), text.index(second))

    def test_faults_name_their_line(self):
        key = self.at("bind\toutput\tCOutOpScaleXY\tSEW_SCALE_X\t215")
        later = self.at("bind\toutput\tCOutOpScaleXY\tSEW_SCALE_Y\t216")
        request = self.at("bind\trequest\tCInOpThreadTension\tSEW_THREAD_TENSION\t14")
        cases = [
            (later, "bind\toutput\tCOutOperation\tSEW_SCALE_X\t215", "key SEW_SCALE_X has a second output operation"),
            (key, "bind\toutput\tCOutOpScaleXY\tSEW_SCALE_Y\t215", "SEW_SCALE_Y (215) is not a parameter definition"),
            (key, "bind\toutput\tCOutOpNone\tSEW_SCALE_X\t215", "COutOpNone is no out object of the table"),
            (request, "bind\trequest\tCOutOpThreadTension\tSEW_THREAD_TENSION\t14",
             "COutOpThreadTension is no in object of the table"),
            (request, "bind\tpush\tCInOpThreadTension\tSEW_THREAD_TENSION\t14",
             "binding group 'push' is not request, notice or output"),
            (request, "object\tin\tCInOpExtra", "object CInOpExtra after the first binding"),
            (1 + self.at("object\tin\tCInOperation"), "object\tin\tCInOperation", "class CInOperation twice"),
            (self.at("object\tout\tCOutOpResizeXY"), "object\tout\tCInOpResizeXY",
             "class CInOpResizeXY of group out does not start with COutOp"),
        ]
        for row, line, text in cases:
            with self.subTest(line=line):
                lines = list(self.lines)
                lines[row] = line
                self.fails(f"operations.tsv:{row + 1}: {text}", lines)

    def test_a_lost_row_changes_a_figure(self):
        lines = list(self.lines)
        del lines[self.at("bind\tnotice\tCInOpSewingToolStitchPlateName\tZEL_STITCH_PLATE_NAME\t525")]
        self.fails("20 notice bindings, 21 expected", lines)


if __name__ == "__main__":
    unittest.main()
