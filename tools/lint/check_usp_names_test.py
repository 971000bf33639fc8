#!/usr/bin/env python3
"""Self-test of the element-model name lint: a replaced name in code is found
with its file and line; in comments, string literals, other folders and as a
part of a longer name it is not; the committed tree passes."""
import pathlib
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import check_usp_names as lint  # noqa: E402
import linttree  # noqa: E402


class Lint(linttree.TreeCase):
    def setUp(self):
        super().setUp()
        self.names = lint.load()

    def test_replaced_names_in_code_are_found_with_file_and_line(self):
        self.write("usp/usp/cx.cpp", "void f()\n{\n    a->isRepeating();\n    b.getLevel(); c.getChild(1);\n}\n")
        found = lint.check(self.root, self.names)
        self.assertEqual(found, [
            "usp/usp/cx.cpp:3: isRepeating is a replaced name; use isFulfilled",
            "usp/usp/cx.cpp:4: getLevel is a replaced name; use getType",
            "usp/usp/cx.cpp:4: getChild is a replaced name; use getChildByNumber",
        ])

    def test_comments_literals_longer_names_and_other_folders_pass(self):
        self.write("usp/usp/cy.h", "\n".join([
            "// | getLevel | getType |",
            "/* isRepeating",
            "   traceState */",
            'const char* t = "AElement::getChild() isValid";',
            "char c = 'x'; int getChildCount(); int getChildByNumber(int); void removeControlLinkObserver();",
            "bool isFulfilled();",
        ]) + "\n")
        self.write("frame/abc/cabc.cpp", "bool isValid();\n")
        self.assertEqual(lint.check(self.root, self.names), [])

    def test_the_committed_tree_passes(self):
        self.assertEqual(lint.check(HERE.parent.parent, self.names), [])


if __name__ == "__main__":
    unittest.main()
