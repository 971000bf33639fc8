/*
 * Boots the whole platform emulator on a temporary data folder and checks what it registers, when
 * it ticks, how it goes down and how the listener's boot steps report the result. A test lays the
 * class catalogue and the network file first, then calls createPlatformEmulator(), which reads
 * both through the registered file factory. The emulator's manager, the registry and the file
 * factory are shared by the whole process, so each has to be gone again before the next test.
 * Faults in the network file travel from the namespace to the listener, which fails its
 * initialisation step.
 */
#include "io/pfe/cplatformemulator.h"

#include "frame/symi/imanagercb.h"
#include "io/pfe/cexpressionnamespace.h"
#include "io/pfe/clistenermgr.h"
#include "io/pfe/cplatformemulatormgr.h"
#include "io/pfe/cscriptactivator.h"
#include "io/pfe/csimiicdevice.h"
#include "io/testing/pfetestsupport.h"
#include "io/pfewin32/pfewin32.h"
#include "messaging/msgi/ctimercbmgr.h"
#include "oxf/OMThread.h"
#include "persistence/fsawin32/cfileaccessfactory.h"
#include "platform/os/Thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <semaphore>
#include <string>
#include <thread>

namespace PFE::test {
namespace {

    using namespace std::chrono_literals;
    using Lines = std::vector<std::string>;

    TEST(NamespacePath, OnlyTheLastBackslashSplits)
    {
        struct CCase {
            const char* path;
            const char* folder;
            const char* file;
        };
        // The drive is put in front of the folder and "1.xml" behind the file name. A path without
        // a backslash serves as both, so Net becomes V:\Net and Net1.xml.
        const CCase cases[] = {
            { "A\\B\\Net", "V:\\A\\B", "Net1.xml" },
            { "PFE\\ExpressionNamespace", "V:\\PFE", "ExpressionNamespace1.xml" },
            { "Net", "V:\\Net", "Net1.xml" },
        };
        for (const CCase& c : cases) {
            std::string folder;
            std::string file;
            CPlatformEmulator::splitNamespacePath(c.path, folder, file);
            EXPECT_EQ(folder, c.folder) << c.path;
            EXPECT_EQ(file, c.file) << c.path;
        }
    }

    class CTickCounter : public CMsgPFETick::CMsgPFETickReceiver {
    public:
        void onMessage(const CMsgPFETick&) override { ++ticks; }
        // Atomic because the messages may arrive on another thread than the one that reads the
        // count.
        std::atomic<int> ticks { 0 };
    };

    // The set-up on a data folder with the class catalogue's import file and a
    // network file where its record says.
    class EmulatorStartUpTest : public PfeTest {
    protected:
        void SetUp() override
        {
            PfeTest::SetUp();
            FSAI::IAbstractFactory::registerInstance(&mFiles);
        }
        // The order matters: the counter leaves its channel on the network's thread, then the
        // emulator goes while its files can still be reached, then the file factory, and the base
        // fixture last. A test that destroyed the emulator itself leaves no instance, so that step
        // is skipped.
        void TearDown() override
        {
            onThread([this] { mTicks.reset(); });
            if (CPlatformEmulatorMGR::getInstance() != nullptr)
                PFEWin32::destroyPlatformEmulator();
            FSAI::IAbstractFactory::unregisterInstance(&mFiles);
            PfeTest::TearDown();
        }
        // Has to run before createPlatformEmulator(). The class record names the import path, and
        // the generator turns the table into the catalogue file. An empty network string writes no
        // file at all, which is how a missing network is set up. A failed ASSERT in here leaves
        // this method but not the calling test.
        void layData(const std::string& importName, const std::string& network)
        {
            mData.folder().write("classes.tsv",
                "name\tkind\tclass id\tarchive\timport name\timport ext\tdirectory\tcompressed\n"
                "EXPRESSIONNAMESPACE\tCClassClass\t2000\tExpressionNamespace.oba\t"
                    + importName + "\t.xml\t-\tfalse\n");
            const std::string command = "cd '" + mData.path().string() + "' && " + ZEL_PYTHON + " "
                + ZEL_CLASS_GENERATOR + " classes.tsv Zel_V39.09.14_1.xml";
            ASSERT_EQ(std::system(command.c_str()), 0);
            if (!network.empty())
                mData.folder().write("PFE/ExpressionNamespace1.xml", network);
        }

