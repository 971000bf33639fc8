/*
 * Tests the axes by the messages they put on the bus. The fixture registers receivers that turn
 * each device message into a short text in a log, and a test drives an axis and compares the texts
 * returned by sent(). A drive counts as present once its state-changed sender has been
 * constructed, so tests can cover the same axis with and without its device. Each call of sent()
 * empties the log, so an expectation covers only what was sent since the call before it.
 */
#include "swc/swc/cswclogicalaxis.h"

#include "asl/asli/cmsgaslrange.h"
#include "asl/asli/cmsgaslsetstitchlength.h"
#include "axes/ffxi/cmsgffxworkfeedstatechanged.h"
#include "axes/ffyi/cmsgffyworkfeedstatechanged.h"
#include "axes/npxi/cmsgnpxstatechanged.h"
#include "messaging/testing/msbitestsupport.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/paramids.h"
#include "swc/swc/cswcaxisfabricfeedx.h"
#include "swc/swc/cswcaxisfabricfeedy.h"
#include "swc/swc/cswcaxisneedlepositionx.h"
#include "swc/swc/cswcaxisneedlebarclutch.h"
#include "swc/swc/cswcaxispresserfootpressure.h"
#include "swc/swc/cswcaxisserver.h"
#include "swc/swc/cswcaxisthreadtension.h"
#include "swc/swc/cswcaxisupperfeedy.h"
#include "swc/swc/swctrace.h"
#include "trace/testing/seritestsupport.h"
#include "trace/tcsi/tracetypes.h"
#include "swc/swc/cswcaxisvsr.h"
#include "axes/nbci/cmsgnbcenabledeclutch.h"
#include "axes/nbci/cmsgnbcsetneedlebarclutch.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "swc/testing/cdevicelog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace SWC;

using test::CDeviceLog;
using test::CLogged;
using test::mm;

// Creates and destroys the receivers on the worker, which the base fixture provides, and undoes
// the bus state that a test leaves behind.
class SwcAxes : public MSBITest::WorkerFixture {
protected:
    void SetUp() override
    {
        WorkerFixture::SetUp();
        // The flag is static and outlives a test. FeedsMoveWhenTheirDeviceIsThere ends with moves
        // disabled, and without this line the tests after it in the same process would see no
        // moves.
        CSwcLogicalAxis::setMovesEnabled(true);
        runOn(worker, [this] {
            mReceivers.push_back(std::make_shared<CLogged<FFXI::CMsgFFXSetMaxTraversingRangeMm>>(
                log, [](const FFXI::CMsgFFXSetMaxTraversingRangeMm& m) {
                    // Lower bound, upper bound and stroke, in that order and with two decimals.
                    return "FFX range " + mm(m.mLowerBound) + " " + mm(m.mUpperBound) + " " + mm(m.mMaxStroke);
                }));
            mReceivers.push_back(std::make_shared<CLogged<FFXI::CMsgFFXSetWorkFeedMm>>(
                log, [](const FFXI::CMsgFFXSetWorkFeedMm& m) { return "FFX feed " + mm(m.mFeedMm); }));
            mReceivers.push_back(
                std::make_shared<CLogged<FFYI::CMsgFFYSetWorkFeedMm>>(log, [](const FFYI::CMsgFFYSetWorkFeedMm& m) {
                    // The second number is the behaviour: 0 for an ordinary feed, 1 once the feed
                    // dog is reported as down.
                    return "FFY feed " + mm(m.mFeedMm) + " " + std::to_string(m.mBehavior);
                }));
            mReceivers.push_back(std::make_shared<CLogged<FFYI::CMsgFFYSetMaxTraversingRangeMm>>(
                log, [](const FFYI::CMsgFFYSetMaxTraversingRangeMm& m) {
                    return "FFY range " + mm(m.mLowerBound) + " " + mm(m.mUpperBound) + " " + mm(m.mMaxStroke);
                }));
            mReceivers.push_back(std::make_shared<CLogged<NPXI::CMsgNPXMoveToPositionMm>>(
                log, [](const NPXI::CMsgNPXMoveToPositionMm& m) {
                    // Last and next are pointers read without a check, so each position message
                    // received here has to carry both.
                    return "NPX " + mm(*m.getLastMm()) + " " + mm(m.mMm) + " " + mm(*m.getNextMm());
                }));
            mReceivers.push_back(
                std::make_shared<CLogged<NBCI::CMsgNBCEnableDeclutch>>(log, [](const NBCI::CMsgNBCEnableDeclutch& m) {
                    return std::string("NBC declutch ") + (m.mNBCDeclutchIsEnabled ? "on" : "off");
                }));
            mReceivers.push_back(std::make_shared<CLogged<NBCI::CMsgNBCSetNeedleBarClutch>>(log,
                [](const NBCI::CMsgNBCSetNeedleBarClutch& m) { return "NBC clutch " + std::to_string(m.mCommand); }));
            // The stitch length is a whole number; a move of -2.5 mm shows up as 2500.
            mReceivers.push_back(std::make_shared<CLogged<ASLI::CMsgASLSetStitchLength>>(
                log, [](const ASLI::CMsgASLSetStitchLength& m) { return "VSR " + std::to_string(m.mStitchLength); }));
        });
    }
    void TearDown() override
    {
        // Must come before the base TearDown, because the receivers are released on the worker it
        // takes care of.
        runOn(worker, [this] { mReceivers.clear(); });
        // A state message still kept on its channel would make the drive look present in the next
        // test, and AbsentDevicesAnswerTheirFixedRanges relies on finding none.
        FFXI::CMsgFFXWorkFeedStateChanged::channel().clearKeptMessage();
        FFYI::CMsgFFYWorkFeedStateChanged::channel().clearKeptMessage();
        NPXI::CMsgNPXStateChanged::channel().clearKeptMessage();
        PARI::resetLatestValues();
        WorkerFixture::TearDown();
    }
    std::vector<std::string> sent()
    {
        // Messages are delivered on another thread, so the log is complete only after the bus has
        // settled.
        oxf::test::settle();
        return log.take();
    }

