#pragma once

#include "io/iopi/iiopoint.h"

namespace IOPI {

// The main-shaft position as an IO point.
class IMachinePosition : public virtual IIOPoint {
public:
    class IPositionCB {
    public:
        virtual ~IPositionCB() = default;
        virtual void onPosition(std::int32_t position, bool forward) = 0;
    };

    virtual bool getPosition(std::int32_t& position) = 0;
    virtual bool isPositionValid(bool& valid) = 0;
    virtual bool enablePosition(std::int32_t position) = 0;
    virtual bool setPositionCB(IPositionCB* callback) = 0;
    // Registers the callback told when the shaft loses its synchronisation
    // mark; a point that cannot see the loss keeps this answer.
    virtual bool reportSyncLost(IPositionCB* callback)
    {
        (void)callback;
        return false;
    }
    // The callback told at the synchronisation mark.
    virtual bool reportPosition(IPositionCB* callback) = 0;
    virtual void resetPositions() = 0;
    virtual bool disablePosition(std::int32_t position) = 0;
};

} // namespace IOPI
