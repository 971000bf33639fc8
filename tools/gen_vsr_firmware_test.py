#!/usr/bin/env python3
"""Self-test of gen_vsr_firmware.py: the committed image gives records the
foot's update reads, broken tables stop it."""
import pathlib
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
GENERATOR = HERE / "gen_vsr_firmware.py"
IMAGE = HERE.parent / "data" / "firmware" / "VSRApplication0033.tsv"


def run(table_text=None):
    with tempfile.TemporaryDirectory() as folder:
        table = IMAGE
        if table_text is not None:
            table = pathlib.Path(folder) / "image.tsv"
            table.write_text(table_text)
        out = pathlib.Path(folder) / "out.hex"
        result = subprocess.run([sys.executable, str(GENERATOR), str(table), str(out)], capture_output=True, text=True)
        return result.returncode, out.read_bytes() if out.exists() else b""


def main():
    failures = []
    code, text = run()
    lines = text.split(b"\r\n")
    if code != 0 or lines[-1] != b"" or lines[-2] != b":00000001FF":
        failures.append("the committed image does not end with its end-of-file record")
    for line in lines[:-2]:
        body = bytes.fromhex(line[1:].decode())
        if line[:1] != b":" or body[0] > 16 or body[0] + 5 != len(body) or sum(body) & 0xFF:
            failures.append(f"a broken record: {line!r}")
    code, text = run("address\tbytes\n0000\t01 02 03 04\n0004\t" + " ".join(["AA"] * 20) + "\n")
    if code != 0 or text.split(b"\r\n")[1][:9] != b":10000400":
        failures.append("a long row is not split into 16-byte records at their addresses")
    for name, table in [
        ("odd address", "address\tbytes\n0001\t01 02\n"),
        ("odd image", "address\tbytes\n0000\t01\n"),
        ("not hex", "address\tbytes\n0000\t0G 02\n"),
        ("overlap", "address\tbytes\n0000\t01 02 03 04\n0002\t05 06\n"),
        ("beyond 64 KB", "address\tbytes\nFFFE\t01 02 03 04\n"),
    ]:
        if run(table)[0] == 0:
            failures.append(f"{name} was not refused")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
