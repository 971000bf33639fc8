#!/usr/bin/env python3
"""Checks the embroidery data the build laid in the run folder: the thread
charts (a dozen thread rows, two stone and two paint rows, seven fields a
row), the shaper's outlines (each ".exp" with stitches and both its PNG
faces) and the test design (stitches and a colour change).

usage: check_eby_archives.py <AppData folder>
"""
import os
import sys
import zipfile

PNG = b"\x89PNG\r\n\x1a\n"


def stitch_commands(data):
    """The command codes (the byte after 0x80) of a ".exp" file, and whether
    it holds a stitch."""
    commands, stitched, i = [], False, 0
    while i + 1 < len(data):
        if data[i] == 0x80:
            commands.append(data[i + 1])
            i += 4 if data[i + 1] != 0x80 else 2
        else:
            stitched = stitched or data[i] != 0 or data[i + 1] != 0
            i += 2
    return commands, stitched


def problems(appdata):
    found = []
    with zipfile.ZipFile(os.path.join(appdata, "EmbroideryThreadCharts.zip")) as charts:
        for name, rows in (("Generic.tch", 12), ("Generic.sch", 2), ("Generic.pch", 2)):
            lines = [line for line in charts.read(name).decode("latin-1").splitlines() if line]
            if len(lines) != rows or any(len(line.split(",")) != 7 for line in lines):
                found.append(f"{name}: {len(lines)} rows, {rows} of seven fields wanted")
    with zipfile.ZipFile(os.path.join(appdata, "eby_shapes.zip")) as shapes:
        names = set(shapes.namelist())
        outlines = sorted(n for n in names if n.endswith(".exp"))
        if len(outlines) != 3:
            found.append(f"eby_shapes.zip: {len(outlines)} outlines, 3 wanted")
        for outline in outlines:
            if not stitch_commands(shapes.read(outline))[1]:
                found.append(f"{outline}: no stitches")
            for face in (outline[:-4] + "normal.png", outline[:-4] + "pressed.png"):
                if face not in names or not shapes.read(face).startswith(PNG):
                    found.append(f"{face}: missing or not a PNG file")
    design = os.path.join(appdata, "EBY_DATA", "INTERN_EBY_DESIGNS", "EmbroideryTestDesigns", "TestDesign.exp")
    with open(design, "rb") as file:
        commands, stitched = stitch_commands(file.read())
    if not stitched or 0x01 not in commands:
        found.append("TestDesign.exp: stitches and a colour change wanted")
    return found


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    found = problems(argv[1])
    for problem in found:
        print(problem)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main(sys.argv)
