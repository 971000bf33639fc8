/*
 * Drives a real system manager with fake managers through boot, run-mode changes, fatal errors and
 * shutdown, and compares what happened with the expected order. The fakes write each lifecycle
 * call into a shared log from their own threads, while the manager's progress is read back from
 * the trace lines of the test environment. The blocking run call sits on an extra OS thread, and
 * the test thread moves time on and waits for things to settle. Behaviour flags on a fake go in
 * before the system starts, since the boot steps read them. A test has to start the system,
 * because the teardown expects the run call to have returned.
 */
#include "frame/sym/csystemmgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frame/ossi/iosservicemgr.h"
#include "frame/sym/csubsystemrunner.h"
#include "frame/symi/ichangerunmodecb.h"
#include "frame/symi/isubsystemmgr.h"
#include "frame/testing/cthmtestenvironment.h"
#include "frame/thm/cthreadmgr.h"
#include "frame/thmi/iwinthread.h"
#include "frame/ver/cversioninfo.h"
#include "messaging/msgi/ctypedmessage.h"
#include "messaging/msgi/imsgchannel.h"
#include "oxf/OMOSFactory.h"
#include "oxf/OMReactive.h"
#include "oxf/OMThread.h"

namespace SYM {
namespace {

    using namespace std::chrono_literals;
    using SYMI::CConfirmationTokenPtr;
    using SYMI::ERunModes;
    using SYMI::ESYMISubModes;

    // What a manager publishes while it shuts down.
    class CMsgSYMTestNote : public MSGI::CTypedMessage<CMsgSYMTestNote> {
    public:
        // The messaging tests read the free count of this message's own pool, so nothing else may
        // send it: one note held back shows as exactly one block less.
        ZEL_MESSAGE(CMsgSYMTestNote)
    };

    // What the fake managers did, from every thread.
    class CLog {
    public:
        // Entries from different manager threads end up in one list, so the position in it is the
        // order in which the calls took the lock.
        void add(const std::string& entry)
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mEntries.push_back(entry);
        }
        // Returns a copy, so the filters below can walk it while managers go on logging. They must
        // not hold mMutex when they call this, as the mutex is not recursive.
        std::vector<std::string> entries()
        {
            std::lock_guard<std::mutex> lock(mMutex);
            return mEntries;
        }
        // The entries of one manager, without its name.
        std::vector<std::string> of(const std::string& name)
        {
            // The prefix includes the dot, so "A" does not pick up a manager named "AB". With
            // "master" as the name, "master.A:initDone" comes back as "A:initDone".
            std::vector<std::string> result;
            for (const std::string& entry : entries())
                if (entry.rfind(name + ".", 0) == 0)
                    result.push_back(entry.substr(name.size() + 1));
            return result;
        }
        // The entries whose operation is one of the given ones, in order.
        std::vector<std::string> only(const std::vector<std::string>& operations)
        {
            std::vector<std::string> result;
            for (const std::string& entry : entries()) {
                // Cuts at the first dot: "A.enter(Sewing::Idle)" gives "enter(Sewing::Idle)",
                // while "master.B:initDone" gives "B:initDone". Callback entries therefore drop
                // out when the wanted operations are lifecycle steps.
                const std::string operation = entry.substr(entry.find('.') + 1);
                if (std::find(operations.begin(), operations.end(), operation) != operations.end())
                    result.push_back(entry);
            }
            return result;
        }
        bool has(const std::string& entry)
        {
            const auto all = entries();
            return std::find(all.begin(), all.end(), entry) != all.end();
        }

        // The times start at -1 because 0 is a valid test time. A deletedAt of 0 or more thus
        // proves that the destructor ran.
        struct CLife {
            std::uint32_t ownThread = 0;
            std::uint32_t deletedOn = 0;
            std::chrono::milliseconds terminatedAt { -1 };
            std::chrono::milliseconds deletedAt { -1 };
        };
        // Filled through operator[], so a manager whose create step never ran still gets an entry,
        // with ownThread 0, once it is deleted.
        std::map<std::string, CLife> lives;

    private:
        std::mutex mMutex;
        std::vector<std::string> mEntries;
    };

    // Acts as manager and as possible mode master in one object, so a test can pass the same
    // pointer as the callback of a mode request.
    class CFakeMGR : public SYMI::ISubSystemMGR, public SYMI::IChangeRunModeCB {
    public:
        CFakeMGR(std::string name, CLog& log)
            : mName(std::move(name))
            , mLog(log)
        {
        }
        // Writes into the log, which therefore has to outlive the managers. The thread id recorded
        // here is later compared with the one from the create step.
        ~CFakeMGR() override
        {
            CLog::CLife& life = mLog.lives[mName];
            life.deletedOn = OSSI::getCurrentThreadId();
            life.deletedAt = oxf::test::now();
        }

        std::string getName() const override { return mName; }
        int getDefaultPriority() const override { return 13; }