    // Declared before mReceivers and therefore destroyed after them, so the log outlasts the
    // receivers that write to it.
    CDeviceLog log;
    std::vector<std::shared_ptr<void>> mReceivers;
};

TEST_F(SwcAxes, AbsentDevicesAnswerTheirFixedRanges)
{
    struct {
        std::shared_ptr<CSwcLogicalAxis> axis;
        std::int32_t minSteps, maxSteps;
        float minMm, maxMm;
    } const cases[] = {
        { std::make_shared<CSwcAxisFabricFeedX>("CSwcAxisFabricFeedX"), -48, 48, -1.08F, 1.08F },
        { std::make_shared<CSwcAxisFabricFeedY>("CSwcAxisFabricFeedY"), -100, 100, -4.5F, 4.5F },
        { std::make_shared<CSwcAxisNeedlePositionX>("CSwcAxisNeedlePositionX"), -25, 25, -4.5F, 4.5F },
        { std::make_shared<CSwcAxisVSR>("CSwcAxisVSR"), 0, 0, -4.0F, 4.0F },
    };
    for (const auto& c : cases) {
        // Starts at 1 because the stitch regulator is expected to answer 0 steps; a getter that
        // wrote nothing would otherwise pass. The mm values can start at 0, as no expected limit
        // is 0.
        std::int32_t minSteps = 1, maxSteps = 1;
        float minMm = 0.0F, maxMm = 0.0F;
        c.axis->getMinSteps(minSteps);
        c.axis->getMaxSteps(maxSteps);
        c.axis->getMinMm(minMm);
        c.axis->getMaxMm(maxMm);
        EXPECT_EQ(minSteps, c.minSteps) << c.axis->getName();
        EXPECT_EQ(maxSteps, c.maxSteps) << c.axis->getName();
        EXPECT_FLOAT_EQ(minMm, c.minMm) << c.axis->getName();
        EXPECT_FLOAT_EQ(maxMm, c.maxMm) << c.axis->getName();
        EXPECT_FALSE(c.axis->isAvailable()) << c.axis->getName();
    }
    float neutral = 0.0F;
    // Index 3 is the stitch regulator and index 1 below is the fabric feed in Y, so the order of
    // the table matters.
    cases[3].axis->getNeutralUpperMm(neutral);
    EXPECT_FLOAT_EQ(neutral, 0.4F);
    // 9 mm over 200 steps gives 0.045 mm per step.
    EXPECT_FLOAT_EQ(cases[1].axis->getResolution(), 0.045F);
}

