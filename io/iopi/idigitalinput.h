#pragma once

#include "io/iopi/iiopoint.h"
#include "io/iopi/iinterruptcb.h"

namespace IOPI {

class IDigitalInput : public virtual INumericIOPoint {
public:
    virtual bool getValue(std::int32_t& value) = 0;
    // Sets the one callback told of changes.
    virtual bool registerInterruptCB(IInterruptCB* callback) = 0;
    // Removes the callback when it is the registered one; false otherwise.
    virtual bool unregisterInterruptCB(IInterruptCB* callback);
};

} // namespace IOPI
