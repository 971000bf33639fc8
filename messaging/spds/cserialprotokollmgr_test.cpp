/*
 * Runs the port manager on a scripted channel registered under its TCP name, so that the bytes it
 * would put on the wire can be compared one by one. Tests call create() themselves, which leaves
 * them room to change the registry or the channel first; ports can be opened only after it. Frames
 * fed to the channel arrive as datagrams at recording users, and what is written to a port comes
 * back from the channel as sent frames. The work happens on framework threads, so a step is
 * followed by settle() before its result is checked.
 */
#include "messaging/spds/cserialprotokollmgr.h"

#include "frame/thm/cthreadmgr.h"
#include "io/iopmgr/ciopointmgr.h"
#include "messaging/spds/cspdcommunicationchannelcontext.h"
#include "messaging/spds/cspdcommunicationchannelsender.h"
#include "messaging/testing/spdstestsupport.h"
#include "oxf/OXFTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace SPDS::test;
using namespace std::chrono_literals;

class ManagerFixture : public oxf::test::Fixture {
protected:
    // The registry must be the instance and hold the channel, and the thread manager must exist,
    // before the manager is created and registered as a thread owner. The USB name is left
    // unregistered on purpose of the lookup test below.
    void SetUp() override
    {
        oxf::test::Fixture::SetUp();
        registry = std::make_unique<IOPMgr::CIOPointMGR>();
        IOPI::IIOPointMGR::setInstance(registry.get());
        registry->registerIOPoint("comHostViaTcpIp", &channel);
        THM::CThreadMGR::createInstance();
        mgr = std::make_unique<SPDS::CSerialProtokollMGR>();
        THM::registerThreadOwner(mgr.get());
    }
    // Ports go before the manager whose links they belong to, and the manager before the threads.
    // An assertion still recorded at the end fails the test, so a test that expects some has to
    // take them itself.
    void TearDown() override
    {
        oxf::test::settle();
        ports.clear();
        mgr.reset();
        THM::CThreadMGR::destroyInstance();
        registry.reset();
        for (const auto& [file, line] : traces.takeAssertions())
            ADD_FAILURE() << "assertion at " << file << ":" << line;
        oxf::test::Fixture::TearDown();
    }

    void create()
    {
        mgr->doCreateSubSystem();
        ASSERT_TRUE(oxf::test::settle());
    }

    // The port is stored even when it is null, so a refused open shows up only in a test that
    // looks at ports. Users are held by pointer, which keeps the returned reference valid while
    // the vector grows.
    CRecordingUser& open(std::uint8_t id)
    {
        users.push_back(std::make_unique<CRecordingUser>());
        CRecordingUser& user = *users.back();
        ports.push_back(mgr->openPort(id, &user));
        user.port = ports.back().get();
        user.tag = id;
        return user;
    }

    // Payloads of the frames sent on one port.
    std::vector<Bytes> sentOn(std::uint8_t port)
    {
        // Taking the sends empties the channel's record, so frames of other ports are lost to
        // later calls. Each send is read as one frame, which does not hold for a "Main" datagram
        // of several frames.
        std::vector<Bytes> out;
        for (const Bytes& f : channel.takeSent()) {
            // The payload starts behind the 7 header bytes: port, reserved byte, last-fragment
            // byte and a four-byte length.
            if (f[0] == port)
                out.emplace_back(f.begin() + 7, f.end());
        }
        return out;
    }

    COsServices services;
    TCSI::CTestTraceController traces;
    CScriptedChannel channel;
    std::unique_ptr<IOPMgr::CIOPointMGR> registry;
    std::unique_ptr<SPDS::CSerialProtokollMGR> mgr;
    std::vector<std::unique_ptr<CRecordingUser>> users;
    std::vector<std::unique_ptr<SPDI::IProtokollPort>> ports;
};

