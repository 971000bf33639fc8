#pragma once

#include "frame/symi/isubsystemmgr.h"

#include <cstdint>
#include <memory>

namespace SPDI {

class IProtokollCB;
class IProtokollPort;

// The serial service protocol to the PC tool. Ports are opened by number
// and owned by their users.
class ISerialProtokollMGR : public SYMI::ISubSystemMGR {
public:
    // Sends the close notice on the control port when the peer is attached.
    // The user then destroys its port.
    virtual void closePort(IProtokollPort& port) = 0;
    // The new port, or null when no link takes the id (or there is no link).
    virtual std::unique_ptr<IProtokollPort> openPort(std::uint8_t portId, IProtokollCB* callback) = 0;

    // Stores the manager once and registers it as a subsystem; a second
    // call or null is a program error.
    static void setInstance(ISerialProtokollMGR* instance);
    static ISerialProtokollMGR* getInstance();
    // Forgets the stored manager when it is this one (its destruction).
    static void clearInstance(ISerialProtokollMGR* instance);
};

} // namespace SPDI
