#pragma once

// For the tests of the message controller, the script interpreter and the
// other users of the serial protocol: the text strings of their datagrams,
// and a manager booted over the fake protocol.

#include "frame/thm/cthreadmgr.h"
#include "messaging/testing/cfakeprotocol.h"
#include "oxf/TestRunner.h"
#include "oxf/OXFTest.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace MGCTest {

// A standard text string: 16-bit little-endian length, then the bytes.
inline std::string textString(const std::string& text)
{
    std::string bytes;
    bytes.push_back(static_cast<char>(text.size() & 0xFF));
    bytes.push_back(static_cast<char>((text.size() >> 8) & 0xFF));
    return bytes + text;
}

// The strings of a datagram, one after the other.
inline std::vector<std::string> strings(const std::string& datagram)
{
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at + 2 <= datagram.size()) {
        const std::size_t n = static_cast<unsigned char>(datagram[at])
            | (static_cast<std::size_t>(static_cast<unsigned char>(datagram[at + 1])) << 8);
        at += 2;
        out.push_back(datagram.substr(at, n));
        at += n;
    }
    return out;
}

// A manager on a thread of its own over the fake protocol, taken through
// its create, resolve and initialise steps there (a thread manager must
// exist); what the PC does while the ports are open but the manager is not
// initialised yet runs between the two. Gone in reverse: the manager, then
// the protocol.
template <class Manager> class CBootedManager {
public:
    explicit CBootedManager(std::function<void(SPDI::test::CFakeProtocol&)> beforeInitialize = {})
    {
        THM::registerThreadOwner(protocol.get());
        THM::registerThreadOwner(manager.get());
        mRunner = std::make_unique<oxf::test::Runner>(manager->getThread());
        onManager([this] {
            manager->doCreateSubSystem();
            resolved = manager->doResolveRelations();
        });
        if (beforeInitialize) {
            beforeInitialize(*protocol);
            oxf::test::settle();
        }
        onManager([this] { manager->doInitialize(SYMI::CConfirmationTokenPtr()); });
    }
    ~CBootedManager()
    {
        oxf::test::settle();
        mRunner.reset();
        manager.reset();
        protocol.reset();
    }

    // Runs the work on the manager's thread and waits until all is quiet.
    void onManager(std::function<void()> work)
    {
        mRunner->post(std::move(work));
        oxf::test::settle();
    }

    std::unique_ptr<SPDI::test::CFakeProtocol> protocol = std::make_unique<SPDI::test::CFakeProtocol>();
    std::unique_ptr<Manager> manager = std::make_unique<Manager>();
    bool resolved = false;

private:
    std::unique_ptr<oxf::test::Runner> mRunner;
};

} // namespace MGCTest
