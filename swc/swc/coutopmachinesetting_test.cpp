/*
 * Tests the machine-setting outputs by placing parameters in a fake processor, calling the
 * handlers through onOwner and comparing what the controller recorded. Two records are checked:
 * the list of calls with their arguments, and the last value published for each parameter. Reading
 * the calls also empties their list, so each check covers what happened since the previous one.
 * Links and published values persist within a test until they are replaced or cleared.
 */
#include "swc/swc/coutopmachinesetting.h"

#include "parameters/pari/paramids.h"
#include "swc/swc/cswcconfiguration.h"
#include "swc/testing/coperationstest.h"
#include "swc/testing/cswcmodechangertest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace SWC::test {
namespace {

    using Texts = std::vector<std::string>;

    class MachineSettingOutputs : public COperationsTest {
    protected:
        void SetUp() override
        {
            // The base set-up runs first, then the controller is pointed at this fixture's own
            // configuration, which a test can change before it calls a handler.
            COperationsTest::SetUp();
            controller.configuration = &configuration;
        }
        void speedLink(std::int32_t value, std::int32_t maximum)
        {
            // Value, minimum 0 and maximum, in that order. A second call replaces the link, which
            // is how a test changes the speed midway.
            processor.mControlLinks[PARI::SEW_MAX_SPEED] = PARI::CParameterPtr(new PARI::CParameter(
                PARI::SEW_MAX_SPEED, new PARI::CVariant(value), new PARI::CVariant(0), new PARI::CVariant(maximum)));
        }
        // The controller's calls whose name starts with the text.
        Texts callsOf(const std::string& name)
        {
            Texts out;
            // Takes the whole list and drops calls with other names. A test that needs two kinds
            // of call from the same step has to take the list once and search it itself.
            for (const std::string& call : controller.take())
                if (call.rfind(name, 0) == 0)
                    out.push_back(call);
            return out;
        }

        CSwcConfiguration configuration;
    };

    // Follows the remembered limit through its life: set to 900, repeated without effect, cleared
    // by the revoke, set to 900 again and then replaced by 1000.
    TEST_F(MachineSettingOutputs, TheSpeedLimitIsSetOnceAndAgainAfterARevoke)
    {
        speedLink(900, 1000);
        onOwner([&] {
            operations->onCLChangeValue(PARI::SEW_MAX_SPEED);
            operations->onCLChangeValue(PARI::SEW_MAX_SPEED);
        });
        EXPECT_EQ(callsOf("doSetSpeedRestriction"), Texts { "doSetSpeedRestriction 900" });
        EXPECT_EQ(controller.lastPublished(PARI::SEW_MAX_SPEED), "900");

        // With the link gone, the exit handler finds nothing to apply and revokes once more after
        // the base exit. A link left in place would be applied again instead.
        processor.mControlLinks.erase(PARI::SEW_MAX_SPEED);
        onOwner([&] { operations->onCLExitScope(PARI::SEW_MAX_SPEED); });
        EXPECT_EQ(callsOf("doRevokeSpeedRestriction").size(), 2U) << "the base exit and the missing link";
        EXPECT_EQ(controller.lastPublished(PARI::SEW_MAX_SPEED), "NULL");

        // The revoked limit is not remembered: the pattern's speed holds again.
        speedLink(900, 1000);
        onOwner([&] { operations->onCLEnterScope(PARI::SEW_MAX_SPEED); });
        EXPECT_EQ(callsOf("doSetSpeedRestriction"), Texts { "doSetSpeedRestriction 900" });

        // Never above the parameter's own maximum.
        speedLink(1200, 1000);
        onOwner([&] { operations->onCLChangeValue(PARI::SEW_MAX_SPEED); });
        // The smaller of 1200 and 1000 is 1000. It differs from the remembered 900, so it is sent.
        EXPECT_EQ(callsOf("doSetSpeedRestriction"), Texts { "doSetSpeedRestriction 1000" });
    }

    // The link offers 900, but the processor's combination speed of 700 replaces it both in the
    // published value and in the limit.
    TEST_F(MachineSettingOutputs, CombinationModePublishesTheCombinationsSpeed)
    {
        controller.answers["isCombinationMode"] = true;
        processor.mCombinationSpeed = 700;
        speedLink(900, 1000);
        onOwner([&] { operations->onCLChangeValue(PARI::SEW_MAX_SPEED); });
        EXPECT_EQ(controller.lastPublished(PARI::SEW_MAX_SPEED), "700");
        EXPECT_EQ(callsOf("doSetSpeedRestriction"), Texts { "doSetSpeedRestriction 700" });

        // Without an answer the preset 3000 stands, bounded by the maximum.
        processor.mCombinationSpeed = -1;
        onOwner([&] { operations->onCLChangeValue(PARI::SEW_MAX_SPEED); });
        // The published value and the limit differ here: the preset 3000 is shown as it is, while
        // the limit is the smaller of 3000 and the link's maximum 1000.
        EXPECT_EQ(controller.lastPublished(PARI::SEW_MAX_SPEED), "3000");
        EXPECT_EQ(callsOf("doSetSpeedRestriction"), Texts { "doSetSpeedRestriction 1000" });
    }

