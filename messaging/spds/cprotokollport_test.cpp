#include "messaging/spds/cprotokollport.h"

#include "frame/bti/itypedreader.h"
#include "messaging/spds/cspddatagramm.h"
#include "messaging/spds/cspdsender.h"
#include "messaging/spds/spdstestsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace SPDS::test;

TEST(CProtokollPort, DatagramGrowingPastItsLimitIsDropped)
{
    COsServices services;
    CTestTraceController traces;
    CRecordingUser user;
    SPDS::CProtokollPort port(4, &user, nullptr, nullptr);
    const std::vector<std::uint8_t> chunk(1024 * 1024, 7);
    const std::size_t chunks = SPDS::kMaxDatagramSize / chunk.size();
    for (std::size_t i = 0; i < chunks; ++i)
        ASSERT_TRUE(port.appendFrame(chunk.data(), static_cast<std::uint32_t>(chunk.size()), false));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(port.appendFrame(chunk.data(), 1, true));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("exceeds"), std::string::npos);
    EXPECT_EQ(user.received.load(), 0);
    // The next datagram starts afresh.
    EXPECT_TRUE(port.appendFrame(chunk.data(), 3, true));
    EXPECT_EQ(user.received.load(), 1);
    SPDI::CTypedReaderPtr reader = port.getNextReceived();
    ASSERT_FALSE(reader.isEmpty());
    std::uint8_t bytes[4] = {};
    EXPECT_EQ(reader->readBlock(bytes, 4), 3u);
    EXPECT_TRUE(port.getNextReceived().isEmpty());
}

} // namespace
