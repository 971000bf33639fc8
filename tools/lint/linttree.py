"""What the tree lints share: their run over a tree (the one given, or this
repository) and, for their self-tests, a tree of files of their own."""
import pathlib
import tempfile
import unittest

REPOSITORY = pathlib.Path(__file__).resolve().parent.parent.parent


def run(check, argv):
    """Prints each fault check finds in the tree at argv[1] (this repository
    without one); the exit code, 1 when it finds any."""
    failures = check(argv[1] if len(argv) > 1 else REPOSITORY)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


class TreeCase(unittest.TestCase):
    """A self-test over a tree of its own in a temporary folder."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, rel, text):
        path = self.root / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
