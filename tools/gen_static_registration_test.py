#!/usr/bin/env python3
"""Self-test of the static registration generator: a module built in steps
binds only the rows its static cell names, and a name it does not have stops
the generator; a class whose header another module's folder holds is taken
from that module; further areas are made by the registration."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
TABLE = HERE / "tables" / "static_registration.tsv"
sys.path.insert(0, str(HERE))
import gen_modules  # noqa: E402

HEADER = "\t".join(gen_modules.COLUMNS) + "\n"


def row(module, group, namespace, static, area="-", areas="-", headers="-"):
    """A row of the module table with no manager and no routines."""
    return "\t".join([module, group, "1", namespace, "-", "-", "-", "-", "-", "-", static, area, areas, headers]) + "\n"




class Generator(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def run_with(self, modules):
        path = self.root / "modules.tsv"
        path.write_text(HEADER + modules, encoding="utf-8")
        out = self.root / "out.h"
        result = subprocess.run([sys.executable, str(HERE / "gen_static_registration.py"), str(TABLE), str(path),
                                 str(out)], capture_output=True, text=True)
        return result, out.read_text(encoding="utf-8") if out.exists() else ""

    def test_a_module_built_in_steps_binds_only_its_listed_rows(self):
        result, text = self.run_with(row("uif", "ui", "UIF", "area CUIFPanel", "UIF::getTraceArea()", "-", "ui/uif/uiftrace.h"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('{EKind::Area, 1, "UIF", "UIF", 3, true},', text)
        self.assertIn('{EKind::Paged, 0, "UIF", "CUIFPanel", 0, true},', text)
        self.assertIn('{EKind::Paged, 0, "UIF", "CUIFActionButton", 0, false},', text)
        self.assertIn('{EKind::Pool, 2, "UIF", "CUIFGridPanel", 40, false},', text)
        self.assertIn("registration.addArea(", text)
        self.assertIn("pagedPoolOf<UIF::CUIFPanel>()", text)
        self.assertNotIn("UIF::CUIFActionButton", text)
        self.assertNotIn("UIF::CUIFGridPanel", text)

    def test_a_module_without_a_rows_cell_binds_every_row(self):
        result, text = self.run_with(row("uif", "ui", "UIF", "yes", "UIF::getTraceArea()", "-", "ui/uif/uiftrace.h"))
        self.assertEqual(result.returncode, 0, result.stderr)
        for name in ("CUIFActionButton", "CUIFPanel", "CUIFHTMLPanel", "CUIFValueButton"):
            self.assertIn(f"pagedPoolOf<UIF::{name}>()", text)
        self.assertIn("poolOf<UIF::CUIFGridPanel>()", text)

    def test_a_row_named_in_words_binds_the_class_of_those_words(self):
        result, text = self.run_with(row("uicsew", "ui", "UICSew", "yes", "UICSew::getTraceArea()", "-",
                                         "ui/uicsew/uicsewtrace.h"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('{EKind::Paged, 0, "UICSew", "CUIStitchEditor::point node", 0, true},', text)
        self.assertIn("pagedPoolOf<UICSew::CUIStitchEditor::CPointNode>()", text)

    def test_a_row_the_module_does_not_have_stops_it(self):
        result, _ = self.run_with(row("uif", "ui", "UIF", "area CUIFNoSuchPanel", "UIF::getTraceArea()", "-",
                                     "ui/uif/uiftrace.h"))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("module UIF has no rows 'CUIFNoSuchPanel'", result.stderr)

    def test_a_class_of_another_module_and_a_further_area(self):
        result, text = self.run_with(row("pari", "parameters", "PARI", "-")
                                     + row("pdu", "parameters", "PDU", "yes", headers="parameters/pari/clinknode.h")
                                     + row("uhd", "io", "UHD", "area", "UHD::getTraceArea()", " StepperPos"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("poolOf<PARI::CLinkNode>()", text)
        self.assertIn('static TCSI::CTraceArea area(" StepperPos", 3);', text)
        self.assertIn('{EKind::Area, 1, " StepperPos", " StepperPos", 3, true},', text)
        self.assertIn('    " StepperPos",\n', text)


if __name__ == "__main__":
    unittest.main()
