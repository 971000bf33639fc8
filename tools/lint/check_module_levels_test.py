#!/usr/bin/env python3
"""Self-test of the module-level lint: a levelled tree passes; an include to a
higher level, a cycle (also one a test closes, also through test support),
drifting DEPS, test support in production code and a module missing from the
table are found with their place."""
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import linttree  # noqa: E402
import check_module_levels as lint  # noqa: E402

TABLE = [
    ("low", "base", 1),
    ("lowi", "base", 2),
    ("mid", "base", 3),
    ("top", "upper", 4),
]


class Lint(linttree.TreeCase):
    def setUp(self):
        super().setUp()
        self.table(TABLE)
        # A levelled tree: each module includes the ones below it.
        self.module("base/low", deps="platform_oxf", files={"clow.h": ['oxf/OMEvent.h', "<vector>"]})
        self.module("base/lowi", deps="low", files={"ilowi.h": ["base/low/clow.h"]})
        self.module("base/mid", deps="lowi low", test_deps="platform_oxf_testing base_testing",
                    files={"cmid.h": ["base/lowi/ilowi.h"], "cmid.cpp": ["base/mid/cmid.h", "base/low/clow.h"],
                           "cmid_test.cpp": ["base/mid/cmid.h", "oxf/OXFTest.h", "<gtest/gtest.h>",
                                             "base/testing/chelper.h", "platform/testing/TempFolder.h"]})
        self.module("upper/top", deps="mid ${ZEL_GENERATED_DEPS} ZLIB::ZLIB",
                    files={"ctop.cpp": ["base/mid/cmid.h", "upper/top/generated_gen.h"]})
        self.module("base/testing", name="base_testing", deps="lowi",
                    files={"chelper.h": ["base/lowi/ilowi.h", "<gtest/gtest.h>"]})
        self.write("platform/oxf/include/oxf/OMEvent.h", "")
        self.write("platform/oxf/testing/include/oxf/OXFTest.h", "")
        self.write("platform/testing/include/platform/testing/TempFolder.h", "")
        self.write("platform/oxf/src/OMEvent.cpp", '#include "oxf/OMEvent.h"\n')

    def table(self, rows):
        lines = ["# the modules", "module\tgroup\tlevel\tmanager"]
        lines += [f"{m}\t{g}\t{lvl}\t{'MID::CMidMGR' if m == 'mid' else '-'}" for m, g, lvl in rows]
        self.write(lint.TABLE, "\n".join(lines) + "\n")

    def module(self, folder, deps="", test_deps="", files=None, name=None):
        name = name or folder.split("/")[1]
        call = f"zel_module({name}"
        if deps:
            call += f" DEPS {deps}"
        if test_deps:
            call += f" TEST_DEPS {test_deps}"
        self.write(f"{folder}/CMakeLists.txt", "# a module\n" + call + ")\n")
        for file, includes in (files or {}).items():
            self.add(f"{folder}/{file}", includes)

    def add(self, rel, includes):
        text = "".join(f"#include {i}\n" if i.startswith("<") else f'#include "{i}"\n' for i in includes)
        self.write(rel, "#pragma once\n" + text)

    def problems(self):
        return lint.check(self.root)

    def test_a_levelled_tree_passes(self):
        self.assertEqual(self.problems(), [])

    def test_includes_to_the_same_or_a_higher_level_are_found_with_their_line(self):
        self.add("base/low/clow2.h", ["base/low/clow.h", "base/lowi/ilowi.h"])
        self.table(TABLE + [("side", "base", 3)])
        self.module("base/side", deps="mid", files={"cside.h": ["base/mid/cmid.h"]})
        found = self.problems()
        self.assertIn("base/low/clow2.h:3: low (level 1) includes base/lowi/ilowi.h of lowi (level 2); "
                      "a module includes only lower levels", found)
        self.assertIn("base/side/cside.h:2: side (level 3) includes base/mid/cmid.h of mid (level 3); "
                      "a module includes only lower levels", found)

    def test_cycles_are_found_also_when_a_test_closes_them(self):
        self.add("base/low/clow_test.cpp", ["base/mid/cmid.h"])
        self.module("base/low", deps="platform_oxf", test_deps="mid",
                    files={"clow.h": ["oxf/OMEvent.h"], "clow_test.cpp": ["base/mid/cmid.h"]})
        found = self.problems()
        self.assertIn("base/low/clow_test.cpp:2: test of low (level 1) reaches mid (level 3); "
                      "a test uses its own module and lower ones", found)
        self.assertIn("cycle between modules: low <-> lowi <-> mid", found)

    def test_a_test_reaches_through_its_support(self):
        self.add("base/testing/cdeep.h", ["base/testing/cdeeper.h"])
        self.add("base/testing/cdeeper.h", ["base/mid/cmid.h"])
        self.module("base/testing", name="base_testing", deps="lowi mid",
                    files={"chelper.h": ["base/lowi/ilowi.h"]})
        self.module("base/lowi", deps="low", test_deps="base_testing",
                    files={"ilowi.h": ["base/low/clow.h"], "ilowi_test.cpp": ["base/testing/cdeep.h"]})
        found = self.problems()
        self.assertIn("base/lowi/ilowi_test.cpp:2: test of lowi (level 2) reaches mid (level 3) through "
                      "base/testing/cdeeper.h; a test uses its own module and lower ones", found)
        self.assertIn("cycle between modules: lowi <-> mid", found)

    def test_only_the_start_up_routine_includes_another_modules_manager(self):
        self.table(TABLE + [("root", "upper", 9)])
        self.module("base/mid", deps="lowi low", test_deps="platform_oxf_testing base_testing",
                    files={"cmidmgr.h": ["base/lowi/ilowi.h"],
                           "cmidmgr.cpp": ["base/mid/cmidmgr.h", "base/low/clow.h"]})
        self.module("upper/root", deps="mid", files={"startup.cpp": ["base/mid/cmidmgr.h"]})
        self.assertEqual(self.problems(), [])
        self.add("upper/top/ctop2.cpp", ["base/mid/cmidmgr.h"])
        self.assertIn("upper/top/ctop2.cpp:2: top includes the manager base/mid/cmidmgr.h; "
                      "only the start-up routine includes another module's manager", self.problems())

    def test_test_support_and_the_test_framework_stay_out_of_production_code(self):
        self.add("base/mid/cprobe.h", ["base/testing/chelper.h", "<gtest/gtest.h>", "oxf/OXFTest.h"])
        found = self.problems()
        self.assertIn("base/mid/cprobe.h:2: production code includes test support base/testing/chelper.h", found)
        self.assertIn("base/mid/cprobe.h:3: production code includes the test framework (gtest/gtest.h); "
                      "test support belongs in a testing folder", found)
        self.assertIn("base/mid/cprobe.h:4: production code includes test support oxf/OXFTest.h", found)
        self.write("base/mid/cfake.h", "#pragma once\nnamespace MID::test {\n}\n")
        self.assertIn("base/mid/cfake.h: production code opens a test namespace; "
                      "test support belongs in a testing folder", self.problems())
        self.add("base/testing/chelper_test.cpp", ["base/testing/chelper.h"])
        self.assertIn("base/testing/chelper_test.cpp: a test in a testing folder; "
                      "tests live beside the module they test", self.problems())

    def test_deps_that_disagree_with_the_includes_are_named(self):
        self.module("base/mid", deps="lowi top", test_deps="platform_oxf_testing",
                    files={"cmid.h": ["base/lowi/ilowi.h"], "cmid.cpp": ["base/low/clow.h"]})
        found = self.problems()
        self.assertIn("base/mid/CMakeLists.txt: DEPS of mid lack low; list top that no include needs", found)
        self.assertIn("base/mid/CMakeLists.txt: TEST_DEPS of mid lack base_testing", found)
        self.write("base/testing/CMakeLists.txt", "zel_module(base_testing)\n")
        self.assertIn("base/testing/CMakeLists.txt: DEPS of base_testing lack lowi", self.problems())

    def test_fix_writes_the_deps_of_the_includes_and_keeps_what_they_do_not_decide(self):
        self.module("upper/top", deps="low ${ZEL_GENERATED_DEPS} ZLIB::ZLIB", test_deps="lowi GIF::GIF",
                    files={"ctop.cpp": ["base/mid/cmid.h", "upper/top/generated_gen.h"]})
        self.assertEqual(lint.check(self.root, fix=True), [])
        self.assertIn("zel_module(top DEPS mid ${ZEL_GENERATED_DEPS} ZLIB::ZLIB TEST_DEPS GIF::GIF)",
                      (self.root / "upper/top/CMakeLists.txt").read_text())
        self.assertEqual(self.problems(), [])

    def test_folders_and_table_rows_match(self):
        # The row to add sits above the highest module the new one includes;
        # its test's reach does not count.
        self.module("base/extra", files={"cextra.h": ["base/lowi/ilowi.h"], "cextra_test.cpp": ["base/mid/cmid.h"]})
        self.table(TABLE + [("gone", "upper", 5)])
        found = self.problems()
        self.assertIn("base/extra: module extra has no row in tools/tables/modules.tsv; add (after the rows of "
                      "level 2, then fill in its manager, routines and static registration):\n"
                      "extra\tbase\t3\t-", found)
        self.assertIn("tools/tables/modules.tsv: module gone has no folder upper/gone", found)
        # A new group folder is looked into before the table names it.
        self.write("side/CMakeLists.txt", "set(ZEL_GROUP side)\nzel_add_modules()\n")
        self.module("side/sidei", files={"isidei.h": []})
        self.assertIn("side/sidei: module sidei has no row in tools/tables/modules.tsv; add (after the rows of "
                      "level 0, then fill in its manager, routines and static registration):\n"
                      "sidei\tside\t1\t-", self.problems())

    def test_lowest_levels_follow_the_includes_and_the_tests_reach(self):
        levels = {}
        lint.check(self.root, levels_out=levels)
        self.assertEqual(levels, {"low": 1, "lowi": 2, "mid": 3, "top": 4})
        # low's test reaches side: low and all above it go up by one
        self.table(TABLE + [("side", "base", 5)])
        self.module("base/side", files={"cside.h": []})
        self.add("base/low/clow_test.cpp", ["base/side/cside.h"])
        levels = {}
        lint.check(self.root, levels_out=levels)
        self.assertEqual(levels, {"side": 1, "low": 2, "lowi": 3, "mid": 4, "top": 5})
        self.assertIsNone(lint.lowest_levels({"a": {"b"}, "b": {"a"}}))

    def test_platform_includes_nothing_of_the_system(self):
        self.add("platform/oxf/src/OMThread.cpp", ["base/low/clow.h"])
        self.assertIn("platform/oxf/src/OMThread.cpp:2: platform code includes the system's base/low/clow.h",
                      self.problems())

    def test_table_faults_are_reported(self):
        self.write(lint.TABLE, "module\tgroup\tlevel\nlow\tbase\tx\nlow\tbase\t1\nmid\tbase\n")
        found = self.problems()
        self.assertIn("tools/tables/modules.tsv:2: level of low is not a number", found)
        self.assertIn("tools/tables/modules.tsv:4: 2 cells, 3 expected", found)

    def test_main_fails_with_the_count(self):
        sys.argv = ["check_module_levels.py", str(self.root)]
        self.assertEqual(lint.main(), 0)
        self.add("base/low/clow2.h", ["base/mid/cmid.h"])
        self.assertEqual(lint.main(), 1)


if __name__ == "__main__":
    unittest.main()
