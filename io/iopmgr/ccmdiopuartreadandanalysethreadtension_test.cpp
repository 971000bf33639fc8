#include "io/iopi/ccmdiopuartreadandanalysethreadtension.h"

#include "io/testing/iopicmdtestsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace IOPI::test {
namespace {

    using ::testing::ElementsAre;
    using ::testing::IsEmpty;

    using CCmd = CCmdIOPUartReadAndAnalyseThreadTension;

    // Every write of a session variable, by name.
    class CWrites : public CMDI::CCmdSession::CVariableContext::IVariableChangedCB {
    public:
        void onVariableChanged(const std::string& name, double value) override { values[name].push_back(value); }
        std::map<std::string, std::vector<double>> values;
    };

    class FrameReaderTest : public IopCmdTest {
    protected:
        void SetUp() override
        {
            IopCmdTest::SetUp();
            add("tt", &mUart);
        }
        void TearDown() override
        {
            if (mObserved != nullptr)
                mSessions->on([this] { mObserved->removeObserver(&mWrites); });
            IopCmdTest::TearDown();
        }
        CMDITest::CScriptRun& startReader(std::int32_t window1, std::int32_t size1, std::int32_t window2 = 300,
            std::int32_t size2 = 20, std::int32_t frameSize = 100)
        {
            CMDITest::CScriptRun& run = start({ element("CCmdIOPUartReadAndAnalyseThreadTension",
                text("UartDeviceName", "tt") + value("Window1", std::to_string(window1))
                    + value("Window1Size", std::to_string(size1)) + text("Window1Variable", "w1")
                    + value("Window2", std::to_string(window2)) + value("Window2Size", std::to_string(size2))
                    + text("Window2Variable", "w2") + text("ActualValueTraceVariable", "a")
                    + text("Window1TraceVariable", "t1") + text("Window2TraceVariable", "t2")
                    + value("FrameSize", std::to_string(frameSize))) });
            mSessions->on([this, &run] {
                if (mObserved != nullptr)
                    mObserved->removeObserver(&mWrites);
                mObserved = run.mExecuter->getSession().getVariableContext(true);
                mObserved->addObserver(&mWrites);
            });
            mWrites.values.clear();
            return run;
        }
        // Samples 0, 1, 2 ... as the device sends them.
        static std::string frame(int count)
        {
            std::string bytes;
            for (int i = 0; i < count; ++i)
                bytes += std::to_string(i) + ".0" + '\0';
            return bytes + "\r\n";
        }
        void send(const std::string& bytes)
        {
            mUart.send(bytes);
            oxf::test::settle();
        }
        std::vector<std::string> errors()
        {
            std::vector<std::string> out;
            for (const std::string& line : takeLines("CCmdIOPUartReadAndAnalyseThreadTension"))
                if (line[0] == '2')
                    out.push_back(line.substr(2));
            return out;
        }

        CFakeUart mUart;
        CWrites mWrites;
        CMDI::CCmdSession::CVariableContext* mObserved = nullptr;
    };

    TEST_F(FrameReaderTest, WindowsCoverTheSamplesOfTheirPositions)
    {
        struct CCase {
            std::int32_t position, size, first, count;
        } const cases[] = {
            { 300, 20, 36, 9 },
            { 210, 0, 0, 1 },
            { 212, 0, 0, 1 },
            { 210, 2, 0, 1 },
            { 215, 5, 2, 3 },
            { 200, 0, -4, 1 },
            { 210, -3, 0, 0 },
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(std::to_string(c.position) + " " + std::to_string(c.size));
            const CCmd::SWindow w = CCmd::window(c.position, c.size);
            EXPECT_EQ(w.first, c.first);
            EXPECT_EQ(w.count, c.count);
        }
    }

    TEST_F(FrameReaderTest, ACompleteFrameGivesTheWindowMeansAndIsReplayed)
    {
        CMDITest::CScriptRun& read = startReader(210, 0);
        send(frame(100));
        EXPECT_EQ(read.result(), "successful");
        EXPECT_EQ(read.variable("w1"), 0.0);
        EXPECT_EQ(read.variable("w2"), 40.0) << "the mean of samples 36 to 44";
        ASSERT_EQ(mWrites.values["a"].size(), 100u);
        EXPECT_EQ(mWrites.values["a"][99], 99.0);
        const std::vector<double>& t2 = mWrites.values["t2"];
        ASSERT_EQ(t2.size(), 100u);
        EXPECT_NEAR(t2[35], 36e-6, 1e-12);
        EXPECT_NEAR(t2[36], 100.0 + 37e-6, 1e-9);
        EXPECT_NEAR(t2[44], 100.0 + 45e-6, 1e-9);
        EXPECT_NEAR(t2[45], 46e-6, 1e-12);
        EXPECT_NEAR(mWrites.values["t1"][0], 100.0 + 1e-6, 1e-9);
        EXPECT_THAT(errors(), IsEmpty());
    }

