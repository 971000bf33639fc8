#include "machine/mac/cmachineobserver.h"

#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/umsi/cmsgumspositionwindowreached.h"
#include "drive/umsi/cwindowmanager.h"
#include "frame/symi/erunmodes.h"
#include "machine/pdoi/ipowerdownobserver.h"
#include "machine/pdoi/ipowerdownobservermgr.h"
#include "machine/testing/mactestsupport.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/paramids.h"

#include <gtest/gtest.h>

#include <limits>

#include <memory>
#include <string>
#include <vector>

namespace MAC {
namespace {

    using Writes = std::vector<bool>;

    // The power-down observer as far as its callbacks see it.
    class CPowerDown : public PDOI::IPowerDownObserverMGR, public PDOI::IPowerDownObserver {
    public:
        CPowerDown() { setInstance(this); }
        ~CPowerDown() override { clearInstance(this); }
        std::string getName() const override { return "PDO"; }
        int getDefaultPriority() const override { return 0; }
        void doCreateSubSystem() override {}
        void doInitialize(SYMI::CConfirmationTokenPtr) override {}
        bool doReadConfiguration() override { return true; }
        bool doResolveRelations() override { return true; }
        void doTerminate() override {}
        PDOI::IPowerDownObserver* getPowerDownObserver() override { return this; }
        void registerPowerDownCB(PDOI::IPowerDownCB* callback) override { callbacks.push_back(callback); }
        void unregisterPowerDownCB(PDOI::IPowerDownCB* callback) override { std::erase(callbacks, callback); }
        void powerDown()
        {
            for (PDOI::IPowerDownCB* callback : callbacks)
                callback->onPowerDown();
        }
        std::vector<PDOI::IPowerDownCB*> callbacks;
    };

    std::int32_t latest(std::int32_t id)
    {
        const PARI::CParameterPtr parameter = PARI::getParameter(id);
        const PARI::CVariant* value = parameter ? parameter->getValue(PARI::LAYER_TEMP, true) : nullptr;
        return value != nullptr && !value->isEmpty() ? value->getInt() : -999;
    }

    constexpr std::int32_t mode(SYMI::ERunModes runMode) { return static_cast<std::int32_t>(runMode); }

    class MachineObserver : public test::CMacFixture {
    protected:
        void SetUp() override
        {
            CMacFixture::SetUp();
            mEeprom = std::make_unique<test::CCounterEeprom>();
            mPowerDown = std::make_unique<CPowerDown>();
            THM::registerThreadOwner(mPowerDown.get());
        }

        void TearDown() override
        {
            runOnMac([this] {
                mObserver.reset();
                mWindow.reset();
                mDrive.reset();
            });
            mPowerDown.reset();
            mEeprom.reset();
            CMacFixture::TearDown();
        }

        // Reads the record, starts and enters the run mode.
        void boot(std::int32_t runMode = mode(SYMI::ERunModes::Sewing), bool storeAtPowerdown = true)
        {
            mPersistence->stored["MAC_CMachineObserver"]
                = std::string("<MAC_CMachineObserver ID=\"1\" VERSION=\"0\">\r\n") + "  <StoreCountersAtPowerdown>"
                + (storeAtPowerdown ? "1" : "0") + " </StoreCountersAtPowerdown>\r\n</MAC_CMachineObserver>\r\n";
            runOnMac([this, runMode] {
                mObserver = std::make_unique<CMachineObserver>(mThread.get());
                EXPECT_TRUE(mObserver->readConfiguration());
                mObserver->initialize({});
                mObserver->setRunMode(runMode);
                mWindow = std::make_unique<UMSI::CMsgUMSPositionWindowReached::Sender>();
                mDrive = std::make_unique<UMSI::CMsgUMSDriveState::Sender>();
            });
            mEeprom->takeWrites();
        }

        void stitches(int count, bool inWindow = true)
        {
            runOnMac([this, count, inWindow] {
                for (int i = 0; i < count; ++i)
                    mWindow->sendMessage(UMSI::CMsgUMSPositionWindowReached::create(
                        true, std::string(CMachineObserver::kWindowName), inWindow, 1, 5000));
            });
        }

        void motor(bool running)
        {
            runOnMac([this, running] { mDrive->send(running ? 1 : 0); });
        }