TEST_F(ManagerFixture, LinksTakeTheirPortRanges)
{
    testing::internal::CaptureStdout();
    create();
    const std::string out = testing::internal::GetCapturedStdout();
    // The USB name is asked for and reported as unknown, and the links are then built on the TCP
    // channel.
    EXPECT_NE(out.find("Unregistred IO-Point 'comHostViaUsb' requested!"), std::string::npos) << out;

    SPDS::CSpdCommunicationChannelContext* main = mgr->getLink(0);
    SPDS::CSpdCommunicationChannelContext* monitor = mgr->getLink(1);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(monitor, nullptr);
    EXPECT_EQ(main->getName(), "Main");
    EXPECT_EQ(monitor->getName(), "Monitor");
    for (std::uint8_t id : { 1, 2, 4, 5, 6, 22 })
        open(id);
    for (std::uint8_t id : { 80, 81, 85 })
        open(id);
    for (const auto& port : ports)
        EXPECT_NE(port, nullptr);
    // Ports 0 and 89 were not opened by the test: the manager holds them itself for control and
    // for the tunnel.
    EXPECT_EQ(main->getOpenPortIds(), (std::vector<std::uint8_t> { 0, 1, 2, 4, 5, 6, 22, 89 }));
    EXPECT_EQ(monitor->getOpenPortIds(), (std::vector<std::uint8_t> { 80, 81, 85 }));
    CRecordingUser nobody;
    EXPECT_EQ(mgr->openPort(80, &nobody), nullptr) << "open twice";
    // Drops the assertions recorded up to here, which TearDown would otherwise report as failures.
    traces.takeAssertions();
}

TEST_F(ManagerFixture, WithoutAChannelNoPortOpens)
{
    // This has to come before create(), which looks the channel up. With neither name registered
    // there are no links, and openPort answers null.
    registry->unregisterIOPoint("comHostViaTcpIp");
    create();
    CRecordingUser user;
    EXPECT_EQ(mgr->openPort(2, &user), nullptr);
    EXPECT_EQ(mgr->getLink(0), nullptr);
}

TEST_F(ManagerFixture, ControlPortAnnouncesPortsOnlyOnceThePeerIsAttached)
{
    create();
    CRecordingUser& p2 = open(2);
    open(81);
    ASSERT_TRUE(oxf::test::settle());
    mgr->closePort(*p2.port);
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_TRUE(sentOn(0).empty());
    EXPECT_FALSE(mgr->isPeerAttached());

    // Code 3 from the peer attaches it; until then neither opening nor closing a port sends
    // anything.
    channel.feed(frame(0, true, ulongs({ 3 })));
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_TRUE(mgr->isPeerAttached());
    // The announcement goes link by link, first 0, 2 and 89 of "Main", then 81 of "Monitor". Port
    // 2 is among them although closePort was called on it, as its object still lives in ports.
    std::vector<Bytes> expected;
    for (std::uint32_t id : { 0u, 2u, 89u, 81u })
        expected.push_back(ulongs({ 1, id }));
    EXPECT_EQ(sentOn(0), expected);

    // From now on each change is sent at once: code 1 with the id for an open, code 2 with the id
    // for a close.
    open(7);
    mgr->closePort(*p2.port);
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(sentOn(0), (std::vector<Bytes> { ulongs({ 1, 7 }), ulongs({ 2, 2 }) }));
}

TEST_F(ManagerFixture, ControlPortAnswersTheLivenessQuery)
{
    create();
    // Code 4 is answered with a bare 4, without the 99 that followed it. Code 5 and the single
    // byte, too short for a code, get no answer, and none of the three attaches the peer.
    channel.feed(concat({ frame(0, true, ulongs({ 4, 99 })), frame(0, true, ulongs({ 5 })), frame(0, true, { 1 }) }));
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(sentOn(0), std::vector<Bytes> { (Bytes { 4, 0, 0, 0 }) });
    EXPECT_FALSE(mgr->isPeerAttached());
}

TEST_F(ManagerFixture, MonitorFramesTravelInsidePort89)
{
    create();
    CRecordingUser& p81 = open(81);
    CRecordingUser& p80 = open(80);
    // The inner frame has 7 + 3 = 10 bytes and is the payload of the outer one, which therefore
    // has 17.
    channel.feed(frame(89, true, frame(81, true, { 1, 2, 3 })));
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(p81.takeDatagrams(), std::vector<Bytes> { (Bytes { 1, 2, 3 }) });

    {
        SPDI::CTypedWriterPtr writer = p80.port->createWriter();
        writer->writeUChar(42);
    }
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(sentOn(89), std::vector<Bytes> { frame(80, true, { 42 }) });
    EXPECT_EQ(p80.sent.load(), 1);
}

