/*
 * Drives both command getters against a scripted processor and compares what a recording
 * controller and distributor were told. The processor hands out the commands queued in usp.next or
 * the types in usp.testTypes, and the getter refills the distributor's held commands, whose slots
 * 0 to 4 are A to E. Calls are kept as text, and taking the distributor's calls empties its
 * record, so a check sees the calls since the last one. CSWCHelper holds static state, which the
 * fixture connects and releases around each test.
 */
#include "swc/swc/cswccommandgetter.h"

#include "parameters/pari/cparametercmd.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "parameters/testing/paritestsupport.h"
#include "swc/swc/cswcaxisneedlepositionx.h"
#include "swc/swc/cswcaxisserver.h"
#include "swc/swc/cswcaxisthreadtension.h"
#include "swc/swc/cswccommandgettermixedsystem.h"
#include "swc/swc/cswchelper.h"
#include "swc/testing/cscriptedprocessor.h"
#include "swc/testing/crecordingcoorddistributor.h"
#include "swc/testing/crecordingsewingcontroller.h"
#include "usp/usp/cuspduallayeredcommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace SWC;
using RcCommand = USPI::RcUspDualLayeredCommandPtr;

// A tension below 0 means the stitch has none of its own. In create the y feed comes before the x
// feed, and the closing false leaves the constructed mark off, which would force the stitch value
// to 0.
RcCommand command(std::int32_t type, double x, double ffy = 1.0, double ffx = 0.0, float tension = -1.0F)
{
    RcCommand made = USP::CUspDualLayeredCommand::create(type, x, 0.0, ffy, ffx, 0.0, false);
    made->setThreadTension(tension);
    return made;
}

using CScriptedProcessor = test::CScriptedProcessor;

// Records tension moves as text, so that a move to a given value and a move without one can be
// told apart in one list.
class CTensionAxis : public CSwcAxisThreadTension {
public:
    using CSwcAxisThreadTension::CSwcAxisThreadTension;
    // Cutting to four characters hides the float's rounding: 0.3F prints as 0.300000 and is kept
    // as 0.30.
    void doMove(float value) override { moves.push_back(std::to_string(value).substr(0, 4)); }
    void doMove() override { moves.push_back("recompute"); }
    std::vector<std::string> moves;
};

class SwcCommandGetter : public PARI::test::CPariTest {
protected:
    // The factory swaps in the recording tension axis and leaves the other axes real. The
    // processor goes to the controller and also to CSWCHelper, because the getter reads the
    // current position through that static helper.
    SwcCommandGetter()
        : axes([](const std::string& name) -> std::unique_ptr<CSwcLogicalAxis> {
            if (name == "CSwcAxisThreadTension")
                return std::make_unique<CTensionAxis>("CSwcAxisThreadTension");
            return CSwcAxisServer::createAxis(name);
        })
    {
        controller.processor = &usp;
        CSWCHelper::setProcessor(&usp);
    }
    // The helper's pointer is static and outlives the fixture; left set, it would point at a
    // destroyed usp in the next test.
    ~SwcCommandGetter() override { CSWCHelper::setProcessor(nullptr); }

    CTensionAxis& tension() { return static_cast<CTensionAxis&>(*axes.getAxisThreadTension()); }
    // Empties the distributor's record even when only some calls are returned, so calls that lack
    // the prefix are lost to later checks. An empty prefix returns them all.
    std::vector<std::string> distributorCalls(const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const std::string& call : distributor.take())
            if (call.rfind(prefix, 0) == 0)
                out.push_back(call);
        return out;
    }

    CScriptedProcessor usp;
    test::CRecordingSewingController controller;
    test::CRecordingCoordDistributor distributor;
    CSwcAxisServer axes;
};

