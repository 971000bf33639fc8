#!/usr/bin/env python3
"""The unreached lint on a small program linked as the reach build links."""
import io
import json
import os
import subprocess
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_unreached  # noqa: E402

LIB = r"""
struct Shape { virtual ~Shape(); virtual int area() const; };
Shape::~Shape() {}
int Shape::area() const { return 1; }
struct Base { Base(); virtual ~Base(); };
Base::Base() {}
Base::~Base() {}
int used() { return 2; }
int onlyFromUnused() { return 3; }
int unused() { return onlyFromUnused(); }
inline int neverCalledInline() { return 4; }
Shape* makeShape() { return new Shape; }
"""
OTHER = "int neverPulledIn() { return 5; }\n"
MAIN = r"""
struct Shape { virtual ~Shape(); virtual int area() const; };
Shape* makeShape();
int used();
int main() { Shape* s = makeShape(); int r = used(); delete s; return r; }
"""


class UnreachedLint(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        root = cls.tmp.name
        cls.src = os.path.join(root, "src")
        cls.build = os.path.join(root, "build")
        os.makedirs(os.path.join(cls.src, "mod"))
        objdir = os.path.join(cls.build, "mod", "CMakeFiles", "mod.dir")
        os.makedirs(objdir)
        commands = []
        objects = []
        for name, text in (("lib.cpp", LIB), ("other.cpp", OTHER), ("main.cpp", MAIN)):
            path = os.path.join(cls.src, "mod", name)
            with open(path, "w") as f:
                f.write(text)
            out = f"mod/CMakeFiles/mod.dir/{name}.o"
            subprocess.run(["g++", "-O0", "-ffunction-sections", "-c", path, "-o", out],
                           cwd=cls.build, check=True)
            commands.append({"directory": cls.build, "file": path, "output": out,
                             "command": f"g++ -c {path} -o {out}"})
            objects.append(out)
        with open(os.path.join(cls.build, "compile_commands.json"), "w") as f:
            json.dump(commands, f)
        subprocess.run(["ar", "rcs", "mod/libmod.a", objects[0], objects[1]],
                       cwd=cls.build, check=True)
        subprocess.run(["g++", objects[2], "mod/libmod.a", "-o", "prog", "-Wl,--gc-sections",
                        "-Wl,-Map=zelsim.map"], cwd=cls.build, check=True)
        cls.found = check_unreached.unreached(cls.build, cls.src)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_what_main_reaches_and_what_it_does_not(self):
        self.assertEqual(self.found["unused()"], os.path.join("mod", "lib.cpp"))
        self.assertIn("onlyFromUnused()", self.found)
        self.assertIn("neverPulledIn()", self.found)
        # A class nothing makes: its constructor and its destructors.
        self.assertIn("Base::Base()", self.found)
        self.assertIn("Base::~Base()", self.found)
        # A virtual function of a kept vtable counts as reached.
        for name in ("used()", "Shape::area() const", "Shape::~Shape()", "makeShape()", "main"):
            self.assertNotIn(name, self.found)
        self.assertNotIn("neverCalledInline()", self.found)

    def run_lint(self, known_rows):
        known = os.path.join(self.tmp.name, "known.tsv")
        with open(known, "w") as f:
            f.write(check_unreached.HEADER + "\n")
            for row in known_rows:
                f.write("\t".join(row) + "\n")
        out = io.StringIO()
        with redirect_stdout(out):
            code = check_unreached.main(["x", self.build, self.src, known])
        return code, out.getvalue()

    def test_the_list_must_match_with_a_reason_for_each(self):
        rows = [(name, src, "kept for a reason") for name, src in self.found.items()]
        self.assertEqual(self.run_lint(rows)[0], 0)
        code, text = self.run_lint(rows[1:])
        self.assertEqual(code, 1)
        self.assertIn("nothing reaches it from main", text)
        code, text = self.run_lint(rows + [("used()", "mod/lib.cpp", "old")])
        self.assertEqual(code, 1)
        self.assertIn("reached now", text)
        code, text = self.run_lint([(rows[0][0], rows[0][1], "?")] + rows[1:])
        self.assertEqual(code, 1)
        self.assertIn("without a reason", text)


if __name__ == "__main__":
    unittest.main()