        FSAWin32::CFileAccessFactory mFiles { mData.path() };
        std::unique_ptr<CTickCounter> mTicks;
    };

    // A valid file with no expressions, which is not the same case as a missing file.
    constexpr const char* kEmptyNetwork
        = "<root>\r\n<ExpressionNamespace ID=\"1\" VERSION=\"0\">\r\n"
          "<Expressions SIZE=\"0\">\r\n</Expressions>\r\n</ExpressionNamespace>\r\n</root>\r\n";

    TEST_F(EmulatorStartUpTest, ReturnsWithTheNetworkLoadedAndTheI2cDeviceRegistered)
    {
        layData("PFE\\ExpressionNamespace", kEmptyNetwork);
        PFEWin32::createPlatformEmulator();
        CPlatformEmulatorMGR* manager = CPlatformEmulatorMGR::getInstance();
        ASSERT_NE(manager, nullptr);
        CPlatformEmulator* emulator = manager->getEmulator();
        ASSERT_NE(emulator, nullptr);
        ASSERT_NE(emulator->getNamespace(), nullptr);
        EXPECT_TRUE(mPoints->hasIOPoint("IO_IicDevice"));
        EXPECT_EQ(IOPI::asIicDevice(mPoints->getIOPoint("IO_IicDevice")), emulator->getIicDevice());
        EXPECT_NE(dynamic_cast<PFEWin32::CRegistry*>(PFEI::IRegistry::getInstance()), nullptr);
        EXPECT_EQ(manager->getOwner().getName(), "PFE");
        EXPECT_EQ(manager->getOwner().getOwnerId(), 15);
        // Lines that start with "2 " report faults, so a clean start must not have one.
        for (const std::string& line : takeLines())
            EXPECT_NE(line.substr(0, 2), "2 ") << line;

        // The second call asserts once; the destruction below then takes the device and the
        // registry away together.
        PFEWin32::createPlatformEmulator();
        EXPECT_EQ(takeAssertions().size(), 1u) << "a second creation";
        PFEWin32::destroyPlatformEmulator();
        EXPECT_FALSE(mPoints->hasIOPoint("IO_IicDevice"));
        EXPECT_EQ(PFEI::IRegistry::getInstance(), nullptr);
    }

    // A missing file is a traced fault and not an assertion, and the start-up still goes through
    // to the registration of the device.
    TEST_F(EmulatorStartUpTest, AMissingNetworkOrRecordBootsAnEmptyEmulator)
    {
        layData("PFE\\ExpressionNamespace", "");
        PFEWin32::createPlatformEmulator();
        ASSERT_NE(CPlatformEmulatorMGR::getInstance(), nullptr);
        EXPECT_TRUE(mPoints->hasIOPoint("IO_IicDevice"));
        const Lines lines = takeLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "2 the expression network V:\\PFE\\ExpressionNamespace1.xml cannot be opened");
        EXPECT_TRUE(takeAssertions().empty());
    }

    TEST_F(EmulatorStartUpTest, TicksFollowOnlyTheFirstAnnouncement)
    {
        layData("PFE\\ExpressionNamespace", kEmptyNetwork);
        PFEWin32::createPlatformEmulator();
        CPlatformEmulator* emulator = CPlatformEmulatorMGR::getInstance()->getEmulator();
        onThread([this] { mTicks = std::make_unique<CTickCounter>(); });
        auto& channel = PFEI::CMsgPFEItemInitialized::channel();
        // Taken after the emulator is up, so its own receiver is counted and its leaving shows as
        // one less.
        const std::uint32_t receivers = channel.getReceiverCount();
        oxf::test::advance(100ms);
        EXPECT_EQ(mTicks->ticks.load(), 0);
        EXPECT_FALSE(emulator->isInitialized());

        PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedSender item;
        item.send(std::string("Foot"), 0u, false, std::string(), 0.0, 0.0, 0.0, 0.0, std::string());
        item.send(std::string("Led"), 0u, true, std::string(), 0.0, 0.0, 0.0, 0.0, std::string());
        oxf::test::advance(100ms);
        EXPECT_TRUE(emulator->isInitialized());
        EXPECT_TRUE(emulator->isTicking());
        EXPECT_EQ(channel.getReceiverCount(), receivers - 1) << "the receiver left after the first";
        const int ticks = mTicks->ticks.load();
        // 100 ms hold ten ticks of 10 ms; one is allowed to be missing at the edge.
        EXPECT_GE(ticks, 9);
        // A later announcement finds no receiver of the emulator any more and must leave the
        // ticking as it is.
        item.send(std::string("Knee"), 0u, false, std::string(), 0.0, 0.0, 0.0, 0.0, std::string());
        oxf::test::advance(100ms);
        EXPECT_GE(mTicks->ticks.load(), ticks + 9);
        EXPECT_TRUE(takeAssertions().empty());
    }

