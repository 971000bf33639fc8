/*
 * Tests one protocol link from port to channel and back: cutting datagrams into frames, joining
 * them again, timeouts, reconnects, back pressure and closing ports. The link runs on its own
 * framework thread above a scripted channel that records sends and plays the peer. With
 * autoConfirm off, a test decides when a send counts as done, which holds later datagrams in the
 * queue. settle() lets the thread finish its work and advance() moves the time, so the timeouts
 * need no real waiting.
 */
#include "messaging/spds/cspdcommunicationchannelcontext.h"

#include "frame/bti/itypedwriter.h"
#include "messaging/spds/cprotokollport.h"
#include "messaging/spds/cspddatagramm.h"
#include "messaging/spds/cspdcommunicationchannelreceiver.h"
#include "messaging/spds/cspdcommunicationchannelsender.h"
#include "messaging/testing/spdstestsupport.h"
#include "oxf/OMThread.h"
#include "oxf/OXFTest.h"
#include "platform/os/Thread.h"

#include <gtest/gtest.h>

#include <future>
#include <latch>
#include <memory>

namespace {

using namespace SPDS::test;
using namespace std::chrono_literals;

// One link on a scripted channel, on a thread of its own.
class LinkFixture : public oxf::test::Fixture {
protected:
    // The link is built while its thread is not yet running; events posted by its construction
    // wait in the queue until start(). A range is given with its upper end first, so ports 0 to 79
    // and 89 to 255 belong to this link.
    void SetUp() override
    {
        oxf::test::Fixture::SetUp();
        thread = std::make_unique<OMThread>("SPD", 0, OXF::defaultStackSize, 100, true);
        link = std::make_unique<SPDS::CSpdCommunicationChannelContext>("Main", &channel, thread.get());
        link->addPortRange(79, 0);
        link->addPortRange(255, 89);
        thread->start();
        ASSERT_TRUE(oxf::test::settle());
    }
    // The ports are closed while their link exists, and the link goes before the thread it posts
    // to. Assertions nobody took fail the test.
    void TearDown() override
    {
        oxf::test::settle();
        ports.clear();
        link.reset();
        thread.reset();
        for (const auto& [file, line] : traces.takeAssertions())
            ADD_FAILURE() << "assertion at " << file << ":" << line;
        oxf::test::Fixture::TearDown();
    }

    CRecordingUser& open(std::uint8_t id)
    {
        users.push_back(std::make_unique<CRecordingUser>());
        CRecordingUser& user = *users.back();
        ports.push_back(link->openPort(id, &user));
        user.port = ports.back().get();
        user.tag = id;
        return user;
    }

    // Byte i holds i modulo 256, so a lost, doubled or swapped piece shows after joining. The
    // datagram is handed over when the writer goes out of scope at the end.
    void sendBytes(SPDI::IProtokollPort& port, std::size_t count)
    {
        Bytes payload(count);
        for (std::size_t i = 0; i < count; ++i)
            payload[i] = static_cast<std::uint8_t>(i);
        SPDI::CTypedWriterPtr writer = port.createWriter();
        writer->writeBlock(payload.data(), static_cast<std::uint32_t>(count));
    }

