#pragma once

// For tests: lets a test look at a pool between the steps of one of its
// operations. While the probe exists the two ring steps of the OS services
// call its hook, on the thread that made the probe only: just before an index
// is pushed and just after one was popped, with the number of indices then on
// the ring. The other installed functions stay those of the PC
// implementation, and its ring steps come back when the probe goes.
// Header-only; no production code includes it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "frame/ossi/iosservicemgr.h"
#include "frame/osswin32/cosservicemgr.h"

namespace MMU::test {

class CRingStepProbe {
public:
    enum class EStep { ePush, ePop };
    using Hook = std::function<void(EStep step, std::int32_t onRing)>;

    explicit CRingStepProbe(Hook hook)
        : mHook(std::move(hook))
        , mThread(OSSI::getCurrentThreadId())
    {
        sProbe.store(this);
        CServices install(&push, &pop);
    }
    ~CRingStepProbe()
    {
        CServices restore(&OSSWin32::COSServiceMGR::pushIndex, &OSSWin32::COSServiceMGR::popIndex);
        sProbe.store(nullptr);
    }
    CRingStepProbe(const CRingStepProbe&) = delete;
    CRingStepProbe& operator=(const CRingStepProbe&) = delete;

private:
    using Real = OSSWin32::COSServiceMGR;

    // Installs the PC implementation's functions with the given ring steps.
    class CServices : public OSSI::IOSServiceMGR {
    public:
        CServices(OSSI::PushIndexFn pushFn, OSSI::PopIndexFn popFn)
            : IOSServiceMGR(&Real::readHighResCounter, &Real::getCounterDifferenceUs, &Real::getTimeDifference,
                &Real::getTimeSinceStart, pushFn, popFn, &Real::atomicIncrement, &Real::atomicDecrement,
                &Real::incrementCount16, &Real::decrementCount16, &Real::spareHook, &Real::spareHook, nullptr)
        {
        }
        const char* getName() const override { return "probe"; }
        void getHeapUsageOfSystem(std::uint32_t& heapSize, std::uint32_t& used) override { heapSize = used = 0; }
        std::string getOSVersionText() override { return {}; }
        std::uint32_t spareQuery1(std::uint32_t) override { return 0; }
        std::uint32_t spareQuery2(std::uint32_t) override { return 0; }
        void setThreadName(std::uint32_t, const char*) override {}
    };

    static std::int32_t onRing(std::uint16_t read, std::uint16_t write, std::uint16_t ringSize)
    {
        return write >= read ? write - read : write + ringSize - read;
    }

    static void call(EStep step, std::int32_t count)
    {
        CRingStepProbe* probe = sProbe.load();
        if (probe != nullptr && probe->mThread == OSSI::getCurrentThreadId())
            probe->mHook(step, count);
    }

    static bool push(std::uint16_t* ring, std::atomic<std::uint16_t>& write, const std::atomic<std::uint16_t>& read,
        std::uint16_t index, std::uint16_t ringSize)
    {
        call(EStep::ePush, onRing(read.load(), write.load(), ringSize));
        return Real::pushIndex(ring, write, read, index, ringSize);
    }

    static std::uint16_t pop(const std::uint16_t* ring, std::atomic<std::uint16_t>& read,
        const std::atomic<std::uint16_t>& write, std::uint16_t ringSize)
    {
        const std::uint16_t index = Real::popIndex(ring, read, write, ringSize);
        call(EStep::ePop, onRing(read.load(), write.load(), ringSize));
        return index;
    }

    static inline std::atomic<CRingStepProbe*> sProbe { nullptr };
    Hook mHook;
    std::uint32_t mThread;
};

} // namespace MMU::test
