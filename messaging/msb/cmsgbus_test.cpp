/*
 * Tests the bus through its manager, with real threads: the fixture makes the manager, runs its
 * life cycle steps on its own thread and waits for the threads to settle before a test looks at
 * results. Recording handlers subscribe to the bus and keep what they get, while a listener and a
 * sender on the typed channel check the bridge. The tests cover filtering by id, order by
 * priority, message lifetime, bridging without echo, the manager's start and terminate steps, and
 * a client whose queue is full. A test calls initialize() first unless it is about the time before
 * that.
 */
#include "messaging/msb/cmsgbus.h"

#include "frame/exmi/exceptions.h"
#include "frame/testing/exmitestsupport.h"
#include "frame/exmi/iexception.h"
#include "frame/exmi/iexmmgr.h"
#include "frame/symi/imanagercb.h"
#include "links/srci/cmsgsrctestcommand.h"
#include "messaging/msb/cbus2channel.h"
#include "messaging/msb/cmsgbusmgr.h"
#include "messaging/msbi/cmsgappmodestarted.h"
#include "messaging/msbi/cmsgbusclient.h"
#include "messaging/msbi/cmsgptuserconfirmed.h"
#include "messaging/msbi/cmsgsrccommand.h"
#include "messaging/msbi/cmsgsrcresponse.h"
#include "messaging/testing/msbitestsupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace {

using oxf::test::Runner;

// Keeps what reaches it, in order, as "<name>:<value>".
class CRecordingHandler : public MSBI::CMsgHandler {
public:
    explicit CRecordingHandler(std::string name, std::vector<std::string>* shared = nullptr)
        : mName(std::move(name))
        , mShared(shared)
    {
    }
    // Leaves the bus here so that the base class does not write its warning about a handler
    // deleted while still subscribed.
    ~CRecordingHandler() override
    {
        if (isSubscribedToBus())
            unsubscribe();
    }
    std::string getName() const override { return mName; }
    void onMsgSrcCommand(MSBI::CMsgSrcCommand& m) override { add("cmd", m.getCommand()); }
    void onMsgSrcResponse(MSBI::CMsgSrcResponse& m) override { add("resp", m.getResponse()); }
    void onMsgPTUserConfirmed(MSBI::CMsgPTUserConfirmed& m) override { add("conf", m.getConfirmation()); }
    void onMsgAppModeStarted(MSBI::CMsgAppModeStarted& m) override
    {
        // Packs both modes into one number: run mode 2 and sub mode 4 give 2004.
        add("mode", m.getRunMode() * 1000 + m.getSubMode());
    }
    void onSubscribed(bool added) override { subscribed.push_back(added); }
    void onUnsubscribed(bool removed) override { unsubscribed.push_back(removed); }

    // Empties the record as it returns it, so each check sees only what came since the last one.
    std::vector<std::string> take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mSeen, {});
    }

    // The bus's answers, in order: true when the call changed the list, false when it did not. The
    // bus gives them within the call itself, so they need no mutex here.
    std::vector<bool> subscribed;
    std::vector<bool> unsubscribed;

private:
    void add(const char* what, std::int32_t value)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const std::string entry = std::string(what) + ":" + std::to_string(value);
        mSeen.push_back(entry);
        // The shared list shows the order across handlers. Each handler locks only its own mutex;
        // the entries still do not collide, because one bus calls its handlers one after another
        // on its thread.
        if (mShared != nullptr)
            mShared->push_back(mName + "/" + entry);
    }

    std::string mName;
    std::vector<std::string>* mShared;
    std::mutex mMutex;
    std::vector<std::string> mSeen;
};

class CTypedCommandListener : public SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandReceiver {
public:
    void onMessage(const SRCI::CMsgSRCTestCommand& m) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        commands.push_back(m.getCommand());
    }
    std::mutex mutex;
    std::vector<std::int32_t> commands;
};

// Counts the answers of confirmation tokens. The counters are atomic because a token may answer on
// the manager's thread while the test reads them.
class CDoneCB : public SYMI::IManagerCB {
public:
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    std::atomic<int> done { 0 };
    std::atomic<int> failed { 0 };
};

// Stands in for the exception manager: keeps the abort exceptions.
class CFakeExmMGR : public EXMI::test::CRecordingExmMGR {
public:
    std::vector<std::string> aborts;

protected:
    void onRaised(EXMI::IException& exception) override
    {
        // Other kinds of exception are passed over. Origin and text are joined with a bar so that
        // one string comparison checks both.
        if (auto* abort = dynamic_cast<EXMI::CZEL_Abort*>(&exception))
            aborts.push_back(abort->getOrigin() + "|" + abort->getText());
    }
};