    // Holds its thread in a step until let go.
    class CHold : public OMReactive {
    public:
        using OMReactive::OMReactive;
        // Signals that the step has begun, then blocks the thread inside it. The test has to
        // release letGo, or the thread never leaves the step.
        OMTakeResult consumeEvent(OMEvent&) override
        {
            entered.release();
            letGo.acquire();
            return OMTakeResult::Consumed;
        }
        std::binary_semaphore entered { 0 };
        std::binary_semaphore letGo { 0 };
    };

    TEST_F(EmulatorStartUpTest, ATickInHandWhenTheEmulatorGoesReachesAWholeTicker)
    {
        layData("PFE\\ExpressionNamespace", kEmptyNetwork);
        PFEWin32::createPlatformEmulator();
        CPlatformEmulator* emulator = CPlatformEmulatorMGR::getInstance()->getEmulator();
        PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedSender item;
        item.send(std::string("Foot"), 0u, false, std::string(), 0.0, 0.0, 0.0, 0.0, std::string());
        oxf::test::advance(10ms);
        oxf::test::settle();
        ASSERT_TRUE(emulator->isTicking());
        MSGI::CTimerCBMgr& timers = MSGI::CTimerCBMgr::getInstance();
        // Includes the emulator's running ticker, so a lower count later means that the ticker has
        // gone.
        const std::uint8_t armed = timers.getActiveCount();

        // The hold and a tick come into the emulator thread's hand together.
        OMThread* thread = emulator->getThread();
        CHold hold(thread);
        {
            // While this lock is held the thread cannot take the hold before the tick is queued
            // behind it.
            std::lock_guard<std::recursive_mutex> batch(thread->dispatchLock());
            ASSERT_TRUE(hold.gen(new OMEvent(1)));
            timers.tick();
        }
        hold.entered.acquire();
        platform::os::Thread destroyer;
        // Destruction has to wait for the blocked step, so it runs on a thread of its own and
        // leaves this one free to end the hold.
        EXPECT_TRUE(destroyer.start([] { PFEWin32::destroyPlatformEmulator(); }));
        // Without the wait for the thread's step the ticker would be half
        // gone here; the destruction must not get that far meanwhile.
        for (int i = 0; i < 100000 && timers.getActiveCount() == armed; ++i)
            std::this_thread::yield();
        EXPECT_EQ(timers.getActiveCount(), armed) << "the ticker went while its thread was in a step";
        // Must come before the join: the destroyer waits for the step, and the step waits for this
        // release.
        hold.letGo.release();
        destroyer.join();
        EXPECT_EQ(CPlatformEmulatorMGR::getInstance(), nullptr);
        EXPECT_TRUE(takeAssertions().empty());
    }

    // Counts both outcomes, so a test can tell a confirmed step from a failed one and see that it
    // came once.
    class CDone : public SYMI::IManagerCB {
    public:
        void onDone() override { ++done; }
        void onFatalError() override { ++failed; }
        int done = 0;
        int failed = 0;
    };

