/*
 * Checks the actions that change, increment and edit parameters and those that ask for settings to
 * be cleared, reset or saved. An owner object listens to the parameters under test and records
 * each change request as an id and a text, while a second receiver records the settings requests
 * in their order of arrival. Both are made and freed on the worker thread, where the actions run
 * as well; the test thread takes the records afterwards. The requests are only recorded, not
 * carried out, so a published value stays as it is until a test publishes another.
 */
#include "ui/uicutil/cuiactionalterparameter.h"
#include "ui/uicutil/cuiactionalterparameterfactory.h"
#include "ui/uicutil/cuiactioneditparameter.h"
#include "ui/uicutil/cuiactionparamsettings.h"
#include "ui/uicutil/iuiwinmsgbox.h"

#include "frame/testing/cassertprobe.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace UICUtil {
namespace {

    // One parameter for each declared type, because the type decides how a float given to an
    // action is converted.
    constexpr std::int32_t kBool = PARI::SEW_SEGMENT_CHANGE;
    constexpr std::int32_t kInt = PARI::SEW_MAX_SPEED;
    constexpr std::int32_t kFloat = PARI::SEW_COMBINATION_SCALE_X;
    constexpr std::int32_t kString = PARI::SEW_PATTERN_ID;

    // The settings requests in the order they arrived, one text each.
    class CSettingsRequests : public PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver,
                              public PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver,
                              public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver,
                              public SWCI::CMsgSWCResetStitchSettings::CMsgSWCResetStitchSettingsReceiver {
    public:
        void onMessage(const PARI::CMsgPARClearParameterLayer& m) override
        {
            add("clear " + std::to_string(m.getLayer()));
        }
        void onMessage(const PARI::CMsgPARResetParameterToFactory& m) override
        {
            add("reset " + std::to_string(m.getAppScope()));
        }
        void onMessage(const PARI::CMsgPARSaveParameterSettings&) override { add("save"); }
        void onMessage(const SWCI::CMsgSWCResetStitchSettings& m) override
        {
            // Both numbers are kept, so that "stitches 2 1" pins the layer and the argument
            // together.
            add("stitches " + std::to_string(m.getLayer()) + " " + std::to_string(m.getArgument()));
        }
        std::vector<std::string> take()
        {
            // The messages are added on another thread than the one that takes them, so both sides
            // lock. Taking also empties the list, and each check sees only what came since the
            // last one.
            std::lock_guard<std::mutex> lock(mMutex);
            return std::exchange(mSeen, {});
        }

    private:
        void add(std::string text)
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mSeen.push_back(std::move(text));
        }
        std::mutex mMutex;
        std::vector<std::string> mSeen;
    };

    // Answers every box with the next result and keeps what it was given.
    class CFakeBoxes : public IUIWinMsgBox::IFactory {
    public:
        struct CShown {
            std::int32_t type;
            std::int32_t id;
            bool hasValue;
        };
        std::int32_t createAndShow(std::int32_t type, const std::string&, const PARI::CParameterPtr& value,
            IUIWinMsgBox** slot, const std::string&) override
        {
            EXPECT_EQ(slot, nullptr);
            // Recorded before the edit below; afterwards the parameter would have a value in every
            // case.
            shown.push_back({ type, value ? value->getId() : -1, value.hasValue() });
            // The box edits the copy it was given.
            if (value)
                value->setDefaultValue(new PARI::CVariant(std::string("typed")));
            return result;
        }
        std::vector<CShown> shown;
        std::int32_t result = IUIWinMsgBox::kResultConfirmed;
    };

    class UICUtilParameterActions : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            onUi([this] {
                owner = std::make_unique<PARI::test::COwner>();
                // Only parameters listened to here show up in the owner's record; a test that uses
                // another id has to add it first, as the edit test does.
                for (std::int32_t id : { kBool, kInt, kFloat, kString, 133, 134 })
                    owner->listenToParameter(id, true);
                settings = std::make_unique<CSettingsRequests>();
            });
            atEnd([this] {
                onUi([this] {
                    owner.reset();
                    settings.reset();
                });
            });
        }
        void onUi(std::function<void()> work) { runOn(worker, std::move(work)); }
        // Runs a new action once, holding it as a button would.
        template <class A> void runOnce(A* action)
        {
            onUi([action] {
                // A new action starts without a reference, so this one is the only one and the
                // release ends its life. The pointer must not be used after the call.
                action->addRef();
                action->doAction({});
                action->release();
            });
        }

        std::unique_ptr<PARI::test::COwner> owner;
        std::unique_ptr<CSettingsRequests> settings;
    };

    TEST_F(UICUtilParameterActions, AChangeSendsTheValueAsTheDeclaredType)
    {
        struct Case {
            std::int32_t id;
            float value;
            const char* sent;
        };
        // A bool is true only above zero, so 0.5 gives 1 and -1 gives 0. An int is cut towards
        // zero, 2.9 to 2 and -2.9 to -2, and a value beyond its range, such as 3.0e10, stops at
        // 2147483647.
        for (const Case& c : { Case { kBool, 0.5F, "1 " }, Case { kBool, 0.0F, "0 " }, Case { kBool, -1.0F, "0 " },
                 Case { kInt, 2.9F, "2 " }, Case { kInt, -2.9F, "-2 " }, Case { kInt, 3.0e10F, "2147483647 " },
                 Case { kFloat, 1.5F, "1.500000e+00 " } }) {
            SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.value));
            CUIActionAlterParameterFactory factory;
            // The factory's action and the directly made one must send the same for these three
            // types; they part only for text, below.
            runOnce(factory.createChangeParameter(c.id, c.value));
            EXPECT_EQ(owner->take(), (std::vector<PARI::test::CSeen> { { c.id, c.sent } })) << "factory";
            runOnce(new CUIActionChangeParameter(c.id, c.value));
            EXPECT_EQ(owner->take(), (std::vector<PARI::test::CSeen> { { c.id, c.sent } })) << "alter action";
        }
        // A text parameter: the factory's action sends a float, the alter
        // action refuses it.
        CUIActionAlterParameterFactory factory;
        runOnce(factory.createChangeParameter(kString, 4.0F));
        EXPECT_EQ(owner->take(), (std::vector<PARI::test::CSeen> { { kString, "4.000000e+00 " } }));
        // Placed after the factory's action, so that the one file it reports can come only from
        // the refused change.
        OSSWin32::CAssertProbe probe;
        runOnce(new CUIActionChangeParameter(kString, 4.0F));
        EXPECT_TRUE(owner->take().empty());
        EXPECT_EQ(probe.files(), (std::vector<std::string> { "cuiactionalterparameter" }));
    }

    TEST_F(UICUtilParameterActions, TheChangeActsOnlyWhileItsTreeIsInitialized)
    {
        CUIActionChangeParameter* action = nullptr;
        // Presses once and returns how many requests came out of it, 0 meaning that the action was
        // disabled.
        auto press = [&] {
            onUi([&] { action->doAction({}); });
            return owner->take().size();
        };
        onUi([&] { action = new CUIActionChangeParameter(kInt, 7.0F); });
        onUi([&] { action->addRef(); });
        EXPECT_EQ(press(), 1U) << "never readied: enabled from construction";
        // From here on create switches the action off, initialize switches it on and deinitialize
        // switches it off again. An action that never enters a tree skips all this and stays
        // enabled, which runOnce relies on.
        onUi([&] { EXPECT_TRUE(action->create()); });
        EXPECT_EQ(press(), 0U) << "between create and initialize";
        onUi([&] { action->initialize({}); });
        EXPECT_EQ(press(), 1U);
        onUi([&] { action->deinitialize({}); });
        EXPECT_EQ(press(), 0U) << "after deinitialize";
        onUi([&] {
            // One reference is the test's and one was taken by create; terminate gives back only
            // the latter, so the test's release is still needed.
            EXPECT_EQ(action->getRefCount(), 2);
            action->terminate();
            EXPECT_EQ(action->getRefCount(), 1);
            action->release();
        });
    }

    TEST_F(UICUtilParameterActions, TheIncrementSendsItsPairsInOrder)
    {
        // The step is added to the published value, so 10 + 5 gives 15 and 10 - 5 gives 5. The
        // higher id is given first to show that the order is that of the pairs and not of the ids.
        publish(intParameter(134, 10, -100, 100));
        publish(intParameter(133, 10, -100, 100));
        publish(PARI::CParameterPtr(new PARI::CParameter(kFloat, new PARI::CVariant(1.0F))));
        CUIActionAlterParameterFactory factory;
        runOnce(factory.createIncrementParameter(134, 5.0F, 133, -5.0F));
        EXPECT_EQ(owner->take(), (std::vector<PARI::test::CSeen> { { 134, "15 " }, { 133, "5 " } }));
        // An id of -1 leaves out its pair. 133 is still published as 10, as the request before
        // changed nothing, and 2.9 is cut to 2, which gives 12.
        runOnce(factory.createIncrementParameter(-1, 5.0F, 133, 2.9F));
        EXPECT_EQ(owner->take(), (std::vector<PARI::test::CSeen> { { 133, "12 " } }))
            << "only the second; an int gets the step truncated";
        runOnce(factory.createIncrementParameter(kFloat, 0.25F, -1, 0.0F));
        EXPECT_EQ(owner->take(), (std::vector<PARI::test::CSeen> { { kFloat, "1.250000e+00 " } }));
        // This parameter was listened to but not published in this test, so the increment has no
        // value to start from and sends nothing.
        runOnce(factory.createIncrementParameter(kInt, 1.0F, -1, 0.0F));
        EXPECT_TRUE(owner->take().empty()) << "no published value: nothing to increment";
    }

    TEST_F(UICUtilParameterActions, TheEditBoxSendsTheCopyOnlyWhenConfirmed)
    {
        constexpr std::int32_t kDealer = PARI::ZEL_DEALER_DATA_3;
        auto* boxes = new CFakeBoxes();
        onUi([&] {
            // The fixture does not listen to this parameter, and without this line the owner would
            // record nothing.
            owner->listenToParameter(kDealer, true);
            IUIWinMsgBox::installFactory(boxes);
        });
        runOnce(new CUIActionEditParameter(kDealer, 5));
        EXPECT_EQ(owner->take(), (std::vector<PARI::test::CSeen> { { kDealer, "\"typed\"" } }));
        ASSERT_EQ(boxes->shown.size(), 1U);
        EXPECT_EQ(boxes->shown[0].type, 5);
        EXPECT_EQ(boxes->shown[0].id, kDealer);
        EXPECT_FALSE(boxes->shown[0].hasValue) << "never published: an empty value";

        // Anything but the confirmed result counts as a refusal, the negative one included. Each
        // round still opens a box, which makes 1 + 3 = 4 before the id of -1 below adds none.
        for (std::int32_t result : { 1, 2, -1 }) {
            boxes->result = result;
            runOnce(new CUIActionEditParameter(kDealer, 5));
            EXPECT_TRUE(owner->take().empty()) << result;
        }
        runOnce(new CUIActionEditParameter(-1, 5));
        EXPECT_EQ(boxes->shown.size(), 4U) << "id -1 opens no box";

        // From now on there is a value to copy. The box overwrites its copy with "typed", and the
        // published "old" must survive that.
        publish(PARI::CParameterPtr(new PARI::CParameter(kDealer, new PARI::CVariant(std::string("old")))));
        boxes->result = IUIWinMsgBox::kResultConfirmed;
        runOnce(new CUIActionEditParameter(kDealer, 5));
        ASSERT_EQ(boxes->shown.size(), 5U);
        EXPECT_TRUE(boxes->shown[4].hasValue) << "a copy of the latest value";
        EXPECT_EQ(owner->take(), (std::vector<PARI::test::CSeen> { { kDealer, "\"typed\"" } }));
        EXPECT_EQ(PARI::test::valueText(PARI::getParameter(kDealer).get()), "\"old\"")
            << "the published one is untouched";
        onUi([] { IUIWinMsgBox::uninstallFactory(); });
    }

    TEST_F(UICUtilParameterActions, SettingsActionsSendTheirRequestsInOrder)
    {
        auto* revert = new CUIActionParamRevertAndSave();
        auto* apply = new CUIActionParamApplyAndSave();
        onUi([&] {
            EXPECT_TRUE(revert->create());
            EXPECT_TRUE(apply->create());
            // Added to prove that it is ignored: only "save" may come from the apply action, and
            // no "clear 2".
            apply->addAction(new CUIActionParamClearSettings(PARI::LAYER_USER));
            revert->doAction({});
        });
        // The user layer is cleared before layer 1, and the save comes last so that it covers
        // both.
        EXPECT_EQ(settings->take(), (std::vector<std::string> { "clear 2", "clear 1", "save" }));
        onUi([&] { apply->doAction({}); });
        EXPECT_EQ(settings->take(), (std::vector<std::string> { "save" })) << "actions added to it do not run";
        onUi([&] {
            // These two still exist after terminate and are deleted by hand, unlike the reset
            // action below, which terminate itself frees.
            revert->terminate();
            apply->terminate();
            delete revert;
            delete apply;
        });

        struct Case {
            std::int32_t scope;
            std::vector<std::string> sent;
        };
        // The stitch settings are reset as well when the scope contains 8: 12 is 8 + 4 and sends
        // both requests, 4 alone only the first.
        for (const Case& c : { Case { 4, { "reset 4" } }, Case { 8, { "reset 8", "stitches 2 1" } },
                 Case { 12, { "reset 12", "stitches 2 1" } } }) {
            onUi([&] {
                auto* reset = new CUIActionParamResetAllToFactory(0);
                EXPECT_TRUE(reset->create());
                reset->setAppScope(static_cast<std::uint32_t>(c.scope));
                EXPECT_EQ(reset->getAppScope(), 12U);
                reset->doAction({});
                reset->terminate(); // its last reference
            });
            EXPECT_EQ(settings->take(), c.sent) << c.scope;
        }
    }

} // namespace
} // namespace UICUtil
