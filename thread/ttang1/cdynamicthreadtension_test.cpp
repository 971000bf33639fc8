/*
 * Drives the dynamic tension through the same messages it receives in operation and checks the
 * results by getters, trace lines and logged window-time messages. The fixture builds a calibrated
 * handler on a test stepper, loads a small known configuration and starts the drive, so a test
 * only has to post a needle move and then reach a window. A second group feeds the correction
 * classes directly, without handler or configuration. Logs and trace lines pile up between steps,
 * which is why the tests empty them before the step they look at.
 */
#include "thread/ttang1/cdynamicthreadtension.h"

#include "drive/umsi/cmsgumsdrivestate.h"
#include "drive/umsi/cmsgumspositionsetminwindowtime.h"
#include "io/iopi/iopiregistration.h"
#include "io/testing/uhdtestsupport.h"
#include "io/uhd/csteppercmdcalibrate.h"
#include "parameters/pari/paramids.h"
#include "swc/swci/csewpatternstitches.h"
#include "swc/swci/csewsegmentstitches.h"
#include "thread/testing/ttatestsupport.h"
#include "thread/ttang1/cdynamiccorrections.h"
#include "thread/ttang1/cdynamicsequencecheck.h"
#include "thread/ttang1/cttahandler.h"

#include "frame/testing/cassertprobe.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace TTANG1;
using TTANG1::test::TTexts;

// Builds the four elements of a two-point line in the order start x, start y, end x, end y. The
// element names differ for each kind of line, so the caller passes them.
std::string line(const char* xStart, double x0, const char* yStart, double y0, const char* xEnd, double x1,
    const char* yEnd, double y1)
{
    // Writes a number as the stored records hold it, with a blank before the closing tag: 4
    // becomes 4.000000 followed by the blank.
    const auto value = [](const char* name, double v) {
        return std::string("<") + name + ">" + std::to_string(v) + " </" + name + ">";
    };
    return value(xStart, x0) + value(yStart, y0) + value(xEnd, x1) + value(yEnd, y1);
}

// Widths 0.5 and 1.5 mm (and -1.0 to the left); arrangement 1 for a zigzag
// (last and next on the same side), 2 for everything else.
std::string configuration(double maxOffset = 0.8, double minOffset = -0.6)
{
    // The lines are flat on purpose: speed offset and LMR offset are 0, speed factor and working
    // point are 1. The expected numbers therefore follow from the table and the arrangements
    // alone. A zigzag fits both arrangement rows, and the tests expect the 2.0 of the first.
    // PositionOld is left out, so it matches any position.
    return "<CDynamicThreadTension ID=\"1\" VERSION=\"0\"><Enable>1 </Enable><MaxOffset>" + std::to_string(maxOffset)
        + " </MaxOffset><MinOffset>" + std::to_string(minOffset)
        + " </MinOffset><FFX TYPE=\"CDynamicFFX\"><Factor>1.0 </Factor></FFX>"
          "<SpeedOffset TYPE=\"CTwoPointLinearEquation\">"
        + line("SpeedStart", 0, "TensionOffsetStart", 0, "SpeedEnd", 1000, "TensionOffsetEnd", 0)
        + "</SpeedOffset><SpeedFactor TYPE=\"CTwoPointLinearEquation\">"
        + line("SpeedStart", 0, "TensionFactorStart", 1, "SpeedEnd", 1000, "TensionFactorEnd", 1)
        + "</SpeedFactor><WorkingPoint TYPE=\"CTwoPointLinearEquation\">"
        + line("TensionStart", 0, "TensionSpeedFactorStart", 1, "TensionEnd", 10, "TensionSpeedFactorEnd", 1)
        + "</WorkingPoint><LMROffset TYPE=\"CTwoPointLinearEquation\">"
        + line("NeedlePositionLeft", -4, "TensionOffsetLeft", 0, "NeedlePositionRight", 4, "TensionOffsetRight", 0)
        + "</LMROffset><NBCFFX TYPE=\"CDynamicNBCFFX\"><Enable>0 </Enable></NBCFFX>"
          "<NBCNPX TYPE=\"CDynamicNBCNPX\"><Enable>0 </Enable></NBCNPX><DynamicTensionTable SIZE=\"3 \">"
          "<Element TYPE=\"DynamicTensionRow\"><StitchWidthDiff>1.5 </StitchWidthDiff><TensionOffset>0.3 "
          "</TensionOffset></Element><Element TYPE=\"DynamicTensionRow\"><StitchWidthDiff>0.5 </StitchWidthDiff>"
          "<TensionOffset>0.1 </TensionOffset></Element><Element TYPE=\"DynamicTensionRow\"><StitchWidthDiff>-1.0 "
          "</StitchWidthDiff><TensionOffset>-0.2 </TensionOffset></Element></DynamicTensionTable>"
          "<StitchArrangement SIZE=\"2 \"><Element TYPE=\"CStitchArrangementConfig\"><Nr>1 </Nr><PositionLast>1 "
          "</PositionLast><PositionNext>1 </PositionNext><UseOffset>2.0 </UseOffset></Element>"
          "<Element TYPE=\"CStitchArrangementConfig\"><Nr>2 </Nr><PositionLast>-2 </PositionLast><PositionNext>-2 "
          "</PositionNext><UseOffset>1.0 </UseOffset></Element></StitchArrangement></CDynamicThreadTension>\r\n";
}