    // Reading the configuration before the subsystem exists gives true but asserts, and so does a
    // second create. After a proper create the same steps can be taken in order.
    TEST_F(EmulatorStartUpTest, TheListenerTakesItsBootStepsAndIsNeverTheModeMaster)
    {
        layData("PFE\\ExpressionNamespace", kEmptyNetwork);
        PFEWin32::createPlatformEmulator();
        CListenerMGR listener;
        THM::registerThreadOwner(&listener);
        EXPECT_EQ(listener.getName(), "PFE");
        EXPECT_EQ(listener.getOwnerId(), 13);
        EXPECT_TRUE(listener.doReadConfiguration());
        EXPECT_EQ(takeAssertions().size(), 1u) << "no activator yet";
        listener.doCreateSubSystem();
        ASSERT_NE(listener.getScriptActivator(), nullptr);
        EXPECT_TRUE(listener.getScriptActivator()->getActivations().empty());
        listener.doCreateSubSystem();
        EXPECT_EQ(takeAssertions().size(), 1u) << "a second create";
        EXPECT_TRUE(listener.doResolveRelations());
        EXPECT_TRUE(listener.doReadConfiguration());

        CDone callback;
        listener.doInitialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&callback)));
        // The confirmation may come later than the call, so pending work is finished before the
        // counts are read.
        oxf::test::settle();
        EXPECT_EQ(callback.done, 1);
        listener.onRunModeEntered(SYMI::ERunModes::Sewing, SYMI::ESYMISubModes::Default);
        listener.onInitializationDone();
        listener.onChangeRunModeRejected();
        // The total for the steps since the second create, the run mode calls included.
        EXPECT_EQ(takeAssertions().size(), 2u);
        listener.doTerminate();
        EXPECT_EQ(listener.getScriptActivator(), nullptr);
    }

    // A network file a user edited wrongly: a subtraction without its
    // subtrahend, whose minuend's value is typed as text.
    constexpr const char* kFaultyNetwork
        = "<root>\r\n<ExpressionNamespace ID=\"1\" VERSION=\"0\">\r\n<Expressions SIZE=\"1\">\r\n"
          "<e><Key>diff</Key><Value v=\"Substraction\"><Attributes SIZE=\"0\"></Attributes>"
          "<Expressions SIZE=\"1\"><e><Key>Minuend</Key><Value v=\"ConstantExpression\">"
          "<Attributes SIZE=\"1\"><e><Key>Value</Key><Value v=\"Attribute\"><Type>Text</Type>"
          "<Value>2</Value></Value></e></Attributes><Expressions SIZE=\"0\"></Expressions></Value></e>"
          "</Expressions></Value></e>\r\n"
          "</Expressions>\r\n</ExpressionNamespace>\r\n</root>\r\n";

    // The file can be read but holds two faults: a Text attribute where a Float is needed, and no
    // Subtrahend. Start-up traces both and goes on; it is the listener's initialisation that turns
    // the count into a failure.
    TEST_F(EmulatorStartUpTest, FaultsInsideTheNetworkFileAreTracedAndFailTheBootStepWithoutAnAssertion)
    {
        layData("PFE\\ExpressionNamespace", kFaultyNetwork);
        PFEWin32::createPlatformEmulator();
        CPlatformEmulator* emulator = CPlatformEmulatorMGR::getInstance()->getEmulator();
        ASSERT_NE(emulator->getNamespace(), nullptr);
        // Counts the top level alone: the Minuend is nested inside "diff".
        EXPECT_EQ(emulator->getNamespace()->getExpressions().size(), 1u) << "the file was read";
        EXPECT_TRUE(mPoints->hasIOPoint("IO_IicDevice")) << "the start-up goes on";
        // Also empties the trace, so that the exact comparison further down sees nothing but the
        // listener's lines.
        const Lines lines = takeLines();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "2 an attribute of type 'Text' read as Float"), lines.end())
            << testing::PrintToString(lines);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "2 unknown expression 'Subtrahend' requested!"), lines.end())
            << testing::PrintToString(lines);
        EXPECT_EQ(emulator->getNamespace()->getFaultCount(), 2u);

        CListenerMGR listener;
        THM::registerThreadOwner(&listener);
        listener.doCreateSubSystem();
        CDone callback;
        listener.doInitialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&callback)));
        oxf::test::settle();
        EXPECT_EQ(callback.failed, 1);
        EXPECT_EQ(callback.done, 0);
        // The listener repeats each fault with a prefix and closes with the count.
        EXPECT_EQ(takeLines(),
            (Lines { "2 expression network: unknown expression 'Subtrahend' requested!",
                "2 expression network: an attribute of type 'Text' read as Float",
                "2 the expression network file holds 2 fault(s): the platform emulator's initialisation fails" }));
        EXPECT_TRUE(takeAssertions().empty());
        listener.doTerminate();
    }

} // namespace
} // namespace PFE::test
