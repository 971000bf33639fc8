/*
 * Runs CEmbroideryMGR on its own thread against fakes for the EEPROM, the design, the hoop, the
 * module command manager and the power-down observer, and checks what it requests, stores and
 * traces. The fixture posts manager calls to that thread and waits for them, so a test can assert
 * straight after a call. Modes, parameters and stops travel over the real message channels, which
 * keep their latest value; the fixture resets those values so that nothing carries over into the
 * next test.
 */
#include "embroidery/eby/cembroiderymgr.h"

#include "embroidery/eby/cebycontrol.h"
#include "embroidery/eby/cebywritetoeeprom.h"
#include "embroidery/eby/ebytrace.h"
#include "embroidery/ebyi/cmsgebystitchingstopped.h"
#include "embroidery/ebyi/iebydesign.h"
#include "embroidery/ebyi/iebyhoop.h"
#include "embroidery/ebyi/imodulecmdmgr.h"
#include "embroidery/eby/cebymachineobserver.h"
#include "embroidery/ebyi/cmsgebyrunningisallowed.h"
#include "embroidery/testing/cstubhoop.h"
#include "machine/maci/cmsgmacsystemmodechanged.h"
#include "machine/pdoi/ipowerdowncb.h"
#include "machine/pdoi/ipowerdownobserver.h"
#include "machine/pdoi/ipowerdownobservermgr.h"
#include "frame/symi/imanagercb.h"
#include "frame/thm/cthreadmgr.h"
#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "persistence/fsai/ieepromdevice.h"
#include "trace/testing/seritestsupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using SYMI::ERunModes;
using SYMI::ESYMISubModes;

// Header words only; a stuck word keeps its old value.
class CWordEeprom : public FSAI::IEepromDevice {
public:
    // Registering here means a test only has to declare the device before the code under test uses
    // it.
    CWordEeprom() { registerInstance(this); }
    bool readHeaderWord(std::int32_t index, std::uint32_t& value) override
    {
        // An index that was never written reads as 0, because operator[] inserts a zero entry.
        value = words[index];
        return true;
    }
    bool writeHeaderWord(std::int32_t index, std::uint32_t value) override
    {
        // Counts attempts, including those that a stuck word swallows.
        ++writes;
        if (!stuck)
            words[index] = value;
        // Reports success even when stuck, so a caller can notice the lost write only by reading
        // the word back.
        return true;
    }
    bool readParamData(std::string&) override { return false; }
    bool readSerialNumber(std::uint32_t&) override { return false; }
    bool readServiceData(std::int32_t, std::string&, std::int32_t) override { return false; }
    bool readStitchCounterAndOperatingTime(FSAI::CStitchCounterAndOperatingTime&) override { return false; }
    bool writeParamData(const std::string&) override { return false; }
    bool writeSerialNumber(std::uint32_t) override { return false; }
    bool writeServiceData(std::int32_t, const std::string&) override { return false; }
    bool writeStitchCounterAndOperatingTime(const FSAI::CStitchCounterAndOperatingTime&, bool) override
    {
        return false;
    }

    std::map<std::int32_t, std::uint32_t> words;
    int writes = 0;
    bool stuck = false;
};

// The stitch count and index are plain fields, so a test can change the design between two
// messages without loading a file.
class CTestDesign : public EBYI::IEbyDesign {
public:
    void deactivate() override {}
    void doInitialize(SYMI::CConfirmationTokenPtr) override { ++initialized; }
    void doPrepareTermination(SYMI::CConfirmationTokenPtr) override {}
    bool doReadConfiguration() override { return readOk; }
    bool doResolveRelations() override { return true; }
    void activate() override {}
    EBYI::IDriveSpeedItem* getDriveSpeedItem(std::int32_t) override { return nullptr; }
    EBYI::IDriveSpeedItem* getFirstDriveSpeedItem() override { return nullptr; }
    std::int32_t getCurrentLayerIndex() override { return 0; }
    std::int32_t getRemainingLayerTime() override { return 0; }
    std::int32_t getStitchCount() override { return stitches; }
    std::int32_t getCurrentStitchIndex() override { return index; }
    std::int32_t getStitchX(std::int32_t) override { return 0; }
    std::int32_t getStitchY(std::int32_t) override { return 0; }
    std::int32_t getRemainingDesignTime() override { return 0; }
    bool insertDriveSpeedItem(std::int32_t, EBYI::IDriveSpeedItem*) override { return false; }
    void pushFrontDriveSpeedItem(EBYI::IDriveSpeedItem*) override {}

