#!/usr/bin/env python3
"""Writes the stitch-regulator foot's firmware file from its image table.

The table (data/firmware/*.tsv) holds rows of a byte address (hex) and the
bytes from there (hex pairs). The file is a text of hexadecimal records as
the foot's update reads it: data records (type 00) of at most 16 bytes
whose address field is the byte address, each line ended by CR LF, and an
end-of-file record. The image lies within the first 64 KB and holds an even
number of bytes (the foot takes it in 16-bit words).

usage: gen_vsr_firmware.py <image.tsv> <out.hex>
"""
import sys

from tsvtable import TableError, read_tsv

RECORD = 16


def fail(message):
    print(f"gen_vsr_firmware: {message}", file=sys.stderr)
    sys.exit(1)


def record(address, data, kind=0):
    body = bytes([len(data), address >> 8, address & 0xFF, kind]) + bytes(data)
    checksum = (-sum(body)) & 0xFF
    return ":" + body.hex().upper() + f"{checksum:02X}\r\n"


def read_image(path):
    """The image as (address, bytes) runs in address order."""
    runs = []
    for number, row in read_tsv(path, ["address", "bytes"]):
        try:
            address = int(row["address"], 16)
            data = [int(cell, 16) for cell in row["bytes"].split()]
        except ValueError:
            raise TableError(f"{path}:{number}: address and bytes must be hexadecimal")
        if any(not 0 <= b <= 0xFF for b in data) or not data:
            raise TableError(f"{path}:{number}: bytes must be hex pairs, at least one")
        if address % 2 or address + len(data) > 0x10000:
            raise TableError(f"{path}:{number}: an even address within the first 64 KB")
        if runs and address < runs[-1][0] + len(runs[-1][1]):
            raise TableError(f"{path}:{number}: rows must follow each other in address order")
        runs.append((address, data))
    if not runs:
        raise TableError(f"{path}: no bytes")
    if sum(len(data) for _, data in runs) % 2:
        raise TableError(f"{path}: the image must hold whole words")
    return runs


def main(argv):
    if len(argv) != 3:
        fail("usage: gen_vsr_firmware.py <image.tsv> <out.hex>")
    try:
        runs = read_image(argv[1])
    except (TableError, OSError) as error:
        fail(str(error))
    lines = []
    for address, data in runs:
        for start in range(0, len(data), RECORD):
            lines.append(record(address + start, data[start:start + RECORD]))
    lines.append(record(0, [], 1))
    with open(argv[2], "w", encoding="ascii", newline="") as out:
        out.write("".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
