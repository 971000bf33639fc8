#!/usr/bin/env python3
"""Fails when code outside platform/ sleeps, reads a clock or starts a thread itself.

Everything timed must go through the execution framework and the OS services,
so that the virtual clock of the tests governs it. Benchmarks and whole-process
tests run in real time and are exempt.
"""
import pathlib
import re
import sys

EXEMPT = ("platform", "bench", "tests", "build", "tools")
SOURCES = (".cpp", ".cc", ".cxx", ".c", ".h", ".hpp", ".hh", ".hxx", ".inl", ".ipp")
FORBIDDEN = [
    (re.compile(r"\bsleep_for\b|\bsleep_until\b"), "sleeps"),
    (re.compile(r"\b(?:u|nano)?sleep\s*\("), "sleeps"),
    (re.compile(r"\bclock_nanosleep\b"), "sleeps"),
    (re.compile(r"\b(?:steady|system|high_resolution|utc|tai|gps|file)_clock\b"), "reads a clock"),
    (re.compile(r"\bclock_gettime\b|\bgettimeofday\b|\btimespec_get\b|\bftime\s*\("), "reads a clock"),
    (re.compile(r"\btime\s*\(\s*(?:nullptr|NULL|0|&\s*\w+)\s*\)"), "reads a clock"),
    (re.compile(r"\bstd::clock\s*\("), "reads a clock"),
    (re.compile(r"\bstd::j?thread\b"), "starts a thread"),
    (re.compile(r"\bpthread_create\b|\bstd::async\b"), "starts a thread"),
]
COMMENT = re.compile(r"//.*$")


def check(root: pathlib.Path) -> list[str]:
    found = []
    for path in sorted(root.rglob("*")):
        rel = path.relative_to(root)
        if not path.is_file() or path.suffix not in SOURCES:
            continue
        if rel.parts[0] in EXEMPT or rel.parts[0].startswith("."):
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            code = COMMENT.sub("", line)
            for pattern, what in FORBIDDEN:
                if pattern.search(code):
                    found.append(f"{rel}:{number}: {what} directly: {line.strip()}")
    return found


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = check(root)
    for line in found:
        print(line)
    print(f"{len(found)} direct sleep, clock or thread call(s) outside platform/")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