    // 0 means nothing is loaded; a stop then writes no index.
    std::int32_t stitches = 0;
    std::int32_t index = 0;
    int initialized = 0;
    bool readOk = true;
};

// A hoop that answers nothing.
using CTestHoop = EmbroideryTest::CStubHoop;

// Design and hoop are members, so the manager receives pointers to objects it must not delete.
class CTestModuleCmdMgr : public EBYI::IModuleCmdMgr {
public:
    EBYI::IEbyDesign* createDesign(OMThread*) override { return &design; }
    EBYI::IEbyHoop* createHoop() override { return &hoop; }
    void createCmdCreator() override { ++creators; }
    void doPrepareTermination() override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }

    CTestDesign design;
    CTestHoop hoop;
    int creators = 0;
};

// The power-down observer with its manager: power-down calls the callbacks
// registered then.
class CPowerDown : public PDOI::IPowerDownObserverMGR, public PDOI::IPowerDownObserver {
public:
    std::string getName() const override { return "PDO"; }
    int getDefaultPriority() const override { return 0; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CConfirmationTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}
    PDOI::IPowerDownObserver* getPowerDownObserver() override { return this; }
    void registerPowerDownCB(PDOI::IPowerDownCB* callback) override { callbacks.push_back(callback); }
    // std::erase removes every entry equal to the pointer, so a callback registered twice would be
    // gone after one call.
    void unregisterPowerDownCB(PDOI::IPowerDownCB* callback) override { std::erase(callbacks, callback); }
    void powerDown()
    {
        // Calls run on the caller's thread in registration order. The loop walks the live vector,
        // so a callback must not register or unregister from within onPowerDown.
        for (PDOI::IPowerDownCB* callback : callbacks)
            callback->onPowerDown();
    }
    std::vector<PDOI::IPowerDownCB*> callbacks;
};

// The thread-tension change requests, as their float values.
class CTensionRequests : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
public:
    CTensionRequests()
    {
        setDirectCall(true);
        listenToParameter(PARI::ZEL_THREAD_TENSION, true);
    }
    void onMessage(const PARI::CMsgPARChangeParameter& m) override
    {
        const PARI::CParameterPtr parameter = m.getParameter();
        // Drops a request without a parameter or for another id, so the log holds thread-tension
        // values only.
        if (!parameter || parameter->getId() != PARI::ZEL_THREAD_TENSION)
            return;
        // A request may be logged on another thread than the one on which the test calls take().
        std::lock_guard<std::mutex> lock(mMutex);
        mValues.push_back(parameter->getValue(PARI::LAYER_TEMP)->getFloat());
    }
    // Empties the log as it reads it, so each call returns only the requests made since the
    // previous one.
    std::vector<float> take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mValues, {});
    }

private:
    std::mutex mMutex;
    std::vector<float> mValues;
};

