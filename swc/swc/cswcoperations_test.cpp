#include "swc/swc/cswcoperations.h"

#include "frame/testing/cassertprobe.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparaminfo.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/paritestsupport.h"
#include "swc/swc/cinoperation.h"
#include "swc/swc/coutoperation.h"
#include "swc/swc/swcoperations_gen.h"
#include "swc/testing/coperationstest.h"
#include "swc/testing/cswcmodechangertest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace SWC::test {
namespace {

    using generated::ESwcOperation;
    using Ids = std::vector<std::int32_t>;
    using Texts = std::vector<std::string>;

    // Taking the array by reference lets the compiler deduce N, so the loop covers the whole
    // generated table whatever its length.
    template <std::size_t N> Ids idsOf(const generated::CSwcBindingRow (&rows)[N])
    {
        Ids ids;
        for (const generated::CSwcBindingRow& row : rows)
            ids.push_back(row.id);
        return ids;
    }

    class OperationTable : public COperationsTest {
    protected:
        // Returned as IParamObserver so that the address can be compared directly with the entries
        // of a registry's observer list.
        PARI::IParamObserver* in(ESwcOperation which) const { return operations->getInOperation(which); }
        // The list comes in notification order, which the order checks below rely on.
        std::vector<PARI::IParamObserver*> requestObservers(PARI::PARAM_ID id) const
        {
            return operations->getChangeRequests().getObservers(id);
        }
    };

    TEST_F(OperationTable, BindingSequencesAreThoseOfTheTable)
    {
        // Compared as a sequence and not as a set, because the row order decides the notification
        // order. An id may stand here more than once, as 56, 128 and 14 do, when several
        // operations observe it.
        const Ids requests { 581, 14, 562, 385, 303, 302, 304, 56, 56, 401, 292, 732, 213, 382, 383, 404, 405, 395, 167,
            128, 125, 128, 118, 122, 123, 314, 61, 69, 70, 12, 13, 408, 775, 776, 733, 617, 734, 618, 183, 520, 521,
            830, 831, 832, 33, 34, 35, 36, 37, 38, 22, 23, 24, 214, 215, 3, 583, 216, 4, 584, 560, 561, 226, 262, 20,
            319, 106, 107, 105, 81, 14, 409, 350, 316, 312, 315, 338, 334, 217 };
        const Ids notices { 15, 573, 381, 394, 403, 373, 99, 199, 163, 72, 200, 164, 73, 317, 325, 406, 440, 348, 54,
            534, 525 };
        // No id repeats in this list: a second row for a key would be refused by addOutOperation
        // while the table is being made.
        const Ids outputs { 562, 112, 553, 327, 554, 552, 499, 382, 383, 404, 405, 338, 334, 319, 329, 56, 292, 162,
            183, 520, 521, 830, 831, 832, 732, 213, 118, 167, 128, 21, 82, 122, 314, 123, 61, 68, 69, 70, 71, 262, 29,
            226, 28, 12, 13, 408, 775, 776, 733, 617, 734, 618, 214, 22, 23, 24, 25, 26, 27, 215, 3, 216, 4, 14, 581,
            391, 402, 397, 519, 316, 33, 36, 34, 37, 35, 38, 1, 20, 537, 220, 221, 222, 217, 218, 219, 223, 224, 225,
            81, 312, 315, 304, 303, 302 };
        EXPECT_EQ(idsOf(generated::kRequestBindings), requests);
        EXPECT_EQ(idsOf(generated::kNoticeBindings), notices);
        EXPECT_EQ(idsOf(generated::kOutputBindings), outputs);
        // Counts input and output operations together, so adding one of either kind changes it.
        EXPECT_EQ(generated::kOperationCount, 105);
        // The lists of numbers would not notice a row whose name belongs to another id; checkTable
        // compares the two.
        EXPECT_TRUE(CSwcOperations::checkTable());
    }

