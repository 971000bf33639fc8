// The byte stream of a link as a peer sends it: cut into frames, the
// frames joined into datagrams for the open ports, each datagram read out
// by its port's user.

#include "fuzz/cfuzzenvironment.h"
#include "messaging/spds/cprotokollport.h"
#include "messaging/spds/cspdcommunicationchannelcontext.h"
#include "messaging/testing/spdstestsupport.h"
#include "oxf/OMThread.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FUZZ::useFramework();
    SPDS::test::CScriptedChannel channel;
    auto thread = std::make_unique<OMThread>("SPD", 0, OXF::defaultStackSize, 100, true);
    auto link = std::make_unique<SPDS::CSpdCommunicationChannelContext>("Main", &channel, thread.get());
    link->addPortRange(79, 0);
    link->addPortRange(255, 89);
    thread->start();
    FUZZ::settle();

    std::vector<std::unique_ptr<SPDS::test::CRecordingUser>> users;
    std::vector<std::unique_ptr<SPDS::CProtokollPort>> ports;
    for (std::uint8_t id : { 0, 2, 5, 6, 22, 89 }) {
        users.push_back(std::make_unique<SPDS::test::CRecordingUser>());
        ports.push_back(link->openPort(id, users.back().get()));
        users.back()->port = ports.back().get();
    }
    channel.feed(SPDS::test::Bytes(data, data + size));
    FUZZ::settle();

    ports.clear();
    link.reset();
    thread.reset();
    FUZZ::settle();
    return 0;
}