class EmbroideryManagerTest : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        traces->connected = true;
        // The latest parameters, the last mode and the last stop outlive a test. They are cleared
        // before the manager is built, so it starts with none of them.
        PARI::resetLatestValues();
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        EBYI::CMsgEBYStitchingStopped::channel().clearKeptMessage();
        // The area is a static made on the first call; calling it here creates it before the
        // manager exists.
        EBY::getTraceArea();
        mManager = std::make_unique<EBY::CEmbroideryMGR>();
        THM::registerThreadOwner(mManager.get());
        // The runner executes work on the manager's thread, so it can be made only once the
        // manager is there and registered as a thread owner.
        mRunner = std::make_unique<oxf::test::Runner>(mManager->getThread());
        // The receiver is created on the manager's thread, and TearDown destroys it there too.
        onManager([this] { mRequests = std::make_unique<CTensionRequests>(); });
    }
    void TearDown() override
    {
        // Needs the runner, so it comes before the resets below: the manager terminates on its own
        // thread and the receiver goes away on the thread that made it.
        onManager([this] {
            mManager->doTerminate();
            mRequests.reset();
        });
        // The runner uses the manager's thread and therefore goes before the manager.
        mRunner.reset();
        mManager.reset();
        // The registered design, hoop and command manager point into mModules, so they are
        // withdrawn before the fixture is destroyed.
        EBYI::IEbyDesign::setInstance(nullptr);
        EBYI::IEbyHoop::clearInstance(&mModules.hoop);
        EBYI::clearModuleCmdMgr(&mModules);
        MACI::CMsgMACSystemModeChanged::resetLastSystemMode();
        PARI::resetLatestValues();
        WorkerFixture::TearDown();
        // Without a thread manager, which would ask the fake for a thread.
        mPowerDown.reset();
    }
    // Returns once the posted work has settled, which is why the tests may capture locals by
    // reference and read them on the next line.
    void onManager(std::function<void()> work)
    {
        mRunner->post(std::move(work));
        oxf::test::settle();
    }
    void create()
    {
        onManager([this] { mManager->doCreateSubSystem(); });
    }
    // Sends the mode message alone, without calling the manager; tests use it to set the mode that
    // counts as the previous one.
    static void announce(ERunModes runMode, ESYMISubModes subMode)
    {
        MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender sender;
        sender.send(static_cast<std::int32_t>(runMode), static_cast<std::int32_t>(subMode));
        oxf::test::settle();
    }
    // Enters the mode and announces it, as the mode controller does.
    void enter(ERunModes runMode, ESYMISubModes subMode)
    {
        // The manager is called before the announcement, so during the call the last announced
        // mode is still the one being left.
        onManager([this, runMode, subMode] { mManager->doEnterAnyRunMode(runMode, subMode, nullptr); });
        announce(runMode, subMode);
    }
    static void publish(PARI::PARAM_ID id, float value)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
        oxf::test::settle();
    }
    // Takes a ready variant, so a test can also publish text or a list where a number is expected.
    static void publish(PARI::PARAM_ID id, PARI::CVariant* value)
    {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
        sender.send(PARI::CParameterPtr(new PARI::CParameter(id, value)));
        oxf::test::settle();
    }
    static void stopped(std::int32_t reason)
    {
        EBYI::CMsgEBYStitchingStopped::CMsgEBYStitchingStoppedSender sender;
        sender.send(reason);
        oxf::test::settle();
    }

    // Declared first and so destroyed last, since the manager is handed pointers into it.
    CTestModuleCmdMgr mModules;
    std::unique_ptr<EBY::CEmbroideryMGR> mManager;
    std::unique_ptr<oxf::test::Runner> mRunner;
    std::unique_ptr<CPowerDown> mPowerDown;
    std::unique_ptr<CTensionRequests> mRequests;
};

// mModules is deliberately not installed here, so no design is created or registered.
TEST_F(EmbroideryManagerTest, WithoutAModuleCommandManagerOnlyItsOwnPartsAreMade)
{
    create();
    EXPECT_NE(mManager->getControl(), nullptr);
    EXPECT_NE(mManager->getEepromWriter(), nullptr);
    EXPECT_NE(mManager->getMachineObserver(), nullptr);
    EXPECT_EQ(EBYI::IEbyDesign::getInstance(), nullptr);
    bool resolved = false;
    onManager([this, &resolved] { resolved = mManager->doResolveRelations(); });
    EXPECT_TRUE(resolved);
    // The observer exists after creation, but resolving relations drops it when there is no
    // power-down observer to register with. That still counts as resolved.
    EXPECT_EQ(mManager->getMachineObserver(), nullptr) << "no power-down observer";
}

TEST_F(EmbroideryManagerTest, TheInstalledManagersDesignIsRegisteredAndInitialised)
{
    EBYI::setModuleCmdMgr(&mModules);
    create();
    EXPECT_EQ(mModules.creators, 1);
    EXPECT_EQ(EBYI::IEbyDesign::getInstance(), &mModules.design);
    // Initialising the manager has to reach the design exactly once.
    onManager([this] { mManager->doInitialize(nullptr); });
    EXPECT_EQ(mModules.design.initialized, 1);
}

