/*
 * Sends two opposite state messages and checks that both stored flags follow each one, so neither
 * a stuck nor a swapped flag could pass.
 */
#include "drive/testing/umsitestsupport.h"
#include "drive/usci/cmsguscstate.h"

#include <gtest/gtest.h>

namespace {

using namespace USCI;

class UpperShaftStateMessage : public UMS::test::CUmsTest {};

TEST_F(UpperShaftStateMessage, TheLastStateIsKeptProcessWide)
{
    CMsgUSCState::Sender sender;
    sender.send(false, true);
    EXPECT_FALSE(CMsgUSCState::getLastStarted());
    EXPECT_TRUE(CMsgUSCState::getLastSoftStop());
    sender.send(true, false);
    EXPECT_TRUE(CMsgUSCState::getLastStarted());
    EXPECT_FALSE(CMsgUSCState::getLastSoftStop());
}

} // namespace
