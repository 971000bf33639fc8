#include "frame/testing/cthmtestenvironment.h"
#include "machine/mssi/cmsgmssset.h"
#include "messaging/msgi/imsgchannel.h"

#include <gtest/gtest.h>

namespace {

using namespace MSSI;

class SpeedSensorMessagesTest : public THM::CThmTestEnvironment {
protected:
    void SetUp() override
    {
        if (OSSI::hasInstance())
            OSSI::deleteInstance();
        CThmTestEnvironment::SetUp();
        MSGI::IMsgChannel::resetMessaging();
        MSGI::IMsgChannel::startMessaging();
    }
    void TearDown() override
    {
        MSGI::IMsgChannel::resetMessaging();
        CThmTestEnvironment::TearDown();
    }
};

class CSetLog : public CMsgMSSSet::CMsgMSSSetReceiver {
public:
    CSetLog() { setDirectCall(true); }
    void onMessage(const CMsgMSSSet& m) override
    {
        // The receiver already sees the new last state.
        seenLast = CMsgMSSSet::getLastState() == m.mState && CMsgMSSSet::getLastValue() == m.mValue;
    }
    bool seenLast = false;
};

TEST_F(SpeedSensorMessagesTest, TheLastRequestIsKeptBeforeItIsDelivered)
{
    CSetLog log;
    CMsgMSSSet::Sender sender;
    sender.send(static_cast<std::int32_t>(eMSSKickback), 1u);
    EXPECT_TRUE(log.seenLast);
    EXPECT_EQ(CMsgMSSSet::getLastState(), eMSSKickback);
    EXPECT_EQ(CMsgMSSSet::getLastValue(), 1u);
}

} // namespace
