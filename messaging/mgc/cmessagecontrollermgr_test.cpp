#include "messaging/mgc/cmessagecontrollermgr.h"

#include "messaging/mgc/cmessagereceiver.h"
#include "frame/bti/cscopedlock.h"
#include "messaging/mgc/cmessagesender.h"
#include "messaging/testing/cfakeprotocol.h"
#include "messaging/testing/mgctestsupport.h"
#include "messaging/msgi/cmsgvalue.h"
#include "messaging/msgi/imsgreceiverlist.h"
#include "messaging/msgi/msgiregistration.h"
#include "messaging/testing/msbitestsupport.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

using MGCTest::strings;
using MGCTest::textString;

class CValueListener : public MSGI::CMsgValue::CMsgValueReceiver {
public:
    void onMessage(const MSGI::CMsgValue& m) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(m.getName() + "=" + std::to_string(m.getValue()) + "#" + std::to_string(m.getSequenceNumber()));
        waitingOnArrival.push_back(OMThread::current()->pendingCount());
    }
    std::mutex mutex;
    std::vector<std::string> seen;
    // What else waited on the listener's thread as each message was handed over.
    std::vector<std::size_t> waitingOnArrival;
};

// Delivers through a list of its own instead of the channel's, as the
// parameter messages deliver through their ids' lists.
class CMsgOwnList : public MSGI::CTypedMessage<CMsgOwnList> {
public:
    ZEL_MESSAGE(CMsgOwnList)

    static auto attributes() { return std::make_tuple(MSGI::attribute("Value", &CMsgOwnList::mValue)); }

    static MSGI::IMsgReceiverList& ownList()
    {
        static auto* const list = new MSGI::IMsgReceiverList();
        return *list;
    }
    static std::uint32_t ownListCount()
    {
        BTI::CScopedLock guard(channel().getLock());
        return ownList().getCount();
    }

    bool dispatchToReceivers(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* target) override
    {
        return ownList().deliver(*this, target);
    }
    void listenToClass(MSGI::IMsgReceiver& receiver, bool on) override
    {
        CTypedMessage::listenToClass(receiver, on);
        BTI::CScopedLock guard(channel().getLock());
        if (on)
            ownList().add(&receiver);
        else
            ownList().remove(&receiver);
    }

private:
    std::int32_t mValue = 0;
};

class MessageControllerTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        MSGI::registerMessages();
        CMsgOwnList::registerCreator();
        booted = std::make_unique<MGCTest::CBootedManager<MGC::CMessageControllerMGR>>();
        protocol = booted->protocol.get();
        mgr = booted->manager.get();
        ASSERT_TRUE(booted->resolved);
        port5 = protocol->port(5);
        port6 = protocol->port(6);
        ASSERT_NE(port5, nullptr);
        ASSERT_NE(port6, nullptr);
        runOn(worker, [this] { sender = std::make_unique<MSGI::CMsgValue::CMsgValueSender>(); });
    }
    void TearDown() override
    {
        oxf::test::settle();
        sender.reset();
        listener.reset();
        booted.reset();
        WorkerFixture::TearDown();
    }
    void onManager(std::function<void()> work) { booted->onManager(std::move(work)); }
    void registration(bool on, const std::string& name)
    {
        port5->deliver(textString(std::string("<Register>") + (on ? "1" : "0") + " </Register>\r\n<MessageName>\""
            + name + "\"</MessageName>\r\n"));
        oxf::test::settle();
    }
    std::uint32_t publish(const std::string& name, double value)
    {
        std::uint32_t sequence = 0;
        runOn(worker, [&] { sequence = sender->send(name, value); });
        return sequence;
    }
    std::vector<std::string> sentTexts(SPDI::test::CFakePort& port)
    {
        std::vector<std::string> out;
        for (const std::string& d : port.takeSent()) {
            std::vector<std::string> s = strings(d);
            EXPECT_EQ(s.size(), 1u);
            out.push_back(s.empty() ? "" : s[0]);
        }
        return out;
    }
    void listen()
    {
        runOn(peer, [this] { listener = std::make_unique<CValueListener>(); });
    }
    static std::string sendRequest(const std::string& messageXml) { return textString(messageXml); }

    std::unique_ptr<MGCTest::CBootedManager<MGC::CMessageControllerMGR>> booted;
    SPDI::test::CFakeProtocol* protocol = nullptr;
    MGC::CMessageControllerMGR* mgr = nullptr;
    std::unique_ptr<MSGI::CMsgValue::CMsgValueSender> sender;
    std::unique_ptr<CValueListener> listener;
    SPDI::test::CFakePort* port5 = nullptr;
    SPDI::test::CFakePort* port6 = nullptr;
};

