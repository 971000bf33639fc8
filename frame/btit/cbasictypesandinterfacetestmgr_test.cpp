/*
 * Tests the snowflake arithmetic, the fixed-point attribute and the manager with its messages and
 * command. The drawing tests call the static functions directly and collect the segments. The
 * manager tests use two threads: requests go out from the peer thread, the manager's thread draws,
 * and the result comes back to a receiver on the peer. Work is posted to a thread and followed by
 * a settle, so the test thread looks at results only after the exchange has come to rest.
 */
#include "frame/btit/cbasictypesandinterfacetestmgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "frame/btit/btitregistration.h"
#include "frame/btit/cbasictypesandinterfacetest.h"
#include "frame/btit/ccmdbtitperformancetest.h"
#include "frame/btit/cfixedpointtest.h"
#include "frame/btit/cmsgbtitperformancetest.h"
#include "frame/btit/cmsgbtitschneeflockenkurve.h"
#include "frame/osswin32/cosservicemgr.h"
#include "frame/symi/cconfirmationtoken.h"
#include "frame/symi/imanagercb.h"
#include "frame/testing/cthmtestenvironment.h"
#include "frame/thm/cthreadmgr.h"
#include "messaging/cmdi/ccmdexecuter.h"
#include "messaging/cmdi/cmdiregistration.h"
#include "messaging/cmdi/icmdfactory.h"
#include "messaging/msgi/imsgchannel.h"
#include "messaging/msgi/imsgfactory.h"
#include "oxf/OMThread.h"
#include "oxf/TestRunner.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"
#include "trace/seri/cbytestream2obj.h"
#include "trace/seri/cobj2bytestream.h"

namespace BTIT {
namespace {

    using ::testing::ElementsAre;

    // Keeps the segments in the order of the calls, which the exact comparisons below depend on.
    class CCollector : public ISchneeflockenkurveCB {
    public:
        void addLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) override
        {
            lines.push_back(CLine { x0, y0, x1, y1 });
        }
        CLineList lines;
    };

    // Draws on the calling thread without a manager or messages, and so gives the expected list
    // for the results that arrive by message.
    CLineList snowflake(std::int32_t resolution)
    {
        CCollector collector;
        CFixedpointTest::drawSnowflake(resolution, collector);
        return collector.lines;
    }

    // Sums that tell the whole drawing apart, the segments' order included.
    std::int64_t weightedSum(const CLineList& lines)
    {
        std::int64_t sum = 0;
        // The position, counted from 1, is the weight, so swapping two different segments
        // generally changes the sum. For the plain triangle the segments give 620, 556 and 1400,
        // and 620 + 2 * 556 + 3 * 1400 = 5932.
        for (std::size_t i = 0; i < lines.size(); ++i)
            sum += static_cast<std::int64_t>(i + 1)
                * (lines[i].x0 * 7 + lines[i].y0 * 5 + lines[i].x1 * 3 + lines[i].y1);
        return sum;
    }

    TEST(Schneeflockenkurve, ResolutionZeroDrawsTheTriangle)
    {
        EXPECT_THAT(snowflake(0),
            ElementsAre(CLine { 20, 20, 120, 20 }, CLine { 20, 20, 70, 106 }, CLine { 70, 106, 120, 20 }));
        // A negative depth ends the recursion at once, just as 0 does.
        EXPECT_EQ(snowflake(-3), snowflake(0));
    }

