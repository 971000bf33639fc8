#pragma once

namespace UEPI {

// Handed out by a recalculation so that its caller can abandon it.
class IUepStopWorkCB {
public:
    virtual ~IUepStopWorkCB() = default;
    virtual void stopWork() {}
};

} // namespace UEPI