    // The chain operations take their chain when the table is made; a
    // controller that has none yet is the program's own fault.
    TEST_F(OperationTable, ATableMadeWithoutTheChainsAssertsForEachChainOperation)
    {
        std::vector<std::pair<std::string, std::int32_t>> reported;
        onOwner([&] {
            // The chains are taken away before another table is built, since the operations pick
            // them up in their constructors. The probe has to exist during that construction to
            // receive the reports, which are copied out because the probe ends with the lambda.
            controller.securingChain = nullptr;
            controller.backKickChain = nullptr;
            OSSWin32::CAssertProbe probe;
            CSwcOperations table(controller);
            for (std::size_t i = 0; i < probe.files().size(); ++i)
                reported.emplace_back(probe.files()[i], probe.lines()[i]);
        });
        // Two missing chains give four reports, in the order in which the operations are made. The
        // number beside a name is where the assertion stands, so an edit above it in that
        // operation's code changes the expected value.
        EXPECT_EQ(reported,
            (std::vector<std::pair<std::string, std::int32_t>> {
                { "swc/cinopfunctionchainsecuring", 62 },
                { "swc/cinopfunctionchainpatterntemporarybreakatend", 64 },
                { "swc/cinopfunctionchainfootcontrollerbackkick", 69 },
                { "swc/cinopinsertsecuringstitchesinsinglemode", 64 } }));
    }

    TEST_F(OperationTable, TwoObserversOfOneIdAreNotifiedInBindingOrder)
    {
        onOwner([&] {
            using Observers = std::vector<PARI::IParamObserver*>;
            // The specific operation comes before the plain one, in the order of the request rows.
            EXPECT_EQ(requestObservers(PARI::SEW_THREAD_TENSION),
                (Observers { in(ESwcOperation::InOpThreadTension), in(ESwcOperation::InOperation) }));
            EXPECT_EQ(requestObservers(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH),
                (Observers { in(ESwcOperation::InOpPatternCuttingSpaceWidth), in(ESwcOperation::InOperation) }));
            // The starting order as bound by the table. After one release and one new observe call
            // the same two are expected in reverse, because a new observer is appended.
            const Observers both { in(ESwcOperation::InOpInsertSecuringStitchesInSingleMode),
                in(ESwcOperation::InOpFunctionChainSecuring) };
            EXPECT_EQ(requestObservers(PARI::SEW_INSERT_SECURING_STITCHES), both);

            EXPECT_TRUE(operations->releaseInsertSecuringStitchesInSingleMode());
            // The release publishes the parameter without a value, which shows up here as NULL.
            EXPECT_EQ(controller.lastPublished(PARI::SEW_INSERT_SECURING_STITCHES), "NULL");
            EXPECT_EQ(requestObservers(PARI::SEW_INSERT_SECURING_STITCHES),
                (Observers { in(ESwcOperation::InOpFunctionChainSecuring) }));
            EXPECT_TRUE(operations->observeInsertSecuringStitchesInSingleMode());
            EXPECT_TRUE(operations->observeInsertSecuringStitchesInSingleMode()) << "already there: no second entry";
            EXPECT_EQ(requestObservers(PARI::SEW_INSERT_SECURING_STITCHES), (Observers { both[1], both[0] }))
                << "the alternative comes back last";
        });
    }

    TEST_F(OperationTable, SwitchableBindingsComeAndGo)
    {
        onOwner([&] {
            PARI::CParameterObserverRegistry& notices = operations->getChangedNotices();
            // Switching off comes first, so the empty lists do not depend on what was bound
            // before, and the count of 1 further down must come from the new binding.
            operations->observeTieUpStitches(false);
            EXPECT_TRUE(notices.getObservers(PARI::SEW_TIE_UP_STITCHES).empty());
            EXPECT_TRUE(notices.getObservers(PARI::ZEL_TIE_UP_STITCHES).empty());
            operations->observeTieUpStitches(true);
            EXPECT_EQ(notices.getObservers(PARI::ZEL_TIE_UP_STITCHES).size(), 1U);
            operations->observeVSRInsertSecuringStitches(false);
            EXPECT_TRUE(requestObservers(PARI::VSR_INSERT_SECURING_STITCHES).empty());
            // The first call removes the binding made by the table and returns true. The second
            // finds nothing left to remove and says so with false.
            EXPECT_TRUE(operations->releaseFunctionChainSecuring());
            EXPECT_FALSE(operations->releaseFunctionChainSecuring());
        });
    }