    COsServices services;
    TCSI::CTestTraceController traces;
    CScriptedChannel channel;
    std::unique_ptr<OMThread> thread;
    std::unique_ptr<SPDS::CSpdCommunicationChannelContext> link;
    // Declared before ports, so that on destruction the ports close before the users they report
    // to are gone.
    std::vector<std::unique_ptr<CRecordingUser>> users;
    std::vector<std::unique_ptr<SPDS::CProtokollPort>> ports;
};

TEST_F(LinkFixture, OpensTheChannelAndWaitsForAHeader)
{
    EXPECT_EQ(channel.getOpens(), 1);
    EXPECT_TRUE(link->getSender().isConnected());
    EXPECT_TRUE(channel.hasPendingReceive());
    // Seven bytes is one frame header: the receiver asks for that much first and learns the
    // payload length from it.
    EXPECT_EQ(channel.pendingReceiveLength(), 7u);
}

TEST_F(LinkFixture, PortsOutsideTheRangesAreRefused)
{
    CRecordingUser user;
    // 80 and 88 are the two ends of the gap between the ranges; 79 and 255 are the outermost ids
    // still accepted.
    EXPECT_EQ(link->openPort(80, &user), nullptr);
    EXPECT_EQ(link->openPort(88, &user), nullptr);
    EXPECT_NE(link->openPort(79, &user), nullptr);
    EXPECT_NE(link->openPort(255, &user), nullptr);
}

// Frame sizes include the 7 header bytes, so a payload of 1 byte is listed as a frame of 8.
struct FrameCase {
    std::uint8_t port;
    std::size_t payload;
    std::vector<std::pair<std::size_t, std::uint8_t>> frames; // frame size, last fragment
};

TEST_F(LinkFixture, DatagramsAreCutIntoFramesOfBoundedSize)
{
    // A frame holds up to 1886 payload bytes, or 1893 on port 89, where a full frame of another
    // link has to fit. One byte more gives a second frame of 7 + 1 = 8 bytes. 3772 is exactly 2 *
    // 1886 and must not bring an empty third frame.
    const FrameCase cases[] = {
        { 5, 1886, { { 1893, 1 } } },
        { 5, 1887, { { 1893, 0 }, { 8, 1 } } },
        { 5, 3772, { { 1893, 0 }, { 1893, 1 } } },
        { 89, 1893, { { 1900, 1 } } },
        { 89, 1894, { { 1900, 0 }, { 8, 1 } } },
        { 5, 1, { { 8, 1 } } },
    };
    CRecordingUser& p5 = open(5);
    CRecordingUser& p89 = open(89);
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "port " << int(c.port) << ", " << c.payload << " bytes");
        sendBytes(*(c.port == 5 ? p5.port : p89.port), c.payload);
        ASSERT_TRUE(oxf::test::settle());
        std::vector<Bytes> sent = channel.takeSent();
        ASSERT_EQ(sent.size(), c.frames.size());
        Bytes joined;
        for (std::size_t i = 0; i < sent.size(); ++i) {
            const Bytes& f = sent[i];
            ASSERT_EQ(f.size(), c.frames[i].first);
            EXPECT_EQ(f[0], c.port);
            EXPECT_EQ(f[1], 0) << "reserved byte";
            EXPECT_EQ(f[2], c.frames[i].second);
            // The length is little-endian and counts the payload only, without the header.
            const std::uint32_t length = f[3] | (f[4] << 8) | (f[5] << 16) | (f[6] << 24);
            EXPECT_EQ(length, f.size() - 7);
            joined.insert(joined.end(), f.begin() + 7, f.end());
        }
        ASSERT_EQ(joined.size(), c.payload);
        for (std::size_t i = 0; i < joined.size(); ++i)
            ASSERT_EQ(joined[i], static_cast<std::uint8_t>(i));
    }
    // One report per datagram, not per frame: four of the cases use port 5 and two use port 89.
    EXPECT_EQ(p5.sent.load(), 4);
    EXPECT_EQ(p89.sent.load(), 2);
}

// The frames one channel send holds, in order.
std::vector<Bytes> framesOf(const Bytes& sent)
{
    std::vector<Bytes> frames;
    // Fewer than 7 bytes left cannot hold a header, which ends the walk.
    for (std::size_t at = 0; at + 7 <= sent.size();) {
        const std::uint32_t length = sent[at + 3] | (sent[at + 4] << 8) | (sent[at + 5] << 16) | (sent[at + 6] << 24);
        frames.emplace_back(sent.begin() + static_cast<std::ptrdiff_t>(at),
            sent.begin() + static_cast<std::ptrdiff_t>(at + 7 + length));
        // A frame with 1886 payload bytes at offset 0 puts the next header at offset 1893.
        at += 7 + length;
    }
    return frames;
}