TEST_F(SwcCommandGetter, MixedGetterPreparesTheNextCommandAndKeepsTheHistory)
{
    CSwcCommandGetterMixedSystem getter(&controller, &distributor, &axes);
    usp.next = { command(10, 6.0, 2.5, 0.0, 0.3F), command(11, -1.0, 1.0, 0.0, -1.0F) };

    RcCommand got;
    getter.getNextCommand(got, false);
    ASSERT_TRUE(got);
    EXPECT_DOUBLE_EQ(got->getPositionX(), 4.5) << "limited to the needle-position maximum";
    EXPECT_EQ(distributorCalls(""),
        (std::vector<std::string> { "checkAllowedNeedleBarRange 4.5 1", "fitBalanceAndReleaseClutch 4.5" }));
    EXPECT_EQ(tension().moves, std::vector<std::string> { "0.30" });
    EXPECT_EQ(usp.stitchValues, std::vector<float> { 2.5F });
    // After one fetch the new command is both A and C, while B took over what C held before the
    // fetch.
    ASSERT_TRUE(distributor.held[0] && distributor.held[2]);
    EXPECT_EQ(distributor.held[2]->getType(), 10);
    EXPECT_FALSE(distributor.held[1]) << "no command before the first";

    getter.getNextCommand(got, false);
    EXPECT_EQ(got->getType(), 11);
    EXPECT_EQ(distributorCalls("fit"), std::vector<std::string> { "fitBalanceAndEngageClutch -1" });
    EXPECT_EQ(tension().moves.back(), "recompute") << "-1.0: no tension of its own";
    ASSERT_TRUE(distributor.held[1]);
    EXPECT_EQ(distributor.held[1]->getType(), 10) << "the previous C";
    // The controller's list is not emptied in between, so the front entry belongs to the first
    // fetch and the back entry to the second.
    EXPECT_EQ(controller.calls.front(), "setTestPin1 1");
    EXPECT_EQ(controller.calls.back(), "setTestPin1 0");
    EXPECT_EQ(assertions(), 0U);
}

TEST_F(SwcCommandGetter, MixedGetterTakesNoCommandWhileSecuringOrWithoutCombination)
{
    CSwcCommandGetterMixedSystem getter(&controller, &distributor, &axes);
    usp.next = { command(10, 0.0) };
    RcCommand got;

    // Securing stitches and an empty combination both end the fetch before a held command is read,
    // so the queued command stays and no distributor call is recorded.
    getter.setVSRInsertSecuringStitchesIsActive(true);
    getter.getNextCommand(got, false);
    EXPECT_FALSE(got);
    getter.setVSRInsertSecuringStitchesIsActive(false);
    usp.mCombinationEmpty = true;
    getter.getNextCommand(got, false);
    EXPECT_FALSE(got);
    EXPECT_EQ(usp.next.size(), 1U) << "the processor was not asked";
    EXPECT_TRUE(distributor.take().empty());

    usp.mCombinationEmpty = false;
    usp.next.clear();
    getter.getNextCommand(got, false);
    EXPECT_FALSE(got);
    EXPECT_TRUE(traced("!!!!  USP-Command isNull()  !!!!"));
    EXPECT_NE(
        std::find(controller.calls.begin(), controller.calls.end(), "restartCombination 0"), controller.calls.end());
}

TEST_F(SwcCommandGetter, MixedGetterReportsAnUnknownCommandType)
{
    CSwcCommandGetterMixedSystem getter(&controller, &distributor, &axes);
    usp.next = { command(12, 0.0) };
    RcCommand got;
    // The position is limited and the stitch value reported before the type is looked at, so only
    // the fit calls can be expected to be absent.
    getter.getNextCommand(got, false);
    EXPECT_TRUE(traced("!!!!  unknown USP-Command:  12"));
    ASSERT_EQ(trace.assertions.size(), 1U);
    EXPECT_EQ(trace.assertions[0].file, "swc/cswccommandgettermixedsystem");
    EXPECT_TRUE(distributorCalls("fit").empty());
}

TEST_F(SwcCommandGetter, AGetterWithoutItsControllerOrDistributorIsAFault)
{
    const CSwcCommandGetter withoutController(nullptr, &distributor, &axes);
    const CSwcCommandGetterMixedSystem withoutDistributor(&controller, nullptr, &axes);
    ASSERT_EQ(trace.assertions.size(), 2U);
    for (const auto& fault : trace.assertions)
        EXPECT_EQ(fault.file, "swc/iswccommandgetter");
    trace.assertions.clear();
}

