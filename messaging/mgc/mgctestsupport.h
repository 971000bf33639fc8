#pragma once

// For the tests of the message controller, the script interpreter and the
// other users of the serial protocol: a serial protocol manager whose ports
// the test feeds and reads by hand, and a manager booted over it.

#include "frame/thm/cthreadmgr.h"
#include "messaging/msbi/msbitestsupport.h"
#include "messaging/spdi/iprotokollcb.h"
#include "messaging/spdi/iprotokollport.h"
#include "messaging/spdi/iserialprotokollmgr.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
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
        const std::size_t n = static_cast<unsigned char>(datagram[at]) |
                              (static_cast<std::size_t>(static_cast<unsigned char>(datagram[at + 1])) << 8);
        at += 2;
        out.push_back(datagram.substr(at, n));
        at += n;
    }
    return out;
}

class CFakeProtocol;

class CFakePort : public SPDI::IProtokollPort {
public:
    CFakePort(std::uint8_t id, SPDI::IProtokollCB* callback, CFakeProtocol& owner)
        : mId(id), mCallback(callback), mOwner(owner)
    {
    }
    ~CFakePort() override;

    SPDI::CTypedReaderPtr getNextReceived() override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mInbound.empty())
            return SPDI::CTypedReaderPtr();
        auto* reader = new COwnedReader(std::move(mInbound.front()));
        mInbound.pop_front();
        return SPDI::CTypedReaderPtr(reader);
    }
    SPDI::CTypedWriterPtr createWriter() override { return SPDI::CTypedWriterPtr(new CRecordingWriter(*this)); }
    std::uint8_t getPortId() const override { return mId; }
    SPDI::IProtokollCB* getCallback() const override { return mCallback; }

    // Queues the datagrams, then tells the user once.
    void deliver(const std::vector<std::string>& datagrams)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            for (const std::string& d : datagrams)
                mInbound.push_back(d);
        }
        mCallback->onReceived();
    }
    void deliver(const std::string& datagram) { deliver(std::vector<std::string>{datagram}); }

    std::vector<std::string> takeSent()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mSent, {});
    }

private:
    class COwnedReader : public SERI::CBinaryBufferReader {
    public:
        explicit COwnedReader(std::string bytes) : mBytes(std::move(bytes))
        {
            setBuffer(mBytes.data(), static_cast<std::int32_t>(mBytes.size()));
        }

    private:
        std::string mBytes;
    };

    struct CBytes {
        std::string bytes;
    };

    // One datagram per flush (and at its end, when something is left).
    class CRecordingWriter : private CBytes, public SERI::CBinaryBufferWriter {
    public:
        explicit CRecordingWriter(CFakePort& port) : CBinaryBufferWriter(bytes), mPort(port) {}
        ~CRecordingWriter() override { flush(); }
        void flush() override
        {
            CBinaryBufferWriter::flush();
            if (bytes.empty())
                return;
            {
                std::lock_guard<std::mutex> lock(mPort.mMutex);
                mPort.mSent.push_back(bytes);
            }
            bytes.clear();
            mPort.mCallback->onSent();
        }

    private:
        CFakePort& mPort;
    };

    std::uint8_t mId;
    SPDI::IProtokollCB* mCallback;
    CFakeProtocol& mOwner;
    std::mutex mMutex;
    std::deque<std::string> mInbound;
    std::vector<std::string> mSent;
};

class CFakeProtocol : public SPDI::ISerialProtokollMGR {
public:
    CFakeProtocol() { SPDI::ISerialProtokollMGR::setInstance(this); }
    ~CFakeProtocol() override { SPDI::ISerialProtokollMGR::clearInstance(this); }

    std::string getName() const override { return "SPD"; }
    int getDefaultPriority() const override { return 12; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CConfirmationTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}

    void closePort(SPDI::IProtokollPort& port) override { closed.push_back(port.getPortId()); }
    std::unique_ptr<SPDI::IProtokollPort> openPort(std::uint8_t portId, SPDI::IProtokollCB* callback) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (refused.count(portId) != 0 || mPorts.count(portId) != 0)
            return nullptr;
        auto port = std::make_unique<CFakePort>(portId, callback, *this);
        mPorts[portId] = port.get();
        return port;
    }

    CFakePort* port(std::uint8_t id)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        auto found = mPorts.find(id);
        return found != mPorts.end() ? found->second : nullptr;
    }
    void forget(CFakePort* port)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (auto it = mPorts.begin(); it != mPorts.end(); ++it) {
            if (it->second == port) {
                mPorts.erase(it);
                break;
            }
        }
    }

    std::map<std::uint8_t, bool> refused;
    std::vector<std::uint8_t> closed;

private:
    std::mutex mMutex;
    std::map<std::uint8_t, CFakePort*> mPorts;
};

inline CFakePort::~CFakePort()
{
    mOwner.forget(this);
}

// A manager on a thread of its own over the fake protocol, taken through
// its create, resolve and initialise steps there (a thread manager must
// exist). Gone in reverse: the manager, then the protocol.
template <class Manager>
class CBootedManager {
public:
    CBootedManager()
    {
        THM::registerThreadOwner(protocol.get());
        THM::registerThreadOwner(manager.get());
        mRunner = std::make_unique<MSBITest::CRunner>(manager->getThread());
        onManager([this] {
            manager->doCreateSubSystem();
            resolved = manager->doResolveRelations();
            manager->doInitialize(SYMI::CConfirmationTokenPtr());
        });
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

    std::unique_ptr<CFakeProtocol> protocol = std::make_unique<CFakeProtocol>();
    std::unique_ptr<Manager> manager = std::make_unique<Manager>();
    bool resolved = false;

private:
    std::unique_ptr<MSBITest::CRunner> mRunner;
};

} // namespace MGCTest
