#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "frame/ossi/iosservicemgr.h"
#include "oxf/OMProtected.h"

namespace OSSWin32 {

// The PC implementation of the OS services, on the Linux stand-ins of the
// platform layer. Its installed functions use process-lifetime state only, so
// they keep working after the manager is deleted.
class COSServiceMGR : public OSSI::IOSServiceMGR {
public:
    COSServiceMGR();
    ~COSServiceMGR() override;

    const char* getName() const override;
    void getHeapUsage(std::uint32_t& heapSize, std::uint32_t& used) override;
    void getHeapUsageOfSystem(std::uint32_t& heapSize, std::uint32_t& used) override;
    // "Linux %u.%02u Build %u" of the running kernel.
    std::string getOSVersionText() override;
    std::uint32_t spareQuery1(std::uint32_t arg) override;
    std::uint32_t spareQuery2(std::uint32_t arg) override;
    void spareOperation(std::uint32_t arg1, std::uint32_t arg2) override;
    void setAbortHook(OSSI::AbortHook hook) override;
    void setSecondHook(OSSI::AbortHook hook) override;
    void setThreadName(std::uint32_t osThreadId, const char* name) override;

    virtual OMProtected& getGuard();

    // The installed functions.
    static void readHighResCounter(std::uint64_t& value);
    static std::int32_t getCounterDifferenceUs(std::uint64_t earlier, std::uint64_t later);
    static void getTimeDifference(const OSSI::CTimeStamp& from, const OSSI::CTimeStamp& to, OSSI::CTimeStamp& out);
    static void getTimeSinceStart(OSSI::CTimeStamp& out);
    static bool pushIndex(std::uint16_t* ring, std::atomic<std::uint16_t>& write,
        const std::atomic<std::uint16_t>& read, std::uint16_t index, std::uint16_t ringSize);
    static std::uint16_t popIndex(const std::uint16_t* ring, std::atomic<std::uint16_t>& read,
        const std::atomic<std::uint16_t>& write, std::uint16_t ringSize);
    static std::int32_t atomicIncrement(std::atomic<std::int32_t>& counter);
    static std::int32_t atomicDecrement(std::atomic<std::int32_t>& counter);
    static std::uint16_t incrementCount16(std::uint16_t& counter);
    static std::uint16_t decrementCount16(std::uint16_t& counter);
    static void spareHook();

private:
    OMProtected mGuard;
};

} // namespace OSSWin32
