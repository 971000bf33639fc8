/*
 * Runs a CThreadBreakDetection on a worker thread against a faked bobbin counter and a stored XML
 * text, and checks what it publishes. A test stores the detector list, starts the detection, then
 * changes the counter and posts window, feed, hoop and tension messages. Results are read back
 * three ways: the log of tied-on values, the fulfilled state of the condition items, and the trace
 * lines of the detectors. The last tests leave the detection out and drive the bobbin or single
 * detectors directly, one stitch per call of detect().
 */
#include "thread/ltong1/cthreadbreakdetection.h"

#include "asl/asli/cmsgaslsetstitchlength.h"
#include "axes/testing/cloggedreceiver.h"
#include "axes/testing/pfrtestsupport.h"
#include "embroidery/ebyi/cmsgebyhoopstatus.h"
#include "io/testing/cworkerthreadtest.h"
#include "io/testing/iopicmdtestsupport.h"
#include "machine/ccvi/cmsgccvconditionitemstatechanged.h"
#include "oxf/OXFTest.h"
#include "parameters/pari/cmsgparchangeparameter.h"
#include "parameters/pari/cmsgparparameterchanged.h"
#include "parameters/pari/cparameter.h"
#include "parameters/pari/cvariant.h"
#include "parameters/pari/iparameterset.h"
#include "parameters/pari/paramids.h"
#include "persistence/testing/plaitestsupport.h"
#include "thread/ltong1/cbobbin.h"
#include "thread/ltong1/ctbdmarsk.h"
#include "thread/ltong1/ctbdquarnholde.h"
#include "thread/ltong1/ctbdsimple.h"
#include "thread/ltong1/ctbdtirv.h"
#include "thread/ltong1/ltong1events.h"
#include "thread/ltong1/ltong1trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace LTONG1 {
namespace {

    using TTexts = std::vector<std::string>;

    // Builds the stored text with the ignore attributes ahead of the detector list. The count goes
    // into SIZE as given and is not derived from the elements, so a caller must keep it equal to
    // the number of Element tags, including those it expects to be skipped.
    std::string detection(const std::string& ignore, const std::string& detectors, int count)
    {
        return "<ThreadBreakDetection ID=\"0\" VERSION=\"0\">" + ignore + "<ThreadBreakDetectors SIZE=\""
            + std::to_string(count) + " \">" + detectors + "</ThreadBreakDetectors></ThreadBreakDetection>\r\n";
    }
    // With Factor 0 the budget is 0, so a stitch without bobbin increments is answered as a break.
    // As long as a test leaves the counter alone, this detector reports at each stitch it is asked
    // about.
    const std::string kQuarnholde
        = "<Element TYPE=\"QuarnholdesThreadBreakDetector\"><Factor>0.0 </Factor><Exponent>1.0 </Exponent></Element>";
    // The limit of 1000 stopped stitches lies far above what a test sews, so this detector stays
    // quiet. It serves the tests that look at its "TBDMarsk -> In:" trace line or at the bobbin
    // balance and want no break in between.
    const std::string kMarsk = "<Element TYPE=\"MarsksThreadBreakDetector\"><AveragersOffset>0 </AveragersOffset>"
                               "<MaxBobbinStoppedStitches>1000 </MaxBobbinStoppedStitches></Element>";

    bool fulfilled(std::int32_t item) { return CCVI::CMsgCCVConditionItemStateChanged::isConditionItemFulfilled(item); }

    // A parameter without a value reads as "tied on 0", the same text as a published false.
    std::string tiedOnText(const PARI::CMsgPARParameterChanged& m)
    {
        PARI::CVariant* v = m.getParameter()->getValue(PARI::LAYER_TEMP, true);
        return std::string("tied on ") + (v != nullptr && v->getBool() ? "1" : "0");
    }

    // Adds one line to the log for each tied-on message it receives, which makes a reported break
    // visible as "tied on 0". The log is borrowed by reference and must outlive this receiver.
    class CTiedOnLog : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
    public:
        explicit CTiedOnLog(AXES::test::CTextLog& log)
            : mLog(log)
        {
            setDirectCall(true);
            listenToParameter(PARI::ZEL_TIED_ON, true);
        }
        void onMessage(const PARI::CMsgPARParameterChanged& m) override { mLog.add(tiedOnText(m)); }