// A link on a byte stream sends the frames of a datagram together, a few at
// a time, each send with its own timeout; onSent comes after the last.
TEST_F(LinkFixture, AStreamLinkSendsTheFramesOfADatagramTogether)
{
    // A channel and thread apart from the fixture's, because the number of frames per write, 3
    // here, is fixed when a link is constructed.
    CScriptedChannel stream;
    stream.autoConfirm = false;
    OMThread streamThread("Stream", 0, OXF::defaultStackSize, 100, true);
    auto streamLink = std::make_unique<SPDS::CSpdCommunicationChannelContext>("Stream", &stream, &streamThread, 3);
    streamLink->addPortRange(79, 0);
    streamThread.start();
    ASSERT_TRUE(oxf::test::settle());
    CRecordingUser user;
    std::unique_ptr<SPDS::CProtokollPort> port = streamLink->openPort(2, &user);
    user.port = port.get();

    // Five frames: three in the first send, two in the second.
    const std::size_t size = 4 * 1886 + 5;
    // 7549 bytes make four full frames and one with the last 5 bytes. The first send has 3 * 1893
    // = 5679 bytes, the second 1893 + 12 = 1905.
    sendBytes(*port, size);
    ASSERT_TRUE(oxf::test::settle());
    std::vector<Bytes> sends = stream.takeSent();
    ASSERT_EQ(sends.size(), 1u);
    std::vector<Bytes> frames = framesOf(sends[0]);
    ASSERT_EQ(frames.size(), 3u);
    // Nine seconds pass before each of the two confirmations, 18 in all. The link stays up only
    // because the second send starts a new ten-second timeout.
    oxf::test::advance(9000ms);
    stream.confirm();
    ASSERT_TRUE(oxf::test::settle());
    // Part of the datagram is still to go, so its user hears nothing yet.
    EXPECT_EQ(user.sent.load(), 0);
    sends = stream.takeSent();
    ASSERT_EQ(sends.size(), 1u);
    for (const Bytes& f : framesOf(sends[0]))
        frames.push_back(f);
    oxf::test::advance(9000ms);
    EXPECT_EQ(stream.getCloses(), 0);
    stream.confirm();
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(user.sent.load(), 1);

    ASSERT_EQ(frames.size(), 5u);
    Bytes joined;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i][0], 2);
        // Only the frame that ends the datagram carries the last-fragment mark, although the
        // frames are spread over two sends.
        EXPECT_EQ(frames[i][2], i + 1 == frames.size() ? 1 : 0);
        EXPECT_EQ(frames[i].size(), i + 1 == frames.size() ? 12u : 1893u);
        joined.insert(joined.end(), frames[i].begin() + 7, frames[i].end());
    }
    ASSERT_EQ(joined.size(), size);
    for (std::size_t i = 0; i < joined.size(); ++i)
        ASSERT_EQ(joined[i], static_cast<std::uint8_t>(i));

    // A datagram of one frame is one send of that frame.
    sendBytes(*port, 4);
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(stream.takeSent(), std::vector<Bytes> { frame(2, true, { 0, 1, 2, 3 }) });
    stream.confirm();
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(user.sent.load(), 2);
    // The port closes before its link, and both are gone before the local thread and channel are
    // destroyed.
    port.reset();
    streamLink.reset();
}

TEST_F(LinkFixture, FramesAreReassembledPerPort)
{
    std::vector<int> order;
    CRecordingUser& p2 = open(2);
    CRecordingUser& p22 = open(22);
    p2.sharedOrder = &order;
    p22.sharedOrder = &order;
    // Port 22's whole datagram sits between fragments of port 2. Each port collects on its own, so
    // 22 is delivered first and port 2 gets 1 to 5 in one piece once its last fragment is in.
    channel.feed(concat(
        { frame(2, false, { 1, 2 }), frame(22, true, { 9 }), frame(2, false, { 3 }, 0xAB), frame(2, true, { 4, 5 }) }));
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(order, (std::vector<int> { 22, 2 }));
    EXPECT_EQ(p22.takeDatagrams(), std::vector<Bytes> { Bytes { 9 } });
    EXPECT_EQ(p2.takeDatagrams(), std::vector<Bytes> { (Bytes { 1, 2, 3, 4, 5 }) });
}

TEST_F(LinkFixture, EmptyAndClosedPortFramesAreSkipped)
{
    CRecordingUser& p2 = open(2);
    // A header announcing 0 bytes is dropped; the next 7 bytes are a header.
    channel.feed(frame(2, true, {}));
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_TRUE(link->getReceiver().isInReceiveHeader());
    // Nobody has port 7 open, yet its 3 payload bytes must be read off the channel, or they would
    // be taken for the start of the next header.
    channel.feed(concat({ frame(7, true, { 1, 2, 3 }), frame(2, true, { 42 }) }));
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(p2.takeDatagrams(), std::vector<Bytes> { Bytes { 42 } });
    // Any non-zero last-fragment byte ends the datagram.
    Bytes f = frame(2, true, { 43 });
    f[2] = 7;
    channel.feed(f);
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(p2.takeDatagrams(), std::vector<Bytes> { Bytes { 43 } });
    // An empty last fragment ends the datagram before it; an empty one that
    // is not last adds nothing.
    channel.feed(concat({ frame(2, false, { 1, 2 }), frame(2, false, {}), frame(2, true, {}), frame(2, true, { 3 }) }));
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(p2.takeDatagrams(), (std::vector<Bytes> { Bytes { 1, 2 }, Bytes { 3 } }));
    EXPECT_TRUE(link->getReceiver().isInReceiveHeader());
}