    TEST(Schneeflockenkurve, DeeperCurvesMatchTheReference)
    {
        CCollector side;
        // One side at depth 1 shows the truncation: the thirds 53.33 and 86.67 become 53 and 86,
        // and the peak's height 48.87 becomes 48.
        CFixedpointTest::drawKochCurve(20, 20, 120, 20, 1, side);
        EXPECT_THAT(side.lines,
            ElementsAre(CLine { 20, 20, 53, 20 }, CLine { 53, 20, 70, 48 }, CLine { 70, 48, 86, 20 },
                CLine { 86, 20, 120, 20 }));
        // Reference values of an independent implementation of the same
        // arithmetic (double precision, truncation toward zero).
        struct Case {
            std::int32_t resolution;
            std::size_t count;
            std::int64_t weighted;
        };
        // The counts follow 3 * 4^resolution: 12, 48 and 192. The weighted sums also catch a
        // changed rounding or order, which the counts alone would miss.
        for (Case c : { Case { 1, 12, 88708 }, Case { 2, 48, 1371754 }, Case { 3, 192, 21691799 } }) {
            SCOPED_TRACE(c.resolution);
            const CLineList lines = snowflake(c.resolution);
            EXPECT_EQ(lines.size(), c.count);
            EXPECT_EQ(weightedSum(lines), c.weighted);
        }
    }

    TEST(Schneeflockenkurve, AHugeResolutionIsClamped)
    {
        // 16 and 8 must give the same number of segments, since the resolution is limited before
        // the recursion starts.
        EXPECT_EQ(
            snowflake(CFixedpointTest::kMaxResolution + 8).size(), snowflake(CFixedpointTest::kMaxResolution).size());
        EXPECT_EQ(snowflake(CFixedpointTest::kMaxResolution).size(), 3u * 65536u);
    }

    TEST(BasicTypesandInterfaceTest, ThePiAttributeTravelsAsFixedPoint)
    {
        CBasicTypesandInterfaceTest object;
        EXPECT_STREQ(object.getClassName(), "BTIT_CBasicTypesandInterface");
        EXPECT_EQ(object.getObjectId(), 1);
        EXPECT_EQ(object.getPiRaw(), 0);
        // With 11 fraction bits the raw value is pi * 2048 = 6433.98, rounded to 6434.
        object.setPiRaw(6434); // 3.1416015625
        EXPECT_DOUBLE_EQ(object.getPi(), 6434.0 / 2048.0);

        OSSWin32::COSServiceMGR services;
        std::string data;
        {
            // The inner scope ends the streamer and the writer before the buffer is searched and
            // read back.
            SERI::CBinaryBufferWriter writer(data);
            SERI::CObj2ByteStream streamer(&writer);
            streamer.streamObject(object);
            EXPECT_EQ(streamer.getState(), SERI::IStreamer::eGood);
        }
        // A division by a power of two is exact here, so the stored bytes can be compared without
        // a tolerance. The copy has the byte order of the machine that runs the test.
        const double pi = 6434.0 / 2048.0;
        std::string piBytes(sizeof pi, '\0');
        std::memcpy(piBytes.data(), &pi, sizeof pi);
        EXPECT_NE(data.find(piBytes), std::string::npos) << "the value travels as a double";

        CBasicTypesandInterfaceTest back;
        SERI::CBinaryBufferReader reader(data.data(), static_cast<std::int32_t>(data.size()));
        SERI::CByteStream2Obj input(&reader);
        input.streamObject(back);
        EXPECT_EQ(input.getState(), SERI::IStreamer::eGood);
        // The way back from double to raw value must not lose a bit: 3.1416015625 * 2048 is 6434
        // again.
        EXPECT_EQ(back.getPiRaw(), 6434);
    }

    // Every reading of the counter on a thread moves that thread's counter on by
    // 1000 µs, so a span measured between two readings on one thread is 1000.
    std::uint64_t& threadCounter()
    {
        // One counter for each thread keeps the spans exact: readings made by other threads
        // meanwhile cannot widen the 1000 between start and end.
        thread_local std::uint64_t counter = 0;
        return counter;
    }
    // The counter moves first and is then handed out, so a new thread reads 1000, then 2000.
    void fakeReadCounter(std::uint64_t& value) { value = (threadCounter() += 1000); }
    std::int32_t fakeDifferenceUs(std::uint64_t earlier, std::uint64_t later)
    {
        return static_cast<std::int32_t>(later - earlier);
    }

