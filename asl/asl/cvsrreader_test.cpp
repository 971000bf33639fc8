/*
 * Tests the reader and the writer against a simulated foot and a simulated clock. Calls that
 * belong to the reactive thread go through onThread, and after a device signal or a clock step the
 * test calls settle so that the queued events are worked off before anything is checked. Results
 * are read from the client's log, the raised exceptions and the foot's own counters.
 */
#include "asl/asl/ivsrreadercb.h"
#include "asl/testing/cfoottest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Writes down the callbacks in the order they come, so a test can compare the whole sequence and
// also notice a callback too many.
class CReadLog : public ASL::IVSRReaderCB, public ASL::IVSRWriterCB {
public:
    void onStreamReceived() override { lines.push_back("received"); }
    void onTimeElapsed() override { lines.push_back("time"); }
    void onStreamError(bool retry) override { lines.push_back(retry ? "error retry" : "error final"); }
    void onStreamSent() override { lines.push_back("sent"); }
    std::vector<std::string> lines;
};

class FootLink : public ASL::test::CFootTest {
protected:
    std::vector<std::string> frameErrors(std::size_t count)
    {
        return std::vector<std::string>(count, "Error: VSR Serial Interface: IOPI::IUartDeviceCB::eError_Frame!");
    }
    // The raised texts with their severity in front.
    std::vector<std::string> raised()
    {
        std::vector<std::string> out;
        // Taking the lines also empties the list, so a second call in the same test returns just
        // what was raised since.
        for (const auto& line : mExceptions.take())
            out.push_back(line.substr(line.find(' ') + 1));
        return out;
    }
    std::uint8_t mBuffer[8] {};
    CReadLog mClient;
};

TEST_F(FootLink, AnAnswerAlreadyWaitingCompletesTheReadAtOnce)
{
    mFoot.arrive("abc");
    onThread([&] { mReader->read(mBuffer, 3, &mClient); });
    EXPECT_EQ(mClient.lines, (std::vector<std::string> { "received" }));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(mBuffer), 3), "abc");
    EXPECT_FALSE(mReader->isReading());
}

TEST_F(FootLink, AShortAnswerEndsAfterTheDefaultTimeoutWithAReset)
{
    onThread([&] { mReader->read(mBuffer, 3, &mClient); });
    mFoot.arrive("ab");
    // Counted before the time-out, since resets from the set-up are not of interest.
    const int resets = mFoot.resets.load();
    // 90 ms stays below the default of 100 ms, and the next 20 ms bring the total to 110 ms, past
    // it.
    oxf::test::advance(90ms);
    oxf::test::settle();
    EXPECT_TRUE(mClient.lines.empty());
    oxf::test::advance(20ms);
    oxf::test::settle();
    EXPECT_EQ(mClient.lines, (std::vector<std::string> { "time" }));
    EXPECT_EQ(mFoot.resets.load(), resets + 1);
    // The device must also be enabled again; a reset that merely disabled it would leave the link
    // dead.
    EXPECT_EQ(mFoot.restarts.load(), resets + 1);
}

TEST_F(FootLink, LineErrorsAllowTheConfiguredRetriesThenNotAndAreAllReported)
{
    // The three attempts below are the maximum plus one, so the test depends on this value.
    ASSERT_EQ(mConfigurations.getStreamErrorRetryMax(), 2);
    for (int attempt = 0; attempt < 3; ++attempt) {
        onThread([&] { mReader->read(mBuffer, 3, &mClient); });
        mDeviceCB->onError(2);
        oxf::test::settle();
    }
    EXPECT_EQ(mClient.lines, (std::vector<std::string> { "error retry", "error retry", "error final" }));
    EXPECT_EQ(raised(), frameErrors(3));
    EXPECT_EQ(mReader->getStreamErrorCount(), 0);
}

