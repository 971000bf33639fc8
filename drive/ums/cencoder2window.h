#pragma once

#include "frame/mmu/ctypedevent.h"
#include "oxf/OMReactive.h"

#include <atomic>
#include <cstdint>
#include <vector>

class OMThread;

namespace IOPI {
class IDigitalOutput;
}

namespace UMS {

class CManager2Encoder;
class CWindowEncoderManager;

// One encoder step passed: step, direction and when (high-resolution
// counter). Made once per step and direction and posted again and again.
class evUMSEncoder : public MMU::CTypedEvent<evUMSEncoder, 1, 0, CWindowEncoderManager> {
public:
    ZEL_EVENT(evUMSEncoder)
    evUMSEncoder(std::uint32_t step, bool forward)
        : mStep(step)
        , mForward(forward)
    {
        setDeleteAfterConsume(false);
    }
    std::uint32_t mStep;
    bool mForward;
    std::atomic<std::uint64_t> mStamp { 0 };
    // Set while the event is queued: a second pass before it is taken only
    // renews the stamp.
    std::atomic<bool> mQueued { false };
};

// The windows that begin or end at one encoder step. The encoder's
// interrupt only stamps and posts the step's event; the windows are told on
// the main-shaft thread, and only once the shaft is synchronised.
class CEncoder2Window : public OMReactive {
public:
    CEncoder2Window(std::uint32_t step, CWindowEncoderManager& manager, OMThread* thread);
    ~CEncoder2Window() override;

    // Any thread; takes no lock and allocates nothing.
    void post(bool forward, std::uint64_t stamp);
    // The first window arms the step, the last one leaving disarms it.
    void subscribe(CManager2Encoder* window, bool add);
    bool isArmed() const { return mArmed; }
    void setProbe(IOPI::IDigitalOutput* probe) { mProbe = probe; }

    OMTakeResult consumeEvent(OMEvent& ev) override;

private:
    std::uint32_t mStep;
    CWindowEncoderManager& mManager;
    evUMSEncoder mForward;
    evUMSEncoder mBackward;
    std::vector<CManager2Encoder*> mWindows;
    bool mArmed = false;
    IOPI::IDigitalOutput* mProbe = nullptr;
};

} // namespace UMS
