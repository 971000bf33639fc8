#!/usr/bin/env python3
"""The looks whose faces show the given images: for each bitmap name, the
keys of the looks (in table order) with a face that holds it, from the
looks tables beside this file.

usage: find_look.py <bitmap name>..."""
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
import screen_looks  # noqa: E402


def find(names, tables=None):
    """{name: [look keys]} in table order."""
    tables = tables or sorted(str(p) for p in HERE.glob("ui_looks_*.tsv"))
    _, faces, _ = screen_looks.read_looks(tables)
    found = {name: [] for name in names}
    for face in faces:
        for part in ("background", "icon"):
            layer = face[part]
            if layer and layer[0] in found and face["look"] not in found[layer[0]]:
                found[layer[0]].append(face["look"])
    return found


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__.strip().split("\n\n")[-1])
    for name, looks in find(argv[1:]).items():
        print(name + "\t" + ("\t".join(looks) if looks else "-"))


if __name__ == "__main__":
    main(sys.argv)
