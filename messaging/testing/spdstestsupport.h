#pragma once

// Helpers of the protocol's tests: a byte channel the test drives by hand,
// and a recording port user.

#include "frame/bti/itypedreader.h"
#include "io/iopi/ccommunicationchannelabstract.h"
#include "io/testing/iopitestsupport.h"
#include "messaging/spdi/iprotokollcb.h"
#include "messaging/spdi/iprotokollport.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace SPDS::test {

using Bytes = std::vector<std::uint8_t>;

// The process's OS services, made once for all tests of the binary, and a
// trace controller that counts assertions: the same as the IO-point tests'.
using IOPI::test::COsServices;

inline Bytes frame(std::uint8_t port, bool last, const Bytes& payload, std::uint8_t reserved = 0)
{
    const auto n = static_cast<std::uint32_t>(payload.size());
    Bytes f { port, reserved, static_cast<std::uint8_t>(last ? 1 : 0), static_cast<std::uint8_t>(n),
        static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 24) };
    f.insert(f.end(), payload.begin(), payload.end());
    return f;
}

inline Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline Bytes ulongs(std::initializer_list<std::uint32_t> values)
{
    Bytes b;
    for (std::uint32_t v : values) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    return b;
}

// A channel whose peer is the test: bytes fed by the test serve the receive
// requests, sends are recorded and confirmed at once (or by hand).
class CScriptedChannel : public IOPI::CCommunicationChannelAbstract {
public:
    using Lock = std::lock_guard<std::recursive_mutex>;

    bool connectOnOpen = true;
    bool autoConfirm = true;

    void feed(const Bytes& bytes)
    {
        Lock lock(getChannelMutex());
        mInbound.insert(mInbound.end(), bytes.begin(), bytes.end());
        pump();
    }
    void confirm()
    {
        Lock lock(getChannelMutex());
        if (mUnconfirmed > 0) {
            --mUnconfirmed;
            notifySent(mLastLength);
        }
    }
    void peerLeaves()
    {
        Lock lock(getChannelMutex());
        disable();
    }
    void connect()
    {
        Lock lock(getChannelMutex());
        notifyConnected();
    }
    std::vector<Bytes> takeSent()
    {
        Lock lock(getChannelMutex());
        std::vector<Bytes> out;
        out.swap(mSent);
        return out;
    }
    int getOpens()
    {
        Lock lock(getChannelMutex());
        return mOpens;
    }
    int getCloses()
    {
        Lock lock(getChannelMutex());
        return mCloses;
    }
    bool hasPendingReceive()
    {
        Lock lock(getChannelMutex());
        return mRequest != nullptr;
    }
    std::uint32_t pendingReceiveLength()
    {
        Lock lock(getChannelMutex());
        return mRequestLength;
    }

protected:
    bool doOpen() override
    {
        ++mOpens;
        if (connectOnOpen)
            notifyConnected();
        return true;
    }
    void doClose() override
    {
        ++mCloses;
        mRequest = nullptr;
        mInbound.clear();
        notifyDisconnected();
    }
    void doReceive(std::uint8_t* buffer, std::uint32_t length) override
    {
        mRequest = buffer;
        mRequestLength = length;
        pump();
    }
    void doSend(const std::uint8_t* data, std::uint32_t length) override
    {
        mSent.emplace_back(data, data + length);
        mLastLength = length;
        if (autoConfirm)
            notifySent(length);
        else
            ++mUnconfirmed;
    }

private:
    void pump()
    {
        if (mRequest == nullptr || mInbound.size() < mRequestLength)
            return;
        for (std::uint32_t i = 0; i < mRequestLength; ++i) {
            mRequest[i] = mInbound.front();
            mInbound.pop_front();
        }
        mRequest = nullptr;
        notifyReceived(mRequestLength);
    }

    std::deque<std::uint8_t> mInbound;
    std::uint8_t* mRequest = nullptr;
    std::uint32_t mRequestLength = 0;
    std::vector<Bytes> mSent;
    std::uint32_t mLastLength = 0;
    int mUnconfirmed = 0;
    int mOpens = 0;
    int mCloses = 0;
};

// A port user that keeps every datagram it is told of.
class CRecordingUser : public SPDI::IProtokollCB {
public:
    void onConnectionFailed() override { count(failed); }
    void onLinkDown() override { count(linkDown); }
    void onReceived() override
    {
        keepNextDatagram();
        // Counted once the datagram is kept, so a waiter finds it.
        count(received);
    }
    void onSent() override { count(sent); }

    // Waits in real time (at most realGuard) until done() holds: what comes
    // over a real socket arrives on its own time, not on the virtual clock.
    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds realGuard = std::chrono::seconds(10))
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, realGuard, done);
    }

    std::vector<Bytes> takeDatagrams()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<Bytes> out;
        out.swap(datagrams);
        return out;
    }

    SPDI::IProtokollPort* port = nullptr;
    int tag = 0;
    std::vector<int>* sharedOrder = nullptr;
    std::atomic<int> failed { 0 };
    std::atomic<int> linkDown { 0 };
    std::atomic<int> received { 0 };
    std::atomic<int> sent { 0 };
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Bytes> datagrams;
    std::vector<int> order;

private:
    void keepNextDatagram()
    {
        if (port == nullptr)
            return;
        SPDI::CTypedReaderPtr reader = port->getNextReceived();
        if (reader.isEmpty())
            return;
        Bytes bytes;
        std::uint8_t b = 0;
        while (!reader->isAtEnd() && reader->isGood()) {
            reader->readUChar(b);
            bytes.push_back(b);
        }
        std::lock_guard<std::mutex> lock(mutex);
        datagrams.push_back(bytes);
        order.push_back(tag);
        if (sharedOrder != nullptr)
            sharedOrder->push_back(tag);
    }
    void count(std::atomic<int>& counter)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++counter;
        }
        changed.notify_all();
    }
};

} // namespace SPDS::test