TEST_F(MessageControllerTest, RegisteredClassIsForwardedAsXml)
{
    registration(true, "CMsgValue");
    const std::uint32_t sequence = publish("abc", 1.5);
    EXPECT_EQ(sentTexts(*port5),
        (std::vector<std::string> { "<Message TYPE=\"CMsgValue\">\r\n"
                                    "  <Name>\"abc\"</Name>\r\n"
                                    "  <Value>1.500000e+00 </Value>\r\n"
                                    "</Message>\r\n"
                                    "<MessageId>"
            + std::to_string(sequence) + " </MessageId>\r\n" }));
}

TEST_F(MessageControllerTest, RegisteringTwiceMakesOneForwarder)
{
    registration(true, "CMsgValue");
    registration(true, "CMsgValue");
    EXPECT_EQ(mgr->getReceiver()->getForwarderCount(), 1u);
    publish("x", 2.0);
    EXPECT_EQ(sentTexts(*port5).size(), 1u);
    registration(false, "CMsgValue");
    publish("x", 3.0);
    EXPECT_EQ(sentTexts(*port5).size(), 0u) << "unregistered: detached";
    EXPECT_EQ(mgr->getReceiver()->getForwarderCount(), 1u);
    registration(true, "CMsgValue");
    publish("x", 4.0);
    EXPECT_EQ(sentTexts(*port5).size(), 1u);
}

TEST_F(MessageControllerTest, FirstRegistrationWithFalseMakesTheForwarderDetached)
{
    registration(false, "CMsgValue");
    EXPECT_NE(mgr->getReceiver()->findForwarder("CMsgValue"), nullptr);
    publish("x", 2.0);
    EXPECT_EQ(sentTexts(*port5).size(), 0u);
}

TEST_F(MessageControllerTest, ClassWithListsOfItsOwnIsForwardedUntilUnregisteredOrTerminated)
{
    std::unique_ptr<CMsgOwnList::CMsgOwnListSender> own;
    runOn(worker, [&] { own = std::make_unique<CMsgOwnList::CMsgOwnListSender>(); });
    const auto send = [&](std::int32_t value) { runOn(worker, [&] { own->send(value); }); };

    registration(true, "CMsgOwnList");
    registration(true, "CMsgOwnList");
    ASSERT_NE(mgr->getReceiver()->findForwarder("CMsgOwnList"), nullptr);
    EXPECT_EQ(CMsgOwnList::ownListCount(), 1u);
    send(7);
    oxf::test::settle();
    const std::vector<std::string> sent = sentTexts(*port5);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("<Value>7 </Value>"), std::string::npos) << sent[0];

    registration(false, "CMsgOwnList");
    EXPECT_EQ(CMsgOwnList::ownListCount(), 0u);
    send(8);
    oxf::test::settle();
    EXPECT_TRUE(sentTexts(*port5).empty());

    registration(true, "CMsgOwnList");
    onManager([this] { mgr->doTerminate(); });
    EXPECT_EQ(CMsgOwnList::ownListCount(), 0u) << "a destroyed forwarder leaves no entry";
    send(9);
    oxf::test::settle();
    runOn(worker, [&] { own.reset(); });
}

TEST_F(MessageControllerTest, BadRegistrationsAreTracedAndDoNotReuseTheRecord)
{
    testing::internal::CaptureStdout();
    registration(true, "CMsgNoSuchClass");
    // Without a name: the name of the request before must not be taken.
    registration(true, "CMsgValue");
    registration(false, "CMsgValue");
    port5->deliver(textString("<Register>1 </Register>\r\n"));
    port5->deliver(textString("<Register>1 </Reg"));
    oxf::test::settle();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("unknown message class CMsgNoSuchClass"), std::string::npos) << out;
    EXPECT_NE(out.find("not a registration"), std::string::npos) << out;
    publish("x", 2.0);
    EXPECT_EQ(sentTexts(*port5).size(), 0u) << "still detached";
    EXPECT_EQ(mgr->getReceiver()->getForwarderCount(), 1u);
}

TEST_F(MessageControllerTest, PortSixPublishesAndAnswers)
{
    listen();
    port6->deliver(textString("<Message TYPE=\"CMsgValue\">\r\n  <Name>\"speed\"</Name>\r\n"
                              "  <Value>2.500000e+00 </Value>\r\n</Message>\r\n"));
    oxf::test::settle();
    ASSERT_EQ(listener->seen.size(), 1u);
    const std::string seen = listener->seen[0];
    EXPECT_EQ(seen.substr(0, seen.find('#')), "speed=2.500000");
    const std::string sequence = seen.substr(seen.find('#') + 1);
    EXPECT_EQ(sentTexts(*port6),
        (std::vector<std::string> { "<Message TYPE=\"CMsgValue\">\r\n"
                                    "  <Name>\"speed\"</Name>\r\n"
                                    "  <Value>2.500000e+00 </Value>\r\n"
                                    "</Message>\r\n"
                                    "<MessageId>"
            + sequence
            + " </MessageId>\r\n"
              "<MessageName>\"CMsgValue\"</MessageName>\r\n" }));
}

