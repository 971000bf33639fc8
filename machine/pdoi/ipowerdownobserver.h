#pragma once

namespace PDOI {

class IPowerDownCB;

// The power-down observer: the list of callbacks told at power-down.
class IPowerDownObserver {
public:
    virtual ~IPowerDownObserver() = default;
    virtual void registerPowerDownCB(IPowerDownCB* callback) = 0;
    virtual void unregisterPowerDownCB(IPowerDownCB* callback) = 0;
};

} // namespace PDOI