        void doCreateSubSystem() override
        {
            mLog.lives[mName].ownThread = OSSI::getCurrentThreadId();
            log("create");
            // Reported from inside the step, so this runner is still busy with create when the
            // error is handled.
            if (fatalInCreate)
                CSystemMGR::getInstance()->onFatalError();
        }
        bool doResolveRelations() override
        {
            log("resolve");
            // Stands in for an interface package that hands out its manager while another one
            // resolves.
            if (askFor != nullptr)
                CSystemMGR::getInstance()->resolveRelation(askFor);
            // This only posts the request, so the resolve step still runs to its end and returns
            // its result.
            if (terminateInResolve)
                CSystemMGR::getInstance()->terminate();
            // A false result is treated like a fatal error: the boot stops and the created
            // managers get onSystemFatalError.
            return !failResolve;
        }
        bool doReadConfiguration() override
        {
            log("read");
            return true;
        }
        // The step counts as done when the last copy of the token is gone. Returning without a
        // copy ends it at once; a copy in kept holds it open, and with it the whole boot, until
        // the test resets kept.
        void doInitialize(CConfirmationTokenPtr token) override
        {
            log("init");
            // Claims the role during initialization, so with several claimants the first one in
            // list order wins.
            if (modeMaster)
                CSystemMGR::getInstance()->registerModeMaster(this);
            if (keepInitToken)
                kept = token;
        }
        void doCalibrate(CConfirmationTokenPtr token) override
        {
            log("calibrate");
            if (keepCalibrateToken)
                kept = token;
        }
        // The unnamed token goes away with the call, so this step confirms itself and cannot be
        // held open.
        void doPostCalibrate(CConfirmationTokenPtr) override { log("postCalibrate"); }
        void doEnterAnyRunMode(ERunModes runMode, ESYMISubModes subMode, CConfirmationTokenPtr token) override
        {
            // The mode text becomes part of the entry, for example "enter(Sewing::Idle)". With the
            // default sub mode just the main mode appears, as in "enter(Embroidery)".
            log("enter(" + SYMI::getRunModeText(runMode, subMode) + ")");
            if (keepEnterToken)
                kept = token;
        }
        void doStart() override { log("start"); }
        void doPrepareModeChange(ERunModes, ESYMISubModes, CConfirmationTokenPtr) override { log("prepare"); }
        void doPrepareTerminate(CConfirmationTokenPtr) override
        {
            log("prepareTerminate");
            // Lets go of a token from an earlier step that the shutdown cut short. Its late report
            // then arrives in the middle of the shutdown, which is the case some tests are after.
            if (dropKeptInPrepareTerminate)
                kept.reset();
            if (publishInPrepareTerminate)
                CMsgSYMTestNote::CMsgSYMTestNoteSender().send();
        }
        void doTerminate() override
        {
            // Taken before the log entry, so the gap to deletedAt spans the whole time between the
            // terminate step and the deletion.
            mLog.lives[mName].terminatedAt = oxf::test::now();
            log("terminate");
        }
        void onSystemFatalError() override { log("fatal"); }
        void onSystemCalibrated() override { log("calibrated"); }
        void onSystemInitialized() override
        {
            log("initialized");
            // Spends test time inside the step, so that the runner measures it as slow.
            if (initializedDelayMs != 0)
                OMOSFactory::instance()->delayCurrentThread(initializedDelayMs);
        }

        // The mode master's callbacks run on the system manager's thread.
        void onChangeRunModeRejected() override { mLog.add("master." + mName + ":rejected"); }
        // The "master." prefix keeps these entries out of of(mName), so a manager's own lifecycle
        // list stays free of its callbacks.
        void onInitializationDone() override { mLog.add("master." + mName + ":initDone"); }
        void onRunModeEntered(ERunModes runMode, ESYMISubModes subMode) override
        {
            mLog.add("master." + mName + ":entered(" + SYMI::getRunModeText(runMode, subMode) + ")");
        }

        // Plain fields without a lock: set them before startSystem, as the manager's thread reads
        // them during the steps.
        bool modeMaster = false;
        bool failResolve = false;
        bool fatalInCreate = false;
        bool keepInitToken = false;
        bool keepCalibrateToken = false;
        bool keepEnterToken = false;
        bool dropKeptInPrepareTerminate = false;
        bool terminateInResolve = false;
        bool publishInPrepareTerminate = false;
        unsigned initializedDelayMs = 0;
        SYMI::ISubSystemMGR* askFor = nullptr;
        // The copy that keeps a step open. At most one is held, so keeping a token in a later step
        // releases the earlier one.
        CConfirmationTokenPtr kept;

    private:
        // A call on the wrong thread adds an entry in front of the normal one. That breaks exact
        // comparisons with of(), whereas only() filters it out because its operation text matches
        // no step.
        void log(const std::string& operation)
        {
            // Every lifecycle call runs on the manager's own thread.
            if (OSSI::getCurrentThreadId() != getThread()->getOsThreadId())
                mLog.add(mName + ".WRONG THREAD " + operation);
            mLog.add(mName + "." + operation);
        }

        std::string mName;
        CLog& mLog;
    };

    // Lifetimes nest: the environment comes up first, then the system manager, and the managers a
    // test adds are gone before the fixture is. A test calls add() as often as needed, then
    // startSystem(), and ends with shutDown() or leaves that to TearDown.
    class SystemManager : public THM::CThmTestEnvironment {
    protected:
        void SetUp() override
        {
            CThmTestEnvironment::SetUp();
            CSystemMGR::createInstance();
            mSystem = CSystemMGR::getInstance();
        }

        void TearDown() override
        {
            if (mRunner != nullptr) {
                // After runSystem has returned, the instance no longer exists and mSystem dangles,
                // so terminate may be called only while the flag is still false.
                if (!mReturned.load()) {
                    mSystem->terminate();
                    oxf::test::runUntil([this] { return mReturned.load(); }, 5s);
                }
                delete mRunner;
            }
            // Also fails for a test that never called startSystem, since nothing sets the flag
            // then.
            EXPECT_TRUE(mReturned.load());
            CThmTestEnvironment::TearDown();
        }

        // The system takes over the manager: its deletion happens on the manager's own thread
        // during the shutdown. The returned pointer must not be used after that. The thread is
        // assigned before registration because the runner makes its calls there.
        CFakeMGR* add(const std::string& name)
        {
            auto* manager = new CFakeMGR(name, mLog);
            THM::registerThreadOwner(manager);
            mSystem->registerSubSystem(manager);
            return manager;
        }

        // runSystem blocks, so it runs on an OS thread of its own.
        void startSystem()
        {
            mRunner = OMOSFactory::instance()->createThread(
                [](void* self) {
                    CSystemMGR::runSystem();
                    // The last access to the fixture from that thread. The flag is atomic because
                    // the test thread polls it.
                    static_cast<SystemManager*>(self)->mReturned.store(true);
                },
                this, "runSystem", 0);
            mRunner->start();
            // Afterwards the boot has come as far as it can without more test time: to its end, to
            // a step held open by a token, or to a fatal error.
            oxf::test::settle();
        }

