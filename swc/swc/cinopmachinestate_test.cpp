/*
 * Checks what the machine-state inputs hand to the processor and which controller calls they
 * cause. Some tests call one operation directly, others send the parameter through the change
 * requests or changed notices and so also cover which operations are registered for an id. The
 * processor double holds the control links a handler reads and collects the values handed to it;
 * the controller double records calls until they are taken. Several tests run a table of cases, so
 * these records must be emptied between cases.
 */
#include "swc/swc/cinopmachinestate.h"

#include "parameters/pari/paramids.h"
#include "swc/swc/swcoperations_gen.h"
#include "swc/testing/coperationstest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace SWC::test {
namespace {

    using generated::ESwcOperation;
    using Texts = std::vector<std::string>;

    class MachineStateInputs : public COperationsTest {
    protected:
        // Calls the chosen operation directly on the owner, past the notifiers, so no other
        // operation registered for the same id adds to the result.
        void request(ESwcOperation which, PARI::CParameterPtr parameter)
        {
            onOwner([&] { operations->getInOperation(which)->onParameterChanged(parameter); });
        }
        // Builds a request that carries its own limits, which the tension correction copies to the
        // tension.
        static PARI::CParameterPtr ranged(PARI::PARAM_ID id, float value, float minimum, float maximum)
        {
            return PARI::CParameterPtr(new PARI::CParameter(
                id, new PARI::CVariant(value), new PARI::CVariant(minimum), new PARI::CVariant(maximum)));
        }
        static PARI::CParameterPtr intParameter(PARI::PARAM_ID id, std::int32_t value)
        {
            return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
        }
    };

    TEST_F(MachineStateInputs, TheCorrectionIsAppliedToTheTensionsDefaultWithTheCorrectionsRange)
    {
        // Default 0.5 and Temp 0.7 differ on purpose: a correction of 0.1 must give 0.6, while
        // starting from Temp would give 0.8.
        PARI::CParameterPtr tension = floatParameter(PARI::SEW_THREAD_TENSION, 0.5F);
        tension->setTempFloat(0.7F);
        processor.mControlLinks[PARI::SEW_THREAD_TENSION] = tension;
        request(
            ESwcOperation::InOpThreadTensionCorrection, ranged(PARI::SEW_THREAD_TENSION_CORRECTION, 0.1F, 0.0F, 1.0F));
        // This must be an ASSERT, because the next line reads the first element.
        ASSERT_EQ(processor.mValues.size(), 1U);
        const PARI::CParameterPtr& handedTension = processor.mValues[0];
        EXPECT_EQ(handedTension->getId(), PARI::SEW_THREAD_TENSION);
        // The sum is made in float arithmetic, so it is compared with a tolerance.
        EXPECT_NEAR(handedTension->getValue(PARI::LAYER_TEMP)->getFloat(), 0.6F, 1e-6);
        EXPECT_FLOAT_EQ(handedTension->getMinValue()->getFloat(), 0.0F);
        EXPECT_FLOAT_EQ(handedTension->getMaxValue()->getFloat(), 1.0F);
        EXPECT_EQ(processor.mCalls.back(), "value 14 layer 2");

        // Without a range the tension's range is 0 to 1.
        processor.mValues.clear();
        // The link still holds the same tension. This request brings no limits, so the handler
        // falls back to its own.
        request(ESwcOperation::InOpThreadTensionCorrection, floatParameter(PARI::SEW_THREAD_TENSION_CORRECTION, 0.2F));
        ASSERT_EQ(processor.mValues.size(), 1U);
        EXPECT_FLOAT_EQ(processor.mValues[0]->getMaxValue()->getFloat(), 1.0F);
    }

    TEST_F(MachineStateInputs, ACorrectionWithoutTensionDefaultOrProcessorChangesNothing)
    {
        // The same request is repeated while the surroundings change, so each empty result comes
        // from what is missing at that point.
        const auto correction = [this] {
            request(ESwcOperation::InOpThreadTensionCorrection,
                ranged(PARI::SEW_THREAD_TENSION_CORRECTION, 0.1F, 0.0F, 1.0F));
        };
        correction();
        EXPECT_EQ(handed(), Texts {}) << "no tension control link";

        // Temp alone gets the tension past the check for a value, so the handler stops only at the
        // missing Default, which the error line confirms.
        PARI::CParameterPtr tension(new PARI::CParameter(PARI::SEW_THREAD_TENSION));
        tension->setTempFloat(0.7F);
        processor.mControlLinks[PARI::SEW_THREAD_TENSION] = tension;
        correction();
        EXPECT_EQ(handed(), Texts {}) << "a tension without a Default value";
        EXPECT_EQ(typeOf("the tension has no Default value, ignored"), TCSI::eTraceError);

        // The processor is taken away from the shared helper for two requests and put back before
        // the checks, so the rest of the test finds it in place again.
        CSWCHelper::setProcessor(nullptr);
        getTraceArea().setLevel(TCSI::eTraceInfo); // a request before the processor is no fault
        correction();
        // Both operations look the processor up in the same way, and the line expected below must
        // name the operation that asked.
        request(ESwcOperation::InOpPresserFootPressure, floatParameter(PARI::SEW_PRESSER_FOOT_PRESSURE, 2.5F));
        CSWCHelper::setProcessor(&processor);
        EXPECT_EQ(handed(), Texts {});
        EXPECT_EQ(typeOf("CInOpPresserFootPressure::onParameterChanged  no sewing processor, ignored"), TCSI::eTraceInfo);
        EXPECT_TRUE(traces->assertions.empty());
    }

