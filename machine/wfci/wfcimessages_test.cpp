#include "machine/wfci/cmsgwfcacceptnewfootcontrol.h"
#include "machine/wfci/cmsgwfcnewfootcontroldetected.h"
#include "machine/wfci/cmsgwfcnewfootcontrolpedalpressed.h"
#include "machine/wfci/wfciregistration.h"

#include "messaging/msgi/imsgfactory.h"
#include "messaging/testing/msbitestsupport.h"
#include "trace/seri/cobj2xmlstreamer.h"
#include "trace/seri/cstringbufferreader.h"
#include "trace/seri/cstringbufferwriter.h"
#include "trace/seri/cxml2objstreamer.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using WFCI::CMsgWFCAcceptNewFootControl;
using WFCI::CMsgWFCNewFootControlDetected;
using WFCI::CMsgWFCNewFootControlPedalPressed;

class WfciTest : public MSBITest::WorkerFixture {};

std::string xmlOf(SERI::IComplexType& message)
{
    std::string xml;
    SERI::CStringBufferWriter writer(xml);
    SERI::CObj2XMLStreamer out(&writer);
    out.streamObject(message);
    return xml;
}

void readInto(const std::string& xml, SERI::IComplexType& message)
{
    SERI::CStringBufferReader reader(xml.c_str(), static_cast<std::int32_t>(xml.size()));
    SERI::CXML2ObjStreamer in(&reader);
    in.streamObject(message);
}

// A PC tool names the classes; each comes back with what it carried.
TEST_F(WfciTest, EachClassIsMadeByNameAndReadsItsAttributes)
{
    WFCI::registerMessages();
    for (const char* name : { CMsgWFCAcceptNewFootControl::kClassName, CMsgWFCNewFootControlDetected::kClassName,
             CMsgWFCNewFootControlPedalPressed::kClassName }) {
        MSGI::IMessage* made = MSGI::IMsgFactory::getInstance().createMessage(name);
        ASSERT_NE(made, nullptr) << name;
        EXPECT_STREQ(made->getClassName(), name);
        made->destroy();
    }

    CMsgWFCAcceptNewFootControl accept(true, "FC-17");
    const std::string xml = xmlOf(accept);
    EXPECT_LT(xml.find("<ID>"), xml.find("<Accept>")) << xml;
    CMsgWFCAcceptNewFootControl back;
    readInto(xml, back);
    EXPECT_TRUE(back.mAccept);
    EXPECT_EQ(back.mID, "FC-17");

    CMsgWFCNewFootControlPedalPressed pedal;
    pedal.mID = "FC-9";
    CMsgWFCNewFootControlPedalPressed pedalBack;
    readInto(xmlOf(pedal), pedalBack);
    EXPECT_EQ(pedalBack.mID, "FC-9");
}

class CAcceptRecorder : public CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlReceiver {
public:
    void onMessage(const CMsgWFCAcceptNewFootControl& message) override
    {
        std::lock_guard lock(mMutex);
        seen.push_back(message.mID + (message.mAccept ? "+" : "-"));
    }
    std::mutex mMutex;
    std::vector<std::string> seen;
};

TEST_F(WfciTest, TheSenderTakesAcceptThenID)
{
    std::unique_ptr<CAcceptRecorder> recorder;
    runOn(peer, [&] { recorder = std::make_unique<CAcceptRecorder>(); });
    runOn(worker, [] {
        CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlSender sender;
        EXPECT_NE(sender.send(true, std::string("FC-1")), 0U);
        EXPECT_NE(sender.send(false, std::string("FC-2")), 0U);
    });
    EXPECT_EQ(recorder->seen, (std::vector<std::string> { "FC-1+", "FC-2-" }));
    runOn(peer, [&] { recorder.reset(); });
}

} // namespace