// "Main" writes the frames of a datagram in one send; "Monitor" gives each
// of its frames to the tunnel alone, one port-89 datagram per frame.
TEST_F(ManagerFixture, MainSendsAllFramesOfADatagramAtOnceMonitorOneFramePerTunnelDatagram)
{
    create();
    CRecordingUser& p5 = open(5);
    CRecordingUser& p80 = open(80);
    {
        SPDI::CTypedWriterPtr writer = p5.port->createWriter();
        // 3000 bytes make fragments of 1886 and 1114, and both frames leave in the same send.
        const Bytes payload(3000, 5);
        writer->writeBlock(payload.data(), static_cast<std::uint32_t>(payload.size()));
    }
    ASSERT_TRUE(oxf::test::settle());
    std::vector<Bytes> sends = channel.takeSent();
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0], concat({ frame(5, false, Bytes(1886, 5)), frame(5, true, Bytes(1114, 5)) }));
    EXPECT_EQ(p5.sent.load(), 1);

    {
        SPDI::CTypedWriterPtr writer = p80.port->createWriter();
        // 2000 bytes make fragments of 1886 and 114. The first inner frame has 1893 bytes, exactly
        // what port 89 carries in one frame, so the tunnel does not cut it again.
        const Bytes payload(2000, 8);
        writer->writeBlock(payload.data(), static_cast<std::uint32_t>(payload.size()));
    }
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(sentOn(89), (std::vector<Bytes> { frame(80, false, Bytes(1886, 8)), frame(80, true, Bytes(114, 8)) }));
    EXPECT_EQ(p80.sent.load(), 1);
}

TEST_F(ManagerFixture, MonitorFrameSplitAcrossTunnelDatagramsIsJoined)
{
    create();
    CRecordingUser& p81 = open(81);
    const Bytes inner = concat({ frame(81, true, { 5, 6 }), frame(81, true, { 7 }) });
    // The cut after 4 bytes falls inside the first 7-byte header, so the link must keep a partial
    // header between tunnel datagrams. The other 13 bytes complete that frame and bring the whole
    // second one.
    channel.feed(frame(89, true, Bytes(inner.begin(), inner.begin() + 4)));
    ASSERT_TRUE(oxf::test::settle());
    channel.feed(frame(89, true, Bytes(inner.begin() + 4, inner.end())));
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(p81.takeDatagrams(), (std::vector<Bytes> { Bytes { 5, 6 }, Bytes { 7 } }));
}

TEST_F(ManagerFixture, MonitorLinkWithoutPcTimesOutAndReopens)
{
    channel.connectOnOpen = false;
    create();
    CRecordingUser& p80 = open(80);
    CRecordingUser& p81 = open(81);
    CRecordingUser& p85 = open(85);
    // "Monitor" counts as connected because its channel is the tunnel, whatever the state of the
    // channel under "Main".
    EXPECT_TRUE(mgr->getLink(1)->getSender().isConnected());
    {
        SPDI::CTypedWriterPtr writer = p80.port->createWriter();
        writer->writeUChar(1);
    }
    ASSERT_TRUE(oxf::test::settle());
    EXPECT_EQ(p80.failed.load(), 0);
    // Just past the ten seconds a frame may stay unconfirmed. Only port 80 had a datagram to fail,
    // but the link going down is told to all three ports, and the link is then up again.
    oxf::test::advance(10010ms);
    EXPECT_EQ(p80.failed.load(), 1);
    EXPECT_EQ(p80.linkDown.load(), 1);
    EXPECT_EQ(p81.linkDown.load(), 1);
    EXPECT_EQ(p85.linkDown.load(), 1);
    EXPECT_TRUE(mgr->getLink(1)->getSender().isConnected());
}

} // namespace