    TEST_F(OperationTable, ASecondOutputOperationForAKeyIsRefused)
    {
        onOwner([&] {
            // SEW_SCALE_X is id 215, which has a row in the output bindings, so the key is already
            // taken before the test offers another operation for it.
            COutOperation* first = operations->getOutOperationOf(PARI::SEW_SCALE_X);
            COutOperation* other = operations->getOutOperation(ESwcOperation::OutOperation);
            EXPECT_FALSE(operations->addOutOperation(PARI::SEW_SCALE_X, other));
            EXPECT_EQ(operations->getOutOperationOf(PARI::SEW_SCALE_X), first);
        });
        EXPECT_TRUE(traced("CSwcOperations::addOutOperation( SEW_SCALE_X )"));
        ASSERT_EQ(traces->assertions.size(), 1U);
        // This one report is expected; left in the list, it would make the fixture fail the test.
        traces->assertions.clear();
    }

    TEST_F(OperationTable, AnUnboundKeyIsMirroredByThePlainOutputOperation)
    {
        // Id 563 has no row in the output bindings. The link gives the plain operation a value to
        // fetch; without it, entering scope would publish nothing, as the next test shows.
        processor.mControlLinks[PARI::SEW_ZOOM_X] = floatParameter(PARI::SEW_ZOOM_X, 1.5F);
        onOwner([&] {
            EXPECT_EQ(operations->getOutOperationOf(PARI::SEW_ZOOM_X),
                operations->getOutOperation(ESwcOperation::OutOperation));
            operations->onCLChangeValue(PARI::SEW_ZOOM_X);
            operations->onCLEnterScope(PARI::SEW_ZOOM_X);
            operations->onSOChangeValue(PARI::SEW_ZOOM_X) /* no state output: nothing */;
            operations->onSOExitScope(PARI::SEW_ZOOM_X);
        });
        // The order counts: onCLEnterScope publishes and then switches the function on with 1. The
        // last entry comes from onSOExitScope, which publishes without a value and switches no
        // function.
        EXPECT_EQ(controller.take(),
            (Texts { "addChangedParameter 563", "addChangedParameter 563", "setStateOfVirtualFunction 563 1",
                "addChangedParameter 563" }));
        EXPECT_EQ(controller.lastPublished(PARI::SEW_ZOOM_X), "NULL") << "a left scope publishes no value";
    }

    TEST_F(OperationTable, AControlLinkLeavingScopeSwitchesItsFunctionOff)
    {
        onOwner([&] {
            // No control link is set for the id, so the first two notices leave no trace.
            // onCLExitScope needs no link: it switches the function to 0 and then publishes.
            operations->onCLEnterScope(PARI::SEW_ZOOM_X);
            operations->onCLChangeRange(PARI::SEW_ZOOM_X);
            operations->onCLExitScope(PARI::SEW_ZOOM_X);
        });
        EXPECT_EQ(controller.take(), (Texts { "setStateOfVirtualFunction 563 0", "addChangedParameter 563" }))
            << "nothing to fetch: no publication and no function switched on";
    }

