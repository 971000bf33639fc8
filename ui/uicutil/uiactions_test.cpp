#include "ui/uicutil/cuiactionalterparameter.h"
#include "ui/uicutil/cuiactioninvokesymmodefactory.h"
#include "ui/uicutil/cuiactionselectvalue.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "ui/testing/cuifkitfixture.h"
#include "ui/uif/cuifdefaultvaluemodel.h"
#include "ui/uif/cuifmodelcb.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    // What reached the mode controller, one text per request.
    class CModeRequests : public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver,
                          public MACI::CMsgMACChangeToPreviousSystemMode::CMsgMACChangeToPreviousSystemModeReceiver,
                          public MACI::CMsgMACChangeToPreviousRunMode::CMsgMACChangeToPreviousRunModeReceiver {
    public:
        void onMessage(const MACI::CMsgMACChangeSystemMode& m) override
        {
            seen.push_back("mode " + std::to_string(m.mRunMode) + "/" + std::to_string(m.mSubMode));
        }
        void onMessage(const MACI::CMsgMACChangeToPreviousSystemMode&) override { seen.push_back("previous system"); }
        void onMessage(const MACI::CMsgMACChangeToPreviousRunMode&) override { seen.push_back("previous run"); }
        std::vector<std::string> seen;
    };

    class CCounting : public UIF::CUIFModelCB {
    public:
        void modelChanged() override { ++count; }
        int count = 0;
    };

    class UICUtilActions : public PARI::test::CParameterMessagesTest {
    protected:
        void onUi(std::function<void()> work) { runOn(worker, std::move(work)); }
    };

    TEST_F(UICUtilActions, TheIncrementWorksFromConstructionAndStopsBetweenDeinitializeAndInitialize)
    {
        std::unique_ptr<PARI::test::COwner> owner;
        CUIActionIncrementParameter* action = nullptr;
        onUi([&] {
            owner = std::make_unique<PARI::test::COwner>();
            owner->listenToParameter(PARI::SEW_MAX_SPEED, true);
            action = new CUIActionIncrementParameter(PARI::SEW_MAX_SPEED, 2.5F);
            action->addRef();
            action->doAction({});
        });
        EXPECT_TRUE(owner->take().empty()) << "no published value: nothing to increment";

        publish(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_MAX_SPEED, new PARI::CVariant(std::string("x")))));
        onUi([&] { action->doAction({}); });
        EXPECT_TRUE(owner->take().empty()) << "a text value is not numeric";

        publish(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_MAX_SPEED, new PARI::CVariant(10.0F))));
        onUi([&] { action->doAction({}); });
        EXPECT_EQ(owner->take(), (std::vector<PARI::test::CSeen> { { PARI::SEW_MAX_SPEED, "1.250000e+01 " } }));

        onUi([&] {
            action->deinitialize({});
            action->doAction({});
        });
        EXPECT_TRUE(owner->take().empty()) << "deinitialized";
        onUi([&] {
            action->initialize({});
            action->doAction({});
            action->terminate();
            action->doAction({});
        });
        EXPECT_EQ(owner->take().size(), 1U) << "initialized again, then terminated";
        onUi([&] {
            action->release();
            owner.reset();
        });
    }

    TEST_F(UICUtilActions, ModeActionsSendTheirRequestByKind)
    {
        std::unique_ptr<CModeRequests> requests;
        onUi([&] {
            requests = std::make_unique<CModeRequests>();
            CUIActionInvokeSYMModeFactory factory;
            for (UICI::IUIAction* action : { factory.createModeAction(3, 172), factory.createPreviousSystemModeAction(),
                     factory.createPreviousRunModeAction(),
                     static_cast<UICI::IUIAction*>(new CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode(
                         CUIActionInvokeSYMModeFactory::eNone, 1, 2)) }) {
                action->addRef();
                action->doAction({});
                action->release();
            }
        });
        onUi([&] {
            EXPECT_EQ(requests->seen, (std::vector<std::string> { "mode 3/172", "previous system", "previous run" }));
            requests.reset();
        });
        MACI::CMsgMACChangeSystemMode::channel().clearKeptMessage();
    }

    TEST_F(UICUtilActions, SelectValueSetsItsModelAndTheThingHoldsTheAction)
    {
        onUi([] {
            auto* model = new UIF::CUIFDefaultValueModel();
            model->addRef();
            model->setMax(10.0F);
            auto* action = new CUIActionSelectValue(model, 7.0F);
            EXPECT_TRUE(action->create());
            EXPECT_EQ(action->getRefCount(), 1);
            action->doAction({});
            EXPECT_EQ(model->getValue(), 7.0F);
            action->terminate(); // the last reference: deleted
            EXPECT_EQ(model->getRefCount(), 1);
            model->release();

            UIF::test::CHeld<CUIActionSelectValue> empty(nullptr, 1.0F);
            empty->doAction({});
        });
    }

    TEST_F(UICUtilActions, TheSubModeModelNotifiesRealChangesAndIsSelectedAboveOne)
    {
        onUi([] {
            CCounting listener;
            auto* model = new CUIModelSYMSubMode();
            model->addRef();
            model->addListener(&listener);
            EXPECT_FALSE(model->isSelected());
            model->setSubMode(1);
            EXPECT_FALSE(model->isSelected());
            model->setSubMode(1);
            EXPECT_EQ(listener.count, 1) << "the same sub-mode again";
            model->setSubMode(2);
            EXPECT_TRUE(model->isSelected());
            EXPECT_EQ(model->getValue(), 2.0F);
            EXPECT_EQ(listener.count, 2);
            model->removeListener(&listener);
            model->release();
        });
    }

} // namespace
} // namespace UICUtil