    TEST_F(FrameReaderTest, AShortFrameIsReplayedWithoutWindowValues)
    {
        CMDITest::CScriptRun& read = startReader(210, 0);
        send(frame(99));
        EXPECT_EQ(read.result(), "successful");
        EXPECT_FALSE(read.hasVariable("w1"));
        EXPECT_FALSE(read.hasVariable("w2"));
        EXPECT_EQ(mWrites.values["a"].size(), 99u);
        EXPECT_EQ(mWrites.values["t1"].size(), 99u);
        EXPECT_EQ(mWrites.values["t2"].size(), 99u);
        EXPECT_THAT(errors(), ElementsAre("received only: 99 values!"));

        CMDITest::CScriptRun& empty = startReader(210, 0);
        send("\n");
        EXPECT_EQ(empty.result(), "successful");
        EXPECT_TRUE(mWrites.values.empty());
        EXPECT_THAT(errors(), ElementsAre("received only: 0 values!"));
    }

    TEST_F(FrameReaderTest, AWindowOutsideTheFrameWritesNothing)
    {
        for (std::int32_t position : { 500, 200 }) {
            CMDITest::CScriptRun& read = startReader(position, 0);
            send(frame(100));
            EXPECT_EQ(read.result(), "successful");
            EXPECT_FALSE(read.hasVariable("w1"));
            EXPECT_FALSE(read.hasVariable("w2"));
            EXPECT_EQ(mWrites.values["a"].size(), 100u);
            EXPECT_THAT(errors(), ElementsAre("Window1 outside the frame!"));
        }
        CMDITest::CScriptRun& empty = startReader(210, -5);
        send(frame(100));
        EXPECT_FALSE(empty.hasVariable("w1"));
        EXPECT_THAT(errors(), ElementsAre("Window1 outside the frame!"));
    }

    TEST_F(FrameReaderTest, RepeatedSamplesDifferFromTheLastOneAndAMinusIsDropped)
    {
        CMDITest::CScriptRun& read = startReader(210, 0, 210, 0, 4);
        send(std::string("5.0") + '\0' + "5.0" + '\0' + "5.0" + '\0' + "-1.5" + '\0' + "\n");
        EXPECT_EQ(read.result(), "successful");
        EXPECT_THAT(mWrites.values["a"], ElementsAre(5.0, 5.00001, 5.0, 1.5));
        EXPECT_THAT(errors(), ElementsAre("Invalid char received: 0x2d"));
    }

    TEST_F(FrameReaderTest, AMalformedOrOverlongNumberFailsTheRead)
    {
        CMDITest::CScriptRun& dot = startReader(210, 0);
        send(std::string(".;") + '\0' + "1.0" + '\0' + "\n");
        EXPECT_EQ(dot.result(), "failed");
        EXPECT_THAT(errors(), ElementsAre("CCmdIOPUartReadAndAnalyseThreadTension: invalid number \".;\""));

        mUart.queued.clear();
        CMDITest::CScriptRun& longer = startReader(210, 0);
        send(std::string(100, '1'));
        EXPECT_EQ(longer.result(), "failed");
        EXPECT_THAT(errors(), ElementsAre("CCmdIOPUartReadAndAnalyseThreadTension: number too long"));
        EXPECT_EQ(assertionCount(), 0u);
    }

    TEST_F(FrameReaderTest, ADeviceNameThatNamesNoPointFailsAtOnce)
    {
        CMDITest::CScriptRun& run = start({ element("CCmdIOPUartReadAndAnalyseThreadTension",
            text("UartDeviceName", "nothing") + value("Window1", "210") + value("Window1Size", "0")
                + text("Window1Variable", "w1") + value("Window2", "300") + value("Window2Size", "20")
                + text("Window2Variable", "w2") + text("ActualValueTraceVariable", "a")
                + text("Window1TraceVariable", "t1") + text("Window2TraceVariable", "t2") + value("FrameSize", "100")) });
        oxf::test::settle();
        EXPECT_EQ(run.result(), "failed");
        EXPECT_THAT(errors(), ElementsAre("CCmdIOPUartReadAndAnalyseThreadTension: no UartDevice nothing"));
    }

} // namespace
} // namespace IOPI::test
