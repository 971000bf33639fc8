#pragma once

// The framework events of the command framework. Each class takes its blocks
// from a pool of its own, set up by the module's static initialisation.

#include "frame/mmu/ctypedevent.h"

#include <cstdint>
#include <string>
#include <utility>

namespace CMDI {

// Runs the command's work on its session's thread.
class evCMDIDoExecute : public MMU::CTypedEvent<evCMDIDoExecute, 7201, 128> {
public:
    ZEL_EVENT(evCMDIDoExecute)
};

// A report to a callback's notifier. One event per report, so that reports
// of commands running side by side never share an event.
class evCMDINotifySuccessful : public MMU::CTypedEvent<evCMDINotifySuccessful, 7202, 128> {
public:
    ZEL_EVENT(evCMDINotifySuccessful)
};

class evCMDINotifyFailed : public MMU::CTypedEvent<evCMDINotifyFailed, 7203, 128> {
public:
    ZEL_EVENT(evCMDINotifyFailed)
};

// Arms the command's timeout.
class evCMDIWaitForTimeout : public MMU::CTypedEvent<evCMDIWaitForTimeout, 7204, 64> {
public:
    ZEL_EVENT(evCMDIWaitForTimeout)
    explicit evCMDIWaitForTimeout(std::int32_t milliseconds)
        : mMilliseconds(milliseconds)
    {
    }
    std::int32_t getMilliseconds() const { return mMilliseconds; }

private:
    std::int32_t mMilliseconds;
};

// Stops the command's timeout.
class evCMDICancelTimeout : public MMU::CTypedEvent<evCMDICancelTimeout, 7205, 64> {
public:
    ZEL_EVENT(evCMDICancelTimeout)
};

// Ends a script executer.
class evCMDITerminate : public MMU::CTypedEvent<evCMDITerminate, 7206, 64> {
public:
    ZEL_EVENT(evCMDITerminate)
};

// Sets a variable of a script executer's session from outside.
class evCMDISetSessionVariable : public MMU::CTypedEvent<evCMDISetSessionVariable, 7207, 16> {
public:
    ZEL_EVENT(evCMDISetSessionVariable)
    evCMDISetSessionVariable(std::string name, double value)
        : mName(std::move(name))
        , mValue(value)
    {
    }
    const std::string& getName() const { return mName; }
    double getValue() const { return mValue; }

private:
    std::string mName;
    double mValue;
};

// Wakes a lock item.
class evCMDILock : public MMU::CTypedEvent<evCMDILock, 7208, 8> {
public:
    ZEL_EVENT(evCMDILock)
};

} // namespace CMDI
