/*
 * Tests the sewing controller's manager with recording parts in place of the real ones. The first
 * fixture creates the parts on the manager's own thread, calls lifecycle steps there and compares
 * the logged calls, event ids and token results. A separate table checks the static mode
 * classification. The last fixture boots a whole system on a thread of its own and reads the boot
 * order from the trace.
 */
#include "swc/swc/csewingcontrollermgr.h"

#include "frame/sym/csystemmgr.h"
#include "frame/testing/cthmtestenvironment.h"
#include "frame/symi/imanagercb.h"
#include "frame/thm/cthreadmgr.h"
#include "oxf/OMOSFactory.h"
#include "oxf/TestRunner.h"
#include "persistence/testing/plaitestsupport.h"
#include "thread/lmsi/ilengthmeasurementsystemmgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

namespace {

using namespace SWC;
using SWCI::ISewingControllerMGR;

// Shared log of both fake parts and the source of their answers. The fixtures own it and the fakes
// hold a reference, so a test can change an answer after the parts were made and read the log at
// any time.
struct CRecord {
    std::vector<OMEventId> events;
    std::vector<std::string> calls;
    bool readAnswer = true;
    bool initializeAnswer = true;
    bool stitchManagerAnswer = true;
};

// Stands in for the mode changer: direct calls are logged as text, events by their id. The entry
// methods such as enterSewingMode are not overridden, so their own posting is tested as well.
class CRecordingModeChanger : public ISwcModeChanger {
public:
    CRecordingModeChanger(OMThread* thread, CRecord& record)
        : ISwcModeChanger(thread)
        , mRecord(record)
    {
    }
    // Taking the event here ends its handling before any chart sees it. Only the id is kept; the
    // event and the token it carries are let go after the dispatch.
    OMTakeResult consumeEvent(OMEvent& event) override
    {
        mRecord.events.push_back(event.getId());
        return OMTakeResult::Consumed;
    }
    bool readConfiguration() override
    {
        mRecord.calls.push_back("read");
        return mRecord.readAnswer;
    }
    bool initialize() override
    {
        mRecord.calls.push_back("initialize");
        return mRecord.initializeAnswer;
    }
    void start() override { mRecord.calls.push_back("start"); }
    void prepareModeChange(std::int32_t runMode, std::int32_t subMode) override
    {
        mRecord.calls.push_back("prepare " + std::to_string(runMode) + " " + std::to_string(subMode));
    }
    // This answer differs from what the manager says without a mode changer, so a true result
    // proves that the query was forwarded.
    bool isInSewingMode() const override { return true; }
    bool isSewingSilent() const override { return false; }

private:
    CRecord& mRecord;
};

// Logs the start of the stitch manager into the same list as the mode changer's calls, which makes
// their relative order visible.
class CRecordingStitchManager : public IStitchManager {
public:
    explicit CRecordingStitchManager(CRecord& record)
        : mRecord(record)
    {
    }
    bool startBehavior() override
    {
        mRecord.calls.push_back("stitch manager");
        return mRecord.stitchManagerAnswer;
    }

private:
    CRecord& mRecord;
};

// Counts how tokens end: a token that is simply released adds to done, a failed one adds to
// failed.
struct CTokenOwner : SYMI::IManagerCB {
    void onDone() override { ++done; }
    void onFatalError() override { ++failed; }
    int done = 0;
    int failed = 0;
};

class SewingControllerManager : public THM::CThmTestEnvironment {
protected:
    void SetUp() override
    {
        CThmTestEnvironment::SetUp();
        // The factory runs later, in the create step, and takes the thread it is handed, so the
        // recording mode changer receives its events on the manager's thread.
        mgr = std::make_unique<CSewingControllerMGR>([this](CSewingControllerMGR&, OMThread* thread) {
            CSwcParts parts;
            parts.mStitchManager = std::make_unique<CRecordingStitchManager>(record);
            parts.mModeChanger = std::make_unique<CRecordingModeChanger>(thread, record);
            return parts;
        });
        // Registration comes before getThread is used for the runner, and the create step then
        // runs on that thread as it would in the system.
        THM::registerThreadOwner(mgr.get());
        runner = std::make_unique<oxf::test::Runner>(mgr->getThread());
        onSwc([this] { mgr->doCreateSubSystem(); });
    }
    void TearDown() override
    {
        // Pending events are worked off first, since they may still point to the parts. The runner
        // uses the manager's thread and so goes before the manager, and the environment goes last.
        oxf::test::settle();
        runner.reset();
        mgr.reset();
        CThmTestEnvironment::TearDown();
    }
    // Runs the function on the manager's thread and waits until the queues are quiet. Expectations
    // written after this call therefore see the effect of posted events, while those inside the
    // function see the state before the dispatch.
    void onSwc(std::function<void()> f)
    {
        runner->run(std::move(f));
        ASSERT_TRUE(oxf::test::settle());
    }
    SYMI::CConfirmationTokenPtr token() { return SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&owner)); }

    CRecord record;
    CTokenOwner owner;
    std::unique_ptr<CSewingControllerMGR> mgr;
    std::unique_ptr<oxf::test::Runner> runner;
};

