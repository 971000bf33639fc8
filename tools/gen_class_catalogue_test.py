#!/usr/bin/env python3
"""Self-test of gen_class_catalogue.py: the committed table passes, rows
that would make a broken catalogue stop it."""
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
GENERATOR = HERE / "gen_class_catalogue.py"
TABLE = HERE.parent / "data" / "catalogue" / "classes.tsv"
HEADER = "name\tkind\tclass id\tarchive\timport name\timport ext\tdirectory\tcompressed\n"
GOOD = "PERSONAL\tCClassClass\t5\tMy.oba\tPersonal\t.xml\t-\ttrue\n"


def run(table_text=None):
    with tempfile.TemporaryDirectory() as folder:
        table = TABLE
        if table_text is not None:
            table = pathlib.Path(folder) / "classes.tsv"
            table.write_text(table_text)
        out = pathlib.Path(folder) / "out.xml"
        result = subprocess.run([sys.executable, str(GENERATOR), str(table), str(out)], capture_output=True, text=True)
        return result.returncode, result.stderr, out.read_bytes() if out.exists() else b""


def main():
    failures = []
    code, err, text = run()
    if code != 0 or not text.startswith(b"<root>\r\n"):
        failures.append("the committed table: " + err)
    code, err, text = run(HEADER + GOOD)
    if code != 0 or b"<Name>PERSONAL</Name>" not in text or b"<ClsId>5 </ClsId>" not in text:
        failures.append("a good row: " + err)
    code, err, text = run(HEADER + "X\tCClassClass\t6\tMy.oba\tPFE\\Net\t.xml\t-\ttrue\n")
    if code != 0 or b"<ImportFileName>PFE\\Net</ImportFileName>" not in text:
        failures.append("an import name below a folder: " + err)
    code, err, text = run(HEADER.replace("\n", "\tnext id\n") + GOOD.replace("\n", "\t20\n"))
    if code != 0 or b"<e>20 </e>" not in text:
        failures.append("a next id: " + err)
    for what, rows in [
        ("next id 0", "X\tCClassClass\t6\tMy.oba\tP\t.xml\t-\ttrue\t0\n"),
        ("lower-case name", "Personal\tCClassClass\t5\tMy.oba\tP\t.xml\t-\ttrue\n"),
        ("unknown kind", "X\tCOther\t5\tMy.oba\tP\t.xml\t-\ttrue\n"),
        ("class id twice", GOOD + "OTHER\tCClassClass\t5\tMy.oba\tO\t.xml\t-\ttrue\n"),
        ("class id 0", "X\tCClassClass\t0\tMy.oba\tP\t.xml\t-\ttrue\n"),
        ("class id beyond 16 bits", "X\tCClassClass\t65536\tMy.oba\tP\t.xml\t-\ttrue\n"),
        ("import name leaving v:", "X\tCClassClass\t6\tMy.oba\tsub\\..\\..\\P\t.xml\t-\ttrue\n"),
        ("import name with a drive", "X\tCClassClass\t6\tMy.oba\tc:\\P\t.xml\t-\ttrue\n"),
        ("import name with a slash", "X\tCClassClass\t6\tMy.oba\tsub/P\t.xml\t-\ttrue\n"),
        ("import name with an empty folder", "X\tCClassClass\t6\tMy.oba\t\\P\t.xml\t-\ttrue\n"),
        ("name twice", GOOD + "PERSONAL\tCZIPClassClass\t-\tz.zip\t\t.xml\td\t-\n"),
        ("compressed not a flag", "X\tCClassClass\t6\tMy.oba\tP\t.xml\t-\tyes\n"),
    ]:
        code, _, _ = run(HEADER.replace("\n", "\tnext id\n") + rows)
        if code == 0:
            failures.append("accepted: " + what)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