        void change(std::int32_t id, std::int32_t value)
        {
            runOnMac([id, value] {
                PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
                sender.sendInt(id, value);
            });
        }

        void minutes(unsigned count) { advance(count * CMachineObserver::kMinuteMs); }

        std::unique_ptr<test::CCounterEeprom> mEeprom;
        std::unique_ptr<CPowerDown> mPowerDown;
        std::unique_ptr<CMachineObserver> mObserver;
        std::unique_ptr<UMSI::CMsgUMSPositionWindowReached::Sender> mWindow;
        std::unique_ptr<UMSI::CMsgUMSDriveState::Sender> mDrive;
    };

    TEST_F(MachineObserver, TheStoredRecordIsClampedAndItsMarksKeptWithinTheStitches)
    {
        // VSR, embroidery, lubrication mark, maintenance mark, sewing, then
        // the minutes: VSR, embroidery, power-on, sewing.
        mEeprom->record = { 10, 21, 100, 5, 7, 1, 2, 0xFFFFFFFFu, 3 };
        boot();
        EXPECT_EQ(mObserver->getWeightedStitches(), 22);
        EXPECT_EQ(mObserver->getLubricationMark(), 22);
        EXPECT_EQ(mObserver->getMaintenanceMark(), 5);
        EXPECT_EQ(latest(PARI::ZEL_STITCHES_TOTAL), 38);
        EXPECT_EQ(latest(PARI::ZEL_STITCHES_SINCE_LAST_LUBRICATION), 0);
        EXPECT_EQ(latest(PARI::ZEL_STITCHES_SINCE_LAST_MAINTENANCE), 17);
        EXPECT_EQ(latest(PARI::ZEL_TIME_POWER_ON), 0);
        EXPECT_EQ(latest(PARI::ZEL_TIME_WORKING), 6);
        EXPECT_EQ(latest(PARI::ZEL_TIME_STANDBY), -6);
    }

    TEST_F(MachineObserver, AStitchSumBeyondTheRangeStartsEveryStitchCountAtZero)
    {
        mEeprom->record = { 0x7FFFFFFFu, 4, 4, 4, 10, 0, 0, 0, 0 };
        boot();
        EXPECT_EQ(latest(PARI::ZEL_STITCHES_TOTAL), 0);
        EXPECT_EQ(mObserver->getStitches(CMachineObserver::eVsr), 0);
        EXPECT_EQ(mObserver->getStitches(CMachineObserver::eSewing), 0);
        // The marks follow the stitches down.
        EXPECT_EQ(mObserver->getMaintenanceMark(), 0);
    }

    TEST_F(MachineObserver, EachRunModeCountsIntoItsRecordOrNowhere)
    {
        using SYMI::ERunModes;
        struct Case {
            ERunModes runMode;
            int record; // -1: nothing counts
        };
        const Case cases[] = { { ERunModes::Sewing, CMachineObserver::eSewing },
            { ERunModes::Embroidery, CMachineObserver::eEmbroidery },
            { ERunModes::Setup, CMachineObserver::eEmbroidery }, { ERunModes::Zumrix, CMachineObserver::eEmbroidery },
            { ERunModes::StitchRegulator, CMachineObserver::eVsr }, { ERunModes::Service, -1 },
            { ERunModes::ProductionTest, -1 }, { ERunModes::UICalibration, -1 }, { ERunModes::TarvoLenzia, -1 },
            { ERunModes::Home, -1 } };
        for (const Case& c : cases) {
            TearDown();
            SetUp();
            boot(mode(c.runMode));
            motor(true);
            stitches(3);
            stitches(2, false);
            minutes(1);
            motor(false);
            const std::int32_t expected = c.record < 0 ? 0 : 3;
            EXPECT_EQ(mObserver->getTotalStitches(), expected) << mode(c.runMode);
            EXPECT_EQ(mObserver->getTotalWorkingMinutes(), c.record < 0 ? 0 : 1) << mode(c.runMode);
            EXPECT_EQ(mObserver->getPowerOnMinutes(), c.record < 0 ? 0 : 1) << mode(c.runMode);
            if (c.record >= 0) {
                EXPECT_EQ(mObserver->getStitches(static_cast<CMachineObserver::ERecord>(c.record)), 3);
                EXPECT_EQ(mObserver->getWorkingMinutes(static_cast<CMachineObserver::ERecord>(c.record)), 1);
            }
        }
    }