TEST_F(FootLink, ErrorsQueuedTwiceBeforeTheReaderRunsAreEachTakenInOrder)
{
    // The same pre-allocated event sits in the queue three times.
    onThread([&] {
        mReader->read(mBuffer, 3, &mClient);
        for (int i = 0; i < 3; ++i)
            mDeviceCB->onError(2);
    });
    // The first error uses up the callback, so the client hears once. The other two still count:
    // 1, 2, then back to 0.
    EXPECT_EQ(mClient.lines, (std::vector<std::string> { "error retry" }));
    EXPECT_EQ(raised(), frameErrors(3));
    EXPECT_EQ(mReader->getStreamErrorCount(), 0) << "two retries, then the count starts again";
}

TEST_F(FootLink, ACompletedAnswerResetsTheErrorCount)
{
    onThread([&] { mReader->read(mBuffer, 1, &mClient); });
    mDeviceCB->onError(3);
    oxf::test::settle();
    EXPECT_EQ(mReader->getStreamErrorCount(), 1);
    mFoot.arrive("x");
    onThread([&] { mReader->read(mBuffer, 1, &mClient); });
    EXPECT_EQ(mReader->getStreamErrorCount(), 0);
}

TEST_F(FootLink, AnUnknownErrorTypeIsReportedAsNone)
{
    // Types 9 and -1 are out of range and 0 is the lowest, so all three use slot 0. Type 5 further
    // down is the last valid one and must keep its own text.
    for (std::int32_t type : { 9, -1, 0 })
        mDeviceCB->onError(type);
    oxf::test::settle();
    EXPECT_EQ(raised(), std::vector<std::string>(3, "Error: VSR Serial Interface: IOPI::IUartDeviceCB::eError_None!"));
    mDeviceCB->onError(5);
    oxf::test::settle();
    EXPECT_EQ(raised(),
        (std::vector<std::string> { "Error: VSR Serial Interface: IOPI::IUartDeviceCB::eError_BufferOverflow!" }));
}

TEST_F(FootLink, AResetWhileReadingEndsTheReadWithoutCallback)
{
    onThread([&] {
        mReader->read(mBuffer, 3, &mClient);
        mReader->resetUartDevice();
    });
    // Twice the default time-out: had the reset left the timer running, a "time" line would show
    // up here.
    oxf::test::advance(200ms);
    oxf::test::settle();
    EXPECT_TRUE(mClient.lines.empty());
    EXPECT_FALSE(mReader->isReading());
}

TEST_F(FootLink, ReleasingTheWriteEndsAPendingWriteOnly)
{
    // The foot takes the bytes but does not report them as sent, which keeps the write pending
    // until it is released.
    mFoot.reportsSent = false;
    const std::uint8_t data[] = { 'J' };
    onThread([&] { mWriter->releaseWrite(); });
    EXPECT_TRUE(mClient.lines.empty()) << "idle: nothing to end";
    onThread([&] { mWriter->write(data, 1, &mClient); });
    EXPECT_TRUE(mWriter->isWriting());
    onThread([&] { mWriter->releaseWrite(); });
    EXPECT_EQ(mClient.lines, (std::vector<std::string> { "sent" }));
    EXPECT_FALSE(mWriter->isWriting());
    EXPECT_EQ(mFoot.takeRequests(), (std::vector<std::string> { "J" }));
}

TEST_F(FootLink, TheLinkGoesWhileItsReusableEventsAreStillQueued)
{
    // Destroyed in the step that queued them: the error and the release still
    // wait on the thread and must leave the queue before their owners go.
    onThread([&] {
        mReader->read(mBuffer, 3, &mClient);
        mDeviceCB->onError(2);
        mWriter->releaseWrite();
        // The device's callback object goes first, because it passes errors on to the reader and
        // must not outlive it.
        mDeviceCB.reset();
        mWriter.reset();
        mReader.reset();
    });
    oxf::test::settle();
    EXPECT_TRUE(mClient.lines.empty());
    EXPECT_TRUE(raised().empty());
}

} // namespace
