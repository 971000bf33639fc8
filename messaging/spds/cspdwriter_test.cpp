/*
 * Checks the datagram writer and reader against literal byte sequences, with no link involved. A
 * recording sender keeps what the writer hands over, while the reader tests feed hand-made bytes
 * to append. Several writers stand in an inner block because the end of the block is what sends,
 * or must send nothing more.
 */
#include "messaging/spds/cspdwriter.h"

#include "frame/bti/cbytearray.h"
#include "messaging/spds/cspdreader.h"
#include "messaging/spds/cspdsender.h"
#include "messaging/testing/spdstestsupport.h"

#include <gtest/gtest.h>

namespace {

using namespace SPDS::test;

// Accepts every datagram. The three vectors grow together, so one index gives the port, bytes and
// callback of the same send.
class CRecordingSender : public SPDS::CSpdSender {
public:
    bool send(std::uint8_t portId, std::string&& payload, SPDI::IProtokollCB* callback) override
    {
        ports.push_back(portId);
        datagrams.emplace_back(payload.begin(), payload.end());
        callbacks.push_back(callback);
        return true;
    }
    std::vector<std::uint8_t> ports;
    std::vector<Bytes> datagrams;
    std::vector<SPDI::IProtokollCB*> callbacks;
};

struct WriterFixture : ::testing::Test {
    COsServices services;
    TCSI::CTestTraceController traces;
    CRecordingSender sender;
    CRecordingUser user;
};

TEST_F(WriterFixture, ValuesTakeTheBinaryBufferEncoding)
{
    {
        SPDS::CSpdWriter writer(5, &sender, &user);
        writer.writeULong(1).writeULong(5);
        // Two 32-bit values make 8 bytes. This has to be asked before the block ends, as the
        // writer is gone afterwards.
        EXPECT_EQ(writer.getPosition(), 8u);
    }
    {
        SPDS::CSpdWriter writer(2, &sender, &user);
        writer.writeString("abc");
        writer.writeBool(true);
        BTI::CByteArray array(3);
        array.getData()[0] = 7;
        array.getData()[1] = 8;
        array.getData()[2] = 9;
        writer.writeByteArray(array);
    }
    ASSERT_EQ(sender.datagrams.size(), 2u);
    EXPECT_EQ(sender.datagrams[0], (Bytes { 1, 0, 0, 0, 5, 0, 0, 0 }));
    // The string is a 16-bit length of 3 and its characters, the bool takes two bytes, and the
    // array has four marker bytes, a 32-bit length of 3 and its content: 5 + 2 + 8 + 3 = 18 bytes.
    EXPECT_EQ(sender.datagrams[1], (Bytes { 3, 0, 'a', 'b', 'c', 1, 0, 0xFF, 0xFF, 0xAA, 0xAA, 3, 0, 0, 0, 7, 8, 9 }));
    EXPECT_EQ(sender.ports, (std::vector<std::uint8_t> { 5, 2 }));
    EXPECT_EQ(sender.callbacks[0], &user);
}

TEST_F(WriterFixture, OneDatagramPerFlushWithContent)
{
    SPDS::CSpdWriter writer(5, &sender, &user);
    // Nothing is written yet, so this must not produce an empty datagram; the second of the two
    // flushes further down checks the same after a send.
    writer.flush();
    EXPECT_TRUE(sender.datagrams.empty());
    writer.writeUChar(1);
    writer.flush();
    writer.flush();
    EXPECT_EQ(writer.getPosition(), 0u);
    writer.writeUChar(2);
    writer.flush();
    EXPECT_EQ(sender.datagrams, (std::vector<Bytes> { Bytes { 1 }, Bytes { 2 } }));
}

TEST_F(WriterFixture, ReleaseAfterFlushSendsNothingMore)
{
    {
        SPDS::CSpdWriter writer(5, &sender, &user);
        writer.writeUChar(1);
        writer.flush();
    }
    // One and not two: the destructor calls send again but finds the payload empty.
    EXPECT_EQ(sender.datagrams.size(), 1u);
}

TEST_F(WriterFixture, WriterOfAClosedLinkReportsTheDrop)
{
    {
        SPDS::CSpdWriter writer(5, nullptr, &user);
        writer.writeUChar(1);
    }
    // The null sender makes the destructor's send report to the callback, once for the one
    // datagram lost.
    EXPECT_EQ(user.failed.load(), 1);
}

TEST_F(WriterFixture, ReadingPastTheEndLeavesValuesAndTurnsNotGood)
{
    SPDS::CSpdReader reader;
    const std::uint8_t two[] = { 1, 2 };
    reader.append(two, 2);
    std::uint32_t value = 77;
    // Four bytes are wanted and two are there, so the value keeps its 77.
    reader.readULong(value);
    EXPECT_EQ(value, 77u);
    EXPECT_FALSE(reader.isGood());
    std::uint8_t b = 5;
    // Once not good, the reader gives out nothing more, not even for a read of a single byte.
    reader.readUChar(b);
    EXPECT_EQ(b, 5);
}

TEST_F(WriterFixture, ReaderTakesBothByteArrayForms)
{
    SPDS::CSpdReader shortForm;
    const std::uint8_t s[] = { 3, 0, 7, 8, 9 };
    shortForm.append(s, sizeof s);
    BTI::CByteArray a;
    shortForm.readByteArray(a);
    ASSERT_EQ(a.getLength(), 3u);
    EXPECT_EQ(a.getData()[2], 9);
    // The bytes come by a block read, which leaves the reader not good at the end.
    EXPECT_TRUE(shortForm.isAtEnd());

    // A long form announcing more than the datagram holds allocates nothing.
    SPDS::CSpdReader lying;
    // After the four marker bytes the length reads 0xFFFFFFFF, while a single byte follows.
    const std::uint8_t l[] = { 0xFF, 0xFF, 0xAA, 0xAA, 0xFF, 0xFF, 0xFF, 0xFF, 1 };
    lying.append(l, sizeof l);
    BTI::CByteArray b;
    lying.readByteArray(b);
    EXPECT_FALSE(lying.isGood());
    EXPECT_EQ(b.getLength(), 0u);
}

TEST_F(WriterFixture, ReaderSeeksInsideTheDatagramOnly)
{
    SPDS::CSpdReader reader;
    const std::uint8_t first[] = { 1, 0 };
    const std::uint8_t second[] = { 2, 0 };
    reader.append(first, 2);
    std::uint16_t v = 0;
    reader.readUShort(v);
    EXPECT_EQ(v, 1);
    // A further frame: reading starts over.
    reader.append(second, 2);
    EXPECT_EQ(reader.getPosition(), 0u);
    // The payload is now 1, 0, 2, 0, so position 2 is the first byte of the second frame.
    reader.setPosition(2);
    reader.readUShort(v);
    EXPECT_EQ(v, 2);
    EXPECT_TRUE(reader.isAtEnd());
    // Reading up to the last byte leaves the reader good; only a read beyond it does not.
    EXPECT_TRUE(reader.isGood());
    // Position 4 equals the size and counts as outside when it is set, although reading up to it
    // was fine.
    reader.setPosition(4);
    EXPECT_FALSE(reader.isGood());
    reader.setPosition(0);
    EXPECT_TRUE(reader.isGood());
    std::uint8_t raw[8] = {};
    // Eight bytes are asked for and four are there: a block read hands over what it has and
    // returns 4, but the short count turns the reader not good.
    EXPECT_EQ(reader.readBlock(raw, 8), 4u);
    EXPECT_FALSE(reader.isGood());
}

} // namespace