// Gives the logged form of a window-time message, name first and then the time, which the tests
// compare as text.
std::string minTimeText(const UMSI::CMsgUMSPositionSetMinWindowTime& m)
{
    return "min " + m.mWindowName + " " + std::to_string(m.mMinTimeUs);
}

// Owns the stepper, the handler and the object under test. Handler and tension object are created,
// used and destroyed through onThread, since they exchange messages there.
class DynamicTensionTest : public TTANG1::test::CTtaTest {
protected:
    void setUpServices() override
    {
        CTtaTest::setUpServices();
        IOPI::registerClasses();
        // The handler finds its stepper by this name, so the point has to be registered before
        // SetUp creates the handler.
        mPoints->registerIOPoint(CTTAHandler::kStepperName, &mStepper);
        mPersistence->stored[CTTAHandler::kClassName] = AXES::test::recordOf("TTANG1_CTTAHandler1.xml");
        mPersistence->stored["TTA"] = AXES::test::storedSetOf("TTA");
        // Held under the class name, where readConfiguration looks for it; a test that needs
        // another record replaces this entry.
        mPersistence->stored[CDynamicThreadTension::kClassName] = configuration();
    }
    void tearDownServices() override
    {
        // The registry knows the address of a fixture member, so the entry goes before the
        // services and the member do.
        mPoints->unregisterIOPoint(CTTAHandler::kStepperName);
        CTtaTest::tearDownServices();
    }
    void SetUp() override
    {
        CTtaTest::SetUp();
        getDynamicThreadTensionArea().setLevel(TCSI::eTraceInfo);
        getDynamicFFXArea().setLevel(TCSI::eTraceInfo);
        getDynamicNBCNPXArea().setLevel(TCSI::eTraceInfo);
        // Listens from before the tension object exists, so no window-time message can be missed;
        // those of the set-up itself are dropped below.
        mMinTimes
            = makeOnThread<TTANG1::test::CLogged<UMSI::CMsgUMSPositionSetMinWindowTime>>(mLog, &minTimeText, true);
        onThread([this] {
            // The order matters: the handler has to be configured and calibrated before the
            // tension object, which takes it by reference, is built on it.
            mHandler = std::make_unique<CTTAHandler>(thread());
            mHandler->readConfiguration();
            mHandler->calibrate(SYMI::CConfirmationTokenPtr());
            mDynamic = std::make_unique<CDynamicThreadTension>(*mHandler);
            mDynamic->readConfiguration();
        });
        // Lets the settling time of the calibration pass on the test clock, so that the handler is
        // ready before the drive starts.
        oxf::test::advance(std::chrono::milliseconds(UHD::CStepperCmdCalibrate::kSettleMs));
        // State 1 is the running drive, 0 the stopped one. The tests start running, because the
        // first arrangement after a stop does not raise the window time.
        post<UMSI::CMsgUMSDriveState>(1);
        publishBool(PARI::ZEL_TTA_USE_DYNAMIC_TENSION, true);
        // Drops what the set-up logged and traced, so each test sees only the effects of its own
        // steps.
        takeLog();
        takeLines("TTANG1_DynamicThreadTension");
    }
    void TearDown() override
    {
        // The tension object holds a plain pointer to the handler, so it is destroyed first, and
        // both go on the thread they were created on.
        onThread([this] {
            mDynamic.reset();
            mHandler.reset();
        });
        mMinTimes.reset();
        // The channel keeps its last message beyond the life of the handler; without this the next
        // test would start with the state of this one.
        TTAI::CMsgTTAStepperStateChanged::channel().clearKeptMessage();
        CTtaTest::TearDown();
    }
    // Creates a message of type M from the values and sends it on the thread of the receivers. The
    // leading true is the same for each message, so callers pass only what follows it.
    template <class M, class... A> void post(A... values)
    {
        onThread([&] {
            typename M::Sender sender;
            sender.sendMessage(M::create(true, values...));
        });
    }
    // Mind the order: the actual position comes first, then the last and the next one, all in mm.
    void needle(float mm, float last, float next) { post<NPXI::CMsgNPXMoveToPositionMm>(mm, last, next, 0); }
    // As the window side sends it: the name is the window's own, which
    // outlives the message.
    void window(const char* name)
    {
        // Elements of a std::set keep their address when others are inserted, so the reference
        // stays valid for the whole test. Reaching the same window again yields the string already
        // held.
        const std::string& kept = *mWindowNames.insert(name).first;
        onThread([&] {
            UMSI::CMsgUMSPositionWindowReached::Sender sender;
            sender.sendMessage(UMSI::CMsgUMSPositionWindowReached::create(
                true, kept, true, 1, 5000, static_cast<UMSI::CWindow2ReceiverList*>(nullptr)));
        });
    }
    std::set<std::string> mWindowNames;
    // The lines of the area since the last clearLines that hold the text.
    TTexts linesOf(const char* area, const std::string& part)
    {
        // Waits until the posted work is done, since a line still on its way would be missed. The
        // lines are only read, so two calls without clearLines in between see the same ones.
        oxf::test::settle();
        TTexts found;
        for (const CLine& l : lines(area))
            if (l.text.find(part) != std::string::npos)
                found.push_back(l.text);
        return found;
    }

