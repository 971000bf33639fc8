/*
 * Drives the length sensor and the updater together over the operation table and a recording
 * processor, from activation through raw counts to stored lengths and the request for a segment
 * change. The fixture builds both objects on the owner thread; a test then calls on(),
 * enterSegment() and value() in that order. The first two values after a segment is entered from
 * idle are used up by the take-over, so tests that look at stored lengths send two values before
 * those they check. Results are read back from what the processor and the controller recorded.
 */
#include "swc/swc/cswclmssensorcb.h"

#include "parameters/pari/paramids.h"
#include "parameters/testing/cparametermessagestest.h"
#include "swc/swc/cswclmsupdater.h"
#include "thread/lmsi/cmsglmsvaluechanged.h"
#include "swc/testing/coperationstest.h"

#include <gtest/gtest.h>

namespace SWC::test {
namespace {

    using Texts = std::vector<std::string>;

    // The sensor and the updater over the real operation table, with
    // parameter reception off: only the sensor's direct deliveries reach
    // the operations.
    class LengthMeasurement : public COperationsTest {
    protected:
        // The updater is created before the sensor because switching the sensor on also activates
        // the updater, which on() checks.
        void SetUp() override
        {
            COperationsTest::SetUp();
            // The counter belongs to the process, not to an updater, so a test that stopped
            // between the first and the second value of a segment would shift the take-over in the
            // next one.
            CSwcLMSUpdater::resetSegmentCounter();
            onOwner([this] {
                // The pointer owns the one registered instance. Its destructor clears the
                // registration; if an earlier updater were still alive, createInstance() would
                // answer null here.
                updater.reset(CSwcLMSUpdater::createInstance(worker.thread.get()));
                sensor = std::make_unique<CSwcLMSSensorCB>(controller, worker.thread.get());
                EXPECT_TRUE(sensor->startBehavior());
                sensor->setOperations(operations.get());
            });
            // The sensor goes first, as it holds a raw pointer to the operations, and all three
            // are destroyed on the thread that used them.
            atEnd([this] {
                onOwner([this] {
                    sensor.reset();
                    updater.reset();
                    operations.reset();
                });
                controller.published.clear();
                processor.mValues.clear();
                processor.mControlLinks.clear();
            });
        }
        // The foot list must be in place before the activation, because the sensor looks for 3A
        // when the event arrives. Without it the sensor would only wait and the first assertion
        // would fail.
        void on()
        {
            processor.mControlLinks[PARI::ZEL_PRESSER_FOOT_RECOMMENDATION] = PARI::CParameterPtr(
                new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, new PARI::CVariant("1A,3A")));
            onOwner([this] { sensor->receiveEvSwcActivateLmsSensor(); });
            ASSERT_TRUE(sensor->isActive());
            ASSERT_TRUE(updater->isActive());
        }
        // The recordable segment's control link, 0.0 at first.
        void segmentLink()
        {
            processor.mControlLinks[PARI::SEW_LMS_CURRENT_LENGTH]
                = PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_LMS_CURRENT_LENGTH, new PARI::CVariant(0.0F)));
        }
        // A recordable segment of pattern 0 is entered.
        void enterSegment(std::int32_t segment)
        {
            // The updater adds to an existing link, so without this one the values would be
            // dropped instead of stored.
            segmentLink();
            processor.mPattern = 0;
            processor.mSegment = segment;
            onOwner([this] { updater->enterRecordableSegment(); });
            // Entering is a posted event. The empty call lets the queue run, so that a following
            // value() meets the recording state and not idle.
            onOwner([] {});
        }
        void value(std::int32_t counts)
        {
            onOwner([&] { sensor->postSensorValue(counts); });
        }

        // The segments handed to the processor as left.
        Texts closed()
        {
            // Taking the calls empties the whole record, including those that are no "close", so a
            // second closed() sees just what came after the first.
            Texts out;
            for (const std::string& call : std::exchange(processor.mCalls, {}))
                if (call.rfind("close ", 0) == 0)
                    out.push_back(call);
            return out;
        }

        std::unique_ptr<CSwcLMSUpdater> updater;
        std::unique_ptr<CSwcLMSSensorCB> sensor;
    };

    TEST_F(LengthMeasurement, TheSegmentChangeIsAskedWhenTheLengthReachesTheCuttingSpace)
    {
        // The listener is created, and at the end destroyed, on the owner thread.
        std::unique_ptr<PARI::test::COwner> requests;
        onOwner([&] {
            requests = std::make_unique<PARI::test::COwner>();
            requests->listenToParameter(PARI::SEW_SEGMENT_CHANGE, true);
        });
        on();
        enterSegment(0);
        // Two values complete the take-over of segment 0, so that the value sent in each case
        // below is stored and tested against the cutting space.
        value(3);
        value(3);

        // Each stored value is 0.999 mm; the cutting space allows 1.3 mm.
        processor.mControlLinks[PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH]
            = PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH,
                new PARI::CVariant(10.0F), new PARI::CVariant(0.0F), new PARI::CVariant(1.3F)));
        // The sum is 0.999 - (pattern length - 10.0) + step + trigger + feed + 0.1, and it must
        // exceed 1.3. The first case gives 1.399 and asks; a pattern of 10.2 gives 1.199 and does
        // not; 0.15 more from the trigger or the feed gives 1.349 and asks again. An empty vector
        // stands for a value the processor can't supply, which ends the test without a request.
        struct {
            const char* what;
            std::vector<double> step;
            std::vector<double> patternLength;
            double trigger;
            double feed;
            bool asked;
        } const cases[] = {
            { "0.999 + 0.3 + 0.1 beyond 1.3", { 0.3 }, { 10.0 }, 0.0, 0.0, true },
            { "0.2 of the pattern before the cutting space", { 0.3 }, { 10.2 }, 0.0, 0.0, false },
            { "the trigger's length counts", { 0.3 }, { 10.2 }, 0.15, 0.0, true },
            { "the last feed counts", { 0.3 }, { 10.2 }, 0.0, 0.15, true },
            { "no length step", {}, { 10.0 }, 0.0, 0.0, false },
            { "no pattern length", { 0.3 }, {}, 0.0, 0.0, false },
        };
        for (const auto& c : cases) {
            processor.mLengthStep = c.step;
            processor.mPatternLength = c.patternLength;
            CSWCHelper::setLastTriggerLength(c.trigger);
            CSWCHelper::setLastFabricFeedY(c.feed);
            // The link in the processor stays at 0.0 when a value is stored, so the cases don't
            // add up and each one measures 0.999.
            value(3);
            // The request travels as a message and has to be delivered before the listener is
            // read.
            oxf::test::settle();
            const std::vector<PARI::test::CSeen> seen = requests->take();
            EXPECT_EQ(seen.size(), c.asked ? 1U : 0U) << c.what;
            if (!seen.empty()) {
                EXPECT_EQ(seen[0].id, PARI::SEW_SEGMENT_CHANGE);
            }
        }
        // Both lengths are static in the helper and would otherwise reach into later tests.
        CSWCHelper::setLastTriggerLength(0.0);
        CSWCHelper::setLastFabricFeedY(0.0);
        onOwner([&] { requests.reset(); });
    }

    TEST_F(LengthMeasurement, TheLmsFootDecidesWhetherTheSensorWaits)
    {
        onOwner([this] { sensor->receiveEvSwcActivateLmsSensor(); });
        onOwner([] {});
        EXPECT_TRUE(sensor->isWaitingForPresserFoot()) << "no 3A recommended";
        // A second activation, now with 3A in the list, takes the sensor from waiting to on.
        on();
        // The two activations together tell the controller once.
        EXPECT_EQ(controller.take(), (Texts { "setMyWaitForLMS 1" }));
        onOwner([this] { sensor->receiveEvSwcDeActivateLmsSensor(); });
        EXPECT_FALSE(updater->isActive());
    }

    // The length-control mode switches the sensor through its output
    // operation: length measurement waits for its foot, the other modes
    // switch it off.
    TEST_F(LengthMeasurement, TheLengthControlModeSwitchesTheSensorThroughItsFootCheck)
    {
        // The operation finds the sensor through the controller, so this pointer has to be set
        // before a mode is entered.
        controller.lmsSensor = sensor.get();
        auto enterMode = [this](std::int32_t mode) {
            processor.mControlLinks[PARI::SEW_LENGTH_CONTROL_MODE]
                = PARI::CParameterPtr(new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(mode)));
            // The link is changed first, since entering the scope makes the operation read the
            // mode from it.
            onOwner([this] { operations->onCLEnterScope(PARI::SEW_LENGTH_CONTROL_MODE); });
            onOwner([] {});
        };
        enterMode(5);
        EXPECT_TRUE(sensor->isWaitingForPresserFoot()) << "no 3A recommended";
        EXPECT_FALSE(updater->isActive());
        // Leaving mode 5 while the sensor still waits must cancel the waiting too, or a foot
        // recommended later could switch it on in the wrong mode.
        enterMode(2);
        EXPECT_FALSE(sensor->isWaitingForPresserFoot());
        EXPECT_FALSE(sensor->isActive());

        processor.mControlLinks[PARI::ZEL_PRESSER_FOOT_RECOMMENDATION] = PARI::CParameterPtr(
            new PARI::CParameter(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, new PARI::CVariant("3A")));
        enterMode(5);
        EXPECT_TRUE(sensor->isActive());
        EXPECT_TRUE(updater->isActive());
        enterMode(6);
        EXPECT_FALSE(sensor->isActive());
        EXPECT_FALSE(updater->isActive());
        // The sensor is destroyed with the fixture, so the controller must not keep its address.
        controller.lmsSensor = nullptr;
    }

    // The pattern recommends its feet as a control link and lists the
    // alternatives among its state outputs.
    TEST_F(LengthMeasurement, TheLmsFootIsLookedForAmongTheRecommendedAndTheAlternativeFeet)
    {
        auto text = [](PARI::PARAM_ID id, const char* feet) {
            return PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(feet)));
        };
        struct {
            const char* what;
            const char* recommended;
            const char* alternatives;
            bool on;
        } const cases[] = {
            { "recommended", "1A,3A", nullptr, true },
            { "an alternative", "1A", "2A,3A", true },
            { "neither", "1A", "2A", false },
            { "no list at all", nullptr, nullptr, false },
        };
        for (const auto& c : cases) {
            // Both lists are emptied, as a 3A left from the case before would switch the sensor
            // on.
            processor.mControlLinks.clear();
            processor.mStateOutputs.clear();
            if (c.recommended != nullptr)
                processor.mControlLinks[PARI::ZEL_PRESSER_FOOT_RECOMMENDATION]
                    = text(PARI::ZEL_PRESSER_FOOT_RECOMMENDATION, c.recommended);
            if (c.alternatives != nullptr)
                processor.mStateOutputs[PARI::ZEL_PRESSER_FOOT_ALTERNATIVES]
                    = text(PARI::ZEL_PRESSER_FOOT_ALTERNATIVES, c.alternatives);
            onOwner([this] { sensor->receiveEvSwcActivateLmsSensor(); });
            onOwner([] {});
            EXPECT_EQ(sensor->isActive(), c.on) << c.what;
            EXPECT_EQ(sensor->isWaitingForPresserFoot(), !c.on) << c.what;
            // Switching off has to end the waiting as well as the measurement, so that the next
            // case starts from the off state.
            onOwner([this] { sensor->receiveEvSwcDeActivateLmsSensor(); });
            ASSERT_FALSE(sensor->isActive()) << c.what;
            ASSERT_FALSE(sensor->isWaitingForPresserFoot()) << c.what;
        }
    }

    TEST_F(LengthMeasurement, CountsBecomeLengthsOfTheToolResolution)
    {
        // 900 / 333 is about 2.7, and the fraction is cut off, not rounded.
        EXPECT_EQ(sensor->convertLMSSensorValue(0.9F * 1.0F), 2) << "truncate(900) / 333";
        on();
        enterSegment(0);
        // The first value lowers the delay, the second takes the segment
        // over, the third is the first that is stored.
        value(3);
        value(3);
        EXPECT_EQ(handed(), Texts {});
        // Two counts give 2 * 333 = 666 thousandths, stored as 0.666. The next three counts give
        // 0.999 and not 1.665, because the processor's link is still 0.0.
        value(2);
        EXPECT_EQ(handed(), (Texts { "118=0.666" }));
        value(3);
        EXPECT_EQ(handed(), (Texts { "118=0.666", "118=0.999" }));
        const Texts calls = controller.take();
        // The controller is told of all four values, including the two that were not stored.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "valueFromLMSReceived"), 4);
    }

    // An absolute value is told as a fault and then delivered as a change,
    // which the recorded segment does not add up.
    TEST_F(LengthMeasurement, AnAbsoluteValueIsAFaultDeliveredAsAChange)
    {
        on();
        enterSegment(0);
        value(3);
        value(3);
        // Drops the reports of the two take-over values, so that the count below belongs to the
        // absolute value alone.
        controller.take();
        onOwner([this] { sensor->setAbsoluteLMSValue(3); });
        const std::vector<std::string> faults = takeAssertions();
        ASSERT_EQ(faults.size(), 1U);
        // The report names the sensor's own source, which tells this fault from one raised
        // elsewhere.
        EXPECT_NE(faults[0].find("swc/cswclmssensorcb"), std::string::npos);
        EXPECT_EQ(handed(), Texts {}) << "a change is no increment";
        const Texts calls = controller.take();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "valueFromLMSReceived"), 1);
        value(3);
        EXPECT_EQ(handed(), (Texts { "118=0.999" })) << "increments still add up";
    }

    // The sensor's deltas come over the bus, where a PC may publish any.
    TEST_F(LengthMeasurement, TheLargestDeltasFromTheBusGiveTheirLengths)
    {
        on();
        enterSegment(0);
        // The two threes complete the take-over, so both extremes are stored. 2147483647 * 0.333
        // is about 715112054; the product with 333 doesn't fit 32 bits, so integer arithmetic of
        // that width would fail here. The smallest value is written as a subtraction because its
        // digits alone exceed a 32-bit int.
        for (const std::int32_t delta : { 3, 3, 2147483647, -2147483647 - 1 })
            onOwner([delta] {
                auto* message = LMSI::CMsgLMSValueChanged::create(true);
                message->mDelta = delta;
                MSGI::CTypedMsgSender<LMSI::CMsgLMSValueChanged>().sendMessage(message);
            });
        // 333 counts of 0.001 mm each, in float.
        EXPECT_EQ(handed(), (Texts { "118=7.15112e+08", "118=-7.15112e+08" }));
    }

    TEST_F(LengthMeasurement, ANewSegmentIsTakenOverOnItsSecondValue)
    {
        on();
        enterSegment(1);
        value(1);
        value(1);
        EXPECT_EQ(updater->getRecordedSegment(), 1);
        // The position moves on without a new enter event, as when one recordable segment follows
        // another.
        processor.mSegment = 2;
        value(1);
        EXPECT_EQ(updater->getRecordedSegment(), 1) << "the first value still goes to the old segment";
        value(1);
        EXPECT_EQ(updater->getRecordedSegment(), 2);
        // The -1 comes from the first take-over, when no segment had been recorded yet; the 1 is
        // the segment left for segment 2.
        EXPECT_EQ(closed(), (Texts { "close 0 -1", "close 0 1" })) << "each segment left is handed on";

        onOwner([this] { updater->exitRecordableSegment(); });
        onOwner([] {});
        value(1);
        EXPECT_FALSE(updater->isRecording()) << "one more value after the segment was left";
        // The value sent after the exit was still written, so the record is emptied before
        // checking that the next one is ignored.
        processor.mValues.clear();
        value(1);
        EXPECT_EQ(handed(), Texts {}) << "outside a recordable segment nothing is stored";
    }

} // namespace
} // namespace SWC::test
