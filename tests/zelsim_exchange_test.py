#!/usr/bin/env python3
"""Talks to the data exchange of a running zelsim on port 4 of its service
port, as the PC tool does: frames of key and value elements behind the magic
AA 77 23 55.

Usage: zelsim_exchange_test.py <zelsim> <AppData folder>
"""
import os
import re
import struct
import sys
import tempfile
import unittest

from zelsim_process import (HEAP_SIZE, LARGEST_PAYLOAD, FrameReader, attach, element as script_element,
                            end_class_simulator, frame, script_request, start as start_simulator,
                            wait_for_run_mode)
from zelsim_scriptfailures_test import with_actions

ZELSIM = None
APPDATA = None

EXCHANGE_PORT = 4
MAGIC = b"\xAA\x77\x23\x55"
# SEW_SPEED_LIMIT (an int), SEW_THREAD_TENSION_OFFSET (a float) and
# SEW_PATTERN_OVERALL_LENGTH.
SPEED_LIMIT, TENSION_OFFSET, PATTERN_LENGTH = 307, 15, 327
RECORDS = {"Status", "MachineState", "MachineMode", "ParameterData", "Parameter", "FileExistResult"}


def element(key, value=b""):
    key = key.encode("utf-8")
    if isinstance(value, str):
        value = value.encode("utf-8")
    return struct.pack("<I", len(key)) + key + struct.pack("<I", len(value)) + value


def exchange_frame(body):
    return MAGIC + struct.pack("<I", len(body)) + body


def command(name, *elements):
    return frame(EXCHANGE_PORT, exchange_frame(element(name, b"".join(elements))))


def acknowledge():
    return command("Status", element("Result", "true"))


def datagram(body):
    """A frame body on port 4, in frames of the largest payload as the
    protocol sends a long one."""
    payload = exchange_frame(body)
    pieces = [payload[at:at + LARGEST_PAYLOAD] for at in range(0, len(payload), LARGEST_PAYLOAD)]
    return b"".join(struct.pack("<BBBI", EXCHANGE_PORT, 0, 0, len(piece)) + piece
                    for piece in pieces[:-1]) + frame(EXCHANGE_PORT, pieces[-1])


def store_file(path, data):
    return datagram(element("StoreFile", element("Path", path)) + data)


def change_parameter(pid, value):
    return command("ChangeParameter", element("Id", struct.pack("<I", pid)), element("Value", value))


def fields_of(body, prefix=""):
    """{key: value} of the elements, those of nested records under
    "Record/Key"; raises on lengths that do not add up."""
    fields = {}
    at = 0
    while at < len(body):
        (key_length,) = struct.unpack("<I", body[at:at + 4])
        key = body[at + 4:at + 4 + key_length].decode("utf-8")
        at += 4 + key_length
        (value_length,) = struct.unpack("<I", body[at:at + 4])
        value = body[at + 4:at + 4 + value_length]
        if len(value) != value_length:
            raise AssertionError(f"element {key} runs past its frame")
        at += 4 + value_length
        if key in RECORDS:
            fields.update(fields_of(value, prefix + key + "/"))
        else:
            fields[prefix + key] = value
    return fields


def record_reply(payload):
    """(name, fields, nested records as (key, fields), bytes after the
    record) of one frame the machine sent whose record may be followed by
    data."""
    if payload[:4] != MAGIC:
        raise AssertionError(f"no frame: {payload!r}")
    (length,) = struct.unpack("<I", payload[4:8])
    if length != len(payload) - 8:
        raise AssertionError(f"frame length {length} for a body of {len(payload) - 8}")
    (name_length,) = struct.unpack("<I", payload[8:12])
    name = payload[12:12 + name_length].decode("utf-8")
    at = 12 + name_length
    (record_length,) = struct.unpack("<I", payload[at:at + 4])
    record = payload[at + 4:at + 4 + record_length]
    fields, records = {}, []
    at = 0
    while at < len(record):
        (key_length,) = struct.unpack("<I", record[at:at + 4])
        key = record[at + 4:at + 4 + key_length].decode("utf-8")
        at += 4 + key_length
        (value_length,) = struct.unpack("<I", record[at:at + 4])
        value = record[at + 4:at + 4 + value_length]
        at += 4 + value_length
        if key in ("Directory", "File"):
            records.append((key, fields_of(value)))
        else:
            fields[key] = value
    if at != len(record):
        raise AssertionError(f"the {name} record runs past its length")
    return name, fields, records, payload[8 + 4 + name_length + 4 + record_length:]


