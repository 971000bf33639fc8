#pragma once

#include "usp/usp/ccommand.h"

namespace USP {

// Told by the pattern compiler when a command is produced and when
// processing, rewinding, resetting and the set-up end.
class IProcessorListener {
public:
    virtual ~IProcessorListener() = default;
    virtual void onCommand(const RcCommandPtr& command) = 0;
    virtual void onProcessed(bool ok) = 0;
    virtual void onReset() = 0;
    virtual void onRewound(bool ok) = 0;
    virtual void onSetUp() = 0;
};

} // namespace USP
