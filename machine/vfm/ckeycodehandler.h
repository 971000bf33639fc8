#pragma once

#include "machine/kici/cmsgkickeystatechanged.h"
#include "machine/vfmi/cmsgvfmvirtualfunction.h"
#include "oxf/OMReactive.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace VFM {

class CKeyCodeMapEntry;
class CKeyStateReflectorRegistry;
class CStateChangeTrigger;
class CStateObserverEntry;
class CVirtualFunctionDelegator;
class IAudioFeedback;
class IStateObserver;
class IVirtualFunctionCB;

// A component's own view of the key-code map: key states and fired
// functions become calls of the callbacks it registers, per function the
// one registered last. Functions that share a key are arbitrated by
// priority and exclusion. Runs, and receives, on the thread that built it.
class CKeyCodeHandler : public OMReactive,
                        public KICI::CMsgKICKeyStateChanged::Receiver,
                        public VFMI::CMsgVFMVirtualFunction::Receiver {
public:
    // On the parent's thread, or on the building thread without one; the
    // receivers stay on the building thread unless told otherwise.
    explicit CKeyCodeHandler(OMReactive* parent = nullptr, bool bindToBuildingThread = true);
    ~CKeyCodeHandler() override;
    CKeyCodeHandler(const CKeyCodeHandler&) = delete;
    CKeyCodeHandler& operator=(const CKeyCodeHandler&) = delete;

    // The callback must be given. Without a map entry for the function,
    // nothing is registered (an Info line). Registering it again moves it on
    // top.
    void registerVirtualFunctionCB(std::uint16_t functionCode, IVirtualFunctionCB* callback);
    // Only the callback on top leaves; the one before it fires again.
    void unregisterVirtualFunctionCB(IVirtualFunctionCB* callback);
    bool isRegistered(std::uint16_t functionCode) const;

    // The observer's state is entered by one function and left by another.
    void registerStateObserver(IStateObserver* observer, std::uint16_t enterCode, std::uint16_t exitCode);
    void unregisterStateObserver(IStateObserver* observer);

    // Makes this handler the process's audio handler; the feedback must be
    // given. The clear gives the role up only when this handler holds it.
    void setAudioFeedback(IAudioFeedback* feedback);
    void clearAudioFeedback();
    // One click per 50 ms at most: dropped while one is on its way.
    static void requestAudioFeedback(std::int32_t parameter);
    // Whether the function's keys are as it wants them now.
    static bool isFunctionActive(std::uint16_t functionCode);

    void onMessage(const KICI::CMsgKICKeyStateChanged& message) override;
    void onMessage(const VFMI::CMsgVFMVirtualFunction& message) override;

private:
    struct Chart;

    void handleKey(std::uint16_t keyCode, bool pressed);
    void attach(CVirtualFunctionDelegator& delegator);
    void detach(CVirtualFunctionDelegator& delegator);
    void play(std::int32_t parameter);

    std::vector<std::unique_ptr<CVirtualFunctionDelegator>> mDelegators;
    std::map<std::uint16_t, std::unique_ptr<CKeyStateReflectorRegistry>> mRegistries;
    std::map<IStateObserver*, std::unique_ptr<CStateObserverEntry>> mObservers;
    std::vector<std::unique_ptr<CStateChangeTrigger>> mTriggers;
    IAudioFeedback* mAudioFeedback = nullptr;
    OMChartPtr<Chart> mChart;
};

} // namespace VFM