def reply(payload):
    """(record name, fields) of one frame the machine sent."""
    if payload[:4] != MAGIC:
        raise AssertionError(f"no frame: {payload!r}")
    (length,) = struct.unpack("<I", payload[4:8])
    if length != len(payload) - 8:
        raise AssertionError(f"frame length {length} for a body of {len(payload) - 8}: {payload!r}")
    fields = fields_of(payload[8:])
    (name_length,) = struct.unpack("<I", payload[8:12])
    return payload[12:12 + name_length].decode("utf-8"), fields


class DataExchangeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="zel-exchange-")
        try:
            cls.sim, cls.connection = start_simulator(ZELSIM, APPDATA, cls.folder)
            cls.reader = FrameReader(cls.connection)
            # The service announces the start once it runs, to whoever is
            # connected; the boot is over before the PC may answer, so the
            # unacknowledged notice takes it offline for a while, and it is
            # not sent again.
            cls.first = cls.reader.next_on(EXCHANGE_PORT)
            wait_for_run_mode(cls.connection, cls.reader)
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        end_class_simulator(cls)

    def next_reply(self):
        return reply(self.reader.next_on(EXCHANGE_PORT))

    def test_the_exchange_announces_the_machine_state_and_answers_its_commands(self):
        self.assertEqual(reply(self.first), ("MachineState", {"MachineState/State": b"Started"}))
        self.assertIn(EXCHANGE_PORT, attach(self.connection, self.reader))
        # A late acknowledge is a frame like any other: it gets no reply.
        self.connection.sendall(acknowledge())

        # The machine controller entered Sewing at the end of the boot.
        name, fields = self.next_reply_to(command("GetMachineMode"))
        self.assertEqual(name, "MachineMode")
        self.assertEqual(fields["MachineMode/Mode"], b"Sewing")
        self.assertEqual(fields["MachineMode/EbyRunningAllowed"], b"false")

        # A name the machine does not know gets no reply: the first frame
        # after it answers the command sent right behind it.
        self.connection.sendall(command("NoSuchCommand", element("A", "b")) + command("GetMachineMode"))
        name, fields = self.next_reply()
        self.assertEqual((name, fields.get("MachineMode/Mode")), ("MachineMode", b"Sewing"))

        # A parameter change whose id is not a 4-byte number is refused
        # with its message code; one of a number is taken.
        name, fields = self.next_reply_to(command("ChangeParameter", element("Id", b"\x01\x00"),
                                                  element("Value", "1")))
        self.assertEqual(name, "Status")
        self.assertEqual((fields["Status/Result"], fields["Status/Message"]), (b"false", struct.pack("<I", 5)))
        name, fields = self.next_reply_to(command("ChangeParameter", element("Id", struct.pack("<I", 1)),
                                                  element("Value", "700")))
        self.assertEqual((name, fields["Status/Result"]), ("Status", b"true"))

        # A frame whose value announces far more than the datagram holds is
        # read as far as it goes; the next command is served.
        cut = exchange_frame(element("ChangeParameter", element("Id", struct.pack("<I", 1))
                                     + struct.pack("<I", 5) + b"Value" + struct.pack("<I", 0xFFFFFFF0) + b"700 "))
        self.connection.sendall(frame(EXCHANGE_PORT, cut))
        name, fields = self.next_reply()
        self.assertEqual((name, fields["Status/Result"]), ("Status", b"true"))
        name, fields = self.next_reply_to(command("GetMachineMode"))
        self.assertEqual((name, fields.get("MachineMode/Mode")), ("MachineMode", b"Sewing"))

    def test_the_pc_folder_is_browsed_written_read_and_cleaned_over_the_port(self):
        attach(self.connection, self.reader)
        self.connection.sendall(acknowledge())
        card = os.path.join(self.sim.data, "PC_CARD")
        outside_before = self.tree_outside_the_run_folder()

        name, _fields, records, _data = self.next_record_to(command("DirectoryRequest", element("Path", "PC_CARD")))
        self.assertEqual(name, "DirectoryInfo")
        self.assertIn(".", [entry["Name"].decode() for kind, entry in records if kind == "Directory"])

        data = bytes(i * 7 % 256 for i in range(1000))
        store = frame(EXCHANGE_PORT, exchange_frame(element("StoreFile", element("Path", "PC_CARD/E2E.TXT")) + data))
        self.assertEqual(self.status_of(store), (b"true", 0))
        stored = os.path.join(card, "E2E.TXT")
        with open(stored, "rb") as written:
            self.assertEqual(written.read(), data)
        # A stored file is never overwritten.
        again = frame(EXCHANGE_PORT, exchange_frame(element("StoreFile", element("Path", "PC_CARD/E2E.TXT"))
                                                    + bytes(1000)))
        self.assertEqual(self.status_of(again), (b"false", 14))
        with open(stored, "rb") as written:
            self.assertEqual(written.read(), data)

        name, fields, _records, loaded = self.next_record_to(command("LoadFile", element("Path", "PC_CARD/e2e.txt")))
        self.assertEqual(name, "LoadResult")
        self.assertEqual({key: fields.get(key) for key in ("FileName", "Valid", "Type", "ReadOnly")},
                         {"FileName": b"E2E.TXT", "Valid": b"true", "Type": b"unknown", "ReadOnly": b"false"})
        self.assertEqual(loaded, data)

        # A new name that climbs out of the folder is refused.
        self.assertEqual(self.status_of(command("RenameFile", element("SourcePath", "PC_CARD/E2E.TXT"),
                                                element("DestinationName", "../X"))), (b"false", 15))
        self.assertTrue(os.path.isfile(stored))
        self.assertEqual(self.status_of(command("DeleteFile", element("Path", "PC_CARD/E2E.TXT"))), (b"true", 0))
        self.assertFalse(os.path.exists(stored))
        # Folders of the PC folder are not the PC's to delete.
        self.assertEqual(self.status_of(command("DeleteFolder", element("Path", "PC_CARD/X"))), (b"false", 25))

        self.assertEqual(self.tree_outside_the_run_folder(), outside_before)
        self.assertEqual(sorted(os.listdir(card)), sorted(os.listdir(os.path.join(APPDATA, "PC_CARD"))))
        self.assertFalse(os.path.exists(os.path.join(self.sim.data, "X")))

    def test_a_stored_combination_loads_as_its_bytes_and_the_machine_goes_on(self):
        attach(self.connection, self.reader)
        self.connection.sendall(acknowledge())
        with open(os.path.join(APPDATA, "SEW_PC_CARD", "TwoPatterns.usd"), "rb") as shipped:
            combination = shipped.read()
        text = b"first line\r\nsecond line\r\n"
        card = os.path.join(self.sim.data, "PC_CARD")
        placed = [os.path.join(card, "TWOPATTERNS.USD"), os.path.join(card, "NOTES.TXT")]
        with open(placed[0], "wb") as copy:
            copy.write(combination)
        with open(placed[1], "wb") as notes:
            notes.write(text)
        try:
            cases = [("SEW_PC_CARD/TwoPatterns.usd", "TwoPatterns.usd", combination),
                     ("PC_CARD/TwoPatterns.usd", "TWOPATTERNS.USD", combination),
                     ("PC_CARD/notes.txt", "NOTES.TXT", text)]
            for path, stored, data in cases:
                with self.subTest(path=path):
                    name, fields, _records, loaded = self.next_record_to(command("LoadFile", element("Path", path)))
                    self.assertEqual((name, fields.get("FileName"), fields.get("Valid")),
                                     ("LoadResult", stored.encode(), b"true"))
                    self.assertEqual(loaded, data)
        finally:
            for path in placed:
                os.remove(path)
        # The machine goes on serving commands.
        name, fields = self.next_reply_to(command("GetMachineMode"))
        self.assertEqual((name, fields.get("MachineMode/Mode")), ("MachineMode", b"Sewing"))
        for failure in ("ABORT handler called", "Fatal Error", "Please restart machine"):
            self.assertNotIn(failure, self.sim.text())

    def test_listings_give_each_file_its_size_and_file_exist_finds_what_is_there(self):
        attach(self.connection, self.reader)
        self.connection.sendall(acknowledge())
        designs = os.path.join("EBY_DATA", "INTERN_EBY_DESIGNS", "EmbroideryUserDesigns")
        folders = {"PC_CARD": "PC_CARD", "SEW_PC_CARD": "SEW_PC_CARD", "EBY_PC_CARD": "EBY_PC_CARD",
                   "Motifs": os.path.join(designs, "Motifs"), "MyDesign": os.path.join(designs, "MyDesign")}
        placed = os.path.join(self.sim.data, "PC_CARD", "SIZES.TXT")
        with open(placed, "wb") as notes:
            notes.write(b"x" * 1234)
        try:
            for device, folder in folders.items():
                with self.subTest(device=device):
                    on_disk = {name: os.path.getsize(os.path.join(self.sim.data, folder, name))
                               for name in os.listdir(os.path.join(self.sim.data, folder))
                               if os.path.isfile(os.path.join(self.sim.data, folder, name))}
                    name, _fields, records, _data = self.next_record_to(command("DirectoryRequest",
                                                                                element("Path", device)))
                    self.assertEqual(name, "DirectoryInfo")
                    listed = {entry["Name"].decode(): int(entry["Size"]) for kind, entry in records if kind == "File"}
                    self.assertTrue(listed)
                    self.assertEqual(listed, {name: on_disk[name] for name in listed})
        finally:
            os.remove(placed)

        for path, found in (("SEW_PC_CARD/TwoPatterns.usd", b"true"), ("MyDesign/Heart.exp", b"true"),
                            ("EBY_PC_CARD/spiral.EXP", b"true"), ("MyDesign/Moon.exp", b"false"),
                            ("PC_CARD/NOFOLDER/Heart.exp", b"false"), ("USB/Heart.exp", b"false")):
            with self.subTest(path=path):
                name, fields = self.next_reply_to(command("FileExist", element("FileName", "x"), element("Path", path)))
                self.assertEqual((name, fields.get("FileExistResult/FileFound")), ("FileExistResult", found))
        # Without its file name the request is refused.
        self.assertEqual(self.status_of(command("FileExist", element("Path", "MyDesign/Heart.exp"))), (b"false", 0))

    def test_what_load_file_gives_back_store_file_takes_back_unchanged(self):
        start = len(self.sim.text())
        attach(self.connection, self.reader)
        self.connection.sendall(acknowledge())
        with open(os.path.join(APPDATA, "SEW_PC_CARD", "TwoPatterns.usd"), "rb") as shipped:
            combination = shipped.read()
        for device in ("Personal", "SEW_PC_CARD"):
            with self.subTest(device=device):
                first, second = f"{device}/COPY.USD", f"{device}/COPY2.USD"
                self.assertEqual(self.status_of(store_file(first, combination)), (b"true", 0))
                with open(os.path.join(self.sim.data, device, "COPY.USD"), "rb") as stored:
                    self.assertEqual(stored.read(), combination)
                name, _fields, _records, loaded = self.next_record_to(command("LoadFile", element("Path", first)))
                self.assertEqual((name, loaded), ("LoadResult", combination))
                # A PC that restores what it backed up.
                self.assertEqual(self.status_of(store_file(second, loaded)), (b"true", 0))
                name, _fields, _records, again = self.next_record_to(command("LoadFile", element("Path", second)))
                self.assertEqual((name, again), ("LoadResult", combination))
                for path in (first, second):
                    self.assertEqual(self.status_of(command("DeleteFile", element("Path", path))), (b"true", 0))

        # Stored below a folder of the card, the pattern is loaded into the
        # sewing controller: its two patterns are 12.5 mm long.
        os.makedirs(os.path.join(self.sim.data, "SEW_PC_CARD", "SUB"))
        subscription = element("ParameterId", struct.pack("<I", PATTERN_LENGTH))
        self.assertEqual(self.status_of(command("ParameterRequest", subscription, element("Action", "notify"))),
                         (b"true", 0))
        self.assertEqual(self.status_of(store_file("SEW_PC_CARD/SUB/COPY.USD", combination)), (b"true", 0))
        name, fields = self.next_reply()
        self.connection.sendall(acknowledge())
        self.assertEqual((name, fields.get("ParameterData/Parameter/Value")), ("ParameterData", b"1.250000e+01 "))
        self.assertEqual(self.status_of(command("ParameterRequest", subscription, element("Action", "remove"))),
                         (b"true", 0))
        self.assertEqual(self.status_of(command("DeleteFile", element("Path", "SEW_PC_CARD/SUB/COPY.USD"))),
                         (b"true", 0))
        for failure in ("failed to parse", "could not be loaded"):
            self.assertNotIn(failure, self.sim.text()[start:])

    def test_store_file_refuses_what_is_no_stitch_pattern_and_stores_nothing(self):
        attach(self.connection, self.reader)
        self.connection.sendall(acknowledge())
        with open(os.path.join(APPDATA, "SEW_PC_CARD", "TwoPatterns.usd"), "rb") as shipped:
            combination = shipped.read()
        unloadable = {
            "wrapped again": b"<root>" + combination + b"</root>",
            "cut in half": combination[:len(combination) // 2],
            "empty": b"",
            "binary": bytes(range(256)) * 4,
            "another document": b"<root><CDesignData/></root>",
        }
        # Below a folder a stored pattern is also loaded into the sewing controller.
        os.makedirs(os.path.join(self.sim.data, "SEW_PC_CARD", "REFUSED"))
        for folder in ("Personal", "SEW_PC_CARD", "SEW_PC_CARD/REFUSED"):
            on_disk = os.path.join(self.sim.data, folder)
            before = sorted(os.listdir(on_disk))
            for what, data in unloadable.items():
                with self.subTest(folder=folder, data=what):
                    self.assertEqual(self.status_of(store_file(f"{folder}/BAD.USD", data)), (b"false", 2))
                    self.assertEqual(sorted(os.listdir(on_disk)), before)
        os.rmdir(os.path.join(self.sim.data, "SEW_PC_CARD", "REFUSED"))
        self.assertIn("StoreFile: BAD.USD is no stitch pattern the machine can load, not stored", self.sim.text())

    def test_store_file_refuses_a_pattern_past_what_the_heap_can_read(self):
        # Asked first, while nothing of port 4 is under way.
        self.connection.sendall(script_request([script_element(
            "CCmdGetFreeMemSize", '<BlockSize>1 </BlockSize><Result>"free"</Result>')]))
        answer = self.reader.next_on(2).decode("utf-8")
        free = re.search(r'<Key>"free"</Key>\s*<Value[^>]*>\s*<VariableValue>([-0-9.e+]+) ', answer)
        self.assertIsNotNone(free, answer)
        if float(free.group(1)) >= HEAP_SIZE:
            self.skipTest("this build does not count the heap against its budget")
        attach(self.connection, self.reader)
        self.connection.sendall(acknowledge())
        with open(os.path.join(APPDATA, "SEW_PC_CARD", "TwoPatterns.usd"), "rb") as shipped:
            combination = shipped.read()
        # Some 1.3 MB, a datagram the heap takes, whose reading as a pattern
        # would take more than the heap left to the machine at rest.
        big = with_actions(combination, 5000)
        self.assertEqual(self.status_of(store_file("SEW_PC_CARD/BIG.USD", big)), (b"false", 2))
        self.assertIn("StoreFile: BIG.USD needs more than the heap can give a stitch pattern, not stored",
                      self.sim.text())
        self.assertFalse(os.path.exists(os.path.join(self.sim.data, "SEW_PC_CARD", "BIG.USD")))
        for fault in ("ZEL_OutOfMemory", "Fatal Error"):
            self.assertNotIn(fault, self.sim.text())

    def test_a_parameter_change_is_refused_with_its_code_unless_the_parameter_can_hold_it(self):
        attach(self.connection, self.reader)
        self.connection.sendall(acknowledge())
        subscription = element("ParameterId", struct.pack("<I", SPEED_LIMIT))
        self.assertEqual(self.status_of(command("ParameterRequest", subscription, element("Action", "notify"))),
                         (b"true", 0))
        refusals = [(pid, "1", 5) for pid in (0xFFFFFFFF, 99999999, 5000)]
        refusals += [(SPEED_LIMIT, value, 6) for value in ("abc", "12abc", "999999", "-999999", "1e309", "")]
        refusals += [(TENSION_OFFSET, value, 6) for value in ("nan", "inf", "-inf", "1e309", "0.5x")]
        for pid, value, code in refusals:
            with self.subTest(id=pid, value=value):
                self.assertEqual(self.status_of(change_parameter(pid, value)), (b"false", code))
        # None of them reached the speed limit: the first change notice is
        # the one of the value taken.
        self.assertEqual(self.status_of(change_parameter(SPEED_LIMIT, "700 ")), (b"true", 0))
        name, fields = self.next_reply()
        self.assertEqual((name, fields.get("ParameterData/Parameter/Value")), ("ParameterData", b"700 "))
        self.connection.sendall(acknowledge())
        self.assertEqual(self.status_of(change_parameter(TENSION_OFFSET, "0.5")), (b"true", 0))
        self.assertEqual(self.status_of(command("ParameterRequest", subscription, element("Action", "remove"))),
                         (b"true", 0))

    def test_commands_sent_without_waiting_are_each_answered_in_turn(self):
        attach(self.connection, self.reader)
        self.connection.sendall(acknowledge())
        self.connection.sendall(command("GetMachineMode") * 3000 + command("FileExist", element("Path", "PC_CARD/X")))
        modes = [self.next_reply() for _ in range(3000)]
        self.assertEqual({(name, fields.get("MachineMode/Mode")) for name, fields in modes},
                         {("MachineMode", b"Sewing")})
        # The last one sent is answered last.
        self.assertEqual(self.next_reply(), ("Status", {"Status/Result": b"false", "Status/Message": bytes(4)}))
        self.assertNotIn("dropped early command", self.sim.text())

    def tree_outside_the_run_folder(self):
        paths = set()
        for top, folders, files in os.walk(self.folder):
            if os.path.abspath(top) == os.path.abspath(self.sim.data):
                folders[:] = []
                continue
            paths.update(os.path.relpath(os.path.join(top, name), self.folder) for name in folders + files
                         if os.path.join(top, name) != self.sim.output_path)
        return paths

    def next_record_to(self, request):
        self.connection.sendall(request)
        return record_reply(self.reader.next_on(EXCHANGE_PORT))

    def status_of(self, request):
        """(Result, Message code) of the Status a command answers."""
        name, fields = self.next_reply_to(request)
        self.assertEqual(name, "Status")
        return fields["Status/Result"], struct.unpack("<I", fields["Status/Message"])[0]

    def next_reply_to(self, request):
        self.connection.sendall(request)
        return self.next_reply()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ZELSIM, APPDATA = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
