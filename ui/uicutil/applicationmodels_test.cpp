/*
 * Runs small models on a worker thread that plays the UI thread, while a peer thread notes the
 * reset messages it receives in a shared log. The run mode, plain value and reset models go
 * through create(), changes and terminate(), and a counting listener adds up notices. The
 * selected-entry model is instead held by addRef() and release() and reads published parameters.
 * What the models send is compared with the log once the UI work has returned.
 */
#include "ui/uicutil/cuiactionparamsettings.h"
#include "ui/uicutil/cuimodelresettofactory.h"
#include "ui/uicutil/cuimodelsymrunmode.h"
#include "ui/uicutil/cuimodelvalue.h"
#include "ui/uicutil/cuimodelvectorparam.h"
#include "ui/uicutil/cuiselectedpresentationmodel.h"

#include "machine/testing/cmachinefixture.h"
#include "parameters/pari/cvariant.h"
#include "parameters/testing/cparametermessagestest.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    using Texts = std::vector<std::string>;
    using UICI::test::CCountingListener;

    // The companion of the reset: it notes its runs and the scopes it is
    // told in one log with the reset requests.
    class CCompanion : public UICI::IUIAction, public PARI::IAppScope {
    public:
        explicit CCompanion(MachineTest::CLog& log)
            : mLog(log)
        {
        }
        void doAction(UICI::CUIConfirmationTokenPtr) override { mLog.add("companion"); }
        void setAppScope(std::uint32_t scope) override { mLog.add("told " + std::to_string(scope)); }

    private:
        MachineTest::CLog& mLog;
    };

    class UICUtilApplicationModels : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            runOn(peer, [this] {
                resets = std::make_unique<CReceiverLog>(log, [](const PARI::CMsgPARResetParameterToFactory& m) {
                    return "reset " + std::to_string(m.getAppScope());
                });
            });
            atEnd([this] { runOn(peer, [this] { resets.reset(); }); });
        }
        // Tests capture locals by reference and read them afterwards, so they depend on the work
        // being finished when this returns.
        void onUi(std::function<void()> work) { runOn(worker, std::move(work)); }

        using CReceiverLog
            = MachineTest::CReceiverLog<PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver,
                PARI::CMsgPARResetParameterToFactory>;
        // Declared ahead of resets, which writes to it, and so destroyed after it.
        MachineTest::CLog log;
        std::unique_ptr<CReceiverLog> resets;
        CCountingListener listener;
    };

    TEST_F(UICUtilApplicationModels, TheRunModeModelsKeepTheCurrentAndThePreviousMode)
    {
        onUi([&] {
            auto* current = new CUIModelSYMRunMode();
            auto* previous = new CUIModelSYMPreviousRunMode();
            for (CUIModelSYMRunModes* model : std::vector<CUIModelSYMRunModes*> { current, previous }) {
                EXPECT_TRUE(model->create());
                model->addListener(&listener);
                // The repeated 1 brings no notice: of three calls per model only two are heard,
                // which makes 4 on the shared listener. After the last call the current mode is 3
                // and the previous one 1.
                for (std::int32_t mode : { 1, 1, 3 })
                    model->setRunMode(mode);
                model->removeListener(&listener);
            }
            EXPECT_EQ(listener.take(), 4) << "twice each";
            EXPECT_EQ(current->getValue(), 3.0F);
            EXPECT_EQ(previous->getValue(), 1.0F);
            EXPECT_EQ(previous->getMax(), 0.0F);
            current->terminate();
            previous->terminate();
        });
    }

    TEST_F(UICUtilApplicationModels, APlainValueIsSelectedWhileItDiffersFromItsDefault)
    {
        onUi([&] {
            auto* model = new CUIModelValue(0.0F, 2.0F, 0.0F);
            EXPECT_TRUE(model->create());
            std::vector<bool> selected;
            // Going back to 0 shows that the selection follows the value and does not stick once
            // set.
            for (float value : { 0.0F, 1.0F, 0.0F }) {
                model->setValue(value);
                selected.push_back(model->isSelected());
            }
            EXPECT_EQ(selected, (std::vector<bool> { false, true, false }));
            EXPECT_EQ(model->getMax(), 2.0F);
            model->terminate();
        });
    }

    TEST_F(UICUtilApplicationModels, TheResetScopeIsChosenByValue)
    {
        onUi([&] {
            auto* model = new CUIModelResetToFactory(CUIModelResetToFactory::kBothScopes);
            EXPECT_EQ(model->getValue(), 2.0F);
            EXPECT_EQ(model->getDefault(), -1.0F);
            EXPECT_TRUE(model->create());
            // Added after create(), so the count below comes from setValue() alone.
            model->addListener(&listener);
            struct Case {
                float value;
                std::int32_t scope;
                float readBack;
            };
            // Choice 2 gives 12, the sum of the scopes 8 and 4 of the other two. Fractions are cut
            // off, not rounded, so 2.9 acts and reads back as 2, and 1.5 as 1.
            for (const Case& c : { Case { 0.0F, 8, 0.0F }, Case { 1.0F, 4, 1.0F }, Case { 2.0F, 12, 2.0F },
                     Case { 2.9F, 12, 2.0F }, Case { 1.5F, 4, 1.0F } }) {
                model->setValue(c.value);
                EXPECT_EQ(model->getResetAction()->getScope(), c.scope) << c.value;
                EXPECT_EQ(model->getValue(), c.readBack) << c.value;
            }
            // Each call is heard, also 2.9 after 2.0, where both scope and value stay as they
            // were.
            EXPECT_EQ(listener.take(), 5);
            model->getAction()->execute(nullptr);
            model->removeListener(&listener);
            model->terminate();
        });
        // Choosing a scope sends nothing; only execute() does, with the last choice, 1.5, cut to 1
        // and so scope 4.
        EXPECT_EQ(log.take(), (Texts { "reset 4" }));
    }

    TEST_F(UICUtilApplicationModels, TheCompanionRunsFirstAndHearsEveryScope)
    {
        auto* companion = new CCompanion(log);
        CUIModelResetToFactory* model = nullptr;
        onUi([&] {
            // One object takes both roles, so its runs, the scopes it hears and the reset share
            // one log and their order can be checked.
            model = new CUIModelResetToFactory(CUIModelResetToFactory::kBothScopes, companion, companion);
            // Chosen before the model is ready: kept for its reset action.
            model->setValue(0.0F);
            EXPECT_EQ(model->getAction(), nullptr);
            EXPECT_TRUE(model->create());
            EXPECT_EQ(model->getResetAction()->getScope(), 8);
            model->setValue(1.0F);
            model->getAction()->execute(nullptr);
        });
        // Scope 8 is told twice by the end of create(), and the 12 of the constructor's
        // kBothScopes is never told. On execute() the companion comes before the reset message.
        EXPECT_EQ(log.take(), (Texts { "told 8", "told 8", "told 4", "companion", "reset 4" }));
        onUi([&] { model->terminate(); });
    }

    TEST_F(UICUtilApplicationModels, TheSelectedEntryModelShowsNothingWithoutASelection)
    {
        // Only the list is published here; 525, which names the selected entry, is still missing.
        publish(PARI::CParameterPtr(new PARI::CParameter(PARI::PARAM_ID(211), new PARI::CVariant(Texts { "A", "B" }))));
        onUi([&] {
            auto* list = new CUIModelVectorParam(211, 525);
            auto* selected = new CUISelectedPresentationModel(list);
            selected->addRef();
            EXPECT_FALSE(selected->isVisible());
            EXPECT_FALSE(selected->isEnabled());
            EXPECT_EQ(selected->getTextProvider(), nullptr);
            EXPECT_EQ(selected->getValue(), 0.0F);
            selected->release();
        });
        // The selection is given by its text, not by an index.
        publish(PARI::CParameterPtr(new PARI::CParameter(PARI::PARAM_ID(525), new PARI::CVariant(std::string("B")))));
        onUi([&] {
            // Fresh models are built after the publish, so this checks what they show from the
            // start, not a later change.
            auto* list = new CUIModelVectorParam(211, 525);
            auto* selected = new CUISelectedPresentationModel(list);
            selected->addRef();
            EXPECT_TRUE(selected->isVisible());
            EXPECT_TRUE(selected->isEnabled());
            ASSERT_NE(selected->getTextProvider(), nullptr);
            EXPECT_STREQ(selected->getTextProvider()->getText(), "B");
            selected->release();
        });
    }

} // namespace
} // namespace UICUtil