    TEST_F(MachineStateInputs, ThePressureReachesTheProcessorOnlyWhileTheDedicatedOneHasNoUserValue)
    {
        // The expected texts show the general pressure as 316 and the dedicated one as 519. Both
        // carry the requested 2.5; the dedicated parameter's own 1.0 and 3.0 must not turn up.
        struct {
            const char* what;
            bool link;
            bool user;
            Texts handed;
        } const cases[] = {
            { "no dedicated pressure", false, false, { "316=2.5" } },
            { "a dedicated pressure without a User value", true, false, { "316=2.5", "519=2.5" } },
            { "a dedicated pressure with a User value", true, true, { "519=2.5" } },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // Values and links are both cleared, otherwise the dedicated link of one case would
            // still be there in the next.
            processor.mValues.clear();
            processor.mControlLinks.clear();
            if (c.link) {
                PARI::CParameterPtr dedicated = floatParameter(PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE, 1.0F);
                // The 1.0 given above is not a User value, so without this step the general
                // pressure is still handed over.
                if (c.user)
                    dedicated->setUserFloat(3.0F);
                processor.mControlLinks[PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE] = dedicated;
            }
            request(ESwcOperation::InOpPresserFootPressure, floatParameter(PARI::SEW_PRESSER_FOOT_PRESSURE, 2.5F));
            EXPECT_EQ(handed(), c.handed);
        }
    }

    TEST_F(MachineStateInputs, TheFootInItsSewingPositionRestartsTheSupplyOutsideTheTriggerWindow)
    {
        // Each notice that restarts the supply has a counterpart that must not: position 4 against
        // 5, false against true, and position 5 inside the trigger window. The last case has the
        // right id but no value.
        struct {
            const char* what;
            PARI::CParameterPtr notice;
            bool inTriggerWindow;
            Texts calls;
        } const cases[] = {
            { "position 5", intParameter(PARI::ZEL_PRESSER_FOOT_LOGICAL_NOMINAL_POSITION, 5), false,
                { "restartCommandSupply", "setMyRestartAtCurrentPosition 1" } },
            { "position 4", intParameter(PARI::ZEL_PRESSER_FOOT_LOGICAL_NOMINAL_POSITION, 4), false, {} },
            { "position 5 in the trigger window", intParameter(PARI::ZEL_PRESSER_FOOT_LOGICAL_NOMINAL_POSITION, 5),
                true, {} },
            { "foot up", boolParameter(PARI::ZEL_PRESSER_FOOT_IS_UP, true), false,
                { "restartCommandSupply", "setMyRestartAtCurrentPosition 1" } },
            { "foot down", boolParameter(PARI::ZEL_PRESSER_FOOT_IS_UP, false), false, {} },
            { "no value", PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_IS_UP)), false, {} },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // The controller's answer is set for each case, so the window of one case does not
            // carry over to the next.
            controller.answers["isInTriggerWindow"] = c.inTriggerWindow;
            // Discards the calls recorded so far, so the comparison below covers this notice
            // alone.
            controller.take();
            onOwner([&] { operations->getChangedNotices().notifyParameterChanged(c.notice); });
            EXPECT_EQ(controller.take(), c.calls);
        }
    }

    TEST_F(MachineStateInputs, ATensionRequestReachesTheProcessorTwiceAndTheStrategiesOnce)
    {
        // Sent through the change requests, the tension reaches both the tension operation and the
        // plain input operation, hence two equal entries for the processor.
        onOwner([&] {
            operations->getChangeRequests().notifyParameterChanged(floatParameter(PARI::SEW_THREAD_TENSION, 0.4F));
        });
        EXPECT_EQ(handed(), (Texts { "14=0.4", "14=0.4" }));
        const Texts calls = controller.take();
        // Counting one name leaves room for other controller calls; only a second run of the
        // strategies, or none, would fail.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "applyThreadTensionStrategies"), 1);
    }

    TEST_F(MachineStateInputs, NoticesThatActOnTheController)
    {
        // Threadless stitching appears with true, false and no value, as the last must cause
        // neither call. The 0.1 of the two offset notices has no influence, because their handlers
        // do not read the parameter.
        struct {
            PARI::CParameterPtr notice;
            Texts calls;
        } const cases[] = {
            { boolParameter(PARI::ZEL_THREADLESS_STITCHING, true), { "doSetConditionsForThreadlessStitchingMode" } },
            { boolParameter(PARI::ZEL_THREADLESS_STITCHING, false), { "doRevokeConditionsForThreadlessSitchingMode" } },
            { PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_THREADLESS_STITCHING)), {} },
            { intParameter(PARI::SEW_HEAD_FRAME_BUTTON_MODE, 2), { "setHeadFrameButtonMode 2" } },
            { floatParameter(PARI::SEW_THREAD_TENSION_OFFSET, 0.1F), { "doUpdateThreadTension" } },
            { floatParameter(PARI::ZEL_UPPER_FEED_Y_OFFSET, 0.1F), { "doUpdateUpperFeedY" } },
        };
        for (const auto& c : cases) {
            // Adds the parameter id to a failure message, since these cases have no text of their
            // own.
            SCOPED_TRACE(c.notice->getId());
            controller.take();
            onOwner([&] { operations->getChangedNotices().notifyParameterChanged(c.notice); });
            EXPECT_EQ(controller.take(), c.calls);
        }
        controller.take();
        onOwner([&] {
            // A foot name arrives as a change request, not as a notice. Without a value the
            // observer finds nothing effective and must not restart the supply.
            operations->getChangeRequests().notifyParameterChanged(
                PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_NAME)));
        });
        EXPECT_EQ(controller.take(), Texts {}) << "a foot change without a name";
    }

} // namespace
} // namespace SWC::test