TEST_F(SewingControllerManager, ThreadOwnerAndBootSteps)
{
    EXPECT_EQ(mgr->getName(), "SWC");
    EXPECT_EQ(mgr->getOwnerId(), 13);
    EXPECT_EQ(mgr->getDefaultPriority(), 13);
    EXPECT_FALSE(mgr->wantsWinThread());
    onSwc([this] {
        EXPECT_FALSE(mgr->doResolveRelations()); // no persistence manager
        EXPECT_TRUE(mgr->doReadConfiguration());
        mgr->doInitialize(token());
        mgr->doStart();
        mgr->doPrepareModeChange(SYMI::ERunModes::Service, static_cast<SYMI::ESYMISubModes>(109), token());
    });
    EXPECT_EQ(
        record.calls, (std::vector<std::string> { "read", "stitch manager", "initialize", "start", "prepare 2 109" }));
    // Two tokens were handed out, one to the initialization and one to the mode change. Neither
    // step keeps its token, so both are confirmed by now.
    EXPECT_EQ(owner.done, 2);
    EXPECT_EQ(owner.failed, 0);
    EXPECT_TRUE(mgr->isInSewingMode());
}

TEST_F(SewingControllerManager, AFailedPartFailsTheBootAndBothChartsStart)
{
    record.readAnswer = false;
    record.stitchManagerAnswer = false;
    onSwc([this] {
        EXPECT_FALSE(mgr->doReadConfiguration());
        mgr->doInitialize(token());
    });
    // The false answer of the stitch manager does not keep the mode changer from being
    // initialized.
    EXPECT_EQ(record.calls, (std::vector<std::string> { "read", "stitch manager", "initialize" }));
    EXPECT_EQ(owner.failed, 1);

    // This manager never runs its create step, so it has no parts and the queries fall back to
    // false.
    CSewingControllerMGR bare;
    EXPECT_FALSE(bare.doReadConfiguration());
    EXPECT_FALSE(bare.isInSewingMode());
}

TEST_F(SewingControllerManager, RunModeEntries)
{
    // Pairs of run mode and sub mode with the event ids they must post. The pair 2, 108 ends in
    // the same event as 0, 1, because that service sub mode is handed to the ordinary sewing
    // entry. An empty list stands for a pair that posts nothing.
    struct {
        std::int32_t runMode, subMode;
        std::vector<OMEventId> posted;
    } const cases[] = {
        { 2, 109, { 3226 } },
        { 4, 109, { 3226 } },
        { 2, 7, {} },
        { 4, 7, {} },
        { 6, 0, {} },
        { 6, 6, { 3209 } },
        { 6, 5, { 3210 } },
        { 2, 108, { 3206 } },
        { 0, 1, { 3206 } },
        { 1, 0, { 3228 } },
        { 3, 0, {} },
    };
    for (const auto& c : cases) {
        // The log and the counter are cleared for each row, so the expectations count one entry at
        // a time.
        record.events.clear();
        owner.done = 0;
        onSwc([&] {
            mgr->doEnterRunMode(
                static_cast<SYMI::ERunModes>(c.runMode), static_cast<SYMI::ESYMISubModes>(c.subMode), token());
            // A posted event holds the token until it was dispatched.
            EXPECT_EQ(owner.done, c.posted.empty() ? 1 : 0) << c.runMode << "," << c.subMode;
        });
        EXPECT_EQ(record.events, c.posted) << c.runMode << "," << c.subMode;
        EXPECT_EQ(owner.done, 1) << c.runMode << "," << c.subMode;
    }
    // An assertion would mean that an entry had looked for a mode changer and found none.
    EXPECT_EQ(assertionCount(), 0U);
}

TEST_F(SewingControllerManager, TerminationPostsToTheModeChanger)
{
    onSwc([this] {
        mgr->doPrepareTerminate(token());
        mgr->doTerminate();
    });
    // The order matters: the prepare step's event is handled before that of the termination. One
    // token was handed out, with the prepare step, so done is 1.
    EXPECT_EQ(record.events, (std::vector<OMEventId> { 3207, 3220 }));
    EXPECT_EQ(owner.done, 1);
}

