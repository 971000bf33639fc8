#include "usp/usp/cusp2003stitchmanager.h"

#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "persistence/plai/iinstanceupdateoperator.h"
#include "persistence/plai/ireceivedatacb.h"
#include "persistence/plai/istoragehandler.h"
#include "persistence/sddi/idevicemgr.h"
#include "persistence/testing/plaitestsupport.h"
#include "persistence/sddi/idevicenotificationcb.h"
#include "trace/seri/cglobalfactory.h"
#include "trace/seri/ctextfileinput.h"
#include "trace/seri/ctextfileoutput.h"
#include "trace/testing/ctestfileaccess.h"
#include "usp/testing/cprocessorfronttest.h"
#include "usp/usp/celementtreepacker.h"
#include "usp/usp/cprocessor.h"
#include "usp/usp/cswcplainparts.h"
#include "usp/usp/cuniversalsewingprocessor.h"
#include "usp/usp/cuniversalsewingprocessormgr.h"
#include "usp/usp/iuspmanager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace USP::test {
namespace {

    // A device manager that keeps each request and answers only when told;
    // with answerAtOnce it answers on the asking thread.
    class CHeldDevices : public SDDI::IDeviceMGR {
    public:
        void requestDevice(const std::string&, SDDI::IDeviceNotificationCB* callback) override
        {
            ++requests;
            held = callback;
            if (answerAtOnce)
                callback->deviceNotificationReceiveDevice(nullptr);
        }
        void getKnownDevices(SDDI::IDeviceNotificationCB*) override {}
        void attachDevice(SDDI::ILogicDeviceProvider*) override {}
        void registerNotificationCB(SDDI::IDeviceNotificationCB*) override {}
        void detachDevice(SDDI::ILogicDeviceProvider*) override {}
        void unregisterNotificationCB(SDDI::IDeviceNotificationCB*) override {}

        std::atomic<int> requests { 0 };
        SDDI::IDeviceNotificationCB* held = nullptr;
        bool answerAtOnce = false;
    };

    // A storage handler that takes the update requests only: it keeps each
    // operator and answers at once, or never when silent.
    class CUpdateHandler : public PLAI::IStorageHandler {
    public:
        void deleteAllOfClass(const char*, PLAI::IReceiveDataCB*) override {}
        void deleteObject(const char*, std::uint16_t, PLAI::IReceiveDataCB*) override {}
        bool getObjIdsOfClass(const char*, std::vector<std::uint16_t>&) override { return false; }
        bool hasClass(const char*) override { return false; }
        bool loadObject(SERI::IComplexType&, const char*) override { return false; }
        bool loadObject(SERI::IComplexType&) override { return false; }
        void patchObjectIds(const char*, const FSAI::TObjectIdPairs&, PLAI::IReceiveDataCB*) override {}
        void registerCreator(const char*, SERI::IComplexTypeFactory*) override {}
        void selectObject(const char*, std::uint16_t, SERI::IComplexTypeFactory*, PLAI::IReceiveDataCB*) override {}
        void shutDown() override {}
        void storeObject(SERI::IComplexType&, PLAI::IReceiveDataCB*, const char*) override {}
        void storeObject(SERI::IComplexType&, PLAI::IReceiveDataCB*) override {}
        void updateAllOfClass(
            const char* className, PLAI::IInstanceUpdateOperator* updater, PLAI::IReceiveDataCB* callback) override
        {
            updated.emplace_back(className);
            kept = updater;
            if (silent)
                late = callback;
            else
                callback->signalStatus(PLAI::kStatusSuccess);
        }
        void xchangeObject(SERI::IComplexType&, PLAI::IReceiveDataCB*, const char*) override {}

        std::vector<std::string> updated;
        MMU::CRcPtr<PLAI::IInstanceUpdateOperator> kept;
        PLAI::IReceiveDataCB* late = nullptr;
        bool silent = false;
    };

    class CStoreWithHandler : public PLAI::test::CFakePersistence {
    public:
        PLAI::IStorageHandler* getStorageHandler() override { return &handler; }
        CUpdateHandler handler;
    };

    // The reset of one setting: the id it was made for.
    class CResetOne : public PLAI::IInstanceUpdateOperator {
    public:
        explicit CResetOne(std::int32_t setting)
            : id(setting)
        {
        }
        SERI::IComplexType* getTarget() override { return nullptr; }
        SERI::IComplexType* getResult() override { return nullptr; }
        bool apply() override { return true; }
        const std::int32_t id;
    };

    class CResettingParts : public CSwcPlainPartFactory {
    public:
        PLAI::IInstanceUpdateOperator* createResetSingleSetting(std::int32_t id) override { return new CResetOne(id); }
    };

