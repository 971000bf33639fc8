/*
 * Drives the presser-foot alert, the warning level and the foot list with its help by publishing
 * parameter values, then compares what each model derives from them. Models are made and released
 * on the worker, which acts as their UI thread, while the expectations mostly run on the test's
 * own thread. The tables publish every input for each row, so no value is carried over from the
 * row before.
 */
#include "ui/uicsew/cuicsewmodelfootlist.h"
#include "ui/uicsew/cuicsewmodelpresserfootwarning.h"
#include "ui/uicsew/cuicsewmodelrecommendedpresserfootalert.h"

#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "parameters/testing/paritestsupport.h"
#include "ui/testing/ccountinglistener.h"
#include "ui/uici/cuiparameters.h"
#include "ui/uif/iuiftextprovider.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace UICSew {
namespace {

    using PARI::test::emptyParam;
    using PARI::test::param;

    class PresserFoot : public PARI::test::CParameterMessagesTest {
    protected:
        void SetUp() override
        {
            CParameterMessagesTest::SetUp();
            ui([this] { parameters = std::make_unique<UICI::CUIParameters>(); });
            // The alert is released before the parameter table goes. It is still set here only if
            // the test has not already released it, so the reference is not given back twice.
            atEnd([this] {
                ui([this] {
                    if (alert != nullptr)
                        alert->release();
                    parameters.reset();
                });
            });
        }
        // A null text publishes the parameter without a value, which is a different input from an
        // empty text.
        void text(std::int32_t id, const char* value) { publish(value != nullptr ? param(id, value) : emptyParam(id)); }
        // Receivers live on the worker, the UI thread here.
        void ui(std::function<void()> work) { runOn(worker, std::move(work)); }
        std::unique_ptr<UICI::CUIParameters> parameters;
        CUICSewModelRecommendedPresserFootAlert* alert = nullptr;
    };

    TEST_F(PresserFoot, TheAlertComparesTheFootWithTheRecommendation)
    {
        ui([this] {
            alert = CUICSewModelRecommendedPresserFootAlert::getInstance();
            alert->addRef();
        });
        EXPECT_EQ(CUICSewModelRecommendedPresserFootAlert::getInstance(), alert);
        EXPECT_EQ(alert->getAlertState(), 2) << "no foot name: alert";
        struct Case {
            const char* foot;
            const char* recommendation;
            const char* alternatives;
            std::int32_t state;
            const char* shown;
        };
        // A foot may satisfy the recommendation without being equal to it: 2AN passes for 2A and
        // 3C for 3. The shown text is not always the foot's name, as FAMILY3 shows 1C. Spaces
        // around the alternatives do not count, so "2A" is found in "1C, 2A ,5A" and gives 1.
        // Without a recommendation the state is 0, without a foot name 2.
        const Case cases[] = {
            { "FAMILY3", "1C", nullptr, 0, "1C" },
            { "2AN", "2A", nullptr, 0, "2A" },
            { "3C", "3", nullptr, 0, "3C" },
            { "2A", "5", "1C, 2A ,5A", 1, "2A" },
            { "9", "5", "1C, 2A ,5A", 2, "9" },
            { "5AC", "5", "1C, 2A ,5A", 1, "5AC" },
            { "9", nullptr, "1C", 0, "9" },
            { nullptr, "5", nullptr, 2, "" },
        };
        UICI::test::CCountingListener listener;
        alert->addListener(&listener);
        for (const Case& c : cases) {
            text(PARI::ZEL_PRESSER_FOOT_NAME, c.foot);
            text(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, c.recommendation);
            text(PARI::ZEL_PRESSER_FOOT_ALTERNATIVES, c.alternatives);
            EXPECT_EQ(alert->getAlertState(), c.state) << (c.foot != nullptr ? c.foot : "no foot");
            EXPECT_EQ(std::string(alert->getTextProvider()->getText()), c.shown);
            EXPECT_EQ(alert->isActive(), c.state == 2);
            EXPECT_EQ(alert->isSelected(), c.state == 1);
        }
        // Only a lower bound is checked, because a row is published in three steps and the states
        // in between may notify too.
        EXPECT_GE(listener.take(), 3);
        // The last row left 5 as the recommendation, so foot 9 is a mismatch by itself; the
        // installed stitch regulator has to override it to give 0.
        text(PARI::ZEL_PRESSER_FOOT_NAME, "9");
        publish(param(PARI::VSR_PRESSER_FOOT_INSTALLED, true));
        EXPECT_EQ(alert->getAlertState(), 0) << "the stitch-regulator foot first";
        EXPECT_EQ(alert->getFootText(), "");

        publish(param(PARI::VSR_PRESSER_FOOT_INSTALLED, false));
        // The two-byte character fills bytes 51 and 52. A limit of 51 bytes would split it, so the
        // whole character is dropped and 50 bytes remain.
        const std::string longName = std::string(50, 'x') + "\xC3\xA9" + "yz";
        text(PARI::ZEL_PRESSER_FOOT_NAME, longName.c_str());
        EXPECT_EQ(alert->getFootText(), std::string(50, 'x')) << "cut before a character, not inside it";
        alert->removeListener(&listener);

        ui([this] {
            CUICSewModelRecommendedPresserFootAlert* gone = alert;
            alert->release();
            // Cleared so that the cleanup does not release the alert again. The new instance is
            // not compared with the old pointer, since an allocator may hand out the same address
            // twice.
            alert = nullptr;
            CUICSewModelRecommendedPresserFootAlert* again = CUICSewModelRecommendedPresserFootAlert::getInstance();
            EXPECT_NE(again, nullptr) << "a new one after the last holder let go";
            (void)gone;
            again->addRef();
            again->release();
        });
    }