    UHD::test::CLog mStepLog;
    // Built on mStepLog, which therefore has to be declared first.
    UHD::test::CTestStepper mStepper { mStepLog };
    std::shared_ptr<TTANG1::test::CLogged<UMSI::CMsgUMSPositionSetMinWindowTime>> mMinTimes;
    std::unique_ptr<CTTAHandler> mHandler;
    std::unique_ptr<CDynamicThreadTension> mDynamic;
};

// The first table element gets a class name that create does not know. The record says Enable 1
// while the default is false, so a false mEnable shows that the record was not taken over.
TEST_F(DynamicTensionTest, ATableRowOfAnUnknownClassFailsTheReadWithoutAnAssertion)
{
    std::string text = configuration();
    const std::string row = "TYPE=\"DynamicTensionRow\"";
    text.replace(text.find(row), row.size(), "TYPE=\"SomethingElse\"");
    mPersistence->stored[CDynamicThreadTension::kClassName] = text;
    // Has to exist before the read, as it counts the assertions raised from here on.
    OSSWin32::CAssertProbe probe;
    onThread([this] {
        // A second object on the same handler, because mDynamic loaded the good record during
        // SetUp. It lives and dies inside the lambda, on the right thread.
        CDynamicThreadTension other(*mHandler);
        other.readConfiguration();
        EXPECT_FALSE(other.mEnable) << "a configuration that does not load keeps the defaults";
    });
    EXPECT_EQ(probe.count(), 0);
}

// The rows are at -1.0, 0.5 and 1.5.
TEST_F(DynamicTensionTest, TheNearestTableRowGivesTheOffsetAndTheLargerKeyWinsATie)
{
    struct Case {
        double width;
        double offset;
    };
    // Two of the widths are ties: 1.0 is 0.5 away from both 0.5 and 1.5 and takes 0.3, and -0.25
    // is 0.75 away from both -1.0 and 0.5 and takes 0.1. The last two lie beyond the ends and get
    // the outermost rows.
    for (const Case c : { Case { 1.0, 0.3 }, Case { 0.9, 0.1 }, Case { 0.0, 0.1 }, Case { -0.25, 0.1 },
             Case { -5.0, -0.2 }, Case { 9.0, 0.3 } }) {
        SCOPED_TRACE(c.width);
        EXPECT_DOUBLE_EQ(mDynamic->lookUp(c.width), c.offset);
    }
}