        void shutDown()
        {
            mSystem->terminate();
            // A failed ASSERT leaves only this helper, not the calling test. The limit of 5 s
            // leaves ample room for the 500 ms pause that follows the last shutdown step.
            ASSERT_TRUE(oxf::test::runUntil([this] { return mReturned.load(); }, 5s));
        }

        // The callback tells who is asking. A request is acted on only if it is the registered
        // mode master.
        void enter(SYMI::IChangeRunModeCB* callback, ERunModes runMode, ESYMISubModes subMode)
        {
            mSystem->receiveEvChangeRunMode(runMode, subMode, callback);
            oxf::test::settle();
        }

        // Master lines are the phase titles and durations of the system manager, slave lines the
        // single steps of the runners.
        std::vector<std::string> master() { return texts("SYM", TCSI::eKindMaster); }
        std::vector<std::string> slave() { return texts("SYM", TCSI::eKindSlave); }
        std::vector<std::string> warnings()
        {
            std::vector<std::string> result;
            // Takes the default kind only. The boot also writes warnings of the master kind, which
            // would otherwise show up in tests that expect a single warning.
            for (const auto& line : lines("SYM"))
                if (line.type == TCSI::eTraceWarning && line.kind == TCSI::eKindDefault)
                    result.push_back(line.text);
            return result;
        }

        // Not owned, and valid only until runSystem returns.
        CSystemMGR* mSystem = nullptr;
        OMOSThread* mRunner = nullptr;
        std::atomic<bool> mReturned { false };
        // Declared in the fixture and not in a test, as managers still write to it from their
        // destructors.
        CLog mLog;
    };

    // The steps that go from one manager to the next, so their order across managers is fixed.
    // "start" is missing because it reaches all managers at once. Of the run modes only these two
    // pass the filter; an "enter(Sewing)" would be dropped.
    const std::vector<std::string> kSteps = { "create", "resolve", "read", "init", "calibrate", "postCalibrate",
        "enter(Embroidery)", "enter(Sewing::Idle)", "prepare", "prepareTerminate", "terminate" };

    // Spells out one step across several managers: each({ "C", "B", "A" }, "prepare") gives
    // "C.prepare", "B.prepare", "A.prepare".
    std::vector<std::string> each(const std::vector<std::string>& names, const std::string& operation)
    {
        std::vector<std::string> result;
        for (const std::string& name : names)
            result.push_back(name + "." + operation);
        return result;
    }