    TEST_F(MachineObserver, StandingStillStoresOnTheSeventhMinuteAndSewingAtTheStop)
    {
        boot();
        minutes(6);
        EXPECT_EQ(mEeprom->takeWrites(), Writes {});
        EXPECT_EQ(latest(PARI::ZEL_TIME_POWER_ON), 6);
        minutes(1);
        EXPECT_EQ(mEeprom->takeWrites(), Writes { true });
        EXPECT_EQ(mEeprom->record.timePowerOn, 7u);

        // Less than a minute of sewing: published, not stored.
        motor(true);
        stitches(4);
        advance(30000);
        motor(false);
        EXPECT_EQ(latest(PARI::ZEL_STITCHES_TOTAL_SEWING), 4);
        EXPECT_EQ(mEeprom->takeWrites(), Writes {});
        motor(true);
        minutes(1);
        stitches(1);
        motor(false);
        advance(CMachineObserver::kStoreSettleMs);
        EXPECT_EQ(mEeprom->takeWrites(), Writes { true });
        EXPECT_EQ(mEeprom->record.stitchesSewing, 5u);
        EXPECT_EQ(mEeprom->record.timeSewing, 1u);
        EXPECT_EQ(mObserver->isMotorRunning(), false);
    }

    TEST_F(MachineObserver, ServiceCorrectionsAndResetsAreStoredAndPublished)
    {
        mEeprom->record = { 0, 0, 0, 0, 100, 0, 0, 0, 0 };
        boot();
        change(PARI::ZEL_STITCHES_OVER_MAINTENANCE, 5);
        EXPECT_EQ(mEeprom->takeWrites(), Writes {});
        EXPECT_EQ(latest(PARI::ZEL_STITCHES_SINCE_LAST_MAINTENANCE), 100);
        change(PARI::ZEL_STITCHES_OVER_MAINTENANCE, 0);
        EXPECT_EQ(latest(PARI::ZEL_STITCHES_SINCE_LAST_MAINTENANCE), 0);
        EXPECT_EQ(latest(PARI::ZEL_STITCHES_SINCE_LAST_LUBRICATION), 0);
        EXPECT_EQ(mEeprom->takeWrites(), Writes { true });
        EXPECT_EQ(mEeprom->record.maintenanceMark, 100u);

        change(PARI::ZEL_STITCHES_TOTAL_EMBROIDERY, 40);
        change(PARI::ZEL_TIME_POWER_ON, 50);
        change(PARI::ZEL_TIME_VSR, 8);
        change(PARI::ZEL_TIME_STANDBY, 1);
        EXPECT_EQ(mEeprom->takeWrites(), (Writes { true, true, true }));
        EXPECT_EQ(latest(PARI::ZEL_STITCHES_TOTAL), 140);
        EXPECT_EQ(latest(PARI::ZEL_STITCHES_SINCE_LAST_MAINTENANCE), 20);
        EXPECT_EQ(latest(PARI::ZEL_TIME_STANDBY), 42);
        EXPECT_EQ(mEeprom->record.stitchesEmbroidery, 40u);
        EXPECT_EQ(mEeprom->record.timeVsr, 8u);
    }

    TEST_F(MachineObserver, APowerFailureStoresOnceUnlessTheConfigurationSaysNo)
    {
        for (bool store : { true, false }) {
            TearDown();
            SetUp();
            boot(mode(SYMI::ERunModes::Sewing), store);
            ASSERT_EQ(mPowerDown->callbacks.size(), 1u);
            EXPECT_EQ(mPowerDown->callbacks[0]->getThread(), mThread.get());
            motor(true);
            mPowerDown->powerDown();
            oxf::test::settle();
            mPowerDown->powerDown();
            oxf::test::settle();
            EXPECT_TRUE(mObserver->isPowerDown());
            EXPECT_EQ(mEeprom->takeWrites(), store ? Writes { false } : Writes {}) << store;
        }
    }

    TEST_F(MachineObserver, DeinitialisingLeavesTheWindowAndThePowerDownObserver)
    {
        boot();
        runOnMac([this] { mObserver->deinitialize({}); });
        EXPECT_TRUE(mObserver->isDeinitialized());
        EXPECT_TRUE(mPowerDown->callbacks.empty());
        EXPECT_EQ(UMSI::CWindowManager::getInstance().getReceiverCount(CMachineObserver::kWindowName), 0u);
    }