TEST_F(DynamicTensionTest, ANeedleMoveWithoutItsNeighboursGivesNoOffset)
{
    // A complete move first, so that the 0 expected below comes from the second move and is not
    // just the initial value.
    needle(1.0F, 0.0F, 2.0F);
    window(CDynamicThreadTension::kCalculationWindow);
    EXPECT_NE(mDynamic->getDynamicOffset(), 0.0);
    takeLog();
    // kNone as the last position means that it is unknown. The offset falls back to 0, and the
    // window time is left alone.
    post<NPXI::CMsgNPXMoveToPositionMm>(1.0F, NPXI::CMsgNPXMoveToPositionMm::kNone, 2.0F, 0);
    window(CDynamicThreadTension::kCalculationWindow);
    EXPECT_EQ(mDynamic->getDynamicOffset(), 0.0);
    EXPECT_EQ(takeLog(), TTexts {}) << "no window-time change";
}

TEST_F(DynamicTensionTest, AZigzagRaisesTheWindowTimeOnceAndIsAppliedWithinTheLimits)
{
    // Last and next both to the right of the actual position: arrangement 1,
    // width 1.5 mm, offset 0.3 x 2.0 = 0.6.
    clearLines();
    needle(0.0F, 1.5F, 1.5F);
    window(CDynamicThreadTension::kCalculationWindow);
    EXPECT_DOUBLE_EQ(mDynamic->getDynamicOffset(), 0.6);
    const TTexts lines = linesOf("TTANG1_DynamicThreadTension", "");
    EXPECT_EQ(linesOf("TTANG1", "Arrangement: "), TTexts { "Arrangement: -1 1 0 1 , UseOffset: 2" });
    const TTexts raised = takeLog();
    ASSERT_EQ(raised.size(), 1u);
    // Only the start of the text is compared, because the time itself depends on the traversing
    // time of the stepper.
    EXPECT_EQ(raised[0].rfind("min TTA_DynamicAdjustment ", 0), 0u);
    EXPECT_DOUBLE_EQ(mDynamic->getArrangementFactor(), 2.0);
    ASSERT_GE(lines.size(), 2u);
    // The trace shows the positions after scaling by 1000: 1.5 mm is 1500.
    EXPECT_EQ(lines[0], "Sequence: Actual: 0       Next: 1500 Last: 1500 Old: 0");
    EXPECT_EQ(lines[1].rfind("Mintime Changed! Set MinWindowTime to ", 0), 0u);

    // The same again needs no more time.
    needle(0.0F, 1.5F, 1.5F);
    window(CDynamicThreadTension::kCalculationWindow);
    EXPECT_EQ(takeLog(), TTexts {});

    clearLines();
    window(CDynamicThreadTension::kAdjustmentWindow);
    EXPECT_EQ(
        linesOf("TTANG1_DynamicThreadTension", "Set Tension: "), TTexts { "Set Tension: 0 Offset: 0.6 Speed: 0" });
    // Crossed limits: MaxOffset wins.
    mDynamic->mMinOffset = 0.7;
    // The calculated 0.6 is first raised to the minimum 0.7 and then cut to 0.2. The other order
    // would leave 0.7.
    mDynamic->mMaxOffset = 0.2;
    clearLines();
    window(CDynamicThreadTension::kAdjustmentWindow);
    EXPECT_EQ(
        linesOf("TTANG1_DynamicThreadTension", "Set Tension: "), TTexts { "Set Tension: 0 Offset: 0.2 Speed: 0" });
}

TEST_F(DynamicTensionTest, TheFirstArrangementAfterAStopNeverRaisesTheWindowTime)
{
    // The drive stops before the needle move and runs again before the window, so the calculation
    // is the first one after a stop. It still yields an offset; only the window-time message is
    // held back.
    post<UMSI::CMsgUMSDriveState>(0);
    needle(0.0F, 1.5F, 1.5F);
    post<UMSI::CMsgUMSDriveState>(1);
    window(CDynamicThreadTension::kCalculationWindow);
    EXPECT_EQ(takeLog(), TTexts {});
    EXPECT_NE(mDynamic->getDynamicOffset(), 0.0);
    // Running again: the next larger change raises it.
    needle(0.0F, 0.5F, 0.5F);
    window(CDynamicThreadTension::kCalculationWindow);
    needle(0.0F, 1.5F, 1.5F);
    window(CDynamicThreadTension::kCalculationWindow);
    EXPECT_EQ(takeLog().size(), 1u);
}