TEST_F(LinkFixture, AnOverlongFrameDropsTheLinkBeforeAnythingIsAllocated)
{
    CRecordingUser& p2 = open(2);
    Bytes header = frame(2, true, {});
    // Bytes 3 to 6 are the length, low byte first: 0x7FFFFFFF, or 2147483647 bytes. The header
    // alone is enough to close the link; no payload is ever fed.
    header[3] = 0xFF;
    header[4] = 0xFF;
    header[5] = 0xFF;
    header[6] = 0x7F;
    channel.feed(header);
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(channel.getCloses(), 1);
    EXPECT_EQ(p2.linkDown.load(), 1);
    // The link opened again and reads the next header.
    EXPECT_EQ(channel.getOpens(), 2);
    channel.feed(frame(2, true, { 1 }));
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(p2.takeDatagrams(), std::vector<Bytes> { Bytes { 1 } });
}

TEST_F(LinkFixture, FrameLimitIsPerPort)
{
    CRecordingUser& p2 = open(2);
    CRecordingUser& p89 = open(89);
    // Both largest payloads pass, 1893 on port 89 and 1886 on port 2. A single byte more on port 2
    // closes the link, and nothing of that frame is delivered.
    channel.feed(frame(89, true, Bytes(1893, 1)));
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(p89.takeDatagrams().size(), 1u);
    channel.feed(frame(2, true, Bytes(1886, 1)));
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(p2.takeDatagrams().size(), 1u);
    EXPECT_EQ(channel.getCloses(), 0);
    channel.feed(frame(2, true, Bytes(1887, 1)));
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(channel.getCloses(), 1);
    EXPECT_TRUE(p2.takeDatagrams().empty());
}

TEST_F(LinkFixture, UnconfirmedFrameClosesTheLinkAfterTenSeconds)
{
    channel.autoConfirm = false;
    CRecordingUser& p2 = open(2);
    CRecordingUser& p5 = open(5);
    // The first datagram goes out and stays unconfirmed; the two of port 5 wait behind it.
    sendBytes(*p2.port, 10);
    sendBytes(*p5.port, 10);
    sendBytes(*p5.port, 10);
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(channel.takeSent().size(), 1u);
    // 9990 ms and then 20 more put the check on both sides of the ten seconds.
    oxf::test::advance(9990ms);
    EXPECT_EQ(channel.getCloses(), 0);
    oxf::test::advance(20ms);
    EXPECT_EQ(channel.getCloses(), 1);
    // Failures are counted per datagram, the queued ones included, while the link going down is
    // reported once per port.
    EXPECT_EQ(p2.failed.load(), 1);
    EXPECT_EQ(p5.failed.load(), 2);
    EXPECT_EQ(p2.linkDown.load(), 1);
    EXPECT_EQ(p5.linkDown.load(), 1);
    EXPECT_EQ(channel.getOpens(), 2);
    EXPECT_TRUE(link->getSender().isConnected());
}

TEST_F(LinkFixture, EachFrameHasItsOwnTimeout)
{
    channel.autoConfirm = false;
    CRecordingUser& p2 = open(2);
    // 1887 bytes need two frames, and this link sends one at a time, so the second leaves only
    // after the first confirmation.
    sendBytes(*p2.port, 1887);
    ASSERT_TRUE(oxf::test::settle());
    oxf::test::advance(9000ms);
    channel.confirm();
    oxf::test::advance(9000ms);
    EXPECT_EQ(channel.getCloses(), 0);
    channel.confirm();
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(p2.sent.load(), 1);
    // With nothing left on the wire no timeout may be running, so even twenty seconds do not close
    // the link.
    oxf::test::advance(20000ms);
    EXPECT_EQ(channel.getCloses(), 0);
}