    TEST_F(MachineObserver, ABadDriveStateIsTracedAndIgnored)
    {
        boot();
        clearLines();
        runOnMac([this] { mDrive->send(7); });
        EXPECT_EQ(takeAssertions(), std::vector<std::string> {});
        EXPECT_EQ(lines("MAC").at(0).type, TCSI::eTraceError);
        EXPECT_FALSE(mObserver->isMotorRunning());
    }

    TEST_F(MachineObserver, AChangeRequestWithoutANumberChangesNothing)
    {
        mEeprom->record = { 0, 0, 0, 0, 100, 0, 0, 0, 0 };
        boot();
        // As a PC may publish it: the value of a counter as a text.
        runOnMac([] {
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
            sender.send(PARI::CParameterPtr(
                new PARI::CParameter(PARI::ZEL_STITCHES_TOTAL_SEWING, new PARI::CVariant(std::string("many")))));
        });
        EXPECT_EQ(takeAssertions(), std::vector<std::string> {});
        EXPECT_EQ(mEeprom->takeWrites(), Writes {});
        EXPECT_EQ(latest(PARI::ZEL_STITCHES_TOTAL_SEWING), 100);
    }

    TEST_F(MachineObserver, CountersSetFromOutsideAtTheEndsOfTheRangeWrapAsTheRecordKeepsThem)
    {
        constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
        constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
        boot();
        // As a PC may publish them.
        change(PARI::ZEL_TIME_SEWING, 8);
        change(PARI::ZEL_TIME_POWER_ON, kMin);
        EXPECT_EQ(latest(PARI::ZEL_TIME_STANDBY), kMax - 7);
        change(PARI::ZEL_STITCHES_TOTAL_SEWING, kMin);
        EXPECT_EQ(latest(PARI::ZEL_STITCHES_SINCE_LAST_MAINTENANCE), kMin);
        change(PARI::ZEL_STITCHES_OVER_MAINTENANCE, 0);
        change(PARI::ZEL_STITCHES_TOTAL_SEWING, kMax);
        EXPECT_EQ(latest(PARI::ZEL_STITCHES_SINCE_LAST_MAINTENANCE), -1);
        // A minute at the top of the range, sewing and standing still.
        change(PARI::ZEL_TIME_POWER_ON, kMax);
        change(PARI::ZEL_TIME_SEWING, kMax);
        motor(true);
        minutes(1);
        motor(false);
        EXPECT_EQ(latest(PARI::ZEL_TIME_POWER_ON), kMin);
        EXPECT_EQ(latest(PARI::ZEL_TIME_SEWING), kMin);
        EXPECT_EQ(takeAssertions(), std::vector<std::string> {});
    }

    // Stitches come on the main shaft's thread while the controller's
    // thread stores and overwrites the counters.
    TEST_F(MachineObserver, AStitchBurstDuringStoresLosesNoStitch)
    {
        boot();
        constexpr int kBurst = 2000;
        OMThread shaft("UMS", 0, OXF::defaultStackSize, 100, true);
        shaft.start();
        oxf::test::settle();
        THM::CThreadMGR::getInstance()->registerNamedThread(&shaft, "UMS");
        oxf::test::Runner onShaft(&shaft);
        onShaft.post([] {
            UMSI::CMsgUMSPositionWindowReached::Sender window;
            for (int i = 0; i < kBurst; ++i)
                window.sendMessage(UMSI::CMsgUMSPositionWindowReached::create(
                    true, std::string(CMachineObserver::kWindowName), true, 1, 5000));
        });
        mRunner->post([] {
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
            for (int i = 0; i < 50; ++i)
                sender.sendInt(PARI::ZEL_TIME_SEWING, i);
        });
        oxf::test::settle();
        EXPECT_EQ(mObserver->getStitches(CMachineObserver::eSewing), kBurst);
        change(PARI::ZEL_TIME_SEWING, 0);
        EXPECT_EQ(mEeprom->record.stitchesSewing, static_cast<std::uint32_t>(kBurst));
    }

} // namespace
} // namespace MAC