TEST_F(DynamicTensionTest, DisabledStrategiesTurnTheSequenceIntoFourEqualPositions)
{
    // 33 is 1 + 32, so bits 0 and 5 are set: eNeedlePositions and eSkipStitches. eLmr, bit 1, has
    // to stay enabled.
    publishInt(PARI::SRC_TTA_DISABLE_DYNAMIC_STRATEGIES, 33);
    EXPECT_TRUE(mDynamic->isStrategyDisabled(CDynamicThreadTension::eNeedlePositions));
    EXPECT_TRUE(mDynamic->isStrategyDisabled(CDynamicThreadTension::eSkipStitches));
    EXPECT_FALSE(mDynamic->isStrategyDisabled(CDynamicThreadTension::eLmr));
    clearLines();
    needle(1.0F, 0.0F, 2.0F);
    window(CDynamicThreadTension::kCalculationWindow);
    // All four positions equal the actual one, 1.0 mm or 1000, although the move named 0.0 and 2.0
    // as neighbours.
    EXPECT_EQ(linesOf("TTANG1_DynamicThreadTension", "Sequence: "),
        TTexts { "Sequence: Actual: 1000       Next: 1000 Last: 1000 Old: 1000" });
}

TEST_F(DynamicTensionTest, ThePreCheckWalksTheSnapshotOfTheSelectedPattern)
{
    // Builds a stitch list with one segment per pattern and one stitch per x value; the index is
    // the number by which a pattern is selected.
    const auto snapshot = [](std::initializer_list<std::pair<std::uint16_t, std::vector<std::int32_t>>> patterns) {
        SWCI::RcSewCombinationStitchesPtr list(new SWCI::CSewCombinationStitches);
        for (const auto& [index, xSteps] : patterns) {
            SWCI::CSewSegmentStitches* segment
                = list->addPattern(index, 1, PARI::CRwParamSet(), "P")->addSegment(0, 1, "S");
            for (std::int32_t x : xSteps)
                segment->addStitch(x, 100, 0, 0, false, true, false, false);
        }
        return list;
    };
    // Without a snapshot nothing is walked.
    std::int32_t nr = -1;
    clearLines();
    onThread([&] { nr = mDynamic->getSequenceCheck().check(); });
    EXPECT_EQ(nr, 0);
    EXPECT_EQ(linesOf("TTANG1", "sequence"), TTexts { "Begin check sequence " });
    clearLines();

    // One recorded position: (p, p, p, p), width 0, no arrangement time.
    onThread([&] { mDynamic->getSequenceCheck().takeSnapshot(snapshot({ { 0, { 0, 700, 0 } } }), true); });
    onThread([&] { nr = mDynamic->getSequenceCheck().check(); });
    EXPECT_EQ(linesOf("TTANG1", "xPosition: "),
        (TTexts { "xPosition: 700", "xPosition: 700", "xPosition: 700", "xPosition: 700" }));
    clearLines();

    // Single-pattern mode: only the pattern SEW_ELEMENT_POINTER_INDEX names,
    // with at least three elements; pattern 0 otherwise.
    onThread([&] {
        // The two patterns differ in their middle x, 700 against 1500, so the traced positions
        // tell which one was walked.
        mDynamic->getSequenceCheck().takeSnapshot(snapshot({ { 0, { 0, 700, 0 } }, { 1, { 0, 1500, 0 } } }), true);
    });
    CTtaTest::publish(PARI::SEW_ELEMENT_POINTER_INDEX, new PARI::CVariant(std::vector<std::int32_t> { 1, 0, 0 }));
    onThread([&] { nr = mDynamic->getSequenceCheck().check(); });
    const TTexts walked = linesOf("TTANG1", "");
    clearLines();
    // One recorded position fills all four places of the sequence, hence four lines.
    EXPECT_EQ(std::count(walked.begin(), walked.end(), "xPosition: 1500"), 4);
    EXPECT_EQ(std::count(walked.begin(), walked.end(), "xPosition: 700"), 0);
    EXPECT_EQ(walked.front(), "Begin check sequence ");
    EXPECT_TRUE(std::any_of(
        walked.begin(), walked.end(), [](const std::string& l) { return l.rfind("maximal PatternTime: ", 0) == 0; }));
    // Two elements are one too few, so pattern 0 is walked although the first element still says
    // 1. The snapshot has not changed, only the parameter.
    CTtaTest::publish(PARI::SEW_ELEMENT_POINTER_INDEX, new PARI::CVariant(std::vector<std::int32_t> { 1, 0 }));
    onThread([&] { nr = mDynamic->getSequenceCheck().check(); });
    const TTexts first = linesOf("TTANG1", "xPosition: ");
    EXPECT_EQ(std::count(first.begin(), first.end(), "xPosition: 700"), 4);
}

