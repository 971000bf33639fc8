#pragma once

#include <cstdint>
#include <string>

class OMThread;

namespace THMI {

// A framework thread the thread manager made for one or more owners.
class IWorkingThread {
public:
    virtual ~IWorkingThread() = default;
    // The owners' names joined with "_", or "No Owner".
    virtual std::string getName() const = 0;
    virtual std::uint32_t getOsThreadId() const = 0;
    // The OS priority (the mapped value, not the configured one).
    virtual std::int32_t getPriority() const = 0;
    virtual OMThread* getThread() const = 0;
};

} // namespace THMI