TEST_F(LinkFixture, DatagramsQueuedBehindAFrameLeaveInOrder)
{
    channel.autoConfirm = false;
    CRecordingUser& p2 = open(2);
    CRecordingUser& p5 = open(5);
    sendBytes(*p2.port, 1);
    ASSERT_TRUE(oxf::test::settle());
    sendBytes(*p5.port, 2);
    sendBytes(*p2.port, 3);
    sendBytes(*p5.port, 4);
    ASSERT_TRUE(oxf::test::settle());
    // The frame already on the wire is not counted as queued.
    EXPECT_EQ(link->getSender().getQueuedCount(), 3u);
    std::vector<std::size_t> sizes;
    // Each confirmation lets exactly one waiting datagram out. The payload sizes 1 to 4 name the
    // datagrams, so the list shows the order across both ports.
    for (int i = 0; i < 4; ++i) {
        for (const Bytes& f : channel.takeSent())
            sizes.push_back(f.size() - 7);
        channel.confirm();
        ASSERT_TRUE(oxf::test::settle());
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t> { 1, 2, 3, 4 }));
    EXPECT_EQ(p2.sent.load(), 2);
    EXPECT_EQ(p5.sent.load(), 2);
}

TEST_F(LinkFixture, DatagramSentWhileTheLinkIsDownFailsAtOnce)
{
    CRecordingUser& p2 = open(2);
    // Must be set before the peer leaves: the link opens its channel again by itself and would
    // otherwise be connected at once.
    channel.connectOnOpen = false;
    channel.peerLeaves();
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_FALSE(link->getSender().isConnected());
    EXPECT_EQ(p2.linkDown.load(), 1);
    sendBytes(*p2.port, 5);
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(p2.failed.load(), 1);
    EXPECT_TRUE(channel.takeSent().empty());
    // Nothing waits for the next connection.
    channel.connect();
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_TRUE(channel.takeSent().empty());
}

TEST_F(LinkFixture, ClosedPortGetsNothingMore)
{
    CRecordingUser& p2 = open(2);
    // Destroying the port object is what closes it; the user itself lives on in users and can
    // still be asked.
    ports.clear();
    EXPECT_FALSE(link->isPortOpen(2));
    channel.feed(frame(2, true, { 1 }));
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(p2.received.load(), 0);
    // The id can be opened again.
    CRecordingUser again;
    EXPECT_NE(link->openPort(2, &again), nullptr);
}

} // namespace

namespace {

TEST_F(LinkFixture, DatagramsBeyondTheRecordPoolFailAtOnce)
{
    channel.autoConfirm = false;
    CRecordingUser& p2 = open(2);
    // 1024 of the 1030 datagrams take up every record, one on the wire and the rest queued, which
    // leaves 6 to fail at once. When the peer leaves, the other 1024 fail too and all records
    // return to the pool.
    for (int i = 0; i < 1030; ++i)
        sendBytes(*p2.port, 1);
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(p2.failed.load(), 6);
    EXPECT_EQ(SPDS::CSpdDatagramm::getFreeCount(), 0u);
    channel.peerLeaves();
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(p2.failed.load(), 1030);
    EXPECT_EQ(SPDS::CSpdDatagramm::getFreeCount(), SPDS::CSpdDatagramm::kPoolSize);
}

// A peer sending faster than a port's user reads is held back in the
// channel: nothing is dropped, and the other ports' frames behind wait.
TEST_F(LinkFixture, AFullReceiveQueueStopsTheReadingUntilItsUserTakesSome)
{
    CRecordingUser& p2 = open(2);
    CRecordingUser& p22 = open(22);
    SPDI::IProtokollPort* port2 = p2.port;
    p2.port = nullptr; // the user takes its datagrams when the test says so
    const std::size_t sent = SPDS::kMaxQueuedDatagrams + 10;
    Bytes stream;
    for (std::size_t i = 0; i < sent; ++i) {
        // The number takes two bytes, low byte first, so order and completeness can be checked
        // beyond 255 datagrams.
        const Bytes f = frame(2, true, { static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8) });
        stream.insert(stream.end(), f.begin(), f.end());
    }
    const Bytes behind = frame(22, true, { 9 });
    stream.insert(stream.end(), behind.begin(), behind.end());
    testing::internal::CaptureStdout();
    channel.feed(stream);
    ASSERT_TRUE(oxf::test::settle());
    oxf::test::advance(100ms);
    EXPECT_EQ(ports[0]->getQueuedCount(), SPDS::kMaxQueuedDatagrams);
    // The link holds back by not asking the channel for more; the unread bytes, port 22's frame
    // among them, stay there.
    EXPECT_FALSE(channel.hasPendingReceive());
    EXPECT_EQ(p22.received.load(), 0);