TEST_F(DynamicTensionTest, TheOwnedTensionIsAppliedAndAnnouncedAndTheWorstCaseSetsTheWindow)
{
    const auto changed = makeOnThread<TTANG1::test::CLoggedParameters<PARI::CMsgPARParameterChanged>>(
        mLog, std::vector<std::int32_t> { PARI::ZEL_THREAD_TENSION }, &TTANG1::test::changedText);
    clearLines();
    // A request, not a finished change: the object sets the tension itself and then announces the
    // new value, which the listener above logs.
    request(PARI::ZEL_THREAD_TENSION, new PARI::CVariant(5.0F));
    EXPECT_EQ(linesOf("TTANG1_DynamicThreadTension", "Set Tension: "), TTexts { "Set Tension: 5 Offset: 0 Speed: 0" });
    EXPECT_EQ(takeLog(), TTexts { "changed 300 5.000000e+00" });
    EXPECT_EQ(mHandler->getPosition(), 200);

    // The widest stroke at the arrangement factor, limited to 0.8: the
    // window time of that offset.
    post<NPXI::CMsgNPXSetMaxTraversingRangeMm>(-4.0F, 4.0F, 9.0F);
    const TTexts worst = takeLog();
    ASSERT_EQ(worst.size(), 1u);
    // The range is far wider than the 1.5 mm row, so that row gives 0.3. No arrangement has been
    // matched in this test, so the factor is still 1.0, and 0.3 lies below the maximum of 0.8.
    EXPECT_EQ(worst[0], "min TTA_DynamicAdjustment " + std::to_string(mHandler->getTraversingTime(0.3)));
    publishBool(PARI::ZEL_TTA_USE_DYNAMIC_TENSION, false);
    // Switching the parameter off may send messages of its own; they are dropped so that the log
    // below holds just the answer to the range.
    takeLog();
    post<NPXI::CMsgNPXSetMaxTraversingRangeMm>(-4.0F, 4.0F, 9.0F);
    EXPECT_EQ(takeLog(), TTexts { "min TTA_DynamicAdjustment 0" }) << "not active";
}

using CorrectionsTest = TTANG1::test::CTtaTest;

// With equal x values there is no slope, so the line becomes a step: the start value below 10.0,
// the end value from 10.0 on.
TEST_F(CorrectionsTest, TwoPointLinesAreClampedAndAnEqualXSteps)
{
    CDynamicSpeedOffset steps;
    steps.mStartX = steps.mEndX = 10.0;
    steps.mStartY = 1.0;
    steps.mEndY = 3.0;
    EXPECT_DOUBLE_EQ(steps.valueAt(9.99), 1.0);
    EXPECT_DOUBLE_EQ(steps.valueAt(10.0), 3.0);

    CDynamicSpeedFactor factor;
    factor.mStartX = 0.0;
    factor.mEndX = 100.0;
    factor.mConfiguredStartFactor = factor.mStartY = 2.0;
    factor.mEndY = 1.0;
    // The start value becomes the configured one times the working point, 2.0 x 0.5 = 1.0. As the
    // end is 1.0 too, the line is flat.
    factor.setWorkingPoint(0.5);
    EXPECT_DOUBLE_EQ(factor.valueAt(-1.0), 1.0);
    EXPECT_DOUBLE_EQ(factor.valueAt(50.0), 1.0);
    // Only 0.005 away from the working point in use, so nothing changes; applied, it would have
    // given 1.01.
    factor.setWorkingPoint(0.505);
    EXPECT_DOUBLE_EQ(factor.valueAt(-1.0), 1.0) << "0.01 or less is ignored";
    factor.setWorkingPoint(0.6);
    // Now 2.0 x 0.6 = 1.2, and -1.0 is held at the start of the line. 200.0 is held at its end,
    // 1.0.
    EXPECT_DOUBLE_EQ(factor.valueAt(-1.0), 1.2);
    EXPECT_DOUBLE_EQ(factor.valueAt(200.0), 1.0);
}