// A message that tells when it is gone.
class CMsgCounted : public MSBI::CMsgSrcCommand {
public:
    CMsgCounted(std::int32_t command, std::atomic<int>& gone)
        : CMsgSrcCommand(command)
        , mGone(gone)
    {
    }
    // Runs when the last reference is given back, which may be on the bus thread; hence the atomic
    // counter, which must outlive the message.
    ~CMsgCounted() override { ++mGone; }

private:
    std::atomic<int>& mGone;
};

// Owns the manager, the runner of its thread and the recording handlers, and takes them down in an
// order that lets each one leave while what it depends on still exists.
class MsgBusTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        mgr = std::make_unique<MSB::CMsgBusMGR>();
        THM::registerThreadOwner(mgr.get());
        MSBI::IMsgBusMGR::registerInstance(mgr.get());
        mgrRunner = std::make_unique<oxf::test::Runner>(mgr->getThread());
        // Done on the manager's thread because the bridge made along with the bus receives its
        // channel messages on the thread that made it.
        onManager([this] { mgr->doCreateSubSystem(); });
    }
    void TearDown() override
    {
        // Messages still under way are let through first. The handlers then go while the bus is
        // there to unsubscribe from, and the runner goes before the manager whose thread it runs.
        oxf::test::settle();
        handlers.clear();
        mgrRunner.reset();
        mgr.reset();
        WorkerFixture::TearDown();
    }

    void onManager(std::function<void()> work)
    {
        mgrRunner->post(std::move(work));
        oxf::test::settle();
    }
    void initialize()
    {
        onManager([this] { mgr->doInitialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&done))); });
        ASSERT_TRUE(mgr->getMsgBus()->isIdle());
        // On success doInitialize makes no call on the token, so a count of 1 shows that a token
        // let go without a failure counts as done.
        EXPECT_EQ(done.done.load(), 1);
    }
    // Makes a handler, sets its ids and only then subscribes it, so that its filter is complete
    // when the first message comes. The returned reference stays good as more handlers are added,
    // since the vector moves only the owning pointers.
    CRecordingHandler& handler(const char* name, std::initializer_list<std::int32_t> ids, std::int32_t priority = 1)
    {
        handlers.push_back(std::make_unique<CRecordingHandler>(name, &order));
        CRecordingHandler& h = *handlers.back();
        for (std::int32_t id : ids)
            h.setSubscribed(id, true);
        h.subscribe(priority);
        return h;
    }
    // Returns after the message has been through the bus. The message is usually deleted by then,
    // so tests check what the handlers recorded and not the message itself.
    void send(MSBI::IMsg* message)
    {
        mgr->getBus()->send(message);
        oxf::test::settle();
    }

    CDoneCB done;
    std::unique_ptr<MSB::CMsgBusMGR> mgr;
    std::unique_ptr<oxf::test::Runner> mgrRunner;
    std::vector<std::string> order;
    std::vector<std::unique_ptr<CRecordingHandler>> handlers;
};

// Id 40 stands for all ids: a handler with it set also takes message 35 and calls itself
// subscribed to 0, which it was never given. The handler with id 7 gets the first of the four
// messages only.
TEST_F(MsgBusTest, BitFortyTakesEveryMessageAndBitSevenOnlyTheCommand)
{
    initialize();
    CRecordingHandler& all = handler("all", { 40 });
    CRecordingHandler& seven = handler("seven", { 7 });
    send(new MSBI::CMsgSrcCommand(1));
    send(new MSBI::CMsgSrcResponse(3));
    send(new MSBI::CMsgPTUserConfirmed(0));
    send(new MSBI::CMsgAppModeStarted(2, 4));
    EXPECT_EQ(all.take(), (std::vector<std::string> { "cmd:1", "resp:3", "conf:0", "mode:2004" }));
    EXPECT_EQ(seven.take(), (std::vector<std::string> { "cmd:1" }));
    EXPECT_TRUE(seven.isSubscribed(7));
    EXPECT_FALSE(seven.isSubscribed(8));
    EXPECT_TRUE(all.isSubscribed(0));
}