    private:
        AXES::test::CTextLog& mLog;
    };

    // The detection on the "LTO" thread with the plain counter, started and
    // observing.
    class ThreadBreakDetectionTest : public IOPI::test::CWorkerThreadTest {
    protected:
        ThreadBreakDetectionTest()
            : CWorkerThreadTest("LTO", "LTONG1", getTraceArea())
        {
        }
        // Forgets the latest parameter values first, so that a tension or threadless flag from an
        // earlier test cannot change this one. The counter has to be registered before a bobbin is
        // initialised, or the initialisation fails.
        void setUpServices() override
        {
            PARI::resetLatestValues();
            mPersistence = std::make_unique<PLAI::test::CFakePersistence>();
            mPoints->registerIOPoint(CBobbin::kCounter, &mCounter);
        }
        // The counter input is a member of the fixture and is registered by its address, so it has
        // to leave the registry before the fixture is destroyed.
        void tearDownServices() override
        {
            mPoints->unregisterIOPoint(CBobbin::kCounter);
            mPersistence.reset();
            PARI::resetLatestValues();
        }
        void TearDown() override
        {
            // Tests that work on a bobbin or detector alone do not call start() and have no
            // detection here. Otherwise it is shut down and then destroyed in two separate jobs on
            // its own thread; the base class goes last because these jobs still need that thread.
            if (mDetection != nullptr) {
                onThread([this] { mDetection->deInit(SYMI::CConfirmationTokenPtr()); });
                onThread([this] { mDetection.reset(); });
            }
            mTiedOn.reset();
            CWorkerThreadTest::TearDown();
        }

        // Reads the stored text and starts observing in sewing.
        void start(const std::string& stored)
        {
            // Has to be in place before loadObject() below, which looks the text up under the
            // class name.
            mPersistence->stored[CThreadBreakDetection::kClassName] = stored;
            // The listener exists before the detection does, so a tied-on value published during
            // the start would be logged as well.
            mTiedOn = makeOnThread<CTiedOnLog>(mLog);
            onThread([this] {
                mDetection = std::make_unique<CThreadBreakDetection>(thread());
                EXPECT_TRUE(PLAI::IPersistenceMGR::getInstance()->loadObject(*mDetection));
                // The outcome of the step arrives in mToken: done with at least one usable
                // detector, failed with an empty list.
                mDetection->initialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mToken)));
                // Copies the sewing value into the limit at the moment of the call, so it must
                // follow the loading. With 3 stored the limit becomes 3; called earlier it would
                // still copy the initial 0.
                mDetection->useSewingIgnoreStitches();
                mDetection->setObservingTrigger(true);
                mDetection->start();
            });
        }
        // Sends one message of type M from the worker thread. The job refers to the arguments by
        // reference, so it relies on onThread() returning after the job has run.
        template <class M, class... A> void post(A... values)
        {
            onThread([&] {
                typename M::Sender sender;
                sender.sendMessage(M::create(true, values...));
            });
        }
        // One pass of the window is one stitch to the detection. The text has to match
        // CThreadBreakDetection::kWindow.
        void stitch() { post<UMSI::CMsgUMSPositionWindowReached>(std::string("LTO_ObservingTrigger"), true, 1, 100); }
        // The variant takes its kind from the C++ type of the argument, hence separate helpers for
        // float and bool. A value of the wrong kind would be accepted here but count as none in
        // the detection.
        void publishFloat(std::int32_t id, float value)
        {
            onThread([id, value] {
                PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
                sender.send(PARI::CParameterPtr(
                    new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value))));
            });
        }
        void publishBool(std::int32_t id, bool value)
        {
            onThread([id, value] {
                PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
                sender.send(PARI::CParameterPtr(
                    new PARI::CParameter(static_cast<PARI::PARAM_ID>(id), new PARI::CVariant(value))));
            });
        }
        // Lets pending messages settle before reading, otherwise an empty result could just mean
        // that a line had not arrived yet. Taking also empties the log, so each call sees the
        // lines since the previous one.
        TTexts takeLog()
        {
            oxf::test::settle();
            return mLog.take();
        }
        // Takes the trace lines gathered so far and keeps those containing the part, or all of
        // them for "!". The search covers the whole line, while the result loses its first two
        // characters, so expected texts start after that prefix.
        TTexts linesWith(const std::string& part)
        {
            TTexts found;
            for (const std::string& line : takeLines())
                if (part == "!" || line.find(part) != std::string::npos)
                    found.push_back(line.substr(2));
            return found;
        }

        // Members are destroyed in reverse order, so the detection at the end goes before the
        // listener, the log, the token owner and the counter it works with.
        std::unique_ptr<PLAI::test::CFakePersistence> mPersistence;
        IOPI::test::CFakeInput mCounter;
        AXES::test::CTokenOwner mToken;
        AXES::test::CTextLog mLog;
        std::shared_ptr<CTiedOnLog> mTiedOn;
        // Null until start(). Created, used for control calls and destroyed on the worker thread;
        // the tests read its plain getters directly.
        std::unique_ptr<CThreadBreakDetection> mDetection;
    };

    TEST_F(ThreadBreakDetectionTest, ABreakInsideTheIgnoreWindowIsDroppedAndTheFourthStitchReportsIt)
    {
        // The counter stands still throughout, so the detector answers true at each stitch it is
        // asked about. With a limit of 3, stitches 1 to 3 stay silent and stitch 4 reports.
        start(detection("<SewingIgnoreStitches>3 </SewingIgnoreStitches>", kQuarnholde, 1));
        EXPECT_TRUE(mToken.done);
        EXPECT_EQ(mDetection->getIgnoreLimit(), 3u);
        EXPECT_TRUE(fulfilled(36));
        // Threadless stitching skips only the detectors' break hook.
        publishBool(PARI::ZEL_THREADLESS_STITCHING, true);
        for (int i = 0; i < 3; ++i)
            stitch();
        EXPECT_EQ(takeLog(), TTexts {});
        EXPECT_TRUE(fulfilled(36));
        stitch();
        EXPECT_EQ(takeLog(), (TTexts { "tied on 0" }));
        EXPECT_FALSE(fulfilled(36));
        // This break takes item 36 away but leaves 37 fulfilled; 37 falls in the tests where the
        // bobbin turns with each stitch.
        EXPECT_TRUE(fulfilled(37));

        // A new drive start ignores the first stitches anew.
        onThread([this] { mDetection->ignoreStitches(); });
        for (int i = 0; i < 3; ++i)
            stitch();
        EXPECT_EQ(takeLog(), TTexts {});
        stitch();
        EXPECT_EQ(takeLog(), (TTexts { "tied on 0" }));

        // A request to stitch with thread again resets the detection.
        onThread([] {
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender sender;
            sender.sendBool(PARI::ZEL_THREADLESS_STITCHING, false);
        });
        EXPECT_TRUE(fulfilled(36));
    }

    TEST_F(ThreadBreakDetectionTest, TenBackwardStitchesMakeTheBobbinWronglyThreadedAndTheThreadNotInserted)
    {
        // Set before the start so that the first stitch, at 999, is a single step back from the
        // reference.
        mCounter.value = 1000;
        start(detection("", kMarsk, 1));
        EXPECT_TRUE(fulfilled(39));
        for (int i = 1; i <= 10; ++i) {
            // Each stitch moves the counter one back, and the balance rises by one: 999 gives 1,
            // 990 gives 10. Items 39 and 37 hold up to a balance of 9 and both fall at 10.
            mCounter.value = 1000 - i;
            stitch();
            EXPECT_EQ(mDetection->getBobbinBalance(), i);
            EXPECT_EQ(fulfilled(39), i < 10);
            EXPECT_EQ(fulfilled(37), i < 10);
        }
        // From then on the increments reach the detectors negated.
        mCounter.value = 1000 - 11;
        clearLines();
        stitch();
        // The counter went from 990 to 989, a raw increment of -1, yet the detector is handed 1.
        // The first 20 characters end just after the increment, which checks its sign and leaves
        // the movement out.
        EXPECT_EQ(linesWith("TBDMarsk -> In: ").front().substr(0, 20), "TBDMarsk -> In: 1, d");
        // Only a reset sets the balance back.
        onThread([this] { mDetection->reset(); });
        EXPECT_EQ(mDetection->getBobbinBalance(), 0);
        EXPECT_TRUE(fulfilled(39));
        EXPECT_TRUE(fulfilled(37));
    }

    // The mirror image of the backward test: forward steps lower the balance to -10. Ten of them
    // take item 37 away, while 39 stays fulfilled because the turning direction is right.
    TEST_F(ThreadBreakDetectionTest, TenForwardStitchesMakeTheThreadNotInsertedOnly)
    {
        mCounter.value = 1000;
        start(detection("", kMarsk, 1));
        for (int i = 1; i <= 10; ++i) {
            mCounter.value = 1000 + i;
            stitch();
        }
        EXPECT_EQ(mDetection->getBobbinBalance(), -10);
        EXPECT_TRUE(fulfilled(39));
        EXPECT_FALSE(fulfilled(37));
    }

    TEST_F(ThreadBreakDetectionTest, TheFeedCountsInDyAndALowTensionDropsDx)
    {
        start(detection("", kMarsk, 1));
        // The stitch length is divided by 1000 and the remainder dropped: 2999 becomes 2, not 3.
        post<ASLI::CMsgASLSetStitchLength>(std::uint32_t { 2999 });
        EXPECT_FLOAT_EQ(mDetection->getStitchFeed(), 2.0F);
        publishFloat(PARI::ZEL_THREAD_TENSION, 0.04F);
        // Two hoop reports: the first sets the reference, the second moves 3 mm in X.
        post<EBYI::CMsgEBYHoopStatus>(std::uint16_t { 0 }, 0, 100, 0);
        // Hoop positions count in tenths of a millimetre: from 100 to 70 is 30 units, or 3 mm. The
        // later lines show it as a positive 3 although X went down.
        post<EBYI::CMsgEBYHoopStatus>(std::uint16_t { 0 }, 0, 70, 0);
        clearLines();
        stitch();
        EXPECT_EQ(linesWith("TBDMarsk -> In: "), (TTexts { "TBDMarsk -> In: 0, dX: 0, dY: 2, NBC declutched: no" }));
        publishFloat(PARI::ZEL_THREAD_TENSION, 1.0F);
        // Another 30 units, from 70 to 40. The stitch below reports 3 and not 6, so the movement
        // suppressed under low tension is not carried into the next stitch. The feed of 2 mm stays
        // in force without a new message.
        post<EBYI::CMsgEBYHoopStatus>(std::uint16_t { 0 }, 0, 40, 0);
        stitch();
        EXPECT_EQ(linesWith("TBDMarsk -> In: "), (TTexts { "TBDMarsk -> In: 0, dX: 3, dY: 2, NBC declutched: no" }));
    }

    // As a PC may publish them: values of another kind count as none, and
    // positions of any size are no fault.
    TEST_F(ThreadBreakDetectionTest, PublishedValuesOfAnyKindOrSizeAreNoFault)
    {
        start(detection("", kMarsk, 1));
        const auto publishText = [this](PARI::PARAM_ID id) {
            onThread([id] {
                PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender().send(
                    PARI::CParameterPtr(new PARI::CParameter(id, new PARI::CVariant(std::string("x")))));
            });
        };
        // Text where a number is expected. Taken as a tension of 0 it could drop dX, so the stitch
        // below checks that the 3 mm still arrive.
        publishText(PARI::ZEL_THREAD_TENSION);
        publishText(PARI::ZEL_THREADLESS_STITCHING);
        // Text where a bool is expected, sent as a change request and so through a different
        // receiver than the published value above.
        onThread([] {
            PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender().send(PARI::CParameterPtr(
                new PARI::CParameter(PARI::ZEL_THREADLESS_STITCHING, new PARI::CVariant(std::string("x")))));
        });
        post<EBYI::CMsgEBYHoopStatus>(std::uint16_t { 0 }, 0, 100, 0);
        post<EBYI::CMsgEBYHoopStatus>(std::uint16_t { 0 }, 0, 70, 0);
        clearLines();
        stitch();
        EXPECT_EQ(linesWith("TBDMarsk -> In: "), (TTexts { "TBDMarsk -> In: 0, dX: 3, dY: 0, NBC declutched: no" }))
            << "a tension that is no number keeps dX";
        // From the smallest to the largest 32-bit value the distance is 4294967295, which a 32-bit
        // signed difference cannot hold. The stitch has to cope with it without raising an
        // assertion.
        post<EBYI::CMsgEBYHoopStatus>(std::uint16_t { 0 }, 0, std::numeric_limits<std::int32_t>::min(), 0);
        post<EBYI::CMsgEBYHoopStatus>(
            std::uint16_t { 0 }, 0, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min());
        stitch();
        EXPECT_TRUE(takeAssertions().empty());
    }

    TEST_F(ThreadBreakDetectionTest, AStoredListWithoutADetectorFailsTheStep)
    {
        // A well-formed text with an empty list loads without trouble; it is the initialisation
        // that refuses it, by failing the token and tracing one line. No assertion is raised,
        // since the list comes from stored data.
        start(detection("", "", 0));
        EXPECT_TRUE(mToken.failed);
        EXPECT_EQ(
            linesWith("No thread-break"), (TTexts { "No thread-break detector configured in ThreadBreakDetectors" }));
        EXPECT_TRUE(takeAssertions().empty());
    }

    TEST_F(ThreadBreakDetectionTest, TheFirstDetectorAnsweringTrueEndsTheWalk)
    {
        // Detectors are asked in their stored order. The first answers true on the still bobbin,
        // so the second is not asked and leaves no trace line. Swapping the two would give the
        // quiet detector its turn and a line in the trace.
        start(detection("", kQuarnholde + kMarsk, 2));
        ASSERT_EQ(mDetection->getDetectors().size(), 2u);
        clearLines();
        stitch();
        EXPECT_EQ(linesWith("TBDMarsk"), TTexts {});
        EXPECT_EQ(takeLog(), (TTexts { "tied on 0" }));
    }

    TEST_F(ThreadBreakDetectionTest, UnknownAndPlacelessDetectorsAreSkippedWithAnError)
    {
        // SIZE says 3 although one detector survives: the reader steps over the two refused
        // elements and still reaches the third.
        start(detection("",
            "<Element TYPE=\"FancyThreadBreakDetector\"></Element>"
            "<Element TYPE=\"SimpleThreadBreakDetector\"><ObservingStitches>0 </ObservingStitches></Element>"
                + kMarsk,
            3));
        // An ASSERT, because the next line reads the first element and must not run on an empty
        // list.
        ASSERT_EQ(mDetection->getDetectors().size(), 1u);
        EXPECT_STREQ(mDetection->getDetectors()[0]->getClassName(), CTBDMarsk::kClassName);
        const auto texts = [this](const char* area) {
            TTexts out;
            for (const auto& line : lines(area))
                out.push_back(line.text);
            return out;
        };
        const TTexts own = texts("LTONG1");
        // Counting for exactly 1 also catches a message that is traced twice, which a plain search
        // would miss.
        for (const char* wanted : { "Unknown thread-break detector \"FancyThreadBreakDetector\" skipped",
                 "ObservingStitches 0 refused: SimpleThreadBreakDetector needs at least one stitch" })
            EXPECT_EQ(std::count(own.begin(), own.end(), wanted), 1) << wanted;
        // The reader adds its own line for each element it drops, here one for the unknown name
        // and one for the detector with 0 stitches.
        const TTexts reader = texts("SERI");
        EXPECT_EQ(
            std::count(reader.begin(), reader.end(), "Failed to read a ComplexCollection-Item of ThreadBreakDetectors"),
            2);
        EXPECT_TRUE(mToken.done);
    }

    TEST_F(ThreadBreakDetectionTest, AWrittenDetectorListReadsBackTheSame)
    {
        const std::string tirv = "<Element TYPE=\"TirvsThreadBreakDetector\"><ObservingThreadMm>12 </ObservingThreadMm>"
                                 "<IncrementThreshold>3 </IncrementThreshold></Element>";
        start(detection("<VsrIgnoreStitches>7 </VsrIgnoreStitches>", kQuarnholde + tirv, 2));
        std::string written;
        PARI::writeObjectAsXmlText(*mDetection, written);
        // Replaces the text the running detection was loaded from, so the second object below
        // reads just what was written.
        mPersistence->stored[CThreadBreakDetection::kClassName] = written;
        onThread([this] {
            // Lives entirely inside the job, so it is created and destroyed on the worker thread,
            // and it is neither initialised nor started. A failing ASSERT in here leaves the
            // lambda, not the test.
            CThreadBreakDetection back(thread());
            ASSERT_TRUE(PLAI::IPersistenceMGR::getInstance()->loadObject(back));
            EXPECT_EQ(back.mVsrIgnoreStitches, 7u);
            ASSERT_EQ(back.getDetectors().size(), 2u);
            EXPECT_STREQ(back.getDetectors()[0]->getClassName(), CTBDQuarnholde::kClassName);
            // Gives null if the element came back as another detector type, which the ASSERT stops
            // before the fields are read.
            const auto* read = dynamic_cast<const CTBDTirv*>(back.getDetectors()[1]);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->mObservingThreadMm, 12);
            EXPECT_EQ(read->mIncrementThreshold, 3);
        });
    }

    TEST_F(ThreadBreakDetectionTest, TheBytewiseCounterWrapsWith65535)
    {
        IOPI::test::CFakeInput low;
        IOPI::test::CFakeInput high;
        IOPI::test::CFakeOutput freeze;
        mPoints->registerIOPoint(CBobbin::kLowByte, &low);
        mPoints->registerIOPoint(CBobbin::kHighByte, &high);
        mPoints->registerIOPoint(CBobbin::kFreeze, &freeze);
        CBobbin bobbin;
        bobbin.initialize(SYMI::CConfirmationTokenPtr());
        // The plain counter from setUpServices() is registered too, so the byte-wise points win
        // when both kinds are present.
        EXPECT_TRUE(bobbin.isByteWise());
        struct Case {
            std::int32_t from;
            std::int32_t to;
            std::int32_t increments;
        };
        // A difference too large for a real step is corrected by 65535: 5 - 65530 is -65525, plus
        // 65535 gives 10, and the way back gives -10. From 100 to 120 no correction applies.
        for (const Case c : { Case { 65530, 5, 10 }, Case { 5, 65530, -10 }, Case { 100, 120, 20 } }) {
            // The count is split into two bytes: 65530 is 0xFFFA, so the low input gets 250 and
            // the high input 255.
            low.value = c.from & 0xFF;
            high.value = c.from >> 8;
            bobbin.latchCounter();
            low.value = c.to & 0xFF;
            high.value = c.to >> 8;
            EXPECT_EQ(bobbin.getIncrements(), c.increments) << c.from << " -> " << c.to;
        }
        // The freeze output goes to 1 first and is back at 0 at the end. Two bytes read from a
        // running counter could belong to different counts: a step from 0x00FF to 0x0100 between
        // the reads might give 0x01FF.
        EXPECT_EQ(freeze.values.front(), 1);
        EXPECT_EQ(freeze.values.back(), 0);
        // The fakes are locals of this test, so their points must be gone from the registry before
        // it returns.
        for (const char* name : { CBobbin::kLowByte, CBobbin::kHighByte, CBobbin::kFreeze })
            mPoints->unregisterIOPoint(name);
    }

    TEST_F(ThreadBreakDetectionTest, WithoutACounterTheInitialisationFails)
    {
        mPoints->unregisterIOPoint(CBobbin::kCounter);
        CBobbin bobbin;
        bobbin.initialize(SYMI::CConfirmationTokenPtr(new SYMI::CConfirmationToken(&mToken)));
        EXPECT_TRUE(mToken.failed);
        // Put back because tearDownServices() unregisters this point again.
        mPoints->registerIOPoint(CBobbin::kCounter, &mCounter);
    }

    // Logs the trace vectors of the Tirv buffer as "<id>: <values>".
    class CVectorLog : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
    public:
        explicit CVectorLog(AXES::test::CTextLog& log)
            : mLog(log)
        {
            setDirectCall(true);
            listenToParameter(PARI::TR_LTO_INCREMENTS, true);
            listenToParameter(PARI::TR_LTO_ADJ_INCREMENTS, true);
        }
        // Writes the first three values and the vector's length. The cast to int cuts off
        // decimals, so an adjusted value of 1.5 appears as 1.
        void onMessage(const PARI::CMsgPARParameterChanged& m) override
        {
            const std::vector<double>& values = m.getParameter()->getValue(PARI::LAYER_TEMP, true)->getDoubleVector();
            std::string text = std::to_string(m.getParameter()->getId()) + ":";
            for (std::size_t i = 0; i < 3 && i < values.size(); ++i)
                text += " " + std::to_string(static_cast<int>(values[i]));
            mLog.add(text + " of " + std::to_string(values.size()));
        }

    private:
        AXES::test::CTextLog& mLog;
    };

    TEST_F(ThreadBreakDetectionTest, TheTirvBufferIsPublishedOnlyWhileSomeoneListens)
    {
        CTBDTirv tirv;
        // No one listens yet, so nothing is published, but the stitch is still buffered: its 4
        // turns up as the oldest value in the vector logged further down.
        onThread([&] { tirv.detect(4, 0.0F, 1.0F, false, false); });
        EXPECT_EQ(takeLog(), TTexts {});
        auto listener = makeOnThread<CVectorLog>(mLog);
        // Oldest first, the missing places 0; the adjusted value is what
        // 1 mm of thread lets through (1.5 increments).
        onThread([&] { tirv.detect(7, 0.0F, 1.0F, false, false); });
        EXPECT_EQ(takeLog(), (TTexts { "411: 4 7 0 of 60", "412: 1 1 0 of 60" }));
        listener.reset();
    }

    // The four detectors on their own: each row feeds one detector its
    // stitches (increments, dX, dY, declutched) and wants its answers.
    struct CDetectorStep {
        std::int32_t inc;
        float dX;
        float dY;
        bool declutched;
        bool answer;
    };
    // One row of the table. It holds a factory and not a detector, so each row starts from a fresh
    // object, while the steps within a row share its state and depend on their order.
    struct CDetectorCase {
        const char* name;
        std::function<std::unique_ptr<IThreadBreakDetector>()> make;
        std::vector<CDetectorStep> steps;
    };

    // T cannot be deduced from the lambda passed in and has to be named by the caller. The setter
    // is captured by copy, because the returned factory is called long after this function's
    // parameter is gone.
    template <class T> std::function<std::unique_ptr<IThreadBreakDetector>()> made(std::function<void(T&)> set)
    {
        return [set] {
            auto detector = std::make_unique<T>();
            set(*detector);
            return std::unique_ptr<IThreadBreakDetector>(std::move(detector));
        };
    }

    // n stitches of 1 mm without increments, all answering false, then one
    // answering `last`.
    std::vector<CDetectorStep> stillStitches(int n, bool last)
    {
        // Gives n + 1 steps in all: stillStitches(30, true) is 31 stitches, with the answer
        // expected to change at the 31st.
        std::vector<CDetectorStep> steps(static_cast<std::size_t>(n), CDetectorStep { 0, 0.0F, 1.0F, false, false });
        steps.push_back({ 0, 0.0F, 1.0F, false, last });
        return steps;
    }

    TEST(ThreadBreakDetectors, AnswerAsTheirRulesSay)
    {
        // Two rows worth tracing. Simple squares the length: 0.4 mm gives 0.16, below 0.2, so that
        // stitch does not count even with ObservingStitches 1. With three stitches, 4, -4 and 4
        // add up to 12 in absolute terms and answer false; the next 0 pushes the first 4 out, and
        // the remaining 8 is too little.
        const std::vector<CDetectorCase> cases = {
            { "Marsk right after construction: the first stitch without movement is a stop",
                made<CTBDMarsk>([](CTBDMarsk&) {}), { { 0, 0.0F, 1.0F, false, true } } },
            { "Marsk: the stops count once the accumulated movement is used up",
                made<CTBDMarsk>([](CTBDMarsk& d) { d.mMaxBobbinStoppedStitches = 2; }),
                { { 1, 0.0F, 1.0F, false, false }, { 0, 0.0F, 1.0F, false, false }, { 0, 0.0F, 1.0F, false, false },
                    { 0, 0.0F, 1.0F, false, false }, { 0, 0.0F, 1.0F, false, false }, { 0, 0.0F, 1.0F, false, false },
                    { 0, 0.0F, 1.0F, false, true },
                    // Backwards changes nothing; movement ends the stop.
                    { -1, 0.0F, 1.0F, false, false }, { 0, 0.0F, 1.0F, false, true },
                    { 1, 0.0F, 1.0F, false, false } } },
            { "Quarnholde with Factor 0: the budget is 0 after every moving stitch",
                made<CTBDQuarnholde>([](CTBDQuarnholde& d) { d.mExponent = 1.0F; }),
                { { 5, 0.0F, 2.0F, false, false }, { 0, 0.0F, 2.0F, false, true }, { 0, 0.0F, 2.0F, true, false } } },
            { "Quarnholde: Factor x length^Exponent stitches, movement while declutched carried over",
                made<CTBDQuarnholde>([](CTBDQuarnholde& d) {
                    // With both values 1 the budget equals the thread length. The declutched
                    // stitch adds its 1 mm to the following 2 mm, so the budget is 3: stitches 3
                    // to 5 use it up and stitch 6 answers true.
                    d.mFactor = 1.0F;
                    d.mExponent = 1.0F;
                }),
                { { 3, 0.0F, 1.0F, true, false }, { 0, 0.0F, 2.0F, false, false }, { 0, 0.0F, 1.0F, false, false },
                    { 0, 0.0F, 1.0F, false, false }, { 0, 0.0F, 1.0F, false, false },
                    { 0, 0.0F, 1.0F, false, true } } },
            { "Quarnholde with a negative Factor: no budget", made<CTBDQuarnholde>([](CTBDQuarnholde& d) {
                 // The product is -1 x 2 = -2. It counts as no budget, so the first still stitch
                 // already answers true.
                 d.mFactor = -1.0F;
                 d.mExponent = 1.0F;
             }),
                { { 5, 0.0F, 2.0F, false, false }, { 0, 0.0F, 2.0F, false, true } } },
            { "Quarnholde with a budget beyond 32 bits: the largest", made<CTBDQuarnholde>([](CTBDQuarnholde& d) {
                 // The product of 2e30 does not fit an integer, and converting such a float is
                 // undefined in C++. It is limited to the largest budget instead, so the still
                 // stitch answers false.
                 d.mFactor = 1.0e30F;
                 d.mExponent = 1.0F;
             }),
                { { 5, 0.0F, 2.0F, false, false }, { 0, 0.0F, 2.0F, false, false } } },
            { "Simple below the square root of 0.2 mm: the stitch does not count",
                made<CTBDSimple>([](CTBDSimple& d) { d.mObservingStitches = 1; }),
                { { 0, 0.4F, 0.0F, false, false }, { 0, 0.0F, 1.0F, true, false }, { 0, 0.0F, 1.0F, false, true },
                    { -12, 0.0F, 1.0F, false, false } } },
            { "Simple: the absolute increments of the last three stitches against the threshold",
                made<CTBDSimple>([](CTBDSimple& d) { d.mObservingStitches = 3; }),
                { { 4, 0.0F, 1.0F, false, false }, { -4, 0.0F, 1.0F, false, false }, { 4, 0.0F, 1.0F, false, false },
                    { 0, 0.0F, 1.0F, false, true } } },
            { "Tirv: false up to 30 buffered stitches, then the pool has run dry",
                made<CTBDTirv>([](CTBDTirv& d) { d.mIncrementThreshold = 1; }), stillStitches(30, true) },
            { "Tirv: less thread than ObservingThreadMm in the buffer answers false", made<CTBDTirv>([](CTBDTirv& d) {
                 // The 31 stitches of 1 mm bring 31 mm into the buffer, far below 1000. The last
                 // one therefore answers false, although the same stitches end with true in the
                 // row above.
                 d.mIncrementThreshold = 1;
                 d.mObservingThreadMm = 1000;
             }),
                stillStitches(30, false) },
        };
        for (const CDetectorCase& c : cases) {
            const std::unique_ptr<IThreadBreakDetector> detector = c.make();
            for (std::size_t i = 0; i < c.steps.size(); ++i) {
                const CDetectorStep& step = c.steps[i];
                // The last argument stays false for the whole table. The message counts stitches
                // from 1, to match the order in which a row lists them.
                EXPECT_EQ(detector->detect(step.inc, step.dX, step.dY, step.declutched, false), step.answer)
                    << c.name << ", stitch " << i + 1;
            }
        }
    }

    TEST(ThreadBreakDetectors, TirvResetEmptiesTheBuffer)
    {
        CTBDTirv tirv;
        // The buffer has 60 places, so all 31 stitches are still in it when the count is checked.
        for (int i = 0; i < 31; ++i)
            tirv.detect(0, 0.0F, 1.0F, false, false);
        EXPECT_EQ(tirv.getBuffer().count(), 31u);
        tirv.reset();
        EXPECT_EQ(tirv.getBuffer().count(), 0u);
        // A reset has to restore the pool and the average as well as the count. Left at the values
        // of the still stitches, they would carry the old thread's history into the next one.
        EXPECT_FLOAT_EQ(tirv.getBuffer().getInPool(), 30.0F);
        EXPECT_FLOAT_EQ(tirv.getBuffer().getAvIncPerThreadMm(), 1.5F);
    }

} // namespace
} // namespace LTONG1
