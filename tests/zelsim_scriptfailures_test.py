#!/usr/bin/env python3
"""Scripts whose commands cannot do what they are asked answer failed and
harm nothing: a combination that does not read is not a loaded one, a copy
from nothing leaves its destination as it was, a listing of no folder says
so, clicks sent back to back all reach the screen, and a combination past
what the heap can give is refused before it is read.

Usage: zelsim_scriptfailures_test.py <zelsim> <AppData folder>
"""
import os

from zelsim_process import ScriptedSimulatorTest, element, main

CARD = "SEW_PC_CARD"
STRING = 4
SHIPPED = "TwoPatterns.usd"


def text(name, value):
    return f'<{name}>"{value}"</{name}>'


def load(name):
    return element("CCmdSWCLoadNewCombination",
                   text("DeviceName", CARD) + text("ParamName", "ZEL_CATALOG_NODE_NAME")
                   + f'<ParamValue TYPE="VARIANT"><VARIANT_TYPE>{STRING}</VARIANT_TYPE>'
                   f'<VARIANT_VALUE>"{name}"</VARIANT_VALUE></ParamValue>')


# One action of a pattern, as the shipped combination writes it.
ACTION = b"""              <Element v="Action">
                <X>0.000000e+00 </X>
                <Y>2.500000e+00 </Y>
                <FFX>0.000000e+00 </FFX>
                <npx>0.000000e+00 </npx>
                <npy>0.000000e+00 </npy>
              </Element>
"""


def with_actions(combination, count):
    """The combination with count more actions in its first segment."""
    at = combination.index(b"<Child>", combination.index(b'<Element v="Segment">')) + len(b"<Child>\n")
    return combination[:at] + ACTION * count + combination[at:]


def copy(source, destination):
    return element("CCmdCopyFile", text("SourcePath", source) + text("DestinationPath", destination))


def listing(path):
    return element("CCmdFSAListDirectory", text("Path", path))


def click(x, y):
    return element("CCmdPDCClick", f"<PositionX>{x} </PositionX><PositionY>{y} </PositionY>")


class ScriptFailuresTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-scriptfailures-"

    def card_file(self, name):
        return os.path.join(self.sim.data, CARD, name)

    def read(self, name):
        with open(self.card_file(name), "rb") as stored:
            return stored.read()

    def test_a_combination_that_does_not_read_fails_its_load(self):
        shipped = self.read(SHIPPED)
        broken = {"cut.usd": shipped[:len(shipped) // 2],
                  "empty.usd": b"",
                  "binary.usd": bytes(range(256)) * 8,
                  "nested.usd": b"<OBJECT>" + b"<a>" * 3000 + b"</a>" * 3000 + b"</OBJECT>"}
        for name, data in broken.items():
            with open(self.card_file(name), "wb") as out:
                out.write(data)
        try:
            for name in broken:
                with self.subTest(name):
                    mark = len(self.sim.text())
                    self.assertEqual(self.run_script([load(name)]), "onCmdExecuterFailed")
                    # The load was tried and refused, not missed.
                    self.wait_for_trace(r"the combination could not be (read|loaded)", mark)
            # The machine goes on loading what reads.
            self.assertEqual(self.run_script([load(SHIPPED)]), "onCmdExecuterSuccessful")
        finally:
            for name in broken:
                os.remove(self.card_file(name))
        self.assertNotIn("AddressSanitizer", self.sim.text())

    def test_a_combination_past_what_the_heap_can_give_is_refused_before_it_is_read(self):
        self.skip_unless_the_heap_is_counted()
        # Some 2.6 MB: what reading it takes is several times the heap left
        # to the machine at rest.
        with open(self.card_file("big.usd"), "wb") as out:
            out.write(with_actions(self.read(SHIPPED), 10000))
        try:
            mark = len(self.sim.text())
            self.assertEqual(self.run_script([load("big.usd")]), "onCmdExecuterFailed")
            self.wait_for_trace(r"a combination of \d+ bytes needs more than the heap can give it, not read", mark)
            self.assertEqual(self.run_script([load(SHIPPED)]), "onCmdExecuterSuccessful")
        finally:
            os.remove(self.card_file("big.usd"))
        for fault in ("ZEL_OutOfMemory", "Fatal Error"):
            self.assertNotIn(fault, self.sim.text())

    def test_a_failed_copy_leaves_its_destination_as_it_was(self):
        shipped = self.read(SHIPPED)
        for source in ("NOSUCH.TXT", "PC_CARD"):
            for destination in (f"{CARD}/{SHIPPED}", f"{CARD}/NEW.USD"):
                with self.subTest(source=source, destination=destination):
                    self.assertEqual(self.run_script([copy(source, destination)]), "onCmdExecuterFailed")
                    self.assertEqual(self.read(SHIPPED), shipped)
                    self.assertFalse(os.path.exists(self.card_file("NEW.USD")))
        # A copy that succeeds is whole, and nothing is left beside it.
        self.assertEqual(self.run_script([copy(f"{CARD}/{SHIPPED}", f"{CARD}/COPY.USD")]), "onCmdExecuterSuccessful")
        try:
            self.assertEqual(self.read("COPY.USD"), shipped)
            self.assertEqual(sorted(n for n in os.listdir(os.path.join(self.sim.data, CARD)) if n.endswith(".tmp")),
                             [])
        finally:
            os.remove(self.card_file("COPY.USD"))

    def test_a_listing_of_no_folder_fails(self):
        for path, result in (("PC_CARD", "onCmdExecuterSuccessful"), ("..", "onCmdExecuterFailed"),
                             ("V:/..", "onCmdExecuterFailed"), ("NOSUCH", "onCmdExecuterFailed")):
            with self.subTest(path):
                self.assertEqual(self.run_script([listing(path)]), result)

    def test_clicks_sent_back_to_back_all_reach_the_screen(self):
        mark = len(self.sim.text())
        self.assertEqual(self.run_script([click(1, 1)] * 12), "onCmdExecuterSuccessful")
        for dropped in ("Pool CMsgPDCPointingStateChanged is full", "MemoryPoolLow: CMsgPDCPointingStateChanged"):
            self.assertNotIn(dropped, self.sim.text()[mark:])


if __name__ == "__main__":
    main("usage: zelsim_scriptfailures_test.py <zelsim> <AppData>")
