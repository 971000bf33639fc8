#!/usr/bin/env python3
"""Self-test of the platform-call lint: planted calls are found with their
file and line, exempt folders and comments are not."""
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import linttree  # noqa: E402
import check_platform_calls as lint  # noqa: E402


class Lint(linttree.TreeCase):
    def test_every_kind_of_call_is_found_with_file_and_line(self):
        calls = [
            ("std::this_thread::sleep_for(std::chrono::milliseconds(5));", "sleeps"),
            ("usleep(100);", "sleeps"),
            ("::sleep(1);", "sleeps"),
            ("clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, nullptr);", "sleeps"),
            ("auto t = std::chrono::steady_clock::now();", "reads a clock"),
            ("auto u = std::chrono::system_clock::now();", "reads a clock"),
            ("auto f = std::chrono::file_clock::now();", "reads a clock"),
            ("clock_gettime(CLOCK_REALTIME, &ts);", "reads a clock"),
            ("gettimeofday(&tv, nullptr);", "reads a clock"),
            ("timespec_get(&ts, TIME_UTC);", "reads a clock"),
            ("time_t a = time(nullptr);", "reads a clock"),
            ("std::time(&now);", "reads a clock"),
            ("auto c = std::clock();", "reads a clock"),
            ("std::thread worker([] {});", "starts a thread"),
            ("std::jthread worker([] {});", "starts a thread"),
            ("auto f = std::async(std::launch::async, [] {});", "starts a thread"),
            ("pthread_create(&t, nullptr, body, nullptr);", "starts a thread"),
        ]
        lines = ["#include <thread>", "void f() {"] + [f"  {c}" for c, _ in calls] + ["}"]
        self.write("frame/abc/cabc.cpp", "\n".join(lines) + "\n")
        found = lint.check(self.root)
        self.assertEqual(len(found), len(calls), "\n".join(found))
        for number, (call, what) in enumerate(calls, 3):
            self.assertIn(f"frame/abc/cabc.cpp:{number}: {what} directly: {call}", found)

    def test_headers_and_other_suffixes_are_read(self):
        self.write("trace/x/cx.h", "inline void g() { std::thread t; }\n")
        self.write("io/y/cy.hpp", "auto n = std::chrono::steady_clock::now();\n")
        self.write("io/y/cy.c", "usleep(5);\n")
        self.assertEqual(len(lint.check(self.root)), 3)

    def test_platform_benchmarks_tests_comments_and_lookalikes_pass(self):
        self.write("platform/os/src/Clock.cpp", "clock_gettime(CLOCK_MONOTONIC, &ts);\n")
        self.write("bench/b.cpp", "std::thread t;\n")
        self.write("tests/boot/boot_test.cpp", "std::this_thread::sleep_for(1ms);\n")
        self.write("build/x/gen.cpp", "std::thread t;\n")
        self.write("frame/ok/cok.cpp",
                   "// std::thread and sleep_for only in a comment\n"
                   "struct tm parts; mktime(&parts); localtime_r(&t, &parts);\n"
                   "std::strftime(buf, sizeof buf, \"%Y\", &parts);\n"
                   "bool asleep(); int threadCount;\n")
        self.write("frame/ok/notes.txt", "std::thread\n")
        self.assertEqual(lint.check(self.root), [])

    def test_main_fails_with_the_count(self):
        self.write("frame/abc/cabc.cpp", "std::thread t;\n")
        sys.argv = ["check_platform_calls.py", str(self.root)]
        self.assertEqual(lint.main(), 1)
        self.write("frame/abc/cabc.cpp", "int t;\n")
        self.assertEqual(lint.main(), 0)


if __name__ == "__main__":
    unittest.main()