    // Replaces just the two counter functions; the other hooks given to the base are those of the
    // real service manager, apart from the null at the end.
    class CFakeCounterServices : public OSSI::IOSServiceMGR {
    public:
        CFakeCounterServices()
            : IOSServiceMGR(&fakeReadCounter, &fakeDifferenceUs, &OSSWin32::COSServiceMGR::getTimeDifference,
                &OSSWin32::COSServiceMGR::getTimeSinceStart, &OSSWin32::COSServiceMGR::pushIndex,
                &OSSWin32::COSServiceMGR::popIndex, &OSSWin32::COSServiceMGR::atomicIncrement,
                &OSSWin32::COSServiceMGR::atomicDecrement, &OSSWin32::COSServiceMGR::incrementCount16,
                &OSSWin32::COSServiceMGR::decrementCount16, &OSSWin32::COSServiceMGR::spareHook,
                &OSSWin32::COSServiceMGR::spareHook, nullptr)
        {
        }
        const char* getName() const override { return "fake"; }
        void getHeapUsageOfSystem(std::uint32_t& heapSize, std::uint32_t& used) override { heapSize = used = 0; }
        std::string getOSVersionText() override { return ""; }
        std::uint32_t spareQuery1(std::uint32_t) override { return 0; }
        std::uint32_t spareQuery2(std::uint32_t) override { return 0; }
        void setThreadName(std::uint32_t, const char*) override {}
    };

