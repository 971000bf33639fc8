#include "frame/testing/cthmtestenvironment.h"
#include "machine/ccvi/cconditionitems.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "machine/ccvi/cmsgccvlimit.h"
#include "messaging/msgi/imsgchannel.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace CCVI;

// Handlers run on the sending thread.
class ConditionMessagesTest : public THM::CThmTestEnvironment {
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

class CItemLog : public CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver {
public:
    CItemLog() { setDirectCall(true); }
    void onMessage(const CMsgCCVConditionItemStateChanged& m) override
    {
        log.push_back(std::to_string(m.mItemId) + (m.mFulFilled ? " 1" : " 0"));
    }
    std::vector<std::string> log;
};

TEST_F(ConditionMessagesTest, AnItemStateIsDeliveredOnlyWhenItChangesAndWritesItsName)
{
    CItemLog items;
    CMsgCCVConditionItemStateChanged::Sender sender;
    EXPECT_TRUE(CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(kMainShaftPositionSynchronized));
    for (const bool state : { false, false, true })
        sender.send(kMainShaftPositionSynchronized, state, false);
    EXPECT_EQ(items.log, (std::vector<std::string> { "51 0", "51 1" }));

    auto* message = CMsgCCVConditionItemStateChanged::create(false, kMainDriveUnblocked, false, false);
    std::string xml;
    SERI::CStringBufferWriter writer(xml);
    SERI::CObj2XMLStreamer out(&writer);
    out.streamObject(*message);
    EXPECT_NE(xml.find("MainDriveUnblocked"), std::string::npos) << xml;
    auto* read = CMsgCCVConditionItemStateChanged::create(false);
    SERI::CStringBufferReader reader(xml.c_str(), static_cast<std::int32_t>(xml.size()));
    SERI::CXML2ObjStreamer in(&reader);
    in.streamObject(*read);
    EXPECT_EQ(read->mItemId, kMainDriveUnblocked);
    message->destroy();
    read->destroy();
}

class CLimitLog : public CMsgCCVLimit::CMsgCCVLimitReceiver {
public:
    CLimitLog() { setDirectCall(true); }
    void onMessage(const CMsgCCVLimit& m) override { values.push_back(m.mValue); }
    std::vector<double> values;
};

TEST_F(ConditionMessagesTest, TheSmallestMaximumOfTheContributorsHolds)
{
    CLimitLog speed;
    speed.registerLimit("Speed");
    CMsgCCVLimit::Sender high;
    CMsgCCVLimit::Sender low;
    high.send(std::string("Speed"), 800.0, true, true);
    low.send(std::string("Speed"), 600.0, true, true);
    EXPECT_EQ(CMsgCCVLimit::CMsgCCVLimitReceiver::getLimitInt("Speed", true), 600);
    low.send(std::string("Speed"), 600.0, false, true);
    high.send(std::string("Speed"), 800.0, false, true);
    EXPECT_EQ(speed.values, (std::vector<double> { 800.0, 600.0, 800.0, CMsgCCVLimit::noMaximum() }));
    // A minimum of another name reaches nobody registered for Speed.
    high.send(std::string("Acceleration"), 5.0, true, false);
    EXPECT_EQ(speed.values.size(), 4u);
    EXPECT_EQ(CMsgCCVLimit::CMsgCCVLimitReceiver::getLimit("Acceleration", false), 5.0);
    high.send(std::string("Acceleration"), 5.0, false, false);
}

} // namespace