TEST_F(SwcAxes, TraversingRangeIsRoundedLimitedAndSentOnlyWhenNew)
{
    CSwcAxisFabricFeedY axis("CSwcAxisFabricFeedY");
    // Rounding goes both ways here: 1.004 drops to 1.00 and 2.006 rises to 2.01.
    axis.setMaxTraversingRange(1.004F, 2.006F, 0.5F, false);
    float lower = 0.0F, upper = 0.0F;
    axis.getMaxTraversingRange(lower, upper);
    EXPECT_FLOAT_EQ(lower, 1.0F);
    EXPECT_FLOAT_EQ(upper, 2.01F);
    EXPECT_EQ(sent(), (std::vector<std::string> { "FFY range 1.00 2.01 0.50" }));

    axis.setNotifyDifferentMaxTraversingRangeOnly(true);
    // These are the values already stored after rounding, so nothing is sent while only different
    // ranges are wanted.
    axis.setMaxTraversingRange(1.0F, 2.01F, 0.5F, false);
    EXPECT_TRUE(sent().empty());
    // The same range again, but force sends it regardless.
    axis.setMaxTraversingRange(1.0F, 2.01F, 0.5F, true);
    EXPECT_EQ(sent(), (std::vector<std::string> { "FFY range 1.00 2.01 0.50" }));
    // Every value exceeds the device: the bounds become -4.5 and 4.5, and the stroke becomes their
    // distance, 9.
    axis.setMaxTraversingRange(-9.0F, 9.0F, 20.0F, false);
    EXPECT_EQ(sent(), (std::vector<std::string> { "FFY range -4.50 4.50 9.00" }));
}

TEST_F(SwcAxes, FeedsMoveWhenTheirDeviceIsThere)
{
    CSwcAxisFabricFeedX feedX("CSwcAxisFabricFeedX");
    CSwcAxisFabricFeedY feedY("CSwcAxisFabricFeedY");
    // No drive has announced itself yet, so both moves are dropped without a message.
    feedX.doMove(0.5F);
    feedY.doMove(1.0F);
    EXPECT_TRUE(sent().empty());

    // Constructing the sender is enough to make the drive present; no message is sent explicitly.
    FFXI::CMsgFFXWorkFeedStateChanged::CMsgFFXWorkFeedStateChangedSender feedXDrive;
    FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedSender feedYDrive;
    // The first move is preceded by the range, which counts as changed from construction. The
    // second repeats the value and sends nothing. The third is limited from 2.0 to 1.08.
    feedX.doMove(0.5F);
    feedX.doMove(0.5F);
    feedX.doMove(2.0F);
    EXPECT_EQ(sent(), (std::vector<std::string> { "FFX range 0.00 0.00 0.00", "FFX feed 0.50", "FFX feed 1.08" }));

    feedY.doMove(1.0F);
    EXPECT_EQ(sent(), (std::vector<std::string> { "FFY range 0.00 0.00 0.00", "FFY feed 1.00 0" }));
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
    parameters.send(PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_FEED_DOG_IS_UP, new PARI::CVariant(false))));
    // The parameter has to reach the axis before the next move, or that move would still feed as
    // if the feed dog were up.
    oxf::test::settle();
    // With the feed dog down the requested 1.0 is replaced by a feed of 0 with behaviour 1. The
    // range is not sent again.
    feedY.doMove(1.0F);
    EXPECT_EQ(sent(), (std::vector<std::string> { "FFY feed 0.00 1" }));

    CSwcLogicalAxis::setMovesEnabled(false);
    // The drive is still present, so only the shared flag holds this move back.
    feedX.doMove(-0.5F);
    EXPECT_TRUE(sent().empty());
}