// Positions are relative to the actual one and passed feeds count backwards. After the feeds 2, 2
// and 1 the 1 is still to come, the last position is at -2 and the old one at -2 - 2 = -4.
TEST_F(CorrectionsTest, TheFeedPositionsShiftAtEveryWorkMotion)
{
    const auto ffx = makeOnThread<CDynamicFFX>();
    ffx->mFactor = 1.0;
    for (float feed : { 2.0F, 2.0F, 1.0F }) {
        onThread([&] {
            auto* work = FFXI::CMsgFFXSetWorkFeedMm::create(true, feed);
            ffx->onMessage(*work);
            // The message went straight to the receiver and not through a sender, so the test has
            // to release it itself.
            work->destroy();
            // As the window side sends it: the name is the window's own.
            const std::string name = "FFX_WorkMotion";
            auto* reached = UMSI::CMsgUMSPositionWindowReached::create(
                true, name, true, 1, 0, static_cast<UMSI::CWindow2ReceiverList*>(nullptr));
            ffx->onMessage(*reached);
            reached->destroy();
        });
    }
    EXPECT_DOUBLE_EQ(ffx->mNext, 1.0);
    EXPECT_DOUBLE_EQ(ffx->mLast, -2.0);
    EXPECT_DOUBLE_EQ(ffx->mOld, -4.0);
}

// correct rewrites its arguments in place, and the returned text shows actual, next, last and old
// in that order. The history grows by one position with each call.
TEST_F(CorrectionsTest, ASkipStitchFreezesTheNeedlePositionsAndTheOneAfterItGivesZeros)
{
    const auto npx = makeOnThread<CDynamicNBCNPX>();
    npx->mEnable = true;
    npx->mDeclutchEnabled = true;
    const auto stitch = [&](bool nextIsSkip, std::int32_t a, std::int32_t n) {
        onThread([&] {
            auto* skip = NBCI::CMsgNBCSkipStitch::create(true, false, nextIsSkip, false);
            npx->onMessage(*skip);
            skip->destroy();
        });
        std::int32_t last = 0, old = 0;
        npx->correct(a, n, last, old);
        return std::to_string(a) + " " + std::to_string(n) + " " + std::to_string(last) + " " + std::to_string(old);
    };
    EXPECT_EQ(stitch(false, 100, 200), "100 200 0 0");
    EXPECT_EQ(stitch(false, 200, 300), "200 300 100 0");
    // The needle stays where it is for a skipped stitch, so next becomes the actual 300 instead of
    // 400.
    EXPECT_EQ(stitch(true, 300, 400), "300 300 200 100") << "the next one is skipped: frozen";
    EXPECT_EQ(stitch(false, 400, 500), "0 0 0 0") << "the skipped one itself";
    npx->mDeclutchEnabled = false;
    // With the declutch off the values pass through unchanged, so last and old keep the zeros the
    // caller set.
    EXPECT_EQ(stitch(false, 500, 600), "500 600 0 0");
}

// Here feed is the next position relative to the actual one, and the passed feeds show up as
// negative last and old positions.
TEST_F(CorrectionsTest, FeedsDuringSkipStitchesAppearAsOneFeedAtTheNextRealStitch)
{
    const auto ffx = makeOnThread<CDynamicNBCFFX>();
    ffx->mEnable = true;
    ffx->mDeclutchEnabled = true;
    const auto stitch = [&](bool nextIsSkip, std::int32_t feed) {
        onThread([&] {
            auto* skip = NBCI::CMsgNBCSkipStitch::create(true, false, nextIsSkip, false);
            ffx->onMessage(*skip);
            skip->destroy();
        });
        std::int32_t actual = 0, last = 0, old = 0;
        ffx->correct(actual, feed, last, old);
        return std::to_string(actual) + " " + std::to_string(feed) + " " + std::to_string(last) + " "
            + std::to_string(old);
    };
    EXPECT_EQ(stitch(false, 1000), "0 1000 0 0");
    // Only one feed has passed, so last and old are both at -1000.
    EXPECT_EQ(stitch(true, 500), "0 500 -1000 -1000");
    EXPECT_EQ(stitch(false, 700), "0 0 0 0") << "the skipped stitch";
    // last is -(500 + 700) = -1200, and old lies one more feed back, at -1200 - 1000 = -2200.
    EXPECT_EQ(stitch(false, 300), "0 300 -1200 -2200") << "the 500 and 700 of the skip count as one feed";
}

} // namespace