    TEST_F(OperationTable, WithReceptionOffOnlyDirectDeliveriesArrive)
    {
        // Sent while reception is off. Settling afterwards gives the message time to arrive, so
        // its absence in the check below comes from the switch and not from haste.
        onOwner([&] { mRequester.send(floatParameter(PARI::SEW_SCALE_X, 2.0F)); });
        oxf::test::settle();
        onOwner([&] { operations->deliverParameterChange(floatParameter(PARI::SEW_BALANCE_X, 0.5F)); });
        EXPECT_EQ(handed(), (Texts { "12=0.5" })) << "the direct delivery arrives";

        onOwner([&] { operations->enableParameterReception(true); });
        onOwner([&] { mRequester.send(floatParameter(PARI::SEW_SCALE_X, 2.0F)); });
        oxf::test::settle();
        // SEW_SCALE_X was sent twice but 215=2 stands here once: the first message was dropped,
        // not kept until reception was switched on.
        EXPECT_EQ(handed(), (Texts { "12=0.5", "215=2" }));
        onOwner([&] { operations->enableParameterReception(false); });
    }

    TEST_F(OperationTable, ALengthControlModeIsReappliedAsItsRecordingMode)
    {
        struct Case {
            std::int32_t given;
            std::int32_t sent;
            bool restarts;
        };
        // 1, 3 and 7 are the replay modes that get replaced. 5 is itself a recording mode and 0
        // has no mapping, so both have to pass unchanged and without a restart.
        for (const Case& c : { Case { 1, 5, true }, Case { 3, 2, true }, Case { 7, 6, true }, Case { 5, 5, false },
                 Case { 0, 0, false } }) {
            SCOPED_TRACE(c.given);
            // Without clearing, the second case would still see 82=5 from the first.
            processor.mValues.clear();
            onOwner([&] { operations->applyLengthControlMode(c.given); });
            EXPECT_EQ(handed(), (Texts { "82=" + std::to_string(c.sent) }));
            EXPECT_EQ(controller.take(), c.restarts ? Texts { "restartCombination 1" } : Texts {});
        }
    }

