/*
 * Drives the ADX service from outside through a fake port: raw frames go in, and the replies, the
 * service's state name and the parameter requests it sends on are checked. The fixture boots a
 * data exchange manager and takes its service and port 4. Many cases first start the service and
 * acknowledge its "Started" notification, which brings it to AcceptCommand. Delivering a frame
 * settles the workers before anything is checked, and reading the sent frames empties the port's
 * list, so a check sees only what came since the last reading. Time limits are pinned by advancing
 * the test clock to just below the limit and then onto it.
 */
#include "links/adx/cservice.h"

#include "frame/symi/imanagercb.h"
#include "frame/thm/cthreadmgr.h"
#include "links/adx/cadxparamhandler.h"
#include "links/adx/cdataexchangemgr.h"
#include "links/adx/ccommandfactory.h"
#include "links/adx/cmachinemode.h"
#include "links/testing/adxtestsupport.h"
#include "messaging/testing/mgctestsupport.h"
#include "messaging/testing/msbitestsupport.h"
#include "oxf/TestRunner.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ADX {
namespace {

    using namespace std::chrono_literals;
    using ADXTest::acknowledge;
    using ADXTest::command;
    using ADXTest::element;
    using ADXTest::elementU32;
    using ADXTest::parse;
    using ADXTest::u32;

