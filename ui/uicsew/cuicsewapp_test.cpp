#include "ui/uicsew/cuicsewapp.h"

#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "ui/testing/uicitestsupport.h"
#include "ui/uicsew/cuiactionsewcontrol.h"
#include "ui/uicsew/cuiactionsewshowsolvaro.h"
#include "ui/uicsew/cuiactionsewstitchsettings.h"
#include "ui/uicsew/cuicsewcontrol.h"
#include "ui/uicsew/cuicsewerrorhandler.h"
#include "ui/uicsew/cuicsewmodelfootlist.h"
#include "ui/uicsew/cuicsewmodelhaslengthcontrolfeature.h"
#include "ui/uicsew/cuicsewmodelismanualsegmentfeatureactive.h"
#include "ui/uicsew/cuicsewmodelpresserfootwarning.h"
#include "ui/uicsew/cuicsewmodelstitchlength.h"
#include "ui/uicsew/cuicsewmodelstitchwidth.h"
#include "ui/uicsew/cuicsewsolvaro.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuiactionparamsettings.h"
#include "ui/uicutil/cuiactionsaverestoreparams.h"
#include "ui/uicutil/cuimodelsymrunmode.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uicutil/cuivfmactiondelegator.h"
#include "ui/uuii/iuuiwindowmanager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace UICSew {
namespace {

    enum class EAction { eRewindToStart, eClearStitchSettings, eSelectStitchCategory, eShowAdvice, eOther };

    // The sewing family base over the plain sub-application, with its steps
    // reachable.
    class CSewApp : public CUICSewAppT<UICI::IUISubApp, EAction> {
    public:
        using CUICSewAppT::CUICSewAppT;
        bool create() override { return createBase(); }
        void init() { initializeBase(UICI::CUIConfirmationTokenPtr()); }
        void deinit() { deinitializeBase(UICI::CUIConfirmationTokenPtr()); }
        void run(std::int32_t runMode, std::int32_t subMode) { runModeEnteredBase(runMode, subMode); }
        void finish() { terminateChildren(); }

    protected:
        void doInitialize(UICI::CUIConfirmationTokenPtr token) override { initializeBase(token); }
        void doDeinitialize(UICI::CUIConfirmationTokenPtr token) override { deinitializeBase(token); }
    };

    template <class T> std::function<bool(UICI::IUIThing*)> isA()
    {
        return [](UICI::IUIThing* thing) { return dynamic_cast<T*>(thing) != nullptr; };
    }

    class SewApp : public MSBITest::WorkerFixture {
    protected:
        void SetUp() override
        {
            WorkerFixture::SetUp();
            MSBI::IMsgBusMGR::registerInstance(&busManager);
            PARI::resetLatestValues();
            CUICSewSettings::reset();
            CUICSewAppParts::resetProcessSettings();
            UUII::IUUIWindowManager::setProcessScreenSize(800, 480);
        }
        void TearDown() override
        {
            ui([&] {
                for (auto& app : apps) {
                    app->finish();
                    app.reset();
                }
            });
            CUICSewSettings::reset();
            CUICSewAppParts::resetProcessSettings();
            PARI::resetLatestValues();
            MSBI::IMsgBusMGR::clearInstance(&busManager);
            WorkerFixture::TearDown();
        }
        void ui(std::function<void()> work) { runOn(worker, std::move(work)); }
        CSewApp& make()
        {
            ui([&] {
                apps.push_back(std::make_unique<CSewApp>(worker.thread.get()));
                EXPECT_TRUE(apps.back()->create());
            });
            return *apps.back();
        }
        float inactive(CSewApp& app)
        {
            float value = -1;
            ui([&] { value = app.getParts().getInactiveModel()->getValue(); });
            return value;
        }

        UICI::test::CBusMGR busManager;
        std::vector<std::unique_ptr<CSewApp>> apps;
    };

