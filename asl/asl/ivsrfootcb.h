#pragma once

#include <cstdint>

namespace ASL {

// The result callback of the foot commands. A client overrides what its
// commands raise; the rest does nothing.
class IVSRFootCB {
public:
    virtual ~IVSRFootCB() = default;
    virtual void applicationStarted() {}
    virtual void commandDone() {}
    virtual void commandFailed() {}
    virtual void commandTimeout() {}
    virtual void downloadIsNecessary() {}
    virtual void fabricNotMoved() {}
    virtual void ledIsOn(bool) {}
    virtual void modeIs(char) {}
    virtual void pageSizeIs(std::uint8_t) {}
    virtual void resolutionIs(float) {}
    virtual void xyDataIs(std::int32_t, std::int32_t) {}
};

} // namespace ASL
