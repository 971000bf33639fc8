/*
 * Checks that the lookup answers null, without resolving anything, while no controller is
 * registered.
 */
#include "frame/auci/iautomaticupdatecontrollermgr.h"

#include <gtest/gtest.h>

namespace AUCI {
namespace {

    TEST(AutomaticUpdateController, NoneIsRegistered)
    {
        EXPECT_EQ(IAutomaticUpdateControllerMGR::getInstance(), nullptr);
    }

} // namespace
} // namespace AUCI
