#pragma once

#include <cstdint>

class OMThread;

namespace PDOI {

// What a component implements to act when the machine loses its power. The
// observer calls, for each callback in order of priority, getPriority and
// getThread, then onPowerDown on the observer's own thread.
class IPowerDownCB {
public:
    virtual ~IPowerDownCB() = default;
    // The priority the callback's thread is raised to; lowest value first.
    virtual std::int32_t getPriority() { return 4; }
    // The framework thread of the callback, or null.
    virtual OMThread* getThread() = 0;
    virtual void onPowerDown() = 0;
};

} // namespace PDOI
