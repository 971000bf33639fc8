#!/usr/bin/env python3
"""A headless zelsim in the setup run mode: clicks through the sewing
settings choose the automatic securing on the position with one stitch
more, and the backkick's custom function with in-line securing, one stitch
more and the thread cut toggled, the needle stop's third position and the
service clock's AM/PM format. The close button saves them; a second boot on
that folder reads them back. The clock page's hour and minute, each one
more, are the time of day the machine's real-time clock reads after the
page is left; the host's clock keeps its time.

Usage: zelsim_setupsecuring_test.py <zelsim> <AppData folder>
"""
import re
import time

import zelsim_setupsewing_test as sewing
from zelsim_process import element, main

# The settings the clicks change, by name.
SETTINGS = ("SEW_SECURING_STITCH_MODE_ON_DEMAND", "SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_DEMAND",
            "FOOT_CONTROLLER_BACKWARD_MODE", "SEW_SECURING_STITCH_MODE_ON_FOOT_CONTROLLER_BACKWARDS",
            "SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_FOOT_CONTROLLER_BACKWARD",
            "SEW_THREAD_CUTTER_ON_FOOT_CONTROLLER_BACKWARD_ACTIVE", "ZEL_PRESSER_FOOT_POS_NEEDLE_DOWN",
            "ZEL_CLOCK_DISPLAY_FORMAT")

# Screen points of the pages' widgets (their centres); none asks for a mode.
SECURING_MENU = (685, 140, None)
SECURING_ON_POSITION, SECURING_PLUS = (415, 259, None), (710, 259, None)
BACKKICK_MENU, BACKKICK_CUSTOM = (220, 380, None), (197, 365, None)
BACKKICK_ON, BACKKICK_IN_LINE, BACKKICK_PLUS, BACKKICK_CUT = (330, 259, None), (485, 259, None), \
    (710, 259, None), (330, 340, None)
NEEDLE_MENU, NEEDLE_THIRD = (685, 380, None), (675, 395, None)
MACHINE_MENU, SERVICE_MENU, CLOCK_MENU, CLOCK_AM_PM = (640, 350, None), (400, 350, None), (640, 350, None), \
    (707, 225, None)
CLOCK_HOUR_PLUS, CLOCK_MINUTE_PLUS = (395, 295, None), (555, 295, None)


def bcd(value):
    return (value >> 4) * 10 + (value & 0x0F)


def minutes_between(start, end):
    """The (hour, minute) pairs of the local time from start to end (seconds
    since the epoch), each minute once."""
    pairs, t = [], start - start % 60
    while t <= end:
        local = time.localtime(t)
        pairs.append((local.tm_hour, local.tm_min))
        t += 60
    return pairs


class SetupSecuringTest(sewing.SetupSewingTest):
    test_the_sewing_settings_change_by_clicks_and_survive_a_second_boot = None

    def test_the_securing_and_backkick_settings_change_by_clicks_and_survive_a_second_boot(self):
        steps = [sewing.SEWING_SIX, sewing.BUTTONS_MENU,
                 SECURING_MENU, SECURING_ON_POSITION, SECURING_PLUS, sewing.CATEGORY_CRUMB,
                 BACKKICK_MENU, BACKKICK_CUSTOM, BACKKICK_ON, BACKKICK_IN_LINE, BACKKICK_PLUS, BACKKICK_CUT, sewing.CATEGORY_CRUMB,
                 sewing.BUTTONS_MENU, NEEDLE_MENU, NEEDLE_THIRD, sewing.SETUP_CRUMB,
                 MACHINE_MENU, SERVICE_MENU, CLOCK_MENU, CLOCK_AM_PM, CLOCK_HOUR_PLUS, CLOCK_MINUTE_PLUS]
        # The page loads the time of day when it shows, within these clicks.
        wall, steady = time.time(), time.monotonic()

        def changes(before):
            return {
                "SEW_SECURING_STITCH_MODE_ON_DEMAND": 2.0,
                "SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_DEMAND":
                    before["SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_DEMAND"] + 1.0,
                "FOOT_CONTROLLER_BACKWARD_MODE": 2.0,
                "SEW_SECURING_STITCH_MODE_ON_FOOT_CONTROLLER_BACKWARDS": 2.0,
                "SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_FOOT_CONTROLLER_BACKWARD":
                    before["SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_FOOT_CONTROLLER_BACKWARD"] + 1.0,
                "SEW_THREAD_CUTTER_ON_FOOT_CONTROLLER_BACKWARD_ACTIVE":
                    1.0 - before["SEW_THREAD_CUTTER_ON_FOOT_CONTROLLER_BACKWARD_ACTIVE"],
                "ZEL_PRESSER_FOOT_POS_NEEDLE_DOWN": 2.0,
                "ZEL_CLOCK_DISPLAY_FORMAT": 1.0,
            }

        def clock_reads_the_set_time(connection, reader):
            answer = self.run_script(connection, reader, [
                element("CCmdIOPDigitalInputToVariable", f'<Name>"{point}"</Name><Variable>"{point}"</Variable>')
                for point in ("diRtcHour", "diRtcMinute")])
            read = []
            for point in ("diRtcHour", "diRtcMinute"):
                found = re.search(rf'<Key>"{point}"</Key>\s*<Value TYPE="CVariable">\s*<VariableValue>([-+.e0-9]+)',
                                  answer)
                self.assertIsNotNone(found, answer)
                read.append(bcd(int(float(found.group(1)))))
            shown = minutes_between(wall, time.time())
            self.assertIn(tuple(read), [((h + 1) % 24, (m + 1) % 60) for h, m in shown], shown)
            self.assertIn("local time set for this process only", self.sim.text())
            # The host's wall clock ran as the steady clock did.
            self.assertLess(abs((time.time() - wall) - (time.monotonic() - steady)), 5.0)

        self.clicks_survive_a_second_boot(SETTINGS, steps, changes, clock_reads_the_set_time)


if __name__ == "__main__":
    main(__doc__)