TEST(SewingControllerModes, Classification)
{
    // Neighbouring rows change one number at a time where the answer flips: with run mode 3, sub
    // mode 110 is not idle sewing but 111 is, and 214 counts as working in run mode 2 but not in
    // 5.
    struct {
        bool (*query)(std::int32_t, std::int32_t);
        std::int32_t runMode, subMode;
        bool expected;
    } const cases[] = {
        { &ISewingControllerMGR::isIdleSewingMode, 3, 110, false },
        { &ISewingControllerMGR::isIdleSewingMode, 3, 111, true },
        { &ISewingControllerMGR::isIdleSewingMode, 2, 108, false },
        { &ISewingControllerMGR::isIdleSewingMode, 6, 5, true },
        { &ISewingControllerMGR::isSilentSewingMode, 2, 7, true },
        { &ISewingControllerMGR::isSilentSewingMode, 2, 108, false },
        { &ISewingControllerMGR::isSilentSewingMode, 1, 7, false },
        { &ISewingControllerMGR::isWorkingSewingMode, 0, 1, true },
        { &ISewingControllerMGR::isWorkingSewingMode, 2, 1, false },
        { &ISewingControllerMGR::isWorkingSewingMode, 4, 0, false },
        { &ISewingControllerMGR::isWorkingSewingMode, 2, 214, true },
        { &ISewingControllerMGR::isWorkingSewingMode, 5, 214, false },
        { &ISewingControllerMGR::isButtonholeCalibrationMode, 3, 110, true },
        { &ISewingControllerMGR::isButtonholeCalibrationMode, 2, 110, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.query(c.runMode, c.subMode), c.expected) << c.runMode << "," << c.subMode;
}

// A length-measurement manager that is only there.
class CPresentLms : public LMSI::ILengthMeasurementSystemMGR {
public:
    // Takes the registered instance back, so that no later test finds a pointer to this object.
    ~CPresentLms() override { clearInstance(this); }
    std::string getName() const override { return "LMS"; }
    int getDefaultPriority() const override { return 13; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CConfirmationTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}
};

// The sewing controller beside the length measurement in the system's boot.
class SewingControllerInTheSystem : public THM::CThmTestEnvironment {
protected:
    void SetUp() override
    {
        CThmTestEnvironment::SetUp();
        // There before the system manager: it is no subsystem of this boot.
        mPersistence = std::make_unique<PLAI::test::CFakePersistence>();
        SYM::CSystemMGR::createInstance();
    }
    void TearDown() override
    {
        // The runner exists only after startSystem, so a test that ended earlier skips the
        // shutdown.
        if (mRunner != nullptr) {
            // The termination makes runSystem return on the other thread. The thread object is
            // deleted after the flag reports that return, or after five seconds with a failed
            // expectation.
            SYM::CSystemMGR::getInstance()->terminate();
            EXPECT_TRUE(oxf::test::runUntil([this] { return mReturned.load(); }, std::chrono::seconds(5)));
            delete mRunner;
        }
        CThmTestEnvironment::TearDown();
        mPersistence.reset();
    }
    // runSystem blocks, so it runs on an OS thread of its own.
    void startSystem()
    {
        // The thread function takes a plain pointer, so the lambda captures nothing and gets the
        // fixture as its argument.
        mRunner = OMOSFactory::instance()->createThread(
            [](void* self) {
                SYM::CSystemMGR::runSystem();
                static_cast<SewingControllerInTheSystem*>(self)->mReturned.store(true);
            },
            this, "runSystem", 0);
        mRunner->start();
        oxf::test::settle();
    }
    // Where the step of the manager comes in the system's trace; -1 when not.
    std::ptrdiff_t at(const std::string& step)
    {
        // The index in the trace stands for the time of the step, so two results can be compared
        // to tell which step came first.
        const std::vector<std::string> steps = texts("SYM", TCSI::eKindSlave);
        const auto found = std::find(steps.begin(), steps.end(), step);
        return found != steps.end() ? found - steps.begin() : -1;
    }

    CRecord record;
    std::unique_ptr<PLAI::test::CFakePersistence> mPersistence;
    OMOSThread* mRunner = nullptr;
    // Written on the runner's thread and polled by the test's thread, hence atomic.
    std::atomic<bool> mReturned { false };
};

// Registered after the sewing controller, the length measurement still
// reads its configuration first: the controller asks for it while the
// relations are resolved.
TEST_F(SewingControllerInTheSystem, TheLengthMeasurementItAsksForBootsFirst)
{
    auto* swc = new CSewingControllerMGR([this](CSewingControllerMGR&, OMThread* thread) {
        CSwcParts parts;
        parts.mStitchManager = std::make_unique<CRecordingStitchManager>(record);
        parts.mModeChanger = std::make_unique<CRecordingModeChanger>(thread, record);
        return parts;
    });
    THM::registerThreadOwner(swc);
    ISewingControllerMGR::setInstance(swc);
    auto* lms = new CPresentLms();
    THM::registerThreadOwner(lms);
    LMSI::ILengthMeasurementSystemMGR::registerInstance(lms);
    startSystem();
    // Both steps must be found before they are compared: a missing step gives -1, which would pass
    // as earlier than any real position.
    ASSERT_NE(at("SWC->doReadConfiguration()"), -1);
    ASSERT_NE(at("LMS->doReadConfiguration()"), -1);
    EXPECT_LT(at("LMS->doReadConfiguration()"), at("SWC->doReadConfiguration()"));
}

} // namespace