    // Counts across the calls of take, so each call expects the numbers to go on where the last
    // one stopped.
    std::size_t taken = 0;
    auto take = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i, ++taken) {
            SPDI::CTypedReaderPtr reader = port2->getNextReceived();
            ASSERT_FALSE(reader.isEmpty());
            std::uint16_t number = 0;
            reader->readUShort(number);
            ASSERT_EQ(number, taken);
        }
    };
    // A little room is not enough to read on: each datagram would stop it again.
    take(SPDS::kMaxQueuedDatagrams - SPDS::kResumeQueuedDatagrams - 1);
    // One datagram more than kResumeQueuedDatagrams is still queued here, so the reading stays
    // stopped. Taking one more reaches that mark and starts it again.
    oxf::test::advance(100ms);
    EXPECT_FALSE(channel.hasPendingReceive());
    take(1);
    oxf::test::advance(100ms);
    EXPECT_EQ(p22.takeDatagrams(), std::vector<Bytes> { Bytes { 9 } });
    EXPECT_TRUE(channel.hasPendingReceive());
    take(sent - taken);
    EXPECT_TRUE(port2->getNextReceived().isEmpty());
    // Holding back is normal operation and must not print anything.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(channel.getCloses(), 0);
}

// A peer that leaves while the reading waits does not leave it waiting for
// the next peer.
TEST_F(LinkFixture, TheNextPeerIsReadWhateverTheQueueTheLastOneFilled)
{
    CRecordingUser& p2 = open(2);
    p2.port = nullptr;
    Bytes stream;
    // Exactly the limit is enough to stop the reading; no datagram beyond it is needed.
    for (std::size_t i = 0; i < SPDS::kMaxQueuedDatagrams; ++i) {
        const Bytes f = frame(2, true, { 1 });
        stream.insert(stream.end(), f.begin(), f.end());
    }
    channel.feed(stream);
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_FALSE(channel.hasPendingReceive());
    // The channel connects again as soon as the link opens it.
    channel.peerLeaves();
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(channel.getOpens(), 2);
    // The queue is still as full as before; the new connection alone starts the reading again.
    EXPECT_TRUE(channel.hasPendingReceive());
    // Its datagrams are queued behind the others, beyond the limit rather than lost.
    channel.feed(frame(2, true, { 2 }));
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(ports[0]->getQueuedCount(), SPDS::kMaxQueuedDatagrams + 1);
}

// Holds a framework thread in one step, outside every lock of the link,
// until released: what is posted meanwhile waits in the thread's queue.
class CThreadHold : public OMReactive {
public:
    // Returns only once the thread is inside consumeEvent. The thread must already be running and
    // must not be the caller's own, or the wait would never end.
    explicit CThreadHold(OMThread* thread)
        : OMReactive(thread)
    {
        gen(new OMEvent(1, this));
        mHeld.wait();
    }
    void release() { mRelease.count_down(); }
    // Runs on the held thread and blocks it until release(). Without that call the thread, and any
    // settle() waiting for it, would stay stuck.
    OMTakeResult consumeEvent(OMEvent&) override
    {
        mHeld.count_down();
        mRelease.wait();
        return OMTakeResult::Consumed;
    }

private:
    // A latch cannot be set again, so one object holds the thread once.
    std::latch mHeld { 1 };
    std::latch mRelease { 1 };
};