    TEST_F(PresserFoot, TheWarningLevel)
    {
        struct Case {
            std::optional<bool> footUpperFeed, upperFeedActive, recognized;
            std::optional<std::int32_t> warnSetting;
            std::int32_t level;
        };
        // Level 2 needs a foot known to lack the upper feed while the feed is active, whether or
        // not the foot is recognized. A missing foot value is not taken as false: the fifth row
        // gives 1, not 2. Level 1 comes from an unrecognized foot with the setting at 1; in the
        // last row the foot is recognized and the level is 0.
        const Case cases[] = {
            { false, true, false, 1, 2 },
            { false, true, std::nullopt, std::nullopt, 2 },
            { true, true, false, 1, 1 },
            { false, false, false, 0, 0 },
            { std::nullopt, true, false, 1, 1 },
            { false, true, true, 1, 2 },
            { true, false, true, 1, 0 },
        };
        CUICSewModelPresserFootWarning* warning = nullptr;
        ui([&] {
            warning = new CUICSewModelPresserFootWarning(parameters.get());
            warning->addRef();
            warning->create();
        });
        UICI::test::CCountingListener listener;
        warning->addListener(&listener);
        // An absent optional is published as a parameter without a value, which also removes what
        // the previous row had set.
        auto set = [&](std::int32_t id, const auto& value) {
            if (value)
                publish(param(id, *value));
            else
                publish(emptyParam(id));
        };
        for (const Case& c : cases) {
            set(PARI::ZEL_PRESSER_FOOT_UPPER_FEED, c.footUpperFeed);
            set(PARI::ZEL_UPPER_FEED_IS_ACTIVATED, c.upperFeedActive);
            set(PARI::ZEL_PRESSER_FOOT_RECOGNIZED, c.recognized);
            set(PARI::ZEL_PRESSER_FOOT_WARNING_LEVEL, c.warnSetting);
            EXPECT_EQ(warning->getValue(), static_cast<float>(c.level)) << &c - cases;
            EXPECT_EQ(warning->isActive(), c.level == 2);
            EXPECT_EQ(warning->isSelected(), c.level == 1);
        }
        EXPECT_GT(listener.take(), 0);
        ui([&] {
            warning->removeListener(&listener);
            warning->terminate();
            warning->release();
        });

        // Without a parameter table the constructor still completes and reports exactly one
        // assertion.
        CUICSewModelPresserFootWarning none(nullptr);
        EXPECT_EQ(traces->takeAssertions(),
            (std::vector<std::pair<std::string, std::int32_t>> { { "cuicsewmodelpresserfootwarning", 50 } }));
    }

    TEST_F(PresserFoot, TheFootHelpIsThatOfTheChosenRow)
    {
        std::unique_ptr<PARI::test::COwner> owner;
        runOn(peer, [&] {
            owner = std::make_unique<PARI::test::COwner>();
            owner->listenToParameter(PARI::ZEL_FEATURE_STRING_VALUE, true);
        });
        CUICSewModelFootList* list = nullptr;
        ui([&] {
            // The list is made without a parameter table; its rows come from the published
            // alternatives.
            list = new CUICSewModelFootList();
            list->addRef();
            list->create();
        });
        CUICSewModelFootList::CUICSewModelFootHelp* help = list->getHelp();
        // Choosing row 2 of an empty list must not send anything either: the owner's list further
        // down holds only the later request.
        list->setValue(2.0F);
        EXPECT_STREQ(help->getHelpId(), "") << "no rows";

        publish(param(PARI::ZEL_PRESSER_FOOT_ALTERNATIVES, "1C,2A,5A"));
        UICI::test::CCountingListener helpListener;
        help->addListener(&helpListener);
        EXPECT_EQ(list->getMax(), 2.0F);
        // Three alternatives make rows 0 to 2, so row 2 is 5A. The choice sets the help id and
        // asks the owner to change the parameter; the quotes in the expected value belong to its
        // text form.
        ui([&] { list->setValue(2.0F); });
        EXPECT_STREQ(help->getHelpId(), "presser_foot_5A");
        EXPECT_EQ(owner->take(), (std::vector<PARI::test::CSeen> { { PARI::ZEL_FEATURE_STRING_VALUE, "\"5A\"" } }));
        // Plays the owner's answer to the request; the list finds 5A among its rows and stays at
        // 2.
        publish(param(PARI::ZEL_FEATURE_STRING_VALUE, "5A"));
        EXPECT_EQ(list->getValue(), 2.0F);
        // 5A is no longer among the rows, so there is no chosen row and the help id becomes empty.
        publish(param(PARI::ZEL_PRESSER_FOOT_ALTERNATIVES, "1C"));
        EXPECT_GT(helpListener.take(), 0) << "a change of the list tells the help too";
        EXPECT_STREQ(help->getHelpId(), "");
        help->removeListener(&helpListener);
        ui([&] {
            list->terminate();
            list->release();
        });
        // The owner was made on the peer's thread and has to go there too, before the local
        // pointer leaves scope on this one.
        runOn(peer, [&] { owner.reset(); });
    }

} // namespace
} // namespace UICSew