TEST_F(SwcCommandGetter, StitchValueFollowsTheOrientationAndIsLeftOutOnceAfterATieUp)
{
    CSwcCommandGetterMixedSystem getter(&controller, &distributor, &axes);
    RcCommand got;
    // The feed is 4 in y and 3 in x. Unturned, the y feed alone counts, giving 4; turned, the
    // stitch length counts, the root of 16 + 9, giving 5. An angle of 360 is treated as unturned,
    // 370 folds to 10 and so counts as turned, and the constructed mark overrides the value with
    // 0.
    struct {
        float angle;
        bool constructed;
        float value;
    } const cases[] = {
        { 0.0F, false, 4.0F },
        { 360.0F, false, 4.0F },
        { 45.0F, false, 5.0F },
        { 370.0F, false, 5.0F },
        { 0.0F, true, 0.0F },
    };
    for (const auto& c : cases) {
        usp.mControlLinks[PARI::SEW_PATTERN_ORIENTATION_ANGLE]
            = PARI::makeParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, new PARI::CVariant(c.angle));
        RcCommand next = USP::CUspDualLayeredCommand::create(10, 0.0, 0.0, 4.0, 3.0, 0.0, c.constructed);
        usp.next = { next };
        usp.stitchValues.clear();
        getter.getNextCommand(got, false);
        EXPECT_EQ(usp.stitchValues, std::vector<float> { c.value }) << c.angle << " " << c.constructed;
        EXPECT_DOUBLE_EQ(CSWCHelper::getLastTriggerLength(), c.value) << "recorded for the segment-change test";
    }

    // The flag lasts for one stitch: of the two fetches the first tells the processor nothing and
    // clears it, the second reports again.
    getter.setSkipNotification(true);
    usp.next = { command(10, 0.0), command(10, 0.0) };
    usp.stitchValues.clear();
    getter.getNextCommand(got, false);
    EXPECT_TRUE(usp.stitchValues.empty());
    EXPECT_FALSE(getter.isSkipNotification());
    getter.getNextCommand(got, false);
    EXPECT_EQ(usp.stitchValues.size(), 1U);
    usp.mControlLinks.clear();
}

TEST_F(SwcCommandGetter, ARotatedStartOutsideTheWindowIsToldToTheProcessor)
{
    CSwcCommandGetterMixedSystem getter(&controller, &distributor, &axes);
    RcCommand unused;
    // The processor is told just when both hold: the combination is rotated and the getter is
    // outside the window.
    struct {
        bool rotated;
        bool inWindow;
        std::int32_t told;
    } const cases[] = { { true, false, 1 }, { true, true, 0 }, { false, false, 0 } };
    for (const auto& c : cases) {
        controller.answers["isCombinationRotated"] = c.rotated;
        getter.setInWindowFlag(c.inWindow);
        usp.mRotatedStarts = 0;
        usp.next = { command(10, 0.0) };
        getter.startCurrentCombination(unused);
        EXPECT_EQ(usp.mRotatedStarts, c.told) << c.rotated << " " << c.inWindow;
    }
}

TEST_F(SwcCommandGetter, MixedGetterReplaysTheHeldPairWhenAsked)
{
    CSwcCommandGetterMixedSystem getter(&controller, &distributor, &axes);
    // Slots A to E, with x telling them apart. A and B only have to exist for the replay, which
    // sews D, here a move of type 11.
    distributor.held = { command(10, 1.0), command(10, 2.0), command(10, 3.0), command(11, 4.0), command(10, 5.0) };
    usp.next = { command(10, 9.0) };
    RcCommand got;
    getter.getNextCommand(got, true);
    ASSERT_TRUE(got);
    EXPECT_DOUBLE_EQ(got->getPositionX(), 4.0) << "D";
    EXPECT_EQ(usp.next.size(), 1U);
    EXPECT_DOUBLE_EQ(distributor.held[2]->getPositionX(), 4.0) << "C is the command sewn";
    // Entry 0 is the raised test pin, so entry 1 is the first fade call.
    EXPECT_EQ(controller.take()[1], "handleFadeAndBreak 0") << "with E first";
}

TEST_F(SwcCommandGetter, MixedUpdateRunsTheOldOrTheNewCommandByRegion)
{
    CSwcCommandGetterMixedSystem getter(&controller, &distributor, &axes);
    distributor.held[2] = command(10, 1.0);
    usp.updatedOld = command(10, 1.0);
    usp.updatedNew = command(10, 3.0);
    // Starts at x 0 so that a change by the getter shows: 0 must remain outside the window, 3 must
    // appear inside.
    RcCommand current = command(10, 0.0);

    getter.updateCommand(current, PARI::SEW_SCALE_X);
    EXPECT_EQ(distributorCalls(""),
        (std::vector<std::string> { "adjustCommandToAllowedRange 1 1", "processCommandAtOnce 1" }));
    EXPECT_DOUBLE_EQ(distributor.held[2]->getPositionX(), 3.0);
    EXPECT_DOUBLE_EQ(current->getPositionX(), 0.0);

    getter.setInWindowFlag(true);
    getter.updateCommand(current, PARI::SEW_SCALE_X);
    EXPECT_DOUBLE_EQ(current->getPositionX(), 3.0) << "the caller sews the new command";
    EXPECT_EQ(distributorCalls("process"), std::vector<std::string> { "processCommandAtOnce 1" });

    usp.updatedNew.reset();
    getter.updateCommand(current, PARI::SEW_SCALE_X);
    EXPECT_TRUE(distributor.take().empty()) << "both commands are needed";
}