    // Built on the peer thread and called there, while the test thread reads the lists; the mutex
    // covers both.
    class CResultReceiver : public CMsgBTITSchneeflockenkurve::CMsgBTITSchneeflockenkurveReceiver {
    public:
        void onMessage(const CMsgBTITSchneeflockenkurve& message) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            // A missing list is stored as an empty one, so that lines and times keep the same
            // length and index.
            lines.push_back(message.getLines() != nullptr ? *message.getLines() : CLineList {});
            times.push_back(message.getTimeUs());
        }
        std::mutex mutex;
        std::vector<CLineList> lines;
        std::vector<std::int32_t> times;
    };

    // Counts how the token ended, so that a test can tell one confirmation from none, several or a
    // failure.
    class CTokenOwner : public SYMI::IManagerCB {
    public:
        void onDone() override { ++done; }
        void onFatalError() override { ++failed; }
        int done = 0;
        int failed = 0;
    };

    // The text stays empty when neither callback arrives, which a test can tell from a reported
    // failure.
    class CScriptRun : public CMDI::CCmdExecuter::ICmdExecuterCB {
    public:
        void onCmdExecuterFailed() override { result = "failed"; }
        void onCmdExecuterSuccessful() override { result = "successful"; }
        std::string result;
    };

    // The manager on its own working thread, a peer thread that receives the
    // results and runs scripts.
    class BasicTypesTestMgrTest : public THM::CThmTestEnvironment {
    protected:
        // Messaging is reset and started before any receiver exists. The manager is registered as
        // a thread owner before its thread is asked for, as the runner is built on that thread.
        // The result receiver is created by posted work because it has to belong to the peer
        // thread.
        void SetUp() override
        {
            THM::CThmTestEnvironment::SetUp();
            MSGI::IMsgChannel::resetMessaging();
            MSGI::IMsgChannel::startMessaging();
            mManager = std::make_unique<CBasicTypesandInterfaceTestMGR>();
            THM::registerThreadOwner(mManager.get());
            mManagerRunner = std::make_unique<oxf::test::Runner>(mManager->getThread());
            mPeer = std::make_unique<OMThread>("Peer", 0, OXF::defaultStackSize, 100, true);
            mPeer->start();
            oxf::test::settle();
            THM::CThreadMGR::getInstance()->registerNamedThread(mPeer.get(), "Peer");
            mPeerRunner = std::make_unique<oxf::test::Runner>(mPeer.get());
            on(*mPeerRunner, [&] { mResults = std::make_unique<CResultReceiver>(); });
        }

        // Takes things down from the users to what they use: receivers on their own threads, then
        // the runners, then the peer thread and the manager. Messaging is reset only after the
        // receivers have gone.
        void TearDown() override
        {
            on(*mPeerRunner, [&] {
                mResults.reset();
                mExecuter.reset();
            });
            // The drawing receiver must leave its channel on the manager's thread, so it cannot be
            // left to the manager's destructor, which runs on the test thread.
            on(*mManagerRunner, [&] { mManager->doTerminate(); });
            mManagerRunner.reset();
            mPeerRunner.reset();
            mPeer.reset();
            mManager.reset();
            // The loader is a static that outlives the manager; without this a later test would
            // start with it still set.
            CBasicTypesandInterfaceTestMGR::setObjectLoader(nullptr);
            MSGI::IMsgChannel::resetMessaging();
            THM::CThmTestEnvironment::TearDown();
        }

        // Posts the work and waits until things are quiet. The callers capture locals by reference
        // and read them straight afterwards, so they depend on the work having run by the time
        // this returns.
        void on(oxf::test::Runner& runner, std::function<void()> work)
        {
            runner.post(std::move(work));
            oxf::test::settle();
        }

        // Runs on the manager's thread, since the receiver built in this step is tied to the
        // thread that builds it.
        void create()
        {
            on(*mManagerRunner, [&] { mManager->doCreateSubSystem(); });
        }

        std::unique_ptr<CBasicTypesandInterfaceTestMGR> mManager;
        std::unique_ptr<oxf::test::Runner> mManagerRunner;
        std::unique_ptr<OMThread> mPeer;
        std::unique_ptr<oxf::test::Runner> mPeerRunner;
        std::unique_ptr<CResultReceiver> mResults;
        std::unique_ptr<CMDI::CCmdExecuter> mExecuter;
    };

    TEST_F(BasicTypesTestMgrTest, NameAndSteps)
    {
        EXPECT_EQ(mManager->getName(), "BTIT");
        EXPECT_EQ(mManager->getDefaultPriority(), 20);
        create();
        ASSERT_NE(mManager->getFixedpointTest(), nullptr);
        ASSERT_NE(mManager->getTestObject(), nullptr);
        EXPECT_TRUE(mManager->doResolveRelations());
        CTokenOwner owner;
        // The token is moved in and released inside the step, which the owner sees as one onDone.
        on(*mManagerRunner,
            [&] { mManager->doInitialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&owner))); });
        EXPECT_EQ(owner.done, 1);
        EXPECT_EQ(owner.failed, 0);
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST_F(BasicTypesTestMgrTest, ReadConfigurationAnswersTheLoad)
    {
        create();
        // The loader is a plain function pointer, so its lambda can capture nothing and has to
        // reach the test through statics.
        static SERI::IComplexType* loaded = nullptr;
        static bool answer = false;
        // Starts as true, so that the false expected below can only come from the call.
        bool result = true;
        on(*mManagerRunner, [&] { result = mManager->doReadConfiguration(); });
        EXPECT_FALSE(result) << "nothing to load from";

        CBasicTypesandInterfaceTestMGR::setObjectLoader([](SERI::IComplexType& object) {
            loaded = &object;
            return answer;
        });
        for (bool value : { true, false }) {
            answer = value;
            // Cleared in each round, so that a pointer left from the round before cannot pass for
            // a new load.
            loaded = nullptr;
            on(*mManagerRunner, [&] { result = mManager->doReadConfiguration(); });
            EXPECT_EQ(result, value);
            // An assertion that ends the test, because the lines after it follow the pointer.
            ASSERT_EQ(loaded, mManager->getTestObject());
            EXPECT_STREQ(loaded->getClassName(), "BTIT_CBasicTypesandInterface");
            EXPECT_EQ(loaded->getObjectId(), 1);
        }
    }

    TEST_F(BasicTypesTestMgrTest, TheResultCarriesTheSegmentsAndTheCounterDifference)
    {
        create();
        // Has to be in place before the requests, since the manager's thread reads the counter at
        // the start and the end of a drawing.
        std::unique_ptr<CFakeCounterServices> counter = std::make_unique<CFakeCounterServices>();
        on(*mPeerRunner, [&] { CMsgBTITPerformancetest::Sender().send(1); });
        on(*mPeerRunner, [&] { CMsgBTITPerformancetest::Sender().send(0); });
        counter.reset();
        // The real counter again.
        OSSWin32::COSServiceMGR restore;

        std::lock_guard<std::mutex> lock(mResults->mutex);
        ASSERT_EQ(mResults->lines.size(), 2u);
        EXPECT_EQ(mResults->lines[0], snowflake(1));
        // Resolution 0 after 1 shows leftovers: a list that was kept would hold 12 + 3 segments
        // instead of 3.
        EXPECT_EQ(mResults->lines[1], snowflake(0)) << "each request starts a new list";
        // Two readings on the drawing thread lie one step of 1000 apart, whatever the number of
        // segments.
        EXPECT_THAT(mResults->times, ElementsAre(1000, 1000));
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST_F(BasicTypesTestMgrTest, AHugeResolutionIsDrawnAtTheMaximumAndTraced)
    {
        create();
        on(*mPeerRunner, [&] { CMsgBTITPerformancetest::Sender().send(16); });
        std::lock_guard<std::mutex> lock(mResults->mutex);
        ASSERT_EQ(mResults->lines.size(), 1u);
        EXPECT_EQ(mResults->lines[0].size(), 3u * 65536u);
        // Exactly one line is expected for three sides, because the limit is applied once before
        // the sides are drawn.
        EXPECT_THAT(texts("BTIT"), ElementsAre("Resolution 16 is drawn as 8"));
        EXPECT_EQ(lines("BTIT")[0].type, TCSI::eTraceError);
    }

    TEST_F(BasicTypesTestMgrTest, TheCommandSendsTheRequest)
    {
        // The script names the composite and the command by class name, so their creators must be
        // entered before it is loaded.
        CMDI::registerCommands();
        registerCommands();
        registerMessages();
        for (const char* name : { "CMsgBTITPerformancetest", "CMsgBTITSchneeflockenkurve" })
            EXPECT_NE(MSGI::IMsgFactory::getInstance().findCreator(name), nullptr) << name;
        create();
        const std::string script = "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\">"
                                   "<Element TYPE=\"CCmdBTITPerformancetest\"><Resolution>2</Resolution></Element>"
                                   "</Commands></CCmdComposite></OBJECT>";
        CScriptRun run;
        on(*mPeerRunner, [&] {
            // Created, loaded and started on the peer thread, the one it is given.
            mExecuter = std::make_unique<CMDI::CCmdExecuter>(mPeer.get());
            EXPECT_TRUE(mExecuter->loadScriptString(script));
            mExecuter->executeScript(&run, false);
        });
        // Success only says that the request was sent; the drawing itself is shown by the 48 = 3 *
        // 4^2 segments below.
        EXPECT_EQ(run.result, "successful");
        std::lock_guard<std::mutex> lock(mResults->mutex);
        ASSERT_EQ(mResults->lines.size(), 1u);
        EXPECT_EQ(mResults->lines[0].size(), 48u);
    }

    TEST_F(BasicTypesTestMgrTest, ASecondOrNullInstanceIsAFatalAssertion)
    {
        CBasicTypesandInterfaceTestMGR::setInstance(mManager.get());
        EXPECT_EQ(CBasicTypesandInterfaceTestMGR::getInstance(), mManager.get());
        EXPECT_EQ(assertionCount(), 0u);
        // A manager that loses the contest for the instance. Its destructor runs at the end of the
        // test and must leave the first manager registered.
        CBasicTypesandInterfaceTestMGR other;
        THM::registerThreadOwner(&other);
        CBasicTypesandInterfaceTestMGR::setInstance(&other);
        EXPECT_EQ(assertionCount(), 1u);
        // Null is refused before the slot is looked at, so the count rises again and the instance
        // stays.
        CBasicTypesandInterfaceTestMGR::setInstance(nullptr);
        EXPECT_EQ(assertionCount(), 2u);
        for (const auto& assertion : mTrace->assertions)
            EXPECT_EQ(assertion.file, "cbasictypesandinterfacetestmgr");
        EXPECT_EQ(CBasicTypesandInterfaceTestMGR::getInstance(), mManager.get());
    }

} // namespace
} // namespace BTIT
