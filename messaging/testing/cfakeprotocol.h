#pragma once

// For tests: a serial protocol manager whose ports the test feeds and reads
// by hand. It stands in as the protocol's instance while it exists; what a
// port's user sends is kept per port, and what the test delivers is queued
// and announced as the protocol's thread would.

#include "messaging/spdi/iprotokollcb.h"
#include "messaging/spdi/iprotokollport.h"
#include "messaging/spdi/iserialprotokollmgr.h"
#include "oxf/OXFTest.h"
#include "trace/seri/cbinarybufferreader.h"
#include "trace/seri/cbinarybufferwriter.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace SPDI::test {

class CFakeProtocol;

class CFakePort : public IProtokollPort {
public:
    CFakePort(std::uint8_t id, IProtokollCB* callback, CFakeProtocol& owner)
        : mId(id)
        , mCallback(callback)
        , mOwner(owner)
    {
    }
    ~CFakePort() override;

    CTypedReaderPtr getNextReceived() override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mInbound.empty())
            return CTypedReaderPtr();
        auto* reader = new COwnedReader(std::move(mInbound.front()));
        mInbound.pop_front();
        return CTypedReaderPtr(reader);
    }
    CTypedWriterPtr createWriter() override { return CTypedWriterPtr(new CRecordingWriter(*this)); }
    std::uint8_t getPortId() const override { return mId; }
    IProtokollCB* getCallback() const override { return mCallback; }

    // The PC sends: queues the datagrams, then tells the user once.
    void deliver(const std::vector<std::string>& datagrams)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            for (const std::string& d : datagrams)
                mInbound.push_back(d);
        }
        if (mCallback != nullptr)
            mCallback->onReceived();
    }
    void deliver(const std::string& datagram) { deliver(std::vector<std::string> { datagram }); }
    // Datagrams delivered and not yet taken by the user.
    std::size_t waiting()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mInbound.size();
    }

    // While set, what the user sends is kept but never reported sent.
    std::atomic<bool> holdSent { false };

    // What the user sent, once everything is quiet, taken away.
    std::vector<std::string> takeSent()
    {
        oxf::test::settle();
        std::lock_guard<std::mutex> lock(mMutex);
        return std::exchange(mSent, {});
    }

private:
    class COwnedReader : public SERI::CBinaryBufferReader {
    public:
        explicit COwnedReader(std::string bytes)
            : mBytes(std::move(bytes))
        {
            setBuffer(mBytes.data(), static_cast<std::int32_t>(mBytes.size()));
        }

    private:
        std::string mBytes;
    };

    struct CBytes {
        std::string bytes;
    };

    // One datagram per flush (and at its end, when something is left); the
    // user hears that it was sent.
    class CRecordingWriter : private CBytes, public SERI::CBinaryBufferWriter {
    public:
        explicit CRecordingWriter(CFakePort& port)
            : CBinaryBufferWriter(bytes)
            , mPort(port)
        {
        }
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
            if (mPort.mCallback != nullptr && !mPort.holdSent.load())
                mPort.mCallback->onSent();
        }

    private:
        CFakePort& mPort;
    };

    std::uint8_t mId;
    IProtokollCB* mCallback;
    CFakeProtocol& mOwner;
    std::mutex mMutex;
    std::deque<std::string> mInbound;
    std::vector<std::string> mSent;
};

class CFakeProtocol : public ISerialProtokollMGR {
public:
    CFakeProtocol() { ISerialProtokollMGR::setInstance(this); }
    ~CFakeProtocol() override { ISerialProtokollMGR::clearInstance(this); }

    std::string getName() const override { return "SPD"; }
    int getDefaultPriority() const override { return 12; }
    void doCreateSubSystem() override {}
    void doInitialize(SYMI::CConfirmationTokenPtr) override {}
    bool doReadConfiguration() override { return true; }
    bool doResolveRelations() override { return true; }
    void doTerminate() override {}

    void closePort(IProtokollPort& port) override { closed.push_back(port.getPortId()); }
    // A port that is open already, or any port while refused is set, is not
    // opened again.
    std::unique_ptr<IProtokollPort> openPort(std::uint8_t portId, IProtokollCB* callback) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (refused || mPorts.count(portId) != 0)
            return nullptr;
        auto port = std::make_unique<CFakePort>(portId, callback, *this);
        mPorts[portId] = port.get();
        return port;
    }

    // The open port of that id, or none.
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

    bool refused = false;
    std::vector<std::uint8_t> closed;

private:
    std::mutex mMutex;
    std::map<std::uint8_t, CFakePort*> mPorts;
};

inline CFakePort::~CFakePort() { mOwner.forget(this); }

} // namespace SPDI::test
