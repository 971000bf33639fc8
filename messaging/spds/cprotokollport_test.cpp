/*
 * Drives a port directly with frames, without a link or sender, and checks what its user is told
 * and can read back. One test covers the size limit and the recovery after a dropped datagram, the
 * other the state of readers across repeated datagrams.
 */
#include "messaging/spds/cprotokollport.h"

#include "frame/bti/itypedreader.h"
#include "messaging/spds/cspddatagramm.h"
#include "messaging/spds/cspdsender.h"
#include "messaging/testing/spdstestsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace SPDS::test;

TEST(CProtokollPort, DatagramGrowingPastItsLimitIsDropped)
{
    COsServices services;
    TCSI::CTestTraceController traces;
    CRecordingUser user;
    // With a null link the destructor has nothing to close, and the null sender does not matter as
    // no writer is created.
    SPDS::CProtokollPort port(4, &user, nullptr, nullptr);
    const std::vector<std::uint8_t> chunk(1024 * 1024, 7);
    const std::size_t chunks = SPDS::kMaxDatagramSize / chunk.size();
    // No chunk is marked last, so all of them stay in one assembly. If the limit is a whole number
    // of MiB, they fill it exactly and a single further byte exceeds it.
    for (std::size_t i = 0; i < chunks; ++i)
        ASSERT_EQ(port.appendFrame(chunk.data(), static_cast<std::uint32_t>(chunk.size()), false), SPDS::EFrameTaken::eTaken);
    testing::internal::CaptureStdout();
    EXPECT_EQ(port.appendFrame(chunk.data(), 1, true), SPDS::EFrameTaken::eTooLarge);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("exceeds"), std::string::npos);
    EXPECT_EQ(user.received.load(), 0);
    // The next datagram starts afresh.
    EXPECT_EQ(port.appendFrame(chunk.data(), 3, true), SPDS::EFrameTaken::eTaken);
    EXPECT_EQ(user.received.load(), 1);
    SPDI::CTypedReaderPtr reader = port.getNextReceived();
    ASSERT_FALSE(reader.isEmpty());
    std::uint8_t bytes[4] = {};
    // Four bytes are asked for and three come back: nothing of the dropped datagram was carried
    // over.
    EXPECT_EQ(reader->readBlock(bytes, 4), 3u);
    EXPECT_TRUE(port.getNextReceived().isEmpty());
}

// Readers are recycled: one that read past its end, or held a longer
// datagram, leaves nothing of that to the next.
TEST(CProtokollPort, EveryDatagramStartsWithACleanReader)
{
    COsServices services;
    TCSI::CTestTraceController traces;
    CRecordingUser user;
    SPDS::CProtokollPort port(4, &user, nullptr, nullptr);
    const std::vector<std::uint8_t> longer(5000, 0xAB);
    const std::uint8_t shorter[] = { 1, 0, 0, 0, 2, 0 };
    // Each later round begins after a reader that was left failed by the read past the short
    // datagram's end.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(port.appendFrame(longer.data(), 1886, false), SPDS::EFrameTaken::eTaken);
        // The two fragments of 1886 and 3114 bytes must come back as one datagram of 5000.
        ASSERT_EQ(port.appendFrame(longer.data() + 1886, 5000 - 1886, true), SPDS::EFrameTaken::eTaken);
        {
            // The inner scope releases this reader, failed by asking for 6000 bytes of 5000,
            // before the short datagram is appended.
            SPDI::CTypedReaderPtr reader = port.getNextReceived();
            ASSERT_FALSE(reader.isEmpty());
            std::vector<std::uint8_t> all(6000);
            EXPECT_EQ(reader->readBlock(all.data(), 6000), 5000u);
            EXPECT_FALSE(reader->isGood());
        }
        ASSERT_EQ(port.appendFrame(shorter, sizeof shorter, true), SPDS::EFrameTaken::eTaken);
        SPDI::CTypedReaderPtr reader = port.getNextReceived();
        ASSERT_FALSE(reader.isEmpty());
        EXPECT_TRUE(reader->isGood());
        EXPECT_EQ(reader->getPosition(), 0u);
        std::uint32_t value = 0;
        // The values are little-endian: 1, 0, 0, 0 reads as 1 and 2, 0 as 2, which uses up all six
        // bytes.
        reader->readULong(value);
        EXPECT_EQ(value, 1u);
        std::uint16_t last = 0;
        reader->readUShort(last);
        EXPECT_EQ(last, 2u);
        EXPECT_TRUE(reader->isAtEnd());
        // Reading exactly to the end is no failure; only the read of one more byte is.
        EXPECT_TRUE(reader->isGood());
        std::uint8_t behind = 0;
        reader->readUChar(behind);
        EXPECT_FALSE(reader->isGood()) << "nothing of the longer datagram behind it";
    }
    EXPECT_EQ(traces.takeAssertions().size(), 0u);
}

} // namespace