// A user may go once its port is closed. What it handed over before still
// leaves, but nothing of it reaches the user any more, wherever it was: on
// the wire, queued, or still on its way to the link's thread.
TEST_F(LinkFixture, AClosedPortsUserHearsNothingMoreOfItsDatagrams)
{
    channel.autoConfirm = false;
    CRecordingUser gone;
    auto gonePort = link->openPort(2, &gone);
    CRecordingUser& other = open(5);
    // Sizes identify the datagrams: 1 is on the wire, 2 and 3 are queued in the sender.
    sendBytes(*gonePort, 1);
    sendBytes(*gonePort, 2);
    sendBytes(*other.port, 3);
    ASSERT_TRUE(oxf::test::settle());
    ASSERT_EQ(link->getSender().getQueuedCount(), 2u);

    // With the thread held, datagram 4 stays in the thread's event queue while its port closes,
    // which is the third place it can be caught in.
    CThreadHold hold(thread.get());
    sendBytes(*gonePort, 4);
    gonePort.reset();
    // The next user of the id hears of its own datagrams.
    CRecordingUser& next = open(2);
    sendBytes(*next.port, 5);
    hold.release();
    ASSERT_TRUE(oxf::test::settle());

    std::vector<std::size_t> sizes;
    // Three confirmations bring out 2, 3 and 4 after the 1 already sent; the extra read below
    // collects 4. Datagram 5 is still queued.
    for (int i = 0; i < 3; ++i) {
        for (const Bytes& f : channel.takeSent())
            sizes.push_back(f.size() - 7);
        channel.confirm();
        ASSERT_TRUE(oxf::test::settle());
    }
    for (const Bytes& f : channel.takeSent())
        sizes.push_back(f.size() - 7);
    EXPECT_EQ(sizes, (std::vector<std::size_t> { 1, 2, 3, 4 }));
    // This fails both 4 and 5. Only 5 belongs to the new user of port 2, so it counts one failure
    // and the old user none.
    channel.peerLeaves();
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(gone.sent.load(), 0);
    EXPECT_EQ(gone.failed.load(), 0);
    EXPECT_EQ(other.sent.load(), 1);
    EXPECT_EQ(next.failed.load(), 1);
}

// Reports a datagram sent only when let go, and whether its port was still
// open when it was done.
class CGatedUser : public CRecordingUser {
public:
    // Runs on the link's thread and keeps it inside the callback until the test counts letGo down;
    // entered tells the test that it is there.
    void onSent() override
    {
        entered.count_down();
        letGo.wait();
        // Read after the gate and before returning: a close that did not wait would already have
        // set the flag.
        openWhileInside = !closed.load();
        CRecordingUser::onSent();
    }
    std::latch entered { 1 };
    std::latch letGo { 1 };
    std::atomic<bool> closed { false };
    bool openWhileInside = false;
};

// Closing a port on another thread waits for the callback under way, so
// that its user can go as soon as the close returns.
TEST_F(LinkFixture, ClosingAPortWaitsForItsCallbackUnderWay)
{
    auto user = std::make_unique<CGatedUser>();
    auto port = link->openPort(2, user.get());
    sendBytes(*port, 1);
    // The close must start while the callback is under way, not before it.
    user->entered.wait();
    std::promise<void> closedPromise;
    std::future<void> closedFuture = closedPromise.get_future();
    platform::os::Thread closer;
    // The flag and the promise are set after reset() returns, so both stand for a finished close.
    ASSERT_TRUE(closer.start([&] {
        port.reset();
        user->closed = true;
        closedPromise.set_value();
    }));
    // A close that does not wait is done long before this.
    EXPECT_EQ(closedFuture.wait_for(200ms), std::future_status::timeout);
    user->letGo.count_down();
    closer.join();
    EXPECT_TRUE(user->openWhileInside);
    EXPECT_EQ(user->sent.load(), 1);
    ASSERT_TRUE(oxf::test::settle());
}

// A user that closes its own port from its callback, on the link's thread.
class CSelfClosingUser : public CRecordingUser {
public:
    // The close runs on the very thread that is in the callback. If it waited for that callback as
    // a close from another thread does, it would wait for itself.
    void onSent() override
    {
        CRecordingUser::onSent();
        own.reset();
    }
    // The user owns its port so that it can destroy it from inside the callback; after that the
    // pointer is null.
    std::unique_ptr<SPDS::CProtokollPort> own;
};

TEST_F(LinkFixture, ACallbackMayCloseItsOwnPort)
{
    channel.autoConfirm = false;
    CSelfClosingUser user;
    user.own = link->openPort(2, &user);
    sendBytes(*user.own, 1);
    sendBytes(*user.own, 2);
    ASSERT_TRUE(oxf::test::settle());
    // The first confirmation leads to onSent, which closes the port. The second datagram was
    // handed over before and still leaves, but its confirmation reaches nobody, hence two sends
    // and one report.
    channel.confirm();
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_FALSE(link->isPortOpen(2));
    channel.confirm();
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(channel.takeSent().size(), 2u);
    EXPECT_EQ(user.sent.load(), 1);
}

} // namespace
