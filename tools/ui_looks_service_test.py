#!/usr/bin/env python3
"""Check of the service screens' looks (ui_looks_32.tsv): serviceStyle001
... serviceStyle404 and the second set, each of the 404 under its
descriptive name too (ui_look_aliases.tsv), every record equal, state by
state and cell by cell, to the prose records of ui_service_style_records.tsv,
no picture of the service looks keyed in two colours (and the placeholder
of one that another window keys otherwise free of both keys), and the
texts kept as the screens show them."""
import collections
import pathlib
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
TABLES = HERE / "tables"
SERVICE = TABLES / "ui_looks_32.tsv"
ALIASES = TABLES / "ui_look_aliases.tsv"
RECORDS = TABLES / "ui_service_style_records.tsv"
sys.path.insert(0, str(HERE))
import face_artwork  # noqa: E402
import screen_looks  # noqa: E402
import tsvtable  # noqa: E402

RECORD_COLUMNS = [c for c in screen_looks.COLUMNS if c not in ("face size", "source")]
NUMBERED = [f"serviceStyle{n:03d}" for n in range(1, 405)]
SECOND_SET = 146
# Cells in which the two descriptions were found to differ, resolved for the
# numbered records: (look, state, column): (kept, the prose's). None so far.
RESOLVED = {}


def by_look(rows):
    out = collections.OrderedDict()
    for _, row in rows:
        out.setdefault(row["look"], []).append(row)
    return out


class ServiceLooks(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.rows = by_look(tsvtable.read_tsv(SERVICE, screen_looks.COLUMNS))
        cls.records = by_look(tsvtable.read_tsv(RECORDS, RECORD_COLUMNS))
        cls.read = screen_looks.with_aliases(
            screen_looks.read_looks([str(p) for p in sorted(TABLES.glob("ui_looks_*.tsv"))]), str(ALIASES))

    def test_the_numbered_records_and_the_second_set(self):
        looks = list(self.rows)
        self.assertEqual(looks[:404], NUMBERED)
        self.assertEqual(len(looks), 404 + SECOND_SET)
        self.assertTrue(all(not look.startswith("serviceStyle") for look in looks[404:]))

    def test_each_numbered_record_answers_to_its_descriptive_name(self):
        aliases = self.read[0].aliases
        numbered = {alias: look for alias, look in aliases.items() if look.startswith("serviceStyle")}
        self.assertEqual(list(numbered.values()), NUMBERED, "one name each, in order")
        self.assertEqual(list(numbered), list(self.records), "the prose records' names in their order")
        for number, alias in [(1, "styleButtonIcon0605405"), (38, "styleTitle4Signals"),
                              (106, "styleButtonCalibrate"), (404, "stylePictureFeedDogUp")]:
            self.assertEqual(numbered[alias], f"serviceStyle{number:03d}")
        # Every name of every looks table is one look's, or one alias.
        names = list(self.read[0]) + list(aliases)
        self.assertEqual(len(names), len(set(names)))

    def test_both_descriptions_agree_cell_by_cell(self):
        aliases = self.read[0].aliases
        differences = {}
        for alias, prose in self.records.items():
            look = aliases[alias]
            rows = self.rows[look]
            self.assertEqual([r["state"] for r in rows], [r["state"] for r in prose], look)
            for row, record in zip(rows, prose):
                for column in RECORD_COLUMNS[1:]:
                    if row[column] != record[column]:
                        differences[(look, row["state"], column)] = (row[column], record[column])
        self.assertEqual(differences, RESOLVED)

    def test_no_picture_of_the_service_looks_has_two_transparent_colours(self):
        keys = collections.defaultdict(set)
        for rows in self.rows.values():
            for row in rows:
                for part in ("background", "icon"):
                    if row[part] not in ("-", screen_looks.MODEL_BITMAP) and row[part + " key"] != "-":
                        keys[row[part]].add(row[part + " key"])
        self.assertEqual({name: k for name, k in keys.items() if len(k) > 1}, {})
        # Names with a blank or a hyphen stay as they are.
        manifest = {name for name, _, _, _ in screen_looks.manifest(self.read[1])}
        self.assertTrue({"SERVICE TEST 2I", "BUTTONPANELHOOPSELECTIONL-FASELECTED"} <= manifest)
        pictures = {row[p] for rows in self.rows.values() for row in rows for p in ("background", "icon")}
        self.assertEqual(pictures - manifest, {"-", screen_looks.MODEL_BITMAP})

    def test_a_picture_another_window_keys_otherwise_has_a_placeholder_free_of_both_keys(self):
        service = {row[p] for rows in self.rows.values() for row in rows for p in ("background", "icon")}
        shared = [(name, w, h, keys) for name, w, h, keys in screen_looks.manifest(self.read[1])
                  if name in service and len(keys) > 1]
        self.assertIn("ICONBANDEROLERIGHTCONFIRM", [name for name, _, _, _ in shared])
        for name, w, h, keys in shared:
            with self.subTest(name):
                pixels = {px for row in face_artwork.placeholder(name, w, h, keys) for px in row}
                self.assertFalse(pixels & set(keys), keys)

    def test_the_texts_stay_as_the_screens_show_them(self):
        faces = {}
        for face in self.read[1]:
            if face["label"]:
                faces.setdefault(face["look"], face["label"][0])
        for look, text in [("styleLabelRunning", "running..."), ("styleLabelStepping", "stepping..."),
                           ("styleTitle6sCalibrateThreadTension", "6s CalibrateThread Tension"),
                           ("styleTitle1gSaveLoadSettings", "1g Save- Load Settings"),
                           ("serviceStyle315", "Reset Language: "),
                           ("serviceStyle242", 'To Reset Tension Press "OK"')]:
            self.assertEqual(faces[look], text)


if __name__ == "__main__":
    unittest.main()