    // Records the change requests the data exchange sends.
    class CChangeListener : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
    public:
        // Keeps the LAYER_TEMP value as "id=text", so that a table can compare plain strings; a
        // float of -1.5 becomes "-1.500000" through std::to_string. A missing value, or one of a
        // type not tested below, stays "?".
        void onMessage(const PARI::CMsgPARChangeParameter& message) override
        {
            // The listener is registered on the peer worker while the test thread calls take(), so
            // both lock the list.
            std::lock_guard<std::mutex> lock(mutex);
            PARI::CParameterPtr p = message.getParameter();
            PARI::CVariant* v = p->getValue(PARI::LAYER_TEMP);
            std::string text = "?";
            if (v != nullptr && v->isBool())
                text = v->getBool() ? "true" : "false";
            else if (v != nullptr && v->isInt())
                text = std::to_string(v->getInt());
            else if (v != nullptr && v->isFloat())
                text = std::to_string(v->getFloat());
            else if (v != nullptr && v->isString())
                text = v->getString();
            seen.push_back(std::to_string(p->getId()) + "=" + text);
        }
        std::vector<std::string> take()
        {
            // Swapping in an empty list under the lock hands out each request once, so a table
            // case is not charged with the requests of the case before it.
            std::lock_guard<std::mutex> lock(mutex);
            return std::exchange(seen, {});
        }
        std::mutex mutex;
        std::vector<std::string> seen;
    };

    class CDone : public SYMI::IManagerCB {
    public:
        void onDone() override { ++count; }
        void onFatalError() override {}
        std::atomic<int> count { 0 };
    };

    // Builds an integer parameter. Without limits both bounds are null, and the ParameterData
    // record then carries no Min and Max; with limits they are 0 and 99.
    PARI::CParameterPtr intParameter(PARI::PARAM_ID id, std::int32_t value, bool limits = false)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value),
            limits ? new PARI::CVariant(std::int32_t { 0 }) : nullptr,
            limits ? new PARI::CVariant(std::int32_t { 99 }) : nullptr));
    }

    // A command whose result comes when the test says so, as a storage
    // request's would.
    class CHangingCommand : public CCmdBase {
    public:
        CHangingCommand(const CADXInputStreamPtr& stream, std::uint32_t blockLength)
        {
            readParameters(*stream, blockLength);
        }
        // Returning true here does not end the command: as isAsynchronous() is true too, the
        // service stays in ProcessCommand until notifyDone() is called or its time runs out.
        bool execute() override { return true; }
        const char* getName() const override { return "Hang"; }
        std::string getStatus() override
        {
            // Code 0 counts as success, so notifyDone(0) answers Result "true", while
            // notifyDone(17) answers "false" with 17 as the message.
            buildStatus(getMessageCode() == 0);
            return mStatus;
        }
        bool isAsynchronous() const override { return true; }
    };

    class ADXServiceTest : public MSBITest::WorkerFixture {
    protected:
        void SetUp() override
        {
            WorkerFixture::SetUp();
            booted = std::make_unique<MGCTest::CBootedManager<CDataExchangeMGR>>();
            // The manager, service and port are borrowed from booted, so these pointers must not
            // be used once TearDown() has reset it.
            manager = booted->manager.get();
            service = manager->getService();
            ASSERT_NE(service, nullptr);
            port = booted->protocol->port(4);
            ASSERT_NE(port, nullptr);
        }
        // The order matters. Pending work settles first, then the extra commands go, because their
        // factory may capture this fixture. The listener is destroyed on the peer worker where it
        // was created, and only then does the booted manager go, before the base fixture.
        void TearDown() override
        {
            oxf::test::settle();
            CCommandFactory::setExtraCommands({});
            if (listener)
                runOn(peer, [this] { listener.reset(); });
            booted.reset();
            WorkerFixture::TearDown();
        }
        void start()
        {
            booted->onManager([this] { manager->doStart(); });
        }
        // Started, "Started" acknowledged.
        void startOnline()
        {
            start();
            // Counting the frames also takes the notification off the port; left there, it would
            // make the first ask() of a test see two frames.
            ASSERT_EQ(sent().size(), 1u);
            deliver(acknowledge());
            ASSERT_STREQ(service->getStateName(), "AcceptCommand");
        }
        // Returns only when the workers have settled, so the caller can check state and replies at
        // once. Tests that need the service caught halfway, or two frames in a row, call
        // port->deliver() directly.
        void deliver(const std::string& bytes)
        {
            port->deliver(bytes);
            oxf::test::settle();
        }
        std::vector<std::string> sent() { return port->takeSent(); }
        // The one reply to a request.
        ADXTest::CReply ask(const std::string& request)
        {
            deliver(request);
            const std::vector<std::string> frames = sent();
            // ASSERT cannot be used in a function that returns a value. With no frame a default
            // CReply goes back, so the caller's field checks fail instead of front() reading an
            // empty vector.
            EXPECT_EQ(frames.size(), 1u);
            return frames.empty() ? ADXTest::CReply() : parse(frames.front());
        }
        void listen(PARI::PARAM_ID id)
        {
            // The first call creates the listener on the peer worker; later calls add further ids
            // to the same one, so a single list collects the requests for all of them.
            runOn(peer, [this, id] {
                if (!listener)
                    listener = std::make_unique<CChangeListener>();
                listener->listenToParameter(id, true);
            });
        }

        std::unique_ptr<MGCTest::CBootedManager<CDataExchangeMGR>> booted;
        CDataExchangeMGR* manager = nullptr;
        CService* service = nullptr;
        SPDI::test::CFakePort* port = nullptr;
        std::unique_ptr<CChangeListener> listener;
    };

    TEST_F(ADXServiceTest, StartSendsTheMachineStateFirstAndAnyAcknowledgeCounts)
    {
        EXPECT_STREQ(service->getStateName(), "Constructed");
        EXPECT_TRUE(sent().empty()) << "nothing before the start";
        start();
        const std::vector<std::string> frames = sent();
        ASSERT_EQ(frames.size(), 1u);
        // Lengths count the bytes after them. The State element takes 4 + 5 + 4 + 7 = 20 bytes,
        // which is 0x14. The body is the name with its length, 4 + 12, plus that block length and
        // block, 4 + 20, so 40 or 0x28. The four leading bytes and the body length bring the frame
        // to 48.
        const std::string expected = std::string("\xAA\x77\x23\x55", 4) + u32(0x28) + u32(12) + "MachineState"
            + u32(0x14) + u32(5) + "State" + u32(7) + "Started";
        EXPECT_EQ(frames[0], expected);
        EXPECT_EQ(frames[0].size(), 48u);
        EXPECT_STREQ(service->getStateName(), "SendNotification");

        // The acknowledge carries the result "false" and still moves the service on: its arrival
        // counts, not what it says.
        deliver(acknowledge("false"));
        EXPECT_STREQ(service->getStateName(), "AcceptCommand");
        EXPECT_TRUE(sent().empty()) << "an acknowledge gets no answer";
    }

    TEST_F(ADXServiceTest, GetMachineModeAnswersTheRunMode)
    {
        startOnline();
        ADXTest::CReply reply = ask(command("GetMachineMode"));
        ASSERT_TRUE(reply.valid);
        EXPECT_EQ(reply.name, "MachineMode");
        EXPECT_EQ(reply.fields["Mode"], "Sewing");
        EXPECT_EQ(reply.fields["EbyRunningAllowed"], "false");
        // 0x43 is 67: the name takes 4 + 11, the block length 4, Mode with "Sewing" 4 + 4 + 4 + 6
        // = 18, and EbyRunningAllowed with "false" 4 + 17 + 4 + 5 = 30.
        EXPECT_EQ(reply.bodyLength, 0x43u);

        booted->onManager(
            [this] { manager->doEnterRunMode(SYMI::ERunModes::Service, SYMI::ESYMISubModes::Default, {}); });
        EXPECT_EQ(service->getRunMode(), 2);
        // The command takes no parameters, and an element it does not know must neither spoil the
        // reply nor stop it.
        reply = ask(command("GetMachineMode", element("Ignored", "x")));
        EXPECT_EQ(reply.fields["Mode"], "Service");
        EXPECT_STREQ(service->getStateName(), "AcceptCommand");

        // Values on both sides of the table must give a name instead of reading outside it; 6 is
        // still a named mode and 7 is already "Unknown".
        for (int mode : { -1, 7, 9, 1000 })
            EXPECT_STREQ(CMachineMode::modeName(mode), "Unknown");
        EXPECT_STREQ(CMachineMode::modeName(6), "StitchRegulator");
    }

    TEST_F(ADXServiceTest, ChangeParameterSendsOnlyAWholeValueOfTheDeclaredTypeAndRefusesTheRest)
    {
        listen(PARI::SEW_SEGMENT_CHANGE);
        listen(PARI::SEW_COMBINATION_ID);
        listen(PARI::SEW_PATTERN_ID);
        listen(PARI::SEW_THREAD_TENSION_OFFSET);
        // The owner's last announcement gives the limits.
        runOn(peer, [] {
            // Announces the value 1 with the limits 0 and 100. The cases below rest on them: 100
            // is accepted, while 101 and -1 are refused.
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(PARI::CParameterPtr(new PARI::CParameter(
                PARI::SEW_COMBINATION_ID, new PARI::CVariant(1), new PARI::CVariant(0), new PARI::CVariant(100))));
        });
        startOnline();
        const std::string boolId = std::to_string(PARI::SEW_SEGMENT_CHANGE);
        const std::string intId = std::to_string(PARI::SEW_COMBINATION_ID);
        const std::string floatId = std::to_string(PARI::SEW_THREAD_TENSION_OFFSET);
        const auto change = [](PARI::PARAM_ID id, const std::string& value) {
            return elementU32("Id", id) + element("Value", value);
        };
        // Message 5 answers an Id that leads to no parameter: two bytes long, missing or unknown.
        // Message 6 answers a value that does not suit the parameter. Text must match to its end,
        // apart from a trailing blank, so "12 " passes and "12abc" does not, and "True" is no
        // bool. 99999999999 does not fit 32 bits. For the float, 1e309 is beyond a double, while
        // 1e39 fits a double but not a 32-bit float, whose largest value is about 3.4e38. Refused
        // cases expect an empty request list.
        struct {
            std::string parameters;
            std::string result;
            std::uint32_t message;
            std::vector<std::string> requests;
        } cases[] = {
            { element("Id", std::string("\x14\x00", 2)) + element("Value", "true"), "false", 5, {} },
            { change(PARI::SEW_SEGMENT_CHANGE, "true"), "true", 0, { boolId + "=true" } },
            { change(PARI::SEW_SEGMENT_CHANGE, "false"), "true", 0, { boolId + "=false" } },
            { change(PARI::SEW_SEGMENT_CHANGE, "True"), "false", 6, {} },
            { element("Other", "zz") + change(PARI::SEW_COMBINATION_ID, "12 "), "true", 0, { intId + "=12" } },
            { change(PARI::SEW_COMBINATION_ID, "100"), "true", 0, { intId + "=100" } },
            { change(PARI::SEW_COMBINATION_ID, "12abc"), "false", 6, {} },
            { change(PARI::SEW_COMBINATION_ID, "abc"), "false", 6, {} },
            { change(PARI::SEW_COMBINATION_ID, ""), "false", 6, {} },
            { change(PARI::SEW_COMBINATION_ID, "1e309"), "false", 6, {} },
            { change(PARI::SEW_COMBINATION_ID, "101"), "false", 6, {} },
            { change(PARI::SEW_COMBINATION_ID, "-1"), "false", 6, {} },
            { change(PARI::SEW_COMBINATION_ID, "99999999999"), "false", 6, {} },
            { change(PARI::SEW_THREAD_TENSION_OFFSET, "-1.5e+00 "), "true", 0, { floatId + "=-1.500000" } },
            { change(PARI::SEW_THREAD_TENSION_OFFSET, "nan"), "false", 6, {} },
            { change(PARI::SEW_THREAD_TENSION_OFFSET, "-inf"), "false", 6, {} },
            { change(PARI::SEW_THREAD_TENSION_OFFSET, "1e309"), "false", 6, {} },
            { change(PARI::SEW_THREAD_TENSION_OFFSET, "1e39"), "false", 6, {} },
            { change(PARI::SEW_PATTERN_ID, "P 1"), "true", 0, { std::to_string(PARI::SEW_PATTERN_ID) + "=P 1" } },
            { change(static_cast<PARI::PARAM_ID>(1087), "1"), "false", 5, {} },
            { elementU32("Id", 0xFFFFFFFF) + element("Value", "1"), "false", 5, {} },
            { elementU32("Id", 5000) + element("Value", "1"), "false", 5, {} },
            { element("Value", "1"), "false", 5, {} },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.parameters);
            ADXTest::CReply reply = ask(command("ChangeParameter", c.parameters));
            ASSERT_TRUE(reply.valid);
            EXPECT_EQ(reply.name, "Status");
            EXPECT_EQ(reply.fields["Result"], c.result);
            // Result travels as text but Message as a four-byte number, so the latter is compared
            // with the bytes u32() makes.
            EXPECT_EQ(reply.fields["Message"], u32(c.message));
            oxf::test::settle();
            EXPECT_EQ(listener->take(), c.requests);
            EXPECT_STREQ(service->getStateName(), "AcceptCommand");
        }
        // Clears the announced values, so that the limits 0 to 100 do not reach into another test.
        PARI::resetLatestValues();
    }

    TEST_F(ADXServiceTest, AHugeAnnouncedValueReadsOnlyWhatTheMessageHolds)
    {
        startOnline();
        // 60 bytes that announce a value of almost 4 GiB.
        const std::string parameters
            = elementU32("Id", PARI::SEW_COMBINATION_ID) + u32(5) + "Value" + u32(0xFFFFFFF0) + "12 ";
        // The frame's own length is right and only the inner value length lies: it announces
        // 4294967280 bytes where three follow. The value must end with the message, giving "12 ",
        // which is accepted as 12.
        const std::string request = command("ChangeParameter", parameters);
        ADXTest::CReply reply = ask(request);
        EXPECT_EQ(reply.fields["Result"], "true");
        reply = ask(command("GetMachineMode"));
        EXPECT_EQ(reply.fields["Mode"], "Sewing") << "the next frame is served";
    }

    TEST_F(ADXServiceTest, UnknownAndCutFramesGetNoReplyAndTheNextIsServed)
    {
        startOnline();
        // An unknown name, a known name in the wrong case, a reply's name used as a command, a
        // body of two bytes, and a frame that stops within its leading bytes.
        for (const std::string& bad : { command("NoSuchCommand", element("A", "b")), command("getmachinemode"),
                 command("Status", element("Result", "true")), ADXTest::frame(std::string("\x05\x00", 2)),
                 std::string("\xAA\x77", 2) }) {
            // The bad frame is delivered without reading the port, so the single frame that ask()
            // expects also proves that the bad one drew no answer.
            port->deliver(bad);
            ADXTest::CReply reply = ask(command("GetMachineMode"));
            EXPECT_EQ(reply.fields["Mode"], "Sewing");
            EXPECT_STREQ(service->getStateName(), "AcceptCommand");
        }
    }

    TEST_F(ADXServiceTest, ACommandInsteadOfTheAcknowledgeGoesOfflineUnexecuted)
    {
        listen(PARI::SEW_COMBINATION_ID);
        start();
        ASSERT_EQ(sent().size(), 1u);
        // The request itself is valid and would set the parameter to 3. Only its timing is wrong,
        // as the service is still waiting for an acknowledge.
        deliver(command("ChangeParameter", elementU32("Id", PARI::SEW_COMBINATION_ID) + element("Value", "3 ")));
        EXPECT_STREQ(service->getStateName(), "Offline");
        EXPECT_TRUE(sent().empty());
        EXPECT_TRUE(listener->take().empty()) << "deleted unexecuted";
        // The offline pause lasts 2000 ms: after 1999 ms it still holds, and one more millisecond
        // leads to AcceptCommand. The ask() that follows also shows that no notification is sent
        // on the way back, since it expects one frame only.
        oxf::test::advance(1999ms);
        EXPECT_STREQ(service->getStateName(), "Offline");
        oxf::test::advance(1ms);
        EXPECT_STREQ(service->getStateName(), "AcceptCommand");
        EXPECT_EQ(ask(command("GetMachineMode")).fields["Mode"], "Sewing");
    }

    TEST_F(ADXServiceTest, AMissingAcknowledgeGoesOfflineWithoutASecondTry)
    {
        start();
        ASSERT_EQ(sent().size(), 1u);
        // The acknowledge has 1000 ms to arrive. The 2000 ms offline pause starts when that time
        // is up, so commands are accepted again 3000 ms after the notification.
        oxf::test::advance(999ms);
        EXPECT_STREQ(service->getStateName(), "SendNotification");
        oxf::test::advance(1ms);
        EXPECT_STREQ(service->getStateName(), "Offline");
        oxf::test::advance(2000ms);
        EXPECT_STREQ(service->getStateName(), "AcceptCommand");
        EXPECT_TRUE(sent().empty()) << "the notification is not sent again";
        // A late acknowledge is no command.
        deliver(acknowledge());
        EXPECT_TRUE(sent().empty());
        EXPECT_STREQ(service->getStateName(), "AcceptCommand");
    }

    TEST_F(ADXServiceTest, ChangesBeforeAcceptTravelInOneParameterDataAfterTheMachineState)
    {
        // These changes come before the start, so they have to be kept. The second change of
        // SEW_COMBINATION_ID replaces the first: 7 is never sent.
        service->onParameterChanged(intParameter(PARI::SEW_COMBINATION_ID, 7, true));
        service->onParameterChanged(intParameter(PARI::SEW_COMBINATION_SCALE_X, 5));
        service->onParameterChanged(intParameter(PARI::SEW_COMBINATION_ID, 8, true));
        start();
        std::vector<std::string> frames = sent();
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(parse(frames[0]).name, "MachineState");
        deliver(acknowledge());
        frames = sent();
        ASSERT_EQ(frames.size(), 1u);
        ADXTest::CReply data = parse(frames[0]);
        ASSERT_TRUE(data.valid);
        EXPECT_EQ(data.name, "ParameterData");
        ASSERT_EQ(data.records, (std::vector<std::string> { "Parameter", "Parameter" }));
        // The renewed parameter moves behind the other one, so the order is that of the latest
        // changes: scale first, then the combination id with 8.
        EXPECT_EQ(data.fields["Parameter#0/Id"], u32(PARI::SEW_COMBINATION_SCALE_X));
        EXPECT_EQ(data.fields["Parameter#0/Value"], "5 ");
        // Absent bounds are left out of the record, not sent as empty elements.
        EXPECT_EQ(data.fields.count("Parameter#0/Min"), 0u);
        EXPECT_EQ(data.fields.count("Parameter#0/Max"), 0u);
        EXPECT_EQ(data.fields["Parameter#1/Id"], u32(PARI::SEW_COMBINATION_ID));
        EXPECT_EQ(data.fields["Parameter#1/Value"], "8 ");
        EXPECT_EQ(data.fields["Parameter#1/Min"], "0 ");
        EXPECT_EQ(data.fields["Parameter#1/Max"], "99 ");
        deliver(acknowledge());
        EXPECT_TRUE(sent().empty());
        EXPECT_STREQ(service->getStateName(), "AcceptCommand");
    }

    TEST_F(ADXServiceTest, ABurstOfChangesWhileTheServiceIsBusyPostsOnce)
    {
        startOnline();
        std::mutex mutex;
        std::condition_variable wake;
        bool busy = false;
        bool release = false;
        oxf::test::Runner runner(manager->getThread());
        // Blocks the manager's thread until release is set, so that the changes below pile up
        // while nothing can send them.
        runner.post([&] {
            std::unique_lock<std::mutex> lock(mutex);
            busy = true;
            wake.notify_all();
            wake.wait(lock, [&] { return release; });
        });
        {
            // Waiting for busy makes sure the blocking job is really running; otherwise the first
            // changes could be handled before the thread is held.
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] { return busy; });
        }
        // A thousand changes of one id, 0 to 999, must shrink to one frame with one record that
        // holds the last value, 999.
        for (int i = 0; i < 1000; ++i)
            service->onParameterChanged(intParameter(PARI::SEW_COMBINATION_ID, i));
        {
            std::lock_guard<std::mutex> lock(mutex);
            release = true;
        }
        wake.notify_all();
        oxf::test::settle();
        const std::vector<std::string> frames = sent();
        ASSERT_EQ(frames.size(), 1u);
        ADXTest::CReply data = parse(frames[0]);
        EXPECT_EQ(data.records.size(), 1u);
        EXPECT_EQ(data.fields["Parameter#0/Value"], "999 ");
        EXPECT_TRUE(takeAssertions().empty());
    }

    TEST_F(ADXServiceTest, SubscribedChangesComeThroughTheHandler)
    {
        startOnline();
        // Subscribing goes through the manager's side, while the messages are sent from the peer
        // worker. The second message has an id nobody subscribed to here and must not show up.
        booted->onManager([this] { service->getParamHandler().subscribe(PARI::SEW_COMBINATION_ID); });
        runOn(peer, [] {
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
            sender.send(intParameter(PARI::SEW_COMBINATION_ID, 4));
            sender.send(intParameter(PARI::SEW_COMBINATION_SCALE_X, 4));
        });
        const std::vector<std::string> frames = sent();
        ASSERT_EQ(frames.size(), 1u);
        ADXTest::CReply data = parse(frames[0]);
        EXPECT_EQ(data.records.size(), 1u) << "only the subscribed id";
        EXPECT_EQ(data.fields["Parameter#0/Id"], u32(PARI::SEW_COMBINATION_ID));
        booted->onManager([this] { service->getParamHandler().unsubscribe(PARI::SEW_COMBINATION_ID); });
    }

    class ADXServiceTimingTest : public ADXServiceTest {
    protected:
        void SetUp() override
        {
            ADXServiceTest::SetUp();
            // Adds "Hang" to the command factory. For other names the callback returns null, and
            // the usual commands such as GetMachineMode are still created.
            CCommandFactory::setExtraCommands(
                [this](const std::string& name, const CADXInputStreamPtr& stream, std::uint32_t r) -> CCmdBasePtr {
                    if (name != "Hang")
                        return nullptr;
                    auto command = std::make_shared<CHangingCommand>(stream, r);
                    // The test shares ownership, so it can still report a result on a command the
                    // service has given up. The index follows the order of delivery.
                    hanging.push_back(command);
                    return command;
                });
            startOnline();
        }
        std::vector<std::shared_ptr<CHangingCommand>> hanging;
    };

    TEST_F(ADXServiceTimingTest, AResultThatNeverComesEndsAfterTenSecondsWithoutReply)
    {
        deliver(command("Hang"));
        EXPECT_STREQ(service->getStateName(), "ProcessCommand");
        oxf::test::advance(9999ms);
        EXPECT_STREQ(service->getStateName(), "ProcessCommand");
        oxf::test::advance(1ms);
        EXPECT_STREQ(service->getStateName(), "AcceptCommand");
        EXPECT_TRUE(sent().empty());

        // Its late result, 12 s after its start, answers nothing.
        deliver(command("Hang"));
        // With the 10000 ms before, the first command is now 12 s old, but the second has used
        // only 2 s of its ten. A result from the first must not be taken for the second's, so the
        // state stays ProcessCommand.
        oxf::test::advance(2000ms);
        hanging[0]->notifyDone(0);
        oxf::test::settle();
        EXPECT_STREQ(service->getStateName(), "ProcessCommand");
        EXPECT_TRUE(sent().empty());
        // Only the first result counts: the 17 after it must not turn the reply into a failure.
        hanging[1]->notifyDone(0);
        hanging[1]->notifyDone(17);
        ADXTest::CReply reply = parse(sent().at(0));
        EXPECT_EQ(reply.fields["Result"], "true") << "the second result is ignored";
        EXPECT_STREQ(service->getStateName(), "AcceptCommand");
    }

    TEST_F(ADXServiceTimingTest, AFailedResultAnswersItsStatusAndAFrameMeanwhileIsServedAfterTheCommand)
    {
        deliver(command("Hang"));
        hanging[0]->notifyDone(17);
        oxf::test::settle();
        ADXTest::CReply reply = parse(sent().at(0));
        EXPECT_EQ(reply.fields["Result"], "false");
        EXPECT_EQ(reply.fields["Message"], u32(17));
        EXPECT_STREQ(service->getStateName(), "AcceptCommand");

        deliver(command("Hang"));
        // This frame arrives while the command is open. It is neither answered nor dropped but
        // kept, and after notifyDone(0) two frames come out in order: the status first, then the
        // machine mode.
        deliver(command("GetMachineMode"));
        EXPECT_STREQ(service->getStateName(), "ProcessCommand") << "the frame waits";
        EXPECT_TRUE(sent().empty());
        hanging[1]->notifyDone(0);
        oxf::test::settle();
        const std::vector<std::string> frames = sent();
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(parse(frames[0]).fields["Result"], "true");
        EXPECT_EQ(parse(frames[1]).fields["Mode"], "Sewing");
        EXPECT_STREQ(service->getStateName(), "AcceptCommand");
    }

    TEST_F(ADXServiceTest, AFrameQueuedBeforeACommandRunsIsServedAfterIt)
    {
        startOnline();
        // Both frames are handed over in one call, so the second is already queued when the first
        // command runs.
        port->deliver(std::vector<std::string> { command("GetMachineMode"), command("GetMachineMode") });
        oxf::test::settle();
        const std::vector<std::string> frames = sent();
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(parse(frames[1]).fields["Mode"], "Sewing");
        EXPECT_STREQ(service->getStateName(), "AcceptCommand");
    }

    TEST_F(ADXServiceTimingTest, ANotificationRightAfterACommandHearsItsAcknowledge)
    {
        deliver(command("Hang"));
        // The change falls into an open command, so its notification has to wait until the
        // command's status is out.
        service->onParameterChanged(intParameter(PARI::SEW_COMBINATION_ID, 1));
        hanging[0]->notifyDone(0);
        oxf::test::settle();
        std::vector<std::string> frames = sent();
        ASSERT_EQ(frames.size(), 2u);
        EXPECT_EQ(parse(frames[0]).name, "Status");
        EXPECT_EQ(parse(frames[1]).name, "ParameterData");
        // The service must be listening for the acknowledge even though the notification followed
        // directly on a reply; otherwise the time limit would send it offline.
        deliver(acknowledge());
        EXPECT_STREQ(service->getStateName(), "AcceptCommand");
        EXPECT_EQ(ask(command("GetMachineMode")).fields["Mode"], "Sewing");
    }

    TEST_F(ADXServiceTest, ASendWaitsAtMostTwoSecondsForTheProtocol)
    {
        startOnline();
        // The fake port now takes frames but does not report them sent, which keeps the service in
        // SendReply.
        port->holdSent = true;
        port->deliver(command("GetMachineMode"));
        oxf::test::advance(1999ms);
        EXPECT_STREQ(service->getStateName(), "SendReply");
        oxf::test::advance(1ms);
        EXPECT_STREQ(service->getStateName(), "AcceptCommand");
        // The reply went out once; running into the limit does not repeat it.
        EXPECT_EQ(sent().size(), 1u);

        // A failed connection releases the sender at once.
        port->deliver(command("GetMachineMode"));
        oxf::test::settle();
        EXPECT_STREQ(service->getStateName(), "SendReply");
        // No time is advanced here, so it is the callback and not the two-second limit that ends
        // the wait.
        port->getCallback()->onConnectionFailed();
        oxf::test::settle();
        EXPECT_STREQ(service->getStateName(), "AcceptCommand");
        EXPECT_EQ(sent().size(), 1u);
        port->holdSent = false;
        EXPECT_EQ(ask(command("GetMachineMode")).fields["Mode"], "Sewing");
    }

    TEST_F(ADXServiceTest, ACommandSentOnTheAnswerBeforeItsSendIsReportedIsServed)
    {
        startOnline();
        // The PC has the answer and sends its next command before the
        // protocol reports the answer sent.
        port->holdSent = true;
        port->deliver(command("GetMachineMode"));
        oxf::test::settle();
        ASSERT_STREQ(service->getStateName(), "SendReply");
        // Arrives while the service is still in SendReply, so it has to be kept until the first
        // answer is reported sent.
        port->deliver(command("GetMachineMode", element("Second", "x")));
        port->holdSent = false;
        // Reports the held answer by hand. holdSent is cleared before it, so the second answer is
        // reported by the port itself.
        port->getCallback()->onSent();
        const std::vector<std::string> frames = sent();
        ASSERT_EQ(frames.size(), 2u) << "the second command is answered";
        EXPECT_EQ(parse(frames[1]).fields["Mode"], "Sewing");
        EXPECT_STREQ(service->getStateName(), "AcceptCommand");
        EXPECT_EQ(ask(command("GetMachineMode")).fields["Mode"], "Sewing");
    }

    TEST_F(ADXServiceTest, ManagerNeedsTheDeviceManagerAndStoresItsInstanceOnce)
    {
        EXPECT_FALSE(manager->doResolveRelations());
        ADXI::IDataExchangeMGR::setInstance(manager);
        EXPECT_EQ(ADXI::IDataExchangeMGR::getInstance(), manager);
        // Setting an instance again, even the same one, and setting null each raise an assertion,
        // and the stored instance stays.
        ADXI::IDataExchangeMGR::setInstance(manager);
        ADXI::IDataExchangeMGR::setInstance(nullptr);
        EXPECT_EQ(takeAssertions().size(), 2u);
        EXPECT_EQ(ADXI::IDataExchangeMGR::getInstance(), manager);
    }

} // namespace
} // namespace ADX
