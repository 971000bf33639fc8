"""The sewing controller's script commands in the running simulator: a
stored combination loads from the sewing card by its name, the last stitch
snapshot is saved, and every stored combination of the card is walked with
a command after each snapshot."""

import os

from zelsim_process import ScriptedSimulatorTest, element, main, script_request

CARD = "SEW_PC_CARD"
STRING = 4


def text(name, value):
    return f'<{name}>"{value}"</{name}>'


def load(device, name, value):
    return element("CCmdSWCLoadNewCombination",
                   text("DeviceName", device) + text("ParamName", name)
                   + f'<ParamValue TYPE="VARIANT"><VARIANT_TYPE>{STRING}</VARIANT_TYPE>'
                   f'<VARIANT_VALUE>"{value}"</VARIANT_VALUE></ParamValue>')


def save(filename):
    return element("CCmdSWCSaveStitchSnapshot", text("Filename", filename))


def count_loads():
    return element("CCmdSWCLoadSewCatalogEntries", text("DevieName", CARD)
                   + '<NestedCommands TYPE="CCmdCalculateVariable">'
                   + text("NameResult", "combination_number") + text("Name1", "combination_number")
                   + text("Calculation", "+") + text("Name2", "1") + "</NestedCommands>")


class SewingCommandsTest(ScriptedSimulatorTest):
    FOLDER_PREFIX = "zel-sewcommands-"

    def test_a_stored_combination_loads_and_its_snapshot_is_saved(self):
        self.assertEqual(self.run_script([load(CARD, "ZEL_CATALOG_NODE_NAME", "TwoPatterns.usd")]),
                         "onCmdExecuterSuccessful")
        # The load's snapshot follows the command's end: saved again until
        # it has come.
        path = os.path.join(self.sim.data, "snapshot.xml")

        def saved_combination():
            # Before the first snapshot the save fails.
            if self.run_script([save("snapshot.xml")]) != "onCmdExecuterSuccessful":
                return False
            with open(path, encoding="utf-8", errors="replace") as written:
                return "CSewCombinationStitches" in written.read()

        self.wait_until(saved_combination, "the saved snapshot holds no combination")

    def test_requests_that_find_no_combination_fail(self):
        for name, command in (("no such device", load("NO_CARD", "ZEL_CATALOG_NODE_NAME", "TwoPatterns.usd")),
                              ("no such parameter", load(CARD, "NO_SUCH_PARAMETER", "TwoPatterns.usd")),
                              ("no such entry", load(CARD, "ZEL_CATALOG_NODE_NAME", "None.usd")),
                              ("a file outside the data folder", save("../outside.xml"))):
            with self.subTest(name):
                self.assertEqual(self.run_script([command]), "onCmdExecuterFailed")

    def test_every_combination_of_the_card_is_walked(self):
        # The card holds one combination: one load, one snapshot, one count.
        self.connection.sendall(script_request([count_loads()]))
        answer = self.reader.next_on(2, self.SCRIPT_GUARD_S).decode("utf-8")
        self.assertIn('<Successful>"onCmdExecuterSuccessful"</Successful>', answer)
        self.assertRegex(answer, r'<Key>"combination_number"</Key>\s*<Value TYPE="CVariable">\s*'
                                 r'<VariableValue>1')


if __name__ == "__main__":
    main("usage: zelsim_sewcommands_test.py <zelsim> <AppData>")
