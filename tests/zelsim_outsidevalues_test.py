#!/usr/bin/env python3
"""Publishes and requests on port 6, as a PC tool could, the parameters the
components read when a run mode is entered, each with a text, an empty
value, NaN, numbers beyond a float and the ends of the 32-bit range; then
asks for every run mode in turn. The machine neither asserts nor enters its
fatal state, and still runs scripts.

Usage: zelsim_outsidevalues_test.py <zelsim> <AppData folder>
"""
import os
import re
import time

from zelsim_process import MODE_CHANGED, REFUSED, ServiceSimulatorTest, main, text_strings, wait

DEFINITIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "tables",
                           "parameter_definitions.tsv")

# Read on the way into embroidery, service, sewing and the stitch regulator,
# or by the control cycles that start there.
READ_AT_A_MODE_CHANGE = (
    "EBY_THREAD_TENSION", "EBY_THREAD_TENSION_OFFSET", "SRC_EBY_THREAD_TENSION_OFFSET", "EBY_SPEED_LIMIT",
    "EBY_ENABLE_DRAFT_MODE", "EBY_INSERT_BASTING_STITCHES", "EBY_LAYER_MODE", "EBY_USE_CUTTING_TOOL",
    "ZEL_SSU_SLIDER_POS", "ZEL_PFP_SPRING_RATE", "ZEL_PFP_SPRING_MIN_PRESSURE", "ZEL_LOWER_THREAD_MONITOR_IS_ON",
    "ZEL_THREADLESS_STITCHING", "ZEL_ENABLE_START_BUTTON", "ZEL_PRESSER_FOOT_IS_UP", "SEW_MIN_SPEED",
    "SEW_MAX_SPEED", "SEW_HEAD_FRAME_BUTTON_MODE", "ZEL_MODEL", "SEW_FEED_DOG_BALANCE_ADJUSTMENT",
    "MSS_START_STOP_WITH_FC", "MSS_IGNORE_CONNECT", "SRC_CALIBRATION_PFP_UPPER_BOUND",
    "ZEL_PRESSER_FOOT_PRESSURE_CONTROL_TYPE", "SRC_TTA_DEVICE_UNIT_RANGE_MIN")

# (VARIANT_TYPE, VARIANT_VALUE): of another type, empty, and beyond range.
VALUES = (
    (4, '"abc"'), (4, '""'), (0, None), (3, "nan "), (3, "1.000000e+300 "), (3, "-1.000000e+300 "),
    (3, "3.000000e+09 "), (3, "-3.000000e+09 "), (2, "2147483647 "), (2, "-2147483648 "),
    (6, '<VARIANT_VALUE SIZE="1 ">1.000000e+00 </VARIANT_VALUE>'))

# Sewing, Embroidery, Service, Setup, ProductionTest, UICalibration,
# StitchRegulator, TarvoLenzia, Zumrix, Home.
RUN_MODES = range(10)

# A guard against a hang, not a timing goal.
MODE_GUARD_S = 30

BROKEN = ("Assertion failed!", "Fatal Error", "ABORT handler called", "Error! Please restart machine.")


def parameter_ids():
    ids = {}
    with open(DEFINITIONS, encoding="utf-8") as table:
        for line in table:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.rstrip("\n").split("\t")
            if fields[0].isdigit():
                ids[fields[1]] = int(fields[0])
    return ids


def variant(tag, variant_type, value):
    if value is None:
        return f'<{tag} TYPE="VARIANT"><VARIANT_TYPE>{variant_type} </VARIANT_TYPE></{tag}>'
    if value.startswith("<"):
        return f'<{tag} TYPE="VARIANT"><VARIANT_TYPE>{variant_type} </VARIANT_TYPE>{value}</{tag}>'
    return (f'<{tag} TYPE="VARIANT"><VARIANT_TYPE>{variant_type} </VARIANT_TYPE>'
            f"<VARIANT_VALUE>{value}</VARIANT_VALUE></{tag}>")


def parameter(id_, variant_type, value):
    return (f'<Parameter TYPE="Parameter"><PARAM_ID>{id_} </PARAM_ID>' + variant("MIN_VALUE", 0, None)
            + variant("VALUE", variant_type, value) + variant("MAX_VALUE", 0, None) + "</Parameter>")


class OutsideValuesTest(ServiceSimulatorTest):
    FOLDER_PREFIX = "zel-outsidevalues-"

    def publish_paced(self, name, body):
        """Publishes on port 6 and waits for its answer there, so that the
        port's queue never overflows; answers to earlier mode requests are
        passed over."""
        self.publish(name, body)
        while f'<MessageName>"{name}"</MessageName>' not in "".join(text_strings(self.reader.next_on(6))):
            pass

    def ask_for_mode(self, run_mode):
        """Whether the machine announced the run mode after the request; a
        refused request is made again, as a busy controller refuses one."""
        deadline = time.monotonic() + MODE_GUARD_S
        while time.monotonic() < deadline:
            mark = len(self.sim.text())
            self.publish("CMsgMACChangeSystemMode", f"<RunMode>{run_mode} </RunMode><SubMode>0 </SubMode>")
            for text in self.copies(min(3.0, max(0.0, deadline - time.monotonic()))):
                found = MODE_CHANGED.search(text)
                if found is not None and int(found.group(1)) == run_mode:
                    return True
            if REFUSED not in self.sim.text()[mark:]:
                return False
        return False

    def assert_running(self):
        self.assertEqual(self.run_script([wait(10)]), "onCmdExecuterSuccessful", self.sim.text()[-3000:])
        self.assertIsNone(self.sim.process.poll(), self.sim.text()[-3000:])
        text = self.sim.text()
        for broken in BROKEN:
            self.assertNotIn(broken, text)

    def test_values_of_another_type_or_beyond_range_halt_no_run_mode(self):
        ids = parameter_ids()
        entered = []
        for round_, (variant_type, value) in enumerate(VALUES):
            for name in READ_AT_A_MODE_CHANGE:
                body = parameter(ids[name], variant_type, value)
                self.publish_paced("CMsgPARParameterChanged", body)
                self.publish_paced("CMsgPARChangeParameter", body)
            # Each round leaves the values in place for a different mode.
            self.assert_running()
            run_mode = RUN_MODES[round_ % len(RUN_MODES)]
            if self.ask_for_mode(run_mode):
                entered.append(run_mode)
            self.assert_running()
        for run_mode in RUN_MODES:
            if self.ask_for_mode(run_mode):
                entered.append(run_mode)
            self.assert_running()
        # Embroidery reads the tension on its way in.
        self.assertIn(1, entered, self.sim.text()[-3000:])
        self.assertIn(0, entered)
        text = self.sim.text()
        self.assertTrue(re.search(r"EBY_THREAD_TENSION holds no finite number", text), text[-3000:])
        self.assertNotIn("Receive queue of port 6 is full", text)


if __name__ == "__main__":
    main(__doc__)
