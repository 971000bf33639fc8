#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace THM {

// The thread settings of one owner or named thread.
class CConfigurationItem {
public:
    // The sharing wish is not kept: no working thread is shared by default.
    CConfigurationItem(std::uint32_t priority, bool defaultShareable, bool fromFile, std::uint32_t stackSize,
        std::uint32_t eventQueueSize);
    virtual ~CConfigurationItem();

    // Configured priority 0 (highest) to 31 (lowest) as the OS priority:
    // 0-10 → 2, 11-20 → 1, 21-26 → 0, 27-28 → -1, 29-30 → -2, above → -15.
    static std::int32_t toOsPriority(std::uint32_t priority);

    std::int32_t getOsPriority() const { return toOsPriority(mPriority); }
    std::uint32_t getPriority() const { return mPriority; }
    bool isFromFile() const { return mFromFile; }
    bool isShareable() const { return mShareable; }
    std::uint32_t getStackSize() const { return mStackSize; }
    std::uint32_t getEventQueueSize() const { return mEventQueueSize; }

protected:
    std::uint32_t mEventQueueSize;
    bool mFromFile;
    bool mShareable;
    std::uint32_t mPriority;
    std::uint32_t mStackSize;
};

// Owner or thread name → its settings.
using CConfigurationMap = std::map<std::string, std::unique_ptr<CConfigurationItem>>;

} // namespace THM