TEST_F(MessageControllerTest, PortSixAnswersNullForUnknownAndBrokenMessages)
{
    listen();
    const std::string none
        = "<Message TYPE=\"NULL\"/><MessageId>-1 </MessageId>\r\n<MessageName>\"\"</MessageName>\r\n";
    testing::internal::CaptureStdout();
    port6->deliver({ textString("<Message TYPE=\"CMsgNoSuchClass\">\r\n</Message>\r\n"),
        textString("<Message TYPE=\"CMsgValue\">\r\n  <Name>\"half"), textString("") });
    oxf::test::settle();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(sentTexts(*port6), (std::vector<std::string> { none, none, none }));
    EXPECT_TRUE(listener->seen.empty()) << "a message read in part is not published";
}

TEST_F(MessageControllerTest, TwoRequestsInOneBurstAreBothHandled)
{
    listen();
    auto request = [](const char* name) {
        return textString(std::string("<Message TYPE=\"CMsgValue\">\r\n  <Name>\"") + name
            + "\"</Name>\r\n  <Value>1.000000e+00 </Value>\r\n</Message>\r\n");
    };
    port6->deliver({ request("a"), request("b") });
    oxf::test::advance(std::chrono::milliseconds(MGC::CMessageSender::kPaceLimitMs));
    ASSERT_EQ(listener->seen.size(), 2u);
    EXPECT_EQ(listener->seen[0].substr(0, 2), "a=");
    EXPECT_EQ(listener->seen[1].substr(0, 2), "b=");
    EXPECT_EQ(sentTexts(*port6).size(), 2u);
}

TEST_F(MessageControllerTest, LongBurstDoesNotEmptyTheEventPools)
{
    // Each datagram reports itself, and so does each answer; far more of
    // them than the event pools hold come before the controller runs.
    listen();
    for (int i = 0; i < 40; ++i)
        port6->deliver(textString("<Message TYPE=\"CMsgValue\">\r\n  <Name>\"n" + std::to_string(i)
            + "\"</Name>\r\n  <Value>1.000000e+00 </Value>\r\n</Message>\r\n"));
    for (int i = 0; i < 40; ++i)
        port5->deliver(textString("<Register>1 </Register>\r\n<MessageName>\"CMsgValue\"</MessageName>\r\n"));
    oxf::test::advance(std::chrono::milliseconds(MGC::CMessageSender::kPaceLimitMs));
    EXPECT_EQ(listener->seen.size(), 40u);
    EXPECT_EQ(sentTexts(*port6).size(), 40u);
    EXPECT_TRUE(takeAssertions().empty());
}

TEST_F(MessageControllerTest, ABurstIsPublishedNoFasterThanItsReceiversTakeIt)
{
    // A PC writing many requests at once must not outrun the receivers: each
    // message is published only when the previous one has been handled, so
    // nothing else ever waits on the receiving thread when one arrives.
    listen();
    for (int i = 0; i < 20; ++i)
        port6->deliver(textString("<Message TYPE=\"CMsgValue\">\r\n  <Name>\"n" + std::to_string(i)
            + "\"</Name>\r\n  <Value>1.000000e+00 </Value>\r\n</Message>\r\n"));
    oxf::test::advance(std::chrono::milliseconds(MGC::CMessageSender::kPaceLimitMs));
    ASSERT_EQ(listener->seen.size(), 20u);
    for (std::size_t i = 0; i < listener->seen.size(); ++i)
        EXPECT_EQ(listener->seen[i].substr(0, listener->seen[i].find('=')), "n" + std::to_string(i));
    EXPECT_EQ(listener->waitingOnArrival, std::vector<std::size_t>(20, 0));
    EXPECT_EQ(sentTexts(*port6).size(), 20u);
}

