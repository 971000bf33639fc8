#!/usr/bin/env python3
"""Self-test of the member renaming: the two other forms become mName in code
and comments, literals stay, and a name whose new form would change a
file's lookups is kept everywhere."""
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import rename_members as rename  # noqa: E402


class Rename(unittest.TestCase):
    def test_the_other_forms_take_the_one_form(self):
        for old, new in [("m_value", "mValue"), ("m_Value", "mValue"), ("m_first_second", "mFirstSecond"),
                         ("m_readPos", "mReadPos"), ("count_", "mCount"), ("blockSize_", "mBlockSize"),
                         ("a1_", "mA1")]:
            self.assertEqual(rename.new_name(old), new, old)
        for name in ["mValue", "value", "m_", "_value", "value__", "first_second_", "ZEL_DRIVE_", "__x"]:
            self.assertIsNone(rename.new_name(name), name)

    def test_code_and_comments_change_literals_stay(self):
        files = {"a.h": 'struct A {\n    int count_ = 0; // count_ of "count_"\n'
                        '    const char* t = "m_name count_";\n    char c = \'_\';\n'
                        '    int m_name = 1\'000;\n    R"(count_)";\n};\n'}
        renames, kept = rename.plan(files)
        self.assertEqual(kept, {})
        self.assertEqual(rename.rewrite(files["a.h"], renames),
                         'struct A {\n    int mCount = 0; // mCount of "count_"\n'
                         '    const char* t = "m_name count_";\n    char c = \'_\';\n'
                         '    int mName = 1\'000;\n    R"(count_)";\n};\n')

    def test_a_name_that_would_change_a_lookup_is_kept_everywhere(self):
        files = {"base.h": "struct Base { int mValue; };\n",
                 "derived.h": "struct Derived : Base { int m_value; int f() { return mValue; } };\n",
                 "user.cpp": "int g(Derived& d) { return d.m_value; }\n",
                 "pair.h": "struct P { int size_; int m_size; };\n",
                 "other.h": "struct O { int size_; };\n"}
        renames, kept = rename.plan(files)
        self.assertIn("m_value", kept)
        self.assertIn("size_", kept)
        self.assertIn("m_size", kept)
        self.assertEqual(renames, {})
        self.assertEqual(rename.rewrite(files["user.cpp"], renames), files["user.cpp"])

    def test_names_in_different_files_meet_in_one_form(self):
        files = {"a.h": "struct A { int size_; };\n", "b.h": "struct B { int m_size; };\n"}
        renames, kept = rename.plan(files)
        self.assertEqual(renames, {"size_": "mSize", "m_size": "mSize"})
        self.assertEqual(kept, {})


if __name__ == "__main__":
    unittest.main()