TEST_F(SwcCommandGetter, BreakAtEndIsReachedInTheLastTwoActions)
{
    CSwcCommandGetterMixedSystem getter(&controller, &distributor, &axes);
    auto breakAtEnd
        = [](std::int32_t value) { return PARI::makeParameter(PARI::SEW_BREAK_AT_END, new PARI::CVariant(value)); };
    usp.mPattern = 0;
    usp.segmentCount = 2;
    usp.actionCount = 5;
    // A value of -1 means no link is stored. Of five actions, action 2 leaves 5 - 2 - 1 = 2 and is
    // within the limit of fewer than 3, action 1 leaves 3 and is not. A stored pattern value
    // decides alone, even when it is 0; a segment value counts in the last segment only, here
    // segment 1.
    struct {
        std::int32_t patternValue, segmentValue, segment, action;
        bool reached;
    } const cases[] = {
        { 1, -1, 0, 2, true },
        { 1, -1, 0, 1, false },
        { 0, -1, 1, 4, false },
        { -1, 1, 1, 3, true },
        { -1, 1, 0, 3, false },
        { -1, -1, 1, 4, false },
    };
    for (const auto& c : cases) {
        usp.elementLinks.clear();
        if (c.patternValue >= 0)
            usp.elementLinks[{ PARI::SEW_BREAK_AT_END, 0, -1 }] = breakAtEnd(c.patternValue);
        if (c.segmentValue >= 0)
            usp.elementLinks[{ PARI::SEW_BREAK_AT_END, 0, c.segment }] = breakAtEnd(c.segmentValue);
        usp.mSegment = c.segment;
        usp.mAction = c.action;
        EXPECT_EQ(getter.isBreakAtEndReached(), c.reached)
            << c.patternValue << " " << c.segmentValue << " " << c.segment << " " << c.action;
    }
    usp.elementLinks.clear();
}

TEST_F(SwcCommandGetter, PlainGetterAcceptsTheTestTypesOfEachLayer)
{
    CSwcCommandGetter getter(&controller, &distributor, &axes);
    // The getter is handed an empty command below and works from a copy of C, which therefore has
    // to exist.
    distributor.held[2] = command(10, 0.0);
    const char* absoluteWarning = " ---> leider hab ich keinen \"eSewDualLayeredAbsoluteCoord\" oder keinen "
                                  "\"eMoveDualLayeredAbsoluteCoord\" erhalten";
    const char* relativeWarning = " ---> leider hab ich keinen \"eSewDualLayeredRelativeCoord\" oder keinen "
                                  "\"eMoveDualLayeredAbsoluteCoord\" erhalten";
    // The first type answers the request for the absolute layer, the second the one for the
    // relative layer. A 30 in second place or a 21 in first is warned of and not handled, while
    // the other layer still goes through.
    struct {
        std::int32_t first, second;
        std::vector<std::string> handled;
        bool absoluteWarned, relativeWarned;
    } const cases[] = {
        { 20, 21, { "handleAbsoluteCoords 20", "handleRelativeCoords 21" }, false, false },
        { 30, 31, { "handleAbsoluteCoords 30", "handleRelativeCoords 31" }, false, false },
        { 20, 30, { "handleAbsoluteCoords 20" }, false, true },
        { 21, 21, { "handleRelativeCoords 21" }, true, false },
    };
    for (const auto& c : cases) {
        // Names the case in a failure message: 20 and 21 give 2021.
        SCOPED_TRACE(c.first * 100 + c.second);
        // Warnings of an earlier case would otherwise still be found by traced().
        trace.records.clear();
        usp.testTypes = { c.first, c.second };
        RcCommand unused;
        getter.updateCommand(unused, -1);
        EXPECT_EQ(distributor.take(), c.handled);
        EXPECT_EQ(traced(absoluteWarning), c.absoluteWarned);
        EXPECT_EQ(traced(relativeWarning), c.relativeWarned);
    }

    usp.testTypes = { 20, 21 };
    RcCommand unused;
    // Outside the window a start fetches the absolute layer only; inside it both layers follow.
    getter.startCurrentCombination(unused);
    EXPECT_EQ(distributor.take(), std::vector<std::string> { "handleAbsoluteCoords 20" });
    getter.setInWindowFlag(true);
    usp.testTypes = { 30, 31 };
    getter.startCurrentCombination(unused);
    EXPECT_EQ(distributor.take(), (std::vector<std::string> { "handleAbsoluteCoords 30", "handleRelativeCoords 31" }));
}

} // namespace
