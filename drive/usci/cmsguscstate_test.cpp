#include "drive/testing/umsitestsupport.h"
#include "drive/usci/cmsguscstate.h"
#include "machine/mssi/cmsgmssset.h"

#include <gtest/gtest.h>

#include <memory>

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

// The speed sensor's last request is kept the same way, before delivery.
class CSetLog : public MSSI::CMsgMSSSet::CMsgMSSSetReceiver {
public:
    CSetLog() { setDirectCall(true); }
    void onMessage(const MSSI::CMsgMSSSet& m) override
    {
        seenLast = MSSI::CMsgMSSSet::getLastState() == m.mState && MSSI::CMsgMSSSet::getLastValue() == m.mValue;
    }
    bool seenLast = false;
};

TEST_F(UpperShaftStateMessage, TheLastSpeedSensorRequestIsKeptBeforeItIsDelivered)
{
    std::unique_ptr<CSetLog> log;
    onThread([&] { log = std::make_unique<CSetLog>(); });
    MSSI::CMsgMSSSet::Sender sender;
    sender.send(static_cast<std::int32_t>(MSSI::eMSSKickback), 1u);
    EXPECT_TRUE(log->seenLast);
    EXPECT_EQ(MSSI::CMsgMSSSet::getLastState(), MSSI::eMSSKickback);
    EXPECT_EQ(MSSI::CMsgMSSSet::getLastValue(), 1u);
    onThread([&] { log.reset(); });
}

} // namespace
