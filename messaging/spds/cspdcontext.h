#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace SPDI {
class IProtokollCB;
}

namespace SPDS {

class CProtokollPort;
class CSpdReceiver;
class CSpdSender;

// Base of every link: its port ranges and its table of open ports.
class CSpdContext {
public:
    CSpdContext() = default;
    virtual ~CSpdContext();
    CSpdContext(const CSpdContext&) = delete;
    CSpdContext& operator=(const CSpdContext&) = delete;

    // The port must be open on this link; detaches it from link and receiver.
    virtual void closePort(CProtokollPort& port);
    // The new port, or null when no range of the link holds the id. A null
    // callback or an id already open is a program error (null answer).
    virtual std::unique_ptr<CProtokollPort> openPort(std::uint8_t portId, SPDI::IProtokollCB* callback);

    // An id p belongs to the link when low <= p <= high for some range.
    void addPortRange(std::uint8_t high, std::uint8_t low);
    bool acceptsPort(std::uint8_t portId) const;
    // The ids of the open ports, ascending.
    std::vector<std::uint8_t> getOpenPortIds() const;
    bool isPortOpen(std::uint8_t portId) const;

    // Guards the port tables of the link and of its receiver.
    std::recursive_mutex& getLinkMutex() const { return mMutex; }

protected:
    void setReceiverAndSender(CSpdReceiver* receiver, CSpdSender* sender);
    // Detaches every port still open; called by the derived link before its
    // receiver and sender go.
    void detachAllPorts();

private:
    std::vector<std::pair<std::uint8_t, std::uint8_t>> mRanges;
    std::map<std::uint8_t, CProtokollPort*> mPorts;
    CSpdReceiver* mReceiver = nullptr;
    CSpdSender* mSender = nullptr;
    mutable std::recursive_mutex mMutex;
};

} // namespace SPDS