// The list grows as low; high, low; high, newest, low: priority 2 goes in front, and the second
// handler of priority 1 goes before the first. The bridge, also of priority 1, was there earlier
// and stays last.
TEST_F(MsgBusTest, HigherPriorityFirstAndASecondSubscriptionChangesNothing)
{
    initialize();
    CRecordingHandler& low = handler("low", { 7 }, 1);
    CRecordingHandler& high = handler("high", { 7 }, 2);
    handler("newest", { 7 }, 1);
    // Refused because the handler is already in the list; its priority stays 2 and it does not get
    // the message twice.
    high.subscribe(5);
    EXPECT_EQ(high.subscribed, (std::vector<bool> { true, false }));
    send(new MSBI::CMsgSrcCommand(0));
    EXPECT_EQ(order, (std::vector<std::string> { "high/cmd:0", "newest/cmd:0", "low/cmd:0" }));

    low.unsubscribe();
    // The second call finds nothing to remove and is answered with false.
    low.unsubscribe();
    EXPECT_EQ(low.unsubscribed, (std::vector<bool> { true, false }));
    order.clear();
    send(new MSBI::CMsgSrcCommand(2));
    EXPECT_EQ(order, (std::vector<std::string> { "high/cmd:2", "newest/cmd:2" }));
}

// Fixes the exact trace texts, double blanks included, for values in and out of range. An unknown
// command or response is called invalid, while an unknown confirmation leaves the end of the text
// empty.
TEST_F(MsgBusTest, DetailsOfTheMessages)
{
    struct {
        MSBI::IMsg* message;
        const char* text;
    } cases[] = {
        { new MSBI::CMsgSrcCommand(1), "MsgSrcCommand  eStep" },
        { new MSBI::CMsgSrcCommand(5), "MsgSrcCommand  invalid command" },
        { new MSBI::CMsgSrcResponse(4), "MsgSrcResponse  eTestFailed" },
        { new MSBI::CMsgSrcResponse(-1), "MsgSrcResponse  invalid response!" },
        { new MSBI::CMsgPTUserConfirmed(1), "MsgPTUserConfirmed   Confirmation: eConfirmedCancelled" },
        { new MSBI::CMsgPTUserConfirmed(7), "MsgPTUserConfirmed   Confirmation: " },
        { new MSBI::CMsgAppModeStarted(0, 0), "MsgAppModeStarted  " },
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.message->describe(), c.text);
        // These messages never reach a bus and start with a count of 0. A lone release would take
        // the count to -1 and destroy nothing; going 0, 1, 0 deletes the message.
        c.message->addRef();
        c.message->release();
    }
}

// Checks both guards against echo. Command 1 enters by the channel and must not be sent back
// there, or the listener would hold 1 twice; command 2 enters by the bus and must not come back
// onto it.
TEST_F(MsgBusTest, BridgeForwardsBothWaysWithoutEcho)
{
    initialize();
    CRecordingHandler& seven = handler("seven", { 7 });
    CTypedCommandListener* listener = nullptr;
    // Made on the peer thread, since a receiver gets its messages on the thread that made it.
    runOn(peer, [&] { listener = new CTypedCommandListener(); });
    std::unique_ptr<CTypedCommandListener> hold(listener);

    SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender* sender = nullptr;
    runOn(worker, [&] { sender = new SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender(); });
    std::unique_ptr<SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender> holdSender(sender);
    runOn(worker, [&] { sender->send(1); });
    EXPECT_EQ(seven.take(), (std::vector<std::string> { "cmd:1" }));
    // The listener has this 1 straight from the sender, not by way of the bridge.
    EXPECT_EQ(listener->commands, (std::vector<std::int32_t> { 1 }));

    // Put on the bus by another handler: reaches the channel once.
    send(new MSBI::CMsgSrcCommand(2));
    EXPECT_EQ(seven.take(), (std::vector<std::string> { "cmd:2" }));
    EXPECT_EQ(listener->commands, (std::vector<std::int32_t> { 1, 2 }));
    // Gives a late echo of command 2 time to arrive before the record is checked to be empty.
    oxf::test::settle();
    EXPECT_EQ(seven.take(), (std::vector<std::string> {}));
    // Leaves the channel before the owning pointer deletes the listener at the end of the test.
    listener->detachFromChannel();
}

// The modes kept by the enter step are what the start step sends: 2 and 4 arrive as 2004. The done
// count is 2 because initialize() already brought it to 1.
TEST_F(MsgBusTest, StartStepTellsTheRunModeEntered)
{
    initialize();
    CRecordingHandler& modes = handler("modes", { 35 });
    onManager([this] {
        mgr->doEnterRunMode(SYMI::ERunModes::Service, SYMI::ESYMISubModes::IdleProduction,
            SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&done)));
        mgr->doStart();
    });
    EXPECT_EQ(done.done.load(), 2);
    EXPECT_EQ(modes.take(), (std::vector<std::string> { "mode:2004" }));
}