TEST_F(EmbroideryManagerTest, EnteringEmbroideryAsksForTheEmbroideryThreadTensionOnce)
{
    create();
    publish(PARI::EBY_THREAD_TENSION, 3.5F);
    publish(PARI::SRC_EBY_THREAD_TENSION_OFFSET, 0.25F);
    // Gives the manager a mode other than embroidery to come from; a repeated entry into
    // embroidery asks for nothing.
    announce(ERunModes::Sewing, ESYMISubModes::Default);
    enter(ERunModes::Embroidery, ESYMISubModes::Default);
    // 3.5 + 0.25 = 3.75. All three are exact in binary, so comparing floats for equality works.
    EXPECT_EQ(mRequests->take(), std::vector<float> { 3.75F });
    enter(ERunModes::Embroidery, ESYMISubModes::Default);
    EXPECT_TRUE(mRequests->take().empty()) << "embroidery already";
    // The embroidery test pattern in service mode asks on every entry, even when it was already
    // active: two entries, two requests. Plain service mode below asks for none.
    enter(ERunModes::Service, ESYMISubModes::UserEbyTestPattern);
    enter(ERunModes::Service, ESYMISubModes::UserEbyTestPattern);
    EXPECT_EQ(mRequests->take().size(), 2U);
    enter(ERunModes::Service, ESYMISubModes::Default);
    EXPECT_TRUE(mRequests->take().empty());
}

// A PC may publish or request the tension and its offsets with any value.
TEST_F(EmbroideryManagerTest, ATensionOrOffsetThatIsNoNumberIsToldAndLeftOut)
{
    create();
    // The text reads like a number but is not accepted as one; without a usable tension no request
    // goes out.
    publish(PARI::EBY_THREAD_TENSION, new PARI::CVariant("3.5"));
    announce(ERunModes::Sewing, ESYMISubModes::Default);
    enter(ERunModes::Embroidery, ESYMISubModes::Default);
    EXPECT_TRUE(mRequests->take().empty());
    EXPECT_TRUE(SERI::test::traced(*traces, "EBY_THREAD_TENSION holds no finite number"));
    publish(PARI::EBY_THREAD_TENSION, 3.5F);
    // Both offsets are unusable, one a NaN and the other a list. Each is left out of the sum, so
    // the request below is the bare 3.5.
    publish(PARI::EBY_THREAD_TENSION_OFFSET, new PARI::CVariant(std::numeric_limits<float>::quiet_NaN()));
    publish(PARI::SRC_EBY_THREAD_TENSION_OFFSET, new PARI::CVariant(std::vector<std::int32_t> { 1 }));
    // Goes back to sewing first; otherwise the manager would already be in embroidery and would
    // not ask again.
    announce(ERunModes::Sewing, ESYMISubModes::Default);
    enter(ERunModes::Embroidery, ESYMISubModes::Default);
    EXPECT_EQ(mRequests->take(), std::vector<float> { 3.5F });
}

TEST_F(EmbroideryManagerTest, WithoutATensionNothingIsAskedFor)
{
    create();
    // Nothing was published, so there is no tension to build a request from, and no default is
    // sent instead.
    enter(ERunModes::Embroidery, ESYMISubModes::Default);
    EXPECT_TRUE(mRequests->take().empty());
}

TEST_F(EmbroideryManagerTest, AStopKeepsTheStitchIndexOrNoneInTheEeprom)
{
    CWordEeprom eeprom;
    EBYI::setModuleCmdMgr(&mModules);
    create();
    mModules.design.index = 42;
    // No mode has been announced yet, so the stop is not taken as one of embroidery.
    stopped(0);
    EXPECT_EQ(eeprom.writes, 0) << "outside embroidery";
    announce(ERunModes::Embroidery, ESYMISubModes::Default);
    // Now the mode fits, but the design still has 0 stitches, so index 42 is not written.
    stopped(0);
    EXPECT_EQ(eeprom.writes, 0) << "no stitches loaded";
    mModules.design.stitches = 100;
    // Reason 3 leaves the design resumable: word 14 receives the current index, 42.
    stopped(3);
    EXPECT_EQ(eeprom.words[14], 42U);
    // Reason 1 ends the design for good, and word 14 receives 0xFFFFFFFF, the mark for no index.
    stopped(1);
    EXPECT_EQ(eeprom.words[14], 0xFFFFFFFFU);
    // The design still reports index 42, yet a power-down after such a stop must not bring it
    // back.
    onManager([this] { mManager->getEepromWriter()->writeStitchIndexOnPowerDown(); });
    EXPECT_EQ(eeprom.words[14], 0xFFFFFFFFU) << "the last stop said stopped for good";
    eeprom.stuck = true;
    // The fake reports the write of 7 as successful while word 14 keeps 0xFFFFFFFF, so the trace
    // can come only from comparing the word after the write.
    onManager([this] { mManager->getEepromWriter()->writeStitchIndex(7); });
    EXPECT_TRUE(SERI::test::traced(*traces, "Writing Index to EEprom failed"));
}