    TEST_F(OperationTable, RequestsWithoutAUsableValueAreIgnored)
    {
        // Direct delivery lets through a parameter with no value and one with a text where a
        // number is needed. The operation traces an error for both, and the good request after
        // them shows that the table goes on working.
        onOwner([&] {
            operations->deliverParameterChange(PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_SCALE_X)));
            operations->deliverParameterChange(
                PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_SCALE_X, new PARI::CVariant("wide"))));
            operations->deliverParameterChange(floatParameter(PARI::SEW_BALANCE_X, 0.5F));
        });
        EXPECT_EQ(handed(), (Texts { "12=0.5" }));
        EXPECT_EQ(typeOf("CInOpScaleXY::onParameterChanged( SEW_SCALE_X )  request without a value, ignored"),
            TCSI::eTraceError);
        EXPECT_EQ(typeOf("CInOpScaleXY::onParameterChanged( SEW_SCALE_X )  value of the wrong type, ignored"),
            TCSI::eTraceError);
    }

    // A PC may publish a change request or a notice of any bound parameter
    // with any value: none of them is a fault of the program.
    TEST_F(OperationTable, AnyValueFromOutsideForABoundParameterIsNoFault)
    {
        // The entries are functions that make a value, so value() below gives each parameter a
        // fresh one instead of sharing one between several.
        const auto values = PARI::test::valuesOfEveryKind();
        std::vector<PARI::PARAM_ID> requests;
        std::vector<PARI::PARAM_ID> notices;
        // An id bound twice stands in the list twice and is simply sent again.
        for (const generated::CSwcBindingRow& row : generated::kRequestBindings)
            requests.push_back(row.id);
        for (const generated::CSwcBindingRow& row : generated::kNoticeBindings)
            notices.push_back(row.id);
        // With and without the processor's own link of each id.
        for (const bool withLinks : { false, true }) {
            // The first pass has no links, so an operation looking for a current value finds none.
            // The second gives each requested id a link with the default value of its own type and
            // limits from 0 to 10.
            processor.mControlLinks.clear();
            if (withLinks)
                for (const PARI::PARAM_ID id : requests)
                    processor.mControlLinks[id] = PARI::CParameterPtr(
                        new PARI::CParameter(id, PARI::CVariant::createDefault(PARI::getParameterType(id)),
                            new PARI::CVariant(0.0F), new PARI::CVariant(10.0F)));
            // Reception has to be on, because the values go out as messages here and not through
            // deliverParameterChange.
            onOwner([&] { operations->enableParameterReception(true); });
            for (const auto& value : values) {
                onOwner([&] {
                    for (const PARI::PARAM_ID id : requests)
                        PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender().send(
                            PARI::CParameterPtr(new PARI::CParameter(id, value())));
                    for (const PARI::PARAM_ID id : notices)
                        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(
                            PARI::CParameterPtr(new PARI::CParameter(id, value())));
                });
            }
            onOwner([&] { operations->enableParameterReception(false); });
        }
        // The requests arrived; the fixture fails on any assertion report.
        EXPECT_FALSE(handed().empty());
    }

    TEST_F(OperationTable, AnIncrementIsAddedToTheControlLinkWithinItsLimits)
    {
        // 2.8 + 0.5 = 3.3 is cut to the link's maximum of 3.0, so 3 is handed on. The same
        // increment for SEW_BALANCE_Y has no link to be added to, and the bare increment is not
        // sent as a value.
        processor.mControlLinks[PARI::SEW_BALANCE_X] = PARI::CParameterPtr(new PARI::CParameter(
            PARI::SEW_BALANCE_X, new PARI::CVariant(2.8F), new PARI::CVariant(0.0F), new PARI::CVariant(3.0F)));
        onOwner([&] {
            operations->deliverParameterIncrement(floatParameter(PARI::SEW_BALANCE_X, 0.5F));
            operations->deliverParameterIncrement(floatParameter(PARI::SEW_BALANCE_Y, 0.5F));
        });
        EXPECT_EQ(handed(), (Texts { "12=3" })) << "no control link of SEW_BALANCE_Y: nothing sent";
    }

    PARI::CParameterPtr textParameter(PARI::PARAM_ID id, const char* text)
    {
        return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(text)));
    }

    TEST_F(OperationTable, APunchToolIsRecommendedFoot45WhateverThePattern)
    {
        // Either name is enough by itself: PUNCH as the needle or PUNCH as the stitch plate.
        for (const PARI::PARAM_ID tool : { PARI::ZEL_NEEDLE_NAME, PARI::ZEL_STITCH_PLATE_NAME }) {
            SCOPED_TRACE(tool);
            // Forgets the values published so far. Otherwise the second round could pass on the
            // needle name left from the first, without the stitch plate name being looked at.
            PARI::resetLatestValues();
            publish(textParameter(tool, "PUNCH"));
            onOwner([&] { operations->getInOperation(ESwcOperation::InOperation)->updatePresserFootRecommendation(); });
            EXPECT_EQ(controller.lastPublished(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION), "45")
                << "also without a recommendation control link";
            // The worker is asked whether it takes the recommendation.
            EXPECT_THAT(controller.take(), ::testing::Contains("isArgumentAccepted 45"));
        }
    }

    TEST_F(OperationTable, DualFeedWithoutADualFeedFootKeepsTheRegularRecommendation)
    {
        // The processor recommends 1A and 3, while 4D is merely among the available names. The
        // choice is made from the recommended feet, so 4D is not brought in and the whole
        // recommendation stays, with a trace.
        processor.mControlLinks[PARI::ZEL_PRESSER_FOOT_RECOMMENDATION]
            = textParameter(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, "1A,3");
        publish(textParameter(PARI::ZEL_PRESSER_FOOT_AVAILABLE_NAMES, "1A,3,4D"));
        CInOperation* operation = operations->getInOperation(ESwcOperation::InOperation);
        controller.answers["isUpperFeedActivated"] = true;
        onOwner([&] { operation->updatePresserFootRecommendation(); });
        EXPECT_EQ(controller.lastPublished(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION), "1A,3");
        EXPECT_TRUE(traced("No PresserFootRecommendation for Dualfeed found --> regular rcommendation set instead"));

        // Now the recommended list itself holds 4D. One and the same link gives 4D with the upper
        // feed active and 1A with it off, so the feet are sorted out in both directions.
        processor.mControlLinks[PARI::ZEL_PRESSER_FOOT_RECOMMENDATION]
            = textParameter(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, "1A,4D");
        onOwner([&] { operation->updatePresserFootRecommendation(); });
        EXPECT_EQ(controller.lastPublished(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION), "4D");
        controller.answers["isUpperFeedActivated"] = false;
        onOwner([&] { operation->updatePresserFootRecommendation(); });
        EXPECT_EQ(controller.lastPublished(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION), "1A");
    }

    TEST_F(OperationTable, AnXOffsetChangeWhileRunningNeedsANarrowNeedleBarRange)
    {
        CInOperation* operation = operations->getInOperation(ESwcOperation::InOperation);
        // Both ranges in this test reach from -1 to 1. What makes the second one narrow is its two
        // entries instead of three, so the number of entries decides here and not the width.
        PARI::CParameterPtr range(new PARI::CParameter(
            PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE, new PARI::CVariant(std::vector<double> { -1.0, 0.0, 1.0 })));
        publish(range);
        EXPECT_TRUE(operation->isXOffsetChangeAllowed()) << "stopped";
        controller.answers["isMainDriveRunning"] = true;
        EXPECT_FALSE(operation->isXOffsetChangeAllowed()) << "three entries";
        publish(PARI::CParameterPtr(new PARI::CParameter(
            PARI::ZEL_ALLOWED_NEEDLE_BAR_RANGE, new PARI::CVariant(std::vector<double> { -1.0, 1.0 }))));
        EXPECT_TRUE(operation->isXOffsetChangeAllowed());
        // The drive still runs and the range still has two entries, so the refusal comes from
        // combination mode alone.
        controller.answers["isCombinationMode"] = true;
        EXPECT_FALSE(operation->isXOffsetChangeAllowed());
    }

    TEST_F(OperationTable, ScaleAndCuttingSpaceWidthAreFittedToTheChosenGrid)
    {
        using Keys = std::vector<std::pair<std::string, std::string>>;
        // 9 mm over 900 steps gives X a step of 0.01 mm, the grid used for the cutting-space
        // width.
        CSwcAxisRange x;
        x.mMinMm = -4.5F;
        x.mMaxMm = 4.5F;
        x.mMaxSteps = 900;
        // Grid points come out to 0.0001 (451 / 900, 31 / 60).
        CSwcAxisRange y;
        y.mMaxMm = 6.0F;
        y.mMaxSteps = 60;
        // A scale is taken as a share of the axis steps: 0.5007 * 900 = 450.63 goes to 451, and
        // 451 / 900 is 0.5011; likewise 0.51 * 60 = 30.6 goes to 31, giving 0.5167. The
        // cutting-space width is in millimetres, so 2.3462 goes to 2.35 on the 0.01 mm step of X.
        // On a screen step of 0.5 it is 4.69 steps, rounded to 5, which gives 2.5.
        struct {
            const char* what;
            Keys keys;
            // A screen step needs no axis, as the cutting-space case without axes shows. A grid
            // taken from the axis falls away when the axis is missing, and the value stays as it
            // was given.
            bool axes;
            PARI::PARAM_ID id;
            float in;
            float out;
        } const cases[] = {
            { "scale X on the 900 steps of X", { { "FitScaleXToResolution", "1" } }, true, PARI::SEW_SCALE_X, 0.5007F,
                0.5011F },
            { "scale X on the screen's step", { { "FitScaleXToGUIResolution", "1" }, { "ScaleXGUIResolution", "0.1" } },
                true, PARI::SEW_SCALE_X, 0.5007F, 0.5F },
            { "the axes' grid comes first",
                { { "FitScaleXToResolution", "1" }, { "FitScaleXToGUIResolution", "1" },
                    { "ScaleXGUIResolution", "0.1" } },
                true, PARI::SEW_SCALE_X, 0.5007F, 0.5011F },
            { "scale Y on the Y steps", { { "FitScaleYToResolution", "1" } }, true, PARI::SEW_SCALE_Y, 0.51F, 0.5167F },
            { "cutting-space width on the X resolution", { { "FitCuttingSpaceWidthToResolution", "1" } }, true,
                PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 2.3462F, 2.35F },
            { "cutting-space width on the screen's step",
                { { "FitCuttingSpaceWidthToGUIResolution", "1" }, { "CuttingSpaceWidthGUIResolution", "0.5" } }, false,
                PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 2.3462F, 2.5F },
            { "no axis in use: no grid", { { "FitScaleXToResolution", "1" } }, false, PARI::SEW_SCALE_X, 0.5007F,
                0.5007F },
            { "no key: no grid", {}, true, PARI::SEW_SCALE_X, 0.5007F, 0.5007F },
            { "another parameter", { { "FitScaleXToResolution", "1" } }, true, PARI::SEW_BALANCE_X, 0.5007F, 0.5007F },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // Lives for one turn of the loop while the controller holds its address. It is
            // replaced in the next turn, and the pointer is set to null after the loop so that it
            // does not outlast the object.
            CSwcConfiguration configuration;
            for (const auto& [key, text] : c.keys)
                setConfigurationKey(configuration, key, text);
            controller.configuration = &configuration;
            // Emptied so that a case without axes does not find the ranges of the case before it.
            controller.axisRanges.clear();
            if (c.axes) {
                controller.axisRanges[ESwcAxisRole::NeedlePositionX] = x;
                controller.axisRanges[ESwcAxisRole::FabricFeedY] = y;
            }
            PARI::CParameterPtr parameter = floatParameter(c.id, c.in);
            operations->getInOperation(ESwcOperation::InOperation)->fitToResolution(parameter);
            // fitToResolution changes the parameter in place, so the same object is read back. The
            // tolerance is finer than the rounding to 0.0001: an unrounded 451 / 900 = 0.501111
            // would miss 0.5011 by about 1.1e-5 and fail.
            EXPECT_NEAR(parameter->getValue(PARI::LAYER_TEMP, true)->getFloat(), c.out, 1e-5);
        }
        controller.configuration = nullptr;
    }

    TEST_F(OperationTable, TaperingLimitsTakeTheProcessorsLengthStep)
    {
        // The tapering length of 1.42 set next lies below the minimum in the three cases, so the
        // update has to raise it and hand the new value to the processor.
        processor.mControlLinks[PARI::SEW_SEGMENT_LENGTH] = floatParameter(PARI::SEW_SEGMENT_LENGTH, 1.0F);
        processor.mControlLinks[PARI::SEW_PATTERN_TAPERING_LENGTH]
            = floatParameter(PARI::SEW_PATTERN_TAPERING_LENGTH, 1.42F);
        // The minimum is the step plus twice the segment length of 1.0. A step of 0.5 gives 0.5 +
        // 2.0 = 2.5. With no step, or a step of 0, a step of 0.3 is used instead, which gives 2.3.
        struct {
            std::vector<double> step;
            float tapering;
        } const cases[] = {
            { {}, 2.3F },
            { { 0.5 }, 2.5F },
            { { 0.0 }, 2.3F },
        };
        for (const auto& c : cases) {
            processor.mLengthStep = c.step;
            // Cleared so that the size of 1 checked below counts the value of this case alone.
            processor.mValues.clear();
            onOwner([&] { operations->getInOperation(ESwcOperation::InOperation)->updateTaperingLengthLimits(); });
            ASSERT_EQ(processor.mValues.size(), 1U);
            EXPECT_NEAR(processor.mValues[0]->getValue(PARI::LAYER_TEMP, true)->getFloat(), c.tapering, 1e-5)
                << "the minimum: a step and both segments";
        }
        processor.mLengthStep.clear();
    }

} // namespace
} // namespace SWC::test