    // The stitch manager of a facade, with the framework on its virtual clock
    // and the parameters published as their latest values.
    class CStitchManagerTest : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            // The stitch manager receives messages: it is made on a thread
            // of the framework.
            runOn(worker, [this] {
                mFacade = std::make_unique<CUniversalSewingProcessor>();
                mFacade->setUserCallback(&mUser);
                mFacade->initializeMachineDefaults(0);
            });
            atEnd([this] {
                SDDI::IDeviceMGR::clearInstance(&mDevices);
                runOn(worker, [this] { mFacade.reset(); });
            });
        }
        CUsp2003StitchManager& stitchManager() { return *mFacade->getRoot()->getUspStitchManager(); }
        RcElementPtr combination(const std::vector<std::vector<float>>& patterns)
        {
            return makeCombination(*mFacade->getRoot()->getElementFactory(), patterns);
        }
        static std::vector<float> xOf(const RcElementPtr& segment)
        {
            std::vector<float> x;
            for (std::int32_t a = 0; a < segment->getChildCount(); ++a)
                x.push_back(segment->getChildByNumber(a)->getX());
            return x;
        }

        CRecordingUserCB mUser;
        CHeldDevices mDevices;
        std::unique_ptr<CUniversalSewingProcessor> mFacade;
    };

    TEST_F(CStitchManagerTest, TheUserOptionAndTheSettingChooseTheSidewayMotionStep)
    {
        enum EOutcome { eUntouched, eNarrowed, eGenerated };
        const struct {
            bool option;
            std::int32_t setting; // -1: none published
            bool ownMotion;
            EOutcome outcome;
        } table[] = {
            { false, 2, false, eNarrowed },
            { true, -1, false, eUntouched },
            { true, 0, false, eUntouched },
            { true, 1, true, eUntouched },
            { true, 1, false, eGenerated },
            { true, 2, true, eGenerated },
        };
        for (const auto& row : table) {
            SCOPED_TRACE(::testing::Message() << row.option << " " << row.setting << " " << row.ownMotion);
            PARI::resetLatestValues();
            if (row.setting >= 0)
                publish(intParameter(PARI::SEW_GENERATE_SIDE_WAY_MOTION, row.setting));
            mUser.userOption = row.option;
            // Needle positions 0, 5, 10, 0: wider than the X range of 9.
            const std::vector<float> steps = { 0.0F, 5.0F, 5.0F, -10.0F };
            runOn(worker, [&] {
                RcElementPtr made = combination({ steps });
                const RcElementPtr pattern = made->getChildByNumber(0);
                if (row.ownMotion)
                    pattern->addPropertyParameter(PARI::CParameterPtr(
                        new PARI::CParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(true)))
                                                      .get());
                // Prepared first, as a loaded tree is.
                ASSERT_TRUE(mFacade->getRoot()->getProcessor()->setCombination(made));
                ASSERT_TRUE(made->prepare(true));
                ASSERT_TRUE(stitchManager().applySidewayMotion(made));
                const RcElementPtr segment = pattern->getChildByNumber(0);
                const std::vector<float> x = xOf(segment);
                if (row.outcome == eUntouched) {
                    EXPECT_EQ(x, steps);
                    EXPECT_EQ(pattern->hasSidewayMotion(), row.ownMotion);
                    return;
                }
                if (row.outcome == eNarrowed) {
                    EXPECT_EQ(x, (std::vector<float> { 0.0F, 4.5F, 4.5F, -9.0F }));
                    EXPECT_FALSE(pattern->hasSidewayMotion());
                    return;
                }
                // The needle stays in the X range; the fabric feed takes the
                // rest in steps of the feed-X maximum, the last stitch what is
                // left, and the sideways travel is kept.
                EXPECT_TRUE(pattern->hasSidewayMotion());
                const float expectedX[] = { 0.0F, 3.92F, -0.4F, -3.52F };
                const float expectedFFX[] = { 0.0F, 1.08F, 5.4F, -6.48F };
                for (std::int32_t a = 0; a < segment->getChildCount(); ++a) {
                    const AElement* action = segment->getChildByNumber(a).get();
                    EXPECT_NEAR(action->getX(), expectedX[a], 1e-4) << a;
                    EXPECT_NEAR(action->getFFX(), expectedFFX[a], 1e-4) << a;
                }
            });
        }
    }

    TEST_F(CStitchManagerTest, GeneratingOnTheCompiledCombinationNeedsAProcessedOne)
    {
        mUser.userOption = true;
        publish(intParameter(PARI::SEW_GENERATE_SIDE_WAY_MOTION, 2));
        runOn(worker, [&] {
            EXPECT_FALSE(stitchManager().generateSidewayMotion());
            ASSERT_TRUE(stitchManager().selectCombination(combination({ { 0.0F, 5.0F, 5.0F, -10.0F } }), true));
            ASSERT_TRUE(mFacade->isProcessed());
            EXPECT_TRUE(stitchManager().generateSidewayMotion());
            const RcElementPtr compiled = mFacade->getRoot()->getProcessor()->getCombination();
            EXPECT_TRUE(compiled->getChildByNumber(0)->hasSidewayMotion());
        });
    }

    TEST_F(CStitchManagerTest, AStorageRequestWithoutAnswerGivesUpAfterItsTime)
    {
        SDDI::IDeviceMGR::setInstance(&mDevices);
        std::atomic<bool> returned { false };
        RcElementPtr loaded;
        runOn(worker, [&] {
            loaded = stitchManager().loadUtilityPattern("Utility", 37);
            returned = true;
        });
        EXPECT_EQ(mDevices.requests, 1);
        oxf::test::advance(std::chrono::milliseconds(CUsp2003StitchManager::kStorageWaitMs - 1));
        EXPECT_FALSE(returned);
        oxf::test::advance(std::chrono::milliseconds(1));
        ASSERT_TRUE(returned);
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(traced("USP::CUsp2003StitchManager: no answer of the storage side"));

        // The late answer finds nobody waiting; the next request waits anew.
        mDevices.held->deviceNotificationReceiveDevice(nullptr);
        returned = false;
        runOn(worker, [&] {
            loaded = stitchManager().loadUtilityPattern("Utility", 38);
            returned = true;
        });
        EXPECT_FALSE(returned);
        oxf::test::advance(std::chrono::milliseconds(CUsp2003StitchManager::kStorageWaitMs));
        EXPECT_TRUE(returned);
        EXPECT_TRUE(takeAssertions().empty());
    }

    TEST_F(CStitchManagerTest, AnAnswerOnTheWaitingThreadIsAnAssertion)
    {
        mDevices.answerAtOnce = true;
        SDDI::IDeviceMGR::setInstance(&mDevices);
        runOn(worker, [&] { EXPECT_FALSE(stitchManager().loadUtilityPattern("Utility", 37)); });
        const std::vector<std::string> assertions = takeAssertions();
        ASSERT_EQ(assertions.size(), 1u);
        EXPECT_NE(assertions[0].find("cusp2003stitchmanager.cpp"), std::string::npos);
    }

    TEST_F(CStitchManagerTest, ScopeSixteenAppliesTheResetOfOneSettingToTheStoredPropertyStreams)
    {
        CStoreWithHandler store;
        THM::registerThreadOwner(&store);
        // The plain parts offer no reset: nothing is asked of the store.
        runOn(worker, [&] { stitchManager().resetUserSettings(16); });
        EXPECT_TRUE(store.handler.updated.empty());

        CResettingParts parts;
        std::unique_ptr<CUniversalSewingProcessor> facade;
        runOn(worker, [&] {
            ISwcPartFactory::install(&parts);
            facade = std::make_unique<CUniversalSewingProcessor>();
            ISwcPartFactory::install(nullptr);
        });
        CUsp2003StitchManager& manager = *facade->getRoot()->getUspStitchManager();
        runOn(worker, [&] { manager.resetUserSettings(16); });
        EXPECT_EQ(store.handler.updated, std::vector<std::string> { "PropertyStream" });
        ASSERT_TRUE(store.handler.kept);
        EXPECT_EQ(static_cast<CResetOne*>(store.handler.kept.get())->id, 14);
        // Other scopes do not reset one setting.
        runOn(worker, [&] { manager.resetUserSettings(15); });
        EXPECT_EQ(store.handler.updated.size(), 1u);

        // Unanswered, the call gives up after its time.
        store.handler.silent = true;
        std::atomic<bool> returned { false };
        runOn(worker, [&] {
            manager.resetUserSettings(16);
            returned = true;
        });
        EXPECT_FALSE(returned);
        oxf::test::advance(std::chrono::milliseconds(CUsp2003StitchManager::kStorageWaitMs));
        EXPECT_TRUE(returned);
        // The late answer lands on the completion, which then goes.
        store.handler.late->signalStatus(PLAI::kStatusSuccess);
        store.handler.kept.reset();
        runOn(worker, [&] { facade.reset(); });
    }

    TEST_F(CStitchManagerTest, TheSharedFacadesPackerCreatorLivesWithTheManager)
    {
        SERI::CTestFileAccess files;
        std::ifstream stored(std::string(ZEL_USP_APPDATA_DIR) + "/Utility1.xml", std::ios::binary);
        std::ostringstream text;
        text << stored.rdbuf();
        files.files["in.usd"] = text.str();
        // The registry keeps the first creator of a name for the process.
        if (SERI::CGlobalFactory::getInstance().isRegistered("ElementTreePacker"))
            GTEST_SKIP() << "another test of this process registered the packer creator";
        runOn(worker, [&] {
            CUniversalSewingProcessorMGR manager;
            USPI::IUniversalSewingProcessor* shared = manager.getIUniversalSewingProcessor();
            EXPECT_EQ(manager.getIUniversalSewingProcessor(), shared);
            std::unique_ptr<SERI::IComplexType> made(SERI::CGlobalFactory::getInstance().create("ElementTreePacker"));
            auto* packer = dynamic_cast<CElementTreePacker*>(made.get());
            ASSERT_NE(packer, nullptr);
            SERI::CTextFileInput input("in.usd", SERI::CTextFileOutput::eCompactXml);
            input.streamObject(*packer);
            ASSERT_TRUE(input.isGood());
            ASSERT_TRUE(packer->getCombination());
            std::string title;
            packer->getCombination()->getTitle(title);
            EXPECT_EQ(title, "Securing data");
        });
        // Without the shared facade the creator makes none.
        EXPECT_EQ(SERI::CGlobalFactory::getInstance().create("ElementTreePacker"), nullptr);
    }

} // namespace
} // namespace USP::test