TEST_F(MessageControllerTest, AReceiverThatKeepsTheMessageHoldsTheNextRequestBackOnlyForAWhile)
{
    const MSGI::IMessage* kept = nullptr;
    struct CKeeper : MSGI::CMsgValue::CMsgValueReceiver {
        explicit CKeeper(const MSGI::IMessage*& slot)
            : mSlot(slot)
        {
        }
        void onMessage(const MSGI::CMsgValue& m) override
        {
            if (mSlot == nullptr) {
                m.addRef();
                mSlot = &m;
            }
        }
        const MSGI::IMessage*& mSlot;
    };
    std::unique_ptr<CKeeper> keeper;
    runOn(peer, [&] { keeper = std::make_unique<CKeeper>(kept); });
    listen();
    port6->deliver({ sendRequest("<Message TYPE=\"CMsgValue\">\r\n  <Name>\"a\"</Name>\r\n  <Value>1.000000e+00 </Value>\r\n</Message>\r\n"),
        sendRequest("<Message TYPE=\"CMsgValue\">\r\n  <Name>\"b\"</Name>\r\n  <Value>1.000000e+00 </Value>\r\n</Message>\r\n") });
    oxf::test::advance(std::chrono::milliseconds(MGC::CMessageSender::kPaceLimitMs / 2));
    EXPECT_EQ(listener->seen.size(), 1u) << "the first message is still held";
    oxf::test::advance(std::chrono::milliseconds(MGC::CMessageSender::kPaceLimitMs));
    EXPECT_EQ(listener->seen.size(), 2u);
    EXPECT_EQ(sentTexts(*port6).size(), 2u);
    runOn(peer, [&] { keeper.reset(); });
    ASSERT_NE(kept, nullptr);
    kept->release();
}

TEST_F(MessageControllerTest, WhatThePcSendsBeforeTheInitialiseStepIsHandledOnceItRuns)
{
    // The ports open a step before the controller starts: a registration and
    // a publication sent in between are not lost, and neither is what comes
    // after them.
    listen();
    booted.reset();
    booted
        = std::make_unique<MGCTest::CBootedManager<MGC::CMessageControllerMGR>>([](SPDI::test::CFakeProtocol& early) {
              early.port(5)->deliver(
                  textString("<Register>1 </Register>\r\n<MessageName>\"CMsgValue\"</MessageName>\r\n"));
              early.port(6)->deliver(textString("<Message TYPE=\"CMsgValue\">\r\n  <Name>\"early\"</Name>\r\n"
                                                "  <Value>1.000000e+00 </Value>\r\n</Message>\r\n"));
          });
    port5 = booted->protocol->port(5);
    port6 = booted->protocol->port(6);
    ASSERT_EQ(listener->seen.size(), 1u);
    EXPECT_EQ(listener->seen[0].substr(0, 6), "early=");
    EXPECT_EQ(sentTexts(*port6).size(), 1u);
    EXPECT_EQ(sentTexts(*port5).size(), 1u) << "the early publication is forwarded to the early registration";
    publish("late", 2.0);
    EXPECT_EQ(sentTexts(*port5).size(), 1u);
    registration(false, "CMsgValue");
    publish("later", 3.0);
    EXPECT_EQ(sentTexts(*port5).size(), 0u);
}

TEST_F(MessageControllerTest, UseOfAPortNeverOpenedIsReportedWhereItHappens)
{
    MGC::CMessageReceiver receiver(worker.thread.get());
    MGC::CMessageSender sender(worker.thread.get());
    receiver.closePort();
    sender.closePort();
    receiver.processReceived();
    sender.processReceived();
    EXPECT_EQ(takeAssertions(),
        (std::vector<std::string> {
            "cmessagereceiver:208", "cmessagesender:196", "cmessagereceiver:345", "cmessagesender:325" }));
}

TEST_F(MessageControllerTest, TerminateClosesBothPorts)
{
    onManager([this] { mgr->doTerminate(); });
    EXPECT_EQ(protocol->closed, (std::vector<std::uint8_t> { 5, 6 }));
    EXPECT_EQ(mgr->getReceiver(), nullptr);
    EXPECT_EQ(protocol->port(5), nullptr);
}

TEST_F(MessageControllerTest, TerminatingWhileABurstWaitsPublishesNoMore)
{
    listen();
    for (int i = 0; i < 5; ++i)
        port6->deliver(textString("<Message TYPE=\"CMsgValue\">\r\n  <Name>\"n" + std::to_string(i)
            + "\"</Name>\r\n  <Value>1.000000e+00 </Value>\r\n</Message>\r\n"));
    oxf::test::settle();
    onManager([this] { mgr->doTerminate(); });
    // However many went before the end, none goes after it.
    const std::size_t before = listener->seen.size();
    oxf::test::advance(std::chrono::milliseconds(MGC::CMessageSender::kPaceLimitMs * 2));
    EXPECT_EQ(listener->seen.size(), before);
    EXPECT_TRUE(takeAssertions().empty());
}

TEST_F(MessageControllerTest, PortThatDoesNotOpenFailsTheRelations)
{
    MGC::CMessageControllerMGR other;
    THM::registerThreadOwner(&other);
    oxf::test::Runner runner(other.getThread());
    bool resolved = true;
    runner.post([&] {
        other.doCreateSubSystem();
        resolved = other.doResolveRelations();
    });
    oxf::test::settle();
    EXPECT_FALSE(resolved) << "ports 5 and 6 are taken";
}

} // namespace
