/*
 * Checks that the first manager set as the instance keeps that place until it is destroyed.
 */
#include "messaging/spdi/iserialprotokollmgr.h"

#include "messaging/spds/cserialprotokollmgr.h"
#include "messaging/testing/spdstestsupport.h"

#include <gtest/gtest.h>

namespace {

TEST(ISerialProtokollMGR, InstanceIsSetOnceAndForgottenWithTheManager)
{
    SPDS::test::COsServices services;
    TCSI::CTestTraceController traces;
    EXPECT_EQ(SPDI::ISerialProtokollMGR::getInstance(), nullptr);
    {
        SPDS::CSerialProtokollMGR mgr;
        EXPECT_EQ(mgr.getName(), "SPD");
        EXPECT_EQ(mgr.getDefaultPriority(), 12);
        EXPECT_FALSE(mgr.wantsWinThread());
        SPDI::ISerialProtokollMGR::setInstance(&mgr);
        EXPECT_EQ(SPDI::ISerialProtokollMGR::getInstance(), &mgr);
        SPDS::CSerialProtokollMGR other;
        // A second manager and a null pointer are both turned down with an assertion each, hence
        // the count of two, and mgr stays the instance.
        SPDI::ISerialProtokollMGR::setInstance(&other);
        SPDI::ISerialProtokollMGR::setInstance(nullptr);
        EXPECT_EQ(traces.takeAssertions().size(), 2u);
        EXPECT_EQ(SPDI::ISerialProtokollMGR::getInstance(), &mgr);
    }
    // The end of the block destroyed mgr, and that alone empties the instance.
    EXPECT_EQ(SPDI::ISerialProtokollMGR::getInstance(), nullptr);
}

} // namespace
