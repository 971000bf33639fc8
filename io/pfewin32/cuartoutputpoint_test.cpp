#include "io/pfe/cuartoutputpoint.h"

#include "io/testing/pfetestsupport.h"

#include <gtest/gtest.h>

#include <numeric>
#include <utility>
#include <string>
#include <vector>

namespace PFE::test {
namespace {

    // Logs what the device is told, and takes nothing it is written.
    class CQuietDevice : public CUartOutputPoint::CStreamWriter,
                         public CUartOutputPoint::CStreamReader,
                         public CUartOutputPoint {
    public:
        explicit CQuietDevice(CLog& log)
            : mLog(log)
        {
            attachReader(this);
            attachWriter(this);
        }
        void onWritten(std::int32_t count) override { mLog.add("written " + std::to_string(count)); }

    private:
        CLog& mLog;
    };

    class CControllerCB : public IOPI::IUartDeviceCB {
    public:
        explicit CControllerCB(CLog& log)
            : mLog(log)
        {
        }
        void onError(std::int32_t) override {}
        void onDataReceived() override
        {
            mLog.add("received");
            if (IOPI::IStreamReader* reader = std::exchange(readAgain, nullptr)) {
                std::uint8_t more[2] = {};
                reader->read(more, 2);
            }
        }
        void onDataSent() override { mLog.add("sent"); }
        IOPI::IStreamReader* readAgain = nullptr;

    private:
        CLog& mLog;
    };

    class UartTest : public PfeTest {
    protected:
        void SetUp() override
        {
            PfeTest::SetUp();
            mDevice.setCallback(&mCallback);
        }
        std::vector<std::uint8_t> bytes(std::size_t n, std::uint8_t from = 1)
        {
            std::vector<std::uint8_t> out(n);
            std::iota(out.begin(), out.end(), from);
            return out;
        }
        std::int32_t deliver(const std::vector<std::uint8_t>& data)
        {
            return mDevice.deliver(data.data(), static_cast<std::int32_t>(data.size()));
        }

        CQuietDevice mDevice { mLog };
        CControllerCB mCallback { mLog };
        IOPI::IStreamReader& mReader = *mDevice.getReader();
    };

    TEST_F(UartTest, AReadTakesWhatIsBufferedAndKeepsTheRest)
    {
        deliver(bytes(10));
        std::uint8_t buffer[10] = {};
        EXPECT_EQ(mReader.read(buffer, 4), 4);
        EXPECT_EQ(mLog.take(), (std::vector<std::string> { "received" }));
        EXPECT_EQ(mReader.read(buffer + 4, 6), 6);
        EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 10), bytes(10));
        EXPECT_EQ(mDevice.getBuffered(), 0u);
    }

    TEST_F(UartTest, AReadOfMoreThanIsThereWaitsForAnAnswerAsLongAsItAsked)
    {
        deliver(bytes(3));
        std::uint8_t buffer[8] = {};
        EXPECT_EQ(mReader.read(buffer, 8), -1);
        EXPECT_TRUE(mLog.take().empty());
        deliver(bytes(8, 100));
        EXPECT_EQ(mLog.take(), (std::vector<std::string> { "received" }));
        EXPECT_EQ(std::vector<std::uint8_t>(buffer, buffer + 8),
            (std::vector<std::uint8_t> { 1, 2, 3, 100, 101, 102, 103, 104 }));
        EXPECT_EQ(mDevice.getBuffered(), 3u);

        // A shorter answer cancels the read and stays for the next one.
        mDevice.CUartOutputPoint::CStreamReader::reset();
        deliver(bytes(3));
        EXPECT_EQ(mReader.read(buffer, 8), -1);
        deliver(bytes(4, 50));
        EXPECT_FALSE(mDevice.isPending());
        EXPECT_EQ(mDevice.getBuffered(), 4u);
        EXPECT_TRUE(mLog.take().empty());
    }

    TEST_F(UartTest, AWriteTellsTheControllerBeforeTheDeviceAndTheDrainWraps)
    {
        const std::vector<std::uint8_t> first = bytes(4095);
        EXPECT_EQ(mDevice.getWriter()->write(first.data(), 4095), 4095);
        EXPECT_EQ(mLog.take(), (std::vector<std::string> { "sent", "written 4095" }));
        std::vector<std::uint8_t> out(4095);
        EXPECT_EQ(mDevice.drain(out.data(), 4095), 4095);
        const std::vector<std::uint8_t> second = { 7, 8, 9 };
        mDevice.getWriter()->write(second.data(), 3);
        std::uint8_t wrapped[3] = {};
        EXPECT_EQ(mDevice.drain(wrapped, 3), 3);
        EXPECT_EQ(std::vector<std::uint8_t>(wrapped, wrapped + 3), second);
        EXPECT_EQ(mDevice.drain(wrapped, 3), 0) << "nothing more was written";
    }

    TEST_F(UartTest, WhatDoesNotFitIsDroppedAndTraced)
    {
        deliver(bytes(4000));
        EXPECT_EQ(deliver(bytes(200)), 200);
        EXPECT_EQ(mDevice.getBuffered(), 4096u);
        const std::vector<std::string> lines = takeLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "2 UART receive buffer full: 104 bytes dropped");
        std::vector<std::uint8_t> all(4096);
        EXPECT_EQ(mReader.read(all.data(), 4096), 4096);
        EXPECT_EQ(all[4095], static_cast<std::uint8_t>(96)) << "the first 96 of the second answer";

        std::vector<std::uint8_t> big(5000, 1);
        EXPECT_EQ(mDevice.getWriter()->write(big.data(), 5000), 4096);
        EXPECT_EQ(takeLines().size(), 1u);
    }

    TEST_F(UartTest, TheControllerMayReadAgainFromItsCallback)
    {
        mCallback.readAgain = &mReader;
        deliver(bytes(2));
        std::uint8_t buffer[4] = {};
        EXPECT_EQ(mReader.read(buffer, 4), -1);
        deliver(bytes(6, 10));
        // The completed read's callback arms the next read at once.
        EXPECT_EQ(mDevice.getBuffered(), 2u);
        EXPECT_FALSE(mDevice.isPending());
    }

} // namespace
} // namespace PFE::test
