#!/usr/bin/env python3
"""A headless zelsim in the setup run mode: clicks through the sewing
settings choose the automatic securing on the position with one stitch
more, and the backkick's custom function with in-line securing, one stitch
more and the thread cut toggled, the needle stop's third position and the
service clock's AM/PM format. The close button saves them; a second boot on
that folder reads them back.

Usage: zelsim_setupsecuring_test.py <zelsim> <AppData folder>
"""
import zelsim_setupsewing_test as sewing
from zelsim_process import main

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


class SetupSecuringTest(sewing.SetupSewingTest):
    test_the_sewing_settings_change_by_clicks_and_survive_a_second_boot = None

    def test_the_securing_and_backkick_settings_change_by_clicks_and_survive_a_second_boot(self):
        steps = [sewing.SEWING_SIX, sewing.BUTTONS_MENU,
                 SECURING_MENU, SECURING_ON_POSITION, SECURING_PLUS, sewing.CATEGORY_CRUMB,
                 BACKKICK_MENU, BACKKICK_CUSTOM, BACKKICK_ON, BACKKICK_IN_LINE, BACKKICK_PLUS, BACKKICK_CUT, sewing.CATEGORY_CRUMB,
                 sewing.BUTTONS_MENU, NEEDLE_MENU, NEEDLE_THIRD, sewing.SETUP_CRUMB,
                 MACHINE_MENU, SERVICE_MENU, CLOCK_MENU, CLOCK_AM_PM]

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

        self.clicks_survive_a_second_boot(SETTINGS, steps, changes)


if __name__ == "__main__":
    main(__doc__)
