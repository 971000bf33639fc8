#!/usr/bin/env python3
"""Check of the simulator panel's looks table (ui_looks_simulator.tsv): each
named style of the control window, and the two shared styles it applies,
transcribed from its record in the style notation by the rules that the
head of ui_looks_32.tsv states, and every row read by the generator."""
import pathlib
import re
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
SIMULATOR = HERE / "tables" / "ui_looks_simulator.tsv"
TABLES = sorted((HERE / "tables").glob("ui_looks_*.tsv"))
sys.path.insert(0, str(HERE))
import screen_looks  # noqa: E402
from tsvtable import read_tsv  # noqa: E402

KEY = 'key 255,255,255'
RECORDS = {
    "simStyleHotspot": "S0: F1 | S2: F1 | S4: F8; line 0,0,0",
    "simStyleHotspotLit": "S0: F1 | S2: F7; fill 255,255,255; fill-alpha 229 | S4: F8; line 0,0,0",
    "simStyleToggleBig": f'S0: F1 | S2: F1; BG "SIMULATORSCREENHIGHLIGHTBUTTONBIG" C M {KEY} | S4: F4; '
                         f'fill 0,255,0; BG "OFF" L5 M flow {KEY}; IC "BOBBIN" C M {KEY}',
    "simStyleToggleSmall": f'S0: F1 | S2: F1; BG "SIMULATORSCREENHIGHLIGHTBUTTONSMALL" C M {KEY} | S4: F4; '
                           f'fill 0,255,0; BG "OFF" L5 M flow {KEY}; IC "BOBBIN" C M {KEY}',
    "simStyleHighlightBig": f'S0: F1 | S2: F1; BG "SIMULATORSCREENHIGHLIGHTBUTTONBIG" C M {KEY}',
    "simStyleHighlightSmallBottom": f'S0: F1 | S2: F1; BG "SIMULATORSCREENHIGHLIGHTBUTTONSMALL" C B0 {KEY}',
    "simStyleHighlightSmallOutlined": f'S0: F1; line 0,0,0 | S2: F7; line 0,0,0; '
                                      f'BG "SIMULATORSCREENHIGHLIGHTBUTTONSMALL" C M {KEY}',
    "simStyleMinusButton": f'S0: F1; BG "SIMULATORSCREENBUTTONMINUSNORMAL" L0 T0 {KEY} | '
                           f'S2: F1; BG "SIMULATORSCREENBUTTONMINUSPRESSED" L0 T0 {KEY} | S4: F8; line 0,0,0',
    "simStylePlusButton": f'S0: F1; BG "SIMULATORSCREENBUTTONPLUSNORMAL" R0 T0 {KEY} | '
                          f'S2: F1; BG "SIMULATORSCREENBUTTONPLUSPRESSED" R0 T0 {KEY} | S4: F8; line 0,0,0',
    "simStyleLedRed": 'S0: F1; T2 model C M ink 0,0,0 f5 | S2: F1; T2 model C M ink 0,0,0 f5; '
                      f'BG "SIMULATORSCREENHIGHLIGHTBUTTONGLOWRED" C M {KEY}',
    "simStyleLedGreen": 'S0: F1; T2 model C M ink 0,0,0 f5 | S2: F1; T2 model C M ink 0,0,0 f5; '
                        f'BG "SIMULATORSCREENHIGHLIGHTBUTTONGLOWGREEN" C M {KEY}',
}
# Applied unchanged by the other windows' screens; their rows live in those tables.
SHARED = {
    "styleFrame2TextBlackTopLeft": "S0: F2; T2 model L0 T0 ink 0,0,0 f5",
    "styleFrame1TextBlackCentred": "S0: F1; T2 model C M ink 0,0,0 f5",
}
CELLS = ["border", "fill", "border colour", "background", "background key", "background alignment", "icon",
         "icon key", "icon alignment", "label", "label alignment", "label colour", "label font", "text alignment",
         "text colour", "text font"]


def _alignment(words):
    """The alignment cell of an alignment's words (horizontal, vertical, flow)."""
    def mode(word, first, middle, last):
        m = re.fullmatch(rf"([{first}{middle}{last}])([+-]?\d+)?", word)
        if not m:
            raise ValueError(f"no alignment: {word!r}")
        code = {first: 0, middle: 1, last: 2}[m.group(1)]
        return f"{code} {int(m.group(2) or 0)}"
    flow = "1" if "flow" in words else "0"
    return f"{mode(words[0], 'L', 'C', 'R')} {mode(words[1], 'T', 'M', 'B')} {flow}"


def _rgb(text):
    return " ".join(text.split(","))


def transcribe(record):
    """The rows (state and the cells of CELLS) of a style record."""
    rows = []
    for entry in record.split(" | "):
        state, _, parts = entry.partition(": ")
        cells = dict.fromkeys(CELLS, "-")
        for part in parts.split("; "):
            words = part.split()
            if re.fullmatch(r"F\d", part):
                cells["border"] = part[1:]
            elif words[0] == "fill":
                cells["fill"] = _rgb(words[1])
            elif words[0] == "fill-alpha":
                cells["fill"] += " " + words[1]
            elif words[0] == "line":
                cells["border colour"] = _rgb(words[1])
            elif words[0] in ("BG", "IC"):
                slot = "background" if words[0] == "BG" else "icon"
                cells[slot] = words[1].strip('"')
                rest = words[2:]
                if "key" in rest:
                    cells[f"{slot} key"] = _rgb(rest[rest.index("key") + 1])
                    rest = rest[:rest.index("key")]
                cells[f"{slot} alignment"] = _alignment(rest)
            elif words[:2] == ["T2", "model"]:
                cells["text alignment"] = _alignment(words[2:4])
                cells["text colour"] = _rgb(words[words.index("ink") + 1])
                cells["text font"] = words[-1].lstrip("f")
            else:
                raise ValueError(f"unknown part {part!r}")
        rows.append([state.lstrip("S")] + [cells[c] for c in CELLS])
    return rows


def table_rows(table):
    return [r for _, r in read_tsv(str(table), screen_looks.COLUMNS)]


def rows_of(table, look):
    return [[r["state"]] + [r[c] for c in CELLS] for r in table_rows(table) if r["look"] == look]


class SimulatorLooks(unittest.TestCase):
    def test_each_named_style_is_its_record(self):
        looks = [r["look"] for r in table_rows(SIMULATOR)]
        self.assertEqual(list(dict.fromkeys(looks)), list(RECORDS))
        for look, record in RECORDS.items():
            with self.subTest(look=look):
                self.assertEqual(rows_of(SIMULATOR, look), transcribe(record))

    def test_the_shared_styles_are_the_records_the_panel_applies(self):
        for look, record in SHARED.items():
            with self.subTest(look=look):
                found = [rows_of(t, look) for t in TABLES if rows_of(t, look)]
                self.assertEqual(found, [transcribe(record)], "one table holds the look")

    def test_the_generator_reads_every_table_with_the_panel(self):
        _, faces, _ = screen_looks.read_looks([str(t) for t in TABLES])
        looks = {f["look"] for f in faces}
        self.assertLessEqual(set(RECORDS) | set(SHARED), looks)

    def test_an_unknown_part_of_a_record_is_refused(self):
        with self.assertRaises(ValueError):
            transcribe("S0: F1; glow 1,2,3")


if __name__ == "__main__":
    unittest.main()