// Every feed tells each move it is given while its device is there.
TEST_F(SwcAxes, FeedsTraceEachMoveTheyAreGiven)
{
    // The trace lines can be checked only with a connected trace and the Info level switched on.
    traces->connected = true;
    getTraceArea().setLevel(TCSI::eTraceInfo);
    FFXI::CMsgFFXWorkFeedStateChanged::CMsgFFXWorkFeedStateChangedSender feedXDrive;
    FFYI::CMsgFFYWorkFeedStateChanged::CMsgFFYWorkFeedStateChangedSender feedYDrive;
    // The fixture has no receiver for the upper feed, so this test adds its own; TearDown releases
    // it with the others.
    runOn(worker, [this] {
        mReceivers.push_back(std::make_shared<CLogged<UFYI::CMsgUFYSetWorkFeedMm>>(
            log, [](const UFYI::CMsgUFYSetWorkFeedMm& m) { return "UFY feed " + mm(m.mFeedMm); }));
    });
    CSwcAxisFabricFeedX feedX("CSwcAxisFabricFeedX");
    CSwcAxisFabricFeedY feedY("CSwcAxisFabricFeedY");
    CSwcAxisUpperFeedY upperFeed("CSwcAxisUpperFeedY");
    for (CSwcLogicalAxis* axis : std::initializer_list<CSwcLogicalAxis*> { &feedX, &feedY, &upperFeed }) {
        axis->doMove(0.5F);
        EXPECT_TRUE(SERI::test::traced(*traces, std::string(axis->getName()) + "::doMove( 0.500 )"))
            << axis->getName();
    }
    // Only the last entry is compared, since the two fabric feeds moved first and left their own
    // messages in the log.
    EXPECT_EQ(sent().back(), "UFY feed 0.50");
    // The trace area is shared beyond this test, so its level has to be put back.
    getTraceArea().resetLevel();
}

TEST_F(SwcAxes, NeedlePositionAndStitchRegulatorSendEveryMove)
{
    CSwcAxisNeedlePositionX needle("CSwcAxisNeedlePositionX");
    NPXI::CMsgNPXStateChanged::CMsgNPXStateChangedSender needleDrive;
    // The flag is set from construction; clearing it leaves no range pending before the first
    // move.
    needle.setRangeChanged(false);
    // Only the current value of 6.0 lies outside the range and is limited to 4.5; its neighbours
    // pass unchanged.
    needle.doMove(-1.0F, 6.0F, 1.0F);
    // The single-value move fills last, current and next with the same position.
    needle.doMove(2.0F);
    EXPECT_EQ(sent(), (std::vector<std::string> { "NPX -1.00 4.50 1.00", "NPX 2.00 2.00 2.00" }));

    CSwcAxisVSR vsr("CSwcAxisVSR");
    // The sign is dropped in the message, and the repeated value is sent again, unlike on the
    // fabric feed in X.
    vsr.doMove(-2.5F);
    vsr.doMove(-2.5F);
    EXPECT_EQ(sent(), (std::vector<std::string> { "VSR 2500", "VSR 2500" }));
    float value = 0.0F;
    EXPECT_TRUE(vsr.getActualValue(value));
    EXPECT_FLOAT_EQ(value, 2.5F);
}

TEST_F(SwcAxes, DefaultsThatAnAxisMustOverrideReportAFault)
{
    CSwcLogicalAxis axis("CSwcLogicalAxis");
    EXPECT_FALSE(axis.getMyIsNeedleBarClutchInvolved());
    EXPECT_EQ(takeAssertions().size(), 1U);
    // The base axis reports no steps, so the span is 0 and the resolution keeps its initial -1.
    EXPECT_FLOAT_EQ(axis.getResolution(), -1.0F);
    EXPECT_FLOAT_EQ(axis.getMyCalculatedValue(), -1.0F);
    EXPECT_FALSE(axis.isAvailable());
}