    TEST_F(SewApp, TheOneTimeSetUpMakesThePartsInTheirOrder)
    {
        CSewApp& app = make();
        const std::vector<std::function<bool(UICI::IUIThing*)>> order = {
            isA<CUICSewControl>(),
            isA<CUIActionSewAddPatternToPersonalProgram>(),
            isA<CUIActionSewRemovePatternFromPersonalProgram>(),
            isA<CUIActionSewModeOverwriteCombination>(),
            isA<CUIActionSewModeLoadNewCombination>(),
            isA<CUIActionSewModeDeleteCombination>(),
            isA<CUIActionSewEscape>(),
            isA<CUIActionSewRemovePattern>(),
            isA<CUIActionSewRemoveAllPatterns>(),
            isA<UICUtil::CUIActionParamApplyAndSave>(),
            isA<UICUtil::CUIActionParamRevertAndSave>(),
            isA<CUICSewModelPresserFootWarning>(),
            isA<UICUtil::CUIVFMActionDelegator>(),
            isA<UICUtil::CUIModelSYMSubMode>(),
            isA<UICUtil::CUIModelSYMRunMode>(),
            isA<UICUtil::CUIModelSYMPreviousRunMode>(),
            isA<UICUtil::CUIActionInvokeSYMModeFactory>(),
            isA<CUICSewModelStitchWidth>(),
            isA<CUICSewModelStitchLength>(),
            isA<UICUtil::CUIActionSaveRestoreParams>(),
            isA<CUICSewModelHasLengthControlFeature>(),
            isA<CUICSewModelIsManualSegmentFeatureActive>(),
            isA<CUIActionSewRewindToStart>(),
            isA<CUIActionSewSaveStitchSettings>(),
            isA<CUIActionSewResetStitchSettings>(),
            isA<CUIActionSewClearStitchSettings>(),
            isA<CUICSewSolvaro>(),
            isA<CUIActionSewShowSolvaro>(),
            isA<CUICSewModelFootList>(),
            isA<UICUtil::CUIModelValue>(),
        };
        ui([&] {
            const std::vector<UICI::IUIThing*>& children = app.getContainer().getThings();
            ASSERT_EQ(children.size(), order.size());
            for (std::size_t i = 0; i < order.size(); ++i)
                EXPECT_TRUE(order[i](children[i])) << "child " << i + 1;
            const CUICSewAppParts& parts = app.getParts();
            EXPECT_NE(parts.getErrorHandler(), nullptr) << "a member, not a child";
            EXPECT_EQ(parts.getShowAdviceAction()->getAdvice(), parts.getAdvice());
            EXPECT_EQ(parts.getAdvice()->getSewControl(), parts.getSewControl());
            EXPECT_EQ(parts.getInactiveModel()->getMax(), 1.0F);
            EXPECT_EQ(app.getName(), "UISubAppSewing");
            // Member actions of the key table, new each time.
            std::unique_ptr<UICI::IUIAction> advice(app.createMemberAction(EAction::eShowAdvice, 0));
            EXPECT_NE(dynamic_cast<CUIActionSewShowSolvaro*>(advice.get()), nullptr);
            EXPECT_EQ(app.createMemberAction(EAction::eOther, 0), nullptr);
        });
    }

    TEST_F(SewApp, TheTransitionModelFollowsTheSteps)
    {
        CSewApp& app = make();
        ui([&] { app.init(); });
        EXPECT_EQ(inactive(app), 1.0F);
        ui([&] { app.run(6, 5); });
        EXPECT_EQ(inactive(app), 0.0F);
        ui([&] { app.setTransition(1); });
        EXPECT_EQ(inactive(app), 1.0F);
        ui([&] { app.setTransition(0); });
        EXPECT_EQ(inactive(app), 0.0F);
        ui([&] { app.deinit(); });
        EXPECT_EQ(inactive(app), 1.0F);
    }

    TEST_F(SewApp, TheRunModeModelsKeepTheModeBefore)
    {
        CSewApp& app = make();
        ui([&] {
            const CUICSewAppParts& parts = app.getParts();
            app.run(6, 5);
            EXPECT_EQ(parts.getRunModeModel()->getValue(), 6.0F);
            EXPECT_EQ(parts.getSubModeModel()->getValue(), 5.0F);
            app.run(1, 0);
            EXPECT_EQ(parts.getPreviousRunModeModel()->getValue(), 6.0F);
            app.run(1, 7);
            EXPECT_EQ(parts.getPreviousRunModeModel()->getValue(), 6.0F) << "the same run mode changes nothing";
            EXPECT_EQ(parts.getSubModeModel()->getValue(), 7.0F);
        });
    }

    TEST_F(SewApp, TheFirstInitialisationInTheProcessSetsTheCombinationThumbnail)
    {
        CSewApp& sewing = make();
        CSewApp& regulator = make();
        EXPECT_EQ(CUICSewSettings::combinationThumbnailWidth, 50);
        ui([&] { sewing.init(); });
        EXPECT_EQ(CUICSewSettings::combinationThumbnailWidth, 600);
        EXPECT_EQ(CUICSewSettings::combinationThumbnailHeight, 53);
        CUICSewSettings::combinationThumbnailWidth = 270;
        CUICSewSettings::combinationThumbnailHeight = 30;
        ui([&] { regulator.init(); });
        EXPECT_EQ(CUICSewSettings::combinationThumbnailWidth, 270);
        EXPECT_EQ(CUICSewSettings::combinationThumbnailHeight, 30);
    }

} // namespace
} // namespace UICSew