// An early message is deleted at once and not kept for later: after initialisation the handler
// sees command 1 but never command 0.
TEST_F(MsgBusTest, MessageBeforeInitialisationIsReleasedNotHandled)
{
    CRecordingHandler& seven = handler("seven", { 7 });
    std::atomic<int> gone { 0 };
    send(new CMsgCounted(0, gone));
    EXPECT_EQ(gone.load(), 1);
    EXPECT_EQ(seven.take(), (std::vector<std::string> {}));
    initialize();
    send(new CMsgCounted(1, gone));
    EXPECT_EQ(gone.load(), 2);
    EXPECT_EQ(seven.take(), (std::vector<std::string> { "cmd:1" }));
}

TEST_F(MsgBusTest, TerminateEndsTheBus)
{
    initialize();
    onManager([this] { mgr->doTerminate(); });
    // The manager gives up its pointer before it sends the terminate event, so neither it nor the
    // general lookup finds the bus any more.
    EXPECT_EQ(mgr->getBus(), nullptr);
    EXPECT_EQ(MSBI::findBus(), nullptr);
}

TEST_F(MsgBusTest, HandlerDeletedWhileSubscribedIsUnsubscribedWithAWarning)
{
    initialize();
    class CPlain : public MSBI::CMsgHandler {
    public:
        std::string getName() const override { return "plain"; }
    };
    auto plain = std::make_unique<CPlain>();
    plain->subscribe(1);
    // Two items: the bridge, which subscribed when the bus was made, and this handler. One is left
    // after the deletion.
    ASSERT_EQ(mgr->getMsgBus()->getItems().size(), 2u);
    testing::internal::CaptureStdout();
    plain.reset();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(
        out.find("MSBI::CMsgHandler deleted while still subscribed - handler will be unsubscribed!"), std::string::npos)
        << out;
    EXPECT_EQ(mgr->getMsgBus()->getItems().size(), 1u);
}

// A client whose thread has a queue of two events and is never started.
class CCountingClient : public MSBI::CMsgBusClient {
public:
    using CMsgBusClient::CMsgBusClient;
    std::string getName() const override { return "CCountingClient"; }
    void onMsgSrcCommand(MSBI::CMsgSrcCommand&) override { ++commands; }
    std::atomic<int> commands { 0 };
};

// First a client on a running thread gets its command there. Then a second client, on a thread
// that never empties its queue of two, is sent three commands: two fill the queue and the third is
// refused, which must give one trace line and one abort exception.
TEST_F(MsgBusTest, ClientRunsOnItsThreadAndAFullQueueAborts)
{
    initialize();
    CFakeExmMGR exm;
    THM::registerThreadOwner(&exm);
    EXMI::IExmMGR::registerInstance(&exm);

    auto client = std::make_unique<CCountingClient>(peer.thread.get());
    client->setSubscribed(7, true);
    client->subscribe(1);
    ASSERT_TRUE(client->startBehavior());
    oxf::test::settle();
    send(new MSBI::CMsgSrcCommand(0));
    EXPECT_EQ(client->commands.load(), 1);
    // Leaves before the second part, so that only the client with the stalled thread gets the
    // three commands.
    client->unsubscribe();

    OMThread stalled("Stalled", 0, OXF::defaultStackSize, 2, false);
    auto full = std::make_unique<CCountingClient>(&stalled);
    full->setSubscribed(7, true);
    full->subscribe(1);
    testing::internal::CaptureStdout();
    // Only the third message carries command 2, so the eStop in the trace text proves that it was
    // the third that was refused.
    for (int i = 0; i < 3; ++i)
        mgr->getBus()->send(new MSBI::CMsgSrcCommand(i == 2 ? 2 : 0));
    oxf::test::settle();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("EventQueue is FULL: CMsgBusClient::dispatchMsg MsgSrcCommand  eStop to CCountingClient"),
        std::string::npos)
        << out;
    EXPECT_EQ(exm.aborts, (std::vector<std::string> { "CCountingClient|EventQueue is Full!" }));
    // Client and registration are cleared here because the stalled thread and the exception
    // manager are locals that end with the test.
    full->unsubscribe();
    full.reset();
    EXMI::IExmMGR::clearInstance(&exm);
}

} // namespace