TEST_F(SwcAxes, NeedleBarClutchStaysDeclutchableWhileEitherPartyInvolvesIt)
{
    CSwcAxisNeedleBarClutch clutch("CSwcAxisNeedleBarClutch");
    EXPECT_TRUE(clutch.involveNeedleBarClutch(true));
    EXPECT_TRUE(clutch.involveNeedleBarClutchSecondary(true));
    EXPECT_TRUE(clutch.setNeedleBarClutch(true));
    // The secondary party still involves the clutch, so declutching stays enabled; the expected
    // list holds a single "off" for the two disinvolvements.
    EXPECT_TRUE(clutch.disinvolveNeedleBarClutch());
    EXPECT_TRUE(clutch.disinvolveNeedleBarClutchSecondary());
    // Engaging is requested, yet with no party left the last clutch command expected is 0.
    EXPECT_TRUE(clutch.setNeedleBarClutch(true));
    // Starts as true so that the false checked below proves the call wrote it.
    bool clutched = true;
    EXPECT_FALSE(clutch.isNeedleBarClutchStateDifferent(clutched));
    EXPECT_FALSE(clutched);
    EXPECT_EQ(sent(),
        (std::vector<std::string> {
            "NBC declutch on", "NBC declutch on", "NBC clutch 1", "NBC declutch off", "NBC clutch 0" }));
}

TEST_F(SwcAxes, ThreadTensionIsKeptWithinItsRange)
{
    CSwcAxisThreadTension tension("CSwcAxisThreadTension");
    // Results are held between 0 and 1: 1.3 ends at 1, -0.2 at 0, and 0.4 is left alone.
    EXPECT_FLOAT_EQ(tension.toZelTension(1.3F), 1.0F);
    EXPECT_FLOAT_EQ(tension.toZelTension(-0.2F), 0.0F);
    EXPECT_FLOAT_EQ(tension.toZelTension(0.4F), 0.4F);
    tension.setEmphasis(2.0F);
    tension.setOffset(0.1F);
    // Returns both corrections to neutral, an emphasis of 1 and an offset of 0, whatever was set
    // before.
    tension.resetCorrection();
    EXPECT_FLOAT_EQ(tension.getEmphasis(), 1.0F);
    EXPECT_FLOAT_EQ(tension.getOffset(), 0.0F);
    // No processor: nothing computed, nothing sent.
    tension.setMyThreadTensionValue(1.3F);
    tension.doMove();
    EXPECT_FLOAT_EQ(tension.getMyCalculatedValue(), -1.0F);
}

// What a PC may publish for the devices behind the axes.
TEST_F(SwcAxes, DeviceValuesFromTheBusOfAnyKindOrSizeAreNoFault)
{
    // A published tension or pressure that is no number is no actual value.
    CSwcAxisThreadTension tension("CSwcAxisThreadTension");
    CSwcAxisPresserFootPressure pressure("CSwcAxisPresserFootPressure");
    runOn(worker, [] {
        // Publishes a text where a number is expected, once for each of the two parameters.
        for (const PARI::PARAM_ID id : { PARI::ZEL_THREAD_TENSION, PARI::ZEL_PRESSER_FOOT_PRESSURE })
            PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(
                PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant("high"))));
    });
    float value = 5.0F;
    EXPECT_FALSE(tension.getActualValue(value));
    EXPECT_FALSE(pressure.getActualValue(value));

    // A tension offset that is not a number counts as none.
    runOn(worker, [] {
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(PARI::CParameterPtr(
            new PARI::CParameter(PARI::SEW_THREAD_TENSION_OFFSET, new PARI::CVariant(std::nanf("")))));
    });
    EXPECT_FLOAT_EQ(tension.toZelTension(0.4F), 0.4F);
    // So does a pressure range without finite ends: 0 to 100 stands.
    runOn(worker, [] {
        // The value 40 is an ordinary number; only the two range ends, NaN and infinity, are
        // unusable.
        PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(
            PARI::CParameterPtr(new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_PRESSURE, new PARI::CVariant(40),
                new PARI::CVariant(std::nanf("")), new PARI::CVariant(std::numeric_limits<float>::infinity()))));
    });
    pressure.setMappingActive(true);
    const PARI::CParameterPtr sewing(new PARI::CParameter(
        PARI::SEW_PRESSER_FOOT_PRESSURE, new PARI::CVariant(0.5F), new PARI::CVariant(0.0F), new PARI::CVariant(1.0F)));
    // Halfway through the sewing range of 0 to 1 maps to halfway through 0 to 100, which is 50.
    EXPECT_FLOAT_EQ(pressure.toZelPressure(0.5F, sewing), 50.0F);

    // A stitch regulator range beyond 32-bit steps is held at their limits.
    runOn(worker, [] {
        auto* range = ASLI::CMsgASLRange::create(true);
        // The largest 32-bit length with a tiny resolution asks for far more steps than a 32-bit
        // integer can hold.
        range->mStitchLengthMax = 4294967295U;
        range->mStitchLengthResolution = 1.0e-30F;
        MSGI::CTypedMsgSender<ASLI::CMsgASLRange>().sendMessage(range);
    });
    CSwcAxisVSR vsr("CSwcAxisVSR");
    std::int32_t steps = 0;
    vsr.getMaxSteps(steps);
    EXPECT_EQ(steps, std::numeric_limits<std::int32_t>::max());
    vsr.getMinSteps(steps);
    EXPECT_EQ(steps, std::numeric_limits<std::int32_t>::min());
    // TearDown does not clear this channel. Left in place, the range would replace the fixed one
    // that other tests expect from an absent stitch regulator.
    ASLI::CMsgASLRange::channel().clearKeptMessage();
}