TEST_F(EmbroideryManagerTest, OnlyWhileRunningIsAllowedDoesAPowerDownKeepTheStitchIndex)
{
    CWordEeprom eeprom;
    // Held by the fixture rather than the test, so it outlives the manager.
    mPowerDown = std::make_unique<CPowerDown>();
    CPowerDown& powerDown = *mPowerDown;
    // Installed before the relations are resolved; without it the machine observer would be
    // dropped at that step.
    PDOI::IPowerDownObserverMGR::setInstance(&powerDown);
    EBYI::setModuleCmdMgr(&mModules);
    create();
    bool resolved = false;
    onManager([this, &resolved] { resolved = mManager->doResolveRelations(); });
    ASSERT_TRUE(resolved);
    ASSERT_NE(mManager->getMachineObserver(), nullptr);
    mModules.design.stitches = 10;
    mModules.design.index = 6;
    announce(ERunModes::Embroidery, ESYMISubModes::Default);
    EBYI::CMsgEBYRunningIsAllowed::CMsgEBYRunningIsAllowedSender allowed;
    // Permission to run is what registers the power-down callback; withdrawing it below
    // unregisters it again.
    allowed.send(true);
    oxf::test::settle();
    ASSERT_EQ(powerDown.callbacks.size(), 1U);
    EXPECT_EQ(powerDown.callbacks[0]->getPriority(), 5);
    EXPECT_EQ(powerDown.callbacks[0]->getThread(), mManager->getThread());
    // Calls the callback directly from the test's thread. The index must be in word 14 when the
    // call returns, as nothing is settled in between.
    powerDown.powerDown();
    EXPECT_EQ(eeprom.words[14], 6U);
    allowed.send(false);
    oxf::test::settle();
    EXPECT_TRUE(powerDown.callbacks.empty());
    // Terminates while the fake is still installed. TearDown calls doTerminate again, so the
    // manager has to bear a second call.
    onManager([this] { mManager->doTerminate(); });
    PDOI::IPowerDownObserverMGR::clearInstance(&powerDown);
}

TEST_F(EmbroideryManagerTest, AMissingConnectionCheckEndsTheCalibrationWithAnError)
{
    create();
    // Counts both outcomes, so a token confirmed twice would show up as well.
    struct CDone : SYMI::IManagerCB {
        void onDone() override { ++done; }
        void onFatalError() override { ++failed; }
        int done = 0;
        int failed = 0;
    } owner;
    // The token holds a pointer to the local owner, which is fine because onManager waits for the
    // work to settle.
    onManager(
        [this, &owner] { mManager->doCalibrate(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&owner))); });
    // A script that cannot be loaded does not hold up the calibration: the owner gets onDone once
    // and no fatal error, and the failure shows only in the trace.
    EXPECT_EQ(owner.done, 1);
    EXPECT_EQ(owner.failed, 0);
    EXPECT_TRUE(
        SERI::test::traced(*traces, "Embroidery is not possible: could not load script _check_module_connection.xml"));
}

// A module attached after the start is checked when embroidery is entered.
TEST_F(EmbroideryManagerTest, EnteringEmbroideryChecksTheModuleConnectionUntilTheScriptsRun)
{
    create();
    announce(ERunModes::Sewing, ESYMISubModes::Default);
    // Entering sewing must not start the check, so the trace found at the end can come only from
    // the entry into embroidery.
    enter(ERunModes::Sewing, ESYMISubModes::Default);
    EXPECT_FALSE(SERI::test::traced(*traces, "could not load script _check_module_connection.xml"));
    enter(ERunModes::Embroidery, ESYMISubModes::Default);
    EXPECT_TRUE(SERI::test::traced(*traces, "could not load script _check_module_connection.xml"));
}

} // namespace
