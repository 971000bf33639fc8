#include "machine/wfci/cmsgwfcacceptnewfootcontrol.h"
#include "machine/wfci/cmsgwfcnewfootcontroldetected.h"
#include "machine/wfci/cmsgwfcnewfootcontrolpedalpressed.h"
#include "machine/wfci/cmsgwfcrejectallfeetcontrols.h"
#include "machine/wfci/wfciregistration.h"

#include "messaging/testing/msgformtestsupport.h"
#include "messaging/testing/msbitestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using MSGITest::readXml;
using MSGITest::xmlOf;
using WFCI::CMsgWFCAcceptNewFootControl;
using WFCI::CMsgWFCNewFootControlDetected;
using WFCI::CMsgWFCNewFootControlPedalPressed;

class WfciTest : public MSBITest::WorkerFixture {};

// A PC tool names the classes (none while a pool is empty); each comes back
// with what it carried.
TEST_F(WfciTest, EachClassIsMadeByNameAndReadsItsAttributes)
{
    WFCI::registerMessages();
    MSGITest::expectMadeByName<CMsgWFCAcceptNewFootControl>();
    MSGITest::expectMadeByName<CMsgWFCNewFootControlDetected>();
    MSGITest::expectMadeByName<CMsgWFCNewFootControlPedalPressed>();
    MSGITest::expectMadeByName<WFCI::CMsgWFCRejectAllFeetControls>();

    CMsgWFCAcceptNewFootControl accept(true, "FC-17");
    const std::string xml = xmlOf(accept);
    EXPECT_LT(xml.find("<ID>"), xml.find("<Accept>")) << xml;
    CMsgWFCAcceptNewFootControl back;
    readXml(xml, back);
    EXPECT_TRUE(back.mAccept);
    EXPECT_EQ(back.mID, "FC-17");

    CMsgWFCNewFootControlPedalPressed pedal;
    pedal.mID = "FC-9";
    CMsgWFCNewFootControlPedalPressed pedalBack;
    readXml(xmlOf(pedal), pedalBack);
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