    TEST_F(MachineSettingOutputs, IgnoredSpeedRestrictionsRevokeInstead)
    {
        setConfigurationKey(configuration, "IgnoreSpeedRestrictions", "1");
        speedLink(900, 1000);
        onOwner([&] { operations->onCLChangeValue(PARI::SEW_MAX_SPEED); });
        // Taken once and kept, because both counts below need the same calls.
        const Texts calls = controller.take();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "doRevokeSpeedRestriction"), 1);
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                      [](const std::string& call) { return call.rfind("doSetSpeedRestriction", 0) == 0; }),
            0);
        // Ignoring the restriction affects the drive only; the link's speed is still shown.
        EXPECT_EQ(controller.lastPublished(PARI::SEW_MAX_SPEED), "900");
    }

    TEST_F(MachineSettingOutputs, TheFeedDogGoesDownWhileThePatternNeedsItAndUpOnExit)
    {
        // A second owner plays the receiver of the feed dog requests. It is created and destroyed
        // inside onOwner, like the handler calls.
        std::unique_ptr<PARI::test::COwner> requests;
        onOwner([&] {
            requests = std::make_unique<PARI::test::COwner>();
            requests->listenToParameter(PARI::ZEL_FEED_DOG_IS_UP, true);
        });
        processor.mStateOutputs[PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE]
            = boolParameter(PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE, true);
        onOwner([&] { operations->onSOChangeValue(PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE); });
        onOwner([&] { operations->onSOExitScope(PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE); });
        onOwner([] {});
        Texts asked;
        // Just the first character of each value is compared, enough to tell 0 from 1. The
        // expected texts contain the parameter's id as a number, so they depend on the numbering
        // of the ids.
        for (const PARI::test::CSeen& seen : requests->take())
            asked.push_back(std::to_string(seen.id) + "=" + seen.value.substr(0, 1));
        EXPECT_EQ(asked, (Texts { "55=0", "55=1" })) << "down, then up";
        EXPECT_EQ(controller.lastPublished(PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE), "NULL");
        onOwner([&] { requests.reset(); });
    }

    TEST_F(MachineSettingOutputs, TheWorkerGetsThePressureInForce)
    {
        // With neither link present the worker still receives a pressure, here 0.5, although there
        // is no source parameter to publish.
        onOwner([&] { operations->onCLChangeValue(PARI::SEW_PRESSER_FOOT_PRESSURE); });
        EXPECT_EQ(callsOf("doUpdatePresserFootPressure"), Texts { "doUpdatePresserFootPressure 0.5" })
            << "no pressure control link";

        // Three different numbers show which source wins: 1 is the dedicated value, 3 its User
        // value and 2 the general pressure. The result 3 can come from the User value alone.
        PARI::CParameterPtr dedicated = floatParameter(PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE, 1.0F);
        dedicated->setUserFloat(3.0F);
        processor.mControlLinks[PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE] = dedicated;
        processor.mControlLinks[PARI::SEW_PRESSER_FOOT_PRESSURE]
            = floatParameter(PARI::SEW_PRESSER_FOOT_PRESSURE, 2.0F);
        // Cleared so that the check below cannot be met by a value from the first step.
        controller.published.clear();
        onOwner([&] { operations->onCLChangeValue(PARI::SEW_PRESSER_FOOT_PRESSURE); });
        EXPECT_EQ(callsOf("doUpdatePresserFootPressure"), Texts { "doUpdatePresserFootPressure 3" });
        // The general pressure's handler publishes under the dedicated id, because that is where
        // the pressure in force came from.
        EXPECT_EQ(controller.lastPublished(PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE), "3");

        // The dedicated pressure shows itself as the general pressure.
        controller.published.clear();
        onOwner([&] { operations->onCLChangeValue(PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE); });
        EXPECT_EQ(controller.lastPublished(PARI::SEW_PRESSER_FOOT_PRESSURE), "3");
        EXPECT_EQ(callsOf("doUpdatePresserFootPressure"), Texts { "doUpdatePresserFootPressure 3" });
    }

    TEST_F(MachineSettingOutputs, TheTensionIsReReadAndRepublishedByTheController)
    {
        processor.mControlLinks[PARI::SEW_THREAD_TENSION] = floatParameter(PARI::SEW_THREAD_TENSION, 0.4F);
        onOwner([&] { operations->onCLChangeValue(PARI::SEW_THREAD_TENSION); });
        // The whole list is compared, so the order counts and any further call would fail the
        // test. Nothing is published directly, as the handler skips the base step.
        EXPECT_EQ(controller.take(), (Texts { "doUpdateThreadTension", "notifyThreadTension" }));
        EXPECT_TRUE(controller.published.empty());
    }

    TEST_F(MachineSettingOutputs, ToolTextsAreFilteredByTheMachinesFeet)
    {
        // The list of available feet has to be published before the handler runs, since
        // publishTools reads it as published text.
        publish(PARI::CParameterPtr(
            new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_AVAILABLE_NAMES, new PARI::CVariant(std::string("1,3A,5")))));
        processor.mControlLinks[PARI::ZEL_NEEDLE_RECOMMENDATION] = PARI::CParameterPtr(
            new PARI::CParameter(PARI::ZEL_NEEDLE_RECOMMENDATION, new PARI::CVariant(std::string("3A,9"))));
        // The link and the output hold the same text, so the different results below come from the
        // handlers and not from the input.
        processor.mStateOutputs[PARI::ZEL_NEEDLE_RECOMMENDATION]
            = processor.mControlLinks[PARI::ZEL_NEEDLE_RECOMMENDATION];
        // A control link change leads to recommend, which does nothing for a needle key. The
        // output change leads to publishTools, which keeps "3A" and drops "9", as 9 is not among
        // the feet.
        onOwner([&] { operations->onCLChangeScope(PARI::ZEL_NEEDLE_RECOMMENDATION); });
        EXPECT_TRUE(controller.published.empty());
        onOwner([&] { operations->onSOChangeValue(PARI::ZEL_NEEDLE_RECOMMENDATION); });
        EXPECT_EQ(controller.lastPublished(PARI::ZEL_NEEDLE_RECOMMENDATION), "3A");
    }

} // namespace
} // namespace SWC::test
