#pragma once

#include "machine/vfm/istateobserver.h"
#include "machine/vfm/ivirtualfunctioncb.h"

#include <cstdint>
#include <vector>

namespace VFM {

// An observer's state: entered by one function, left by another; each
// change is told once.
class CStateObserverEntry : public IStateObserver {
public:
    explicit CStateObserverEntry(IStateObserver* observer)
        : mObserver(observer)
    {
    }

    void onStateEntered(std::uint16_t functionCode) override;
    void onStateExited(std::uint16_t functionCode) override;

    bool isActive() const { return mActive; }
    IStateObserver* getObserver() const { return mObserver; }

    std::vector<std::uint16_t> mEnterCodes;
    std::vector<std::uint16_t> mExitCodes;

private:
    IStateObserver* mObserver;
    bool mActive = false;
};

// A function that enters or leaves an observer's state.
class CStateChangeTrigger : public IVirtualFunctionCB {
public:
    CStateChangeTrigger(CStateObserverEntry& entry, std::uint16_t functionCode)
        : mEntry(entry)
        , mFunctionCode(functionCode)
    {
    }
    CStateObserverEntry& getEntry() const { return mEntry; }

protected:
    CStateObserverEntry& mEntry;
    std::uint16_t mFunctionCode;
};

class CStateEnterTrigger : public CStateChangeTrigger {
public:
    using CStateChangeTrigger::CStateChangeTrigger;
    void onVirtualFunction() override { mEntry.onStateEntered(mFunctionCode); }
};

class CStateExitTrigger : public CStateChangeTrigger {
public:
    using CStateChangeTrigger::CStateChangeTrigger;
    void onVirtualFunction() override { mEntry.onStateExited(mFunctionCode); }
};

} // namespace VFM