    std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts)
    {
        std::vector<std::string> result;
        for (const auto& part : parts)
            result.insert(result.end(), part.begin(), part.end());
        return result;
    }

    TEST_F(SystemManager, BootsRunsChangesModeAndShutsDownInListOrder)
    {
        add("A");
        CFakeMGR* b = add("B");
        add("C");
        // B sits in the middle of the list, so its role as mode master cannot be mistaken for an
        // effect of being first or last.
        b->modeMaster = true;
        startSystem();

        const std::vector<std::string> abc = { "A", "B", "C" };
        const std::vector<std::string> cba = { "C", "B", "A" };
        // A phase is finished by all three managers before the next begins: 6 phases of 3 steps
        // make 18 entries. No run mode is entered yet, as the system waits for the mode master to
        // ask.
        EXPECT_EQ(mLog.only(kSteps),
            concat({ each(abc, "create"), each(abc, "resolve"), each(abc, "read"), each(abc, "init"),
                each(abc, "calibrate"), each(abc, "postCalibrate") }));
        // Read from the version class, so the expected text follows a version change by itself.
        const std::string full = VER::Cversioninfo().getFullVersionString();
        const std::vector<std::string> boot = {
            "***** Create SubSystem *****",
            "CreatingSubSystems elapsed 0 ms",
            "**** Resolve Relations *****",
            std::string(78, '+'),
            "+++++++ Starting Application +++++++",
            "+++++++ " + full + " +++++++",
            "ResolvingRelations elapsed 0 ms",
            "**** Read Configuration ****",
            "ReadingConfigurations elapsed 0 ms",
            "******** Initialize ********",
            "Modemaster in this session is: B",
            "Initializing elapsed 0 ms",
            "******** Calibrate *********",
            "Calibrating elapsed 0 ms",
            "**** PostCalibrate ***",
            "PostCalibrating elapsed 0 ms",
            "**** Initialization done ***",
        };
        EXPECT_EQ(master(), boot);
        // These have the warning type but the master kind, so warnings() does not return them and
        // they have to be counted here.
        int warningLines = 0;
        for (const auto& line : lines("SYM"))
            if (line.type == TCSI::eTraceWarning && line.kind == TCSI::eKindMaster)
                ++warningLines;
        EXPECT_EQ(warningLines, 3);
        EXPECT_TRUE(mLog.has("master.B:initDone"));
        {
            // The create step of A lies between the first two phase titles.
            const auto all = texts("SYM");
            // Gives the position in the merged trace. A text that is not found gives all.size(),
            // which is larger than any real position.
            const auto at
                = [&](const std::string& text) { return std::find(all.begin(), all.end(), text) - all.begin(); };
            EXPECT_LT(at("***** Create SubSystem *****"), at("A->doCreateSubSystem()"));
            EXPECT_LT(at("A->doCreateSubSystem()"), at("**** Resolve Relations *****"));
        }

        // From here on the comparisons see just the lines of the next mode change.
        clearLines();
        // The first run mode after the boot needs no prepare phase, as there is no earlier mode to
        // leave.
        enter(b, ERunModes::Embroidery, ESYMISubModes::Default);
        EXPECT_EQ(master(),
            (std::vector<std::string> { "******** Entering Embroidery *********", "EnteringRunMode elapsed 0 ms",
                "********** Start ***********" }));
        EXPECT_TRUE(mLog.has("master.B:entered(Embroidery)"));

        clearLines();
        enter(b, ERunModes::Sewing, ESYMISubModes::Idle);
        // Now a mode is being left, so the prepare phase comes first. It runs backwards through
        // the list, C, B, A, before the new mode is entered forwards.
        EXPECT_EQ(master(),
            (std::vector<std::string> { "*** Preparing Mode Change **", "PreparingModeChange elapsed 0 ms",
                "******** Entering Sewing::Idle *********", "EnteringRunMode elapsed 0 ms",
                "********** Start ***********" }));
        {
            const auto runners = slave();
            // Three managers with prepare, enter and start each make nine lines. Checking the
            // count first keeps the iterator arithmetic below within the vector.
            ASSERT_EQ(runners.size(), 9u);
            EXPECT_EQ(std::vector<std::string>(runners.begin(), runners.begin() + 6),
                (std::vector<std::string> { "C->doPrepareModeChange()", "B->doPrepareModeChange()",
                    "A->doPrepareModeChange()", "A->doEnterRunMode(Sewing::Idle)", "B->doEnterRunMode(Sewing::Idle)",
                    "C->doEnterRunMode(Sewing::Idle)" }));
            // Started all at once, in any order.
            std::vector<std::string> started(runners.begin() + 6, runners.end());
            std::sort(started.begin(), started.end());
            EXPECT_EQ(started, (std::vector<std::string> { "A->doStart()", "B->doStart()", "C->doStart()" }));
        }

        clearLines();
        // Posted directly instead of through shutDown(), because the test has to stop at the last
        // trace line to measure the pause after it.
        mSystem->terminate();
        ASSERT_TRUE(oxf::test::runUntil(
            [this] {
                const auto m = master();
                return std::find(m.begin(), m.end(), "*********** Bye ************") != m.end();
            },
            1s));
        const auto bye = oxf::test::now();
        EXPECT_EQ(master(),
            (std::vector<std::string> {
                "**** Prepare Terminate *****", "******** Terminate *********", "*********** Bye ************" }));
        // 10 ms short of kPauseMs, so runSystem must still be blocking.
        oxf::test::advance(490ms);
        EXPECT_FALSE(mReturned.load());
        ASSERT_TRUE(oxf::test::runUntil([this] { return mReturned.load(); }, 1s));
        EXPECT_GE(oxf::test::now() - bye, 500ms);
        EXPECT_FALSE(CSystemMGR::hasInstance());

        EXPECT_EQ(mLog.only(kSteps),
            concat({ each(abc, "create"), each(abc, "resolve"), each(abc, "read"), each(abc, "init"),
                each(abc, "calibrate"), each(abc, "postCalibrate"), each(abc, "enter(Embroidery)"),
                each(cba, "prepare"), each(abc, "enter(Sewing::Idle)"), each(cba, "prepareTerminate"),
                each(cba, "terminate") }));
        // The full life of one manager, including the calls that go to all at once. "calibrated"
        // occurs twice, once after the calibrate phase and once after the post-calibrate phase. An
        // exact match also rules out a WRONG THREAD entry.
        const std::vector<std::string> lifecycle = { "create", "resolve", "read", "init", "initialized", "calibrate",
            "calibrated", "postCalibrate", "calibrated", "enter(Embroidery)", "start", "prepare", "enter(Sewing::Idle)",
            "start", "prepareTerminate", "terminate" };
        for (const std::string& name : abc) {
            EXPECT_EQ(mLog.of(name), lifecycle) << name;
            const CLog::CLife& life = mLog.lives[name];
            // The manager must be deleted on the thread it lived on, and not before 5 ms have
            // passed since its terminate step.
            EXPECT_EQ(life.deletedOn, life.ownThread) << name;
            EXPECT_GE(life.deletedAt - life.terminatedAt, 5ms) << name;
        }
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST_F(SystemManager, AManagerAskingForALaterOneDuringResolveMovesItForward)
    {
        CFakeMGR* a = add("A");
        add("B");
        CFakeMGR* c = add("C");
        // A asks for C in the middle of its own resolve step. C was created in the original order
        // already, so only resolving and what follows can change.
        a->askFor = c;
        startSystem();
        shutDown();
        // C goes in front of A and resolves next; the new order holds from then on.
        const std::vector<std::string> cab = { "C", "A", "B" };
        // The shutdown walks the changed list backwards: C, A, B becomes B, A, C.
        const std::vector<std::string> bac = { "B", "A", "C" };
        EXPECT_EQ(mLog.only(kSteps),
            concat({ each({ "A", "B", "C" }, "create"), each({ "A", "C", "B" }, "resolve"), each(cab, "read"),
                each(cab, "init"), each(cab, "calibrate"), each(cab, "postCalibrate"), each(bac, "prepareTerminate"),
                each(bac, "terminate") }));
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST_F(SystemManager, WithoutModeMasterTheSystemWaitsInStarted)
    {
        CFakeMGR* a = add("A");
        startSystem();
        EXPECT_EQ(warnings(), std::vector<std::string> { "!!!!! No Modemaster set !!!!!" });
        // A never claimed the role, so its request is dropped with a second warning and no run
        // mode is entered.
        enter(a, ERunModes::Sewing, ESYMISubModes::Default);
        EXPECT_EQ(warnings(),
            (std::vector<std::string> {
                "!!!!! No Modemaster set !!!!!", "a unregistered modemaster will be ignored..." }));
        EXPECT_FALSE(mLog.has("A.enter(Sewing)"));
    }

    // Runs work as one step on a framework thread, so that what it posts is all
    // queued before any of it is handled.
    class COneStep : public OMReactive {
    public:
        // The thread passed in decides where the work runs. It must be the one that handles the
        // events the work posts, otherwise they could be taken while the work is still posting.
        COneStep(OMThread* thread, std::function<void()> work)
            : OMReactive(thread)
            , mWork(std::move(work))
        {
        }
        void run() { gen(new OMEvent(kId)); }
        OMTakeResult consumeEvent(OMEvent& event) override
        {
            // Other events are passed over, so the work runs once for each call of run().
            if (event.getId() != kId)
                return OMTakeResult::NotConsumed;
            mWork();
            return OMTakeResult::Consumed;
        }

    private:
        static constexpr OMEventId kId = 17;
        std::function<void()> mWork;
    };

    TEST_F(SystemManager, TheFirstModeMasterStaysAndOthersAreIgnored)
    {
        CFakeMGR* a = add("A");
        CFakeMGR* b = add("B");
        CFakeMGR* c = add("C");
        // A and C both claim the role during initialization. A initializes first and gets it; C is
        // named in the warning.
        a->modeMaster = true;
        c->modeMaster = true;
        // Holds the boot in the calibrate phase, so that a mode request can arrive before
        // initialization is done.
        b->keepCalibrateToken = true;
        startSystem();
        EXPECT_EQ(warnings(), std::vector<std::string> { "Multiple modemasters! The modemaster 'C' will be ignored" });
        auto m = master();
        EXPECT_NE(std::find(m.begin(), m.end(), "Modemaster in this session is: A"), m.end());

        // Still calibrating: a request is ignored without a trace.
        enter(a, ERunModes::Embroidery, ESYMISubModes::Default);
        // Releasing the token lets the boot finish. The early request must not come back to life
        // then: it was dropped, not put off.
        b->kept.reset();
        oxf::test::settle();
        EXPECT_TRUE(mLog.has("master.A:initDone"));
        EXPECT_FALSE(mLog.has("A.enter(Embroidery)"));

        // C lost the claim, so it is treated like a manager that never registered as mode master.
        enter(c, ERunModes::Embroidery, ESYMISubModes::Default);
        EXPECT_EQ(warnings().back(), "a unregistered modemaster will be ignored...");
        EXPECT_FALSE(mLog.has("A.enter(Embroidery)"));

        // A second request while the first is under way is rejected.
        COneStep both(mSystem->getThread(), [&] {
            // Both requests are queued before the first is handled. The first begins to enter
            // Embroidery; the second meets a change under way and is turned down.
            mSystem->receiveEvChangeRunMode(ERunModes::Embroidery, ESYMISubModes::Default, a);
            mSystem->receiveEvChangeRunMode(ERunModes::Sewing, ESYMISubModes::Default, a);
        });
        both.run();
        oxf::test::settle();
        // The rejection is answered at once, while the first change still has to pass through A, B
        // and C. So "rejected" comes before "entered(Embroidery)", and Sewing is never reported.
        EXPECT_EQ(
            mLog.of("master"), (std::vector<std::string> { "A:initDone", "A:rejected", "A:entered(Embroidery)" }));
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST_F(SystemManager, FatalErrorReachesEveryRunnerPastCreateAndOnlyTerminateLeadsOn)
    {
        add("A");
        CFakeMGR* b = add("B");
        add("C");
        b->fatalInCreate = true;
        startSystem();
        // A has finished create and B is in the middle of it, so both hear of the error. C has not
        // begun and hears nothing.
        EXPECT_EQ(mLog.of("A"), (std::vector<std::string> { "create", "fatal" }));
        EXPECT_EQ(mLog.of("B"), (std::vector<std::string> { "create", "fatal" }));
        EXPECT_TRUE(mLog.of("C").empty());
        const auto traced = lines("SYM");
        ASSERT_FALSE(traced.empty());
        // No mode was entered yet: the text comes from the initial values of the mode fields,
        // Sewing with the default sub mode.
        EXPECT_EQ(traced.back().text, "******* Fatal Error ******** in Sewing");
        EXPECT_EQ(traced.back().type, TCSI::eTraceFatalError);
        EXPECT_EQ(traced.back().kind, TCSI::eKindDefault);

        // After a fatal error neither a mode request nor a step report moves anything on; the
        // unchanged number of trace lines shows that both were swallowed.
        mSystem->receiveEvChangeRunMode(ERunModes::Sewing, ESYMISubModes::Default, b);
        mSystem->onDone();
        oxf::test::settle();
        EXPECT_EQ(lines("SYM").size(), traced.size());

        // C never got past Registered: it shuts down without being asked to.
        shutDown();
        EXPECT_TRUE(mLog.of("C").empty());
        EXPECT_EQ(mLog.of("A"), (std::vector<std::string> { "create", "fatal", "prepareTerminate", "terminate" }));
    }

    TEST_F(SystemManager, AFailedResolveStopsTheBoot)
    {
        add("A");
        CFakeMGR* b = add("B");
        add("C");
        b->failResolve = true;
        startSystem();
        // All three were created before resolving began, so each has at least one entry and back()
        // is valid. C is told as well, although its resolve step never ran.
        for (const char* name : { "A", "B", "C" })
            EXPECT_EQ(mLog.of(name).back(), "fatal") << name;
        EXPECT_FALSE(mLog.has("C.resolve"));
        shutDown();
        // After a fatal error having been created is enough to get both shutdown steps, even
        // without a resolve.
        EXPECT_EQ(mLog.of("C"), (std::vector<std::string> { "create", "fatal", "prepareTerminate", "terminate" }));
    }

    TEST_F(SystemManager, AShutdownDuringTheBootSparesTheManagersNotYetResolved)
    {
        add("A");
        // The request is posted from within B's step: A has resolved, B is resolving, C has only
        // been created.
        add("B")->terminateInResolve = true;
        add("C");
        startSystem();
        // Nothing in the test asks for the end here; B's request alone makes runSystem return.
        ASSERT_TRUE(oxf::test::runUntil([this] { return mReturned.load(); }, 5s));
        EXPECT_EQ(mLog.of("A"), (std::vector<std::string> { "create", "resolve", "prepareTerminate", "terminate" }));
        EXPECT_EQ(mLog.of("B"), (std::vector<std::string> { "create", "resolve", "prepareTerminate", "terminate" }));
        EXPECT_EQ(mLog.of("C"), (std::vector<std::string> { "create" }));
        // C skips both shutdown steps but is still deleted. Without its destructor, deletedAt
        // would have stayed at -1.
        for (const char* name : { "A", "B", "C" })
            EXPECT_GE(mLog.lives[name].deletedAt.count(), 0) << name;
    }

    // Messaging starts in the system-initialised step. A shutdown before it
    // lets go of what the leaving managers publish: it would wait for a
    // start that never comes and fill the pools. After it the start is on
    // its way and the message waits for it.
    class SystemManagerMessaging : public SystemManager {
    protected:
        void SetUp() override
        {
            // Reset before the system manager exists, and again after it is gone, so a note held
            // back by one test does not lower the free count in another.
            MSGI::IMsgChannel::resetMessaging();
            SystemManager::SetUp();
        }
        void TearDown() override
        {
            SystemManager::TearDown();
            MSGI::IMsgChannel::resetMessaging();
        }

        // The free blocks of the note's pool after a shutdown while A holds
        // the given step open, A publishing a note as it prepares to end.
        std::int32_t freeNotesAfterAShutdownIn(bool CFakeMGR::*keepToken, const char* step)
        {
            // The member pointer selects which step A holds open: the init token stops the boot
            // before the system-initialised step, the calibrate token after it.
            CFakeMGR* a = add("A");
            a->publishInPrepareTerminate = true;
            a->dropKeptInPrepareTerminate = true;
            a->*keepToken = true;
            startSystem();
            // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
            // returns a value.
            EXPECT_TRUE(mLog.has(std::string("A.") + step));
            shutDown();
            EXPECT_TRUE(mLog.has("A.prepareTerminate"));
            // Read after the shutdown is over, so a block still missing belongs to a note that is
            // being held and not to one on its way.
            return CMsgSYMTestNote::getPool()->getFreeCount();
        }
    };

    TEST_F(SystemManagerMessaging, AShutdownBeforeTheInitialisedStepLetsGoOfWhatIsPublished)
    {
        // All 8 blocks are free again: the note was let go of and not queued.
        EXPECT_EQ(freeNotesAfterAShutdownIn(&CFakeMGR::keepInitToken, "init"), 8);
        EXPECT_FALSE(mLog.has("A.initialized"));
    }

    TEST_F(SystemManagerMessaging, AShutdownAfterTheInitialisedStepHoldsWhatIsPublished)
    {
        // 8 blocks less the one note that waits for messaging to start gives 7.
        EXPECT_EQ(freeNotesAfterAShutdownIn(&CFakeMGR::keepCalibrateToken, "calibrate"), 7);
        EXPECT_TRUE(mLog.has("A.initialized"));
    }

    // A terminate request before all registrations are in is dropped; one
    // while a run mode is being entered ends the change and shuts down from
    // the last runner.
    TEST_F(SystemManager, AnEarlyTerminateIsIgnoredAndOneDuringAModeChangeStopsIt)
    {
        add("A");
        CFakeMGR* b = add("B");
        add("C");
        b->modeMaster = true;
        b->keepEnterToken = true;
        b->dropKeptInPrepareTerminate = true;
        // Posted before runSystem has announced that the registrations are complete. The boot then
        // runs to its end as if nothing had been asked.
        mSystem->terminate();
        startSystem();
        EXPECT_TRUE(mLog.has("master.B:initDone"));
        EXPECT_FALSE(mLog.has("A.prepareTerminate"));

        enter(b, ERunModes::Embroidery, ESYMISubModes::Default);
        EXPECT_TRUE(mLog.has("B.enter(Embroidery)"));
        // B's kept token holds the phase open, so C has not been asked to enter when the shutdown
        // begins.
        EXPECT_FALSE(mLog.has("C.enter(Embroidery)"));
        clearLines();
        shutDown();
        // The shutdown starts with C, the last in the list, even though the change had only
        // reached B.
        const std::vector<std::string> cba = { "C", "B", "A" };
        EXPECT_EQ(mLog.only({ "enter(Embroidery)", "start", "prepareTerminate", "terminate" }),
            concat({ { "A.enter(Embroidery)", "B.enter(Embroidery)" }, each(cba, "prepareTerminate"),
                each(cba, "terminate") }));
        // The interrupted phase is still closed with its duration line, but the start title does
        // not follow. The duration is 0 ms because no test time has passed.
        EXPECT_EQ(master(),
            (std::vector<std::string> { "EnteringRunMode elapsed 0 ms", "**** Prepare Terminate *****",
                "******** Terminate *********", "*********** Bye ************" }));
        EXPECT_FALSE(mLog.has("master.B:entered(Embroidery)"));
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST_F(SystemManager, FatalErrorInARunModeNamesIt)
    {
        CFakeMGR* a = add("A");
        add("B");
        a->modeMaster = true;
        startSystem();
        enter(a, ERunModes::Sewing, ESYMISubModes::Idle);
        // Called from the test thread, which is allowed as it only posts an event.
        mSystem->onFatalError();
        oxf::test::settle();
        EXPECT_EQ(texts("SYM", TCSI::eKindDefault).back(), "******* Fatal Error ******** in Sewing::Idle");
        EXPECT_TRUE(mLog.has("A.fatal"));
        EXPECT_TRUE(mLog.has("B.fatal"));
        // The mode master is the right one and the mode is new, yet A is not even asked to
        // prepare: the error state takes no more requests.
        enter(a, ERunModes::Embroidery, ESYMISubModes::Default);
        EXPECT_FALSE(mLog.has("A.prepare"));
        shutDown();
    }

    TEST_F(SystemManager, WithNothingRegisteredTheSystemStillShutsDown)
    {
        startSystem();
        EXPECT_FALSE(mReturned.load());
        shutDown();
        // The lines were never cleared, so this also shows that with an empty list no boot phase
        // is announced at all.
        EXPECT_EQ(master(),
            (std::vector<std::string> {
                "**** Prepare Terminate *****", "******** Terminate *********", "*********** Bye ************" }));
    }

    // A UI thread with a small fixed queue, as the real one has.
    class CSmallWinThread : public THMI::IWinThread {
    public:
        // Small enough to fill with a few events, and the thread must refuse further ones instead
        // of growing its queue.
        static constexpr std::size_t kLimit = 4;
        OMThread* getThread() override
        {
            // The thread is made on the first request and kept, so managers, filler and test all
            // get the same one.
            if (!mThread) {
                mThread = std::make_unique<OMThread>("WinThread", 0, 0, kLimit, false);
                mThread->start();
            }
            return mThread.get();
        }
        void terminate() override {}

    private:
        std::unique_ptr<OMThread> mThread;
    };

    class CFakeUiMGR : public CFakeMGR {
    public:
        using CFakeMGR::CFakeMGR;
        // Places this manager on the registered UI thread instead of one of its own.
        bool wantsWinThread() const override { return true; }
    };

    // Holds its thread in the first event it takes until released; the
    // others it takes fill the queue behind it.
    class CQueueFiller : public OMReactive {
    public:
        explicit CQueueFiller(OMThread* thread)
            : OMReactive(thread)
        {
        }
        OMTakeResult consumeEvent(OMEvent&) override
        {
            // The wait gives up the mutex while it sleeps, so the test can still lock it to check
            // or release. Once mReleased is set, later events pass straight through.
            std::unique_lock<std::mutex> lock(mMutex);
            mHeld = true;
            mChanged.notify_all();
            mChanged.wait(lock, [this] { return mReleased; });
            return OMTakeResult::Consumed;
        }
        bool waitUntilHeld()
        {
            // The predicate also covers the case where the event was taken before this call. After
            // 10 s without it the result is false.
            std::unique_lock<std::mutex> lock(mMutex);
            return mChanged.wait_for(lock, 10s, [this] { return mHeld; });
        }
        // Real time, as the held thread keeps the framework from settling;
        // it bounds only a failure.
        bool waitUntil(const std::function<bool()>& done)
        {
            // Queue lengths change without a notification, so the condition is polled: 1000 rounds
            // of 10 ms bound it to about 10 s. It is evaluated with mMutex held and must not call
            // back into this object.
            std::unique_lock<std::mutex> lock(mMutex);
            for (int round = 0; round < 1000; ++round)
                if (mChanged.wait_for(lock, 10ms, done))
                    return true;
            return false;
        }
        void release()
        {
            // Changing the flag under the mutex keeps the wake-up from falling between the
            // waiter's check and its sleep.
            std::lock_guard<std::mutex> lock(mMutex);
            mReleased = true;
            mChanged.notify_all();
        }

    private:
        std::mutex mMutex;
        std::condition_variable mChanged;
        bool mHeld = false;
        bool mReleased = false;
    };

    // A UI thread whose queue a flood of messages filled when the shutdown
    // begins still takes its terminate steps: the system ends.
    TEST_F(SystemManager, AFullQueueOfTheUiThreadDoesNotHoldUpTheShutdown)
    {
        CSmallWinThread winThread;
        // Has to come before the thread owner is registered, since the UI manager is to be placed
        // on this thread.
        THMI::IWinThread::registerInstance(&winThread);
        add("A");
        auto* ui = new CFakeUiMGR("UI", mLog);
        THM::registerThreadOwner(ui);
        mSystem->registerSubSystem(ui);
        startSystem();
        OMThread* thread = winThread.getThread();

        CQueueFiller filler(thread);
        filler.startBehavior();
        // Lets the thread become idle, so that the next event is taken at once and the count of
        // pending ones starts from zero.
        oxf::test::settle();
        ASSERT_TRUE(filler.gen(new OMEvent(1)));
        // The held event has left the queue and no longer counts as pending. Without this wait the
        // loop could count it in and stop one event early.
        ASSERT_TRUE(filler.waitUntilHeld());
        while (thread->pendingCount() < CSmallWinThread::kLimit)
            ASSERT_TRUE(filler.gen(new OMEvent(1)));
        // One event is being held and four are pending, so a further ordinary event is refused.
        // This proves that the queue is full before the shutdown begins.
        ASSERT_FALSE(filler.gen(new OMEvent(1)));

        // The request the system manager sends the last runner goes in
        // beyond the limit.
        mSystem->terminate();
        EXPECT_TRUE(filler.waitUntil([thread] { return thread->pendingCount() > CSmallWinThread::kLimit; }));
        // 4 filler events and the shutdown request make 5: it got in despite the limit and was not
        // dropped.
        EXPECT_EQ(thread->pendingCount(), CSmallWinThread::kLimit + 1);
        filler.release();

        ASSERT_TRUE(oxf::test::runUntil([this] { return mReturned.load(); }, 5s));
        // UI was registered last and therefore goes first in both shutdown phases.
        EXPECT_EQ(mLog.only({ "prepareTerminate", "terminate" }),
            (std::vector<std::string> { "UI.prepareTerminate", "A.prepareTerminate", "UI.terminate", "A.terminate" }));
        EXPECT_EQ(assertionCount(), 0u);
        oxf::test::settle();
        // winThread is a local object, so it must be withdrawn before it goes out of scope at the
        // end of the test.
        THMI::IWinThread::releaseInstance();
    }

    TEST_F(SystemManager, RegistrationIsRecordedByName)
    {
        EXPECT_FALSE(mSystem->isSubSystemRegistered("MGC"));
        add("MGC");
        EXPECT_TRUE(mSystem->isSubSystemRegistered("MGC"));
        mSystem->registerSubSystem(nullptr);
        // A failed assertion is counted and the code carries on. The count adds up over the test,
        // hence 2 after the second createInstance below.
        EXPECT_EQ(assertionCount(), 1u);
        CSystemMGR::createInstance();
        EXPECT_EQ(assertionCount(), 2u);
        startSystem();
        shutDown();
    }

    TEST_F(SystemManager, ATokenKeptByTheManagerTimesItsStep)
    {
        CFakeMGR* mgc = add("MGC");
        add("B");
        mgc->keepInitToken = true;
        startSystem();
        EXPECT_TRUE(mLog.has("MGC.init"));
        EXPECT_FALSE(mLog.has("B.init"));
        // The step is traced when it is called, so its line is there while the step is still open.
        const auto s = slave();
        EXPECT_NE(std::find(s.begin(), s.end(), "MGC->doInitialize()"), s.end());
        oxf::test::advance(20ms);
        clearLines();
        mgc->kept.reset();
        oxf::test::settle();
        const auto traced = lines("SYM");
        ASSERT_FALSE(traced.empty());
        EXPECT_EQ(traced.front().text, "MGC::Initializing elapsed 20 ms");
        // The duration is traced on the thread that releases the last token copy. Here that is the
        // test thread and not MGC's own.
        EXPECT_EQ(traced.front().threadId, OSSI::getCurrentThreadId());
        EXPECT_TRUE(mLog.has("B.init"));
        shutDown();
    }

    TEST_F(SystemManager, AStepCutShortByTheShutdownDoesNotCountTowardsIt)
    {
        CFakeMGR* a = add("A");
        add("B");
        add("C");
        a->keepInitToken = true;
        // A is last in the backward order, so its old init token is released together with the
        // token of its prepare step. If both reports counted, the terminate phase would move on
        // two steps at once.
        a->dropKeptInPrepareTerminate = true;
        startSystem();
        EXPECT_TRUE(mLog.has("A.init"));
        EXPECT_FALSE(mLog.has("B.init"));
        shutDown();
        const std::vector<std::string> cba = { "C", "B", "A" };
        EXPECT_EQ(mLog.only(kSteps),
            concat({ each({ "A", "B", "C" }, "create"), each({ "A", "B", "C" }, "resolve"),
                each({ "A", "B", "C" }, "read"), { "A.init" }, each(cba, "prepareTerminate"),
                each(cba, "terminate") }));
        // One terminate step after the other: the late init report of A moved
        // nothing on.
        EXPECT_GE(mLog.lives["B"].terminatedAt - mLog.lives["C"].terminatedAt, 5ms);
        EXPECT_GE(mLog.lives["A"].terminatedAt - mLog.lives["B"].terminatedAt, 5ms);
        const auto s = slave();
        // The cut-off step gets no duration line either, as its report belongs to a phase that is
        // over.
        EXPECT_EQ(std::find(s.begin(), s.end(), "A::Initializing elapsed 0 ms"), s.end());
    }

    TEST_F(SystemManager, SlowStepsAndLateStepsAreTraced)
    {
        CFakeMGR* a = add("A");
        // Just above the 5 ms from which a step is worth a line. B takes no time in the same step,
        // so exactly one such line is expected.
        a->initializedDelayMs = 6;
        add("B");
        // The first step goes out 7 ms after the system manager was made.
        oxf::test::advance(7ms);
        startSystem();
        ASSERT_TRUE(oxf::test::runUntil(
            [this] {
                const auto m = master();
                return std::find(m.begin(), m.end(), "**** Initialization done ***") != m.end();
            },
            1s));
        const auto m = master();
        ASSERT_GE(m.size(), 2u);
        // The line follows directly after the title of the create phase, which is at index 0.
        EXPECT_EQ(m[1], "Sending next step after 7 ms");
        const auto s = slave();
        EXPECT_NE(std::find(s.begin(), s.end(), "A->onSystemInitialized() elapsed 6 ms"), s.end());
        EXPECT_EQ(std::count_if(
                      s.begin(), s.end(), [](const std::string& t) { return t.find("onSystemInitialized") != t.npos; }),
            1);
        shutDown();
    }

    // Needs no running system, as the text is built by a static function from its arguments alone.
    TEST(CSubSystemRunner, StepDurationLine)
    {
        struct Case {
            const char* activity;
            std::int32_t stepUs;
            std::int32_t waitUs;
            // A null pointer stands for a step that is not worth a line.
            const char* line;
        };
        // Times are cut down to whole milliseconds. A line appears once the step lasts 1000 us or
        // the wait is long; 999 and 4999 us give none. The wait is added in brackets only when it
        // is long itself: 7200 us gives "(+7 ms)" even beside a step of 0 ms, while 4999 us is
        // left out. With an empty activity there is no line, however long the step took.
        const Case cases[] = {
            { "Initializing", 20000, 0, "MGC::Initializing elapsed 20 ms" },
            { "Initializing", 2000, 7000, "MGC::Initializing elapsed 2 ms (+7 ms)" },
            { "Calibrating", 300, 7200, "MGC::Calibrating elapsed 0 ms (+7 ms)" },
            { "Calibrating", 999, 4999, nullptr },
            { "Calibrating", 1000, 4999, "MGC::Calibrating elapsed 1 ms" },
            { "", 50000, 9000, nullptr },
        };
        for (const Case& c : cases) {
            const auto line = CSubSystemRunner::formatStepDuration("MGC", c.activity, c.stepUs, c.waitUs);
            if (c.line == nullptr)
                EXPECT_FALSE(line.has_value()) << c.stepUs << " " << c.waitUs;
            else
                EXPECT_EQ(line.value_or("(none)"), c.line);
        }
    }

} // namespace
} // namespace SYM