TEST_F(SwcAxes, TheServerMakesTheAxesInOrderAndSelectsTheirRoles)
{
    CSwcAxisServer server;
    std::vector<std::string> names;
    for (const auto& axis : server.getAxes())
        names.emplace_back(axis->getName());
    EXPECT_EQ(names, CSwcAxisServer::getAxisClassNames());
    EXPECT_EQ(names.front(), "CSwcLogicalAxis");
    EXPECT_EQ(names.back(), "CSwcAxisUpperFeedY");
    // Constructing the server already sends one X range; it is taken here so the next expectation
    // starts from an empty log.
    EXPECT_EQ(sent(), (std::vector<std::string> { "FFX range 0.00 0.00 0.00" }));

    // In these modes the stitch regulator takes over the role of the Y feed. Each selection sends
    // the X range once more.
    EXPECT_TRUE(server.selectAxesForVSRModes());
    EXPECT_EQ(server.getFabricFeedYAxis(), static_cast<CSwcLogicalAxis*>(server.getAxisVSR()));
    EXPECT_EQ(sent(), (std::vector<std::string> { "FFX range 0.00 0.00 0.00" }));
    EXPECT_TRUE(server.selectAxesForSewing());
    EXPECT_EQ(server.getFabricFeedYAxis(), static_cast<CSwcLogicalAxis*>(server.getAxisFabricFeedY()));
    EXPECT_EQ(sent(), (std::vector<std::string> { "FFX range 0.00 0.00 0.00" }));

    // The factory is replaced by one that returns null for the stitch regulator, to show how the
    // server copes without that axis.
    CSwcAxisServer withoutVsr(
        [](const std::string& name) { return name == "CSwcAxisVSR" ? nullptr : CSwcAxisServer::createAxis(name); });
    const std::vector<std::string> faults = takeAssertions();
    // ASSERT rather than EXPECT, because the next line reads the first element and must not run on
    // an empty list.
    ASSERT_EQ(faults.size(), 1U);
    EXPECT_EQ(faults[0].rfind("swc/cswcaxisserver:", 0), 0U) << faults[0];
    // Selecting the modes fails and the Y role stays with the fabric feed, so the server still has
    // a usable Y axis.
    EXPECT_FALSE(withoutVsr.selectAxesForVSRModes());
    EXPECT_EQ(withoutVsr.getFabricFeedYAxis(), static_cast<CSwcLogicalAxis*>(withoutVsr.getAxisFabricFeedY()));
    // Discards what the second server sent, so that the last expectation sees only the effect of
    // reset.
    sent();

    // After a reset the server holds its ten axes and sends the X range once, as it did after
    // construction.
    server.reset();
    EXPECT_EQ(server.getAxes().size(), 10U);
    EXPECT_EQ(sent(), (std::vector<std::string> { "FFX range 0.00 0.00 0.00" }));
}

} // namespace
